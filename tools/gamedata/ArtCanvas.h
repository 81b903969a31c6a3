// The placeholder art's canvas: a rectangle of a texture page (RGBA, 8 bits
// a channel) that the painters draw on with a few plain shapes, and the two
// pixel fonts the small texts of the art are written in.
//
// What must stay true: nothing is drawn outside the rectangle, so a frame
// never bleeds into its neighbour on the page; painting is a pure function
// of its arguments (no randomness, no clock), so every build of the data
// file has the same pixels.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kkgame::art {

// Colours are 0xRRGGBB.
uint32_t Mix(uint32_t a, uint32_t b, double t);
// Brighter above 1, darker below.
uint32_t Shade(uint32_t rgb, double factor);
// Hue 0..360, saturation and value 0..1.
uint32_t Hsv(double hue, double saturation, double value);

// The pixel fonts: Small is 3 x 5 capitals and digits in 4-pixel cells
// (the labels on key caps and buttons); Plain is 4 x 7 capitals, small
// letters with descenders, digits and signs in 5 x 9 cells (the sprite
// fonts of menus and numbers, and labels on pictures).
enum class PixelFont { Small, Plain };
int32_t CellWidth(PixelFont font);
int32_t CellHeight(PixelFont font);
// The ink rows of a character, top row first, bit 4 (Small: bit 2) the
// leftmost column; false for a character the font lacks.
bool GlyphRows(PixelFont font, uint32_t code, std::vector<uint8_t>& rows);
// The width of a text in pixels at a scale (cells, less the last gap).
int32_t TextWidth(PixelFont font, const std::string& text, int32_t scale = 1);

class Canvas {
public:
    // The w x h rectangle whose top-left pixel is `origin`, rows `stride`
    // bytes apart.
    Canvas(uint8_t* origin, int32_t stride, int32_t w, int32_t h) : m_px(origin), m_stride(stride), m_w(w), m_h(h) {}

    int32_t W() const { return m_w; }
    int32_t H() const { return m_h; }
    // The w x h rectangle at (x, y) of this one, cut to it.
    Canvas Part(int32_t x, int32_t y, int32_t w, int32_t h) const;

    // One pixel blended over what is there (alpha 255 replaces it).
    void Put(int32_t x, int32_t y, uint32_t rgb, uint8_t alpha = 255);
    // Replaces the pixel, alpha included.
    void Set(int32_t x, int32_t y, uint32_t rgb, uint8_t alpha);
    uint8_t AlphaAt(int32_t x, int32_t y) const;
    // One row's run [x0, x1) of pixels blended over what is there.
    void Span(int32_t x0, int32_t x1, int32_t y, uint32_t rgb, uint8_t alpha = 255);
    // Rectangles are [x0, x1) x [y0, y1).
    void Fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t rgb, uint8_t alpha = 255);
    void Box(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t rgb, int32_t thickness = 1, uint8_t alpha = 255);
    // A rectangle with its corners cut by `r` pixels.
    void RoundFill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t r, uint32_t rgb, uint8_t alpha = 255);
    // Top to bottom from one colour to another.
    void Gradient(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t top, uint32_t bottom, uint8_t alpha = 255);
    void Ellipse(double cx, double cy, double rx, double ry, uint32_t rgb, uint8_t alpha = 255);
    void Disc(double cx, double cy, double r, uint32_t rgb, uint8_t alpha = 255) { Ellipse(cx, cy, r, r, rgb, alpha); }
    void Ring(double cx, double cy, double r, double thickness, uint32_t rgb, uint8_t alpha = 255);
    void Line(double x0, double y0, double x1, double y1, double thickness, uint32_t rgb, uint8_t alpha = 255);
    void Polygon(const std::vector<std::pair<double, double>>& points, uint32_t rgb, uint8_t alpha = 255);
    // A dark rim one pixel wide on the transparent side of every opaque
    // edge, so a shape reads against any ground.
    void Outline(uint32_t rgb);
    // Text in a pixel font with its top-left corner at (x, y).
    void Text(int32_t x, int32_t y, const std::string& text, uint32_t rgb, PixelFont font, int32_t scale = 1);
    // The same centred on (cx, cy).
    void TextCentred(double cx, double cy, const std::string& text, uint32_t rgb, PixelFont font, int32_t scale = 1);

private:
    uint8_t* m_px;
    int32_t m_stride, m_w, m_h;
};

} // namespace kkgame::art
