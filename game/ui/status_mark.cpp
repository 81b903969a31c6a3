// The shared frame of the pop-up status marks (see status_mark.h).
#include "game/ui/status_mark.h"

#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"

using namespace vsl;
using namespace game::scripts;

namespace game::ui {

game::Var sm_set_index("set_index"), sm_anim("anim"), sm_anim_count("anim_count"), sm_count("count"),
    sm_draw_end("draw_end"), sm_down_mode("down_mode"), sm_steam_china("steam_china");
game::Builtin smf_event_inherited("event_inherited");

namespace {
constexpr double kStatusMarkOpen = 50, kStatusMarkSquash = 10;
double StatusNum(CInstance* self, const VarCell& var) {
    return Num(Get(self, var));
}
} // namespace

void StatusMark_Blink(CInstance* self) {
    Set(self, sm_anim_count, Real(StatusNum(self, sm_anim_count) + 1));
    Set(self, sm_anim, Real(Ge(StatusNum(self, sm_anim_count), 2) ? 1 : 0));
    if (Ge(StatusNum(self, sm_anim_count), 4)) Set(self, sm_anim_count, Real(0));
}

void StatusMark_Close(CInstance* self) {
    Set(self, sm_count, Real(StatusNum(self, sm_count) + 1));
    if (Gt(StatusNum(self, sm_count), kStatusMarkOpen)) Set(self, sm_draw_end, Real(StatusNum(self, sm_draw_end) + 1));
    if (Gt(StatusNum(self, sm_draw_end), kStatusMarkSquash)) Call(self, self, fn_instance_destroy);
}

void StatusMark_Draw(CInstance* self, double sprite, double frame) {
    const double squash = StatusNum(self, sm_draw_end);
    Call(self, self, fn_draw_sprite_ext, Real(sprite), Real(std::trunc(frame)), Get(self, bv_x), Get(self, bv_y),
         Real(1 + 0.1 * squash), Real(1 - 0.1 * squash), Real(0), Real(16777215), Real(1));
}

} // namespace game::ui
