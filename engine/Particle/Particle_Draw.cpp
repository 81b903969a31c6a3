// Drawing of particle systems: each particle as its type's sprite frame,
// its shape's data-file image or its shape's built-in texture, tinted with
// its colour and alpha, rotated and scaled by its orientation and size with
// their wiggles; and the start-up and exit of the particle area.
//
// What must stay true: consecutive additive particles switch the blend mode
// once, and the system's drawing ends with the normal blend mode however
// it ended; a particle that cannot be drawn ends the system's drawing for
// the frame. Runs of particles of one type drawn with a built-in texture
// put their quads into the batch in one pass, in drawing order, as the
// same vertices one quad at a time would be; where no particle of the run
// is turned the quads are handed over as the rectangles those vertices
// make.
#include "engine/Particle/Particle_Effects.h"
#include "engine/Particle/Particle_Shapes.h"
#include "engine/Particle/Particle_System.h"
#include "engine/Particle/Particle_Type.h"

#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Runner.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Manager.h"

#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

constexpr float kParticleDrawDegToRad = 0.017453292f;
constexpr float kParticleDepthNone = -1e9f;

struct ParticleQuadVertex {
    float u, v;
    uint32_t colour;
    float x, y, z;
};
static_assert(sizeof(ParticleQuadVertex) == 24, "the textured vertex is 24 bytes");

// The data-file shape images, looked up once per system drawing.
struct ParticleShapeLookup {
    TPageEntry* entry[kParticleShapeCount] = {};
    bool looked[kParticleShapeCount] = {};
    TPageEntry* Get(int32_t shape) {
        if (!looked[shape]) {
            entry[shape] = ParticleShape_DataFileEntry(shape);
            looked[shape] = true;
        }
        return entry[shape];
    }
};

// Whether a built-in texture's quad at this angle is drawn unturned.
bool ParticleUnturned(float angle) {
    return !(std::fabs(angle) >= 0.0001f);
}

// The six vertices of a built-in texture's quad around (x, y): top-left,
// top-right, bottom-right, bottom-right, bottom-left, top-left.
void ParticleBuiltinQuad(unsigned char* out, float x, float y, float xScale, float yScale, float angle,
                         uint32_t colour, float alpha, float z) {
    const float cx = std::trunc(x), cy = std::trunc(y);
    const float hx = 32.0f * xScale, hy = 32.0f * yScale;
    float corners[4][2] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    if (!ParticleUnturned(angle)) {
        const float radians = angle * kParticleDrawDegToRad;
        const float c = std::cos(radians), s = std::sin(radians);
        for (auto& k : corners) {
            const float ox = k[0], oy = k[1];
            k[0] = ox * c + oy * s;
            k[1] = -ox * s + oy * c;
        }
    }
    const uint32_t packed = Colour_WithAlphaReal(colour, alpha);
    static constexpr int kOrder[6] = {0, 1, 2, 2, 3, 0};
    static constexpr float kU[4] = {0.0f, 1.0f, 1.0f, 0.0f}, kV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    // Field by field into the batch: a vertex assembled on the stack and
    // copied whole makes the copy wait for the narrower stores before it.
    for (int i = 0; i < 6; ++i, out += sizeof(ParticleQuadVertex)) {
        const int k = kOrder[i];
        const float x = cx + corners[k][0], y = cy + corners[k][1];
        std::memcpy(out + offsetof(ParticleQuadVertex, u), &kU[k], 4);
        std::memcpy(out + offsetof(ParticleQuadVertex, v), &kV[k], 4);
        std::memcpy(out + offsetof(ParticleQuadVertex, colour), &packed, 4);
        std::memcpy(out + offsetof(ParticleQuadVertex, x), &x, 4);
        std::memcpy(out + offsetof(ParticleQuadVertex, y), &y, 4);
        std::memcpy(out + offsetof(ParticleQuadVertex, z), &z, 4);
    }
}

// A built-in texture's unturned quad around (x, y): the rectangle of the
// vertices ParticleBuiltinQuad makes for it, in its packed colour.
void ParticleBuiltinRect(GfxRectangle& out, float x, float y, float xScale, float yScale, uint32_t packed,
                         float z) {
    const float cx = std::trunc(x), cy = std::trunc(y);
    const float hx = 32.0f * xScale, hy = 32.0f * yScale;
    out.x0 = cx + (-hx), out.y0 = cy + (-hy);
    out.x1 = cx + hx, out.y1 = cy + hy;
    out.z = z;
    out.u0 = 0.0f, out.v0 = 0.0f, out.u1 = 1.0f, out.v1 = 1.0f;
    out.colour = packed;
}

