// NSenemy_0_008, the hovering shooter's bullet: it flies straight at 7
// pixels a step along the direction its shooter gives it (set_dir: 0 down,
// 90 right, 180 up, 270 left), leaves a spark every third step, and ends
// with an impact spark on terrain once it has left the wall it was fired
// from, or far outside the view. Paused or in the time stop it hangs.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_shot.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace {

game::Var e008_atk_on("atk_on"), e008_set_dir("set_dir"), e008_set_speed("set_speed"),
    e008_fire_random("fire_random");
game::Builtin e008_draw_self("draw_self");

constexpr double k008ImpactSprite = 426, k008SparkSprite = 494;
constexpr double k008Scale = 0.5;

} // namespace

// The bullet's record (20 contact damage, out of the weapons' reach), the
// level's tiles, and its flight straight down at 7 until it is aimed.
void vsl_Object_NSenemy_0_008_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_008_Create_0");
    EnemyRecordReduced(self, other,
                       {.hp = 20, .kind = 3, .atk = 20, .experience = 2, .mp = EnemyRange{1, 2}, .invincible = 3,
                        .attribute = 0});
    frame.Line(1);
    Set(self, e008_atk_on, Real(0));
    EnemyCollisionTiles(self, other);
    Set(self, e008_set_dir, Real(0));
    Set(self, e008_set_speed, Real(7));
    Set(self, e008_fire_random, Real(0));
    Set(self, es_first_count, Real(0));
    Set(self, es_first_col, Real(0));
}

// Paused or in the time stop it hangs; far off screen it is removed (the
// step still runs out); it flies, sparks on a wall and ends there, and
// leaves a spark every third step.
void vsl_Object_NSenemy_0_008_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_008_Step_0");
    const double slow = NumGlobal(v_slow_speed);
    if (EnemyPauseGates(self, other, EnemyGates::PauseOnly)) return;
    if (EnemyTimeGate(self, other)) return;
    frame.Line(1);
    if (EnemyOffScreen(self, other)) Call(self, other, fn_instance_destroy);
    const double dir = NumSelf(self, e008_set_dir), speed = NumSelf(self, e008_set_speed);
    Set(self, bv_x, Real(NumSelf(self, bv_x) + EnemySin360(self, other, dir) * speed * slow));
    Set(self, bv_y, Real(NumSelf(self, bv_y) + EnemyCos360(self, other, dir) * speed * slow));
    Set(self, bv_image_angle, Real(dir));
    frame.Line(2);
    if (EnemyShotHitsWall(self, other)) {
        const int32_t impact =
            IdOf(Call(self, other, fn_instance_create_depth, Get(self, bv_x), Get(self, bv_y),
                      Real(NumSelf(self, bv_depth) - 20), Real(obj_total_effect_ob)));
        SetOf(impact, bv_sprite_index, Real(k008ImpactSprite));
        SetOf(impact, bv_image_xscale, Real(k008Scale));
        SetOf(impact, bv_image_angle, Get(self, bv_image_angle));
        Call(self, other, fn_instance_destroy);
    }
    frame.Line(3);
    const double trail = NumSelf(self, e008_fire_random) + 1;
    Set(self, e008_fire_random, Real(trail));
    if (Ge(trail, 1)) {
        EnemyShotSpark(self, other, k008SparkSprite);
        Set(self, e008_fire_random, Real(-2));
    }
    Set(self, bv_image_xscale, Real(k008Scale));
}

// The sprite along its flight, at half width.
void vsl_Object_NSenemy_0_008_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_008_Draw_0");
    Call(self, other, e008_draw_self);
}

// Only the inherited event.
void vsl_Object_NSenemy_0_008_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_008_PreCreate_0");
    EnemyPreCreate(self, other);
}
