// Script-runtime calls of the runner shell: the constant and built-in
// variable tables, the global flag table, the collector's full collection
// at the end of a game and its shutdown at the end of the run.
#include "engine/Code/Runtime_Runner.h"

#include "engine/Code/Code_Constant.h"
#include "engine/Code/Code_Access.h"
#include "engine/Variable/Variable_Table.h"
#include "engine/ScriptObjects/GarbageCollector.h"

#include <cstring>

void Constants_Init() {
    // The calling conventions come with the external-call built-ins, which
    // the game header decides on after this.
    ConstantTable_RegisterBuiltins(false);
}
void Constants_End() {
    ConstantTable_Clear();
}
void GlobalFlags_Clear() {
    // The first game of the process makes the table; later ones (and a
    // restart) find it and start from all zero again.
    if (GlobalFlags_Table() == nullptr) {
        GlobalFlags_Create();
        return;
    }
    std::memset(GlobalFlags_Table(), 0, static_cast<size_t>(GlobalFlags_Count()));
}
void GC_CollectAll() {
    if (GC_IsOn()) GC_FullCollect(nullptr);
}
void Runtime_End() {
    // Frees every script object and stops the collector thread, so the
    // process (or the next game of a restart) is left with no thread
    // running.
    GC_Shutdown();
    GC_ReleaseFreeObjects();
}
void VM_Init() {}
