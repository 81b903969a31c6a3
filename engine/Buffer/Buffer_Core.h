// The runner's binary buffers: a block of bytes with a read/write position,
// typed little-endian values written and read at positions rounded up to the
// buffer's alignment, and the whole-range operations on the block (copies,
// fill, resize, files, base64, digests, zlib).
//
// What must stay true:
//  - data is aligned to the alignment and has size bytes after it; nothing
//    ever reads or writes outside them, whatever the offsets and counts;
//  - 0 <= used size <= size; the position is never negative;
//  - in a wrap buffer the phase keeps the alignment tied to the number of
//    bytes streamed through it, so (position + phase) mod alignment is the
//    stream offset's;
//  - growth keeps the old contents and zero-fills the new bytes;
//  - a fast buffer's typed operations handle single bytes only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Buffer/IBuffer.h"

enum BufferKind : int32_t {
    BUFFER_FIXED = 0,
    BUFFER_GROW = 1,
    BUFFER_WRAP = 2,
    BUFFER_FAST = 3,
    BUFFER_VBUFFER = 4,
};

enum BufferSeekBase : int32_t {
    BUFFER_SEEK_START = 0,
    BUFFER_SEEK_RELATIVE = 1,
    BUFFER_SEEK_END = 2,
};

// Result codes of the typed operations.
constexpr int32_t kBufferOk = 0;
constexpr int32_t kBufferBadValue = -1;
constexpr int32_t kBufferNoRoom = -2;
constexpr int32_t kBufferFastOnlyU8 = -4;
// The out value of a read that would leave the buffer.
constexpr double kBufferReadOutside = -3.0;

// The width of a fixed-width value type; 0 for the texts and unknown codes.
int32_t Buffer_TypeSize(int32_t type);
// The smallest power of two at least the request, at most 1024.
int32_t Buffer_RoundAlignment(int32_t requested);
// IEEE binary16 from the bits of a float (rounding halves away from zero)
// and the exact widening back.
uint16_t Half_FromFloat(uint32_t floatBits);
uint32_t Half_ToFloat(uint16_t half);

class Buffer_Standard;

// What plays straight from a buffer's memory (a sound made of its samples)
// while the buffer's use count is above 0: asked before a resize, which it
// may refuse (false) when the new size would cut what it reads; told once
// the memory has moved, before the old block is freed, so that it reads the
// new block from then on.
struct BufferMemoryWatch {
    bool (*mayResize)(const Buffer_Standard* buffer, int32_t newSize) = nullptr;
    void (*moved)(const Buffer_Standard* buffer) = nullptr;
};
void Buffer_SetMemoryWatch(const BufferMemoryWatch& watch);

class Buffer_Standard : public IBuffer {
public:
    // A zero-filled block of size bytes.
    Buffer_Standard(int32_t size, int32_t kind, int32_t alignment);
    // No block yet: a grow buffer of size 0 and alignment 1 that the first
    // load or decode gives its block.
    Buffer_Standard();
    ~Buffer_Standard() override;
    Buffer_Standard(const Buffer_Standard&) = delete;
    Buffer_Standard& operator=(const Buffer_Standard&) = delete;

    // The runtime core's interface.
    bool Write(int32_t type, const ScriptValue* value) override { return WriteValue(type, value) == kBufferOk; }
    bool Read(int32_t type, ScriptValue* out) override { return ReadValue(type, out) == kBufferOk; }
    bool WriteString(const char* text) override;
    char* ReadString() override;
    void Seek(int32_t base, int32_t offset) override { SeekTo(base, offset); }
    int32_t Tell() const override { return m_position; }
    int32_t Size() const override { return m_size; }

    // Typed operations with their result codes.
    int32_t WriteValue(int32_t type, const ScriptValue* value) override;
    virtual int32_t ReadValue(int32_t type, ScriptValue* out);
    virtual void Peek(int32_t offset, int32_t type, ScriptValue* out) const;
    virtual void Poke(int32_t offset, int32_t type, const ScriptValue* value);
    int32_t SeekTo(int32_t base, int32_t offset);

    // Raw bytes at the position: no alignment, no conversion.
    int32_t WriteRaw(int32_t type, const void* bytes, int32_t count);
    int32_t ReadBytes(void* destination, int32_t elementSize, int32_t count) override;
    int32_t WriteBytes(const void* source, int32_t elementSize, int32_t count);

