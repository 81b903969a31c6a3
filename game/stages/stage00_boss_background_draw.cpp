// stage00_boss_background_ob's pictures: the arena's layered scenery (with
// the red sky and the cloud band once the thunder has struck), the
// awakening's overlays and the thunderbolt; the black cover over the room
// or over the screen; the closing effect and the fading face.
#include "engine/ScriptObjects/CInstance.h"
#include "game/stages/stage00_boss_background.h"
#include "game/stages/stage00_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage00_boss_background_draw {
using namespace game::scripts;
using namespace game::stage00;

game::Builtin fn_draw_sprite_pos("draw_sprite_pos"), fn_shader_set("shader_set"),
    fn_shader_reset("shader_reset"), fn_draw_set_colour("draw_set_colour"),
    fn_draw_set_alpha("draw_set_alpha"), fn_draw_rectangle("draw_rectangle"), fn_min("min"), fn_max("max");
game::Var pause_("pause");

constexpr double kWhite = 16777215, kRed = 255, kBlack = 0;
constexpr double kTimeStopShader = 1;
constexpr double kSky = 448, kCloudBand = 902, kSidePieces = 851, kMiddlePieces = 842, kLeaningPiece = 843,
                 kFlashes = 930, kOverlay4 = 928, kOverlay5 = 929, kFace = 931, kClosing = 932, kBolt = 434;

// The scenery pieces: sprite, frame, parallax rate, offset, x-scale.
struct Piece {
    double sprite, frame, rate, offset, xscale;
};
constexpr Piece kFarPieces[] = {{kSidePieces, 2, 0.33, 110, 1}, {kSidePieces, 2, 0.33, -110, -1},
                                {kSidePieces, 1, 0.23, 256, 1}, {kSidePieces, 1, 0.23, -256, -1},
                                {kMiddlePieces, 3, 0.26, 0, 1}, {kMiddlePieces, 2, 0.24, 0, 1},
                                {kMiddlePieces, 1, 0.22, 0, 1}, {kMiddlePieces, 0, 0.2, 0, 1}};
constexpr Piece kNearPieces[] = {{kSidePieces, 0, 0.1, 160, 1}, {kSidePieces, 0, 0.1, -160, -1}};

void Sprite(Ev& e, double sprite, double frame, double x, double y, double xs, double ys, double colour,
            double alpha) {
    e.call(fn_draw_sprite_ext, sprite, frame, x, y, xs, ys, 0, colour, alpha);
}

double Clamp01(Ev& e, double v) {
    return Num(e.call(fn_max, e.call(fn_min, v, 1), 0));
}

void Scenery(Ev& e) {
    const double y = e[bv_y];
    const bool timeStop = Truthy(e.of(obj_player)[pause_]);
    if (timeStop) e.call(fn_shader_set, kTimeStopShader);
    if (Ge(e[oben_wake_count], kThunderClock)) {
        const double vx = ViewX(e), vy = ViewY(e), band = e[mist_x];
        Sprite(e, kSky, 0, vx + 320, vy, 20, -10, kRed, 1);
        Sprite(e, kCloudBand, 0, vx - band, vy, 2, 2, kBlack, 1);
        Sprite(e, kCloudBand, 0, vx - band + 640, vy, 2, 2, kBlack, 1);
    }
    for (const Piece& p : kFarPieces)
        Sprite(e, p.sprite, p.frame, ParallaxX(e, p.rate) + p.offset, y, p.xscale, 1, kWhite, 1);
    // A piece that leans as the camera moves: its top at one rate, its
    // bottom at another.
    const double t = ParallaxX(e, 0.19), u = ParallaxX(e, 0.16);
    e.call(fn_draw_sprite_pos, kLeaningPiece, 0, t - 29, y - 28, t + 29, y - 28, u + 34, y, u - 34, y, 1);
    for (const Piece& p : kNearPieces)
        Sprite(e, p.sprite, p.frame, ParallaxX(e, p.rate) + p.offset, y, p.xscale, 1, kWhite, 1);
    if (timeStop) e.call(fn_shader_reset);
}

bool IsOn(Ev& e, int overlay) {
    return Truthy(e[overlay_on[overlay - 1]]);
}
double ClockOf(Ev& e, int overlay) {
    return e[overlay_clock[overlay - 1]];
}

