#pragma once

#include "AlertPresenter.h"

#include "update/UpdatePresenter.h"

// The update checker's alerts, shown the way the shell shows its own (dialogs, or the log
// without a display).
class UpdateAlertPresenter final : public UpdatePresenter
{
public:
    // `alerts` must outlive this object.
    explicit UpdateAlertPresenter(AlertPresenter &alerts);

    int showAlert(const UpdateAlert &alert) override;

private:
    AlertPresenter &m_alerts;
};
