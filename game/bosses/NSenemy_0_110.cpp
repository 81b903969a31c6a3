// NSenemy_0_110, the hooded caster of stage 2 ("karuvetta"): it opens both
// stage-2 boss fights, waits until the boss bar is up, and then alternates
// idle spells with five attacks, teleporting beside the heroine before each.
// Its defeat brings in the next boss of the arena (NSenemy_0_110_defeat.cpp).
// After boss 100's defeat it comes back once as an event character that
// speaks, fades out and gives the heroine back her input and the camera.
// This file holds its record, the order of its Step, the event appearance,
// the attack choice and the teleport.
#include "game/bosses/NSenemy_0_110.h"

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_defeat.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses {

game::Var y_set_top("y_set_top"), anim_index("anim_index"), warp_on("warp_on"), warp_count("warp_count"),
    warp_cate("warp_cate"), warp_pos("warp_pos"), warp_sound("warp_sound"),
    new_enemy1_create("new_enemy1_create"), new_enemy2_create("new_enemy2_create"),
    new_enemy_count("new_enemy_count"), ivent_mode("ivent_mode"), ivent_alpha("ivent_alpha"),
    ivent_end("ivent_end"), ivent_count("ivent_count");
game::Var second_move("second_move"), effect_sprite("effect_sprite"), move_type("move_type"),
    set_rot("set_rot"), count2("count2"), shot_count("shot_count");

} // namespace game::bosses

namespace game::bosses::NSenemy_0_110 {

using NSenemy_0_110_attacks::Attacks;
using NSenemy_0_110_defeat::DefeatStep;

constexpr double kHp = 4000;
constexpr double kOrbFactor = 1000;
// The sprites: standing before the first teleport, vanishing, reappearing,
// standing after a teleport, and the event character.
constexpr double kStanding = 515, kVanishing = 702, kReappearing = 703, kLanded = 919, kEventLook = 709;

// The event character after boss 100's fall: it holds the heroine while boss
// 100's defeat plays, speaks "#s39" 160 steps after it has gone, then fades
// out over 100 steps and gives back her input and the camera.
void EventSteps(Ev& e) {
    e.of(obj_input_task)[ignore_A] = 1;
    e[bv_sprite_index] = kEventLook;
    if (Truthy(e[ivent_end])) {
        if (Le(e[ivent_alpha], 0)) {
            e.of(obj_input_task)[ignore_A] = 0;
            e.of(obj_scroll)[scroll_mode] = 0;
            e.of(obj_scroll)[wall_mode] = 0;
            e.call(fn_instance_destroy);
        } else {
            e[ivent_alpha] -= 0.01;
        }
    }
    e[bv_depth] = 550;
    if (Exists(e.self, obj_NSdestroy_0_100)) return;
    e[ivent_count] += 1;
    if (Eq(e[ivent_count], 160)) {
        e.script(vsl_Script_message_create, "#s39");
        e.of(obj_player)[player_dir] = Lt(e[bv_x], e.of(obj_player)[bv_x]) ? -1 : 1;
    }
    if (Gt(e[ivent_count], 160) && Truthy(e.script(vsl_Script_message_end, "#s39"))) e[ivent_end] = 1;
}

// Between attacks: 31 idle steps, then the next of the eight slots: attacks
// 2 to 6, and three slots of rest.
void Choice(Ev& e) {
    if (!Eq(e[attack_number], 1)) return;
    e[attack_interval] += 1;
    if (!Gt(e[attack_interval], 30)) return;
    const double attacks[] = {2, 3, 4, 5, 6};
    for (int32_t slot = 0; slot < 5; ++slot)
        if (Eq(e[attack_number00], slot)) e[attack_number] = attacks[slot];
    e[attack_number00] += 1;
    if (Ge(e[attack_number00], 8)) e[attack_number00] = 0;
    e[attack_interval] = 0;
}

// The teleport an attack asks for: the boss vanishes in smoke (unhittable,
// the camera let go at step 20), lands at step 60 `warp_pos` beside the
// heroine on the side `warp_cate` names, and is back once its reappearing
// animation has chained to the standing one.
void Teleport(Ev& e) {
    if (!Truthy(e[warp_on])) return;
    e[warp_count] += 1;
    const double count = e[warp_count];
    if (Eq(count, 1)) {
        e[sprite_anim] = kVanishing;
        e[invincible] = 2;
        PlaySound(e, 237);
    }
    if ((Ge(count, 1) && Lt(count, 20)) || (Ge(count, 60) && Lt(count, 80))) e[warp_sound] += 1;
    if (Ge(e[warp_sound], 1)) {
        e[warp_sound] = random_range(e, -5, -2);
        const double dx = random_range(e, -32, 32);
        e.create(e[bv_x] + dx, e[bv_y] + 32, e[bv_depth] - 1, obj_black_smoke_effect_ob);
    }
    if (Eq(count, 20)) e[camera_vs] = 0;
    if (Eq(count, 60)) {
        PlaySound(e, 236);
        e[camera_vs] = 1;
        // The sides of the eight landings: + - + - + - - +.
        const double side[8] = {1, -1, 1, -1, 1, -1, -1, 1};
        for (int32_t c = 0; c < 8; ++c)
            if (Eq(e[warp_cate], c)) e[bv_x] = e.of(obj_player)[_x] + side[c] * e[warp_pos];
        e[sprite_anim] = kReappearing;
        e.script(vsl_Script_enemy_direction);
    }
    if (Gt(count, 60) && Eq(e[sprite_anim], kLanded)) {
        e[invincible] = 0;
        e[warp_on] = 0;
        e[warp_count] = 0;
        e[warp_cate] += 1;
        if (Ge(e[warp_cate], 8)) e[warp_cate] = 0;
    }
}

// The caster's record: 4000 hit points (1 with boss_hp1), unhittable until
// the fight starts, the lower arena of stage 2 (1376 to 2464 over the floor
// 3200), the fight's counters at rest and the animation tables of its
// teleport.
extern "C" void vsl_Object_NSenemy_0_110_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double hp = BossRecord(
        e, kHp,
        {.atk = 13, .experience = 300, .invincible = 2, .attri = {5, 5, 5, 5, 5, 10, 0}, .attribute = -1});
    e.line(1);
    BossArena(e, 1376, 2464, 3200);
    e[y_set_top] = 2944;
    for (const VarCell* zero : {&appearance, &appearance_count, &message_interval, &attack_interval,
                                &attack_number, &attack_number00})
        e[*zero] = 0;
    e[cube_hp_temp] = hp;
    for (const VarCell* zero :
         {&attack_00a, &attack_01a, &attack_02a, &attack_03a, &attack_04a, &warp_on, &warp_count, &warp_cate})
        e[*zero] = 0;
    e[warp_pos] = 128;
    e[warp_sound] = 0;
    e[camera_vs] = 1;
    e[anim_index] = 0;
    e.line(2);
    e[sprite_anim] = kStanding;
    e[anim] = kStanding;
    e[temp_anim] = kStanding;
    for (const VarCell* zero : {&animbool, &anim_speed, &anim_point, &anim_count, &anim_frame_con})
        e[*zero] = 0;
    const int32_t row = ARRAY_INDEX_ROW_STRIDE;
    const double loop[3][3] = {{702, 16, 20}, {668, 2, 15}, {682, 6, 20}};
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c)
            e[animloop][r * row + c] = loop[r][c];
    const double chain[5][2] = {{703, 919}, {676, 678}, {678, 665}, {675, 674}, {683, 665}};
    for (int32_t r = 0; r < 5; ++r)
        for (int32_t c = 0; c < 2; ++c)
            e[animchan][r * row + c] = chain[r][c];
    e.line(3);
    for (const VarCell* zero :
         {&des_count, &new_enemy1_create, &new_enemy2_create, &new_enemy_count, &speed_clear, &ivent_mode})
        e[*zero] = 0;
    e[ivent_alpha] = 1;
    e[ivent_end] = 0;
    e[ivent_count] = 0;
}

