// move_platform: a one-way platform travelling a closed route of points
// given by the room data, easing into each point, carrying the heroine
// through her foot sensor and standing still during her time stop.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::scripts::move_platform {

using namespace game::scripts;

game::Var v_route_through_on("through_on"), v_route_move_array("move_array"),
    v_route_move_count("move_count"), v_route_move_on("move_on"), v_route_start_x("start_x"),
    v_route_start_y("start_y"), v_route_temp_x("temp_x"), v_route_temp_y("temp_y"),
    v_route_move_start("move_start"), v_route_move_left("move_left"), v_route_move_right("move_right"),
    v_route_move_down("move_down"), v_route_move_up("move_up"), v_route_move_xspeed("move_xspeed"),
    v_route_move_yspeed("move_yspeed"), v_route_move_speed_max("move_speed_max"),
    v_route_width_end("width_end"), v_route_height_end("height_end"), v_route_anim("anim"),
    v_route_anim_on("anim_on"), v_route_velgar_anim("velgar_anim");
game::Builtin fn_route_array_create("array_create");

// One axis of the speed rule: speeds up by 0.025 while slower than a tenth
// of the remaining distance, never faster than that tenth or the top speed,
// never slower than 0.2.
double RouteSpeed(double speed, double remaining, double top, double slow) {
    const double tenth = std::fabs(remaining) * 0.1;
    if (Lt(speed, tenth)) speed += 0.025 * slow;
    if (Gt(speed, tenth)) speed = tenth * slow;
    if (Lt(speed, 0.2)) speed = 0.2;
    if (Gt(speed, top * slow)) speed = top * slow;
    return speed;
}

} // namespace game::scripts::move_platform

// Solid, drop-through, at the start of an empty route, drawn just behind
// the heroine; the placed instance's creation code gives the route.
void vsl_Object_move_platform_Create_0(CInstance* self, CInstance* other) {
    using namespace game::scripts::move_platform;
    CFrame frame(__func__);
    Ev e(self, other);
    e[collision_on] = 1;
    e[platform_move] = 10;
    e[x_move] = 0;
    e[y_move] = 0;
    e[down_through] = 1;
    e[v_route_through_on] = 1;
    e[v_route_move_array] = e.call(fn_route_array_create, 0);
    e[v_route_move_count] = 0;
    e[v_route_move_on] = 1;
    e[v_route_start_x] = e[bv_x];
    e[v_route_start_y] = e[bv_y];
    for (const VarCell* zero :
         {&v_route_temp_x, &v_route_temp_y, &v_route_move_start, &v_route_move_left, &v_route_move_right,
          &v_route_move_down, &v_route_move_up, &v_route_move_xspeed, &v_route_move_yspeed,
          &v_route_width_end, &v_route_height_end, &v_route_anim, &v_route_anim_on, &v_route_velgar_anim})
        e[*zero] = 0;
    e[v_route_move_speed_max] = 1;
    e[bv_depth] = e.of(obj_player_vision)[bv_depth] + 10;
}

