// The help pages' pictures (see ArtHelp.h): one painter a page's label,
// dispatched from one table. Each picture is laid out on a 32 x 32 grid and
// scaled to the frame it is given.
#include "tools/gamedata/ArtHelp.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/gamedata/ArtLooks.h"

namespace kkgame::art {

namespace {

constexpr double kHelpPi = 3.14159265358979323846;
constexpr uint32_t kHelpInk = 0x1A1420;

// A picture in the making: the canvas and the scale of its 32 x 32 grid.
struct Page {
    Canvas& c;
    double k; // canvas pixels per grid pixel
    double X(double x) const { return x * k; }
    int32_t I(double x) const { return static_cast<int32_t>(std::lround(x * k)); }
};

// Another look's picture (the heroine, an icon, the spirit ...) painted in
// the grid's rectangle (x, y, w, h), mirrored when `left` (facing left).
void LayLook(Page& p, double x, double y, double w, double h, const std::string& look, const std::string& label,
             int32_t frame = 0, bool left = false) {
    SpriteAsset s;
    s.look = look;
    s.frames = 8;
    s.width = std::max(1, p.I(w));
    s.height = std::max(1, p.I(h));
    s.originX = s.width / 2;
    s.originY = s.height / 2;
    if (!label.empty()) s.labels = {label};
    std::vector<uint8_t> px(static_cast<size_t>(s.width) * static_cast<size_t>(s.height) * 4, 0);
    Canvas part(px.data(), s.width * 4, s.width, s.height);
    PaintFrame(s, frame, part, LetterCells{});
    const int32_t x0 = p.I(x), y0 = p.I(y);
    for (int32_t yy = 0; yy < s.height; ++yy)
        for (int32_t xx = 0; xx < s.width; ++xx) {
            const uint8_t* q = &px[(static_cast<size_t>(yy) * static_cast<size_t>(s.width) + static_cast<size_t>(xx)) * 4];
            if (q[3] == 0) continue;
            const uint32_t rgb = static_cast<uint32_t>(q[0]) << 16 | static_cast<uint32_t>(q[1]) << 8 | q[2];
            p.c.Put(x0 + (left ? s.width - 1 - xx : xx), y0 + yy, rgb, q[3]);
        }
}

void Heroine(Page& p, double x, double y, int32_t pose = 0, bool left = false) {
    LayLook(p, x, y, 16, 22, "heroine", "", pose, left);
}
void Icon(Page& p, double cx, double cy, double size, const std::string& name) {
    LayLook(p, cx - size / 2, cy - size / 2, size, size, "icon", name);
}

// A small arrow head at (x, y) pointing along `angle` (degrees, 0 right,
// 90 down).
void Head(Page& p, double x, double y, double angle, double size, uint32_t rgb) {
    const double a = angle * kHelpPi / 180, s = size * p.k;
    const double tx = p.X(x) + std::cos(a) * s, ty = p.X(y) + std::sin(a) * s;
    p.c.Polygon({{tx, ty},
                 {p.X(x) + std::cos(a + 2.4) * s, p.X(y) + std::sin(a + 2.4) * s},
                 {p.X(x) + std::cos(a - 2.4) * s, p.X(y) + std::sin(a - 2.4) * s}},
                rgb);
}
void Stroke(Page& p, double x0, double y0, double x1, double y1, double t, uint32_t rgb, uint8_t alpha = 255) {
    p.c.Line(p.X(x0), p.X(y0), p.X(x1), p.X(y1), std::max(1.0, t * p.k), rgb, alpha);
}
void Block(Page& p, double x0, double y0, double x1, double y1, uint32_t rgb, uint8_t alpha = 255) {
    p.c.Fill(p.I(x0), p.I(y0), p.I(x1), p.I(y1), rgb, alpha);
}
// Bricks of the stage's walls in the grid's rectangle.
void Bricks(Page& p, double x0, double y0, double x1, double y1) {
    Block(p, x0, y0, x1, y1, 0x8A6446);
    for (double y = y0 + 3; y < y1; y += 4)
        Block(p, x0, y, x1, y + 0.6, 0x5A4030);
}
// Motion lines trailing behind a mover, from x towards `dx`.
void Trail(Page& p, double x, double y, double dx) {
    for (int32_t k = 0; k < 3; ++k)
        Stroke(p, x, y + k * 3, x + dx * (1 - 0.25 * k), y + k * 3, 0.8, 0xE8F4FF, 200);
}
// A gauge: a trough and its fill.
void Gauge(Page& p, double x, double y, double w, double fill, uint32_t rgb) {
    Block(p, x, y, x + w, y + 4, 0x303848);
    Block(p, x + 0.6, y + 0.6, x + 0.6 + (w - 1.2) * fill, y + 3.4, rgb);
}
void Spirit(Page& p, double cx, double cy, double r, bool fire) {
    const uint32_t glow = fire ? 0xFFB060 : 0xB8F4FF, orb = fire ? 0xFF8030 : 0x7FE8FF;
    p.c.Disc(p.X(cx), p.X(cy), r * 1.8 * p.k, glow, 70);
    p.c.Disc(p.X(cx), p.X(cy), r * p.k, orb);
    p.c.Disc(p.X(cx - r * 0.3), p.X(cy - r * 0.3), std::max(1.0, r * 0.35 * p.k), 0xFFFFFF);
}

// --- the pages, by topic -------------------------------------------------------------------

// Basics: walking and jumping, the sword, the bow, the map, and choosing.
void Walk(Page& p) {
    Heroine(p, 3, 9, 1);
    for (int32_t k = 0; k < 5; ++k)
        p.c.Disc(p.X(18 + k * 2.4), p.X(13 - std::sin(k * kHelpPi / 4) * 7), std::max(1.0, 0.8 * p.k), 0xFFE060);
    Head(p, 28, 15, 60, 2.5, 0xFFE060);
    Head(p, 24, 28, 0, 2.5, 0xFFFFFF);
    Stroke(p, 16, 28, 24, 28, 1.2, 0xFFFFFF);
}
void Sword(Page& p) {
    Heroine(p, 2, 9, 2);
    for (int32_t k = 0; k < 7; ++k) {
        const double a0 = -kHelpPi / 2 + k * kHelpPi / 8, a1 = a0 + kHelpPi / 8;
        Stroke(p, 15 + std::cos(a0) * 11, 18 + std::sin(a0) * 11, 15 + std::cos(a1) * 11, 18 + std::sin(a1) * 11,
               2.2 - k * 0.2, 0xE6F0FF, static_cast<uint8_t>(255 - k * 20));
    }
    Icon(p, 22, 12, 9, "sword");
}
void Bow(Page& p) {
    Heroine(p, 1, 9, 0);
    Icon(p, 18, 17, 10, "bow");
    Stroke(p, 20, 17, 29, 17, 1, 0xE6F0FF);
    Head(p, 29, 17, 0, 2, 0xE6F0FF);
}
void Map(Page& p) {
    static const int32_t kCells[][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 1}, {1, 1}, {1, 2}};
    for (const auto& cell : kCells) {
        const double x = 5 + cell[0] * 6, y = 8 + cell[1] * 6;
        Block(p, x, y, x + 5.4, y + 5.4, 0x4A6AA0);
        Block(p, x + 0.6, y + 0.6, x + 4.8, y + 1.2, 0x7A9AD0);
    }
    p.c.Disc(p.X(19.7), p.X(16.7), std::max(1.5, 1.6 * p.k), 0xFF4050);
    Icon(p, 8, 24, 7, "save");
}
void Choose(Page& p) {
    // The confirm button with its tick, the cancel button with its cross.
    p.c.Disc(p.X(9), p.X(16), 6.5 * p.k, 0x3DBB4A);
    Stroke(p, 5.5, 16, 8.2, 19, 1.6, 0xFFFFFF);
    Stroke(p, 8.2, 19, 12.5, 12.5, 1.6, 0xFFFFFF);
    p.c.Disc(p.X(23), p.X(16), 6.5 * p.k, 0xD04050);
    Stroke(p, 20, 13, 26, 19, 1.6, 0xFFFFFF);
    Stroke(p, 26, 13, 20, 19, 1.6, 0xFFFFFF);
}

// Time: stopping it, its draining gauge, and knives hanging in slowed time.
void Stop(Page& p) {
    p.c.Disc(p.X(12), p.X(16), 8.5 * p.k, 0xE8ECF4);
    p.c.Ring(p.X(12), p.X(16), 8.5 * p.k, std::max(1.0, 1.4 * p.k), 0x7A5AC8);
    Stroke(p, 12, 16, 12, 10, 1.2, kHelpInk);
    Stroke(p, 12, 16, 16.5, 16, 1.2, kHelpInk);
    Block(p, 23, 10, 25.5, 22, 0xC0A0FF);
    Block(p, 27.5, 10, 30, 22, 0xC0A0FF);
}
void Drain(Page& p) {
    Gauge(p, 4, 9, 24, 0.4, 0xC0A0FF);
    Block(p, 4 + 0.6 + 22.8 * 0.4, 9.6, 27.4, 12.4, 0x5A4A80);
    Stroke(p, 16, 15, 16, 21, 2.5, 0xFF6070);
    Head(p, 16, 23.5, 90, 6, 0xFF6070);
}
void Slow(Page& p) {
    for (int32_t k = 0; k < 3; ++k) {
        const double y = 8 + k * 8;
        Icon(p, 20, y, 7, "knife");
        for (int32_t d = 0; d < 3; ++d)
            p.c.Disc(p.X(5 + d * 3.5), p.X(y), std::max(0.8, 0.6 * p.k), 0xC0A0FF, static_cast<uint8_t>(90 + 50 * d));
    }
}

// The spirit: it follows and fires, changes element, wind pushes, fire
// burns through guards, and a full gauge opens a skill.
void Follow(Page& p) {
    Heroine(p, 1, 9, 0);
    Spirit(p, 16, 8, 3, false);
    for (int32_t k = 0; k < 3; ++k)
        p.c.Disc(p.X(21 + k * 3.5), p.X(9 + k), std::max(1.0, 0.9 * p.k), 0xB8F4FF);
}
void Change(Page& p) {
    Spirit(p, 8, 16, 4, false);
    Spirit(p, 24, 16, 4, true);
    Stroke(p, 12, 9, 20, 9, 1, 0xFFFFFF);
    Head(p, 20, 9, 0, 2.5, 0xFFFFFF);
    Stroke(p, 20, 23, 12, 23, 1, 0xFFFFFF);
    Head(p, 12, 23, 180, 2.5, 0xFFFFFF);
}
void Wind(Page& p) {
    Icon(p, 10, 16, 12, "wind");
    LayLook(p, 18, 9, 12, 14, "enemy", "", 1);
    Head(p, 28, 27, 0, 2.5, 0x80E8FF);
    Stroke(p, 20, 27, 28, 27, 1, 0x80E8FF);
}
void Fire(Page& p) {
    Icon(p, 22, 16, 12, "shield");
    Stroke(p, 18, 10, 26, 22, 1, kHelpInk);
    Icon(p, 10, 16, 13, "fire");
}
void Full(Page& p) {
    Gauge(p, 4, 22, 24, 1, 0x80E8FF);
    Icon(p, 16, 11, 14, "star");
}

// Items: gold for the shop, jewels for strength, orbs for health and magic.
void Gold(Page& p) {
    for (int32_t k = 0; k < 4; ++k)
        p.c.Ellipse(p.X(11), p.X(25 - k * 3), 6 * p.k, 2.2 * p.k, k % 2 == 0 ? 0xF2C040 : 0xD8A830);
    Icon(p, 23, 20, 10, "coin");
    Icon(p, 22, 9, 8, "sword");
}
void Jewel(Page& p) {
    Icon(p, 13, 17, 16, "gem");
    Head(p, 26, 10, -90, 3.5, 0x60F080);
    Stroke(p, 26, 12, 26, 22, 1.5, 0x60F080);
}
void Orbs(Page& p) {
    Icon(p, 10, 16, 12, "heart");
    p.c.Disc(p.X(23), p.X(16), 5.5 * p.k, 0x3070E0);
    p.c.Disc(p.X(21.5), p.X(14.5), std::max(1.0, 1.6 * p.k), 0xC0E0FF);
}

// Moves: the back dash, the slide under a low wall, the hover, the kick
// off a wall.
void Dash(Page& p) {
    Heroine(p, 6, 9, 0);
    Trail(p, 22, 13, 7);
    Head(p, 4, 28, 180, 2.5, 0xFFFFFF);
    Stroke(p, 4, 28, 14, 28, 1.2, 0xFFFFFF);
}
void Slide(Page& p) {
    Bricks(p, 12, 2, 32, 17);
    Bricks(p, 0, 28, 32, 32);
    // Low along the floor: her head in front, the tunic stretched behind.
    p.c.Ellipse(p.X(12), p.X(24.5), 6 * p.k, 2.2 * p.k, 0x2F6FE0);
    p.c.Disc(p.X(19), p.X(23.5), 2.6 * p.k, 0xF4CDA5);
    p.c.Ellipse(p.X(18.5), p.X(22.2), 2.6 * p.k, 1.4 * p.k, 0x8A3A2A);
    Trail(p, 2, 21, 4);
}
void Hover(Page& p) {
    Heroine(p, 8, 2, 3);
    for (int32_t k = 0; k < 3; ++k)
        p.c.Ellipse(p.X(16), p.X(26 + k * 1.6), (6 - k * 1.5) * p.k, 0.9 * p.k, 0xB8F4FF, static_cast<uint8_t>(200 - 50 * k));
    Block(p, 0, 31, 32, 32, 0x8A6446);
}
void WallKick(Page& p) {
    Bricks(p, 0, 0, 6, 32);
    Heroine(p, 12, 4, 5);
    for (int32_t k = 0; k < 5; ++k)
        p.c.Disc(p.X(7 + k * 2), p.X(26 - k * k * 0.9), std::max(1.0, 0.8 * p.k), 0xFFE060);
    Head(p, 29, 12, -40, 2.5, 0xFFE060);
}

// Skills: they cost magic and take a direction; each spirit has its own.
void Magic(Page& p) {
    Gauge(p, 3, 4, 26, 0.6, 0x3070E0);
    Spirit(p, 16, 20, 3, false);
    Head(p, 16, 12.5, -90, 2.2, 0xFFFFFF);
    Head(p, 16, 27.5, 90, 2.2, 0xFFFFFF);
    Head(p, 8.5, 20, 180, 2.2, 0xFFFFFF);
    Head(p, 23.5, 20, 0, 2.2, 0xFFFFFF);
}
void Each(Page& p) {
    Spirit(p, 9, 11, 3.5, false);
    Icon(p, 9, 24, 9, "wind");
    Spirit(p, 23, 11, 3.5, true);
    Icon(p, 23, 24, 9, "fire");
}

// The archery booth's pages: its lanes, the rings of rank, arrows through
// several targets and off a block, the two kinds of block, the combo and
// the perfect round.
void Face(Page& p, double cx, double cy, double r) {
    LayLook(p, cx - r, cy - r, 2 * r, 2 * r, "target", "");
}
void Arrow(Page& p, double x0, double y0, double x1, double y1) {
    Stroke(p, x0, y0, x1, y1, 0.9, 0xE6F0FF);
    const double angle = std::atan2(y1 - y0, x1 - x0) * 180 / kHelpPi;
    Head(p, x1, y1, angle, 2, 0xE6F0FF);
}
void Lanes(Page& p) {
    for (int32_t k = 0; k < 4; ++k) {
        const double x = 6 + k * 6.5;
        for (double y = 2; y < 24; y += 2.5)
            p.c.Ring(p.X(x), p.X(y), 0.8 * p.k, 0.35 * p.k, 0xB8C0D0);
        Face(p, x, 6 + (k % 2) * 9, 2.6);
    }
    Heroine(p, 1, 20, 0);
    Icon(p, 11, 27, 6, "bow");
}
void Rings(Page& p) {
    Face(p, 13, 16, 11);
    static const char* kRanks[] = {"A", "B", "C"};
    for (int32_t k = 0; k < 3; ++k) {
        Stroke(p, 13 + k * 3.5, 16, 27, 6 + k * 8, 0.5, 0xFFFFFF, 200);
        p.c.TextCentred(p.X(29), p.X(6 + k * 8), kRanks[k], 0xFFE060, PixelFont::Plain, std::max(1, p.I(0.12)));
    }
}
void Multi(Page& p) {
    for (int32_t k = 0; k < 3; ++k)
        Face(p, 10 + k * 7, 16, 3.2);
    Arrow(p, 2, 16, 30, 16);
    p.c.TextCentred(p.X(17), p.X(26), "x3", 0xFFE060, PixelFont::Plain, std::max(1, p.I(0.12)));
}
void Ricochet(Page& p) {
    Block(p, 2, 24, 12, 28, 0xA0A8B8);
    Arrow(p, 4, 4, 8, 23);
    Arrow(p, 8, 23, 22, 10);
    Face(p, 25, 8, 4);
    p.c.TextCentred(p.X(23), p.X(27), "R", 0xFFE060, PixelFont::Plain, std::max(1, p.I(0.12)));
}
void Blocks(Page& p) {
    Block(p, 5, 8, 13, 24, 0xA0A8B8);
    Arrow(p, 1, 12, 4.5, 16);
    Arrow(p, 4.5, 16, 1, 21);
    Block(p, 19, 8, 27, 24, 0x303848);
    Stroke(p, 14, 16, 21, 16, 0.9, 0xE6F0FF);
    Block(p, 21, 15, 24, 17, 0xE6F0FF);
}
void Combo(Page& p) {
    for (int32_t k = 0; k < 3; ++k) {
        Face(p, 6 + k * 10, 12, 3.6);
        p.c.Disc(p.X(6 + k * 10), p.X(12), 0.9 * p.k, 0x1A1420);
    }
    Gauge(p, 4, 22, 24, 0.75, 0x40A8FF);
}
// All thirty targets of a round, in five rows of six.
void Perfect(Page& p) {
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 6; ++x)
            Face(p, 4 + x * 4.8, 4 + y * 4.6, 2.2);
    Head(p, 16, 27, -90, 3, 0xFFE060);
    Stroke(p, 10, 27, 22, 27, 1, 0xFFE060);
}

