// Skeleton drawing: a posed skeleton's attachments as textured triangles in
// the vertex batch, the bounds as lines, and the entry points that pose a
// skeleton (the instance's own or a temporary) before drawing it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Shapes.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/SkeletonAnimation_Class.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/ShaderM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Support/Support_DS_List.h"
#include "engine/Function/Function_DS_Registry.h"

namespace {

// Skeleton_Render reads this before, during and after its slot loop. Change it only between draws:
// switched on halfway through one, the final restore would write the zeros that saved started
// with.
bool g_skeletonBlendModes = false;
// The tint-black cache: the shader seen last, its tint uniform (-1 none)
// and the value written to it; a new shader forces the next write.
const ShaderRecord* g_skeletonTintShader = nullptr;
int32_t g_skeletonTintUniform = -1;
float g_skeletonTintValue[4] = {};
bool g_skeletonTintForce = true;
// World vertices of the attachment being drawn; grows, never shrinks.
std::vector<float> g_skeletonScratch;
// The clipper (one draw at a time, on the main thread) and its output.
skel::SkeletonClipping g_skeletonClipper;
// SkeletonClippedTriangles hands these to the clipper as output on each clipped draw. Their
// contents matter only until SkeletonTriangles has copied them into the batch, so one set serves
// all attachments.
std::vector<float> g_skeletonClipVertices, g_skeletonClipUVs;
std::vector<uint16_t> g_skeletonClipIndices;

// The field order is the vertex layout that goes into the batch: texture position, packed colour,
// then position with depth. It adds up to 8 + 4 + 12 = 24 bytes.
struct SkeletonVertex {
    float u, v;
    uint32_t colour;
    float x, y, z;
};
// The same 24 is passed as a plain number to VertexBuilder_AllocVerts in SkeletonTriangles and
// Skeleton_DrawBounds, so a new field means changing those calls too.
static_assert(sizeof(SkeletonVertex) == 24, "the textured vertex is 24 bytes");

// Doubles from 64 until the request fits, so 100 floats give a buffer of 128. A later call that
// grows the buffer may move it, so a returned pointer must not be kept past the next call.
float* SkeletonScratch(size_t floats) {
    if (g_skeletonScratch.size() < floats) {
        size_t size = 64;
        while (size < floats)
            size *= 2;
        g_skeletonScratch.resize(size);
    }
    return g_skeletonScratch.data();
}

// Truncates instead of rounding: 0.5 becomes 127 and 1.0 becomes 255. The input is expected in 0
// to 1, because the mask keeps just the low byte and does not clamp: 1.1 gives 280, which is
// stored as 24.
uint32_t SkeletonChannel(float v) {
    return static_cast<uint32_t>(static_cast<int32_t>(v * 255.0f)) & 0xFFu;
}

// Expands the indices into a plain vertex list, one vertex per index, so a quad with six indices
// takes six vertices and shared corners are written twice. world and uvs are both flat x, y pairs
// addressed by the same index.
void SkeletonTriangles(int32_t texture, const float* world, const float* uvs, const uint16_t* indices,
                       size_t count, uint32_t colour) {
    GRTexture* t = Texture_GetTexture(texture);
    // The count is also 0 when the clipper has cut an attachment away entirely, and then no
    // vertices are asked for.
    if (t == nullptr || count == 0) return;
    auto* v = static_cast<SkeletonVertex*>(VertexBuilder_AllocVerts(4, t, 24, static_cast<int>(count)));
    if (v == nullptr) return;
    // One depth is read for the whole attachment, so all its vertices lie in the same plane.
    const float z = GR_GetDrawDepth();
    for (size_t i = 0; i < count; ++i) {
        const size_t k = indices[i];
        const SkeletonVertex out{uvs[k * 2], uvs[k * 2 + 1], colour, world[k * 2], world[k * 2 + 1], z};
        std::memcpy(v + i, &out, sizeof out);
    }
}

// A temporary record on the sprite with the named animation (or the
// first) and the named skin (or the default).
std::unique_ptr<CSkeletonInstance> SkeletonTemporary(const CSkeletonSprite* sprite, const char* animation,
                                                     const char* skin) {
    // The result may hold no skeleton; the callers test GetSkeleton before they pose or draw it.
    auto temp = std::make_unique<CSkeletonInstance>(sprite);
    if (animation != nullptr) temp->SetAnimation(animation);
    temp->SetSkin(skin);
    return temp;
}

// The triangles, through the clipper while it clips.
void SkeletonClippedTriangles(int32_t texture, const float* world, const float* uvs, const uint16_t* indices,
                              size_t count, uint32_t colour) {
    if (!g_skeletonClipper.IsClipping()) {
        SkeletonTriangles(texture, world, uvs, indices, count, colour);
        return;
    }
    // The clipper may add and drop vertices, so the clipped call must use the new positions,
    // texture positions and indices together, with the new index count instead of the count passed
    // in.
    g_skeletonClipper.ClipTriangles(world, uvs, indices, count, g_skeletonClipVertices, g_skeletonClipUVs,
                                    g_skeletonClipIndices);
    SkeletonTriangles(texture, g_skeletonClipVertices.data(), g_skeletonClipUVs.data(), g_skeletonClipIndices.data(),
                      g_skeletonClipIndices.size(), colour);
}

} // namespace

