// Writes seed files for the texture-chunk fuzz target into the given
// folder: fixture data files with a PNG page and a RAW page, their entries,
// a texture group and embedded images, made at run time by the fixture
// builder and the tests' PNG encoder.
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/ImageEncoders.h"
#include "tools/fixture/FixtureBuilder.h"

namespace {

void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

kkfixture::TexturePageEntry Entry(int16_t page, int16_t x, int16_t y, int16_t w, int16_t h) {
    kkfixture::TexturePageEntry e;
    e.page = page;
    e.x = x, e.y = y, e.width = w, e.height = h;
    e.xOffset = 1, e.yOffset = 1;
    e.targetWidth = w, e.targetHeight = h;
    e.untrimmedWidth = static_cast<int16_t>(w + 2), e.untrimmedHeight = static_cast<int16_t>(h + 2);
    return e;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path root(argv[1]);
    imagetest::PNGSpec png;
    png.width = png.height = 8;
    png.rows.resize(8 * 8 * 4);
    for (size_t i = 0; i < png.rows.size(); ++i)
        png.rows[i] = static_cast<uint8_t>(i * 7);
    std::vector<uint32_t> texels(4 * 4);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x102030);
    for (int32_t runtime : {1, 2}) {
        kkfixture::Description d;
        d.header.runtimeMajor = runtime;
        d.texturePages = {{imagetest::EncodePNG(png), 0, 0}, {kkfixture::RawPageImage(4, 4, texels), 1, 2}};
        d.texturePageEntries = {Entry(0, 0, 0, 8, 8), Entry(1, 1, 1, 3, 3), Entry(0, 4, 0, 4, 8)};
        d.textureGroups = {{"g", {1, 0}, {0}, {}, {2}, {}}};
        d.embeddedImages = {{"pt_shape", imagetest::EncodePNG(png)}, {"entry", {}, 1}};
        d.options.present = false;
        Write(root / ("pages_v" + std::to_string(runtime) + ".win"), kkfixture::Build(d));
    }
    return 0;
}
