// The time-stop energy the status display keeps for the heroine: its
// capacity every frame, and in unpaused frames the cost her actions report,
// the refill while time runs, and a tick for every whole unit lost.
#include "engine/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/ui/gauge_cells.h"
#include "game/ui/gauge_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::gauge_step_time {
using namespace game::scripts;

constexpr double kTickSound = 122;
// A time stop that has lasted this long drains a little energy of its own.
constexpr double kLongStop = 40;

} // namespace game::ui::gauge_step_time

namespace game::ui {

void Gauge_Capacity(GaugeStep& e) {
    using namespace game::ui::gauge_step_time;
    e[maxstop] = 85 + 15 * global[exitem_B];
}

void Gauge_TimeStopEnergy(GaugeStep& e) {
    using namespace game::ui::gauge_step_time;
    const bool stopped = Truthy(e.of(obj_player)[pause_]);
    // Cost: taken during a time stop, dropped outside one.
    if (stopped) {
        const double cost = e.of(obj_player)[time_decrease];
        if (Gt(cost, 0)) {
            e[time_stop_count] -= cost;
            e.of(obj_player)[time_decrease] = 0;
        }
    } else {
        e.of(obj_player)[time_decrease] = 0;
    }
    // Drain or refill.
    if (stopped) {
        if (Ge(e.of(obj_player)[pause_ivent_count], kLongStop)) e[time_stop_count] -= 0.1;
        if (Le(e[time_stop_count], 0)) e[time_stop_count] = 0;
    } else {
        if (!e.of(obj_input_task)[ignore_A] && !Exists(e.self, obj_textbox) &&
            !e.of(obj_player)[time_paralyze])
            e[time_stop_count] = e[time_stop_count] + 0.1 + 0.00003 * global[juel02];
        if (Ge(e[time_stop_count], e[maxstop])) e[time_stop_count] = e[maxstop];
    }
    // Tick.
    if (Ge(e[time_sound], e[time_stop_count] + 1)) {
        e[time_sound] -= 1;
        if (!e.callIfPresent(fn_audio_is_playing, kTickSound)) GaSound(e, kTickSound);
    }
    if (Lt(e[time_sound], e[time_stop_count] - 1)) e[time_sound] = e[time_stop_count];
}

} // namespace game::ui
