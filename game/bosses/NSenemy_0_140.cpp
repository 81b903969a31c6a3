// NSenemy_0_140, the sword fighter of stage 3 ("karuvetta"): boss 020's
// stronger sibling with its sprites, leap, rope and picture. It sleeps in
// its arena until the stage wakes it, leaps in, and once the boss bar is
// up runs a fixed cycle of attacks: the somersault with knife fans, the
// rope lash, the lunge, the moonsault, and the orbs' and the great sword's
// attacks. Its defeat hands the fight to NSdestroy_0_140 and takes the
// great sword and its gear away. This file holds its record and its Step
// as one ordered list with the frame, the entrance, the choice of the next
// attack and the defeat.
#include "game/bosses/NSenemy_0_140.h"

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_defeat.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_140 {

using NSenemy_0_140_attacks::Attacks00To03;
using NSenemy_0_140_orbs::Attack04;
using NSenemy_0_140_orbs::Attacks05To08;
using NSenemy_0_140_orbs::OrbCarousel;

constexpr double kHp = 6500;
constexpr double kOrbFactor = 1500;

// The great swords on their chains and their gears go with the boss.
void RemoveSwords(Ev& e) {
    BossDestroyAll(e, obj_NSenemy_0_141);
    BossDestroyAll(e, obj_zeva_big_sword_gia);
}

void Defeat(Ev& e) {
    BossHandOver(e, {.rumble = true,
                     .defeatObject = obj_NSdestroy_0_140,
                     .achievement = "korimo_16",
                     .afterWalls = RemoveSwords});
}

// Asleep in pose 548 until the stage wakes it; then 29 steps on frame 1,
// the leap in (-4 up, 3.28 pixels a step to the right, facing right) and,
// landed, facing left: the entrance is over.
void Entrance(Ev& e) {
    if (Eq(e[appearance], 1)) {
        e[message_interval] += 1;
        return;
    }
    if (Eq(e[appearance_wake], 0)) {
        e[sprite_anim] = 548;
        e[bv_image_index] = 0;
        return;
    }
    e[appearance_count] += 1;
    const double count = e[appearance_count];
    if (Ge(count, 1) && Lt(count, 30)) e[bv_image_index] = 1;
    if (Eq(count, 30)) {
        e[jump_mode] = 1;
        e[gravity_C] = -4;
        e[sprite_anim] = 531;
        e[bv_image_xscale] = -1;
    }
    if (Ge(count, 30) && e[jump_mode]) {
        e[sprite_anim] = 531;
        e[moonsault_anim] = (count - 30) * 0.58974358974359;
        e[bv_x] += 3.28205128205128;
    }
    if (Ge(count, 30) && !e[jump_mode]) {
        e[bv_image_xscale] = 1;
        e[appearance] = 1;
        e[moonsault_anim] = 0;
    }
}

// The choice between attacks: 30 steps standing, then the next place of
// the twelve; places 3 and 6 fall through to 4 and 7 while the orbs are
// not out; above half of the hit points place 8 is passed over and the
// cycle wraps at 11, at half or below at 12.
void Schedule(Ev& e) {
    FighterChooseAttack(e, {.attacks = {2, 3, 4, 8, 2, 5, 7, 4, 6, 9, 10, 7},
                            .places = 12,
                            .orbPlaceA = 3,
                            .orbPlaceB = 6,
                            .skipAbove = 8,
                            .wrapAbove = 11,
                            .wrapBelow = 12});
}

// The sword fighter's record: 6500 hit points (1 with boss_hp1), the arena
// 12256 to 13344 over the floor 2784, asleep, every attack at rest, the
// orbs away, the history of one entry and the animation tables.
extern "C" void vsl_Object_NSenemy_0_140_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double hp = BossRecord(
        e, kHp,
        {.atk = 35, .experience = 500, .invincible = 0, .attri = {5, 5, 5, 5, 5, 8, 0}, .attribute = -1});
    e[hp_temp] = hp;
    e[cube_hp_temp] = hp;
    e[damage_count] = 0;
    e.line(1);
    BossArena(e, 12256, 13344, 2784);
    e[camera_vs] = 1;
    e[bosslash_mode] = 0;
    for (const VarCell* zero : {&appearance_wake, &appearance_count, &appearance, &message_interval,
                                &hp_herf_message, &moonsault_anim, &speed_clear})
        e[*zero] = 0;
    e.line(2);
    for (const VarCell* zero :
         {&attack_number, &attack_interval, &attack_number00, &attack_00a, &attack_00b, &attack_00c,
          &attack_00d,    &attack_00e,      &attack_01a,      &attack_01b, &attack_01c, &attack_01d,
          &attack_01e,    &attack_01f,      &attack_01g,      &attack_01h, &attack_01i, &attack_01j,
          &attack_02a,    &attack_02b,      &attack_02c,      &attack_02d, &attack_03a, &attack_03b,
          &attack_03c,    &attack_03d,      &attack_03e,      &attack_03f, &attack_04a, &attack_04b,
          &attack_04c,    &attack_04d,      &attack_05a,      &attack_07a, &attack_07b, &attack_07c,
          &attack_07d,    &attack_08a,      &attack_08b,      &attack_08c, &attack_08d})
        e[*zero] = 0;
    e.line(3);
    for (const VarCell* zero : {&jump_mode, &gravity_C, &air_mode, &huwahuwa_round, &huwahuwa_span})
        e[*zero] = 0;
    for (const VarCell* zero : {&obe_on, &obe_wake, &obe_alpha, &obe_color, &obe_huwahuwa_round, &obe_anim,
                                &obe_white, &obe_effect_alpha, &obe_rot, &obe_rot2})
        e[*zero] = 0;
    e[rot2_span] = 1;
    e[obe_effect_count] = 0;
    e[obe_side_span] = 1;
    for (const VarCell* zero : {&obe_rotend, &obe1_x, &obe1_y, &obe2_x, &obe2_y})
        e[*zero] = 0;
    e.line(4);
    FighterHistoryStart(e);
    e.line(5);
    FighterAnimationStart(e);
}

// The fight frame, in its fixed order: the frame (the defeat going on into
// the flash, the shake and the time stop), the live counters, the
// entrance, the start and the choice of the next attack, the leap and the
// hover, attacks 00 to 03, the step's values, the orbs' attack and their
// carousel, the volleys and the sword throws, and the end of step.
extern "C" void vsl_Object_NSenemy_0_140_Step_0(CInstance* self, CInstance* other) {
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
    Entrance(e);
    e.line(3);
    if (e.of(obj_gauge)[boss_mode] && Eq(e[attack_number], 0)) e[attack_number] = 1;
    Schedule(e);
    FighterLeap(e);
    Attacks00To03(e);
    const FighterLocals d = FighterStepLocals(e);
    e.line(4);
    Attack04(e, d);
    OrbCarousel(e, d);
    Attacks05To08(e, d);
    e.line(5);
    FighterEndOfStep(e, d, kOrbFactor);
}

// The history's arrays released.
KK_EVENT_OF(NSenemy_0_140, Destroy_0, FighterHistoryRelease(e))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_140, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_140
