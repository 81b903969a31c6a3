// Extension calls of the runner shell: no extensions loaded yet.
#include "Files/Extension/Extension_Runner.h"

bool Extension_InitAll() {
    return true;
}
bool Extension_FinaliseAll() {
    return true;
}
