// The placeholder art's canvas and pixel fonts (see ArtCanvas.h).
#include "tools/gamedata/ArtCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kkgame::art {

namespace {

// The Plain font: rows of four columns ('#' ink; M and W take the fifth,
// the cell's gap, as they cannot be drawn in four), top row first; rows 7
// and 8 hold descenders. The cap height is 7 rows.
struct PlainGlyph {
    // The decoded character, compared directly with the values Codes returns.
    uint32_t code;
    // Rows left out at the end of an entry are null pointers, which GlyphRows turns into blank
    // rows. 'A' gives seven rows, so its two descender rows come out as 0; '\'' gives three and
    // the other six are 0.
    const char* rows[9];
};
// GlyphRows searches this from the top and stops at the first match, so the order has no meaning
// and a second entry for the same character would not be reached. The space has its own entry,
// which makes it a known glyph with no ink rather than an unknown one.
constexpr PlainGlyph kPlain[] = {
    {'0', {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."}},
    {'1', {"..#.", ".##.", "..#.", "..#.", "..#.", "..#.", ".###"}},
    {'2', {".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"}},
    {'3', {"###.", "...#", "...#", ".##.", "...#", "...#", "###."}},
    {'4', {"..#.", ".##.", "#.#.", "#.#.", "####", "..#.", "..#."}},
    {'5', {"####", "#...", "###.", "...#", "...#", "#..#", ".##."}},
    {'6', {".##.", "#...", "#...", "###.", "#..#", "#..#", ".##."}},
    {'7', {"####", "...#", "..#.", "..#.", ".#..", ".#..", ".#.."}},
    {'8', {".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."}},
    {'9', {".##.", "#..#", "#..#", ".###", "...#", "...#", ".##."}},
    {'A', {".##.", "#..#", "#..#", "####", "#..#", "#..#", "#..#"}},
    {'B', {"###.", "#..#", "#..#", "###.", "#..#", "#..#", "###."}},
    {'C', {".##.", "#..#", "#...", "#...", "#...", "#..#", ".##."}},
    {'D', {"###.", "#..#", "#..#", "#..#", "#..#", "#..#", "###."}},
    {'E', {"####", "#...", "#...", "###.", "#...", "#...", "####"}},
    {'F', {"####", "#...", "#...", "###.", "#...", "#...", "#..."}},
    {'G', {".##.", "#..#", "#...", "#.##", "#..#", "#..#", ".###"}},
    {'H', {"#..#", "#..#", "#..#", "####", "#..#", "#..#", "#..#"}},
    {'I', {"###.", ".#..", ".#..", ".#..", ".#..", ".#..", "###."}},
    {'J', {"...#", "...#", "...#", "...#", "#..#", "#..#", ".##."}},
    {'K', {"#..#", "#.#.", "##..", "#...", "##..", "#.#.", "#..#"}},
    {'L', {"#...", "#...", "#...", "#...", "#...", "#...", "####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#..#", "##.#", "##.#", "#.##", "#.##", "#..#", "#..#"}},
    {'O', {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."}},
    {'P', {"###.", "#..#", "#..#", "###.", "#...", "#...", "#..."}},
    {'Q', {".##.", "#..#", "#..#", "#..#", "#.#.", "#..#", ".#.#"}},
    {'R', {"###.", "#..#", "#..#", "###.", "#.#.", "#..#", "#..#"}},
    {'S', {".###", "#...", "#...", ".##.", "...#", "...#", "###."}},
    {'T', {"###.", ".#..", ".#..", ".#..", ".#..", ".#..", ".#.."}},
    {'U', {"#..#", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."}},
    {'V', {"#..#", "#..#", "#..#", "#..#", "#..#", ".##.", ".##."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#..#", "#..#", ".##.", ".##.", ".##.", "#..#", "#..#"}},
    {'Y', {"#.#.", "#.#.", "#.#.", ".#..", ".#..", ".#..", ".#.."}},
    {'Z', {"####", "...#", "..#.", ".#..", "#...", "#...", "####"}},
    {'a', {"....", "....", ".##.", "...#", ".###", "#..#", ".###"}},
    {'b', {"#...", "#...", "###.", "#..#", "#..#", "#..#", "###."}},
    {'c', {"....", "....", ".##.", "#...", "#...", "#...", ".##."}},
    {'d', {"...#", "...#", ".###", "#..#", "#..#", "#..#", ".###"}},
    {'e', {"....", "....", ".##.", "#..#", "####", "#...", ".##."}},
    {'f', {"..#.", ".#.#", ".#..", "###.", ".#..", ".#..", ".#.."}},
    {'g', {"....", "....", ".###", "#..#", "#..#", ".###", "...#", "...#", ".##."}},
    {'h', {"#...", "#...", "###.", "#..#", "#..#", "#..#", "#..#"}},
    {'i', {".#..", "....", "##..", ".#..", ".#..", ".#..", "###."}},
    {'j', {"..#.", "....", ".##.", "..#.", "..#.", "..#.", "..#.", "..#.", "##.."}},
    {'k', {"#...", "#...", "#..#", "#.#.", "##..", "#.#.", "#..#"}},
    {'l', {"##..", ".#..", ".#..", ".#..", ".#..", ".#..", "###."}},
    {'m', {".....", ".....", "####.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
    {'n', {"....", "....", "###.", "#..#", "#..#", "#..#", "#..#"}},
    {'o', {"....", "....", ".##.", "#..#", "#..#", "#..#", ".##."}},
    {'p', {"....", "....", "###.", "#..#", "#..#", "###.", "#...", "#...", "#..."}},
    {'q', {"....", "....", ".###", "#..#", "#..#", ".###", "...#", "...#", "...#"}},
    {'r', {"....", "....", "#.##", "##..", "#...", "#...", "#..."}},
    {'s', {"....", "....", ".###", "#...", ".##.", "...#", "###."}},
    {'t', {".#..", ".#..", "###.", ".#..", ".#..", ".#..", "..##"}},
    {'u', {"....", "....", "#..#", "#..#", "#..#", "#..#", ".###"}},
    {'v', {"....", "....", "#..#", "#..#", "#..#", ".##.", ".##."}},
    {'w', {".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."}},
    {'x', {"....", "....", "#..#", ".##.", ".##.", ".##.", "#..#"}},
    {'y', {"....", "....", "#..#", "#..#", "#..#", ".###", "...#", "...#", ".##."}},
    {'z', {"....", "....", "####", "..#.", ".#..", "#...", "####"}},
    {'.', {"....", "....", "....", "....", "....", "....", ".#.."}},
    {',', {"....", "....", "....", "....", "....", ".#..", ".#..", "#..."}},
    {'\'', {".#..", ".#..", "...."}},
    {'"', {"#.#.", "#.#.", "...."}},
    {'/', {"...#", "...#", "..#.", "..#.", ".#..", ".#..", "#..."}},
    {'\\', {"#...", "#...", ".#..", ".#..", "..#.", "..#.", "...#"}},
    {'=', {"....", "....", "####", "....", "####", "....", "...."}},
    {'_', {"....", "....", "....", "....", "....", "....", "....", "####"}},
    {'|', {".#..", ".#..", ".#..", ".#..", ".#..", ".#..", ".#.."}},
    {'%', {"#..#", "...#", "..#.", ".#..", "#...", "#..#", "...."}},
    {'!', {".#..", ".#..", ".#..", ".#..", ".#..", "....", ".#.."}},
    {'#', {".#.#", "####", ".#.#", ".#.#", "####", ".#.#", "...."}},
    {'?', {".##.", "#..#", "...#", "..#.", ".#..", "....", ".#.."}},
    {'&', {".#..", "#.#.", "#.#.", ".#..", "#.##", "#.#.", ".#.#"}},
    {'[', {"##..", "#...", "#...", "#...", "#...", "#...", "##.."}},
    {']', {"##..", ".#..", ".#..", ".#..", ".#..", ".#..", "##.."}},
    {'{', {"..#.", ".#..", ".#..", "#...", ".#..", ".#..", "..#."}},
    {'}', {".#..", "..#.", "..#.", "...#", "..#.", "..#.", ".#.."}},
    {'(', {"..#.", ".#..", "#...", "#...", "#...", ".#..", "..#."}},
    {')', {".#..", "..#.", "...#", "...#", "...#", "..#.", ".#.."}},
    {'*', {"....", "#..#", ".##.", "####", ".##.", "#..#", "...."}},
    {'~', {"....", "....", ".#.#", "#.#.", "....", "....", "...."}},
    {'-', {"....", "....", "....", "####", "....", "....", "...."}},
    {'+', {"....", ".#..", ".#..", "###.", ".#..", ".#..", "...."}},
    {':', {"....", ".#..", "....", "....", "....", ".#..", "...."}},
    {';', {"....", ".#..", "....", "....", ".#..", ".#..", "#..."}},
    {'@', {".##.", "#..#", "#.##", "#.##", "#.#.", "#...", ".##."}},
    {'^', {".#..", "#.#.", "...."}},
    {'<', {"...#", "..#.", ".#..", "#...", ".#..", "..#.", "...#"}},
    {'>', {"#...", ".#..", "..#.", "...#", "..#.", ".#..", "#..."}},
    {' ', {"...."}},
};

// The Small font: rows of three columns, five rows.
struct SmallGlyph {
    char code;
    // Unlike the Plain rows, all five must be given with three columns each: GlyphRows reads them
    // with neither a null test nor an end-of-string test.
    const char* rows[5];
};
// There are no small letters here, because GlyphRows maps them to capitals before it searches. A
// character in neither form, such as '(', has no Small glyph.
constexpr SmallGlyph kSmall[] = {
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"##.", "..#", ".#.", "#..", "###"}}, {'3', {"##.", "..#", ".#.", "..#", "##."}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "##.", "..#", "##."}},
    {'6', {".##", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "##."}},
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}}, {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "##.", "#..", "###"}}, {'F', {"###", "#..", "##.", "#..", "#.."}},
    {'G', {".##", "#..", "#.#", "#.#", ".##"}}, {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}}, {'J', {"..#", "..#", "..#", "#.#", ".#."}},
    {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}}, {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'M', {"#.#", "###", "###", "#.#", "#.#"}}, {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}},
    {'O', {".#.", "#.#", "#.#", "#.#", ".#."}}, {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'Q', {".#.", "#.#", "#.#", "##.", ".##"}}, {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}}, {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}}, {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
    {'W', {"#.#", "#.#", "###", "###", "#.#"}}, {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}}, {'Z', {"###", "..#", ".#.", "#..", "###"}},
    {'.', {"...", "...", "...", "...", ".#."}}, {',', {"...", "...", "...", ".#.", "#.."}},
    {'/', {"..#", "..#", ".#.", "#..", "#.."}}, {'#', {"#.#", "###", "#.#", "###", "#.#"}},
    {'-', {"...", "...", "###", "...", "..."}}, {'^', {".#.", "#.#", "...", "...", "..."}},
    {';', {"...", ".#.", "...", ".#.", "#.."}}, {':', {"...", ".#.", "...", ".#.", "..."}},
    {'[', {"##.", "#..", "#..", "#..", "##."}}, {']', {".##", "..#", "..#", "..#", ".##"}},
    {'@', {"###", "#.#", "###", "#..", ".##"}}, {'*', {"#.#", ".#.", "###", ".#.", "#.#"}},
    {'+', {"...", ".#.", "###", ".#.", "..."}}, {'=', {"...", "###", "...", "###", "..."}},
    {'!', {".#.", ".#.", ".#.", "...", ".#."}}, {'?', {"##.", "..#", ".#.", "...", ".#."}},
    {' ', {"...", "...", "...", "...", "..."}},
};

