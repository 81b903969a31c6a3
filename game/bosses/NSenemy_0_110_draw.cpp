// Boss 110's picture: the caster with its hit shake and the event
// character's fade; while alive its white hit flash; in the defeat, from
// hand-over step 180 on, the next boss taking shape where it will appear
// (and the camera let go).
#include "game/bosses/NSenemy_0_110.h"

#include <algorithm>

#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_110_draw {

constexpr double kWhite = 16777215;

void Body(Ev& e) {
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], e[bv_x] + e[dmage_shockwave], e[bv_y],
           e[bv_image_xscale], e[bv_image_yscale], e[bv_image_angle], kWhite,
           e[bv_image_alpha] * e[ivent_alpha]);
}

// The next boss's shaping frames (0.3 a step to frame 23) at 0.75, and its
// finished image fading in over hand-over steps 260 to 280.
void NextBoss(Ev& e) {
    const double count = e[new_enemy_count];
    const double frame = std::max(std::min((count - 180) * 0.3, 23.0), 0.0);
    const double finish = std::max(std::min((count - 260) * 0.05, 1.0), 0.0);
    const double facing = Lt(e[bv_x], e.of(obj_player)[bv_x]) ? -1 : 1;
    if (!Ge(count, 180)) return;
    e[camera_vs] = 0;
    const double x = e[bv_x];
    if (Truthy(e[new_enemy1_create])) {
        const double y = e[y_set_bottom] - 32;
        e.call(fn_draw_sprite_ext, 664, frame, x, y, facing, 1, 0, kWhite, 0.75);
        e.call(fn_draw_sprite_ext, 665, 0, x, y, facing, 1, 0, kWhite, finish);
    }
    if (Truthy(e[new_enemy2_create])) {
        const double y = e[y_set_bottom] - 128;
        e.call(fn_draw_sprite_ext, 657, frame, x, y, 1, 1, 0, kWhite, 0.75);
        e.call(fn_draw_sprite_ext, 658, 0, x, y, 1, 1, 0, kWhite, finish);
    }
}

// The caster; fallen, the shake cleared and the next boss's image; alive,
// the flash over itself.
extern "C" void vsl_Object_NSenemy_0_110_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    Body(e);
    if (Le(e[enemy_hp], 0)) {
        e.line(1);
        e[dmage_shockwave] = 0;
        NextBoss(e);
    } else if (Truthy(e[damage_flash])) {
        e.line(2);
        e.call(fn_gpu_set_fog, 1, kWhite, 0, 1);
        Body(e);
        e.call(fn_gpu_set_fog, 0, kWhite, 0, 0);
    }
}

} // namespace game::bosses::NSenemy_0_110_draw
