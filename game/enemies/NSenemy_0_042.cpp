// NSenemy_0_042, the returning shot of the boomerang walker (NSenemy_0_038):
// it leaves straight ahead, turns towards the heroine by 2 degrees a step,
// brakes to a standstill, hangs, and after 60 steps flies straight back at
// its thrower, speeding up again. It hums while it flies, louder the
// nearer it is to her. Weapons pass through it; it flies through walls.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_shot.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace {

game::Var e042_atk_on("atk_on"), e042_set_dir("set_dir"), e042_set_speed("set_speed"), e042_move_count("move_count"),
    e042_move_rot("move_rot"), e042_master_ob("master_ob");
game::Builtin e042_draw_self("draw_self");

double E042(CInstance* self, const VarCell& var) {
    return NumSelf(self, var);
}

void E042Add(CInstance* self, const VarCell& var, double d) {
    Set(self, var, Real(NumSelf(self, var) + d));
}

} // namespace

// The shot's record (never hit, 30 damage on touch), then its flight:
// full speed 7, no braking yet, no thrower until the thrower sets it.
void vsl_Object_NSenemy_0_042_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_042_Create_0");
    EnemyRecordReduced(self, other,
                       {.hp = 20, .atk = 30, .experience = 2, .category = false, .invincible = 3,
                        .attri = {5, 0, 4, 5, 5, 5, 5}});
    Set(self, e042_atk_on, Real(0));
    EnemyCollisionTiles(self, other);
    frame.Line(1);
    Set(self, e042_set_dir, Real(0));
    Set(self, e042_set_speed, Real(7));
    Set(self, e042_move_count, Real(0));
    Set(self, e042_move_rot, Real(0));
    Set(self, e042_master_ob, Real(-1));
    Set(self, en_knockback_dir, Real(0));
    Set(self, bv_image_xscale, Real(1));
}

// Only the pause holds it (not the heroine's time stop, nor slow motion):
// it leaves far off screen, moves on the heading of the step before, homes
// on her middle, brakes from 20 to 60 and then turns straight for home.
void vsl_Object_NSenemy_0_042_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_042_Step_0");
    if (EnemyPauseGates(self, other, EnemyGates::PauseOnly)) return;
    if (EnemyOffScreen(self, other)) Call(self, other, fn_instance_destroy);
    frame.Line(1);
    const double dir = E042(self, e042_set_dir);
    const double speed = E042(self, e042_set_speed) * EnemyCos360(self, other, E042(self, e042_move_rot));
    const double h = EnemySin360(self, other, dir) * speed;
    E042Add(self, bv_x, h);
    E042Add(self, bv_y, EnemyCos360(self, other, dir) * speed);
    EnemyShotKnockback(self, h);
    frame.Line(2);
    const double px = NumOf(self, obj_player, v__x), py = NumOf(self, obj_player, eo__y);
    const double towards =
        Num(Call(self, other, fn_point_direction, Get(self, bv_x), Get(self, bv_y), Real(px), Real(py - 32))) + 90;
    Set(self, e042_set_dir,
        game::RunScript(vsl_Script_homing_first360, self, other, Get(self, e042_set_dir), Real(towards), Real(2)));
    E042Add(self, e042_move_count, 1);
    const double count = E042(self, e042_move_count);
    if (Ge(count, 20) && Lt(count, 60) && Lt(E042(self, e042_move_rot), 90)) E042Add(self, e042_move_rot, 4.5);
    if (Ge(count, 60)) {
        if (Gt(E042(self, e042_move_rot), 0)) E042Add(self, e042_move_rot, -4.5);
        const ScriptValue master = Get(self, e042_master_ob);
        if (Truthy(Call(self, other, fn_instance_exists, master))) {
            const int32_t thrower = IdOf(master);
            const double home = Num(Call(self, other, fn_point_direction, Get(self, bv_x), Get(self, bv_y),
                                         GetOf(self, thrower, bv_x), GetOf(self, thrower, bv_y)));
            Set(self, e042_set_dir, Real(home + 90));
        }
    }
    frame.Line(3);
    EnemyShotHum(self, other, px, py);
}

// Its own sprite as it stands.
void vsl_Object_NSenemy_0_042_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_042_Draw_0");
    Call(self, other, e042_draw_self);
}

// Only the inherited event.
void vsl_Object_NSenemy_0_042_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_042_PreCreate_0");
    EnemyPreCreate(self, other);
}
