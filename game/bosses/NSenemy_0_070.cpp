// NSenemy_0_070, the dragon of stage 1: a great head that rises into its
// arena from below the floor, roars, hops and hovers after the heroine and
// runs six patterns in a fixed rotation (NSenemy_0_070_attacks.cpp) until
// its 10,000 hit points are gone. Its neck, trunk and wings are its body's
// (red_dragon_body_ob). Its defeat hands the fight to NSdestroy_0_070. This
// file holds its record, the order of its Step with the intro, the hops,
// the hover, the choice of the next pattern and the tail.
#include "game/bosses/NSenemy_0_070.h"

#include "game/bosses/common/boss_defeat.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_070 {

constexpr double kHp = 10000;
constexpr double kOrbFactor = 1000;
constexpr double kRest = 111; // the head's rest above the floor
constexpr double kGrowth = 0.018518518;
constexpr double kLandSound = 46, kRoarSound = 214, kRiseSound = 215;

// The hazards of the patterns go with the dragon; its last fire shots and
// the small dragon's fireballs fly on.
void RemoveHazards(Ev& e) {
    for (const int32_t hazard :
         {obj_NSenemy_0_071, obj_NSenemy_0_072, obj_NSenemy_0_073, obj_NSenemy_0_074, obj_NSenemy_0_075})
        BossDestroyAll(e, hazard);
}

void Defeat(Ev& e) {
    BossHandOver(
        e, {.rumble = true, .defeatObject = obj_NSdestroy_0_070, .achievement = "korimo_16", .atEnd = RemoveHazards});
}

// The dust of a landing: a puff at each side of the arena and five falling
// stones, twenty times over.
void LandingDust(Ev& e, double xc) {
    const double bottom = e[y_set_bottom];
    for (int32_t i = 0; i < 20; ++i) {
        for (const double side : {320, -320}) {
            const int32_t p =
                e.create(xc + side + random_range(e, -112, 112), bottom + 48, e[bv_depth] + 20, obj_total_effect_ob);
            e.of(p)[bv_sprite_index] = 447;
            e.of(p)[set_speed] = 3.5 + random_range(e, 0, 2.5);
            e.of(p)[set_dir] = random_range(e, 165, 195);
            e.of(p)[set_gravity] = 0.1 + random_range(e, 0, 0.2);
            e.of(p)[set_gravity_max] = 8;
            e.of(p)[depth_move] = 1;
            e.of(p)[bv_image_speed] = random_range(e, 0.25, 0.7);
            e.of(p)[anim_end] = 1;
        }
        DragonStones(e, bottom);
    }
}

// The entrance's landing (and the re-entry's): settled at its rest height
// with a heavy shake, the intro clock started.
void EntranceLanding(Ev& e, double xc) {
    e[temp_y] = e[y_set_bottom] - kRest;
    e[jump_mode] = 0;
    e[appearance_count] = 1;
    e.script(vsl_Script_window_shake, 8);
    e[body_type] = 0;
    e[gravity_C] = 0;
    e[jump_interval] = 60;
    e[head_size] = 1;
    e.of(obj_audio_task)[loop_audio_15] = 1;
    PlaySound(e, kLandSound);
    LandingDust(e, xc);
}

// The intro clock, once landed: the dialogue at 59 (not once it has been
// seen), the roar at 60, the head's rise and trembling, the fight at 210.
// It waits while a message window is open.
void IntroClock(Ev& e) {
    if (Eq(e[appearance_count], 5)) e.script(vsl_Script_window_shake, 3);
    if (Ge(e[appearance_count], 1)) {
        if (!Exists(e.self, obj_textbox)) e[appearance_count] += 1;
        e[gravity_C] = 0;
    }
    const double count = e[appearance_count];
    if (Eq(count, 59) && !Eq(global[notsave], 4)) {
        e.script(vsl_Script_message_create, "#s18");
        global[music_play] = Text("ivent02");
    }
    if (Eq(count, 60)) {
        global[notsave] = 4;
        e[head_anim] = 4;
        PlaySound(e, kRoarSound);
        global[music_play] = Text("boss00");
        e.of(obj_input_task)[ignore_A] = 0;
    }
    if (Ge(count, 60) && Lt(count, 160)) e[head_y] -= 0.5;
    if (Ge(count, 60) && Lt(count, 210)) e[huwahuwa_round2] += 30;
    if (Eq(count, 210)) {
        e[head_anim] = 1;
        e[head_y] = 0;
        e.of(obj_gauge)[boss_mode] = 1;
        e[appearance] = 1;
        e[free_move] = 1;
        e[appearance_count] = 500;
    }
}