    // Whole ranges (Buffer_Contents.cpp). None moves the position, except
    // Resize when the position no longer fits.
    void Copy(int32_t offset, int32_t count, Buffer_Standard* destination, int32_t destinationOffset) const;
    std::vector<uint8_t> CopyOut(int32_t offset, int32_t size) const;
    bool LoadFromMemory(const void* block, int32_t length, int32_t sourceOffset, int32_t count,
                        int32_t destinationOffset);
    bool Save(const char* name, int32_t offset, int32_t size) const;
    bool Load(const char* name, int32_t sourceOffset, int32_t count, int32_t destinationOffset);
    void Base64Encode(ScriptValue* out, int32_t offset, int32_t size) const;
    bool Base64Decode(const char* text, int32_t destinationOffset, int32_t count);
    void MD5(ScriptValue* out, int32_t offset, int32_t size) const;
    void SHA1(ScriptValue* out, int32_t offset, int32_t size) const;
    // False (and nothing changes) for a negative size, one that cannot be
    // had, or one the memory watch refuses.
    bool Resize(int32_t newSize);
    void Fill(int32_t offset, int32_t size, int32_t type, const ScriptValue* value, int32_t itemSize,
              bool zeroGaps);
    // A zlib stream of the written range; false when there is nothing to
    // compress or zlib fails.
    bool Compress(int32_t offset, int32_t size, std::vector<uint8_t>* out) const;
    // The inflated bytes of the written part; false (with a console line)
    // when it is not a whole zlib stream.
    bool Decompress(std::vector<uint8_t>* out) const;

    uint8_t* Data() { return m_data; }
    const uint8_t* Data() const { return m_data; }
    int32_t Kind() const { return m_kind; }
    int32_t Alignment() const { return m_alignment; }
    int32_t UsedSize() const { return m_usedSize; }
    int32_t Phase() const { return m_phase; }
    // Pending asynchronous loads and the sounds made of its samples; the
    // table refuses to delete while above 0.
    int32_t refCount = 0;

    // Raises the used size to end (capped at the size).
    void RaiseUsed(int64_t end);

protected:
    void AlignPosition();
    // Position past the end of a wrap buffer: back into it, phase advanced.
    void WrapPosition(int64_t position);
    // Copies bytes at the position one by one, wrapping at the end.
    void PutWrapping(const uint8_t* bytes, int32_t n);
    void GetWrapping(uint8_t* bytes, int32_t n);

    uint8_t* m_raw = nullptr;
    uint8_t* m_data = nullptr;
    int32_t m_size = 0;
    int32_t m_alignment = 1;
    int32_t m_kind = BUFFER_GROW;
    int32_t m_position = 0;
    int32_t m_usedSize = 0;
    int32_t m_phase = 0;
};

// Kind buffer_fast: the typed operations take buffer_u8 only.
class Buffer_Fast final : public Buffer_Standard {
public:
    Buffer_Fast(int32_t size, int32_t alignment) : Buffer_Standard(size, BUFFER_FAST, alignment) {}
    int32_t WriteValue(int32_t type, const ScriptValue* value) override;
    int32_t ReadValue(int32_t type, ScriptValue* out) override;
    void Peek(int32_t offset, int32_t type, ScriptValue* out) const override;
    void Poke(int32_t offset, int32_t type, const ScriptValue* value) override;
};

// Copies count bytes (negative: the whole source) from the source block
// into the buffer; the answer is the destination offset after the last byte
// or -1. The destination grows to fit when mayGrow is set and it is a grow
// buffer; either side may wrap at its end instead of being cut.
int32_t IBuffer_CopyInto(Buffer_Standard* destination, const void* source, int32_t sourceLength,
                         int32_t sourceOffset, int32_t count, int32_t destinationOffset, bool mayGrow,
                         bool destinationWraps, bool sourceWraps);
// The same between two blocks of memory.
int32_t IBuffer_CopyToMemory(void* destination, int32_t destinationLength, const void* source,
                             int32_t sourceLength, int32_t sourceOffset, int32_t count, int32_t destinationOffset,
                             bool destinationWraps, bool sourceWraps);

// The stored bytes of a value of the type (false for an unknown type, or a
// text argument without text unless forFill). Fill converts u16 and u32
// as signed numbers.
bool Buffer_ValueBytes(int32_t type, const ScriptValue* value, bool forFill, std::vector<uint8_t>* bytes);
