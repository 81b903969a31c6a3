// raster_effect, a title picture unfolded in the GUI layer one pixel row at
// a time from the top: each new row is drawn stretched, nearly black and at
// a late frame of the sprite, and settles over 40 steps into its own height,
// colours and frame 0, pushing the rows below it down while it is taller.
// On the game-over screen it fades out once a choice has been confirmed.
#include <algorithm>
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/ui/popup_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;
using namespace game::ui;

namespace kk_raster_effect {

int32_t RowsShown(CInstance* self) {
    return static_cast<int32_t>(std::min(FxGet(self, bv_sprite_height), FxGet(self, pu_wake_loop)));
}

} // namespace kk_raster_effect

// The default picture at the default depth, nothing revealed yet.
void vsl_Object_raster_effect_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_raster_effect_Create_0");
    Set(self, pu_raster_array, game::ArrayLiteral({}));
    FxPut(self, pu_first_on, 0);
    FxPut(self, pu_wake_on, 0);
    FxPut(self, pu_wake_loop, 0);
    FxPut(self, pu_sprite_anim, 314);
    FxPut(self, pu_sprite_depth, -100);
    FxPut(self, pu_span, 4);
    FxPut(self, pu_count, 0);
    FxPut(self, pu_total_alpha, 1);
    FxPut(self, pu_wave, 0);
    FxPut(self, bv_sprite_index, FxGet(self, pu_sprite_anim));
}

// One more row each step; every shown row settles by 2.25 degrees a step up
// to 90; the fade once the game-over choice is made.
void vsl_Object_raster_effect_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_raster_effect_Step_0");
    FxPut(self, bv_sprite_index, FxGet(self, pu_sprite_anim));
    FxPut(self, bv_depth, FxGet(self, pu_sprite_depth));
    if (!Truthy(Get(self, pu_first_on))) {
        FxPut(self, pu_first_on, 1);
        for (int32_t i = 0; Lt(i, FxGet(self, bv_sprite_height)); ++i)
            Set(self, pu_raster_array, Real(0), i);
        FxPut(self, pu_wake_on, 1);
    }
    if (Truthy(Get(self, pu_wake_on))) {
        FxAdd(self, pu_wake_loop, 1);
        const int32_t rows = kk_raster_effect::RowsShown(self);
        for (int32_t i = 0; i < rows; ++i) {
            const double r = Num(Get(self, pu_raster_array, i));
            if (Lt(r, 90)) Set(self, pu_raster_array, Real(r + 2.25), i);
        }
    }
    FxAdd(self, pu_count, 1);
    if (Exists(self, obj_gameover_system) && Truthy(GetOf(self, obj_gameover_system, puo_done)) &&
        Gt(FxGet(self, pu_total_alpha), 0))
        FxAdd(self, pu_total_alpha, -0.1);
}

// Nothing in the room.
void vsl_Object_raster_effect_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_raster_effect_Draw_0");
}

// The revealed rows, each one pixel row of the sprite stretched by how far
// it still has to settle.
void vsl_Object_raster_effect_Draw_64(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_raster_effect_Draw_64");
    if (!Truthy(Get(self, pu_wake_on))) return;
    const double frames = FxGet(self, bv_image_number), span = FxGet(self, pu_span),
                 wave = FxGet(self, pu_wave);
    const double width = FxGet(self, bv_sprite_width), count = FxGet(self, pu_count);
    const double x = FxGet(self, bv_x), alpha = FxGet(self, pu_total_alpha);
    const double sprite = FxGet(self, bv_sprite_index);
    double p = FxGet(self, bv_y);
    const int32_t rows = kk_raster_effect::RowsShown(self);
    for (int32_t i = 0; i < rows; ++i) {
        const double r = Num(Get(self, pu_raster_array, i));
        const double s = FxSin360(self, other, r);
        double f =
            frames - RoundHalfEven((r + FxSin360(self, other, 4 * i + 2 * count) * wave) * frames / 90);
        if (Ge(f, frames)) f = frames;
        if (Le(f, 0)) f = 0;
        const double v = std::trunc(255 * s);
        PuSpritePart(self, sprite, f, 0, i, width, 1, x, std::floor(p + i + (1 - s) * span), 1,
                     std::ceil(1 + (1 - s) * span), GaColour(self, v, v, v), alpha);
        p += std::floor((1 - s) * span);
    }
}

// Only the inherited event.
void vsl_Object_raster_effect_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_raster_effect_PreCreate_0");
    FxPreCreate(self, other);
}
