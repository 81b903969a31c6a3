// vesh_final_bullet, boss 110's final orb: it rises to 160 pixels above the
// boss and opens into a ring of four sub-orbs that turns while the orb
// drifts after the heroine and drops volleys of falling orbs; at 540
// degrees the ring stops, crackles with sparks and strikes with four thunder
// columns, and at step 600 the columns and the orb go. Harmless in itself;
// no time-stop gate.
#include "game/bosses/NSenemy_0_110.h"

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::vesh_final_bullet {

constexpr double kWhite = 16777215;
constexpr double kRingStop = 540;

// Sub-orb i's x: the ring of radius 240 x set_span seen edge-on.
double SubOrbX(Ev& e, int32_t i) {
    return e[bv_x] + sin360(e, e[set_rot] + 90 * i) * e[set_span] * 240;
}

// Every counter at rest.
extern "C" void vsl_Object_vesh_final_bullet_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    for (const VarCell* zero : {&set_rot, &set_span, &count, &count2, &shot_count, &effect_count})
        e[*zero] = 0;
}

// A volley of four falling orbs every six steps, the first two of one
// attribute, the last two of the other.
void Volley(Ev& e) {
    e[shot_count] += 1;
    if (!Ge(e[shot_count], 1)) return;
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t orb = e.create(SubOrbX(e, i), e[bv_y], e[bv_depth] + 1, obj_NSenemy_0_115);
        e.of(orb)[set_dir] = 0;
        e.of(obj_audio_task)[loop_audio_02] = 1;
        e.of(orb)[attri_number] = i <= 1 ? 0 : 1;
    }
    e[shot_count] = -5;
}

// The thunder: its sounds, sparks every 2 to 6 steps at the four points,
// and from its 30th step the four columns' hit zones and their hum.
void Thunder(Ev& e) {
    e[effect_count] += 1;
    if (Eq(e[effect_count], 1)) {
        PlaySound(e, 66);
        PlaySound(e, 76);
    }
    if (Ge(e[effect_count], 1)) {
        e[effect_count] = random_range(e, -5, 0);
        for (int32_t i = 0; i < 4; ++i) {
            const double dx = random_range(e, -8, 8), dy = random_range(e, -8, 8);
            e.create(SubOrbX(e, i) + dx, e[bv_y] + dy, e[bv_depth] + 1, obj_majin_thunder_par);
        }
    }
    e[count2] += 1;
    if (Eq(e[count2], 30)) {
        for (int32_t i = 0; i < 4; ++i)
            e.create(SubOrbX(e, i), e[bv_y], e[bv_depth] + 1, obj_NSenemy_0_116);
        e.script(vsl_Script_window_shake, 5);
    }
    if (Ge(e[count2], 30)) e.of(obj_audio_task)[loop_audio_18] = 1;
}

// Paused it hangs; the rise, the ring's opening, the drift and rain, the
// thunder, and the end.
extern "C" void vsl_Object_vesh_final_bullet_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    e.line(1);
    if (Lt(e[set_rot], kRingStop)) e[set_rot] += 1;
    e[count] += 1;
    const double lived = e[count];
    if (Lt(lived, 90) && Exists(e.self, obj_NSenemy_0_110))
        e[bv_y] += ((e.of(obj_NSenemy_0_110)[bv_y] - 160) - e[bv_y]) * 0.1;
    if (Ge(lived, 30) && Lt(lived, 90)) e[set_span] = sin360(e, (lived - 30) * 1.5);
    e.line(2);
    if (Ge(lived, 90)) {
        e[set_span] = 1;
        if (Lt(e[set_rot], kRingStop)) {
            if (Lt(e[bv_x], e.of(obj_player)[bv_x]))
                e[bv_x] += 1;
            else
                e[bv_x] -= 1;
        }
    }
    if (Ge(lived, 90) && Lt(e[set_rot], kRingStop)) Volley(e);
    e.line(3);
    if (Ge(e[set_rot], kRingStop)) Thunder(e);
    if (Gt(e[count2], 60)) {
        e.call(fn_instance_destroy, obj_NSenemy_0_116);
        e.call(fn_instance_destroy);
    }
}

// The four sub-orbs while the ring turns; then the orbs charged, and from
// the thunder's 30th step the columns under them.
extern "C" void vsl_Object_vesh_final_bullet_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double lived = e[count], y = e[bv_y];
    for (int32_t i = 0; i < 4; ++i) {
        const double x = SubOrbX(e, i);
        if (Lt(e[set_rot], kRingStop)) {
            e.call(fn_draw_sprite_ext, i <= 1 ? 458 : 490, std::floor(lived * 0.5), x, y, 0.5, 0.5, 0, kWhite,
                   1);
        } else if (Eq(e[set_rot], kRingStop)) {
            if (Ge(e[count2], 30)) {
                e.call(fn_draw_sprite, 690, std::floor(lived + 0.5), x, y);
                e.call(fn_draw_sprite, 690, std::floor(lived + 0.5), x, y + 96);
            }
            e.call(fn_draw_sprite, 689, std::floor(lived * 0.5), x, y);
        }
    }
}

// Only the inherited event.
KK_EVENT_OF(vesh_final_bullet, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::vesh_final_bullet
