// Saved-game value records. Numbers go through the buffer's own value record
// so the buffer's typed conversions apply to them exactly as to script
// writes.
//
// What must stay true: see Code_SaveValue.h. A count read from the buffer is
// checked against the bytes left before anything is allocated for it: every
// row needs at least its 4-byte element count and every element at least its
// 4-byte kind word.
#include "engine/Code/Code_SaveValue.h"

#include <cstring>
#include <vector>

#include "engine/Code/Code_Access.h"
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Variable.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "base/MemoryManager.h"

namespace {

const char* const kSaveTag = "Files/Code/Code_Main";

bool ReadNumber(IBuffer* buffer, int32_t type, double* out) {
    if (!buffer->Read(type, &buffer->value)) return false;
    *out = ScriptValue_ToReal(&buffer->value);
    return true;
}

bool WriteValue(const ScriptValue* value, IBuffer* buffer);

bool WriteArray(const ScriptArray* array, IBuffer* buffer) {
    int32_t rows = array != nullptr ? array->rowCount : 0;
    if (!SaveBuffer_WriteS32(buffer, rows)) return false;
    for (int32_t r = 0; r < rows; ++r) {
        const ScriptArrayRow& row = array->rows[r];
        if (!SaveBuffer_WriteS32(buffer, row.count)) return false;
        for (int32_t c = 0; c < row.count; ++c) {
            if (!WriteValue(&row.elements[c], buffer)) return false;
        }
    }
    return true;
}

bool WriteValue(const ScriptValue* value, IBuffer* buffer) {
    if (!SaveBuffer_WriteS32(buffer, static_cast<int32_t>(value->kind))) return false;
    // The payload follows from the whole kind word: a word above 13 (a
    // kind with bits set above its number) has none.
    switch (value->kind) {
    case VALUE_REAL:
    case VALUE_BOOL:
        ScriptValue_SetReal(&buffer->value, value->real);
        return buffer->Write(BUFFER_F64, &buffer->value);
    case VALUE_STRING:
        return buffer->WriteString(value->str != nullptr ? value->str->text : nullptr);
    case VALUE_ARRAY:
        return WriteArray(value->arr, buffer);
    case VALUE_PTR:
        // All 64 bits of the address.
        ScriptValue_SetInt64(&buffer->value, static_cast<int64_t>(reinterpret_cast<intptr_t>(value->ptr)));
        return buffer->Write(BUFFER_U64, &buffer->value);
    case VALUE_INT32:
        return SaveBuffer_WriteS32(buffer, value->i32);
    case VALUE_INT64:
        ScriptValue_SetInt64(&buffer->value, value->i64);
        return buffer->Write(BUFFER_U64, &buffer->value);
    default:
        return true;
    }
}

// Reads a count that must fit in the bytes left at minBytes each.
bool ReadCount(IBuffer* buffer, int32_t minBytes, int32_t* out) {
    if (!SaveBuffer_ReadS32(buffer, out)) return false;
    return *out >= 0 && *out <= SaveBuffer_BytesLeft(buffer) / minBytes;
}

bool ReadValue(ScriptValue* value, IBuffer* buffer, int32_t depth);

bool ReadArray(ScriptValue* value, IBuffer* buffer, int32_t depth) {
    if (depth >= kSaveValueMaxDepth) return false;
    ScriptArray* array = ScriptArray_Create(value);
    value->arr = array;
    int32_t rows = 0;
    if (!ReadCount(buffer, 4, &rows)) return false;
    if (rows > 0) {
        array->rows = static_cast<ScriptArrayRow*>(MemoryManager::Allocate(
            sizeof(ScriptArrayRow) * static_cast<size_t>(rows), kSaveTag, __LINE__, true));
        array->rowCount = rows;
    }
    for (int32_t r = 0; r < rows; ++r) {
        int32_t count = 0;
        if (!ReadCount(buffer, 4, &count)) return false;
        ScriptArrayRow& row = array->rows[r];
        if (count > 0) {
            row.elements = static_cast<ScriptValue*>(MemoryManager::Allocate(
                sizeof(ScriptValue) * static_cast<size_t>(count), kSaveTag, __LINE__, true));
            // Zero-filled elements are reals 0 until read; count them only
            // as they are, so a failure frees exactly what exists.
            row.count = count;
        }
        for (int32_t c = 0; c < count; ++c) {
            if (!ReadValue(&row.elements[c], buffer, depth + 1)) return false;
        }
    }
    return true;
}

bool ReadPayload(ScriptValue* value, IBuffer* buffer, int32_t depth, int32_t kindWord);

// On failure the value is left undefined, with whatever it had read freed.
// The flags word of the cell read into is its own (a property's attributes)
// and stays; a record carries none. Only ownership goes with the old
// content: a pointer read back owns nothing.
bool ReadValue(ScriptValue* value, IBuffer* buffer, int32_t depth) {
    const uint32_t attributes = value->flags & ~VALUE_FLAG_OWNED;
    ScriptValue_Free(value);
    value->i64 = 0;
    int32_t kindWord = 0;
    if (!SaveBuffer_ReadS32(buffer, &kindWord)) return false;
    if (ReadPayload(value, buffer, depth, kindWord)) {
        value->flags = attributes;
        return true;
    }
    if (value->kind == VALUE_ARRAY && value->arr == nullptr) {
        value->kind = VALUE_UNDEFINED;
    }
    ScriptValue_Free(value);
    return false;
}

bool ReadPayload(ScriptValue* value, IBuffer* buffer, int32_t depth, int32_t kindWord) {
    value->kind = static_cast<uint32_t>(kindWord);
    value->flags = 0;
    double x = 0.0;
    switch (value->kind) {
    case VALUE_REAL:
    case VALUE_BOOL:
        if (!ReadNumber(buffer, BUFFER_F64, &x)) return false;
        value->real = x;
        return true;
    case VALUE_STRING: {
        value->kind = VALUE_UNDEFINED;
        char* text = buffer->ReadString();
        if (text == nullptr) return false;
        ScriptValue_SetString(value, text);
        CString_Free(text);
        value->kind = static_cast<uint32_t>(kindWord);
        return true;
    }
    case VALUE_ARRAY:
        value->arr = nullptr;
        return ReadArray(value, buffer, depth);
    case VALUE_PTR:
        if (!buffer->Read(BUFFER_U64, &buffer->value)) return false;
        value->ptr = reinterpret_cast<void*>(static_cast<intptr_t>(ScriptValue_ToInt64(&buffer->value)));
        return true;
    case VALUE_INT32: {
        int32_t n = 0;
        if (!SaveBuffer_ReadS32(buffer, &n)) return false;
        value->i32 = n;
        return true;
    }
    case VALUE_INT64:
        if (!buffer->Read(BUFFER_U64, &buffer->value)) return false;
        value->i64 = ScriptValue_ToInt64(&buffer->value);
        return true;
    default:
        return true;
    }
}

} // namespace