// Moves before anyone else acts in the step, so the foot sensor carries the
// heroine by this step's movement.
void vsl_Object_move_platform_Step_1(CInstance* self, CInstance* other) {
    using namespace game::scripts::move_platform;
    CFrame frame(__func__);
    Ev e(self, other);
    frame.Line(1);
    if (Truthy(e.script(vsl_Script_pause_code))) return;
    frame.Line(2);
    if (e[v_route_through_on]) {
        const double py = e.of(obj_player)[bv_y], y = e[bv_y];
        if (Lt(py, y - 2)) e[collision_on] = 1;
        if (Gt(py, y + 2)) e[collision_on] = 0;
    }
    frame.Line(3);
    e[x_move] = 0;
    e[y_move] = 0;
    if (Truthy(e.script(vsl_Script_theworld))) return;
    frame.Line(5);
    const ScriptValue route = e[v_route_move_array];
    const int32_t n =
        static_cast<int32_t>(Num(e.call(fn_round, Num(e.call(fn_array_length_1d, route)) * 0.5)));
    // A platform without a route has nowhere to go: it stands where it was
    // placed.
    if (e[v_route_move_on] && n > 0) {
        frame.Line(6);
        const int32_t at = static_cast<int32_t>(e[v_route_move_count]);
        const double tx = e[v_route_move_array][2 * at];
        const double ty = e[v_route_move_array][2 * at + 1];
        double tempX = e[v_route_temp_x], tempY = e[v_route_temp_y];
        if (!e[v_route_move_start]) {
            if (Lt(tempX, tx)) e[v_route_move_left] = 1;
            if (Gt(tempX, tx)) e[v_route_move_right] = 1;
            if (Lt(tempY, ty)) e[v_route_move_down] = 1;
            if (Gt(tempY, ty)) e[v_route_move_up] = 1;
            e[v_route_move_start] = 1;
        }
        const bool left = Truthy(e[v_route_move_left]), right = Truthy(e[v_route_move_right]);
        const bool down = Truthy(e[v_route_move_down]), up = Truthy(e[v_route_move_up]);
        const double slow = global[slow_speed], top = e[v_route_move_speed_max];
        double xspeed = e[v_route_move_xspeed], yspeed = e[v_route_move_yspeed];
        if (left || right) xspeed = RouteSpeed(xspeed, tx - tempX, top, slow);
        if (down || up) yspeed = RouteSpeed(yspeed, ty - tempY, top, slow);
        e[v_route_move_xspeed] = xspeed;
        e[v_route_move_yspeed] = yspeed;
        if (left && Lt(tempX, tx)) {
            tempX += xspeed;
            e[x_move] = xspeed;
        }
        if (right && Gt(tempX, tx)) {
            tempX -= xspeed;
            e[x_move] = -xspeed;
        }
        if (down && Lt(tempY, ty)) {
            tempY += yspeed;
            e[y_move] = yspeed;
        }
        if (up && Gt(tempY, ty)) {
            tempY -= yspeed;
            e[y_move] = -yspeed;
        }
        if (left && Ge(tempX, tx)) tempX = tx;
        if (right && Le(tempX, tx)) tempX = tx;
        if (down && Ge(tempY, ty)) tempY = ty;
        if (up && Le(tempY, ty)) tempY = ty;
        e[v_route_temp_x] = tempX;
        e[v_route_temp_y] = tempY;
        if (Eq(tempX, tx)) e[v_route_width_end] = 1;
        if (Eq(tempY, ty)) e[v_route_height_end] = 1;
        if (e[v_route_width_end] && e[v_route_height_end]) {
            e[v_route_anim_on] = 1;
            for (const VarCell* clear :
                 {&v_route_width_end, &v_route_height_end, &v_route_move_start, &v_route_move_left,
                  &v_route_move_right, &v_route_move_down, &v_route_move_up})
                e[*clear] = 0;
            e[v_route_move_count] = at + 1 >= n ? 0 : at + 1;
        }
    }
    frame.Line(7);
    const double x = e[bv_x], y = e[bv_y];
    const double left = x - e[bv_sprite_xoffset], top = y - e[bv_sprite_yoffset];
    const int32_t knife = IdOf(e.call(fn_collision_rectangle, left, top, left + e[bv_sprite_width],
                                      top + e[bv_sprite_height], obj_knife_stop_ob, 0, 1));
    if (knife != kNoOne) {
        e.call(fn_instance_create_depth, e.of(knife)[bv_x], e.of(knife)[bv_y], 0, obj_knife_drop_ob);
        e.call(fn_instance_destroy, knife);
    }
    frame.Line(8);
    e[bv_x] = e[v_route_start_x] + e[v_route_temp_x];
    e[bv_y] = e[v_route_start_y] + e[v_route_temp_y];
    frame.Line(9);
    double anim = e[v_route_anim] + 0.5;
    if (Ge(anim, 2)) anim = 0;
    if (e[v_route_anim_on]) {
        anim = 0;
        const double frameNow = e[v_route_velgar_anim];
        if (Lt(frameNow, 17)) {
            e[v_route_velgar_anim] = frameNow + 0.4;
        } else {
            e[v_route_velgar_anim] = 0;
            e[v_route_anim_on] = 0;
        }
    }
    e[v_route_anim] = anim;
}

// The platform's sprite at its arrival or idle frame.
void vsl_Object_move_platform_Draw_0(CInstance* self, CInstance* other) {
    using namespace game::scripts::move_platform;
    CFrame frame(__func__);
    Ev e(self, other);
    const double image = std::trunc(e[v_route_velgar_anim] + e[v_route_anim]);
    e.call(fn_draw_sprite, e[bv_sprite_index], image, e[bv_x], e[bv_y]);
}
