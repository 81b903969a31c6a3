// The placeholder pictures (see ArtLooks.h): one painter a look, dispatched
// by name from one table.
#include "tools/gamedata/ArtLooks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "tools/gamedata/ArtHelp.h"

namespace kkgame::art {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kInk = 0x1A1420; // outlines and dark details

uint32_t Hash(const std::string& text) {
    uint32_t h = 2166136261u;
    for (char c : text)
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

struct Job {
    const SpriteAsset& s;
    int32_t frame;
    Canvas& c;
    const LetterCells& letters;
    // 0 at the first frame, 1 at the last (0 for a single frame).
    double t() const { return s.frames > 1 ? static_cast<double>(frame) / (s.frames - 1) : 0; }
    // A full turn over the frames.
    double phase() const { return 2 * kPi * frame / std::max(1, s.frames); }
    // The seed of the sprite's family: its owner, else the sprite itself.
    uint32_t family() const { return Hash(s.owner.empty() ? "sprite" + std::to_string(s.index) : s.owner); }
    uint32_t own() const { return Hash("sprite" + std::to_string(s.index)); }
    // The frame's label, or the sprite's one label, or "".
    const std::string& label() const {
        static const std::string none;
        if (s.labels.empty()) return none;
        if (s.labels.size() == 1) return s.labels[0];
        return static_cast<size_t>(frame) < s.labels.size() ? s.labels[static_cast<size_t>(frame)] : none;
    }
    double W() const { return c.W(); }
    double H() const { return c.H(); }
};

// --- the heroine and her companions ----------------------------------------------------

// A girl in a blue tunic facing right: hair and a ponytail behind, an eye
// and a nose on the right, arms and legs that swing with the frames.
struct Clothes {
    uint32_t hair, skin, tunic, trim, boots;
};

// A person standing on the frame's bottom, facing right, in the clothes
// given; the frames swing arms and legs.
void Figure(Job& j, const Clothes& k) {
    Canvas& c = j.c;
    const double w = j.W(), h = j.H(), height = std::min({h - 2, 48.0, w * 1.3}), s = height / 1.3;
    const double cx = w / 2, feet = h - 1;
    const double head = height * 0.17, headY = feet - height + head;
    const double swing = std::sin(j.phase()) * s * 0.14, bob = std::fabs(std::cos(j.phase())) * s * 0.03;
    const uint32_t hair = k.hair, skin = k.skin, tunic = k.tunic, trim = k.trim, boots = k.boots;
    const double hip = feet - height * 0.32, shoulder = headY + head * 1.25;
    // Legs and boots.
    c.Line(cx - s * 0.06, hip, cx - s * 0.06 - swing, feet - 2, s * 0.11, boots);
    c.Line(cx + s * 0.06, hip, cx + s * 0.06 + swing, feet - 2, s * 0.11, boots);
    // Ponytail behind the head, swaying.
    c.Line(cx - head * 0.6, headY - bob, cx - head * 1.8, headY + head * 0.9 + swing * 0.3, head * 0.7, hair);
    // Tunic: a body and a flared skirt.
    c.Polygon({{cx - s * 0.13, shoulder - bob},
               {cx + s * 0.13, shoulder - bob},
               {cx + s * 0.2, hip + s * 0.08},
               {cx - s * 0.2, hip + s * 0.08}},
              tunic);
    c.Line(cx - s * 0.12, shoulder - bob + 1, cx + s * 0.12, shoulder - bob + 1, std::max(1.0, s * 0.04), trim);
    // The arm in front, holding forward.
    c.Line(cx + s * 0.05, shoulder + 1 - bob, cx + s * 0.22 + swing * 0.5, hip - s * 0.04, s * 0.08, skin);
    // Head: face, hair cap, an eye and a nose on the right.
    c.Disc(cx, headY - bob, head, skin);
    c.Ellipse(cx - head * 0.25, headY - bob - head * 0.35, head * 0.95, head * 0.7, hair);
    c.Fill(static_cast<int32_t>(cx + head * 0.35), static_cast<int32_t>(headY - bob - 1),
           static_cast<int32_t>(cx + head * 0.35) + std::max(1, static_cast<int32_t>(head * 0.3)),
           static_cast<int32_t>(headY - bob + std::max(1.0, head * 0.35)), kInk);
    c.Put(static_cast<int32_t>(cx + head), static_cast<int32_t>(headY - bob + head * 0.3), skin);
    c.Outline(kInk);
}

void Heroine(Job& j) {
    Figure(j, {0x8A3A2A, 0xF4CDA5, 0x2F6FE0, 0xF2F2FF, 0x3A2A55});
}

// The other people of the story (the mentor, the host of the dice table):
// a figure in clothes of their own.
void Person(Job& j) {
    const uint32_t f = j.family();
    Figure(j, {Hsv(f % 360, 0.4, 0.35), 0xE8C09A, Hsv((f >> 9) % 360, 0.55, 0.6), 0xF0E8D8, 0x303030});
}

// A save point: a blue crystal over a stone base, its glow pulsing.
void SavePoint(Job& j) {
    Canvas& c = j.c;
    const double w = j.W(), h = j.H(), cx = w / 2, glow = 0.5 + 0.5 * std::sin(j.phase());
    c.Fill(static_cast<int32_t>(w * 0.2), static_cast<int32_t>(h * 0.8), static_cast<int32_t>(w * 0.8), c.H(), 0x6A6670);
    c.Disc(cx, h * 0.45, w * 0.32, 0x80D8FF, static_cast<uint8_t>(60 + 80 * glow));
    c.Polygon({{cx, h * 0.12}, {cx + w * 0.2, h * 0.45}, {cx, h * 0.78}, {cx - w * 0.2, h * 0.45}}, 0x4AA8F0);
    c.Polygon({{cx, h * 0.12}, {cx + w * 0.2, h * 0.45}, {cx, h * 0.45}}, 0xB8E8FF);
    c.Outline(kInk);
}

// An archery target: rings of red and white round a gold centre.
void Target(Job& j) {
    Canvas& c = j.c;
    const double cx = j.W() / 2, cy = j.H() / 2, r = std::min(j.W(), j.H()) * 0.46;
    static const uint32_t kRings[] = {0xE03030, 0xF8F8F0, 0xE03030, 0xF8F8F0, 0xF2C040};
    for (int32_t k = 0; k < 5; ++k)
        c.Disc(cx, cy, r * (1 - k * 0.2), kRings[k]);
    c.Outline(kInk);
}

// A shadow: soft black.
void Shadow(Job& j) {
    j.c.Fill(0, 0, j.c.W(), j.c.H(), 0x000000, 110);
}

// A row of buttons (the dice table's bets): the frame's button, the
// rectangle its mask collides on, lit.
void Buttons(Job& j) {
    Canvas& c = j.c;
    c.RoundFill(0, 0, c.W(), c.H(), 4, 0x1A2340, 200);
    if (static_cast<size_t>(j.frame) < j.s.masks.size()) {
        const SpriteAsset::MaskRect& r = j.s.masks[static_cast<size_t>(j.frame)];
        c.RoundFill(r.left, r.top, r.right + 1, r.bottom + 1, 3, 0xF2C040, 220);
        c.Box(r.left, r.top, r.right + 1, r.bottom + 1, 0xFFF4C0, 1);
    }
}

// A frame's corner ornament: an L of light bars.
void Ornament(Job& j) {
    Canvas& c = j.c;
    const int32_t w = c.W(), h = c.H(), t = std::max(2, std::min(w, h) / 8);
    c.Fill(0, 0, w, t, 0xC8D4F0);
    c.Fill(0, 0, t, h, 0xC8D4F0);
    c.Fill(t, t, w * 2 / 3, t + 1, 0x6A7898);
}

// Her mantle, laid over a pose: a red cape from the shoulders behind her,
// its hem waving with the frames.
void Mantle(Job& j) {
    const double w = j.W(), h = j.H(), height = std::min({h - 2, 48.0, w * 1.3}), s = height / 1.3;
    const double cx = w / 2, feet = h - 1, shoulder = feet - height + height * 0.36;
    const double wave = std::sin(j.phase()) * s * 0.08;
    j.c.Polygon({{cx - s * 0.12, shoulder},
                 {cx + s * 0.08, shoulder},
                 {cx - s * 0.02, feet - height * 0.28},
                 {cx - s * 0.4 + wave, feet - height * 0.22 - wave}},
                0xC8283C, 235);
    j.c.Outline(0x5A0A18);
}

// An arm of hers, from the pivot at the frame's centre along +x (the draw
// turns it to where she aims): a sleeve, then the hand.
void Arm(Job& j) {
    Canvas& c = j.c;
    const double cx = j.W() / 2, cy = j.H() / 2, reach = j.W() * 0.38;
    c.Line(cx, cy, cx + reach * 0.6, cy, 4, 0x2F6FE0);
    c.Line(cx + reach * 0.55, cy, cx + reach, cy, 3, 0xF4CDA5);
    c.Outline(kInk);
}

// A sword held at the frame's centre: the grip there, the blade along +x;
// its frames are the swords she can own, each its own length and steel.
void Blade(Job& j) {
    Canvas& c = j.c;
    const double cx = j.W() / 2, cy = j.H() / 2;
    const double reach = j.W() * (0.3 + 0.15 * ((j.frame * 7) % 5) / 4.0);
    const uint32_t steel = Hsv(200 + (j.frame * 37) % 160, 0.25, 0.98);
    c.Line(cx - 3, cy, cx + 2, cy, 3, 0x7A4A20);
    c.Line(cx + 2, cy - 4, cx + 2, cy + 4, 2, 0xF2C040);
    c.Polygon({{cx + 3, cy - 2}, {cx + reach - 3, cy - 2}, {cx + reach, cy}, {cx + reach - 3, cy + 2}, {cx + 3, cy + 2}}, steel);
    c.Outline(0x24406A);
}

// Her bow, held at the frame's centre; its frames the bows she can own.
void BowPiece(Job& j) {
    Canvas& c = j.c;
    const double cx = j.W() / 2, cy = j.H() / 2, r = std::min(j.W(), j.H()) * 0.4;
    const uint32_t wood = Hsv(25 + (j.frame * 29) % 40, 0.6, 0.55 + 0.1 * (j.frame % 3));
    for (int32_t k = 0; k < 8; ++k) {
        const double a0 = -kPi / 2 + k * kPi / 8, a1 = a0 + kPi / 8;
        c.Line(cx + std::cos(a0) * r * 0.6, cy + std::sin(a0) * r, cx + std::cos(a1) * r * 0.6, cy + std::sin(a1) * r, 2, wood);
    }
    c.Line(cx, cy - r, cx, cy + r, 1, 0xF0F0F0);
    c.Outline(kInk);
}

// The companion spirit: a glowing orb with two wings that beat.
void Spirit(Job& j) {
    Canvas& c = j.c;
    const double cx = j.W() / 2, cy = j.H() / 2, r = std::min(j.W(), j.H()) * 0.2;
    const double beat = 0.55 + 0.45 * std::sin(j.phase());
    c.Disc(cx, cy, r * 1.9, 0xB8F4FF, 70);
    c.Ellipse(cx - r * 1.1, cy - r * 0.6, r * 1.0, r * 1.3 * beat, 0xE8FCFF, 190);
    c.Ellipse(cx + r * 1.1, cy - r * 0.6, r * 1.0, r * 1.3 * beat, 0xE8FCFF, 190);
    c.Disc(cx, cy, r, 0x7FE8FF);
    c.Disc(cx - r * 0.3, cy - r * 0.3, r * 0.4, 0xFFFFFF);
}

// The heroine's weapons and shots: a blade or an arrow along the longer
// side, a crescent slash in a square frame, bright steel with a glow.
void Shot(Job& j) {
    Canvas& c = j.c;
    const double w = j.W(), h = j.H();
    const uint32_t steel = 0xE6F0FF, glow = 0x7FD8FF;
    if (w >= h * 1.6 || h >= w * 1.6) {
        const bool along = w >= h;
        const double len = (along ? w : h) - 2, thick = std::max(2.0, (along ? h : w) * 0.35);
        const double x0 = along ? 1 : w / 2, y0 = along ? h / 2 : 1, x1 = along ? 1 + len : w / 2,
                     y1 = along ? h / 2 : 1 + len;
        c.Line(x0, y0, x1, y1, thick * 1.8, glow, 90);
        c.Line(x0, y0, x1 - (along ? thick : 0), y1 - (along ? 0 : thick), thick * 0.6, steel);
        // A point at the far end.
        if (along)
            c.Polygon({{x1 - thick * 1.6, y1 - thick}, {x1, y1}, {x1 - thick * 1.6, y1 + thick}}, steel);
        else
            c.Polygon({{x1 - thick, y1 - thick * 1.6}, {x1, y1}, {x1 + thick, y1 - thick * 1.6}}, steel);
        c.Outline(0x24406A);
        return;
    }
    // A slash that sweeps round with the frames.
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.42, start = j.phase() - kPi * 0.75;
    for (int32_t k = 0; k < 12; ++k) {
        const double a = start + k * kPi / 16, t = k / 11.0;
        c.Disc(cx + std::cos(a) * r, cy + std::sin(a) * r, std::max(1.0, r * 0.22 * (1 - t * 0.7)),
               Mix(steel, glow, t), static_cast<uint8_t>(230 - 120 * t));
    }
}

// --- enemies and bosses ------------------------------------------------------------------

// The colour family of an enemy: warm reds, oranges, purples and greens,
// never the heroine's blue.
uint32_t EnemyHue(uint32_t family, double value) {
    static const double kHues[] = {0, 18, 32, 48, 78, 100, 275, 295, 315, 335};
    const double hue = kHues[family % 10] + static_cast<double>(family >> 8 & 7) - 3;
    return Hsv(hue, 0.72, value);
}

// Two eyes looking left, towards where the heroine usually is.
void Eyes(Canvas& c, double cx, double cy, double r, uint32_t white, uint32_t pupil) {
    for (int32_t side = -1; side <= 1; side += 2) {
        c.Disc(cx + side * r * 1.2, cy, r, white);
        c.Disc(cx + side * r * 1.2 - r * 0.4, cy, r * 0.5, pupil);
    }
}

void Enemy(Job& j) {
    Canvas& c = j.c;
    const double w = j.W(), h = j.H(), s = std::min(w, h);
    const uint32_t family = j.family();
    const uint32_t body = EnemyHue(family, 0.85), dark = Shade(body, 0.55), light = Shade(body, 1.35);
    const double cx = w / 2, bob = std::sin(j.phase()) * s * 0.05, step = std::sin(j.phase()) * s * 0.12;
    int32_t shape = static_cast<int32_t>(family % 5);
    if (h >= w * 1.5) shape = 4; // tall frames: a walker
    if (w >= h * 1.8) shape = 1; // wide frames: a crawler
    switch (shape) {
        case 0: { // a blob that squashes
            const double squash = 1 + std::sin(j.phase()) * 0.12;
            c.Ellipse(cx, h - s * 0.38 * squash - 1, s * 0.42 / squash, s * 0.38 * squash, body);
            c.Ellipse(cx - s * 0.12, h - s * 0.55, s * 0.1, s * 0.07, light);
            Eyes(c, cx, h - s * 0.42, s * 0.07, 0xFFFFFF, kInk);
            break;
        }
        case 1: { // a crawler on six legs
            for (int32_t k = -1; k <= 1; ++k) {
                const double lx = cx + k * w * 0.22, lift = (k % 2 == 0 ? step : -step) * 0.5;
                c.Line(lx, h * 0.6, lx - w * 0.08, h - 1 - std::max(0.0, lift), std::max(1.0, s * 0.08), dark);
                c.Line(lx, h * 0.6, lx + w * 0.08, h - 1 - std::max(0.0, -lift), std::max(1.0, s * 0.08), dark);
            }
            c.Ellipse(cx, h * 0.55 + bob, w * 0.42, h * 0.3, body);
            c.Ellipse(cx + w * 0.05, h * 0.47 + bob, w * 0.28, h * 0.12, light);
            c.Disc(cx - w * 0.36, h * 0.5 + bob, s * 0.18, dark);
            c.Disc(cx - w * 0.4, h * 0.47 + bob, std::max(1.0, s * 0.06), 0xFFF4A0);
            break;
        }
        case 2: { // a flier with beating wings
            const double beat = std::sin(j.phase()) * h * 0.25;
            c.Polygon({{cx, h * 0.5}, {cx - w * 0.48, h * 0.3 - beat}, {cx - w * 0.3, h * 0.62}}, dark);
            c.Polygon({{cx, h * 0.5}, {cx + w * 0.48, h * 0.3 - beat}, {cx + w * 0.3, h * 0.62}}, dark);
            c.Disc(cx, h * 0.52 + bob, s * 0.24, body);
            Eyes(c, cx, h * 0.48 + bob, s * 0.06, 0xFFE060, kInk);
            break;
        }
        case 3: { // a spiked ball that turns
            const double r = s * 0.3;
            for (int32_t k = 0; k < 8; ++k) {
                const double a = j.phase() / 2 + k * kPi / 4;
                c.Polygon({{cx + std::cos(a - 0.25) * r, h / 2 + std::sin(a - 0.25) * r},
                           {cx + std::cos(a) * r * 1.6, h / 2 + std::sin(a) * r * 1.6},
                           {cx + std::cos(a + 0.25) * r, h / 2 + std::sin(a + 0.25) * r}},
                          light);
            }
            c.Disc(cx, h / 2, r, body);
            Eyes(c, cx, h / 2, s * 0.07, 0xFFFFFF, kInk);
            break;
        }
        default: { // a walker: a hunched body on two legs, arms out
            const double top = std::max(1.0, h - s * 1.9), hip = h - s * 0.6;
            c.Line(cx - s * 0.12, hip, cx - s * 0.12 - step, h - 1, s * 0.16, dark);
            c.Line(cx + s * 0.12, hip, cx + s * 0.12 + step, h - 1, s * 0.16, dark);
            c.RoundFill(static_cast<int32_t>(cx - s * 0.34), static_cast<int32_t>(top + s * 0.3 + bob),
                        static_cast<int32_t>(cx + s * 0.34), static_cast<int32_t>(hip + s * 0.1),
                        static_cast<int32_t>(s * 0.12), body);
            c.Line(cx - s * 0.3, top + s * 0.55 + bob, cx - s * 0.5, top + s * 0.9 - step, s * 0.12, dark);
            c.Disc(cx - s * 0.05, top + s * 0.28 + bob, s * 0.24, light);
            Eyes(c, cx - s * 0.08, top + s * 0.26 + bob, s * 0.06, 0xFFFFFF, kInk);
            // Horns set the walkers of one family apart.
            if ((family >> 4 & 1) != 0) {
                c.Polygon({{cx - s * 0.22, top + s * 0.12 + bob}, {cx - s * 0.3, top + bob}, {cx - s * 0.1, top + s * 0.1 + bob}},
                          0xF0E6C8);
                c.Polygon({{cx + s * 0.12, top + s * 0.1 + bob}, {cx + s * 0.26, top + bob}, {cx + s * 0.2, top + s * 0.14 + bob}},
                          0xF0E6C8);
            }
            break;
        }
    }
    c.Outline(kInk);
}

// A boss: a large armoured body with horns, a crown of gold and glowing
// eyes, in a deep colour of its own family.
void Boss(Job& j) {
    Canvas& c = j.c;
    const double w = j.W(), h = j.H(), s = std::min(w, h);
    const uint32_t family = j.family();
    static const double kHues[] = {350, 265, 150, 20, 200, 300, 45, 120};
    const uint32_t body = Hsv(kHues[family % 8], 0.75, 0.55), plate = Shade(body, 1.45), gold = 0xF2C040;
    const double cx = w / 2, cy = h * 0.58, bob = std::sin(j.phase()) * s * 0.04;
    const double rx = w * 0.44, ry = h * 0.36;
    c.Ellipse(cx, cy + bob, rx, ry, body);
    c.Ellipse(cx, cy + bob + ry * 0.25, rx * 0.7, ry * 0.45, plate);
    // Horns and a crown.
    c.Polygon({{cx - rx * 0.7, cy - ry * 0.6 + bob}, {cx - rx * 1.0, cy - ry * 1.45 + bob}, {cx - rx * 0.35, cy - ry * 0.85 + bob}},
              0xF4EBD0);
    c.Polygon({{cx + rx * 0.7, cy - ry * 0.6 + bob}, {cx + rx * 1.0, cy - ry * 1.45 + bob}, {cx + rx * 0.35, cy - ry * 0.85 + bob}},
              0xF4EBD0);
    const double crown = cy - ry * 0.95 + bob;
    c.Polygon({{cx - rx * 0.3, crown + ry * 0.25},
               {cx - rx * 0.3, crown - ry * 0.1},
               {cx - rx * 0.15, crown + ry * 0.08},
               {cx, crown - ry * 0.2},
               {cx + rx * 0.15, crown + ry * 0.08},
               {cx + rx * 0.3, crown - ry * 0.1},
               {cx + rx * 0.3, crown + ry * 0.25}},
              gold);
    const double glow = 0.6 + 0.4 * std::sin(j.phase() * 2), eye = std::max(1.0, s * 0.05);
    Eyes(c, cx, cy - ry * 0.3 + bob, eye, Mix(0xFF3020, 0xFFE080, glow), 0x400000);
    c.Outline(kInk);
    // A white glint in each eye: the one pure white of a boss's picture, so
    // that a tinted or greyed part of it shows as no longer untinted.
    for (int32_t side = -1; side <= 1; side += 2)
        c.Disc(cx + side * eye * 1.2 + eye * 0.3, cy - ry * 0.3 + bob - eye * 0.4, std::max(0.8, eye * 0.4), 0xFFFFFF);
}

// A shot of an enemy: a hot orb with a glow and a spark that turns.
void FoeShot(Job& j) {
    Canvas& c = j.c;
    const double cx = j.W() / 2, cy = j.H() / 2, r = std::min(j.W(), j.H()) * 0.3;
    const uint32_t core = EnemyHue(j.family(), 1.0);
    c.Disc(cx, cy, r * 1.6, Shade(core, 1.2), 90);
    c.Disc(cx, cy, r, core);
    c.Disc(cx, cy, r * 0.5, 0xFFF0E0);
    const double a = j.phase();
    c.Line(cx - std::cos(a) * r * 1.5, cy - std::sin(a) * r * 1.5, cx + std::cos(a) * r * 1.5,
           cy + std::sin(a) * r * 1.5, std::max(1.0, r * 0.2), 0xFFFFFF, 200);
}

// --- things of the world -----------------------------------------------------------------

// A pick-up: a gem, a healing orb or a coin, bobbing, with a sparkle.
void Pickup(Job& j) {
    Canvas& c = j.c;
    const double w = j.W(), h = j.H(), s = std::min(w, h), cx = w / 2;
    const double cy = h / 2 + std::sin(j.phase()) * s * 0.06, r = s * 0.32;
    const uint32_t kind = j.own() % 3;
    if (kind == 0) {
        const uint32_t gem = Hsv(static_cast<double>(j.own() % 360), 0.6, 0.95);
        c.Polygon({{cx, cy - r}, {cx + r * 0.8, cy}, {cx, cy + r}, {cx - r * 0.8, cy}}, gem);
        c.Polygon({{cx, cy - r}, {cx + r * 0.8, cy}, {cx, cy}}, Shade(gem, 1.4));
    } else if (kind == 1) {
        c.Disc(cx, cy, r, 0x30C060);
        c.Fill(static_cast<int32_t>(cx - r * 0.15), static_cast<int32_t>(cy - r * 0.6),
               static_cast<int32_t>(cx + r * 0.15) + 1, static_cast<int32_t>(cy + r * 0.6), 0xFFFFFF);
        c.Fill(static_cast<int32_t>(cx - r * 0.6), static_cast<int32_t>(cy - r * 0.15),
               static_cast<int32_t>(cx + r * 0.6), static_cast<int32_t>(cy + r * 0.15) + 1, 0xFFFFFF);
    } else {
        const double turn = std::fabs(std::cos(j.phase() / 2));
        c.Ellipse(cx, cy, std::max(1.0, r * turn), r, 0xF4C430);
        c.Ellipse(cx, cy, std::max(0.5, r * 0.6 * turn), r * 0.6, 0xFFE680);
    }
    c.Outline(kInk);
    const double a = j.phase();
    c.Disc(cx + std::cos(a) * r, cy - r * 0.8, std::max(1.0, s * 0.05), 0xFFFFFF);
}

// An effect: a ring, a burst of rays or a puff of smoke, growing and
// fading over its frames.
void Effect(Job& j) {
    Canvas& c = j.c;
    const double w = j.W(), h = j.H(), cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.48, t = j.t();
    const uint8_t alpha = static_cast<uint8_t>(240 - 170 * t);
    const uint32_t kind = j.own() % 3;
    const uint32_t tint = Hsv(static_cast<double>(j.family() % 360), 0.45, 1.0);
    if (kind == 0) {
        c.Ring(cx, cy, r * (0.3 + 0.7 * t), std::max(1.5, r * 0.22 * (1 - t) + 1), tint, alpha);
    } else if (kind == 1) {
        for (int32_t k = 0; k < 8; ++k) {
            const double a = k * kPi / 4 + t * 0.6, r0 = r * 0.2 * (1 + t), r1 = r * (0.5 + 0.5 * t);
            c.Line(cx + std::cos(a) * r0, cy + std::sin(a) * r0, cx + std::cos(a) * r1, cy + std::sin(a) * r1,
                   std::max(1.0, r * 0.14 * (1 - t * 0.5)), Mix(0xFFFFFF, tint, t), alpha);
        }
        c.Disc(cx, cy, r * 0.25 * (1 - t), 0xFFFFFF, alpha);
    } else {
        for (int32_t k = 0; k < 5; ++k) {
            const double a = k * 2 * kPi / 5, d = r * 0.35 * (0.5 + t);
            c.Disc(cx + std::cos(a) * d, cy + std::sin(a) * d - t * r * 0.2, r * (0.22 + 0.25 * t),
                   Mix(0xF0F0F0, 0xA0A0B0, t), static_cast<uint8_t>(alpha * 0.8));
        }
    }
}

// A fire: a flame that flickers.
void Fire(Job& j) {
    Canvas& c = j.c;
    // The tips sway a quarter turn apart, so no two frames of a short
    // flame are alike.
    const double w = j.W(), h = j.H(), cx = w / 2, flick = std::sin(j.phase() + 0.6) * w * 0.08,
                 lick = std::cos(j.phase()) * w * 0.06, rise = (0.5 + 0.5 * std::sin(j.phase())) * h * 0.08;
    c.Polygon({{cx - w * 0.4, h - 1}, {cx + flick, h * 0.08 + rise}, {cx + w * 0.4, h - 1}}, 0xF04010, 230);
    c.Polygon({{cx - w * 0.25, h - 1}, {cx - lick, h * 0.35}, {cx + w * 0.25, h - 1}}, 0xFFA020);
    c.Polygon({{cx - w * 0.1, h - 1}, {cx + flick * 0.5, h * 0.6}, {cx + w * 0.1, h - 1}}, 0xFFF0A0);
}

// A rock: a grey boulder with a lit face.
void Rock(Job& j) {
    Canvas& c = j.c;
    const double w = j.W(), h = j.H(), cx = w / 2, cy = h / 2;
    std::vector<std::pair<double, double>> outline;
    for (int32_t k = 0; k < 9; ++k) {
        const double a = k * 2 * kPi / 9 + j.phase() * 0.1, r = 0.78 + 0.2 * ((Hash(std::to_string(k) + "rock" + std::to_string(j.s.index)) % 100) / 100.0);
        outline.push_back({cx + std::cos(a) * w * 0.46 * r, cy + std::sin(a) * h * 0.46 * r});
    }
    c.Polygon(outline, 0x7A706A);
    c.Ellipse(cx - w * 0.12, cy - h * 0.14, w * 0.22, h * 0.16, 0xA89E96);
    c.Outline(kInk);
}

// Ice: a clear blue block with white glints.
void Ice(Job& j) {
    Canvas& c = j.c;
    c.RoundFill(1, 1, j.c.W() - 1, j.c.H() - 1, 2, 0x9FE6FF, 170);
    c.Box(1, 1, j.c.W() - 1, j.c.H() - 1, 0xE8FAFF, 1, 230);
    c.Line(j.W() * 0.25, j.H() * 0.2, j.W() * 0.45, j.H() * 0.5, 1.5, 0xFFFFFF, 220);
}

// Water: clear blue with a wave along its top that moves with the frames.
void Water(Job& j) {
    Canvas& c = j.c;
    const int32_t w = c.W(), h = c.H();
    for (int32_t x = 0; x < w; ++x) {
        const double crest = 2 + std::sin(x * 2 * kPi / std::max(16, w / 2) + j.phase()) * 1.5;
        const int32_t top = static_cast<int32_t>(std::lround(crest));
        c.Fill(x, top, x + 1, h, 0x2E7FD8, 150);
        c.Fill(x, top, x + 1, top + 2, 0xBFE8FF, 220);
    }
}

// Lava: glowing red-orange with bubbles that rise with the frames; kept
// deeper than the pale yellow of the embers that rise from it.
void Lava(Job& j) {
    Canvas& c = j.c;
    const int32_t w = c.W(), h = c.H();
    c.Gradient(0, 0, w, h, 0xE04A14, 0x901008);
    for (int32_t k = 0; k < std::max(2, w / 24); ++k) {
        const double bx = std::fmod(k * 37.0 + 11, std::max(1, w)),
                     by = h - std::fmod(j.frame * 5.0 + k * 13, std::max(1, h));
        c.Disc(bx, by, std::max(1.5, std::min(w, h) * 0.06), 0xFF6A28);
    }
}

// A gimmick of the stage (doors, shutters, lifts, platforms, switches):
// riveted metal, striped where it is tall.
void Gimmick(Job& j) {
    Canvas& c = j.c;
    const int32_t w = c.W(), h = c.H();
    const uint32_t metal = Hsv(210 + static_cast<double>(j.family() % 40), 0.18, 0.62);
    c.Fill(0, 0, w, h, metal);
    c.Box(0, 0, w, h, Shade(metal, 0.5), 1);
    c.Fill(1, 1, w - 1, 2, Shade(metal, 1.4));
    if (h >= 2 * w)
        for (int32_t y = 4; y + 4 < h; y += 12)
            c.Polygon({{1.0, static_cast<double>(y)}, {static_cast<double>(w - 1), static_cast<double>(y + 6)},
                       {static_cast<double>(w - 1), static_cast<double>(y + 10)}, {1.0, static_cast<double>(y + 4)}},
                      0xE0B830);
    for (int32_t k = 0; k < 4; ++k)
        c.Put(k % 2 == 0 ? 2 : w - 3, k < 2 ? 2 : h - 3, Shade(metal, 1.6));
    // A light that blinks with the frames on a moving part.
    if (j.s.frames > 1) c.Disc(w / 2.0, h / 2.0, std::max(1.0, std::min(w, h) * 0.1), j.frame % 2 == 0 ? 0x60FF80 : 0x208040);
}

// Scenery and backgrounds: a soft sky and a row of far shapes (hills,
// trees, towers), in muted colours that stay behind the play.
void Scenery(Job& j) {
    Canvas& c = j.c;
    const int32_t w = c.W(), h = c.H();
    const uint32_t family = j.family() + static_cast<uint32_t>(j.frame) * 7;
    const double hue = static_cast<double>(family % 360);
    const bool layer = w >= 256 && h >= 128;
    if (layer) c.Gradient(0, 0, w, h, Hsv(hue, 0.25, 0.32), Hsv(hue + 30, 0.3, 0.18), 255);
    const uint32_t shape = Hsv(hue + 60, 0.3, layer ? 0.26 : 0.45);
    const int32_t count = std::max(1, w / 64);
    for (int32_t k = 0; k < count; ++k) {
        const double x = (k + 0.5) * w / count, top = h * (0.35 + 0.3 * ((Hash(std::to_string(k) + std::to_string(family)) % 100) / 100.0));
        switch ((family >> 3) % 3) {
            case 0: c.Ellipse(x, h, w / count * 0.8, h - top, shape, layer ? 255 : 200); break;
            case 1:
                c.Fill(static_cast<int32_t>(x - 2), static_cast<int32_t>(top), static_cast<int32_t>(x + 2), h, Shade(shape, 0.7));
                c.Disc(x, top, w / count * 0.3, shape, layer ? 255 : 200);
                break;
            default:
                c.Fill(static_cast<int32_t>(x - w / count * 0.2), static_cast<int32_t>(top), static_cast<int32_t>(x + w / count * 0.2), h,
                       shape, layer ? 255 : 200);
                c.Polygon({{x - w / count * 0.26, top}, {x, top - h * 0.08}, {x + w / count * 0.26, top}}, shape, layer ? 255 : 200);
                break;
        }
    }
}

// The heavy practice sack that hangs from the ceiling and counts the
// damage of the blows it takes: a ring at the origin (its top), a rope to a
// tied neck, a sack of sand bound in two bands, and a patch where the blows
// land (about 90 pixels down its axis, where the sparks show). Drawn about
// the origin, as it swings.
void Sandbag(Job& j) {
    Canvas& c = j.c;
    const double cx = j.s.originX, top = j.s.originY, h = j.H(), half = std::min(cx, j.W() - cx) * 0.68;
    const uint32_t cloth = 0xC89A60, band = 0x7A5530, iron = 0x8C96A8;
    c.Ring(cx, top + 3, 2.5, 1.2, iron);
    c.Line(cx, top + 5, cx, top + 17, 2, 0xD8B070);
    c.Polygon({{cx - 6, top + 15}, {cx + 6, top + 15}, {cx + 3, top + 21}, {cx - 3, top + 21}}, band);
    const int32_t x0 = static_cast<int32_t>(cx - half), x1 = static_cast<int32_t>(cx + half);
    const int32_t y0 = static_cast<int32_t>(top + 20), y1 = static_cast<int32_t>(h - 3);
    c.RoundFill(x0, y0, x1, y1, 8, cloth);
    c.RoundFill(x1 - 8, y0 + 4, x1 - 2, y1 - 4, 3, Shade(cloth, 0.82));
    c.RoundFill(x0 + 3, y0 + 4, x0 + 7, y1 - 10, 2, Shade(cloth, 1.15));
    for (const double at : {0.25, 0.62}) {
        const int32_t y = static_cast<int32_t>(y0 + (y1 - y0) * at);
        c.Fill(x0, y, x1, y + 4, band);
    }
    for (int32_t y = y0 + 4; y < y1 - 4; y += 5)
        c.Fill(static_cast<int32_t>(cx), y, static_cast<int32_t>(cx) + 1, y + 3, Shade(cloth, 0.6));
    // The patch: a red square sewn on with a cross of stitches.
    const double py = std::min(top + 90, h - 14);
    c.RoundFill(static_cast<int32_t>(cx - 8), static_cast<int32_t>(py - 8), static_cast<int32_t>(cx + 8),
                static_cast<int32_t>(py + 8), 2, 0xB83A30);
    c.Line(cx - 5, py - 5, cx + 5, py + 5, 1.5, 0xF0E0C0);
    c.Line(cx + 5, py - 5, cx - 5, py + 5, 1.5, 0xF0E0C0);
    c.Outline(kInk);
}

// One link of a chain, its length down the frame from the origin: drawn
// 6 pixels apart (and turned with the chain), the links overlap into one.
void ChainLink(Job& j) {
    Canvas& c = j.c;
    const double ox = j.s.originX, oy = j.s.originY;
    c.Ellipse(ox, oy, 2.6, 4.6, 0xC8CED8);
    c.Ellipse(ox, oy, 1.1, 2.6, 0x5A6070);
    c.Put(static_cast<int32_t>(ox) - 2, static_cast<int32_t>(oy) - 3, 0xF4F6FF);
    c.Outline(kInk);
}

// Small lights by the frame's label, drawn about the frame's centre:
// "burst", the spark of a blow that lands (white rays that fly apart and
// fade over the frames); "mote", the soft light that rises from a save
// point (a glow round a bright core whose glint turns); "twinkle", the
// sparkle round the title (a four-pointed star that opens and closes).
void Sparkle(Job& j) {
    Canvas& c = j.c;
    const double cx = j.W() / 2, cy = j.H() / 2, r = std::min(j.W(), j.H()) / 2 - 1, t = j.t();
    const std::string& kind = j.label();
    const auto star = [&](double size, double angle, uint32_t rgb, uint8_t alpha) {
        for (int32_t k = 0; k < 4; ++k) {
            const double a = angle + k * kPi / 2;
            c.Polygon({{cx + std::cos(a) * size, cy + std::sin(a) * size},
                       {cx + std::cos(a + kPi / 2) * size * 0.22, cy + std::sin(a + kPi / 2) * size * 0.22},
                       {cx + std::cos(a - kPi / 2) * size * 0.22, cy + std::sin(a - kPi / 2) * size * 0.22}},
                      rgb, alpha);
        }
    };
    if (kind == "mote") {
        c.Disc(cx, cy, r, 0x9FE0FF, 50);
        c.Disc(cx, cy, r * 0.55, 0xC8F0FF, 120);
        star(r * (0.7 + 0.25 * std::sin(j.phase())), j.phase() / 4, 0xFFFFFF, 200);
        c.Disc(cx, cy, std::max(1.0, r * 0.25), 0xFFFFFF);
        return;
    }
    if (kind == "twinkle") {
        const double open = std::sin(kPi * (0.15 + 0.85 * t));
        c.Disc(cx, cy, r * 0.5 * open + 0.5, 0xFFF4C0, 90);
        star(std::max(1.5, r * open), 0, 0xFFFFFF, 240);
        return;
    }
    // A burst: rays from a core that shrinks as they fly apart.
    const uint8_t alpha = static_cast<uint8_t>(255 - 175 * t);
    for (int32_t k = 0; k < 8; ++k) {
        const double a = k * kPi / 4 + kPi / 8, r0 = r * (0.15 + 0.45 * t), r1 = r * (k % 2 == 0 ? 1.0 : 0.7) * (0.55 + 0.45 * t);
        c.Line(cx + std::cos(a) * r0, cy + std::sin(a) * r0, cx + std::cos(a) * r1, cy + std::sin(a) * r1,
               std::max(1.0, r * 0.16 * (1 - t * 0.6)), Mix(0xFFFFFF, 0xFFD040, t), alpha);
    }
    star(r * 0.55 * (1 - t) + 1, kPi / 4 * t, 0xFFFFFF, alpha);
}

// A mask that is never drawn: a faint tint and a thin edge.
void Mask(Job& j) {
    j.c.Fill(0, 0, j.c.W(), j.c.H(), 0xFF40FF, 40);
    j.c.Box(0, 0, j.c.W(), j.c.H(), 0xFF40FF, 1, 140);
}

// --- the archery booth -------------------------------------------------------------------

// A gear of n teeth round (cx, cy), light steel for the booth's tints.
void Cog(Canvas& c, double cx, double cy, double r, int32_t teeth, uint32_t steel) {
    std::vector<std::pair<double, double>> p;
    for (int32_t k = 0; k < teeth * 4; ++k) {
        const double a = 2 * kPi * k / (teeth * 4), out = (k % 4 == 1 || k % 4 == 2) ? r : r * 0.8;
        p.push_back({cx + std::cos(a) * out, cy + std::sin(a) * out});
    }
    c.Polygon(p, steel);
    c.Ring(cx, cy, r * 0.55, std::max(1.0, r * 0.08), Shade(steel, 0.6));
    c.Disc(cx, cy, std::max(1.5, r * 0.18), Shade(steel, 0.5));
}

// An arrow stuck in a face from the right (she shoots from the booth's
// right), its shaft and fletching.
void StuckArrow(Canvas& c, double x, double y, double length) {
    c.Line(x, y, x + length, y, 1.4, 0x6A4A2A);
    c.Line(x + length - 4, y, x + length, y - 3, 1.2, 0xF0F0F0);
    c.Line(x + length - 4, y, x + length, y + 3, 1.2, 0xF0F0F0);
}

// The booth's pieces, by the frame's label: the target's face (unhit, or
// with the arrow at the ring hit, "face:<ring>"), the arm that tips over,
// the hook at its other end, the carriage on the lane chain and a chain
// link (the lanes, belts and corner chains are made of it); the gears;
// the panel behind the machinery and the frame over it; the carriage's
// lamp that lights as a hit target is carried off; the hit board's dot.
// Each piece is drawn about the sprite's origin, where the booth puts it.
void Booth(Job& j) {
    Canvas& c = j.c;
    const std::string& label = j.label();
    const double ox = j.s.originX, oy = j.s.originY, w = j.W(), h = j.H();
    const uint32_t iron = 0x8C96A8, steel = 0xE4E8F0;
    if (label.rfind("face", 0) == 0) {
        // The face hangs from the origin on a rod; its centre lies 46 below
        // the origin, where the hit band is measured from.
        const double cx = ox, cy = oy + 46, r = std::min(w / 2 - 2, 24.0);
        c.Line(cx, oy, cx, cy - r, 2, iron);
        c.Disc(cx, oy, 2.5, iron);
        static const uint32_t kRings[] = {0xE03030, 0xF8F8F0, 0xE03030, 0xF8F8F0, 0xF2C040};
        for (int32_t k = 0; k < 5; ++k)
            c.Disc(cx, cy, r * (1 - k * 0.2), kRings[k]);
        c.Outline(kInk);
        const int32_t ring = label.size() > 5 ? std::atoi(label.c_str() + 5) : 0;
        if (ring >= 1 && ring <= 5) StuckArrow(c, cx - 2, cy + (ring - 3) * r * 0.45, w / 2 - 1);
        return;
    }
    if (label == "arm") {
        c.Line(ox - 14, oy + 5, ox + 14, oy + 5, 3, iron);
        c.Line(ox, oy, ox, oy + 5, 3, iron);
        c.Disc(ox + 14, oy + 5, 2, steel);
        return;
    }
    if (label == "hook") {
        c.Line(ox, oy, ox, oy + 8, 2, iron);
        c.Ring(ox, oy + 10, 3, 1.2, steel);
        return;
    }
    if (label == "carriage") {
        c.RoundFill(static_cast<int32_t>(ox - 6), static_cast<int32_t>(oy - 8), static_cast<int32_t>(ox + 6),
                    static_cast<int32_t>(oy + 8), 2, 0x5A6478);
        c.Box(static_cast<int32_t>(ox - 6), static_cast<int32_t>(oy - 8), static_cast<int32_t>(ox + 6),
              static_cast<int32_t>(oy + 8), kInk);
        c.Disc(ox, oy, 2, steel);
        return;
    }
    if (label == "link") {
        // An oval link 16 long along the chain (down the frame), the next
        // one hooking into its end.
        c.Ellipse(ox, oy, 3.5, 8.5, steel);
        for (int32_t y = 0; y < c.H(); ++y)
            for (int32_t x = 0; x < c.W(); ++x) {
                const double dx = (x + 0.5 - ox) / 1.6, dy = (y + 0.5 - oy) / 6;
                if (dx * dx + dy * dy < 1) c.Set(x, y, 0, 0);
            }
        c.Outline(0x30343C);
        return;
    }
    if (label == "gear" || label == "gear:small") {
        const double r = label == "gear" ? std::min(w, h) / 2 - 1 : std::min(w, h) / 7;
        Cog(c, ox, oy, r, std::max(6, static_cast<int32_t>(r / 3)), steel);
        c.Outline(0x30343C);
        return;
    }
    if (label == "hub") {
        const double r = std::min(w, h) / 2;
        c.Ring(ox, oy, r * 0.45, std::max(1.0, r * 0.1), 0xFFFFFF);
        for (int32_t k = 0; k < 4; ++k) {
            const double a = k * kPi / 2;
            c.Line(ox, oy, ox + std::cos(a) * r * 0.45, oy + std::sin(a) * r * 0.45, std::max(1.0, r * 0.08), 0xFFFFFF);
        }
        c.Disc(ox, oy, std::max(1.5, r * 0.12), 0xFFFFFF);
        return;
    }
    if (label == "plate") {
        c.Fill(0, 0, c.W(), c.H(), 0x303848, 255);
        for (int32_t y = 24; y < c.H(); y += 48)
            c.Fill(0, y, c.W(), y + 1, 0x242A36);
        for (double x : {8.0, w - 8})
            for (double y : {8.0, h - 8})
                c.Disc(x, y, 2.5, 0x6A7488);
        return;
    }
    if (label == "frame") {
        const int32_t t = 10;
        c.Fill(0, 0, c.W(), t, 0x7A8498);
        c.Fill(0, c.H() - t, c.W(), c.H(), 0x7A8498);
        c.Fill(0, 0, t, c.H(), 0x7A8498);
        c.Fill(c.W() - t, 0, c.W(), c.H(), 0x7A8498);
        c.Box(0, 0, c.W(), c.H(), 0x30343C, 2);
        c.Box(t, t, c.W() - t, c.H() - t, 0x30343C, 1);
        for (int32_t x = 16; x < c.W() - 8; x += 32)
            for (int32_t y : {t / 2, c.H() - t / 2})
                c.Disc(x, y, 1.5, 0xD0D8E8);
        return;
    }
    if (label.rfind("lamp:", 0) == 0) {
        const double lit = std::atoi(label.c_str() + 5) / 5.0;
        c.RoundFill(0, 0, c.W(), c.H(), 2, 0x303848);
        c.RoundFill(1, 1, c.W() - 1, c.H() - 1, 2, Mix(0x5A2020, 0xFFE060, lit));
        return;
    }
    if (label == "small face") {
        static const uint32_t kRings[] = {0xE03030, 0xF8F8F0, 0xE03030, 0xF2C040};
        for (int32_t k = 0; k < 4; ++k)
            c.Disc(ox, oy, (std::min(w, h) / 2 - 0.5) * (1 - k * 0.25), kRings[k]);
        c.Outline(kInk);
        return;
    }
    if (label == "dot") {
        c.Disc(ox, oy, 2, 0xFFFFFF);
        c.Disc(ox, oy, 1.2, 0x202434);
        return;
    }
}

// --- the screens' pieces -----------------------------------------------------------------

// A label centred in the frame, in the largest pixel font that fits (in
// width, and in height where one is given).
void Label(Canvas& c, const std::string& text, double cx, double cy, uint32_t rgb, double maxWidth,
           double maxHeight = 1e9) {
    if (text.empty()) return;
    int32_t scale = 3;
    while (scale > 1 &&
           (TextWidth(PixelFont::Plain, text, scale) > maxWidth || CellHeight(PixelFont::Plain) * scale > maxHeight))
        --scale;
    if (TextWidth(PixelFont::Plain, text, 1) <= maxWidth || TextWidth(PixelFont::Small, text) > maxWidth)
        c.TextCentred(cx, cy, text, rgb, PixelFont::Plain, scale);
    else
        c.TextCentred(cx, cy, text, rgb, PixelFont::Small);
}

// A panel: dark glass with a light rim and its label, if any.
void Panel(Job& j) {
    Canvas& c = j.c;
    const int32_t w = c.W(), h = c.H();
    const uint32_t rim = j.frame % 2 == 1 ? 0xFFE08A : 0x9DB4E8;
    c.RoundFill(0, 0, w, h, std::min(3, std::min(w, h) / 4), 0x1A2340, 215);
    c.Box(1, 1, w - 1, h - 1, rim, 1, 255);
    if (h > 6) c.Fill(3, 3, w - 3, 4, 0x3C4E80, 255);
    Label(c, j.label(), w / 2.0, h / 2.0, 0xF4F6FF, w - 4);
}

// A menu's backdrop: a panel with its pair of buttons, BACK and OK, centred
// at the points its label lists ("buttons:x0,y0,x1,y1").
void MenuPanel(Job& j) {
    Canvas& c = j.c;
    const int32_t w = c.W(), h = c.H();
    c.RoundFill(0, 0, w, h, 3, 0x1A2340, 215);
    c.Box(1, 1, w - 1, h - 1, 0x9DB4E8, 1, 255);
    const std::string& label = j.label();
    int32_t p[4] = {0, 0, 0, 0};
    if (label.rfind("buttons:", 0) == 0 &&
        std::sscanf(label.c_str() + 8, "%d,%d,%d,%d", &p[0], &p[1], &p[2], &p[3]) == 4) {
        const char* words[2] = {"BACK", "OK"};
        for (int32_t k = 0; k < 2; ++k) {
            const int32_t x = p[2 * k], y = p[2 * k + 1];
            c.RoundFill(x - 48, y - 9, x + 48, y + 9, 3, 0x33406A, 255);
            c.Box(x - 48, y - 9, x + 48, y + 9, 0x9DB4E8, 1, 255);
            c.TextCentred(x, y, words[k], 0xF4F6FF, PixelFont::Plain);
        }
    }
}

// Words standing on a screen's backdrop where a list's rows come, each on
// a dim plate: the label lists them as "WORD@x,y;WORD@x,y", the plates'
// centres in the frame. The rest of the frame is left clear.
void RowWords(Job& j) {
    Canvas& c = j.c;
    const std::string& label = j.label();
    for (size_t at = 0; at < label.size();) {
        size_t end = label.find(';', at);
        if (end == std::string::npos) end = label.size();
        const std::string entry = label.substr(at, end - at);
        at = end + 1;
        const size_t mark = entry.rfind('@');
        int32_t x = 0, y = 0;
        if (mark == std::string::npos || std::sscanf(entry.c_str() + mark + 1, "%d,%d", &x, &y) != 2) continue;
        c.RoundFill(x - 100, y - 9, x + 100, y + 9, 3, 0x1C2440, 220);
        c.Box(x - 100, y - 9, x + 100, y + 9, 0x56638F, 1, 255);
        c.TextCentred(x, y, entry.substr(0, mark), 0xB4BEDC, PixelFont::Plain);
    }
}

// A plate under a word: a light bar with a darker edge and its label.
void Plate(Job& j) {
    Canvas& c = j.c;
    const int32_t w = c.W(), h = c.H();
    c.RoundFill(0, 0, w, h, std::min(3, h / 3), 0xC9D3EA, 235);
    c.Fill(0, h - 2, w, h, 0x7884A8, 235);
    c.Box(0, 0, w, h, 0x4A5478, 1, 255);
    Label(c, j.label(), w / 2.0, h / 2.0, 0x1C2240, w - 6, h - 2);
}

// A nine-slice frame: the rim in the outer third on every side, the
// middle filled, so that it stretches to any box.
void NineSlice(Job& j) {
    Canvas& c = j.c;
    const int32_t w = c.W(), h = c.H(), edge = std::max(1, std::min(w, h) / 3);
    // Dark glass, as the message texts are white; each frame its own tint.
    static const uint32_t kFill[] = {0x1C2440, 0x24203C, 0x1C3034, 0x302028};
    const uint32_t fill = kFill[Hash(std::to_string(j.s.index)) % 4], rim = 0xE8E0C8;
    // The rim a pixel in from the edge: the message balloons keep their
    // text 6 pixels inside the box, and a rim set deeper touches it.
    const int32_t inset = edge >= 4 ? 1 : 0;
    c.RoundFill(inset, inset, w - inset, h - inset, std::max(1, edge / 3), rim);
    c.RoundFill(inset + 2, inset + 2, w - inset - 2, h - inset - 2, std::max(1, edge / 3), fill);
    // A second frame (another sub-image) is lit a little.
    if (j.frame % 2 == 1) c.Fill(inset + 2, inset + 2, w - inset - 2, inset + 3, 0xFFFFFF);
}

// The tail of a speech balloon: a triangle from the balloon's edge (at
// the top of the frame) down to its point.
void Tail(Job& j) {
    Canvas& c = j.c;
    const double w = j.W(), h = j.H();
    c.Polygon({{0, 0}, {w, 0}, {w * 0.5, h}}, 0xE8E0C8);
    c.Polygon({{2, 0}, {w - 2, 0}, {w * 0.5, h - 3}}, 0x1C2440);
}

// A bar: a trough with a lit face, along the longer side.
void Bar(Job& j) {
    Canvas& c = j.c;
    const int32_t w = c.W(), h = c.H();
    const uint32_t face = j.frame % 2 == 1 ? 0xD8C08A : 0x8FA6D8;
    c.RoundFill(0, 0, w, h, std::min(2, std::min(w, h) / 3), Shade(face, 0.45));
    c.RoundFill(1, 1, w - 1, h - 1, std::min(2, std::min(w, h) / 3), face);
    if (w >= h) c.Fill(2, 1, w - 2, 2, Shade(face, 1.4));
    else c.Fill(1, 2, 2, h - 2, Shade(face, 1.4));
}

// A cursor: a bright hollow frame with corner marks that pulse.
void Cursor(Job& j) {
    Canvas& c = j.c;
    const int32_t w = c.W(), h = c.H(), arm = std::max(2, std::min(w, h) / 4);
    const uint32_t lit = Mix(0xFFE060, 0xFFFFFF, 0.5 + 0.5 * std::sin(j.phase()));
    c.Box(0, 0, w, h, 0xFFFFFF, 1, 150);
    c.Fill(0, 0, arm, 2, lit), c.Fill(0, 0, 2, arm, lit);
    c.Fill(w - arm, 0, w, 2, lit), c.Fill(w - 2, 0, w, arm, lit);
    c.Fill(0, h - 2, arm, h, lit), c.Fill(0, h - arm, 2, h, lit);
    c.Fill(w - arm, h - 2, w, h, lit), c.Fill(w - 2, h - arm, w, h, lit);
}

// An arrow pointing left at the frame's origin (the point it is drawn at):
// a flat head, outline and all in the five columns right of the centre's,
// so that drawn on the edge of a panel it stands off the panel's rim (the
// shop's quantity arrows, turned up above the amount's plate and down
// below it, stay in the gaps between the plate and what is round it); it
// glints with the frames.
void Arrow(Job& j) {
    Canvas& c = j.c;
    const double ox = j.s.originX, oy = j.s.originY, half = j.H() * 0.34;
    const uint32_t rgb = Mix(0xFFE060, 0xFFF6C8, 0.5 + 0.5 * std::sin(j.phase()));
    c.Polygon({{ox + 1.9, oy}, {ox + 4.9, oy - half}, {ox + 4.9, oy + half}}, rgb);
    c.Outline(0x3A2A10);
}

// A small symbol by name (the frame's label): the icons of the screens.
void Symbol(Canvas& c, const std::string& name, double cx, double cy, double r) {
    const double t = std::max(1.0, r * 0.28);
    if (name == "sword" || name == "knife") {
        c.Line(cx - r * 0.8, cy + r * 0.8, cx + r * 0.8, cy - r * 0.8, t * 1.2, 0xE6F0FF);
        c.Line(cx - r * 0.7, cy + r * 0.2, cx - r * 0.2, cy + r * 0.7, t, 0xC89030);
    } else if (name == "bow" || name == "arrow") {
        // The bow's limb, an arc bulging right, and its string.
        for (int32_t k = 0; k < 8; ++k) {
            const double a0 = -kPi / 2 + k * kPi / 8, a1 = a0 + kPi / 8;
            c.Line(cx - r * 0.6 + std::cos(a0) * r, cy + std::sin(a0) * r * 0.9, cx - r * 0.6 + std::cos(a1) * r,
                   cy + std::sin(a1) * r * 0.9, t, 0xC89030);
        }
        c.Line(cx - r * 0.6, cy - r * 0.9, cx - r * 0.6, cy + r * 0.9, std::max(1.0, t * 0.4), 0xF0F0F0);
        c.Line(cx - r, cy, cx + r * 0.5, cy, std::max(1.0, t * 0.5), 0xE6F0FF);
    } else if (name == "key") {
        c.Ring(cx - r * 0.45, cy, r * 0.45, t, 0xF2C040);
        c.Line(cx - r * 0.05, cy, cx + r, cy, t, 0xF2C040);
        c.Line(cx + r * 0.7, cy, cx + r * 0.7, cy + r * 0.45, t, 0xF2C040);
    } else if (name == "gear") {
        for (int32_t k = 0; k < 8; ++k) {
            const double a = k * kPi / 4;
            c.Line(cx, cy, cx + std::cos(a) * r, cy + std::sin(a) * r, t * 1.2, 0xB8C4D8);
        }
        c.Disc(cx, cy, r * 0.65, 0xB8C4D8);
        c.Disc(cx, cy, r * 0.25, 0x303848);
    } else if (name == "book") {
        c.Fill(static_cast<int32_t>(cx - r), static_cast<int32_t>(cy - r * 0.7), static_cast<int32_t>(cx + r), static_cast<int32_t>(cy + r * 0.8), 0x4070C0);
        c.Fill(static_cast<int32_t>(cx - r * 0.8), static_cast<int32_t>(cy - r * 0.5), static_cast<int32_t>(cx + r * 0.8), static_cast<int32_t>(cy + r * 0.6), 0xF4F0E0);
        c.Line(cx, cy - r * 0.5, cx, cy + r * 0.6, 1, 0x4070C0);
    } else if (name == "door" || name == "exit") {
        c.Fill(static_cast<int32_t>(cx - r * 0.6), static_cast<int32_t>(cy - r), static_cast<int32_t>(cx + r * 0.6), static_cast<int32_t>(cy + r), 0x8A5A30);
        c.Put(static_cast<int32_t>(cx + r * 0.3), static_cast<int32_t>(cy), 0xF2C040);
    } else if (name == "play" || name == "continue") {
        c.Polygon({{cx - r * 0.6, cy - r}, {cx + r, cy}, {cx - r * 0.6, cy + r}}, 0x60E080);
    } else if (name == "heart" || name == "hp") {
        c.Disc(cx - r * 0.45, cy - r * 0.25, r * 0.5, 0xF04060);
        c.Disc(cx + r * 0.45, cy - r * 0.25, r * 0.5, 0xF04060);
        c.Polygon({{cx - r * 0.95, cy - r * 0.1}, {cx + r * 0.95, cy - r * 0.1}, {cx, cy + r}}, 0xF04060);
    } else if (name == "potion" || name == "item" || name == "tonic") {
        c.Disc(cx, cy + r * 0.25, r * 0.7, name == "tonic" ? 0x50D890 : 0xE04080);
        c.Fill(static_cast<int32_t>(cx - r * 0.25), static_cast<int32_t>(cy - r), static_cast<int32_t>(cx + r * 0.25) + 1, static_cast<int32_t>(cy - r * 0.3), 0xD0E0F0);
    } else if (name == "wind") {
        for (int32_t k = 0; k < 3; ++k)
            c.Line(cx - r, cy - r * 0.5 + k * r * 0.5, cx + r * (0.6 - 0.3 * k), cy - r * 0.5 + k * r * 0.5, t * 0.7, 0x80E8FF);
    } else if (name == "fire") {
        c.Polygon({{cx - r * 0.7, cy + r}, {cx, cy - r}, {cx + r * 0.7, cy + r}}, 0xFF7020);
        c.Polygon({{cx - r * 0.35, cy + r}, {cx, cy - r * 0.1}, {cx + r * 0.35, cy + r}}, 0xFFE060);
    } else if (name == "skull" || name == "boss") {
        c.Disc(cx, cy - r * 0.15, r * 0.8, 0xF0F0E8);
        c.Disc(cx - r * 0.3, cy - r * 0.15, r * 0.2, 0x202020);
        c.Disc(cx + r * 0.3, cy - r * 0.15, r * 0.2, 0x202020);
        c.Fill(static_cast<int32_t>(cx - r * 0.4), static_cast<int32_t>(cy + r * 0.5), static_cast<int32_t>(cx + r * 0.4), static_cast<int32_t>(cy + r), 0xF0F0E8);
    } else if (name == "save") {
        c.Fill(static_cast<int32_t>(cx - r), static_cast<int32_t>(cy - r), static_cast<int32_t>(cx + r), static_cast<int32_t>(cy + r), 0x40A0F0);
        c.TextCentred(cx, cy, "S", 0xFFFFFF, PixelFont::Small);
    } else if (name == "warp") {
        c.Ring(cx, cy, r, t, 0xC070FF);
        c.Ring(cx, cy, r * 0.5, t * 0.7, 0xE8C0FF);
    } else if (name == "star") {
        std::vector<std::pair<double, double>> p;
        for (int32_t k = 0; k < 10; ++k) {
            const double a = -kPi / 2 + k * kPi / 5, d = k % 2 == 0 ? r : r * 0.45;
            p.push_back({cx + std::cos(a) * d, cy + std::sin(a) * d});
        }
        c.Polygon(p, 0xFFE060);
    } else if (name == "coin" || name == "gold") {
        c.Disc(cx, cy, r, 0xF2C040);
        c.Disc(cx, cy, r * 0.6, 0xFFE890);
    } else if (name == "shield") {
        c.Polygon({{cx - r * 0.8, cy - r}, {cx + r * 0.8, cy - r}, {cx + r * 0.7, cy + r * 0.2}, {cx, cy + r}, {cx - r * 0.7, cy + r * 0.2}}, 0x7090C0);
    } else if (name == "dice" || name == "die") {
        c.RoundFill(static_cast<int32_t>(cx - r), static_cast<int32_t>(cy - r), static_cast<int32_t>(cx + r), static_cast<int32_t>(cy + r), 2, 0xF8F8F8);
        c.Disc(cx - r * 0.45, cy - r * 0.45, std::max(1.0, r * 0.2), 0xD02020);
        c.Disc(cx + r * 0.45, cy + r * 0.45, std::max(1.0, r * 0.2), 0xD02020);
        c.Disc(cx, cy, std::max(1.0, r * 0.2), 0xD02020);
    } else if (name == "lock") {
        c.Ring(cx, cy - r * 0.3, r * 0.5, t * 0.8, 0xC0C8D8);
        c.Fill(static_cast<int32_t>(cx - r * 0.7), static_cast<int32_t>(cy - r * 0.1), static_cast<int32_t>(cx + r * 0.7), static_cast<int32_t>(cy + r), 0xF2C040);
    } else if (name == "slot") {
        c.RoundFill(static_cast<int32_t>(cx - r), static_cast<int32_t>(cy - r), static_cast<int32_t>(cx + r) + 1,
                    static_cast<int32_t>(cy + r) + 1, 3, 0x1A2340, 200);
        c.Box(static_cast<int32_t>(cx - r), static_cast<int32_t>(cy - r), static_cast<int32_t>(cx + r) + 1,
              static_cast<int32_t>(cy + r) + 1, 0x9DB4E8, 1);
        return;
    } else if (name == "drop") {
        c.Disc(cx, cy + r * 0.3, r * 0.65, 0x50A8FF);
        c.Polygon({{cx - r * 0.6, cy + r * 0.2}, {cx, cy - r}, {cx + r * 0.6, cy + r * 0.2}}, 0x50A8FF);
    } else if (name == "rock") {
        c.Polygon({{cx - r, cy + r * 0.6}, {cx - r * 0.5, cy - r * 0.6}, {cx + r * 0.4, cy - r * 0.8}, {cx + r, cy + r * 0.6}}, 0x8A8078);
    } else if (name == "gem") {
        c.Polygon({{cx, cy - r}, {cx + r * 0.8, cy}, {cx, cy + r}, {cx - r * 0.8, cy}}, 0x60F0C0);
        c.Polygon({{cx, cy - r}, {cx + r * 0.8, cy}, {cx, cy}}, 0xC0FFF0);
    } else if (name == "leaf") {
        c.Ellipse(cx, cy, r * 0.5, r, 0x50C050);
        c.Line(cx, cy - r, cx, cy + r, 1, 0x2A7A2A);
    } else if (name == "wisp") {
        c.Disc(cx, cy, r, 0xB8F4FF, 120);
        c.Disc(cx, cy, r * 0.55, 0xE8FCFF);
    } else if (name == "eye") {
        c.Ellipse(cx, cy, r, r * 0.55, 0xF0F0F0);
        c.Disc(cx, cy, r * 0.35, 0x3050A0);
    } else if (name == "question") {
        c.TextCentred(cx, cy, "?", 0x60B0FF, PixelFont::Plain, r >= 5 ? 2 : 1);
    } else if (!name.empty()) {
        Label(c, name, cx, cy, 0xF4F6FF, r * 2.2);
        return;
    }
}

// A symbol in the middle of its frame with a dark rim (the status
// display's frame cuts its window for the reserve's heart by this picture).
void IconPicture(Canvas& c, const std::string& name) {
    const double w = c.W(), h = c.H(), r = std::min(w, h) * 0.4;
    Symbol(c, name.empty() ? "star" : name, w / 2, h / 2, r);
    c.Outline(kInk);
}

void Icon(Job& j) {
    IconPicture(j.c, j.label());
}

// The spirit's element on the status display: its symbol on a dark disc
// that fills the frame's ring, so that nothing behind the display shows
// inside the ring once the emblem is drawn.
void EmblemPicture(Canvas& c, const std::string& name) {
    const double w = c.W(), h = c.H(), r = std::min(w, h) / 2.0 - 0.5;
    c.Disc(w / 2, h / 2, r, 0x10162C);
    Symbol(c, name, w / 2, h / 2, r * 0.75);
}

void Emblem(Job& j) {
    EmblemPicture(j.c, j.label());
}

// A screen's picture: a dark backdrop (white texts stand on it), or a
// light one ("paper", for black texts), with its title if it has one.
void Backdrop(Job& j, bool light) {
    Canvas& c = j.c;
    const int32_t w = c.W(), h = c.H();
    const uint32_t family = j.family() + static_cast<uint32_t>(j.frame) * 13;
    const double hue = static_cast<double>(family % 360);
    if (light) c.Gradient(0, 0, w, h, Hsv(hue, 0.12, 0.98), Hsv(hue + 20, 0.2, 0.85));
    else c.Gradient(0, 0, w, h, Hsv(hue, 0.5, 0.3), Hsv(hue + 40, 0.55, 0.12));
    // A band of soft stripes across it, moving a little from frame to frame.
    for (int32_t k = 0; k < 6; ++k) {
        const double y = h * (0.2 + 0.12 * k) + j.frame % 8;
        c.Line(0, y, w, y - h * 0.15, std::max(2.0, h * 0.03), light ? Hsv(hue, 0.2, 1.0) : Hsv(hue, 0.5, 0.45), 90);
    }
    c.Box(0, 0, w, h, light ? Hsv(hue, 0.3, 0.6) : Hsv(hue, 0.4, 0.6), 1);
    Label(c, j.label(), w / 2.0, h / 2.0, light ? Hsv(hue, 0.6, 0.3) : 0xF4F6FF, w - 8);
}

void Picture(Job& j) {
    Backdrop(j, false);
}

void Paper(Job& j) {
    Backdrop(j, true);
}

// The game's title logo: the name in large letters with a glint that runs
// across it over the frames.
void Logo(Job& j) {
    Canvas& c = j.c;
    const int32_t w = c.W(), h = c.H();
    const std::string name = j.label().empty() ? "TARNWICK" : j.label();
    // The letters a glyph pixel and its shadow apart: the pixel font's wide
    // letters fill their whole cell, and set edge to edge they run into
    // each other (and the shadow fills any gap left).
    const int32_t letters = static_cast<int32_t>(name.size()), cell = CellWidth(PixelFont::Plain) + 2;
    const auto width = [&](int32_t s) { return (cell * letters - 2) * s; };
    int32_t scale = 1;
    while (width(scale + 1) <= w - 8 && 7 * (scale + 1) <= h - 6)
        ++scale;
    const int32_t x = (w - width(scale)) / 2, y = (h - 7 * scale) / 2;
    for (int32_t k = 0; k < letters; ++k) {
        const std::string letter = name.substr(static_cast<size_t>(k), 1);
        c.Text(x + k * cell * scale + scale, y + scale, letter, 0x3A1C08, PixelFont::Plain, scale);
        c.Text(x + k * cell * scale, y, letter, 0xF2C040, PixelFont::Plain, scale);
    }
    const double glint = j.t() * (w + h) - h;
    for (int32_t yy = 0; yy < h; ++yy)
        for (int32_t xx = std::max(0, static_cast<int32_t>(glint + yy * 0.5));
             xx < std::min(w, static_cast<int32_t>(glint + yy * 0.5) + 3); ++xx)
            if (c.AlphaAt(xx, yy) != 0) c.Put(xx, yy, 0xFFFFFF, 180);
}

// The game-over screen's picture, drawn at twice its size over the whole
// screen from its top-left corner: the words GAME OVER on the screen's
// centre line, above the band the raster wave lays under them and the menu
// lower down. Their letters drop into their places one after another over
// the frames, each falling into a dim print of itself that shows from the
// first frame; from the last letter's landing on, the frames are alike.
void GameOver(Job& j) {
    Canvas& c = j.c;
    const std::string words = "GAME OVER";
    const int32_t scale = 3, pitch = (CellWidth(PixelFont::Plain) + 2) * scale;
    const int32_t letters = static_cast<int32_t>(words.size());
    const int32_t width = (letters - 1) * pitch + CellWidth(PixelFont::Plain) * scale;
    const int32_t x0 = (c.W() - width) / 2, y0 = c.H() * 2 / 9;
    // Progress in the 60 frames' units, whatever the sprite's count.
    const double p = j.t() * 59;
    for (int32_t k = 0; k < letters; ++k) {
        const std::string letter = words.substr(static_cast<size_t>(k), 1);
        const int32_t x = x0 + k * pitch;
        c.Text(x, y0, letter, 0x2C2630, PixelFont::Plain, scale);
        const double lands = 14 + 5 * k, fall = 8;
        if (p < lands - fall) continue;
        const int32_t y = y0 - static_cast<int32_t>(std::max(0.0, lands - p) * 2.5);
        c.Text(x + 1, y + 1, letter, 0x3A1C08, PixelFont::Plain, scale);
        c.Text(x, y, letter, p >= lands ? 0xF2C040 : 0xFFE8A0, PixelFont::Plain, scale);
    }
    c.Outline(kInk);
}

// The band the raster wave unfolds under the game-over words: a dark wash
// between two gold rules with a row of small diamonds, fading out towards
// both ends.
void TitleBand(Job& j) {
    Canvas& c = j.c;
    const int32_t w = c.W(), h = c.H(), fade = std::max(1, w / 8);
    for (int32_t x = 0; x < w; ++x) {
        const double a = std::min(1.0, std::min(x, w - 1 - x) / static_cast<double>(fade));
        const auto alpha = [&](double full) { return static_cast<uint8_t>(std::lround(full * a)); };
        c.Fill(x, 3, x + 1, h - 3, 0x141018, alpha(150));
        c.Fill(x, 1, x + 1, 3, 0xF2C040, alpha(255));
        c.Fill(x, h - 3, x + 1, h - 2, 0xB08A30, alpha(255));
    }
    for (int32_t x = w / 2 % 24; x < w; x += 24) {
        const double a = std::min(1.0, std::min(x, w - 1 - x) / static_cast<double>(fade));
        const double cx = x, cy = h / 2.0, r = std::max(2.0, h / 6.0);
        c.Polygon({{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}}, 0xF2C040,
                  static_cast<uint8_t>(std::lround(200 * a)));
    }
}

// A face for the message window: a head with hair in the speaker's
// colour.
void Portrait(Job& j) {
    Canvas& c = j.c;
    const double w = j.W(), h = j.H(), r = std::min(w, h) * 0.36;
    const uint32_t hair = Hsv(static_cast<double>(j.frame * 47 % 360), 0.55, 0.6);
    c.Fill(0, 0, c.W(), c.H(), 0x2A3050, 200);
    c.Ellipse(w / 2, h * 0.95, r * 1.2, r * 0.6, Hsv(static_cast<double>(j.frame * 47 % 360) + 180, 0.4, 0.6));
    c.Disc(w / 2, h / 2, r, 0xF4CDA5);
    c.Ellipse(w / 2, h / 2 - r * 0.5, r * 1.05, r * 0.6, hair);
    c.Disc(w / 2 - r * 0.35, h / 2 + r * 0.1, std::max(1.0, r * 0.12), kInk);
    c.Disc(w / 2 + r * 0.35, h / 2 + r * 0.1, std::max(1.0, r * 0.12), kInk);
}

// --- the world map -----------------------------------------------------------------------

// A cell of the map: its area's floor, walls on its closed sides and the
// door gaps its frame stands for.
void MapCell(Job& j) {
    // Open sides (up, down, right, left) and doors (right, left) by frame.
    struct Cell {
        bool up, down, right, left, doorRight, doorLeft;
    };
    static const std::map<int32_t, Cell> kCells = {
        {0, {0, 0, 0, 0, 0, 0}},  {1, {0, 0, 0, 0, 0, 1}},  {2, {0, 0, 0, 0, 1, 1}},  {3, {0, 0, 0, 0, 1, 0}},
        {32, {1, 0, 0, 0, 0, 0}}, {35, {1, 0, 0, 0, 1, 0}}, {33, {1, 0, 0, 0, 0, 1}}, {34, {1, 0, 0, 0, 1, 1}},
        {24, {0, 1, 0, 0, 0, 0}}, {27, {0, 1, 0, 0, 1, 0}}, {25, {0, 1, 0, 0, 0, 1}}, {26, {0, 1, 0, 0, 1, 1}},
        {28, {1, 1, 0, 0, 0, 0}}, {31, {1, 1, 0, 0, 1, 0}}, {29, {1, 1, 0, 0, 0, 1}}, {30, {1, 1, 0, 0, 1, 1}},
        {4, {0, 0, 1, 0, 0, 0}},  {5, {0, 0, 1, 0, 0, 1}},  {13, {1, 0, 1, 0, 0, 0}}, {14, {1, 0, 1, 0, 0, 1}},
        {9, {0, 1, 1, 0, 0, 0}},  {10, {0, 1, 1, 0, 0, 1}}, {11, {1, 1, 1, 0, 0, 0}}, {12, {1, 1, 1, 0, 0, 1}},
        {7, {0, 0, 0, 1, 0, 0}},  {8, {0, 0, 0, 1, 1, 0}},  {22, {1, 0, 0, 1, 0, 0}}, {23, {1, 0, 0, 1, 1, 0}},
        {18, {0, 1, 0, 1, 0, 0}}, {19, {0, 1, 0, 1, 1, 0}}, {20, {1, 1, 0, 1, 0, 0}}, {21, {1, 1, 0, 1, 1, 0}},
        {6, {0, 0, 1, 1, 0, 0}},  {15, {0, 1, 1, 1, 0, 0}}, {17, {1, 0, 1, 1, 0, 0}}, {16, {1, 1, 1, 1, 0, 0}},
    };
    Canvas& c = j.c;
    const int32_t w = c.W(), h = c.H();
    const auto found = kCells.find(j.frame);
    const Cell cell = found != kCells.end() ? found->second : Cell{0, 0, 0, 0, 0, 0};
    const uint32_t floor = 0x2F6A9A, wall = 0xCFE6FF, door = 0xFFD040;
    c.Fill(0, 0, w, h, floor, 230);
    if (!cell.up) c.Fill(0, 0, w, 1, wall);
    if (!cell.down) c.Fill(0, h - 1, w, h, wall);
    if (!cell.right) c.Fill(w - 1, 0, w, h, wall);
    if (!cell.left) c.Fill(0, 0, 1, h, wall);
    if (cell.doorRight) c.Fill(w - 1, h / 2 - 1, w, h / 2 + 2, door);
    if (cell.doorLeft) c.Fill(0, h / 2 - 1, 1, h / 2 + 2, door);
}

// The map's icons and marks.
void MapIcon(Job& j) {
    static const char* kNames[] = {"save", "warp", "boss", "question", "gem", "item"};
    Canvas& c = j.c;
    const std::string name = !j.label().empty() ? j.label() : kNames[j.frame % 6];
    const double r = std::min(j.W(), j.H()) * 0.45;
    if (name == "gem") {
        c.Polygon({{j.W() / 2, j.H() / 2 - r}, {j.W() / 2 + r, j.H() / 2}, {j.W() / 2, j.H() / 2 + r}, {j.W() / 2 - r, j.H() / 2}}, 0x60F0A0);
        return;
    }
    Symbol(c, name, j.W() / 2, j.H() / 2, r);
}

// A door's mark on the map: a bright bar.
void DoorMark(Job& j) {
    j.c.Fill(0, 0, j.c.W(), j.c.H(), 0xFFFFFF, 0);
    const int32_t w = j.c.W(), h = j.c.H();
    if (j.frame % 2 == 0) j.c.Fill(w - 2, 1, w, h - 1, 0xFFFFFF);
    else j.c.Fill(0, 1, 2, h - 1, 0xFFFFFF);
}

// The heroine's marker on the maps: a bright diamond.
void Marker(Job& j) {
    const double w = j.W(), h = j.H();
    j.c.Polygon({{w / 2, 0}, {w, h / 2}, {w / 2, h}, {0, h / 2}}, 0xFF5070);
    j.c.Disc(w / 2, h / 2, std::max(0.8, std::min(w, h) * 0.18), 0xFFFFFF);
}

// --- glyphs ------------------------------------------------------------------------------

// A key cap with the key's name: frame = label; the Plain font for one
// character, the Small font for names, arrows for the arrow keys.
void Keys(Job& j) {
    Canvas& c = j.c;
    const int32_t w = c.W(), h = c.H();
    const std::string& label = j.label();
    c.RoundFill(1, 0, w - 1, h, 2, 0x3A3E52);
    c.RoundFill(2, 0, w - 2, h - 2, 2, 0xE9ECF5);
    c.Fill(3, 1, w - 3, 2, 0xFFFFFF);
    const double cx = w / 2.0, cy = (h - 2) / 2.0;
    const uint32_t ink = 0x202434;
    if (label == "UP" || label == "DOWN" || label == "LEFT" || label == "RIGHT") {
        const double r = std::min(w, h) * 0.3;
        if (label == "UP") c.Polygon({{cx, cy - r}, {cx + r, cy + r * 0.8}, {cx - r, cy + r * 0.8}}, ink);
        if (label == "DOWN") c.Polygon({{cx, cy + r}, {cx + r, cy - r * 0.8}, {cx - r, cy - r * 0.8}}, ink);
        if (label == "LEFT") c.Polygon({{cx - r * 1.2, cy}, {cx + r * 0.8, cy - r}, {cx + r * 0.8, cy + r}}, ink);
        if (label == "RIGHT") c.Polygon({{cx + r * 1.2, cy}, {cx - r * 0.8, cy - r}, {cx - r * 0.8, cy + r}}, ink);
        return;
    }
    if (TextWidth(PixelFont::Plain, label) <= w - 6 && label.size() <= 2)
        c.TextCentred(cx, cy, label, ink, PixelFont::Plain);
    else
        c.TextCentred(cx, cy, label, ink, PixelFont::Small);
}

// A pad button: "kind:text:RRGGBB" (kinds face, bumper, trigger, stick,
// menu, symbol).
void Pad(Job& j) {
    Canvas& c = j.c;
    const std::string& label = j.label();
    const size_t a = label.find(':'), b = label.rfind(':');
    const std::string kind = label.substr(0, a);
    const std::string text = a == std::string::npos ? "" : label.substr(a + 1, b > a ? b - a - 1 : std::string::npos);
    const uint32_t tone = b != a && b != std::string::npos ? static_cast<uint32_t>(std::strtoul(label.c_str() + b + 1, nullptr, 16)) : 0x808890;
    const int32_t w = c.W(), h = c.H();
    const double cx = w / 2.0, cy = h / 2.0, r = h / 2.0 - 0.5;
    if (kind == "face" || kind == "stick" || kind == "symbol") {
        c.Disc(cx, cy, r, 0x2A2E3C);
        c.Disc(cx, cy, r - 1.2, kind == "symbol" ? 0x2A2E3C : tone);
        if (kind == "stick") c.Ring(cx, cy, r - 2.5, 1, 0x2A2E3C);
        if (kind == "symbol") {
            const double s = r * 0.5;
            if (text == "cross") {
                c.Line(cx - s, cy - s, cx + s, cy + s, 1.6, tone);
                c.Line(cx - s, cy + s, cx + s, cy - s, 1.6, tone);
            } else if (text == "circle") {
                c.Ring(cx, cy, s * 1.1, 1.5, tone);
            } else if (text == "square") {
                c.Box(static_cast<int32_t>(cx - s), static_cast<int32_t>(cy - s), static_cast<int32_t>(cx + s) + 1,
                      static_cast<int32_t>(cy + s) + 1, tone, 1);
            } else {
                c.Polygon({{cx, cy - s * 1.2}, {cx + s * 1.15, cy + s * 0.8}, {cx - s * 1.15, cy + s * 0.8}}, tone);
                c.Polygon({{cx, cy - s * 0.45}, {cx + s * 0.5, cy + s * 0.4}, {cx - s * 0.5, cy + s * 0.4}}, 0x2A2E3C);
            }
            return;
        }
        const uint32_t ink = (tone >> 16 & 0xFF) + (tone >> 8 & 0xFF) + (tone & 0xFF) > 400 ? 0x202434 : 0xFFFFFF;
        if (TextWidth(PixelFont::Plain, text) <= 2 * r - 2) c.TextCentred(cx, cy, text, ink, PixelFont::Plain);
        else c.TextCentred(cx, cy, text, ink, PixelFont::Small);
        return;
    }
    // Shoulders, triggers and the menu buttons: a rounded bar.
    const int32_t round = kind == "trigger" ? 4 : 2;
    c.RoundFill(1, 0, w - 1, h, round, 0x2A2E3C);
    c.RoundFill(2, 1, w - 2, h - 1, round, kind == "menu" ? 0x565C70 : tone);
    c.TextCentred(cx, cy, text, 0xFFFFFF, PixelFont::Small);
}

// The message icons: question, exclamation, surprise, silence, anger,
// note, heart, and a star, a drop and a sparkle.
void Emote(Job& j) {
    Canvas& c = j.c;
    const double w = j.W(), h = j.H(), cx = w / 2, cy = h / 2, r = h / 2 - 0.5;
    switch (j.frame) {
        case 0: c.TextCentred(cx, cy, "?", 0x4AA0FF, PixelFont::Plain); break;
        case 1: c.TextCentred(cx, cy, "!", 0xFFC020, PixelFont::Plain); break;
        case 2: c.TextCentred(cx, cy, "!?", 0xFF8030, PixelFont::Plain); break;
        case 3:
            for (int32_t k = -1; k <= 1; ++k)
                c.Disc(cx + k * 4, cy + r * 0.5, 1.2, 0x9090A8);
            break;
        case 4:
            for (int32_t k = 0; k < 4; ++k) {
                const double a = k * kPi / 2 + kPi / 4;
                c.Line(cx + std::cos(a) * 2, cy + std::sin(a) * 2, cx + std::cos(a) * r, cy + std::sin(a) * r, 2, 0xE02030);
            }
            break;
        case 5:
            c.Disc(cx - 2, cy + r * 0.5, 2.2, 0xA060E0);
            c.Line(cx, cy + r * 0.5, cx, cy - r * 0.8, 1.2, 0xA060E0);
            c.Line(cx, cy - r * 0.8, cx + 4, cy - r * 0.4, 1.6, 0xA060E0);
            break;
        case 6: Symbol(c, "heart", cx, cy, r); break;
        case 7: Symbol(c, "star", cx, cy, r); break;
        case 8: c.Polygon({{cx, cy - r}, {cx + r * 0.6, cy + r * 0.3}, {cx, cy + r}, {cx - r * 0.6, cy + r * 0.3}}, 0x60C0FF); break;
        default:
            c.Line(cx - r, cy, cx + r, cy, 1, 0xFFFFFF);
            c.Line(cx, cy - r, cx, cy + r, 1, 0xFFFFFF);
            break;
    }
    c.Outline(0x202434);
}

// A sheet of letters: the character's cell from the font files, white
// with a dark rim (the base layer), or its bare shape to be tinted (the
// shimmer layer, the first of two).
void Letters(Job& j) {
    const int32_t count = static_cast<int32_t>(j.letters.cells.size());
    if (count == 0) return;
    const int32_t layer = j.frame / count, k = j.frame % count;
    const std::vector<uint8_t>& cell = j.letters.cells[static_cast<size_t>(k)];
    Canvas& c = j.c;
    const bool shimmer = j.letters.layers > 1 && layer == 0;
    for (int32_t y = 0; y < c.H(); ++y)
        for (int32_t x = 0; x < c.W(); ++x) {
            const uint8_t a = cell[static_cast<size_t>(y * c.W() + x)];
            if (a != 0) c.Set(x, y, shimmer ? 0xFFFFFF : j.letters.tone, a);
        }
    if (!shimmer && j.letters.rim) c.Outline(0x202434);
}

// Digits on a plate, frame k showing k (the screens' number sprites).
void Digits(Job& j) {
    Canvas& c = j.c;
    const std::string text = !j.label().empty() ? j.label() : std::to_string(j.frame % 10);
    Label(c, text, j.W() / 2, j.H() / 2, 0xFFFFFF, j.W() - 2);
    c.Outline(0x202434);
}

// The pips of a die face (1 to 6) in a square of side `size` at (x, y).
void Pips(Canvas& c, double x, double y, double size, int32_t face, uint32_t body, uint32_t ink) {
    c.RoundFill(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x + size),
                static_cast<int32_t>(y + size), std::max(1, static_cast<int32_t>(size / 5)), body);
    static const int32_t kAt[7][6][2] = {{},
                                         {{0, 0}},
                                         {{-1, -1}, {1, 1}},
                                         {{-1, -1}, {0, 0}, {1, 1}},
                                         {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}},
                                         {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}},
                                         {{-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}}};
    const double cx = x + size / 2, cy = y + size / 2, step = size * 0.27, r = std::max(0.7, size * 0.09);
    for (int32_t k = 0; k < std::min(std::max(face, 0), 6); ++k)
        c.Disc(cx + kAt[face][k][0] * step, cy + kAt[face][k][1] * step, r, face == 1 ? 0xD02020 : ink);
}

