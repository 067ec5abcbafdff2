#pragma once

#include "platform/AlertPresenter.h"

// Alerts for a session without a display: nobody could press a button, so the texts go to
// the log and the alert counts as unanswered instead of blocking forever.
class LogAlertPresenter final : public AlertPresenter
{
public:
    int runModal(const Alert &alert) override;
};
