// The binary buffer interface as the script runtime core uses it: typed
// writes and reads at the buffer's current (aligned) position, raw byte
// reads, NUL-terminated strings, seeking, and the buffer's own value record that typed writes take
// their value from and typed reads leave theirs in.
//
// What must stay true: a read past the end fails (answers false) without
// touching memory outside the buffer; a failed read moves nothing (beyond the
// alignment step of a buffer whose alignment is above 1).
//
// The runner's buffers (Buffer_Core.h) read numbers back with the kind of
// their type (int32 for the small integers, int64 for u32 and u64, real for
// the floats): callers read them through ScriptValue_ToReal.
#pragma once

#include <cstdint>

#include "engine/Code/ScriptValue.h"

// Buffer value types.
enum BufferType : int32_t {
    BUFFER_U8 = 1,
    BUFFER_S8 = 2,
    BUFFER_U16 = 3,
    BUFFER_S16 = 4,
    BUFFER_U32 = 5,
    BUFFER_S32 = 6,
    BUFFER_F16 = 7,
    BUFFER_F32 = 8,
    BUFFER_F64 = 9,
    BUFFER_BOOL = 10,
    BUFFER_STRING = 11,
    BUFFER_U64 = 12,
    BUFFER_TEXT = 13,
};

class IBuffer {
public:
    virtual ~IBuffer() = default;
    // Writes the value as the type (numbers through the argument fetchers:
    // an s32 with Arg_GetInt32, an f64 with Arg_GetReal, a u64 with
    // ScriptValue_ToInt64). False when it cannot be written.
    virtual bool Write(int32_t type, const ScriptValue* value) = 0;
    // The same write answering the buffer's result code: 0, -1 a bad type
    // or value, -2 no room in a buffer that cannot grow, -4 a type other
    // than buffer_u8 on a fast buffer.
    virtual int32_t WriteValue(int32_t type, const ScriptValue* value) = 0;
    // Reads a value of the type into out (released first). False past the end.
    virtual bool Read(int32_t type, ScriptValue* out) = 0;
    // Up to elementSize * count bytes as they lie from the position, with
    // no alignment step (a wrap buffer wraps, others stop at the end),
    // advancing past them; answers how many were read.
    virtual int32_t ReadBytes(void* destination, int32_t elementSize, int32_t count) = 0;
    // A NUL-terminated text. Null is the buffer's mark for a missing text:
    // the runner's buffers store the one-character text 0x04.
    virtual bool WriteString(const char* text) = 0;
    // A new copy (free with CString_Free), or null past the end. A text with
    // no terminating NUL left runs to the end of the buffer (the stand-in of
    // the tests refuses it).
    virtual char* ReadString() = 0;
    // base 0 = start, 1 = current position, 2 = end.
    virtual void Seek(int32_t base, int32_t offset) = 0;
    virtual int32_t Tell() const = 0;
    virtual int32_t Size() const = 0;

    // The value record that typed writes and reads go through.
    ScriptValue value;
};
