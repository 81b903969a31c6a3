// ui_sprite_font_ob4, the spirit gauge's "level3" text: the whole text is
// drawn into a surface of its own and shown through a slot that opens from
// the centre outwards, its two edges smeared by stretched pixel columns.
// When the text leaves, the picture melts downwards from a cut that climbs
// through it, under an alpha mask whose shaped lower edge rises over it. Its
// sound plays at its 15th step unless the same sound still plays.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/ui/sprite_font_text.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::ui_sprite_font_ob4 {

using namespace game::scripts;
using namespace game::effects;
using namespace game::ui;

constexpr double kSound = 246, kMaskEdge = 349, kSide = 256;
constexpr double kDestAlpha = 7, kInvDestAlpha = 8, kNormal = 0;

ScriptValue NewSurface(Ev& e) {
    return e.call(fn_surface_create, kSide, kSide);
}

void Part(Ev& e, const ScriptValue& surface, double left, double top, double width, double height, double x,
          double y) {
    e.call(fn_draw_surface_part, surface, left, top, width, height, x, y);
}
void PartExt(Ev& e, const ScriptValue& surface, double left, double top, double width, double height,
             double x, double y, double xscale, double yscale, double alpha) {
    e.call(fn_draw_surface_part_ext, surface, left, top, width, height, x, y, xscale, yscale, kPuWhite,
           alpha);
}
void ColourWrite(Ev& e, bool colours) {
    const double on = colours ? 1 : 0;
    e.call(fn_gpu_set_colorwriteenable, on, on, on, 1);
}

// The mask into the alpha channel of the render target, colours untouched:
// 0 over the whole square, 1 above its rising edge.
void Mask(Ev& e, double x, double y) {
    e.call(fn_gpu_set_blendenable, 0);
    ColourWrite(e, false);
    GaAlphaSet(e, 0);
    GaRectangle(e, x - 128, y - 128, x + 128, y + 128);
    GaAlphaSet(e, 1);
    const double edge = y + 128 - 1.1 * e[des_count2] - 15;
    GaRectangle(e, x - 128, y - 128, x + 128, edge);
    GaSpriteExt(e, kMaskEdge, 1000 - e[anim], x, edge, 0.625, 0.5, kPuWhite, 1);
}

// The surface through the mask: the slot with its smeared edges while the
// text is shown, the melt below the climbing cut while it leaves.
void Composite(Ev& e, double x, double y) {
    const ScriptValue surface = e[font_surf];
    const double melt = e[des_count2];
    double stretch[10];
    for (int i = 0; i < 10; ++i)
        stretch[i] = std::ceil((1 - cos360(e, 9 * i)) * 32);
    if (Eq(melt, 0)) {
        const double w = e[wake_count2];
        Part(e, surface, 128 - w, 0, 2 * w, kSide, x - w, y - 128);
        for (int i = 0; i < 10; ++i) {
            const double s = stretch[i], alpha = 1 - 0.1 * i;
            PartExt(e, surface, 128 + w + i, 0, 1, kSide, x + w + s - 1, y - 128, s, 1, alpha);
            PartExt(e, surface, 128 - w - i, 0, 1, kSide, x - w - 2 * s + 1, y - 128, s, 1, alpha);
        }
        return;
    }
    Part(e, surface, 0, 0, kSide, kSide - melt, x - 128, y - 128);
    for (int i = 0; i < 10; ++i) {
        const double s = stretch[i];
        PartExt(e, surface, 0, kSide - melt + i, kSide, 1, x - 128, y + 128 - melt + s - 1, 1, s, 1);
    }
}

// The text waits for its creator to set it; its surface is made now.
extern "C" void vsl_Object_ui_sprite_font_ob4_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    SpriteFontCreate(e, kMaskedFont);
    e[font_surf] = NewSurface(e);
    e[des_count2] = 0;
    e[anim] = 0;
}

// Gives its surface back.
KK_EVENT_OF(ui_sprite_font_ob4, Destroy_0,
            if (e.call(fn_surface_exists, e[font_surf])) e.call(fn_surface_free, e[font_surf]))

// Converts the text once, then arrives, holds and melts away; the sound.
KK_EVENT_OF(ui_sprite_font_ob4, Step_2, SpriteFontEndStep(e, kMaskedFont))

// The text into its surface (made again when it was lost), the mask, then
// the surface through the mask; the blend and the alpha test are given
// back.
extern "C" void vsl_Object_ui_sprite_font_ob4_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (!e.call(fn_surface_exists, e[font_surf])) e[font_surf] = NewSurface(e);
    if (Gt(Num(e.call(fn_string_length, e[display_text])), 0)) {
        e.call(fn_surface_set_target, e[font_surf]);
        e.call(fn_draw_clear_alpha, kPuWhite, 0);
        SpriteFontLetters(e, kMaskedFont);
        e.call(fn_surface_reset_target);
    }
    const double x = e[bv_x], y = e[bv_y];
    Mask(e, x, y);
    e.call(fn_gpu_set_blendenable, 1);
    ColourWrite(e, true);
    e.call(fn_gpu_set_blendmode_ext, kDestAlpha, kInvDestAlpha);
    e.call(fn_gpu_set_alphatestenable, 1);
    Composite(e, x, y);
    e.call(fn_gpu_set_alphatestenable, 0);
    e.call(fn_gpu_set_blendmode, kNormal);
}

// Nothing before the room's drawing.
extern "C" void vsl_Object_ui_sprite_font_ob4_Draw_72(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Nothing in the GUI layer.
extern "C" void vsl_Object_ui_sprite_font_ob4_Draw_74(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(ui_sprite_font_ob4, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::ui::ui_sprite_font_ob4

namespace game::ui {

// The melt starts at row 112 and goes down half a row a step.
void MaskMeltStart(Ev& e) {
    using namespace game::ui::ui_sprite_font_ob4;
    if (Lt(e[des_count2], 112)) e[des_count2] = 112;
}
void MaskMeltOn(Ev& e) {
    using namespace game::ui::ui_sprite_font_ob4;
    e[des_count2] += 0.5;
}
// The text's sound at its fifteenth step, unless it is already playing.
void MaskSound(Ev& e) {
    using namespace game::ui::ui_sprite_font_ob4;
    e[anim] += 1;
    if (Eq(e[anim], 15) && !e.callIfPresent(fn_audio_is_playing, kSound)) GaSound(e, kSound);
}

} // namespace game::ui
