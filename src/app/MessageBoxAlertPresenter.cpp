#include "MessageBoxAlertPresenter.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

int MessageBoxAlertPresenter::runModal(const Alert &alert)
{
    QMessageBox box(alert.style == Alert::Style::warning ? QMessageBox::Warning
                                                         : QMessageBox::Information,
                    QStringLiteral("Pelorn"), alert.messageText);
    // Alert texts carry words from outside (an update manifest's version and notes): markup
    // in them shows as typed and is never rendered, nor are its links followed.
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(alert.informativeText);
    // QMessageBox applies the text format to its main label only.
    if (auto *informative = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    QList<QAbstractButton *> buttons;
    for (const QString &title : alert.buttons)
        buttons.append(box.addButton(title, QMessageBox::AcceptRole));
    if (!buttons.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton *>(buttons.first()));
    box.exec();
    return int(buttons.indexOf(box.clickedButton()));
}
