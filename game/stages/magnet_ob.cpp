// magnet_ob: a pulsing magnet that pulls the heroine's bouncing arrows
// towards itself and holds those it catches around its rim (the arrow
// writes its catch into mag_array, newest first, and counts mag_count up
// to 15). In the archery game (arc_test_mode 1) it drifts down by
// move_speed and is gone once out of the view.
//
// Must stay true: the pulse counts unpaused steps only; the time stop does
// not hold it.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/stages/stage01_props.h"
#include "game/system/cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;
using game::scripts::bv_depth;
using game::scripts::bv_x;
using game::scripts::bv_y;
using game::scripts::Eq;
using game::scripts::Ge;
using game::scripts::Num;
using game::scripts::NumSelf;

using game::stage01::Cos;
using game::stage01::Self;
using game::stage01::Sin;

namespace {

game::Var mt_mag_array("mag_array"), mt_mag_count("mag_count"), mt_effect_count("effect_count"),
    mt_arc_test_mode("arc_test_mode"), mt_move_speed("move_speed");
game::Builtin mt_event_inherited("event_inherited"), mt_draw_self("draw_self");

constexpr double kHalo = 861, kGlow = 860, kStuckArrow = 129;
constexpr int32_t kRecordLength = 24;
constexpr double kRim = 30;

void Sprite(CInstance* self, CInstance* other, double sprite, double x, double y, double scale, double angle,
            double colour, double alpha) {
    Call(self, other, game::scripts::fn_draw_sprite_ext, Real(sprite), Real(0), Real(x), Real(y), Real(scale),
         Real(scale), Real(angle), Real(colour), Real(alpha));
}

} // namespace

void vsl_Object_magnet_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_magnet_ob_PreCreate_0");
    Call(self, other, mt_event_inherited);
}

// No arrows held, the pulse at its start, still.
void vsl_Object_magnet_ob_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_magnet_ob_Create_0");
    ScriptValue record = game::ArrayLiteral({});
    const ScriptValue zero = Real(0);
    for (int32_t i = 0; i < kRecordLength; ++i)
        ScriptValue_SetIndexed(&record, &zero, i);
    Set(self, mt_mag_array, record);
    for (const VarCell* v : {&mt_mag_count, &mt_effect_count, &mt_arc_test_mode, &mt_move_speed})
        Set(self, *v, Real(0));
}

void vsl_Object_magnet_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_magnet_ob_Step_0");
    frame.Line(1);
    if (Eq(Num(game::RunScript(vsl_Script_pause_code, self, other)), 1)) return;
    frame.Line(2);
    Set(self, mt_effect_count, Real(Self(self, mt_effect_count) + 1));
    Set(self, bv_depth, Real(0));
    if (!Truthy(Get(self, mt_arc_test_mode))) return;
    frame.Line(3);
    Set(self, bv_y, Real(Self(self, bv_y) + Self(self, mt_move_speed)));
    Set(self, bv_depth, Real(670));
    if (Truthy(game::RunScript(vsl_Script_frameout, self, other, Real(0), Real(0))))
        Call(self, other, game::scripts::fn_instance_destroy);
}

// The halo and the glow pulsing a quarter turn apart, the magnet, and the
// held arrows on its rim pointing at its centre, newest first.
void vsl_Object_magnet_ob_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_magnet_ob_Draw_0");
    const double t = Self(self, mt_effect_count);
    const double tint = Num(Call(self, other, game::scripts::fn_make_colour_rgb, Real(196), Real(144), Real(255)));
    const double pulse = 0.3 + 0.7 * Cos(self, other, 6 * t);
    const double x = Self(self, bv_x), y = Self(self, bv_y);
    Sprite(self, other, kHalo, x, y, pulse, 0, tint, pulse);
    Sprite(self, other, kGlow, x, y, 1, 0, tint, 0.5 + 0.5 * Sin(self, other, 6 * t));
    Call(self, other, mt_draw_self);
    const double held = Self(self, mt_mag_count);
    if (!Ge(held, 1)) return;
    const double white = Num(Call(self, other, game::scripts::fn_make_colour_rgb, Real(255), Real(255), Real(255)));
    for (int32_t i = 0; i < static_cast<int32_t>(held); ++i) {
        const double a = Num(Get(self, mt_mag_array, i)) + 180;
        Sprite(self, other, kStuckArrow, x + kRim * Sin(self, other, a), y + kRim * Cos(self, other, a), 1, a + 90,
               white, 1);
    }
}