// The frame of a sprite particle.
int32_t ParticleSpriteFrame(const Particle& p, const ParticleType& t, int32_t frames) {
    if (!t.animate) return p.subimageOffset;
    if (t.stretch) return p.life > 0 ? p.age * frames / p.life + p.subimageOffset : p.subimageOffset;
    return p.subimageOffset + p.age;
}

// How a particle is drawn: its type, and its sprite and frame, its
// shape's data-file image or its shape's built-in texture.
struct ParticleLook {
    const ParticleType* type = nullptr;
    CSprite* sprite = nullptr;
    int32_t frame = 0;
    TPageEntry* entry = nullptr;
    GRTexture* builtin = nullptr;
};

enum class ParticleResolve { Draw, Skip, End };

ParticleResolve ParticleResolveLook(const Particle& p, ParticleShapeLookup& shapes, ParticleLook& look) {
    look.type = ParticleType_Get(p.type);
    if (look.type == nullptr) return ParticleResolve::Skip;
    const ParticleType& t = *look.type;
    look.sprite = Sprite_Exists(t.sprite) ? Sprite_Get(t.sprite) : nullptr;
    if (look.sprite != nullptr) {
        if (look.sprite->frameCount <= 0) return ParticleResolve::End;
        look.frame = ParticleSpriteFrame(p, t, look.sprite->frameCount);
        return ParticleResolve::Draw;
    }
    if (t.shape < 0 || t.shape >= kParticleShapeCount) return ParticleResolve::End;
    look.entry = shapes.Get(t.shape);
    if (look.entry == nullptr) look.builtin = ParticleShape_BuiltinTexture(t.shape);
    return look.entry == nullptr && look.builtin == nullptr ? ParticleResolve::End : ParticleResolve::Draw;
}

// Angle and size factor of a particle, with their wiggles.
struct ParticlePose {
    float angle, size;
};

float ParticleAngleOf(const Particle& p, const ParticleType& t) {
    float angle =
        t.orientationWiggle * Particle_Wave(static_cast<float>((p.age + 2 * p.seed) % 16) * 0.25f) + p.orientation;
    if (t.orientationRelative) angle += p.direction;
    return angle;
}

float ParticleSizeOf(const Particle& p, const ParticleType& t) {
    // Without a wiggle the sum adds a zero, which leaves any size but zero
    // exactly as it is.
    if (t.sizeWiggle == 0.0f && p.size != 0.0f) return p.size;
    return t.sizeWiggle * Particle_Wave(static_cast<float>((p.age + p.seed) % 16) * 0.25f) + p.size;
}

// Whether the particle's quad is drawn unturned: a type without an
// orientation wiggle that does not follow the direction turns its
// particles by their orientation alone (plus a zero, the same turn).
bool ParticleUnturnedOf(const Particle& p, const ParticleType& t) {
    if (t.orientationWiggle == 0.0f && !t.orientationRelative) return ParticleUnturned(p.orientation);
    return ParticleUnturned(ParticleAngleOf(p, t));
}

ParticlePose ParticlePoseOf(const Particle& p, const ParticleType& t) {
    return {ParticleAngleOf(p, t), ParticleSizeOf(p, t)};
}

void ParticleSetBlend(const ParticleType& t, bool& additive) {
    if (t.additive != additive) {
        GPU_SetBlendMode(t.additive ? 1 : 0);
        additive = t.additive;
    }
}

// Draws one particle through the sprite or texture-page drawing.
void ParticleDrawOne(const Particle& p, const ParticleSystem& s, const ParticleLook& look, bool& additive) {
    const ParticleType& t = *look.type;
    const ParticlePose pose = ParticlePoseOf(p, t);
    ParticleSetBlend(t, additive);
    const float x = p.x + s.x, y = p.y + s.y;
    const float xScale = t.xScale * pose.size, yScale = t.yScale * pose.size;
    const auto colour = static_cast<uint32_t>(p.colour);
    if (look.sprite != nullptr)
        look.sprite->DrawExt(static_cast<float>(look.frame), x, y, xScale, yScale, pose.angle, colour, p.alpha);
    else
        TPE_DrawExt(look.entry, 32.0f, 32.0f, x, y, xScale, yScale, pose.angle * kParticleDrawDegToRad, colour,
                    p.alpha);
}

// The most particles whose quads are put in the batch at once.
constexpr size_t kParticleRunQuads = 4096;

