// NSenemy_0_102, one of boss 100's two thunder pods: it glides out above
// and beside the boss and follows it, shows its chain of lightning from
// step 60, stretches its hit box eightfold along the chain from 70 to 179
// while the chain turns slowly towards the heroine, and from 210 glides back
// into the boss and goes (at once when there is no boss). It sheds sparks
// all its life, gives an electric, stunning hit, cannot be hurt and has no
// time-stop gate.
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_102 {

game::Var shot_angle("shot_angle");

constexpr double kWhite = 16777215;
// The pod at rest, the pod charged, and one link of its chain.
constexpr double kResting = 692, kCharged = 689, kLink = 690;

// The shot record (31 contact damage, neutral to every element), an
// electric, stunning hit, and the glide's target on its own spot.
extern "C" void vsl_Object_NSenemy_0_102_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    BossShotRecord(e, 31, 3, -1, true, {5, 5, 5, 5, 5, 5, 5});
    e[hit_stop_atk] = 30;
    e[stun_atk] = 100;
    e[thunder_atk] = 1;
    e[count] = 0;
    e[move_x] = e[bv_x];
    e[move_y] = e[bv_y];
    e[shot_angle] = 0;
    e[serial_number] = 0;
    e[effect_count] = 0;
}

// The chain turning towards her, a quarter degree a step, its hit box
// stretched along it until 180, with the buzz kept up.
void Aim(Ev& e) {
    if (Eq(e[count], 70)) PlaySound(e, 76);
    const double target =
        Num(e.call(fn_point_direction, e[bv_x], e[bv_y], e.of(obj_player)[_x], e.of(obj_player)[_y])) + 90;
    e[shot_angle] = e.script(vsl_Script_homing360, e[shot_angle], target, 0.25);
    e[bv_image_angle] = e[shot_angle];
    e[bv_image_yscale] = Lt(e[count], 180) ? 8 : 1;
    e.of(obj_audio_task)[loop_audio_18] = 1;
    e.of(obj_audio_task)[volume_508] = 100;
}

// Before 210 the glide's target is beside and above the boss; from 210 it
// is the boss itself, and the pod goes on touching it (or at once with no
// boss).
void Target(Ev& e) {
    const bool boss = Exists(e.self, obj_NSenemy_0_100);
    if (Lt(e[count], 210)) {
        if (!boss) return;
        const double bx = e.of(obj_NSenemy_0_100)[bv_x];
        e[move_x] = Eq(e[serial_number], 0) ? bx - 64 : bx + 64;
        e[move_y] = e.of(obj_NSenemy_0_100)[bv_y] - 48;
        return;
    }
    e[bv_image_angle] = 0;
    e[bv_image_yscale] = 1;
    if (!boss) {
        e.call(fn_instance_destroy);
        return;
    }
    e[move_x] = e.of(obj_NSenemy_0_100)[bv_x];
    e[move_y] = e.of(obj_NSenemy_0_100)[bv_y];
    if (Truthy(e.call(fn_collision_circle, e[bv_x], e[bv_y], 8, obj_NSenemy_0_100, false, false)))
        e.call(fn_instance_destroy);
}

// Paused it hangs; it glides a fifth of the way to its target, counts,
// points its chain down and inwards at first, aims from 70 to 209, takes
// its target and sheds a spark every 2 to 6 steps just behind itself.
extern "C" void vsl_Object_NSenemy_0_102_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    e.line(1);
    e[bv_x] += (e[move_x] - e[bv_x]) * 0.2;
    e[bv_y] += (e[move_y] - e[bv_y]) * 0.2;
    e[count] += 1;
    if (Eq(e[count], 1)) e[shot_angle] = Eq(e[serial_number], 0) ? 10 : -10;
    e.line(2);
    if (Ge(e[count], 70) && Lt(e[count], 210)) Aim(e);
    e.line(3);
    Target(e);
    e.line(4);
    BossThunderSpark(e);
}

// The pod at rest; from 60 to 179 the six links of its chain, 96 pixels
// apart along its angle, under the charged pod.
extern "C" void vsl_Object_NSenemy_0_102_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double lived = e[count], frame = std::floor(lived * 0.5), x = e[bv_x], y = e[bv_y];
    if (Lt(lived, 60) || Ge(lived, 180)) {
        e.call(fn_draw_sprite, kResting, frame, x, y);
        return;
    }
    const double a = e[shot_angle];
    for (int32_t i = 0; i <= 5; ++i)
        e.call(fn_draw_sprite_ext, kLink, frame, x + 96 * i * sin360(e, a), y + 96 * i * cos360(e, a), 1, 1,
               a, kWhite, 1);
    e.call(fn_draw_sprite, kCharged, frame, x, y);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_102, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_102
