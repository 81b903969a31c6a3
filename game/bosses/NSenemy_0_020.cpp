// NSenemy_0_020, the leaping fighter of stage 0 ("karuvetta"): it runs,
// somersaults over the heroine throwing knives, lashes a rope that pulls
// her in, lunges along the floor and rains fire from a leap; once it has
// lost half of its hit points it wakes two orbs that orbit it and fire on
// their own. Its defeat hands the fight to NSdestroy_0_020. This file holds
// its record, the order of its Step with the frame, the defeat and the
// attack schedule.
#include "game/bosses/NSenemy_0_020.h"

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_defeat.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_020 {

using NSenemy_0_020_attacks::Attacks2To5;

constexpr double kHp = 1200;
constexpr double kOrbFactor = 1500;

// The consumables' stock loses what the fight has used: every even entry
// of global instant_item that holds 1 becomes 0.
void ClearConsumables(Ev& e) {
    const ScriptValue stock = global[instant_item];
    const double n = Num(e.call(fn_array_length_1d, stock));
    for (double i = 0; Lt(i, n / 2); i += 1) {
        const auto at = static_cast<int32_t>(i * 2);
        if (Eq(global[instant_item][at], 1)) global[instant_item][at] = 0;
    }
}

void Defeat(Ev& e) {
    ClearConsumables(e);
    BossHandOver(e, {.rumble = true, .defeatObject = obj_NSdestroy_0_020, .achievement = "korimo_16"});
}

// The choice between attacks: 30 steps standing, then the next slot of the
// eleven; slots 3 and 6 fall through to 4 and 7 while the orbs sleep, and
// the cycle wraps at 8 while more than half of the hit points are left.
void Schedule(Ev& e) {
    FighterChooseAttack(e, {.attacks = {2, 3, 4, 8, 2, 5, 7, 4, 6, 9, 7},
                            .places = 11,
                            .orbPlaceA = 3,
                            .orbPlaceB = 6,
                            .skipAbove = -1,
                            .wrapAbove = 8,
                            .wrapBelow = 11});
}

// The fighter's record: 1200 hit points (1 with boss_hp1), the arena 10944
// to 12096 over the floor 2080, the orbs asleep, the rings of one entry and
// the animation tables of its lunge and landing.
extern "C" void vsl_Object_NSenemy_0_020_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double hp = BossRecord(
        e, kHp,
        {.atk = 13, .experience = 300, .invincible = 0, .attri = {5, 5, 5, 5, 5, 10, 0}, .attribute = -1});
    e.line(1);
    e[cube_hp_temp] = hp;
    BossArena(e, 10944, 12096, 2080);
    for (const VarCell* zero :
         {&appearance, &appearance_count, &attack_interval, &attack_number, &attack_number00, &attack_00a,
          &attack_00b, &attack_00c,       &attack_00d,      &attack_01a,    &attack_01b,      &attack_01c,
          &attack_01d, &attack_01e,       &attack_01f,      &attack_01g,    &attack_01h,      &attack_01i,
          &attack_01j, &attack_02a,       &attack_02b,      &attack_02c,    &attack_02d,      &attack_03a,
          &attack_03b, &attack_03c,       &attack_03d,      &attack_03e,    &attack_03f,      &attack_04a,
          &attack_04b, &attack_04c,       &attack_04d,      &attack_05a,    &attack_07a,      &attack_07b,
          &attack_07c, &attack_07d,       &moonsault_anim})
        e[*zero] = 0;
    e.line(2);
    for (const VarCell* zero :
         {&obe_on,    &obe_wake,  &obe_alpha,     &obe_color,        &obe_huwahuwa_round, &obe_anim,
          &obe_white, &obe_rot,   &obe_rot2,      &obe_effect_count, &obe_rotend,         &obe1_x,
          &obe1_y,    &obe2_x,    &obe2_y,        &huwahuwa_round,   &huwahuwa_span,      &air_mode,
          &gravity_C, &jump_mode, &bosslash_mode, &speed_clear})
        e[*zero] = 0;
    e[rot2_span] = 1;
    e[obe_side_span] = 1;
    e[camera_vs] = 1;
    e.line(3);
    FighterHistoryStart(e);
    e.line(4);
    FighterAnimationStart(e);
}

// The frame (with the defeat going on into the flash, the shake and the
// time stop), the live counters, the start gate, the schedule, the jump,
// the attacks with the orbit pass, and the tail.
extern "C" void vsl_Object_NSenemy_0_020_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (BossFrameOpen(e)) return;
    e.line(1);
    if (BossFallen(e)) Defeat(e);
    BossHitReactions(e, BossHold::None);
    if (EnemyTimeGate(e)) return;
    if (BossFallen(e)) return;
    e.line(2);
    BossLiveCount(e);
    if (Lt(e[enemy_mp], 4)) e[enemy_mp] += 0.005;
    if (Eq(e[appearance], 0)) {
        e[appearance_count] += 1;
        e[bv_image_alpha] += 0.02;
    }
    if (e.of(obj_gauge)[boss_mode] && Eq(e[attack_number], 0)) e[attack_number] = 1;
    e.line(3);
    Schedule(e);
    FighterLeap(e);
    Attacks2To5(e);
    const FighterLocals d = FighterStepLocals(e);
    e.line(4);
    // The orb attack with three homing pairs, the orbs' orbit, one volley of
    // two shots, the chain.
    FighterOrbBarrage(e, d,
                      {.volleys = 3, .volleyTurn = 15, .fireAtk = -1, .shotAtk = -1, .strikeOnce = false});
    FighterOrbCarousel(e, d);
    FighterOrbVolleys(e, {.steps = {40, 0, 0}, .count = 1, .homingAtk = -1, .fireAtk = -1});
    FighterChainThrow(e, {.traceAim = false, .singleAim = true});
    e.line(5);
    FighterEndOfStep(e, d, kOrbFactor);
}

// The after-image rings released.
KK_EVENT_OF(NSenemy_0_020, Destroy_0, FighterHistoryRelease(e))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_020, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_020
