// particle, the spark of explosions and impacts: a short line trail of its
// last five positions, four segments whose colour runs from set_color1 at
// the head towards set_color2. Thrown out at a random speed, it drifts
// sideways, falls and ends after 30 steps of scaled time; the pause stops
// it, the time stop does not. Its sprite is never drawn.
//
//   set_color1/set_color2/set_wide   head colour, tail colour, line width
//   particle_array_x/_y   trail positions, newest first (entry 0 is x, y)
//   velo_x, velo_y        speed (positive right and down)
//   count                 age in scaled steps
//
// Motion and age are scaled by k = 1.5 x slow_speed - 0.5 (1 at normal
// speed, 0.25 at half speed).
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::effects::particle {

constexpr double kWhite = 16777215;

// The trail after one more step: shifted one place towards the tail, the
// newest value in front.
void Trail(Ev& e, const VarCell& trail, const VarCell& now) {
    e[trail] = e.script(vsl_Script_array_shift, e[trail], 0, 5);
    e[trail][0] = e[now];
}

// A component of segment i, a quarter of the way further to the tail
// colour each segment, truncated.
double Mix(double head, double tail, int32_t i) {
    return std::trunc(head + (tail - head) * 0.25 * i);
}

double Channel(Ev& e, const BuiltinCell& channel, const VarCell& colour) {
    return Num(e.call(channel, e[colour]));
}

// Pale sparks by default; a random throw, mostly upward.
extern "C" void vsl_Object_particle_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[set_color1] = e.call(fn_make_colour_rgb, 248, 248, 248);
    e[set_color2] = e.call(fn_make_colour_rgb, 168, 96, 248);
    e[set_wide] = 1;
    e[particle_array_x] = game::ArrayLiteral({});
    e[particle_array_y] = game::ArrayLiteral({});
    for (int32_t i = 0; i < 5; ++i) {
        e[particle_array_x][i] = e[bv_x];
        e[particle_array_y][i] = e[bv_y];
    }
    e[velo_x] = random_range(e, 0, 10);
    e[velo_y] = random_range(e, -8, 3);
    if (Eq(Num(e.call(fn_round, e.call(fn_random_range, 0, 1))), 1)) e[velo_x] = -e[velo_x];
    e[count] = 0;
}

// Moves, drifts (right while rising, left while falling), falls, records
// its trail and ages; gone at 30.
extern "C" void vsl_Object_particle_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    const double k = 1.5 * global[slow_speed] - 0.5;
    e[bv_x] += e[velo_x] * k;
    e[bv_y] += e[velo_y] * k;
    if (Gt(e[velo_y], 0)) e[velo_x] -= 0.05 * k;
    if (Lt(e[velo_y], 0)) e[velo_x] += 0.05 * k;
    if (Lt(e[velo_y], 8)) e[velo_y] += 0.25 * k;
    Trail(e, particle_array_x, bv_x);
    Trail(e, particle_array_y, bv_y);
    e[count] += k;
    if (Ge(e[count], 30)) e.call(fn_instance_destroy);
}

// Four segments from the head back, each a quarter further towards the
// tail colour; the draw colour is left white.
extern "C" void vsl_Object_particle_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double r1 = Channel(e, fn_colour_get_red, set_color1);
    const double g1 = Channel(e, fn_colour_get_green, set_color1);
    const double b1 = Channel(e, fn_colour_get_blue, set_color1);
    const double r2 = Channel(e, fn_colour_get_red, set_color2);
    const double g2 = Channel(e, fn_colour_get_green, set_color2);
    const double b2 = Channel(e, fn_colour_get_blue, set_color2);
    for (int32_t i = 0; i < 4; ++i) {
        const CValue colour = e.call(fn_make_colour_rgb, Mix(r1, r2, i), Mix(g1, g2, i), Mix(b1, b2, i));
        e.call(fn_draw_set_colour, colour);
        e.call(fn_draw_line_width, e[particle_array_x][i], e[particle_array_y][i], e[particle_array_x][i + 1],
               e[particle_array_y][i + 1], e[set_wide]);
    }
    e.call(fn_draw_set_colour, kWhite);
}

// Lets go of the trail.
extern "C" void vsl_Object_particle_Destroy_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[particle_array_x] = 0;
    e[particle_array_y] = 0;
}

KK_EVENT_OF(particle, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::particle
