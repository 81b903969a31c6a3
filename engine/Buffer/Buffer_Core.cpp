// Buffers: construction, the value types, alignment and the typed and raw
// operations at the position. Positions are worked out in 64 bits so that a
// script's offsets near the int32 limits can never wrap into the block.
#include "engine/Buffer/Buffer_Core.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Conversions.h"
#include "base/MemoryManager.h"

namespace {

const char* const kBufferBlockTag = "IBuffer";

// A floor-style remainder for positive n: C++ gives -1 % 10 as -1, and this turns it into 9, so
// the result always lies in 0 to n - 1. The caller must rule out n == 0 first.
int64_t BufferCoreMod(int64_t a, int64_t n) {
    const int64_t r = a % n;
    return r < 0 ? r + n : r;
}

// Appends the low width bytes, least significant first, whatever the host's byte order: 0x1234 at
// width 2 becomes 34 12. Higher bits are dropped, which is how negative numbers end up in two's
// complement at the narrower width.
void StoreLE(std::vector<uint8_t>* bytes, uint64_t v, int width) {
    for (int i = 0; i < width; ++i)
        bytes->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint64_t LoadLE(const uint8_t* bytes, int width) {
    uint64_t v = 0;
    // Each byte is widened before the shift, because a uint8_t promotes only to int and shifts of
    // 32 or more would be undefined there.
    for (int i = 0; i < width; ++i)
        v |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return v;
}

// The value of the stored bytes, with the kind each type reads back as.
void BufferValueFromBytes(int32_t type, const uint8_t* b, ScriptValue* out) {
    // An unknown type leaves out untouched, so ReadValue and Peek set it to 0.0 before calling.
    // The block b must hold the full width of the type.
    switch (type) {
    case BUFFER_U8:
    case BUFFER_BOOL:
        ScriptValue_SetInt32(out, b[0]);
        break;
    case BUFFER_S8:
        // The cast to int8_t extends the sign, so the byte 0xFF reads back as -1 and not 255.
        ScriptValue_SetInt32(out, static_cast<int8_t>(b[0]));
        break;
    case BUFFER_U16:
        ScriptValue_SetInt32(out, static_cast<int32_t>(LoadLE(b, 2)));
        break;
    case BUFFER_S16:
        ScriptValue_SetInt32(out, static_cast<int16_t>(LoadLE(b, 2)));
        break;
    case BUFFER_U32:
        // Goes out as an int64 because values from 2147483648 up do not fit an int32.
        ScriptValue_SetInt64(out, static_cast<int64_t>(LoadLE(b, 4)));
        break;
    case BUFFER_S32:
        ScriptValue_SetInt32(out, static_cast<int32_t>(static_cast<uint32_t>(LoadLE(b, 4))));
        break;
    case BUFFER_F16: {
        // Half_ToFloat returns the bits of a float, not a float, so they are copied into one
        // rather than converted.
        const uint32_t bits = Half_ToFloat(static_cast<uint16_t>(LoadLE(b, 2)));
        float f;
        std::memcpy(&f, &bits, 4);
        ScriptValue_SetReal(out, f);
        break;
    }
    case BUFFER_F32: {
        const uint32_t bits = static_cast<uint32_t>(LoadLE(b, 4));
        float f;
        std::memcpy(&f, &bits, 4);
        ScriptValue_SetReal(out, f);
        break;
    }
    case BUFFER_F64: {
        const uint64_t bits = LoadLE(b, 8);
        double d;
        std::memcpy(&d, &bits, 8);
        ScriptValue_SetReal(out, d);
        break;
    }
    case BUFFER_U64:
        // Stored values of 2^63 and above come back negative, since the script value is signed.
        ScriptValue_SetInt64(out, static_cast<int64_t>(LoadLE(b, 8)));
        break;
    default:
        break;
    }
}

} // namespace

int32_t Buffer_TypeSize(int32_t type) {
    switch (type) {
    case BUFFER_U8:
    case BUFFER_S8:
    case BUFFER_BOOL:
        return 1;
    case BUFFER_U16:
    case BUFFER_S16:
    case BUFFER_F16:
        return 2;
    case BUFFER_U32:
    case BUFFER_S32:
    case BUFFER_F32:
        return 4;
    case BUFFER_F64:
    case BUFFER_U64:
        return 8;
    // Zero is an answer callers must test for: ReadValue refuses such a type and Peek stops at
    // 0.0.
    default:
        return 0;
    }
}

int32_t Buffer_RoundAlignment(int32_t requested) {
    // Starts at 1, so zero and negative requests give 1 and the alignment can always be used as a
    // divisor. 3 gives 4, 16 stays 16, and 5000 stops at 1024.
    int32_t a = 1;
    while (a < requested && a < 1024)
        a <<= 1;
    return a;
}

uint16_t Half_FromFloat(uint32_t x) {
    const uint32_t sign = (x >> 16) & 0x8000u;
    const uint32_t e = (x >> 23) & 0xFFu;
    const uint32_t m = x & 0x7FFFFFu;
    if (e == 255 && (m & 0x400000u) != 0) return static_cast<uint16_t>(sign | 0x7E00u);
    // Bit 12 is the highest of the 13 mantissa bits that get dropped. Adding it twice adds 0x2000,
    // one unit of the kept part, so m = 0x1000 becomes 0x3000 and leaves 1 after the shift by 13.
    const uint32_t rounded = m + 2 * (m & 0x1000u);
    // Exponent 143 means 2^16, beyond the largest finite half, so everything from there up becomes
    // a signed infinity.
    if (e >= 143) return static_cast<uint16_t>(sign | 0x7C00u);
    if (e >= 113) {
        // Rounding carried out of the mantissa, so the exponent goes up by one and the mantissa is
        // zero. At e = 142 this gives exponent 31, which is infinity: 65520 becomes 0x7C00.
        if (rounded >= 0x800000u) return static_cast<uint16_t>(sign | ((e - 111) << 10));
        // The exponent bias changes from 127 to 15, hence the 112: 1.0 has e = 127 and gives 15 <<
        // 10, or 0x3C00.
        return static_cast<uint16_t>(sign | ((e - 112) << 10) | (rounded >> 13));
    }
    // These magnitudes are subnormal halves, which have no implied leading one. It is put back
    // explicitly and shifted down further the smaller the exponent: 2^-24 has e = 103, and
    // 0x800000 >> 10 >> 13 leaves 1.
    if (e >= 103) return static_cast<uint16_t>(sign | (((rounded | 0x800000u) >> (113 - e)) >> 13));
    // Anything smaller than 2^-24 becomes a zero that keeps its sign.
    return static_cast<uint16_t>(sign);
}

uint32_t Half_ToFloat(uint16_t half) {
    const uint32_t sign = static_cast<uint32_t>(half & 0x8000u) << 16;
    uint32_t e = (half >> 10) & 0x1Fu;
    uint32_t m = half & 0x3FFu;
    // Exponent 31 is infinity or NaN; the mantissa is carried over, so a NaN stays a NaN.
    if (e == 31) return sign | 0x7F800000u | (m << 13);
    if (e == 0) {
        if (m == 0) return sign;
        // A subnormal half is a normal float: shift the leading one out.
        e = 113;
        // Ends because m is not zero here. For m = 0x200 one shift reaches 0x400 and e drops to
        // 112, which is 2^-15, the value 512 * 2^-24 of the half.
        while ((m & 0x400u) == 0) {
            m <<= 1;
            --e;
        }
        m &= 0x3FFu;
        return sign | (e << 23) | (m << 13);
    }
    return sign | ((e + 112) << 23) | (m << 13);
}

bool Buffer_ValueBytes(int32_t type, const ScriptValue* v, bool forFill, std::vector<uint8_t>* bytes) {
    // Cleared first, so old contents never mix with the new bytes and a false result leaves the
    // vector empty.
    bytes->clear();
    switch (type) {
    case BUFFER_U8:
    case BUFFER_S8:
        StoreLE(bytes, static_cast<uint32_t>(Arg_GetInt32(v, 0)), 1);
        return true;
    case BUFFER_U16:
        StoreLE(bytes, forFill ? static_cast<uint32_t>(Arg_GetInt32(v, 0)) : Arg_GetUInt32(v, 0), 2);
        return true;
    case BUFFER_S16:
        StoreLE(bytes, static_cast<uint32_t>(Arg_GetInt32(v, 0)), 2);
        return true;
    case BUFFER_U32:
        StoreLE(bytes, forFill ? static_cast<uint32_t>(Arg_GetInt32(v, 0)) : Arg_GetUInt32(v, 0), 4);
        return true;
    case BUFFER_S32:
        StoreLE(bytes, static_cast<uint32_t>(Arg_GetInt32(v, 0)), 4);
        return true;
    case BUFFER_F16: {
        const float f = static_cast<float>(Arg_GetReal(v, 0));
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        StoreLE(bytes, Half_FromFloat(bits), 2);
        return true;
    }
    case BUFFER_F32: {
        const float f = Arg_GetFloat(v, 0);
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        StoreLE(bytes, bits, 4);
        return true;
    }
    case BUFFER_F64: {
        const double d = Arg_GetReal(v, 0);
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        StoreLE(bytes, bits, 8);
        return true;
    }
    case BUFFER_BOOL:
        // Stored as exactly 0 or 1, while reading returns whatever byte is there: a 7 poked as a
        // u8 reads back as 7 through the bool type.
        bytes->push_back(Arg_GetBool(v, 0) ? 1 : 0);
        return true;
    case BUFFER_U64:
        StoreLE(bytes, static_cast<uint64_t>(ScriptValue_ToInt64(v)), 8);
        return true;
    case BUFFER_STRING:
    case BUFFER_TEXT: {
        const char* text = Arg_GetString(v, 0);
        if (text == nullptr) {
            // A typed write or poke refuses a null text, but a fill treats it as the empty text.
            if (!forFill) return false;
            text = "";
        }
        bytes->assign(text, text + std::strlen(text));
        // Only BUFFER_STRING stores the terminating zero; an empty BUFFER_TEXT therefore yields no
        // bytes at all, and callers must cope with a width of 0.
        if (type == BUFFER_STRING) bytes->push_back(0);
        return true;
    }
    default:
        return false;
    }
}

// --- construction -----------------------------------------------------------------------------------

Buffer_Standard::Buffer_Standard(int32_t size, int32_t kind, int32_t alignment) {
    m_kind = kind;
    m_alignment = Buffer_RoundAlignment(alignment);
    if (size < 0) size = 0;
    // The extra alignment bytes leave room to move the start up by at most alignment - 1 and still
    // have size bytes after it.
    const size_t rawSize = static_cast<size_t>(size) + static_cast<size_t>(m_alignment);
    m_raw = static_cast<uint8_t*>(MemoryManager::Allocate(rawSize, kBufferBlockTag, __LINE__, true));
    // m_size is still 0 and m_data null at this point, so a failed allocation leaves an empty
    // buffer whose size checks keep accesses off the missing block.
    if (m_raw == nullptr) return;
    const uintptr_t address = reinterpret_cast<uintptr_t>(m_raw);
    const uintptr_t a = static_cast<uintptr_t>(m_alignment);
    // The outer modulo makes the shift 0 for an address that is already aligned. With alignment 16
    // and an address ending in 8 (hex), the shift is 8.
    m_data = m_raw + ((a - address % a) % a);
    m_size = size;
}

Buffer_Standard::Buffer_Standard() = default;

Buffer_Standard::~Buffer_Standard() {
    // The block is released through m_raw, because m_data may point some bytes into it.
    if (m_raw != nullptr) MemoryManager::Release(m_raw);
    m_raw = nullptr;
    m_data = nullptr;
    m_size = 0;
    m_usedSize = 0;
}

void Buffer_Standard::RaiseUsed(int64_t end) {
    // Never lowers the used size. The comparison is in 64 bits, so an end beyond the int32 range
    // is capped at the size before it is narrowed.
    m_usedSize = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(m_usedSize, end), m_size));
}

