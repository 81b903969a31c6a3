// NSenemy_0_158b, the orbiting shot the station-keeping flier NSenemy_0_158
// releases in pairs: it travels level at 7 pixels a step while circling
// the height it was released at, 32 pixels up and down and 20 depth units
// back and forth (half a turn apart, a pair looks like a double helix),
// spinning, light blue on the far half of its circle and white on the near
// half, with fading after-images. Only its travel slows with the heroine's
// slow motion; her time stop holds it. It bursts on terrain once out of
// what it was released in, and is gone once it has left the view.
#include <algorithm>

#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_shot.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_158b {

constexpr double kBurst = 423, kAfterImage = 768;

game::Var set_depth("set_depth"), set_y("set_y"), blend_red("blend_red"), blend_green("blend_green"),
    blend_blue("blend_blue");

// The tint by the orbit's phase: white on the near half, up to (123, 166,
// 255) at the far point.
void Tint(Ev& e) {
    const double far = sin360(e, e[rot]);
    e[blend_red] = std::min(255 - 132 * far, 255.0);
    e[blend_green] = std::min(255 - 89 * far, 255.0);
    e[blend_blue] = 255;
}

// The shot's record (never hit, 20 damage on touch), at 7 until its flier
// aims it, its orbit centred where it was released, no trail, white.
extern "C" void vsl_Object_NSenemy_0_158b_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyShotCreate(e, {.record = {.hp = 20,
                                   .kind = 3,
                                   .atk = 20,
                                   .experience = 2,
                                   .mp = EnemyRange{1, 2},
                                   .invincible = 3,
                                   .attribute = 0},
                        .speed = 7,
                        .lineAfterTiles = true});
    SetVars(e, {{first_count, 0}, {first_col, 0}, {angle, 0}, {rot, 0}});
    e[set_depth] = e[bv_depth];
    e[set_y] = e[bv_y];
    e[afterarray_x] = game::ArrayLiteral({});
    e[afterarray_y] = game::ArrayLiteral({});
    Tint(e);
}

// Held by the pause and the time stop; far off screen it goes (finishing
// the step); it travels (scaled by slow motion), bursts on terrain at its
// new x and old height once out of its own, spins, moves on round its
// orbit, records its place and takes the orbit's tint.
extern "C" void vsl_Object_NSenemy_0_158b_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    if (EnemyTimeGate(e)) return;
    if (EnemyOffScreen(e, 32, 32)) e.call(fn_instance_destroy);
    e.line(1);
    e[bv_x] += sin360(e, e[set_dir]) * e[set_speed] * global[slow_speed];
    if (EnemyShotHitsWall(e)) EnemyShotBurst(e, kBurst);
    e[angle] += 15;
    e[rot] += 6;
    e[bv_y] = e[set_y] + cos360(e, e[rot]) * 32;
    e[bv_depth] = e[set_depth] + sin360(e, e[rot]) * 20;
    e[bv_image_index] = 1;
    e[bv_image_angle] = e[angle];
    e.line(2);
    for (const VarCell* ring : {&afterarray_x, &afterarray_y}) {
        e[*ring] = e.script(vsl_Script_array_shift, e[*ring], 0, 20);
        e[*ring][0] = e[ring == &afterarray_x ? static_cast<const VarCell&>(bv_x) : bv_y];
    }
    Tint(e);
    e[bv_image_blend] = e.call(fn_make_colour_rgb, e[blend_red], e[blend_green], 255);
}

// Every second trail point, oldest first, fading out and drifting to light
// blue, turned further 15 degrees a point; then the shot itself.
extern "C" void vsl_Object_NSenemy_0_158b_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const int32_t n = static_cast<int32_t>(Num(e.call(fn_array_length_1d, e[afterarray_x])));
    const double red = e[blend_red], green = e[blend_green];
    for (int32_t i = n - 1; i >= 0; i -= 2) {
        const ScriptValue colour = e.call(fn_make_colour_rgb, red + (123 - red) * 0.1 * i,
                                          green + (166 - green) * 0.1 * i, e[blend_blue]);
        e.call(fn_draw_sprite_ext, kAfterImage, 1, e[afterarray_x][i], e[afterarray_y][i], 1, 1,
               e[bv_image_angle] + 15 * i, colour, 1 - 0.1 * i);
    }
    e.call(fn_draw_self);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_158b, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_158b
