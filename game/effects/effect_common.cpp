// The routines the effect objects share (see effect_common.h).
#include "game/effects/effect_common.h"

#include "engine/ScriptObjects/CInstance.h"

using namespace vsl;

namespace game::effects::effect_common {

using namespace game::scripts;

// The explosion sparks' colours: white to orange, two pixels wide.
constexpr double kSparkHead = 255 + 255 * 256 + 255 * 65536;
// Packed as red + green * 256 + blue * 65536; here 255 + 44544 + 0 = 44799.
constexpr double kSparkTail = 255 + 174 * 256 + 0 * 65536;
constexpr double kSparkWidth = 2;

} // namespace game::effects::effect_common

namespace game::effects {

bool FxPaused(Ev& e) {
    using namespace game::effects::effect_common;
    // Callers test this before the time stop and return on true, so counters advanced below it
    // stand still.
    return Truthy(e.script(vsl_Script_pause_code));
}

bool FxTimeStopped(Ev& e) {
    using namespace game::effects::effect_common;
    return Truthy(e.script(vsl_Script_theworld));
}

void FxSlowMotion(Ev& e) {
    using namespace game::effects::effect_common;
    e.script(vsl_Script_slow_motion);
}

bool FxAnimationDone(Ev& e, double k) {
    using namespace game::effects::effect_common;
    // With 8 frames, k = 0.5 is done from index 7.5, while k = 1 is done from 7, as the last frame
    // begins.
    return Ge(e[bv_image_index], e[bv_image_number] - k);
}

void FxEndAtLastFrame(Ev& e, double k) {
    using namespace game::effects::effect_common;
    if (FxAnimationDone(e, k)) e.call(fn_instance_destroy);
}

void FxSparks(Ev& e, int32_t count, FxSparkKind kind) {
    using namespace game::effects::effect_common;
    for (int32_t i = 0; i < count; ++i) {
        // Separate statements fix the order of the two random draws; as arguments of one call
        // their order would be unspecified.
        const double x = e[bv_x] + random_range(e, -32, 32);
        const double y = e[bv_y] + random_range(e, -32, 32);
        const int32_t spark = e.create(x, y, e[bv_depth], obj_particle);
        // The spark already exists here; an impact spark only skips the overrides below.
        if (kind != FxSparkKind::Explosion) continue;
        // Written after the spark's Create has run, so these values replace the ones it chose.
        e.of(spark)[set_color1] = kSparkHead;
        e.of(spark)[set_color2] = kSparkTail;
        e.of(spark)[set_wide] = kSparkWidth;
    }
}

bool FxFrameOut(Ev& e, double mx, double my) {
    using namespace game::effects::effect_common;
    return Truthy(e.script(vsl_Script_frameout, mx, my));
}

double FxViewBottom(Ev& e) {
    using namespace game::effects::effect_common;
    // Follows the gauge's yy, not a camera: with yy at 100 the edge is 460.
    return e.of(obj_gauge)[yy] + 360;
}

} // namespace game::effects
