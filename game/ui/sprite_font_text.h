// The sprite-font text engine of the four text objects (`ui_sprite_font_ob`
// to `ui_sprite_font_ob4`): a short message shown in animated sprite
// letters around its place on the screen.
//
// Its creator sets `display_text` (and, as it needs, `color`, `wake_count`,
// `out_count`, `up_mode`, `not_end`, `start_y`) right after creating it. In
// its first End Step the text becomes two-digit glyph codes (characters
// outside the glyph set are dropped and the letters close up); then the
// letters arrive (`wake_count` down to -1), hold (`out_count` steps, or for
// as long as `not_end` is set), leave (`des_count` steps) and fade (`alpha`
// down to the variant's end value), and the text destroys itself. Every End
// Step it stands at its start offset from the status display's view corner
// (`gauge.xx`, `gauge.yy`), so it stays where it was put on the screen.
// Each letter is drawn twice: its base layer, then its shimmer layer in
// `color`, whose alpha runs in a wave across the letters.
//
// The four objects differ only by the parameters of SpriteFontKind: their
// glyph set and sheet, their Create values, their letter motion, the end of
// their fade, and the banner (ui_sprite_font_ob2) and surface mask
// (ui_sprite_font_ob4) hooks that their own files add.
//
// Must stay true: the statements keep the order of the objects' own events;
// the text needs a `gauge` instance for its whole life.
#pragma once

#include "game/ui/popup_common.h"

namespace game::ui {

using namespace game::scripts;

enum class SpriteFontMotion { Spiral, FromCentre, Rows, Masked };

struct SpriteFontKind {
    const char* font; // the glyph set, in the sheet's frame order
    double sprite;    // the glyph sheet
    double setSize;   // the base layer of code c is frame c + setSize
    SpriteFontMotion motion;
    double outCount;  // hold length
    double desCount;  // leave length
    double wakeSpeed; // growth of the entry clock `wake_count2`; 0: no clock, no colour
    bool hasUpMode;   // `up_mode` kept
    bool hasNotEnd;   // `not_end` kept and honoured
    double endAlpha;  // the text ends once `alpha` is at or below this
    // Hooks of the banner and the mask, each on the text's own instance:
    // while it arrives or holds, while it leaves (before `des_count` counts
    // down), in a fade step around the drop of `alpha`, after the entry clock.
    void (*whileShown)(Ev& e) = nullptr;
    void (*whileLeaving)(Ev& e) = nullptr;
    void (*beforeFade)(Ev& e) = nullptr;
    void (*afterFade)(Ev& e) = nullptr;
    void (*afterClock)(Ev& e) = nullptr;
};

// The four objects' kinds, one table (sprite_font_text.cpp).
extern const SpriteFontKind kSpiralFont, kBannerFont, kRowsFont, kMaskedFont;
// The banner's pieces: in while the text arrives or holds, out over the
// last ten steps of its leave (ui_sprite_font_ob2.cpp).
void BannerPiecesIn(Ev& e);
void BannerPiecesOut(Ev& e);
// The mask's melt and its sound (ui_sprite_font_ob4.cpp).
void MaskMeltStart(Ev& e);
void MaskMeltOn(Ev& e);
void MaskSound(Ev& e);

// Create: the variables with the kind's values; the start offset from the
// creation place and the current view corner.
void SpriteFontCreate(Ev& e, const SpriteFontKind& kind);
// End Step: the glyph conversion, the life cycle, the pinning to the view
// corner and the entry clock.
void SpriteFontEndStep(Ev& e, const SpriteFontKind& kind);
// Draw: the letters at their places (Masked: relative to the centre of
// the text surface, at alpha 1).
void SpriteFontLetters(Ev& e, const SpriteFontKind& kind);
// The number of letters of the converted text.
double SpriteFontLetterCount(Ev& e);
// The glyph code of letter i of the converted text.
double SpriteFontCode(Ev& e, double i);

} // namespace game::ui
