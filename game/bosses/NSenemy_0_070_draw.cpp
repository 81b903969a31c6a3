// The dragon's head, the one part the boss draws itself: grown and
// brightened with `head_size`, the frame the Step chose in `head_anim`,
// shaken sideways by hits and flashed white. It reads the boss's variables
// and writes none.
#include <cmath>

#include "game/bosses/NSenemy_0_070.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_070_draw {

constexpr double kWhite = 16777215;

// Nothing far off view; the head at 80 % in grey 192 while small, full
// size and white when grown; then its white flash at its own scale.
extern "C" void vsl_Object_NSenemy_0_070_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyOffScreen(e, 128, 128)) return;
    e.line(1);
    const double size = e[head_size];
    const double s = 0.8 + size * 0.2;
    const double c = std::trunc(192 + 63 * size);
    const double tint = Num(e.call(fn_make_colour_rgb, c, c, c));
    const double x = e[bv_x] + e[dmage_shockwave];
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[head_anim], x, e[bv_y], e[bv_image_xscale] * s,
           e[bv_image_yscale] * s, e[bv_image_angle], tint, e[bv_image_alpha]);
    e.call(fn_draw_set_colour, kWhite);
    e.line(2);
    if (Truthy(e[damage_flash])) {
        e.call(fn_gpu_set_fog, 1, kWhite, 0, 1);
        e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[head_anim], x, e[bv_y], e[bv_image_xscale],
               e[bv_image_yscale], e[bv_image_angle], kWhite, e[bv_image_alpha]);
        e.call(fn_gpu_set_fog, 0, kWhite, 0, 0);
    }
}

} // namespace game::bosses::NSenemy_0_070_draw
