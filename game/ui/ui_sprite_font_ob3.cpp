// ui_sprite_font_ob3, the sprite-font text whose letters come in one after
// another from left to right, dropping from above (or rising from below with
// `up_mode`), and go the same way while it fades ("poison", the dice and
// archery results). It ends in its Draw once its last letter has gone, or at
// the end of its fade, whichever comes first.
#include "engine/ScriptObjects/CInstance.h"
#include "game/ui/sprite_font_text.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::ui_sprite_font_ob3 {

// The text waits for its creator to set it.
KK_EVENT_OF(ui_sprite_font_ob3, Create_0, SpriteFontCreate(e, kRowsFont))

// Nothing to release.
extern "C" void vsl_Object_ui_sprite_font_ob3_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Converts the text once, then arrives, holds, leaves and fades.
KK_EVENT_OF(ui_sprite_font_ob3, Step_2, SpriteFontEndStep(e, kRowsFont))

// The letters in their row, dropping or rising into place.
KK_EVENT_OF(ui_sprite_font_ob3, Draw_0, SpriteFontLetters(e, kRowsFont))

// Nothing in the GUI layer.
extern "C" void vsl_Object_ui_sprite_font_ob3_Draw_74(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(ui_sprite_font_ob3, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::ui::ui_sprite_font_ob3
