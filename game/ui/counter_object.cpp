// `counter_object`: one floating number at a point of the room (damage
// dealt or taken, an item skill's value). It rises 24 pixels, holds, fades
// out and removes itself: 67 unpaused frames in all. While the game is
// paused it stands still and is still drawn.
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::counter_object {

using namespace game::scripts;

game::Var counter_alpha("counter_alpha"), count00("count00"), move_v("move_v");
// The four digit looks, by counter_img.
game::Var font1("font1"), font4("font4"), font4a("font4a"), font4b("font4b");

constexpr double kCounterDepth = -600;
constexpr double kCounterRise = 24, kCounterHold = 35;

// The inherited PreCreate and nothing more.
KK_EVENT_OF(counter_object, PreCreate_0, e.call(fn_event_inherited))

// Everything from 0, drawn over the marks; the creator sets the number and
// its look.
extern "C" void vsl_Object_counter_object_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    for (const game::Var* n : {&counter_val, &counter_alpha, &count00, &move_v, &counter_img})
        e[*n] = 0;
    e[bv_depth] = kCounterDepth;
}

// Rises 2 pixels a frame to 24, holds 35 frames, then fades by 5% a frame
// and goes; nothing while the game is paused.
extern "C" void vsl_Object_counter_object_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Truthy(e.script(vsl_Script_pause_code))) return;
    if (Lt(e[move_v], kCounterRise)) {
        e[move_v] += 2;
        return;
    }
    e[count00] += 1;
    if (Gt(e[count00], kCounterHold)) {
        e[counter_alpha] += 5;
        if (Ge(e[counter_alpha], 100)) e.call(fn_instance_destroy);
    }
}

// The whole part of the number in its look; another look keeps whatever
// font the last drawer set, and the colour and alignment are left as found.
extern "C" void vsl_Object_counter_object_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(fn_draw_set_alpha, 1 - e[counter_alpha] * 0.01);
    const game::Var* const fonts[] = {&font1, &font4, &font4a, &font4b};
    for (int32_t look = 0; look < 4; ++look)
        if (Eq(e[counter_img], look)) e.call(fn_draw_set_font, global[*fonts[look]]);
    e.call(fn_draw_text, e[bv_x], e[bv_y] - e[move_v], e.call(fn_string, e.call(fn_floor, e[counter_val])));
    e.call(fn_draw_set_alpha, 1);
}

} // namespace game::ui::counter_object
