// NSenemy_0_032, the swooping flier of stage 1 ("nekomata"): it drifts on a
// slow loop around a hover point above the heroine and, when it has been
// ready long enough and is roughly above her, holds still for 39 steps and
// swoops down a half-sine arc 128 pixels deep while sliding towards where
// she stood. Three red copies trail it; its wing beats request a sound.
#include <utility>

#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_flier.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_032 {

constexpr double kSwoopSoundA = 71, kSwoopSoundB = 108;

game::Var attack_rot("attack_rot"), wing_sound("wing_sound"), loop_audio_68("loop_audio_68");

// Facing her, steering the anchor towards the hover point on its loop, and
// ready to dive once roughly above her.
void Approach(Ev& e, double px, double py, double s) {
    e.script(vsl_Script_enemy_direction);
    EnemyFlierSteer(e, px, py - 96, s);
    e[attack_count] += s;
    const double x = e[bv_x], y = e[bv_y];
    if (Ge(x, px - 80) && Le(x, px + 80) && Lt(y, py - 64) && Ge(e[attack_count], 150)) {
        e[attack_count] = 0;
        e[attack] = 1;
    }
}

// The dive, in whole steps: held still to 39, then the swoop while the arc
// angle climbs by 3 to 180, sliding by `x_velo` (at most 3 a step).
void Dive(Ev& e, double px) {
    if (Eq(e[attack_count], 0)) {
        e[free_move] = 0;
        double velo = (px - e[bv_x]) / 30;
        if (Gt(velo, 3)) velo = 3;
        if (Lt(velo, -3)) velo = -3;
        e[x_velo] = velo;
    }
    e[attack_count] += 1;
    const double count = e[attack_count];
    if (Eq(count, 40)) {
        e.call(fn_audio_play_sound, kSwoopSoundA, 10, 0);
        e.call(fn_audio_play_sound, kSwoopSoundB, 10, 0);
    }
    if (!Ge(count, 40)) return;
    e[bv_image_index] = 0;
    if (Lt(e[attack_rot], 180)) {
        e[attack_rot] += 3;
    } else {
        e[attack_count] = 0;
        e[attack] = 0;
        e[free_move] = 1;
        e[attack_rot] = 0;
    }
    e[temp_x] += double(e[x_velo]);
}

// The flier's own step: the latch and magic recovery; awake, approach or
// dive, the anchor's drift while free, the swoop's arc, the trail and the
// wing beat's sound.
void Behaviour(Ev& e) {
    EnemyActivation(e);
    EnemyMagicRecovery(e);
    if (Eq(e[frame_on], 0)) return;
    const double s = global[slow_speed];
    const double px = e.of(obj_player)[_x], py = e.of(obj_player)[_y];
    if (Eq(e[attack], 0)) {
        Approach(e, px, py, s);
    } else {
        Dive(e, px);
    }
    if (Eq(e[free_move], 1)) {
        e[random_r_] += s;
        e[temp_x] += e[move_x] * 0.5 * s;
        e[temp_y] += e[move_y] * 0.5 * s;
    }
    e[bv_x] = e[temp_x];
    e[bv_y] = e[temp_y] + 128 * sin360(e, e[attack_rot]);
    EnemyTrailPush(e, 20, EnemyTrailSixth::YScale);
    const double frame = e[bv_image_index];
    if (Ge(frame, 2) && Lt(frame, 3) && Eq(e[wing_sound], 0)) {
        e[wing_sound] = 1;
        e.of(obj_audio_task)[loop_audio_68] = 1;
    }
    if (Ge(frame, 3)) e[wing_sound] = 0;
}

// The combat record (140 hit points, fire resistance fixed by where it was
// placed, immune to the second attribute), its loop and dive state (random
// readiness, phase and hover offsets, in that order) and its rings.
extern "C" void vsl_Object_NSenemy_0_032_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 140,
                    .kind = 2,
                    .atk = 32,
                    .experience = 3.5,
                    .name = "nekomata",
                    .mp = EnemyRange{10, 15},
                    .attri = {5 + EnemySeeded(e, 3.9), 0, 5, 5, 5, 5, 5}});
    e.line(1);
    EnemyFlierCreate(e);
    e[free_move] = 1;
    e[attack_rot] = 0;
    e[x_velo] = 0;
    e.line(2);
    e[afterarray_index] = game::ArrayLiteral({0});
    e[afterarray_image] = game::ArrayLiteral({0});
    for (const auto& [ring, value] : {std::pair{&afterarray_x, &bv_x}, std::pair{&afterarray_y, &bv_y}}) {
        e[*ring] = game::ArrayLiteral({0});
        for (int32_t i = 20; i >= 0; --i)
            e[*ring][i] = e[*value];
    }
    e[afterarray_xscale] = game::ArrayLiteral({0});
    e[afterarray_yscale] = game::ArrayLiteral({0});
    e[wing_sound] = 0;
}

// The common frame (depth 0; at death the orbs and one bow pick-up in 25
// kills, no status marker; no hit stop), then the flier's own step.
extern "C" void vsl_Object_NSenemy_0_032_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::Fixed,
                       .depthValue = 0,
                       .death = {.orbs = 20, .coins = 6, .drop = {.kind = "bow", .count = 8, .every = 25}},
                       .behaviour = Behaviour});
}

// Three red copies from the ring (entries 12, 8, 4), then the body.
extern "C" void vsl_Object_NSenemy_0_032_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyDraw(
        e, {.at = {12, 8, 4}, .guard = &afterarray_index, .sixth = EnemyTrailSixth::YScale, .colour = 255});
}

// Nothing: the flier's Destroy is empty.
extern "C" void vsl_Object_NSenemy_0_032_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_032, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_032
