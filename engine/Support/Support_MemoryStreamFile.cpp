// The memory stream's file loading, copies between streams, the byte
// substitution of scrambled script data and zlib inflate.
#include "engine/Support/Support_MemoryStream.h"

#include "engine/Base/Console.h"
#include "engine/Support/LoadSave.h"
#include "base/MemoryManager.h"

#include <zlib.h>

#include <cstring>
#include <string>

namespace {

// Passed with __LINE__ to MemoryManager::Allocate as the source tag of the buffer that
// LoadFromFile makes.
constexpr const char* kStreamFileTag = "Files/Support/Support_MemoryStreamFile";

// A permutation of the byte values made from the seed by exchanging
// neighbouring entries; its inverse undoes it.
void BuildScrambleTable(uint32_t seed, uint8_t forward[256], uint8_t inverse[256]) {
    // Starting from the identity and only exchanging entries keeps each byte value present exactly
    // once, which is what makes an inverse possible.
    for (int i = 0; i < 256; ++i)
        forward[i] = static_cast<uint8_t>(i);
    uint32_t position = seed & 0xFF;
    // The low bit is forced on because an odd step visits all 256 positions before repeating. Seed
    // 0x0305 gives position 5 and step 3, so the first exchange is between entries 8 and 9.
    const uint32_t step = ((seed >> 8) & 0xFF) | 1;
    for (int n = 0; n < 10000; ++n) {
        position = (position + step) & 0xFF;
        // The neighbour of entry 255 is entry 0.
        const uint32_t next = (position + 1) & 0xFF;
        const uint8_t t = forward[position];
        forward[position] = forward[next];
        forward[next] = t;
    }
    for (int i = 0; i < 256; ++i)
        inverse[forward[i]] = static_cast<uint8_t>(i);
}

void Substitute(uint8_t* buffer, int64_t capacity, const uint8_t table[256], int64_t start, int64_t length) {
    if (buffer == nullptr) return;
    if (start < 0) start = 0;
    // A length of zero or less, or one running past the buffer, means up to the end: with capacity
    // 100, start 90 and length 20 the end is 100, not 110. A start at or past the end changes
    // nothing.
    const int64_t end = length <= 0 || start + length > capacity ? capacity : start + length;
    for (int64_t i = start; i < end; ++i)
        buffer[i] = table[buffer[i]];
}

} // namespace

// Origins 0, 1 and 2 count from the start, the current position and the end; another origin leaves
// the position as it was.
int64_t CMemoryStream::Seek(int64_t offset, int origin) {
    if (origin == 0)
        m_position = offset;
    else if (origin == 1)
        m_position += offset;
    else if (origin == 2)
        m_position = m_capacity + offset;
    return m_position;
}

// The save file is tried before the bundle. Both are read before the old buffer is touched, so a
// failed load leaves the stream unchanged.
bool CMemoryStream::LoadFromFile(const char* name, int64_t skip) {
    std::string bytes;
    if (!LoadSave_ReadSaveFile(name, bytes) && !LoadSave_ReadBundleFile(name, bytes)) return false;
    if (skip < 0) skip = 0;
    const int64_t total = static_cast<int64_t>(bytes.size());
    // Skipping 10 bytes of a 4-byte file gives size 0, which loads as an empty stream and still
    // answers true.
    const int64_t size = total > skip ? total - skip : 0;
    // An external buffer is not released here, since the stream does not own it; the flag is
    // cleared because the next buffer is its own.
    if (!m_external && m_buffer != nullptr) MemoryManager::Release(m_buffer);
    m_external = false;
    m_buffer = nullptr;
    m_capacity = 0;
    m_position = 0;
    if (size == 0) return true;
    m_buffer = static_cast<uint8_t*>(
        MemoryManager::Allocate(static_cast<size_t>(size), kStreamFileTag, __LINE__, false));
    std::memcpy(m_buffer, bytes.data() + skip, static_cast<size_t>(size));
    m_capacity = size;
    return true;
}

