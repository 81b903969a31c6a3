// CRC-32 with the reflected polynomial 0xEDB88320, started at 0xFFFFFFFF
// and left without the final complement (callers that want the common check
// value complement the result themselves).
#pragma once

#include <cstdint>

void Crc32_InitTable();
uint32_t Crc32_Buffer(const void* data, int length);
uint32_t Crc32_String(const char* text);
