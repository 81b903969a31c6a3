// ui_sprite_font_ob4, the spirit gauge's "level3" text: the whole text is
// drawn into a surface of its own and shown through a slot that opens from
// the centre outwards, its two edges smeared by stretched pixel columns.
// When the text leaves, the picture melts downwards from a cut that climbs
// through it, under an alpha mask whose shaped lower edge rises over it. Its
// sound plays at its 15th step unless the same sound still plays.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/ui/sprite_font_text.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;
using namespace game::ui;

namespace kk_ui_sprite_font_ob4 {

constexpr double kSound = 246, kMaskEdge = 349, kSide = 256;
constexpr double kDestAlpha = 7, kInvDestAlpha = 8, kNormal = 0;

void MeltStart(CInstance* self, CInstance*) {
    if (Lt(FxGet(self, pu_des_count2), 112)) FxPut(self, pu_des_count2, 112);
}
void MeltOn(CInstance* self, CInstance*) {
    FxAdd(self, pu_des_count2, 0.5);
}
void Sound(CInstance* self, CInstance* other) {
    FxAdd(self, pu_anim, 1);
    if (Eq(FxGet(self, pu_anim), 15) &&
        !Truthy(game::CallIfPresent(self, other, gaf_audio_is_playing, Real(kSound))))
        GaSound(self, kSound);
}

const SpriteFontKind kMasked = {
    .font = "0123456789abcdefghijklmnopqrstuvwxyz'-+ ",
    .sprite = 295,
    .setSize = 40,
    .motion = SpriteFontMotion::Masked,
    .outCount = 50,
    .desCount = 0,
    .wakeSpeed = 1,
    .hasUpMode = false,
    .hasNotEnd = false,
    .endAlpha = -5,
    .beforeFade = MeltStart,
    .afterFade = MeltOn,
    .afterClock = Sound,
};

ScriptValue NewSurface(CInstance* self, CInstance* other) {
    return Call(self, other, gaf_surface_create, Real(kSide), Real(kSide));
}

void Part(CInstance* self, CInstance* other, const ScriptValue& surface, double left, double top,
          double width, double height, double x, double y) {
    Call(self, other, puf_draw_surface_part, surface, Real(left), Real(top), Real(width), Real(height),
         Real(x), Real(y));
}
void PartExt(CInstance* self, CInstance* other, const ScriptValue& surface, double left, double top,
             double width, double height, double x, double y, double xscale, double yscale, double alpha) {
    Call(self, other, puf_draw_surface_part_ext, surface, Real(left), Real(top), Real(width), Real(height),
         Real(x), Real(y), Real(xscale), Real(yscale), Real(kPuWhite), Real(alpha));
}
void ColourWrite(CInstance* self, CInstance* other, bool colours) {
    const ScriptValue on = Real(colours ? 1 : 0);
    Call(self, other, puf_gpu_set_colorwriteenable, on, on, on, Real(1));
}

// The mask into the alpha channel of the render target, colours untouched:
// 0 over the whole square, 1 above its rising edge.
void Mask(CInstance* self, CInstance* other, double x, double y) {
    Call(self, other, puf_gpu_set_blendenable, Real(0));
    ColourWrite(self, other, false);
    GaAlphaSet(self, 0);
    GaRectangle(self, x - 128, y - 128, x + 128, y + 128);
    GaAlphaSet(self, 1);
    const double edge = y + 128 - 1.1 * FxGet(self, pu_des_count2) - 15;
    GaRectangle(self, x - 128, y - 128, x + 128, edge);
    GaSpriteExt(self, kMaskEdge, 1000 - FxGet(self, pu_anim), x, edge, 0.625, 0.5, kPuWhite, 1);
}

// The surface through the mask: the slot with its smeared edges while the
// text is shown, the melt below the climbing cut while it leaves.
void Composite(CInstance* self, CInstance* other, double x, double y) {
    const ScriptValue surface = Get(self, pu_font_surf);
    const double melt = FxGet(self, pu_des_count2);
    double stretch[10];
    for (int i = 0; i < 10; ++i)
        stretch[i] = std::ceil((1 - FxCos360(self, other, 9 * i)) * 32);
    if (Eq(melt, 0)) {
        const double w = FxGet(self, pu_wake_count2);
        Part(self, other, surface, 128 - w, 0, 2 * w, kSide, x - w, y - 128);
        for (int i = 0; i < 10; ++i) {
            const double s = stretch[i], alpha = 1 - 0.1 * i;
            PartExt(self, other, surface, 128 + w + i, 0, 1, kSide, x + w + s - 1, y - 128, s, 1, alpha);
            PartExt(self, other, surface, 128 - w - i, 0, 1, kSide, x - w - 2 * s + 1, y - 128, s, 1, alpha);
        }
        return;
    }
    Part(self, other, surface, 0, 0, kSide, kSide - melt, x - 128, y - 128);
    for (int i = 0; i < 10; ++i) {
        const double s = stretch[i];
        PartExt(self, other, surface, 0, kSide - melt + i, kSide, 1, x - 128, y + 128 - melt + s - 1, 1, s,
                1);
    }
}

} // namespace kk_ui_sprite_font_ob4

