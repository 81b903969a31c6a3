// Writes seed images for the decoders' fuzz targets into the given folder
// (png/, jpeg/ and gif/ beneath it), made by the tests' own encoders at
// run time so no image is kept in the repository.
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/ImageEncoders.h"

namespace {

// Missing folders are created first, since fopen does not make them; a file that cannot be opened
// is skipped and the run goes on.
void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path root(argv[1]);
    using namespace imagetest;
    PNGSpec rgba;
    rgba.width = 4, rgba.height = 3;
    // 4 x 3 pixels at 4 bytes each make the 48 bytes.
    rgba.rows.assign(48, 0);
    for (size_t i = 0; i < rgba.rows.size(); ++i)
        rgba.rows[i] = static_cast<uint8_t>(i * 13);
    Write(root / "png" / "rgba.png", EncodePNG(rgba));
    PNGSpec palette;
    palette.width = 3, palette.height = 1, palette.colourType = 3;
    palette.rows = {0, 1, 2};
    palette.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255};
    // Entries past the end of tRNS are opaque, so the three pixels come out clear, half clear and
    // solid.
    palette.trns = {0, 128};
    // At 3 x 1, Adam7 passes 1, 4 and 6 hold one pixel each and the other four are empty.
    palette.interlaced = true;
    Write(root / "png" / "palette.png", EncodePNG(palette));
    PNGSpec grey;
    grey.width = 5, grey.height = 2, grey.colourType = 0, grey.bitDepth = 16;
    // 5 x 2 samples of two bytes each: 20 bytes, every sample 0x7F7F.
    grey.rows.assign(20, 0x7F);
    Write(root / "png" / "grey16.png", EncodePNG(grey));
    std::vector<uint8_t> samples(16 * 8 * 3);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<uint8_t>(i * 5);
    Write(root / "jpeg" / "rgb.jpg", EncodeJPEG(16, 8, 3, samples));
    Write(root / "jpeg" / "grey.jpg", EncodeJPEG(8, 8, 1, std::vector<uint8_t>(64, 90)));
    GIFSpec gif;
    // Left 1 plus width 3 just reaches the screen width of 4.
    gif.screenWidth = 4, gif.screenHeight = 2, gif.width = 3, gif.height = 2, gif.left = 1;
    gif.globalPalette = {0, 0, 0, 255, 255, 255};
    // Indices 2 and 3 need these four colours; the global palette has two.
    gif.localPalette = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    gif.indices = {0, 1, 2, 3, 2, 1};
    gif.transparent = 2;
    gif.frames = 2;
    Write(root / "gif" / "two_frames.gif", EncodeGIF(gif));
    return 0;
}
