// nivra_ice_kakera, a shard of ice from a breaking ice block or a
// collapsing bridge: launched along the direction its creator gives it
// (set_dir: 0 down, 180 up) at set_speed, it falls, bounces with damping,
// turns back at walls, spins, and fades out after its third landing. It is
// scenery: no combat record, drawn by the runner with its angle and alpha.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::nivra_ice_kakera {

game::Var landing_count("landing_count");

// A bounce off the ground, probed 11 pixels below the origin: at least 1.5
// up-going, damped at random, slower across, a new spin.
void Bounce(Ev& e) {
    if (Lt(e[gravity_C], 1)) e[gravity_C] = 1.5;
    e[gravity_C] = -e[gravity_C] * random_range(e, 0.6, 0.95);
    e[landing_count] += 1;
    e[set_speed] *= 0.8;
    e[angle] = random_range(e, -5, 5);
}

} // namespace game::enemies::nivra_ice_kakera

namespace game::enemies::nivra_ice_kakera {

// At rest until its creator launches it; the level's tiles.
extern "C" void vsl_Object_nivra_ice_kakera_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[set_dir] = 0;
    e[set_speed] = 0;
    e[gravity_C] = 0;
    e[count] = 0;
    e[alpha] = 1;
    e[landing_count] = 0;
    e[angle] = 0;
    EnemyCollisionTiles(e);
}

// Paused or in the time stop it hangs. It fades after its third landing
// (gone once clear), flies, turns at walls, falls, bounces and spins.
extern "C" void vsl_Object_nivra_ice_kakera_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double slow = global[slow_speed];
    if (Truthy(e.script(vsl_Script_pause_code))) return;
    if (Truthy(e.script(vsl_Script_theworld))) return;
    e.line(1);
    const double steps = e[count] + 1;
    e[count] = steps;
    if (Ge(e[landing_count], 3)) {
        const double fade = e[alpha];
        if (Gt(fade, 0)) {
            e[alpha] = fade - 0.05;
        } else {
            e.call(fn_instance_destroy);
        }
    }
    const double speed = e[set_speed];
    if (Eq(steps, 1)) e[gravity_C] = cos360(e, e[set_dir]) * speed;
    e[bv_x] += sin360(e, e[set_dir]) * speed * slow;
    if (EnemySolid(e, e[bv_x], e[bv_y]) && Gt(steps, 1)) e[set_dir] -= 180;
    e.line(2);
    e[bv_y] += e[gravity_C] * slow;
    e[gravity_C] += 0.1 * slow;
    if (EnemySolid(e, e[bv_x], e[bv_y] + 11)) Bounce(e);
    e[bv_image_angle] += e[angle] * slow;
    e[bv_image_alpha] = e[alpha];
}

// Only the inherited event.
KK_EVENT_OF(nivra_ice_kakera, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::nivra_ice_kakera
