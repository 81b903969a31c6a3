// The chunks of the generated game file that the runner does not read yet:
// sprites with their frames on texture pages, the tile set, fonts and
// sounds, read back from the bytes as their readers will read them.
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "support/GameHarness.h"

namespace {

class FileView {
public:
    explicit FileView(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {
        for (size_t at = 8; at + 8 <= m_bytes.size();) {
            const std::string tag(reinterpret_cast<const char*>(&m_bytes[at]), 4);
            m_chunks[tag] = at + 8;
            at += 8 + U32(at + 4);
        }
    }
    uint32_t U32(size_t at) const {
        uint32_t v = 0;
        std::memcpy(&v, &m_bytes.at(at + 3) - 3, 4);
        return v;
    }
    int16_t I16(size_t at) const {
        int16_t v = 0;
        std::memcpy(&v, &m_bytes.at(at + 1) - 1, 2);
        return v;
    }
    std::string Text(size_t at) const { return reinterpret_cast<const char*>(&m_bytes.at(at)); }
    // The entry offsets of a chunk's list.
    std::vector<uint32_t> List(const std::string& tag) const {
        std::vector<uint32_t> out;
        const auto found = m_chunks.find(tag);
        if (found == m_chunks.end()) return out;
        for (uint32_t i = 0; i < U32(found->second); ++i)
            out.push_back(U32(found->second + 4 + 4 * i));
        return out;
    }
    const uint8_t* At(size_t at) const { return &m_bytes.at(at); }

private:
    const std::vector<uint8_t>& m_bytes;
    std::map<std::string, size_t> m_chunks;
};

// Width and height of a PNG file (0, 0 when it does not decode).
std::pair<uint32_t, uint32_t> PngSize(const uint8_t* data, size_t size) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, data, size) == 0) return {0, 0};
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    image.format = PNG_FORMAT_RGBA;
    const bool ok = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok ? std::make_pair(image.width, image.height) : std::make_pair(0u, 0u);
}

