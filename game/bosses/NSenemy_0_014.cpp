// NSenemy_0_014, the water serpent's drain shot: a wind or fire shot flying
// straight at 4 pixels a step until it meets the ground (with a puff of its
// colour) or leaves the widened view. The heroine in the same element
// drinks it for magic; otherwise it hurts.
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

constexpr double k014Wind = 494, k014Fire = 493, k014Impact = 423;

} // namespace

// A shot of 15 damage that gives 15 magic to a heroine of its element.
void vsl_Object_NSenemy_0_014_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_014_Create_0");
    EnemyRecordReduced(self, other,
                       {.hp = 20, .kind = 3, .atk = 15, .experience = 2, .mp = EnemyRange{1, 2}, .invincible = 3,
                        .attri = {0, 5, 5, 5, 5, 5, 5}});
    frame.Line(1);
    BossSetNum(self, bo_atk_on, 0);
    EnemyCollisionTiles(self, other);
    BossSetNum(self, bo_set_dir, 0);
    BossSetNum(self, bo_attribute, 0);
    BossSetNum(self, bo_set_speed, 4);
    BossSetNum(self, bo_drain_atk, 15);
}

// Straight on along `set_dir`; gone off the widened view or into the ground.
void vsl_Object_NSenemy_0_014_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_014_Step_0");
    if (EnemyPauseGates(self, other, EnemyGates::PauseOnly)) return;
    if (EnemyOffScreen(self, other, 320, 180)) Call(self, other, fn_instance_destroy);
    frame.Line(1);
    const double dir = NumSelf(self, bo_set_dir), speed = NumSelf(self, bo_set_speed);
    BossSetNum(self, bv_x, NumSelf(self, bv_x) + BossSin(self, other, dir) * speed);
    BossSetNum(self, bv_y, NumSelf(self, bv_y) + BossCos(self, other, dir) * speed);
    Set(self, en_attri_number, Get(self, bo_attribute));
    const bool wind = Eq(NumSelf(self, bo_attribute), 0);
    BossSetNum(self, bv_sprite_index, wind ? k014Wind : k014Fire);
    frame.Line(2);
    if (!EnemySolid(self, other, NumSelf(self, bv_x), NumSelf(self, bv_y))) return;
    const int32_t puff =
        BossCreate(self, other, NumSelf(self, bv_x), NumSelf(self, bv_y), NumSelf(self, bv_depth), obj_total_effect_ob);
    BossSetOf(puff, bv_sprite_index, k014Impact);
    const ScriptValue colour = wind ? Call(self, other, fn_make_colour_rgb, Real(169), Real(197), Real(255))
                                    : Call(self, other, fn_make_colour_rgb, Real(255), Real(148), Real(53));
    SetOf(puff, bv_image_blend, colour);
    Call(self, other, fn_instance_destroy);
}

// Only the inherited event.
void vsl_Object_NSenemy_0_014_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_014_PreCreate_0");
    EnemyPreCreate(self, other);
}
