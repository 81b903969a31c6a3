// NSenemy_0_040, the knock-back shot of the distance-keeping walker
// (NSenemy_0_039): it flies straight at 10 pixels a step, throws the
// heroine into the strong knock-back when it touches her, passes through
// her, and breaks on terrain, leaving a lingering image and a sound.
// Weapons pass through it.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_shot.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace {

constexpr double k040BrokenImage = 129, k040BreakSound = 124;

game::Var e040_atk_on("atk_on"), e040_set_dir("set_dir"), e040_set_speed("set_speed"),
    e040_super_knockback("super_knockback");
game::Builtin e040_draw_self("draw_self");

double E040(CInstance* self, const VarCell& var) {
    return NumSelf(self, var);
}

// Terrain 6 pixels ahead: a still image of the shot stays behind, 20 depth
// units nearer, and the shot is gone with a sound.
void E040Break(CInstance* self, CInstance* other) {
    const int32_t image = IdOf(Call(self, other, fn_instance_create_depth, Get(self, bv_x), Get(self, bv_y),
                                    Real(E040(self, bv_depth) - 20), Real(obj_zeva_knife_deseffect)));
    SetOf(image, bv_sprite_index, Real(k040BrokenImage));
    SetOf(image, bv_image_angle, Get(self, bv_image_angle));
    SetOf(image, bv_image_speed, Real(0));
    SetOf(image, bv_image_index, Real(0));
    Call(self, other, fn_instance_destroy);
    game::CallIfPresent(self, other, fn_audio_play_sound, Real(k040BreakSound), Real(10), Real(0));
}

} // namespace

// The shot's record (never hit, 25 damage on touch), then its flight at
// 10 pixels a step and the strong knock-back.
void vsl_Object_NSenemy_0_040_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_040_Create_0");
    EnemyRecordReduced(self, other,
                       {.hp = 20, .atk = 25, .experience = 2, .category = false, .invincible = 3,
                        .attri = {5, 0, 4, 5, 5, 5, 5}});
    Set(self, e040_atk_on, Real(0));
    EnemyCollisionTiles(self, other);
    frame.Line(1);
    Set(self, e040_set_dir, Real(0));
    Set(self, e040_set_speed, Real(10));
    Set(self, en_knockback_dir, Real(0));
    Set(self, e040_super_knockback, Real(1));
}

// Only the pause holds it: it leaves far off screen, flies on, turns its
// picture along its flight and breaks on terrain ahead.
void vsl_Object_NSenemy_0_040_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_040_Step_0");
    if (EnemyPauseGates(self, other, EnemyGates::PauseOnly)) return;
    if (EnemyOffScreen(self, other)) Call(self, other, fn_instance_destroy);
    frame.Line(1);
    const double dir = E040(self, e040_set_dir), speed = E040(self, e040_set_speed);
    const double h = EnemySin360(self, other, dir) * speed;
    Set(self, bv_x, Real(E040(self, bv_x) + h));
    Set(self, bv_y, Real(E040(self, bv_y) + EnemyCos360(self, other, dir) * speed));
    EnemyShotKnockback(self, h);
    Set(self, bv_image_angle, Real(dir - 90));
    frame.Line(2);
    const double ax = E040(self, bv_x) + EnemySin360(self, other, dir) * 6;
    const double ay = E040(self, bv_y) + EnemyCos360(self, other, dir) * 6;
    if (EnemySolid(self, other, ax, ay)) E040Break(self, other);
    Set(self, bv_image_index, Real(0));
}

// Its own sprite as it stands.
void vsl_Object_NSenemy_0_040_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_040_Draw_0");
    Call(self, other, e040_draw_self);
}

// Only the inherited event.
void vsl_Object_NSenemy_0_040_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_040_PreCreate_0");
    EnemyPreCreate(self, other);
}
