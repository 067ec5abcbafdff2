#pragma once

#include "platform/AlertPresenter.h"

#include <QList>

#include <functional>
#include <optional>

// Records alerts; `onShow` runs while the alert is "open". Answers with the button named
// `answer` (noAnswer when no button has that name), or the first button when unset.
class FakeAlertPresenter final : public AlertPresenter
{
public:
    QList<Alert> shown;
    std::function<void(const Alert &)> onShow;
    std::optional<QString> answer;
    // How many of `shown` were shown without waiting for an answer.
    int shownWithoutWaiting = 0;

    int runModal(const Alert &alert) override
    {
        shown.append(alert);
        if (onShow)
            onShow(alert);
        if (answer)
            return int(alert.buttons.indexOf(*answer));
        return 0;
    }

    void show(const Alert &alert) override
    {
        shown.append(alert);
        ++shownWithoutWaiting;
        if (onShow)
            onShow(alert);
    }
};