// --- alignment and wrapping -------------------------------------------------------------------------

void Buffer_Standard::WrapPosition(int64_t position) {
    // A position equal to the size wraps to 0 at once. Other kinds keep a position past the end,
    // so their callers must compare it with the size before touching memory.
    if (m_kind == BUFFER_WRAP && m_size > 0 && position >= m_size) {
        const int64_t turns = position / m_size;
        // Records how far the removed turns shift the alignment. Size 10, alignment 4, position
        // 12: one turn gives phase 2 and position 2, and (2 + 2) mod 4 is 0, the same as 12 mod 4.
        // Reducing both factors first keeps the product small.
        m_phase = static_cast<int32_t>((m_phase + (turns % m_alignment) * (m_size % m_alignment)) % m_alignment);
        position -= turns * m_size;
    }
    m_position = static_cast<int32_t>(std::min<int64_t>(position, INT32_MAX));
}

void Buffer_Standard::AlignPosition() {
    const int64_t a = m_alignment;
    // Rounds position plus phase up to the alignment, then takes the phase off again. Position 3
    // with phase 2 and alignment 4 is stream offset 5, which rounds to 8, so the position becomes
    // 6.
    const int64_t aligned = ((static_cast<int64_t>(m_position) + m_phase + a - 1) / a) * a - m_phase;
    WrapPosition(aligned);
}

