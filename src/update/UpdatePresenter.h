#pragma once

#include <QString>
#include <QStringList>

// One of the update checker's alerts: what the user is told and the answers offered.
struct UpdateAlert
{
    enum class Style { informational, warning };

    Style style = Style::informational;
    QString title;
    QString text;
    QStringList buttons; // in the order they are offered; the first is the default
};

// Shows the update checker's alerts to the user. The application shell shows them as
// application-modal dialogs.
class UpdatePresenter
{
public:
    virtual ~UpdatePresenter() = default;

    // Shows `alert` and waits for the answer. Returns the index of the chosen button in
    // `alert.buttons`, or -1 when the alert was closed without choosing one.
    virtual int showAlert(const UpdateAlert &alert) = 0;
};