void Skeleton_EnableBlendModes(bool on) {
    g_skeletonBlendModes = on;
}
bool Skeleton_BlendModesEnabled() {
    return g_skeletonBlendModes;
}

// Modes 1, 2 and 3 have their own pair and any other value, 0 included, falls back to the default
// pair. Skeleton_Render uses the pair for colour and alpha alike.
void Skeleton_BlendFactors(int32_t mode, uint32_t* source, uint32_t* destination) {
    switch (mode) {
    case 1:
        *source = 5, *destination = 2;
        break;
    case 2:
        *source = 9, *destination = 6;
        break;
    case 3:
        *source = 2, *destination = 4;
        break;
    default:
        *source = 5, *destination = 6;
        break;
    }
}

// Draws the skeleton in the pose it already has, so the caller must have updated it first. The
// red, green and blue of colour and the separate alpha scale each slot; the top byte of colour is
// not read.
void Skeleton_Render(const skel::Skeleton& skeleton, uint32_t colour, float alpha) {
    uint32_t saved[4] = {};
    // saved is filled and written back by position in this list, so both loops depend on the same
    // order.
    const int states[4] = {RS_SRC_BLEND, RS_DEST_BLEND, RS_SRC_BLEND_ALPHA, RS_DEST_BLEND_ALPHA};
    if (g_skeletonBlendModes)
        for (int i = 0; i < 4; ++i)
            saved[i] = StateManager::GetRenderState(states[i]);
    // Red sits in the lowest byte, the same order in which packed is put together below. A colour
    // of 0x0000FF therefore gives r = 1 and g = b = 0.
    const float r = static_cast<float>(colour & 0xFF) / 255.0f;
    const float g = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    const float b = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    // Splits the four corners of a region into the triangles 0-1-2 and 2-3-0, which share the
    // diagonal from 0 to 2.
    static const uint16_t kQuadIndices[6] = {0, 1, 2, 2, 3, 0};
    const ShaderRecord* shader = Shader_Current();
    // The uniform is looked up by name only when the shader differs from the last draw's. The
    // write is then forced, because the cached tint describes what the previous shader was given,
    // not this one.
    if (shader != g_skeletonTintShader) {
        g_skeletonTintShader = shader;
        g_skeletonTintUniform = shader != nullptr ? Shader_FindUniform(shader, "bx_SpineTintBlackColour") : -1;
        g_skeletonTintForce = true;
    }
    // The order is a list of slot indices, separate from the order of the slots array. Slots drawn
    // later cover earlier ones, and clips start and end along this order.
    for (const int32_t slotIndex : skeleton.drawOrder) {
        const skel::Slot& slot = skeleton.slots[static_cast<size_t>(slotIndex)];
        const skel::Attachment* a = slot.attachment;
        if (a == nullptr) {
            // An empty slot that a clip ends at still ends it: passed over,
            // the clip would run on past its end slot and cut every later one.
            g_skeletonClipper.ClipEnd(slotIndex);
            continue;
        }
        // Every slot that shows an attachment of any kind sets the blend
        // states and the tint before its kind is looked at, so a clipping
        // or path slot leaves the tint uniform holding its own dark colour.
        if (g_skeletonBlendModes) {
            uint32_t source = 0, destination = 0;
            Skeleton_BlendFactors(slot.data->blendMode, &source, &destination);
            StateManager::SetRenderState(RS_SRC_BLEND, source);
            StateManager::SetRenderState(RS_SRC_BLEND_ALPHA, source);
            StateManager::SetRenderState(RS_DEST_BLEND, destination);
            StateManager::SetRenderState(RS_DEST_BLEND_ALPHA, destination);
        }
        // Only regions and meshes bring a colour of their own. The other kinds take a
        // default-built one, and their packed colour never reaches a triangle.
        const bool coloured = a->type == skel::AttachmentType::Region || a->type == skel::AttachmentType::Mesh;
        const skel::Colour ac = coloured ? a->colour : skel::Colour{};
        const skel::Colour& sc = skeleton.colour;
        // Each channel is the product of skeleton, slot, attachment and caller. With a slot red of
        // 0.5 and the other three at 1, the byte is 127, or 0x7F.
        const uint32_t packed = SkeletonChannel(sc.r * slot.colour.r * ac.r * r) |
                                SkeletonChannel(sc.g * slot.colour.g * ac.g * g) << 8 |
                                SkeletonChannel(sc.b * slot.colour.b * ac.b * b) << 16 |
                                SkeletonChannel(sc.a * slot.colour.a * ac.a * alpha) << 24;
        if (shader != nullptr && g_skeletonTintUniform >= 0) {
            // A slot without a dark colour sends zeros for the three colours, but the fourth value
            // is the caller's alpha either way; the alpha of the dark colour is not used.
            const skel::Colour dark = slot.hasDark ? slot.dark : skel::Colour{0.0f, 0.0f, 0.0f, 0.0f};
            const float tint[4] = {dark.r * r, dark.g * g, dark.b * b, alpha};
            if (g_skeletonTintForce || std::memcmp(tint, g_skeletonTintValue, sizeof tint) != 0) {
                // The flush must come before the uniform changes: vertices already waiting in the
                // batch belong to the previous tint and would otherwise be drawn with the new one.
                // Comparing the values first avoids breaking the batch for slots that share a
                // tint.
                VertexBuilder_Flush();
                std::memcpy(g_skeletonTintValue, tint, sizeof tint);
                Shader_SetUniformFloats(g_skeletonTintUniform, 4, tint);
                g_skeletonTintForce = false;
            }
        }
        // A clipping slot draws nothing and leaves the loop body here, so it skips the ClipEnd
        // below. The clip it starts applies to the slots that follow it in the draw order.
        if (a->type == skel::AttachmentType::Clipping) {
            std::vector<float> polygon(a->WorldFloats());
            skeleton.ComputeWorldVertices(*a, slot, polygon.data());
            g_skeletonClipper.ClipStart(*a, polygon.data(), polygon.size());
            continue;
        }
        const skel::Bone& bone = skeleton.bones[static_cast<size_t>(slot.data->bone)];
        if (a->type == skel::AttachmentType::Region) {
            // Four corners of x and y make the 8 floats.
            float* world = SkeletonScratch(8);
            skel::Skeleton::RegionWorldVertices(*a, bone, world);
            SkeletonClippedTriangles(a->texture, world, a->uvs, kQuadIndices, 6, packed);
        } else if (a->type == skel::AttachmentType::Mesh) {
            float* world = SkeletonScratch(a->WorldFloats());
            skeleton.ComputeWorldVertices(*a, slot, world);
            SkeletonClippedTriangles(a->texture, world, a->meshUVs.data(), a->triangles.data(), a->triangles.size(),
                                     packed);
        }
        // Comes after the drawing, so the slot at which a clip ends is itself still clipped. Slots
        // of kinds that draw nothing, other than clipping ones, pass through here too.
        g_skeletonClipper.ClipEnd(slotIndex);
    }
    // Closes a clip whose end slot did not come up in the draw order. The clipper is shared, so a
    // clip left open would cut the next skeleton drawn.
    g_skeletonClipper.ClipEnd2();
    if (g_skeletonBlendModes)
        for (int i = 0; i < 4; ++i)
            StateManager::SetRenderState(states[i], saved[i]);
}