// The used size is raised after each byte, before the position wraps:
// raised only to the position the write ends at, a write that wraps would
// leave its last bytes before the end outside the written part that save
// and the encoders read.
void Buffer_Standard::PutWrapping(const uint8_t* bytes, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        m_data[m_position] = bytes[i];
        RaiseUsed(static_cast<int64_t>(m_position) + 1);
        WrapPosition(static_cast<int64_t>(m_position) + 1);
    }
}

// The counterpart of PutWrapping, but it leaves the used size alone. Both need a size above 0 and
// a position inside the block on entry; wrapping after every byte keeps it inside.
void Buffer_Standard::GetWrapping(uint8_t* bytes, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        bytes[i] = m_data[m_position];
        WrapPosition(static_cast<int64_t>(m_position) + 1);
    }
}

// --- typed operations -------------------------------------------------------------------------------

int32_t Buffer_Standard::WriteValue(int32_t type, const ScriptValue* value) {
    // Comes before the checks, so a write that is refused may still have moved the position up to
    // the next aligned one.
    AlignPosition();
    if (m_position >= m_size && m_kind != BUFFER_GROW) return kBufferNoRoom;
    if (type < BUFFER_U8 || type > BUFFER_TEXT) return kBufferBadValue;
    std::vector<uint8_t> bytes;
    if (!Buffer_ValueBytes(type, value, false, &bytes)) return kBufferBadValue;
    const int64_t width = static_cast<int64_t>(bytes.size());
    const int64_t end = static_cast<int64_t>(m_position) + width;
    if (end > m_size) {
        if (m_kind == BUFFER_GROW) {
            int64_t grown = m_size;
            // An empty buffer starts from the needed end, because doubling 0 would never finish.
            if (grown == 0) grown = end;
            while (grown < end)
                grown *= 2;
            // Doubling normally sets the pace: size 16 with an end of 70 grows to 128. When that
            // passes the int32 limit, the exact end is tried instead before giving up.
            if (grown > INT32_MAX) grown = end;
            if (grown > INT32_MAX || !Resize(static_cast<int32_t>(grown))) return kBufferNoRoom;
        } else if (m_kind != BUFFER_WRAP) {
            return kBufferNoRoom;
        }
    }
    // Wrap buffers go byte by byte even when the value fits, since a write ending exactly at the
    // size must put the position back to 0 and advance the phase.
    if (m_kind == BUFFER_WRAP) {
        if (m_size <= 0) return kBufferNoRoom;
        PutWrapping(bytes.data(), static_cast<int32_t>(width));
        return kBufferOk;
    }
    // An empty text at the start of a buffer without a block gets here with m_data null, so the
    // copy is skipped.
    if (width > 0) std::memcpy(m_data + m_position, bytes.data(), static_cast<size_t>(width));
    m_position = static_cast<int32_t>(end);
    RaiseUsed(m_position);
    return kBufferOk;
}

