// The jointed chains of the armed enemies (the six-armed enemy's chains and
// arms, the rooted creature's arms): a chain is drawn segment by segment
// with sprite 622, each segment's frame picked by a variant counter that
// runs 0 to 7 (frame 1 at 2, frame 2 at 5, else 0), and a knot (sprite 624)
// on every fifth count of a knot counter that runs 0 to 30, turning through
// its three frames and flipping every other time. Both counters run on from
// segment to segment, across the chains of one drawing.
//
// Must stay true: the counters live only for one Draw (the Draw starts them
// at 0); a segment that is not drawn advances them or not as its enemy
// does, so each enemy calls Advance itself.
#pragma once

#include <cstdint>

#include "game/system/scripts.h"

namespace game::enemies {

struct EnemyChainCounters {
    int32_t a = 0, b = 0;
    // The segment's frame of 622 by the variant counter.
    double Variant() const { return a == 2 ? 1 : a == 5 ? 2 : 0; }
    void Advance() {
        a += 1;
        b += 1;
        if (a > 7) a = 0;
        if (b > 30) b = 0;
    }
};

// The knot for knot count `b` (none unless 5, 10, ... 30) at (x, y), turned
// `angle_`, in `colour`.
void EnemyChainKnot(Ev& e, int32_t b, double x, double y, double angle_, double colour);

} // namespace game::enemies
