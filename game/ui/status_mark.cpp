// The shared frame of the pop-up status marks (see status_mark.h).
#include "game/ui/status_mark.h"

#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::status_mark {
using namespace game::scripts;

constexpr double kStatusMarkOpen = 50, kStatusMarkSquash = 10;

} // namespace game::ui::status_mark

namespace game::ui {

game::Var draw_end("draw_end");

void StatusMark_Blink(Ev& e) {
    using namespace game::ui::status_mark;
    e[anim_count] += 1;
    e[anim] = Ge(e[anim_count], 2) ? 1 : 0;
    if (Ge(e[anim_count], 4)) e[anim_count] = 0;
}

void StatusMark_Close(Ev& e) {
    using namespace game::ui::status_mark;
    e[count] += 1;
    if (Gt(e[count], kStatusMarkOpen)) e[draw_end] += 1;
    if (Gt(e[draw_end], kStatusMarkSquash)) Call(e.self, e.self, fn_instance_destroy);
}

void StatusMark_Draw(Ev& e, double sprite, double frame) {
    using namespace game::ui::status_mark;
    const double squash = e[draw_end];
    Call(e.self, e.self, fn_draw_sprite_ext, Real(sprite), Real(std::trunc(frame)), e[bv_x].value(),
         e[bv_y].value(), Real(1 + 0.1 * squash), Real(1 - 0.1 * squash), Real(0), Real(16777215), Real(1));
}

} // namespace game::ui
