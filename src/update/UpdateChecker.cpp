#include "UpdateChecker.h"

UpdateChecker &UpdateChecker::shared()
{
    static UpdateChecker checker;
    return checker;
}