bool SaveBuffer_WriteS32(IBuffer* buffer, int32_t n) {
    ScriptValue_SetInt32(&buffer->value, n);
    return buffer->Write(BUFFER_S32, &buffer->value);
}

bool SaveBuffer_WriteU32(IBuffer* buffer, uint32_t n) {
    ScriptValue_SetReal(&buffer->value, static_cast<double>(n));
    return buffer->Write(BUFFER_U32, &buffer->value);
}

bool SaveBuffer_WriteF32(IBuffer* buffer, float x) {
    ScriptValue_SetReal(&buffer->value, static_cast<double>(x));
    return buffer->Write(BUFFER_F32, &buffer->value);
}

bool SaveBuffer_ReadS32(IBuffer* buffer, int32_t* out) {
    double x = 0.0;
    if (!ReadNumber(buffer, BUFFER_S32, &x)) return false;
    *out = static_cast<int32_t>(Real_TruncToInt64(x));
    return true;
}

bool SaveBuffer_ReadU32(IBuffer* buffer, uint32_t* out) {
    double x = 0.0;
    if (!ReadNumber(buffer, BUFFER_U32, &x)) return false;
    *out = static_cast<uint32_t>(Real_TruncToInt64(x));
    return true;
}

bool SaveBuffer_ReadF32(IBuffer* buffer, float* out) {
    double x = 0.0;
    if (!ReadNumber(buffer, BUFFER_F32, &x)) return false;
    *out = static_cast<float>(x);
    return true;
}

