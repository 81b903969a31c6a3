// ui_sprite_font_ob3, the sprite-font text whose letters come in one after
// another from left to right, dropping from above (or rising from below with
// `up_mode`), and go the same way while it fades ("poison", the dice and
// archery results). It ends in its Draw once its last letter has gone, or at
// the end of its fade, whichever comes first.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/ui/sprite_font_text.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::ui_sprite_font_ob3 {
using namespace game::scripts;

using namespace game::ui;

// The text waits for its creator to set it.
extern "C" void vsl_Object_ui_sprite_font_ob3_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    SpriteFontCreate(e, kRowsFont);
}

// Nothing to release.
extern "C" void vsl_Object_ui_sprite_font_ob3_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Converts the text once, then arrives, holds, leaves and fades.
extern "C" void vsl_Object_ui_sprite_font_ob3_Step_2(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    SpriteFontEndStep(e, kRowsFont);
}

// The letters in their row, dropping or rising into place.
extern "C" void vsl_Object_ui_sprite_font_ob3_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    SpriteFontLetters(e, kRowsFont);
}

// Nothing in the GUI layer.
extern "C" void vsl_Object_ui_sprite_font_ob3_Draw_74(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
extern "C" void vsl_Object_ui_sprite_font_ob3_PreCreate_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    game::effects::FxPreCreate(self, other);
}

} // namespace game::ui::ui_sprite_font_ob3
