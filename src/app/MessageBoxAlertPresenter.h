#pragma once

#include "platform/AlertPresenter.h"

#include <QList>

#include <memory>

class QAbstractButton;
class QMessageBox;

// Alerts as message boxes: modal, or on their own beside Pelorn's other windows.
class MessageBoxAlertPresenter final : public AlertPresenter
{
public:
    int runModal(const Alert &alert) override;
    void show(const Alert &alert) override;

    // The box runModal() and show() show for `alert`; `buttons`, when given, receives its
    // buttons in the alert's order.
    static std::unique_ptr<QMessageBox> createBox(const Alert &alert,
                                                  QList<QAbstractButton *> *buttons = nullptr);
};
