/*
 * Formats each recorded call as one text entry and signals listeners whenever the list changes.
 */
#include "FakeActions.h"

void FakeActions::clear()
{
    m_calls.clear();
    emit callsChanged();
}

void FakeActions::record(const char *name, const QStringList &arguments)
{
    m_calls.append(QString::fromLatin1(name) + '(' + arguments.join(',') + ')');
    emit callsChanged();
}
