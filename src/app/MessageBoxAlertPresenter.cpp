#include "MessageBoxAlertPresenter.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

void fill(QMessageBox &box, const Alert &alert, QList<QAbstractButton *> &buttons)
{
    box.setIcon(alert.style == Alert::Style::warning ? QMessageBox::Warning
                                                     : QMessageBox::Information);
    box.setWindowTitle(QStringLiteral("Pelorn"));
    box.setText(alert.messageText);
    // Alert texts carry words from outside (an update manifest's version and notes): markup
    // in them shows as typed and is never rendered, nor are its links followed.
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(alert.informativeText);
    // QMessageBox applies the text format to its main label only.
    if (auto *informative = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    for (const QString &title : alert.buttons)
        buttons.append(box.addButton(title, QMessageBox::AcceptRole));
    if (!buttons.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton *>(buttons.first()));
}

} // namespace

int MessageBoxAlertPresenter::runModal(const Alert &alert)
{
    QMessageBox box;
    QList<QAbstractButton *> buttons;
    fill(box, alert, buttons);
    box.exec();
    return int(buttons.indexOf(box.clickedButton()));
}

void MessageBoxAlertPresenter::show(const Alert &alert)
{
    auto *box = new QMessageBox;
    QList<QAbstractButton *> buttons;
    fill(*box, alert, buttons);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}
