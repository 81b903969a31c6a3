// NSenemy_0_014, the water serpent's drain shot: a wind or fire shot flying
// straight at 4 pixels a step until it meets the ground (with a puff of its
// colour) or leaves the widened view. The heroine in the same element
// drinks it for magic; otherwise it hurts.
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_014 {

constexpr double kWind = 494, kFire = 493, kImpact = 423;

// A shot of 15 damage that gives 15 magic to a heroine of its element.
extern "C" void vsl_Object_NSenemy_0_014_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    BossSerpentShotRecord(e, 15, 3);
    EnemyCollisionTiles(e);
    e[set_dir] = 0;
    e[attribute] = 0;
    e[set_speed] = 4;
    e[drain_atk] = 15;
}

// Straight on along `set_dir`; gone off the widened view or into the ground.
extern "C" void vsl_Object_NSenemy_0_014_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (BossShotOpen(e)) return;
    e.line(1);
    const double dir = e[set_dir], speed = e[set_speed];
    e[bv_x] += sin360(e, dir) * speed;
    e[bv_y] += cos360(e, dir) * speed;
    e[attri_number] = e[attribute];
    const bool wind = Eq(e[attribute], 0);
    e[bv_sprite_index] = wind ? kWind : kFire;
    e.line(2);
    if (!EnemySolid(e, e[bv_x], e[bv_y])) return;
    const int32_t puff = e.create(e[bv_x], e[bv_y], e[bv_depth], obj_total_effect_ob);
    e.of(puff)[bv_sprite_index] = kImpact;
    const ScriptValue colour =
        wind ? e.call(fn_make_colour_rgb, 169, 197, 255) : e.call(fn_make_colour_rgb, 255, 148, 53);
    e.of(puff)[bv_image_blend] = colour;
    e.call(fn_instance_destroy);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_014, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_014
