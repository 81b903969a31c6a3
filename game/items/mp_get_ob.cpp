// mp_get_ob, the homing orb a defeated enemy leaves (`cube_create`): a coin
// orb carries gold (`is_coin`), a dice orb dice-gauge energy (`is_dice`)
// for the gauge of the element that was active at the drop (`is_color`).
// It bursts out in a random direction and slows down while it already turns
// towards the heroine, then chases her, and is collected when it touches
// her. It draws itself as a small animated sprite with a tapering trail.
// Nothing but collection ends it; the pause holds it.
//
//   dir, move_speed    direction (0 down, 90 right) and speed
//   second_speed       0 while it slows down, 1 once it chases and can be taken
//   homing             its turn a step, 1 growing to 30
//   dis_x, dis_y       the point it steers at: 36 px above her origin
//   x_array, y_array   the trail, newest first, at most 6 points
//   count              unpaused steps lived; the sprite's frame source
//
// Must stay true: the coin test comes first, in the Draw and in the credit;
// a dice orb credits only while the element is 0 or more and an extra action
// is owned, and is taken (with its sound) either way.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/items/item_common.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;
using namespace game::items;

namespace {

constexpr double kItOrbSpeed = 8;
constexpr double kItOrbTurnMost = 30;
constexpr double kItOrbAim = 36;
constexpr double kItOrbReach = 16;
constexpr double kItDegreesPerRadian = 57.324840764;
constexpr int32_t kItOrbTrail = 5;
constexpr double kItCoinSprite = 301, kItDiceSprite = 300;
constexpr double kItDiceRed = ItColour(255, 5, 76), kItDiceBlue = ItColour(0, 179, 227);

// Burst: slow down to half a pixel a step; chase: speed up again to 8.
void ItOrbSpeed(CInstance* self) {
    if (Truthy(Get(self, it_second_speed))) {
        if (Lt(FxGet(self, it_move_speed), kItOrbSpeed)) FxAdd(self, it_move_speed, 0.5);
        return;
    }
    FxPut(self, it_move_speed, FxGet(self, it_move_speed) * 0.9);
    if (Le(FxGet(self, it_move_speed), 0.5)) FxPut(self, it_second_speed, 1);
}

void ItOrbSteer(CInstance* self, CInstance* other) {
    const double target = Num(Call(self, other, fn_arctan2, Real(FxGet(self, it_dis_x) - FxGet(self, bv_x)),
                                   Real(FxGet(self, it_dis_y) - FxGet(self, bv_y)))) *
                          kItDegreesPerRadian;
    Set(self, it_dir,
        game::RunScript(vsl_Script_homing360, self, other, Get(self, it_dir), Real(target), Get(self, it_homing)));
    if (Lt(FxGet(self, it_homing), kItOrbTurnMost)) FxAdd(self, it_homing, 1);
}

void ItOrbTrail(CInstance* self, CInstance* other, const VarCell& trail, const ScriptValue& now) {
    Set(self, trail,
        game::RunScript(vsl_Script_array_shift, self, other, Get(self, trail), Real(0), Real(kItOrbTrail)));
    Set(self, trail, now, 0);
}

void ItOrbCredit(CInstance* self) {
    if (!Eq(FxGet(self, it_is_coin), 0)) {
        SetGlobal(ito_gold, Real(NumGlobal(ito_gold) + FxGet(self, it_is_coin)));
        return;
    }
    if (!Ge(NumGlobal(ito_attribute), 0) || !Ge(NumGlobal(ito_exaction), 1)) return;
    const VarCell& gaugeVar = !Eq(FxGet(self, it_is_color), 0) ? ito_extra_round_E : ito_extra_round_D;
    SetGlobal(gaugeVar, Real(NumGlobal(gaugeVar) + FxGet(self, it_is_dice)));
}

void ItOrbCollect(CInstance* self, CInstance* other) {
    if (!Truthy(Get(self, it_second_speed))) return;
    const ScriptValue hit = Call(self, other, fn_collision_circle, Get(self, bv_x), Get(self, bv_y), Real(kItOrbReach),
                                 Real(obj_player), Real(0), Real(1));
    if (IdOf(hit) == kNoOne) return;
    FxDestroy(self, other);
    SetOf(obj_audio_task, ito_loop_audio_28, Real(1));
    ItOrbCredit(self);
}

// The colours of trail segment i, at its start and its end.
struct ItOrbShade {
    double start, end;
};

ItOrbShade ItOrbSegmentShade(CInstance* self, int32_t i) {
    const auto rgb = [](double r, double g, double b) {
        return ItColour(std::trunc(r), std::trunc(g), std::trunc(b));
    };
    if (!Eq(FxGet(self, it_is_coin), 0))
        return {rgb(229 - 22.9 * i, 227 - 22.7 * i, 188 - 18.8 * i),
                rgb(206.1 - 22.9 * i, 204.3 - 22.7 * i, 169.2 - 18.8 * i)};
    if (!Eq(FxGet(self, it_is_color), 0))
        return {rgb(255 - 25.5 * i, 5 - 0.5 * i, 76 - 7.6 * i), rgb(229 - 25.5 * i, 4.5 - 0.5 * i, 68.4 - 7.6 * i)};
    return {rgb(0, 179 - 17.9 * i, 227 - 22.7 * i), rgb(0, 161 - 17.9 * i, 204 - 22.7 * i)};
}

} // namespace