// The die of the dice table: the faces 1 to 6 on top at the frames the
// table names (in `labels`, "face:<n>"), tumbling in between.
void Die(Job& j) {
    Canvas& c = j.c;
    const double w = j.W(), h = j.H(), cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.42;
    int32_t face = 0;
    const std::string& label = j.label();
    if (label.rfind("face:", 0) == 0) face = std::atoi(label.c_str() + 5);
    if (face == 0) {
        const double a = j.phase() * 2;
        std::vector<std::pair<double, double>> p;
        for (int32_t k = 0; k < 4; ++k)
            p.push_back({cx + std::cos(a + k * kPi / 2) * r * 1.2, cy + std::sin(a + k * kPi / 2) * r * 1.2});
        c.Polygon(p, 0xF4F4F0);
        // A tumbling die shows some face at a slant, so that it reads as a
        // die in flight.
        const int32_t shown = j.frame % 6 + 1;
        for (int32_t k = 0; k < shown; ++k) {
            const double pa = a + 2 * kPi * k / shown, pr = shown == 1 ? 0 : r * 0.45;
            c.Disc(cx + std::cos(pa) * pr, cy + std::sin(pa) * pr, std::max(1.0, r * 0.14),
                   shown == 1 ? 0xD02020 : 0x202020);
        }
        c.Outline(kInk);
        return;
    }
    Pips(c, cx - r, cy - r, 2 * r, face, 0xF4F4F0, 0x202020);
    c.Outline(kInk);
}

