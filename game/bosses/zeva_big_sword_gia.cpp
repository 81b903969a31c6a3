// zeva_big_sword_gia, the gear at the anchor of boss 140's great sword's
// chain: a spring gear that the heroine's bouncing arrows spin while the
// sword holds it armed. The sword reads how far it is turned, and moves
// and finally destroys it; the gear itself turns, springs back, wobbles
// and flashes white as it appears.
#include "game/bosses/common/boss_cells.h"
#include "game/gimmicks/gimmick_common.h"

using namespace vsl;

namespace game::bosses::zeva_big_sword_gia {

using namespace game::gimmicks;

// At rest, winding at most 720 degrees either way, not yet armed.
extern "C" void vsl_Object_zeva_big_sword_gia_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    for (const VarCell* zero : {&rot_angle, &rot_velo})
        e[*zero] = 0;
    e[rot_end] = 720;
    for (const VarCell* zero : {&left_or_right, &left_or_right_temp, &rot_on, &rot_on_count, &sound_count,
                                &wake_rot, &wake_rot2, &wake_rot3, &arrow_on, &wake_count})
        e[*zero] = 0;
    e[bv_image_speed] = 0;
}

// The appearing flash, an arrow's strike while armed, the spring's turn
// (drawn with the sword's spin and the wobble of its landing), and the
// jolts dying away. The pause holds it; the time stop does not.
extern "C" void vsl_Object_zeva_big_sword_gia_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (e.script(vsl_Script_pause_code)) return;
    if (Lt(e[wake_count], 1)) e[wake_count] += 0.1;
    e.line(2);
    if (e[arrow_on]) GearStrike(e);
    const double jolt = e[wake_rot2];
    GearSpringTurn(e, e[wake_rot] + sin360(e, jolt * 9) * (jolt * 0.2));
    e.line(10);
    if (Gt(e[wake_rot2], 0)) e[wake_rot2] -= 1;
    if (Gt(e[wake_rot3], 0)) e[wake_rot3] -= 1;
}

// The gear, the mark on its rim turning with it, and its white silhouette
// fading as it appears.
extern "C" void vsl_Object_zeva_big_sword_gia_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(fn_draw_self);
    const double angle = e[bv_image_angle];
    e.call(fn_draw_sprite, 839, 1, e[bv_x] + sin360(e, angle + 90) * 16,
           e[bv_y] + cos360(e, angle + 90) * 16);
    const double white = 1 - e[wake_count];
    e.call(fn_gpu_set_fog, 1, 16777215, 0, 1);
    e.call(fn_draw_set_alpha, white);
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], e[bv_x], e[bv_y], e[bv_image_xscale],
           e[bv_image_yscale], angle, 16777215, white);
    e.call(fn_draw_set_alpha, 1);
    e.call(fn_gpu_set_fog, 0, 16777215, 0, 0);
}

KK_EVENT_OF(zeva_big_sword_gia, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::bosses::zeva_big_sword_gia
