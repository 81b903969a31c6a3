// Drawing the world's particles with a sprite frame: one quad of two
// triangles a particle, straight into the vertex batch.
#include <algorithm>
#include <cmath>

#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Physics/PhysicsParticles.h"
#include "engine/Physics/PhysicsWorld_Class.h"
#include "engine/Sprite/Sprite_Manager.h"

namespace {

// Draws a world's particles as textured quads. Both public draws fill one spec and run the same
// loop, which finds the frame and its page, picks the particles by flags and category and writes
// four corners for those that pass. Positions are divided by the world's scale, so the simulation
// stays in metres while the quads are in pixels. The plain draw takes the particle's own colour;
// the extended one gives the whole batch one colour and alpha.
struct DrawSpec {
    uint32_t flags;
    int32_t category;
    int32_t sprite;
    int32_t frame;
    bool extended;
    float xscale = 1.0f, yscale = 1.0f, angle = 0.0f;
    uint32_t colour = 0xFFFFFF;
    float alpha = 1.0f;
};

void DrawParticleQuads(CRoomPhysicsWorld* w, const DrawSpec& d) {
    SpriteFrameInfo info;
    if (Sprite_Get(d.sprite) == nullptr || !Sprite_GetFrameInfo(d.sprite, d.frame, &info) || info.entry == nullptr)
        return;
    TPageEntry* e = info.entry;
    TextureEntry* t = Texture_GetEntry(e->texture);
    if (t == nullptr || t->object == nullptr) return;
    CPhysicsParticles& ps = w->Particles();
    const float s = w->pixels_to_metres;
    // A quad is the frame's drawn (crop) size, as a sprite's draw makes it;
    // the rectangle on the page, smaller or larger when the frame is stored
    // scaled, gives only the texture coordinates.
    const float cw = e->targetWidth != 0 ? e->targetWidth : 1, ch = e->targetHeight != 0 ? e->targetHeight : 1;
    const float u0 = e->x * t->recipWidth, v0 = e->y * t->recipHeight;
    const float u1 = (e->x + e->width) * t->recipWidth, v1 = (e->y + e->height) * t->recipHeight;
    // An angle under 0.001 radians, about 0.06 degrees, skips the turn, and so does one that is no
    // number, since the comparison is then false.
    const float a = d.angle * kPhysicsPi / 180.0f;
    const bool turn = std::fabs(a) >= 0.001f;
    const float sn = std::sin(a), cs = std::cos(a);
    float alpha = d.alpha * 255.0f;
    // An alpha that is no number or infinite becomes 0, so the cast to an integer below stays in
    // range; 0.5 gives 127.5, stored as 127.
    alpha = std::isfinite(alpha) ? std::min(255.0f, std::max(0.0f, alpha)) : 0.0f;
    const uint32_t extColour = (d.colour & 0xFFFFFFu) | (uint32_t(alpha) << 24);
    for (int32_t i = 0; i < ps.Count(); ++i) {
        const PhysicsParticle& p = *ps.Get(i);
        // A particle with no flags (water) passes whatever mask is asked for; the others need one
        // bit in common with it.
        if (p.flags != 0 && (p.flags & d.flags) == 0) continue;
        // Category 0 in the spec takes particles of every category.
        if (d.category != 0 && d.category != p.category) continue;
        const float px = p.position.x / s, py = p.position.y / s;
        float left, top, right, bottom;
        uint32_t c;
        if (!d.extended) {
            left = e->xOffset - info.xorigin;
            top = e->yOffset - info.yorigin;
            right = left + cw;
            bottom = top + ch;
            c = uint32_t(p.colour[0]) | (uint32_t(p.colour[1]) << 8) | (uint32_t(p.colour[2]) << 16) |
                (uint32_t(p.colour[3]) << 24);
        } else {
            // With an origin of 16, an offset of 4, a width of 8 and a scale of 2, the quad runs
            // from -24 to -8.
            left = -(info.xorigin - e->xOffset) * d.xscale;
            right = left + cw * d.xscale;
            top = -(info.yorigin - e->yOffset) * d.yscale;
            bottom = top + ch * d.yscale;
            c = extColour;
        }
        auto corner = [&](float dx, float dy, float out[2]) {
            if (turn) {
                // At 90 degrees the corner (10, 0) goes to (0, -10): counterclockwise where y
                // grows downwards.
                const float rx = dx * cs + dy * sn, ry = -dx * sn + dy * cs;
                dx = rx, dy = ry;
            }
            out[0] = px + dx;
            out[1] = py + dy;
        };
        float tl[2], tr[2], br[2], bl[2];
        corner(left, top, tl);
        corner(right, top, tr);
        corner(right, bottom, br);
        corner(left, bottom, bl);
        Texture_WriteQuad(t->object, tl, tr, br, bl, u0, v0, u1, v1, c, c, c, c);
    }
}

} // namespace

void CRoomPhysicsWorld::DrawParticles(uint32_t flags, int32_t category, int32_t sprite, int32_t frame) {
    DrawParticleQuads(this, DrawSpec{flags, category, sprite, frame, false});
}

void CRoomPhysicsWorld::DrawParticlesExt(uint32_t flags, int32_t category, int32_t sprite, int32_t frame,
                                         float xscale, float yscale, float angle, uint32_t colour, float alpha) {
    DrawSpec d{flags, category, sprite, frame, true};
    d.xscale = xscale;
    d.yscale = yscale;
    d.angle = angle;
    d.colour = colour;
    d.alpha = alpha;
    DrawParticleQuads(this, d);
}
