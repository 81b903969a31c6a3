// What the skill objects share (see skill_common.h).
#include "game/skills/skill_common.h"

#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;

namespace game::skills::skill_common {

using namespace game::scripts;
using namespace game::effects;
} // namespace game::skills::skill_common

namespace game::skills {

// Unpaused, it returns before reaching image_speed, so restoreSpeed acts only in a pause with
// castFlag set.
bool SkCastGate(Ev& e, const VarCell& castFlag, bool restoreSpeed) {
    using namespace game::skills::skill_common;
    if (!FxPaused(e)) return false;
    if (Eq(e.of(obj_player)[castFlag], 0)) return true;
    if (restoreSpeed) e[bv_image_speed] = 1;
    return false;
}

double SkStageCount(Ev& e) {
    using namespace game::skills::skill_common;
    if (!Exists(e.self, obj_stage_task)) return 0;
    return e.of(obj_stage_task)[count];
}

// SkColumnRow passes this as quickHit. undi_bullet_ob strikes only while hit is 0, so setting it
// holds off further strikes until SkHitCycle clears it.
void SkHitStarted(CInstance* self, CInstance*, int32_t) {
    using namespace game::skills::skill_common;
    Ev e(self, nullptr);
    e[hit] = 1;
}

// Called after the strike in the same step, a period of 3 counts 1, 2, 3 and clears hit on the
// third call, so the next strike can come one step later.
void SkHitCycle(Ev& e, double period) {
    using namespace game::skills::skill_common;
    if (!e[hit]) return;
    e[hit_interval] += 1;
    if (!Ge(e[hit_interval], period)) return;
    e[hit_interval] = 0;
    e[hit] = 0;
    e[hit_count] += 1;
    // At a stage count of 600, the second finished cycle gives 602.
    e[serial_number] = SkStageCount(e) + e[hit_count];
}

// The row keeps the address of marker, so that cell must outlive it. With y growing downward, x
// 100, y 300, halfWidth 16 and height 128 give corners (84, 172) and (116, 300).
game::spirit::ShotHitRow SkColumnRow(Ev& e, double halfWidth, double height, const VarCell& marker,
                                     const char* markerName, double weightA, int32_t attribute) {
    using namespace game::skills::skill_common;
    game::spirit::ShotHitRow row;
    row.rectangle = true;
    row.a = e[bv_x] - halfWidth;
    row.b = e[bv_y] - height;
    row.c = e[bv_x] + halfWidth;
    row.d = e[bv_y];
    row.marker = &marker;
    row.markerName = markerName;
    row.weightA = weightA;
    row.weightB = 1.5;
    row.atkPlus = false;
    row.attribute = attribute;
    row.quickHit = SkHitStarted;
    return row;
}

game::spirit::ShotHitRow SkOrbRow(Ev& e, double weightA, int32_t attribute) {
    using namespace game::skills::skill_common;
    game::spirit::ShotHitRow row;
    row.a = e[bv_x];
    row.b = e[bv_y];
    row.c = 16;
    row.weightA = weightA;
    row.weightB = 1.5;
    row.atkPlus = false;
    row.attribute = attribute;
    row.hitAction = game::spirit::ShotSpent;
    return row;
}

void SkRemoveAboveView(Ev& e) {
    using namespace game::skills::skill_common;
    // The test is strict: a box whose bottom lies exactly at yy stays.
    if (Lt(e[bv_bbox_bottom], e.of(obj_gauge)[yy])) e.call(fn_instance_destroy);
}

} // namespace game::skills
