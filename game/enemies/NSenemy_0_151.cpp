// NSenemy_0_151, the vanishing knife thrower of stage 3 ("baketanuki"): it
// keeps 256 pixels from the heroine at a slow walk, and at the end of a
// cycle with her in range it hops, rises and fades out, fades back in near
// her (at most 140 pixels from where it vanished, inside the view), throws
// a fan of three knives at her, and fades out and back in at its own place,
// which its hidden body has kept and may have walked on meanwhile. From the
// start of the first fade until it stands again the weapons pass through
// it. Its body moves a simulated position (`temp_x`, `temp_y`) that `x`
// and `y` follow whenever it is not attacking.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_defeat.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_walker.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_151 {

using game::bosses::bosslash_mode;
using game::bosses::speed_clear;

constexpr double kIdle = 737, kWalk = 738, kHop = 739, kWindUp = 740, kThrow = 741;
constexpr double kStartSound = 108, kFadeSound = 114, kWindUpSound = 192, kSwingSound = 105, kKnifeSound = 12,
                 kBackSound = 17;
constexpr EnemyWalkerPoses kPoses{.cell = &sprite_anim, .stand = kIdle, .run = kWalk};

game::Var move_attack("move_attack"), move_attack_count("move_attack_count"), move_attack_x("move_attack_x"),
    move_attack_y("move_attack_y"), move_temp_x("move_temp_x"), move_temp_y("move_temp_y"),
    move_alpha("move_alpha"), sprite_temp("sprite_temp"), image_index_temp("image_index_temp");

// The direction from one point to another in single precision, turned
// into the game's heading (0 down, 90 right).
double Heading(Ev& e, double x1, double y1, double x2, double y2) {
    const float screen = static_cast<float>(Num(e.call(fn_point_direction, x1, y1, x2, y2)));
    return static_cast<double>(screen + 90.0f);
}

// At the end of a cycle, with the heroine's middle within 128 up or down
// of its hidden body: the attack starts and a new cycle with it; out of
// range only a new cycle. An attack already under way goes on.
void AttackStart(Ev& e, double py) {
    if (Ge(e[system_count], 150 + e[system_random])) {
        const double ty = e[temp_y];
        if (Lt(ty - 128, py - 32) && Lt(py - 32, ty + 128) && !e[attack_on]) {
            e[attack_on] = 1;
            e[attack_count] = 0;
            e[attack_continuous] += 1;
            if (Ge(e[attack_continuous], 1)) {
                e[attack_continuous] = 0;
                e[system_count] = 0;
                EnemyWalkerNewRandom(e);
            }
        }
        if (!e[attack_on]) {
            e[system_count] = 0;
            EnemyWalkerNewRandom(e);
        }
    }
    if (e[attack_on]) {
        e[move_attack] = 1;
        e[attack_on] = 0;
    }
}

// Its place while it slides the last 16 pixels into the chosen point from
// the side of its start (or back out of it), by how far it has faded in.
void Slide(Ev& e) {
    const double mx = e[move_temp_x], my = e[move_temp_y];
    const double a = Heading(e, mx, my, e[move_attack_x], e[move_attack_y]);
    const double s = 16 * cos360(e, e[move_alpha] * 90);
    e[bv_x] = mx + sin360(e, a) * s;
    e[bv_y] = my + cos360(e, a) * s;
}

// The point of reappearance: 140 pixels from her on the side it faces her
// from and 117 above her, or 140 pixels from the start on the way there,
// held 32 pixels inside the view's sides and 48 inside its top and bottom.
void ChoosePoint(Ev& e, double px, double py) {
    e[move_temp_x] = px + 140 * e[bv_image_xscale];
    e[move_temp_y] = py - 117;
    const double sx = e[move_attack_x], sy = e[move_attack_y];
    const double a = Heading(e, sx, sy, e[move_temp_x], e[move_temp_y]);
    const double d =
        Num(e.call(fn_min, e.call(fn_point_distance, sx, sy, e[move_temp_x], e[move_temp_y]), 140));
    e[move_temp_x] = sx + sin360(e, a) * d;
    e[move_temp_y] = sy + cos360(e, a) * d;
    const double left = e.of(obj_gauge)[xx], top = e.of(obj_gauge)[yy];
    if (Lt(e[move_temp_x], left + 32)) e[move_temp_x] = left + 32;
    if (Gt(e[move_temp_x], left + 608)) e[move_temp_x] = left + 608;
    if (Lt(e[move_temp_y], top + 48)) e[move_temp_y] = top + 48;
    if (Gt(e[move_temp_y], top + 312)) e[move_temp_y] = top + 312;
}