void vsl_Object_mp_get_ob_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_mp_get_ob_Create_0");
    FxPut(self, it_is_coin, 0);
    FxPut(self, it_is_dice, 0);
    FxPut(self, it_is_color, 0);
    FxPut(self, it_dir, FxRandom(self, other, 0, 360));
    FxPut(self, it_move_speed, kItOrbSpeed);
    FxPut(self, it_second_speed, 0);
    FxPut(self, it_homing, 1);
    FxPut(self, it_dis_x, 0);
    FxPut(self, it_dis_y, 0);
    Set(self, it_x_array, game::ArrayLiteral({Real(0)}));
    Set(self, it_y_array, game::ArrayLiteral({Real(0)}));
    FxPut(self, it_count, 0);
    FxPut(self, bv_image_speed, 0);
}

// Flies at the heroine and is taken on touching her in the chase; with no
// heroine it hangs where it is.
void vsl_Object_mp_get_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_mp_get_ob_Step_0");
    if (FxPaused(self, other)) return;
    if (Exists(self, obj_player)) {
        FxPut(self, it_dis_x, NumOf(self, obj_player, bv_x));
        FxPut(self, it_dis_y, NumOf(self, obj_player, bv_y) - kItOrbAim);
        ItOrbSpeed(self);
        ItOrbSteer(self, other);
        const double dir = FxGet(self, it_dir), speed = FxGet(self, it_move_speed);
        FxAdd(self, bv_x, FxSin360(self, other, dir) * speed);
        FxAdd(self, bv_y, FxCos360(self, other, dir) * speed);
        ItOrbTrail(self, other, it_x_array, Get(self, bv_x));
        ItOrbTrail(self, other, it_y_array, Get(self, bv_y));
        ItOrbCollect(self, other);
    }
    FxAdd(self, it_count, 1);
}

// The trail (a point at exactly 0 is not joined), then the orb over it.
void vsl_Object_mp_get_ob_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_mp_get_ob_Draw_0");
    const ScriptValue xs = Get(self, it_x_array), ys = Get(self, it_y_array);
    const int32_t points = ItLength(xs);
    for (int32_t i = 0; points > 1 && i <= points - 2; ++i) {
        if (Eq(ItNumAt(xs, i + 1), 0) || Eq(ItNumAt(ys, i + 1), 0)) continue;
        const ItOrbShade shade = ItOrbSegmentShade(self, i);
        Call(self, other, itf_draw_line_width_color, ItAt(xs, i), ItAt(ys, i), ItAt(xs, i + 1), ItAt(ys, i + 1),
             Real(4), Real(shade.start), Real(shade.end));
    }
    const double count = FxGet(self, it_count);
    if (!Eq(FxGet(self, it_is_coin), 0)) {
        Call(self, other, fn_draw_sprite, Real(kItCoinSprite), Real(std::trunc(count * 0.25)), Get(self, bv_x),
             Get(self, bv_y));
        return;
    }
    const double colour = !Eq(FxGet(self, it_is_color), 0) ? kItDiceRed : kItDiceBlue;
    Call(self, other, fn_draw_sprite_ext, Real(kItDiceSprite), Real(std::trunc(count * 0.5)), Get(self, bv_x),
         Get(self, bv_y), Real(1), Real(1), Real(0), Real(colour), Real(1));
}

// Lets go of the trail.
void vsl_Object_mp_get_ob_Destroy_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_mp_get_ob_Destroy_0");
    FxPut(self, it_x_array, 0);
    FxPut(self, it_y_array, 0);
}

void vsl_Object_mp_get_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_mp_get_ob_PreCreate_0");
    FxPreCreate(self, other);
}
