// NSenemy_0_062, the fire twin's fire shot: a muzzle flash where it starts,
// then a straight flight at 8 pixels a step that hurts and burns the heroine
// on contact, and an impact burst where it first meets solid ground. It has
// no Draw: the room draws its sprite, turned with it.
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_062 {

constexpr double kMuzzle = 417, kImpact = 584;

// The shot's record: it burns; its direction comes from the fire twin.
extern "C" void vsl_Object_NSenemy_0_062_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    BossTwinShotRecord(e, 15, 3, {0, 5, 5, 5, 5, 5, 5}, 1);
    e.line(2);
    e[set_dir] = 0;
    e[first_on] = 0;
    e[fire_atk] = 1;
}

// The flash on the first step, the flight, the burst in the ground.
extern "C" void vsl_Object_NSenemy_0_062_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (BossShotOpen(e)) return;
    e.line(1);
    e[bv_image_angle] = e[set_dir] - 90;
    if (!Truthy(e[first_on])) {
        e[first_on] = 1;
        const int32_t flash = e.create(e[bv_x], e[bv_y], e[bv_depth], obj_total_effect_ob);
        e.of(flash)[bv_sprite_index] = kMuzzle;
        e.of(flash)[bv_image_xscale] = 0.5;
        e.of(flash)[bv_image_angle] = e[set_dir] - 90;
    }
    e[bv_x] += 8 * sin360(e, e[set_dir]);
    e[bv_y] += 8 * cos360(e, e[set_dir]);
    e.line(2);
    if (EnemySolid(e, e[bv_x], e[bv_y])) {
        const int32_t burst = e.create(e[bv_x], e[bv_y], 0, obj_total_effect_ob);
        e.of(burst)[bv_sprite_index] = kImpact;
        e.of(burst)[bv_image_angle] = e[set_dir] - 90;
        e.call(fn_instance_destroy);
    }
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_062, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_062
