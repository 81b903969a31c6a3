// Temporary stand-ins for the memory manager and value core entry points the
// object tests use, until those areas are merged in. Remove on merge.
#include <cstdlib>
#include <cstring>

#include "Files/Code/ScriptValue.h"
#include "Platform/MemoryManager.h"
#include "Platform/ScriptObjects/GarbageCollector.h"

namespace MemoryManager {
void* Allocate(size_t size, const char*, int, bool zero) {
    // A request for zero bytes still asks malloc for one, because malloc(0) may return null. The
    // clearing covers only the bytes asked for.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (zero) std::memset(p, 0, size);
    return p;
}
void Release(void* block) { std::free(block); }
} // namespace MemoryManager

ScriptString::ScriptString(const char* t) : refCount(1) {
    length = static_cast<int32_t>(std::strlen(t));
    text = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
    std::memcpy(text, t, static_cast<size_t>(length) + 1);
}

void ScriptValue_Free(ScriptValue* value) {
    // Only the value that drops the last reference frees the text and the string; one shared by
    // two values merely goes from 2 to 1. The value becomes undefined either way.
    if (value->Kind() == VALUE_STRING && value->str != nullptr && --value->str->refCount == 0) {
        std::free(value->str->text);
        delete value->str;
    }
    value->i64 = 0;
    value->flags = 0;
    value->kind = VALUE_UNDEFINED;
}

// Whatever the value held is overwritten without being released, so a value that owns a string has
// to be freed first.
void ScriptValue_MakeString(ScriptValue* value, const char* text) {
    value->str = new ScriptString(text);
    value->kind = VALUE_STRING;
    value->flags = 0;
}

ScriptValue::~ScriptValue() {
    if (NeedsRelease()) ScriptValue_Free(this);
}

ScriptValue& ScriptValue::operator=(const ScriptValue& other) {
    // Releasing first would otherwise free the very string about to be copied from.
    if (this == &other) return *this;
    if (NeedsRelease()) ScriptValue_Free(this);
    i64 = other.i64;
    flags = other.flags;
    kind = other.kind;
    if (Kind() == VALUE_STRING && str != nullptr) ++str->refCount;
    if (Kind() == VALUE_OBJECT && obj != nullptr) GC_WriteBarrierFromContext(obj);
    return *this;
}

// The members are set before the assignment because it reads them to decide whether an old value
// needs releasing.
ScriptValue::ScriptValue(const ScriptValue& other) : i64(0), flags(0), kind(VALUE_UNDEFINED) { *this = other; }

uint32_t String_Hash(const char* text) {
    uint32_t h = 0;
    // For "ab" this gives 97 * 31 + 98 = 3105; longer texts wrap modulo 2^32.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) h = h * 31 + *p;
    return h;
}