int32_t SaveBuffer_BytesLeft(const IBuffer* buffer) {
    int32_t left = buffer->Size() - buffer->Tell();
    return left > 0 ? left : 0;
}

void ScriptValue_WriteInt(IBuffer* buffer, int32_t n) {
    SaveBuffer_WriteS32(buffer, n);
}

bool ScriptValue_WriteToBuffer(const ScriptValue* value, IBuffer* buffer) {
    return WriteValue(value, buffer);
}

bool ScriptValue_ReadFromBuffer(ScriptValue* value, IBuffer* buffer) {
    return ReadValue(value, buffer, 0);
}

// --- the globals section ------------------------------------------------------------

void Globals_WriteToBuffer(IBuffer* buffer) {
    KKObjectBase* global = GC_GlobalObject();
    int32_t count = VarName_GameGlobalCount();
    SaveBuffer_WriteS32(buffer, count);
    ScriptValue undefined;
    for (int32_t i = 0; i < count; ++i) {
        ScriptValue_WriteToBuffer(global != nullptr ? global->GetSlot(i) : &undefined, buffer);
    }
    int32_t flags = GlobalFlags_Count();
    const uint8_t* table = GlobalFlags_Table();
    SaveBuffer_WriteS32(buffer, flags);
    for (int32_t i = 0; i < flags; ++i)
        SaveBuffer_WriteS32(buffer, table[i]);
}

bool Globals_ReadFromBuffer(IBuffer* buffer) {
    int32_t saved = 0;
    if (!SaveBuffer_ReadS32(buffer, &saved)) return false;
    int32_t count = VarName_GameGlobalCount();
    if (saved != count) VM_Error("Save game format has changed");
    // Each value record takes at least its 4-byte kind word.
    if (count < 0 || count > SaveBuffer_BytesLeft(buffer) / 4) return false;
    std::vector<ScriptValue> values(static_cast<size_t>(count));
    for (ScriptValue& v : values) {
        if (!ScriptValue_ReadFromBuffer(&v, buffer)) return false;
    }
    int32_t n = 0;
    if (!SaveBuffer_ReadS32(buffer, &n) || n < 0 || n > SaveBuffer_BytesLeft(buffer) / 4) return false;
    std::vector<uint8_t> flags(static_cast<size_t>(n));
    for (uint8_t& f : flags) {
        if (!buffer->Read(BUFFER_S32, &buffer->value)) return false;
        f = Arg_GetBool(&buffer->value, 0) ? 1 : 0;
    }

    if (KKObjectBase* global = GC_GlobalObject()) {
        GC_PushContext(global);
        for (int32_t i = 0; i < count; ++i) {
            // Each global keeps its attributes, as a read into the cell would.
            ScriptValue* cell = global->GetSlot(i);
            const uint32_t attributes = cell->flags & ~VALUE_FLAG_OWNED;
            *cell = values[static_cast<size_t>(i)];
            cell->flags = attributes;
        }
        GC_PopContext();
    }
    GlobalFlags_Resize(n);
    if (n > 0) std::memcpy(GlobalFlags_Table(), flags.data(), flags.size());
    return true;
}
