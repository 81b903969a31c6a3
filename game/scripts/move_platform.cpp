// move_platform: a one-way platform travelling a closed route of points
// given by the room data, easing into each point, carrying the heroine
// through her foot sensor and standing still during her time stop.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::scripts::move_platform {

game::Var through_on("through_on"), move_array("move_array"), move_on("move_on"), move_start("move_start"),
    move_left("move_left"), move_right("move_right"), move_down("move_down"), move_up("move_up"),
    move_xspeed("move_xspeed"), move_yspeed("move_yspeed"), move_speed_max("move_speed_max"),
    width_end("width_end"), height_end("height_end"), anim_on("anim_on"), velgar_anim("velgar_anim");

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

// One axis of a leg: a step of `speed` towards the target, the way the leg
// started (`ahead`: the target lies at a greater coordinate, `behind`: a
// smaller), written to `moved` for the foot sensor; never past the target.
void RouteStep(Ev& e, bool ahead, bool behind, double& at, double target, double speed,
               const VarCell& moved) {
    if (ahead && Lt(at, target)) {
        at += speed;
        e[moved] = speed;
    }
    if (behind && Gt(at, target)) {
        at -= speed;
        e[moved] = -speed;
    }
    if (ahead && Ge(at, target)) at = target;
    if (behind && Le(at, target)) at = target;
}

// Solid, drop-through, at the start of an empty route, drawn just behind
// the heroine; the placed instance's creation code gives the route.
extern "C" void vsl_Object_move_platform_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    SetVars(e, {{collision_on, 1},
                {platform_move, 10},
                {x_move, 0},
                {y_move, 0},
                {down_through, 1},
                {through_on, 1}});
    e[move_array] = e.call(fn_array_create, 0);
    SetVars(e, {{move_count, 0}, {move_on, 1}});
    e[start_x] = e[bv_x];
    e[start_y] = e[bv_y];
    for (const VarCell* zero :
         {&temp_x, &temp_y, &move_start, &move_left, &move_right, &move_down, &move_up, &move_xspeed,
          &move_yspeed, &width_end, &height_end, &anim, &anim_on, &velgar_anim})
        e[*zero] = 0;
    e[move_speed_max] = 1;
    e[bv_depth] = e.of(obj_player_vision)[bv_depth] + 10;
}

// Moves before anyone else acts in the step, so the foot sensor carries the
// heroine by this step's movement.
extern "C" void vsl_Object_move_platform_Step_1(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Truthy(e.script(vsl_Script_pause_code))) return;
    e.line(2);
    if (e[through_on]) {
        const double py = e.of(obj_player)[bv_y], y = e[bv_y];
        if (Lt(py, y - 2)) e[collision_on] = 1;
        if (Gt(py, y + 2)) e[collision_on] = 0;
    }
    e.line(3);
    e[x_move] = 0;
    e[y_move] = 0;
    if (Truthy(e.script(vsl_Script_theworld))) return;
    e.line(5);
    const ScriptValue route = e[move_array];
    const int32_t n =
        static_cast<int32_t>(Num(e.call(fn_round, Num(e.call(fn_array_length_1d, route)) * 0.5)));
    // A platform without a route has nowhere to go: it stands where it was
    // placed.
    if (e[move_on] && n > 0) {
        e.line(6);
        const int32_t at = static_cast<int32_t>(e[move_count]);
        const double tx = e[move_array][2 * at];
        const double ty = e[move_array][2 * at + 1];
        double tempX = e[temp_x], tempY = e[temp_y];
        if (!e[move_start]) {
            if (Lt(tempX, tx)) e[move_left] = 1;
            if (Gt(tempX, tx)) e[move_right] = 1;
            if (Lt(tempY, ty)) e[move_down] = 1;
            if (Gt(tempY, ty)) e[move_up] = 1;
            e[move_start] = 1;
        }
        const bool left = Truthy(e[move_left]), right = Truthy(e[move_right]);
        const bool down = Truthy(e[move_down]), up = Truthy(e[move_up]);
        const double slow = global[slow_speed], top = e[move_speed_max];
        double xspeed = e[move_xspeed], yspeed = e[move_yspeed];
        if (left || right) xspeed = RouteSpeed(xspeed, tx - tempX, top, slow);
        if (down || up) yspeed = RouteSpeed(yspeed, ty - tempY, top, slow);
        e[move_xspeed] = xspeed;
        e[move_yspeed] = yspeed;
        RouteStep(e, left, right, tempX, tx, xspeed, x_move);
        RouteStep(e, down, up, tempY, ty, yspeed, y_move);
        e[temp_x] = tempX;
        e[temp_y] = tempY;
        if (Eq(tempX, tx)) e[width_end] = 1;
        if (Eq(tempY, ty)) e[height_end] = 1;
        if (e[width_end] && e[height_end]) {
            e[anim_on] = 1;
            for (const VarCell* clear :
                 {&width_end, &height_end, &move_start, &move_left, &move_right, &move_down, &move_up})
                e[*clear] = 0;
            e[move_count] = at + 1 >= n ? 0 : at + 1;
        }
    }
    e.line(7);
    const double x = e[bv_x], y = e[bv_y];
    const double left = x - e[bv_sprite_xoffset], top = y - e[bv_sprite_yoffset];
    const int32_t knife = IdOf(e.call(fn_collision_rectangle, left, top, left + e[bv_sprite_width],
                                      top + e[bv_sprite_height], obj_knife_stop_ob, 0, 1));
    if (knife != kNoOne) {
        e.call(fn_instance_create_depth, e.of(knife)[bv_x], e.of(knife)[bv_y], 0, obj_knife_drop_ob);
        e.call(fn_instance_destroy, knife);
    }
    e.line(8);
    e[bv_x] = e[start_x] + e[temp_x];
    e[bv_y] = e[start_y] + e[temp_y];
    e.line(9);
    double idle = e[anim] + 0.5;
    if (Ge(idle, 2)) idle = 0;
    if (e[anim_on]) {
        idle = 0;
        const double frameNow = e[velgar_anim];
        if (Lt(frameNow, 17)) {
            e[velgar_anim] = frameNow + 0.4;
        } else {
            e[velgar_anim] = 0;
            e[anim_on] = 0;
        }
    }
    e[anim] = idle;
}

// The platform's sprite at its arrival or idle frame.
extern "C" void vsl_Object_move_platform_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double image = std::trunc(e[velgar_anim] + e[anim]);
    e.call(fn_draw_sprite, e[bv_sprite_index], image, e[bv_x], e[bv_y]);
}

} // namespace game::scripts::move_platform
