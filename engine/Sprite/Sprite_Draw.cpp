// CSprite's drawing: frame selection, view culling by the bounding circle,
// and the hand-over of bitmap frames to the textured quads (through the
// frame's page entry, or its texture index for a sprite without a
// page-entry list). Skeleton sprites hand their draws to the skeleton
// drawing; vector frames are drawn by their own area.
#include "engine/Base/Console.h"
#include "engine/Base/ShownText.h"
#include "engine/Debug/Profiler.h"
#include "engine/Graphics/Graphics_Support.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Graphics/SkeletonAnimation_Class.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/ScriptObjects/CInstance.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSpriteDegToRad = 3.1415927f / 180.0f;

// A perspective camera of the version-2 runtime sees what the 2-D cull
// rectangle does not; its draws are never culled.
bool SpriteCullOverridden() {
    if (!Graphics_Version2Runtime()) return false;
    const CCamera* camera = CameraManager::GetActiveCamera();
    return camera != nullptr && !camera->Is2D();
}

// A profiler marker around one draw, closed on every way out.
class SpriteDrawMarker {
public:
    explicit SpriteDrawMarker(int id) : m_active(Profiler::IsActive()) {
        if (m_active) Profiler::Push(Profiler::kRunner, id);
    }
    ~SpriteDrawMarker() {
        if (m_active) Profiler::Pop();
    }
    SpriteDrawMarker(const SpriteDrawMarker&) = delete;
    SpriteDrawMarker& operator=(const SpriteDrawMarker&) = delete;

private:
    bool m_active;
};

// The time an instance's skeleton is posed at: its image_index, fraction
// and all (the skeleton wraps it by its animation's length).
float SpriteSkeletonTime(CInstance* inst) {
    const float t = static_cast<float>(inst->GetImageIndex());
    return std::isnan(t) ? 0.0f : t;
}

} // namespace

bool CSprite::Culled(float cx, float cy, float r) const {
    GR_UpdateCullBounds();
    int l, t, rr, b;
    GR_GetCullBounds(&l, &t, &rr, &b);
    const bool outside = r < static_cast<float>(t) - cy || r < cy - static_cast<float>(b) ||
                         r < static_cast<float>(l) - cx || r < cx - static_cast<float>(rr);
    return outside && !SpriteCullOverridden();
}

void CSprite::DrawFailed() const {
    g_ReleaseConsole->Output("Error attempting to draw sprite %s\n", ShownName(name).c_str());
}

void CSprite::DrawExt(float subimg, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                      float alpha) {
    if (frameCount <= 0) return;
    const SpriteDrawMarker marker(Profiler::SpriteDraw);
    const int32_t frame = Sprite_FrameFromReal(subimg, frameCount);
    if (kind != SPRITE_SKELETON && !GR_GetSpriteNoCull() && !GR_Get3DMode()) {
        const float r = static_cast<float>(boundingRadius) * std::max(std::fabs(xscale), std::fabs(yscale));
        if (Culled(x, y, r)) return;
    }
    if (kind == SPRITE_SKELETON) {
        // Skeletons take the image index as a frame count, unwrapped (the
        // skeleton wraps it by its animation's length): wrapped first by the
        // 2147483647 frames in single precision, every negative index would
        // become the same count of 2^31 and the pose jump.
        if (m_skeleton != nullptr) m_skeleton->Draw(this, subimg, x, y, xscale, yscale, angle, colour, alpha);
        return;
    }
    if (kind == SPRITE_VECTOR) {
        DrawVectorFrame(frame, static_cast<float>(xorigin), static_cast<float>(yorigin), x, y, xscale, yscale, angle,
                        colour, alpha);
        return;
    }
    if (kind != SPRITE_BITMAP) return;
    const float radians = angle * kSpriteDegToRad;
    const float ox = static_cast<float>(xorigin), oy = static_cast<float>(yorigin);
    const bool ok =
        m_hasPageEntries
            ? TPE_DrawExt(FrameEntry(frame), ox, oy, x, y, xscale, yscale, radians, colour, alpha)
            : Texture_DrawExt(m_textures.empty() ? -1 : m_textures[static_cast<size_t>(frame) % m_textures.size()],
                              ox, oy, x, y, xscale, yscale, radians, colour, alpha);
    if (!ok) DrawFailed();
}

