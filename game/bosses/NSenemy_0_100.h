// Boss 100, the winged boss of stage 2 that boss 110's defeat brings into
// the upper arena: the variables it keeps beyond the boss folder's and the
// sections of its Step by file. Its record, the order of its Step with the
// awakening, the eased hover, the blood wakes and the orbs, and its death
// road are in NSenemy_0_100.cpp; the idle choice and the six attacks in
// NSenemy_0_100_attacks.cpp; its armoured picture in NSenemy_0_100_draw.cpp.
// The blood wake it leaves as it bleeds is majin_blood_wake_ob.cpp.
#pragma once

#include "engine/Code/Code_Game.h"
#include "game/system/cells.h"
#include "game/system/scripts.h"

namespace game::bosses {

// The awakening's clock, the wing pairs' angles and the mark of the next
// blood wake.
extern game::Var yoroi_wake_count, wing_B_rot, wing_C_rot, blood_count;
// The blood wake's: its pool's scales, the enemy it raises and the surface
// the rising figure is drawn on.
extern game::Var landing_xs, landing_ys, enemy_instance, blood_surf;

} // namespace game::bosses

namespace game::bosses::NSenemy_0_100_attacks {

// The idle choice (state 1), then the running attack's step (states 2 to 7).
void Attacks(Ev& e);

} // namespace game::bosses::NSenemy_0_100_attacks
