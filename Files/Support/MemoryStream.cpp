// The memory stream, its hexadecimal form, file loading, the byte
// substitution of scrambled script data and zlib inflate.
#include "Files/Support/MemoryStream.h"

#include "Files/Support/LoadSave.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace {

// The -1 for '\0' is what stops FromHexString's count at the end of the text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A permutation of the byte values made from the seed by exchanging
// neighbouring entries; its inverse undoes it.
void BuildScrambleTable(uint32_t seed, uint8_t forward[256], uint8_t inverse[256]) {
    for (int i = 0; i < 256; ++i)
        forward[i] = static_cast<uint8_t>(i);
    uint32_t position = seed & 0xFF;
    // An odd step makes the position visit all 256 entries before it repeats. Only the seed's low
    // 16 bits matter: 0x0203 starts at 3 with step 3, so the first exchange is between entries 6
    // and 7.
    const uint32_t step = ((seed >> 8) & 0xFF) | 1;
    for (int n = 0; n < 10000; ++n) {
        position = (position + step) & 0xFF;
        const uint32_t next = (position + 1) & 0xFF;
        const uint8_t t = forward[position];
        forward[position] = forward[next];
        forward[next] = t;
    }
    // Exchanges keep each value in the table exactly once, so this fills every slot of the
    // inverse.
    for (int i = 0; i < 256; ++i)
        inverse[forward[i]] = static_cast<uint8_t>(i);
}

} // namespace

// If the allocation fails, the capacity stays 0: reads find nothing, and a later Write tries again
// through Grow.
CMemoryStream::CMemoryStream(int64_t capacity) {
    if (capacity > 0) {
        m_buffer = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(capacity), 1));
        if (m_buffer != nullptr) m_capacity = capacity;
    }
}

CMemoryStream::~CMemoryStream() {
    Release();
}

// The position is left alone, so callers that install a new buffer set it themselves.
void CMemoryStream::Release() {
    if (!m_external) std::free(m_buffer);
    m_buffer = nullptr;
    m_capacity = 0;
    m_external = false;
}

void CMemoryStream::Attach(uint8_t* data, int64_t size) {
    Release();
    // Set only after Release, which reads the flag to decide whether the old buffer is this
    // stream's to free.
    m_external = true;
    m_buffer = data;
    m_capacity = data != nullptr && size > 0 ? size : 0;
    m_position = 0;
}

// Nothing is clamped and an unknown origin moves nothing. The position may end up negative or past
// the end; reads and writes test it themselves.
int64_t CMemoryStream::Seek(int64_t offset, int origin) {
    if (origin == 0)
        m_position = offset;
    else if (origin == 1)
        m_position += offset;
    else if (origin == 2)
        m_position = m_capacity + offset;
    return m_position;
}

int64_t CMemoryStream::ReadBytes(void* destination, int64_t n) {
    if (destination == nullptr || n <= 0 || m_position < 0 || m_position >= m_capacity) return 0;
    // Cuts the read to what is left: at position 8 of 10, a request for 4 takes 2.
    const int64_t take = n < m_capacity - m_position ? n : m_capacity - m_position;
    std::memcpy(destination, m_buffer + m_position, static_cast<size_t>(take));
    m_position += take;
    return take;
}

