// Whole-range operations on buffers: copies between buffers and memory,
// fill, resize, files, base64, MD5 and SHA-1, zlib compression.
//
// What must stay true: every range is cut or wrapped to the block before a
// byte moves; file reads go through the save-area rules and writes are
// whole-file (a temporary file renamed into place); a damaged or truncated
// zlib stream gives no buffer at all, never a part of one.
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/Async/Http.h"
#include "engine/Base/Base64.h"
#include "engine/Base/Console.h"
#include "engine/Buffer/Buffer_Core.h"
#include "engine/Support/Digest.h"
#include "engine/Support/LoadSave.h"
#include "base/MemoryManager.h"

namespace {

// C++'s % keeps the sign of its left side, so a negative remainder is lifted by n: -3 in a block
// of 10 gives 7. n must be above zero; callers turn away empty blocks first.
int64_t BufferRangeMod(int64_t a, int64_t n) {
    const int64_t r = a % n;
    return r < 0 ? r + n : r;
}

// The shared copy: each side wraps at its end or is clamped and cut; the
// answer is the destination offset after the last byte (or -1), and
// *highest the furthest destination end that any piece reached.
int32_t CopyBetweenBlocks(uint8_t* dst, int32_t dstLength, const uint8_t* src, int32_t srcLength, int32_t so,
                          int32_t n, int32_t dOff, bool dstWraps, bool srcWraps, int64_t* highest) {
    // These exits, and the one for a destination offset past the end, leave *highest unset, so
    // callers start it at 0. Both blocks need at least one byte, because the clamp to length - 1
    // and the modulo below have no meaning for an empty one.
    if (dst == nullptr || src == nullptr || srcLength <= 0 || dstLength <= 0) return -1;
    // A negative count asks for the whole source length, not for what remains after so. A source
    // that does not wrap cuts it below; one that wraps is read once round.
    if (n < 0) n = srcLength;
    // The arithmetic runs in 64 bits so that an offset plus a count near INT32_MAX cannot
    // overflow.
    int64_t s = so;
    int64_t d = dOff;
    int64_t count = n;
    bool crosses = false;
    if (srcWraps) {
        s = BufferRangeMod(s, srcLength);
        crosses = s + count > srcLength;
    } else {
        // An offset past the end is pulled back to the last byte rather than refused: offset 50 in
        // a 10-byte source copies byte 9 and nothing more.
        s = std::clamp<int64_t>(s, 0, srcLength - 1);
        count = std::min<int64_t>(count, srcLength - s);
    }
    if (dstWraps) {
        d = BufferRangeMod(d, dstLength);
        crosses = crosses || d + count > dstLength;
    } else {
        if (d < 0) d = 0;
        // Unlike the source, a destination offset past the end is refused, not clamped. A negative
        // one became 0 above without shortening the count.
        if (d >= dstLength) return -1;
        count = std::min<int64_t>(count, dstLength - d);
    }
    // The plain case is a single move, and memmove allows both ranges to lie in the same block.
    // The answer may equal dstLength even for a wrapping destination: offset 6 plus 4 bytes in a
    // block of 10 answers 10, not 0.
    if (!crosses) {
        if (count > 0) std::memmove(dst + d, src + s, static_cast<size_t>(count));
        *highest = d + count;
        return static_cast<int32_t>(d + count);
    }
    *highest = 0;
    // Each round copies up to the nearest of three ends: the count, the destination block or the
    // source block. With a wrapping destination of 10, d = 7, and 5 bytes from the start of a
    // longer source, the pieces are 3 and 2; the answer is 2 while *highest stays at 10.
    while (count > 0) {
        const int64_t piece = std::min({count, static_cast<int64_t>(dstLength) - d, static_cast<int64_t>(srcLength) - s});
        if (piece <= 0) break;
        std::memmove(dst + d, src + s, static_cast<size_t>(piece));
        count -= piece;
        d += piece;
        s += piece;
        *highest = std::max(*highest, d);
        if (dstWraps) d %= dstLength;
        if (srcWraps) s %= srcLength;
    }
    return static_cast<int32_t>(d);
}

std::string HexOfMD5(const MD5Context& ctx) {
    return Digest_MD5Hex(ctx);
}

} // namespace

