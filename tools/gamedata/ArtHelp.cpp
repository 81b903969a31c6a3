// The help pages' pictures (see ArtHelp.h): one painter a page's label,
// dispatched from one table. A picture is laid out on a grid 32 units high
// scaled to the frame it is given: the archery booth's square pages on 32 x
// 32, the manual window's wide ones on a centred frame 104 units wide.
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

// A picture in the making: the canvas and the scale of its grid, 32 units
// high; for a wide picture, the canvas is its centred frame and `whole`
// the picture itself.
struct Page {
    Canvas& c;
    double k; // canvas pixels per grid pixel
    Canvas* whole = nullptr;
    double X(double x) const { return x * k; }
    int32_t I(double x) const { return static_cast<int32_t>(std::lround(x * k)); }
};

// Another look's picture (the heroine, an icon, the spirit ...) painted in
// the grid's rectangle (x, y, w, h), mirrored when `left` (facing left);
// with a `tint`, greyed into that colour.
void LayLook(Page& p, double x, double y, double w, double h, const std::string& look, const std::string& label,
             int32_t frame = 0, bool left = false, uint32_t tint = 0) {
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
            uint32_t rgb = static_cast<uint32_t>(q[0]) << 16 | static_cast<uint32_t>(q[1]) << 8 | q[2];
            if (tint != 0) {
                const double grey = (q[0] * 0.3 + q[1] * 0.59 + q[2] * 0.11) / 255;
                rgb = Mix(Shade(tint, 0.35 + grey * 0.9), tint, 0.2);
            }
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

// --- the manual's pages ---------------------------------------------------------------------

// The manual window's pictures are wide: 32 units high and some 105 wide
// (the window's picture area, 448 x 136 as seen); each page is laid out on
// a frame 104 units wide, centred. What a page's text says stands in its
// picture: the keys it names (as the key glyphs show them, on the default
// keys), the heroine doing the move, the gauge it names.

constexpr uint32_t kHair = 0x8A3A2A, kSkin = 0xF4CDA5, kTunic = 0x2F6FE0, kTrim = 0xF2F2FF;
constexpr uint32_t kTights = 0x6A58A0, kBoots = 0x3A2A55;
constexpr uint32_t kLight = 0xE8F4FF, kGold = 0xFFE060, kWindTone = 0x7FE8FF, kFireTone = 0xFF8030;
constexpr uint32_t kTimeTone = 0xC0A0FF, kHealth = 0xE04858, kMagic = 0x3A7CF0, kSteel = 0xE6F0FF;
constexpr double kFrameWidth = 104;

struct Pt {
    double x, y;
};

// From `from`, `length` units along an angle from straight down, forward
// (the way she faces, f = 1 right, -1 left) positive, in degrees.
Pt Along(Pt from, double angle, double length, double f) {
    const double a = angle * kHelpPi / 180;
    return {from.x + std::sin(a) * length * f, from.y + std::cos(a) * length};
}

// A stroke with a dark rim, so it reads on the plate.
void Inked(Page& p, Pt a, Pt b, double t, uint32_t rgb) {
    Stroke(p, a.x, a.y, b.x, b.y, t + 0.7, kHelpInk);
    Stroke(p, a.x, a.y, b.x, b.y, t, rgb);
}

void Poly(Page& p, const std::vector<Pt>& points, uint32_t rgb, uint8_t alpha = 255) {
    std::vector<std::pair<double, double>> px;
    for (const Pt& q : points)
        px.push_back({p.X(q.x), p.X(q.y)});
    p.c.Polygon(px, rgb, alpha);
}

// An arc of a circle, angles in degrees (0 right, 90 down), drawn as short
// strokes.
void Arc(Page& p, double cx, double cy, double r, double a0, double a1, double t, uint32_t rgb, uint8_t alpha = 255) {
    const int32_t steps = std::max(4, static_cast<int32_t>(std::fabs(a1 - a0) / 8));
    for (int32_t k = 0; k < steps; ++k) {
        const double u0 = (a0 + (a1 - a0) * k / steps) * kHelpPi / 180;
        const double u1 = (a0 + (a1 - a0) * (k + 1) / steps) * kHelpPi / 180;
        Stroke(p, cx + std::cos(u0) * r, cy + std::sin(u0) * r, cx + std::cos(u1) * r, cy + std::sin(u1) * r, t, rgb,
               alpha);
    }
}

// A dotted path through three points (a curve from a over b to c).
void Dotted(Page& p, Pt a, Pt b, Pt c, int32_t dots, uint32_t rgb) {
    for (int32_t k = 0; k <= dots; ++k) {
        const double t = static_cast<double>(k) / dots, u = 1 - t;
        const double x = u * u * a.x + 2 * u * t * b.x + t * t * c.x, y = u * u * a.y + 2 * u * t * b.y + t * t * c.y;
        p.c.Disc(p.X(x), p.X(y), std::max(1.0, 0.45 * p.k), rgb);
    }
}

// Her pose: the body's lean from upright (forward positive) and each
// limb's upper and lower part as angles from hanging straight down,
// forward positive, in degrees.
struct Pose {
    double lean = 0;
    double armF[2] = {18, 32}, armB[2] = {-18, -8};
    double legF[2] = {6, 2}, legB[2] = {-6, -2};
};
enum class Holds { Nothing, Sword, Bow };

// The heroine in strokes of her own colours (hair, skin, blue tunic,
// tights and boots), her hips at (x, y), facing right unless `left`;
// standing she is 19 units tall times `size`. With `ghost`, her after-image:
// one pale colour at that alpha. Answers her front hand.
Pt Posed(Page& p, double x, double y, const Pose& pose, double size = 1, bool left = false,
         Holds holds = Holds::Nothing, uint8_t ghost = 0) {
    const double f = left ? -1 : 1, s = size;
    const uint32_t kGhost = 0x9CC8FF;
    const auto line = [&](Pt a, Pt b, double t, uint32_t rgb) {
        if (ghost != 0)
            Stroke(p, a.x, a.y, b.x, b.y, t, kGhost, ghost);
        else
            Inked(p, a, b, t, rgb);
    };
    const Pt hip{x, y};
    const Pt neck = Along(hip, 180 - pose.lean, 6.4 * s, f);
    const Pt shoulder = Along(hip, 180 - pose.lean, 5.6 * s, f);
    const Pt head = Along(hip, 180 - pose.lean, 9.2 * s, f);
    const auto limb = [&](Pt from, const double (&a)[2], double l0, double l1, bool leg, double shade) {
        const Pt mid = Along(from, a[0], l0 * s, f), end = Along(mid, a[1], l1 * s, f);
        const Pt ankle = Along(mid, a[1], l1 * s * 0.55, f);
        if (leg) {
            line(from, mid, 1.5 * s, Shade(kTights, shade));
            line(mid, end, 1.4 * s, Shade(kTights, shade));
            if (ghost == 0) Stroke(p, ankle.x, ankle.y, end.x, end.y, 1.5 * s, Shade(kBoots, shade * 1.3));
        } else {
            line(from, mid, 1.2 * s, Shade(kTunic, shade));
            line(mid, end, 1.05 * s, Shade(kSkin, shade));
        }
        return end;
    };
    limb(shoulder, pose.armB, 3.3, 3.1, false, 0.8);
    limb(hip, pose.legB, 4.3, 4.3, true, 0.8);
    // The body and the flared skirt of the tunic, `across` her body's line.
    line(hip, neck, 2.6 * s, kTunic);
    const double r = 2.3 * s;
    if (ghost != 0) {
        limb(hip, pose.legF, 4.3, 4.3, true, 1.0);
        limb(shoulder, pose.armF, 3.3, 3.1, false, 1.0);
        p.c.Disc(p.X(head.x), p.X(head.y), r * p.k, kGhost, ghost);
        return hip;
    }
    const Pt waist = Along(hip, 180 - pose.lean, 1.2 * s, f), hem = Along(hip, -pose.lean, 1.9 * s, f);
    const Pt across{std::cos(pose.lean * kHelpPi / 180), std::sin(pose.lean * kHelpPi / 180) * f};
    const auto skirt = [&](double grow, uint32_t rgb) {
        const double top = 1.5 * s + grow, bottom = 2.6 * s + grow;
        Poly(p,
             {{waist.x - across.x * top, waist.y - across.y * top},
              {waist.x + across.x * top, waist.y + across.y * top},
              {hem.x + across.x * bottom, hem.y + across.y * bottom},
              {hem.x - across.x * bottom, hem.y - across.y * bottom}},
             rgb);
    };
    skirt(0.5, kHelpInk);
    skirt(0, kTunic);
    Inked(p, Along(neck, -pose.lean + 90, 1.1 * s, f), Along(neck, -pose.lean - 90, 1.1 * s, f), 0.5 * s, kTrim);
    limb(hip, pose.legF, 4.3, 4.3, true, 1.0);
    // Head: the face, the hair over it and its tail behind, an eye.
    p.c.Disc(p.X(head.x), p.X(head.y), (r + 0.45) * p.k, kHelpInk);
    p.c.Disc(p.X(head.x), p.X(head.y), r * p.k, kSkin);
    Inked(p, {head.x - f * r * 0.6, head.y - r * 0.3}, {head.x - f * r * 1.9, head.y + r * 0.9}, 1.3 * s, kHair);
    p.c.Ellipse(p.X(head.x - f * r * 0.35), p.X(head.y - r * 0.42), r * 0.98 * p.k, r * 0.7 * p.k, kHair);
    p.c.Disc(p.X(head.x + f * r * 0.5), p.X(head.y + r * 0.05), std::max(1.0, 0.38 * s * p.k), kHelpInk);
    const Pt hand = limb(shoulder, pose.armF, 3.3, 3.1, false, 1.0);
    if (holds == Holds::Sword) {
        // The blade on along the forearm, its guard across the hand.
        const Pt elbow = Along(shoulder, pose.armF[0], 3.3 * s, f);
        const double dx = hand.x - elbow.x, dy = hand.y - elbow.y, l = std::hypot(dx, dy);
        const Pt tip{hand.x + dx / l * 8 * s, hand.y + dy / l * 8 * s};
        Inked(p, hand, tip, 0.9 * s, kSteel);
        Inked(p, {hand.x - dy / l * 1.3 * s, hand.y + dx / l * 1.3 * s}, {hand.x + dy / l * 1.3 * s, hand.y - dx / l * 1.3 * s},
              0.6 * s, 0xC89030);
    } else if (holds == Holds::Bow) {
        // The bow held upright before her, its string drawn to her chest.
        const double bx = hand.x, by = hand.y, rb = 4.4 * s;
        const double a0 = left ? 120 : -60, a1 = left ? 240 : 60;
        Arc(p, bx - f * rb * 0.45, by, rb, a0, a1, 1.2 * s, kHelpInk);
        Arc(p, bx - f * rb * 0.45, by, rb, a0, a1, 0.7 * s, 0xC08040);
        const Pt top = {bx - f * rb * 0.45 + std::cos(a0 * kHelpPi / 180) * rb, by + std::sin(a0 * kHelpPi / 180) * rb};
        const Pt bottom = {bx - f * rb * 0.45 + std::cos(a1 * kHelpPi / 180) * rb, by + std::sin(a1 * kHelpPi / 180) * rb};
        const Pt chest = Along(shoulder, 90, 1.2 * s, f);
        Stroke(p, top.x, top.y, chest.x, chest.y, 0.3 * s, kLight);
        Stroke(p, bottom.x, bottom.y, chest.x, chest.y, 0.3 * s, kLight);
    }
    return hand;
}

constexpr Pose kStand{};
constexpr Pose kWalk{8, {-30, -12}, {32, 50}, {32, 12}, {-26, -44}};
constexpr Pose kJump{0, {135, 150}, {-125, -140}, {70, -10}, {20, -30}};

// A key cap as the key glyphs draw it, labelled with its key (an arrow on
// the arrow keys), its top-left corner at (x, y), 7 units high; pressed, it
// sits lower and lit. Answers its width.
double Key(Page& p, double x, double y, const std::string& label, bool pressed = false) {
    const bool arrow = label == "UP" || label == "DOWN" || label == "LEFT" || label == "RIGHT";
    const double w = arrow || label.size() == 1 ? 7.5 : 11.5, h = 7, down = pressed ? 0.7 : 0;
    const int32_t round = std::max(1, p.I(0.9));
    p.c.RoundFill(p.I(x) - 1, p.I(y + down) - 1, p.I(x + w) + 1, p.I(y + h) + 1, round, kHelpInk);
    p.c.RoundFill(p.I(x), p.I(y + down), p.I(x + w), p.I(y + h), round, 0x3A3E52);
    p.c.RoundFill(p.I(x + 0.6), p.I(y + down + 0.3), p.I(x + w - 0.6), p.I(y + h - 1.3), round,
                  pressed ? 0xFFF2B8 : 0xE9ECF5);
    const double cx = x + w / 2, cy = y + down + (h - 1.6) / 2;
    const uint32_t ink = 0x202434;
    if (arrow) {
        const double r = 2.0;
        if (label == "UP") Poly(p, {{cx, cy - r}, {cx + r, cy + r * 0.8}, {cx - r, cy + r * 0.8}}, ink);
        if (label == "DOWN") Poly(p, {{cx, cy + r}, {cx + r, cy - r * 0.8}, {cx - r, cy - r * 0.8}}, ink);
        if (label == "LEFT") Poly(p, {{cx - r * 1.2, cy}, {cx + r * 0.8, cy - r}, {cx + r * 0.8, cy + r}}, ink);
        if (label == "RIGHT") Poly(p, {{cx + r * 1.2, cy}, {cx - r * 0.8, cy - r}, {cx - r * 0.8, cy + r}}, ink);
    } else {
        p.c.TextCentred(p.X(cx), p.X(cy), label, ink, PixelFont::Plain, std::max(1, p.I(0.5)));
    }
    return w;
}
// A clock face (held a while; time), its hands unless `hands` is false.
void Clock(Page& p, double cx, double cy, double r, uint32_t rim = kLight, bool hands = true) {
    p.c.Disc(p.X(cx), p.X(cy), (r + 0.4) * p.k, kHelpInk);
    p.c.Disc(p.X(cx), p.X(cy), r * p.k, 0xF4F6FF);
    p.c.Ring(p.X(cx), p.X(cy), r * p.k, std::max(1.0, 0.45 * p.k), rim);
    if (!hands) return;
    Stroke(p, cx, cy, cx, cy - r * 0.7, 0.45, kHelpInk);
    Stroke(p, cx, cy, cx + r * 0.55, cy + r * 0.2, 0.45, kHelpInk);
}
// A key held down: pressed, with a clock beside it.
double HeldKey(Page& p, double x, double y, const std::string& label) {
    const double w = Key(p, x, y, label, true);
    Clock(p, x + w + 2.6, y + 3.5, 2.2);
    return w + 5;
}
// A key tapped: pressed, with sparks round it.
double TappedKey(Page& p, double x, double y, const std::string& label) {
    const double w = Key(p, x, y, label, true);
    for (int32_t k = 0; k < 3; ++k) {
        const double a = (-50 + k * 50) * kHelpPi / 180;
        Stroke(p, x + w + 0.8 + std::cos(a) * 0.6, y + 3.5 + std::sin(a) * 2.2, x + w + 2.6 + std::cos(a) * 1.2,
               y + 3.5 + std::sin(a) * 4.2, 0.5, kGold);
    }
    return w + 3;
}
void Plus(Page& p, double cx, double cy) {
    Stroke(p, cx - 1.3, cy, cx + 1.3, cy, 0.6, kLight);
    Stroke(p, cx, cy - 1.3, cx, cy + 1.3, 0.6, kLight);
}
// The page's "so": a broad arrow from the keys to what they do.
void Then(Page& p, double x0, double x1, double y) {
    Stroke(p, x0, y, x1 - 1.6, y, 1.3, kGold);
    Head(p, x1, y, 0, 2.6, kGold);
}
// A gauge of the status display: its trough, its fill and, under it, its
// name as the display writes it (none where a symbol beside it names it).
void NamedGauge(Page& p, double x, double y, double w, double fill, uint32_t rgb, const std::string& name) {
    const double h = 3.4;
    Block(p, x - 0.5, y - 0.5, x + w + 0.5, y + h + 0.5, 0x9DB4E8);
    Block(p, x, y, x + w, y + h, 0x141A2C);
    if (fill > 0) Block(p, x + 0.4, y + 0.4, x + 0.4 + (w - 0.8) * std::min(1.0, fill), y + h - 0.4, rgb);
    if (!name.empty())
        p.c.Text(p.I(x), p.I(y + h + 1), name, 0xDDE4F4, PixelFont::Plain, std::max(1, p.I(0.45)));
}
// A floor of the stage's bricks from the top edge y down, over the whole
// width of the picture (its frame's sides too).
void Floor(Page& p, double y) {
    Canvas& c = p.whole != nullptr ? *p.whole : p.c;
    c.Fill(0, p.I(y), c.W(), c.H(), 0x8A6446);
    for (double row = y + 3; row < 32; row += 4)
        c.Fill(0, p.I(row), c.W(), p.I(row + 0.6), 0x5A4030);
}
// A faint line between a page's two halves.
void Divider(Page& p, double x) {
    Stroke(p, x, 3, x, 29, 0.3, 0x9DB4E8, 110);
}
// An enemy of the stage in the rectangle; `frozen` greys it into the
// colour of stopped time.
void Enemy(Page& p, double x, double y, double w, double h, int32_t frame = 1, bool frozen = false) {
    LayLook(p, x, y, w, h, "enemy", "", frame, false, frozen ? kTimeTone : 0);
}
// A thrown knife at (x, y) pointing along `angle` (degrees), `size` times
// 6 units long.
void Knife(Page& p, double x, double y, double angle, uint32_t blade = kSteel, double size = 1) {
    const double a = angle * kHelpPi / 180, c = std::cos(a) * size, s = std::sin(a) * size;
    const Pt tip{x + c * 3.4, y + s * 3.4}, back{x - c * 2.6, y - s * 2.6}, guard{x - c * 0.8, y - s * 0.8};
    Poly(p, {{guard.x - s * 0.9, guard.y + c * 0.9}, {guard.x + s * 0.9, guard.y - c * 0.9}, tip}, kHelpInk);
    Poly(p, {{guard.x - s * 0.55, guard.y + c * 0.55}, {guard.x + s * 0.55, guard.y - c * 0.55}, {tip.x - c * 0.3, tip.y - s * 0.3}},
         blade);
    Inked(p, back, guard, 0.8 * size, 0x8A6446);
}
// A gust of wind: curled lines running along +x from (x, y).
void Gust(Page& p, double x, double y, double length) {
    for (int32_t k = 0; k < 3; ++k) {
        const double yy = y + (k - 1) * 2.6, l = length * (1 - 0.2 * std::abs(k - 1));
        Stroke(p, x, yy, x + l, yy, 0.55, kWindTone, 220);
        Arc(p, x + l, yy - 1, 1, 90, -160, 0.55, kWindTone, 220);
    }
}

// Basics: walking and jumping, the sword and its held combo, the bow, the
// map, choosing and going back.
void Walk(Page& p) {
    const double k = Key(p, 3, 3, "LEFT");
    Key(p, 3 + k + 1.5, 3, "RIGHT");
    Posed(p, 30, 20.5, kWalk, 0.9);
    for (int32_t n = 0; n < 3; ++n)
        Stroke(p, 14 + n * 1.5, 14 + n * 3, 22 - n * 0.5, 14 + n * 3, 0.5, kLight, 190);
    Head(p, 45, 24.5, 0, 2, kLight);
    Stroke(p, 38, 24.5, 44, 24.5, 0.6, kLight);
    Divider(p, 52);
    Key(p, 56, 3, "X");
    Dotted(p, {66, 27}, {82, -2}, {100, 27}, 14, kGold);
    Posed(p, 84, 14.5, kJump, 0.9);
    Floor(p, 28.6);
}
void Sword(Page& p) {
    Key(p, 3, 3, "Z");
    Posed(p, 18, 20.5, {10, {130, 115}, {-30, -10}, {20, 8}, {-18, -6}}, 0.9, false, Holds::Sword);
    Arc(p, 20, 13, 11, -100, 20, 1.6, kSteel, 200);
    Arc(p, 20, 13, 9.6, -95, 15, 0.8, 0xFFFFFF, 140);
    Divider(p, 44);
    HeldKey(p, 48, 3, "Z");
    Posed(p, 62, 20.5, {12, {95, 90}, {-30, -10}, {22, 8}, {-20, -8}}, 0.9, false, Holds::Sword);
    // The combo: three swings, each further on.
    for (int32_t n = 0; n < 3; ++n) {
        const double cx = 74 + n * 9, r = 6 + n * 1.5;
        Arc(p, cx, 17, r, -80, 60, 1.3 - n * 0.15, n == 2 ? kGold : kSteel, static_cast<uint8_t>(230 - n * 20));
    }
    Floor(p, 28.6);
}
void Bow(Page& p) {
    Key(p, 3, 3, "S");
    Posed(p, 22, 20.5, {0, {90, 90}, {-25, -70}, {12, 4}, {-12, -4}}, 0.9, false, Holds::Bow);
    Stroke(p, 36, 12.8, 84, 12.8, 0.6, kSteel);
    Head(p, 86, 12.8, 0, 1.8, kSteel);
    for (int32_t n = 0; n < 3; ++n)
        Stroke(p, 38 + n * 9, 11.4 - n * 0.2, 44 + n * 9, 11.4 - n * 0.2, 0.3, kLight, 150);
    LayLook(p, 88, 5.5, 14, 14, "target", "");
    Floor(p, 28.6);
}
void Map(Page& p) {
    Key(p, 3, 12, "ESC");
    Then(p, 17, 29, 15.5);
    // The map screen: rooms in a grid, those she has seen lit, her marker.
    Block(p, 32, 2, 101, 30, 0x101628);
    Block(p, 32.4, 2.4, 100.6, 29.6, 0x1C2644);
    static const int32_t kCells[][2] = {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {3, 2}, {4, 2}, {5, 2}, {5, 1},
                                        {6, 1}, {7, 1}, {2, 2}, {2, 1}, {1, 1}, {7, 2}, {8, 2}, {8, 3}};
    for (int32_t i = 0; i < 16; ++i) {
        const double x = 35 + kCells[i][0] * 7.2, y = 1 + kCells[i][1] * 7;
        const bool seen = i < 12;
        Block(p, x, y, x + 6.6, y + 6.4, seen ? 0x4A6AA0 : 0x2A3450);
        if (seen) Block(p, x + 0.5, y + 0.5, x + 6.1, y + 1.3, 0x7A9AD0);
    }
    const double mx = 35 + 5 * 7.2 + 3.3, my = 1 + 2 * 7 + 3.2;
    Poly(p, {{mx, my - 2.4}, {mx + 2, my}, {mx, my + 2.4}, {mx - 2, my}}, 0xFF5070);
    Icon(p, 35 + 1 * 7.2 + 3.3, 1 + 3 * 7 + 3.2, 4.6, "save");
}
void Choose(Page& p) {
    Key(p, 3, 3, "Z");
    // A menu: its rows, the chosen one lit and ticked.
    for (int32_t n = 0; n < 3; ++n) {
        const double y = 5 + n * 8;
        const bool chosen = n == 1;
        Block(p, 14, y, 44, y + 6, chosen ? 0xF2C040 : 0x3A4468);
        Block(p, 16, y + 2.4, chosen ? 34 : 38, y + 3.6, chosen ? 0x5A4010 : 0x8A94B8);
    }
    Head(p, 12.5, 16, 0, 2, kGold);
    Stroke(p, 37.5, 16.5, 39.5, 18.8, 0.9, 0x1A8A30);
    Stroke(p, 39.5, 18.8, 43, 13.5, 0.9, 0x1A8A30);
    Divider(p, 52);
    Key(p, 56, 3, "X");
    // Two screens, and the way back from the second to the first.
    Block(p, 58, 13, 74, 27, 0x3A4468);
    Block(p, 84, 13, 100, 27, 0x4A6AA0);
    Block(p, 86, 15, 98, 16.2, 0x7A9AD0);
    Block(p, 60, 15, 72, 16.2, 0x8A94B8);
    Arc(p, 79, 13, 6.5, -20, -160, 1.2, kGold);
    Head(p, 72.9, 15.2, 100, 2.4, kGold);
}

// Time: stopping it, the gauge it drains, and knives hanging in slowed
// time.
void StopTime(Page& p) {
    Key(p, 3, 12, "A");
    Then(p, 12.5, 22, 15.5);
    // A clock with the sign of a pause on its face.
    Clock(p, 28, 15.5, 5, kTimeTone, false);
    Block(p, 25.4, 12.4, 27.2, 18.6, 0x7A5AC8);
    Block(p, 28.8, 12.4, 30.6, 18.6, 0x7A5AC8);
    Posed(p, 44, 20.5, kStand, 0.9);
    // The world stands still in the colour of stopped time: an enemy in
    // mid-leap, two knives in the air.
    Enemy(p, 76, 4, 20, 20, 1, true);
    Knife(p, 60, 9, 0, kTimeTone, 1.4);
    Knife(p, 64, 17, 10, kTimeTone, 1.4);
    p.c.Box(p.I(34), p.I(2), p.I(102), p.I(28.6), kTimeTone, std::max(1, p.I(0.3)));
    Floor(p, 28.6);
}
void Drain(Page& p) {
    // The time-stop gauge (the clock names it), its fill running down
    // towards the empty end, marked.
    const double x = 14, w = 84, fill = 0.32;
    NamedGauge(p, x, 5, w, fill, kTimeTone, "");
    Clock(p, 7.5, 6.7, 3, kTimeTone);
    Block(p, x + 0.4 + (w - 0.8) * fill, 5.4, x + w - 0.4, 8, 0x5A4A80);
    for (int32_t n = 0; n < 3; ++n)
        Head(p, x + (w - 0.8) * fill + 6 + n * 7, 12, 180, 1.8, kTimeTone);
    p.c.Disc(p.X(x + 1), p.X(13.5), 2.4 * p.k, kHelpInk);
    p.c.Disc(p.X(x + 1), p.X(13.5), 2 * p.k, kHealth);
    p.c.TextCentred(p.X(x + 1), p.X(13.5), "!", 0xFFFFFF, PixelFont::Plain, std::max(1, p.I(0.45)));
    // Let go (the key coming up) while some is left, time flowing again.
    Key(p, 22, 19.5, "A");
    Stroke(p, 25.75, 18.6, 25.75, 17.2, 0.7, kGold);
    Head(p, 25.75, 16.2, -90, 2, kGold);
    Posed(p, 76, 20.5, kStand, 0.9);
    Knife(p, 92, 15, 0, kTimeTone, 1.4);
    Floor(p, 28.6);
}
void Slow(Page& p) {
    // A clock whose hand drags its after-images, and knives hanging in the
    // air before her, barely moving on.
    Clock(p, 10, 13, 6, kTimeTone, false);
    for (int32_t g = 3; g >= 0; --g) {
        const double a = (-90 + g * 22) * kHelpPi / 180;
        Stroke(p, 10, 13, 10 + std::cos(a) * 4.6, 13 + std::sin(a) * 4.6, 0.6, g == 0 ? kHelpInk : kTimeTone,
               static_cast<uint8_t>(g == 0 ? 255 : 200 - 45 * g));
    }
    Posed(p, 28, 20.5, kStand, 0.9);
    for (int32_t n = 0; n < 3; ++n) {
        const double x = 54 + n * 17, y = 7 + n * 6;
        for (int32_t g = -1; g <= 1; ++g)
            Stroke(p, x - 14 + std::abs(g) * 3, y + g * 1.1, x - 5, y + g * 1.1, 0.35, kTimeTone, 150);
        Knife(p, x, y, 0, kSteel, 1.4);
        Stroke(p, x + 6, y - 1.8, x + 6, y + 1.8, 0.4, kTimeTone);
        Stroke(p, x + 7.2, y - 1.2, x + 7.2, y + 1.2, 0.4, kTimeTone);
    }
    Floor(p, 28.6);
}

// The spirit: it follows and fires, the change of element, the wind's
// push, fire through a shield, and a full gauge's skill.
void Follow(Page& p) {
    Posed(p, 24, 20.5, kWalk, 0.9);
    Dotted(p, {4, 18}, {10, 6}, {20, 8}, 8, 0xB8F4FF);
    Spirit(p, 30, 6, 2.6, false);
    for (int32_t n = 0; n < 4; ++n) {
        const double x = 40 + n * 9;
        Stroke(p, x, 6.5 + n * 1.8, x + 4, 7.3 + n * 1.8, 0.8, kWindTone);
    }
    Enemy(p, 80, 6, 20, 22);
    Floor(p, 28.6);
}
void Change(Page& p) {
    Key(p, 3, 12, "Q");
    Then(p, 12.5, 24, 15.5);
    Spirit(p, 42, 15.5, 5, false);
    Spirit(p, 84, 15.5, 5, true);
    Arc(p, 63, 22, 15, -150, -30, 1, kLight);
    Head(p, 75.8, 14.4, 40, 2.2, kLight);
    Arc(p, 63, 9, 15, 30, 150, 1, kLight);
    Head(p, 50.2, 16.6, 220, 2.2, kLight);
}
void Wind(Page& p) {
    Posed(p, 10, 20.5, kStand, 0.9);
    Spirit(p, 22, 9, 3, false);
    Gust(p, 27, 13, 22);
    Enemy(p, 66, 7, 18, 21);
    for (int32_t n = 0; n < 3; ++n)
        Stroke(p, 58 - n * 1.5, 11 + n * 5, 63, 11 + n * 5, 0.5, kLight, 180);
    Stroke(p, 86, 17, 96, 17, 1.2, kWindTone);
    Head(p, 98, 17, 0, 2.4, kWindTone);
    Floor(p, 28.6);
}
void Fire(Page& p) {
    Posed(p, 10, 20.5, kStand, 0.9);
    Spirit(p, 22, 9, 3, true);
    // The flame through the shield: its trail before, the hole, its burst
    // beyond on the enemy.
    for (int32_t n = 0; n < 5; ++n)
        p.c.Disc(p.X(30 + n * 6), p.X(15), (1.1 + n * 0.35) * p.k, n == 4 ? 0xFFD060 : kFireTone,
                 static_cast<uint8_t>(110 + n * 35));
    // The enemy behind its shield; the fire has burnt a hole through it
    // and bursts on the enemy.
    Enemy(p, 74, 7, 20, 21);
    Icon(p, 69, 16, 16, "shield");
    p.c.Disc(p.X(69), p.X(15.5), 2.6 * p.k, kHelpInk);
    p.c.Disc(p.X(69), p.X(15.5), 1.9 * p.k, 0xFFD060);
    for (int32_t n = 0; n < 4; ++n) {
        const double a = (n * 90 + 45) * kHelpPi / 180;
        Stroke(p, 69 + std::cos(a) * 2.6, 15.5 + std::sin(a) * 2.6, 69 + std::cos(a) * 4.4, 15.5 + std::sin(a) * 4.4,
               0.45, kHelpInk);
    }
    p.c.Disc(p.X(80), p.X(15.5), 3.6 * p.k, kFireTone, 200);
    p.c.Disc(p.X(80), p.X(15.5), 2 * p.k, 0xFFE8A0);
    Floor(p, 28.6);
}
void Full(Page& p) {
    // The spirit's gauge (its orb names it) full and glowing, then the
    // skill it opens.
    NamedGauge(p, 16, 13.8, 40, 1, kWindTone, "");
    Spirit(p, 9, 15.5, 3, false);
    for (int32_t n = 0; n < 5; ++n)
        Stroke(p, 20 + n * 8, 11.2, 21.5 + n * 8, 9.6, 0.5, kLight, 200);
    Then(p, 60, 72, 15.5);
    Icon(p, 86, 15, 16, "star");
    for (int32_t n = 0; n < 8; ++n) {
        const double a = n * kHelpPi / 4;
        Stroke(p, 86 + std::cos(a) * 9.5, 15 + std::sin(a) * 9.5, 86 + std::cos(a) * 12, 15 + std::sin(a) * 12, 0.6,
               kGold);
    }
}

// Items: gold for the shop's weapons, jewels for strength, orbs for
// health and magic.
void Gold(Page& p) {
    for (int32_t n = 0; n < 5; ++n)
        p.c.Ellipse(p.X(14), p.X(25 - n * 2.6), 8 * p.k, 2.6 * p.k, n % 2 == 0 ? 0xF2C040 : 0xD8A830);
    Icon(p, 24, 10, 8, "coin");
    Then(p, 30, 42, 15.5);
    // The shop: its awning, its counter, a sword and a bow on show.
    for (int32_t n = 0; n < 8; ++n)
        Block(p, 48 + n * 6.5, 3, 54.5 + n * 6.5, 7, n % 2 == 0 ? 0xD04050 : 0xF4F0E8);
    Block(p, 50, 7, 51.5, 28, 0x8A6446);
    Block(p, 98, 7, 99.5, 28, 0x8A6446);
    Block(p, 48, 21, 101, 28, 0xA07850);
    Block(p, 48, 21, 101, 22.2, 0xC89A68);
    Icon(p, 64, 15, 10, "sword");
    Icon(p, 84, 15, 10, "bow");
    Floor(p, 28.6);
}
void Jewel(Page& p) {
    // Each jewel fills a step of her strength.
    for (int32_t n = 0; n < 3; ++n) {
        Icon(p, 9 + n * 11, 8, 8, "gem");
        Stroke(p, 9 + n * 11, 13, 9 + n * 11, 17, 0.6, 0x60F080);
        Head(p, 9 + n * 11, 18.5, 90, 1.6, 0x60F080);
    }
    for (int32_t n = 0; n < 4; ++n)
        Block(p, 3.5 + n * 11, 21, 13.5 + n * 11, 25, n < 3 ? 0x60F080 : 0x303848);
    Then(p, 50, 62, 15.5);
    Posed(p, 80, 20.5, {0, {150, 160}, {-18, -8}, {6, 2}, {-6, -2}}, 0.9, false, Holds::Sword);
    for (int32_t n = 0; n < 3; ++n) {
        Stroke(p, 92 + n * 3, 20 - n * 2, 92 + n * 3, 13 - n * 2, 0.7, 0x60F080);
        Head(p, 92 + n * 3, 12 - n * 2, -90, 1.6, 0x60F080);
    }
    Floor(p, 28.6);
}
void Orbs(Page& p) {
    // The red orb fills health, the blue one magic, as the status display
    // names its bars.
    const struct {
        double y;
        uint32_t orb, shine, refill;
        double from, to;
        const char* name;
    } kRows[] = {{8, kHealth, 0xFFD0D8, 0xFF90A0, 0.55, 0.9, "HP"}, {23, kMagic, 0xC0E0FF, 0x90C0FF, 0.5, 0.85, "MP"}};
    for (const auto& r : kRows) {
        p.c.Disc(p.X(9), p.X(r.y), 4 * p.k, kHelpInk);
        p.c.Disc(p.X(9), p.X(r.y), 3.5 * p.k, r.orb);
        p.c.Disc(p.X(8), p.X(r.y - 1.2), 1.1 * p.k, r.shine);
        Then(p, 16, 26, r.y);
        // The bar and, lighter, what the orb has just filled.
        NamedGauge(p, 32, r.y - 1.7, 64, r.to, r.orb, r.name);
        Block(p, 32.4 + 63.2 * r.from, r.y - 1.3, 32.4 + 63.2 * r.to, r.y + 1.3, r.refill);
    }
}

// Moves: the back dash, the slide under a low wall, the hover, the kick
// off a wall.
void Dash(Page& p) {
    Key(p, 3, 3, "W");
    // She faces right and slips back to the left: her trail to the right.
    constexpr Pose kDash{-18, {40, 60}, {-40, -30}, {30, 10}, {-35, -20}};
    for (int32_t g = 3; g >= 1; --g)
        Posed(p, 60 + g * 9, 20.5, kDash, 0.9, false, Holds::Nothing, static_cast<uint8_t>(150 - 35 * g));
    Posed(p, 60, 20.5, kDash, 0.9);
    Stroke(p, 36, 24.5, 48, 24.5, 1.2, kLight);
    Head(p, 34, 24.5, 180, 2.4, kLight);
    Floor(p, 28.6);
}
void Slide(Page& p) {
    Key(p, 3, 3, "DOWN");
    Plus(p, 13.5, 6.5);
    Key(p, 16, 3, "X");
    // The low wall, the gap under it, and her sliding through feet first.
    Bricks(p, 58, 0, 84, 21);
    Posed(p, 62, 26.6, {-82, {60, 120}, {-95, -90}, {88, 92}, {75, 95}}, 0.9);
    for (int32_t n = 0; n < 3; ++n)
        Stroke(p, 30 + n * 2, 22 + n * 2, 42, 22 + n * 2, 0.5, kLight, 180);
    Floor(p, 28.6);
}
void Hover(Page& p) {
    HeldKey(p, 3, 3, "X");
    // Up from the floor and held in the air, waves under her feet.
    Dotted(p, {22, 27}, {30, 4}, {48, 6}, 10, kGold);
    Posed(p, 60, 12, {0, {110, 100}, {-110, -100}, {10, 5}, {-10, -5}}, 0.9);
    for (int32_t n = 0; n < 3; ++n)
        p.c.Ellipse(p.X(60), p.X(22.5 + n * 1.8), (5 - n * 1.3) * p.k, 0.6 * p.k, 0xB8F4FF,
                    static_cast<uint8_t>(220 - 50 * n));
    Stroke(p, 72, 9, 90, 9, 0.6, kLight, 180);
    Head(p, 92, 9, 0, 1.8, kLight);
    Floor(p, 28.6);
}
void WallKick(Page& p) {
    Bricks(p, 40, 0, 48, 28.6);
    // She jumps at the wall, kicks off it and flies on the other way.
    Dotted(p, {78, 27.5}, {62, 12}, {52, 23}, 9, kGold);
    Posed(p, 55.5, 16, {10, {140, 150}, {-60, -40}, {60, 20}, {-70, -90}}, 0.9);
    for (int32_t n = 0; n < 3; ++n) {
        const double a = (-40 + n * 40) * kHelpPi / 180;
        Stroke(p, 48.6 + std::cos(a) * 0.8, 22.5 + std::sin(a) * 0.8, 48.6 + std::cos(a) * 2.6, 22.5 + std::sin(a) * 2.6,
               0.5, kGold);
    }
    Dotted(p, {60, 8}, {75, 2.5}, {96, 3}, 10, kGold);
    Head(p, 98.5, 3, 0, 2.2, kGold);
    Floor(p, 28.6);
}

// Skills: a tap uses the chosen one and costs magic; held, up and down
// choose another.
void Magic(Page& p) {
    TappedKey(p, 3, 3, "A");
    Posed(p, 26, 20.5, {0, {165, 175}, {-20, -10}, {8, 2}, {-8, -2}}, 0.9);
    const double sx = 26 + 2, sy = 3;
    Icon(p, sx + 1, sy + 3, 6, "star");
    for (int32_t n = 0; n < 8; ++n) {
        const double a = n * kHelpPi / 4;
        Stroke(p, sx + 1 + std::cos(a) * 4, sy + 3 + std::sin(a) * 4, sx + 1 + std::cos(a) * 5.6,
               sy + 3 + std::sin(a) * 5.6, 0.5, kGold);
    }
    Then(p, 40, 52, 15.5);
    NamedGauge(p, 56, 13.8, 42, 0.55, kMagic, "MP");
    Block(p, 56.4 + 41.2 * 0.55, 14.2, 56.4 + 41.2 * 0.85, 16.8, 0x5A6A90);
    Head(p, 56.4 + 41.2 * 0.7, 11.6, 90, 1.8, kHealth);
    Floor(p, 28.6);
}
void Each(Page& p) {
    const double w = HeldKey(p, 3, 12, "A");
    Plus(p, 3 + w + 2.4, 15.5);
    Key(p, 3 + w + 5, 7.5, "UP");
    Key(p, 3 + w + 5, 16.5, "DOWN");
    Then(p, 36, 48, 15.5);
    // The skills in a column, the chosen one in the frame, the others
    // above and below it.
    static const char* kSkills[] = {"wisp", "star", "drop"};
    for (int32_t n = 0; n < 3; ++n) {
        const double y = 5 + n * 9.5;
        const bool chosen = n == 1;
        Block(p, 56, y - 0.5, 92, y + 7.5, chosen ? 0xF2C040 : 0x3A4468);
        Icon(p, 61, y + 3.5, 6, kSkills[n]);
        Block(p, 67, y + 3, chosen ? 86 : 82, y + 4.2, chosen ? 0x5A4010 : 0x8A94B8);
    }
    Head(p, 97, 4, -90, 2, kLight);
    Head(p, 97, 27, 90, 2, kLight);
    Stroke(p, 97, 6, 97, 25, 0.5, kLight, 160);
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
        {"stop", StopTime}, {"drain", Drain},   {"slow", Slow},     {"follow", Follow}, {"change", Change},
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
    const auto found = HelpPainters().find(label);
    if (found == HelpPainters().end()) {
        canvas.TextCentred(w / 2.0, h / 2.0, label, 0xF4F6FF, PixelFont::Small);
        return;
    }
    if (w < 2 * h) {
        Page page{canvas, std::min(w, h) / 32.0};
        found->second(page);
        return;
    }
    // A wide picture (the manual window's): laid out on its centred frame,
    // its rim drawn again over what reaches the edge.
    const double k = h / 32.0;
    const int32_t fw = std::min(w, static_cast<int32_t>(std::lround(kFrameWidth * k)));
    Canvas part = canvas.Part((w - fw) / 2, 0, fw, h);
    Page page{part, k, &canvas};
    found->second(page);
    canvas.Box(0, 0, w, h, 0x9DB4E8, 1);
}

} // namespace kkgame::art
