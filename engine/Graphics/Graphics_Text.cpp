// Text layout: choosing the font, splitting into lines, placing the lines
// by the alignment and handing each to the font's line drawers.
#include "engine/Graphics/Graphics_Text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "engine/Code/Code_Print.h"
#include "engine/Function/Function_Args.h"
#include "engine/Function/Function_UTF8.h"
#include "engine/Graphics/Font_Class.h"
#include "engine/Graphics/Font_Manager.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_TextDefaultFont.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Runner/Caption.h"
#include "engine/Support/Support_Various.h"

namespace {

// Turns text into lines of code points and draws or measures them with the font in use. The
// built-ins at the end read script arguments and call the Text_ functions; the drawing ones build
// a TextLayout, which picks the font and runs Text_SplitLines, then shift the start by the
// alignment and pass each non-empty line to the font. Font, alignment, colour and alpha live in
// the shared draw state, so they must be set before the draw call that is to use them. The
// fallback font held here is built on first need and serves whenever the chosen id has no font.
std::unique_ptr<CFontBX> g_textDefaultFont;
// A negative wrap is turned into this value, and passing the value itself takes the same path. A
// wrap of 0 is not "no wrap": it is a real width of zero.
constexpr int32_t kTextNoWrap = 10000000;

// Reached through the draw state's destroyFontObject hook. The pointer is null afterwards, so the
// next Text_FontInUse builds the font again.
void TextDestroyDefaultFont() {
    g_textDefaultFont.reset();
}

// Lines of one operation, split with the font in use.
struct TextLayout {
    // Borrowed, not owned: the layout lives for one draw call and must not outlast the font.
    CFontBX* font;
    TStringList lines;
    int32_t separation;
    // Any negative separation means the height of the font. Zero is kept as given, so all lines
    // then land on the same spot.
    TextLayout(const char* text, int32_t sep, int32_t wrap) : font(Text_FontInUse()) {
        Text_SplitLines(text, wrap, lines);
        separation = sep >= 0 ? sep : font->GetHeight();
    }
};

// The text argument of a drawing built-in: any value, printed.
struct TextPrinted {
    // Owned by this object and released in the destructor. Copying is disabled because two owners
    // would free the same block twice.
    char* block;
    explicit TextPrinted(const ScriptValue& v) : block(ScriptValue_PrintToBlock(&v, 1024)) {}
    ~TextPrinted() { CString_Free(block); }
    TextPrinted(const TextPrinted&) = delete;
    TextPrinted& operator=(const TextPrinted&) = delete;
};

} // namespace

// --- state -------------------------------------------------------------------------------

void Text_SetFont(int32_t font) {
    // An unknown id is stored as -1 rather than kept, so Text_GetFont reports -1 after a failed
    // choice.
    if (Font_Exists(font)) {
        Draw_TextState().font = font;
        return;
    }
    Text_CreateDefaultFont();
    Draw_TextState().font = -1;
}
void Text_SetHAlign(int32_t value) {
    // 0 starts the line at x, 1 centres it on x and 2 ends it at x. Any other value falls back to
    // 0, so the drawers need to test only for 1 and 2.
    Draw_TextState().halign = value == 1 || value == 2 ? value : 0;
}
void Text_SetVAlign(int32_t value) {
    // 0 puts the first line at y, 1 centres the block on y and 2 places the block above y. Other
    // values become 0.
    Draw_TextState().valign = value == 1 || value == 2 ? value : 0;
}
int32_t Text_GetFont() {
    return Draw_TextState().font;
}
int32_t Text_GetHAlign() {
    return Draw_TextState().halign;
}
int32_t Text_GetVAlign() {
    return Draw_TextState().valign;
}
// Also resets colour and alpha, not just the text settings. The default font is not built here;
// that waits for the first use.
void Text_Reset() {
    DrawTextState& s = Draw_TextState();
    s.font = -1;
    s.halign = s.valign = 0;
    Draw_SetColour(0);
    Draw_SetAlpha(1.0f);
}

void Text_CreateDefaultFont() {
    if (g_textDefaultFont) return;
    g_textDefaultFont = Text_MakeDefaultFont(Graphics_Version2Runtime());
    // Registered with each build, so whoever owns the draw state can destroy the font without
    // knowing of this file's pointer.
    Draw_TextState().destroyFontObject = TextDestroyDefaultFont;
}