// Copies into plain memory, which can neither grow nor record a used size, so the furthest end
// reached is dropped. The answer is the destination offset after the last byte, or -1 when nothing
// could be placed.
int32_t IBuffer_CopyToMemory(void* destination, int32_t destinationLength, const void* source, int32_t sourceLength,
                             int32_t sourceOffset, int32_t count, int32_t destinationOffset, bool destinationWraps,
                             bool sourceWraps) {
    int64_t highest = 0;
    return CopyBetweenBlocks(static_cast<uint8_t*>(destination), destinationLength,
                             static_cast<const uint8_t*>(source), sourceLength, sourceOffset, count,
                             destinationOffset, destinationWraps, sourceWraps, &highest);
}

// Copies into a buffer object: first makes room when both mayGrow and the buffer's kind allow it,
// then uses the shared copy and passes on how far the written bytes reach. Answers as the shared
// copy does, with -1 also for a failed growth.
int32_t IBuffer_CopyInto(Buffer_Standard* destination, const void* source, int32_t sourceLength, int32_t sourceOffset,
                         int32_t count, int32_t destinationOffset, bool mayGrow, bool destinationWraps,
                         bool sourceWraps) {
    if (destination == nullptr || source == nullptr || sourceLength <= 0) return -1;
    const int32_t n = count < 0 ? sourceLength : count;
    if (mayGrow && destination->Kind() == BUFFER_GROW) {
        if (destinationOffset < 0) destinationOffset = 0;
        // How much the source side can give decides the size grown to.
        int64_t give = n;
        // Growth follows the bytes really available, not the bytes asked for: 5 bytes from offset
        // 8 of a 10-byte source give 2, so the buffer grows to destinationOffset + 2. A wrapping
        // source can always give the full count.
        if (!sourceWraps) {
            const int64_t so = std::clamp<int64_t>(sourceOffset, 0, sourceLength - 1);
            give = std::min<int64_t>(give, sourceLength - so);
        }
        const int64_t end = static_cast<int64_t>(destinationOffset) + give;
        // The end must be checked before it is narrowed to int32_t for Resize. A failed resize
        // also ends here, before any byte is copied.
        if (end > INT32_MAX) return -1;
        if (end > destination->Size() && !destination->Resize(static_cast<int32_t>(end))) return -1;
        // Nothing to copy still counts the grown bytes as written, up to the
        // offset the copy would have started at.
        if (give == 0) {
            // Returning here matters when the offset equals the block size, since the shared copy
            // would answer -1 for it.
            destination->RaiseUsed(destinationOffset);
            return destinationOffset;
        }
        destinationWraps = false;
    }
    int64_t highest = 0;
    const int32_t result = CopyBetweenBlocks(destination->Data(), destination->Size(),
                                             static_cast<const uint8_t*>(source), sourceLength, sourceOffset, n,
                                             destinationOffset, destinationWraps, sourceWraps, &highest);
    // The used size takes the furthest end, not the result, because a copy that wrapped ends at a
    // low offset although it filled the block to its end.
    if (result >= 0) destination->RaiseUsed(highest);
    return result;
}

// The source range is measured against the whole block (m_size), not the used part as in CopyOut.
// Whether each side wraps comes from that buffer's own kind.
void Buffer_Standard::Copy(int32_t offset, int32_t count, Buffer_Standard* destination,
                           int32_t destinationOffset) const {
    if (destination == nullptr) return;
    const bool mayGrow = destination->Kind() == BUFFER_GROW || destination->Size() == 0;
    IBuffer_CopyInto(destination, m_data, m_size, offset, count, destinationOffset, mayGrow,
                     destination->Kind() == BUFFER_WRAP, m_kind == BUFFER_WRAP);
}

// Takes a copy of the used part only, and never wraps, whatever the buffer's kind. A negative size
// means up to the end of the used part. An offset past it falls on the last used byte: with 10
// bytes used, offset 50 and size -1 give one byte. Save, Base64Encode and Compress all take their
// input from here.
std::vector<uint8_t> Buffer_Standard::CopyOut(int32_t offset, int32_t size) const {
    std::vector<uint8_t> out;
    if (m_usedSize <= 0) return out;
    const int64_t from = std::clamp<int64_t>(offset, 0, m_usedSize - 1);
    int64_t length = size < 0 ? m_usedSize : size;
    length = std::min<int64_t>(length, m_usedSize - from);
    out.assign(m_data + from, m_data + from + length);
    return out;
}

