// The script call stack: every compiled function keeps a CallStackRecord in
// its own frame, pushes it on entry and restores the previous head on every
// exit. The error report and debug_get_callstack walk it from the head (the
// innermost function) outward.
//
// Must stay true: no record outlives its function's frame, so the head is
// null whenever no script code runs. Pushing costs three stores, popping
// one, and keeping the line one store per statement.
#pragma once

#include <cstddef>
#include <cstdint>

struct CallStackRecord {
    CallStackRecord* previous;
    // "vsl_Script_<name>" or "vsl_Object_<name>", or, for a built-in called
    // by the interpreter, its table entry (whose first field is its name).
    const char* name;
    // The line now running, from 0; -1 for a built-in.
    int32_t line;
};

// The process-wide head; null when no script code runs.
extern CallStackRecord* g_CallStackHead;

inline CallStackRecord* CallStack_Head() {
    return g_CallStackHead;
}

inline void CallStack_Push(CallStackRecord* record, const char* name, int32_t line = 0) {
    record->previous = g_CallStackHead;
    record->name = name;
    record->line = line;
    g_CallStackHead = record;
}

// Makes the record's previous the head again: the exit of the function
// that pushed it, and the unwinding guard of calls that push a record.
inline void CallStack_Restore(const CallStackRecord* record) {
    g_CallStackHead = record->previous;
}
inline void CallStack_Pop(const CallStackRecord* record) {
    CallStack_Restore(record);
}

// Number of records from the head outward.
int CallStack_Depth();

// How debug_get_callstack names a record: its name, then for script code
// ":" and the running line counted from 1 ("vsl_Script_hurt:3"). Written
// into `out` as snprintf writes (cut to `size`, always ended); answers the
// whole text's length. Allocates nothing, so the crash handler uses it too.
int CallStack_RecordText(const CallStackRecord* record, char* out, size_t size);

// A record that pushes itself on construction and restores the head when
// it goes out of scope, whichever way the function is left.
class CCallStackEntry {
public:
    explicit CCallStackEntry(const char* name) { CallStack_Push(&m_record, name); }
    ~CCallStackEntry() { CallStack_Restore(&m_record); }
    CCallStackEntry(const CCallStackEntry&) = delete;
    CCallStackEntry& operator=(const CCallStackEntry&) = delete;

    void SetLine(int32_t line) { m_record.line = line; }
    CallStackRecord& Record() { return m_record; }

private:
    CallStackRecord m_record;
};
