// dragoon_horn, what the reviving walker (NSenemy_0_028) leaves at its
// death: thrown up and forward, it flies under its own gravity, spins,
// bounces off walls, floor and ceiling with a sound and drifts down slopes
// until it lands softly. Settled, it steps away from near walls, turns to
// the heroine and, if there is room, shows the walker rising out of the
// ground for 60 steps, then becomes a new walker. Only the pause stops it;
// it carries no combat record, so touching it does no harm.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_walker.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace {

constexpr double kEnemyHornRising = 549, kEnemyHornSpark = 430;
constexpr double kEnemyHornBounceSound = 123, kEnemyHornWakeSound = 63;

game::Var eh_x_velo("x_velo"), eh_wakeup_mode("wakeup_mode"), eh_wakeup_count("wakeup_count"),
    eh_wakeup_vision("wakeup_vision"), eh_wakeup_effect("wakeup_effect"), eh_feed_out_mode("feed_out_mode");
game::Builtin eh_draw_self("draw_self");

bool EnemyHornSolid(CInstance* self, CInstance* other, double dx = 0, double dy = 0) {
    return EnemySolid(self, other, NumSelf(self, bv_x) + dx, NumSelf(self, bv_y) + dy);
}

void EnemyHornAdd(CInstance* self, const VarCell& var, double d) {
    Set(self, var, Real(NumSelf(self, var) + d));
}

// Out of a solid point one pixel at a time, ten at most, against `toward`.
void EnemyHornBackOut(CInstance* self, CInstance* other, const VarCell& axis, double step) {
    for (int32_t i = 0; i < 10 && EnemyHornSolid(self, other); ++i)
        EnemyHornAdd(self, axis, step);
}

// A floor or ceiling contact: out of it, the slope's drift, a landing
// (settling when soft), the bounce and its sound.
void EnemyHornContact(CInstance* self, CInstance* other) {
    EnemyHornBackOut(self, other, bv_y, Le(NumSelf(self, ew_gravity_C), 0) ? 1 : -1);
    double left = 0, right = 0;
    for (int32_t i = 0; i < 10; ++i) {
        if (!EnemyHornSolid(self, other, -5, -5 + i)) left = i;
        if (!EnemyHornSolid(self, other, 5, -5 + i)) right = i;
    }
    double velo = NumSelf(self, eh_x_velo) + right - left;
    if (Gt(velo, 5)) velo = 5;
    if (Lt(velo, -5)) velo = -5;
    Set(self, eh_x_velo, Real(velo));
    double fall = NumSelf(self, ew_gravity_C);
    if (Gt(fall, 0)) {
        if (Lt(fall, 2)) Set(self, eh_wakeup_mode, Real(1));
        fall *= 0.5;
    }
    Set(self, ew_gravity_C, Real(-fall));
    Call(self, other, fn_audio_play_sound, Real(kEnemyHornBounceSound), Real(10), Real(0));
}

void EnemyHornFlight(CInstance* self, CInstance* other) {
    if (Lt(NumSelf(self, ew_gravity_C), 8)) EnemyHornAdd(self, ew_gravity_C, 0.1);
    Set(self, eh_x_velo, Real(NumSelf(self, eh_x_velo) * 0.99));
    EnemyHornAdd(self, bv_x, NumSelf(self, eh_x_velo));
    if (EnemyHornSolid(self, other)) {
        EnemyHornBackOut(self, other, bv_x, Le(NumSelf(self, eh_x_velo), 0) ? 1 : -1);
        Set(self, eh_x_velo, Real(-NumSelf(self, eh_x_velo)));
    }
    EnemyHornAdd(self, bv_y, NumSelf(self, ew_gravity_C));
    if (EnemyHornSolid(self, other)) EnemyHornContact(self, other);
}

// A spark of the rising, somewhere across the horn's width.
void EnemyHornSpark(CInstance* self, CInstance* other) {
    const double sx = NumSelf(self, bv_x) + Num(Call(self, other, fn_random_range, Real(-8), Real(8)));
    const int32_t spark = IdOf(Call(self, other, fn_instance_create_depth, Real(sx), Get(self, bv_y),
                                    Real(NumSelf(self, bv_depth) - 10), Real(obj_total_effect_ob)));
    SetOf(spark, bv_sprite_index, Real(kEnemyHornSpark));
    SetOf(spark, eh_feed_out_mode, Real(1));
    SetOf(spark, bv_image_xscale, Real(0.25));
    SetOf(spark, bv_image_yscale, Real(0.25));
    const double quarter = std::floor(Num(Call(self, other, fn_random_range, Real(0), Real(4))));
    SetOf(spark, bv_image_angle, Real(quarter * 90));
}

