// NSenemy_0_120, the melee fighter of stage 2 ("karuvetta"): it arrives
// where boss 110 fell, speaks "#s32" at the first meeting, and then runs a
// fixed rotation of seven attacks with an empty turn. This file holds its
// record, the order of its Step with the entrance, the fight start, the
// idle choice and the tail (orbs, arena, animation, after-image ring), and
// its defeat, which hands the fight to NSdestroy_0_120.
#include "game/bosses/NSenemy_0_120.h"

#include "game/bosses/NSenemy_0_110.h"
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/leaping_fighter.h"
#include "game/bosses/common/boss_defeat.h"
#include "game/bosses/common/boss_frame.h"
#include "game/effects/screen_cells.h"

using namespace vsl;

namespace game::bosses {

game::Var attack_02f("attack_02f"), attack_02g("attack_02g"), attack_06a("attack_06a"),
    attack_06b("attack_06b"), attack_06c("attack_06c"), attack_06d("attack_06d"), run_mode("run_mode"),
    run_dir("run_dir"), guard("guard"), guard_interval("guard_interval"), mini_dash("mini_dash"),
    catch_back("catch_back"), jump_count("jump_count");

} // namespace game::bosses

namespace game::bosses::NSenemy_0_120 {

using namespace NSenemy_0_120_ground;
using NSenemy_0_120_air::AirAttacks;

constexpr double kHp = 4000;
// The orbs pay a third of each loss.
constexpr double kOrbDivisor = 3;
constexpr double kSecondMeeting = 6;

// The leftover vacuum effect of boss 110's defeat told to finish, right
// after the defeat sequence is made.
void EndVacuum(Ev& e, int32_t) {
    if (Exists(e.self, obj_surface_vacuum_effect))
        e.of(obj_surface_vacuum_effect)[game::effects::vision_end] = 1;
}

void Defeat(Ev& e) {
    BossHandOver(e, {.rumble = true,
                     .defeatObject = obj_NSdestroy_0_120,
                     .achievement = "korimo_16",
                     .afterDefeatObject = EndVacuum});
}

// The entrance: unhittable, "#s32" at the first meeting, and once it has
// been read (or at once on a second meeting) the heroine's input and the
// boss bar back. The line is asked for again on any step without a message
// window, so that a window still open when the boss arrived (boss 110's
// "#t31") cannot keep it from ever showing.
void Entrance(Ev& e) {
    e[invincible] = 2;
    e[appearance_count] += 1;
    const double count = e[appearance_count];
    const bool second = Eq(global[notsave], kSecondMeeting);
    if (Eq(count, 1) && !second) e.script(vsl_Script_message_create, "#s32");
    if (Gt(count, 1) && (Truthy(e.script(vsl_Script_message_end, "#s32")) || second)) {
        e.of(obj_input_task)[ignore_A] = 0;
        e.of(obj_gauge)[boss_mode] = 1;
        e[appearance] = 1;
        global[notsave] = kSecondMeeting;
    }
    if (Gt(count, 1) && Eq(e[appearance], 0) && !second && !Exists(e.self, obj_textbox))
        e.script(vsl_Script_message_create, "#s32");
    e[bv_image_alpha] += 0.02;
}

// Idle 31 steps, then the next of the rotation 2 to 8 and an empty turn.
void Choice(Ev& e) {
    if (!Eq(e[attack_number], 1)) return;
    e[attack_interval] += 1;
    if (!Gt(e[attack_interval], 30)) return;
    for (int32_t slot = 0; slot <= 6; ++slot)
        if (Eq(e[attack_number00], slot)) e[attack_number] = slot + 2;
    e[attack_number00] += 1;
    if (Ge(e[attack_number00], 8)) e[attack_number00] = 0;
    e[attack_interval] = 0;
}

// The tail of a live step: the looped sprites' extra sixtieth, the slide,
// the orbs, the arena, the animation and the after-image ring of 16 entries.
void Tail(Ev& e) {
    e[anim_count] += 1;
    Slide(e);
    BossOrbDrop(e, kOrbDivisor, BossOrbWorth::LossOver);
    if (Lt(e[bv_x], e[x_set_left])) e[bv_x] = e[x_set_left];
    if (Gt(e[bv_x], e[x_set_right])) e[bv_x] = e[x_set_right];
    e.script(vsl_Script_cnc_animation, 0);
    const struct {
        const VarCell* ring;
        const VarCell* value;
    } rings[] = {
        {&afterarray_index, &bv_sprite_index},
        {&afterarray_image, &bv_image_index},
        {&afterarray_x, &bv_x},
        {&afterarray_y, &bv_y},
        {&afterarray_xscale, &bv_image_xscale},
        {&afterarray_alpha, &bv_image_alpha},
    };
    for (const auto& r : rings) {
        e[*r.ring] = e.script(vsl_Script_array_shift, e[*r.ring], 0, 15);
        e[*r.ring][0] = e[*r.value];
    }
}

// The fighter's record: 4000 hit points (1 with boss_hp1), 30 contact
// damage, unhittable in its entrance, the lower arena of stage 2, its
// counters at rest, the animation tables and the rings of one entry.
extern "C" void vsl_Object_NSenemy_0_120_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double hp = BossRecord(
        e, kHp,
        {.atk = 30, .experience = 400, .invincible = 2, .attri = {5, 7, 5, 5, 5, 5, 5}, .attribute = -1});
    e.line(1);
    BossArena(e, 1376, 2464, 3200);
    e[y_set_top] = 2944;
    e[camera_vs] = 1;
    for (const VarCell* zero : {&appearance, &appearance_count, &message_interval, &attack_number,
                                &attack_interval, &attack_number00})
        e[*zero] = 0;
    e[cube_hp_temp] = hp;
    e.line(2);
    for (const VarCell* zero :
         {&speed_clear,    &bosslash_mode, &attack_00a, &attack_00b, &attack_01a, &attack_01b, &attack_02a,
          &attack_02b,     &attack_02c,    &attack_02d, &attack_02e, &attack_02f, &attack_02g, &attack_03a,
          &attack_04a,     &attack_04b,    &attack_04c, &attack_04d, &attack_04e, &attack_05a, &attack_05b,
          &attack_06a,     &attack_06b,    &attack_06c, &attack_06d, &run_mode,   &run_dir,    &guard,
          &guard_interval, &mini_dash,     &catch_back, &gravity_C,  &jump_mode,  &jump_count})
        e[*zero] = 0;
    e.line(3);
    e[sprite_anim] = 515;
    e[anim] = 515;
    e[temp_anim] = 515;
    for (const VarCell* zero : {&animbool, &anim_speed, &anim_point, &anim_count, &anim_frame_con})
        e[*zero] = 0;
    const int32_t row = ARRAY_INDEX_ROW_STRIDE;
    const double loop[3][3] = {{680, 7, 20}, {668, 2, 15}, {682, 6, 20}};
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c)
            e[animloop][r * row + c] = loop[r][c];
    const double chain[5][2] = {{673, 665}, {676, 678}, {678, 665}, {675, 674}, {683, 665}};
    for (int32_t r = 0; r < 5; ++r)
        for (int32_t c = 0; c < 2; ++c)
            e[animchan][r * row + c] = chain[r][c];
    e.line(4);
    FighterHistoryStart(e);
}

// Paused it stands; the frame with its defeat going on through the flash,
// the shake and the time stop; then the live count, the entrance, the fight
// start, the idle choice, the back-step, the attacks, the tail and the guard.
extern "C" void vsl_Object_NSenemy_0_120_Step_0(CInstance* self, CInstance* other) {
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
    if (Eq(e[appearance], 0))
        Entrance(e);
    else
        e[message_interval] += 1;
    if (Truthy(e.of(obj_gauge)[boss_mode]) && Ge(e[message_interval], 30)) {
        if (Eq(e[attack_number], 0)) e[attack_number] = 1;
        e[camera_vs] = 1;
        e[invincible] = 0;
    }
    e.line(3);
    Choice(e);
    BackStep(e);
    GroundAttacks(e);
    AirAttacks(e);
    e.line(4);
    Tail(e);
    Guard(e);
    if (Gt(e[guard_interval], 0)) e[guard_interval] -= 1;
}

// The after-image rings released, all but their alpha.
KK_EVENT_OF(NSenemy_0_120, Destroy_0, EnemyTrailClear(e))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_120, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_120
