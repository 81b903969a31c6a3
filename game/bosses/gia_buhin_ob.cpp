// gia_buhin_ob, a piece of the great sword's chain gear, burst off as the
// gear tears from its mount: it flies up and aside, bounces off walls and
// floors with some loss, tumbles, and fades away after its third landing.
// The runner draws it.
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/defeat_sequence.h"

using namespace vsl;

namespace game::bosses::gia_buhin_ob {

// Still until its maker sets its course; solid to the level's ground.
extern "C" void vsl_Object_gia_buhin_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    for (const VarCell* zero : {&set_dir, &set_speed, &gravity_C, &count})
        e[*zero] = 0;
    e[alpha] = 1;
    e[landing_count] = 0;
    e[angle] = 0;
    EnemyCollisionTiles(e);
}

// Launched on its first step; across (turning back at a wall), down under
// gravity, up again off the floor at 0.6 to 0.95 of its speed, tumbling,
// fading once it has landed three times. Pause and time stop hold it.
extern "C" void vsl_Object_gia_buhin_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (e.script(vsl_Script_pause_code) || e.script(vsl_Script_theworld)) return;
    e.line(1);
    e[count] += 1;
    if (Ge(e[landing_count], 3)) {
        if (Le(e[alpha], 0))
            e.call(fn_instance_destroy);
        else
            e[alpha] -= 0.05;
    }
    if (Eq(e[count], 1)) e[gravity_C] = cos360(e, e[set_dir]) * e[set_speed];
    e.line(2);
    const double slow = global[slow_speed];
    e[bv_x] += sin360(e, e[set_dir]) * e[set_speed] * slow;
    if (Truthy(e.script(vsl_Script_TestCollision, e[bv_x], e[bv_y])) && Gt(e[count], 1)) e[set_dir] -= 180;
    e[bv_y] += e[gravity_C] * slow;
    e[gravity_C] += 0.2;
    e.line(3);
    if (Truthy(e.script(vsl_Script_TestCollision, e[bv_x], e[bv_y] + 11))) {
        if (Lt(e[gravity_C], 1)) e[gravity_C] = 1.5;
        e[gravity_C] = -(e[gravity_C] * random_range(e, 0.6, 0.95));
        e[landing_count] += 1;
        e[set_speed] *= 0.8;
        e[angle] = random_range(e, -5, 5);
    }
    e.line(4);
    e[bv_image_angle] += e[angle] * slow;
    e[bv_image_alpha] = e[alpha];
    e[bv_image_speed] = 0;
}

KK_EVENT_OF(gia_buhin_ob, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::bosses::gia_buhin_ob
