// move_platform: a one-way platform travelling a closed route of points
// given by the room data, easing into each point, carrying the heroine
// through her foot sensor and standing still during her time stop.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

using namespace vsl;
using namespace game::scripts;

namespace {

game::Var v_route_through_on("through_on"), v_route_move_array("move_array"), v_route_move_count("move_count"),
    v_route_move_on("move_on"), v_route_start_x("start_x"), v_route_start_y("start_y"), v_route_temp_x("temp_x"),
    v_route_temp_y("temp_y"), v_route_move_start("move_start"), v_route_move_left("move_left"),
    v_route_move_right("move_right"), v_route_move_down("move_down"), v_route_move_up("move_up"),
    v_route_move_xspeed("move_xspeed"), v_route_move_yspeed("move_yspeed"),
    v_route_move_speed_max("move_speed_max"), v_route_width_end("width_end"), v_route_height_end("height_end"),
    v_route_anim("anim"), v_route_anim_on("anim_on"), v_route_velgar_anim("velgar_anim");
game::Builtin fn_route_array_create("array_create");

bool RouteFlag(CInstance* self, const VarCell& var) {
    return Truthy(Get(self, var));
}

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

} // namespace

// Solid, drop-through, at the start of an empty route, drawn just behind
// the heroine; the placed instance's creation code gives the route.
void vsl_Object_move_platform_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_move_platform_Create_0");
    Set(self, v_collision_on, Real(1));
    Set(self, v_platform_move, Real(10));
    Set(self, v_x_move, Real(0));
    Set(self, v_y_move, Real(0));
    Set(self, v_down_through, Real(1));
    Set(self, v_route_through_on, Real(1));
    Set(self, v_route_move_array, Call(self, other, fn_route_array_create, Real(0)));
    Set(self, v_route_move_count, Real(0));
    Set(self, v_route_move_on, Real(1));
    Set(self, v_route_start_x, Get(self, bv_x));
    Set(self, v_route_start_y, Get(self, bv_y));
    for (const VarCell* zero :
         {&v_route_temp_x, &v_route_temp_y, &v_route_move_start, &v_route_move_left, &v_route_move_right,
          &v_route_move_down, &v_route_move_up, &v_route_move_xspeed, &v_route_move_yspeed, &v_route_width_end,
          &v_route_height_end, &v_route_anim, &v_route_anim_on, &v_route_velgar_anim})
        Set(self, *zero, Real(0));
    Set(self, v_route_move_speed_max, Real(1));
    Set(self, bv_depth, Real(NumOf(self, obj_player_vision, bv_depth) + 10));
}

