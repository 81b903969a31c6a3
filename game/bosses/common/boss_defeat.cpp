// The boss hand-over and the orb drop (see boss_defeat.h).
#include "game/bosses/common/boss_defeat.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/bosses/common/boss_cells.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::bosses::boss_defeat {
using namespace game::scripts;
using namespace game::enemies;
} // namespace game::bosses::boss_defeat

namespace game::bosses {

game::Var bosslash_mode("bosslash_mode"), cube_hp_temp("cube_hp_temp");

namespace {
constexpr double kBossSpeedClear = 600;
}

int32_t BossHandOver(Ev& e, const BossHandOverSteps& steps) {
    using namespace game::bosses::boss_defeat;
    const double x = e[bv_x], y = e[bv_y];
    if (steps.rumble) BossPadShake(e, 10, 1, 1);
    e.create(x, y, 0, obj_bomb_maker);
    const int32_t defeat = e.create(x, y, e[bv_depth], steps.defeatObject);
    e.of(defeat)[bv_image_xscale] = e[bv_image_xscale];
    e.of(defeat)[bosslash_mode] = e[bosslash_mode];
    e.of(defeat)[x_set_left] = e[x_set_left];
    e.of(defeat)[x_set_right] = e[x_set_right];
    e.of(defeat)[y_set_bottom] = e[y_set_bottom];
    if (steps.afterDefeatObject) steps.afterDefeatObject(e.self, e.other, defeat);
    e.create(x, y, -100, obj_boss_destroy_ring);
    e.call(fn_instance_destroy, e[bv_id], 1);
    BossSetOf(obj_audio_task, loop_audio_15, 1);
    BossShake(e, 3);
    global[experience] = global[experience] + e[experience];
    if (Exists(e.self, obj_boss_brock_ob)) BossSetOf(obj_boss_brock_ob, destroy, 1);
    if (steps.afterWalls) steps.afterWalls(e.self, e.other);
    BossSetOf(obj_gauge, boss_mode, 0);
    if (steps.achievement && Le(e[speed_clear], kBossSpeedClear))
        e.script(vsl_Script_ach_send, Text(steps.achievement));
    if (steps.atEnd) steps.atEnd(e.self, e.other);
    return defeat;
}

void BossOrbDrop(Ev& e, double factor) {
    using namespace game::bosses::boss_defeat;
    const double was = e[cube_hp_temp], hp = e[enemy_hp];
    if (!Gt(was, hp)) return;
    const double value = (was - hp) / e[enemy_hp_temp] * factor;
    const double dx = random_range(e, -16, 16);
    const double dy = random_range(e, -16, 16);
    e.script(vsl_Script_cube_create, value, 0, e[bv_x] + dx, e[bv_y] + dy);
    e[cube_hp_temp] = hp;
}

} // namespace game::bosses