int32_t Buffer_Standard::ReadValue(int32_t type, ScriptValue* out) {
    ScriptValue_SetReal(out, 0.0);
    AlignPosition();
    // Reads are bounded by the size, not the used size, so bytes never written can be read.
    if (m_position >= m_size) {
        ScriptValue_SetReal(out, kBufferReadOutside);
        return kBufferBadValue;
    }
    if (type == BUFFER_STRING || type == BUFFER_TEXT) {
        const uint8_t* start = m_data + m_position;
        const size_t left = static_cast<size_t>(m_size - m_position);
        const size_t length = CString_BoundedLength(reinterpret_cast<const char*>(start), left);
        std::string text(reinterpret_cast<const char*>(start), length);
        ScriptValue_SetString(out, text.c_str());
        // Steps over the terminator too: "abc" read at 0 leaves the position at 4. A text that
        // runs to the end of the block without one leaves the position one past the size.
        m_position = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(m_position) + length + 1, INT32_MAX));
        return kBufferOk;
    }
    const int32_t width = Buffer_TypeSize(type);
    if (width == 0) return kBufferBadValue;
    // A fixed-width value must fit whole, and a refused one does not consume the bytes that are
    // left. Only a wrap buffer may continue at its start.
    if (static_cast<int64_t>(m_position) + width > m_size && m_kind != BUFFER_WRAP) {
        ScriptValue_SetReal(out, kBufferReadOutside);
        return kBufferBadValue;
    }
    uint8_t bytes[8] = {};
    if (m_kind == BUFFER_WRAP) {
        GetWrapping(bytes, width);
    } else {
        std::memcpy(bytes, m_data + m_position, static_cast<size_t>(width));
        m_position += width;
    }
    BufferValueFromBytes(type, bytes, out);
    return kBufferOk;
}