void CSprite::DrawInstance(CInstance* inst) {
    if (inst == nullptr) return;
    if (kind != SPRITE_SKELETON && !GR_GetSpriteNoCull() && !GR_Get3DMode()) {
        const float r =
            static_cast<float>(boundingRadius) * std::max(std::fabs(inst->xScale), std::fabs(inst->yScale));
        if (Culled(inst->x, inst->y, r)) return;
    }
    if (frameCount <= 0) return;
    if (kind == SPRITE_SKELETON) {
        // The instance's own skeleton, posed at image_index itself: the
        // skeleton's time keeps its fraction.
        CInstance* const outer = Skeleton_GetOwner();
        Skeleton_SetOwner(inst);
        DrawExt(SpriteSkeletonTime(inst), inst->x, inst->y, inst->xScale, inst->yScale, inst->angle, inst->blend,
                inst->alpha);
        Skeleton_SetOwner(outer);
        return;
    }
    // The instance path truncates toward zero: image_index -0.5 is frame 0.
    const float whole = std::trunc(inst->imageIndex);
    DrawExt(std::isnan(whole) ? 0.0f : whole, inst->x, inst->y, inst->xScale, inst->yScale, inst->angle,
            inst->blend, inst->alpha);
}

void CSprite::DrawSimple(int32_t subimg, float x, float y) {
    const SpriteDrawMarker marker(Profiler::SpriteDrawSimple);
    if (frameCount <= 0) return;
    const int32_t frame = WrapFrame(subimg);
    if (kind != SPRITE_SKELETON && !GR_GetSpriteNoCull() && Culled(x, y, static_cast<float>(boundingRadius)))
        return;
    if (kind == SPRITE_SKELETON) {
        // The index itself is the skeleton's frame count (white, alpha 1):
        // wrapped by the 2147483647 frames, a negative one would become a
        // count no float holds exactly, and the pose would jump.
        if (m_skeleton != nullptr)
            m_skeleton->Draw(this, static_cast<float>(subimg), x, y, 1.0f, 1.0f, 0.0f, 0xFFFFFFFFu, 1.0f);
        return;
    }
    if (kind == SPRITE_VECTOR) {
        DrawVectorFrame(frame, static_cast<float>(xorigin), static_cast<float>(yorigin), x, y, 1.0f, 1.0f, 0.0f,
                        0xFFFFFFu, 1.0f);
        return;
    }
    if (kind != SPRITE_BITMAP) return;
    const float px = x - static_cast<float>(xorigin), py = y - static_cast<float>(yorigin);
    const bool ok = m_hasPageEntries ? TPE_DrawSimple(FrameEntry(frame), px, py)
                                     : Texture_DrawSimple(m_textures.empty() ? -1 : m_textures[static_cast<size_t>(
                                                                                        frame) % m_textures.size()],
                                                          px, py);
    if (!ok) DrawFailed();
}

void CSprite::DrawInstanceSimple(CInstance* inst) {
    if (inst == nullptr) return;
    if (kind != SPRITE_SKELETON && !GR_GetSpriteNoCull() &&
        Culled(inst->x, inst->y, static_cast<float>(boundingRadius)))
        return;
    if (frameCount <= 0) return;
    if (kind == SPRITE_SKELETON) {
        // As DrawSimple draws a skeleton (white, alpha 1, unscaled), with
        // the instance's own skeleton at image_index itself.
        const SpriteDrawMarker marker(Profiler::SpriteDrawSimple);
        CInstance* const outer = Skeleton_GetOwner();
        Skeleton_SetOwner(inst);
        if (m_skeleton != nullptr)
            m_skeleton->Draw(this, SpriteSkeletonTime(inst), inst->x, inst->y, 1.0f, 1.0f, 0.0f, 0xFFFFFFFFu, 1.0f);
        Skeleton_SetOwner(outer);
        return;
    }
    const float whole = std::trunc(inst->imageIndex);
    DrawSimple(std::isnan(whole) ? 0 : static_cast<int32_t>(std::clamp(whole, -2.0e9f, 2.0e9f)), inst->x, inst->y);
}

void CSprite::DrawPart(int32_t subimg, float left, float top, float w, float h, float x, float y, float xscale,
                       float yscale, uint32_t colour, float alpha) {
    const int32_t frame = WrapFrame(subimg);
    if (frame < 0 || kind != SPRITE_BITMAP) return;
    const bool ok =
        m_hasPageEntries
            ? TPE_DrawPart(FrameEntry(frame), left, top, w, h, x, y, xscale, yscale, 0.0f, colour, alpha)
            : Texture_DrawPart(m_textures.empty() ? -1 : m_textures[static_cast<size_t>(frame) % m_textures.size()],
                               left, top, w, h, x, y, xscale, yscale, 0.0f, colour, alpha);
    if (!ok) DrawFailed();
}