// The rise from below the floor: gravity slows it while the head grows,
// until it settles; then the clock.
void Intro(Ev& e, double xc) {
    e[bv_image_speed] = 0;
    e[bv_image_index] = 1;
    if (Lt(e[temp_y], e[y_set_bottom])) {
        if (Lt(e[gravity_C], 4)) e[gravity_C] += 0.075;
        if (Eq(e[jump_mode], 1)) {
            if (Lt(e[head_size], 1)) e[head_size] += kGrowth;
            if (Ge(e[gravity_C], 0) && Ge(e[temp_y], e[y_set_bottom] - kRest)) EntranceLanding(e, xc);
        }
    }
    if (Eq(e[jump_mode], 0)) IntroClock(e);
}

// On the ground between patterns: a wait after each landing, then a crouch
// towards the heroine once she is more than 16 pixels away, and the hop at
// the crouch's bottom, aimed at her (inside the arena's middle) at 3 pixels
// a step or more.
void HopDecision(Ev& e, double xc) {
    if (Gt(e[jump_interval], 0)) {
        e[jump_interval] -= 1;
        return;
    }
    const double px = e.of(obj_player)[_x];
    if (Lt(e[temp_x], px - 16) || Gt(e[temp_x], px + 16)) e[jump_stance] = 1;
    if (Eq(e[jump_stance], 1) && Lt(e[jump_stance_rot], 90)) {
        e[jump_stance_rot] += 9;
        if (Ge(e[jump_stance_rot], 75)) {
            e[body_type] = 1;
            e.script(vsl_Script_window_shake, 2);
        }
    }
    if (Eq(e[jump_stance], 1) && Ge(e[jump_stance_rot], 90)) {
        e[jump_stance_rot] = 0;
        e[jump_stance] = 0;
        e[jump_mode] = 1;
        e[gravity_C] = -1.5;
        e[body_type] = 1;
        double tx = e.of(obj_player)[_x];
        if (Le(tx, xc - 320)) tx = xc - 320;
        if (Ge(tx, xc + 320)) tx = xc + 320;
        double vx = (tx - e[temp_x]) / 40;
        if (Gt(vx, -3) && Lt(vx, 0)) vx = -3;
        if (Ge(vx, 0) && Lt(vx, 3)) vx = 3;
        e[velocity_X] = vx;
    }
}

// A hop in the air, and its landing at the rest height.
void Flight(Ev& e) {
    if (Lt(e[gravity_C], 4)) e[gravity_C] += 0.075;
    e[temp_x] += e[velocity_X];
    if (Gt(e[gravity_C], 0) && Ge(e[temp_y], e[y_set_bottom] - kRest)) {
        e[temp_y] = e[y_set_bottom] - kRest;
        e[jump_mode] = 0;
        e.script(vsl_Script_window_shake, 4);
        e[jump_interval] = 60;
        e[gravity_C] = 0;
        e[body_type] = 0;
        PlaySound(e, kLandSound);
    }
}

// The next pattern after 30 idle steps: 2, 7, 3, 4, 5, 6 round, pattern 7
// left out once less than half of the hit points are left when 2 is chosen.
void NextPattern(Ev& e) {
    if (!Eq(e[attack_number], 1)) return;
    e[attack_interval] += 1;
    if (!Gt(e[attack_interval], 30)) return;
    static constexpr double kRotation[6] = {2, 7, 3, 4, 5, 6};
    for (int32_t slot = 0; slot < 6; ++slot)
        if (Eq(e[attack_number00], slot)) e[attack_number] = kRotation[slot];
    e[attack_number00] += 1;
    e[attack_interval] = 0;
    if (Lt(e[enemy_hp], e[enemy_hp_temp] / 2) && Eq(e[attack_number00], 1)) e[attack_number00] = 2;
    if (Ge(e[attack_number00], 6)) e[attack_number00] = 0;
}

// The head's place: the base position with two hover waves and the sway,
// its height eased a tenth of the way a step.
void Hover(Ev& e) {
    const double r = e[huwahuwa_round], r2 = e[huwahuwa_round2];
    e[bv_x] = e[temp_x] + sin360(e, r) * 32 + sin360(e, r2) * (5 * cos360(e, r2 * 1.5)) +
              sin360(e, e[head_snake_move]) * 48;
    const double ty = e[temp_y] + cos360(e, r * 2) * 16 + cos360(e, r2 * 2) * (5 * sin360(e, r2 * 1.25)) -
                      e[gravity_C] * 20 + sin360(e, e[jump_stance_rot]) * 48 + e[head_y];
    e[bv_y] += (ty - e[bv_y]) * 0.1;
    e[huwahuwa_round] += 0.5;
    e[wing_rot] += 1;
}

