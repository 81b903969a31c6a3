// The pause, time-stop and slow-motion tests every moving object asks at
// the top of its Step. They give the answer and keep the caller's sprite
// animation still while it is held; the holding itself is the caller's.
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::scripts::time_tests {

using namespace game::scripts;

// The common rule of a hold kept by `owner` (its pause, pauseon, resume):
// speed put aside on the first frame into `kept`, held at 0 throughout,
// given back on the frame after.
double TimeHoldTest(Ev& e, int32_t owner, const VarCell& kept, const char* keptName) {
    if (Eq(e.of(owner)[pauseon], 1)) e[kept] = e[bv_image_speed];
    if (e.of(owner)[pause_]) {
        e[bv_image_speed] = 0;
        return 1;
    }
    if (Eq(e.of(owner)[resume], 1)) {
        if (HasVariable(e.self, e.self->id, keptName)) {
            e[bv_image_speed] = e[kept];
        } else {
            e[bv_image_speed] = 1;
        }
    }
    return 0;
}

} // namespace game::scripts::time_tests

// 1 while the whole game is paused (pause screen or hit stop), else 0.
ScriptValue& vsl_Script_pause_code(CInstance* self, CInstance*, ScriptValue& result, int, ScriptValue**) {
    using namespace game::scripts::time_tests;
    Script e(self, nullptr, __func__);
    return Answer(result, TimeHoldTest(e, obj_input_task, imgsp, "imgsp"));
}

// 1 while the heroine's time stop runs, else 0.
ScriptValue& vsl_Script_theworld(CInstance* self, CInstance*, ScriptValue& result, int, ScriptValue**) {
    using namespace game::scripts::time_tests;
    Script e(self, nullptr, __func__);
    return Answer(result, TimeHoldTest(e, obj_player, imgsp2, "imgsp2"));
}

// Animates the caller at the slow-motion factor.
ScriptValue& vsl_Script_slow_motion(CInstance* self, CInstance*, ScriptValue& result, int, ScriptValue**) {
    using namespace game::scripts::time_tests;
    Script e(self, nullptr, __func__);
    e[bv_image_speed] = global[slow_speed];
    return result;
}

// Has a counter that may move in half steps reached n? Outside slow motion
// a counter left on a half value also counts at n + 0.5.
ScriptValue& vsl_Script_slow_round(CInstance* self, CInstance*, ScriptValue& result, int argc,
                                   ScriptValue** args) {
    using namespace game::scripts::time_tests;
    Script e(self, nullptr, __func__);
    const double count = Num(Arg(argc, args, 0)), n = Num(Arg(argc, args, 1));
    bool hit = Eq(count, n);
    if (!e.of(obj_player)[slow]) hit = hit || Eq(count, n + 0.5);
    return Answer(result, hit ? 1 : 0);
}