// The characters of a UTF-8 text.
std::vector<uint32_t> Codes(const std::string& text) {
    // Text draws one cell for each entry and TextWidth counts the entries, so both must go through
    // this function for the measured and drawn widths to agree.
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const uint8_t b = static_cast<uint8_t>(text[i]);
        // The lead byte gives the length of the sequence. A stray continuation byte (0x80 to 0xBF)
        // falls through to 1 and becomes a character of its own, so the loop moves on whatever the
        // input.
        const size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For the bytes C3 A9 this gives 3, and the next step makes 3 << 6 | 0x29 =
        // 0xE9.
        uint32_t c = n == 1 ? b : b & (0x3Fu >> (n - 1));
        // The second test stops at the end of the text, so a sequence cut short there yields a
        // character from the bytes that are present instead of reading past the string.
        for (size_t k = 1; k < n && i + k < text.size(); ++k)
            c = c << 6 | (static_cast<uint8_t>(text[i + k]) & 0x3Fu);
        out.push_back(c);
        i += n;
    }
    return out;
}

double Clamp01(double v) {
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

} // namespace

// Blends two 0xRRGGBB colours channel by channel, from a at t = 0 to b at t = 1. Clamping t keeps
// each channel within 0 to 255, so a rounded value cannot spill into its neighbour when the three
// are joined. Halfway from black to white is 127.5 per channel, which rounds to 0x80. Bits above
// the low 24 are dropped.
uint32_t Mix(uint32_t a, uint32_t b, double t) {
    t = Clamp01(t);
    const auto ch = [&](int s) {
        const double x = ((a >> s) & 0xFF) * (1 - t) + ((b >> s) & 0xFF) * t;
        return static_cast<uint32_t>(std::lround(x)) << s;
    };
    return ch(16) | ch(8) | ch(0);
}

