// NSenemy_0_032, the swooping flier of stage 1 ("nekomata"): it drifts on a
// slow loop around a hover point above the heroine and, when it has been
// ready long enough and is roughly above her, holds still for 39 steps and
// swoops down a half-sine arc 128 pixels deep while sliding towards where
// she stood. Three red copies trail it; its wing beats request a sound.
#include <utility>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace {

constexpr double k032SwoopSoundA = 71, k032SwoopSoundB = 108;

game::Var e032_y_span("y_span"), e032_x_span("x_span"), e032_free_move("free_move"), e032_attack_rot("attack_rot"),
    e032_x_velo("x_velo"), e032_wing_sound("wing_sound"), e032_loop_audio_68("loop_audio_68");

double E032(CInstance* self, const VarCell& var) {
    return NumSelf(self, var);
}

void E032Add(CInstance* self, const VarCell& var, double d) {
    Set(self, var, Real(NumSelf(self, var) + d));
}

ScriptValue E032Random(CInstance* self, CInstance* other, double low, double high) {
    return Call(self, other, fn_random_range, Real(low), Real(high));
}

// Facing her, steering the anchor towards the hover point on its loop, and
// ready to dive once roughly above her.
void E032Approach(CInstance* self, CInstance* other, double px, double py, double s) {
    game::RunScript(vsl_Script_enemy_direction, self, other);
    const double r = E032(self, e000_random_r);
    Set(self, e000_move_dis_y, Real(py - 96 + E032(self, e032_y_span) + 64 * EnemyCos360(self, other, r)));
    Set(self, e000_move_dis_x, Real(px + 16 * EnemySin360(self, other, r) + E032(self, e032_x_span)));
    Set(self, e000_move_x,
        Real(EnemyEase(E032(self, e000_move_x), E032(self, e000_move_dis_x), E032(self, e000_temp_x), 0.1, s)));
    Set(self, e000_move_y,
        Real(EnemyEase(E032(self, e000_move_y), E032(self, e000_move_dis_y), E032(self, e000_temp_y), 0.02, s)));
    E032Add(self, e000_attack_count, s);
    const double x = E032(self, bv_x), y = E032(self, bv_y);
    if (Ge(x, px - 80) && Le(x, px + 80) && Lt(y, py - 64) && Ge(E032(self, e000_attack_count), 150)) {
        Set(self, e000_attack_count, Real(0));
        Set(self, en_attack, Real(1));
    }
}

// The dive, in whole steps: held still to 39, then the swoop while the arc
// angle climbs by 3 to 180, sliding by `x_velo` (at most 3 a step).
void E032Dive(CInstance* self, CInstance* other, double px) {
    if (Eq(E032(self, e000_attack_count), 0)) {
        Set(self, e032_free_move, Real(0));
        double velo = (px - E032(self, bv_x)) / 30;
        if (Gt(velo, 3)) velo = 3;
        if (Lt(velo, -3)) velo = -3;
        Set(self, e032_x_velo, Real(velo));
    }
    E032Add(self, e000_attack_count, 1);
    const double count = E032(self, e000_attack_count);
    if (Eq(count, 40)) {
        Call(self, other, fn_audio_play_sound, Real(k032SwoopSoundA), Real(10), Real(0));
        Call(self, other, fn_audio_play_sound, Real(k032SwoopSoundB), Real(10), Real(0));
    }
    if (!Ge(count, 40)) return;
    Set(self, bv_image_index, Real(0));
    if (Lt(E032(self, e032_attack_rot), 180)) {
        E032Add(self, e032_attack_rot, 3);
    } else {
        Set(self, e000_attack_count, Real(0));
        Set(self, en_attack, Real(0));
        Set(self, e032_free_move, Real(1));
        Set(self, e032_attack_rot, Real(0));
    }
    E032Add(self, e000_temp_x, E032(self, e032_x_velo));
}

