#include "MessageBoxAlertPresenter.h"

#include <QMessageBox>
#include <QPushButton>

int MessageBoxAlertPresenter::runModal(const Alert &alert)
{
    QMessageBox box(alert.style == Alert::Style::warning ? QMessageBox::Warning
                                                         : QMessageBox::Information,
                    QStringLiteral("Pelorn"), alert.messageText);
    box.setInformativeText(alert.informativeText);
    QList<QAbstractButton *> buttons;
    for (const QString &title : alert.buttons)
        buttons.append(box.addButton(title, QMessageBox::AcceptRole));
    if (!buttons.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton *>(buttons.first()));
    box.exec();
    return int(buttons.indexOf(box.clickedButton()));
}
