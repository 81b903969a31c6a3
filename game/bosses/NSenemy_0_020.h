// Boss 020, the leaping fighter of stage 0: its variables beyond the boss
// folder's and the sections of its Step, in the order the Step runs them
// (NSenemy_0_020.cpp): the record, the frame, the defeat, the schedule, the
// jump and the tail beside the Step; attacks 2 to 5 in
// NSenemy_0_020_attacks.cpp; the orbs and attacks 6 to 9 in
// NSenemy_0_020_orbs.cpp; the picture in NSenemy_0_020_draw.cpp.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Game.h"
#include "game/system/cells.h"
#include "game/system/scripts.h"

class CInstance;

namespace game::bosses {

extern game::Var b020_attack_01h, b020_attack_01i, b020_attack_01j, b020_attack_03b, b020_attack_03c,
    b020_attack_03d, b020_attack_03e, b020_attack_03f, b020_attack_04c, b020_attack_04d, b020_attack_05a,
    b020_attack_07a, b020_attack_07b, b020_attack_07c, b020_attack_07d, b020_moonsault_anim;
extern game::Var b020_obe_on, b020_obe_wake, b020_obe_alpha, b020_obe_color, b020_obe_huwahuwa_round,
    b020_obe_anim, b020_obe_white, b020_obe_rot, b020_obe_rot2, b020_obe_effect_count, b020_obe_rotend,
    b020_obe1_x, b020_obe1_y, b020_obe2_x, b020_obe2_y, b020_rot2_span, b020_obe_side_span,
    b020_huwahuwa_round, b020_huwahuwa_span, b020_air_mode, b020_afterarray_alpha;
// What the boss reads and writes of the heroine and the globals.
extern game::Var b020_crouchdown, b020_sliding, b020_ground_D, b020_stop, b020_knock_back, b020_destroy,
    b020_skill_invincible, b020_hp, b020_instant_item;
extern game::Builtin b020_draw_line_width, b020_draw_set_colour, b020_collision_line, b020_point_distance;

// The values each live step derives once attacks 2 to 5 have run.
struct B020Derived {
    double dx = 0, dy = 0; // the delayed position (entry 5 of the rings)
    double hx = 0, hy = 0; // the hover offset
    double tx = 0, ty = 0; // the orbs' tremble offset
};
B020Derived B020Derive(Ev& e);
// The hover and tremble offsets alone (the Draw computes them afresh).
void B020Offsets(Ev& e, B020Derived& d);

// Faces the heroine: image_xscale -1 when x < player._x, else 1.
void B020FacePlayer(Ev& e);
double B020PlayerX(Ev& e);

// Attacks 2 to 5 (somersault, rope, lunge, fire leap).
void B020Attacks2To5(Ev& e);
// Attack 6, the orbit pass, attacks 7 and 8, attack 9.
void B020Attack6(Ev& e, const B020Derived& d);
void B020OrbitPass(Ev& e, const B020Derived& d);
void B020Attacks7And8(Ev& e);
void B020Attack9(Ev& e);
// The orbs' animation and tremble phase (in the tail).
void B020OrbAnimation(Ev& e);

} // namespace game::bosses
