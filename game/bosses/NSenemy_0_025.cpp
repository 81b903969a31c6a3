// NSenemy_0_025, a ground flame (boss 020's and boss 140's): one pass of
// its animation with smoke puffs rising with its frame, a large puff after
// a random wait; the test of its own sprite number at the end of each step
// (4 or more) makes it harmless. No time-stop gate.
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
game::Var b025_fire_atk("fire_atk"), b025_fire_effect_count1("fire_effect_count1"),
    b025_fire_effect_count2("fire_effect_count2");
game::Builtin b025_draw_self("draw_self");
} // namespace

void vsl_Object_NSenemy_0_025_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_025_Create_0");
    EnemyRecordReduced(self, other,
                       {.hp = 20, .atk = 22, .experience = 2, .invincible = 3, .attri = {5, 0, 4, 5, 5, 5, 5},
                        .attribute = 1});
    frame.Line(1);
    BossSetNum(self, b025_fire_atk, 1);
    BossSetNum(self, bo_drain_atk, 20);
    BossSetNum(self, b025_fire_effect_count1, 0);
    BossSetNum(self, b025_fire_effect_count2, BossRandom(self, other, -100, 0));
    BossSetOf(obj_audio_task, eo_loop_audio_16, 1);
}

void vsl_Object_NSenemy_0_025_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_025_Step_0");
    if (EnemyPauseGates(self, other, EnemyGates::PauseOnly)) return;
    if (EnemyOffScreen(self, other)) Call(self, other, fn_instance_destroy);
    if (Ge(NumSelf(self, bv_image_index), NumSelf(self, bv_image_number) - 0.5)) Call(self, other, fn_instance_destroy);
    frame.Line(1);
    const double c1 = NumSelf(self, b025_fire_effect_count1) + 1, c2 = NumSelf(self, b025_fire_effect_count2) + 1;
    BossSetNum(self, b025_fire_effect_count1, c1);
    BossSetNum(self, b025_fire_effect_count2, c2);
    if (Ge(c1, 1)) {
        BossSetNum(self, b025_fire_effect_count1, BossRandom(self, other, -10, -1));
        const double r1 = BossRandom(self, other, -16, 16), r2 = BossRandom(self, other, -16, 16);
        const int32_t puff = BossCreate(self, other, NumSelf(self, bv_x) + r1,
                                        NumSelf(self, bv_y) - 16 + r2 - NumSelf(self, bv_image_index) * 5.3,
                                        NumSelf(self, bv_depth) - 10, obj_total_effect_ob);
        if (Lt(NumSelf(self, b025_fire_effect_count2), 1)) {
            BossSetOf(puff, bv_sprite_index, 416);
        } else {
            BossSetOf(puff, bv_sprite_index, 433);
            BossSetNum(self, b025_fire_effect_count2, BossRandom(self, other, -100, 0));
        }
    }
    frame.Line(2);
    if (Ge(NumSelf(self, bv_sprite_index), 4)) BossSetNum(self, en_invincible, 2);
}

void vsl_Object_NSenemy_0_025_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_025_Draw_0");
    Call(self, other, b025_draw_self);
}

void vsl_Object_NSenemy_0_025_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_025_PreCreate_0");
    EnemyPreCreate(self, other);
}
