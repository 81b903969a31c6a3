// What the straight shots of the enemies share: their Create up to the
// flight, the grace that lets a shot leave the terrain it was fired from,
// the sparks and puffs they leave behind, the side they knock the heroine
// to and the returning shot's hum. A shot's own file keeps its flight, its
// gates and its timers.
//
// Variables: `atk_on`, `set_dir` and `set_speed` (set by EnemyShotCreate);
// `first_count` (steps lived) and `first_col` (1 while the shot may still
// be inside the solid it started in), both set to 0 by the shot's Create;
// `knockback_dir` of the shot; `effect_count`, `effect_rot` and
// `effect_switch` (the spinning trail); `volume_1515` of audio_task.
//
// Must stay true: the random draws come in the order these routines give
// (the x offset before the y offset, then the mirror draw).
#pragma once

#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"

namespace game::enemies {

using namespace game::scripts;

extern game::Var first_count, first_col;
// The spinning trail's tint in turn and its heading.
extern game::Var effect_switch, effect_rot;

// A shot's Create up to its flight: its reduced record, `atk_on` 0, the
// level's tiles (with `tiles`), then straight down (`set_dir` 0) at
// `speed`. The call-stack line 1 comes before `atk_on`, or with
// `lineAfterTiles` after the tiles.
struct EnemyShotStart {
    EnemyRecordValues record{};
    double speed = 7;
    bool tiles = true;
    bool lineAfterTiles = false;
};
void EnemyShotCreate(Event& e, const EnemyShotStart& start);

// `first_count` + 1 (the first step opens the grace); while in grace, a
// clear origin ends it; after it, true when the origin is solid (the shot
// has hit a wall).
bool EnemyShotHitsWall(Ev& e);

// A one-shot effect (total_effect_ob) up to 24 pixels off the shot's
// origin on each axis, 20 depth units in front of it, showing `sprite`;
// answers its id.
int32_t EnemyShotEffect(Ev& e, double sprite);
// The same, mirrored or not at random: image_xscale 1 or -1.
void EnemyShotSpark(Ev& e, double sprite);

// The side a shot knocks the heroine to, from its horizontal step h:
// `knockback_dir` 0 while |h| is below 0.5 (her own facing decides), -1
// moving right, 1 moving left.
void EnemyShotKnockback(Ev& e, double h);

// The burst of a shot on terrain: a one-shot effect (total_effect_ob) at
// the shot, 20 depth units in front, showing `sprite` at half width and
// turned as the shot; the shot is destroyed (its step runs on).
void EnemyShotBurst(Ev& e, double sprite);

// The burst of a spinning-trail shot on terrain: a one-shot effect
// (total_effect_ob) at the shot, 20 depth units in front, showing sprite
// 455 at three quarters, tinted pink; the shot is destroyed (its step runs
// on).
void EnemyShotPinkBurst(Ev& e);

// The spinning trail: `effect_count` and `effect_rot` (+15) count every
// step; every third step (from the first) a spark (total_effect_ob, sprite
// 454 at three quarters, one of four quarter turns drawn, one depth unit
// behind) sets off at 2 pixels a step along `effect_rot`, slowing by 0.1 and
// sinking a depth unit a step, tinted `atZero` and `atOne` in turn by
// `effect_switch` (the first spark at 1).
struct EnemyRgb {
    double r, g, b;
};
void EnemyShotSpinTrail(Ev& e, EnemyRgb atZero, EnemyRgb atOne);

// The homing shots' turn: `set_dir` becomes the heading `dir` turned by at
// most `rate` degrees, the shorter way, towards the point 32 above the
// heroine's published position (homing360).
void EnemyShotHomeIn(Ev& e, double dir, double rate);

// The returning shot's hum (the looping sound of `volume_1515`), also made
// by its thrower winding up: (600 - the distance to her) x 0.16, held to
// 0..100, raises the step's request when louder.
void EnemyShotHum(Ev& e, double px, double py);

} // namespace game::enemies
