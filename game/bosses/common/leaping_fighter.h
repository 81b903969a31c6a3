// The leaping fighters, boss 020 of stage 0 and its stronger sibling 140
// of stage 3: the pieces both run by one procedure, with each boss's own
// constants as parameters. Both share the sprites, the leap and hover
// physics, the walk, the rope, the lunge, the fire leap, the run-up to the
// somersault, the end of step and the picture; each keeps its record, its
// attack order, the shots of its somersault and its orbs' attacks in its
// own files (NSenemy_0_020*.cpp, NSenemy_0_140*.cpp).
//
// The Step of either runs: the boss frame (boss_frame.h), the start and the
// choice of the next attack, FighterLeap, the attack blocks of
// attack_number 2 to 5 (FighterSomersault, FighterRope, FighterLunge,
// FighterFireLeap), the step locals (FighterStepLocals), the orbs' blocks,
// and FighterEndOfStep.
//
// What stays true: each piece does the game's statements in their order
// and keeps no state of its own (everything is in the boss's variables);
// comparisons are the runtime's (epsilon 0.00001); the only random draws
// are the orb drop's two offsets.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Code/Code_Game.h"
#include "game/bosses/common/boss_cells.h"
#include "game/system/cells.h"
#include "game/system/scripts.h"

namespace game::bosses {

extern game::Var attack_01h, attack_01i, attack_01j, attack_03c, attack_03d, attack_03e, attack_03f,
    attack_07a, attack_07b, attack_07c, attack_07d, moonsault_anim;
extern game::Var obe_on, obe_wake, obe_alpha, obe_color, obe_huwahuwa_round, obe_anim, obe_white, obe_rot,
    obe_rot2, obe_effect_count, obe_rotend, obe1_x, obe1_y, obe2_x, obe2_y, rot2_span, obe_side_span,
    air_mode;
// What the fighters read and write of the heroine and the globals.
extern game::Var knock_back, skill_invincible;

// The values each live step derives once attacks 2 to 5 have run: where
// the boss was five steps ago (entry 5 of the after-image history), its
// hover offset and the orbs' bob.
struct FighterLocals {
    double dx = 0, dy = 0; // trail_x, trail_y
    double hx = 0, hy = 0; // hover_dx, hover_dy
    double tx = 0, ty = 0; // orb_dx, orb_dy
};
FighterLocals FighterStepLocals(Ev& e);
// The hover and bob offsets alone (the Draw computes them afresh).
void FighterHover(Ev& e, FighterLocals& d);

// The Create's after-image history (six arrays of one entry 0) and the
// animation's state: pose 515, the lunge's loop row (536, 9, 12) and the
// follow-ups 519 to 537, 530 to 515 and 537 to 515.
void FighterHistoryStart(Ev& e);
void FighterAnimationStart(Ev& e);
// The Destroy: the history's arrays released (all but the alphas).
void FighterHistoryRelease(Ev& e);

// The choice between attacks while idle (attack_number 1): 30 steps
// standing, then the attack of the place `attack_number00` names, each
// place tested in turn on the place as it stands; the orbs' two places
// hand over to the next place while the orbs are not out. The place then
// moves on: above half of the hit points `skipAbove` is passed over (when
// not negative) and the cycle wraps at `wrapAbove`, at half or below at
// `wrapBelow`.
struct FighterAttackOrder {
    std::array<double, 12> attacks;
    int32_t places;
    int32_t orbPlaceA, orbPlaceB;
    double skipAbove, wrapAbove, wrapBelow;
};
void FighterChooseAttack(Ev& e, const FighterAttackOrder& order);

// Faces the heroine: image_xscale -1 when x < player._x, else 1.
void FighterFacePlayer(Ev& e);
// Six pixels a step towards `target`, facing the walk (pose 535); true on
// arrival (within 4 pixels).
bool FighterWalk(Ev& e, const VarCell& target);

// The leap and the hover: gravity 0.2 a step (while hovering only while
// still rising, the hover phase running), and the landing on the arena
// floor with pose 530 and sound 2.
void FighterLeap(Ev& e);

// The orbs' blink and bob phase, in the end of step.
void FighterOrbClock(Ev& e);
// The end of every live step: the clocks, the orbs' blink, the somersault
// frame, the opacity and arena clamps, the orb drop (`orbFactor` for the
// whole bar), the after-image history and the animation driver.
void FighterEndOfStep(Ev& e, const FighterLocals& d, double orbFactor);

// Attack number 2 (and boss 140's 10): the run at the heroine to 96
// pixels, the crouch, the take-off (sound 113 only from the left side) and
// the somersault, the turn in the air, then `airStep` in each step after
// the turn with the count of those steps; the landing ends the attack,
// clearing its variables (the aim too, where it has one).
struct FighterSomersaultVars {
    const VarCell& phase;
    const VarCell& count;
    const VarCell& turned;
    const VarCell& since;
    const VarCell* aim;
};
void FighterSomersault(Ev& e, const FighterSomersaultVars& vars, void (*airStep)(Ev& e, double step));

// Attack number 3: the rope lash with its catch, hold and pull; the attack
// ends `waitSteps` steps after the rope is back. With `oneBranchAStep` a
// step runs one of the rope's three branches (out, held, back), chosen by
// the values it starts with; without, each branch tests the values the one
// before it left, so the rope may turn back in the step it is fully out.
struct FighterRopeRules {
    double waitSteps;
    bool oneBranchAStep;
};
void FighterRope(Ev& e, const FighterRopeRules& rules);

// Attack number 4: the walk to 96 pixels, the wind-up (pose 520 at
// `windUp`), the strike with its dust at `strike`, the glide and its smoke
// while the pose is 519, and the end at `end` (steps of the lunge phase).
struct FighterLungeSteps {
    double windUp, strike, end;
};
void FighterLunge(Ev& e, const FighterLungeSteps& steps);

// Attack number 5: the crouch and the leap past the heroine, a fire shot
// every fifth flight step, the turn on landing and a longer pause.
// `traceSteps` writes each flight step's count to the debug output;
// `shotAtk`, when not negative, is the fire shots' contact damage.
struct FighterFireLeapShots {
    bool traceSteps;
    double shotAtk;
};
void FighterFireLeap(Ev& e, const FighterFireLeapShots& shots);

// --- the orbs (fighter_orbs.cpp) ------------------------------------------------------------

// Attack number 6, the orb barrage: the crouch and the hover with its
// sparks; on first use the orbs called up, then their sequence: beside the
// boss, the white charge, the chains striking fire 128 pixels either side
// (`fireAtk` on the fire, when not negative), above the boss the volleys
// of homing pairs (`volleys` of them, 10 steps apart, orb 1's shot from
// 150 degrees turning by `volleyTurn`, orb 2's mirrored, `shotAtk` on each
// when not negative), the fall and the turn to the heroine. With
// `strikeOnce` the chains' point is measured once for both fires; without,
// each fire measures it afresh on a single-precision turn.
struct FighterBarrageRules {
    int32_t volleys;
    double volleyTurn;
    double fireAtk, shotAtk;
    bool strikeOnce;
};
void FighterOrbBarrage(Ev& e, const FighterLocals& d, const FighterBarrageRules& rules);

// Every step: the orbs carried round the point where the boss was five
// steps ago (3 degrees a step, swapping at each half-turn), parked once
// the barrage's half-turn is done, eased a fifth of the way a step, with
// their blink every 31 to 121 steps.
void FighterOrbCarousel(Ev& e, const FighterLocals& d);

// Attack numbers 7 (homing pairs) and 8 (fire pairs): the orbs drawn in
// front of the boss, their white charge, a volley at each of `steps` (the
// first `count` of them; `homingAtk` or `fireAtk` on each shot when not
// negative), the orbs spread again and the attack over at step 120.
struct FighterVolleyRules {
    double steps[3];
    int32_t count;
    double homingAtk, fireAtk;
};
void FighterOrbVolleys(Ev& e, const FighterVolleyRules& rules);

// Attack number 9: the back-away to 160 pixels from the heroine, the leap
// with a second lift and the chain thrown at her from its top, drifting
// back to the floor. `traceAim` writes the wrapped aim to the debug
// output; `singleAim` turns the measured direction in single precision.
struct FighterChainRules {
    bool traceAim, singleAim;
};
void FighterChainThrow(Ev& e, const FighterChainRules& rules);

// The picture: three after-images, the rope behind or in front, orb 2
// behind with its white charge, the body with its hover, shake and flash,
// the two anchor chains of the orb attack, orb 1 in front (and orb 2 as
// well during attack number 6). Orb 2's chain starts at its drawn centre
// (`orb2ChainAtOrb`) or at the centre bobbed the other way, where boss 020
// starts it. Reads the boss's variables and writes none.
struct FighterPictureRules {
    bool orb2ChainAtOrb;
};
void FighterDraw(Event& e, const FighterPictureRules& rules);

} // namespace game::bosses