// --- the banner's pieces ------------------------------------------------------------------

// The pieces round a banner's text, by the frame's label, each drawn where
// it lies from the point the banner puts it at (the frame's origin, 4 above
// the text's middle): a corner under the text's end ("under") or over it
// ("over"), and the crest above it with its wings (its base, the layer
// tinted in the banner's colour, and its light top).
void BannerPiece(Job& j) {
    Canvas& c = j.c;
    const std::string& label = j.label();
    const int32_t ox = j.s.originX, oy = j.s.originY;
    const uint32_t light = 0xF4F6FF;
    // The corners are placed 48 inside the text's ends (the left ones as
    // drawn, the right ones mirrored), so their rule and tick stand 40 to 52
    // out from the point, towards the end.
    if (label == "under") {
        c.Fill(ox - 52, oy + 14, ox - 40, oy + 16, light);
        c.Fill(ox - 52, oy + 8, ox - 50, oy + 16, light);
    }
    if (label == "over") {
        c.Fill(ox - 52, oy - 9, ox - 40, oy - 7, light);
        c.Fill(ox - 52, oy - 9, ox - 50, oy - 3, light);
    }
    const double top = oy - 20;
    // A wing of the crest, from its tip (the point, 49 from the crest; drawn
    // mirrored on the left) in to the crest's side, above the text.
    if (label == "wing") {
        c.Fill(ox - 36, oy - 21, ox, oy - 19, light);
        c.Disc(ox, top, 2, light);
    }
    if (label == "crest") c.Polygon({{ox + 0.0, top - 8}, {ox + 12.0, top}, {ox + 0.0, top + 8}, {ox - 12.0, top}}, 0x30384C);
    if (label == "crest tint") c.Polygon({{ox + 0.0, top - 6}, {ox + 9.0, top}, {ox + 0.0, top + 6}, {ox - 9.0, top}}, 0xFFFFFF);
    if (label == "crest top") c.Disc(ox, top, 2.5, light);
}

