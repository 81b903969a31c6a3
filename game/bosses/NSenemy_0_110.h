// Boss 110, the hooded caster of stage 2, and its group: the variables the
// boss and its shots keep beyond the boss folder's, and the sections of the
// boss's Step in the files that hold them. The boss's record, the order of
// its Step, the event appearance, the attack choice and the teleport are in
// NSenemy_0_110.cpp; its five attacks in NSenemy_0_110_attacks.cpp; the
// defeat chain that brings in the next boss in NSenemy_0_110_defeat.cpp; its
// picture in NSenemy_0_110_draw.cpp. The shots: the turning bolt (111), the
// thunder orb (112), the swaying fan bolt (113), the two accelerating shots
// of one design (114 homing, 115 falling), the thunder column's hit zone
// (116) and the final orb (vesh_final_bullet); the thunder spark
// (majin_thunder_par) that the orbs shed.
#pragma once

#include <cstdint>

#include "engine/Code/Code_Game.h"
#include "game/system/cells.h"
#include "game/system/scripts.h"

namespace game::bosses {

// The boss.
extern game::Var y_set_top, anim_index, warp_on, warp_count, warp_cate, warp_pos, warp_sound,
    new_enemy1_create, new_enemy2_create, new_enemy_count, ivent_mode, ivent_alpha, ivent_end, ivent_count;
// Its shots (their electric hits are the boss folder's).
extern game::Var second_move, effect_sprite, move_type, set_rot, count2, shot_count;

} // namespace game::bosses

namespace game::bosses::NSenemy_0_110_attacks {

// The running attack's step (attack_number 2 to 6).
void Attacks(Ev& e);

} // namespace game::bosses::NSenemy_0_110_attacks

namespace game::bosses::NSenemy_0_110_defeat {

// One step of the defeat chain, every step while the hit points are gone.
void DefeatStep(Ev& e);

} // namespace game::bosses::NSenemy_0_110_defeat

namespace game::bosses::NSenemy_0_114 {

// The accelerating shots' one design (the homing shot 114 and the falling
// orb 115): what differs between the two.
struct AccelShot {
    double attribute; // attri_number of the Create
    double speed;     // set_speed of the Create
    bool homing;      // 114: steers at her and leaves puffs; 115: turns by rot
};
void AccelShotCreate(Event& e, const AccelShot& shot);
void AccelShotStep(Event& e, const AccelShot& shot);

} // namespace game::bosses::NSenemy_0_114
