// The running key that a skeleton sprite's JSON and atlas texts are stored
// under in the data file: each stored byte is the text's byte plus the key,
// and the key is multiplied by a fixed odd step after every byte (so it
// never becomes 0). The data-file writer and the loader share it.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint8_t kSkeletonTextKeySeed = 0x6B;
constexpr uint8_t kSkeletonTextKeyStep = 13;

inline void SkeletonText_Unscramble(char* text, size_t length) {
    uint8_t key = kSkeletonTextKeySeed;
    for (size_t i = 0; i < length; ++i) {
        text[i] = static_cast<char>(static_cast<uint8_t>(text[i]) - key);
        key = static_cast<uint8_t>(key * kSkeletonTextKeyStep);
    }
}

inline void SkeletonText_Scramble(char* text, size_t length) {
    uint8_t key = kSkeletonTextKeySeed;
    for (size_t i = 0; i < length; ++i) {
        text[i] = static_cast<char>(static_cast<uint8_t>(text[i]) + key);
        key = static_cast<uint8_t>(key * kSkeletonTextKeyStep);
    }
}
