// NSenemy_0_034, the flying caster of stage 1 ("nekomata"): it swings about
// the heroine from one side of her to the other and, once ready and close
// enough in front and below, stops, grows a turning magic circle and pours
// a sweeping stream of twenty drain orbs at her. The orbs' element
// alternates from cast to cast, and the circle's colour shows it. Three
// fading copies trail it; an animated overlay sits on its body.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_flier.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_034 {

constexpr double kIdle = 618, kCasting = 619, kOverlay = 620, kCircle = 565;
constexpr double kAimSound = 87, kStreamSound = 12;
constexpr double kWhite = 16777215;

game::Var mahou_scale("mahou_scale"), mahou_rot("mahou_rot");

// The casting point, 14 pixels in front of the body.
double CastX(Ev& e) {
    return e[bv_x] - 14 * e[bv_image_xscale];
}

// Facing her, steering towards a point 192 pixels beyond her on the far
// side, and the cast's trigger once ready and within reach: each cast
// switches the element.
void Hover(Ev& e, double px, double py, double s) {
    e[bv_image_xscale] = Lt(e[bv_x], px) ? -1 : 1;
    const double side = Eq(e[bv_image_xscale], 1) ? px - 192 : px + 192;
    EnemyFlierSteer(e, side, py - 64, s);
    if (!EnemyFlierReady(e, px, py, s)) return;
    e[attribute] += 1;
    if (Gt(e[attribute], 1)) e[attribute] = 0;
    e[free_move] = 0;
}

// The aim, taken once: towards her middle, held forwards and downwards
// within 60 degrees below level on the facing side.
void Aim(Ev& e, double px, double py) {
    const double towards = Num(e.call(fn_point_direction, CastX(e), e[bv_y], px, py - 36));
    double aim = Num(e.script(vsl_Script_dir360, towards + 90));
    if (Eq(e[bv_image_xscale], -1)) {
        if (Lt(aim, 30)) aim = 30;
        if (Gt(aim, 90)) aim = 90;
    } else {
        if (Lt(aim, 270)) aim = 270;
        if (Gt(aim, 330)) aim = 330;
    }
    e[dir] = aim;
    e.callIfPresent(fn_audio_play_sound, kAimSound, 10, 0);
}

// One orb of the stream: slower by a quarter pixel an orb, its direction
// swinging through one sine period of 15 degrees about the aim.
void Orb(Ev& e, double count) {
    const int32_t orb = e.create(CastX(e), e[bv_y], e[bv_depth] - 1, obj_NSenemy_0_014);
    const double swing = 15 * sin360(e, 18 * (count - 70));
    e.of(orb)[set_dir] = e[dir] + swing;
    e.of(orb)[set_speed] = 7 - 0.25 * (count - 70);
    e.of(orb)[attribute] = e[attribute];
}

// The cast's 160 whole steps: the circle grows from 10, the aim at 10, the
// stream from 70 to 89, the circle shrinks from 150, the end at 160.
void Cast(Ev& e, double px, double py) {
    e[attack_count] += 1;
    e[bv_sprite_index] = kCasting;
    const double count = e[attack_count];
    if (Ge(count, 10) && Le(count, 149)) {
        if (Lt(e[mahou_scale], 1)) e[mahou_scale] += 0.1;
        e[mahou_rot] += 1;
    }
    if (Eq(count, 10)) Aim(e, px, py);
    if (Eq(count, 70)) {
        e.callIfPresent(fn_audio_play_sound, kStreamSound, 10, 0);
        e.script(vsl_Script_window_shake, 3);
    }
    if (Ge(count, 70) && Le(count, 89)) Orb(e, count);
    if (Ge(count, 150) && Gt(e[mahou_scale], 0)) e[mahou_scale] += -0.1;
    if (Eq(count, 160)) {
        e[attack_count] = 0;
        e[mahou_rot] = 0;
        e[attack] = 0;
        e[bv_sprite_index] = kIdle;
        e[free_move] = 1;
    }
}

