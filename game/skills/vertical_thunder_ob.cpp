// vertical_thunder_ob, the bolt the stun knife calls down on its first hit.
// In its second running step it strikes, once, every enemy of the 64 x 480
// band about it for twice the heroine's attack; it stays at least 60 pixels
// below the view's top, and ends on the last half frame of its animation
// (the runner draws it).
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/skills/skill_common.h"
#include "game/spirit/shot_hit.h"

using namespace vsl;

namespace game::skills::vertical_thunder_ob {

using namespace game::effects;

KK_EVENT_OF(vertical_thunder_ob, PreCreate_0, e.call(fn_event_inherited))

// No step taken yet.
extern "C" void vsl_Object_vertical_thunder_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[count] = 0;
}

// Unless paused: gone at its animation's end, kept on the view's height,
// and outside a time stop it strikes the 64 x 480 column about it once, in
// its second step, for twice her attack.
extern "C" void vsl_Object_vertical_thunder_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    if (Ge(e[bv_image_index], e[bv_image_number] - 0.5)) e.call(fn_instance_destroy);
    const double viewTop = e.of(obj_gauge)[yy];
    if (Lt(e[bv_y] + 180, viewTop)) e[bv_y] = viewTop + 180;
    if (Lt(e[bv_y] + 300, viewTop + 360)) e[bv_y] = viewTop + 60;
    if (FxTimeStopped(e)) return;
    e[count] += 1;
    if (!Eq(e[count], 2)) return;
    const double x = e[bv_x], y = e[bv_y];
    game::spirit::ShotHitRow row;
    row.rectangle = true;
    row.a = x - 32;
    row.b = y - 240;
    row.c = x + 32;
    row.d = y + 240;
    row.margin = 10;
    row.swordOnly = false;
    row.attributeDamage = false;
    row.flat = 2;
    row.hitKind = 5;
    row.statusPanel = false;
    row.overlapCount = false;
    game::spirit::ShotHit(e, row);
}

} // namespace game::skills::vertical_thunder_ob
