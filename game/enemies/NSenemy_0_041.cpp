// NSenemy_0_041, the dash flier of stage 1: it drifts slowly towards a
// point just above the heroine, through walls, and every 100 to 200 steps
// makes a short sharp dash in a mostly random direction; a knife of hers
// flying at its height makes it dash up or down out of the way at once.
// It leaves a trail of particles behind it.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace {

constexpr double k041Fly = 157, k041Dash = 158, k041Spark = 159, k041Mote = 161;
// Radians to the flier's degrees, with pi taken as 3.14.
constexpr double k041Degrees = 57.324840764;

game::Var e041_move_speed("move_speed"), e041_chage_count("chage_count"), e041_quick_move("quick_move"),
    e041_quick_dir("quick_dir"), e041_quick_count("quick_count"), e041_effect_count("effect_count");

double E041(CInstance* self, const VarCell& var) {
    return NumSelf(self, var);
}

void E041Add(CInstance* self, const VarCell& var, double d) {
    Set(self, var, Real(NumSelf(self, var) + d));
}

double E041Random(CInstance* self, CInstance* other, double low, double high) {
    return Num(Call(self, other, fn_random_range, Real(low), Real(high)));
}

void E041Move(CInstance* self, CInstance* other, double dir, double distance) {
    E041Add(self, bv_x, EnemySin360(self, other, dir) * distance);
    E041Add(self, bv_y, EnemyCos360(self, other, dir) * distance);
}

void E041StartDash(CInstance* self, CInstance* other, double dir) {
    Set(self, e041_chage_count, Real(E041Random(self, other, -100, 0)));
    Set(self, e041_quick_move, Real(1));
    Set(self, e041_quick_dir, Real(dir));
}

bool E041KnifeIn(CInstance* self, CInstance* other, double top, double bottom) {
    const double x = E041(self, bv_x), y = E041(self, bv_y);
    return IdOf(Call(self, other, fn_collision_rectangle, Real(x - 256), Real(y + top), Real(x + 256),
                     Real(y + bottom), Real(obj_player_bullet), Real(0), Real(0))) >= 0;
}

// The charge: a dash once it reaches 100, in a random direction away from
// straight at her (down when well above her, right when below her); a
// knife at its height makes it dash down (knife above) or up (below).
void E041Charge(CInstance* self, CInstance* other, double px, double py, double s) {
    E041Add(self, e041_chage_count, s);
    if (Ge(E041(self, e041_chage_count), 100)) {
        Set(self, e041_chage_count, Real(E041Random(self, other, -100, 0)));
        Set(self, e041_quick_move, Real(1));
        const double towards =
            Num(Call(self, other, fn_point_direction, Get(self, bv_x), Get(self, bv_y), Real(px), Real(py - 32)));
        const double spread = E041Random(self, other, 0, 270);
        Set(self, e041_quick_dir, game::RunScript(vsl_Script_dir360, self, other, Real(towards + 90 + 45 + spread)));
        const double y = E041(self, bv_y);
        if (Lt(y, py - 32 - 80)) Set(self, e041_quick_dir, Real(E041Random(self, other, -25, 25)));
        if (Gt(y, py - 32 + 80)) Set(self, e041_quick_dir, Real(E041Random(self, other, 65, 115)));
    }
    if (E041KnifeIn(self, other, -32, 0)) E041StartDash(self, other, 0);
    if (E041KnifeIn(self, other, 1, 32)) E041StartDash(self, other, 180);
}

// The dash: wind-up frames 1 to 5, the lunge of 10 pixels a step (50 in
// all at any slow-motion factor), a last jump of 32 pixels, recovery
// frames 6 down to 1, then flying again at 17.
void E041Dash(CInstance* self, CInstance* other, double s) {
    E041Add(self, e041_quick_count, s);
    const double count = E041(self, e041_quick_count), dir = E041(self, e041_quick_dir);
    if (EnemySlowRound(self, other, count, 1)) {
        Set(self, bv_image_angle, Real(dir + 180));
        Set(self, bv_sprite_index, Real(k041Dash));
    }
    if (Ge(count, 1) && Lt(count, 6)) Set(self, bv_image_index, Real(count));
    if (Ge(count, 6) && Lt(count, 11)) {
        Set(self, bv_image_index, Real(6));
        E041Move(self, other, dir, 10 * s);
    }
    if (EnemySlowRound(self, other, count, 11)) E041Move(self, other, dir, 32);
    if (Ge(count, 11) && Lt(count, 17)) {
        Set(self, bv_image_index, Real(6 - (count - 11)));
        Set(self, bv_image_angle, Real(dir));
    }
    if (Ge(count, 17)) {
        Set(self, e041_quick_count, Real(0));
        Set(self, bv_image_index, Real(0));
        Set(self, bv_image_angle, Real(0));
        Set(self, bv_sprite_index, Real(k041Fly));
        Set(self, e041_quick_move, Real(0));
    }
}

