// The MD5 block function (RFC 1321): one 64-byte block folded into a
// running state of four words. The engine's digests pad and finish their
// messages around it; the graphics device's shader containers finish theirs
// in their own way.
#pragma once

#include <cstdint>

void MD5_Transform(uint32_t state[4], const uint32_t block[16]);
// The same for a block of bytes, read as little-endian words.
void MD5_TransformBytes(uint32_t state[4], const uint8_t bytes[64]);
