/*
 * Registers the generated QML types of the testing module at most once per process.
 */
#include "TestingModule.h"

#include <QtGlobal>

void qml_register_types_Pelorn_Views_Testing();

void registerViewTestingTypes()
{
    // A function-local static is initialised once, even when several threads call this at the same
    // time.
    static const bool registered = [] {
        qml_register_types_Pelorn_Views_Testing();
        return true;
    }();
    Q_UNUSED(registered);
}
