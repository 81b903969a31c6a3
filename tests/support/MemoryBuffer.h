// An in-memory buffer behind IBuffer for the save-format tests: grows on
// write, alignment 1, little-endian, reads fail past the end.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Buffer/IBuffer.h"

// Holds a byte vector and a single cursor that reads and writes share, so what was just written
// can be read back only after moving the cursor back. Both are public, which lets a test inspect
// the raw bytes.
class CMemoryBuffer final : public IBuffer {
public:
    CMemoryBuffer() = default;
    // The cursor starts at 0, so a write overwrites the given bytes instead of appending to them.
    explicit CMemoryBuffer(std::vector<uint8_t> bytes) : data(std::move(bytes)) {}
    bool Write(int32_t type, const ScriptValue* v) override;
    int32_t WriteValue(int32_t type, const ScriptValue* v) override { return Write(type, v) ? 0 : -1; }
    bool Read(int32_t type, ScriptValue* out) override;
    int32_t ReadBytes(void* destination, int32_t elementSize, int32_t count) override;
    bool WriteString(const char* text) override;
    char* ReadString() override;
    void Seek(int32_t base, int32_t offset) override;
    int32_t Tell() const override { return static_cast<int32_t>(position); }
    int32_t Size() const override { return static_cast<int32_t>(data.size()); }

    std::vector<uint8_t> data;
    // Seek keeps this within the data. If it is set past the end by hand, the next Put fills the
    // gap with zeros.
    size_t position = 0;

private:
    void Put(const void* bytes, size_t n);
    bool Get(void* bytes, size_t n);
};

// Little-endian byte images for golden records.
void Bytes_S32(std::vector<uint8_t>& out, int32_t n);
void Bytes_F32(std::vector<uint8_t>& out, float x);
void Bytes_F64(std::vector<uint8_t>& out, double x);
void Bytes_I64(std::vector<uint8_t>& out, int64_t n);
void Bytes_Text(std::vector<uint8_t>& out, const char* text);
