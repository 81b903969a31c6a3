// stage00_boss_background_ob's pictures: the arena's layered scenery (with
// the red sky and the cloud band once the thunder has struck), the
// awakening's overlays and the thunderbolt; the black cover over the room
// or over the screen; the closing effect and the fading face.
#include "Platform/ScriptObjects/CInstance.h"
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

constexpr double kBdWhite = 16777215, kBdRed = 255, kBdBlack = 0;
constexpr double kBdTimeStopShader = 1;
constexpr double kBdSky = 448, kBdCloudBand = 902, kBdSidePieces = 851, kBdMiddlePieces = 842,
                 kBdLeaningPiece = 843, kBdFlashes = 930, kBdOverlay4 = 928, kBdOverlay5 = 929, kBdFace = 931,
                 kBdClosing = 932, kBdBolt = 434;

// The scenery pieces: sprite, frame, parallax rate, offset, x-scale.
struct BdPiece {
    double sprite, frame, rate, offset, xscale;
};
constexpr BdPiece kBdFarPieces[] = {{kBdSidePieces, 2, 0.33, 110, 1}, {kBdSidePieces, 2, 0.33, -110, -1},
                                    {kBdSidePieces, 1, 0.23, 256, 1}, {kBdSidePieces, 1, 0.23, -256, -1},
                                    {kBdMiddlePieces, 3, 0.26, 0, 1}, {kBdMiddlePieces, 2, 0.24, 0, 1},
                                    {kBdMiddlePieces, 1, 0.22, 0, 1}, {kBdMiddlePieces, 0, 0.2, 0, 1}};
constexpr BdPiece kBdNearPieces[] = {{kBdSidePieces, 0, 0.1, 160, 1}, {kBdSidePieces, 0, 0.1, -160, -1}};

void BdSprite(Ev& e, double sprite, double frame, double x, double y, double xs, double ys, double colour,
              double alpha) {
    e.call(fn_draw_sprite_ext, sprite, frame, x, y, xs, ys, 0, colour, alpha);
}

double BdClamp01(Ev& e, double v) {
    return Num(e.call(fn_max, e.call(fn_min, v, 1), 0));
}

// The parallax place of the anchor at rate k.
double BdTrack(Ev& e, double k) {
    const double start = e[start_x];
    return start - (start - (ViewX(e) + 320)) * k;
}

void BdScenery(Ev& e) {
    const double y = e[bv_y];
    const bool timeStop = Truthy(e.of(obj_player)[pause_]);
    if (timeStop) e.call(fn_shader_set, kBdTimeStopShader);
    if (Ge(e[oben_wake_count], kThunderClock)) {
        const double vx = ViewX(e), vy = ViewY(e), band = e[mist_x];
        BdSprite(e, kBdSky, 0, vx + 320, vy, 20, -10, kBdRed, 1);
        BdSprite(e, kBdCloudBand, 0, vx - band, vy, 2, 2, kBdBlack, 1);
        BdSprite(e, kBdCloudBand, 0, vx - band + 640, vy, 2, 2, kBdBlack, 1);
    }
    for (const BdPiece& p : kBdFarPieces)
        BdSprite(e, p.sprite, p.frame, BdTrack(e, p.rate) + p.offset, y, p.xscale, 1, kBdWhite, 1);
    // A piece that leans as the camera moves: its top at one rate, its
    // bottom at another.
    const double t = BdTrack(e, 0.19), u = BdTrack(e, 0.16);
    e.call(fn_draw_sprite_pos, kBdLeaningPiece, 0, t - 29, y - 28, t + 29, y - 28, u + 34, y, u - 34, y, 1);
    for (const BdPiece& p : kBdNearPieces)
        BdSprite(e, p.sprite, p.frame, BdTrack(e, p.rate) + p.offset, y, p.xscale, 1, kBdWhite, 1);
    if (timeStop) e.call(fn_shader_reset);
}

bool BdIsOn(Ev& e, int overlay) {
    return Truthy(e[bb_on[overlay - 1]]);
}
double BdClockOf(Ev& e, int overlay) {
    return e[bb_clock[overlay - 1]];
}

