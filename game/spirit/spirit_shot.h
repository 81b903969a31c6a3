// The spirit's wind and fire shots, which are twins: the same Create and
// Step, differing only in the form record (the enemy's attribute entry the
// damage reads, the end effect and the sparks). A shot flies straight at 4
// pixels a step in its `set_dir`, hits through the shot hit procedure, and
// ends on a hit (end effect, same step), on a wall one step after its point
// turned solid (end effect), or 32 pixels beyond the view (no effect).
//
// Must stay true: a destroyed shot still finishes its Step (the spark and
// the wall tests run on), as the object has no Destroy event.
#pragma once

#include <cstdint>
#include "game/system/scripts.h"

class CInstance;

namespace game::spirit {

struct SpiritShotForm {
    int32_t attribute; // entry of the enemy's `attri_array`
    double endSprite;  // end effect
    bool fire;         // fire sparks: sprite 416, jittered, turned, half size
};

void SpiritShotCreate(Ev& e);
void SpiritShotStep(Ev& e, const SpiritShotForm& form);

} // namespace game::spirit
