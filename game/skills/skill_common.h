// What the skill objects share: the pause gate of the objects that run on
// through their own cast's pause, the hit cycle of the water bullets and
// the storm column, the hit rows of the columns and of the small shots, and
// the removal of the water spirit's body and leaping petals once they have
// risen out of the view. The pause, the time stop and the start tables come
// from the effects' library (game/effects/effect_common.h), the water test
// from the weapons' (game/weapons/weapon_hit.h), hits from the shot hit
// procedure (game/spirit/shot_hit.h).
//
// Reads: the heroine's cast flags, the status display's `yy`, the stage
// controller's `count`. Writes on the caller only.
//
// Must stay true: the cast gate lets a skill object run only while the world
// is unpaused or its own cast holds the pause; a hit cycle gives a new
// serial number (the stage count plus the finished cycles) each time it
// ends, so an enemy still under the shot is struck again in the next cycle.
#pragma once

#include <cstdint>

#include "game/skills/skill_cells.h"
#include "game/spirit/shot_hit.h"

class CInstance;

namespace game::skills {

using namespace game::scripts;

// The pause gate of an object that runs through its own cast: true when
// the step ends here (paused, and the heroine's `castFlag` clear). With the
// cast running, `image_speed` goes back to 1 when `restoreSpeed` says so.
bool SkCastGate(Ev& e, const VarCell& castFlag, bool restoreSpeed);

// The stage controller's step count (0 without one): the base of the hit
// serial numbers.
double SkStageCount(Ev& e);

// The quick test found something: a hit cycle starts (`hit` = 1).
void SkHitStarted(CInstance* self, CInstance* other, int32_t enemy);
// One step of a running hit cycle of `period` steps; at its end a new
// serial number.
void SkHitCycle(Ev& e, double period);

// The row of a column that strikes the rectangle `halfWidth` either side of
// the caller and `height` above it once a hit cycle: hit marker `marker`,
// damage weights `weightA` and 1.5 without atk_plus, the enemy's entry
// `attribute`, and the cycle started by the quick test.
game::spirit::ShotHitRow SkColumnRow(Ev& e, double halfWidth, double height, const VarCell& marker,
                                     const char* markerName, double weightA, int32_t attribute);

// The row of a small skill shot: the circle of 16 about it, damage weights
// `weightA` and 1.5 without atk_plus, the enemy's entry `attribute`, and the
// shot spent on a hit.
game::spirit::ShotHitRow SkOrbRow(Ev& e, double weightA, int32_t attribute);

// Destroys the caller once its bounding box lies wholly above the view.
void SkRemoveAboveView(Ev& e);

} // namespace game::skills
