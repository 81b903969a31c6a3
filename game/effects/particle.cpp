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

#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace {

constexpr double kFxParticleWhite = 16777215;

// The trail after one more step: shifted one place towards the tail, the
// newest value in front.
void FxParticleTrail(CInstance* self, CInstance* other, const VarCell& trail, const VarCell& now) {
    Set(self, trail,
        game::RunScript(vsl_Script_array_shift, self, other, Get(self, trail), Real(0), Real(5)));
    Set(self, trail, Get(self, now), 0);
}

// A component of segment i, a quarter of the way further to the tail
// colour each segment, truncated.
double FxParticleMix(double head, double tail, int32_t i) {
    return std::trunc(head + (tail - head) * 0.25 * i);
}

double FxParticleChannel(CInstance* self, CInstance* other, const BuiltinCell& channel,
                         const VarCell& colour) {
    return Num(Call(self, other, channel, Get(self, colour)));
}

} // namespace

// Pale sparks by default; a random throw, mostly upward.
void vsl_Object_particle_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_particle_Create_0");
    Set(self, fx_set_color1, Call(self, other, fn_make_colour_rgb, Real(248), Real(248), Real(248)));
    Set(self, fx_set_color2, Call(self, other, fn_make_colour_rgb, Real(168), Real(96), Real(248)));
    FxPut(self, fx_set_wide, 1);
    Set(self, fx_particle_array_x, game::ArrayLiteral({}));
    Set(self, fx_particle_array_y, game::ArrayLiteral({}));
    for (int32_t i = 0; i < 5; ++i) {
        Set(self, fx_particle_array_x, Get(self, bv_x), i);
        Set(self, fx_particle_array_y, Get(self, bv_y), i);
    }
    FxPut(self, fx_velo_x, FxRandom(self, other, 0, 10));
    FxPut(self, fx_velo_y, FxRandom(self, other, -8, 3));
    if (Eq(Num(Call(self, other, fn_round, Call(self, other, fn_random_range, Real(0), Real(1)))), 1))
        FxPut(self, fx_velo_x, -FxGet(self, fx_velo_x));
    FxPut(self, fx_count, 0);
}

// Moves, drifts (right while rising, left while falling), falls, records
// its trail and ages; gone at 30.
void vsl_Object_particle_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_particle_Step_0");
    if (FxPaused(self, other)) return;
    const double k = 1.5 * NumGlobal(v_slow_speed) - 0.5;
    FxAdd(self, bv_x, FxGet(self, fx_velo_x) * k);
    FxAdd(self, bv_y, FxGet(self, fx_velo_y) * k);
    if (Gt(FxGet(self, fx_velo_y), 0)) FxAdd(self, fx_velo_x, -0.05 * k);
    if (Lt(FxGet(self, fx_velo_y), 0)) FxAdd(self, fx_velo_x, 0.05 * k);
    if (Lt(FxGet(self, fx_velo_y), 8)) FxAdd(self, fx_velo_y, 0.25 * k);
    FxParticleTrail(self, other, fx_particle_array_x, bv_x);
    FxParticleTrail(self, other, fx_particle_array_y, bv_y);
    FxAdd(self, fx_count, k);
    if (Ge(FxGet(self, fx_count), 30)) FxDestroy(self, other);
}

// Four segments from the head back, each a quarter further towards the
// tail colour; the draw colour is left white.
void vsl_Object_particle_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_particle_Draw_0");
    const double r1 = FxParticleChannel(self, other, fxf_colour_get_red, fx_set_color1);
    const double g1 = FxParticleChannel(self, other, fxf_colour_get_green, fx_set_color1);
    const double b1 = FxParticleChannel(self, other, fxf_colour_get_blue, fx_set_color1);
    const double r2 = FxParticleChannel(self, other, fxf_colour_get_red, fx_set_color2);
    const double g2 = FxParticleChannel(self, other, fxf_colour_get_green, fx_set_color2);
    const double b2 = FxParticleChannel(self, other, fxf_colour_get_blue, fx_set_color2);
    for (int32_t i = 0; i < 4; ++i) {
        const ScriptValue colour = Call(self, other, fn_make_colour_rgb, Real(FxParticleMix(r1, r2, i)),
                                        Real(FxParticleMix(g1, g2, i)), Real(FxParticleMix(b1, b2, i)));
        Call(self, other, fxf_draw_set_colour, colour);
        Call(self, other, fxf_draw_line_width, Get(self, fx_particle_array_x, i),
             Get(self, fx_particle_array_y, i), Get(self, fx_particle_array_x, i + 1),
             Get(self, fx_particle_array_y, i + 1), Get(self, fx_set_wide));
    }
    Call(self, other, fxf_draw_set_colour, Real(kFxParticleWhite));
}

// Lets go of the trail.
void vsl_Object_particle_Destroy_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_particle_Destroy_0");
    FxPut(self, fx_particle_array_x, 0);
    FxPut(self, fx_particle_array_y, 0);
}

void vsl_Object_particle_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_particle_PreCreate_0");
    FxPreCreate(self, other);
}
