// Drawing of particle systems: each particle as its type's sprite frame,
// its shape's data-file image or its shape's built-in texture, tinted with
// its colour and alpha, rotated and scaled by its orientation and size with
// their wiggles; and the start-up and exit of the particle area.
//
// What must stay true: consecutive additive particles switch the blend mode
// once, and the system's drawing ends with the normal blend mode however
// it ended; a particle that cannot be drawn ends the system's drawing for
// the frame.
#include "Files/Particle/Particle_Effects.h"
#include "Files/Particle/Particle_Shapes.h"
#include "Files/Particle/Particle_System.h"
#include "Files/Particle/Particle_Type.h"

#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_Runner.h"
#include "Files/Graphics/Graphics_TextureDraw.h"
#include "Files/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "Files/Graphics_API/WinMetro/StateManager.h"
#include "Files/Graphics_API/WinMetro/VertexBuilderM.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Manager.h"

#include <cmath>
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

void ParticleDrawBuiltinQuad(GRTexture* texture, float x, float y, float xScale, float yScale, float angle,
                             uint32_t colour, float alpha) {
    const float cx = std::trunc(x), cy = std::trunc(y);
    const float hx = 32.0f * xScale, hy = 32.0f * yScale;
    float corners[4][2] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    if (std::fabs(angle) >= 0.0001f) {
        const float radians = angle * kParticleDrawDegToRad;
        const float c = std::cos(radians), s = std::sin(radians);
        for (auto& k : corners) {
            const float ox = k[0], oy = k[1];
            k[0] = ox * c + oy * s;
            k[1] = -ox * s + oy * c;
        }
    }
    const uint32_t packed = Colour_WithAlphaReal(colour, alpha);
    const float z = GR_GetDrawDepth();
    static constexpr int kOrder[6] = {0, 1, 2, 2, 3, 0};
    static constexpr float kU[4] = {0.0f, 1.0f, 1.0f, 0.0f}, kV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    void* out = VertexBuilder_AllocVerts(pr_trianglelist, texture, 24, 6);
    auto* v = static_cast<unsigned char*>(out);
    for (int i = 0; i < 6; ++i) {
        const int k = kOrder[i];
        const ParticleQuadVertex vertex{kU[k], kV[k], packed, cx + corners[k][0], cy + corners[k][1], z};
        std::memcpy(v + i * sizeof vertex, &vertex, sizeof vertex);
    }
}

// The frame of a sprite particle.
int32_t ParticleSpriteFrame(const Particle& p, const ParticleType& t, int32_t frames) {
    if (!t.animate) return p.subimageOffset;
    if (t.stretch) return p.life > 0 ? p.age * frames / p.life + p.subimageOffset : p.subimageOffset;
    return p.subimageOffset + p.age;
}

// Draws one particle; false when the system's drawing must end.
bool ParticleDrawOne(const Particle& p, const ParticleSystem& s, ParticleShapeLookup& shapes,
                     bool& additive) {
    const ParticleType* t = ParticleType_Get(p.type);
    if (t == nullptr) return true;
    CSprite* sprite = Sprite_Exists(t->sprite) ? Sprite_Get(t->sprite) : nullptr;
    TPageEntry* entry = nullptr;
    GRTexture* builtin = nullptr;
    int32_t frame = 0;
    if (sprite != nullptr) {
        if (sprite->frameCount <= 0) return false;
        frame = ParticleSpriteFrame(p, *t, sprite->frameCount);
    } else {
        if (t->shape < 0 || t->shape >= kParticleShapeCount) return false;
        entry = shapes.Get(t->shape);
        if (entry == nullptr) builtin = ParticleShape_BuiltinTexture(t->shape);
        if (entry == nullptr && builtin == nullptr) return false;
    }
    float angle =
        t->orientationWiggle * Particle_Wave(static_cast<float>((p.age + 2 * p.seed) % 16) * 0.25f) +
        p.orientation;
    if (t->orientationRelative) angle += p.direction;
    const float size =
        t->sizeWiggle * Particle_Wave(static_cast<float>((p.age + p.seed) % 16) * 0.25f) + p.size;
    if (t->additive != additive) {
        GPU_SetBlendMode(t->additive ? 1 : 0);
        additive = t->additive;
    }
    const float x = p.x + s.x, y = p.y + s.y;
    const float xScale = t->xScale * size, yScale = t->yScale * size;
    const auto colour = static_cast<uint32_t>(p.colour);
    if (sprite != nullptr) {
        sprite->DrawExt(static_cast<float>(frame), x, y, xScale, yScale, angle, colour, p.alpha);
    } else if (entry != nullptr) {
        TPE_DrawExt(entry, 32.0f, 32.0f, x, y, xScale, yScale, angle * kParticleDrawDegToRad, colour,
                    p.alpha);
    } else {
        ParticleDrawBuiltinQuad(builtin, x, y, xScale, yScale, angle, colour, p.alpha);
    }
    return true;
}

void ParticleDrawRange(const ParticleSystem& s) {
    ParticleShapeLookup shapes;
    bool additive = false;
    const size_t n = s.particles.size();
    for (size_t k = 0; k < n; ++k) {
        const Particle& p = s.particles[s.oldestFirst ? k : n - 1 - k];
        if (p.life <= 0) break;
        if (!ParticleDrawOne(p, s, shapes, additive)) break;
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
