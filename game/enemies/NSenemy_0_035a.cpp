// NSenemy_0_035a, a segment of the chain creature ("nekomata"): an
// invisible target on the head's path (NSenemy_0_035 moves it and keeps
// its hit points). A hit on it makes the whole drawn creature flash and
// shake; after the head's death the segments burst one after another from
// front to back. A segment no head claimed removes itself.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_035a {

constexpr double kBurst = 421;

// Is the head that claimed it still there?
bool HeadExists(Ev& e) {
    return Truthy(e.call(fn_instance_exists, e[master_ob]));
}

// Without hit points and without a head: segment n bursts in its
// (5 + 5n)-th such step, with a shake of 2.
void Burst(Ev& e) {
    if (!Le(e[enemy_hp], 0) || HeadExists(e)) return;
    const double count = e[des_count] + 1;
    e[des_count] = count;
    if (!Ge(count, 5 + 5 * e[serial_number])) return;
    const int32_t effect = e.create(e[bv_x], e[bv_y], 0, obj_total_effect_ob);
    e.of(effect)[bv_sprite_index] = kBurst;
    e.script(vsl_Script_window_shake, 2);
    e.call(fn_instance_destroy);
}

// A hit on the segment shakes and flashes the head, unless the head is
// already swinging or flashing.
void Forward(Ev& e) {
    const int32_t head = IdOf(e[master_ob]);
    const double kick = e[dmage_shockwave];
    if (!Eq(kick, 0) && HeadExists(e) && Eq(e.of(head)[dmage_shockwave], 0))
        e.of(head)[dmage_shockwave] = kick;
    if (e[damage_flash] && HeadExists(e) && !e.of(head)[damage_flash]) e.of(head)[damage_flash] = 1;
}

// The combat record without the red bar (250 hit points; the second
// attribute's entry fixed by the place, which is the head's), then the
// segment's own: no damage numbers of its own, unclaimed, first place.
extern "C" void vsl_Object_NSenemy_0_035a_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 250,
                    .kind = 2,
                    .atk = 28,
                    .experience = 0,
                    .name = "nekomata",
                    .mp = EnemyRange{10, 15},
                    .attri = {5, 3 + EnemySeeded(e, 2.9), 5, 5, 5, 5, 5},
                    .redBar = false});
    e.line(1);
    e[not_damage_counter] = 1;
    e[master_ob] = -1;
    e[serial_number] = 0;
    e[des_count] = 0;
}

// The gates, depth 0, the burst, the flash and shake, the time-stop and
// off-screen gates, then the forwarding to the head and the removal of an
// unclaimed segment.
extern "C" void vsl_Object_NSenemy_0_035a_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e)) return;
    e.line(1);
    EnemyDepth(e, EnemyDepthRule::Fixed, 0);
    Burst(e);
    e.line(2);
    EnemyHitFlash(e);
    EnemyHitShake(e);
    if (EnemyTimeGate(e)) return;
    if (EnemyOffScreen(e)) return;
    e.line(3);
    Forward(e);
    if (Eq(e[master_ob], -1)) e.call(fn_instance_destroy);
}

// Nothing: the head draws the whole body.
extern "C" void vsl_Object_NSenemy_0_035a_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Nothing: the segment's Destroy is empty.
extern "C" void vsl_Object_NSenemy_0_035a_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_035a, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_035a