// --- the dice table ----------------------------------------------------------------------

// Bet category i's field on the 480 x 160 board: left, top, width, height
// (the same fields the bet buttons collide on).
void CategoryField(int32_t i, int32_t& x, int32_t& y, int32_t& w, int32_t& h) {
    if (i == 0 || i == 1) x = i == 0 ? 0 : 432, y = 0, w = 48, h = 64;
    else if (i <= 7) x = 48 + 48 * ((i - 2) % 3), y = 32 * ((i - 2) / 3), w = 48, h = 32;
    else if (i == 8) x = 192, y = 0, w = 96, h = 64;
    else if (i <= 14) x = 288 + 48 * ((i - 9) % 3), y = 32 * ((i - 9) / 3), w = 48, h = 32;
    else if (i <= 28) x = 32 * (i - 15), y = 64, w = 32, h = 32;
    else if (i <= 43) x = 32 * (i - 29), y = 96, w = 32, h = 32;
    else x = 80 * (i - 44), y = 128, w = 80, h = 32;
}

// The two faces of pair j (0 to 14): (1,2), (1,3) ... (5,6).
void PairFaces(int32_t j, int32_t& a, int32_t& b) {
    for (a = 1; a <= 5; ++a)
        for (b = a + 1; b <= 6; ++b)
            if (j-- == 0) return;
}