// A factor of 1 leaves the colour as it is. Below 1 it goes towards black, reached at 0; above 1
// it goes towards white, reached at 2, so 1.5 is halfway to white. Factors outside 0 to 2 act as
// the nearer end, through the clamp in Mix.
uint32_t Shade(uint32_t rgb, double factor) {
    return factor >= 1 ? Mix(rgb, 0xFFFFFF, factor - 1) : Mix(0x000000, rgb, factor);
}

// Hue is in degrees and may be any finite angle; saturation and value run from 0 to 1. The result
// is 0xRRGGBB. Hue 60 with both others at 1 gives i = 1 and f = 0, so q is 1 and p is 0, and the
// colour is 0xFFFF00.
uint32_t Hsv(double hue, double saturation, double value) {
    // fmod keeps the sign of its first argument, so 360 is added and the remainder taken again to
    // bring negative hues into range: -30 becomes 330, then 5.5. The result stays below 6, so i is
    // a sector from 0 to 5.
    hue = std::fmod(std::fmod(hue, 360) + 360, 360) / 60;
    const int32_t i = static_cast<int32_t>(hue);
    const double f = hue - i, p = value * (1 - saturation), q = value * (1 - saturation * f),
                 t = value * (1 - saturation * (1 - f));
    // These starting values are those of sector 0, which is why the switch has no case for it.
    double r = value, g = t, b = p;
    switch (i) {
        case 1: r = q, g = value, b = p; break;
        case 2: r = p, g = value, b = t; break;
        case 3: r = p, g = q, b = value; break;
        case 4: r = t, g = p, b = value; break;
        case 5: r = value, g = p, b = q; break;
        default: break;
    }
    const auto ch = [](double v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255)); };
    return ch(r) << 16 | ch(g) << 8 | ch(b);
}

