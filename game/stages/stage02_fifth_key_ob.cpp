// stage02_fifth_key_ob: one of the five keys of the clock-tower event. It
// flies out of the heroine in 60 steps, swaying, into its slot on the
// tower's face (one slot a serial number, 72 degrees apart), docks there
// with a shake and turns with the face, trailing green; told to go, it
// fades over 100 steps and is gone.
//
// Must stay true: it never tests the pause; it reads the tower every step,
// which stands for as long as a key lives.
#include "engine/ScriptObjects/CInstance.h"
#include "game/stages/stage02_cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage02_fifth_key_ob {
using namespace game::scripts;
using namespace game::stage02;

game::Var afterarray_x("afterarray_x"), afterarray_y("afterarray_y"), anim_des("anim_des"), alpha("alpha"),
    kabe_rot("kabe_rot");
game::Builtin fn_draw_sprite_ext("draw_sprite_ext");

constexpr double kFlight = 60;
constexpr double kSlotRadius = 79;
constexpr double kKey = 872;
constexpr double kDockSound = 49, kDockSound2 = 161;
constexpr double kWhite = 16777215;

// The key adds nothing to its parent's pre-creation.
KK_EVENT_OF(stage02_fifth_key_ob, PreCreate_0, e.call(fn_event_inherited))

// A trail of eleven points at the start, fully visible.
extern "C" void vsl_Object_stage02_fifth_key_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[afterarray_x] = game::ArrayLiteral({e[bv_x].value()});
    e[afterarray_y] = game::ArrayLiteral({e[bv_y].value()});
    for (int i = 0; i < 10; ++i) {
        e[afterarray_x][Num(e.call(fn_array_length_1d, e[afterarray_x]))] = e[bv_x];
        e[afterarray_y][Num(e.call(fn_array_length_1d, e[afterarray_y]))] = e[bv_y];
    }
    e[serial_number] = 0;
    e[move_count] = 0;
    e[start_x] = e[bv_x];
    e[start_y] = e[bv_y];
    e[anim_des] = 0;
    e[alpha] = 1;
}

// The flight to the slot, the sway, the fade and the trail.
extern "C" void vsl_Object_stage02_fifth_key_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    const double angle = e.of(obj_stage02_fifthkey_back)[kabe_rot] + 72 * e[serial_number] + 180;
    const double tx = e.of(obj_stage02_fifthkey_back)[bv_x] + sin360(e, angle) * kSlotRadius;
    const double ty = e.of(obj_stage02_fifthkey_back)[bv_y] + cos360(e, angle) * kSlotRadius;
    e.line(2);
    if (Lt(e[move_count], kFlight)) {
        e[move_count] += 1;
        if (Eq(e[move_count], kFlight)) {
            e.script(vsl_Script_window_shake, 2);
            e[bv_depth] = 550;
            PlaySound(e, kDockSound);
            PlaySound(e, kDockSound2);
        }
    }
    e.line(3);
    const double w = sin360(e, 6 * e[move_count]);
    const double wx = sin360(e, 72 * e[serial_number]) * (w * 128);
    const double wy = cos360(e, 72 * e[serial_number]) * (w * 32);
    e[bv_x] = e[start_x] + (tx - e[start_x]) / kFlight * e[move_count] + wx;
    e[bv_y] = e[start_y] + (ty - e[start_y]) / kFlight * e[move_count] + wy;
    e.line(4);
    if (e[anim_des]) {
        if (Gt(e[alpha], 0))
            e[alpha] -= 0.01;
        else
            e.call(fn_instance_destroy);
    }
    e.line(5);
    e[afterarray_x] = e.script(vsl_Script_array_shift, e[afterarray_x], 0, 15);
    e[afterarray_x][0] = e[bv_x];
    e[afterarray_y] = e.script(vsl_Script_array_shift, e[afterarray_y], 0, 15);
    e[afterarray_y][0] = e[bv_y];
}

// The trail, narrowing from 11 px to 3, and the key, both in the green.
extern "C" void vsl_Object_stage02_fifth_key_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    const double green = Num(e.call(fn_make_colour_rgb, kTowerRed, kTowerGreen, kTowerBlue));
    e.call(fn_draw_set_colour, green);
    e.call(fn_draw_set_alpha, e[alpha]);
    e.line(2);
    for (int i = 0; i < 9; ++i)
        e.call(fn_draw_line_width, e[afterarray_x][i], e[afterarray_y][i], e[afterarray_x][i + 1],
               e[afterarray_y][i + 1], 11 - i);
    e.line(3);
    e.call(fn_draw_set_alpha, 1);
    e.call(fn_draw_sprite_ext, kKey, 0, e[bv_x], e[bv_y], 0.0625, 0.0625, 0, green, e[alpha]);
    e.call(fn_draw_set_colour, kWhite);
}

} // namespace game::stages::stage02_fifth_key_ob
