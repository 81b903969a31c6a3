// A bounds-checked view of the loaded data-file image for the chunk readers
// that follow offsets: every read names an offset from the start of the
// image and fails, rather than reading past the end, when the bytes it needs
// are not all inside.
//
// What must stay true: no accessor touches a byte outside [0, size); a text
// is only handed out when its terminating NUL lies inside the image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct DataImage {
    const uint8_t* bytes = nullptr;
    size_t size = 0;

    bool Has(uint64_t offset, uint64_t length) const { return offset <= size && length <= size - offset; }

    bool U32(uint64_t offset, uint32_t* out) const {
        if (!Has(offset, 4)) return false;
        std::memcpy(out, bytes + offset, 4);
        return true;
    }
    bool I32(uint64_t offset, int32_t* out) const {
        uint32_t u = 0;
        if (!U32(offset, &u)) return false;
        *out = static_cast<int32_t>(u);
        return true;
    }
    bool F32(uint64_t offset, float* out) const {
        if (!Has(offset, 4)) return false;
        std::memcpy(out, bytes + offset, 4);
        return true;
    }
    // The NUL-terminated text at offset; offset 0 means none (null, true).
    bool Text(uint32_t offset, const char** out) const {
        *out = nullptr;
        if (offset == 0) return true;
        if (offset >= size) return false;
        const void* end = std::memchr(bytes + offset, 0, size - offset);
        if (end == nullptr) return false;
        *out = reinterpret_cast<const char*>(bytes + offset);
        return true;
    }
    // A list at offset: a u32 count followed by count u32 item offsets, all
    // inside the image.
    bool List(uint32_t offset, uint32_t* count) const {
        *count = 0;
        if (!U32(offset, count)) return false;
        return Has(static_cast<uint64_t>(offset) + 4, static_cast<uint64_t>(*count) * 4);
    }
};
