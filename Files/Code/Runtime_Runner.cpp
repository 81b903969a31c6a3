// Script-runtime calls of the runner shell: the constant and built-in
// variable tables; the rest has nothing to do until the tables they fill
// exist.
#include "Files/Code/Runtime_Runner.h"

#include "Files/Code/Code_Constant.h"
#include "Files/Variable/Variable_Table.h"

void Constants_Init() {
    ConstantTable_RegisterBuiltins();
}
void Constants_End() {
    ConstantTable_Clear();
}
void BuiltinVar_InitTable() {
    BuiltinVar_Init();
}
void GlobalFlags_Clear() {}
void GC_CollectAll() {}
void Runtime_End() {}
void VM_Init() {}
