// The support layer's memory stream: a growable byte buffer with one
// position for reading and writing little-endian records, and its
// hexadecimal text form.
//
// What must stay true: a read never goes past the capacity (a number that
// is not held whole reads as 0 and the position stays; a string gives the
// bytes that are there); a write grows the buffer to twice its size or to what it needs,
// whichever is larger; an external buffer is never grown or freed.
#pragma once

#include <cstdint>

class CMemoryStream {
public:
    // An owned buffer of that many bytes, or none for 0; position 0.
    explicit CMemoryStream(int64_t capacity = 0);
    ~CMemoryStream();
    CMemoryStream(const CMemoryStream&) = delete;
    CMemoryStream& operator=(const CMemoryStream&) = delete;

    // Uses the block as the buffer (not owned); capacity = size, position 0.
    void Attach(uint8_t* data, int64_t size);

    uint8_t* GetBuffer() const { return m_buffer; }
    int64_t GetPosition() const { return m_position; }
    int64_t GetCapacity() const { return m_capacity; }
    void SetPosition(int64_t position) { m_position = position; }
    // Bytes between the position and the capacity (0 when past it).
    int64_t Remaining() const { return m_position < m_capacity ? m_capacity - m_position : 0; }

    // Copies at most n bytes from the position; the count copied.
    int64_t ReadBytes(void* destination, int64_t n);
    int32_t ReadInt32();
    int64_t ReadInt64();
    double ReadReal();
    // A new text (CString_Free) of the length-prefixed bytes, fewer when the
    // stream ends first (the position then moves to the end); null for the
    // length 0 (or less) and a stream that holds no length.
    char* ReadString();

    // Appends n bytes at the position; n, or 0 when nothing was written.
    int64_t Write(const void* data, int64_t n);
    void WriteInt32(int32_t value);
    void WriteInt64(int64_t value);
    void WriteReal(double value);
    // The byte count of the text (0 for null), then its bytes.
    void WriteString(const char* text);

    // A new text (CString_Free) of two upper-case digits per byte before the
    // position; null when the position is 0.
    char* ToHexString() const;
    // The bytes of the text's leading pairs of hexadecimal digits; an empty
    // text changes nothing. The position becomes 0.
    void FromHexString(const char* text);

    // File loading, copies between streams and the byte substitution of
    // scrambled script data (Support_MemoryStreamFile.cpp).
    // 0 start, 1 relative, 2 from the end (capacity + offset).
    int64_t Seek(int64_t offset, int origin);
    int64_t Read(void* destination, int64_t n) { return ReadBytes(destination, n); }
    // The whole file (save folder first, else game folder) less its first
    // `skip` bytes; false (nothing changed) when neither has it.
    bool LoadFromFile(const char* name, int64_t skip);
    // With length 0 the whole source from its start (the source moves to
    // its end); otherwise `length` bytes at the source's position, as a view
    // of the source's memory (never past its end) or as a copy appended here.
    void CopyFromStream(CMemoryStream& source, int64_t length, bool view);
    // Replaces each byte from start for length bytes (to the end for
    // length <= 0) through the inverse of the seed's substitution table;
    // Scramble goes through the table itself, the asset writer's direction.
    void Unscramble(uint32_t seed, int64_t start, int64_t length);
    void Scramble(uint32_t seed, int64_t start, int64_t length);

private:
    bool Reserve(int64_t needed);

    bool m_external = false;
    uint8_t* m_buffer = nullptr;
    int64_t m_capacity = 0;
    int64_t m_position = 0;
};

// Inflates the zlib data from the source's position, appending to
// `destination`: 0, or -3 when the data is broken or ends early.
int Stream_Inflate(CMemoryStream& source, CMemoryStream& destination);
// Reads a 32-bit length L and inflates L bytes (all of the source for L = 0)
// into a new stream at position 0; null when the data does not inflate.
CMemoryStream* ZDecompressStream(CMemoryStream& source);
