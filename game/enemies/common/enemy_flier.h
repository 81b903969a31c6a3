// The hovering fliers' shared behaviour: the flying caster and the
// swooping dasher of stage 1 float about a point beside the heroine with
// the same steering, wake to attack from the same box, and carry the same
// after-image rings. Each flier file calls these routines in its own order
// with its own numbers; its attack stays in its own file.
//
// The steering: the hover point is (bx + 16 sin r + `x_span`, by + `y_span`
// + 64 cos r) with r = `random_r_`; the velocity `move_x` eases towards 2 %
// of the distance from the anchor (`temp_x`) to it, faster by 0.1 x s a
// step (0.02 x s for `move_y`), and the drift moves the anchor by a part
// of the velocity and puts the flier on it.
//
// Variables it reads and writes (EnemyFlierCreate sets them): `frame_on`,
// `attack`, `attack_count`, `random_r_`, `y_span`, `x_span`, `move_dis_x`,
// `move_dis_y`, `move_x`, `move_y`, `temp_x`, `temp_y`, and the rings
// `afterarray_*`. s is the slow-motion factor, read once per Step by the
// caller.
//
// The station fliers add the burst counters `attack_count2`, `attack_count3`
// and the shudder phase `huwahuwa_round2`.
//
// Must stay true: the Create's random draws come in the order `attack_count`,
// `random_r_`, `y_span`, `x_span`; the heroine is read through her published
// `_x` and `_y` by the caller.
#pragma once

#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"

namespace game::enemies {

using namespace game::scripts;

// The station fliers' burst counters and shudder phase.
extern game::Var attack_count2, attack_count3, huwahuwa_round2;

// Create: asleep, not attacking, then EnemyFlierStation.
void EnemyFlierCreate(Ev& e);
// Create: a random readiness (-200 to 100), phase and hover offsets, no
// velocity, the anchor on the spawn point.
void EnemyFlierStation(Ev& e);
// Create: the rings of sprite, frame, x scale and the sixth at [0], and
// those of x and y holding 21 copies of the spawn point.
void EnemyFlierRings(Ev& e, EnemyTrailSixth sixth);
// The hover point from (bx, by) and the eased velocity towards it; a flier
// without hover offsets (`spans` false) aims at (bx + 16 sin r, by + 64 cos r).
void EnemyFlierSteer(Ev& e, double bx, double by, double s, bool spans = true);
// `attack_count` + s; with the flier within 200 across of her, between 160
// above and 96 below her, and `attack_count` at 150: the attack starts
// (`attack` 1, `attack_count` 0) and the answer is true.
bool EnemyFlierReady(Ev& e, double px, double py, double s);
// `random_r_` + s; the anchor moves by `part` x s of the velocity and the
// flier stands on it.
void EnemyFlierDrift(Ev& e, double part, double s);

// The station fliers (the helix and the fire sprayer of stage 3): the
// hover shows `sprite`, faces her, steers to the station 160 beside her on
// its own side and 32 above her, and grows readier by s; the burst starts
// (`attack` 1, `attack_count` 0, true) when it is nearly still sideways
// (`move_x` within 4), none of the points 16 below, right of and above a
// centre 26 ahead and 3 below it is solid, it is ready (150) and between
// 96 above and 32 below her.
bool EnemyFlierStationHover(Ev& e, double sprite, double s);
// The body on the anchor with the shudder of `huwahuwa_round2` (up to 4
// pixels each way while the phase moves).
void EnemyFlierShudder(Ev& e);

} // namespace game::enemies
