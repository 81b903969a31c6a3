// A growable byte stream with a position: little-endian records, a
// hexadecimal text form and zlib inflate.
//
// What must stay true: no read or write touches memory outside the buffer;
// reads past the end give 0, null or a shorter count and move nothing they
// could not read; an external buffer (attached or a view of another stream)
// is never freed or grown by the stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CMemoryStream {
public:
    explicit CMemoryStream(int64_t capacity = 0);
    ~CMemoryStream();
    CMemoryStream(const CMemoryStream&) = delete;
    CMemoryStream& operator=(const CMemoryStream&) = delete;

    // Uses the block as the buffer (not owned).
    void Attach(uint8_t* data, int64_t size);
    uint8_t* GetBuffer() const { return m_buffer; }
    int64_t GetPosition() const { return m_position; }
    int64_t GetCapacity() const { return m_capacity; }
    void SetPosition(int64_t position) { m_position = position; }
    // 0 start, 1 relative, 2 from the end (capacity + offset).
    int64_t Seek(int64_t offset, int origin);

    int64_t Read(void* destination, int64_t n) { return ReadBytes(destination, n); }
    int64_t ReadBytes(void* destination, int64_t n);
    int32_t ReadInt32();
    int64_t ReadInt64();
    double ReadReal();
    // A 32-bit length and that many bytes; empty (false) for length 0.
    bool ReadString(std::string& out);

    int64_t Write(const void* data, int64_t n);
    void WriteInt32(int32_t v);
    void WriteInt64(int64_t v);
    void WriteReal(double v);
    void WriteString(const char* text);

    // Two upper-case digits per byte from the start to the position; empty
    // when the position is 0.
    std::string ToHexString() const;
    void FromHexString(const char* text);

    // The whole file (save folder first, else game folder) less its first
    // `skip` bytes; nothing when neither has it.
    bool LoadFromFile(const char* name, int64_t skip);
    // With length 0 the whole source from its start (the source moves to
    // its end); otherwise `length` bytes at the source's position, as a view
    // of the source's memory or as a copy appended here.
    void CopyFromStream(CMemoryStream& source, int64_t length, bool view);

    // Replaces each byte from start for length bytes (to the end for
    // length <= 0) through the inverse of the seed's substitution table.
    void Unscramble(uint32_t seed, int64_t start, int64_t length);
    // The direction the asset writer uses: through the table itself.
    void Scramble(uint32_t seed, int64_t start, int64_t length);

private:
    bool Grow(int64_t needed);
    void Release();

    bool m_external = false;
    uint8_t* m_buffer = nullptr;
    int64_t m_capacity = 0;
    int64_t m_position = 0;
};

// Inflates the zlib data from the source's position into `destination`
// (appending): 0, or -3 when the data is broken or ends early.
int Stream_Inflate(CMemoryStream& source, CMemoryStream& destination);
// Reads a 32-bit length L and inflates L bytes (all the rest for L = 0) into
// a new stream at position 0; null when the data does not inflate.
CMemoryStream* ZDecompressStream(CMemoryStream& source);
