// The printed form of script values and the growable text builder.
//
// What must stay true:
//  - the append buffer is always NUL-terminated at the cursor;
//  - an array or object being printed is recognised by its print stamp when
//    met again inside itself and printed as an empty pair (arrays) or nothing
//    (objects); a sibling occurrence prints in full.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/Code/ScriptValue.h"

// Appends the printed form of value at *cursor in the block [*start, *start +
// *capacity). The block (a CString_Alloc block, or null with capacity 0) grows
// as needed; cursor and start move with it.
void ScriptValue_AppendText(char** cursor, char** start, size_t* capacity, const ScriptValue* value);

// Printed form of value in a new CString_Alloc block, starting from
// initialCapacity bytes. The caller frees it with CString_Free.
char* ScriptValue_PrintToBlock(const ScriptValue* value, size_t initialCapacity);

// Print counter and depth (process-wide, main thread only).
int32_t Print_Counter();
int32_t Print_Depth();

struct TextBuilder {
    char* text = nullptr;
    int32_t capacity = 0;
    int32_t length = 0;

    // Room for n more bytes; returns text + length. Does not change length.
    char* Reserve(int32_t n);
    // A null text does nothing.
    void AppendText(const char* s);
    // Appends formatted text (cut at 4,095 characters).
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Undefined raises "unable to add undefined to a string"; anything else
    // appends its printed form.
    void AppendValue(const ScriptValue* value);
    void Free();
};
