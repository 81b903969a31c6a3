// The data of a vector sprite: tessellated shapes with their fills, bitmap
// items, and a timeline whose frames place shape instances by depth.
//
// Shapes arrive as triangles in twips (1/20 pixel); the frame transform
// scales them into pixels. Colours are 32-bit words with red in bits 0-7
// and alpha in bits 24-31, like every vertex colour of this runner; an
// object's colour multipliers and add terms are listed red, green, blue,
// alpha.
//
// What must stay true: every index a shape, object or fill holds was checked
// against the array it names when the block was read, so drawing never
// checks again; textures made for fills and bitmaps are freed with the data.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The per-sub-shape vertex limit of the point tables.
constexpr size_t kVectorMaxPoints = 65536;
// The largest mask (width x height bytes) a block may declare.
constexpr int64_t kVectorMaxMaskBytes = int64_t{1} << 26;
// How many masks draw_shape remembers.
constexpr size_t kVectorShapeMasks = 256;

// x' = a x + c y + tx, y' = b x + d y + ty.
struct VectorMatrix {
    float a = 1.0f, c = 0.0f, tx = 0.0f, b = 0.0f, d = 1.0f, ty = 0.0f;
    // this after `first`: applies `first`, then this.
    VectorMatrix After(const VectorMatrix& first) const;
    float X(float x, float y) const { return a * x + c * y + tx; }
    float Y(float x, float y) const { return b * x + d * y + ty; }
};

struct VectorFill {
    int32_t kind = 0; // 1 solid, 2 gradient, 3 bitmap
    uint32_t colour = 0;
    // Gradient.
    int32_t gradientKind = 0; // 0 linear, 1 radial
    int32_t pageEntry = -1;
    std::vector<std::pair<int32_t, uint32_t>> entries; // {ratio, colour}
    int texture = -1;
    // Bitmap.
    int32_t repeat = 0;
    int32_t bitmapId = 0;
    int32_t bitmapIndex = -1;
    VectorMatrix matrix;
};

struct VectorSubShape {
    int32_t fill = -1;
    std::vector<float> points;     // x, y pairs
    std::vector<uint16_t> triangles; // three indices each
    std::vector<uint16_t> edges;   // fringe edges, two indices each
    std::vector<float> fringe;     // fringe offsets, x, y pairs
    size_t PointCount() const { return points.size() / 2; }
};

struct VectorStyleGroup {
    std::vector<VectorFill> fills;
    std::vector<uint32_t> lines;
    std::vector<VectorSubShape> shapes;
};

struct VectorItem {
    int32_t kind = 0; // 1 shape, 2 bitmap, 0 anything else
    int32_t id = 0;
    std::array<int32_t, 4> bounds{};
    std::vector<VectorStyleGroup> groups;
    // Bitmap.
    int32_t imageType = 0;
    int32_t bitmapWidth = 0, bitmapHeight = 0;
    int32_t pageEntry = -1;
    int texture = -1;
    int32_t textureWidth = 0, textureHeight = 0;
};

struct VectorObject {
    int32_t item = 0;
    int32_t second = 0;
    int32_t depth = 0;
    int32_t clipDepth = 0;
    std::array<int32_t, 4> multiply{256, 256, 256, 256};
    std::array<int32_t, 4> add{};
    std::array<float, 4> bounds{}; // left, right, top, bottom (pixels)
    // Translation kept in twips, like the shapes: the frame transform
    // scales the object's placement into pixels with the shape, and a
    // translation made pixels first would be scaled twice.
    VectorMatrix matrix;
};

struct VectorFrame {
    std::array<float, 4> bounds{}; // left, right, top, bottom (pixels)
    std::vector<VectorObject> objects;
};

struct CVectorData {
    CVectorData() = default;
    ~CVectorData();
    CVectorData(const CVectorData&) = delete;
    CVectorData& operator=(const CVectorData&) = delete;

    uint32_t version = 4;
    std::vector<uint8_t> jpegTables;
    std::vector<VectorItem> items;
    uint32_t timelineHeader = 0;
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    int32_t maskWidth = 0, maskHeight = 0;
    std::vector<VectorFrame> frames;
    std::vector<std::vector<uint8_t>> masks; // run bytes per mask
};

// Reads a whole vector block; false with `error` set when it is damaged
// (nothing partial is handed back). Gradient textures and embedded bitmaps
// are made by the caller.
bool Vector_ReadBlock(const uint8_t* data, size_t size, CVectorData& out, std::string& error);

// Colour of a gradient at a position 0..255 (0 without entries).
uint32_t Vector_GradientColour(const VectorFill& fill, int32_t position);
// The texels of a fill's gradient texture (256 x 1 linear, 64 x 64 radial;
// empty for other kinds), red in bits 0-7.
std::vector<uint32_t> Vector_GradientTexels(const VectorFill& fill, int32_t* width, int32_t* height);
// The pixels of an embedded bitmap item (red in bits 0-7), or empty when
// the image type carries none or does not decode.
std::vector<uint32_t> Vector_DecodeBitmap(int32_t type, const uint8_t* image, size_t imageBytes,
                                          const uint8_t* alpha, size_t alphaBytes, const uint8_t* palette,
                                          size_t paletteBytes, const std::vector<uint8_t>& jpegTables,
                                          int32_t* width, int32_t* height);

// What drawing did at one step, for tests of the clip-layer order: the
// stencil states in force when an object (or a mask being undone) is drawn.
struct VectorDrawStep {
    enum Kind { OBJECT, MASK, UNMASK } kind = OBJECT;
    int32_t depth = 0;
    uint32_t stencilEnable = 0, stencilFunc = 0, stencilPass = 0, stencilRef = 0, colourWrite = 0;
    bool antiAlias = false;
};
using VectorDrawObserver = void (*)(const VectorDrawStep& step, void* user);
void Vector_SetDrawObserver(VectorDrawObserver observer, void* user);