int32_t CMemoryStream::ReadInt32() {
    // A short tail gives 0 and stays unread, so the result alone does not tell it from a stored 0.
    if (m_position < 0 || m_capacity - m_position < 4) return 0;
    const uint8_t* p = m_buffer + m_position;
    m_position += 4;
    // Built byte by byte, so the host's byte order does not matter: 01 02 00 00 gives 513.
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

int64_t CMemoryStream::ReadInt64() {
    if (m_position < 0 || m_capacity - m_position < 8) return 0;
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | m_buffer[m_position + i];
    m_position += 8;
    return static_cast<int64_t>(v);
}

double CMemoryStream::ReadReal() {
    if (m_position < 0 || m_capacity - m_position < 8) return 0.0;
    const uint64_t bits = static_cast<uint64_t>(ReadInt64());
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

bool CMemoryStream::ReadString(std::string& out) {
    out.clear();
    const int32_t length = ReadInt32();
    if (length <= 0) return false;
    const int64_t have = m_capacity - m_position;
    // A stored length that runs past the end is cut, and the call still succeeds: length 10 with 3
    // bytes left gives 3 characters.
    const int64_t take = length < have ? length : (have > 0 ? have : 0);
    out.assign(reinterpret_cast<const char*>(m_buffer + m_position), static_cast<size_t>(take));
    m_position += take;
    return true;
}

// Doubling keeps repeated small writes cheap: from 16 bytes, a need of 17 gives 32 and a need of
// 100 gives 100. The capacity can therefore exceed what was written; the extra bytes are zeroed,
// as is the gap left by a write beyond the old end. If realloc fails, the old buffer stays in
// place.
bool CMemoryStream::Grow(int64_t needed) {
    if (needed <= m_capacity) return true;
    if (m_external) return false;
    int64_t size = m_capacity * 2;
    if (size < needed) size = needed;
    uint8_t* grown = static_cast<uint8_t*>(std::realloc(m_buffer, static_cast<size_t>(size)));
    if (grown == nullptr) return false;
    std::memset(grown + m_capacity, 0, static_cast<size_t>(size - m_capacity));
    m_buffer = grown;
    m_capacity = size;
    return true;
}

int64_t CMemoryStream::Write(const void* data, int64_t n) {
    // All or nothing, unlike ReadBytes: a write that does not fit and cannot grow stores no bytes
    // and leaves the position.
    if (data == nullptr || n <= 0 || m_position < 0 || !Grow(m_position + n)) return 0;
    std::memcpy(m_buffer + m_position, data, static_cast<size_t>(n));
    m_position += n;
    return n;
}

void CMemoryStream::WriteInt32(int32_t v) {
    uint8_t b[4];
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    Write(b, 4);
}

void CMemoryStream::WriteInt64(int64_t v) {
    uint8_t b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i));
    Write(b, 8);
}

void CMemoryStream::WriteReal(double v) {
    int64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    WriteInt64(bits);
}

// No terminator is stored. Null is written like "", as a bare length 0, for which ReadString
// answers false.
void CMemoryStream::WriteString(const char* text) {
    const size_t n = text != nullptr ? std::strlen(text) : 0;
    WriteInt32(static_cast<int32_t>(n));
    Write(text, static_cast<int64_t>(n));
}

std::string CMemoryStream::ToHexString() const {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    // The position marks the end of the written data, because Grow may have made the capacity
    // larger.
    const int64_t end = m_position < m_capacity ? m_position : m_capacity;
    for (int64_t i = 0; i < end; ++i) {
        text += kDigits[m_buffer[i] >> 4];
        text += kDigits[m_buffer[i] & 15];
    }
    return text;
}

void CMemoryStream::FromHexString(const char* text) {
    if (text == nullptr) return;
    size_t pairs = 0;
    // The second digit is looked at only when the first is valid, so the scan never passes the
    // terminator. An odd last digit is dropped: "41424" gives two bytes.
    while (text[pairs * 2] != '\0' && HexDigit(text[pairs * 2]) >= 0 && HexDigit(text[pairs * 2 + 1]) >= 0)
        ++pairs;
    // Empty text leaves the stream as it was, while text that starts with no valid pair empties
    // it.
    if (text[0] == '\0') return;
    Release();
    // malloc(0) may return null, which the next test would take for a failure.
    m_buffer = static_cast<uint8_t*>(std::malloc(pairs > 0 ? pairs : 1));
    if (m_buffer == nullptr) return;
    for (size_t i = 0; i < pairs; ++i)
        m_buffer[i] = static_cast<uint8_t>(HexDigit(text[i * 2]) << 4 | HexDigit(text[i * 2 + 1]));
    m_capacity = static_cast<int64_t>(pairs);
    m_position = 0;
}

bool CMemoryStream::LoadFromFile(const char* name, int64_t skip) {
    std::string bytes;
    // Both reads come before Release, so a missing file leaves the old contents in place.
    if (!LoadSave_ReadSaveFile(name, bytes) && !LoadSave_ReadBundleFile(name, bytes)) return false;
    Release();
    if (skip < 0) skip = 0;
    // A skip at or beyond the file's size gives an empty stream, and the load still succeeds.
    const int64_t size = static_cast<int64_t>(bytes.size()) > skip ? static_cast<int64_t>(bytes.size()) - skip : 0;
    m_buffer = static_cast<uint8_t*>(std::malloc(size > 0 ? static_cast<size_t>(size) : 1));
    if (m_buffer == nullptr) return false;
    if (size > 0) std::memcpy(m_buffer, bytes.data() + skip, static_cast<size_t>(size));
    m_capacity = size;
    m_position = 0;
    return true;
}

