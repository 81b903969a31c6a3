// rock_switch_ob, a floor plate that sinks under the heroine's feet while
// she stands on it and rises back when she steps off. Sunk 8 px it locks
// down for good and stores the save flag of its number, which unlocks every
// rock door of that number; its colour (and its glow's) tells the number.
#include "engine/ScriptObjects/CInstance.h"
#include "game/gimmicks/gimmick_common.h"

using namespace vsl;

namespace game::gimmicks::rock_switch_ob {

game::Var switch_on("switch_on"), switch_count("switch_count"), player_on("player_on");

// The colours of numbers 0 to 5; any other number keeps its colour.
constexpr double kColours[] = {Rgb(85, 156, 251), Rgb(85, 251, 180), Rgb(251, 226, 85),
                               Rgb(251, 85, 106), Rgb(155, 85, 251), Rgb(255, 255, 0)};

int32_t Flag(Ev& e) {
    return 200 + static_cast<int32_t>(e[serial_number]);
}

// Locked down: the flag stored, and over a door in view an effect in the
// switch's colour with a chime.
void Pressed(Ev& e) {
    global[save_temp][Flag(e)] = "1";
    e[switch_on] = 1;
    const double vx = e.of(obj_gauge)[xx], vy = e.of(obj_gauge)[yy];
    const int32_t door =
        IdOf(e.call(fn_collision_rectangle, vx, vy, vx + 640, vy + 360, obj_rock_door_ob, 0, 1));
    if (door == kNoOne) return;
    const int32_t effect = e.create(e.of(door)[bv_x], e.of(door)[bv_y] + 48, 0, obj_total_effect_ob);
    e.of(effect)[bv_sprite_index] = 405;
    e.of(effect)[bv_image_blend] = e[color];
    PlaySound(e, 88);
}

// Raised and unpressed, white until its Step reads the colour of its number.
extern "C" void vsl_Object_rock_switch_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    SetVars(
        e, {{bv_image_speed, 0}, {bv_image_index, 0}, {serial_number, 0}, {switch_on, 0}, {switch_count, 0}});
    e[start_y] = e[bv_y];
    SetVars(e, {{player_on, 0}, {count, 0}, {color, kWhite}, {bounding_arrow_on, 1}});
}

// Takes its number's colour; a flag already stored locks it down on its first
// step. While she stands on it it sinks half a pixel a step, locks at 8 px,
// and rises when she steps off.
extern "C" void vsl_Object_rock_switch_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (e.script(vsl_Script_frameout, 0, 0) || e.script(vsl_Script_pause_code)) return;
    e.line(2);
    const double number = e[serial_number];
    for (int32_t i = 0; i < 6; ++i)
        if (Eq(number, i)) e[color] = kColours[i];
    e.line(3);
    e[count] += 1;
    if (Eq(e[count], 1) && FlagSet(global[save_temp][Flag(e)])) {
        e[switch_on] = 1;
        e[switch_count] = 8;
    }
    e.line(4);
    if (Eq(e[switch_on], 0)) {
        e[player_on] = 0;
        const double x = e[bv_x], y = e[bv_y];
        const double px = e.of(obj_player)[bv_x], py = e.of(obj_player)[bv_y];
        if (Le(py + 8, y) && Lt(y, py + 32) && Le(x - 21, px) && Le(px, x + 21) &&
            Eq(e.of(obj_player)[ground_D], 0)) {
            e[switch_count] += 0.5;
            e.of(obj_player)[bv_y] = py + 0.5;
            e[player_on] = 1;
        }
        if (Ge(e[switch_count], 8)) Pressed(e);
        if (Eq(e[player_on], 0) && Gt(e[switch_count], 0)) e[switch_count] -= 0.5;
    }
    e.line(5);
    e[bv_y] = e[start_y] + e[switch_count];
}

// While raised, a glow in its colour pulsing over it; then the plate.
extern "C" void vsl_Object_rock_switch_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (e.script(vsl_Script_frameout, 0, 0)) return;
    if (Eq(e[switch_on], 0)) {
        e.call(fn_gpu_set_blendmode, 1);
        const double yscale = 1 + 0.25 * sin360(e, e[count] * 5);
        e.call(fn_draw_sprite_ext, 322, 1, e[bv_x], e[bv_y] - 2, 1, yscale, 0, e[color], 1);
        e.call(fn_gpu_set_blendmode, 0);
    }
    e.call(fn_draw_self);
}

KK_EVENT_OF(rock_switch_ob, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::gimmicks::rock_switch_ob
