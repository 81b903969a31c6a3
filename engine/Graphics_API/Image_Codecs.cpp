// Choosing a decoder by the first bytes of an image: JPEG, then GIF, then
// PNG, each failure letting the next test run.
#include "engine/Graphics_API/Image_Codecs.h"

#include <cstring>

DecodedImage Image_Decode(const void* data, size_t size) {
    DecodedImage image;
    const auto* b = static_cast<const uint8_t*>(data);
    if (b == nullptr) return image;
    if (size >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
        image.pixels = JPEG_Decode(data, size, &image.width, &image.height);
        if (image.Valid()) return image;
    }
    if (size >= 4 && std::memcmp(b, "GIF8", 4) == 0) {
        image.pixels = GIF_Decode(data, size, &image.width, &image.height);
        if (image.Valid()) return image;
    }
    if (size >= 4 && b[0] == 0x89 && std::memcmp(b + 1, "PNG", 3) == 0) {
        const uint8_t* pixels = ReadPNG_Decode(data, size, &image.width, &image.height, false);
        if (pixels != nullptr) {
            image.pixels.assign(pixels, pixels + static_cast<size_t>(image.width) * image.height * 4);
            ReadPNG_Cleanup();
            return image;
        }
    }
    return DecodedImage();
}
