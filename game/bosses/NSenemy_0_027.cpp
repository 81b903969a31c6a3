// NSenemy_0_027, the homing shot of boss 020 (and boss 140): it brakes from
// 7 by 0.5 a step while turning towards the heroine (the slower, the
// sharper), then speeds up by 0.25 to 10 while its turn eases off, and
// flies straight at full speed; flames trail it and it bursts on a wall.
// The heroine's slow motion scales its pace; only the pause stops it.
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
game::Var b027_second_speed("second_speed"), b027_fire_random("fire_random");
game::Builtin b027_draw_self("draw_self"), b027_round("round");

int32_t B027Effect(CInstance* self, CInstance* other, double sprite) {
    const double r1 = BossRandom(self, other, -24, 24), r2 = BossRandom(self, other, -24, 24);
    const int32_t e = BossCreate(self, other, NumSelf(self, bv_x) + r1, NumSelf(self, bv_y) + r2,
                                 NumSelf(self, bv_depth) - 20, obj_total_effect_ob);
    BossSetOf(e, bv_sprite_index, sprite);
    return e;
}
} // namespace

void vsl_Object_NSenemy_0_027_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_027_Create_0");
    EnemyRecordReduced(self, other,
                       {.hp = 20, .atk = 22, .experience = 2, .invincible = 3, .attribute = 0, .terrain = true});
    frame.Line(1);
    BossSetNum(self, bo_set_dir, 0);
    BossSetNum(self, bo_set_speed, 7);
    BossSetNum(self, b027_second_speed, 0);
    BossSetNum(self, b027_fire_random, 0);
}

void vsl_Object_NSenemy_0_027_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_027_Step_0");
    const double k = NumGlobal(v_slow_speed);
    if (EnemyPauseGates(self, other, EnemyGates::PauseOnly)) return;
    if (EnemyOffScreen(self, other)) Call(self, other, fn_instance_destroy);
    frame.Line(1);
    double speed = NumSelf(self, bo_set_speed);
    if (Truthy(Get(self, b027_second_speed))) {
        if (Lt(speed, 10)) speed += 0.25;
    } else if (Gt(speed, 0)) {
        speed -= 0.5;
    } else {
        BossSetNum(self, b027_second_speed, 1);
    }
    BossSetNum(self, bo_set_speed, speed);
    const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
    const double aim = Num(Call(self, other, fn_point_direction, Real(x), Real(y), GetOf(self, obj_player, bv_x),
                                Real(NumOf(self, obj_player, bv_y) - 32))) + 90;
    BossSetNum(self, bo_set_dir,
               Num(game::RunScript(vsl_Script_homing_first360, self, other, Get(self, bo_set_dir), Real(aim),
                                   Real(10 - speed))));
    frame.Line(2);
    const double dir = NumSelf(self, bo_set_dir);
    BossSetNum(self, bv_x, x + EnemySin360(self, other, dir) * speed * k);
    BossSetNum(self, bv_y, y + EnemyCos360(self, other, dir) * speed * k);
    BossSetNum(self, bv_image_angle, dir);
    if (EnemySolid(self, other, NumSelf(self, bv_x), NumSelf(self, bv_y))) {
        B027Effect(self, other, 404);
        Call(self, other, fn_instance_destroy);
    }
    frame.Line(3);
    const double trail = NumSelf(self, b027_fire_random) + 1;
    BossSetNum(self, b027_fire_random, trail);
    if (Ge(trail, 1)) {
        const int32_t e = B027Effect(self, other, 523);
        const double side = Num(Call(self, other, b027_round, Real(BossRandom(self, other, 0, 1))));
        BossSetOf(e, bv_image_xscale, (side - 0.5) * 2);
        BossSetNum(self, b027_fire_random, -5);
    }
}

void vsl_Object_NSenemy_0_027_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_027_Draw_0");
    Call(self, other, b027_draw_self);
}

void vsl_Object_NSenemy_0_027_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_027_PreCreate_0");
    EnemyPreCreate(self, other);
}