// One field of the board with what it bets on: small and big with their
// totals, a double's two dice, any triple, a triple's three dice, a total,
// a pair's two faces, one face.
void Field(Canvas& c, int32_t i, int32_t ox, int32_t oy) {
    int32_t x, y, w, h;
    CategoryField(i, x, y, w, h);
    x += ox, y += oy;
    c.Fill(x, y, x + w, y + h, (i % 2 == 0) ? 0x1E5A3A : 0x226442);
    c.Box(x, y, x + w, y + h, 0xD8C890, 1);
    const uint32_t body = 0xF4F4F0, ink = 0x202020, word = 0xF8F0D0;
    const double cx = x + w / 2.0, cy = y + h / 2.0;
    if (i == 0 || i == 1) {
        c.TextCentred(cx, cy - 8, i == 0 ? "SMALL" : "BIG", word, PixelFont::Small);
        c.TextCentred(cx, cy + 6, i == 0 ? "4-10" : "11-17", word, PixelFont::Small);
    } else if (i <= 7) {
        for (int32_t k = 0; k < 2; ++k)
            Pips(c, cx - 15 + 16 * k, cy - 7, 14, i - 1, body, ink);
    } else if (i == 8) {
        c.TextCentred(cx, cy - 16, "ANY", word, PixelFont::Small);
        c.TextCentred(cx, cy - 8, "TRIPLE", word, PixelFont::Small);
        for (int32_t f = 0; f < 6; ++f)
            Pips(c, x + 6 + 14 * f, cy + 4, 12, f + 1, body, ink);
    } else if (i <= 14) {
        for (int32_t k = 0; k < 3; ++k)
            Pips(c, cx - 20 + 14 * k, cy - 6, 12, i - 8, body, ink);
    } else if (i <= 28) {
        c.TextCentred(cx, cy, std::to_string(i - 11), word, PixelFont::Plain);
    } else if (i <= 43) {
        int32_t a = 0, b = 0;
        PairFaces(i - 29, a, b);
        Pips(c, cx - 13, cy - 6, 12, a, body, ink);
        Pips(c, cx + 1, cy - 6, 12, b, body, ink);
    } else {
        Pips(c, cx - 8, cy - 8, 16, i - 43, body, ink);
    }
}

