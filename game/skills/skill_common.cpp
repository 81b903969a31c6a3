// What the skill objects share (see skill_common.h).
#include "game/skills/skill_common.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;
using namespace game::scripts;

namespace game::skills {

double SkGet(CInstance* self, const VarCell& var) {
    return NumSelf(self, var);
}
void SkPut(CInstance* self, const VarCell& var, double value) {
    Set(self, var, Real(value));
}
void SkAdd(CInstance* self, const VarCell& var, double delta) {
    Set(self, var, Real(NumSelf(self, var) + delta));
}
double SkOf(CInstance* self, int32_t target, const VarCell& var) {
    return NumOf(self, target, var);
}

bool SkCastGate(CInstance* self, CInstance* other, const VarCell& castFlag, bool restoreSpeed) {
    if (!game::weapons::WpPaused(self, other)) return false;
    if (Eq(SkOf(self, obj_player, castFlag), 0)) return true;
    if (restoreSpeed) SkPut(self, bv_image_speed, 1);
    return false;
}

double SkStageCount(CInstance* self) {
    if (!Exists(self, obj_stage_task)) return 0;
    return SkOf(self, obj_stage_task, sk_count);
}

void SkHitStarted(CInstance* self, CInstance*, int32_t) {
    SkPut(self, sk_hit, 1);
}

void SkHitCycle(CInstance* self, double period) {
    if (!Truthy(Get(self, sk_hit))) return;
    SkAdd(self, sk_hit_interval, 1);
    if (!Ge(SkGet(self, sk_hit_interval), period)) return;
    SkPut(self, sk_hit_interval, 0);
    SkPut(self, sk_hit, 0);
    SkAdd(self, sk_hit_count, 1);
    SkPut(self, sk_serial_number, SkStageCount(self) + SkGet(self, sk_hit_count));
}

void SkRemoveAboveView(CInstance* self, CInstance* other) {
    if (Lt(SkGet(self, bv_bbox_bottom), SkOf(self, obj_gauge, sk_yy))) game::weapons::WpDestroy(self, other);
}

} // namespace game::skills
