// The routines the effect objects share (see effect_common.h).
#include "game/effects/effect_common.h"

#include "Platform/ScriptObjects/CInstance.h"

using namespace vsl;
using namespace game::scripts;

namespace game::effects {

namespace {

// The explosion sparks' colours: white to orange, two pixels wide.
constexpr double kFxSparkHead = 255 + 255 * 256 + 255 * 65536;
constexpr double kFxSparkTail = 255 + 174 * 256 + 0 * 65536;
constexpr double kFxSparkWidth = 2;

} // namespace

bool FxPaused(CInstance* self, CInstance* other) {
    return Truthy(game::RunScript(vsl_Script_pause_code, self, other));
}

bool FxTimeStopped(CInstance* self, CInstance* other) {
    return Truthy(game::RunScript(vsl_Script_theworld, self, other));
}

void FxSlowMotion(CInstance* self, CInstance* other) {
    game::RunScript(vsl_Script_slow_motion, self, other);
}

bool FxAnimationDone(CInstance* self, double k) {
    return Ge(NumSelf(self, bv_image_index), NumSelf(self, bv_image_number) - k);
}

void FxEndAtLastFrame(CInstance* self, CInstance* other, double k) {
    if (FxAnimationDone(self, k)) FxDestroy(self, other);
}

void FxDestroy(CInstance* self, CInstance* other) {
    Call(self, other, fn_instance_destroy);
}

void FxPreCreate(CInstance* self, CInstance* other) {
    Call(self, other, fxf_event_inherited);
}

int32_t FxCreate(CInstance* self, CInstance* other, double x, double y, double depth, int32_t object) {
    return IdOf(Call(self, other, fn_instance_create_depth, Real(x), Real(y), Real(depth), Real(object)));
}

double FxRandom(CInstance* self, CInstance* other, double a, double b) {
    return Num(Call(self, other, fn_random_range, Real(a), Real(b)));
}

void FxSparks(CInstance* self, CInstance* other, int32_t count, FxSparkKind kind) {
    for (int32_t i = 0; i < count; ++i) {
        const double x = FxGet(self, bv_x) + FxRandom(self, other, -32, 32);
        const double y = FxGet(self, bv_y) + FxRandom(self, other, -32, 32);
        const int32_t spark = FxCreate(self, other, x, y, FxGet(self, bv_depth), obj_particle);
        if (kind != FxSparkKind::Explosion) continue;
        SetOf(spark, fx_set_color1, Real(kFxSparkHead));
        SetOf(spark, fx_set_color2, Real(kFxSparkTail));
        SetOf(spark, fx_set_wide, Real(kFxSparkWidth));
    }
}

double FxCount(CInstance* self, CInstance* other, int32_t object) {
    return Num(Call(self, other, fn_instance_number, Real(object)));
}

double FxSin360(CInstance* self, CInstance* other, double degrees) {
    return Num(game::RunScript(vsl_Script_sin360, self, other, Real(degrees)));
}

double FxCos360(CInstance* self, CInstance* other, double degrees) {
    return Num(game::RunScript(vsl_Script_cos360, self, other, Real(degrees)));
}

bool FxFrameOut(CInstance* self, CInstance* other, double mx, double my) {
    return Truthy(game::RunScript(vsl_Script_frameout, self, other, Real(mx), Real(my)));
}

double FxViewBottom(CInstance* self) {
    return NumOf(self, obj_gauge, fxo_yy) + 360;
}

} // namespace game::effects