// The advance from one character to the next at scale 1: three columns of ink plus a gap for
// Small, four plus a gap for Plain.
int32_t CellWidth(PixelFont font) {
    return font == PixelFont::Small ? 4 : 5;
}

// Counts the rows GlyphRows returns. For Plain that includes the two descender rows; Small has no
// such rows.
int32_t CellHeight(PixelFont font) {
    return font == PixelFont::Small ? 5 : 9;
}

// Turns a glyph's drawing into one bit mask per row, with the leftmost column in the highest bit:
// bit 2 for Small's three columns, bit 4 for Plain's five. The top row of 'M' in Small, "#.#", is
// 5, and the second row of 'M' in Plain, "##.##", is 27. Text relies on this layout. For an
// unknown character the result is false and rows is left empty, whatever it held before.
bool GlyphRows(PixelFont font, uint32_t code, std::vector<uint8_t>& rows) {
    rows.clear();
    if (font == PixelFont::Small) {
        // The Small font has capitals only: a small letter takes its capital.
        if (code >= 'a' && code <= 'z') code -= 32;
        for (const SmallGlyph& g : kSmall)
            if (static_cast<uint32_t>(static_cast<uint8_t>(g.code)) == code) {
                for (const char* row : g.rows) {
                    uint8_t bits = 0;
                    for (int32_t c = 0; c < 3; ++c)
                        if (row[c] == '#') bits |= static_cast<uint8_t>(4 >> c);
                    rows.push_back(bits);
                }
                return true;
            }
        return false;
    }
    for (const PlainGlyph& g : kPlain)
        if (g.code == code) {
            // This yields nine entries for each Plain glyph. The column loop also ends at the
            // string's terminator, since most rows are four characters long and the fifth bit then
            // stays 0.
            for (const char* row : g.rows) {
                uint8_t bits = 0;
                if (row != nullptr)
                    for (int32_t c = 0; c < 5 && row[c] != 0; ++c)
                        if (row[c] == '#') bits |= static_cast<uint8_t>(16 >> c);
                rows.push_back(bits);
            }
            return true;
        }
    return false;
}

