// NSenemy_0_012, one of the water serpent's twenty invisible hit parts: the
// weapons strike it and it hurts the heroine by touch; the serpent places
// it on its body and shares its hit points. It passes its hit flash and
// shake on to the visible serpent, and once the shared hit points are gone
// it bursts twelve times and vanishes, the head part with the reward, the
// big explosion and the defeat ring.
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_012 {

// The hit parts' opening: the pause gate, depth 0, no red bar of their own.
constexpr BossOpening kOpening{.depth = EnemyDepthRule::Fixed, .depthValue = 0, .redBar = false};

// A burst where the part lies.
void Burst(Ev& e) {
    const double x = e[bv_x], y = e[bv_y];
    const double bx = x + random_range(e, -16, 16);
    const double by = y + random_range(e, -16, 16);
    e.create(bx, by, 0, obj_bomb_maker);
    const double sx = x + random_range(e, -48, 48);
    const double sy = y + random_range(e, -48, 48);
    e.create(sx, sy, 0, obj_smoke);
    e.of(obj_audio_task)[loop_audio_15] = 1;
    e.script(vsl_Script_window_shake, 3);
    e.script(vsl_Script_xinput_pad_shake, 0, 0.2, 0.2);
}

// The head part's finish: the flash over the view, the big explosion, the
// reward thrown up inside the arena drifting toward its middle, the ring.
void HeadFinish(Ev& e) {
    const double x = e[bv_x], y = e[bv_y];
    e.create(e.of(obj_gauge)[xx] + 320, e.of(obj_gauge)[yy] + 180, -500, obj_hyper_bomb);
    const int32_t big = e.create(x, y, 0, obj_bomb_maker);
    e.of(big)[is_big] = 1;
    e.script(vsl_Script_window_shake, 16);
    const int32_t reward = e.create(x, y, 0, obj_NSitem_0_89);
    const double left = e[x_set_left], right = e[x_set_right];
    const double bottom = e[y_set_bottom];
    if (Lt(e.of(reward)[bv_x], left + 16)) e.of(reward)[bv_x] = left + 16;
    if (Gt(e.of(reward)[bv_x], right - 16)) e.of(reward)[bv_x] = right - 16;
    if (Gt(e.of(reward)[bv_y], bottom - 32)) e.of(reward)[bv_y] = bottom - 32;
    e.of(reward)[gravity_C] = -3;
    double drift = ((left + right) / 2 - e.of(reward)[bv_x]) * 0.05;
    if (Lt(drift, -4)) drift = -4;
    if (Gt(drift, 4)) drift = 4;
    e.of(reward)[x_velo] = drift;
    e.create(x, y, -100, obj_boss_destroy_ring);
}

// Twelve bursts 21 steps apart, then the finish and the part is gone.
void Death(Ev& e) {
    const double tick = e[boss_des_count] + 1;
    e[boss_des_count] = tick;
    if (!Eq(tick, 1)) return;
    if (Lt(e[boss_des_count2], 12)) {
        Burst(e);
        e[boss_des_count] = -20;
        e[boss_des_count2] += 1;
        return;
    }
    if (e[hed_mode]) {
        HeadFinish(e);
    } else {
        const double bx = e[bv_x] + random_range(e, -16, 16);
        const double by = e[bv_y] + random_range(e, -16, 16);
        e.create(bx, by, 0, obj_bomb_maker);
    }
    e.call(fn_instance_destroy);
}

// The part's shake and flash go to the leaping serpent while it exists
// (the shake to the boss as well), else to the boss; a running shake or
// flash there is left alone.
void Relay(Ev& e) {
    const double kick = e[dmage_shockwave];
    const bool leaping = Exists(e.self, obj_NSenemy_0_011);
    if (!Eq(kick, 0)) {
        if (leaping && Eq(e.of(obj_NSenemy_0_011)[dmage_shockwave], 0))
            e.of(obj_NSenemy_0_011)[dmage_shockwave] = kick;
        if (Exists(e.self, obj_NSenemy_0_010) && Eq(e.of(obj_NSenemy_0_010)[dmage_shockwave], 0))
            e.of(obj_NSenemy_0_010)[dmage_shockwave] = kick;
    }
    if (!e[damage_flash]) return;
    if (leaping) {
        if (!e.of(obj_NSenemy_0_011)[damage_flash]) e.of(obj_NSenemy_0_011)[damage_flash] = 1;
    } else if (Exists(e.self, obj_NSenemy_0_010)) {
        if (!e.of(obj_NSenemy_0_010)[damage_flash]) e.of(obj_NSenemy_0_010)[damage_flash] = 1;
    }
}

// A hit body of the serpent: hurts by touch, no damage numbers of its own,
// the arena the boss gives it.
extern "C" void vsl_Object_NSenemy_0_012_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 2000,
                    .kind = 2,
                    .atk = 18,
                    .experience = 2.5,
                    .name = "nekomata",
                    .mp = EnemyRange{5.7, 6.2},
                    .attri = {0, 5, 5, 5, 5, 5, 5},
                    .redBar = false});
    e.line(1);
    e[hed_mode] = 0;
    e[not_damage_counter] = 1;
    e[boss_des_count] = 0;
    e[boss_des_count2] = 0;
    BossArena(e, 5184, 6336, 4256);
}

// The parts' opening; the death bursts once the shared hit points are
// gone, else the flash and shake, handed on to the visible serpent.
extern "C" void vsl_Object_NSenemy_0_012_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (BossFrameOpen(e, kOpening)) return;
    e.line(1);
    if (BossFallen(e)) {
        Death(e);
        return;
    }
    e.line(2);
    BossHitReactions(e, BossHold::None);
    Relay(e);
}

// The part is never drawn.
extern "C" void vsl_Object_NSenemy_0_012_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Nothing to leave behind: the boss's fall ends with the last part.
extern "C" void vsl_Object_NSenemy_0_012_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_012, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_012
