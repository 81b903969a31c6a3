// The call-stack head and the walk over it.
#include "engine/Code/Code_CallStack.h"

#include <cstdio>

// Holds the head of the linked call records, counts them, and formats one as text.
CallStackRecord* g_CallStackHead = nullptr;

int CallStack_Depth() {
    int depth = 0;
    for (const CallStackRecord* r = g_CallStackHead; r; r = r->previous)
        ++depth;
    return depth;
}

int CallStack_RecordText(const CallStackRecord* record, char* out, size_t size) {
    const char* name = record->name != nullptr ? record->name : "";
    if (record->line < 0) return std::snprintf(out, size, "%s", name);
    return std::snprintf(out, size, "%s:%lld", name, static_cast<long long>(record->line) + 1);
}