// The text waits for its creator to set it; its surface is made now.
void vsl_Object_ui_sprite_font_ob4_Create_0(CInstance* self, CInstance* other) {
    using namespace kk_ui_sprite_font_ob4;
    CFrame frame("vsl_Object_ui_sprite_font_ob4_Create_0");
    SpriteFontCreate(self, other, kMasked);
    Set(self, pu_font_surf, NewSurface(self, other));
    FxPut(self, pu_des_count2, 0);
    FxPut(self, pu_anim, 0);
}

// Gives its surface back.
void vsl_Object_ui_sprite_font_ob4_Destroy_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_ui_sprite_font_ob4_Destroy_0");
    if (Truthy(Call(self, other, gaf_surface_exists, Get(self, pu_font_surf))))
        Call(self, other, gaf_surface_free, Get(self, pu_font_surf));
}

// Converts the text once, then arrives, holds and melts away; the sound.
void vsl_Object_ui_sprite_font_ob4_Step_2(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_ui_sprite_font_ob4_Step_2");
    SpriteFontEndStep(self, other, kk_ui_sprite_font_ob4::kMasked);
}

// The text into its surface (made again when it was lost), the mask, then
// the surface through the mask; the blend and the alpha test are given
// back.
void vsl_Object_ui_sprite_font_ob4_Draw_0(CInstance* self, CInstance* other) {
    using namespace kk_ui_sprite_font_ob4;
    CFrame frame("vsl_Object_ui_sprite_font_ob4_Draw_0");
    if (!Truthy(Call(self, other, gaf_surface_exists, Get(self, pu_font_surf))))
        Set(self, pu_font_surf, NewSurface(self, other));
    if (Gt(Num(Call(self, other, fn_string_length, Get(self, pu_display_text))), 0)) {
        Call(self, other, gaf_surface_set_target, Get(self, pu_font_surf));
        Call(self, other, gaf_draw_clear_alpha, Real(kPuWhite), Real(0));
        SpriteFontLetters(self, other, kMasked);
        Call(self, other, gaf_surface_reset_target);
    }
    const double x = FxGet(self, bv_x), y = FxGet(self, bv_y);
    Mask(self, other, x, y);
    Call(self, other, puf_gpu_set_blendenable, Real(1));
    ColourWrite(self, other, true);
    Call(self, other, puf_gpu_set_blendmode_ext, Real(kDestAlpha), Real(kInvDestAlpha));
    Call(self, other, puf_gpu_set_alphatestenable, Real(1));
    Composite(self, other, x, y);
    Call(self, other, puf_gpu_set_alphatestenable, Real(0));
    Call(self, other, puf_gpu_set_blendmode, Real(kNormal));
}

// Nothing before the room's drawing.
void vsl_Object_ui_sprite_font_ob4_Draw_72(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_ui_sprite_font_ob4_Draw_72");
}

// Nothing in the GUI layer.
void vsl_Object_ui_sprite_font_ob4_Draw_74(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_ui_sprite_font_ob4_Draw_74");
}

// Only the inherited event.
void vsl_Object_ui_sprite_font_ob4_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_ui_sprite_font_ob4_PreCreate_0");
    FxPreCreate(self, other);
}