// Reads at the exact offset, without alignment and without moving the position. An offset outside
// the buffer leaves out as the caller set it; a type without a fixed width gives 0.0.
void Buffer_Standard::Peek(int32_t offset, int32_t type, ScriptValue* out) const {
    const int32_t width = Buffer_TypeSize(type);
    if (offset < 0) return;
    int64_t at = offset;
    if (m_kind == BUFFER_WRAP) {
        if (m_size <= 0) return;
        at = BufferCoreMod(at, m_size);
    } else if (at > static_cast<int64_t>(m_size) - width) {
        return;
    }
    ScriptValue_SetReal(out, 0.0);
    if (width == 0) return;
    uint8_t bytes[8];
    // The modulo matters only for a wrap buffer; for the others the range check has already kept
    // the whole value inside. The size cannot be 0 here, as the earlier returns cover that.
    for (int32_t i = 0; i < width; ++i)
        bytes[i] = m_data[(at + i) % m_size];
    BufferValueFromBytes(type, bytes, out);
}

void Buffer_Standard::Poke(int32_t offset, int32_t type, const ScriptValue* value) {
    if (offset < 0 || type < BUFFER_U8 || type > BUFFER_TEXT) return;
    std::vector<uint8_t> bytes;
    if (!Buffer_ValueBytes(type, value, false, &bytes)) return;
    const int64_t width = static_cast<int64_t>(bytes.size());
    int64_t at = offset;
    if (m_kind == BUFFER_WRAP) {
        if (m_size <= 0) return;
        at = BufferCoreMod(at, m_size);
    } else if (at + width > m_size) {
        return;
    }
    // For a poke across the end of a wrap buffer the cap makes the whole block used: size 8,
    // offset 6 and width 4 touch bytes 6, 7, 0 and 1, and the used size becomes 8.
    RaiseUsed(at + width);
    for (int64_t i = 0; i < width; ++i)
        m_data[(at + i) % m_size] = bytes[static_cast<size_t>(i)];
}

int32_t Buffer_Standard::SeekTo(int32_t base, int32_t offset) {
    switch (base) {
    case BUFFER_SEEK_START:
        m_phase = 0;
        // Not limited to the size. The next typed operation brings a wrap buffer back into range
        // through AlignPosition, and the other kinds report no room or grow.
        m_position = std::max(offset, 0);
        break;
    case BUFFER_SEEK_END:
        m_phase = 0;
        // The offset counts backwards from the end: size 100 and offset 10 give position 90.
        // Clamping it keeps the result within 0 to the size.
        m_position = m_size - std::min(std::max(offset, 0), m_size);
        break;
    case BUFFER_SEEK_RELATIVE: {
        int64_t position = static_cast<int64_t>(m_position) + offset;
        if (m_kind == BUFFER_WRAP && m_size > 0) {
            if (position < 0) {
                // The number of whole turns, rounded up, that makes the position non-negative.
                // Going back a turn changes the phase by minus the size, written as the
                // non-negative step. Size 10, alignment 4, position -3: one turn, step 2, position
                // 7, and (7 + 2) mod 4 is 1, as for -3.
                const int64_t turns = (-position + m_size - 1) / m_size;
                const int64_t step = (m_alignment - m_size % m_alignment) % m_alignment;
                m_phase = static_cast<int32_t>((m_phase + (turns % m_alignment) * step) % m_alignment);
                position += turns * m_size;
            }
            WrapPosition(position);
        } else {
            m_position = static_cast<int32_t>(std::clamp<int64_t>(position, 0, INT32_MAX));
        }
        break;
    }
    default:
        break;
    }
    return m_position;
}

