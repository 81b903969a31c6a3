// Line information of bytecode entries (a line table maps code offsets to
// character positions in the entry's source text) and the bytecode
// listing.
#pragma once

#include <cstdint>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/VM_Buffer.h"

struct VMLineEntry {
    int32_t offset;
    int32_t position;
};

// The last entry at or below the offset; null without a table or when the
// first entry lies beyond it.
const VMLineEntry* Debug_FindLineEntry(const VMBuffer* table, int32_t offset);
// The 1-based line of the entry's position in the text ("#line <name> <n>"
// markers honoured; the name is stored in *outName, which the caller frees
// with MemoryManager::Release); -1 without an entry.
int32_t Debug_SourceLine(const VMLineEntry* entry, const char* text, char** outName);
// The whole source line of the entry (a static buffer of at most 255
// bytes); "<unknown source line>" without an entry.
const char* Debug_SourceLineText(const VMLineEntry* entry, const char* text);
// What the error report names of the running interpreter frame: its code's
// name and, when its code has a line table and a source text, the line of
// the instruction being run, that line's text and the "#line" file name.
// False when no frame runs. The texts stay valid until the next call.
bool VM_ErrorFrameInfo(ErrorFrameInfo* out);
// One listing line per instruction to the console.
void VM_Disassemble(const char* name, const VMBuffer* buffer, tagIConsole* console);
// The debugger link's string table, for listing DebugString operands.
void VM_SetListingDebugStrings(const char* const* strings, int32_t count);
