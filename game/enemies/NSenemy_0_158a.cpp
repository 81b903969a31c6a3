// NSenemy_0_158a, the straight shot the station-keeping flier NSenemy_0_158
// fires in mirrored pairs: it flies level at 10 pixels a step (slowed with
// the heroine's slow motion, held by her time stop), bursts on the first
// terrain it meets once out of what it was fired from, and is gone once it
// has left the view. It hurts on touch; weapons pass through it.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_shot.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_158a {

constexpr double kBurst = 423;

// The shot's record (never hit, 20 damage on touch), straight down at 10
// until its flier aims it.
extern "C" void vsl_Object_NSenemy_0_158a_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyShotCreate(e, {.record = {.hp = 20,
                                   .kind = 3,
                                   .atk = 20,
                                   .experience = 2,
                                   .mp = EnemyRange{1, 2},
                                   .invincible = 3,
                                   .attribute = 0},
                        .speed = 10,
                        .lineAfterTiles = true});
    e[first_count] = 0;
    e[first_col] = 0;
}

// Held by the pause and the time stop; far off screen it goes (finishing
// the step); it flies, scaled by slow motion, and bursts on terrain once
// out of its own; always frame 0.
extern "C" void vsl_Object_NSenemy_0_158a_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    if (EnemyTimeGate(e)) return;
    if (EnemyOffScreen(e, 32, 32)) e.call(fn_instance_destroy);
    e.line(1);
    const double s = global[slow_speed], dir = e[set_dir], speed = e[set_speed];
    e[bv_x] += sin360(e, dir) * speed * s;
    e[bv_y] += cos360(e, dir) * speed * s;
    if (EnemyShotHitsWall(e)) EnemyShotBurst(e, kBurst);
    e[bv_image_index] = 0;
}

// Its own sprite as it stands, in its flier's tint.
KK_EVENT_OF(NSenemy_0_158a, Draw_0, e.call(fn_draw_self))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_158a, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_158a
