// NSenemy_0_135, the great back part's sweeping beam: a thin purple line
// warns where it will fall; it opens into a beam from the top of the view
// to the floor, harmful once fully open, then sweeps towards the heroine
// for a second with the screen shaking and sparks where it meets the
// floor, closes and is gone. Touching it pushes her away with the strong
// knock-back and a heavy stun; its sound plays while any beam is open.
#include "game/bosses/NSenemy_0_130a.h"
#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_135 {

using beast_adds::BeastAddRecord;

constexpr double kWhite = 16777215;

// 50 by touch while open, harmless at first; the strong knock-back and 100
// of stun; closed, over the arena floor.
extern "C" void vsl_Object_NSenemy_0_135_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    BeastAddRecord(e, 50, 2, false);
    e.line(1);
    e[super_knockback] = 1;
    e[knockback_dir] = 0;
    e[stun_atk] = 100;
    e[xscale] = 0;
    e[count] = 0;
    e[set_dir] = 1;
    e[set_speed] = 0;
    e[set_span] = 0;
    e[shake_count] = 0;
    e[beam_des_count] = 0;
    e[y_set_bottom] = 2080;
}

// The push away from the beam; the tall box; opening, aiming at her,
// sweeping with its shakes, its sound, closing; the texture's scroll and
// the sparks on the floor.
extern "C" void vsl_Object_NSenemy_0_135_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    e[knockback_dir] = Le(e[bv_x], e.of(obj_player)[bv_x]) ? -1 : 1;
    e[bv_image_xscale] = 2;
    e[bv_image_yscale] = 16;
    e[count] += 1;
    const double c = e[count];
    if (Le(30, c) && Lt(c, 60)) {
        if (Lt(e[xscale], 1))
            e[xscale] += 0.1;
        else
            e[invincible] = 3;
    }
    if (Eq(c, 60)) e[set_dir] = Lt(e[bv_x], e.of(obj_player)[_x]) ? 1 : -1;
    e.line(1);
    if (Le(60, c) && Lt(c, 120)) {
        if (Lt(e[set_speed], 3)) e[set_speed] += 0.25;
        e[bv_x] += e[set_speed] * e[set_dir];
        e[shake_count] += 1;
        if (Ge(e[shake_count], 1)) {
            e[shake_count] = -5;
            e.script(vsl_Script_window_shake, 2);
        }
    }
    if (Le(30, c) && Lt(c, 120)) e.of(obj_audio_task)[volume_508] = 100;
    if (Ge(c, 120)) {
        e[invincible] = 2;
        if (Le(e[xscale], 0))
            e.call(fn_instance_destroy);
        else
            e[xscale] -= 0.1;
    }
    e.line(2);
    e[set_span] += 32;
    if (Ge(e[set_span], 256)) e[set_span] -= 256;
    if (Ge(e[xscale], 0.5)) {
        e[beam_des_count] += 1;
        if (Ge(e[beam_des_count], 1)) {
            e[beam_des_count] = -10;
            const int32_t spark = e.create(e[bv_x], e[y_set_bottom], e[bv_depth] - 1, obj_total_effect_ob);
            e.of(spark)[bv_sprite_index] = 731;
            e.of(spark)[bv_image_angle] = -90;
        }
    }
}

// The warning line, then the beam's scrolling texture in three copies.
extern "C" void vsl_Object_NSenemy_0_135_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double x = e[bv_x], y = e[bv_y];
    if (Lt(e[count], 30)) {
        e.call(fn_draw_set_colour, e.call(fn_make_colour_rgb, 223, 109, 255));
        e.call(fn_draw_line, x, y, x, y + 320);
        e.call(fn_draw_set_colour, kWhite);
        return;
    }
    for (const double shift : {0.0, -256.0, 256.0})
        e.call(fn_draw_sprite_ext, 730, 0, x, y + e[set_span] + shift, e[xscale], 1, 0, kWhite, 1);
}

// Nothing to leave behind.
extern "C" void vsl_Object_NSenemy_0_135_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_135, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_135
