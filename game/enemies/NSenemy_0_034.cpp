// NSenemy_0_034, the flying caster of stage 1 ("nekomata"): it swings about
// the heroine from one side of her to the other and, once ready and close
// enough in front and below, stops, grows a turning magic circle and pours
// a sweeping stream of twenty drain orbs at her. The orbs' element
// alternates from cast to cast, and the circle's colour shows it. Three
// fading copies trail it; an animated overlay sits on its body.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_flier.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace {

constexpr double k034Idle = 618, k034Casting = 619, k034Overlay = 620, k034Circle = 565;
constexpr double k034AimSound = 87, k034StreamSound = 12;
constexpr double k034White = 16777215;

game::Var e034_anim("anim"), e034_free_move("free_move"),
    e034_mahou_scale("mahou_scale"), e034_mahou_rot("mahou_rot"), e034_attribute("attribute"), e034_dir("dir"),
    e034_set_dir("set_dir"), e034_set_speed("set_speed");

double E034(CInstance* self, const VarCell& var) {
    return NumSelf(self, var);
}

void E034Add(CInstance* self, const VarCell& var, double d) {
    Set(self, var, Real(NumSelf(self, var) + d));
}

// The casting point, 14 pixels in front of the body.
double E034CastX(CInstance* self) {
    return E034(self, bv_x) - 14 * E034(self, bv_image_xscale);
}

// Facing her, steering towards a point 192 pixels beyond her on the far
// side, and the cast's trigger once ready and within reach: each cast
// switches the element.
void E034Hover(CInstance* self, CInstance* other, double px, double py, double s) {
    Set(self, bv_image_xscale, Real(Lt(E034(self, bv_x), px) ? -1 : 1));
    const double side = Eq(E034(self, bv_image_xscale), 1) ? px - 192 : px + 192;
    EnemyFlierSteer(self, other, side, py - 64, s);
    if (!EnemyFlierReady(self, px, py, s)) return;
    E034Add(self, e034_attribute, 1);
    if (Gt(E034(self, e034_attribute), 1)) Set(self, e034_attribute, Real(0));
    Set(self, e034_free_move, Real(0));
}

// The aim, taken once: towards her middle, held forwards and downwards
// within 60 degrees below level on the facing side.
void E034Aim(CInstance* self, CInstance* other, double px, double py) {
    const double towards = Num(Call(self, other, fn_point_direction, Real(E034CastX(self)), Get(self, bv_y), Real(px),
                                    Real(py - 36)));
    double dir = Num(game::RunScript(vsl_Script_dir360, self, other, Real(towards + 90)));
    if (Eq(E034(self, bv_image_xscale), -1)) {
        if (Lt(dir, 30)) dir = 30;
        if (Gt(dir, 90)) dir = 90;
    } else {
        if (Lt(dir, 270)) dir = 270;
        if (Gt(dir, 330)) dir = 330;
    }
    Set(self, e034_dir, Real(dir));
    game::CallIfPresent(self, other, fn_audio_play_sound, Real(k034AimSound), Real(10), Real(0));
}

// One orb of the stream: slower by a quarter pixel an orb, its direction
// swinging through one sine period of 15 degrees about the aim.
void E034Orb(CInstance* self, CInstance* other, double count) {
    const int32_t orb =
        IdOf(Call(self, other, fn_instance_create_depth, Real(E034CastX(self)), Get(self, bv_y),
                  Real(E034(self, bv_depth) - 1), Real(obj_NSenemy_0_014)));
    const double swing = 15 * EnemySin360(self, other, 18 * (count - 70));
    SetOf(orb, e034_set_dir, Real(E034(self, e034_dir) + swing));
    SetOf(orb, e034_set_speed, Real(7 - 0.25 * (count - 70)));
    SetOf(orb, e034_attribute, Get(self, e034_attribute));
}

// The cast's 160 whole steps: the circle grows from 10, the aim at 10, the
// stream from 70 to 89, the circle shrinks from 150, the end at 160.
void E034Cast(CInstance* self, CInstance* other, double px, double py) {
    E034Add(self, e000_attack_count, 1);
    Set(self, bv_sprite_index, Real(k034Casting));
    const double count = E034(self, e000_attack_count);
    if (Ge(count, 10) && Le(count, 149)) {
        if (Lt(E034(self, e034_mahou_scale), 1)) E034Add(self, e034_mahou_scale, 0.1);
        E034Add(self, e034_mahou_rot, 1);
    }
    if (Eq(count, 10)) E034Aim(self, other, px, py);
    if (Eq(count, 70)) {
        game::CallIfPresent(self, other, fn_audio_play_sound, Real(k034StreamSound), Real(10), Real(0));
        game::RunScript(vsl_Script_window_shake, self, other, Real(3));
    }
    if (Ge(count, 70) && Le(count, 89)) E034Orb(self, other, count);
    if (Ge(count, 150) && Gt(E034(self, e034_mahou_scale), 0)) E034Add(self, e034_mahou_scale, -0.1);
    if (Eq(count, 160)) {
        Set(self, e000_attack_count, Real(0));
        Set(self, e034_mahou_rot, Real(0));
        Set(self, en_attack, Real(0));
        Set(self, bv_sprite_index, Real(k034Idle));
        Set(self, e034_free_move, Real(1));
    }
}