// The dice table's pieces, by the frame's label: the board (its 50 fields
// labelled with what each bets on; on the 640-wide board the fields start
// at (80, 17), between the two end plates), a category's highlight
// ("mark:<i>"), the chip and its shadow, a history card and its high/low
// mark.
void DiceTable(Job& j) {
    Canvas& c = j.c;
    const std::string& label = j.label();
    const int32_t w = c.W(), h = c.H();
    if (label == "board") {
        const int32_t ox = w >= 600 ? 80 : 0, oy = w >= 600 ? 17 : 0;
        if (w >= 600) c.RoundFill(ox - 4, oy - 4, ox + 484, oy + 164, 4, 0x4A3020);
        for (int32_t i = 0; i < 50; ++i)
            Field(c, i, ox, oy);
        return;
    }
    if (label.rfind("mark:", 0) == 0) {
        int32_t x, y, fw, fh;
        CategoryField(std::atoi(label.c_str() + 5), x, y, fw, fh);
        c.Fill(x, y, x + fw, y + fh, 0xFFE060, 70);
        c.Box(x, y, x + fw, y + fh, 0xFFF0A0, 2);
        return;
    }
    if (label == "chip" || label == "chip shadow") {
        const bool shadow = label != "chip";
        c.Disc(w / 2.0, h / 2.0, std::min(w, h) / 2.0 - 0.5, shadow ? 0x000000 : 0xC03030);
        if (!shadow) c.Ring(w / 2.0, h / 2.0, std::min(w, h) / 2.0 - 2, 1, 0xF8F0E0);
        return;
    }
    if (label == "card") {
        c.RoundFill(0, 0, w, h, 2, 0xE8E4D8);
        c.Box(0, 0, w, h, 0x6A6050, 1);
        return;
    }
    if (label == "highlow") {
        c.Polygon({{w / 2.0, 0}, {static_cast<double>(w), static_cast<double>(h)}, {0, static_cast<double>(h)}},
                  0xFFFFFF);
        return;
    }
}

// A picture painted on a clear canvas of its own (w x h) and laid under
// the frame at (x0, y0): the frame is opened wherever the picture has a
// pixel, so the picture drawn before the frame shows there and nothing
// else does; with a rim colour, the frame's pixels round the opening take
// it, so the opening reads as the picture's empty place when the picture
// is not drawn.
template <typename Paint>
void OpenFor(Canvas& c, int32_t x0, int32_t y0, int32_t w, int32_t h, Paint paint, uint32_t rim = 0,
             uint8_t rimAlpha = 0) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    Canvas part(px.data(), w * 4, w, h);
    paint(part);
    const auto open = [&](int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < w && y < h && part.AlphaAt(x, y) != 0;
    };
    for (int32_t y = -1; y <= h; ++y)
        for (int32_t x = -1; x <= w; ++x) {
            if (open(x, y)) c.Set(x0 + x, y0 + y, 0, 0);
            else if (rimAlpha != 0 && (open(x - 1, y) || open(x + 1, y) || open(x, y - 1) || open(x, y + 1)))
                c.Put(x0 + x, y0 + y, rim, rimAlpha);
        }
}

// The frame of the status display, drawn at (32, 32) over its bars and
// gauges: a dark backing behind everything the display holds, open only
// where the display draws before the frame. Its places are the display's
// (bars at y 32, numbers at y 43).
void Hud(Job& j) {
    Canvas& c = j.c;
    // The display's point on the screen is (32, 32); the frame's pixel for
    // a screen point is that point less the frame's top-left corner.
    const int32_t ox = 32 - j.s.originX, oy = 32 - j.s.originY;
    const auto box = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t rgb, uint8_t alpha) {
        c.Box(x0 - ox, y0 - oy, x1 - ox, y1 - oy, rgb, 1, alpha);
    };
    const auto openBox = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        OpenFor(c, x0 - ox, y0 - oy, x1 - x0, y1 - y0, [](Canvas& p) { p.Fill(0, 0, p.W(), p.H(), 0); });
    };
    const uint32_t rim = 0xE8EEFF, dim = 0x9DB4E8, ink = 0x1A2340;
    // Opaque: a see-through pixel drawn into the display's cleared picture
    // takes on its white, and the room would show behind the figures, the
    // labels, the counters and the icons drawn over it.
    const int32_t x0 = 8, y0 = 12, x1 = 8 + c.W(), y1 = 12 + c.H();
    c.Fill(x0 + 1 - ox, y0 + 1 - oy, x1 - 1 - ox, y1 - 1 - oy, 0x161C34);
    // Open for what the display draws before the frame, each at its own
    // place and size in the description: the health and magic bars; the
    // doll's reserve, its heart (sprite 333, 12 x 12 at (123, 47)) and its
    // bar (x 137 to 187, y 55 to 60), shown only while the doll is held,
    // so both are rimmed as an empty heart and an empty trough; the
    // element's emblem (sprite 278, a disc 20 across about (320, 34)); and
    // the two dice gauges (sprite 297, 16 x 18 from y 38: gauge D from x
    // 303, gauge E mirrored to end before x 337). The emblem and the
    // gauges are opaque pictures of their own.
    openBox(85, 31, 188, 40);
    openBox(192, 31, 295, 40);
    OpenFor(c, 123 - ox, 47 - oy, 12, 12, [](Canvas& p) { IconPicture(p, "heart"); }, dim, 230);
    openBox(137, 55, 188, 61);
    box(136, 54, 189, 62, dim, 230);
    OpenFor(c, 310 - ox, 24 - oy, 20, 20, [](Canvas& p) { EmblemPicture(p, ""); });
    openBox(303, 38, 319, 56);
    openBox(321, 38, 337, 56);
    // The frame ends left of the boss's bar, which starts at x 352 at its
    // longest, and of the shop's gold and price panel, and below the skill
    // selector's caption.
    box(x0, y0, x1, y1, dim, 110);
    // The troughs of the health and magic bars.
    box(85, 31, 187, 39, ink, 255);
    box(84, 30, 188, 40, rim, 200);
    box(192, 31, 294, 39, ink, 255);
    box(191, 30, 295, 40, rim, 200);
    // Labels beside the numbers, and a divider between health and magic.
    c.Text(86 - ox, 43 - oy, "HP", rim, PixelFont::Plain);
    c.Text(212 - ox, 43 - oy, "MP", rim, PixelFont::Plain);
    Symbol(c, "coin", 260 - ox, 47 - oy, 3.5);
    c.Fill(190 - ox, 42 - oy, 191 - ox, 53 - oy, dim, 200);
    // The level's plate round its two digits, and its label.
    box(45, 17, 75, 48, dim, 200);
    c.Text(53 - ox, 49 - oy, "LV", dim, PixelFont::Small);
    // The element's ring between the two dice gauges.
    c.Ring(320 - ox, 34 - oy, 11.5, 1.2, dim, 220);
    // With the fire spirit's item held, a flame beside the ring.
    if (j.frame == 3) Symbol(c, "fire", 339 - ox, 27 - oy, 4);
}

// A dice gauge: a rounded trough filling from the bottom over the frames
// (tinted by the display), its open side towards the element's ring. It
// fills its frame, so nothing behind the display shows through the
// frame's opening for it.
void Gauge(Job& j) {
    Canvas& c = j.c;
    const int32_t w = c.W(), h = c.H();
    c.Fill(0, 0, w, h, 0x161C34);
    c.RoundFill(1, 1, w - 1, h - 1, 3, 0x1A2340);
    const int32_t fill = static_cast<int32_t>(std::lround((h - 4) * j.t()));
    c.RoundFill(3, h - 2 - fill, w - 3, h - 2, 2, 0xFFFFFF);
    c.Box(1, 1, w - 1, h - 1, 0xE8EEFF, 1, 200);
}

// --- the story's characters and scenes ---------------------------------------------------

// A figure painted on a clear canvas of its own and laid on the picture at
// (x0, y0), each of its pixels `scale` x `scale` (the story's pictures show
// the game's people larger, in the same pixels).
template <typename Paint> void Stamp(Canvas& dst, int32_t x0, int32_t y0, int32_t w, int32_t h, int32_t scale, Paint paint) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    Canvas part(px.data(), w * 4, w, h);
    paint(part);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            if (p[3] == 0) continue;
            const uint32_t rgb = static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
            for (int32_t dy = 0; dy < scale; ++dy)
                for (int32_t dx = 0; dx < scale; ++dx)
                    dst.Put(x0 + x * scale + dx, y0 + y * scale + dy, rgb, p[3]);
        }
}

// A person of the story, 48 pixels tall before the scale, feet at
// (x, feet), facing right.
void PersonAt(Canvas& c, double x, double feet, int32_t scale, const Clothes& clothes, int32_t pose = 0) {
    static const LetterCells none;
    SpriteAsset still;
    still.frames = 8;
    Stamp(c, static_cast<int32_t>(x) - 20 * scale, static_cast<int32_t>(feet) - 52 * scale, 40, 52, scale,
          [&](Canvas& part) {
              Job j{still, pose, part, none};
              Figure(j, clothes);
          });
}

constexpr Clothes kHeroineClothes = {0x8A3A2A, 0xF4CDA5, 0x2F6FE0, 0xF2F2FF, 0x3A2A55};
constexpr Clothes kMentorClothes = {0xC8C8D0, 0xE8C09A, 0x6A3A8A, 0xE8D890, 0x302030};
constexpr Clothes kHostClothes = {0x302018, 0xE8C09A, 0xB03030, 0xF2C040, 0x202020};
constexpr Clothes kKeeperClothes = {0x5A3A20, 0xE8C09A, 0x2E7A4A, 0xE8D8A0, 0x3A2A18};

// The companion spirit at (x, y), r its orb's radius, in the colour of its
// element: wind blue, fire orange.
void SpiritAt(Canvas& c, double x, double y, double r, bool fire) {
    const uint32_t glow = fire ? 0xFFB060 : 0xB8F4FF, orb = fire ? 0xFF8030 : 0x7FE8FF;
    c.Disc(x, y, r * 2.4, glow, 50);
    c.Disc(x, y, r * 1.6, glow, 80);
    c.Ellipse(x - r * 1.2, y - r * 0.6, r, r * 1.2, 0xE8FCFF, 190);
    c.Ellipse(x + r * 1.2, y - r * 0.6, r, r * 1.2, 0xE8FCFF, 190);
    c.Disc(x, y, r, orb);
    c.Disc(x - r * 0.3, y - r * 0.3, r * 0.4, 0xFFFFFF);
}

// The shop keeper: a merchant in a green coat and a wide hat. Asleep he
// sits hunched, eyes shut, a "z" over him; waking (the frames of
// "waking") he straightens up and opens his eyes; on guard he holds an arm
// up to catch an arrow ("guard"), then lowers it ("recover").
void Keeper(Job& j) {
    Canvas& c = j.c;
    const double w = j.W(), h = j.H(), cx = w / 2, feet = h - 1;
    const std::string& mode = j.label();
    double up = 1, arm = 0;
    if (mode == "asleep") up = 0;
    if (mode == "waking") up = j.t();
    if (mode == "guard") arm = 1;
    if (mode == "recover") arm = 1 - j.t();
    const double tall = h * (0.78 + 0.2 * up), top = feet - tall, head = tall * 0.13;
    const double headX = cx + (1 - up) * w * 0.12, headY = top + head + (1 - up) * head * 0.8;
    // Boots, the long coat, its belt.
    c.Fill(static_cast<int32_t>(cx - w * 0.2), static_cast<int32_t>(feet - 3), static_cast<int32_t>(cx - w * 0.04),
           static_cast<int32_t>(feet + 1), kKeeperClothes.boots);
    c.Fill(static_cast<int32_t>(cx + w * 0.04), static_cast<int32_t>(feet - 3), static_cast<int32_t>(cx + w * 0.2),
           static_cast<int32_t>(feet + 1), kKeeperClothes.boots);
    c.Polygon({{headX - w * 0.16, headY + head}, {headX + w * 0.16, headY + head}, {cx + w * 0.3, feet - 3}, {cx - w * 0.3, feet - 3}},
              kKeeperClothes.tunic);
    c.Line(cx - w * 0.24, feet - tall * 0.42, cx + w * 0.24, feet - tall * 0.42, 2, 0x6A4A20);
    c.Fill(static_cast<int32_t>(cx - 2), static_cast<int32_t>(feet - tall * 0.45), static_cast<int32_t>(cx + 2),
           static_cast<int32_t>(feet - tall * 0.4), 0xF2C040);
    // The arm: down along the coat, or up to catch.
    const double shoulderX = headX + w * 0.12, shoulderY = headY + head * 1.6;
    c.Line(shoulderX, shoulderY, shoulderX + w * 0.2 * (0.3 + 0.7 * arm), shoulderY + (1 - arm) * tall * 0.3 - arm * tall * 0.35,
           std::max(2.0, w * 0.1), kKeeperClothes.skin);
    // The head under a wide hat with a band.
    c.Disc(headX, headY, head, kKeeperClothes.skin);
    c.Ellipse(headX, headY - head * 0.7, head * 2.1, head * 0.45, 0x5A3A20);
    c.Fill(static_cast<int32_t>(headX - head * 0.9), static_cast<int32_t>(headY - head * 1.7),
           static_cast<int32_t>(headX + head * 0.9), static_cast<int32_t>(headY - head * 0.7), 0x6A4A28);
    c.Fill(static_cast<int32_t>(headX - head * 0.9), static_cast<int32_t>(headY - head * 1.0),
           static_cast<int32_t>(headX + head * 0.9), static_cast<int32_t>(headY - head * 0.7), 0xC83A2A);
    // Eyes: shut lines while he sleeps, open dots once awake; a beard.
    const bool awake = up > 0.5;
    for (int32_t side = -1; side <= 1; side += 2) {
        const double ex = headX + side * head * 0.4;
        if (awake)
            c.Fill(static_cast<int32_t>(ex), static_cast<int32_t>(headY - 1), static_cast<int32_t>(ex) + 1,
                   static_cast<int32_t>(headY + 1), kInk);
        else
            c.Fill(static_cast<int32_t>(ex - 1), static_cast<int32_t>(headY), static_cast<int32_t>(ex) + 1,
                   static_cast<int32_t>(headY) + 1, kInk);
    }
    c.Ellipse(headX, headY + head * 0.75, head * 0.7, head * 0.45, 0xE8E0D0);
    c.Outline(kInk);
    if (!awake) c.Text(static_cast<int32_t>(headX + head), static_cast<int32_t>(std::max(0.0, headY - head * 3.2)), "z", 0xE8F0FF,
                       PixelFont::Small);
}