void Overlays(Ev& e) {
    const double x = e[bv_x], y = e[bv_y] - 27;
    const auto at = [&](double sprite, double frame, double alpha) {
        Sprite(e, sprite, frame, x, y, 1, 1, kWhite, alpha);
    };
    // Flashes 1 to 3 rise and fall once over their run, with a flicker.
    const double flashFrame[] = {2, 1, 0}, flashAlpha[] = {0.5, 0.5, 0.25};
    for (int k = 1; k <= 3; ++k) {
        if (!IsOn(e, k)) continue;
        const double c = ClockOf(e, k);
        const double a = Clamp01(e, sin360(e, 3 * c) + 0.2 * cos360(e, 45 * c));
        at(kFlashes, flashFrame[k - 1], flashAlpha[k - 1] * a);
    }
    if (IsOn(e, 4)) at(kOverlay4, ClockOf(e, 4), 0.75);
    if (IsOn(e, 5)) {
        if (Lt(ClockOf(e, 5), 25))
            at(kOverlay5, ClockOf(e, 5), 0.8);
        else
            at(kFlashes, 0, 0.8);
    }
    if (IsOn(e, 8))
        at(kFace, ClockOf(e, 8), 1);
    else if (IsOn(e, 7))
        at(kFace, ClockOf(e, 7), 1);
    else if (IsOn(e, 6))
        at(kFace, 0, ClockOf(e, 6));
    if (IsOn(e, 9)) at(kFlashes, 3, ClockOf(e, 9));
}

// Ten segments in a column, each one frame ahead of the one below.
void Thunderbolt(Ev& e) {
    if (!e[thunder_on]) return;
    const double x = e[bv_x], y = e[bv_y];
    const double count = e[thunder_count];
    const double colour = Num(e.call(fn_make_colour_rgb, 118, 231, 172));
    for (int i = 0; i < 10; ++i)
        Sprite(e, kBolt, std::trunc(0.5 * count + i), x, y - 80 - 53 * i, 1, 1, colour, 1);
}

void Cover(Ev& e, double left, double top, double right, double bottom) {
    e.call(fn_draw_set_colour, kBlack);
    e.call(fn_draw_set_alpha, e[oben_wake_black]);
    e.call(fn_draw_rectangle, left, top, right, bottom, 0);
    e.call(fn_draw_set_alpha, 1);
    e.call(fn_draw_set_colour, kWhite);
}

// The arena's scenery (only from column 16 on), its overlays and the bolt.
extern "C" void vsl_Object_stage00_boss_background_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Ge(e.of(obj_scroll)[map_point_x], 16)) Scenery(e);
    e.line(2);
    Overlays(e);
    e.line(3);
    Thunderbolt(e);
}

// After the thunder: the black cover over the room, and over it either the
// closing halves or the fading face with its glow.
extern "C" void vsl_Object_stage00_boss_background_ob_Draw_73(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (!Ge(e[oben_wake_count], kThunderClock) || !e[oben_wake]) return;
    const double vx = ViewX(e), vy = ViewY(e);
    Cover(e, vx - 1, vy - 1, vx + 641, vy + 361);
    e.line(2);
    const double x = e[bv_x], y = e[bv_y];
    if (IsOn(e, 10)) {
        const double c = ClockOf(e, 10);
        const double fade = Clamp01(e, 1 - (c - 0.5) * 2);
        const double m = Num(e.call(fn_abs, e.script(vsl_Script_perspective, 128, 16, c)));
        const double scale = 0.047 + 0.953 * m;
        const double top = y - 78;
        const double v = top + ((vy + 180) - top) * m;
        Sprite(e, kClosing, 0, x - 2 - 62 * m, v, scale, scale, kWhite, fade);
        Sprite(e, kClosing, 0, x + 1 + 62 * m, v, scale, scale, kWhite, fade);
    } else if (Gt(e[oben_wake_black], 0)) {
        Sprite(e, kFace, 4, x, y - 27, 1, 1, kWhite, 1 - e[oben_wake_black]);
        Sprite(e, kFlashes, 3, x, y - 27, 1, 1, kWhite, ClockOf(e, 9));
    }
}

// Before the thunder: the black cover over the screen.
extern "C" void vsl_Object_stage00_boss_background_ob_Draw_64(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (!Lt(e[oben_wake_count], kThunderClock) || !e[oben_wake]) return;
    Cover(e, -1, -1, 641, 361);
}

} // namespace game::stages::stage00_boss_background_draw
