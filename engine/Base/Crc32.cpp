// CRC-32 over the published 256-entry table.
//
// What must stay true: the table is complete before any caller can run, so
// it is built at compile time; Crc32_InitTable only records that start-up
// asked for it.
#include "engine/Base/Crc32.h"

#include <array>
#include <cstddef>

namespace {

constexpr std::array<uint32_t, 256> BuildTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t crc = i;
        for (int round = 0; round < 8; ++round)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        table[i] = crc;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = BuildTable();
constinit bool g_tableBuilt = false;

uint32_t Update(uint32_t crc, const unsigned char* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        crc = (crc >> 8) ^ kTable[(crc ^ p[i]) & 0xFF];
    return crc;
}

} // namespace

void Crc32_InitTable() {
    g_tableBuilt = true;
}

uint32_t Crc32_Buffer(const void* data, int length) {
    if (!data || length <= 0) return 0xFFFFFFFFu;
    return Update(0xFFFFFFFFu, static_cast<const unsigned char*>(data), static_cast<size_t>(length));
}

uint32_t Crc32_String(const char* text) {
    if (!text) return 0xFFFFFFFFu;
    uint32_t crc = 0xFFFFFFFFu;
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        crc = Update(crc, p, 1);
    return crc;
}
