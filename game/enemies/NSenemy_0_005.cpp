// NSenemy_0_005, the fire shot that walkers, fliers and bosses spit: it
// flies straight at 7 pixels a step along the direction its creator gives
// it (set_dir: 0 down, 90 right, 180 up, 270 left), burns the heroine on
// touch, trails flame puffs, bursts on terrain once it has left the wall it
// was fired from, and is gone far outside the view. Neither the time stop
// nor slow motion holds it.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_shot.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_005 {

game::Var fire_atk("fire_atk");

constexpr double kBurstSprite = 417, kPuffSprite = 433;

// The shot's record (22 contact damage, fire, out of the weapons' reach),
// its flight straight down at 7 until its creator aims it, and its trail.
extern "C" void vsl_Object_NSenemy_0_005_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyShotCreate(e, {.record = {.hp = 20,
                                   .kind = 3,
                                   .atk = 22,
                                   .experience = 2,
                                   .mp = EnemyRange{1, 2},
                                   .invincible = 3,
                                   .attri = {5, 0, 4, 5, 5, 5, 5},
                                   .attribute = 1},
                        .speed = 7});
    e[fire_random] = 0;
    e[random_r_] = 0;
    e[first_count] = 0;
    e[first_col] = 0;
    e[knockback_dir] = 0;
    e[fire_atk] = 1;
}

// Paused it waits; far off screen it is removed (the step still runs out);
// it flies, hands the heroine the side it flies to, turns its picture
// along its flight, bursts on a wall and leaves a puff every sixth step.
extern "C" void vsl_Object_NSenemy_0_005_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    e.line(1);
    if (EnemyOffScreen(e)) e.call(fn_instance_destroy);
    const double dir = e[set_dir], speed = e[set_speed];
    e[bv_x] += sin360(e, dir) * speed;
    e[bv_y] += cos360(e, dir) * speed;
    const double vx = sin360(e, dir) * speed;
    double side = 0;
    if (!(Lt(-0.5, vx) && Lt(vx, 0.5))) side = Gt(vx, 0) ? -1 : 1;
    e[knockback_dir] = side;
    e[bv_image_angle] = dir;
    e.line(2);
    if (EnemyShotHitsWall(e)) {
        EnemyShotEffect(e, kBurstSprite);
        e.call(fn_instance_destroy);
    }
    e.line(3);
    const double trail = e[fire_random] + 1;
    e[fire_random] = trail;
    if (Ge(trail, 1)) {
        EnemyShotSpark(e, kPuffSprite);
        e[fire_random] = -5 - random_range(e, 0, e[random_r_]);
    }
}

// The sprite along its flight.
KK_EVENT_OF(NSenemy_0_005, Draw_0, e.call(fn_draw_self))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_005, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_005
