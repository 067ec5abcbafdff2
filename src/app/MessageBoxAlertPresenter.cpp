#include "MessageBoxAlertPresenter.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

std::unique_ptr<QMessageBox> MessageBoxAlertPresenter::createBox(const Alert &alert,
                                                               QList<QAbstractButton *> *buttons)
{
    auto box = std::make_unique<QMessageBox>(alert.style == Alert::Style::warning
                                                 ? QMessageBox::Warning
                                                 : QMessageBox::Information,
                                             QStringLiteral("Pelorn"), alert.messageText);
    // Alert texts carry words from outside (an update manifest's version and notes): markup
    // in them shows as typed and is never rendered, nor are its links followed.
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(alert.informativeText);
    // QMessageBox applies the text format to its main label only.
    if (auto *informative = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    QPushButton *first = nullptr;
    for (const QString &title : alert.buttons) {
        QPushButton *button = box->addButton(title, QMessageBox::AcceptRole);
        if (!first)
            first = button;
        if (buttons)
            buttons->append(button);
    }
    if (first)
        box->setDefaultButton(first);
    return box;
}

int MessageBoxAlertPresenter::runModal(const Alert &alert)
{
    QList<QAbstractButton *> buttons;
    const std::unique_ptr<QMessageBox> box = createBox(alert, &buttons);
    box->exec();
    return int(buttons.indexOf(box->clickedButton()));
}

void MessageBoxAlertPresenter::show(const Alert &alert)
{
    QMessageBox *box = createBox(alert).release();
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}
