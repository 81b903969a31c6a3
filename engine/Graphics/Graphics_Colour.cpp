// The draw state and colour arithmetic. The conversions keep the runtime's
// single-precision steps and truncations, so scripts get the same numbers
// bit for bit (a merge rounds ties to even, HSV output is not rounded).
#include "engine/Graphics/Graphics_Colour.h"

#include <algorithm>
#include <cmath>

#include <immintrin.h>

namespace {

uint32_t g_packedColour = 0xFF000000u;
// Kept beside the packed colour so that a new colour can take over the current alpha.
int32_t g_alphaByte = 255;
DrawTextState g_text;
DrawFlags g_flags;

// White quads are by far the most common request; their corner colours are
// kept for the alpha they were last asked for.
struct WhiteCornerCache {
    // The start values are what the cache would compute for white at alpha 1, so the first opaque
    // request already hits. The ids are 0xFFFEFFFE, 0xFFFEFFFF, 0xFFFFFFFE and 0xFFFFFFFF.
    float alpha = 1.0f;
    QuadColours plain{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    QuadColours ids{0xFFFFFFFFu & ~0x10001u, (0xFFFFFFFFu & ~0x10001u) | 1u, (0xFFFFFFFFu & ~0x10001u) | 0x10000u,
                    0xFFFFFFFFu};
};
WhiteCornerCache g_white;

// Bits 0 and 16 are overwritten, which shifts red and blue by at most one step. For 0xFF204060 the
// corners are 0xFF204060, 0xFF204061, 0xFF214060 and 0xFF214061.
QuadColours CornerIds(uint32_t p) {
    const uint32_t base = p & ~0x10001u;
    return {base, base | 1u, base | 0x10000u, p | 0x10001u};
}

// NaN counts as 0, so the truncation that follows is always defined.
float Clamp01(float x) {
    // The negated test matters: NaN fails every comparison, so x <= 0.0f would let it through.
    if (!(x > 0.0f)) return 0.0f;
    return x > 1.0f ? 1.0f : x;
}

} // namespace

void Draw_SetColour(int32_t colour) {
    // The top byte of the argument is dropped and the current alpha put in its place.
    g_packedColour = (static_cast<uint32_t>(colour) & 0xFFFFFFu) | (static_cast<uint32_t>(g_alphaByte) << 24);
}

// The fraction is cut off, so 0.5 is stored as 127 and Draw_GetAlpha then returns 127 / 255, about
// 0.498.
void Draw_SetAlpha(float alpha) {
    g_alphaByte = Colour_AlphaToByte(alpha);
    g_packedColour = Colour_WithAlphaByte(g_packedColour, g_alphaByte);
}

float Draw_GetAlpha() {
    return static_cast<float>(g_alphaByte) / 255.0f;
}

uint32_t Draw_GetPackedColour() {
    return g_packedColour;
}

int32_t Draw_GetAlphaByte() {
    return g_alphaByte;
}

DrawTextState& Draw_TextState() {
    return g_text;
}

DrawFlags& Draw_Flags() {
    return g_flags;
}

void Draw_ResetState() {
    // Runs while the font index still has its old value. The callback stays registered for later
    // resets.
    if (g_text.destroyFontObject != nullptr) g_text.destroyFontObject();
    g_text.font = -1;
    g_text.halign = 0;
    g_text.valign = 0;
    g_packedColour = 0xFF000000u;
    g_alphaByte = 255;
}

void Draw_InitState() {
    g_packedColour = 0xFF000000u;
    g_alphaByte = 255;
    // The other flags and the text state are left as they are.
    g_flags.drawEvent = true;
}

// Only the low 8 bits of alphaByte survive the shift: 256 becomes 0 and -1 becomes 255.
uint32_t Colour_WithAlphaByte(uint32_t colour, int32_t alphaByte) {
    return (colour & 0xFFFFFFu) | (static_cast<uint32_t>(alphaByte) << 24);
}

// Compares before converting, so huge values end at 0 or 255 without an undefined cast, and NaN,
// failing both tests, gives 0.
uint32_t Colour_WithAlphaReal(uint32_t colour, float alpha) {
    const float scaled = alpha * 255.0f;
    int32_t a = 0;
    if (scaled >= 255.0f) {
        a = 255;
    } else if (scaled > 0.0f) {
        a = static_cast<int32_t>(scaled);
    }
    return (colour & 0xFFFFFFu) | (static_cast<uint32_t>(a) << 24);
}

int32_t Colour_AlphaToByte(float alpha) {
    return static_cast<int32_t>(Clamp01(alpha) * 255.0f);
}

int32_t Colour_FromBytes(int32_t r, int32_t g, int32_t b) {
    return (r & 255) | ((g & 255) << 8) | ((b & 255) << 16);
}

ColourBytes ColourBytes_Set(int32_t r, int32_t g, int32_t b) {
    return {static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r)};
}