// The dragon's record: 10,000 hit points (1 with boss_hp1), the arena 704 to
// 1856 over the floor 4608, airborne below it with the head small; then its
// body and its rising rumble.
extern "C" void vsl_Object_NSenemy_0_070_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double hp = Truthy(global[boss_hp1]) ? 1 : kHp;
    EnemyRecordReduced(e, {.hp = hp,
                           .atk = 13,
                           .experience = 600,
                           .category = false,
                           .mp = EnemyRange{8, 10},
                           .invincible = 1,
                           .attri = {10, 0, 6, 5, 5, 5, 5},
                           .attribute = 1});
    e[enemy_hp_red] = hp;
    e[enemy_red_temp] = hp;
    for (const VarCell* zero :
         {&enemy_hp_red_count, &damage_flash, &flash_count, &dmage_shockwave, &shockwave_count})
        e[*zero] = 0;
    e.line(1);
    BossArena(e, 704, 1856, 4608);
    for (const VarCell* zero : {&appearance, &appearance_count, &attack_interval, &attack_number, &attack_number00})
        e[*zero] = 0;
    e[cube_hp_temp] = hp;
    for (const VarCell* zero : {&attack_00a, &attack_00b, &attack_00c, &attack_01a, &attack_01b, &attack_02a,
                                &attack_02b, &attack_02d, &attack_03a, &attack_03b, &attack_04a, &attack_04b,
                                &attack_05a, &attack_05b})
        e[*zero] = 0;
    e[attack_01c] = 1000;
    e[attack_02c] = 1000;
    e[attack_05c] = 1000;
    e[attack_05d] = 3000;
    e.line(2);
    e[mini_dragon_y] = 0;
    e[mini_dragon_scale] = 1.5;
    e[temp_x] = e[bv_x];
    e[temp_y] = e[bv_y];
    SetVars(e, {{huwahuwa_round, 0}, {huwahuwa_round2, 0}, {body_type, 1}, {head_size, 0}, {wing_rot, 0},
                {head_snake_move, 0}, {gravity_C, -4}, {velocity_X, 0}, {jump_mode, 1}, {free_move, 0},
                {jump_interval, 0}, {exit_mode, 0}});
    e[start_y] = e[bv_y];
    SetVars(e, {{jump_stance, 0}, {jump_stance_rot, 0}, {head_anim, 1}, {head_anim2, 0}, {head_y, 0},
                {bv_image_speed, 0}, {bosslash_mode, 0}, {speed_clear, 0}});
    e.line(3);
    e.create(e[bv_x], e[bv_y], 700, obj_red_dragon_body_ob);
    PlaySound(e, kRiseSound);
}

// The frame (its defeat going on into the flash and the shake), the time
// stop, the intro, the rise and fall, the hops, the leaving of pattern 7,
// the start of the fight, the choice of the next pattern, the arena clamp,
// the hover, the pattern, the orbs and the head's frame cycle.
extern "C" void vsl_Object_NSenemy_0_070_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double depth = Lt(e[head_size], 0.5) ? 690 : 500;
    if (BossFrameOpen(e, {.depth = EnemyDepthRule::FixedWhilePlayer, .depthValue = depth})) return;
    e.line(1);
    if (BossFallen(e)) Defeat(e);
    BossHitReactions(e, BossHold::None);
    if (EnemyTimeGate(e)) return;
    BossLiveCount(e);
    e.line(2);
    const double xc = BossMiddle(e);
    if (Eq(e[appearance], 0)) Intro(e, xc);
    if (Eq(e[jump_mode], 1) || Eq(e[exit_mode], 1)) e[temp_y] += e[gravity_C];
    if (Eq(e[free_move], 1) && Eq(e[jump_mode], 0)) HopDecision(e, xc);
    if (Eq(e[free_move], 1) && Eq(e[jump_mode], 1)) Flight(e);
    if (Eq(e[exit_mode], 1)) {
        if (Gt(e[head_size], 0)) e[head_size] -= kGrowth;
        if (Lt(e[gravity_C], 8)) e[gravity_C] += 0.075;
    }
    e.line(3);
    if (Truthy(e.of(obj_gauge)[boss_mode]) && Eq(e[attack_number], 0)) e[attack_number] = 1;
    NextPattern(e);
    if (Le(e[temp_x], xc - 320)) e[temp_x] = xc - 320;
    if (Ge(e[temp_x], xc + 320)) e[temp_x] = xc + 320;
    Hover(e);
    e.line(4);
    NSenemy_0_070_attacks::Patterns(e);
    e.line(5);
    BossOrbDrop(e, kOrbFactor);
    e[head_anim2] += 0.5;
    if (Ge(e[head_anim2], 2)) e[head_anim2] = 0;
}

// The after-image rings released (the dragon never fills them).
extern "C" void vsl_Object_NSenemy_0_070_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    for (const VarCell* ring :
         {&afterarray_index, &afterarray_image, &afterarray_x, &afterarray_y, &afterarray_xscale})
        e[*ring] = 0;
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_070, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_070