// A particle every 5 steps within 16 pixels, behind it: two in three
// sparks, else a mote.
void E041Trail(CInstance* self, CInstance* other) {
    E041Add(self, e041_effect_count, 1);
    if (!Ge(E041(self, e041_effect_count), 5)) return;
    Set(self, e041_effect_count, Real(0));
    const double kind = std::floor(E041Random(self, other, 0, 2.9));
    const double ex = E041(self, bv_x) + E041Random(self, other, -16, 16);
    const double ey = E041(self, bv_y) + E041Random(self, other, -16, 16);
    const int32_t particle = IdOf(Call(self, other, fn_instance_create_depth, Real(ex), Real(ey),
                                       Real(E041(self, bv_depth) + 10), Real(obj_total_effect_ob)));
    SetOf(particle, bv_sprite_index, Real(Eq(kind, 2) ? k041Mote : k041Spark));
}

void E041Behaviour(CInstance* self, CInstance* other) {
    if (Truthy(Get(self, en_frame_on))) {
        const double s = NumGlobal(v_slow_speed);
        const double px = NumOf(self, obj_player, v__x), py = NumOf(self, obj_player, eo__y);
        if (Lt(E041(self, e041_move_speed), 0.5)) E041Add(self, e041_move_speed, 0.025);
        const double aim = Num(Call(self, other, fn_arctan2, Real(px - E041(self, bv_x)),
                                    Real((py - 24) - E041(self, bv_y)))) *
                           k041Degrees;
        E041Move(self, other, aim, E041(self, e041_move_speed) * s);
        Set(self, bv_image_xscale, Real(Lt(E041(self, bv_x), px) ? 1 : -1));
        if (Truthy(Get(self, e041_quick_move))) {
            E041Dash(self, other, s);
        } else {
            E041Charge(self, other, px, py, s);
        }
    }
    E041Trail(self, other);
}

} // namespace

// The combat record (27 hit points, the second attribute's entry fixed by
// where it was placed), then its drift, charge and dash state (the charge
// drawn at random).
void vsl_Object_NSenemy_0_041_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_041_Create_0");
    EnemyRecord(self, other,
                {.hp = 27, .atk = 26, .experience = 2.2, .category = false,
                 .attri = {5, 3 + EnemySeeded(self, other, 2.9), 5, 5, 5, 5, 5}, .terrain = true});
    frame.Line(1);
    Set(self, en_frame_on, Real(0));
    Set(self, e041_move_speed, Real(0));
    Set(self, e041_chage_count, Real(E041Random(self, other, -100, 0)));
    for (const VarCell* v : {&e041_quick_move, &e041_quick_dir, &e041_quick_count, &e041_effect_count})
        Set(self, *v, Real(0));
}

// The common frame (depth 0; at death the orbs only; no hit stop), then
// the flier's own step.
void vsl_Object_NSenemy_0_041_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_041_Step_0");
    if (EnemyPauseGates(self, other)) return;
    frame.Line(1);
    EnemyDepth(self, EnemyDepthRule::Fixed, 0);
    EnemyRedBar(self);
    frame.Line(2);
    if (EnemyDeath(self, other)) EnemyOrbs(self, other, 20, 5);
    frame.Line(3);
    EnemyHitFlash(self);
    EnemyHitShake(self);
    if (EnemyTimeGate(self, other)) return;
    if (EnemyOffScreen(self, other)) return;
    EnemyActivation(self, other);
    frame.Line(4);
    E041Behaviour(self, other);
}

// The body with its flash.
void vsl_Object_NSenemy_0_041_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_041_Draw_0");
    if (EnemyOffScreen(self, other, 128, 128)) return;
    EnemyDrawBody(self, other);
}

// Nothing: the flier's Destroy is empty.
void vsl_Object_NSenemy_0_041_Destroy_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_041_Destroy_0");
}

// Only the inherited event.
void vsl_Object_NSenemy_0_041_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_041_PreCreate_0");
    EnemyPreCreate(self, other);
}
