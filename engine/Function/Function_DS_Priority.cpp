// The ds_priority built-ins: thin readers of their arguments over
// CDS_Priority. None takes a lock: priority queues belong to the main
// thread.
//
// What must stay true: a missing priority queue is the non-fatal
// missing-structure error and nothing else happens; a result a built-in does
// not write stays undefined.
#include "engine/Code/Code_Args.h"
#include "engine/Function/Function_DS_Builtins.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Support/Support_DS_Priority.h"

namespace {

// Script calls name a priority queue by its number in the DS_Priorities table; the CDS_Priority
// found there does the ordering and searching, and the built-ins pass arguments in and copy
// answers out. A null from this lookup skips the work and leaves the result alone. Argument 1 is
// the value and argument 2 its priority wherever both are taken. The find built-ins copy from a
// slot inside the queue, while the delete built-ins let the queue write the result itself. The
// table at the end ties script names to these functions.
CDS_Priority* PriorityArg(int argc, ScriptValue* args, int32_t i) {
    return DS_StructureArg(DS_Priorities(), argc, args, i);
}

// Built-ins with a fixed argument count may still be called with fewer by
// native code: a missing argument reads as undefined.
const ScriptValue& ArgOr(int argc, ScriptValue* args, int32_t i) {
    // Static, so the returned reference stays valid after the call; it is shared by all callers,
    // hence const. With argc 2, index 1 gives args[1] and index 2 gives this value.
    static const ScriptValue undefined;
    return i < argc ? args[i] : undefined;
}

// Nothing found leaves the result as it was passed in, and is not an error. The value is copied,
// so the result does not depend on the slot afterwards.
void CopyFound(ScriptValue& result, const ScriptValue* slot) {
    if (slot != nullptr) result = *slot;
}

void F_ds_priority_create(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    ScriptValue_SetReal(&result, DS_Priorities().Store(new CDS_Priority()));
}

void F_ds_priority_destroy(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    DS_DestroyArg(DS_Priorities(), argc, args);
}

void F_ds_priority_clear(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Priority* queue = PriorityArg(argc, args, 0)) queue->Clear();
}

void F_ds_priority_copy(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // Resolved before the source, so a missing destination gives one error and the source is not
    // looked up.
    CDS_Priority* destination = PriorityArg(argc, args, 0);
    if (destination == nullptr) return;
    if (CDS_Priority* source = PriorityArg(argc, args, 1)) destination->Assign(source);
}

void F_ds_priority_size(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Priority* queue = PriorityArg(argc, args, 0)) ScriptValue_SetReal(&result, queue->Size());
}

void F_ds_priority_empty(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Priority* queue = PriorityArg(argc, args, 0)) ScriptValue_SetReal(&result, queue->Empty() ? 1.0 : 0.0);
}

// A call that leaves out the priority still reaches Add, with undefined in its place.
void F_ds_priority_add(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Priority* queue = PriorityArg(argc, args, 0)) queue->Add(ArgOr(argc, args, 1), ArgOr(argc, args, 2));
}

void F_ds_priority_change_priority(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Priority* queue = PriorityArg(argc, args, 0))
        queue->ChangePriority(ArgOr(argc, args, 1), ArgOr(argc, args, 2));
}

// Answers with the priority stored for the value, not with the value itself.
void F_ds_priority_find_priority(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Priority* queue = PriorityArg(argc, args, 0)) CopyFound(result, queue->FindPriority(ArgOr(argc, args, 1)));
}

void F_ds_priority_delete_value(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Priority* queue = PriorityArg(argc, args, 0)) queue->DeleteValue(ArgOr(argc, args, 1));
}

// The result slot goes straight to DeleteMin, so what an empty queue leaves there is settled by
// CDS_Priority, not here.
void F_ds_priority_delete_min(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Priority* queue = PriorityArg(argc, args, 0)) queue->DeleteMin(&result);
}

void F_ds_priority_find_min(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Priority* queue = PriorityArg(argc, args, 0)) CopyFound(result, queue->FindMin());
}

void F_ds_priority_delete_max(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Priority* queue = PriorityArg(argc, args, 0)) queue->DeleteMax(&result);
}

void F_ds_priority_find_max(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Priority* queue = PriorityArg(argc, args, 0)) CopyFound(result, queue->FindMax());
}

void F_ds_priority_write(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Priority* queue = PriorityArg(argc, args, 0))
        ScriptValue_SetString(&result, queue->WriteToString().c_str());
}

// The legacy flag is a truth value here, not an integer above 0.
void F_ds_priority_read(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    CDS_Priority* queue = PriorityArg(argc, args, 0);
    // Checked before argument 1 is touched, since a native call may pass fewer arguments.
    if (queue == nullptr || argc < 2) return;
    const char* text = Arg_GetString(args, 1);
    // A null text returns here, before ReadFromString could change the queue.
    if (text == nullptr) return;
    // The flag counts when there are exactly three arguments; otherwise it is false and argument 2
    // is not read.
    queue->ReadFromString(text, argc == 3 && Arg_GetBool(args, 2));
}

// The number in a row is the script argument count. The read built-in is listed with 2 and treats
// its third argument as optional.
const DsBuiltinEntry kPriorityBuiltins[] = {
    {"ds_priority_create", F_ds_priority_create, 0},
    {"ds_priority_destroy", F_ds_priority_destroy, 1},
    {"ds_priority_clear", F_ds_priority_clear, 1},
    {"ds_priority_copy", F_ds_priority_copy, 2},
    {"ds_priority_size", F_ds_priority_size, 1},
    {"ds_priority_empty", F_ds_priority_empty, 1},
    {"ds_priority_add", F_ds_priority_add, 3},
    {"ds_priority_change_priority", F_ds_priority_change_priority, 3},
    {"ds_priority_find_priority", F_ds_priority_find_priority, 2},
    {"ds_priority_delete_value", F_ds_priority_delete_value, 2},
    {"ds_priority_delete_min", F_ds_priority_delete_min, 1},
    {"ds_priority_find_min", F_ds_priority_find_min, 1},
    {"ds_priority_delete_max", F_ds_priority_delete_max, 1},
    {"ds_priority_find_max", F_ds_priority_find_max, 1},
    {"ds_priority_write", F_ds_priority_write, 1},
    {"ds_priority_read", F_ds_priority_read, 2},
};

} // namespace

const DsBuiltinEntry* DS_PriorityBuiltins(int32_t* count) {
    return DS_Entries(kPriorityBuiltins, count);
}