// The id is looked up at every call, so a font deleted after Text_SetFont leads to the default
// font instead of a stale pointer. The stored id is left as it was.
CFontBX* Text_FontInUse() {
    if (CFontBX* f = Font_Get(Draw_TextState().font)) return f;
    Text_CreateDefaultFont();
    return g_textDefaultFont.get();
}

// --- splitting ------------------------------------------------------------------------------

void Text_SplitLines(const char* text, int32_t wrap, TStringList& out) {
    out.buffer.clear();
    out.starts.clear();
    if (text == nullptr) return;
    // The next step edits the text in place, so it must work on a copy and not on the caller's
    // string.
    std::string copy(text);
    Support_HashToNewline(copy.data());
    for (const char* p = copy.c_str(); *p != 0;) {
        const uint32_t c = UTF8_Decode(&p);
        if (c == 0) break;
        out.buffer.push_back(c);
    }
    const size_t n = out.buffer.size();
    if (n == 0) return;
    // The closing zero sits at index n. It ends the last line and gives cut(n) a valid place to
    // write.
    out.buffer.push_back(0);
    std::vector<uint32_t>& b = out.buffer;
    if (wrap < 0) wrap = kTextNoWrap;
    if (wrap == kTextNoWrap) {
        // The break character that ended the last line, or 0. For a, CR, LF, LF, b: CR ends "a",
        // the first LF is skipped as its partner, the second LF makes an empty line, and the
        // result is "a", "", "b".
        uint32_t previousBreak = 0;
        for (size_t i = 0; i < n;) {
            size_t j = i;
            while (j < n && b[j] != 13 && b[j] != 10)
                ++j;
            if (j == n) {
                out.starts.push_back(i);
                break;
            }
            const uint32_t ch = b[j];
            if (j == i && ((previousBreak == 13 && ch == 10) || (previousBreak == 10 && ch == 13))) {
                // The second half of a CR LF (or LF CR) pair. The pair is
                // used up: were the break that ended the last line kept,
                // every empty LF line after a CR LF would pair with it and
                // vanish, and blank lines be lost.
                previousBreak = 0;
                i = j + 1;
                continue;
            }
            b[j] = 0;
            out.starts.push_back(i);
            previousBreak = ch;
            i = j + 1;
        }
        return;
    }
    CFontBX* font = Text_FontInUse();
    size_t L = 0;
    // Ends the line that began at L by overwriting position p, then starts the next line after it.
    // The character at p is lost, so p must be a space, a line feed or the end of the text.
    auto cut = [&](size_t p) {
        b[p] = 0;
        out.starts.push_back(L);
        L = p + 1;
    };
    // At the end of the text or at a space: back over the spaces before it.
    auto cutBeforeSpaces = [&](size_t p) {
        while (p > L && b[p - 1] == 32)
            --p;
        // Only spaces lay between L and p, so no line is made. Moving L by one keeps the outer
        // loop advancing until the spaces are used up.
        if (p == L)
            ++L;
        else
            cut(p);
    };
    while (L < n) {
        // Spaces at the start of a line stay in it but are not counted against the wrap width.
        size_t p = L;
        while (p < n && b[p] == 32)
            ++p;
        const size_t measured = p;
        // Wider than the advances it adds up, so that long text cannot overflow the sum.
        int64_t sum = 0;
        while (p < n && b[p] != 10 && sum < wrap) {
            sum += font->GetAdvance(b[p]);
            ++p;
        }
        // The loop stops after the character that reaches or passes the limit. An exact fit is
        // kept; an overshoot is taken back. With advances of 10 and a wrap of 25, the sum reaches
        // 30 at the third character, so two remain.
        if (sum > wrap && p > measured) --p;
        // Must come before the p == L test: a blank line also has p == L, and would otherwise end
        // the whole split.
        if (p < n && b[p] == 10) {
            cut(p);
            continue;
        }
        if (p == L) break; // not one character fits: the rest is not drawn
        // The line ends exactly between words. With advances of 10 and a wrap of 25, "ab cd" stops
        // at the space, giving "ab" and then "cd".
        if (p == n || b[p] == 32) {
            cutBeforeSpaces(p);
            continue;
        }
        // The limit fell inside a word, so search back for the last space and move the whole word
        // to the next line.
        size_t k = p;
        bool found = false;
        while (k > L) {
            --k;
            if (b[k] == 32) {
                found = true;
                break;
            }
        }
        if (found && k > L) {
            cutBeforeSpaces(k);
        } else if (found) {
            ++L; // a leading space before a word that does not fit is dropped
        } else {
            // A word wider than the line stands alone; it ends at the next
            // space, or at a line feed, which breaks the line wherever it
            // stands (a text without spaces would otherwise run on past
            // its breaks, drawing them as glyphs).
            size_t q = L;
            while (q < n && b[q] != 32 && b[q] != 10)
                ++q;
            cut(q);
        }
    }
}

