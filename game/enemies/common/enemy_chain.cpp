// The armed enemies' chains (see enemy_chain.h).
#include "game/enemies/common/enemy_chain.h"

#include "game/scripts/script_cells.h"

using namespace vsl;

namespace game::enemies {
using namespace game::scripts;

// Draws one knot per fifth count: b = 5 gives k 0, frame 0 unflipped; b = 20 gives k 3, frame 0
// again but flipped; 0 draws nothing.
void EnemyChainKnot(Ev& e, int32_t b, double x, double y, double angle_, double colour) {
    constexpr double kKnot = 624;
    if (b < 5 || b % 5 != 0) return;
    const int32_t k = b / 5 - 1;
    const double frame = k % 3, xscale = k % 2 == 0 ? 1 : -1;
    e.call(fn_draw_sprite_ext, kKnot, frame, x, y, xscale, -1, angle_, colour, 1);
}

} // namespace game::enemies