void E034Behaviour(CInstance* self, CInstance* other) {
    EnemyActivation(self, other, {.heldBy = &en_attack});
    EnemyMagicRecovery(self);
    if (Eq(E034(self, en_frame_on), 0)) return;
    const double s = NumGlobal(v_slow_speed);
    const double px = NumOf(self, obj_player, v__x), py = NumOf(self, obj_player, eo__y);
    if (Eq(E034(self, en_attack), 0)) {
        E034Hover(self, other, px, py, s);
    } else {
        E034Cast(self, other, px, py);
    }
    if (Eq(E034(self, e034_free_move), 1)) EnemyFlierDrift(self, 0.1, s);
    E034Add(self, e034_anim, NumGlobal(v_slow_speed));
    EnemyTrailPush(self, other, 20, EnemyTrailSixth::Angle);
}

// The magic circle in the element's pulsing colour: large and faint turning
// one way, small and solid turning the other, both wobbling on a
// four-petal curve about the casting point.
void E034DrawCircle(CInstance* self, CInstance* other) {
    const double rot = E034(self, e034_mahou_rot), scale = E034(self, e034_mahou_scale);
    const double pulse = EnemySin360(self, other, 15 * rot);
    const bool fire = !Eq(E034(self, e034_attribute), 0);
    const double r = std::trunc(fire ? 255 : 212 + 43 * pulse), g = std::trunc(fire ? 201 + 53 * pulse : 226 + 29 * pulse),
                 b = std::trunc(fire ? 154 + 101 * pulse : 255);
    const ScriptValue colour = Call(self, other, fn_make_colour_rgb, Real(r), Real(g), Real(b));
    const double petal = EnemySin360(self, other, 2 * rot);
    const double l = 2 * EnemySin360(self, other, rot + 90) * petal, m = 2 * EnemyCos360(self, other, rot + 90) * petal;
    const double cx = E034CastX(self), cy = E034(self, bv_y);
    Call(self, other, fn_draw_sprite_ext, Real(k034Circle), Real(0), Real(cx + 0.5 * l), Real(cy + 0.5 * m), Real(scale),
         Real(scale), Real(-rot), colour, Real(0.5 + 0.25 * EnemySin360(self, other, 30 * rot)));
    Call(self, other, fn_draw_sprite_ext, Real(k034Circle), Real(0), Real(cx + 2 * l), Real(cy + 2 * m),
         Real(0.5 * scale), Real(0.5 * scale), Real(rot), colour, Real(1));
}

} // namespace

// The combat record (33 hit points, doubled damage from the last
// attribute), the tile map, then its hover and cast state (random
// readiness, phase and offsets, in that order) and its rings.
void vsl_Object_NSenemy_0_034_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_034_Create_0");
    EnemyRecord(self, other,
                {.hp = 33, .kind = 2, .atk = 24, .experience = 2, .name = "nekomata", .mp = EnemyRange{10, 15},
                 .attri = {5, 5, 5, 5, 5, 5, 10}, .terrain = true});
    frame.Line(1);
    EnemyFlierCreate(self, other);
    Set(self, e034_anim, Real(0));
    Set(self, e034_free_move, Real(1));
    frame.Line(2);
    EnemyFlierRings(self, EnemyTrailSixth::Angle);
    Set(self, e034_mahou_scale, Real(0));
    Set(self, e034_mahou_rot, Real(0));
    Set(self, e034_attribute, Real(0));
    Set(self, e034_dir, Real(0));
}

// The common frame (depth 0; at death the orbs only; no hit stop and no
// off-screen gate: the activity latch decides), then the caster's own step.
void vsl_Object_NSenemy_0_034_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_034_Step_0");
    if (EnemyPauseGates(self, other)) return;
    frame.Line(1);
    EnemyDepth(self, EnemyDepthRule::Fixed, 0);
    EnemyRedBar(self);
    frame.Line(2);
    if (EnemyDeath(self, other)) EnemyOrbs(self, other, 15, 4);
    frame.Line(3);
    EnemyHitFlash(self);
    EnemyHitShake(self);
    if (EnemyTimeGate(self, other)) return;
    frame.Line(4);
    E034Behaviour(self, other);
}

// Three copies from the ring (entries 12, 8, 4), the body, the overlay
// without the hit shake, and the circle while it shows.
void vsl_Object_NSenemy_0_034_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_034_Draw_0");
    if (EnemyOffScreen(self, other, 128, 128)) return;
    EnemyTrailDraw(self, other, {.at = {12, 8, 4}, .guard = &en_afterarray_index, .sixth = EnemyTrailSixth::Angle});
    EnemyDrawBody(self, other);
    frame.Line(1);
    Call(self, other, fn_draw_sprite_ext, Real(k034Overlay), Real(std::trunc(E034(self, e034_anim) * 0.5)),
         Get(self, bv_x), Get(self, bv_y), Get(self, bv_image_xscale), Real(1), Real(0), Real(k034White), Real(1));
    if (Gt(E034(self, e034_mahou_scale), 0)) E034DrawCircle(self, other);
}

// Nothing: the caster's Destroy is empty.
void vsl_Object_NSenemy_0_034_Destroy_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_034_Destroy_0");
}

// Only the inherited event.
void vsl_Object_NSenemy_0_034_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_034_PreCreate_0");
    EnemyPreCreate(self, other);
}
