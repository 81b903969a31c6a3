// magnet_ob: a pulsing magnet that pulls the heroine's bouncing arrows
// towards itself and holds those it catches around its rim (the arrow
// writes its catch into mag_array, newest first, and counts mag_count up
// to 15). In the archery game (arc_test_mode 1) it drifts down by
// move_speed and is gone once out of the view.
//
// Must stay true: the pulse counts unpaused steps only; the time stop does
// not hold it.
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/stages/stage01_props.h"
#include "game/system/cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::magnet_ob {
using namespace game::scripts;

game::Var mag_array("mag_array"), mag_count("mag_count"), arc_test_mode("arc_test_mode");

constexpr double kHalo = 861, kGlow = 860, kStuckArrow = 129;
constexpr int32_t kRecordLength = 24;
constexpr double kRim = 30;

void Sprite(Ev& e, double sprite, double x, double y, double scale, double angle, double colour,
            double alpha) {
    e.call(fn_draw_sprite_ext, sprite, 0, x, y, scale, scale, angle, colour, alpha);
}

// The magnet adds nothing to its parent's pre-creation.
KK_EVENT_OF(magnet_ob, PreCreate_0, e.call(fn_event_inherited))

// No arrows held, the pulse at its start, still.
extern "C" void vsl_Object_magnet_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    ScriptValue record = game::ArrayLiteral({});
    const game::Value zero = 0;
    for (int32_t i = 0; i < kRecordLength; ++i)
        ScriptValue_SetIndexed(&record, &zero, i);
    e[mag_array] = record;
    for (const VarCell* v : {&mag_count, &effect_count, &arc_test_mode, &move_speed})
        e[*v] = 0;
}

extern "C" void vsl_Object_magnet_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Eq(Num(e.script(vsl_Script_pause_code)), 1)) return;
    e.line(2);
    e[effect_count] += 1;
    e[bv_depth] = 0;
    if (!e[arc_test_mode]) return;
    e.line(3);
    e[bv_y] += e[move_speed];
    e[bv_depth] = 670;
    if (Truthy(e.script(vsl_Script_frameout, 0, 0))) e.call(fn_instance_destroy);
}

// The halo and the glow pulsing a quarter turn apart, the magnet, and the
// held arrows on its rim pointing at its centre, newest first.
extern "C" void vsl_Object_magnet_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double t = e[effect_count];
    const double tint = Num(e.call(fn_make_colour_rgb, 196, 144, 255));
    const double pulse = 0.3 + 0.7 * cos360(e, 6 * t);
    const double x = e[bv_x], y = e[bv_y];
    Sprite(e, kHalo, x, y, pulse, 0, tint, pulse);
    Sprite(e, kGlow, x, y, 1, 0, tint, 0.5 + 0.5 * sin360(e, 6 * t));
    e.call(fn_draw_self);
    const double held = e[mag_count];
    if (!Ge(held, 1)) return;
    const double white = Num(e.call(fn_make_colour_rgb, 255, 255, 255));
    for (int32_t i = 0; i < static_cast<int32_t>(held); ++i) {
        const double a = e[mag_array][i] + 180;
        Sprite(e, kStuckArrow, x + kRim * sin360(e, a), y + kRim * cos360(e, a), 1, a + 90, white, 1);
    }
}

} // namespace game::stages::magnet_ob