bool Buffer_Standard::WriteString(const char* text) {
    // A missing text is stored as the one-character text 0x04 so that a
    // reader can tell it from the empty text.
    ScriptValue_SetString(&value, text != nullptr ? text : "\x04");
    // The call is virtual, so on a fast buffer it answers kBufferFastOnlyU8 and this method
    // returns false.
    const int32_t code = WriteValue(BUFFER_STRING, &value);
    ScriptValue_Release(&value);
    ScriptValue_SetUndefined(&value);
    return code == kBufferOk;
}

char* Buffer_Standard::ReadString() {
    const int32_t code = ReadValue(BUFFER_STRING, &value);
    char* copy = nullptr;
    if (code == kBufferOk && value.Kind() == VALUE_STRING && value.str != nullptr && value.str->text != nullptr)
        copy = VM_StringCopy(value.str->text);
    ScriptValue_Release(&value);
    ScriptValue_SetUndefined(&value);
    return copy;
}

// --- raw bytes --------------------------------------------------------------------------------------

int32_t Buffer_Standard::WriteRaw(int32_t type, const void* bytes, int32_t count) {
    if (type != BUFFER_U8) return kBufferFastOnlyU8;
    // A negative count (or missing bytes) would copy from outside any block.
    if (count < 0 || (bytes == nullptr && count > 0)) return kBufferOk;
    const int64_t end = static_cast<int64_t>(m_position) + count;
    // Reaching the end exactly counts as not fitting.
    if (end >= m_size) {
        if (m_kind != BUFFER_GROW) return kBufferNoRoom;
        // At least doubles, so a run of small raw writes does not resize each time. With size 8, a
        // write of 8 bytes at 0 grows the block to 16.
        const int64_t grown = std::max<int64_t>(2 * static_cast<int64_t>(m_size), end);
        if (grown > INT32_MAX || !Resize(static_cast<int32_t>(grown))) return kBufferNoRoom;
    }
    if (count > 0) std::memcpy(m_data + m_position, bytes, static_cast<size_t>(count));
    m_position = static_cast<int32_t>(end);
    RaiseUsed(m_position);
    return kBufferOk;
}

int32_t Buffer_Standard::ReadBytes(void* destination, int32_t elementSize, int32_t count) {
    const int64_t n64 = static_cast<int64_t>(elementSize) * count;
    if (destination == nullptr || n64 <= 0 || n64 > INT32_MAX || m_size <= 0) return 0;
    int32_t n = static_cast<int32_t>(n64);
    auto* out = static_cast<uint8_t*>(destination);
    if (m_kind == BUFFER_WRAP) {
        // The position may rest at the size or beyond it after an earlier piece or a seek, so it
        // is reduced before it is used as an index.
        int64_t at = BufferCoreMod(m_position, m_size);
        // Bytes that end at or before the end are one piece, and the
        // position stops after them, as a write's does.
        if (at + n <= m_size) {
            std::memcpy(out, m_data + at, static_cast<size_t>(n));
            m_position = static_cast<int32_t>(at + n);
            return n;
        }
        // One piece per stretch up to the end. Size 8, start 6 and 12 bytes give pieces of 2, 8
        // and 2, leaving the position at 2; a count larger than the block repeats its bytes.
        for (int32_t done = 0; done < n;) {
            const int32_t piece = static_cast<int32_t>(std::min<int64_t>(n - done, m_size - at));
            std::memcpy(out + done, m_data + at, static_cast<size_t>(piece));
            done += piece;
            at = (at + piece) % m_size;
        }
        m_position = static_cast<int32_t>(at);
        return n;
    }
    if (m_position >= m_size) return 0;
    // Other kinds give a short read, and the result is the number of bytes copied, not of
    // elements.
    n = std::min(n, m_size - m_position);
    std::memcpy(out, m_data + m_position, static_cast<size_t>(n));
    m_position += n;
    return n;
}