// Draws the four sides of the overall box, then the outline of each polygon. The bounds must come
// from a skeleton that has already been posed.
void Skeleton_DrawBounds(const skel::SkeletonBounds& bounds) {
    // Under a shader a line is a two-vertex list of textured vertices (u and
    // v 0) on the white texture, as primitives draw there.
    const bool shaded = Shader_Current() != nullptr;
    // The lines under a shader take the current drawing colour and alpha, not the colour the
    // skeleton was drawn with.
    const uint32_t colour = Colour_WithAlphaByte(Draw_GetPackedColour(), Draw_GetAlphaByte());
    auto line = [&](float x1, float y1, float x2, float y2) {
        if (!shaded) {
            Draw_Line(x1, y1, x2, y2);
            return;
        }
        void* out = VertexBuilder_AllocVerts(pr_linelist, Texture_GetTexture(GR_GetWhiteTexture()), 24, 2);
        if (out == nullptr) return;
        const float z = GR_GetDrawDepth();
        const SkeletonVertex v[2] = {{0.0f, 0.0f, colour, x1, y1, z}, {0.0f, 0.0f, colour, x2, y2, z}};
        std::memcpy(out, v, sizeof v);
    };
    const float l = bounds.minX, t = bounds.minY, r = bounds.maxX, b = bounds.maxY;
    line(l, t, l, b);
    line(l, b, r, b);
    line(r, b, r, t);
    line(r, t, l, t);
    for (const auto& p : bounds.polygons) {
        // Points are stored as flat x, y pairs, so 8 floats are 4 points. An empty polygon gives n
        // = 0 and the loop with its modulo is not entered.
        const size_t n = p.size() / 2;
        for (size_t i = 0; i < n; ++i) {
            const size_t k = (i + 1) % n;
            line(p[i * 2], p[i * 2 + 1], p[k * 2], p[k * 2 + 1]);
        }
    }
}

