// ui_sprite_font_ob, the spiral sprite-font text: its letters wind in from a
// circle of radius 100 around their places, circle close to them while the
// text holds and wind out again as it leaves. Drawn with the first glyph
// sheet, white; no object of the game creates it.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/ui/sprite_font_text.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::ui_sprite_font_ob {
using namespace game::scripts;

using namespace game::ui;

// The text waits for its creator to set it.
extern "C" void vsl_Object_ui_sprite_font_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    SpriteFontCreate(e, kSpiralFont);
}

// Converts the text once, then arrives, holds, leaves and fades.
extern "C" void vsl_Object_ui_sprite_font_ob_Step_2(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    SpriteFontEndStep(e, kSpiralFont);
}

// The letters on their spiral.
extern "C" void vsl_Object_ui_sprite_font_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    SpriteFontLetters(e, kSpiralFont);
}

// Only the inherited event.
extern "C" void vsl_Object_ui_sprite_font_ob_PreCreate_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    game::effects::FxPreCreate(self, other);
}

} // namespace game::ui::ui_sprite_font_ob