int32_t ColourBytes_ToColour(const ColourBytes& bytes) {
    return bytes.blue * 65536 + bytes.green * 256 + bytes.red;
}

// The amount is not clamped, and channels wrap instead of saturating: 0 and 255 at amount 2 give
// 510, kept as 254. On ties, 0 and 1 at 0.5 give 0, but 1 and 2 give 2.
int32_t Colour_Merge(int32_t c1, int32_t c2, float amount) {
    int32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const float k1 = static_cast<float>((c1 >> shift) & 255);
        const float k2 = static_cast<float>((c2 >> shift) & 255);
        const float mixed = k1 * (1.0f - amount) + k2 * amount;
        // lrint's own instruction (the current rounding, to nearest even),
        // without the library call: a particle's colour merges every step.
        const long rounded = static_cast<long>(_mm_cvtss_si64(_mm_set_ss(mixed)));
        out |= static_cast<int32_t>(static_cast<uint32_t>(rounded) & 255u) << shift;
    }
    return out;
}

// The largest channel picks the sector, red winning ties, then green. Pure green is at 120
// degrees, so its hue is 85 and the other two values 255. Greys have no delta to divide by and
// keep hue 0.
HSVColour Colour_ToHSV(int32_t colour) {
    const float r = static_cast<float>(colour & 255) / 255.0f;
    const float g = static_cast<float>((colour >> 8) & 255) / 255.0f;
    const float b = static_cast<float>((colour >> 16) & 255) / 255.0f;
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    const float delta = max - min;
    float s = 0.0f, degrees = 0.0f;
    if (max != 0.0f) {
        s = delta / max;
        if (s != 0.0f) {
            if (r == max) {
                degrees = (g - b) * 60.0f / delta;
            } else if (g == max) {
                degrees = (b - r) * 60.0f / delta + 120.0f;
            } else {
                degrees = (r - g) * 60.0f / delta + 240.0f;
            }
            // Only the red sector can go below 0: red 1, green 0, blue 0.5 gives -30, which
            // becomes 330.
            if (degrees < 0.0f) degrees += 360.0f;
        }
    }
    auto clamp255 = [](float x) { return std::max(0.0f, std::min(x, 255.0f)); };
    return {clamp255(degrees * 255.0f / 360.0f), clamp255(s * 255.0f), clamp255(max * 255.0f)};
}

HSVColour HSV_Clamp(float h, float s, float v) {
    auto clamp255 = [](float x) { return std::max(0.0f, std::min(x, 255.0f)); };
    return {clamp255(h), clamp255(s), clamp255(v)};
}

// The whole part of h / 60 picks the sector and the fraction f moves one channel within it. Hue 85
// with full saturation and value gives h 2, f 0, so green is 1 and the others 0: back to pure
// green.
int32_t Colour_FromHSV(const HSVColour& hsv) {
    float h = hsv.hue * 360.0f / 255.0f;
    // A hue of 255 is a full turn and must start again at red in sector 0.
    if (h == 360.0f) h = 0.0f;
    const float s = hsv.saturation / 255.0f;
    const float v = hsv.value / 255.0f;
    float red = v, green = v, blue = v;
    if (s != 0.0f) {
        h = h / 60.0f;
        const int i = static_cast<int>(h);
        const float f = h - static_cast<float>(i);
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - f * s);
        const float t = v * (1.0f - (1.0f - f) * s);
        switch (i) {
        case 0: red = v, green = t, blue = p; break;
        case 1: red = q, green = v, blue = p; break;
        case 2: red = p, green = v, blue = t; break;
        case 3: red = p, green = q, blue = v; break;
        case 4: red = t, green = p, blue = v; break;
        default: red = v, green = p, blue = q; break;
        }
    }
    auto channel = [](float c) { return std::max(0, std::min(static_cast<int32_t>(c * 255.0f + 0.5f), 255)); };
    return channel(red) + channel(green) * 256 + channel(blue) * 65536;
}

// White takes the cached corners unless alpha moved more than 0.0001 from the value they were
// built for; a NaN alpha fails that test and gets the cached ones.
QuadColours Draw_QuadCornerColours(uint32_t colour, float alpha) {
    if ((colour & 0xFFFFFFu) == 0xFFFFFFu) {
        if (std::fabs(alpha - g_white.alpha) > 0.0001f) {
            g_white.alpha = alpha;
            // Both sets are rebuilt together, so switching the corner-id flag needs no rebuild.
            const uint32_t p = Colour_WithAlphaReal(colour, alpha);
            g_white.plain = {p, p, p, p};
            g_white.ids = CornerIds(p);
        }
        return g_flags.cornerId ? g_white.ids : g_white.plain;
    }
    const uint32_t p = Colour_WithAlphaReal(colour, alpha);
    return g_flags.cornerId ? CornerIds(p) : QuadColours{p, p, p, p};
}
