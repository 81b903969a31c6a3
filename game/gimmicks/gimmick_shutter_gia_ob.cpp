// gimmick_shutter_gia_ob, a gate 32 px wide and 96 tall on a chain that
// runs over pulley points to a gear: it stands as high as the gear's angle
// gives (either way round) and sinks shut as the gear's spring brings it
// back. While it is down it pushes the heroine out to either side; it is
// terrain for the level collision test, and arrows rebound from it.
#include "engine/ScriptObjects/CInstance.h"
#include "game/gimmicks/gimmick_common.h"

using namespace vsl;

namespace game::gimmicks::gimmick_shutter_gia_ob {

// Shut, with no gear; its creator gives the chain and the gear.
extern "C" void vsl_Object_gimmick_shutter_gia_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[rope_array] = game::ArrayLiteral({0, 0});
    e[end_ob] = -1;
    e[temp_y] = e[bv_y];
    e[bounding_arrow_on] = 1;
}

// Stands as high as its gear's angle gives and pushes the heroine out to
// either side while she is under it. The pause holds it.
extern "C" void vsl_Object_gimmick_shutter_gia_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (e.script(vsl_Script_pause_code)) return;
    e.line(2);
    double lift = 0;
    const int32_t gear = Linked(e);
    if (gear >= 0) {
        lift = GearLift(e.of(gear)[rot_angle]);
        e.of(gear)[bv_depth] = -10;
    }
    e.line(3);
    const double x = e[bv_x];
    const double y = e[temp_y] - lift;
    e[bv_y] = y;
    e.line(4);
    // Crouching she passes 12 px lower, sliding 20.
    double r = 0;
    if (e.of(obj_player)[crouchdown]) r = 12;
    if (e.of(obj_player)[sliding]) r = 20;
    const int32_t touched =
        IdOf(e.call(fn_collision_rectangle, x - 16, y, x + 16, y + 96 - r, obj_player, 0, 0));
    if (touched != kNoOne) {
        const double px = e.of(obj_player)[bv_x];
        if (Le(x - 16, px) && Lt(px, x)) e.of(obj_player)[bv_x] = x - 16;
        const double now = e.of(obj_player)[bv_x];
        if (Le(x, now) && Le(now, x + 16)) e.of(obj_player)[bv_x] = x + 16;
    }
}

// The gate, then its chain up over the pulleys to the gear.
extern "C" void vsl_Object_gimmick_shutter_gia_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(fn_draw_self);
    DrawChain(e, e[bv_x] - 1, e[temp_y] - 1, e[temp_y] - e[bv_y]);
}

KK_EVENT_OF(gimmick_shutter_gia_ob, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::gimmicks::gimmick_shutter_gia_ob
