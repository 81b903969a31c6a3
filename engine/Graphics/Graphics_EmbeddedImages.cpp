/*
 * Packs the built-in images into one block of memory and makes textures from it by index. The
 * block is built once, on the first request for it. Texture_CreateFromEmbeddedImage finds an
 * image's size and offset in the entries at the front and passes on a pointer into the block. The
 * remembered table and the sum of its image sizes are shared state that only EmbeddedImages_Init
 * changes; until it has run, the address test answers false and the total is 0.
 */
#include "engine/Graphics/Graphics_EmbeddedImages.h"

#include <cstring>
#include <vector>

#include "engine/Graphics/Graphics_TextDefaultFont.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/Particle/Particle_Shapes.h"

namespace {

const uint8_t* g_table = nullptr;
size_t g_totalSize = 0;

// Reads byte by byte, so the address needs no alignment.
uint32_t Word(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void PutWord(std::vector<uint8_t>& out, uint32_t w) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(w >> (8 * i)));
}

// The 16-byte header is followed by 4 bytes per texel, so 64 x 64 takes 16400 bytes. The caller
// must supply width x height texels; the count is not compared.
std::vector<uint8_t> RawImage(int width, int height, const std::vector<uint32_t>& texels) {
    std::vector<uint8_t> out;
    out.reserve(16 + texels.size() * 4);
    PutWord(out, 0x20574152u); // "RAW "
    PutWord(out, static_cast<uint32_t>(width));
    PutWord(out, static_cast<uint32_t>(height));
    PutWord(out, 0); // 32-bit texels
    for (uint32_t t : texels)
        PutWord(out, t);
    return out;
}

// The order of the pushes fixes each image's index.
std::vector<uint8_t> BuildTable() {
    std::vector<std::vector<uint8_t>> images;
    images.push_back(RawImage(64, 64, std::vector<uint32_t>(64 * 64, 0u))); // 0: not used
    for (int32_t shape = 0; shape < 14; ++shape)
        images.push_back(RawImage(64, 64, ParticleShape_BuiltinImage(shape)));
    images.push_back(RawImage(256, 128, Text_DefaultFontSheet()));
    images.emplace_back(kSplashSquarePng, kSplashSquarePng + kSplashSquarePngSize);
    images.emplace_back(kSplashWidePng, kSplashWidePng + kSplashWidePngSize);
    std::vector<uint8_t> table;
    PutWord(table, static_cast<uint32_t>(images.size()));
    // The images start after the count and entries: 18 images need 4 + 144 bytes, so image 0 is at
    // 148 and image 1 at 148 + 16400 = 16548.
    uint32_t at = 4 + 8 * static_cast<uint32_t>(images.size());
    for (const auto& image : images) {
        PutWord(table, static_cast<uint32_t>(image.size()));
        PutWord(table, at);
        at += static_cast<uint32_t>(image.size());
    }
    size_t end = table.size();
    table.resize(at);
    for (const auto& image : images) {
        std::memcpy(table.data() + end, image.data(), image.size());
        end += image.size();
    }
    return table;
}

int32_t CountOf(const uint8_t* table) {
    return static_cast<int32_t>(Word(table));
}

} // namespace

const uint8_t* EmbeddedImages_Table() {
    static const std::vector<uint8_t> table = BuildTable();
    return table.data();
}

// The table is kept by pointer, so it must outlive its use here. Null forgets the current one.
void EmbeddedImages_Init(const uint8_t* table) {
    g_table = table;
    g_totalSize = 0;
    if (table == nullptr) return;
    for (int32_t i = 0; i < CountOf(table); ++i)
        g_totalSize += Word(table + 4 + 8 * static_cast<size_t>(i));
}

bool EmbeddedImages_Contains(const void* address) {
    if (g_table == nullptr) return false;
    const auto a = reinterpret_cast<uint64_t>(address), start = reinterpret_cast<uint64_t>(g_table);
    return a >= start && a < start + g_totalSize;
}

size_t EmbeddedImages_TotalSize() {
    return g_totalSize;
}

GRTexture* Texture_CreateFromEmbeddedImage(int32_t index) {
    // The program's own table unless start-up named another.
    if (g_table == nullptr) EmbeddedImages_Init(EmbeddedImages_Table());
    const uint8_t* data = nullptr;
    size_t size = 0;
    // A negative index names no entry (it would read before the entries).
    if (index >= 0 && index < CountOf(g_table)) {
        const uint8_t* entry = g_table + 4 + 8 * static_cast<size_t>(index);
        size = Word(entry);
        // Offsets count from the start of the table, not from the end of the entries.
        data = g_table + Word(entry + 4);
    }
    GRTextureDesc scratch;
    return Texture_CreateFromImage(data, size, &scratch, true);
}