// --- drawing --------------------------------------------------------------------------------

void Text_Draw(float x, float y, const char* text, int32_t separation, int32_t wrap) {
    DebugOverlay_BeginTiming(0xFFFF00, "Text");
    TextLayout t(text, separation, wrap);
    const int32_t n = static_cast<int32_t>(t.lines.Count());
    // The shift uses separation times line count, halved as an integer: three lines at 15 move y
    // up by 22, not 22.5. The 64-bit product avoids overflow with a large separation.
    if (Text_GetVAlign() == 1) y -= static_cast<float>((int64_t{t.separation} * n) / 2);
    if (Text_GetVAlign() == 2) y -= static_cast<float>(int64_t{t.separation} * n);
    // Only the low 24 bits go to the font; alpha is passed separately.
    const uint32_t colour = Draw_GetPackedColour() & 0xFFFFFFu;
    const float alpha = Draw_GetAlpha();
    for (size_t i = 0; i < t.lines.Count(); ++i) {
        const uint32_t* line = t.lines.Line(i);
        // An empty line draws nothing but still moves y down below, which is how blank lines show.
        if (*line != 0) {
            int32_t offset = 0;
            if (Text_GetHAlign() == 1) offset = -(t.font->TextWidth(line) / 2);
            if (Text_GetHAlign() == 2) offset = -t.font->TextWidth(line);
            t.font->DrawLine(x + static_cast<float>(offset), y, line, static_cast<int32_t>(colour), alpha);
        }
        y += static_cast<float>(t.separation);
    }
    DebugOverlay_EndTiming();
}

// Lays out like Text_Draw, but takes its four colours and alpha from the caller and ignores those
// of the draw state. Font and alignment still come from that state.
void Text_DrawColour(float x, float y, const char* text, int32_t separation, int32_t wrap, int32_t c1, int32_t c2,
                     int32_t c3, int32_t c4, float alpha) {
    TextLayout t(text, separation, wrap);
    const int32_t n = static_cast<int32_t>(t.lines.Count());
    if (Text_GetVAlign() == 1) y -= static_cast<float>((int64_t{t.separation} * n) / 2);
    if (Text_GetVAlign() == 2) y -= static_cast<float>(int64_t{t.separation} * n);
    for (size_t i = 0; i < t.lines.Count(); ++i) {
        const uint32_t* line = t.lines.Line(i);
        if (*line != 0) {
            int32_t offset = 0;
            if (Text_GetHAlign() == 1) offset = -(t.font->TextWidth(line) / 2);
            if (Text_GetHAlign() == 2) offset = -t.font->TextWidth(line);
            t.font->DrawLineColour(x + static_cast<float>(offset), y, line, c1, c2, c3, c4, alpha);
        }
        y += static_cast<float>(t.separation);
    }
}

