// The value record of saved games: how one value is written into a save
// buffer and read back, and the helpers the instance save records use.
//
// What must stay true: the reader mirrors the writer exactly (depth first,
// row by row); a value comes back with the kind word it had; pointers keep
// all 64 bits; a damaged record never makes an array from a count the
// remaining bytes cannot hold, never nests without bound, and leaves the
// value undefined instead of half read.
#pragma once

#include <cstdint>

#include "engine/Buffer/IBuffer.h"
#include "engine/Code/ScriptValue.h"

// Deepest array nesting a saved value may have.
constexpr int32_t kSaveValueMaxDepth = 256;

bool ScriptValue_WriteToBuffer(const ScriptValue* value, IBuffer* buffer);
// False for a damaged or cut-off record; the value is then undefined.
bool ScriptValue_ReadFromBuffer(ScriptValue* value, IBuffer* buffer);
void ScriptValue_WriteInt(IBuffer* buffer, int32_t n);

// The globals section of a saved game: the global variables in slot order
// and the global flag table.
void Globals_WriteToBuffer(IBuffer* buffer);
// Reads the whole section before it changes anything: false (and nothing
// changed) for a damaged or cut-off section, for the caller to report. A
// count that differs from the game's raises "Save game format has changed".
bool Globals_ReadFromBuffer(IBuffer* buffer);

// Typed numbers through the buffer's own value record.
bool SaveBuffer_WriteS32(IBuffer* buffer, int32_t n);
bool SaveBuffer_WriteU32(IBuffer* buffer, uint32_t n);
bool SaveBuffer_WriteF32(IBuffer* buffer, float x);
bool SaveBuffer_ReadS32(IBuffer* buffer, int32_t* out);
bool SaveBuffer_ReadU32(IBuffer* buffer, uint32_t* out);
bool SaveBuffer_ReadF32(IBuffer* buffer, float* out);
// Bytes between the position and the end.
int32_t SaveBuffer_BytesLeft(const IBuffer* buffer);
