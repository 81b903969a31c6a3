// NSenemy_0_023, boss 020's knife: it flies straight at 7 pixels a step
// along `set_dir` (0 down, 90 right), hurts the heroine on contact and flies
// on, and sticks in the first wall 6 pixels ahead of it, where it becomes a
// zeva_knife_deseffect. It has no time-stop gate.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/bosses/common/boss_cells.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;
using namespace game::bosses;

namespace {
game::Builtin b023_draw_self("draw_self");
}

void vsl_Object_NSenemy_0_023_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_023_Create_0");
    EnemyRecordReduced(self, other,
                       {.hp = 20, .atk = 22, .experience = 2, .invincible = 3, .attri = {5, 0, 4, 5, 5, 5, 5},
                        .attribute = -1, .terrain = true});
    frame.Line(1);
    BossSetNum(self, bo_set_dir, 0);
    BossSetNum(self, bo_set_speed, 7);
    BossSetNum(self, en_knockback_dir, 0);
}

// Paused it hangs; far off view it is removed (the step runs out); it
// flies, takes its knock-back side from its horizontal speed, and sticks in
// a wall with sound 124.
void vsl_Object_NSenemy_0_023_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_023_Step_0");
    if (EnemyPauseGates(self, other, EnemyGates::PauseOnly)) return;
    if (EnemyOffScreen(self, other)) Call(self, other, fn_instance_destroy);
    frame.Line(1);
    const double dir = NumSelf(self, bo_set_dir), speed = NumSelf(self, bo_set_speed);
    const double sx = EnemySin360(self, other, dir), cy = EnemyCos360(self, other, dir);
    BossSetNum(self, bv_x, NumSelf(self, bv_x) + sx * speed);
    BossSetNum(self, bv_y, NumSelf(self, bv_y) + cy * speed);
    const double h = sx * speed;
    BossSetNum(self, en_knockback_dir, (Gt(h, -0.5) && Lt(h, 0.5)) ? 0 : (Gt(h, 0) ? -1 : 1));
    BossSetNum(self, bv_image_angle, dir + 90);
    frame.Line(2);
    const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
    if (EnemySolid(self, other, x + sx * 6, y + cy * 6)) {
        const int32_t stuck = BossCreate(self, other, x, y, NumSelf(self, bv_depth) - 20, obj_zeva_knife_deseffect);
        SetOf(stuck, bv_image_angle, Get(self, bv_image_angle));
        Call(self, other, fn_instance_destroy);
        BossSound(self, other, 124);
    }
}

void vsl_Object_NSenemy_0_023_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_023_Draw_0");
    Call(self, other, b023_draw_self);
}

void vsl_Object_NSenemy_0_023_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_023_PreCreate_0");
    EnemyPreCreate(self, other);
}
