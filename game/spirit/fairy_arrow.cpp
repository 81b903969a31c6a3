// fairy_arrow, the spirit arrow: on its first step it aims once at the
// enemy in view nearest to a point 128 pixels in front of the heroine, then
// flies straight at 16 pixels a step (times the slow-motion factor), hurts
// every enemy under its hit circle through the shot hit procedure and ends
// in a ring. In the heroine's time stop it glides to a halt without hitting
// and, with the extra actions far enough on, carries a foothold. Only a room
// placement makes one.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/spirit/shot_hit.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;

namespace game::spirit::fairy_arrow {

using namespace game::effects;
using namespace game::weapons;

// With the time stop on and the extra actions at 3 or more: the foothold,
// once the arrow has all but stopped.
void Foothold(Ev& e, bool stopped) {
    if (!stopped) {
        e[col_on] = 0;
        return;
    }
    if (!Ge(global[exaction], 3)) return;
    const double side = e[image_dir];
    const double offset = (Ge(side, 90) || Le(side, -90)) ? -3 : 6;
    if (!Le(e[move_speed], 1) || e[col_on]) return;
    const double ox = sin360(e, side) * offset, oy = cos360(e, side) * offset;
    const int32_t hold = e.create(e[bv_x] + ox, e[bv_y] + oy, 0, obj_knife_collision);
    e.of(hold)[bv_image_angle] = e[bv_image_angle];
    e.of(hold)[fit_ob_id] = e[bv_id];
    e.of(hold)[xpos] = ox;
    e.of(hold)[ypos] = oy;
    e[col_on] = 1;
}

// The one-time aim, from the arrow's position after this step's move.
void Aim(Ev& e) {
    const double ax = e.of(obj_player)[bv_x] + 128 * e.of(obj_player_vision)[bv_image_xscale];
    const int32_t target = WpNearestEnemy(e, ax, e.of(obj_player)[bv_y]);
    if (target == kNoOne) return;
    const double to =
        Num(e.call(fn_arctan2, e.of(target)[bv_x] - e[bv_x], e.of(target)[bv_y] - e[bv_y])) * 57.324840764;
    e[destination_dir] = to;
    e[dir] = to;
}

ShotHitRow HitRow(Ev& e) {
    const double a = (e[dir] + 90) * 0.0174532925;
    ShotHitRow row;
    row.a = e[bv_x] + 8 * Num(e.call(fn_sin, a));
    row.b = e[bv_y] + 8 * Num(e.call(fn_cos, a));
    row.c = 16;
    row.margin = 10;
    row.swordOnly = false;
    row.attributeDamage = false;
    row.flat = 0.6;
    row.hitKind = 4;
    row.statusPanel = false;
    row.overlapCount = true;
    row.hitAction = ShotSpent;
    return row;
}

KK_EVENT_OF(fairy_arrow, PreCreate_0, e.call(fn_event_inherited))

// Unaimed, flying at 16 a step once its first step aims it.
extern "C" void vsl_Object_fairy_arrow_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    SetVars(e, {{anim, 0}, {des_anim, 0}, {dir, 0}, {image_dir, 0}});
    SetVars(e, {{destination_dir, 0}, {onetime_bool, 0}, {move_speed, 16}, {col_on, 0}});
}

// Unless paused: its foothold, its turning frames, its speed (slowing in her
// time stop), the flight, the aim in its first step, the hit outside the
// time stop; gone with its ring on a hit, or 48 pixels beyond the view.
extern "C" void vsl_Object_fairy_arrow_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    const bool stopped = Truthy(e.of(obj_player)[pause_]);
    Foothold(e, stopped);
    e[anim] += 0.5;
    if (Gt(e[anim], 22)) e[anim] -= 16;
    e[bv_image_index] = double(e[anim]);
    e[bv_image_angle] = e[dir] - 90;
    if (Gt(e[bv_image_index], 5)) e[bv_image_index] -= 4;
    if (stopped) {
        if (Gt(e[move_speed], 0)) e[move_speed] *= 0.8;
        e[bv_image_index] = 0;
    } else {
        e[move_speed] = 16;
    }
    const double heading = e[dir], step = e[move_speed] * global[slow_speed];
    e[bv_x] += sin360(e, heading) * step;
    e[bv_y] += cos360(e, heading) * step;
    if (!e[onetime_bool]) Aim(e);
    e[onetime_bool] = 1;
    if (!e.of(obj_player)[pause_]) ShotHit(e, HitRow(e));
    if (e[des_anim]) {
        e.create(e[bv_x], e[bv_y], 10, obj_arrow_ring_big);
        e.call(fn_instance_destroy);
    }
    const double x = e[bv_x], y = e[bv_y];
    const double viewLeft = e.of(obj_gauge)[xx], viewTop = e.of(obj_gauge)[yy];
    if (Lt(x, viewLeft - 48) || Gt(x, viewLeft + 688) || Lt(y, viewTop - 48) || Gt(y, viewTop + 408))
        e.call(fn_instance_destroy);
}

// Drawn as the runner would draw it, once aimed.
KK_EVENT_OF(fairy_arrow, Draw_0, if (e[onetime_bool]) e.call(fn_draw_self))

} // namespace game::spirit::fairy_arrow
