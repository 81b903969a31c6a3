// NSenemy_0_072, a rock of the dragon's roar: born above the arena floor,
// it pushes 24 pixels down out of its spawn point, shakes in place, then
// falls with growing speed and a steady spin. On a solid tile it breaks into
// debris and a burst; past the tiles, at the arena's bottom line, it throws
// up a splash, turns harmless and sinks scorched and smouldering until 60
// pixels below that line. It hurts on touch until it sinks; nothing hits
// it. Off the view's side by more than 24 pixels it comes back on the other.
#include <cmath>

#include "game/bosses/NSenemy_0_070.h"

#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_072 {

constexpr double kDebris = 205, kScorch = 606;
constexpr double kWrap = 688;

// The hazard record; emerging from its spawn point with one of three
// frames, a spin and a first smoulder wait of its own.
extern "C" void vsl_Object_NSenemy_0_072_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    DragonHazardRecord(e, 3, -1);
    e.line(1);
    EnemyCollisionTiles(e);
    SetVars(e, {{move_cate, 0}, {wake_pos_y, 0}, {wake_shake, 20}});
    e[temp_x] = e[bv_x];
    e[temp_y] = e[bv_y];
    SetVars(e, {{gravity_C, 0}, {end_bottom, 1000000}});
    e[anim] = std::floor(random_range(e, 0, 2.99));
    e[r_angle] = random_range(e, -3, 3);
    e[koge_alpha] = 0;
    e[fire_effect_count] = random_range(e, 0, 128);
}

// Emerging: 4 steps down (the sound on the last), 20 of shaking.
void Emerge(Ev& e) {
    if (Lt(e[wake_pos_y], 24)) {
        e[wake_pos_y] += 6;
        if (Ge(e[wake_pos_y], 24)) e.of(obj_audio_task)[loop_audio_75] = 1;
    } else {
        e[bv_x] = e[temp_x] + sin360(e, e[wake_shake] * 45) * 2;
        if (Gt(e[wake_shake], 0))
            e[wake_shake] -= 1;
        else
            e[move_cate] = 1;
    }
    e[bv_y] = e[temp_y] + e[wake_pos_y];
}

// Sinking: half a pixel a step, the scorch fading in, a flame now and then.
void Sink(Ev& e) {
    e[bv_y] += 0.5;
    e[gravity_C] = 0;
    if (Lt(e[koge_alpha], 1)) e[koge_alpha] += 0.05;
    if (Gt(e[fire_effect_count], 0)) {
        e[fire_effect_count] -= 1;
    } else {
        e[fire_effect_count] = random_range(e, 0, 128);
        e.of(e.create(e[bv_x], e[bv_y], e[bv_depth] + 10, obj_total_effect_ob))[bv_sprite_index] = 421;
    }
}

// Paused it hangs (the time stop does not hold it); gone off view or well
// below the bottom line; it emerges, falls, breaks on a tile or sinks past
// the bottom line, and wraps round the view's sides.
extern "C" void vsl_Object_NSenemy_0_072_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (BossShotOpen(e)) return;
    e.line(1);
    e[bv_depth] = 400;
    if (Eq(e[move_cate], 0)) Emerge(e);
    if (Eq(e[move_cate], 1) && Lt(e[gravity_C], 8)) e[gravity_C] += 0.1;
    if (Eq(e[move_cate], 2)) Sink(e);
    e[bv_y] += e[gravity_C];
    if (Ge(e[bv_y], e[end_bottom] + 48)) e.call(fn_instance_destroy);
    e.line(2);
    if (Eq(e[move_cate], 1)) {
        if (EnemySolid(e, e[bv_x], e[bv_y] + 8)) {
            for (int32_t i = 0; i < 3; ++i)
                DragonDebris(e, kDebris);
            e.of(obj_audio_task)[loop_audio_15] = 1;
            DragonBurst(e);
            e.call(fn_instance_destroy);
        }
        if (Ge(e[bv_y], e[end_bottom] - 12)) {
            e[move_cate] = 2;
            e[invincible] = 2;
            DragonSplash(e, e[bv_depth] + 20);
        }
    }
    e.line(3);
    e[bv_image_index] = e[anim];
    e[bv_image_speed] = 0;
    if (Ge(e[move_cate], 1)) e[bv_image_angle] += e[r_angle];
    const double left = e.of(obj_gauge)[xx];
    if (Lt(e[bv_x], left - 24)) e[bv_x] += kWrap;
    if (Gt(e[bv_x], left + 640 + 24)) e[bv_x] -= kWrap;
}

// The rock, and its scorch over it at the scorch's opacity.
extern "C" void vsl_Object_NSenemy_0_072_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(fn_draw_self);
    e.call(fn_draw_sprite_ext, kScorch, e[bv_image_index], e[bv_x], e[bv_y], 1, 1, e[bv_image_angle], 16777215,
           e[koge_alpha]);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_072, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_072
