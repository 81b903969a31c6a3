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

#include "engine/ScriptObjects/CInstance.h"
#include "game/items/item_common.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::items::mp_get_ob {

constexpr double kOrbSpeed = 8;
constexpr double kOrbTurnMost = 30;
constexpr double kOrbAim = 36;
constexpr double kOrbReach = 16;
constexpr double kDegreesPerRadian = 57.324840764;
constexpr int32_t kOrbTrail = 5;
constexpr double kCoinSprite = 301, kDiceSprite = 300;
constexpr double kDiceRed = Colour(255, 5, 76), kDiceBlue = Colour(0, 179, 227);

// Burst: slow down to half a pixel a step; chase: speed up again to 8.
void OrbSpeed(Ev& e) {
    if (e[second_speed]) {
        if (Lt(e[move_speed], kOrbSpeed)) e[move_speed] += 0.5;
        return;
    }
    e[move_speed] *= 0.9;
    if (Le(e[move_speed], 0.5)) e[second_speed] = 1;
}

void OrbSteer(Ev& e) {
    const double target = Num(e.call(fn_arctan2, e[dis_x] - e[bv_x], e[dis_y] - e[bv_y])) * kDegreesPerRadian;
    e[dir] = e.script(vsl_Script_homing360, e[dir], target, e[homing]);
    if (Lt(e[homing], kOrbTurnMost)) e[homing] += 1;
}

void OrbTrail(Ev& e, const VarCell& trail, const ScriptValue& now) {
    e[trail] = e.script(vsl_Script_array_shift, e[trail], 0, kOrbTrail);
    e[trail][0] = now;
}

void OrbCredit(Ev& e) {
    if (!Eq(e[is_coin], 0)) {
        global[gold] = global[gold] + e[is_coin];
        return;
    }
    if (!Ge(global[attribute], 0) || !Ge(global[exaction], 1)) return;
    const VarCell& gaugeVar = !Eq(e[is_color], 0) ? extra_round_E : extra_round_D;
    global[gaugeVar] = global[gaugeVar] + e[is_dice];
}

void OrbCollect(Ev& e) {
    if (!e[second_speed]) return;
    const CValue hit = e.call(fn_collision_circle, e[bv_x], e[bv_y], kOrbReach, obj_player, 0, 1);
    if (IdOf(hit) == kNoOne) return;
    e.call(fn_instance_destroy);
    e.of(obj_audio_task)[loop_audio_28] = 1;
    OrbCredit(e);
}

// The colours of trail segment i, at its start and its end.
struct OrbShade {
    double start, end;
};

OrbShade OrbSegmentShade(Ev& e, int32_t i) {
    const auto rgb = [](double r, double g, double b) {
        return Colour(std::trunc(r), std::trunc(g), std::trunc(b));
    };
    if (!Eq(e[is_coin], 0))
        return {rgb(229 - 22.9 * i, 227 - 22.7 * i, 188 - 18.8 * i),
                rgb(206.1 - 22.9 * i, 204.3 - 22.7 * i, 169.2 - 18.8 * i)};
    if (!Eq(e[is_color], 0))
        return {rgb(255 - 25.5 * i, 5 - 0.5 * i, 76 - 7.6 * i),
                rgb(229 - 25.5 * i, 4.5 - 0.5 * i, 68.4 - 7.6 * i)};
    return {rgb(0, 179 - 17.9 * i, 227 - 22.7 * i), rgb(0, 161 - 17.9 * i, 204 - 22.7 * i)};
}

// An orb of nothing yet (its creator sets coin or dice) bursting out at full
// speed in a random direction, with an empty trail.
extern "C" void vsl_Object_mp_get_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    SetVars(e, {{is_coin, 0}, {is_dice, 0}, {is_color, 0}});
    e[dir] = random_range(e, 0, 360);
    SetVars(e, {{move_speed, kOrbSpeed}, {second_speed, 0}, {homing, 1}, {dis_x, 0}, {dis_y, 0}});
    e[x_array] = game::ArrayLiteral({0});
    e[y_array] = game::ArrayLiteral({0});
    e[count] = 0;
    e[bv_image_speed] = 0;
}

// Flies at the heroine and is taken on touching her in the chase; with no
// heroine it hangs where it is.
extern "C" void vsl_Object_mp_get_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (e.script(vsl_Script_pause_code)) return;
    if (Exists(self, obj_player)) {
        e[dis_x] = double(e.of(obj_player)[bv_x]);
        e[dis_y] = e.of(obj_player)[bv_y] - kOrbAim;
        OrbSpeed(e);
        OrbSteer(e);
        const double heading = e[dir], speed = e[move_speed];
        e[bv_x] += sin360(e, heading) * speed;
        e[bv_y] += cos360(e, heading) * speed;
        OrbTrail(e, x_array, e[bv_x]);
        OrbTrail(e, y_array, e[bv_y]);
        OrbCollect(e);
    }
    e[count] += 1;
}

// The trail (a point at exactly 0 is not joined), then the orb over it.
extern "C" void vsl_Object_mp_get_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const ScriptValue xs = e[x_array], ys = e[y_array];
    const int32_t points = game::ArrayLength(xs);
    for (int32_t i = 0; points > 1 && i <= points - 2; ++i) {
        if (Eq(Num(ElementOf(xs, i + 1)), 0) || Eq(Num(ElementOf(ys, i + 1)), 0)) continue;
        const OrbShade shade = OrbSegmentShade(e, i);
        e.call(fn_draw_line_width_color, ElementOf(xs, i), ElementOf(ys, i), ElementOf(xs, i + 1),
               ElementOf(ys, i + 1), 4, shade.start, shade.end);
    }
    const double lived = e[count];
    if (!Eq(e[is_coin], 0)) {
        e.call(fn_draw_sprite, kCoinSprite, std::trunc(lived * 0.25), e[bv_x], e[bv_y]);
        return;
    }
    const double colour = !Eq(e[is_color], 0) ? kDiceRed : kDiceBlue;
    e.call(fn_draw_sprite_ext, kDiceSprite, std::trunc(lived * 0.5), e[bv_x], e[bv_y], 1, 1, 0, colour, 1);
}

// Lets go of the trail.
extern "C" void vsl_Object_mp_get_ob_Destroy_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[x_array] = 0;
    e[y_array] = 0;
}

KK_EVENT_OF(mp_get_ob, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::items::mp_get_ob