// A phantom: a pale ghost with a hood-like head, two dark eye holes and a
// tail that waves with the frames; pale, so that the game's grey tint
// still shows it against the dark stages.
void Phantom(Job& j) {
    Canvas& c = j.c;
    const double w = j.W(), h = j.H(), cx = w / 2, r = std::min(w, h) * 0.3;
    const double wave = std::sin(j.phase()) * w * 0.08;
    const uint32_t body = 0xF2F0FF, shade = 0xC8C4E8;
    c.Polygon({{cx - r, h * 0.42}, {cx + r, h * 0.42}, {cx + r * 0.6 + wave, h * 0.8}, {cx + wave * 2, h - 1},
               {cx - r * 0.6 + wave, h * 0.8}},
              shade);
    c.Disc(cx, h * 0.4, r, body);
    c.Ellipse(cx - r * 0.38, h * 0.38, r * 0.2, r * 0.3, 0x2A2050);
    c.Ellipse(cx + r * 0.38, h * 0.38, r * 0.2, r * 0.3, 0x2A2050);
    c.Put(static_cast<int32_t>(cx - r * 0.38), static_cast<int32_t>(h * 0.36), 0xFF5060);
    c.Put(static_cast<int32_t>(cx + r * 0.38), static_cast<int32_t>(h * 0.36), 0xFF5060);
    c.Outline(0x6A6098);
}

// A comparison mark, 0 higher, 1 equal, 2 lower: a small arrow up, a bar
// or an arrow down over the figure it belongs to, white for the game to
// tint.
void Compare(Job& j) {
    Canvas& c = j.c;
    const double w = j.W(), h = j.H();
    if (j.frame % 3 == 0) c.Polygon({{0, h}, {w / 2, 0}, {w, h}}, 0xFFFFFF);
    if (j.frame % 3 == 1) c.Fill(1, c.H() / 2 - 1, c.W() - 1, c.H() / 2 + 1, 0xFFFFFF);
    if (j.frame % 3 == 2) c.Polygon({{0, 0}, {w, 0}, {w / 2, h}}, 0xFFFFFF);
}

// The enemy plate's resistance icons, by the frame's label. "band:<b>" is
// how much a kind of attack hurts the enemy, b 0 (double) to 5 (not at
// all): a badge in the band's colour with its mark, two arrows up, one, a
// small one, one down, two down, a cross (its top rows are left for the
// attack's icon, which stands on it); "mark:<b>" the same mark alone, for
// the packed row; "attr:<k>" the kind of attack, a coin with its element:
// water, fire, wind, stone, a violet spark, light, a green leaf.
void Resist(Job& j) {
    Canvas& c = j.c;
    const double w = j.W(), h = j.H();
    const std::string& label = j.label();
    static const uint32_t kBand[] = {0xF04040, 0xF08A30, 0xE8D040, 0x80C8F0, 0x4A80E0, 0x8A8A98};
    const auto mark = [&](int32_t band, double cx, double cy, double s) {
        const auto up = [&](double y, double d) { c.Polygon({{cx - s, y + d}, {cx, y - d}, {cx + s, y + d}}, 0xFFFFFF); };
        switch (band) {
            case 0: up(cy - s * 0.55, s * 0.5), up(cy + s * 0.55, s * 0.5); break;
            case 1: up(cy, s * 0.8); break;
            case 2: up(cy, s * 0.45); break;
            case 3: up(cy, -s * 0.8); break;
            case 4: up(cy - s * 0.55, -s * 0.5), up(cy + s * 0.55, -s * 0.5); break;
            default:
                c.Line(cx - s * 0.8, cy - s * 0.8, cx + s * 0.8, cy + s * 0.8, std::max(1.0, s * 0.4), 0xFFFFFF);
                c.Line(cx + s * 0.8, cy - s * 0.8, cx - s * 0.8, cy + s * 0.8, std::max(1.0, s * 0.4), 0xFFFFFF);
        }
    };
    const int32_t n = label.size() > 5 ? std::clamp(std::atoi(label.c_str() + 5), 0, 6) : 0;
    if (label.rfind("band:", 0) == 0) {
        const int32_t band = std::min(n, 5), top = static_cast<int32_t>(h * 0.3);
        c.RoundFill(0, top, c.W(), c.H(), 2, kInk);
        c.RoundFill(1, top + 1, c.W() - 1, c.H() - 1, 2, kBand[band]);
        mark(band, w / 2, (top + h) / 2, std::max(1.5, w * 0.22));
        return;
    }
    if (label.rfind("mark:", 0) == 0) {
        const int32_t band = std::min(n, 5);
        c.RoundFill(0, 0, c.W(), c.H(), 1, kBand[band]);
        mark(band, w / 2, h / 2, std::max(1.5, w * 0.3));
        return;
    }
    static const char* kElements[] = {"drop", "fire", "wind", "rock", "", "wisp", "leaf"};
    static const uint32_t kCoin[] = {0x203A70, 0x5A2010, 0x1A4A58, 0x4A4038, 0x4A2A70, 0x5A5020, 0x1E4A24};
    c.Disc(w / 2, h / 2, std::min(w, h) / 2, kCoin[n]);
    if (n == 4) {
        c.Polygon({{w * 0.55, h * 0.1}, {w * 0.25, h * 0.55}, {w * 0.5, h * 0.55}, {w * 0.4, h * 0.9}, {w * 0.78, h * 0.4},
                   {w * 0.52, h * 0.4}},
                  0xD0A0FF);
    } else {
        Symbol(c, kElements[n], w / 2, h / 2, std::min(w, h) * 0.38);
    }
    c.Outline(kInk);
}

// The small marks that pop up over the heroine or an enemy, by the
// frame's label: "immune", a grey shield struck through in red (her blow
// does nothing to that enemy); "guard", a blue shield with a bright rim
// (she guarded the blow); "dice:<element>:<n>", n white dice with pips in
// the element's colour (a dice gauge gained a die); "up:<element>", an
// arrow up in the element's colour (a spirit gauge rose); "down", a red
// arrow down (a die was lost). Odd frames are lit brighter, so the marks
// that alternate two frames blink.
void StatusMark(Job& j) {
    Canvas& c = j.c;
    const double w = j.W(), h = j.H(), cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.42;
    const std::string& label = j.label();
    const double lit = j.frame % 2 == 1 ? 1.25 : 1.0;
    const auto element = [&](const std::string& name) { return name == "fire" ? 0xFF8A30u : 0x40D8F0u; };
    const auto shield = [&](uint32_t body, uint32_t rim) {
        c.Polygon({{cx - r * 0.85, cy - r}, {cx + r * 0.85, cy - r}, {cx + r * 0.75, cy + r * 0.25}, {cx, cy + r},
                   {cx - r * 0.75, cy + r * 0.25}},
                  rim);
        c.Polygon({{cx - r * 0.6, cy - r * 0.78}, {cx + r * 0.6, cy - r * 0.78}, {cx + r * 0.52, cy + r * 0.15},
                   {cx, cy + r * 0.72}, {cx - r * 0.52, cy + r * 0.15}},
                  body);
    };
    const auto arrow = [&](double dir, uint32_t rgb) {
        const double tip = cy - dir * r, back = cy + dir * r * 0.9, neck = cy - dir * r * 0.05;
        c.Polygon({{cx, tip}, {cx + r * 0.85, neck}, {cx - r * 0.85, neck}}, rgb);
        c.Fill(static_cast<int32_t>(cx - r * 0.35), static_cast<int32_t>(std::min(neck, back)),
               static_cast<int32_t>(cx + r * 0.35), static_cast<int32_t>(std::max(neck, back)), rgb);
    };
    if (label == "immune") {
        shield(Shade(0x8890A0, lit), 0x4A5060);
        c.Line(cx - r * 0.9, cy + r * 0.9, cx + r * 0.9, cy - r * 0.9, std::max(2.0, r * 0.28), Shade(0xE03030, lit));
    } else if (label == "guard") {
        shield(Shade(0x3A70D0, lit), Shade(0xC8E4FF, lit));
        c.Line(cx - r * 0.3, cy - r * 0.55, cx - r * 0.3, cy + r * 0.2, std::max(1.0, r * 0.14), 0xFFFFFF, 200);
    } else if (label.rfind("dice:", 0) == 0) {
        const size_t colon = label.find(':', 5);
        const std::string name = label.substr(5, colon == std::string::npos ? std::string::npos : colon - 5);
        const int32_t n = colon == std::string::npos ? 1 : std::clamp(std::atoi(label.c_str() + colon + 1), 1, 2);
        const double side = n == 1 ? r * 1.5 : r * 1.05;
        for (int32_t k = 0; k < n; ++k) {
            const double x = n == 1 ? cx - side / 2 : cx - side - 1 + k * (side + 2);
            Pips(c, x, cy - side / 2 + (n == 2 ? (k == 0 ? -2 : 2) : 0), side, n == 1 ? 3 : 2 + k, Shade(0xF4F4F0, lit),
                 element(name));
        }
    } else if (label.rfind("up:", 0) == 0) {
        arrow(1, Shade(element(label.substr(3)), lit));
    } else {
        arrow(-1, Shade(0xE04040, lit));
    }
    c.Outline(kInk);
}

// The night over the ending: deep blue darkening upwards, stars and a
// pale moon in the top right; the texts of the staff roll stand on it.
void NightSky(Job& j) {
    Canvas& c = j.c;
    const int32_t w = c.W(), h = c.H();
    c.Gradient(0, 0, w, h, 0x080C22, 0x1E2A52);
    for (int32_t k = 0; k < 90; ++k) {
        const uint32_t n = Hash("star" + std::to_string(k));
        const int32_t x = static_cast<int32_t>(n % static_cast<uint32_t>(w)), y = static_cast<int32_t>((n >> 12) % static_cast<uint32_t>(h * 3 / 4));
        c.Put(x, y, 0xFFFFFF, static_cast<uint8_t>(120 + n % 130));
        if (n % 7 == 0) c.Put(x + 1, y, 0xC8D8FF, 90), c.Put(x, y + 1, 0xC8D8FF, 90);
    }
    c.Disc(w - 70, 54, 26, 0xF0F0D8, 40);
    c.Disc(w - 70, 54, 18, 0xF4F2DC);
    c.Disc(w - 64, 50, 15, 0x1A2448, 200);
}

// The ground of the ending's pictures: grass on dark earth along the
// frame's row `top`, and a lake below it (seen only before the roll
// starts, when the camera stands lower).
void EndingGround(Canvas& c, int32_t top, int32_t frame) {
    const int32_t w = c.W(), h = c.H();
    for (int32_t x = 0; x < w; ++x) {
        const int32_t bump = static_cast<int32_t>(3 * std::sin((x + frame * 320) * 0.031) + 2 * std::sin((x + frame * 320) * 0.11));
        c.Fill(x, top + bump, x + 1, top + 40, 0x2A2218);
        c.Fill(x, top + bump, x + 1, top + bump + 4, 0x3E7A3A);
        if ((x + frame * 7) % 9 == 0) c.Fill(x, top + bump - 3, x + 1, top + bump, 0x4A8A44);
    }
    c.Gradient(0, top + 40, w, h, 0x142244, 0x0A1230);
    for (int32_t k = 0; k < 30; ++k) {
        const uint32_t n = Hash("ripple" + std::to_string(k + frame * 31));
        const int32_t x = static_cast<int32_t>(n % static_cast<uint32_t>(w)), y = top + 48 + static_cast<int32_t>((n >> 10) % static_cast<uint32_t>(std::max(1, h - top - 56)));
        c.Fill(x, y, x + 6 + static_cast<int32_t>(n % 14), y + 1, 0x3A5A90, 160);
    }
}

void Tree(Canvas& c, double x, double ground, double size, uint32_t leaf) {
    c.Fill(static_cast<int32_t>(x - size * 0.08), static_cast<int32_t>(ground - size * 0.5), static_cast<int32_t>(x + size * 0.08),
           static_cast<int32_t>(ground), 0x3A2818);
    c.Disc(x, ground - size * 0.62, size * 0.32, leaf);
    c.Disc(x - size * 0.18, ground - size * 0.5, size * 0.22, Shade(leaf, 0.85));
    c.Disc(x + size * 0.2, ground - size * 0.52, size * 0.22, Shade(leaf, 1.1));
}

// The ending's pictures, one frame a 320-pixel stretch of one long picture
// laid side by side in the ending room: the lake shore; the heroine there
// with her spirit; the spirit's two forms; her mentor; the dice table's
// host and the shop keeper; then the four stages, the last first (the
// great sword in the rock, the archery booth's target, the felled dragon
// over the lava, the water serpent's pool); and the way home at sunrise.
// The sky is left clear for the night behind (and, in the stages'
// pictures, the stage's far ground, which scrolls at its own pace); the
// scenes keep low, under the staff roll's lines.
void Ending(Job& j) {
    Canvas& c = j.c;
    // The ground lies 20 pixels over the pan's lower edge, and what stands
    // on it stays under the roll's lowest line (y 240 of the view).
    const int32_t w = c.W(), ground = 340;
    const int32_t f = j.frame;
    if (f >= 9) {
        // Dawn rises over the last picture: clear at its left end, full at
        // the right.
        for (int32_t x = 0; x < w; ++x) {
            const double k = f == 9 ? x / static_cast<double>(w) : 1;
            for (int32_t y = 0; y < ground + 8; ++y) {
                const double t = y / static_cast<double>(ground);
                c.Put(x, y, Mix(0x1C2250, 0xF09040, t * t), static_cast<uint8_t>(std::lround(235 * k)));
            }
        }
        if (f == 10) {
            c.Disc(200, ground - 4, 46, 0xFFD890, 70);
            c.Disc(200, ground - 4, 32, 0xFFE8A8);
        }
    }
    EndingGround(c, ground, f);
    switch (f) {
        case 0: // reeds and stones at the water's edge
            for (int32_t k = 0; k < 14; ++k) {
                const double x = 70 + k * 17 + 5 * std::sin(k * 1.7);
                c.Line(x, ground + 2, x + 3 * std::sin(k), ground - 26 - 10 * std::sin(k * 2.3), 2, 0x4A7A40);
            }
            c.Ellipse(250, ground + 2, 22, 10, 0x5A5E6A);
            c.Ellipse(280, ground + 4, 14, 7, 0x6A6E7A);
            break;
        case 1: // the heroine on the shore, her spirit at her shoulder
            PersonAt(c, 170, ground + 2, 2, kHeroineClothes);
            SpiritAt(c, 214, ground - 86, 7, false);
            for (int32_t k = 0; k < 6; ++k) c.Disc(60 + k * 43, ground - 40 - 30 * std::sin(k * 2.1), 1.5, 0xE8FF90, 200);
            break;
        case 2: // the spirit's two forms over a meadow of flowers
            SpiritAt(c, 110, ground - 58, 11, false);
            SpiritAt(c, 210, ground - 72, 11, true);
            Symbol(c, "wind", 110, ground - 58, 7);
            Symbol(c, "fire", 210, ground - 72, 7);
            for (int32_t k = 0; k < 24; ++k) {
                const double x = 12 + k * 13;
                c.Line(x, ground + 2, x, ground - 8, 1, 0x4A8A44);
                c.Disc(x, ground - 9, 2, k % 3 == 0 ? 0xF0D060 : k % 3 == 1 ? 0xF08AB0 : 0xE8E8FF);
            }
            break;
        case 3: // the mentor with his staff beside a standing stone
            c.Polygon({{196, ground + 2}, {204, ground - 88}, {236, ground - 94}, {246, ground + 2}}, 0x6A6E7E);
            Symbol(c, "eye", 222, ground - 56, 9);
            PersonAt(c, 130, ground + 2, 2, kMentorClothes);
            c.Line(160, ground, 167, ground - 92, 3, 0x8A5A2A);
            c.Disc(167, ground - 94, 4, 0x9AE8FF);
            break;
        case 4: { // the dice table's host at his table, the shop keeper at his stall
            PersonAt(c, 70, ground + 2, 2, kHostClothes);
            c.Fill(104, ground - 40, 160, ground - 34, 0x7A4A28);
            c.Fill(110, ground - 34, 114, ground, 0x5A3A20);
            c.Fill(150, ground - 34, 154, ground, 0x5A3A20);
            for (int32_t k = 0; k < 3; ++k) {
                const int32_t x = 112 + k * 15;
                c.RoundFill(x, ground - 51, x + 11, ground - 40, 2, 0xF4F4F0);
                c.Disc(x + 5.5, ground - 45.5, 1.5, kInk);
            }
            c.Fill(204, ground - 70, 300, ground - 62, 0xC83A2A);
            for (int32_t x = 204; x < 300; x += 16) c.Fill(x, ground - 70, x + 8, ground - 62, 0xF0E8D8);
            c.Fill(206, ground - 62, 210, ground, 0x5A3A20);
            c.Fill(294, ground - 62, 298, ground, 0x5A3A20);
            c.Fill(210, ground - 24, 294, ground - 18, 0x7A4A28);
            Stamp(c, 232, ground - 96, 40, 48, 2, [&](Canvas& part) {
                SpriteAsset keeper;
                keeper.labels = {"awake"};
                static const LetterCells none;
                Job k{keeper, 0, part, none};
                Keeper(k);
            });
            Symbol(c, "potion", 226, ground - 30, 5);
            Symbol(c, "gem", 280, ground - 30, 5);
            break;
        }
        case 5: // the last stage: the great sword set in the rock
            c.Polygon({{40, ground + 2}, {110, ground - 24}, {200, ground - 28}, {280, ground + 2}}, 0x5A5E6A);
            c.Polygon({{110, ground - 24}, {150, ground - 34}, {200, ground - 28}}, 0x6E7280);
            c.Polygon({{150, ground - 30}, {158, ground - 30}, {158, ground - 78}, {154, ground - 84}, {150, ground - 78}}, 0xDCE6F4);
            c.Fill(153, ground - 78, 155, ground - 34, 0x9AA8C0);
            c.Fill(140, ground - 82, 168, ground - 77, 0xF2C040);
            c.Fill(151, ground - 94, 157, ground - 82, 0x6A3A20);
            c.Disc(154, ground - 96, 3, 0xF2C040);
            c.Disc(154, ground - 84, 12, 0xB8D8FF, 30);
            break;
        case 6: // the second stage's archery target on its stand, arrows in it
            c.Fill(106, ground - 34, 110, ground, 0x6A4A28);
            c.Fill(146, ground - 34, 150, ground, 0x6A4A28);
            for (int32_t k = 0; k < 5; ++k) {
                static const uint32_t kRings[] = {0xE03030, 0xF8F8F0, 0xE03030, 0xF8F8F0, 0xF2C040};
                c.Disc(128, ground - 56, 26 * (1 - k * 0.2), kRings[k]);
            }
            for (int32_t k = 0; k < 2; ++k) {
                const double ax = 124 + k * 10, ay = ground - 60 + k * 6;
                c.Line(ax, ay, ax + 28, ay - 8, 2, 0xC8A070);
                c.Polygon({{ax + 28, ay - 12}, {ax + 35, ay - 8}, {ax + 28, ay - 4}}, 0xF0F0F0);
            }
            c.Fill(228, ground - 70, 236, ground, 0x6A4A28);
            c.Fill(268, ground - 70, 276, ground, 0x6A4A28);
            c.Fill(220, ground - 80, 284, ground - 66, 0x8A5A30);
            c.Polygon({{214, ground - 80}, {252, ground - 96}, {290, ground - 80}}, 0xA84A30);
            break;
        case 7: { // the first stage after: the dragon lies felled over the lava
            for (int32_t k = 0; k < 3; ++k) c.Ellipse(60 + k * 100, ground + 2, 40, 7, 0xFF7A20, 200);
            const uint32_t scale = 0x8A2A2A, belly = 0xD8A070;
            c.Ellipse(160, ground - 22, 92, 24, scale);
            c.Ellipse(160, ground - 14, 70, 10, belly);
            c.Polygon({{120, ground - 40}, {170, ground - 96}, {200, ground - 44}}, 0x6A1E22);
            c.Polygon({{70, ground - 24}, {20, ground - 10}, {12, ground + 2}, {70, ground - 6}}, scale);
            c.Ellipse(262, ground - 18, 26, 16, scale);
            c.Polygon({{276, ground - 30}, {300, ground - 44}, {286, ground - 26}}, 0xF0E6C8);
            c.Fill(262, ground - 22, 270, ground - 20, kInk);
            break;
        }
        case 8: // the first stage: the water serpent's pool in the wood
            Tree(c, 40, ground + 2, 100, 0x2E5A36);
            Tree(c, 290, ground + 2, 100, 0x345E3A);
            c.Ellipse(160, ground + 2, 90, 12, 0x2A6A9A);
            for (int32_t k = 0; k < 10; ++k) {
                const double a = kPi * (0.05 + k * 0.09);
                c.Disc(160 - std::cos(a) * 60, ground - std::sin(a) * 80, 14 - k * 0.6, 0x2AA0A0);
            }
            c.Disc(160 + 60 * std::cos(kPi * 0.05), ground - 10, 12, 0x2AA0A0);
            c.Disc(104, ground - 54, 4, 0xFFF4A0);
            break;
        case 9: // the way home: the heroine and her spirit walk on at dawn
            c.Polygon({{0, ground + 6}, {320, ground + 2}, {320, ground + 12}, {0, ground + 16}}, 0x7A6A4A);
            PersonAt(c, 150, ground + 4, 2, kHeroineClothes, 2);
            SpiritAt(c, 196, ground - 86, 7, false);
            c.Fill(40, ground - 60, 44, ground + 4, 0x6A4A28);
            c.Polygon({{26, ground - 62}, {70, ground - 62}, {78, ground - 54}, {70, ground - 46}, {26, ground - 46}}, 0x9A6A3A);
            break;
        default: // a house on the hill, its window lit, in the sunrise
            c.Ellipse(120, ground + 6, 120, 30, 0x2E5A34);
            c.Fill(74, ground - 62, 146, ground - 20, 0xC8B088);
            c.Polygon({{64, ground - 62}, {110, ground - 94}, {156, ground - 62}}, 0x8A3A2A);
            c.Fill(96, ground - 52, 112, ground - 38, 0xFFD870);
            c.Fill(124, ground - 46, 138, ground - 20, 0x5A3A20);
            break;
    }
}

