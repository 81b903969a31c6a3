// The one way every weapon of the heroine hurts enemies: the weapon hit
// resolution. A weapon finds the instances its hit shape touches this step
// (a segment or a circle), and each enemy among them ("NSenemy_" names) is
// checked, marked, hurt and answered with feedback, in list order, each hit
// complete before the next entry is looked at.
//
// A weapon differs from another only by its row (WeaponHitRow): the
// invincibility limit, its repeat guard (a hit marker holding the attack
// serial, or none), the view margin, the damage and whether the element
// rule scales it, the shock and damage-type values, which feedback it gives,
// its hooks and the status panel.
//
// Reads: the heroine's `atk_power` (through the row's base), the status
// display's `xx`, `yy`, `dice_D`, `dice_E`, the global `attribute`, the
// enemy's `invincible`, `attri_array`, `x`, `y` and optional `impact_x`,
// `impact_y`, `not_damage_counter`. Writes on the enemy: the hit marker,
// `enemy_hp`, `damage_flash`, `dmage_shockwave`, `damage_type`.
//
// Must stay true: the touching list is made only after the probe finds
// something, its size is read again before every entry, and it is destroyed
// after every walk whatever the walk did (no list outlives the step); the
// random draws keep the order of the game's own code.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "game/weapons/weapon_cells.h"

class CInstance;

namespace game::weapons {

using namespace game::scripts;

// A weapon's step at a fixed point of a hit, with the enemy's id.
using WeaponHook = void (*)(Ev& e, int32_t enemy);

struct WeaponHitRow {
    double invincibleLimit = 1;
    // The repeat guard: the hit marker and the attack serial it is compared
    // with; no marker means every listed enemy is hit.
    const VarCell* marker = nullptr;
    const char* markerName = nullptr;
    double serial = 0;
    // Enemies with a variable of this name are passed over (or none).
    const char* skipIfHas = nullptr;
    double margin = 10;
    // With the element rule: base x factor of the enemy's entry for the
    // element; without it the base is the damage.
    double base = 0;
    bool elementRule = true;
    double element = -1;
    double extraAttribute = -1;
    double shock = 0;
    bool writesDamageType = true;
    double damageType = 0;
    // The damage number shows the base instead of the scaled damage.
    bool numberShowsBase = false;
    bool rumble = true;
    bool statusPanel = true;
    // Set `collision_interval` on the weapon after a hit that is not immune.
    bool intervalOnHit = false;
    WeaponHook preDamage = nullptr;
    // A weapon's own feedback in place of the shared one (number, spark,
    // sound): run after the damage-type write of every hit.
    WeaponHook feedback = nullptr;
    WeaponHook postHit = nullptr;
    // After the status panel.
    WeaponHook afterStatus = nullptr;
};

// Walks a touching list (or -4) with the row; destroys the list.
void WeaponHitWalk(Ev& e, const ScriptValue& list, const WeaponHitRow& row);
// The segment (x1, y1)-(x2, y2): a `collision_line` probe, then the list.
void WeaponHitSegment(Ev& e, double x1, double y1, double x2, double y2, const WeaponHitRow& row);
// The circle of radius r about (x, y): a `collision_circle` probe, then the list.
void WeaponHitCircle(Ev& e, double x, double y, double r, const WeaponHitRow& row);

// --- small steps shared by the weapon, skill and spirit objects ------------------------------
// Whether the instance `enemy` is an enemy: its object's name begins "NSenemy_".
bool WpIsEnemy(Ev& e, int32_t enemy);
// The enemy nearest to (ax, ay), nearer than 1000 pixels, among those with
// `invincible` at most 1 whose origin lies inside the view widened by 10
// pixels (strictly); the first in the room's instance order wins a tie.
// kNoOne when there is none.
int32_t WpNearestEnemy(Ev& e, double ax, double ay);
// A weapon entering water near its surface: pushes the surface, splashes
// and asks for the water sound once until it has left all water.
void WpWater(Ev& e);
// Puts `id` at the front of the heroine's list of stuck knives (31 at most).
void WpPushStuckKnife(Ev& e, int32_t id);

// A Create's run of variables that start at 0, set in the order given.
void Zero(Ev& e, std::initializer_list<const VarCell*> cells);

} // namespace game::weapons