// True says that a block was given, not that bytes were copied; the result of the copy is not
// passed on. Load and Base64Decode hand this answer to their callers.
bool Buffer_Standard::LoadFromMemory(const void* block, int32_t length, int32_t sourceOffset, int32_t count,
                                     int32_t destinationOffset) {
    if (block == nullptr) return false;
    IBuffer_CopyInto(this, block, length, sourceOffset, count, destinationOffset,
                     m_kind == BUFFER_GROW || m_size == 0, m_kind == BUFFER_WRAP, false);
    return true;
}

bool Buffer_Standard::Load(const char* name, int32_t sourceOffset, int32_t count, int32_t destinationOffset) {
    if (name == nullptr) return false;
    // Only files: a URL is never fetched from here.
    if (Http_IsUrl(name)) return false;
    std::string bytes;
    if (!LoadSave_ReadResourceFile(name, bytes)) return false;
    // Lengths and offsets are int32_t from here on, so a larger file is refused before the cast.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return false;
    // An empty file still counts as read; there is nothing to copy.
    if (bytes.empty()) return true;
    return LoadFromMemory(bytes.data(), static_cast<int32_t>(bytes.size()), sourceOffset, count, destinationOffset);
}

bool Buffer_Standard::Save(const char* name, int32_t offset, int32_t size) const {
    if (name == nullptr) return false;
    const std::vector<uint8_t> bytes = CopyOut(offset, size);
    return LoadSave_WriteSaveFile(name, bytes.data(), bytes.size());
}

void Buffer_Standard::Base64Encode(ScriptValue* out, int32_t offset, int32_t size) const {
    if (out == nullptr) return;
    const std::vector<uint8_t> bytes = CopyOut(offset, size);
    std::string text(Base64_EncodedSize(bytes.size()), '\0');
    Base64_Encode(bytes.data(), bytes.size(), text.data());
    ScriptValue_SetString(out, text.c_str());
}

// Decodes into a block of its own first, so that the kind's rules for growing, wrapping and
// cutting apply as for any other copy. Text that decodes to no bytes answers false.
bool Buffer_Standard::Base64Decode(const char* text, int32_t destinationOffset, int32_t count) {
    if (text == nullptr) return false;
    const size_t length = Base64_DecodedLength(text);
    if (length == 0 || length > static_cast<size_t>(INT32_MAX)) return false;
    std::vector<uint8_t> block(length, 0);
    Base64_Decode(text, block.data(), block.size(), false);
    return LoadFromMemory(block.data(), static_cast<int32_t>(length), 0, count, destinationOffset);
}

namespace {

// The range of a digest: the whole block by default; in a wrap buffer it
// may run on from offset 0, round the block as often as it asks.
template <typename Feed>
void FeedBufferRange(const uint8_t* data, int32_t blockSize, bool wraps, int32_t offset, int32_t size, Feed feed) {
    if (blockSize <= 0) {
        return;
    }
    // A negative size means the whole block, including bytes beyond the used size.
    int64_t length = size < 0 ? blockSize : size;
    int64_t at = offset;
    if (wraps) {
        at = BufferRangeMod(at, blockSize);
    } else {
        at = std::clamp<int64_t>(at, 0, blockSize - 1);
        length = std::min<int64_t>(length, blockSize - at);
    }
    // Without wrapping, one piece covers the range. In a wrap buffer of 10, offset 7 and size 15
    // feed pieces of 3, 10 and 2 bytes; the digest sees them as one run.
    while (length > 0) {
        const int64_t piece = std::min<int64_t>(length, blockSize - at);
        feed(data + at, static_cast<size_t>(piece));
        length -= piece;
        at = 0;
    }
}

} // namespace

void Buffer_Standard::MD5(ScriptValue* out, int32_t offset, int32_t size) const {
    // An empty block leaves out as it was, whereas SHA1 below sets the digest of no bytes.
    if (out == nullptr || m_size == 0) return;
    MD5Context ctx;
    MD5_Init(&ctx);
    FeedBufferRange(m_data, m_size, m_kind == BUFFER_WRAP, offset, size,
                    [&ctx](const uint8_t* bytes, size_t n) { MD5_Update(&ctx, bytes, n); });
    MD5_Final(&ctx);
    ScriptValue_SetString(out, HexOfMD5(ctx).c_str());
}

void Buffer_Standard::SHA1(ScriptValue* out, int32_t offset, int32_t size) const {
    if (out == nullptr) return;
    SHA1Context ctx;
    SHA1_Reset(&ctx);
    FeedBufferRange(m_data, m_size, m_kind == BUFFER_WRAP, offset, size,
                    [&ctx](const uint8_t* bytes, size_t n) { SHA1_Input(&ctx, bytes, n); });
    SHA1_Result(&ctx);
    ScriptValue_SetString(out, Digest_SHA1Hex(ctx).c_str());
}