void EnemyHornWake(CInstance* self, CInstance* other) {
    const double count = NumSelf(self, eh_wakeup_count) + 1;
    Set(self, eh_wakeup_count, Real(count));
    if (Le(count, 8)) {
        if (EnemyHornSolid(self, other, -count)) EnemyHornAdd(self, bv_x, 1);
        if (EnemyHornSolid(self, other, count)) EnemyHornAdd(self, bv_x, -1);
        // The heroine is in every stage room; her x is read as it is.
        Set(self, bv_image_xscale, Real(Lt(NumOf(self, obj_player, bv_x), NumSelf(self, bv_x)) ? 1 : -1));
    }
    if (Eq(count, 9)) {
        Call(self, other, fn_audio_play_sound, Real(kEnemyHornWakeSound), Real(10), Real(0));
        if (EnemyHornSolid(self, other, -8) || EnemyHornSolid(self, other, 8) || EnemyHornSolid(self, other, -8, -48) ||
            EnemyHornSolid(self, other, 8, -48))
            Call(self, other, fn_instance_destroy);
    }
    if (Lt(NumSelf(self, eh_wakeup_vision), 60)) {
        EnemyHornAdd(self, eh_wakeup_vision, 1);
        EnemyHornAdd(self, en_anim, 1);
    }
    if (Eq(NumSelf(self, eh_wakeup_vision), 60)) {
        const int32_t walker =
            IdOf(Call(self, other, fn_instance_create_depth, Get(self, bv_x), Real(NumSelf(self, bv_y) - 32),
                      Get(self, bv_depth), Real(obj_NSenemy_0_028)));
        SetOf(walker, bv_image_xscale, Get(self, bv_image_xscale));
        Call(self, other, fn_instance_destroy);
    }
    EnemyHornAdd(self, eh_wakeup_effect, 1);
    if (Ge(NumSelf(self, eh_wakeup_effect), 1)) {
        Set(self, eh_wakeup_effect, Real(-4));
        EnemyHornSpark(self, other);
    }
}

} // namespace

// At rest and facing left; the walker that throws it sets its speeds.
void vsl_Object_dragoon_horn_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_dragoon_horn_Create_0");
    EnemyCollisionTiles(self, other);
    Set(self, eh_x_velo, Real(0));
    Set(self, ew_gravity_C, Real(0));
    Set(self, eh_wakeup_mode, Real(0));
    Set(self, eh_wakeup_count, Real(0));
    Set(self, eh_wakeup_vision, Real(0));
    Set(self, en_anim, Real(0));
    Set(self, eh_wakeup_effect, Real(0));
    Set(self, bv_image_xscale, Real(1));
}

// Flying until settled, then waking; it spins throughout, never slower
// than 3 degrees a step.
void vsl_Object_dragoon_horn_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_dragoon_horn_Step_0");
    if (EnemyPauseGates(self, other, EnemyGates::PauseOnly)) return;
    frame.Line(1);
    if (Eq(NumSelf(self, eh_wakeup_mode), 0)) EnemyHornFlight(self, other);
    frame.Line(2);
    if (Eq(NumSelf(self, eh_wakeup_mode), 1)) EnemyHornWake(self, other);
    frame.Line(3);
    double turn = NumSelf(self, eh_x_velo) * 10;
    if (Ge(turn, 0) && Lt(turn, 3)) turn = 3;
    if (Gt(turn, -3) && Lt(turn, 0)) turn = -3;
    EnemyHornAdd(self, bv_image_angle, turn);
}

// The horn itself, or the walker rising out of the ground: the top rows of
// its standing picture, centred on the horn, in brightening grey.
void vsl_Object_dragoon_horn_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_dragoon_horn_Draw_0");
    const double vision = NumSelf(self, eh_wakeup_vision);
    if (Eq(vision, 0)) {
        Call(self, other, eh_draw_self);
        return;
    }
    const double grey = 75 + 3 * NumSelf(self, eh_wakeup_count);
    const double facing = NumSelf(self, bv_image_xscale);
    const ScriptValue colour = Call(self, other, fn_make_colour_rgb, Real(grey), Real(grey), Real(grey));
    Call(self, other, fn_draw_sprite_part_ext, Real(kEnemyHornRising), Real(NumSelf(self, en_anim) * 0.1), Real(0),
         Real(0), Real(96), Real(4 + vision), Real(NumSelf(self, bv_x) - 48 * facing),
         Real(NumSelf(self, bv_y) - 3 - vision), Real(facing), Real(1), colour, Real(1));
}

// Only the inherited event.
void vsl_Object_dragoon_horn_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_dragoon_horn_PreCreate_0");
    EnemyPreCreate(self, other);
}
