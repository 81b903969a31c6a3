// The boss hand-over and the orb drop (see boss_defeat.h).
#include "game/bosses/common/boss_defeat.h"

#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::boss_defeat {

// The most live steps a fight may last for the speed achievement.
constexpr double kSpeedClear = 600;

} // namespace game::bosses::boss_defeat

namespace game::bosses {

// `cube_hp_temp` holds the hit points at the last pay-out, so each lost point is paid for once.
game::Var bosslash_mode("bosslash_mode"), cube_hp_temp("cube_hp_temp");

int32_t BossHandOver(Ev& e, const BossHandOverSteps& steps) {
    using namespace game::bosses::boss_defeat;
    const double x = e[bv_x], y = e[bv_y];
    if (steps.rumble) e.script(vsl_Script_xinput_pad_shake, 10, 1, 1);
    e.create(x, y, 0, obj_bomb_maker);
    const int32_t defeat = e.create(x, y, e[bv_depth], steps.defeatObject);
    e.of(defeat)[bv_image_xscale] = e[bv_image_xscale];
    e.of(defeat)[bosslash_mode] = e[bosslash_mode];
    e.of(defeat)[x_set_left] = e[x_set_left];
    e.of(defeat)[x_set_right] = e[x_set_right];
    e.of(defeat)[y_set_bottom] = e[y_set_bottom];
    if (steps.afterDefeatObject) steps.afterDefeatObject(e, defeat);
    e.create(x, y, -100, obj_boss_destroy_ring);
    // A destroyed instance can still be read until its event ends, which is why `experience` and
    // `speed_clear` can be used further down.
    e.call(fn_instance_destroy, e[bv_id], 1);
    e.of(obj_audio_task)[loop_audio_15] = 1;
    e.script(vsl_Script_window_shake, 3);
    if (steps.experience) global[experience] = global[experience] + e[experience];
    // The test is needed because an arena may have no walls to write to.
    if (Exists(e.self, obj_boss_brock_ob)) e.of(obj_boss_brock_ob)[destroy] = 1;
    if (steps.afterWalls) steps.afterWalls(e);
    e.of(obj_gauge)[boss_mode] = 0;
    if (steps.achievement && Le(e[speed_clear], kSpeedClear))
        e.script(vsl_Script_ach_send, steps.achievement);
    if (steps.atEnd) steps.atEnd(e);
    return defeat;
}

void BossOrbDrop(Ev& e, double factor, BossOrbWorth worth) {
    const double was = e[cube_hp_temp], hp = e[enemy_hp];
    // Healing pays nothing and leaves the mark alone: after a drop at 80, a rise to 90 and a fall
    // to 85 give no orbs until the boss is below 80 again.
    if (!Gt(was, hp)) return;
    // Falling from 100 to 80 with `enemy_hp_temp` 200 and factor 50 pays 20 / 200 x 50 = 5;
    // LossOver with factor 10 pays 20 / 10 = 2.
    const double value =
        worth == BossOrbWorth::LossOver ? (was - hp) / factor : (was - hp) / e[enemy_hp_temp] * factor;
    const double dx = random_range(e, -16, 16);
    const double dy = random_range(e, -16, 16);
    e.script(vsl_Script_cube_create, value, 0, e[bv_x] + dx, e[bv_y] + dy);
    e[cube_hp_temp] = hp;
}

} // namespace game::bosses