// The gap after the last character is not counted, hence the -1 before scaling: two Plain
// characters at scale 2 take (2 * 5 - 1) * 2 = 18 pixels. Empty text is handled apart, as the
// formula would give a negative width. Characters without a glyph count too, because Text advances
// over them.
int32_t TextWidth(PixelFont font, const std::string& text, int32_t scale) {
    const size_t n = Codes(text).size();
    return n == 0 ? 0 : (static_cast<int32_t>(n) * CellWidth(font) - 1) * scale;
}

// The result addresses the same pixels with the same stride, so drawing in it changes this canvas,
// and its own coordinates start at 0, 0. The pixels must outlive it.
Canvas Canvas::Part(int32_t x, int32_t y, int32_t w, int32_t h) const {
    // The corner is clamped before the size: the limits m_w - x and m_h - y are then not negative,
    // which std::clamp needs. A corner at or past the right or bottom edge gives an empty part, in
    // which the drawing calls do nothing.
    x = std::clamp(x, 0, m_w), y = std::clamp(y, 0, m_h);
    w = std::clamp(w, 0, m_w - x), h = std::clamp(h, 0, m_h - y);
    return Canvas(m_px + static_cast<std::ptrdiff_t>(y) * m_stride + static_cast<std::ptrdiff_t>(x) * 4,
                  m_stride, w, h);
}

// Replaces the pixel without blending, so an alpha of 0 really clears it, whereas Put ignores such
// a call. Bytes are stored in the order red, green, blue, alpha, with the colour not multiplied by
// the alpha. Positions outside the canvas are ignored.
void Canvas::Set(int32_t x, int32_t y, uint32_t rgb, uint8_t alpha) {
    if (x < 0 || y < 0 || x >= m_w || y >= m_h) return;
    uint8_t* p = m_px + static_cast<std::ptrdiff_t>(y) * m_stride + static_cast<std::ptrdiff_t>(x) * 4;
    p[0] = static_cast<uint8_t>(rgb >> 16);
    p[1] = static_cast<uint8_t>(rgb >> 8);
    p[2] = static_cast<uint8_t>(rgb);
    p[3] = alpha;
}

// Outside the canvas the answer is 0, the same as for a clear pixel, so callers can probe
// neighbours without checking the edges.
uint8_t Canvas::AlphaAt(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= m_w || y >= m_h) return 0;
    return m_px[static_cast<std::ptrdiff_t>(y) * m_stride + static_cast<std::ptrdiff_t>(x) * 4 + 3];
}

void Canvas::Put(int32_t x, int32_t y, uint32_t rgb, uint8_t alpha) {
    if (x < 0 || y < 0 || x >= m_w || y >= m_h || alpha == 0) return;
    uint8_t* p = m_px + static_cast<std::ptrdiff_t>(y) * m_stride + static_cast<std::ptrdiff_t>(x) * 4;
    // In both cases the formula below would give the same bytes, as nothing of the old pixel would
    // count; this only spares the divisions.
    if (alpha == 255 || p[3] == 0) {
        p[0] = static_cast<uint8_t>(rgb >> 16);
        p[1] = static_cast<uint8_t>(rgb >> 8);
        p[2] = static_cast<uint8_t>(rgb);
        p[3] = alpha;
        return;
    }
    // Source over: the colour weighted by the alphas, the coverage summed.
    const uint32_t a = alpha, b = p[3] * (255 - a) / 255, out = a + b;
    const uint8_t src[3] = {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                            static_cast<uint8_t>(rgb)};
    for (int32_t c = 0; c < 3; ++c)
        p[c] = static_cast<uint8_t>((src[c] * a + p[c] * b) / out);
    p[3] = static_cast<uint8_t>(out);
}