// The throw: three knives from 23 pixels ahead and 20 up, one depth unit
// in front, aimed at her (36 above her) within the 60 degrees below
// straight ahead, the fan spreading 10 and 20 degrees to smaller headings;
// each knife shakes the screen.
void Throw(Ev& e, double px, double py) {
    for (int32_t i = 0; i < 3; ++i) {
        const double hx = e[bv_x] - 23 * e[bv_image_xscale], hy = e[bv_y] - 20;
        double b = Num(e.script(vsl_Script_dir360, Heading(e, hx, hy, px, py - 36)));
        e.call(fn_show_debug_message, b);
        if (Eq(e[bv_image_xscale], -1)) {
            if (Lt(b, 30)) b = 30;
            if (Gt(b, 90)) b = 90;
        } else {
            if (Lt(b, 270)) b = 270;
            if (Gt(b, 330)) b = 330;
        }
        const int32_t knife = e.create(hx, hy, e[bv_depth] - 1, obj_NSenemy_0_152);
        e.of(knife)[set_dir] = b - 10 * i;
        e.script(vsl_Script_window_shake, 3);
    }
}

// The attack's 240 steps: the hop (to 29), the rise and fade from 45 (until
// 69), the reappearance from 70, the wind-up at 100, the throw pose at 130
// and the knives at 135, the second fade from 200 and the return from 220.
void Attack(Ev& e, double px, double py) {
    const double c = e[move_attack_count] + 1;
    e[move_attack_count] = c;
    if (Eq(c, 1)) {
        SetVars(e, {{move_attack_x, e[temp_x]},
                    {move_attack_y, e[temp_y]},
                    {move_temp_x, e[temp_x]},
                    {move_temp_y, e[temp_y]}});
        PlaySound(e, kStartSound);
    }
    if (Lt(0, c) && Lt(c, 30)) {
        e[move_temp_y] = e[move_attack_y] - 16 * sin360(e, 3 * c);
        e[sprite_temp] = kHop;
    }
    if (Lt(c, 70)) {
        if (Gt(e[move_alpha], 0)) {
            if (Eq(c, 45)) PlaySound(e, kFadeSound);
            if (Ge(c, 45)) {
                e[move_temp_y] -= 1;
                e[move_alpha] -= 0.05;
                e[invincible] = 2;
            }
        }
        e[image_index_temp] += 0.25;
        e[bv_x] = e[move_temp_x];
        e[bv_y] = e[move_temp_y];
    }
    if (!Ge(c, 70)) return;
    if (Eq(c, 70)) ChoosePoint(e, px, py);
    if (Lt(c, 200)) {
        if (Lt(e[move_alpha], 1)) {
            e[move_alpha] += 0.05;
            Slide(e);
        } else {
            e[invincible] = 0;
        }
    }
    if (Eq(c, 100)) {
        e[sprite_temp] = kWindUp;
        PlaySound(e, kWindUpSound);
    }
    if (Eq(c, 130)) {
        e[sprite_temp] = kThrow;
        e[image_index_temp] = 0;
        PlaySound(e, kSwingSound);
        PlaySound(e, kKnifeSound);
    }
    if (Lt(c, 130)) {
        e[image_index_temp] += 0.2;
    } else {
        e[image_index_temp] += 0.25;
        if (Ge(e[image_index_temp], 6.5)) e[image_index_temp] = 5;
    }
    if (Eq(c, 135)) Throw(e, px, py);
    if (Ge(c, 200) && Lt(c, 220)) {
        if (Eq(c, 200)) PlaySound(e, kStartSound);
        e[sprite_temp] = kHop;
        if (Gt(e[move_alpha], 0)) {
            e[move_alpha] -= 0.05;
            Slide(e);
        }
    }
    if (!Ge(c, 220)) return;
    if (Lt(e[move_alpha], 1)) {
        e[move_alpha] += 0.05;
        e[bv_x] = e[temp_x];
        e[bv_y] = e[temp_y] - 16 + 16 * e[move_alpha];
        SetVars(e, {{move_count, 0}, {left_move, 0}, {right_move, 0}});
    } else {
        PlaySound(e, kBackSound);
        SetVars(e, {{move_count, 0}, {left_move, 0}, {right_move, 0}});
        e[sprite_anim] = kIdle;
        SetVars(e, {{move_attack, 0}, {move_attack_count, 0}, {system_count, 0}});
    }
}

