// Boss 120's picture: nothing far off view; three fading after-images from
// its ring (15, 10 and 5 steps ago), the fighter at its hit shake, and
// while its hit flash runs a white copy over it.
#include "game/bosses/NSenemy_0_120.h"

#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_120_draw {

constexpr double kWhite = 16777215;

void Body(Ev& e) {
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], e[bv_x] + e[dmage_shockwave], e[bv_y],
           e[bv_image_xscale], e[bv_image_yscale], e[bv_image_angle], kWhite, e[bv_image_alpha]);
}

// The after-images, the body and its flash.
extern "C" void vsl_Object_NSenemy_0_120_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyOffScreen(e, 128, 128)) return;
    e.line(1);
    EnemyTrailDraw(e, {.at = {15, 10, 5}, .guard = &afterarray_index, .sixth = EnemyTrailSixth::None});
    e.call(fn_draw_set_colour, kWhite);
    e.line(2);
    Body(e);
    if (Truthy(e[damage_flash])) {
        e.call(fn_gpu_set_fog, 1, kWhite, 0, 1);
        Body(e);
        e.call(fn_gpu_set_fog, 0, kWhite, 0, 0);
    }
}

} // namespace game::bosses::NSenemy_0_120_draw
