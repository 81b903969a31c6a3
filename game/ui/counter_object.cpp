// `counter_object`: one floating number at a point of the room (damage
// dealt or taken, an item skill's value). It rises 24 pixels, holds, fades
// out and removes itself: 67 unpaused frames in all. While the game is
// paused it stands still and is still drawn.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::counter_object {

using namespace game::scripts;

game::Var co_counter_val("counter_val"), co_counter_alpha("counter_alpha"), co_count00("count00"),
    co_move_v("move_v"), co_counter_img("counter_img");
// The four digit looks, by counter_img.
game::Var co_font1("font1"), co_font4("font4"), co_font4a("font4a"), co_font4b("font4b");
game::Builtin cof_event_inherited("event_inherited"), cof_draw_set_alpha("draw_set_alpha"),
    cof_draw_set_font("draw_set_font"), cof_draw_text("draw_text"), cof_floor("floor");

constexpr double kCounterDepth = -600;
constexpr double kCounterRise = 24, kCounterHold = 35;

} // namespace game::ui::counter_object

// The inherited PreCreate and nothing more.
void vsl_Object_counter_object_PreCreate_0(CInstance* self, CInstance* other) {
    using namespace game::ui::counter_object;
    CFrame frame(__func__);
    Ev e(self, other);
    e.call(cof_event_inherited);
}

// Everything from 0, drawn over the marks; the creator sets the number and
// its look.
void vsl_Object_counter_object_Create_0(CInstance* self, CInstance*) {
    using namespace game::ui::counter_object;
    CFrame frame(__func__);
    Ev e(self, nullptr);
    for (const game::Var* n : {&co_counter_val, &co_counter_alpha, &co_count00, &co_move_v, &co_counter_img})
        e[*n] = 0;
    e[bv_depth] = kCounterDepth;
}

// Rises 2 pixels a frame to 24, holds 35 frames, then fades by 5% a frame
// and goes; nothing while the game is paused.
void vsl_Object_counter_object_Step_0(CInstance* self, CInstance* other) {
    using namespace game::ui::counter_object;
    CFrame frame(__func__);
    Ev e(self, other);
    if (Truthy(e.script(vsl_Script_pause_code))) return;
    if (Lt(e[co_move_v], kCounterRise)) {
        e[co_move_v] += 2;
        return;
    }
    e[co_count00] += 1;
    if (Gt(e[co_count00], kCounterHold)) {
        e[co_counter_alpha] += 5;
        if (Ge(e[co_counter_alpha], 100)) e.call(fn_instance_destroy);
    }
}

// The whole part of the number in its look; another look keeps whatever
// font the last drawer set, and the colour and alignment are left as found.
void vsl_Object_counter_object_Draw_0(CInstance* self, CInstance* other) {
    using namespace game::ui::counter_object;
    CFrame frame(__func__);
    Ev e(self, other);
    e.call(cof_draw_set_alpha, 1 - e[co_counter_alpha] * 0.01);
    const game::Var* const fonts[] = {&co_font1, &co_font4, &co_font4a, &co_font4b};
    for (int32_t look = 0; look < 4; ++look)
        if (Eq(e[co_counter_img], look)) e.call(cof_draw_set_font, global[*fonts[look]]);
    e.call(cof_draw_text, e[bv_x], e[bv_y] - e[co_move_v],
           e.call(fn_string, e.call(cof_floor, e[co_counter_val])));
    e.call(cof_draw_set_alpha, 1);
}
