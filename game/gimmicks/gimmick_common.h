// What the stage gimmicks share: their cells, knocking a spent weapon
// loose, the save flags of switches and doors, the lift that a gear gives
// to what hangs on it, and the chain that runs from a gate or a cabin over
// fixed pulley points to the rim of its gear.
//
// A gear (`gimmick_shutter_rot_gia`) knows nothing of its users: the gear
// shutter and the elevator hold its id in `end_ob`, read its `rot_angle`
// every step and turn it into height (GearLift). The chain they draw
// (DrawChain) starts at their own top, runs through `rope_array` (pairs of
// offsets from the shut top) and ends on the gear's rim, with its links
// spaced from the moving top so that they travel along as the load moves.
// The blade wheel and the sword gate of the enemies draw their chains to
// their gears with it too.
//
// Must stay true: each routine is the statements of the game's own events
// in their order, on the calling instance's variables; a neighbour is read
// only after checking that it exists where it can really be missing (the
// gear, the end piece, a dialogue window).
#pragma once

#include <cstdint>

#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

class CInstance;

namespace game::gimmicks {

using namespace game::scripts;

// --- cells shared by several gimmicks ---------------------------------------------------------
extern game::Var open_on, rope_anim, rot_end, sound_count, rot_velo, left_or_right, left_or_right_temp,
    rot_on, rot_on_count;
// Neighbours' variables.
extern game::Var true_audio_81;
// Globals.
extern game::Var extra_array_A;

constexpr double kWhite = 16777215;

// --- weapons and flags -------------------------------------------------------------------------
// A spent weapon (`knife_drop_ob`, depth `depth`) where the instance
// stands, then the instance destroyed (its Destroy event runs).
void DropWeapon(Ev& e, int32_t weapon, double depth);
// The save flag entry counts as set: the text "1", or the number 1.
bool FlagSet(const ScriptValue& entry);
// The id in `end_ob` when it names an existing instance, else -1.
int32_t Linked(Ev& e);

// --- gears ------------------------------------------------------------------------------------
// The spring gears that arrows spin (the shutter's gear and the great
// sword's chain gear): an arrow within 24 px is used up and sets the gear
// turning at 10 degrees a step, one way or the other by its heading
// against the line from where its straight flight began to the centre.
// Answers whether one struck.
bool GearStrike(Ev& e);
// The spring gear's turn after any strike, as lines 3 to 9 of its step:
// the spring towards rest, rest itself, the limit `rot_end`, the pass
// through rest (60 % of the speed lost, a clank when fast, outside the
// strike window), the turn (drawn at rot_angle + `drawnExtra`), the strike
// window and the ticking.
void GearSpringTurn(Event& e, double drawnExtra);
// The height a gear's angle gives: 0.133333333333333 px a degree, either way.
double GearLift(double rotAngle);
// The chain of a gate, cabin, blade wheel or sword gate (its `rope_array`,
// its `end_ob` gear): from the chain's origin (cx, cy) through the pulley
// points, the first segment starting `shift` pixels above the origin, then
// to the gear's rim, turned with the gear up to a quarter turn either way.
// The gear shutter and the elevator start at (x - 1, temp_y - 1) shifted by
// their lift; the blade wheel at (x - 1, y - 1) and the sword gate at
// (x - 1, start_ypos), shifted by their turn or sink modulo 5, so that the
// links crawl as the gear turns.
void DrawChain(Ev& e, double cx, double cy, double shift);

} // namespace game::gimmicks
