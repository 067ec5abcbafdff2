/*
 * Turns an update checker alert into the shell's Alert, runs it modally, and returns the chosen
 * button's index, or -1 when AlertPresenter::noAnswer comes back.
 */
#include "UpdateAlertPresenter.h"

UpdateAlertPresenter::UpdateAlertPresenter(AlertPresenter &alerts)
    : m_alerts(alerts)
{}

int UpdateAlertPresenter::showAlert(const UpdateAlert &alert)
{
    Alert shown;
    shown.style = alert.style == UpdateAlert::Style::warning ? Alert::Style::warning
                                                             : Alert::Style::informational;
    shown.messageText = alert.title;
    shown.informativeText = alert.text;
    shown.buttons = alert.buttons;
    const int answer = m_alerts.runModal(shown);
    return answer == AlertPresenter::noAnswer ? -1 : answer;
}
