// The process-wide draw state and the colour arithmetic every drawing path
// shares. A colour is red + green * 256 + blue * 65536; a packed colour adds
// an alpha byte in bits 24-31 and is the colour word of every vertex.
//
// What must stay true: after any setter the draw alpha byte equals bits
// 24-31 of the packed draw colour; colour arithmetic is single precision;
// nothing here reports an error (inputs are clamped or wrap as documented).
// Main thread only.
#pragma once

#include <array>
#include <cstdint>

struct HSVColour {
    float hue, saturation, value; // each on a 0..255 scale; a hue of 255 is 360 degrees
};

// {blue, green, red}: the byte order the particle code keeps colours in.
struct ColourBytes {
    uint8_t blue, green, red;
};

// --- the draw state -----------------------------------------------------------
void Draw_SetColour(int32_t colour);
void Draw_SetAlpha(float alpha);
float Draw_GetAlpha();
uint32_t Draw_GetPackedColour();
int32_t Draw_GetAlphaByte();

// The text part of the draw state: the current font index and the two
// alignments. The text area owns the font object behind the index and
// registers how to drop it when the state is reset.
struct DrawTextState {
    int32_t font = -1;
    int32_t halign = 0;
    int32_t valign = 0;
    void (*destroyFontObject)() = nullptr;
};
DrawTextState& Draw_TextState();

// Resets the font, the alignments, the colour (opaque black) and the alpha
// byte (255), in that order; circle precision, flags and caches stay.
void Draw_ResetState();
// Start-up values of the process-wide draw state and its flags.
void Draw_InitState();

// Flags read by other drawing areas.
struct DrawFlags {
    bool drawEvent = true;
    bool vectorAntiAlias = false;
    float vectorAntiAliasLevel = 1.0f;
    bool cornerId = false;
};
DrawFlags& Draw_Flags();

// --- colour arithmetic -------------------------------------------------------
uint32_t Colour_WithAlphaByte(uint32_t colour, int32_t alphaByte);
uint32_t Colour_WithAlphaReal(uint32_t colour, float alpha);
int32_t Colour_AlphaToByte(float alpha);
int32_t Colour_FromBytes(int32_t r, int32_t g, int32_t b);
ColourBytes ColourBytes_Set(int32_t r, int32_t g, int32_t b);
int32_t ColourBytes_ToColour(const ColourBytes& bytes);
int32_t Colour_Merge(int32_t c1, int32_t c2, float amount);
HSVColour Colour_ToHSV(int32_t colour);
HSVColour HSV_Clamp(float h, float s, float v);
int32_t Colour_FromHSV(const HSVColour& hsv);

// Top-left, top-right, bottom-right, bottom-left packed colours of a tinted
// quad. With the corner-id flag on, the lowest bits of red and blue tell the
// corners apart (0/0, red 1, blue 1, both 1).
using QuadColours = std::array<uint32_t, 4>;
QuadColours Draw_QuadCornerColours(uint32_t colour, float alpha);
