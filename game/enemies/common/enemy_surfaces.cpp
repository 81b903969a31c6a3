// The freeing of enemies' picture surfaces (see enemy_surfaces.h).
#include "game/enemies/common/enemy_surfaces.h"

#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"

using namespace vsl;

namespace game::enemies {
using namespace game::scripts;

// Walks the live instances of an object by index and frees the surface each one holds in the given
// variable. Instances without the variable are skipped before it is read, and the surface must
// still exist, because GameMaker can drop surfaces on its own.
void EnemyFreeSurfaces(Ev& e, int32_t object, const VarCell& surface) {
    const double count = Num(e.call(fn_instance_number, object));
    for (int32_t i = 0; Lt(i, count); ++i) {
        const int32_t enemy = IdOf(e.call(fn_instance_find, object, i));
        if (enemy == kNoOne || !HasVariable(e.self, enemy, surface.name)) continue;
        if (e.call(fn_surface_exists, e.of(enemy)[surface])) e.call(fn_surface_free, e.of(enemy)[surface]);
    }
}

} // namespace game::enemies
