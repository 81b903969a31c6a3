// The call-stack head and the walk over it.
#include "engine/Code/Code_CallStack.h"

CallStackRecord* g_CallStackHead = nullptr;

int CallStack_Depth() {
    int depth = 0;
    for (const CallStackRecord* r = g_CallStackHead; r; r = r->previous)
        ++depth;
    return depth;
}
