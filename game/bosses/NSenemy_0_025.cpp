// NSenemy_0_025, a ground flame (boss 020's and boss 140's): one pass of
// its animation with smoke puffs rising with its frame, a large puff after
// a random wait; the test of its own sprite number at the end of each step
// (4 or more) makes it harmless. No time-stop gate.
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_025 {

game::Var fire_effect_count1("fire_effect_count1"), fire_effect_count2("fire_effect_count2");

// The fighter's shot record, fire; 20 magic drained; the large puff's
// wait drawn; the flame's sound request.
extern "C" void vsl_Object_NSenemy_0_025_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    BossFireShotRecord(e, false, true);
    e[fire_effect_count1] = 0;
    e[fire_effect_count2] = random_range(e, -100, 0);
    e.of(obj_audio_task)[loop_audio_16] = 1;
}

// Gone at the end of its animation or off view; puffs every 1 to 10
// steps, the large one once its wait is over; harmless from sprite 4 on.
extern "C" void vsl_Object_NSenemy_0_025_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (BossShotOpen(e)) return;
    if (Ge(e[bv_image_index], e[bv_image_number] - 0.5)) e.call(fn_instance_destroy);
    e.line(1);
    const double c1 = e[fire_effect_count1] + 1, c2 = e[fire_effect_count2] + 1;
    e[fire_effect_count1] = c1;
    e[fire_effect_count2] = c2;
    if (Ge(c1, 1)) {
        e[fire_effect_count1] = random_range(e, -10, -1);
        const double r1 = random_range(e, -16, 16), r2 = random_range(e, -16, 16);
        const int32_t puff = e.create(e[bv_x] + r1, e[bv_y] - 16 + r2 - e[bv_image_index] * 5.3,
                                      e[bv_depth] - 10, obj_total_effect_ob);
        if (Lt(e[fire_effect_count2], 1)) {
            e.of(puff)[bv_sprite_index] = 416;
        } else {
            e.of(puff)[bv_sprite_index] = 433;
            e[fire_effect_count2] = random_range(e, -100, 0);
        }
    }
    e.line(2);
    if (Ge(e[bv_sprite_index], 4)) e[invincible] = 2;
}

// As it stands.
KK_EVENT_OF(NSenemy_0_025, Draw_0, e.call(fn_draw_self))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_025, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_025
