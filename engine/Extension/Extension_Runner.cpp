// Extension calls of the game start and end: the packages' initialisation
// and finalisation functions.
#include "engine/Extension/Extension_Runner.h"

#include "engine/Extension/Extension_Main.h"

bool Extension_InitAll() {
    return Extension_RunInitFunctions();
}
bool Extension_FinaliseAll() {
    return Extension_RunFinalFunctions();
}