// The walker's own step: first look, roaming, the attack start and the
// attack (the start point following the hidden body otherwise), the walks,
// gravity and landing of the hidden body; then the hidden body on a whole
// pixel, the facing, and, when not attacking, x, y and the picture taken
// from it; the animation.
void Behaviour(Ev& e) {
    const double s = global[slow_speed];
    const double px = e.of(obj_player)[_x];
    EnemyWalkerFirstFacing(e, px);
    EnemyWalkerKeepDistance(e, px, s, kPoses, kEnemyTempBody, &attack_continuous);
    AttackStart(e, e.of(obj_player)[_y]);
    if (e[move_attack]) Attack(e, e.of(obj_player)[_x], e.of(obj_player)[_y]);
    if (!e[move_attack]) {
        e[move_attack_x] = e[temp_x];
        e[move_attack_y] = e[temp_y];
    }
    EnemyWalkerWalks(e, s, kPoses, kEnemyTempBody);
    EnemyWalkerGravity(e, s, kEnemyTempBody);
    if (EnemyWalkerFootSolid(e, kEnemyTempBody)) EnemyWalkerLand(e, true, kEnemyTempBody);
    e[temp_y] = e.call(fn_round, e[temp_y]);
    e[bv_image_xscale] = e[dir];
    if (!e[move_attack]) {
        e[bv_x] = e[temp_x];
        e[bv_y] = e[temp_y];
        e[sprite_temp] = e[bv_sprite_index];
        e[image_index_temp] = e[bv_image_index];
    }
    e.script(vsl_Script_cnc_animation, 0);
}

// The combat record (320 hit points, wind resistance fixed by where it was
// placed, weak to the sixth attribute), the walker's body keeping 256
// pixels at 1 a step, the attack at rest and the hidden body where it
// stands.
extern "C" void vsl_Object_NSenemy_0_151_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 320,
                    .kind = 1,
                    .atk = 32,
                    .experience = 4.5,
                    .name = "baketanuki",
                    .mp = EnemyRange{5.5, 6.2},
                    .attri = {5, 5 + EnemySeeded(e, 3.9), 5, 5, 5, 10, 5},
                    .terrain = true});
    e.line(1);
    EnemyWalkerBody(e, {.moveSpeed = 1, .distance = 256});
    e[attack_on] = 0;
    e[attack_count] = 0;
    SetVars(e, {{move_attack, 0},
                {move_attack_count, 0},
                {move_attack_x, e[bv_x]},
                {move_attack_y, e[bv_y]},
                {move_temp_x, e[bv_x]},
                {move_temp_y, e[bv_y]},
                {move_alpha, 1}});
    e[temp_x] = e[bv_x];
    e[temp_y] = e[bv_y];
    e[sprite_temp] = kIdle;
    e[image_index_temp] = e[bv_image_index];
    EnemyWalkerAnimation(e, kIdle, {kThrow, 5, 20});
    SetVars(e, {{bosslash_mode, 0}, {speed_clear, 0}, {attack_continuous, 0}});
}

// The common frame (behind the heroine; at death the orbs, then the status
// marker; a hard shake holds the animation), then its own step.
extern "C" void vsl_Object_NSenemy_0_151_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::PlayerPlus10,
                       .death = {.orbs = 30, .coins = 13, .marker = EnemyMarker::AfterOrbs},
                       .hitHold = true,
                       .latch = true,
                       .behaviour = Behaviour});
}

// The picture the attack or the walk shows, at its fade's alpha, shaken.
void DrawPicture(Ev& e) {
    e.call(fn_draw_sprite_ext, e[sprite_temp], e[image_index_temp], e[bv_x] + e[dmage_shockwave], e[bv_y],
           e[bv_image_xscale], e[bv_image_yscale], e[bv_image_angle], 16777215, e[move_alpha]);
}

// The picture with its flash.
extern "C" void vsl_Object_NSenemy_0_151_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyOffScreen(e, 128, 128)) return;
    DrawPicture(e);
    EnemyFlashPass(e, DrawPicture);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_151, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_151
