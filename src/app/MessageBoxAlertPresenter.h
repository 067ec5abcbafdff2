#pragma once

#include "platform/AlertPresenter.h"

// Alerts as message boxes: modal, or on their own beside Pelorn's other windows.
class MessageBoxAlertPresenter final : public AlertPresenter
{
public:
    int runModal(const Alert &alert) override;
    void show(const Alert &alert) override;
};
