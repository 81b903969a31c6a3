// boss_brock_ob, a wall that shuts one side of a boss arena. The fight's
// winner sets `destroy`; the wall then slides outwards 2 px a step for 48
// steps (away from the arena: left when mirrored), rumbling every 16 steps
// while it stands in the view, knocking loose any knife stuck in it, and
// goes. It is terrain for the level collision test, and arrows rebound
// from it.
#include "engine/ScriptObjects/CInstance.h"
#include "game/gimmicks/gimmick_common.h"

using namespace vsl;

namespace game::gimmicks::boss_brock_ob {

bool InView(Ev& e) {
    const double x = e[bv_x], y = e[bv_y];
    const double vx = e.of(obj_gauge)[xx], vy = e.of(obj_gauge)[yy];
    return Le(vx, x) && Le(x, vx + 640) && Le(vy, y) && Le(y, vy + 360);
}

// Standing and silent, not yet told to go; arrows rebound from it.
extern "C" void vsl_Object_boss_brock_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    SetVars(e, {{destroy, 0}, {des_count, 0}, {sound_count, 0}, {bounding_arrow_on, 1}});
}

// Once the fight's winner sets `destroy` it slides 2 px a step outwards,
// rumbling in view and knocking a stuck knife loose, and is gone after 48
// steps. The pause and the time stop hold it.
extern "C" void vsl_Object_boss_brock_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (e.script(vsl_Script_pause_code) || e.script(vsl_Script_theworld)) return;
    e.line(2);
    if (Eq(e[destroy], 1)) {
        e[des_count] += 1;
        e[sound_count] += 1;
        if (Ge(e[sound_count], 1) && InView(e)) {
            e[sound_count] = -15;
            PlaySound(e, 55);
        }
        const double xscale = e[bv_image_xscale];
        if (Eq(xscale, 1)) e[bv_x] += 2;
        if (Eq(xscale, -1)) e[bv_x] -= 2;
        // A knife stuck in the wall's box falls out, one a step.
        const double left = e[bv_x] - e[bv_sprite_xoffset];
        const double top = e[bv_y] - e[bv_sprite_yoffset];
        const int32_t knife = IdOf(e.call(fn_collision_rectangle, left, top, left + e[bv_sprite_width],
                                          top + e[bv_sprite_height], obj_knife_stop_ob, 0, 1));
        if (knife != kNoOne) DropWeapon(e, knife, 0);
        if (Ge(e[des_count], 48)) e.call(fn_instance_destroy);
    }
    e.line(3);
    e[bv_depth] = 101;
}

KK_EVENT_OF(boss_brock_ob, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::gimmicks::boss_brock_ob