using HelpPainter = void (*)(Page&);
const std::map<std::string, HelpPainter>& HelpPainters() {
    static const std::map<std::string, HelpPainter> table = {
        {"walk", Walk},     {"sword", Sword},   {"bow", Bow},       {"map", Map},     {"choose", Choose},
        {"stop", Stop},     {"drain", Drain},   {"slow", Slow},     {"follow", Follow}, {"change", Change},
        {"wind", Wind},     {"fire", Fire},     {"full", Full},     {"gold", Gold},   {"jewel", Jewel},
        {"orbs", Orbs},     {"dash", Dash},     {"slide", Slide},   {"hover", Hover}, {"wallkick", WallKick},
        {"magic", Magic},   {"each", Each},
        {"lanes", Lanes},   {"rings", Rings},   {"multi", Multi},   {"ricochet", Ricochet}, {"blocks", Blocks},
        {"combo", Combo},   {"perfect", Perfect},
    };
    return table;
}

} // namespace

void PaintHelpPicture(const SpriteAsset& sprite, int32_t frame, Canvas& canvas) {
    const int32_t w = canvas.W(), h = canvas.H();
    // The plate: dark glass with a light rim, so the picture stands apart
    // from the window's black.
    canvas.RoundFill(0, 0, w, h, std::max(1, std::min(w, h) / 10), 0x202A48);
    canvas.Box(0, 0, w, h, 0x9DB4E8, 1);
    const std::string label = sprite.labels.empty() ? "" : sprite.labels[static_cast<size_t>(frame) % sprite.labels.size()];
    Page page{canvas, std::min(w, h) / 32.0};
    const auto found = HelpPainters().find(label);
    if (found != HelpPainters().end())
        found->second(page);
    else
        canvas.TextCentred(w / 2.0, h / 2.0, label, 0xF4F6FF, PixelFont::Small);
}

} // namespace kkgame::art