void CMemoryStream::CopyFromStream(CMemoryStream& source, int64_t length, bool view) {
    // Length 0 stands for the whole source from its first byte, wherever its position is, and
    // leaves the source at its end.
    if (length == 0) {
        Write(source.m_buffer, source.m_capacity);
        source.m_position = source.m_capacity;
        return;
    }
    const int64_t take = length < source.Remaining() ? length : source.Remaining();
    if (view) {
        // The source's bytes are handed to Attach instead of being copied through Write, and the
        // position is left at their end.
        Attach(take > 0 ? source.m_buffer + source.m_position : nullptr, take);
        m_position = take;
    } else {
        Write(source.m_buffer + source.m_position, take);
    }
    source.m_position += length;
}

void CMemoryStream::Unscramble(uint32_t seed, int64_t start, int64_t length) {
    uint8_t forward[256], inverse[256];
    BuildScrambleTable(seed, forward, inverse);
    Substitute(m_buffer, m_capacity, inverse, start, length);
}

// The same seed, start and length must be given to Unscramble to get the bytes back, as both build
// their tables from the seed alone.
void CMemoryStream::Scramble(uint32_t seed, int64_t start, int64_t length) {
    uint8_t forward[256], inverse[256];
    BuildScrambleTable(seed, forward, inverse);
    Substitute(m_buffer, m_capacity, forward, start, length);
}

int Stream_Inflate(CMemoryStream& source, CMemoryStream& destination) {
    // Zeroing the structure gives null allocator hooks, which tell zlib to use its own, and an
    // empty input, both needed before inflateInit.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return Z_DATA_ERROR;
    constexpr int64_t kChunk = 16384;
    uint8_t in[kChunk];
    uint8_t out[kChunk];
    bool ended = false;
    while (!ended) {
        const int64_t got = source.ReadBytes(in, kChunk);
        if (got == 0) break;
        z.next_in = in;
        z.avail_in = static_cast<uInt>(got);
        do {
            z.next_out = out;
            z.avail_out = kChunk;
            int status = inflate(&z, Z_NO_FLUSH);
            // No preset dictionary is ever supplied, so a stream asking for one cannot be decoded.
            if (status == Z_NEED_DICT) status = Z_DATA_ERROR;
            // Z_BUF_ERROR is left out on purpose of this test: it comes back when the last call
            // filled the output exactly and no input is left. Nothing is produced then, and the
            // outer loop reads on.
            if (status == Z_DATA_ERROR || status == Z_MEM_ERROR || status == Z_STREAM_ERROR) {
                inflateEnd(&z);
                return Z_DATA_ERROR;
            }
            // zlib counts avail_out down: 384 left of 16384 means 16000 bytes were produced.
            const int64_t produced = kChunk - z.avail_out;
            if (produced > 0 && destination.Write(out, produced) != produced) {
                inflateEnd(&z);
                return -1;
            }
            ended = status == Z_STREAM_END;
        } while (!ended && z.avail_out == 0);
    }
    inflateEnd(&z);
    // Input that runs out before the stream's end mark is an error, though the output so far is
    // already in the destination.
    return ended ? 0 : Z_DATA_ERROR;
}

// The caller owns the returned stream; null means that inflating failed.
CMemoryStream* ZDecompressStream(CMemoryStream& source) {
    const int32_t length = source.Remaining() > 0 ? source.ReadInt32() : 0;
    CMemoryStream packed(0);
    if (length > 0)
        packed.CopyFromStream(source, length, true);
    else
        packed.CopyFromStream(source, 0, false);
    // The copy leaves the position at the end, where Stream_Inflate would find nothing to read.
    packed.SetPosition(0);
    CMemoryStream* result = new CMemoryStream(0);
    if (Stream_Inflate(packed, *result) != 0) {
        delete result;
        return nullptr;
    }
    g_ReleaseConsole->Output("Done ZDecompressStream\n");
    result->SetPosition(0);
    return result;
}
