// Writes seed files for the FONT fuzz target into the given folder: fixture
// data files with a glyph sheet on a PNG page and a font of each entry
// layout (format 16 and 17), made at run time by the fixture builder.
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/ImageEncoders.h"
#include "tools/fixture/FixtureBuilder.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path root(argv[1]);
    std::filesystem::create_directories(root);
    imagetest::PNGSpec png;
    png.width = 16;
    png.height = 8;
    png.rows.resize(16 * 8 * 4);
    for (size_t i = 0; i < png.rows.size(); ++i)
        png.rows[i] = static_cast<uint8_t>((i * 37) & 0xFF);
    for (int32_t format : {16, 17}) {
        kkfixture::Description d;
        d.header.formatVersion = format;
        d.options.present = false;
        d.texturePages = {{imagetest::EncodePNG(png), 0, 0}};
        kkfixture::TexturePageEntry e;
        e.width = e.targetWidth = e.untrimmedWidth = 16;
        e.height = e.targetHeight = e.untrimmedHeight = 8;
        d.texturePageEntries = {e};
        kkfixture::Font f;
        f.name = "fnt_seed";
        f.face = "Seed";
        f.sizeFloat = 11.5f;
        f.rangeHigh = 1 | 3 << 8;
        f.pageEntry = 0;
        f.ascenderOffset = 2;
        f.glyphs = {{32, 0, 0, 0, 0, 3, 0}, {65, 0, 0, 4, 7, 5, 0}, {66, 4, 0, 4, 7, 5, 1}, {97, 8, 0, 3, 7, 4, 0}};
        d.fonts = {f, f};
        d.fonts[1].name = "fnt_seed2";
        d.fonts[1].pageEntry = -1;
        const std::vector<uint8_t> bytes = kkfixture::Build(d);
        const std::string name = (root / ("fonts_v" + std::to_string(format) + ".win")).string();
        if (FILE* out = std::fopen(name.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), out);
            std::fclose(out);
        }
    }
    return 0;
}