// Moves before anyone else acts in the step, so the foot sensor carries the
// heroine by this step's movement.
void vsl_Object_move_platform_Step_1(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_move_platform_Step_1");
    frame.Line(1);
    if (Truthy(CallScript(vsl_Script_pause_code, self, other))) return;
    frame.Line(2);
    if (RouteFlag(self, v_route_through_on)) {
        const double py = NumOf(self, obj_player, bv_y), y = NumSelf(self, bv_y);
        if (Lt(py, y - 2)) Set(self, v_collision_on, Real(1));
        if (Gt(py, y + 2)) Set(self, v_collision_on, Real(0));
    }
    frame.Line(3);
    Set(self, v_x_move, Real(0));
    Set(self, v_y_move, Real(0));
    if (Truthy(CallScript(vsl_Script_theworld, self, other))) return;
    frame.Line(5);
    const ScriptValue route = Get(self, v_route_move_array);
    const int32_t n = static_cast<int32_t>(
        Num(Call(self, other, fn_round, Real(Num(Call(self, other, fn_array_length_1d, route)) * 0.5))));
    // A platform without a route has nowhere to go: it stands where it was
    // placed.
    if (RouteFlag(self, v_route_move_on) && n > 0) {
        frame.Line(6);
        const int32_t at = static_cast<int32_t>(NumSelf(self, v_route_move_count));
        const double tx = Num(Get(self, v_route_move_array, 2 * at));
        const double ty = Num(Get(self, v_route_move_array, 2 * at + 1));
        double tempX = NumSelf(self, v_route_temp_x), tempY = NumSelf(self, v_route_temp_y);
        if (!RouteFlag(self, v_route_move_start)) {
            if (Lt(tempX, tx)) Set(self, v_route_move_left, Real(1));
            if (Gt(tempX, tx)) Set(self, v_route_move_right, Real(1));
            if (Lt(tempY, ty)) Set(self, v_route_move_down, Real(1));
            if (Gt(tempY, ty)) Set(self, v_route_move_up, Real(1));
            Set(self, v_route_move_start, Real(1));
        }
        const bool left = RouteFlag(self, v_route_move_left), right = RouteFlag(self, v_route_move_right);
        const bool down = RouteFlag(self, v_route_move_down), up = RouteFlag(self, v_route_move_up);
        const double slow = NumGlobal(v_slow_speed), top = NumSelf(self, v_route_move_speed_max);
        double xspeed = NumSelf(self, v_route_move_xspeed), yspeed = NumSelf(self, v_route_move_yspeed);
        if (left || right) xspeed = RouteSpeed(xspeed, tx - tempX, top, slow);
        if (down || up) yspeed = RouteSpeed(yspeed, ty - tempY, top, slow);
        Set(self, v_route_move_xspeed, Real(xspeed));
        Set(self, v_route_move_yspeed, Real(yspeed));
        if (left && Lt(tempX, tx)) {
            tempX += xspeed;
            Set(self, v_x_move, Real(xspeed));
        }
        if (right && Gt(tempX, tx)) {
            tempX -= xspeed;
            Set(self, v_x_move, Real(-xspeed));
        }
        if (down && Lt(tempY, ty)) {
            tempY += yspeed;
            Set(self, v_y_move, Real(yspeed));
        }
        if (up && Gt(tempY, ty)) {
            tempY -= yspeed;
            Set(self, v_y_move, Real(-yspeed));
        }
        if (left && Ge(tempX, tx)) tempX = tx;
        if (right && Le(tempX, tx)) tempX = tx;
        if (down && Ge(tempY, ty)) tempY = ty;
        if (up && Le(tempY, ty)) tempY = ty;
        Set(self, v_route_temp_x, Real(tempX));
        Set(self, v_route_temp_y, Real(tempY));
        if (Eq(tempX, tx)) Set(self, v_route_width_end, Real(1));
        if (Eq(tempY, ty)) Set(self, v_route_height_end, Real(1));
        if (RouteFlag(self, v_route_width_end) && RouteFlag(self, v_route_height_end)) {
            Set(self, v_route_anim_on, Real(1));
            for (const VarCell* clear : {&v_route_width_end, &v_route_height_end, &v_route_move_start,
                                         &v_route_move_left, &v_route_move_right, &v_route_move_down, &v_route_move_up})
                Set(self, *clear, Real(0));
            Set(self, v_route_move_count, Real(at + 1 >= n ? 0 : at + 1));
        }
    }
    frame.Line(7);
    const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
    const double left = x - NumSelf(self, bv_sprite_xoffset), top = y - NumSelf(self, bv_sprite_yoffset);
    const int32_t knife = IdOf(Call(self, other, fn_collision_rectangle, Real(left), Real(top),
                                    Real(left + NumSelf(self, bv_sprite_width)),
                                    Real(top + NumSelf(self, bv_sprite_height)), Real(obj_knife_stop_ob), Real(0),
                                    Real(1)));
    if (knife != kNoOne) {
        Call(self, other, fn_instance_create_depth, GetOf(self, knife, bv_x), GetOf(self, knife, bv_y), Real(0),
             Real(obj_knife_drop_ob));
        Call(self, other, fn_instance_destroy, Real(knife));
    }
    frame.Line(8);
    Set(self, bv_x, Real(NumSelf(self, v_route_start_x) + NumSelf(self, v_route_temp_x)));
    Set(self, bv_y, Real(NumSelf(self, v_route_start_y) + NumSelf(self, v_route_temp_y)));
    frame.Line(9);
    double anim = NumSelf(self, v_route_anim) + 0.5;
    if (Ge(anim, 2)) anim = 0;
    if (RouteFlag(self, v_route_anim_on)) {
        anim = 0;
        const double frameNow = NumSelf(self, v_route_velgar_anim);
        if (Lt(frameNow, 17)) {
            Set(self, v_route_velgar_anim, Real(frameNow + 0.4));
        } else {
            Set(self, v_route_velgar_anim, Real(0));
            Set(self, v_route_anim_on, Real(0));
        }
    }
    Set(self, v_route_anim, Real(anim));
}

// The platform's sprite at its arrival or idle frame.
void vsl_Object_move_platform_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_move_platform_Draw_0");
    const double image = std::trunc(NumSelf(self, v_route_velgar_anim) + NumSelf(self, v_route_anim));
    vsl::Call(self, other, fn_draw_sprite, Get(self, bv_sprite_index), Real(image), Get(self, bv_x), Get(self, bv_y));
}
