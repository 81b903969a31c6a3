// NSenemy_0_130b, one of the beast's six invisible hit parts: parts 0 to 4
// ride on its neck, part 5 on its head (the beast's picture places them).
// The weapons strike them and they hurt the heroine by touch with the
// strong knock-back, pushed the way the beast pushes; their hit points are
// the beast's, and their flash and shake show on the beast. A part that
// outlives its beast with no hit points left bursts after a wait of its
// own, part 0 first and part 5 last.
#include "game/bosses/NSenemy_0_130a.h"

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_130b {

// The burst of a part left behind by its beast: 5 steps apart, in order.
void LeftBehind(Ev& e) {
    if (!Le(e[enemy_hp], 0) || Exists(e.self, IdOf(e[master_ob]))) return;
    e[des_count] += 1;
    if (!Ge(e[des_count], 5 + 5 * e[serial_number])) return;
    const int32_t burst = e.create(e[bv_x], e[bv_y], 0, obj_total_effect_ob);
    e.of(burst)[bv_sprite_index] = 421;
    e.script(vsl_Script_window_shake, 2);
    e.call(fn_instance_destroy);
}

// The part's shake and flash handed to its beast, unless the beast is
// already shaking or flashing.
void HandOver(Ev& e, bool beast) {
    const int32_t master = IdOf(e[master_ob]);
    if (!Eq(e[dmage_shockwave], 0) && beast && Eq(e.of(master)[dmage_shockwave], 0))
        e.of(master)[dmage_shockwave] = e[dmage_shockwave];
    if (Truthy(e[damage_flash]) && beast && !Truthy(e.of(master)[damage_flash]))
        e.of(master)[damage_flash] = 1;
}

// A hit body of the beast: its own hit points until the beast gives its
// own, 35 by touch with the strong knock-back, no damage numbers.
extern "C" void vsl_Object_NSenemy_0_130b_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 23000,
                    .atk = 35,
                    .experience = 0,
                    .category = false,
                    .mp = EnemyRange{10, 15},
                    .invincible = 0,
                    .attri = {5, 5, 6, 5, 5, 10, 0},
                    .attribute = -1,
                    .redBar = false});
    e.line(1);
    e[not_damage_counter] = 1;
    e[master_ob] = -1;
    e[serial_number] = 0;
    e[des_count] = 0;
    e[super_knockback] = 1;
    e[knockback_dir] = 0;
}

// The gates of play, the burst once left behind, the flash and shake; then
// while on view the hand-over to the beast, the box of its place and the
// beast's knock-back direction.
extern "C" void vsl_Object_NSenemy_0_130b_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e)) return;
    e[bv_depth] = 0;
    e.line(1);
    LeftBehind(e);
    BossHitReactions(e, BossHold::None);
    if (EnemyTimeGate(e)) return;
    if (EnemyOffScreen(e, 320, 180)) return;
    e.line(2);
    const bool beast = Exists(e.self, IdOf(e[master_ob]));
    HandOver(e, beast);
    if (Eq(e[master_ob], -1)) e.call(fn_instance_destroy);
    const bool head = Eq(e[serial_number], 5);
    e[bv_image_xscale] = head ? 4 : 2;
    e[bv_image_yscale] = head ? 3 : 2;
    if (Exists(e.self, IdOf(e[master_ob]))) e[knockback_dir] = e.of(IdOf(e[master_ob]))[knockback_dir];
}

// The part is never drawn.
extern "C" void vsl_Object_NSenemy_0_130b_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Nothing to leave behind.
extern "C" void vsl_Object_NSenemy_0_130b_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_130b, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_130b