void BdOverlays(Ev& e) {
    const double x = e[bv_x], y = e[bv_y] - 27;
    const auto at = [&](double sprite, double frame, double alpha) {
        BdSprite(e, sprite, frame, x, y, 1, 1, kBdWhite, alpha);
    };
    // Flashes 1 to 3 rise and fall once over their run, with a flicker.
    const double flashFrame[] = {2, 1, 0}, flashAlpha[] = {0.5, 0.5, 0.25};
    for (int k = 1; k <= 3; ++k) {
        if (!BdIsOn(e, k)) continue;
        const double c = BdClockOf(e, k);
        const double a = BdClamp01(e, sin360(e, 3 * c) + 0.2 * cos360(e, 45 * c));
        at(kBdFlashes, flashFrame[k - 1], flashAlpha[k - 1] * a);
    }
    if (BdIsOn(e, 4)) at(kBdOverlay4, BdClockOf(e, 4), 0.75);
    if (BdIsOn(e, 5)) {
        if (Lt(BdClockOf(e, 5), 25))
            at(kBdOverlay5, BdClockOf(e, 5), 0.8);
        else
            at(kBdFlashes, 0, 0.8);
    }
    if (BdIsOn(e, 8))
        at(kBdFace, BdClockOf(e, 8), 1);
    else if (BdIsOn(e, 7))
        at(kBdFace, BdClockOf(e, 7), 1);
    else if (BdIsOn(e, 6))
        at(kBdFace, 0, BdClockOf(e, 6));
    if (BdIsOn(e, 9)) at(kBdFlashes, 3, BdClockOf(e, 9));
}

// Ten segments in a column, each one frame ahead of the one below.
void BdThunderbolt(Ev& e) {
    if (!e[thunder_on]) return;
    const double x = e[bv_x], y = e[bv_y];
    const double count = e[thunder_count];
    const double colour = Num(e.call(fn_make_colour_rgb, 118, 231, 172));
    for (int i = 0; i < 10; ++i)
        BdSprite(e, kBdBolt, std::trunc(0.5 * count + i), x, y - 80 - 53 * i, 1, 1, colour, 1);
}

void BdCover(Ev& e, double left, double top, double right, double bottom) {
    e.call(fn_draw_set_colour, kBdBlack);
    e.call(fn_draw_set_alpha, e[oben_wake_black]);
    e.call(fn_draw_rectangle, left, top, right, bottom, 0);
    e.call(fn_draw_set_alpha, 1);
    e.call(fn_draw_set_colour, kBdWhite);
}

} // namespace game::stages::stage00_boss_background_draw

namespace game::stages::stage00_boss_background_draw {

// The arena's scenery (only from column 16 on), its overlays and the bolt.
extern "C" void vsl_Object_stage00_boss_background_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Ge(e.of(obj_scroll)[map_point_x], 16)) BdScenery(e);
    e.line(2);
    BdOverlays(e);
    e.line(3);
    BdThunderbolt(e);
}

// After the thunder: the black cover over the room, and over it either the
// closing halves or the fading face with its glow.
extern "C" void vsl_Object_stage00_boss_background_ob_Draw_73(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (!Ge(e[oben_wake_count], kThunderClock) || !e[oben_wake]) return;
    const double vx = ViewX(e), vy = ViewY(e);
    BdCover(e, vx - 1, vy - 1, vx + 641, vy + 361);
    e.line(2);
    const double x = e[bv_x], y = e[bv_y];
    if (BdIsOn(e, 10)) {
        const double c = BdClockOf(e, 10);
        const double fade = BdClamp01(e, 1 - (c - 0.5) * 2);
        const double m = Num(e.call(fn_abs, e.script(vsl_Script_perspective, 128, 16, c)));
        const double scale = 0.047 + 0.953 * m;
        const double top = y - 78;
        const double v = top + ((vy + 180) - top) * m;
        BdSprite(e, kBdClosing, 0, x - 2 - 62 * m, v, scale, scale, kBdWhite, fade);
        BdSprite(e, kBdClosing, 0, x + 1 + 62 * m, v, scale, scale, kBdWhite, fade);
    } else if (Gt(e[oben_wake_black], 0)) {
        BdSprite(e, kBdFace, 4, x, y - 27, 1, 1, kBdWhite, 1 - e[oben_wake_black]);
        BdSprite(e, kBdFlashes, 3, x, y - 27, 1, 1, kBdWhite, BdClockOf(e, 9));
    }
}

// Before the thunder: the black cover over the screen.
extern "C" void vsl_Object_stage00_boss_background_ob_Draw_64(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (!Lt(e[oben_wake_count], kThunderClock) || !e[oben_wake]) return;
    BdCover(e, -1, -1, 641, 361);
}

} // namespace game::stages::stage00_boss_background_draw
