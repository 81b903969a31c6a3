// stage01_clock: the two hands of the wall clock of stage 1, showing the
// computer's local time over the clock face of the room's scenery. Both
// point to twelve at zero and turn clockwise: the hour hand half a degree
// a minute, the minute hand six degrees each whole minute.
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage01_clock {
using namespace game::scripts;

game::Builtin fn_draw_line("draw_line"), fn_date_current_datetime("date_current_datetime"),
    fn_date_get_hour("date_get_hour"), fn_date_get_minute("date_get_minute");

// One reading of the clock, as each hand takes its own.
double Read(Ev& e, game::Builtin& part) {
    return Num(e.call(part, e.call(fn_date_current_datetime)));
}

void Hand(Ev& e, double length, double angle) {
    const double px = e[bv_x] - 1, py = e[bv_y] - 1;
    const double s = Num(e.script(vsl_Script_sin360, angle));
    const double c = Num(e.script(vsl_Script_cos360, angle));
    e.call(fn_draw_line, px, py, px + length * s, py + length * c);
}

// The clock adds nothing to its parent's pre-creation.
KK_EVENT_OF(stage01_clock, PreCreate_0, e.call(fn_event_inherited))

extern "C" void vsl_Object_stage01_clock_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[bv_depth] = 650;
}

// The hands in a dark ink, turning on the pivot a pixel up and left.
extern "C" void vsl_Object_stage01_clock_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(fn_draw_set_colour, e.call(fn_make_colour_rgb, 5, 8, 15));
    const double hour = Read(e, fn_date_get_hour);
    const double minute = Read(e, fn_date_get_minute);
    const double hourAngle = 180 - 30 * hour - 0.5 * minute;
    const double minuteAngle = -6 * Read(e, fn_date_get_minute) - 180;
    Hand(e, 8, hourAngle);
    Hand(e, 11, minuteAngle);
    e.call(fn_draw_set_colour, 16777215);
}

} // namespace game::stages::stage01_clock
