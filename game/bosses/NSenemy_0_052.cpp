// NSenemy_0_052, the twins' orbiting shot, released in rings of 32: it
// spirals round the point where it was made, its distance growing, falling
// back through the centre and growing on the far side while its turning
// slows to nothing, then flies on in a straight line. It hurts the heroine
// on contact, keeps flying through her time stop, and bursts in a splash of
// its element's colour where it meets solid ground. It has no Draw: the
// room draws its sprite.
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_052 {

constexpr double kBurst = 423;

// The shot's record; its element and direction come from its twin.
extern "C" void vsl_Object_NSenemy_0_052_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    BossTwinShotRecord(e, 15, 3, {0, 5, 5, 5, 5, 5, 5}, -1);
    e.line(2);
    e[set_dir] = 0;
    e[attribute] = 0;
    e[start_x] = e[bv_x];
    e[start_y] = e[bv_y];
    e[pos] = 0;
    e[pos_rot] = 80;
    e[set_speed] = 1;
}

// The spiral: the distance driven by a phase from 80 to 212 degrees, the
// turning slowed by the speed rising to 5; the element's sprite; the burst
// on solid ground.
extern "C" void vsl_Object_NSenemy_0_052_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (BossShotOpen(e)) return;
    e.line(1);
    if (Lt(e[pos_rot], 210)) e[pos_rot] += 3;
    e[pos] += sin360(e, e[pos_rot]) * e[set_speed];
    e[set_dir] += 5 - e[set_speed];
    if (Lt(e[set_speed], 5)) e[set_speed] += 0.1;
    e[bv_x] = e[start_x] + sin360(e, e[set_dir]) * e[pos];
    e[bv_y] = e[start_y] + cos360(e, e[set_dir]) * e[pos];
    e[attri_number] = e[attribute];
    const bool wind = Eq(e[attribute], 0);
    e[bv_sprite_index] = wind ? 494 : 493;
    e.line(2);
    if (EnemySolid(e, e[bv_x], e[bv_y])) {
        const int32_t burst = e.create(e[bv_x], e[bv_y], e[bv_depth], obj_total_effect_ob);
        e.of(burst)[bv_sprite_index] = kBurst;
        e.of(burst)[bv_image_blend] =
            wind ? e.call(fn_make_colour_rgb, 169, 197, 255) : e.call(fn_make_colour_rgb, 255, 148, 53);
        e.call(fn_instance_destroy);
    }
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_052, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_052
