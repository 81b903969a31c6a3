// Boss 020, the leaping fighter of stage 0: its variables beyond the boss
// folder's and the sections of its Step, in the order the Step runs them
// (NSenemy_0_020.cpp), each in the namespace of its file: the record, the
// frame, the defeat, the schedule, the jump and the tail beside the Step;
// attacks 2 to 5 in NSenemy_0_020_attacks.cpp; the orbs and attacks 6 to 9
// in NSenemy_0_020_orbs.cpp; the picture in NSenemy_0_020_draw.cpp.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Game.h"
#include "game/system/cells.h"
#include "game/system/scripts.h"

namespace game::bosses {

extern game::Var attack_01h, attack_01i, attack_01j, attack_03b, attack_03c, attack_03d, attack_03e,
    attack_03f, attack_07a, attack_07b, attack_07c, attack_07d, moonsault_anim;
extern game::Var obe_on, obe_wake, obe_alpha, obe_color, obe_huwahuwa_round, obe_anim, obe_white, obe_rot,
    obe_rot2, obe_effect_count, obe_rotend, obe1_x, obe1_y, obe2_x, obe2_y, rot2_span, obe_side_span,
    air_mode, afterarray_alpha;
// What the boss reads and writes of the heroine and the globals.
extern game::Var knock_back, skill_invincible;

} // namespace game::bosses

namespace game::bosses::NSenemy_0_020 {

// The values each live step derives once attacks 2 to 5 have run.
struct Derived {
    double dx = 0, dy = 0; // the delayed position (entry 5 of the rings)
    double hx = 0, hy = 0; // the hover offset
    double tx = 0, ty = 0; // the orbs' tremble offset
};
Derived Derive(Ev& e);
// The hover and tremble offsets alone (the Draw computes them afresh).
void Offsets(Ev& e, Derived& d);

// Faces the heroine: image_xscale -1 when x < player._x, else 1.
void FacePlayer(Ev& e);

} // namespace game::bosses::NSenemy_0_020

namespace game::bosses::NSenemy_0_020_attacks {

// Attacks 2 to 5 (somersault, rope, lunge, fire leap).
void Attacks2To5(Ev& e);
// Six pixels a step towards `target`, facing the walk (pose 535); true on
// arrival (within 4 pixels).
bool Walk(Ev& e, const VarCell& target);

} // namespace game::bosses::NSenemy_0_020_attacks

namespace game::bosses::NSenemy_0_020_orbs {

// Attack 6, the orbit pass, attacks 7 and 8, attack 9.
void Attack6(Ev& e, const NSenemy_0_020::Derived& d);
void OrbitPass(Ev& e, const NSenemy_0_020::Derived& d);
void Attacks7And8(Ev& e);
void Attack9(Ev& e);
// The orbs' animation and tremble phase (in the tail).
void OrbAnimation(Ev& e);

} // namespace game::bosses::NSenemy_0_020_orbs
