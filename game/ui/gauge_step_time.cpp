// The time-stop energy the status display keeps for the heroine: its
// capacity every frame, and in unpaused frames the cost her actions report,
// the refill while time runs, and a tick for every whole unit lost.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/ui/gauge_cells.h"
#include "game/ui/gauge_step.h"

using namespace vsl;

namespace game::ui::gauge_step_time {
using namespace game::scripts;
} // namespace game::ui::gauge_step_time

namespace game::ui {

namespace {
constexpr double kGaugeTickSound = 122;
// A time stop that has lasted this long drains a little energy of its own.
constexpr double kGaugeLongStop = 40;
} // namespace

void Gauge_Capacity(GaugeStep& s) {
    using namespace game::ui::gauge_step_time;
    GaSet(s.self, maxstop, 85 + 15 * GaGlobal(exitem_B));
}

void Gauge_TimeStopEnergy(GaugeStep& s) {
    using namespace game::ui::gauge_step_time;
    CInstance* self = s.self;
    const bool stopped = GaOnOf(self, obj_player, pause_);
    // Cost: taken during a time stop, dropped outside one.
    if (stopped) {
        const double cost = GaOf(self, obj_player, time_decrease);
        if (Gt(cost, 0)) {
            GaSet(self, time_stop_count, GaNum(self, time_stop_count) - cost);
            GaSetOf(obj_player, time_decrease, 0);
        }
    } else {
        GaSetOf(obj_player, time_decrease, 0);
    }
    // Drain or refill.
    if (stopped) {
        if (Ge(GaOf(self, obj_player, pause_ivent_count), kGaugeLongStop))
            GaSet(self, time_stop_count, GaNum(self, time_stop_count) - 0.1);
        if (Le(GaNum(self, time_stop_count), 0)) GaSet(self, time_stop_count, 0);
    } else {
        if (!GaOnOf(self, obj_input_task, ignore_A) && !GaExists(self, obj_textbox) &&
            !GaOnOf(self, obj_player, time_paralyze))
            GaSet(self, time_stop_count, GaNum(self, time_stop_count) + 0.1 + 0.00003 * GaGlobal(juel02));
        if (Ge(GaNum(self, time_stop_count), GaNum(self, maxstop)))
            Set(self, time_stop_count, Get(self, maxstop));
    }
    // Tick.
    if (Ge(GaNum(self, time_sound), GaNum(self, time_stop_count) + 1)) {
        GaSet(self, time_sound, GaNum(self, time_sound) - 1);
        if (!Truthy(game::CallIfPresent(self, s.other, fn_audio_is_playing, Real(kGaugeTickSound))))
            GaSound(self, kGaugeTickSound);
    }
    if (Lt(GaNum(self, time_sound), GaNum(self, time_stop_count) - 1))
        Set(self, time_sound, Get(self, time_stop_count));
}

} // namespace game::ui