// The caster's own step: the latch (held through a cast) and magic
// recovery; awake, hover or cast, the drift while free, the overlay's
// animation and the trail.
void Behaviour(Ev& e) {
    EnemyActivation(e, {.heldBy = &attack});
    EnemyMagicRecovery(e);
    if (Eq(e[frame_on], 0)) return;
    const double s = global[slow_speed];
    const double px = e.of(obj_player)[_x], py = e.of(obj_player)[_y];
    if (Eq(e[attack], 0)) {
        Hover(e, px, py, s);
    } else {
        Cast(e, px, py);
    }
    if (Eq(e[free_move], 1)) EnemyFlierDrift(e, 0.1, s);
    e[anim] += double(global[slow_speed]);
    EnemyTrailPush(e, 20, EnemyTrailSixth::Angle);
}

// The magic circle in the element's pulsing colour: large and faint turning
// one way, small and solid turning the other, both wobbling on a
// four-petal curve about the casting point.
void DrawCircle(Ev& e) {
    const double rot = e[mahou_rot], scale = e[mahou_scale];
    const double pulse = sin360(e, 15 * rot);
    const bool fire = !Eq(e[attribute], 0);
    const double r = std::trunc(fire ? 255 : 212 + 43 * pulse),
                 g = std::trunc(fire ? 201 + 53 * pulse : 226 + 29 * pulse),
                 b = std::trunc(fire ? 154 + 101 * pulse : 255);
    const CValue colour = e.call(fn_make_colour_rgb, r, g, b);
    const double petal = sin360(e, 2 * rot);
    const double l = 2 * sin360(e, rot + 90) * petal, m = 2 * cos360(e, rot + 90) * petal;
    const double cx = CastX(e), cy = e[bv_y];
    e.call(fn_draw_sprite_ext, kCircle, 0, cx + 0.5 * l, cy + 0.5 * m, scale, scale, -rot, colour,
           0.5 + 0.25 * sin360(e, 30 * rot));
    e.call(fn_draw_sprite_ext, kCircle, 0, cx + 2 * l, cy + 2 * m, 0.5 * scale, 0.5 * scale, rot, colour, 1);
}

// The combat record (33 hit points, doubled damage from the last
// attribute), the tile map, then its hover and cast state (random
// readiness, phase and offsets, in that order) and its rings.
extern "C" void vsl_Object_NSenemy_0_034_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 33,
                    .kind = 2,
                    .atk = 24,
                    .experience = 2,
                    .name = "nekomata",
                    .mp = EnemyRange{10, 15},
                    .attri = {5, 5, 5, 5, 5, 5, 10},
                    .terrain = true});
    e.line(1);
    EnemyFlierCreate(e);
    e[anim] = 0;
    e[free_move] = 1;
    e.line(2);
    EnemyFlierRings(e, EnemyTrailSixth::Angle);
    e[mahou_scale] = 0;
    e[mahou_rot] = 0;
    e[attribute] = 0;
    e[dir] = 0;
}

// The common frame (depth 0; at death the orbs only; no hit stop and no
// off-screen gate: the activity latch decides), then the caster's own step.
extern "C" void vsl_Object_NSenemy_0_034_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::Fixed,
                       .depthValue = 0,
                       .death = {.orbs = 15, .coins = 4},
                       .offScreen = false,
                       .behaviour = Behaviour});
}

// Three copies from the ring (entries 12, 8, 4), the body, the overlay
// without the hit shake, and the circle while it shows.
extern "C" void vsl_Object_NSenemy_0_034_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (!EnemyDraw(e, {.at = {12, 8, 4}, .guard = &afterarray_index, .sixth = EnemyTrailSixth::Angle}))
        return;
    e.line(1);
    e.call(fn_draw_sprite_ext, kOverlay, std::trunc(e[anim] * 0.5), e[bv_x], e[bv_y], e[bv_image_xscale], 1,
           0, kWhite, 1);
    if (Gt(e[mahou_scale], 0)) DrawCircle(e);
}

// Nothing: the caster's Destroy is empty.
extern "C" void vsl_Object_NSenemy_0_034_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_034, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_034
