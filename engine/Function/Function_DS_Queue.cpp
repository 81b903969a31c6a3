// The ds_queue built-ins and the queue entry points: thin readers of their
// arguments over CDS_Queue. None takes a lock: queues belong to the main
// thread.
//
// What must stay true: a missing queue is the non-fatal missing-structure
// error and nothing else happens; a result a built-in does not write stays
// undefined.
#include "engine/Code/Code_Args.h"
#include "engine/Function/Function_DS_Builtins.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Support/Support_DS_Queue.h"

namespace {

// Script calls name a queue by its number in the DS_Queues table; the CDS_Queue found there holds
// the values, and the built-ins feed it arguments and copy its answers out. A null from this
// lookup skips the work and leaves the result alone. The native entry points at the end wrap their
// number in a script value and call the same built-ins, after turning away negative numbers
// without an error.
CDS_Queue* QueueArg(int argc, ScriptValue* args, int32_t i) {
    return DS_StructureArg(DS_Queues(), argc, args, i);
}

// Writes undefined even though a fresh result already is: DsQueue_Dequeue passes its caller's own
// variable, which could otherwise keep an old value when the queue is empty.
void CopyOrUndefined(ScriptValue& result, const ScriptValue* slot) {
    if (slot != nullptr)
        result = *slot;
    else
        ScriptValue_SetUndefined(&result);
}

void F_ds_queue_create(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    ScriptValue_SetReal(&result, DS_Queues().Store(new CDS_Queue()));
}

void F_ds_queue_destroy(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    DS_DestroyArg(DS_Queues(), argc, args);
}

void F_ds_queue_clear(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Queue* queue = QueueArg(argc, args, 0)) queue->Clear();
}

void F_ds_queue_copy(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    CDS_Queue* destination = QueueArg(argc, args, 0);
    if (destination == nullptr) return;
    if (CDS_Queue* source = QueueArg(argc, args, 1)) destination->Assign(source);
}

void F_ds_queue_size(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Queue* queue = QueueArg(argc, args, 0)) ScriptValue_SetReal(&result, queue->Size());
}

void F_ds_queue_empty(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Queue* queue = QueueArg(argc, args, 0)) ScriptValue_SetReal(&result, queue->Empty() ? 1.0 : 0.0);
}

void F_ds_queue_enqueue(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    CDS_Queue* queue = QueueArg(argc, args, 0);
    if (queue == nullptr) return;
    // Values go in from left to right, so the first one listed is the first to come out: (queue,
    // 5, 6) dequeues 5 before 6. With the queue alone the loop does not run.
    for (int i = 1; i < argc; ++i)
        queue->Enqueue(args[i]);
}

void F_ds_queue_head(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Queue* queue = QueueArg(argc, args, 0)) CopyOrUndefined(result, queue->Head());
}

void F_ds_queue_tail(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Queue* queue = QueueArg(argc, args, 0)) CopyOrUndefined(result, queue->Tail());
}

void F_ds_queue_write(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Queue* queue = QueueArg(argc, args, 0)) ScriptValue_SetString(&result, queue->WriteToString().c_str());
}

void F_ds_queue_read(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    CDS_Queue* queue = QueueArg(argc, args, 0);
    if (queue == nullptr || argc < 2) return;
    const char* text = Arg_GetString(args, 1);
    if (text == nullptr) return;
    // The flag must be above 0 after conversion, so -1 counts as off, and it is read only when
    // argc is exactly 3.
    queue->ReadFromString(text, argc == 3 && Arg_GetInt32(args, 2) > 0);
}

// The value is copied from the returned slot at once, before anything else can use the queue.
void F_ds_queue_dequeue(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Queue* queue = QueueArg(argc, args, 0)) CopyOrUndefined(result, queue->Dequeue());
}

// The -1 of ds_queue_enqueue stands for a variable number of arguments, which its loop relies on.
const DsBuiltinEntry kQueueBuiltins[] = {
    {"ds_queue_create", F_ds_queue_create, 0},   {"ds_queue_destroy", F_ds_queue_destroy, 1},
    {"ds_queue_clear", F_ds_queue_clear, 1},     {"ds_queue_copy", F_ds_queue_copy, 2},
    {"ds_queue_size", F_ds_queue_size, 1},       {"ds_queue_empty", F_ds_queue_empty, 1},
    {"ds_queue_enqueue", F_ds_queue_enqueue, -1}, {"ds_queue_dequeue", F_ds_queue_dequeue, 1},
    {"ds_queue_head", F_ds_queue_head, 1},       {"ds_queue_tail", F_ds_queue_tail, 1},
    {"ds_queue_write", F_ds_queue_write, 1},     {"ds_queue_read", F_ds_queue_read, 2},
};

} // namespace

const DsBuiltinEntry* DS_QueueBuiltins(int32_t* count) {
    return DS_Entries(kQueueBuiltins, count);
}

// There are three outcomes: a negative number returns with *out untouched and no error, a missing
// queue is reported and also leaves *out untouched, and an empty queue sets it to undefined.
void DsQueue_Dequeue(int32_t queue, ScriptValue* out) {
    if (queue < 0) return;
    ScriptValue arg;
    ScriptValue_SetReal(&arg, queue);
    F_ds_queue_dequeue(*out, nullptr, nullptr, 1, &arg);
}

int32_t DsQueue_Size(int32_t queue) {
    if (queue < 0) return 0;
    ScriptValue arg;
    ScriptValue_SetReal(&arg, queue);
    ScriptValue result;
    F_ds_queue_size(result, nullptr, nullptr, 1, &arg);
    // The built-in writes nothing for a missing queue, so the result is still undefined and the
    // kind test turns that into 0. The error has been reported by then, unlike for a negative
    // number.
    return result.kind == VALUE_REAL ? static_cast<int32_t>(result.real) : 0;
}