// Draws the pixels from x0 up to but not including x1 on one row, blending as Put does. The filled
// shapes end here, so any change to the blending has to be made in both places to keep them alike.
void Canvas::Span(int32_t x0, int32_t x1, int32_t y, uint32_t rgb, uint8_t alpha) {
    if (y < 0 || y >= m_h || alpha == 0) return;
    // Clipping once here lets the loops below run without a bounds test per pixel. An empty or
    // reversed span returns before the pointer is formed.
    x0 = std::max(x0, 0), x1 = std::min(x1, m_w);
    if (x0 >= x1) return;
    uint8_t* p = m_px + static_cast<std::ptrdiff_t>(y) * m_stride + static_cast<std::ptrdiff_t>(x0) * 4;
    const uint8_t r = static_cast<uint8_t>(rgb >> 16), g = static_cast<uint8_t>(rgb >> 8), b = static_cast<uint8_t>(rgb);
    if (alpha == 255) {
        for (int32_t x = x0; x < x1; ++x, p += 4)
            p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
        return;
    }
    for (int32_t x = x0; x < x1; ++x, p += 4) {
        if (p[3] == 0) {
            p[0] = r, p[1] = g, p[2] = b, p[3] = alpha;
            continue;
        }
        const uint32_t a = alpha, under = p[3] * (255 - a) / 255, out = a + under;
        p[0] = static_cast<uint8_t>((r * a + p[0] * under) / out);
        p[1] = static_cast<uint8_t>((g * a + p[1] * under) / out);
        p[2] = static_cast<uint8_t>((b * a + p[2] * under) / out);
        p[3] = static_cast<uint8_t>(out);
    }
}

// The right and bottom edges are exclusive, so neighbouring rectangles that share an edge value
// neither overlap nor leave a gap. Rows are clipped here and columns in Span.
void Canvas::Fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t rgb, uint8_t alpha) {
    for (int32_t y = std::max(y0, 0); y < std::min(y1, m_h); ++y)
        Span(x0, x1, y, rgb, alpha);
}

// The frame lies inside the rectangle. The two sides leave out the rows of the top and bottom
// bars, as a translucent colour would otherwise be blended twice at the corners. For 0, 0, 10, 10
// and thickness 2, the bars take rows 0-1 and 8-9 and the sides rows 2-7. This holds while the box
// measures at least twice the thickness each way.
void Canvas::Box(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t rgb, int32_t thickness, uint8_t alpha) {
    Fill(x0, y0, x1, y0 + thickness, rgb, alpha);
    Fill(x0, y1 - thickness, x1, y1, rgb, alpha);
    Fill(x0, y0 + thickness, x0 + thickness, y1 - thickness, rgb, alpha);
    Fill(x1 - thickness, y0 + thickness, x1, y1 - thickness, rgb, alpha);
}

// The corners are cut along a straight diagonal, not an arc: with r = 3 the first rows are
// shortened by 3, 2, 1 and then 0 pixels at each end, and the last rows mirror them.
void Canvas::RoundFill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t r, uint32_t rgb, uint8_t alpha) {
    for (int32_t y = std::max(y0, 0); y < std::min(y1, m_h); ++y) {
        // Distances are taken from the unclipped y0 and y1, so a shape partly off the canvas keeps
        // its corners where they belong.
        const int32_t fromTop = y - y0, fromBottom = y1 - 1 - y, edge = std::min(fromTop, fromBottom);
        const int32_t cut = edge < r ? r - edge : 0;
        Span(x0 + cut, x1 - cut, y, rgb, alpha);
    }
}

