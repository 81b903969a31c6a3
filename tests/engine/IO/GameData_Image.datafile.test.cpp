// The checked text read of the data image: a text is handed out only when a
// NUL ends it inside the image, whatever the length word before it says.
#include "engine/IO/GameData_Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Feeds hand-built images to CDataImage::Text and compares both the returned flag and the pointer
// handed out. The length word is the four bytes before the text, low byte first, so offset 8 has
// its length in bytes 4 to 7. A length of 2 there points at byte 10, which holds the NUL in the
// first row but lies just past the end of a ten-byte image, where the read is refused.
TEST(DataImageText, ALengthWordIsTrustedOnlyWhereItNamesANulInsideTheImage) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t offset;
        bool readable;
    };
    const std::vector<Case> cases = {
        {"length names its NUL", {0, 0, 0, 0, 2, 0, 0, 0, 'h', 'i', 0, 0}, 8, true},
        {"length short of the NUL", {0, 0, 0, 0, 1, 0, 0, 0, 'h', 'i', 0, 0}, 8, true},
        {"length past the NUL, NUL found", {0, 0, 0, 0, 9, 0, 0, 0, 'h', 'i', 0, 'x'}, 8, true},
        {"length past the image, NUL found", {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'h', 0}, 8, true},
        {"length past the image, no NUL", {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'h', 'i'}, 8, false},
        {"length on the last byte, not a NUL", {0, 0, 0, 0, 1, 0, 0, 0, 'h', 'i'}, 8, false},
        {"length one past the image", {0, 0, 0, 0, 2, 0, 0, 0, 'h', 'i'}, 8, false},
        {"no room for a length, NUL found", {'a', 'b', 0}, 1, true},
        {"no room for a length, no NUL", {'a', 'b', 'c'}, 1, false},
        {"offset past the image", {0, 0, 0, 0, 0, 0, 0, 0}, 8, false},
    };
    for (const Case& c : cases) {
        const CDataImage image{c.bytes.data(), static_cast<uint32_t>(c.bytes.size())};
        const char* text = nullptr;
        EXPECT_EQ(image.Text(c.offset, text), c.readable) << c.what;
        EXPECT_EQ(text, c.readable ? reinterpret_cast<const char*>(c.bytes.data() + c.offset) : nullptr) << c.what;
    }
    const CDataImage image{cases[0].bytes.data(), static_cast<uint32_t>(cases[0].bytes.size())};
    // Offset 0 is a successful read whose text is null, so the flag alone does not promise a
    // usable pointer. Starting from a non-null value proves that the call wrote the null.
    const char* none = "x";
    EXPECT_TRUE(image.Text(0, none));
    EXPECT_EQ(none, nullptr);
}

} // namespace
