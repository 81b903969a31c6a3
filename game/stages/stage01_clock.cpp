// stage01_clock: the two hands of the wall clock of stage 1, showing the
// computer's local time over the clock face of the room's scenery. Both
// point to twelve at zero and turn clockwise: the hour hand half a degree
// a minute, the minute hand six degrees each whole minute.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/scripts.h"

using namespace vsl;
using game::scripts::Num;
using game::scripts::NumSelf;

namespace {

game::Builtin ck_event_inherited("event_inherited"), ck_draw_set_colour("draw_set_colour"),
    ck_draw_line("draw_line"), ck_date_current_datetime("date_current_datetime"),
    ck_date_get_hour("date_get_hour"), ck_date_get_minute("date_get_minute");

// One reading of the clock, as each hand takes its own.
double Read(CInstance* self, CInstance* other, game::Builtin& part) {
    return Num(Call(self, other, part, Call(self, other, ck_date_current_datetime)));
}

void Hand(CInstance* self, CInstance* other, double length, double angle) {
    const double px = NumSelf(self, game::scripts::bv_x) - 1, py = NumSelf(self, game::scripts::bv_y) - 1;
    const double s = Num(game::RunScript(vsl_Script_sin360, self, other, Real(angle)));
    const double c = Num(game::RunScript(vsl_Script_cos360, self, other, Real(angle)));
    Call(self, other, ck_draw_line, Real(px), Real(py), Real(px + length * s), Real(py + length * c));
}

} // namespace

void vsl_Object_stage01_clock_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stage01_clock_PreCreate_0");
    Call(self, other, ck_event_inherited);
}

void vsl_Object_stage01_clock_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_stage01_clock_Create_0");
    Set(self, game::scripts::bv_depth, Real(650));
}

// The hands in a dark ink, turning on the pivot a pixel up and left.
void vsl_Object_stage01_clock_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stage01_clock_Draw_0");
    Call(self, other, ck_draw_set_colour, Call(self, other, game::scripts::fn_make_colour_rgb, Real(5), Real(8), Real(15)));
    const double hour = Read(self, other, ck_date_get_hour);
    const double minute = Read(self, other, ck_date_get_minute);
    const double hourAngle = 180 - 30 * hour - 0.5 * minute;
    const double minuteAngle = -6 * Read(self, other, ck_date_get_minute) - 180;
    Hand(self, other, 8, hourAngle);
    Hand(self, other, 11, minuteAngle);
    Call(self, other, ck_draw_set_colour, Real(16777215));
}
