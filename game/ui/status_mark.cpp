// The shared frame of the pop-up status marks (see status_mark.h).
#include "game/ui/status_mark.h"

#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::status_mark {
using namespace game::scripts;
} // namespace game::ui::status_mark

namespace game::ui {

game::Var sm_set_index("set_index"), sm_anim("anim"), sm_anim_count("anim_count"), sm_count("count"),
    sm_draw_end("draw_end"), sm_down_mode("down_mode"), sm_steam_china("steam_china");
game::Builtin smf_event_inherited("event_inherited");

namespace {
constexpr double kStatusMarkOpen = 50, kStatusMarkSquash = 10;
} // namespace

void StatusMark_Blink(Ev& e) {
    using namespace game::ui::status_mark;
    e[sm_anim_count] += 1;
    e[sm_anim] = Ge(e[sm_anim_count], 2) ? 1 : 0;
    if (Ge(e[sm_anim_count], 4)) e[sm_anim_count] = 0;
}

void StatusMark_Close(Ev& e) {
    using namespace game::ui::status_mark;
    e[sm_count] += 1;
    if (Gt(e[sm_count], kStatusMarkOpen)) e[sm_draw_end] += 1;
    if (Gt(e[sm_draw_end], kStatusMarkSquash)) Call(e.self, e.self, fn_instance_destroy);
}

void StatusMark_Draw(Ev& e, double sprite, double frame) {
    using namespace game::ui::status_mark;
    const double squash = e[sm_draw_end];
    Call(e.self, e.self, fn_draw_sprite_ext, Real(sprite), Real(std::trunc(frame)), e[bv_x].value(),
         e[bv_y].value(), Real(1 + 0.1 * squash), Real(1 - 0.1 * squash), Real(0), Real(16777215), Real(1));
}

} // namespace game::ui
