// The shared frame of the pop-up status marks (see status_mark.h).
#include "game/ui/status_mark.h"

#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"
#include "game/ui/gauge_cells.h"

using namespace vsl;

namespace game::ui::status_mark {
using namespace game::scripts;

constexpr double kOpen = 50, kSquash = 10;

} // namespace game::ui::status_mark

namespace game::ui {

game::Var draw_end("draw_end");

void StatusMark_Start(Ev& e) {
    using namespace game::ui::status_mark;
    for (const game::Var* n : {&set_index, &anim, &anim_count, &count, &draw_end})
        e[*n] = 0;
    e[bv_depth] = kStatusMarkDepth;
}

void StatusMark_Blink(Ev& e) {
    using namespace game::ui::status_mark;
    e[anim_count] += 1;
    e[anim] = Ge(e[anim_count], 2) ? 1 : 0;
    // The reset comes after `anim` is set, so the fourth step still shows 1: counts 1, 2, 3, 4
    // give 0, 1, 1, 1.
    if (Ge(e[anim_count], 4)) e[anim_count] = 0;
}

void StatusMark_Close(Ev& e) {
    using namespace game::ui::status_mark;
    e[count] += 1;
    // Counting from 0, `draw_end` is 1 at step 51 and 10 at step 60; step 61 makes it 11 and
    // destroys the mark.
    if (Gt(e[count], kOpen)) e[draw_end] += 1;
    if (Gt(e[draw_end], kSquash)) Own(e).call(fn_instance_destroy);
}

void StatusMark_Draw(Ev& e, double sprite, double frame) {
    using namespace game::ui::status_mark;
    const double squash = e[draw_end];
    // A squash of 5 draws the mark 1.5 times as wide and half as high, and 10 gives double width
    // and no height. StatusMark_Close ends it at 11, where the vertical scale would turn negative.
    Own(e).call(fn_draw_sprite_ext, sprite, std::trunc(frame), e[bv_x].value(), e[bv_y].value(),
                1 + 0.1 * squash, 1 - 0.1 * squash, 0, 16777215, 1);
}

} // namespace game::ui