// Paused it stands; as the event character it runs the event alone; else
// the depth behind the heroine, the red bar, the defeat chain once it has
// fallen, the flash and shake, the time stop, and its fight: the start, the
// choice, the teleport, the attacks, the orbs, the arena and the animation.
extern "C" void vsl_Object_NSenemy_0_110_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    if (Truthy(e[ivent_mode])) {
        e.line(1);
        EventSteps(e);
        return;
    }
    EnemyDepth(e, EnemyDepthRule::PlayerPlus10);
    EnemyRedBar(e);
    if (BossFallen(e)) {
        e.line(2);
        DefeatStep(e);
        return;
    }
    BossHitReactions(e, BossHold::None);
    if (EnemyTimeGate(e)) return;
    e.line(3);
    BossLiveCount(e);
    if (Lt(e[enemy_mp], 4)) e[enemy_mp] += 0.005;
    if (Truthy(e[appearance])) {
        e[message_interval] += 1;
    } else {
        e[appearance_count] += 1;
        e[bv_image_alpha] += 0.02;
    }
    if (Truthy(e.of(obj_gauge)[boss_mode])) {
        if (Eq(e[attack_number], 0)) {
            e[attack_number] = 1;
            e[invincible] = 0;
        }
        e[camera_vs] = 1;
    }
    e.line(4);
    Choice(e);
    Teleport(e);
    Attacks(e);
    e.line(5);
    BossOrbDrop(e, kOrbFactor);
    if (Lt(e[bv_x], e[x_set_left])) e[bv_x] = e[x_set_left];
    if (Gt(e[bv_x], e[x_set_right])) e[bv_x] = e[x_set_right];
    e.script(vsl_Script_cnc_animation, 0);
}

// The after-image arrays released (the caster never fills them).
KK_EVENT_OF(NSenemy_0_110, Destroy_0, EnemyTrailClear(e))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_110, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_110
