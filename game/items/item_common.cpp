// The routines the item objects share (see item_common.h).
#include "game/items/item_common.h"

#include "engine/ScriptObjects/CInstance.h"

using namespace vsl;

namespace game::items::item_common {
using namespace game::scripts;
} // namespace game::items::item_common

namespace game::items {

// Asks the frameout script about the calling instance with a 128-pixel margin on both axes; Draw
// events return early on true.
bool FarOut(Ev& e) {
    using namespace game::items::item_common;
    return Truthy(e.script(vsl_Script_frameout, 128, 128));
}

void Sparkle(Ev& e, double x, double y) {
    using namespace game::items::item_common;
    // A draw of 0 gives x - 12, 24 gives x + 12; x must draw before y to keep the random sequence.
    const double px = x + random_range(e, 0, 24) - 12;
    const double py = y + random_range(e, 0, 24) - 12;
    e.create(px, py, 110, obj_item_particle_object);
}

} // namespace game::items