// --- CSkeletonSprite entry points ----------------------------------------------------------

void CSkeletonSprite::Draw(CSprite* sprite, float frame, float x, float y, float xscale, float yscale, float angle,
                           uint32_t colour, float alpha) {
    // Lasts for the whole call, over posing and drawing. DrawWith takes another one while this is
    // alive, so holds must be able to nest.
    const CSkeletonHold hold;
    // Only the owner's skeleton of this very sprite: another skeleton sprite
    // drawn while the owner is drawn (from its animation update event, say)
    // draws that sprite, not the owner's skeleton.
    CInstance* owner = Skeleton_GetOwner();
    // The cast gives null when the owner's skeleton object is of another class, and drawing then
    // falls through to DrawWith.
    auto* own = owner != nullptr ? dynamic_cast<CSkeletonInstance*>(owner->GetSkeleton()) : nullptr;
    if (own != nullptr && own->Sprite() == this && own->GetSkeleton() != nullptr) {
        // The pose has to be brought up to date before both the render and the bounds, which read
        // its result.
        own->Update(frame, x, y, xscale, yscale, angle, owner, sprite);
        Skeleton_Render(*own->GetSkeleton(), colour, alpha);
        if (own->drawCollision) Skeleton_DrawBounds(own->Bounds());
        return;
    }
    // With no names and no instance, DrawWith builds a temporary record showing the first
    // animation and the default skin, so the owner's own animation state stays untouched.
    DrawWith(sprite, nullptr, nullptr, frame, x, y, xscale, yscale, angle, colour, alpha, nullptr);
}

// Works on the instance's own record when that record belongs to this sprite, so the animation and
// skin chosen here stay set on the instance afterwards. Otherwise a temporary record is posed,
// drawn and dropped.
void CSkeletonSprite::DrawWith(CSprite* sprite, const char* animation, const char* skin, float frame, float x,
                               float y, float xscale, float yscale, float angle, uint32_t colour, float alpha,
                               CInstance* instance) {
    const CSkeletonHold hold;
    if (!IsValid()) return;
    // Owns the record only in the temporary case. It is declared out here because record points
    // into it until the render is done.
    std::unique_ptr<CSkeletonInstance> temp;
    auto* record = instance != nullptr ? dynamic_cast<CSkeletonInstance*>(instance->GetSkeleton()) : nullptr;
    if (record == nullptr || record->Sprite() != this) {
        temp = std::make_unique<CSkeletonInstance>(this);
        record = temp.get();
    }
    if (record->GetSkeleton() == nullptr) return;
    if (animation != nullptr) {
        if (animation != record->GetAnimationName(0)) record->SetAnimation(animation);
    } else {
        // A reused record may still be playing something else, so having no name has to reset the
        // track explicitly. The null skin below is passed on for the same reason.
        record->ResetTrack0ToFirst();
    }
    if (skin != nullptr) {
        if (skin != record->GetSkinName()) record->SetSkin(skin);
    } else {
        record->SetSkin(nullptr);
    }
    (void)sprite;
    // Passes neither instance nor sprite, even when the record is the instance's own; Draw and
    // FindSlotsAt do pass them.
    record->Update(frame, x, y, xscale, yscale, angle, nullptr, nullptr);
    Skeleton_Render(*record->GetSkeleton(), colour, alpha);
}

