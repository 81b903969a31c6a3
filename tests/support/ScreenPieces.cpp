// A frame's texts and sprites and their overlaps (see ScreenPieces.h).
#include "support/ScreenPieces.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/Code/Code_Function.h"
#include "engine/Graphics/Font_Class.h"
#include "engine/Graphics/Graphics_Text.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "tools/gamedata/PlaceholderArt.h"

namespace screentest {

namespace {

using Call = GameHarness::BuiltinCall;

// Any value that is not a real, a string or an undefined one for instance, counts as 0.
double Number(const ScriptValue& v) {
    return v.Kind() == VALUE_REAL ? v.real : 0;
}

// A drawn value as the runtime's string conversion writes it.
std::string TextOf(const ScriptValue& v) {
    // A string value without text behind it gives "", which AddText then drops.
    if (v.Kind() == VALUE_STRING) return v.str != nullptr && v.str->text != nullptr ? v.str->text : "";
    if (v.Kind() != VALUE_REAL) return "";
    char text[64];
    // Whole numbers below 1e15 get no decimals, others two: 3 gives "3" and 2.5 gives "2.50".
    if (v.real == std::floor(v.real) && std::fabs(v.real) < 1e15)
        std::snprintf(text, sizeof text, "%.0f", v.real);
    else
        std::snprintf(text, sizeof text, "%.2f", v.real);
    return text;
}

// An unknown name leaves the result as it was constructed. The argument is taken by value because
// the call wants an array of pointers to its arguments.
ScriptValue Builtin(const char* name, ScriptValue arg) {
    ScriptValue result;
    const int32_t index = Builtin_FindByName(name);
    ScriptValue* args[] = {&arg};
    if (index >= 0) Builtin_CallByIndex(nullptr, nullptr, result, 1, index, args);
    return result;
}

// A surface target goes before the event: what a GUI event draws into a surface is not GUI here,
// and PiecesOf settles it later from where that surface was drawn.
bool Gui(const Call::Context& c) {
    return c.target < 0 && c.eventType == 8 && (c.eventSubtype == 64 || c.eventSubtype == 74 || c.eventSubtype == 75);
}

// Overlaps compares these words to tell layers apart, so surfaces with different ids are different
// layers, even if both end up in the same place on the screen.
std::string Space(const Call::Context& c) {
    if (c.target >= 0) return "surface " + std::to_string(c.target);
    return Gui(c) ? "the GUI layer" : "the room";
}

// PiecesOf rewrites the surface and the GUI flag as it follows surfaces outwards; the space keeps
// naming the layer the piece was first drawn in.
Piece Start(const Call& c) {
    Piece p;
    p.space = Space(c.context);
    p.surface = c.context.target;
    p.gui = Gui(c.context);
    return p;
}

// Gives one piece per line that has ink, each carrying the whole text in `what`. A separation
// below 0 stands for the font's own height.
void AddText(const Call& c, const std::string& text, double x, double y, double xs, double ys, int32_t separation,
             int32_t wrap, double alpha, std::vector<Piece>& out) {
    if (alpha <= 0.01 || text.find_first_not_of(' ') == std::string::npos) return;
    // Measures with the font that was set when the call was logged. This changes the runtime's
    // current font, which PiecesOf puts back.
    Text_SetFont(c.context.font);
    CFontBX* font = Text_FontInUse();
    TStringList lines;
    Text_SplitLines(text.c_str(), wrap, lines);
    const int32_t pitch = separation >= 0 ? separation : font->GetHeight();
    const double n = static_cast<double>(lines.Count());
    double top = y;
    // Centred text rises by half its height, rounded down before scaling: 3 lines at a pitch of 15
    // are 45 high and rise 22, not 22.5.
    if (c.context.valign == 1) top -= std::floor(pitch * n / 2) * ys;
    if (c.context.valign == 2) top -= pitch * n * ys;
    for (size_t i = 0; i < lines.Count(); ++i) {
        std::vector<uint32_t> line;
        for (const uint32_t* p = lines.Line(i); *p != 0; ++p)
            line.push_back(*p);
        // Spaces at either end are no ink.
        size_t from = 0, to = line.size();
        while (from < to && line[from] == 32)
            ++from;
        while (to > from && line[to - 1] == 32)
            --to;
        // A blank line gives no piece, yet `i` still counts it, so the lines below it keep their
        // height.
        if (from == to) continue;
        // Three strings are measured: the whole line sets the alignment, the leading spaces give
        // the left edge of the ink, and the line up to its last inked character gives the right
        // edge. Each needs its own closing zero for TextWidth.
        std::vector<uint32_t> whole = line, lead(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(from)),
                              inked(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(to));
        whole.push_back(0), lead.push_back(0), inked.push_back(0);
        const double width = font->TextWidth(whole.data());
        double offset = 0;
        if (c.context.halign == 1) offset = -std::floor(width / 2);
        if (c.context.halign == 2) offset = -width;
        Piece p = Start(c);
        p.text = true;
        p.what = text;
        p.x0 = x + (offset + font->TextWidth(lead.data())) * xs;
        p.x1 = x + (offset + font->TextWidth(inked.data())) * xs;
        p.y0 = top + pitch * static_cast<double>(i) * ys;
        // The box is a full pitch high, so the boxes of neighbouring lines meet without a gap.
        p.y1 = p.y0 + pitch * ys;
        // A sprite font's glyphs are drawn at their sprite's origin.
        if (CSprite* glyphs = font->GetSprite() >= 0 ? Sprite_Get(font->GetSprite()) : nullptr) {
            // The origin is scaled with the glyphs, and both edges move by the same amount, so the
            // size stays.
            p.x0 -= glyphs->xorigin * xs, p.x1 -= glyphs->xorigin * xs;
            p.y0 -= glyphs->yorigin * ys, p.y1 -= glyphs->yorigin * ys;
        }
        // A negative scale mirrors the box. Overlaps and Contains need x0 <= x1 and y0 <= y1.
        if (p.x1 < p.x0) std::swap(p.x0, p.x1);
        if (p.y1 < p.y0) std::swap(p.y0, p.y1);
        // The order is the piece's index in the list, so it must be taken before the push.
        p.order = out.size();
        out.push_back(p);
    }
}

// With a part size of 0 or more, the box is that part with its corner at (x, y) and the origin is
// ignored; the default of -1 takes the whole frame, placed by its origin.
void AddSprite(const Call& c, int32_t sprite, double frame, double x, double y, double xs, double ys, double alpha,
               std::vector<Piece>& out, double partW = -1, double partH = -1, double angle = 0) {
    CSprite* s = Sprite_Get(sprite);
    // An unknown sprite, a nearly clear one or one scaled to nothing leaves no piece.
    if (s == nullptr || alpha <= 0.01 || xs == 0 || ys == 0) return;
    Piece p = Start(c);
    p.sprite = sprite;
    char what[48];
    // The frame loses its fraction, so frame 2.7 of sprite 5 is named "sprite 5:2".
    std::snprintf(what, sizeof what, "sprite %d:%d", sprite, static_cast<int32_t>(frame));
    p.what = what;
    if (partW >= 0) {
        p.x0 = x, p.y0 = y, p.x1 = x + partW * xs, p.y1 = y + partH * ys;
    } else {
        // The origin is scaled too: a frame 32 wide with its origin at 16, drawn at x 100 with
        // scale 2, spans 68 to 132.
        p.x0 = x - s->xorigin * xs, p.y0 = y - s->yorigin * ys;
        p.x1 = p.x0 + s->width * xs, p.y1 = p.y0 + s->height * ys;
    }
    // Turned about the point it is drawn at (counter-clockwise on the
    // screen): the box round the turned corners.
    if (std::fmod(angle, 360.0) != 0) {
        const double a = angle * 3.14159265358979323846 / 180, cs = std::cos(a), sn = std::sin(a);
        // The limits start inside out, so the first corner replaces all four.
        double l = 1e18, t = 1e18, r = -1e18, b = -1e18;
        for (const double cx : {p.x0, p.x1})
            for (const double cy : {p.y0, p.y1}) {
                const double dx = cx - x, dy = cy - y;
                // y grows downwards, which gives the sine terms their signs: at 90 degrees a
                // corner 10 to the right of (x, y) moves to 10 above it.
                const double rx = x + dx * cs + dy * sn, ry = y - dx * sn + dy * cs;
                l = std::min(l, rx), r = std::max(r, rx), t = std::min(t, ry), b = std::max(b, ry);
            }
        // Rounding to thousandths takes off the noise of sine and cosine, which are not exactly 0
        // at quarter turns, so whole edges come out whole.
        p.x0 = std::round(l * 1000) / 1000, p.x1 = std::round(r * 1000) / 1000;
        p.y0 = std::round(t * 1000) / 1000, p.y1 = std::round(b * 1000) / 1000;
    }
    // For frames mirrored by a negative scale but not turned; a turned box is in order already.
    if (p.x1 < p.x0) std::swap(p.x0, p.x1);
    if (p.y1 < p.y0) std::swap(p.y0, p.y1);
    p.order = out.size();
    out.push_back(p);
}

// Turns one logged call into pieces by the argument positions of its built-in. The names are
// compared whole, so a call matches one branch at most, and the draw_surface calls add nothing
// here: PiecesOf reads those.
void Add(const Call& c, std::vector<Piece>& out) {
    // A missing argument reads as 0, or as "" for a text, so a short call never reads past its
    // arguments.
    const auto n = [&](size_t i) { return i < c.args.size() ? Number(c.args[i]) : 0.0; };
    const auto t = [&](size_t i) { return i < c.args.size() ? TextOf(c.args[i]) : std::string(); };
    const auto i32 = [&](size_t i) { return static_cast<int32_t>(n(i)); };
    const double a = c.context.alpha;
    const std::string& f = c.name;
    if (f == "draw_text") AddText(c, t(2), n(0), n(1), 1, 1, -1, -1, a, out);
    if (f == "draw_text_ext") AddText(c, t(2), n(0), n(1), 1, 1, i32(3), i32(4), a, out);
    // The colour variants carry their own alpha after four colours, and it replaces the one of the
    // draw state. Here the colours are 3 to 6 and the alpha is 7; separation and wrap push it to 9
    // in the next one.
    if (f == "draw_text_colour") AddText(c, t(2), n(0), n(1), 1, 1, -1, -1, n(7), out);
    if (f == "draw_text_ext_colour") AddText(c, t(2), n(0), n(1), 1, 1, i32(3), i32(4), n(9), out);
    if (f == "draw_text_transformed") AddText(c, t(2), n(0), n(1), n(3), n(4), -1, -1, a, out);
    if (f == "draw_text_ext_transformed") AddText(c, t(2), n(0), n(1), n(5), n(6), i32(3), i32(4), a, out);
    if (f == "draw_text_transformed_colour") AddText(c, t(2), n(0), n(1), n(3), n(4), -1, -1, n(10), out);
    if (f == "draw_text_ext_transformed_colour")
        AddText(c, t(2), n(0), n(1), n(5), n(6), i32(3), i32(4), n(12), out);
    if (f == "draw_sprite") AddSprite(c, i32(0), n(1), n(2), n(3), 1, 1, a, out);
    // Argument 7 is the colour, which does not matter for a box; 6 is the angle and 8 the alpha.
    if (f == "draw_sprite_ext") AddSprite(c, i32(0), n(1), n(2), n(3), n(4), n(5), n(8), out, -1, -1, n(6));
    // Arguments 2 and 3 say where in the frame the part begins. They do not move the box, so just
    // its size (4, 5) and its place (6, 7) are passed on.
    if (f == "draw_sprite_part") AddSprite(c, i32(0), n(1), n(6), n(7), 1, 1, a, out, n(4), n(5));
    if (f == "draw_sprite_part_ext") AddSprite(c, i32(0), n(1), n(6), n(7), n(8), n(9), n(11), out, n(4), n(5));
    // The wanted size becomes a scale, and the full frame is passed as the part so that the origin
    // is left out. A frame 16 wide stretched to 48 gets scale 3 and a box of 16 * 3 = 48.
    if (f == "draw_sprite_stretched" || f == "draw_sprite_stretched_ext") {
        if (CSprite* s = Sprite_Get(i32(0)); s != nullptr)
            AddSprite(c, i32(0), n(1), n(2), n(3), n(4) / s->width, n(5) / s->height,
                      f == "draw_sprite_stretched" ? a : n(7), out, s->width, s->height);
    }
    // The instance as it drew itself, not as the frame left it.
    if (f == "draw_self" && c.context.self != 0) {
        const auto& own = c.context.own;
        AddSprite(c, own.sprite, own.frame, own.x, own.y, own.xscale, own.yscale, own.alpha * a, out, -1, -1,
                  own.angle);
    }
}

} // namespace

// The 0.01 margin lets boxes touch: 0 to 10 and 10 to 20 do not overlap, nor do 0 to 10.005 and 10
// to 20. Both boxes must have their edges in order.
bool Piece::Overlaps(const Piece& o) const {
    constexpr double e = 0.01;
    return x0 < o.x1 - e && o.x0 < x1 - e && y0 < o.y1 - e && o.y0 < y1 - e;
}

// Here the margin works in favour of a match: a box contains one of equal size, and one that
// sticks out by up to 0.01.
bool Piece::Contains(const Piece& o) const {
    constexpr double e = 0.01;
    return x0 <= o.x0 + e && y0 <= o.y0 + e && o.x1 <= x1 + e && o.y1 <= y1 + e;
}

std::string Piece::Text() const {
    char box[96];
    // The buffer holds just the box and the layer; `what` is joined on outside it, so a long text
    // is not cut.
    std::snprintf(box, sizeof box, " [%.1f,%.1f - %.1f,%.1f] (drawn in %s)", x0, y0, x1, y1, space.c_str());
    return (text ? "text \"" + what + "\"" : what) + box;
}

// In Overlaps these sprites skip the exceptions made for other pictures: they are reported from
// another layer, when they hold the whole text and even when named as backdrops.
bool IsGlyph(int32_t sprite) {
    return sprite == 800 || sprite == 797 || sprite == 798 || sprite == 799 || sprite == 470;
}

// The list must agree with the names that Add and PiecesOf handle: a built-in added here gives no
// piece until one of them reads its arguments.
const std::vector<std::string>& DrawCalls() {
    static const std::vector<std::string> names = {
        "draw_text", "draw_text_ext", "draw_text_colour", "draw_text_ext_colour", "draw_text_transformed",
        "draw_text_ext_transformed", "draw_text_transformed_colour", "draw_text_ext_transformed_colour",
        "draw_sprite", "draw_sprite_ext", "draw_sprite_part", "draw_sprite_part_ext", "draw_sprite_stretched",
        "draw_sprite_stretched_ext", "draw_self", "draw_surface", "draw_surface_ext", "draw_surface_part",
        "draw_surface_part_ext"};
    return names;
}

// Works in three passes: boxes in the coordinates each call drew in, then the place of each
// surface, then every box moved out to the window. The surfaces come second because drawing into
// one normally comes before drawing it.
std::vector<Piece> PiecesOf(GameHarness& game) {
    std::vector<Piece> pieces;
    const int32_t font = Text_GetFont();
    // The pieces drawn before each call.
    std::vector<size_t> before;
    for (const Call& c : game.calls) {
        // One entry per call, also for calls that add no piece, so that before[k] belongs to
        // calls[k]. A surface drawn by call k thereby gets a place in the pieces' own order.
        before.push_back(pieces.size());
        Add(c, pieces);
    }
    Text_SetFont(font);
    // Where each surface was drawn (the first time in the frame).
    struct Placement {
        double dx = 0, dy = 0, sx = 1, sy = 1;
        int32_t surface = -1;
        bool gui = false;
        // Where the surface's drawing stands among the frame's pieces.
        size_t call = 0;
    };
    std::map<int32_t, Placement> placed;
    for (size_t k = 0; k < game.calls.size(); ++k) {
        const Call& c = game.calls[k];
        if (c.name.rfind("draw_surface", 0) != 0 || c.args.empty()) continue;
        const int32_t id = static_cast<int32_t>(Number(c.args[0]));
        // A surface drawn several times keeps its first placement, so its pieces are not doubled.
        if (placed.count(id) != 0) continue;
        const auto n = [&](size_t i) { return i < c.args.size() ? Number(c.args[i]) : 0.0; };
        Placement p;
        p.surface = c.context.target;
        p.gui = Gui(c.context);
        p.call = before[k];
        if (c.name == "draw_surface" || c.name == "draw_surface_ext") {
            p.dx = n(1), p.dy = n(2);
            if (c.name == "draw_surface_ext") p.sx = n(3), p.sy = n(4);
        } else {
            // A part (left, top, width, height) drawn at (x, y).
            p.dx = n(5) - n(1), p.dy = n(6) - n(2);
            if (c.name == "draw_surface_part_ext") p.sx = n(7), p.sy = n(8);
        }
        placed[id] = p;
    }
    // The camera's position is read now, after the frame's calls were logged, and serves for all
    // the pieces.
    ScriptValue view0;
    ScriptValue_SetReal(&view0, 0);
    const ScriptValue camera = Builtin("view_get_camera", view0);
    const double vx = Number(Builtin("camera_get_view_x", camera)), vy = Number(Builtin("camera_get_view_y", camera));
    for (Piece& piece : pieces) {
        // Surfaces drawn into surfaces: followed out, a few levels.
        piece.shown = piece.order;
        // The limit of four levels also ends the walk when surfaces are drawn into each other in a
        // ring. It stops early at a piece whose surface was not drawn.
        for (int32_t depth = 0; depth < 4 && piece.surface >= 0 && placed.count(piece.surface) != 0; ++depth) {
            const Placement& p = placed[piece.surface];
            piece.shown = p.call;
            // With the surface put at 100 and scaled by 2, a piece from 10 to 20 goes to 120 to
            // 140.
            piece.x0 = p.dx + piece.x0 * p.sx, piece.x1 = p.dx + piece.x1 * p.sx;
            piece.y0 = p.dy + piece.y0 * p.sy, piece.y1 = p.dy + piece.y1 * p.sy;
            if (piece.x1 < piece.x0) std::swap(piece.x0, piece.x1);
            if (piece.y1 < piece.y0) std::swap(piece.y0, piece.y1);
            // Goes on with the target that surface was drawn into. The GUI flag is taken along, so
            // in the end the outermost drawing decides whether the view is taken off.
            piece.surface = p.surface;
            piece.gui = p.gui;
        }
        // With the view at x 640, a piece at 700 in the room stands at 60 in the window.
        if (!piece.gui) piece.x0 -= vx, piece.x1 -= vx, piece.y0 -= vy, piece.y1 -= vy;
    }
    return pieces;
}

std::string Overlaps(const std::vector<Piece>& pieces, const std::set<int32_t>& backdrops) {
    // The comparisons are strict, so a box that merely touches the window's edge is not seen.
    const auto seen = [](const Piece& p) { return p.x1 > 0 && p.x0 < 640 && p.y1 > 0 && p.y0 < 360; };
    std::ostringstream found;
    for (const Piece& text : pieces) {
        if (!text.text || !seen(text)) continue;
        for (const Piece& other : pieces) {
            if (&other == &text || !other.Overlaps(text)) continue;
            if (other.text) {
                // Each pair once; a text drawn again a pixel or two off is
                // its own shadow.
                if (other.order < text.order) continue;
                // The shadow must have the same words and lie within 2 pixels on both axes; equal
                // texts further apart are still reported.
                if (other.what == text.what && std::fabs(other.x0 - text.x0) <= 2 && std::fabs(other.y0 - text.y0) <= 2)
                    continue;
            } else if (!IsGlyph(other.sprite)) {
                // A picture of another layer lies under or over the text by
                // design; in the text's own layer it may be a picture the
                // text is written on.
                if (other.space != text.space || other.Contains(text) || backdrops.count(other.sprite) != 0) continue;
            }
            // Sprites are not compared by order, so a glyph is reported whether it was drawn
            // before or after the text.
            found << other.Text() << "\n  over " << text.Text() << "\n";
        }
    }
    return found.str();
}

std::string StandInNames(const std::vector<Piece>& pieces) {
    std::ostringstream found;
    for (const Piece& p : pieces) {
        if (!p.text) continue;
        // A numbered name: two or three digits at the end after a word, the
        // number written with its leading zero ("Sword 00", "Creature 070")
        // or run on to a word of another script ("魔物140"). A word and a
        // figure ("Attack 12") is no name.
        const std::string& t = p.what;
        size_t digits = 0;
        while (digits < t.size() && std::isdigit(static_cast<unsigned char>(t[t.size() - 1 - digits]))) ++digits;
        // A text of digits alone, such as "140", has no word in front and is passed over. This
        // also guarantees a character before the digits for the next test.
        if (digits < 2 || digits > 3 || digits == t.size()) continue;
        size_t end = t.size() - digits;
        const bool spaced = t[end - 1] == ' ';
        if (spaced) --end;
        // With nothing left before the digits, as in " 12", there is no word. A second space or a
        // sign among the letters also ends the match.
        bool ascii = true, word = end > 0;
        for (size_t i = 0; i < end && word; ++i) {
            // Taken as unsigned because isalpha must not get a negative value. Bytes from 0x80 up
            // belong to UTF-8 characters outside ASCII and count as letters.
            const unsigned char c = static_cast<unsigned char>(t[i]);
            ascii = ascii && c < 0x80;
            word = c >= 0x80 || std::isalpha(c);
        }
        // "Sword 00" passes by its leading 0, and "魔物140" because it is not ASCII and has no
        // space. "Attack 12" has neither mark.
        if (word && (t[t.size() - digits] == '0' || (!ascii && !spaced))) found << p.Text() << "\n";
    }
    return found.str();
}

std::string CutByTheEdges(const std::vector<Piece>& pieces, const std::set<int32_t>& only) {
    std::ostringstream found;
    for (const Piece& p : pieces) {
        // An empty `only` checks every sprite; otherwise it filters the sprites, while texts are
        // checked in any case.
        if (!only.empty() && !p.text && only.count(p.sprite) == 0) continue;
        const bool seen = p.x1 > 0 && p.x0 < 640 && p.y1 > 0 && p.y0 < 360;
        // A box from 630 to 650 is seen but not inside, so it is reported; one from 650 to 700 is
        // not seen at all.
        const bool inside = p.x0 >= -0.01 && p.x1 <= 640.01 && p.y0 >= -0.01 && p.y1 <= 360.01;
        if (seen && !inside) found << p.Text() << "\n";
    }
    return found.str();
}

// The old list is replaced even when the frame fails, by what was logged up to then.
bool NextFrame(GameHarness& game, std::vector<Piece>& pieces) {
    game.calls.clear();
    const bool ran = game.Frame();
    pieces = PiecesOf(game);
    game.calls.clear();
    return ran;
}

void KeepShot(GameHarness& game, const std::string& name) {
    const char* folder = std::getenv("KK_SCREEN_SHOTS");
    // An empty variable counts as unset. The test comes before the capture, so an ordinary run
    // does not pay for it.
    if (folder == nullptr || *folder == 0) return;
    const GameHarness::Capture c = game.CaptureFrame();
    const std::vector<uint8_t> png = kkgame::EncodePng(c.rgba, c.width, c.height);
    // The stream is a temporary and closes at the end of the statement. A folder that cannot be
    // written to raises no error here.
    std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

} // namespace screentest
