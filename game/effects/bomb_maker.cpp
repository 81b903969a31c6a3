// bomb_maker, the explosion of a destroyed enemy or boss: a controller
// that spawns blasts around its position, sparks and sound requests, then
// destroys itself. Ordinary: eight `bomb`, one every second step, within
// 32 pixels. Big (the creator sets is_big right after making it):
// twenty-one `big_bomb`, three every second step, over 128 by 96 pixels,
// with two sounds and six sparks in its first step.
//
//   bomb_count   spawn timer, grows by slow_speed; a spawn when past 1
//   bomb_count2  spawns made; the end past 7 (ordinary) or 6 (big)
//   bomb_count3  sound timer; a blast sound requested when past 1
//   is_big_onetime  steps of a big explosion (1 marks its first)
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;

namespace game::effects::bomb_maker {

constexpr double kBlastDepth = -50;
constexpr double kBigSoundA = 139, kBigSoundB = 19;
// The Create's sparks only while this many or fewer are alive.
constexpr double kSparkLimit = 15;

void Spawn(Ev& e) {
    e[bomb_count2] += 1;
    e[bomb_count] = 0;
    const double x = e[bv_x], y = e[bv_y];
    if (e[is_big]) {
        for (int32_t i = 0; i < 3; ++i) {
            const double a = random_range(e, 0, 360), r = random_range(e, 0, 128);
            const double b = random_range(e, 0, 360), s = random_range(e, 0, 96);
            e.create(x + sin360(e, a) * r, y + cos360(e, b) * s, kBlastDepth, obj_big_bomb);
        }
        return;
    }
    const double u = random_range(e, 0, 64);
    const double v = random_range(e, 0, 64);
    e.create(x + u - 32, y + v - 32, kBlastDepth, obj_bomb);
}

// Timers at rest and, unless effects are turned down or sixteen sparks are
// already about, three sparks at once.
extern "C" void vsl_Object_bomb_maker_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    for (const game::Var* v : {&bomb_count, &bomb_count2, &bomb_count3, &is_big, &is_big_onetime})
        e[*v] = 0;
    if (Le(e.call(fn_instance_number, obj_particle), kSparkLimit) && Eq(global[graphic_level], 0))
        FxSparks(e, 3, FxSparkKind::Explosion);
}

// Counts on (scaled by slow motion), spawns every time the spawn timer
// passes 1, ends after the last spawn; the blast sound is requested on its
// own timer, even in the step that ends it.
extern "C" void vsl_Object_bomb_maker_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    const double slow = global[slow_speed];
    e[bomb_count] += 1 * slow;
    e[bomb_count3] += 1 * slow;
    const bool big = Truthy(e[is_big]);
    if (big) e[is_big_onetime] += 1;
    if (Eq(e[is_big_onetime], 1)) {
        e.call(fn_audio_play_sound, kBigSoundA, 10, 0);
        e.call(fn_audio_play_sound, kBigSoundB, 10, 0);
        if (Eq(global[graphic_level], 0)) FxSparks(e, 6, FxSparkKind::Explosion);
    }
    if (Gt(e[bomb_count], 1)) Spawn(e);
    if (Gt(e[bomb_count2], big ? 6 : 7)) e.call(fn_instance_destroy);
    if (Gt(e[bomb_count3], 1)) {
        e.of(obj_audio_task)[loop_audio_16] = 1;
        e[bomb_count3] = -10;
    }
}

KK_EVENT_OF(bomb_maker, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::bomb_maker
