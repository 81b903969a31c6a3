// In-memory IBuffer for tests (see MemoryBuffer.h).
#include "support/MemoryBuffer.h"

#include <algorithm>
#include <cstring>

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/ScriptObjects/KKObjectBase.h"

// Moves typed values, texts and raw bytes through one cursor, `position`, over the vector `data`.
// Numbers are written by Put, which overwrites in place and grows the vector only past its end,
// and read by Get, which needs all the bytes to be there. A failed typed read or ReadString leaves
// the cursor where it was. The Bytes_ functions stand apart: they append to a plain vector, so
// expected bytes can be built without a buffer.
void CMemoryBuffer::Put(const void* bytes, size_t n) {
    if (position + n > data.size()) data.resize(position + n);
    std::memcpy(data.data() + position, bytes, n);
    position += n;
}

bool CMemoryBuffer::Get(void* bytes, size_t n) {
    if (position + n > data.size()) return false;
    std::memcpy(bytes, data.data() + position, n);
    position += n;
    return true;
}

int32_t CMemoryBuffer::ReadBytes(void* destination, int32_t elementSize, int32_t count) {
    // Widened before multiplying, so a large size times a large count does not overflow 32 bits.
    const int64_t wanted = static_cast<int64_t>(elementSize) * count;
    if (destination == nullptr || wanted <= 0 || position >= data.size()) return 0;
    // A short read is allowed here: with 10 bytes, the cursor at 8 and 4 wanted, it copies 2 and
    // returns 2. The clamp means Get cannot fail.
    const size_t n = std::min(static_cast<size_t>(wanted), data.size() - position);
    Get(destination, n);
    return static_cast<int32_t>(n);
}

bool CMemoryBuffer::Write(int32_t type, const ScriptValue* v) {
    switch (type) {
    case BUFFER_U32: {
        uint32_t n = Arg_GetUInt32(v, 0);
        Put(&n, 4);
        return true;
    }
    case BUFFER_S32: {
        int32_t n = Arg_GetInt32(v, 0);
        Put(&n, 4);
        return true;
    }
    case BUFFER_F32: {
        float x = Arg_GetFloat(v, 0);
        Put(&x, 4);
        return true;
    }
    case BUFFER_F64: {
        double x = Arg_GetReal(v, 0);
        Put(&x, 8);
        return true;
    }
    case BUFFER_U64: {
        int64_t n = ScriptValue_ToInt64(v);
        Put(&n, 8);
        return true;
    }
    case BUFFER_STRING:
        return WriteString(ScriptValue_GetText(v));
    default:
        return false;
    }
}

// Texts have no case here and answer false; they are read with ReadString.
bool CMemoryBuffer::Read(int32_t type, ScriptValue* out) {
    switch (type) {
    case BUFFER_U32: {
        uint32_t n = 0;
        if (!Get(&n, 4)) return false;
        ScriptValue_SetReal(out, n);
        return true;
    }
    case BUFFER_S32: {
        int32_t n = 0;
        if (!Get(&n, 4)) return false;
        ScriptValue_SetReal(out, n);
        return true;
    }
    case BUFFER_F32: {
        float x = 0.0f;
        if (!Get(&x, 4)) return false;
        ScriptValue_SetReal(out, x);
        return true;
    }
    case BUFFER_F64: {
        double x = 0.0;
        if (!Get(&x, 8)) return false;
        ScriptValue_SetReal(out, x);
        return true;
    }
    case BUFFER_U64: {
        int64_t n = 0;
        if (!Get(&n, 8)) return false;
        // Stays an integer, because a real holds whole numbers exactly only up to 2^53; the 32-bit
        // kinds above fit a real without loss.
        ScriptValue_SetInt64(out, n);
        return true;
    }
    default:
        return false;
    }
}

bool CMemoryBuffer::WriteString(const char* text) {
    if (text == nullptr) text = "";
    Put(text, std::strlen(text) + 1);
    return true;
}

char* CMemoryBuffer::ReadString() {
    if (position >= data.size()) return nullptr;
    // The search stops at the end of the data, so a text without its zero byte gives null instead
    // of reading on.
    const void* end = std::memchr(data.data() + position, 0, data.size() - position);
    if (end == nullptr) return nullptr;
    const char* text = reinterpret_cast<const char*>(data.data() + position);
    // The result is a copy because a later write may reallocate `data`.
    char* copy = VM_StringCopy(text);
    position = static_cast<const uint8_t*>(end) - data.data() + 1;
    return copy;
}

void CMemoryBuffer::Seek(int32_t base, int32_t offset) {
    // Base 0 counts from the start, 1 from the cursor, anything else from the end. The target is
    // clamped to the data: with 10 bytes and base 2, offset -4 gives 6 and offset 5 gives 10.
    int64_t from = base == 0   ? 0
                   : base == 1 ? static_cast<int64_t>(position)
                               : static_cast<int64_t>(data.size());
    int64_t to = from + offset;
    if (to < 0) to = 0;
    if (to > static_cast<int64_t>(data.size())) to = static_cast<int64_t>(data.size());
    position = static_cast<size_t>(to);
}

namespace {
template <typename T> void Append(std::vector<uint8_t>& out, T v) {
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    out.insert(out.end(), bytes, bytes + sizeof(T));
}
} // namespace

void Bytes_S32(std::vector<uint8_t>& out, int32_t n) {
    Append(out, n);
}
void Bytes_F32(std::vector<uint8_t>& out, float x) {
    Append(out, x);
}
void Bytes_F64(std::vector<uint8_t>& out, double x) {
    Append(out, x);
}
void Bytes_I64(std::vector<uint8_t>& out, int64_t n) {
    Append(out, n);
}
// The terminating zero is appended too, as WriteString does; `text` must not be null.
void Bytes_Text(std::vector<uint8_t>& out, const char* text) {
    out.insert(out.end(), text, text + std::strlen(text) + 1);
}