namespace {
// One set of hooks serves all buffers. Resize calls them only for a buffer whose refCount is above
// zero, and skips a hook that is not set.
BufferMemoryWatch g_bufferMemoryWatch;
} // namespace

void Buffer_SetMemoryWatch(const BufferMemoryWatch& watch) { g_bufferMemoryWatch = watch; }

// Moves the contents to a new aligned block. Everything that can fail comes before the first
// member changes, so a false answer leaves the buffer as it was.
bool Buffer_Standard::Resize(int32_t newSize) {
    if (newSize < 0) return false;
    const bool watched = refCount > 0;
    if (watched && g_bufferMemoryWatch.mayResize && !g_bufferMemoryWatch.mayResize(this, newSize)) return false;
    // Aligning the start skips at most m_alignment - 1 bytes, so one extra alignment's worth of
    // room is enough.
    const size_t rawSize = static_cast<size_t>(newSize) + static_cast<size_t>(m_alignment);
    auto* raw = static_cast<uint8_t*>(MemoryManager::Allocate(rawSize, "IBuffer", __LINE__, true));
    if (raw == nullptr) return false;
    const uintptr_t a = static_cast<uintptr_t>(m_alignment);
    // With alignment 16 and an address 5 past a boundary, 11 bytes are skipped. The outer modulo
    // turns 16 into 0 for an address already aligned.
    uint8_t* data = raw + ((a - reinterpret_cast<uintptr_t>(raw) % a) % a);
    const int32_t keep = std::min(m_size, newSize);
    if (keep > 0) std::memcpy(data, m_data, static_cast<size_t>(keep));
    uint8_t* const old = m_raw;
    m_raw = raw;
    m_data = data;
    m_size = newSize;
    // The hook runs once the members describe the new block but before the old one is released, so
    // the old memory still exists during the call. m_raw, not m_data, is what gets released, as it
    // is the address the allocator gave.
    if (watched && g_bufferMemoryWatch.moved) g_bufferMemoryWatch.moved(this);
    if (old != nullptr) MemoryManager::Release(old);
    // A position at or beyond the new end goes back to 0 rather than to the end: shrinking to 10
    // with the position at 10 rewinds it. This must precede the used size, which is raised to the
    // position and then cut to the block.
    if (m_position >= newSize) {
        m_position = 0;
        m_phase = 0;
    }
    m_usedSize = std::min(std::max(m_usedSize, m_position), newSize);
    return true;
}

// Copies of one value, each followed by a gap up to the next aligned offset
// (or the next item), over the range; a tail too short for a value is a gap.
void Buffer_Standard::Fill(int32_t offset, int32_t size, int32_t type, const ScriptValue* value, int32_t itemSize,
                           bool zeroGaps) {
    if (m_size == 0 || type < BUFFER_U8 || type > BUFFER_TEXT) return;
    std::vector<uint8_t> bytes;
    Buffer_ValueBytes(type, value, true, &bytes);
    int64_t w = static_cast<int64_t>(bytes.size());
    int64_t length = size < 0 ? m_size : size;
    int64_t start = offset;
    const bool wraps = m_kind == BUFFER_WRAP;
    if (wraps) {
        start = BufferRangeMod(start, m_size);
    } else {
        // A start outside a block that does not wrap leaves the buffer untouched; it is not
        // clamped as in the copies.
        if (start < 0 || start >= m_size) return;
        length = std::min<int64_t>(length, m_size - start);
    }
    // In a wrap buffer, end may lie beyond m_size; cur runs on without wrapping, and touch and
    // raise reduce it to the block.
    const int64_t end = start + length;
    const bool itemMode = itemSize > 0;
    // A value longer than its item is cut to its first itemSize bytes, so it cannot run into the
    // next item.
    if (itemMode) w = std::min<int64_t>(w, itemSize);
    const int64_t a = m_alignment;
    // A span that passes the block's end counts the whole block as used: 4 bytes from offset 8 in
    // a block of 10 give 10.
    auto raise = [&](int64_t from, int64_t n) {
        const int64_t at = from % m_size;
        RaiseUsed(at + n > m_size ? m_size : at + n);
    };
    auto touch = [&](int64_t from, int64_t n, const uint8_t* src) {
        for (int64_t i = 0; i < n; ++i)
            m_data[(from + i) % m_size] = src != nullptr ? src[i] : 0;
        raise(from, n);
    };
    int64_t done = 0;
    int64_t cur = start;
    int64_t itemStart = start;
    // A value of no bytes repeats nothing: the whole range is one gap.
    bool valueNext = w > 0 && w <= length && (itemMode || start % a == 0);
    // Values and gaps alternate. With alignment 4, a 2-byte value and 10 bytes from offset 0,
    // values land at 0, 4 and 8; with 9 bytes, the gap after the second value runs from 6 to 9. A
    // gap may be empty, but after it either another value fits or the range is done, so the loop
    // ends.
    while (done < length) {
        if (valueNext) {
            touch(cur, w, bytes.data());
            done += w;
            cur += w;
            valueNext = false;
            continue;
        }
        // Alignment is measured from the block's start, even after wrapping: in a block of 10 with
        // alignment 4, cur = 12 is offset 2, so the gap ends at 14, offset 4.
        int64_t gapEnd = itemMode ? itemStart + itemSize : cur + (a - (cur % m_size) % a) % a;
        gapEnd = std::min(gapEnd, end);
        if (w <= 0 || end - gapEnd < w) gapEnd = end;
        // Gap bytes left unzeroed keep their old contents but still count as used.
        if (zeroGaps)
            touch(cur, gapEnd - cur, nullptr);
        else
            raise(cur, gapEnd - cur);
        done += gapEnd - cur;
        cur = gapEnd;
        itemStart = cur;
        valueNext = done + w <= length;
    }
}

