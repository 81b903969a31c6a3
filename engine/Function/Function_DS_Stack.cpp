// The ds_stack built-ins: thin readers of their arguments over CDS_Stack.
// None takes a lock: stacks belong to the main thread.
//
// What must stay true: a missing stack (or a push with no value) is the
// non-fatal missing-structure error and nothing else happens; a result a
// built-in does not write stays undefined.
#include "engine/Code/Code_Args.h"
#include "engine/Function/Function_DS_Builtins.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Support/Support_DS_Stack.h"

namespace {

// Resolves args[i] against the stack table. Callers treat null as "stop here" and leave their
// result as it is.
CDS_Stack* StackArg(int argc, ScriptValue* args, int32_t i) {
    return DS_StructureArg(DS_Stacks(), argc, args, i);
}

// Hands the index back as a real. The lowest empty slot is reused: with stacks 0, 1 and 2 made and
// 1 destroyed, the next create gives 1.
void F_ds_stack_create(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    ScriptValue_SetReal(&result, DsStack_Create());
}

void F_ds_stack_destroy(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    DS_DestroyArg(DS_Stacks(), argc, args);
}

void F_ds_stack_clear(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Stack* stack = StackArg(argc, args, 0)) stack->Clear();
}

void F_ds_stack_copy(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    CDS_Stack* destination = StackArg(argc, args, 0);
    // The source is looked up only once the destination is known to exist, so neither stack is
    // touched unless both are there.
    if (destination == nullptr) return;
    if (CDS_Stack* source = StackArg(argc, args, 1)) destination->Assign(source);
}

void F_ds_stack_size(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Stack* stack = StackArg(argc, args, 0)) ScriptValue_SetReal(&result, stack->Size());
}

void F_ds_stack_empty(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Stack* stack = StackArg(argc, args, 0)) ScriptValue_SetReal(&result, stack->Empty() ? 1.0 : 0.0);
}

void F_ds_stack_push(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // argc counts the stack index too, so a push needs at least 2. This test comes before the
    // look-up, so a call without a value never reaches the stack.
    if (argc < 2) {
        DS_ReportMissing();
        return;
    }
    CDS_Stack* stack = StackArg(argc, args, 0);
    if (stack == nullptr) return;
    // Values go in from left to right: with argc 4, args[1], args[2] and args[3] are pushed in
    // that order.
    for (int i = 1; i < argc; ++i)
        stack->Push(args[i]);
}

void F_ds_stack_pop(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    CDS_Stack* stack = StackArg(argc, args, 0);
    if (stack == nullptr) return;
    // A stack that exists but has nothing to pop gives undefined with no error from here; a
    // missing stack has already returned above.
    if (!stack->Pop(&result)) ScriptValue_SetUndefined(&result);
}

void F_ds_stack_top(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    CDS_Stack* stack = StackArg(argc, args, 0);
    if (stack == nullptr) return;
    // Reads without popping: the value is assigned to the result and the stack keeps its own. A
    // null top takes the undefined branch.
    if (const ScriptValue* top = stack->Top())
        result = *top;
    else
        ScriptValue_SetUndefined(&result);
}

void F_ds_stack_write(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Stack* stack = StackArg(argc, args, 0)) ScriptValue_SetString(&result, stack->WriteToString().c_str());
}

void F_ds_stack_read(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    CDS_Stack* stack = StackArg(argc, args, 0);
    if (stack == nullptr || argc < 2) return;
    const char* text = Arg_GetString(args, 1);
    // A null text leaves the stack's present contents alone.
    if (text == nullptr) return;
    // The flag is true only for exactly three arguments with the last above 0; with two, the &&
    // stops before args[2] is read.
    stack->ReadFromString(text, argc == 3 && Arg_GetInt32(args, 2) > 0);
}

// Each row's last number is the argument count passed to Builtin_Register; push has -1 because its
// callback loops over however many values it gets.
const DsBuiltinEntry kStackBuiltins[] = {
    {"ds_stack_create", F_ds_stack_create, 0}, {"ds_stack_destroy", F_ds_stack_destroy, 1},
    {"ds_stack_clear", F_ds_stack_clear, 1},   {"ds_stack_copy", F_ds_stack_copy, 2},
    {"ds_stack_size", F_ds_stack_size, 1},     {"ds_stack_empty", F_ds_stack_empty, 1},
    {"ds_stack_push", F_ds_stack_push, -1},    {"ds_stack_pop", F_ds_stack_pop, 1},
    {"ds_stack_top", F_ds_stack_top, 1},       {"ds_stack_write", F_ds_stack_write, 1},
    {"ds_stack_read", F_ds_stack_read, 2},
};

} // namespace

const DsBuiltinEntry* DS_StackBuiltins(int32_t* count) {
    return DS_Entries(kStackBuiltins, count);
}

// The table owns the new stack from here on; native callers share the index space of
// ds_stack_create, and DS_FreeAll deletes whatever is still stored.
int32_t DsStack_Create() {
    return DS_Stacks().Store(new CDS_Stack());
}