void CSprite::DrawGeneral(int32_t subimg, float left, float top, float w, float h, float x, float y, float xscale,
                          float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                          float alpha) {
    const int32_t frame = WrapFrame(subimg);
    if (frame < 0 || kind != SPRITE_BITMAP) return;
    const float radians = angle * kSpriteDegToRad;
    if (!GR_GetSpriteNoCull()) {
        // The part turns about its top-left corner: the circle sits on the
        // rotated centre. A mirrored part extends the other way along its
        // axis, so the half-extents keep the scales' signs.
        const float c = std::cos(radians), s = std::sin(radians);
        float cx, cy, r;
        if (xscale > 0.0f && yscale > 0.0f) {
            const float m = std::max(xscale, yscale);
            r = std::sqrt(w * w + h * h) * m * 0.5f;
            cx = x + (c * w * 0.5f + s * h * 0.5f) * m;
            cy = y - (s * w * 0.5f - c * h * 0.5f) * m;
        } else {
            const float hw = w * 0.5f * xscale, hh = h * 0.5f * yscale;
            r = std::sqrt(w * w + h * h) * std::max(std::fabs(xscale), std::fabs(yscale)) * 0.5f;
            cx = x + c * hw + s * hh;
            cy = y - s * hw + c * hh;
        }
        if (Culled(cx, cy, r)) return;
    }
    const bool ok = m_hasPageEntries
                        ? TPE_DrawGeneral(FrameEntry(frame), left, top, w, h, x, y, xscale, yscale, radians, c1, c2,
                                          c3, c4, alpha)
                        : Texture_DrawGeneral(m_textures.empty()
                                                  ? -1
                                                  : m_textures[static_cast<size_t>(frame) % m_textures.size()],
                                              left, top, w, h, x, y, xscale, yscale, radians, c1, c2, c3, c4, alpha);
    if (!ok) DrawFailed();
}

void CSprite::DrawPos(int32_t subimg, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                      float y4, uint32_t colour, float alpha) {
    const int32_t frame = WrapFrame(subimg);
    if (frame < 0 || !m_hasPageEntries) return;
    if (!TPE_DrawPos(FrameEntry(frame), x1, y1, x2, y2, x3, y3, x4, y4, colour, alpha)) DrawFailed();
}

void CSprite::DrawStretched(int32_t subimg, float x, float y, float w, float h, uint32_t colour, float alpha) {
    if (frameCount < 1 || w <= 0.0f || h <= 0.0f || width <= 0 || height <= 0 || kind == SPRITE_SKELETON) return;
    const int32_t frame = WrapFrame(subimg);
    const float xscale = w / static_cast<float>(width), yscale = h / static_cast<float>(height);
    if (kind == SPRITE_VECTOR) {
        DrawVectorFrame(frame, 0.0f, 0.0f, x, y, xscale, yscale, 0.0f, colour, alpha);
        return;
    }
    if (kind != SPRITE_BITMAP) return;
    const bool ok =
        m_hasPageEntries
            ? TPE_DrawExt(FrameEntry(frame), 0.0f, 0.0f, x, y, xscale, yscale, 0.0f, colour, alpha)
            : Texture_DrawExt(m_textures.empty() ? -1 : m_textures[static_cast<size_t>(frame) % m_textures.size()],
                              0.0f, 0.0f, x, y, xscale, yscale, 0.0f, colour, alpha);
    if (!ok) DrawFailed();
}

void CSprite::DrawTiled(int32_t subimg, float x, float y, float xscale, float yscale, bool htiled, bool vtiled,
                        float left, float top, float right, float bottom, uint32_t colour, float alpha) {
    const int32_t frame = WrapFrame(subimg);
    if (frame >= 0 && kind == SPRITE_VECTOR) {
        DrawVectorTiled(frame, x, y, xscale, yscale, right - left, bottom - top, colour, alpha);
        return;
    }
    if (frame < 0 || kind != SPRITE_BITMAP) return;
    const float ox = static_cast<float>(xorigin), oy = static_cast<float>(yorigin);
    // The page-entry tiler covers the view it draws into; the whole-texture
    // one takes the region.
    const bool ok =
        m_hasPageEntries
            ? TPE_DrawTiled(FrameEntry(frame), ox, oy, x, y, xscale, yscale, htiled, vtiled, colour, alpha)
            : Texture_DrawTiled(m_textures.empty() ? -1
                                                   : m_textures[static_cast<size_t>(frame) % m_textures.size()],
                                ox, oy, x, y, xscale, yscale, htiled, vtiled, left, top, right - left,
                                bottom - top, colour, alpha);
    if (!ok) DrawFailed();
}
