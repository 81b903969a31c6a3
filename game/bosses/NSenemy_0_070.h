// The dragon of stage 1 (NSenemy_0_070) and its objects: the variables the
// dragon, its body (red_dragon_body_ob) and its hazards share beyond the
// boss folder's, and the pieces several of them run.
//
// The dragon's files: its record, the order of its Step with the intro,
// the hops and the hover (NSenemy_0_070.cpp); its six patterns
// (NSenemy_0_070_attacks.cpp); its head (NSenemy_0_070_draw.cpp). Each of
// its hazards has a file of its own; the effects that several of them throw
// (splashes, debris, bursts, falling stones) are in
// NSenemy_0_070_effects.cpp.
//
// What stays true: the boss never reads its hazards back and the body
// never writes the boss; the boss reads only the body's mouth and depth.
// Every piece keeps the game's statements and random draws in their order.
#pragma once

#include "engine/Code/Code_Game.h"
#include "game/bosses/common/boss_cells.h"
#include "game/system/cells.h"
#include "game/system/scripts.h"

namespace game::bosses {

// --- the dragon and its body -----------------------------------------------------------
extern game::Var attack_05c, attack_05d, mini_dragon_y, mini_dragon_scale, mini_dragon_mouth_x,
    mini_dragon_mouth_y, body_type, head_size, head_snake_move, jump_interval, jump_stance,
    jump_stance_rot;
// --- the hazards -------------------------------------------------------------------------
extern game::Var end_bottom, move_cate, test_count, wake_pos_y, wake_shake, r_angle, koge_alpha,
    fire_effect_count, bound_count, top_speed_x, top_speed_y, move_rot;
// --- other objects' -------------------------------------------------------------------------
extern game::Var loop_audio_75, loop_audio_900, volume_1038, set_gravity, set_gravity_max, depth_move;

// The dust, rubble and fire the dragon's hazards throw, each a
// total_effect_ob (or stone_effect_ob) made and set in the game's order.
// A splash of dust at (x, y + 16), `depth`: sprite 447 rising within 15
// degrees of straight up.
void DragonSplash(Ev& e, double depth);
// A piece of rock debris at (x, y), depth 10, of `sprite` and frame
// 3 + a random 0 to 2 (the offset drawn first).
void DragonDebris(Ev& e, double sprite);
// The one-shot burst (sprite 398) within 8 pixels of (x, y), depth 0.
void DragonBurst(Ev& e);
// Five falling stones across the view (its corner read once), 224 pixels
// above the floor `bottom`: three crumbs, then two stones.
void DragonStones(Ev& e, double bottom);
// The shared record of the hazards: 20 hit points, 15 attack, 2
// experience, 1 to 2 magic drawn, resistances all 5, the given
// `invincible` and attribute; then `atk_on` 0.
void DragonHazardRecord(Ev& e, double invincible, double attribute);

} // namespace game::bosses

namespace game::bosses::NSenemy_0_070_attacks {

// The pattern of `attack_number` 2 to 7, one step of it.
void Patterns(Ev& e);

} // namespace game::bosses::NSenemy_0_070_attacks