// Poses by a time through UpdateTime, where the other entry points take a frame. It works on a
// temporary record throughout, so no instance's animation moves.
void CSkeletonSprite::DrawTime(const char* animation, const char* skin, float time, float x, float y, float xscale,
                               float yscale, float angle, uint32_t colour, float alpha) {
    if (!IsValid()) return;
    std::unique_ptr<CSkeletonInstance> temp = SkeletonTemporary(this, animation, skin);
    if (temp->GetSkeleton() == nullptr) return;
    temp->UpdateTime(time, x, y, xscale, yscale, angle);
    Skeleton_Render(*temp->GetSkeleton(), colour, alpha);
}

// Draws another instance's skeleton in a chosen animation and skin but with the attachments that
// instance shows now. All changes are made to a copy; other is only read.
void CSkeletonSprite::DrawInstanceCopy(const CSkeletonInstance& other, const char* animation, const char* skin,
                                       float frame, float x, float y, float xscale, float yscale, float angle,
                                       uint32_t colour, float alpha) {
    const CSkeletonHold hold;
    std::unique_ptr<CSkeletonInstance> copy(CSkeletonInstance::CopyFrom(other));
    if (copy->GetSkeleton() == nullptr || other.GetSkeleton() == nullptr) return;
    if (animation != nullptr) copy->SetAnimation(animation);
    else copy->ResetTrack0ToFirst();
    copy->SetSkin(skin);
    copy->Update(frame, x, y, xscale, yscale, angle, nullptr, nullptr);
    const skel::Skeleton& theirs = *other.GetSkeleton();
    skel::Skeleton& mine = *copy->GetSkeleton();
    // Runs after SetSkin and Update so that the other instance's attachments have the last word
    // over what skin and pose put in the slots. Slots are paired by index, up to the shorter of
    // the two lists.
    for (size_t i = 0; i < theirs.slots.size() && i < mine.slots.size(); ++i) {
        const skel::Attachment* a = theirs.slots[i].attachment;
        // An empty slot is carried over as well, so something hidden on the other instance stays
        // hidden here. The rest are set by name on the copy instead of sharing the pointer.
        if (a == nullptr) mine.slots[i].attachment = nullptr;
        else copy->SetAttachment(mine.slots[i].data->name.c_str(), a->name.c_str(), true);
    }
    Skeleton_Render(mine, colour, alpha);
}

// Draws only the bounds, never the attachments. No skin is chosen, so the temporary record keeps
// the one it was built with.
void CSkeletonSprite::DrawCollision(CSprite* sprite, const char* animation, float frame, float x, float y,
                                    float xscale, float yscale, float angle) {
    if (!IsValid()) return;
    std::unique_ptr<CSkeletonInstance> temp = std::make_unique<CSkeletonInstance>(this);
    if (temp->GetSkeleton() == nullptr) return;
    if (animation != nullptr) temp->SetAnimation(animation);
    temp->Update(frame, x, y, xscale, yscale, angle, nullptr, sprite);
    Skeleton_DrawBounds(temp->Bounds());
}