namespace {

// Shared by the plain and the four-colour transformed drawers. The angle is in degrees, and a
// positive one turns the text counter-clockwise on a screen whose y grows downwards.
void TextDrawTransformedAny(float x, float y, const char* text, int32_t separation, int32_t wrap, float xScale,
                            float yScale, float angle, bool gradient, const int32_t colours[4], float alpha) {
    TextLayout t(text, separation, wrap);
    const float a = angle * 3.1415927f / 180.0f;
    const float S = std::sin(a), C = std::cos(a);
    const float s = static_cast<float>(t.separation);
    // The step from one line to the next, turned with the text. With angle 90, yScale 1 and
    // separation 20 it is about (20, 0): the lines follow each other to the right.
    const float dx = S * yScale * s, dy = C * yScale * s;
    const float n = static_cast<float>(t.lines.Count());
    // Moves back along the line step, not straight up, so the block stays aligned to the given
    // point at any angle.
    if (Text_GetVAlign() == 1) x -= n * dx * 0.5f, y -= n * dy * 0.5f;
    if (Text_GetVAlign() == 2) x -= n * dx, y -= n * dy;
    const float xs = t.font->GetXScale() * xScale, ys = t.font->GetYScale() * yScale;
    const int32_t colour = static_cast<int32_t>(Draw_GetPackedColour() & 0xFFFFFFu);
    // The caller's alpha counts only with gradient; otherwise the draw state's alpha is used.
    const float drawAlpha = gradient ? alpha : Draw_GetAlpha();
    for (size_t i = 0; i < t.lines.Count(); ++i) {
        const uint32_t* line = t.lines.Line(i);
        if (*line != 0) {
            float h = 0.0f;
            // An offset along the line's own direction, which is (C, -S) on screen. At angle 90
            // with h = -50 the line starts 50 lower and runs upwards.
            if (Text_GetHAlign() == 1) h = -(static_cast<float>(t.font->TextWidth(line)) * xScale * 0.5f);
            if (Text_GetHAlign() == 2) h = -(static_cast<float>(t.font->TextWidth(line)) * xScale);
            if (gradient)
                t.font->DrawLineTransformedColour(x + h * C, y - h * S, line, xs, ys, angle, colours[0], colours[1],
                                                  colours[2], colours[3], drawAlpha);
            else
                t.font->DrawLineTransformed(x + h * C, y - h * S, line, xs, ys, angle, colour, drawAlpha);
        }
        x += dx;
        y += dy;
    }
}

} // namespace

void Text_DrawTransformed(float x, float y, const char* text, int32_t separation, int32_t wrap, float xScale,
                          float yScale, float angle) {
    DebugOverlay_BeginTiming(0xFFFF00, "Text");
    // Placeholders: with gradient false, neither these colours nor the 1.0f alpha is read.
    const int32_t none[4] = {0, 0, 0, 0};
    TextDrawTransformedAny(x, y, text, separation, wrap, xScale, yScale, angle, false, none, 1.0f);
    DebugOverlay_EndTiming();
}

void Text_DrawTransformedColour(float x, float y, const char* text, int32_t separation, int32_t wrap, float xScale,
                                float yScale, float angle, int32_t c1, int32_t c2, int32_t c3, int32_t c4,
                                float alpha) {
    const int32_t colours[4] = {c1, c2, c3, c4};
    TextDrawTransformedAny(x, y, text, separation, wrap, xScale, yScale, angle, true, colours, alpha);
}

// The width of the widest line, or 0 for no text. The separation is accepted but ignored, as it
// cannot change a width.
int32_t Text_Width(const char* text, int32_t, int32_t wrap) {
    CFontBX* font = Text_FontInUse();
    TStringList lines;
    Text_SplitLines(text, wrap, lines);
    int32_t widest = 0;
    for (size_t i = 0; i < lines.Count(); ++i)
        widest = std::max(widest, font->TextWidth(lines.Line(i)));
    return widest;
}

int32_t Text_Height(const char* text, int32_t separation, int32_t wrap) {
    CFontBX* font = Text_FontInUse();
    TStringList lines;
    Text_SplitLines(text, wrap, lines);
    // Returning here also protects the Count() - 1 below, which would go wrong with no lines.
    if (lines.Count() == 0) return 0;
    const int32_t s = separation >= 0 ? separation : font->GetHeight();
    // The first line counts with the font's height and each later one with the separation: height
    // 16, separation 20 and three lines give 16 + 40 = 56. Vertical alignment when drawing uses
    // separation times count instead, here 60.
    const int64_t h = int64_t{font->GetHeight()} + int64_t{s} * static_cast<int64_t>(lines.Count() - 1);
    // A huge separation would not fit the 32-bit result, so the height stops at the limit instead
    // of wrapping round.
    return static_cast<int32_t>(std::clamp<int64_t>(h, INT32_MIN, INT32_MAX));
}

void draw_set_font_direct(int32_t font) {
    Text_SetFont(font);
}
void draw_set_halign_direct(int32_t value) {
    Text_SetHAlign(value);
}

// --- built-ins --------------------------------------------------------------------------------