bool Buffer_Standard::Compress(int32_t offset, int32_t size, std::vector<uint8_t>* out) const {
    const std::vector<uint8_t> bytes = CopyOut(offset, size);
    if (bytes.empty()) return false;
    // length goes in as the room available and comes back as the bytes written, hence the final
    // resize. For 1000 bytes the first formula gives 1022; the larger of the two bounds is taken.
    uLongf length = std::max<uLong>(bytes.size() / 100 + bytes.size() + 12, compressBound(bytes.size()));
    out->assign(length, 0);
    if (compress2(out->data(), &length, bytes.data(), bytes.size(), Z_DEFAULT_COMPRESSION) != Z_OK) {
        out->clear();
        return false;
    }
    out->resize(length);
    return true;
}

bool Buffer_Standard::Decompress(std::vector<uint8_t>* out) const {
    out->clear();
    if (m_data == nullptr || m_usedSize <= 0) return false;
    // Zeroed allocator fields make zlib use its own default allocation.
    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(m_data);
    stream.avail_in = static_cast<uInt>(m_usedSize);
    int code = inflateInit(&stream);
    if (code != Z_OK) {
        g_ReleaseConsole->Output("inflateInit failed with error:%d\n", code);
        return false;
    }
    // A buffer holds at most INT32_MAX bytes; a stream that would inflate
    // past that is refused rather than grown without end.
    const size_t step = std::max<size_t>(2 * static_cast<size_t>(m_usedSize), 8192);
    const size_t limit = static_cast<size_t>(INT32_MAX) - 1024;
    out->resize(step);
    size_t produced = 0;
    for (;;) {
        // Room is added in equal steps: 10000 used bytes start with 20000 and go on to 40000.
        // Growing before each call also means inflate is never given an empty output space.
        if (produced == out->size()) {
            if (out->size() >= limit) {
                code = Z_MEM_ERROR;
                break;
            }
            out->resize(std::min(out->size() + step, limit));
        }
        // Set again each round, because resizing the vector may have moved its storage.
        stream.next_out = out->data() + produced;
        stream.avail_out = static_cast<uInt>(out->size() - produced);
        code = inflate(&stream, Z_NO_FLUSH);
        produced = out->size() - stream.avail_out;
        // A truncated stream ends here too: once its input is used up, inflate can make no
        // progress and returns Z_BUF_ERROR, which is neither Z_OK nor the stream's end.
        if (code == Z_STREAM_END || code != Z_OK) break;
    }
    if (code != Z_STREAM_END) {
        g_ReleaseConsole->Output("inflate failed with error:%d %s\n", code, stream.msg != nullptr ? stream.msg : "");
        inflateEnd(&stream);
        out->clear();
        return false;
    }
    inflateEnd(&stream);
    // Drops the spare room of the last step. Used bytes that follow the end of the stream are
    // ignored.
    out->resize(produced);
    return true;
}