namespace {

// Cross product whose sign tells on which side of the line from a to b the point lies, with 0 for
// a point on the line. For a = (0, 0), b = (10, 0) and p = (5, 3) it gives 0 * 5 - 10 * 3 = -30.
float SkeletonEdge(float xa, float ya, float xb, float yb, float px, float py) {
    return (yb - ya) * (px - xa) - (xb - xa) * (py - ya);
}

// The slot must have an attachment; FindSlotsAt checks that before calling. The tests are strict,
// so a point exactly on an edge is not a hit.
bool SkeletonSlotHit(const skel::Slot& slot, const skel::Skeleton& skeleton, float px, float py) {
    const skel::Attachment* a = slot.attachment;
    const skel::Bone& bone = skeleton.bones[static_cast<size_t>(slot.data->bone)];
    if (a->type == skel::AttachmentType::Region) {
        float w[8];
        skel::Skeleton::RegionWorldVertices(*a, bone, w);
        for (int i = 0; i < 4; ++i) {
            const int k = (i + 1) % 4;
            // One edge with the point on its other side is enough to miss. Written as a negated
            // comparison, it also rejects a result that is not a number.
            if (!(SkeletonEdge(w[i * 2], w[i * 2 + 1], w[k * 2], w[k * 2 + 1], px, py) < 0.0f)) return false;
        }
        return true;
    }
    if (a->type == skel::AttachmentType::BoundingBox || a->type == skel::AttachmentType::Mesh) {
        std::vector<float> w(a->WorldFloats());
        skeleton.ComputeWorldVertices(*a, slot, w.data());
        const size_t n = w.size() / 2;
        if (a->type == skel::AttachmentType::BoundingBox) {
            // A polygon of no edges would pass the test for every point.
            if (n < 3) return false;
            for (size_t i = 0; i < n; ++i) {
                const size_t k = (i + 1) % n;
                // A box needs positive values, the opposite sign from regions and mesh triangles,
                // so the loops cannot be merged without carrying the sign along.
                if (!(SkeletonEdge(w[i * 2], w[i * 2 + 1], w[k * 2], w[k * 2 + 1], px, py) > 0.0f)) return false;
            }
            return true;
        }
        // Takes whole triples only: with 7 indices it tests those at 0 and 3 and ignores the last
        // one. The first triangle containing the point settles the answer.
        for (size_t t = 0; t + 2 < a->triangles.size(); t += 3) {
            const size_t i0 = a->triangles[t], i1 = a->triangles[t + 1], i2 = a->triangles[t + 2];
            if (SkeletonEdge(w[i0 * 2], w[i0 * 2 + 1], w[i1 * 2], w[i1 * 2 + 1], px, py) < 0.0f &&
                SkeletonEdge(w[i1 * 2], w[i1 * 2 + 1], w[i2 * 2], w[i2 * 2 + 1], px, py) < 0.0f &&
                SkeletonEdge(w[i2 * 2], w[i2 * 2 + 1], w[i0 * 2], w[i0 * 2 + 1], px, py) < 0.0f)
                return true;
        }
    }
    return false;
}

} // namespace

// Fills the list with the names of the slots under the point, topmost first. An instance showing
// this sprite is posed itself, and null names leave its current animation and skin alone, unlike
// in DrawWith.
void CSkeletonSprite::FindSlotsAt(CInstance* instance, CSprite* sprite, const char* animation, const char* skin,
                                  float frame, float x, float y, float xscale, float yscale, float angle, float px,
                                  float py, int32_t list) {
    const CSkeletonHold hold;
    CDS_List* l = DS_Lists().Get(list);
    if (l == nullptr || !IsValid()) return;
    // Cleared before anything else can fail, so a valid list ends up empty when no skeleton can be
    // posed. An invalid sprite returns earlier and leaves the old entries.
    l->Clear();
    const uint64_t serial = DS_Lists().Serial(list);
    std::unique_ptr<CSkeletonInstance> temp;
    auto* record = instance != nullptr ? dynamic_cast<CSkeletonInstance*>(instance->GetSkeleton()) : nullptr;
    if (record != nullptr && record->Sprite() == this) {
        if (animation != nullptr) record->SetAnimation(animation);
        if (skin != nullptr) record->SetSkin(skin);
    } else {
        temp = SkeletonTemporary(this, animation, skin);
        record = temp.get();
    }
    if (record->GetSkeleton() == nullptr) return;
    record->Update(frame, x, y, xscale, yscale, angle, instance, sprite);
    // The pose runs the instance's animation update event, which may destroy
    // the list (and make another in its slot): the names go only into the
    // very list that was cleared.
    l = DS_Lists().Get(list);
    // The id alone is not proof, since a new list may have taken it; the serial tells them apart.
    // The skeleton is looked up again because the same event ran in between.
    if (l == nullptr || DS_Lists().Serial(list) != serial || record->GetSkeleton() == nullptr) return;
    const skel::Skeleton& s = *record->GetSkeleton();
    // In drawing order, so that a draw-order key decides which slot is on top.
    std::vector<const std::string*> hits;
    for (const int32_t index : s.drawOrder) {
        const skel::Slot& slot = s.slots[static_cast<size_t>(index)];
        if (slot.attachment != nullptr && SkeletonSlotHit(slot, s, px, py)) hits.push_back(&slot.data->name);
    }
    // Walks the hits backwards, because the last slot drawn is on top. If slots 2, 0, 1 are drawn
    // in that order and all are hit, the list receives 1, 0, 2.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        ScriptValue v;
        ScriptValue_SetString(&v, (*it)->c_str());
        l->Add(v);
        ScriptValue_Free(&v);
    }
}
