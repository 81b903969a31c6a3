// NSenemy_0_158, the helix-firing flier of stage 3 ("nekomata"): it keeps
// station 160 pixels out beside the heroine on its own side and a little
// above, drifting about it on a slow ellipse, and from time to time, when
// nearly still sideways with its muzzle clear and at her height, stops,
// braces for 50 steps and fires a long burst straight ahead: a volley of
// two straight shots every 5 steps whose start points wind round each
// other (a double helix in depth), with a pair of orbiting shots every
// sixth volley, while its body shudders behind a muzzle flash. Its flight
// passes through walls; only its muzzle tests them.
#include <algorithm>
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_flier.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_158 {

constexpr double kHover = 765, kBurst = 766, kFlash = 767;
constexpr double kBraceSound = 50, kBurstSound = 105;

game::Var attack_count4("attack_count4"), loop_audio_02("loop_audio_02");

// The tint of a straight shot at helix phase p: white in front of the
// body, light blue behind it.
ScriptValue Tint(Ev& e, double p) {
    const double far = sin360(e, p);
    return e.call(fn_make_colour_rgb, std::trunc(std::min(255 - 132 * far, 255.0)),
                  std::trunc(std::min(255 - 89 * far, 255.0)), 255);
}

// One straight shot of a volley, `side` 1 below the muzzle height and
// behind, -1 the mirror.
void Straight(Ev& e, double p, double side) {
    const double facing = e[bv_image_xscale];
    const int32_t shot = e.create(e[bv_x] - 31 * facing, e[bv_y] - 8 + side * cos360(e, p) * 12,
                                  e[bv_depth] + side * sin360(e, p) * 10, obj_NSenemy_0_158a);
    e.of(shot)[set_dir] = -90 * facing;
    e.of(shot)[bv_image_blend] = Tint(e, side * p);
}

// A volley: the two straight shots wound by the helix's phase, every
// sixth volley an orbiting pair half a turn apart, and the sound request.
void Volley(Ev& e) {
    const double p = e[attack_count3];
    Straight(e, p, 1);
    Straight(e, p, -1);
    e[attack_count3] += 15;
    e[attack_count4] += 1;
    if (Ge(e[attack_count4], 1)) {
        e[attack_count4] = -5;
        const double facing = e[bv_image_xscale];
        const double mx = e[bv_x] - 31 * facing, my = e[bv_y] - 8;
        const int32_t first = e.create(mx, my, e[bv_depth], obj_NSenemy_0_158b);
        e.of(first)[set_dir] = -90 * facing;
        const int32_t second = e.create(mx, my, e[bv_depth], obj_NSenemy_0_158b);
        e.of(second)[set_dir] = -90 * facing;
        e.of(second)[rot] = 180;
    }
    e.of(obj_audio_task)[loop_audio_02] = 1;
}

// The burst: two sounds as it braces, still in the air, a volley every 5
// steps from step 50 with the shudder, over at 300 with a new readiness.
void Burst(Ev& e) {
    if (Eq(e[attack_count], 0)) {
        PlaySound(e, kBraceSound);
        PlaySound(e, kBurstSound);
    }
    e[bv_sprite_index] = kBurst;
    e[move_x] = 0;
    e[move_y] = 0;
    e[attack_count] += 1;
    if (Lt(e[attack_count], 300)) {
        if (!Ge(e[attack_count], 50)) return;
        e[attack_count2] += 1;
        if (Ge(e[attack_count2], 1)) {
            e[attack_count2] = -4;
            Volley(e);
        }
        e[huwahuwa_round2] += 8;
        return;
    }
    e[attack] = 0;
    e[attack_count] = random_range(e, -200, 100);
    SetVars(e, {{attack_count2, 0}, {attack_count3, 0}, {attack_count4, 0}});
}

// The flier's own step, while it is awake: the burst or the hover, the
// drift of its anchor, and its body on the anchor with the shudder.
void Behaviour(Ev& e) {
    if (Eq(e[frame_on], 1)) {
        const double s = global[slow_speed];
        if (Eq(e[attack], 1)) {
            Burst(e);
        } else {
            EnemyFlierStationHover(e, kHover, s);
        }
        EnemyFlierDrift(e, 0.5, s);
        EnemyFlierShudder(e);
    }
    e[anim] += 1;
}

// The combat record (350 hit points, immune to the sixth attribute, weak
// to the seventh), asleep and hovering, its station's random phase and
// offsets, the helix at rest.
extern "C" void vsl_Object_NSenemy_0_158_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 350,
                    .kind = 2,
                    .atk = 28,
                    .experience = 4.5,
                    .name = "nekomata",
                    .mp = EnemyRange{10, 15},
                    .attri = {5, 5, 5, 5, 5, 0, 10},
                    .terrain = true});
    e.line(1);
    EnemyFlierCreate(e);
    SetVars(e, {{attack_count2, 0}, {attack_count3, 0}, {attack_count4, 0}, {huwahuwa_round2, 0}, {anim, 0}});
}

// The common frame (depth 0; at death the orbs), then its own step.
extern "C" void vsl_Object_NSenemy_0_158_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::Fixed,
                       .depthValue = 0,
                       .death = {.orbs = 47, .coins = 12},
                       .latch = true,
                       .behaviour = Behaviour});
}

// The body with its flash; while it fires, the muzzle flash in front, a
// new frame every 4 steps, never flashed.
extern "C" void vsl_Object_NSenemy_0_158_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (!EnemyDraw(e)) return;
    if (!Eq(e[attack], 1) || !Ge(e[attack_count], 50)) return;
    const double facing = e[bv_image_xscale];
    e.call(fn_draw_sprite_ext, kFlash, std::floor(e[anim] * 0.25), e[bv_x] - 46 * facing, e[bv_y] - 7, facing,
           1, 0, 16777215, 1);
}

// Nothing: the flier's Destroy is empty.
extern "C" void vsl_Object_NSenemy_0_158_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_158, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_158
