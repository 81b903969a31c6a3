// The six vertices of a textured quad as the sprite batch lays them out
// (u, v, colour, x, y, z; 24 bytes each), written where the vertex builder
// handed out room for them.
#pragma once

#include <cstdint>
#include <cstring>

// c: the two triangles' corners, each {x, y, u, v}. Returns the byte after
// the last vertex written.
inline uint8_t* PutTexturedQuad(uint8_t* v, const float (&c)[6][4], uint32_t colour) {
    for (const auto& p : c) {
        const float uv[2] = {p[2], p[3]}, pos[3] = {p[0], p[1], 0.0f};
        std::memcpy(v, uv, 8);
        std::memcpy(v + 8, &colour, 4);
        std::memcpy(v + 12, pos, 12);
        v += 24;
    }
    return v;
}
