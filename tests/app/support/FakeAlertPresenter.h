#pragma once

#include "app/AlertPresenter.h"

#include <QList>

#include <functional>

// Records alerts; `onShow` runs while the alert is "open".
class FakeAlertPresenter final : public AlertPresenter
{
public:
    QList<Alert> shown;
    std::function<void(const Alert &)> onShow;

    int runModal(const Alert &alert) override
    {
        shown.append(alert);
        if (onShow)
            onShow(alert);
        return 0;
    }
};
