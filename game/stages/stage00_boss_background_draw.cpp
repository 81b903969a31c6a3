// stage00_boss_background_ob's pictures: the arena's layered scenery (with
// the red sky and the cloud band once the thunder has struck), the
// awakening's overlays and the thunderbolt; the black cover over the room
// or over the screen; the closing effect and the fading face.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/stages/stage00_boss_background.h"
#include "game/stages/stage00_cells.h"
#include "game/system/scripts.h"

using namespace vsl;
using game::scripts::Ge;
using game::scripts::Gt;
using game::scripts::Lt;
using game::scripts::Num;
using game::scripts::NumOf;
using game::scripts::NumSelf;

namespace {

using namespace game::stage00;

game::Builtin bd_draw_sprite_pos("draw_sprite_pos"), bd_shader_set("shader_set"), bd_shader_reset("shader_reset"),
    bd_draw_set_colour("draw_set_colour"), bd_draw_set_alpha("draw_set_alpha"),
    bd_draw_rectangle("draw_rectangle"), bd_min("min"), bd_max("max"), bd_abs("abs");
game::Var bd_pause("pause");

constexpr double kBdWhite = 16777215, kBdRed = 255, kBdBlack = 0;
constexpr double kBdTimeStopShader = 1;
constexpr double kBdSky = 448, kBdCloudBand = 902, kBdSidePieces = 851, kBdMiddlePieces = 842, kBdLeaningPiece = 843,
                 kBdFlashes = 930, kBdOverlay4 = 928, kBdOverlay5 = 929, kBdFace = 931, kBdClosing = 932, kBdBolt = 434;

// The scenery pieces: sprite, frame, parallax rate, offset, x-scale.
struct BdPiece {
    double sprite, frame, rate, offset, xscale;
};
constexpr BdPiece kBdFarPieces[] = {{kBdSidePieces, 2, 0.33, 110, 1},    {kBdSidePieces, 2, 0.33, -110, -1},
                                {kBdSidePieces, 1, 0.23, 256, 1},    {kBdSidePieces, 1, 0.23, -256, -1},
                                {kBdMiddlePieces, 3, 0.26, 0, 1},    {kBdMiddlePieces, 2, 0.24, 0, 1},
                                {kBdMiddlePieces, 1, 0.22, 0, 1},    {kBdMiddlePieces, 0, 0.2, 0, 1}};
constexpr BdPiece kBdNearPieces[] = {{kBdSidePieces, 0, 0.1, 160, 1}, {kBdSidePieces, 0, 0.1, -160, -1}};

void BdSprite(CInstance* self, CInstance* other, double sprite, double frame, double x, double y, double xs, double ys,
            double colour, double alpha) {
    Call(self, other, game::scripts::fn_draw_sprite_ext, Real(sprite), Real(frame), Real(x), Real(y), Real(xs),
         Real(ys), Real(0), Real(colour), Real(alpha));
}

double BdSin(CInstance* self, CInstance* other, double degrees) {
    return Num(game::RunScript(vsl_Script_sin360, self, other, Real(degrees)));
}
double BdCos(CInstance* self, CInstance* other, double degrees) {
    return Num(game::RunScript(vsl_Script_cos360, self, other, Real(degrees)));
}
double BdClamp01(CInstance* self, CInstance* other, double v) {
    return Num(Call(self, other, bd_max, Call(self, other, bd_min, Real(v), Real(1)), Real(0)));
}

// The parallax place of the anchor at rate k.
double BdTrack(CInstance* self, double k) {
    const double start = NumSelf(self, bb_start_x);
    return start - (start - (ViewX(self) + 320)) * k;
}

void BdScenery(CInstance* self, CInstance* other) {
    const double y = NumSelf(self, game::scripts::bv_y);
    const bool timeStop = Truthy(GetOf(self, obj_player, bd_pause));
    if (timeStop) Call(self, other, bd_shader_set, Real(kBdTimeStopShader));
    if (Ge(NumSelf(self, bb_oben_wake_count), kThunderClock)) {
        const double vx = ViewX(self), vy = ViewY(self), band = NumSelf(self, bb_mist_x);
        BdSprite(self, other, kBdSky, 0, vx + 320, vy, 20, -10, kBdRed, 1);
        BdSprite(self, other, kBdCloudBand, 0, vx - band, vy, 2, 2, kBdBlack, 1);
        BdSprite(self, other, kBdCloudBand, 0, vx - band + 640, vy, 2, 2, kBdBlack, 1);
    }
    for (const BdPiece& p : kBdFarPieces)
        BdSprite(self, other, p.sprite, p.frame, BdTrack(self, p.rate) + p.offset, y, p.xscale, 1, kBdWhite, 1);
    // A piece that leans as the camera moves: its top at one rate, its
    // bottom at another.
    const double t = BdTrack(self, 0.19), u = BdTrack(self, 0.16);
    Call(self, other, bd_draw_sprite_pos, Real(kBdLeaningPiece), Real(0), Real(t - 29), Real(y - 28), Real(t + 29),
         Real(y - 28), Real(u + 34), Real(y), Real(u - 34), Real(y), Real(1));
    for (const BdPiece& p : kBdNearPieces)
        BdSprite(self, other, p.sprite, p.frame, BdTrack(self, p.rate) + p.offset, y, p.xscale, 1, kBdWhite, 1);
    if (timeStop) Call(self, other, bd_shader_reset);
}

bool BdIsOn(CInstance* self, int overlay) {
    return Truthy(Get(self, bb_on[overlay - 1]));
}
double BdClockOf(CInstance* self, int overlay) {
    return NumSelf(self, bb_clock[overlay - 1]);
}

void BdOverlays(CInstance* self, CInstance* other) {
    const double x = NumSelf(self, game::scripts::bv_x), y = NumSelf(self, game::scripts::bv_y) - 27;
    const auto at = [&](double sprite, double frame, double alpha) {
        BdSprite(self, other, sprite, frame, x, y, 1, 1, kBdWhite, alpha);
    };
    // Flashes 1 to 3 rise and fall once over their run, with a flicker.
    const double flashFrame[] = {2, 1, 0}, flashAlpha[] = {0.5, 0.5, 0.25};
    for (int k = 1; k <= 3; ++k) {
        if (!BdIsOn(self, k)) continue;
        const double c = BdClockOf(self, k);
        const double a = BdClamp01(self, other, BdSin(self, other, 3 * c) + 0.2 * BdCos(self, other, 45 * c));
        at(kBdFlashes, flashFrame[k - 1], flashAlpha[k - 1] * a);
    }
    if (BdIsOn(self, 4)) at(kBdOverlay4, BdClockOf(self, 4), 0.75);
    if (BdIsOn(self, 5)) {
        if (Lt(BdClockOf(self, 5), 25))
            at(kBdOverlay5, BdClockOf(self, 5), 0.8);
        else
            at(kBdFlashes, 0, 0.8);
    }
    if (BdIsOn(self, 8))
        at(kBdFace, BdClockOf(self, 8), 1);
    else if (BdIsOn(self, 7))
        at(kBdFace, BdClockOf(self, 7), 1);
    else if (BdIsOn(self, 6))
        at(kBdFace, 0, BdClockOf(self, 6));
    if (BdIsOn(self, 9)) at(kBdFlashes, 3, BdClockOf(self, 9));
}

// Ten segments in a column, each one frame ahead of the one below.
void BdThunderbolt(CInstance* self, CInstance* other) {
    if (!Truthy(Get(self, bb_thunder_on))) return;
    const double x = NumSelf(self, game::scripts::bv_x), y = NumSelf(self, game::scripts::bv_y);
    const double count = NumSelf(self, bb_thunder_count);
    const double colour =
        Num(Call(self, other, game::scripts::fn_make_colour_rgb, Real(118), Real(231), Real(172)));
    for (int i = 0; i < 10; ++i)
        BdSprite(self, other, kBdBolt, std::trunc(0.5 * count + i), x, y - 80 - 53 * i, 1, 1, colour, 1);
}

void BdCover(CInstance* self, CInstance* other, double left, double top, double right, double bottom) {
    Call(self, other, bd_draw_set_colour, Real(kBdBlack));
    Call(self, other, bd_draw_set_alpha, Get(self, bb_oben_wake_black));
    Call(self, other, bd_draw_rectangle, Real(left), Real(top), Real(right), Real(bottom), Real(0));
    Call(self, other, bd_draw_set_alpha, Real(1));
    Call(self, other, bd_draw_set_colour, Real(kBdWhite));
}

} // namespace