TEST(GameFileAssets, SpritesHaveTheirSizesOriginsAndFramesOnDecodablePages) {
    const FileView file(GameHarness::GameFile());
    const std::vector<uint32_t> sprites = file.List("SPRT");
    ASSERT_EQ(sprites.size(), 1017u); // the game's 1,014, the ending's two pictures and the slot screen's backdrop
    const std::vector<uint32_t> entryList = file.List("TPAG");
    const std::set<uint32_t> entries(entryList.begin(), entryList.end());
    const std::vector<uint32_t> pages = file.List("TXTR");
    ASSERT_FALSE(pages.empty());
    std::vector<std::pair<uint32_t, uint32_t>> pageSizes;
    for (uint32_t page : pages) {
        const uint32_t image = file.U32(page + 8);
        pageSizes.push_back(PngSize(file.At(image), GameHarness::GameFile().size() - image));
        EXPECT_GT(pageSizes.back().first, 0u) << "page at " << page << " does not decode";
    }
    // Sizes, origins and frame counts the description fixes.
    const struct {
        int32_t sprite, width, height, xorigin, yorigin, frames;
    } kSprites[] = {{246, 12, 24, 6, 12, 10},     {946, 8, 32, 0, 0, 10},       {285, 24, 24, 0, 0, 5},
                    {800, 26, 14, 0, -3, 85},     {948, 448, 136, 224, 68, 1},  {953, 2016, 612, 1008, 306, 1},
                    {955, 896, 272, 448, 136, 1}};
    for (const auto& want : kSprites) {
        const uint32_t e = sprites[static_cast<size_t>(want.sprite)];
        EXPECT_EQ(file.Text(file.U32(e)), "spr_" + std::to_string(want.sprite));
        EXPECT_EQ(static_cast<int32_t>(file.U32(e + 4)), want.width) << want.sprite;
        EXPECT_EQ(static_cast<int32_t>(file.U32(e + 8)), want.height) << want.sprite;
        EXPECT_EQ(static_cast<int32_t>(file.U32(e + 48)), want.xorigin) << want.sprite;
        EXPECT_EQ(static_cast<int32_t>(file.U32(e + 52)), want.yorigin) << want.sprite;
        EXPECT_EQ(static_cast<int32_t>(file.U32(e + 76)), want.frames) << want.sprite;
    }
    // Every frame is a page entry of its sprite's size inside its page: its
    // pixels there that size too, but for the manual's pictures drawn small
    // (953 to 955), painted at the size they are seen, 448 x 136.
    for (size_t i = 0; i < sprites.size(); ++i) {
        const uint32_t e = sprites[i];
        const bool small = i >= 953 && i <= 955;
        const uint32_t frames = file.U32(e + 76);
        for (uint32_t f = 0; f < frames; ++f) {
            const uint32_t entry = file.U32(e + 80 + 4 * f);
            ASSERT_EQ(entries.count(entry), 1u) << "sprite entry " << e << " frame " << f;
            EXPECT_EQ(file.I16(entry + 12), static_cast<int16_t>(file.U32(e + 4))) << "sprite " << i;
            EXPECT_EQ(file.I16(entry + 14), static_cast<int16_t>(file.U32(e + 8))) << "sprite " << i;
            EXPECT_EQ(file.I16(entry + 4), small ? 448 : static_cast<int16_t>(file.U32(e + 4))) << "sprite " << i;
            EXPECT_EQ(file.I16(entry + 6), small ? 136 : static_cast<int16_t>(file.U32(e + 8))) << "sprite " << i;
            const int16_t page = file.I16(entry + 20);
            ASSERT_GE(page, 0);
            ASSERT_LT(static_cast<size_t>(page), pageSizes.size());
            EXPECT_LE(static_cast<uint32_t>(file.I16(entry) + file.I16(entry + 4)), pageSizes[page].first);
            EXPECT_LE(static_cast<uint32_t>(file.I16(entry + 2) + file.I16(entry + 6)),
                      pageSizes[page].second);
        }
        // One solid mask for all frames, or a precise sprite's one per frame.
        const uint32_t masks = file.U32(e + 80 + 4 * frames);
        EXPECT_EQ(masks, file.U32(e + 44) == 1 ? frames : 1u) << "sprite entry " << e;
    }
}

TEST(GameFileAssets, TheTileSetFontsAndSoundsAreWritten) {
    const FileView file(GameHarness::GameFile());
    const std::vector<uint32_t> backgrounds = file.List("BGND");
    ASSERT_EQ(backgrounds.size(), 1u);
    EXPECT_EQ(file.U32(backgrounds[0] + 24), 32u) << "tile width";
    EXPECT_EQ(file.U32(backgrounds[0] + 28), 32u) << "tile height";
    const std::vector<uint32_t> fonts = file.List("FONT");
    ASSERT_EQ(fonts.size(), 4u);
    for (uint32_t f : fonts) {
        EXPECT_NE(file.U32(f + 28), 0u) << "glyph sheet";
        EXPECT_GT(file.U32(f + 44), 95u) << "glyphs 32 to 126 and those of the texts";
        const uint32_t glyphA = file.U32(f + 48 + 4 * ('A' - 32));
        EXPECT_EQ(file.I16(glyphA), 'A');
    }
    const std::vector<uint32_t> sounds = file.List("SOND");
    const std::vector<uint32_t> audio = file.List("AUDO");
    ASSERT_EQ(sounds.size(), 252u);
    ASSERT_EQ(audio.size(), 252u);
    for (size_t i = 0; i < sounds.size(); ++i) {
        const uint32_t index = file.U32(sounds[i] + 32);
        ASSERT_LT(index, audio.size());
        EXPECT_EQ(std::memcmp(file.At(audio[index] + 4), "RIFF", 4), 0);
        EXPECT_EQ(std::memcmp(file.At(audio[index] + 12), "WAVE", 4), 0);
    }
}

} // namespace
