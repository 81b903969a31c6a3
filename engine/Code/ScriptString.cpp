// Reference-counted string records, the runtime's small text routines, the
// scratch area of temporary texts and the hash of names.
//
// What must stay true: a string record's text never changes once a second
// value shares it; the record is freed exactly once, by the release that
// takes its count to 0 under the reference-count lock; texts come from the
// memory manager (records from the ordinary heap).
#include "engine/Code/ScriptValue.h"
#include "engine/Code/ScriptValueInternal.h"

#include "base/MemoryManager.h"

#include <cmath>
#include <cstring>

// --- string records ---------------------------------------------------------------

ScriptString::ScriptString(int32_t n) : text(nullptr), refCount(1), length(n < 0 ? 0 : n) {
    text = CString_Alloc(static_cast<size_t>(length) + 1);
}

ScriptString::ScriptString(const char* source) : text(nullptr), refCount(1), length(0) {
    text = VM_StringCopyLength(source, &length);
}

// The drop that may be the last (ReleaseAndDelete has dropped every other
// without the lock): whatever the flag, a record whose last reference goes
// is freed once, as a record kept outside values is never embedded in
// anything else.
void ScriptString::ReleaseLast() {
    RefCount_Lock();
    if (RefCount_Decrement(refCount) == 0) {
        CString_Free(text);
        text = nullptr;
        length = 0;
        delete this;
    }
    RefCount_Unlock();
}

// --- texts -------------------------------------------------------------------------

char* VM_StringCopy(const char* text) {
    int32_t length = 0;
    return VM_StringCopyLength(text, &length);
}

char* VM_StringCopyLength(const char* text, int32_t* outLength) {
    if (text == nullptr) {
        if (outLength != nullptr) *outLength = 0;
        return nullptr;
    }
    size_t n = std::strlen(text);
    char* copy = static_cast<char*>(MemoryManager::Allocate(n + 1, "Files/Code/VM_Exec", __LINE__, false));
    std::memcpy(copy, text, n + 1);
    if (outLength != nullptr) *outLength = static_cast<int32_t>(n);
    return copy;
}

char* VM_StringConcat(const char* a, const char* b) {
    if (a == nullptr) return VM_StringCopy(b);
    if (b == nullptr) return VM_StringCopy(a);
    size_t na = std::strlen(a);
    size_t nb = std::strlen(b);
    char* joined =
        static_cast<char*>(MemoryManager::Allocate(na + nb + 1, "Files/Code/VM_Exec", __LINE__, false));
    std::memcpy(joined, a, na);
    std::memcpy(joined + na, b, nb + 1);
    return joined;
}

char* CString_Alloc(size_t n) {
    return static_cast<char*>(MemoryManager::Allocate(n, "Files/Code/Code_Main", __LINE__, false));
}

char* CString_Resize(char* block, size_t n) {
    if (block == nullptr) return CString_Alloc(n);
    return static_cast<char*>(MemoryManager::Resize(block, n, "Files/Code/Code_Main", __LINE__));
}

void CString_Free(void* block) {
    if (block != nullptr) MemoryManager::Release(block);
}

void VM_MemFree(void* block) {
    CString_Free(block);
}

size_t CString_BoundedLength(const char* block, size_t n) {
    if (block == nullptr) return 0;
    const void* end = std::memchr(block, 0, n);
    return end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - block) : n;
}

const char* CString_Empty() {
    static const char empty[1] = {0};
    return empty;
}

// --- scratch area of temporary texts ------------------------------------------------

namespace {
struct TempStringArea {
    char* base = nullptr;
    size_t used = 0;
    size_t capacity = 0;
};
TempStringArea g_temp;
} // namespace

char* TempStrings_Alloc(size_t n) {
    size_t needed = g_temp.used + n;
    if (needed > g_temp.capacity) {
        size_t grown = g_temp.capacity + g_temp.capacity / 2;
        size_t wanted = needed + needed / 2;
        size_t capacity = grown > wanted ? grown : wanted;
        if (capacity == 0) capacity = 1;
        if (g_temp.base == nullptr)
            g_temp.base = static_cast<char*>(
                MemoryManager::Allocate(capacity, "Files/Code/Code_Main", __LINE__, false));
        else
            g_temp.base = static_cast<char*>(
                MemoryManager::Resize(g_temp.base, capacity, "Files/Code/Code_Main", __LINE__));
        g_temp.capacity = capacity;
    }
    char* block = g_temp.base + g_temp.used;
    g_temp.used = needed;
    return block;
}

void TempStrings_Reset() {
    g_temp.used = 0;
}

// --- hashing and classification ----------------------------------------------------------


bool Real_IsNaN(double x) {
    return std::isnan(x);
}
bool Real_IsInfinite(double x) {
    return std::isinf(x);
}