void E032Behaviour(CInstance* self, CInstance* other) {
    EnemyActivation(self, other);
    EnemyMagicRecovery(self);
    if (Eq(E032(self, en_frame_on), 0)) return;
    const double s = NumGlobal(v_slow_speed);
    const double px = NumOf(self, obj_player, v__x), py = NumOf(self, obj_player, eo__y);
    if (Eq(E032(self, en_attack), 0)) {
        E032Approach(self, other, px, py, s);
    } else {
        E032Dive(self, other, px);
    }
    if (Eq(E032(self, e032_free_move), 1)) {
        E032Add(self, e000_random_r, s);
        E032Add(self, e000_temp_x, E032(self, e000_move_x) * 0.5 * s);
        E032Add(self, e000_temp_y, E032(self, e000_move_y) * 0.5 * s);
    }
    Set(self, bv_x, Get(self, e000_temp_x));
    Set(self, bv_y, Real(E032(self, e000_temp_y) + 128 * EnemySin360(self, other, E032(self, e032_attack_rot))));
    EnemyTrailPush(self, other, 20, EnemyTrailSixth::YScale);
    const double frame = E032(self, bv_image_index);
    if (Ge(frame, 2) && Lt(frame, 3) && Eq(E032(self, e032_wing_sound), 0)) {
        Set(self, e032_wing_sound, Real(1));
        SetOf(obj_audio_task, e032_loop_audio_68, Real(1));
    }
    if (Ge(frame, 3)) Set(self, e032_wing_sound, Real(0));
}

} // namespace

// The combat record (140 hit points, fire resistance fixed by where it was
// placed, immune to the second attribute), its loop and dive state (random
// readiness, phase and hover offsets, in that order) and its rings.
void vsl_Object_NSenemy_0_032_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_032_Create_0");
    EnemyRecord(self, other,
                {.hp = 140, .kind = 2, .atk = 32, .experience = 3.5, .name = "nekomata", .mp = EnemyRange{10, 15},
                 .attri = {5 + EnemySeeded(self, other, 3.9), 0, 5, 5, 5, 5, 5}});
    frame.Line(1);
    Set(self, en_frame_on, Real(0));
    Set(self, en_attack, Real(0));
    Set(self, e000_attack_count, E032Random(self, other, -200, 100));
    Set(self, e000_random_r, E032Random(self, other, 0, 360));
    Set(self, e032_y_span, E032Random(self, other, -32, 32));
    Set(self, e032_x_span, E032Random(self, other, -96, 96));
    for (const VarCell* v : {&e000_move_dis_x, &e000_move_dis_y, &e000_move_x, &e000_move_y})
        Set(self, *v, Real(0));
    Set(self, e000_temp_x, Get(self, bv_x));
    Set(self, e000_temp_y, Get(self, bv_y));
    Set(self, e032_free_move, Real(1));
    Set(self, e032_attack_rot, Real(0));
    Set(self, e032_x_velo, Real(0));
    frame.Line(2);
    Set(self, en_afterarray_index, game::ArrayLiteral({Real(0)}));
    Set(self, en_afterarray_image, game::ArrayLiteral({Real(0)}));
    for (const auto& [ring, value] : {std::pair{&en_afterarray_x, &bv_x}, std::pair{&en_afterarray_y, &bv_y}}) {
        Set(self, *ring, game::ArrayLiteral({Real(0)}));
        for (int32_t i = 20; i >= 0; --i)
            Set(self, *ring, Get(self, *value), i);
    }
    Set(self, en_afterarray_xscale, game::ArrayLiteral({Real(0)}));
    Set(self, en_afterarray_yscale, game::ArrayLiteral({Real(0)}));
    Set(self, e032_wing_sound, Real(0));
}

// The common frame (depth 0; at death the orbs and one bow pick-up in 25
// kills, no status marker; no hit stop), then the flier's own step.
void vsl_Object_NSenemy_0_032_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_032_Step_0");
    if (EnemyPauseGates(self, other)) return;
    frame.Line(1);
    EnemyDepth(self, EnemyDepthRule::Fixed, 0);
    EnemyRedBar(self);
    frame.Line(2);
    if (EnemyDeath(self, other)) {
        EnemyOrbs(self, other, 20, 6);
        EnemyItemDrop(self, other, "bow", 8, 25);
    }
    frame.Line(3);
    EnemyHitFlash(self);
    EnemyHitShake(self);
    if (EnemyTimeGate(self, other)) return;
    if (EnemyOffScreen(self, other)) return;
    frame.Line(4);
    E032Behaviour(self, other);
}

// Three red copies from the ring (entries 12, 8, 4), then the body.
void vsl_Object_NSenemy_0_032_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_032_Draw_0");
    if (EnemyOffScreen(self, other, 128, 128)) return;
    EnemyTrailDraw(self, other,
                   {.at = {12, 8, 4}, .guard = &en_afterarray_index, .sixth = EnemyTrailSixth::YScale, .colour = 255});
    EnemyDrawBody(self, other);
}

// Nothing: the flier's Destroy is empty.
void vsl_Object_NSenemy_0_032_Destroy_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_032_Destroy_0");
}

// Only the inherited event.
void vsl_Object_NSenemy_0_032_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_032_PreCreate_0");
    EnemyPreCreate(self, other);
}
