/*
 * Returns this computer's identifier from preferences, creating and storing an upper-case UUID
 * when none is stored.
 */
#include "DeviceIdentifier.h"

#include "platform/Preferences.h"

#include <QUuid>

QString DeviceIdentifier::read(Preferences &preferences)
{
    const std::optional<QString> stored = preferences.text(preferenceKey);
    if (stored && !stored->isEmpty())
        return *stored;
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    preferences.setText(preferenceKey, id);
    return id;
}
