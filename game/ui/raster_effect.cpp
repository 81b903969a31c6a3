// raster_effect, a title picture unfolded in the GUI layer one pixel row at
// a time from the top: each new row is drawn stretched, nearly black and at
// a late frame of the sprite, and settles over 40 steps into its own height,
// colours and frame 0, pushing the rows below it down while it is taller.
// On the game-over screen it fades out once a choice has been confirmed.
#include <algorithm>
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/ui/popup_common.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::raster_effect {

using namespace game::effects;

int32_t RowsShown(Ev& e) {
    return static_cast<int32_t>(std::min(double(e[bv_sprite_height]), double(e[wake_loop])));
}

// The default picture at the default depth, nothing revealed yet.
extern "C" void vsl_Object_raster_effect_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[raster_array] = game::ArrayLiteral({});
    e[first_on] = 0;
    e[wake_on] = 0;
    e[wake_loop] = 0;
    e[sprite_anim] = 314;
    e[sprite_depth] = -100;
    e[span] = 4;
    e[count] = 0;
    e[total_alpha] = 1;
    e[wave] = 0;
    e[bv_sprite_index] = double(e[sprite_anim]);
}

// One more row each step; every shown row settles by 2.25 degrees a step up
// to 90; the fade once the game-over choice is made.
extern "C" void vsl_Object_raster_effect_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_sprite_index] = double(e[sprite_anim]);
    e[bv_depth] = double(e[sprite_depth]);
    if (!e[first_on]) {
        e[first_on] = 1;
        for (int32_t i = 0; Lt(i, e[bv_sprite_height]); ++i)
            e[raster_array][i] = 0;
        e[wake_on] = 1;
    }
    if (e[wake_on]) {
        e[wake_loop] += 1;
        const int32_t rows = RowsShown(e);
        for (int32_t i = 0; i < rows; ++i) {
            const double r = e[raster_array][i];
            if (Lt(r, 90)) e[raster_array][i] = r + 2.25;
        }
    }
    e[count] += 1;
    if (Exists(self, obj_gameover_system) && e.of(obj_gameover_system)[done] && Gt(e[total_alpha], 0))
        e[total_alpha] -= 0.1;
}

// Nothing in the room.
extern "C" void vsl_Object_raster_effect_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// The revealed rows, each one pixel row of the sprite stretched by how far
// it still has to settle.
extern "C" void vsl_Object_raster_effect_Draw_64(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (!e[wake_on]) return;
    const double frames = e[bv_image_number], span_ = e[span], wave_ = e[wave];
    const double width = e[bv_sprite_width], count_ = e[count];
    const double x = e[bv_x], alpha = e[total_alpha];
    const double sprite = e[bv_sprite_index];
    double p = e[bv_y];
    const int32_t rows = RowsShown(e);
    for (int32_t i = 0; i < rows; ++i) {
        const double r = e[raster_array][i];
        const double s = sin360(e, r);
        double f = frames - RoundHalfEven((r + sin360(e, 4 * i + 2 * count_) * wave_) * frames / 90);
        if (Ge(f, frames)) f = frames;
        if (Le(f, 0)) f = 0;
        const double v = std::trunc(255 * s);
        PuSpritePart(e, sprite, f, 0, i, width, 1, x, std::floor(p + i + (1 - s) * span_), 1,
                     std::ceil(1 + (1 - s) * span_), GaColour(e, v, v, v), alpha);
        p += std::floor((1 - s) * span_);
    }
}

// Only the inherited event.
KK_EVENT_OF(raster_effect, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::ui::raster_effect
