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
#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace {

constexpr double kFxBlastDepth = -50;
constexpr double kFxBigSoundA = 139, kFxBigSoundB = 19;
// The Create's sparks only while this many or fewer are alive.
constexpr double kFxMakerSparkLimit = 15;

void FxMakerSpawn(CInstance* self, CInstance* other) {
    FxAdd(self, fx_bomb_count2, 1);
    FxPut(self, fx_bomb_count, 0);
    const double x = FxGet(self, bv_x), y = FxGet(self, bv_y);
    if (Truthy(Get(self, fx_is_big))) {
        for (int32_t i = 0; i < 3; ++i) {
            const double a = FxRandom(self, other, 0, 360), r = FxRandom(self, other, 0, 128);
            const double b = FxRandom(self, other, 0, 360), s = FxRandom(self, other, 0, 96);
            FxCreate(self, other, x + FxSin360(self, other, a) * r, y + FxCos360(self, other, b) * s,
                     kFxBlastDepth, obj_big_bomb);
        }
        return;
    }
    const double u = FxRandom(self, other, 0, 64);
    const double v = FxRandom(self, other, 0, 64);
    FxCreate(self, other, x + u - 32, y + v - 32, kFxBlastDepth, obj_bomb);
}

void FxMakerSound(CInstance* self, CInstance* other, double sound) {
    Call(self, other, fn_audio_play_sound, Real(sound), Real(10), Real(0));
}

} // namespace

// Timers at rest and, unless effects are turned down or sixteen sparks are
// already about, three sparks at once.
void vsl_Object_bomb_maker_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_bomb_maker_Create_0");
    for (const game::Var* v :
         {&fx_bomb_count, &fx_bomb_count2, &fx_bomb_count3, &fx_is_big, &fx_is_big_onetime})
        FxPut(self, *v, 0);
    if (Le(FxCount(self, other, obj_particle), kFxMakerSparkLimit) && Eq(NumGlobal(fxo_graphic_level), 0))
        FxSparks(self, other, 3, FxSparkKind::Explosion);
}

// Counts on (scaled by slow motion), spawns every time the spawn timer
// passes 1, ends after the last spawn; the blast sound is requested on its
// own timer, even in the step that ends it.
void vsl_Object_bomb_maker_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_bomb_maker_Step_0");
    if (FxPaused(self, other)) return;
    const double slow = NumGlobal(v_slow_speed);
    FxAdd(self, fx_bomb_count, 1 * slow);
    FxAdd(self, fx_bomb_count3, 1 * slow);
    const bool big = Truthy(Get(self, fx_is_big));
    if (big) FxAdd(self, fx_is_big_onetime, 1);
    if (Eq(FxGet(self, fx_is_big_onetime), 1)) {
        FxMakerSound(self, other, kFxBigSoundA);
        FxMakerSound(self, other, kFxBigSoundB);
        if (Eq(NumGlobal(fxo_graphic_level), 0)) FxSparks(self, other, 6, FxSparkKind::Explosion);
    }
    if (Gt(FxGet(self, fx_bomb_count), 1)) FxMakerSpawn(self, other);
    if (Gt(FxGet(self, fx_bomb_count2), big ? 6 : 7)) FxDestroy(self, other);
    if (Gt(FxGet(self, fx_bomb_count3), 1)) {
        SetOf(obj_audio_task, fxo_loop_audio_16, Real(1));
        FxPut(self, fx_bomb_count3, -10);
    }
}

void vsl_Object_bomb_maker_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_bomb_maker_PreCreate_0");
    FxPreCreate(self, other);
}
