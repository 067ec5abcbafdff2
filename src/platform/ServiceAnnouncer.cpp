#include "ServiceAnnouncer.h"

#include <QSysInfo>

// Stand-in until the desktop's naming service is asked: the plain host name.
QString computerDisplayName()
{
    return QSysInfo::machineHostName();
}
