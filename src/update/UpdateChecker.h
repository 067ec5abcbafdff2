#pragma once

#include <QObject>

// Daily and manual checks for a newer version. Placeholder until the checker lands.
class UpdateChecker : public QObject
{
    Q_OBJECT

public:
    static UpdateChecker &shared();

    void startPeriodicChecks() {}
    void checkForUpdates(bool userInitiated) { Q_UNUSED(userInitiated) }
};
