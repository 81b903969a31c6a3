// Script-runtime calls of the runner shell; nothing to do until the tables
// they fill exist.
#include "Files/Code/Runtime_Runner.h"

#include "Files/Variable/Variable_Table.h"

void Constants_Init() {}
void Constants_End() {}
void BuiltinVar_InitTable() {
    BuiltinVar_Init();
}
void GlobalFlags_Clear() {}
void GC_CollectAll() {}
void Runtime_End() {}
void VM_Init() {}