void Canvas::Gradient(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t top, uint32_t bottom,
                      uint8_t alpha) {
    // The divisor is the distance between the first and last rows, so the last row gets exactly
    // the bottom colour: over five rows h is 4 and the third row is the even mix. The minimum of 1
    // avoids a division by zero for a single row, which takes the top colour.
    const int32_t h = std::max(1, y1 - y0 - 1);
    for (int32_t y = std::max(y0, 0); y < std::min(y1, m_h); ++y)
        Fill(x0, y, x1, y + 1, Mix(top, bottom, static_cast<double>(y - y0) / h), alpha);
}

void Canvas::Ellipse(double cx, double cy, double rx, double ry, uint32_t rgb, uint8_t alpha) {
    if (rx <= 0 || ry <= 0) return;
    const int32_t ya = std::max(0, static_cast<int32_t>(std::floor(cy - ry))),
                  yb = std::min(m_h - 1, static_cast<int32_t>(std::ceil(cy + ry)));
    for (int32_t y = ya; y <= yb; ++y) {
        // Rows are sampled at their centres, hence the 0.5. Rows whose centre lies outside the
        // ellipse are skipped, which also keeps the square root's argument from going negative.
        // With centre 5, 5 and radii 2, row 3 has dy = -0.75 and half about 1.32, so it covers
        // pixels 4 and 5.
        const double dy = (y + 0.5 - cy) / ry;
        if (dy * dy > 1) continue;
        const double half = rx * std::sqrt(1 - dy * dy);
        Span(static_cast<int32_t>(std::lround(cx - half)), static_cast<int32_t>(std::lround(cx + half)), y, rgb,
             alpha);
    }
}

void Canvas::Ring(double cx, double cy, double r, double thickness, uint32_t rgb, uint8_t alpha) {
    // The band runs inwards from r. A thickness of r or more makes the inner radius 0, and the
    // ring becomes a full disc.
    const double inner = std::max(0.0, r - thickness);
    const int32_t ya = std::max(0, static_cast<int32_t>(std::floor(cy - r))),
                  yb = std::min(m_h - 1, static_cast<int32_t>(std::ceil(cy + r)));
    const int32_t xa = std::max(0, static_cast<int32_t>(std::floor(cx - r))),
                  xb = std::min(m_w - 1, static_cast<int32_t>(std::ceil(cx + r)));
    for (int32_t y = ya; y <= yb; ++y)
        for (int32_t x = xa; x <= xb; ++x) {
            // Squared distances from the pixel's centre are enough for both tests, so no root is
            // needed. Each pixel is visited once, so a translucent ring comes out even.
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = dx * dx + dy * dy;
            if (d <= r * r && d >= inner * inner) Put(x, y, rgb, alpha);
        }
}

void Canvas::Line(double x0, double y0, double x1, double y1, double thickness, uint32_t rgb, uint8_t alpha) {
    const double dx = x1 - x0, dy = y1 - y0, length = std::sqrt(dx * dx + dy * dy);
    // A line with no length has no direction, and the normal below would divide by almost zero; it
    // is passed to Disc with half the thickness as the radius.
    if (length < 1e-9) {
        Disc(x0, y0, thickness / 2, rgb, alpha);
        return;
    }
    // The normal, scaled to half the thickness, moves both ends sideways to form a four-cornered
    // polygon whose ends are cut square at the given points. From 0, 5 to 10, 5 with thickness 2
    // the offset is 0, 1, and the shape spans y from 4 to 6.
    const double nx = -dy / length * thickness / 2, ny = dx / length * thickness / 2;
    Polygon({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, rgb, alpha);
}

// Fills by the even-odd rule, so where the outline overlaps itself twice the area stays open. The
// last point is joined to the first and need not be repeated; fewer than three points draw
// nothing.
void Canvas::Polygon(const std::vector<std::pair<double, double>>& points, uint32_t rgb, uint8_t alpha) {
    if (points.size() < 3) return;
    double top = points[0].second, bottom = top;
    for (const auto& p : points)
        top = std::min(top, p.second), bottom = std::max(bottom, p.second);
    const int32_t ya = std::max(0, static_cast<int32_t>(std::floor(top))),
                  yb = std::min(m_h - 1, static_cast<int32_t>(std::ceil(bottom)));
    std::vector<double> crossings;
    for (int32_t y = ya; y <= yb; ++y) {
        const double sy = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const auto& a = points[i];
            const auto& b = points[(i + 1) % points.size()];
            // One end counts as on the line and the other must be strictly past it. A corner
            // exactly on the line is thus counted once when the outline passes through it, and
            // twice or not at all when it turns back there, so the crossings stay even in number.
            // Level edges never match, so the division cannot be by zero.
            if ((a.second <= sy && b.second > sy) || (b.second <= sy && a.second > sy))
                crossings.push_back(a.first + (sy - a.second) / (b.second - a.second) * (b.first - a.first));
        }
        // The pairs below are inside spans only when the crossings run from left to right, and the
        // edges are met in outline order.
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
            Span(static_cast<int32_t>(std::lround(crossings[i])), static_cast<int32_t>(std::lround(crossings[i + 1])),
                 y, rgb, alpha);
    }
}

