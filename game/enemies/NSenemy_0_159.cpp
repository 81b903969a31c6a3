// NSenemy_0_159, the fire-spraying flier of stage 3 ("nekomata"): it keeps
// station 160 pixels out beside the heroine on its own side and a little
// above, drifting about it on a slow ellipse, and from time to time, when
// nearly still sideways with its muzzle clear and at her height, stops in
// mid-air and, 50 steps later, sprays 16 fire shots at her, one every 16
// steps, sweeping the stream down and up while its body shudders. Its
// flight passes through walls; only its muzzle tests them.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_flier.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_159 {

constexpr double kHover = 769, kBurst = 770;
constexpr double kFireSound = 148;

// One fire shot 24 ahead and 12 up, in front of it, harder than its own,
// along the sweep; a shake and the sound.
void Fire(Ev& e) {
    const double facing = e[bv_image_xscale];
    const int32_t shot = e.create(e[bv_x] - 24 * facing, e[bv_y] - 12, e[bv_depth] - 1, obj_NSenemy_0_005);
    e.of(shot)[set_dir] = (-90 + sin360(e, e[attack_count3]) * 20) * facing;
    e.of(shot)[fire_random] = random_range(e, -40, 0);
    e.of(shot)[random_r_] = 60;
    e.of(shot)[enemy_atk] = 35;
    e[attack_count3] += 30;
    e.script(vsl_Script_window_shake, 3);
    PlaySound(e, kFireSound);
}

// The burst: still in the air, a shot every 16 steps from step 50 with
// the shudder, over at 300 with a new readiness.
void Burst(Ev& e) {
    e[bv_sprite_index] = kBurst;
    e[move_x] = 0;
    e[move_y] = 0;
    e[attack_count] += 1;
    if (Lt(e[attack_count], 300)) {
        if (!Ge(e[attack_count], 50)) return;
        e[attack_count2] += 1;
        if (Ge(e[attack_count2], 1)) {
            e[attack_count2] = -15;
            Fire(e);
        }
        e[huwahuwa_round2] += 8;
        return;
    }
    e[attack] = 0;
    e[attack_count] = random_range(e, -200, 100);
    e[attack_count2] = 0;
    e[attack_count3] = 0;
}

// The flier's own step: the burst or the hover, the drift of its anchor,
// and its body on the anchor with the shudder.
void Behaviour(Ev& e) {
    const double s = global[slow_speed];
    if (Eq(e[attack], 1)) {
        Burst(e);
    } else {
        EnemyFlierStationHover(e, kHover, s);
    }
    EnemyFlierDrift(e, 0.5, s);
    EnemyFlierShudder(e);
}

// The combat record (320 hit points, immune to the second attribute, the
// third's resistance fixed by where it was placed), asleep and hovering,
// its station's random phase and offsets, the sweep at rest.
extern "C" void vsl_Object_NSenemy_0_159_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 320,
                    .kind = 2,
                    .atk = 27,
                    .experience = 4,
                    .name = "nekomata",
                    .mp = EnemyRange{10, 15},
                    .attri = {5, 0, 4 + EnemySeeded(e, 2.9), 5, 5, 5, 5},
                    .terrain = true});
    e.line(1);
    EnemyFlierCreate(e);
    SetVars(e, {{attack_count2, 0}, {attack_count3, 0}, {huwahuwa_round2, 0}});
}

// The common frame (depth 0; at death the orbs; asleep until seen), then
// its own step.
extern "C" void vsl_Object_NSenemy_0_159_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::Fixed,
                       .depthValue = 0,
                       .death = {.orbs = 43, .coins = 15},
                       .latch = true,
                       .sleeps = true,
                       .behaviour = Behaviour});
}

// The body with its flash.
KK_EVENT_OF(NSenemy_0_159, Draw_0, EnemyDraw(e))

// Nothing: the flier's Destroy is empty.
extern "C" void vsl_Object_NSenemy_0_159_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_159, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_159
