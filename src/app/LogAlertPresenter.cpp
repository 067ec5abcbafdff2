#include "LogAlertPresenter.h"

#include "platform/Log.h"

int LogAlertPresenter::runModal(const Alert &alert)
{
    Log::write(alert.messageText);
    // Log lines are single lines: one per non-empty line of the text.
    const QStringList lines = alert.informativeText.split(QLatin1Char('\n'),
                                                          Qt::SkipEmptyParts);
    for (const QString &line : lines)
        Log::write(line);
    return noAnswer;
}
