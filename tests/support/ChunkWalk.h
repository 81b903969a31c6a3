// Walks a data file's chunks in file order as the loader does: an 8-byte
// header, then chunks of {tag, length, payload}. Each chunk lying wholly
// inside the file goes to `read`, seen through an image of `imageSize`
// bytes (less than the file to cut its end off); the walk stops at the
// first chunk that leaves the file, or when `read` answers false (then the
// walk answers false).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/IO/GameData_Image.h"

template <typename Reader>
bool ChunkWalk(const std::vector<uint8_t>& file, uint32_t imageSize, Reader&& read) {
    const CDataImage whole{file.data(), static_cast<uint32_t>(file.size())};
    const CDataImage image{file.data(), imageSize};
    for (uint64_t at = 8; at + 8 <= file.size();) {
        CChunk chunk;
        chunk.image = image;
        chunk.tag = ReadLE32(&file[at]);
        chunk.length = ReadLE32(&file[at + 4]);
        chunk.payload = static_cast<uint32_t>(at + 8);
        if (!whole.Contains(chunk.payload, chunk.length)) return true;
        at += 8 + uint64_t{chunk.length};
        if (!read(chunk)) return false;
    }
    return true;
}