// Copies go in at this stream's own position. A view shares the source's memory, so the source
// must outlive it and must not grow or release its buffer meanwhile.
void CMemoryStream::CopyFromStream(CMemoryStream& source, int64_t length, bool view) {
    if (length == 0) {
        source.m_position = 0;
        Write(source.m_buffer, source.m_capacity);
        source.m_position = source.m_capacity;
        return;
    }
    int64_t remaining = source.m_capacity - source.m_position;
    if (remaining < 0) remaining = 0;
    const int64_t take = length < remaining ? length : remaining;
    if (view) {
        // A view never reaches past the source's end.
        Attach(source.m_buffer + source.m_position, take);
        // Leaves the position after the data, as the copying branch does, so the caller rewinds
        // before reading.
        m_position = take;
    } else {
        Write(source.m_buffer + source.m_position, take);
    }
    // Moves by the length asked for, not the length taken: 100 asked with 40 left takes 40 and
    // puts the source 60 past its end, where reads give nothing.
    source.m_position += length;
}

// Works in place and leaves the position alone; on an attached buffer it changes the owner's
// bytes. It undoes Scramble only with the same seed and range.
void CMemoryStream::Unscramble(uint32_t seed, int64_t start, int64_t length) {
    uint8_t forward[256], inverse[256];
    BuildScrambleTable(seed, forward, inverse);
    if (start < 0) start = 0;
    const int64_t end = length <= 0 || start + length > m_capacity ? m_capacity : start + length;
    for (int64_t i = start; i < end; ++i)
        m_buffer[i] = inverse[m_buffer[i]];
}

void CMemoryStream::Scramble(uint32_t seed, int64_t start, int64_t length) {
    uint8_t forward[256], inverse[256];
    BuildScrambleTable(seed, forward, inverse);
    if (start < 0) start = 0;
    const int64_t end = length <= 0 || start + length > m_capacity ? m_capacity : start + length;
    for (int64_t i = start; i < end; ++i)
        m_buffer[i] = forward[m_buffer[i]];
}

int Stream_Inflate(CMemoryStream& source, CMemoryStream& destination) {
    z_stream z {};
    if (inflateInit(&z) != Z_OK) return Z_DATA_ERROR;
    static constexpr int64_t kChunk = 16384;
    uint8_t in[kChunk];
    uint8_t out[kChunk];
    int status = Z_OK;
    bool ended = false;
    while (!ended) {
        // Reads whole chunks, so the source may end up beyond the last byte of the zlib data.
        // Running out before the end marker leaves `ended` false, which is reported as broken
        // data.
        const int64_t got = source.ReadBytes(in, kChunk);
        if (got == 0) break;
        z.next_in = in;
        z.avail_in = static_cast<uInt>(got);
        // A full output buffer means inflate may hold more for the same input, so it is called
        // again until it leaves room. If nothing was pending, it returns Z_BUF_ERROR, which is
        // harmless here.
        do {
            z.next_out = out;
            z.avail_out = kChunk;
            status = inflate(&z, Z_NO_FLUSH);
            // No dictionary is ever supplied, so data that asks for one cannot be inflated.
            if (status == Z_NEED_DICT) status = Z_DATA_ERROR;
            if (status == Z_DATA_ERROR || status == Z_MEM_ERROR || status == Z_STREAM_ERROR) {
                inflateEnd(&z);
                return Z_DATA_ERROR;
            }
            const int64_t produced = kChunk - z.avail_out;
            // Chunks written before a failure stay in the destination; ZDecompressStream deletes
            // its result for that reason.
            if (produced > 0 && destination.Write(out, produced) != produced) {
                inflateEnd(&z);
                return -1;
            }
            if (status == Z_STREAM_END) ended = true;
        } while (!ended && z.avail_out == 0);
    }
    inflateEnd(&z);
    return ended ? 0 : Z_DATA_ERROR;
}

// The caller owns the returned stream and must delete it.
CMemoryStream* ZDecompressStream(CMemoryStream& source) {
    const int64_t atEnd = source.GetPosition() >= source.GetCapacity();
    const int32_t length = atEnd ? 0 : source.ReadInt32();
    CMemoryStream packed;
    if (length > 0)
        packed.CopyFromStream(source, length, true);
    else
        packed.CopyFromStream(source, 0, false);
    // Either way of filling `packed` leaves its position at the end of the data, where inflate
    // would read nothing.
    packed.SetPosition(0);
    CMemoryStream* result = new CMemoryStream(0);
    if (Stream_Inflate(packed, *result) != 0) {
        delete result;
        return nullptr;
    }
    result->SetPosition(0);
    return result;
}