// Draws the run of particles from `first` of the same type drawn with a
// built-in texture: their quads are written in one pass into one block of
// the batch. Answers where the run ended.
size_t ParticleDrawBuiltinRun(const ParticleSystem& s, size_t first, const ParticleLook& look, bool& additive) {
    const size_t n = s.particles.size();
    auto at = [&](size_t k) -> const Particle& { return s.particles[s.oldestFirst ? k : n - 1 - k]; };
    const int32_t type = at(first).type;
    size_t end = first + 1;
    while (end < n && end - first < kParticleRunQuads && at(end).life > 0 && at(end).type == type)
        ++end;
    const ParticleType& t = *look.type;
    ParticleSetBlend(t, additive);
    const float z = GR_GetDrawDepth();
    bool unturned = true;
    for (size_t k = first; k < end && unturned; ++k)
        unturned = ParticleUnturnedOf(at(k), t);
    if (unturned) {
        GfxRectangle* rect = VertexBuilder_AllocRects(look.builtin, static_cast<int>(end - first));
        // Neighbours of one step share their colour and alpha: the packed
        // colour is made again only where they change.
        int32_t lastColour = at(first).colour;
        float lastAlpha = at(first).alpha;
        uint32_t packed = Colour_WithAlphaReal(static_cast<uint32_t>(lastColour), lastAlpha);
        for (size_t k = first; k < end; ++k, ++rect) {
            const Particle& p = at(k);
            if (p.colour != lastColour || std::memcmp(&p.alpha, &lastAlpha, sizeof(float)) != 0) {
                lastColour = p.colour, lastAlpha = p.alpha;
                packed = Colour_WithAlphaReal(static_cast<uint32_t>(lastColour), lastAlpha);
            }
            const float size = ParticleSizeOf(p, t);
            ParticleBuiltinRect(*rect, p.x + s.x, p.y + s.y, t.xScale * size, t.yScale * size, packed, z);
        }
        return end;
    }
    auto* out = static_cast<unsigned char*>(
        VertexBuilder_AllocVerts(pr_trianglelist, look.builtin, 24, static_cast<int>(6 * (end - first))));
    for (size_t k = first; k < end; ++k, out += 6 * sizeof(ParticleQuadVertex)) {
        const Particle& p = at(k);
        const ParticlePose pose = ParticlePoseOf(p, t);
        ParticleBuiltinQuad(out, p.x + s.x, p.y + s.y, t.xScale * pose.size, t.yScale * pose.size, pose.angle,
                            static_cast<uint32_t>(p.colour), p.alpha, z);
    }
    return end;
}

void ParticleDrawRange(const ParticleSystem& s) {
    ParticleShapeLookup shapes;
    bool additive = false;
    const size_t n = s.particles.size();
    size_t k = 0;
    while (k < n) {
        const Particle& p = s.particles[s.oldestFirst ? k : n - 1 - k];
        if (p.life <= 0) break;
        ParticleLook look;
        const ParticleResolve how = ParticleResolveLook(p, shapes, look);
        if (how == ParticleResolve::End) break;
        if (how == ParticleResolve::Skip) {
            ++k;
        } else if (look.builtin != nullptr) {
            k = ParticleDrawBuiltinRun(s, k, look, additive);
        } else {
            ParticleDrawOne(p, s, look, additive);
            ++k;
        }
    }
    GPU_SetBlendMode(0);
}

} // namespace

void ParticleSystem_Draw(int32_t index) {
    if (const ParticleSystem* s = ParticleSystem_Get(index)) ParticleDrawRange(*s);
}

void ParticleSystem_DrawIfAutomatic(int32_t index) {
    const ParticleSystem* s = ParticleSystem_Get(index);
    if (s != nullptr && s->automaticDraw) ParticleDrawRange(*s);
}

float ParticleSystem_MaxDepth() {
    float best = kParticleDepthNone;
    for (int32_t i = 0; i < ParticleSystem_TableLength(); ++i) {
        const ParticleSystem* s = ParticleSystem_Get(i);
        if (s != nullptr && s->automaticDraw && s->depth > best) best = s->depth;
    }
    return best;
}

float ParticleSystem_NextDepthBelow(float depth) {
    float best = kParticleDepthNone;
    for (int32_t i = 0; i < ParticleSystem_TableLength(); ++i) {
        const ParticleSystem* s = ParticleSystem_Get(i);
        if (s != nullptr && s->automaticDraw && s->depth < depth && s->depth > best) best = s->depth;
    }
    return best;
}

void ParticleSystem_DrawAtDepth(float depth) {
    for (int32_t i = 0; i < ParticleSystem_TableLength(); ++i) {
        const ParticleSystem* s = ParticleSystem_Get(i);
        if (s != nullptr && s->automaticDraw && std::fabs(s->depth - depth) < 0.01f) ParticleDrawRange(*s);
    }
}

void Particles_Shutdown() {
    ParticleSystem_DestroyAll();
    ParticleType_DestroyAll();
    Effect_Reset();
    ParticleShapes_FreeBuiltinTextures();
}

// --- the runner shell's calls --------------------------------------------------------------

void Particles_Init() {
    Particles_Reset();
    Particles_InstallHooks();
}

void Particles_CreateTextures() {
    ParticleShapes_CreateBuiltinTextures();
}