namespace {

KK_BUILTIN(F_DrawText) {
    BuiltinArgs<3> a(argc, args);
    const float x = Arg_GetFloat(a, 0), y = Arg_GetFloat(a, 1);
    TextPrinted text(a[2]);
    // The two -1 values ask for the font's height as separation and for no wrapping. The other
    // built-ins without "Ext" in their names pass the same pair.
    Text_Draw(x, y, text.block, -1, -1);
}
KK_BUILTIN(F_DrawTextExt) {
    BuiltinArgs<5> a(argc, args);
    const float x = Arg_GetFloat(a, 0), y = Arg_GetFloat(a, 1);
    const int32_t sep = Arg_GetInt32(a, 3), w = Arg_GetInt32(a, 4);
    // The printed block must live until the draw call returns; the object frees it at the end of
    // the function.
    TextPrinted text(a[2]);
    Text_Draw(x, y, text.block, sep, w);
}
KK_BUILTIN(F_DrawTextColour) {
    BuiltinArgs<8> a(argc, args);
    const float x = Arg_GetFloat(a, 0), y = Arg_GetFloat(a, 1);
    const int32_t c1 = Arg_GetInt32(a, 3), c2 = Arg_GetInt32(a, 4), c3 = Arg_GetInt32(a, 5), c4 = Arg_GetInt32(a, 6);
    const float alpha = Arg_GetFloat(a, 7);
    TextPrinted text(a[2]);
    Text_DrawColour(x, y, text.block, -1, -1, c1, c2, c3, c4, alpha);
}
KK_BUILTIN(F_DrawTextExtColour) {
    BuiltinArgs<10> a(argc, args);
    const float x = Arg_GetFloat(a, 0), y = Arg_GetFloat(a, 1);
    const int32_t sep = Arg_GetInt32(a, 3), w = Arg_GetInt32(a, 4);
    const int32_t c1 = Arg_GetInt32(a, 5), c2 = Arg_GetInt32(a, 6), c3 = Arg_GetInt32(a, 7), c4 = Arg_GetInt32(a, 8);
    const float alpha = Arg_GetFloat(a, 9);
    TextPrinted text(a[2]);
    Text_DrawColour(x, y, text.block, sep, w, c1, c2, c3, c4, alpha);
}
KK_BUILTIN(F_DrawTextTransformed) {
    BuiltinArgs<6> a(argc, args);
    const float x = Arg_GetFloat(a, 0), y = Arg_GetFloat(a, 1);
    const float xs = Arg_GetFloat(a, 3), ys = Arg_GetFloat(a, 4), angle = Arg_GetFloat(a, 5);
    TextPrinted text(a[2]);
    Text_DrawTransformed(x, y, text.block, -1, -1, xs, ys, angle);
}
KK_BUILTIN(F_DrawTextExtTransformed) {
    BuiltinArgs<8> a(argc, args);
    const float x = Arg_GetFloat(a, 0), y = Arg_GetFloat(a, 1);
    const int32_t sep = Arg_GetInt32(a, 3), w = Arg_GetInt32(a, 4);
    const float xs = Arg_GetFloat(a, 5), ys = Arg_GetFloat(a, 6), angle = Arg_GetFloat(a, 7);
    TextPrinted text(a[2]);
    Text_DrawTransformed(x, y, text.block, sep, w, xs, ys, angle);
}
KK_BUILTIN(F_DrawTextTransformedColour) {
    BuiltinArgs<11> a(argc, args);
    const float x = Arg_GetFloat(a, 0), y = Arg_GetFloat(a, 1);
    const float xs = Arg_GetFloat(a, 3), ys = Arg_GetFloat(a, 4), angle = Arg_GetFloat(a, 5);
    const int32_t c1 = Arg_GetInt32(a, 6), c2 = Arg_GetInt32(a, 7), c3 = Arg_GetInt32(a, 8), c4 = Arg_GetInt32(a, 9);
    const float alpha = Arg_GetFloat(a, 10);
    TextPrinted text(a[2]);
    Text_DrawTransformedColour(x, y, text.block, -1, -1, xs, ys, angle, c1, c2, c3, c4, alpha);
}
KK_BUILTIN(F_DrawTextExtTransformedColour) {
    BuiltinArgs<13> a(argc, args);
    const float x = Arg_GetFloat(a, 0), y = Arg_GetFloat(a, 1);
    const int32_t sep = Arg_GetInt32(a, 3), w = Arg_GetInt32(a, 4);
    const float xs = Arg_GetFloat(a, 5), ys = Arg_GetFloat(a, 6), angle = Arg_GetFloat(a, 7);
    const int32_t c1 = Arg_GetInt32(a, 8), c2 = Arg_GetInt32(a, 9), c3 = Arg_GetInt32(a, 10),
                  c4 = Arg_GetInt32(a, 11);
    const float alpha = Arg_GetFloat(a, 12);
    TextPrinted text(a[2]);
    Text_DrawTransformedColour(x, y, text.block, sep, w, xs, ys, angle, c1, c2, c3, c4, alpha);
}
KK_BUILTIN(F_StringWidth) {
    BuiltinArgs<1> a(argc, args);
    // The measuring built-ins read their text through TextArg, while the drawing ones print any
    // value first.
    const TextArg text(a, 0);
    ScriptValue_SetReal(&result, Text_Width(text, -1, -1));
}
KK_BUILTIN(F_StringWidthExt) {
    BuiltinArgs<3> a(argc, args);
    const TextArg text(a, 0);
    const int32_t sep = Arg_GetInt32(a, 1), w = Arg_GetInt32(a, 2);
    ScriptValue_SetReal(&result, Text_Width(text, sep, w));
}
KK_BUILTIN(F_StringHeight) {
    BuiltinArgs<1> a(argc, args);
    const TextArg text(a, 0);
    ScriptValue_SetReal(&result, Text_Height(text, -1, -1));
}
KK_BUILTIN(F_StringHeightExt) {
    BuiltinArgs<3> a(argc, args);
    const TextArg text(a, 0);
    const int32_t sep = Arg_GetInt32(a, 1), w = Arg_GetInt32(a, 2);
    ScriptValue_SetReal(&result, Text_Height(text, sep, w));
}
KK_BUILTIN(F_DrawSetFont) {
    BuiltinArgs<1> a(argc, args);
    Text_SetFont(Arg_GetInt32(a, 0));
}
KK_BUILTIN(F_DrawSetHAlign) {
    BuiltinArgs<1> a(argc, args);
    Text_SetHAlign(Arg_GetInt32(a, 0));
}
KK_BUILTIN(F_DrawSetVAlign) {
    BuiltinArgs<1> a(argc, args);
    Text_SetVAlign(Arg_GetInt32(a, 0));
}
KK_BUILTIN(F_DrawGetFont) {
    ScriptValue_SetReal(&result, Text_GetFont());
}
KK_BUILTIN(F_DrawGetHAlign) {
    ScriptValue_SetReal(&result, Text_GetHAlign());
}
KK_BUILTIN(F_DrawGetVAlign) {
    ScriptValue_SetReal(&result, Text_GetVAlign());
}

// The number in each row must match the BuiltinArgs size in its function, as 13 does for the
// longest. The "colour" and "color" spellings share one function, so a change to a row usually
// needs the same change in its twin.
const GraphicsBuiltin kTextBuiltins[] = {
    {"draw_get_font", F_DrawGetFont, 0},
    {"draw_get_halign", F_DrawGetHAlign, 0},
    {"draw_get_valign", F_DrawGetVAlign, 0},
    {"draw_set_font", F_DrawSetFont, 1},
    {"draw_set_halign", F_DrawSetHAlign, 1},
    {"draw_set_valign", F_DrawSetVAlign, 1},
    {"string_width", F_StringWidth, 1},
    {"string_width_ext", F_StringWidthExt, 3},
    {"string_height", F_StringHeight, 1},
    {"string_height_ext", F_StringHeightExt, 3},
    {"draw_text", F_DrawText, 3},
    {"draw_text_ext", F_DrawTextExt, 5},
    {"draw_text_colour", F_DrawTextColour, 8},
    {"draw_text_color", F_DrawTextColour, 8},
    {"draw_text_ext_colour", F_DrawTextExtColour, 10},
    {"draw_text_ext_color", F_DrawTextExtColour, 10},
    {"draw_text_transformed", F_DrawTextTransformed, 6},
    {"draw_text_ext_transformed", F_DrawTextExtTransformed, 8},
    {"draw_text_transformed_colour", F_DrawTextTransformedColour, 11},
    {"draw_text_transformed_color", F_DrawTextTransformedColour, 11},
    {"draw_text_ext_transformed_colour", F_DrawTextExtTransformedColour, 13},
    {"draw_text_ext_transformed_color", F_DrawTextExtTransformedColour, 13},
};

} // namespace

GraphicsBuiltinList Graphics_TextBuiltins() {
    return kTextBuiltins;
}
