// ui_sprite_font_ob2, the banner text ("save complete", "item_get", "level
// up", ...): its letters drop into place from the centre outwards, framed by
// a one-pixel rule across the view that grows out from the centre and opens
// a gap around the text, with a bracket at each end of the gap, four corner
// pieces and, for texts of eight letters or more, a crest. The pieces fly in
// while the text arrives and fly out before it fades.
#include <algorithm>

#include "engine/ScriptObjects/CInstance.h"
#include "game/ui/sprite_font_text.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::ui_sprite_font_ob2 {

using namespace game::scripts;
using namespace game::effects;
using namespace game::ui;

constexpr double kPieces = 344;

void Line(Ev& e, double x1, double x2, double y) {
    e.call(fn_draw_line, x1, y, x2, y);
}

// The rule (in the draw colour in force), the brackets, the crest and the
// corners, around the text at x, y.
void Decoration(Ev& e) {
    const double length = Num(e.call(fn_string_length, e[display_text]));
    if (Le(length, 0)) return;
    const double x = e[bv_x], y = e[bv_y], textAlpha = e[alpha];
    const double o = 30 + (3 * length - 78), u = y - 4, c = e[kazari_count];
    const double k = 1 - cos360(e, std::min(4 * double(e[wake_count2]), 90.0));
    if (Lt(textAlpha, 1)) {
        GaAlphaSet(e, textAlpha);
        Line(e, x - 320, x + 320, y - 1);
        GaAlphaSet(e, 1);
    } else if (Lt(k, 1)) {
        Line(e, x - 320 * k, x + 320 * k, y - 1);
    } else {
        const double g = (o + 49) * (1 - c);
        Line(e, x - 320, x - 30 - g, y - 1);
        Line(e, x + 30 + g, x + 320, y - 1);
        GaSpriteExt(e, kPieces, 2, x + 49 - g, u, 1, 1, kPuWhite, 1);
        GaSpriteExt(e, kPieces, 2, x - 49 + g, u, -1, 1, kPuWhite, 1);
    }
    if (Ge(o, 0)) {
        GaSpriteExt(e, kPieces, 3, x, u + 6 * c, 1, 1, kPuWhite, 1 - c);
        GaSpriteExt(e, kPieces, 4, x, u + 6 * c, 1, 1, e[color], 1 - c);
        GaSpriteExt(e, kPieces, 5, x, u - 6 * c, 1, 1, kPuWhite, 1 - c);
    }
    GaSpriteExt(e, kPieces, 1, x - o + 12 * c, u - 12 * c, 1, 1, kPuWhite, 1 - c);
    GaSpriteExt(e, kPieces, 1, x + o - 12 * c, u - 12 * c, -1, 1, kPuWhite, 1 - c);
    GaSpriteExt(e, kPieces, 0, x - o + 12 * c, u + 12 * c, 1, 1, kPuWhite, 1 - c);
    GaSpriteExt(e, kPieces, 0, x + o - 12 * c, u + 12 * c, -1, 1, kPuWhite, 1 - c);
}

// The text waits for its creator to set it; the pieces start away.
extern "C" void vsl_Object_ui_sprite_font_ob2_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    SpriteFontCreate(e, kBannerFont);
    e[kazari_count] = 1;
}

// Nothing to release.
extern "C" void vsl_Object_ui_sprite_font_ob2_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Converts the text once, then arrives, holds, leaves and fades, with the
// pieces' timing.
KK_EVENT_OF(ui_sprite_font_ob2, Step_2, SpriteFontEndStep(e, kBannerFont))

// The banner's pieces, then the letters.
extern "C" void vsl_Object_ui_sprite_font_ob2_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    Decoration(e);
    SpriteFontLetters(e, kBannerFont);
}

// Nothing in the GUI layer.
extern "C" void vsl_Object_ui_sprite_font_ob2_Draw_74(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(ui_sprite_font_ob2, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::ui::ui_sprite_font_ob2

namespace game::ui {

// The pieces come in while the text arrives or holds...
void BannerPiecesIn(Ev& e) {
    using namespace game::ui::ui_sprite_font_ob2;
    if (Gt(e[kazari_count], 0)) e[kazari_count] -= 0.1;
}
// ...and go over the last ten steps of its leave.
void BannerPiecesOut(Ev& e) {
    using namespace game::ui::ui_sprite_font_ob2;
    if (Lt(e[des_count], 10) && Lt(e[kazari_count], 1)) e[kazari_count] += 0.1;
}

} // namespace game::ui
