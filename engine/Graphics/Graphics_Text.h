// Text layout and drawing: the text draw state (font, alignments), the line
// splitter (CR and LF breaks, the legacy "#" break, wrapping by width), the
// four text drawers, the string measures, the built-in default font, and
// the draw_text / string_width / draw_set_font built-ins.
//
// What must stay true: a text operation always draws with a font (the
// current one when it names a loaded font, else the default font); line
// widths come from the font's truncating sum, so alignment matches the
// drawn glyphs to the pixel; nothing here reports an error.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Graphics/Function_Graphics.h"

class CFontBX;

// The lines of one text operation: one decoded buffer (0-terminated lines
// written into it) and the start of each line.
struct TStringList {
    std::vector<uint32_t> buffer;
    std::vector<size_t> starts;
    size_t Count() const { return starts.size(); }
    const uint32_t* Line(size_t i) const { return buffer.data() + starts[i]; }
};

void Text_SetFont(int32_t font);
void Text_SetHAlign(int32_t value);
void Text_SetVAlign(int32_t value);
int32_t Text_GetFont();
int32_t Text_GetHAlign();
int32_t Text_GetVAlign();
// Font -1, alignments 0, opaque black, alpha 255 (when a running game ends).
void Text_Reset();
void Text_CreateDefaultFont();
// The font a text operation uses now.
CFontBX* Text_FontInUse();

// Splits with the font in use (wrapping measures with it). A negative wrap
// width means no wrapping.
void Text_SplitLines(const char* text, int32_t wrap, TStringList& lines);

void Text_Draw(float x, float y, const char* text, int32_t separation, int32_t wrap);
void Text_DrawColour(float x, float y, const char* text, int32_t separation, int32_t wrap, int32_t c1, int32_t c2,
                     int32_t c3, int32_t c4, float alpha);
void Text_DrawTransformed(float x, float y, const char* text, int32_t separation, int32_t wrap, float xScale,
                          float yScale, float angle);
void Text_DrawTransformedColour(float x, float y, const char* text, int32_t separation, int32_t wrap, float xScale,
                                float yScale, float angle, int32_t c1, int32_t c2, int32_t c3, int32_t c4,
                                float alpha);
int32_t Text_Width(const char* text, int32_t separation, int32_t wrap);
int32_t Text_Height(const char* text, int32_t separation, int32_t wrap);

// Direct entries for compiled game code.
void draw_set_font_direct(int32_t font);
void draw_set_halign_direct(int32_t value);

// Group "draw_get_font .. draw_text_ext_transformed_colour".
GraphicsBuiltinList Graphics_TextBuiltins();
