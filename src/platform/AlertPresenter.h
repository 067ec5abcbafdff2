#pragma once

#include <QString>
#include <QStringList>

// A modal message to the user with one or more buttons.
struct Alert
{
    enum class Style { informational, warning };

    Style style = Style::informational;
    QString messageText;
    QString informativeText;
    QStringList buttons; // in the order shown; the first is the default
};

// Shows alerts. The application shows dialogs; without a display they go to the log.
class AlertPresenter
{
public:
    // Returned when the alert was closed unanswered, or nobody could answer (no display).
    static constexpr int noAnswer = -1;

    virtual ~AlertPresenter() = default;

    // Shows `alert` and waits until it is answered; returns the index of the chosen button.
    virtual int runModal(const Alert &alert) = 0;
    // Shows `alert` without waiting for an answer; the answer is not wanted.
    virtual void show(const Alert &alert) { runModal(alert); }
};