// The arena's scenery (only from column 16 on), its overlays and the bolt.
void vsl_Object_stage00_boss_background_ob_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stage00_boss_background_ob_Draw_0");
    frame.Line(1);
    if (Ge(NumOf(self, obj_scroll, s0_map_point_x), 16)) BdScenery(self, other);
    frame.Line(2);
    BdOverlays(self, other);
    frame.Line(3);
    BdThunderbolt(self, other);
}

// After the thunder: the black cover over the room, and over it either the
// closing halves or the fading face with its glow.
void vsl_Object_stage00_boss_background_ob_Draw_73(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stage00_boss_background_ob_Draw_73");
    frame.Line(1);
    if (!Ge(NumSelf(self, bb_oben_wake_count), kThunderClock) || !Truthy(Get(self, bb_oben_wake))) return;
    const double vx = ViewX(self), vy = ViewY(self);
    BdCover(self, other, vx - 1, vy - 1, vx + 641, vy + 361);
    frame.Line(2);
    const double x = NumSelf(self, game::scripts::bv_x), y = NumSelf(self, game::scripts::bv_y);
    if (BdIsOn(self, 10)) {
        const double c = BdClockOf(self, 10);
        const double fade = BdClamp01(self, other, 1 - (c - 0.5) * 2);
        const double m = Num(Call(self, other, bd_abs,
                                  game::RunScript(vsl_Script_perspective, self, other, Real(128), Real(16), Real(c))));
        const double scale = 0.047 + 0.953 * m;
        const double top = y - 78;
        const double v = top + ((vy + 180) - top) * m;
        BdSprite(self, other, kBdClosing, 0, x - 2 - 62 * m, v, scale, scale, kBdWhite, fade);
        BdSprite(self, other, kBdClosing, 0, x + 1 + 62 * m, v, scale, scale, kBdWhite, fade);
    } else if (Gt(NumSelf(self, bb_oben_wake_black), 0)) {
        BdSprite(self, other, kBdFace, 4, x, y - 27, 1, 1, kBdWhite, 1 - NumSelf(self, bb_oben_wake_black));
        BdSprite(self, other, kBdFlashes, 3, x, y - 27, 1, 1, kBdWhite, BdClockOf(self, 9));
    }
}

// Before the thunder: the black cover over the screen.
void vsl_Object_stage00_boss_background_ob_Draw_64(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stage00_boss_background_ob_Draw_64");
    frame.Line(1);
    if (!Lt(NumSelf(self, bb_oben_wake_count), kThunderClock) || !Truthy(Get(self, bb_oben_wake))) return;
    BdCover(self, other, -1, -1, 641, 361);
}
