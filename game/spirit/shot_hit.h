// The one way a shot of the spirit's family or of a skill hurts enemies: the
// shot hit procedure. A shot runs it from its Step, after its move, at most
// once a step: a quick test of its hit area first, and only when something
// is there the list of every instance under the area, walked in list order;
// each enemy ("NSenemy_" names) in it is tested, hurt and reported on its
// own, and the walk never stops at the first hit.
//
// Shots differ only by their row (ShotHitRow): the area (a circle or a
// rectangle), the hit marker or none, the view rule (the view with its
// bounds, or widened by a margin without them), the sword-only rule, the
// damage rule (by the enemy's attribute entry, or flat), the hit kind, the
// status panel, the impact-sound overlap count and the user's hit action.
//
// Reads: the heroine's `atk_power`, the status display's `xx`, `yy`,
// `player_level`, `atk_plus`; on the enemy `x`, `y`, `invincible`,
// `attri_array`, `not_damage_counter`, the marker. Writes on the enemy:
// the marker, `enemy_hp`, `damage_flash`, `dmage_shockwave`, `damage_type`;
// the audio manager's `loop_audio_03`, `loop_audio_1006`,
// `audio_03_overlap`. Creates `mini_status_ob`, `counter_object`,
// `impact_effect`.
//
// Must stay true: the list is destroyed after every walk, so none outlives
// a run; its size is read again before every entry; the random draws of
// one enemy keep their order (pop-up, number, impact, impact angle).
//
// Beside it, the target search the spirit and the skills' homing shots
// share (ShotNearestEnemy): the "NSenemy_0" enemy in view, not shielded
// beyond 1 and without `not_homing`, nearest to a point.
#pragma once

#include <cstdint>

#include "game/spirit/spirit_cells.h"

class CInstance;

namespace game::spirit {

using namespace game::scripts;

using ShotHook = void (*)(CInstance* self, CInstance* other, int32_t enemy);

struct ShotHitRow {
    // The area: a circle (a, b) radius c, or the rectangle (a, b)-(c, d).
    bool rectangle = false;
    double a = 0, b = 0, c = 0, d = 0;
    // The hit marker on the enemy and its name, compared with the shot's
    // `serial_number`; none means every listed enemy is hit.
    const VarCell* marker = nullptr;
    const char* markerName = nullptr;
    // Below 0: the view with its bounds; else the view widened by the
    // margin, its bounds excluded.
    double margin = -1;
    bool swordOnly = true;
    // Attribute damage: (weightA x atk_power + weightB x player_level)
    // [x atk_plus] x (1 + (attri_array[attribute] - 5) x 0.2). Otherwise
    // flat damage: atk_power x flat.
    bool attributeDamage = true;
    double weightA = 0.5, weightB = 0.5;
    bool atkPlus = true;
    int32_t attribute = 2;
    double flat = 0;
    double hitKind = 8;
    bool statusPanel = true;
    bool overlapCount = false;
    // The user's action for every enemy hit, after the status panel.
    ShotHook hitAction = nullptr;
    // Run for every enemy hit right after its hit marks, before the number.
    ShotHook afterMarks = nullptr;
    // Run once (with enemy -4) when the quick test finds anything, before
    // the list is made: a shot's hit cycle starts on any instance.
    ShotHook quickHit = nullptr;
    // Scales the damage d of the enemy before its hit points are lowered.
    double (*damageScale)(CInstance* self, CInstance* other, int32_t enemy, double damage) = nullptr;
};

// The row of the spirit's wind (attribute entry 2) and fire (1) shots: a
// circle of 16 about (x, y), `des_anim` set on a hit.
ShotHitRow SpiritShotRow(double x, double y, int32_t attribute);

// One run of the procedure for the shot `self`.
void ShotHit(Ev& e, const ShotHitRow& row);

// The hit action most shots use: the shot is spent.
void ShotSpent(CInstance* self, CInstance* other, int32_t enemy);

// The target search: over the instances in the view (`collision_rectangle`,
// then `collision_r`, not precise), the "NSenemy_0" enemy with `invincible`
// at most 1, no `not_homing` and its origin strictly inside the view widened
// by 10 that lies nearest to (px, py), nearer than 1000; a tie keeps the
// earlier entry. -4 when there is none.
int32_t ShotNearestEnemy(Ev& e, double px, double py);

} // namespace game::spirit