void Canvas::Outline(uint32_t rgb) {
    // The opaque pixels marked first (a border of clear ones round them),
    // so the rim does not grow into itself.
    const int32_t w = m_w + 2;
    std::vector<uint8_t> solid(static_cast<size_t>(w) * static_cast<size_t>(m_h + 2), 0);
    for (int32_t y = 0; y < m_h; ++y) {
        const uint8_t* p = m_px + static_cast<std::ptrdiff_t>(y) * m_stride + 3;
        uint8_t* q = &solid[static_cast<size_t>(y + 1) * static_cast<size_t>(w) + 1];
        for (int32_t x = 0; x < m_w; ++x, p += 4)
            q[x] = *p >= 128;
    }
    // Pixels below half alpha that touch a marked one from the side, above or below are
    // overwritten with the opaque rim colour, even if they held a faint colour. Diagonal contact
    // does not count. Where the shape meets the canvas edge there is no room for a rim.
    for (int32_t y = 0; y < m_h; ++y) {
        const uint8_t* q = &solid[static_cast<size_t>(y + 1) * static_cast<size_t>(w) + 1];
        for (int32_t x = 0; x < m_w; ++x)
            if (q[x] == 0 && (q[x - 1] | q[x + 1] | q[x - w] | q[x + w]) != 0) Set(x, y, rgb, 255);
    }
}

// x, y is the top left of the first cell, and each inked bit becomes a square of scale by scale
// pixels. The text runs in one line: a character without a glyph, a line break included, leaves an
// empty cell.
void Canvas::Text(int32_t x, int32_t y, const std::string& text, uint32_t rgb, PixelFont font, int32_t scale) {
    std::vector<uint8_t> rows;
    // Must match the number of bits GlyphRows uses for the font, as the shift below takes the
    // highest of them as the leftmost column.
    const int32_t columns = font == PixelFont::Small ? 3 : 5;
    int32_t pen = x;
    for (uint32_t code : Codes(text)) {
        if (GlyphRows(font, code, rows))
            for (size_t r = 0; r < rows.size(); ++r)
                for (int32_t c = 0; c < columns; ++c)
                    if ((rows[r] >> (columns - 1 - c) & 1) != 0)
                        Fill(pen + c * scale, y + static_cast<int32_t>(r) * scale, pen + (c + 1) * scale,
                             y + (static_cast<int32_t>(r) + 1) * scale, rgb);
        pen += CellWidth(font) * scale;
    }
}

void Canvas::TextCentred(double cx, double cy, const std::string& text, uint32_t rgb, PixelFont font,
                         int32_t scale) {
    // Only the height of the capitals is centred, not Plain's nine-row cell, so text does not sit
    // too high because of its descender rows.
    const int32_t capHeight = font == PixelFont::Small ? 5 : 7;
    // Adding 0.5 and taking the floor rounds halves the same way on both sides of zero. Two Plain
    // characters at scale 1 are 9 wide, so with cx = 50 they start at 46; with cy = 20 the
    // capitals start at row 17.
    const int32_t x = static_cast<int32_t>(std::floor(cx - TextWidth(font, text, scale) / 2.0 + 0.5));
    const int32_t y = static_cast<int32_t>(std::floor(cy - capHeight * scale / 2.0 + 0.5));
    Text(x, y, text, rgb, font, scale);
}

} // namespace kkgame::art
