// Writes seed files for the vector-block fuzz target into the given folder:
// blocks of the old and new formats with solid, gradient and bitmap fills,
// fringes, a clip layer, an embedded palette bitmap and masks, made by the
// fixture builder.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/fixture/FixtureBuilder.h"

namespace {

using Block = kkfixture::VectorBlock;

// Creates the parent folder first, since fopen makes no folders. A file that can't be opened is
// passed over without a message.
void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// Builds a shape item with one group around the given fill. The points are x, y pairs for a 200 by
// 200 square; the triangles 0-1-2 and 0-2-3 share the diagonal from corner 0 to corner 2, and the
// edge pairs run round the outline back to corner 0.
Block::Item Square(int32_t id, const Block::Fill& fill) {
    Block::Item item;
    item.id = id;
    Block::Group g;
    g.fills.push_back(fill);
    g.lines.push_back(0xFF00FF00u);
    Block::SubShape sub;
    sub.points = {0, 0, 200, 0, 200, 200, 0, 200};
    sub.triangles = {0, 1, 2, 0, 2, 3};
    sub.edges = {0, 1, 1, 2, 2, 3, 3, 0};
    sub.fringe = {-20, -20, 20, -20, 20, 20, -20, 20};
    g.shapes.push_back(sub);
    item.groups.push_back(g);
    return item;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path root(argv[1]);
    for (uint32_t version : {4u, 5u, 6u, 8u}) {
        Block b;
        b.version = version;
        if (version == 4) b.jpegTables = {0xFF, 0xD8, 0xFF, 0xDB, 0, 4};
        Block::Item bitmap;
        bitmap.kind = 2;
        // The image fill below refers to this id through its bitmapId, so the two must stay equal.
        bitmap.id = 9;
        bitmap.imageType = 5;
        bitmap.width = bitmap.height = 2;
        bitmap.image = {0, 1, 0, 0, 1, 0, 0, 0};
        bitmap.palette = {255, 0, 0, 255, 0, 0, 255, 255};
        b.items.push_back(bitmap);
        Block::Fill solid;
        solid.colour = 0xFF336699u;
        Block::Fill gradient;
        gradient.kind = 2;
        // Only the version 8 block carries gradient kind 1; the other three use 0.
        gradient.gradientKind = version == 8 ? 1 : 0;
        gradient.entries = {{0, 0xFF0000FFu}, {255, 0xFFFF0000u}};
        gradient.matrix.a = 160.0f;
        Block::Fill image;
        image.kind = 3;
        image.bitmapId = 9;
        image.matrix.a = image.matrix.d = 20.0f;
        b.items.push_back(Square(1, solid));
        b.items.push_back(Square(2, gradient));
        b.items.push_back(Square(3, image));
        b.right = b.bottom = 200.0f;
        Block::Frame f;
        f.objects.resize(4);
        for (int32_t i = 0; i < 4; ++i) {
            // These numbers follow the order of the pushes above: the bitmap is 0 and the squares
            // are 1 to 3. Depths run one higher, from 1 to 4.
            f.objects[static_cast<size_t>(i)].item = i;
            f.objects[static_cast<size_t>(i)].depth = i + 1;
        }
        // The solid square, at depth 2, becomes the clip layer. Its clip depth of 3 is the depth
        // of the gradient square, while the image square lies beyond it at 4.
        f.objects[1].clipDepth = 3;
        b.frames = {f, f};
        b.maskWidth = b.maskHeight = 4;
        b.masks = {{0x83, 0x07, 0x83}};
        Write(root / ("block-v" + std::to_string(version)), kkfixture::VectorBlockBytes(b));
    }
    return 0;
}