// The closing's pieces, over the first stage's boss arena. The sky that
// turns red: a soft light, fading towards its foot (drawn upside down).
void SkyGlow(Job& j) {
    Canvas& c = j.c;
    for (int32_t y = 0; y < c.H(); ++y)
        c.Fill(0, y, c.W(), y + 1, 0xFFFFFF, static_cast<uint8_t>(110 + 145 * y / std::max(1, c.H() - 1)));
}

// The dark cloud band: puffs hanging from the frame's top edge.
void CloudBand(Job& j) {
    Canvas& c = j.c;
    const int32_t w = c.W(), h = c.H();
    c.Fill(0, 0, w, h / 3, 0xFFFFFF);
    for (int32_t k = 0; k <= w / 20; ++k) {
        const uint32_t n = Hash("cloud" + std::to_string(k));
        c.Disc(k * 20 + static_cast<double>(n % 8), h / 3.0, 12 + static_cast<double>(n % 10), 0xFFFFFF);
    }
}

// The thunderbolt: one segment a frame of a jagged bolt, a bright core in
// a glow, each frame zigzagging another way.
void Bolt(Job& j) {
    Canvas& c = j.c;
    const double w = j.W(), h = j.H();
    std::vector<std::pair<double, double>> p;
    for (int32_t k = 0; k <= 5; ++k) {
        const uint32_t n = Hash("bolt" + std::to_string(j.frame * 7 + k));
        const double x = k == 0 || k == 5 ? w / 2 : w / 2 + (static_cast<double>(n % 100) / 100 - 0.5) * w * 0.6;
        p.push_back({x, h * k / 5.0});
    }
    for (size_t k = 0; k + 1 < p.size(); ++k) {
        c.Line(p[k].first, p[k].second, p[k + 1].first, p[k + 1].second, 7, 0xFFFFFF, 70);
        c.Line(p[k].first, p[k].second, p[k + 1].first, p[k + 1].second, 3, 0xFFFFFF);
    }
}

// The awakening's lights: a soft glow (frame 0), a ring of light (1), a
// star of rays (2) and a warm glow (3, over the fading face).
void Glow(Job& j) {
    Canvas& c = j.c;
    const double cx = j.W() / 2, cy = j.H() / 2, r = std::min(j.W(), j.H()) * 0.48;
    switch (j.frame % 4) {
        case 0:
            for (int32_t k = 8; k >= 1; --k) c.Disc(cx, cy, r * k / 8, 0xFFFFFF, 30);
            break;
        case 1:
            c.Ring(cx, cy, r * 0.75, r * 0.14, 0xFFFFFF, 200);
            c.Ring(cx, cy, r * 0.75, r * 0.34, 0xFFFFFF, 60);
            break;
        case 2:
            for (int32_t k = 0; k < 8; ++k) {
                const double a = k * kPi / 4;
                c.Line(cx, cy, cx + std::cos(a) * r, cy + std::sin(a) * r, k % 2 == 0 ? 5 : 3, 0xFFFFFF, 170);
            }
            c.Disc(cx, cy, r * 0.2, 0xFFFFFF);
            break;
        default:
            for (int32_t k = 8; k >= 1; --k) c.Disc(cx, cy, r * k / 8, 0xFFE8B0, 28);
            break;
    }
}

// A circle of runes that turns and widens over the frames.
void Runes(Job& j) {
    Canvas& c = j.c;
    const double cx = j.W() / 2, cy = j.H() / 2, r = std::min(j.W(), j.H()) * (0.25 + 0.22 * j.t());
    const double turn = j.phase() / 2;
    c.Ring(cx, cy, r, 2, 0xB8FFE0, 230);
    c.Ring(cx, cy, r * 0.72, 1.5, 0xB8FFE0, 200);
    for (int32_t k = 0; k < 12; ++k) {
        const double a = turn + k * kPi / 6, x = cx + std::cos(a) * r * 0.86, y = cy + std::sin(a) * r * 0.86;
        c.Line(x - 3, y - 3, x + 3, y + 3, 1.5, 0xE8FFF4);
        if (k % 2 == 0) c.Line(x + 3, y - 3, x - 3, y + 3, 1.5, 0xE8FFF4);
    }
    for (int32_t k = 0; k < 3; ++k) {
        const double a = -turn + k * 2 * kPi / 3;
        c.Line(cx + std::cos(a) * r * 0.72, cy + std::sin(a) * r * 0.72, cx + std::cos(a + 2 * kPi / 3) * r * 0.72,
               cy + std::sin(a + 2 * kPi / 3) * r * 0.72, 1.5, 0xB8FFE0, 220);
    }
}

// A seal of light that cracks open: a bright disc whose cracks spread
// from its heart over the frames, its pieces drifting apart.
void Seal(Job& j) {
    Canvas& c = j.c;
    const double cx = j.W() / 2, cy = j.H() / 2, r = std::min(j.W(), j.H()) * 0.3, t = j.t();
    c.Disc(cx, cy, r * (1 + t * 0.5), 0xFFFFFF, static_cast<uint8_t>(60 + 120 * t));
    c.Disc(cx, cy, r * (1 - t * 0.6), 0xE8FFF0, static_cast<uint8_t>(230 - 150 * t));
    for (int32_t k = 0; k < 7; ++k) {
        const double a = k * 2 * kPi / 7 + 0.4, reach = r * (0.3 + 1.3 * t);
        c.Line(cx, cy, cx + std::cos(a) * reach, cy + std::sin(a) * reach, 2, 0x203040, 220);
    }
}

// The face in the mist: a pale mask with glowing eyes that open over
// frames 0 to 3 (overlays 6 to 8), and with them shut in frame 4, the
// face that fades away as the black closes.
void Face(Job& j) {
    Canvas& c = j.c;
    const double cx = j.W() / 2, cy = j.H() / 2, r = std::min(j.W(), j.H()) * 0.36;
    c.Ellipse(cx, cy, r * 0.8, r, 0xE8E4F0, 210);
    c.Ellipse(cx, cy - r * 0.9, r * 0.9, r * 0.35, 0x5A4A6A, 200);
    const double open = j.frame >= 4 ? 0 : (j.frame + 1) / 4.0;
    for (int32_t side = -1; side <= 1; side += 2) {
        const double ex = cx + side * r * 0.32, ey = cy - r * 0.1;
        c.Ellipse(ex, ey, r * 0.18, std::max(1.0, r * 0.12 * open), open > 0 ? 0xFF4050 : 0x5A4A6A);
        if (open > 0) c.Disc(ex, ey, r * 0.3 * open, 0xFF6070, 60);
    }
    c.Line(cx - r * 0.2, cy + r * 0.45, cx + r * 0.2, cy + r * 0.45, 2, 0x5A4A6A);
}

// The closing's two halves: a tall lens of light, bright at its heart.
void Flare(Job& j) {
    Canvas& c = j.c;
    const double cx = j.W() / 2, cy = j.H() / 2, h = j.H() * 0.46, w = j.W() * 0.16;
    c.Ellipse(cx, cy, w * 1.8, h, 0xFFFFFF, 70);
    c.Ellipse(cx, cy, w, h * 0.9, 0xFFFFFF, 200);
    c.Ellipse(cx, cy, w * 0.4, h * 0.6, 0xFFFFFF);
}

// A help page's picture (ArtHelp.h).
void HelpPicture(Job& j) {
    PaintHelpPicture(j.s, j.frame, j.c);
}

using Painter = void (*)(Job&);
const std::map<std::string, Painter>& Painters() {
    static const std::map<std::string, Painter> table = {
        {"heroine", Heroine}, {"mantle", Mantle},      {"spirit", Spirit},     {"shot", Shot},
        {"enemy", Enemy},     {"boss", Boss},          {"foeshot", FoeShot},   {"pickup", Pickup},
        {"effect", Effect},   {"fire", Fire},          {"rock", Rock},         {"ice", Ice},
        {"water", Water},     {"lava", Lava},          {"gimmick", Gimmick},   {"scenery", Scenery},
        {"mask", Mask},       {"panel", Panel},        {"menupanel", MenuPanel},        {"plate", Plate},       {"nineslice", NineSlice},
        {"rowwords", RowWords},
        {"tail", Tail},       {"bar", Bar},            {"cursor", Cursor},     {"arrow", Arrow},
        {"icon", Icon},       {"emblem", Emblem},      {"picture", Picture},    {"logo", Logo},         {"portrait", Portrait},
        {"gameover", GameOver}, {"titleband", TitleBand},
        {"paper", Paper},
        {"mapcell", MapCell}, {"mapicon", MapIcon},    {"doormark", DoorMark}, {"marker", Marker},
        {"keys", Keys},       {"pad", Pad},            {"emotes", Emote},      {"digits", Digits},
        {"die", Die},         {"hud", Hud},            {"gauge", Gauge},       {"arm", Arm},
        {"blade", Blade},     {"bowpiece", BowPiece},  {"person", Person},     {"savepoint", SavePoint},
        {"target", Target},   {"booth", Booth},        {"dicetable", DiceTable}, {"bannerpiece", BannerPiece},
        {"shadow", Shadow},   {"buttons", Buttons},    {"ornament", Ornament},
        {"keeper", Keeper},   {"phantom", Phantom},    {"compare", Compare},   {"nightsky", NightSky},
        {"ending", Ending},   {"skyglow", SkyGlow},    {"cloudband", CloudBand}, {"bolt", Bolt},
        {"glow", Glow},       {"runes", Runes},        {"seal", Seal},         {"face", Face},
        {"flare", Flare},     {"sandbag", Sandbag},    {"chain", ChainLink},   {"sparkle", Sparkle},
        {"help", HelpPicture}, {"resist", Resist},     {"statusmark", StatusMark},
    };
    return table;
}

// The shape a level tile stands for: solid at cell pixel (dx, dy)?
bool TileSolid(int32_t t, double dx, double dy) {
    if (t >= 32) t -= 32;
    switch (t) {
        case 1: return true;
        case 2: return dy >= dx / 2;
        case 3: return dy >= 16 + dx / 2;
        case 4: return dy >= 32 - dx / 2;
        case 5: return dy >= 16 - dx / 2;
        case 6: return dy >= dx;
        case 7: return dy >= 32 - dx;
        case 8: case 9: case 10: case 11: return dy >= dx / 4 + (t - 8) * 8;
        case 12: case 13: case 14: case 15: return dy >= 32 - (t - 12) * 8 - dx / 4;
        case 16: return dy >= 16;
        case 17: return dy >= 8;
        case 18: return dy <= 16;
        case 19: return dy <= 32 - dx;
        case 20: return dy <= dx;
        case 21: return dx <= dy && dy < dx + 16;
        case 22: return 32 - dx <= dy && dy < 48 - dx;
        case 23: return dy <= dx - 16;
        case 24: return dy <= 16 - dx;
        case 25: return dx >= 16;
        case 26: return dx <= 16;
        case 27: return dy >= 48 - dx;
        case 28: return dy >= dx + 16;
        case 29: return dy >= 16 - dx;
        case 30: return dy >= dx - 16;
        default: return false;
    }
}

} // namespace

bool KnownLook(const std::string& look) {
    return look.empty() || Painters().count(look) != 0;
}

void PaintFrame(const SpriteAsset& sprite, int32_t frame, Canvas& whole, const LetterCells& letters) {
    // A picture that fills only part of its frame is painted there alone,
    // the rest of the frame left clear.
    Canvas canvas = whole;
    if (!sprite.picture.empty()) {
        const SpriteAsset::MaskRect& r = sprite.picture[0];
        canvas = whole.Part(r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1);
    }
    Job job{sprite, frame, canvas, letters};
    if (!letters.cells.empty()) {
        Letters(job);
        return;
    }
    const auto found = Painters().find(sprite.look);
    if (found != Painters().end()) {
        found->second(job);
        return;
    }
    // No look: a plain box in a colour of its own.
    const uint32_t colour = Hash("sprite" + std::to_string(sprite.index)) | 0x404040u;
    canvas.Fill(0, 0, canvas.W(), canvas.H(), colour & 0xFFFFFF);
    canvas.Box(0, 0, canvas.W(), canvas.H(), Shade(colour & 0xFFFFFF, 0.5));
}

void PaintTile(int32_t tile, Canvas& canvas) {
    if (tile <= 0) return;
    const int32_t n = canvas.W();
    const bool bouncing = tile >= 32;
    const uint32_t rock = bouncing ? 0x6E7A92 : 0x8A6446, dark = Shade(rock, 0.62), top = bouncing ? 0xB8C8E0 : 0x5FB04A;
    const double scale = 32.0 / n;
    for (int32_t y = 0; y < n; ++y)
        for (int32_t x = 0; x < n; ++x) {
            if (!TileSolid(tile, (x + 0.5) * scale, (y + 0.5) * scale)) continue;
            // Bricks: rows of 8 pixels, offset every other row.
            const bool mortar = y % 8 == 7 || (x + (y / 8 % 2) * 8) % 16 == 15;
            uint32_t colour = mortar ? dark : rock;
            // The face of a slope or a ledge (open above within the tile)
            // is grass or frost; a block's top edge is lit.
            if (!TileSolid(tile, (x + 0.5) * scale, (y - 2.5) * scale) && y >= 3) colour = top;
            else if (y == 0) colour = Shade(rock, 1.3);
            canvas.Set(x, y, colour, 255);
        }
}

} // namespace kkgame::art
