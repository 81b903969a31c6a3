// The program's built-in image table: a few images carried in the program
// itself, so that some textures exist whatever the game data holds.
//
// The table is one little-endian block: the count (18), then count entries
// of {size in bytes, offset of the image from the table's start}, then the
// images. 0 to 14 are "RAW " images of 64 x 64 texels (1 to 14 the particle
// shapes), 15 a "RAW " sheet of 256 x 128 texels with the default font's
// face, 16 and 17 PNG splash pictures of 1024 x 1024 and 1920 x 1080.
//
// What must stay true: the block never changes or moves once built, and
// nothing frees an image that lies inside it.
#pragma once

#include <cstddef>
#include <cstdint>

struct GRTexture;

constexpr int32_t kEmbeddedImageCount = 18;
constexpr int32_t kEmbeddedFontSheet = 15;
constexpr int32_t kEmbeddedSplashSquare = 16;
constexpr int32_t kEmbeddedSplashWide = 17;

// The program's table (built on first use).
const uint8_t* EmbeddedImages_Table();
// Remembers a table and the sum of its image sizes (start-up).
void EmbeddedImages_Init(const uint8_t* table);
// Whether an address lies within the remembered table's images: from the
// table's start up to the sum of the image sizes.
bool EmbeddedImages_Contains(const void* address);
// The sum of the image sizes of the remembered table.
size_t EmbeddedImages_TotalSize();
// A texture of image `index` (no data, so null, for an index outside the
// table); nothing is decoded yet.
GRTexture* Texture_CreateFromEmbeddedImage(int32_t index);

// The splash pictures (generated, Graphics_SplashImages.cpp).
extern const size_t kSplashSquarePngSize;
extern const uint8_t kSplashSquarePng[];
extern const size_t kSplashWidePngSize;
extern const uint8_t kSplashWidePng[];
