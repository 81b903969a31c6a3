// The boss hand-over and the orb drop (see boss_defeat.h).
#include "game/bosses/common/boss_defeat.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/bosses/common/boss_cells.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace game::bosses {

game::Var bd_bosslash_mode("bosslash_mode"), bd_cube_hp_temp("cube_hp_temp"), bd_destroy("destroy");

namespace {
constexpr double kBossSpeedClear = 600;
}

int32_t BossHandOver(CInstance* self, CInstance* other, const BossHandOverSteps& steps) {
    const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
    if (steps.rumble) BossPadShake(self, other, 10, 1, 1);
    BossCreate(self, other, x, y, 0, obj_bomb_maker);
    const int32_t defeat = BossCreate(self, other, x, y, NumSelf(self, bv_depth), steps.defeatObject);
    SetOf(defeat, bv_image_xscale, Get(self, bv_image_xscale));
    SetOf(defeat, bd_bosslash_mode, Get(self, bd_bosslash_mode));
    SetOf(defeat, bo_x_set_left, Get(self, bo_x_set_left));
    SetOf(defeat, bo_x_set_right, Get(self, bo_x_set_right));
    SetOf(defeat, bo_y_set_bottom, Get(self, bo_y_set_bottom));
    if (steps.afterDefeatObject) steps.afterDefeatObject(self, other, defeat);
    BossCreate(self, other, x, y, -100, obj_boss_destroy_ring);
    Call(self, other, fn_instance_destroy, Get(self, bv_id), Real(1));
    BossSetOf(obj_audio_task, eo_loop_audio_15, 1);
    BossShake(self, other, 3);
    SetGlobal(en_experience, Real(NumGlobal(en_experience) + NumSelf(self, en_experience)));
    if (Exists(self, obj_boss_brock_ob)) BossSetOf(obj_boss_brock_ob, bd_destroy, 1);
    if (steps.afterWalls) steps.afterWalls(self, other);
    BossSetOf(obj_gauge, bo_boss_mode, 0);
    if (steps.achievement && Le(NumSelf(self, bo_speed_clear), kBossSpeedClear))
        game::RunScript(vsl_Script_ach_send, self, other, Text(steps.achievement));
    if (steps.atEnd) steps.atEnd(self, other);
    return defeat;
}

void BossOrbDrop(CInstance* self, CInstance* other, double factor) {
    const double was = NumSelf(self, bd_cube_hp_temp), hp = NumSelf(self, en_enemy_hp);
    if (!Gt(was, hp)) return;
    const double value = (was - hp) / NumSelf(self, en_enemy_hp_temp) * factor;
    const double dx = BossRandom(self, other, -16, 16);
    const double dy = BossRandom(self, other, -16, 16);
    game::RunScript(vsl_Script_cube_create, self, other, Real(value), Real(0), Real(NumSelf(self, bv_x) + dx),
                    Real(NumSelf(self, bv_y) + dy));
    BossSetNum(self, bd_cube_hp_temp, hp);
}

} // namespace game::bosses