int32_t Buffer_Standard::WriteBytes(const void* source, int32_t elementSize, int32_t count) {
    const int64_t n64 = static_cast<int64_t>(elementSize) * count;
    if (source == nullptr || n64 <= 0 || n64 > INT32_MAX) return 0;
    int32_t n = static_cast<int32_t>(n64);
    const auto* in = static_cast<const uint8_t*>(source);
    if (m_kind == BUFFER_GROW) {
        const int64_t end = static_cast<int64_t>(m_position) + n;
        if (end > INT32_MAX) return 0;
        // Grows to exactly the needed end, unlike the doubling in WriteValue and WriteRaw. If that
        // fails, nothing is written and the position stays.
        if (end > m_size && !Resize(static_cast<int32_t>(end))) return 0;
    } else if (m_kind == BUFFER_WRAP) {
        if (m_size < 1) return 0;
        int64_t at = BufferCoreMod(m_position, m_size);
        if (at + n > m_size) {
            for (int32_t done = 0; done < n;) {
                const int32_t piece = static_cast<int32_t>(std::min<int64_t>(n - done, m_size - at));
                std::memcpy(m_data + at, in + done, static_cast<size_t>(piece));
                done += piece;
                // Raised before the offset wraps, so a piece reaching the end marks the whole
                // block as used.
                RaiseUsed(at + piece);
                at = (at + piece) % m_size;
            }
            m_position = static_cast<int32_t>(at);
            return n;
        }
        m_position = static_cast<int32_t>(at);
    } else {
        if (m_size < 1 || m_position >= m_size) return 0;
        // A buffer that cannot grow takes what fits and reports the shorter count, whereas
        // WriteRaw refuses the whole write.
        n = std::min(n, m_size - m_position);
    }
    std::memcpy(m_data + m_position, in, static_cast<size_t>(n));
    m_position += n;
    RaiseUsed(m_position);
    return n;
}

// --- fast buffers -----------------------------------------------------------------------------------

// The typed bytes reach every byte of the block, as peek and poke do: a
// position at the size or past it has no room.
int32_t Buffer_Fast::WriteValue(int32_t type, const ScriptValue* value) {
    if (type != BUFFER_U8) return kBufferFastOnlyU8;
    if (m_position >= m_size) return kBufferNoRoom;
    // Keeps the low byte only: 256 stores 0 and -1 stores 255. The position is used as it is,
    // without rounding to the alignment.
    m_data[m_position] = static_cast<uint8_t>(Arg_GetInt32(value, 0));
    ++m_position;
    RaiseUsed(m_position);
    return kBufferOk;
}

int32_t Buffer_Fast::ReadValue(int32_t type, ScriptValue* out) {
    ScriptValue_SetReal(out, 0.0);
    if (type != BUFFER_U8) return kBufferFastOnlyU8;
    if (m_position >= m_size) return kBufferNoRoom;
    // Bytes come back as reals here, while the standard buffer returns a u8 as an int32. A read
    // past the end leaves 0.0 and not kBufferReadOutside.
    ScriptValue_SetReal(out, m_data[m_position]);
    ++m_position;
    return kBufferOk;
}

void Buffer_Fast::Peek(int32_t offset, int32_t type, ScriptValue* out) const {
    // Set before the range check, so a bad offset or type gives 0.0, where the standard Peek can
    // leave out unchanged.
    ScriptValue_SetReal(out, 0.0);
    if (type == BUFFER_U8 && offset >= 0 && offset < m_size) ScriptValue_SetReal(out, m_data[offset]);
}

void Buffer_Fast::Poke(int32_t offset, int32_t type, const ScriptValue* value) {
    if (type != BUFFER_U8 || offset < 0 || offset >= m_size) return;
    m_data[offset] = static_cast<uint8_t>(Arg_GetInt32(value, 0));
    RaiseUsed(static_cast<int64_t>(offset) + 1);
}
