// The segmented fliers' shared behaviour: the chain creature of stage 1
// and the seven-body flier of stage 3 are each a head that flies, steers
// and draws the whole creature, and six invisible segments that it lays
// on its own past path every ten places and that take the heroine's hits
// there. The heads share the halt and steering cycles, the probe fan that
// turns them away from terrain, the weave and the orbit steering, the
// path, the pull back into the screen area, the shared pool of hit points
// and the looping creature sound; the segments share their whole Step.
//
// Variables (set by each head's Create): `move_stop`, `move_stop_count`,
// `move_count`, `homing_move`, `free_move_rot`, `free_move_rot2`,
// `target_rot`, `set_dir`, `set_speed`, `set_virtual_top`,
// `set_virtual_bottom`, the path rings `afterarray_x`, `afterarray_y`,
// `afterarray_angle` and the segment ids `afterarray_ob`; on a segment
// `master_ob`, `serial_number` and `des_count`.
//
// Must stay true: each head calls these in its own order, one call per
// statement group of its iteration; the segments are assumed to exist as
// long as their head does.
#pragma once

#include <cstdint>

#include "game/enemies/common/enemy_cells.h"

namespace game::enemies {

extern game::Var homing_move, free_move_rot, free_move_rot2, move_stop, move_stop_count, afterarray_ob,
    set_virtual_top, set_virtual_bottom, target_rot;

constexpr int32_t kEnemySegments = 6;
constexpr int32_t kEnemySegmentPath = 70;

// Segment i, front to back.
int32_t EnemySegment(Ev& e, int32_t i);
// The halt cycle: halted 100-399 and 500-649 of every 650 iterations.
// Answers the count after its increment.
double EnemySegmentsHalt(Ev& e);
// The steering cycle: orbiting 300-449 and 650-949 of every 950.
void EnemySegmentsSteering(Ev& e);
// Outside the 640 x 360 area at `gauge`'s corner (the status display's):
// orbit steering and no halt.
void EnemySegmentsLeash(Ev& e);
// The step along the heading unless halted; the sprite turned to it.
void EnemySegmentsMove(Ev& e);
// The turn away from terrain: with the fan ahead blocked, by the smaller of
// the nearest clear turns to either side (89 when none is within reach),
// right on a tie, with the turn's debug line.
void EnemySegmentsAvoidTerrain(Ev& e);
// Orbiting a point that circles her at 64 pixels (3 degrees a step at
// most), or weaving by a swing whose period drifts.
void EnemySegmentsSteer(Ev& e);
// The head's Create after its record: its flight at rest, the path rings
// filled with its place, and its segments (`segment`, one of each serial
// number) made on it and claimed.
void EnemySegmentsCreate(Event& e, double segment);
// The path one place on, and the segments on it every ten places.
void EnemySegmentsPath(Ev& e);
// The pool: every segment takes the lowest hit points of the seven; a loss
// a segment took shows as a number near the head and drops orbs for half.
void EnemySegmentsShareHitPoints(Ev& e);
// The looping creature sound's request in `volume`, louder nearer the
// middle of the screen area, while the head moves inside it.
void EnemySegmentsSound(Ev& e, const VarCell& volume);

// The segment's whole Step: the gates, depth 0, the burst chain after the
// head is gone (segment n in its (5 + 5n)-th step without hit points, with
// a shake of 2), the flash and shake, the time-stop and off-screen gates,
// the hit forwarded to the head, and an unclaimed segment removed.
void EnemySegmentStep(Event& e);

// A head's Draw of the whole creature, three times: a black shadow 5
// pixels lower, the body darkened, and while hit the white flash over it
// (`body` draws the creature dy lower in a colour, `flashed` its flash).
void EnemySegmentsDraw(Event& e, void (*body)(Ev& e, double dy, double colour), void (*flashed)(Ev& e));

} // namespace game::enemies
