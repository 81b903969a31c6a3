// hahen_ob, a piece of debris: thrown with a small random speed, it falls,
// spins and lies still after 100 steps of flight. Left alone it is then
// destroyed. With `reverse` set it records its flight, waits where it lies,
// and during the heroine's time stop (once her pause_ivent_count reaches
// 40) first waits as long as it lay still and then plays the flight back
// to where it started, and vanishes. `second_hahen` makes it bounce on
// solid ground and raise ivent_end of `parent_ob`, the flag that the
// pieces lie still.
//
//   velocity_X, gravity_C   speed (scaled by slow_speed when moving)
//   rotate, anim            spin a step and the frame shown
//   count                   steps of flight, 0 to 100
//   x_array, y_array, velo_array, grav_array, drop_count   the record
//   end_count               steps lain still before ivent_end was raised
//
// It draws nothing: its Draw only sets and at once resets the time-stop
// shader while it flies in the time stop, and having a Draw keeps the
// runner from drawing its sprite.
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::effects::hahen_ob {

constexpr double kFlight = 100;
constexpr double kShader = 1;

// One step backwards through the record (after the wait); gone when the
// record is used up.
void Rewind(Ev& e) {
    if (!e[reverse] || !Ge(e.of(obj_player)[pause_ivent_count], 40)) return;
    if (Gt(e[end_count], 0)) {
        e[end_count] -= 1;
        return;
    }
    e[count] -= 1;
    e[drop_count] -= 1;
    const double at = e[drop_count];
    if (Ge(at, 0)) {
        const int32_t i = static_cast<int32_t>(at);
        e[bv_x] = e[x_array][i];
        e[bv_y] = e[y_array][i];
        e[velocity_X] = e[velo_array][i];
        e[gravity_C] = e[grav_array][i];
    }
    if (Lt(e[drop_count], 0)) e.call(fn_instance_destroy);
}

void Fly(Ev& e, double s) {
    if (e[reverse]) {
        const int32_t i = static_cast<int32_t>(e[drop_count]);
        e[x_array][i] = e[bv_x];
        e[y_array][i] = e[bv_y];
        e[velo_array][i] = e[velocity_X];
        e[grav_array][i] = e[gravity_C];
        e[drop_count] += 1;
    }
    if (Lt(e[gravity_C], 8)) e[gravity_C] += 0.2 * s;
    if (e[second_hahen] && Truthy(e.script(vsl_Script_TestCollision, e[bv_x], e[bv_y])))
        e[gravity_C] = -e[gravity_C] * 0.7;
    e[count] += 1;
    e[bv_x] += e[velocity_X] * s;
    e[bv_y] += e[gravity_C] * s;
}

// Lying still: a recording piece waits (counting until the pieces are all
// down), any other goes.
void Rest(Ev& e) {
    if (!e[reverse]) {
        e.call(fn_instance_destroy);
        return;
    }
    const int32_t parent = IdOf(e[parent_ob]);
    if (!e.of(parent)[ivent_end]) e[end_count] += 1;
    if (e[second_hahen]) e.of(parent)[ivent_end] = 1;
}

// A random throw, spin and frame; the record starts at the creation point.
extern "C" void vsl_Object_hahen_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[velocity_X] = random_range(e, -1.3, 1.3);
    e[gravity_C] = random_range(e, -1.5, 0.1);
    e[rotate] = random_range(e, -1.5, 1.5);
    e[anim] = random_range(e, 0, 100);
    e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "collision_map");
    e[count] = 0;
    e[x_array] = game::ArrayLiteral({e[bv_x]});
    e[y_array] = game::ArrayLiteral({e[bv_y]});
    e[velo_array] = game::ArrayLiteral({0});
    e[grav_array] = game::ArrayLiteral({0});
    SetVars(e, {{drop_count, 0}, {end_count, 0}, {reverse, 0}, {second_hahen, 0}, {parent_ob, 0}});
}

// Rewinds in the time stop, else flies or lies still; spins unless
// rewinding.
extern "C" void vsl_Object_hahen_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double s = global[slow_speed];
    if (FxPaused(e)) return;
    if (FxTimeStopped(e)) {
        Rewind(e);
        return;
    }
    if (Lt(e[count], kFlight)) {
        Fly(e, s);
    } else {
        Rest(e);
    }
    e[bv_image_index] = e[anim];
    e[bv_image_angle] += e[rotate];
}

// Nothing is drawn: the time-stop shader is set and reset at once.
extern "C" void vsl_Object_hahen_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Lt(e[count], kFlight) && e.of(obj_player)[pause_]) {
        e.call(fn_shader_set, kShader);
        e.call(fn_shader_reset);
    }
}

// Lets go of the record.
extern "C" void vsl_Object_hahen_ob_Destroy_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    for (const game::Var* v : {&x_array, &y_array, &velo_array, &grav_array})
        e[*v] = 0;
}

KK_EVENT_OF(hahen_ob, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::hahen_ob
