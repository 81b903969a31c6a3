// The particle shape images and their textures. The program draws its own
// images of the shapes at start-up: white texels whose alpha carries the
// shape, so that a particle's colour tints them; noise for the soft shapes
// comes from a fixed hash, so the images are the same on every run.
#include "engine/Particle/Particle_Shapes.h"

#include "engine/Graphics/Graphics_EmbeddedImages.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kShapeSize = 64;
constexpr float kShapePi = 3.1415927f;

const char* const kParticleShapeNames[14] = {
    "pt_shape_pixel",     "pt_shape_disk",  "pt_shape_square", "pt_shape_line",  "pt_shape_star",
    "pt_shape_circle",    "pt_shape_ring",  "pt_shape_sphere", "pt_shape_flare", "pt_shape_spark",
    "pt_shape_explosion", "pt_shape_cloud", "pt_shape_smoke",  "pt_shape_snow"};

std::array<GRTexture*, 14> g_particleShapeTextures{};

float ShapeClamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// A smooth value noise in [0, 1] over a lattice of the given cell size.
float ShapeHash(int x, int y, int salt) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

float ShapeNoise(float x, float y, float cell, int salt) {
    const float fx = x / cell, fy = y / cell;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
    const float sx = tx * tx * (3.0f - 2.0f * tx), sy = ty * ty * (3.0f - 2.0f * ty);
    const float a = ShapeHash(ix, iy, salt), b = ShapeHash(ix + 1, iy, salt);
    const float c = ShapeHash(ix, iy + 1, salt), d = ShapeHash(ix + 1, iy + 1, salt);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Distance of a point from the segment (ax, ay)-(bx, by).
float ShapeSegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = ShapeClamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Coverage of a five-pointed star of outer radius 30 at offset (x, y).
float ShapeStar(float x, float y) {
    const float r = std::hypot(x, y);
    float a = std::atan2(-y, x) - kShapePi / 2.0f;
    const float sector = 2.0f * kShapePi / 5.0f;
    a = std::fmod(std::fabs(a), sector);
    const float t = std::fabs(a - sector / 2.0f) / (sector / 2.0f); // 1 at a point, 0 between
    const float edge = 12.0f + 18.0f * t * t;
    return ShapeClamp01(edge - r);
}

float ShapeAlpha(int32_t shape, float x, float y) {
    const float r = std::hypot(x, y);
    switch (shape) {
    case 0: // pixel
        return std::fabs(x) < 1.0f && std::fabs(y) < 1.0f ? 1.0f : 0.0f;
    case 1: // disk
        return ShapeClamp01(30.0f - r);
    case 2: // square
        return std::fabs(x) < 30.0f && std::fabs(y) < 30.0f ? 1.0f : 0.0f;
    case 3: // line
        return std::fabs(y) < 2.0f && std::fabs(x) < 31.0f ? 1.0f : 0.0f;
    case 4:
        return ShapeStar(x, y);
    case 5: // circle
        return ShapeClamp01(1.5f - std::fabs(r - 28.5f));
    case 6: { // ring
        const float d = (r - 22.0f) / 6.0f;
        return r < 31.0f ? std::exp(-d * d) : 0.0f;
    }
    case 7: { // sphere
        if (r >= 30.0f) return 0.0f;
        const float h = std::hypot(x + 9.0f, y + 9.0f) / 40.0f;
        return ShapeClamp01(1.0f - 0.6f * h) * ShapeClamp01(30.0f - r);
    }
    case 8: { // flare
        const float f = ShapeClamp01(1.0f - r / 31.0f);
        return f * f * f;
    }
    case 9: { // spark
        const float across = std::min(std::fabs(x), std::fabs(y));
        const float along = std::max(std::fabs(x), std::fabs(y));
        const float ray = ShapeClamp01(1.0f - across / 2.0f) * ShapeClamp01(1.0f - along / 31.0f);
        const float core = ShapeClamp01(1.0f - r / 8.0f);
        return std::max(ray, core);
    }
    case 10:
    case 11:
    case 12: { // explosion, cloud, smoke
        const float cell = shape == 10 ? 6.0f : (shape == 11 ? 12.0f : 9.0f);
        const float n = ShapeNoise(x + 32.0f, y + 32.0f, cell, shape);
        const float fall = ShapeClamp01(1.0f - r / 31.0f);
        const float body = shape == 10 ? fall * (0.5f + 0.5f * n) : fall * fall * (0.4f + 0.6f * n);
        return ShapeClamp01(body * (shape == 12 ? 1.2f : 1.6f));
    }
    case 13: { // snow: three crossing bars and a centre
        float d = 1e9f;
        for (int i = 0; i < 3; ++i) {
            const float a = static_cast<float>(i) * kShapePi / 3.0f;
            const float cx = std::cos(a) * 26.0f, cy = std::sin(a) * 26.0f;
            d = std::min(d, ShapeSegmentDistance(x, y, -cx, -cy, cx, cy));
        }
        return std::max(ShapeClamp01(2.5f - d), ShapeClamp01(6.0f - r));
    }
    default:
        return 0.0f;
    }
}

} // namespace

const char* ParticleShape_Name(int32_t shape) {
    return shape >= 0 && shape < 14 ? kParticleShapeNames[shape] : nullptr;
}

std::vector<uint32_t> ParticleShape_BuiltinImage(int32_t shape) {
    std::vector<uint32_t> pixels(static_cast<size_t>(kShapeSize * kShapeSize), 0u);
    for (int py = 0; py < kShapeSize; ++py)
        for (int px = 0; px < kShapeSize; ++px) {
            // Texel centres about the image centre.
            const float x = static_cast<float>(px) + 0.5f - 32.0f, y = static_cast<float>(py) + 0.5f - 32.0f;
            const auto a = static_cast<uint32_t>(std::lround(ShapeClamp01(ShapeAlpha(shape, x, y)) * 255.0f));
            pixels[static_cast<size_t>(py * kShapeSize + px)] = 0xFFFFFFu | (a << 24);
        }
    return pixels;
}

void ParticleShapes_CreateBuiltinTextures() {
    for (int32_t shape = 0; shape < 14; ++shape) {
        if (g_particleShapeTextures[static_cast<size_t>(shape)] != nullptr) continue;
        // Shape i is image i + 1 of the built-in image table.
        g_particleShapeTextures[static_cast<size_t>(shape)] = Texture_CreateFromEmbeddedImage(shape + 1);
    }
}

void ParticleShapes_FreeBuiltinTextures() {
    for (GRTexture*& t : g_particleShapeTextures) {
        if (t != nullptr) Texture_Destroy(t);
        t = nullptr;
    }
}

GRTexture* ParticleShape_BuiltinTexture(int32_t shape) {
    return shape >= 0 && shape < 14 ? g_particleShapeTextures[static_cast<size_t>(shape)] : nullptr;
}

TPageEntry* ParticleShape_DataFileEntry(int32_t shape) {
    const EmbeddedImage* image = Texture_FindEmbeddedImage(ParticleShape_Name(shape), true);
    return image != nullptr ? Texture_EmbeddedImageEntry(*image) : nullptr;
}
