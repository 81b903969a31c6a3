// ui_sprite_font_ob, the spiral sprite-font text: its letters wind in from a
// circle of radius 100 around their places, circle close to them while the
// text holds and wind out again as it leaves. Drawn with the first glyph
// sheet, white; no object of the game creates it.
#include "engine/ScriptObjects/CInstance.h"
#include "game/ui/sprite_font_text.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::ui_sprite_font_ob {

// The text waits for its creator to set it.
KK_EVENT_OF(ui_sprite_font_ob, Create_0, SpriteFontCreate(e, kSpiralFont))

// Converts the text once, then arrives, holds, leaves and fades.
KK_EVENT_OF(ui_sprite_font_ob, Step_2, SpriteFontEndStep(e, kSpiralFont))

// The letters on their spiral.
KK_EVENT_OF(ui_sprite_font_ob, Draw_0, SpriteFontLetters(e, kSpiralFont))

// Only the inherited event.
KK_EVENT_OF(ui_sprite_font_ob, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::ui::ui_sprite_font_ob
