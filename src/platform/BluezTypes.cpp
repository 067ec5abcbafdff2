/*
 * Registers BlueZ's object-tree map types with QtDBus, once per process.
 */
#include "BluezTypes.h"

#include <QDBusMetaType>

void Bluez::registerTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<BluezInterfaceMap>();
        qDBusRegisterMetaType<BluezManagedObjects>();
        return true;
    }();
    Q_UNUSED(registered);
}
