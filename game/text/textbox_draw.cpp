// The message window's picture on the GUI layer: the band layout (a colour
// band subtracted from the picture, with the speaker's name, the revealed
// text and the portrait) and the balloon layout (a framed balloon beside
// the speaker, kept on screen, with a tail pointing at the speaker and the
// text drawn a character at a time, placeholders as key, pad or icon
// glyphs). The balloon eases towards the text's size while fully open.
#include <cmath>
#include <string>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/text/text_cells.h"

using namespace vsl;
using namespace game::text;
using game::scripts::Eq;
using game::scripts::Exists;
using game::scripts::Lt;
using game::scripts::Num;
using game::scripts::NumSelf;

namespace {

constexpr double kDrawTbWhite = 16777215;
constexpr double kDrawTbPortraitSprite = 460;
constexpr double kDrawTbCaptionBar = 469;
constexpr double kDrawTbDegrees = 0.0174532925199433;
constexpr int32_t kDrawTbPlaceholderCount = 30;

game::Var dt_vertical_shake("vertical_shake"), dt_map_on("map_on"), dt_pause_shift("pause_shift");

void DrawTbSet(CInstance* self, const game::Var& var, double value) {
    Set(self, var, Real(value));
}

void DrawTbBand(CInstance* self, CInstance* other) {
    const double xscale = NumSelf(self, tb_messagewindow_xscale);
    const double yscale = NumSelf(self, tb_messagewindow_yscale);
    const double hpos = NumSelf(self, tb_messagewindow_hpos);
    const ScriptValue left = Get(self, tb_leftcolor), right = Get(self, tb_rightcolor);
    Call(self, other, tf_gpu_set_blendmode, Real(3));
    Call(self, other, tf_draw_rectangle_colour, Real(640 - 6.4 * xscale), Real(hpos - 0.6 * yscale), Real(640),
         Real(hpos - 1 + 0.6 * yscale), left, right, right, left, Real(0));
    Call(self, other, tf_gpu_set_blendmode, Real(0));
    if (!Truthy(Get(self, tb_texton))) return;
    Call(self, other, tf_draw_set_font, GetGlobal(txg_font5x));
    Call(self, other, tf_draw_set_colour, Real(kDrawTbWhite));
    Call(self, other, tf_draw_text_transformed, Real(165), Real(hpos - 56), Get(self, tb_name_string), Real(0.5),
         Real(0.5), Real(0));
    Call(self, other, tf_draw_set_colour, Real(kDrawTbWhite));
    Call(self, other, tf_draw_text_ext_transformed, Real(165), Real(hpos - 38), Get(self, tb_view_string), Real(22),
         Real(440), Real(0.5), Real(0.5), Real(0));
    const double scale = NumSelf(self, tb_face_scale) * 0.1;
    Call(self, other, game::scripts::fn_draw_sprite_ext, Real(kDrawTbPortraitSprite), Get(self, tb_facenumber),
         Real(96), Real(hpos), Real(scale), Real(scale), Real(0), Real(kDrawTbWhite), Real(1));
}

// Where the balloon stands: above the speaker, or below one near the top
// of the screen, pushed sideways to stay on screen.
void DrawTbPlace(CInstance* self, CInstance* other, double shake) {
    DrawTbSet(self, tb_windowysize, Num(Call(self, other, tf_string_height, Get(self, tb_dxttemp))) / 2);
    double ay = 0;
    if (Eq(NumSelf(self, tb_pos_mode), 0)) {
        double vx = 0, vy = 0;
        TxtViewCorner(self, vx, vy);
        const int32_t speaker = game::scripts::IdOf(
            Call(self, other, game::scripts::fn_instance_find, Get(self, tb_object_temp), Real(0)));
        DrawTbSet(self, tb_xpos, game::scripts::NumOf(self, speaker, game::scripts::bv_x) - vx);
        ay = game::scripts::NumOf(self, speaker, game::scripts::bv_y) - vy;
        if (game::scripts::HasVariable(self, speaker, "hukidashi_y"))
            ay = game::scripts::NumOf(self, speaker, game::scripts::bv_y) +
                 Num(Call(self, other, game::scripts::fn_variable_instance_get, Real(speaker), Text("hukidashi_y"))) -
                 vy;
    } else {
        Set(self, tb_xpos, Get(self, tb_object_x));
        ay = NumSelf(self, tb_object_y);
    }
    const bool down = Lt(ay, 96);
    DrawTbSet(self, tb_down_mode, down ? 1 : 0);
    DrawTbSet(self, tb_ypos, down ? ay + 64 + shake : ay - 40 + shake);
    const double xpos = NumSelf(self, tb_xpos), half = NumSelf(self, tb_windowxsize) / 2;
    DrawTbSet(self, tb_window_xshift, 0);
    if (xpos - half - 16 < 0) DrawTbSet(self, tb_window_xshift, -(xpos - half - 16));
    if (xpos + half + 16 > 640) DrawTbSet(self, tb_window_xshift, 640 - (xpos + half + 16));
}

void DrawTbText(CInstance* self, CInstance* other, double textTop, double pause) {
    double tx = NumSelf(self, tb_xpos) - NumSelf(self, tb_windowxsize) / 2 + NumSelf(self, tb_window_xshift);
    double ty = textTop;
    if (Eq(NumSelf(self, tb_format_temp), 5)) {
        tx = 320 - NumSelf(self, tb_windowxsize) / 2;
        ty = 360 - NumSelf(self, tb_windowysize) - 6;
    }
    tx = Num(Call(self, other, game::scripts::fn_round, Real(tx)));
    ty = Num(Call(self, other, game::scripts::fn_round, Real(ty)));
    Call(self, other, tf_draw_set_alpha, Real(NumSelf(self, tb_total_font_alpha) - pause / 40));
    double cx = 0, cy = 0;
    const int32_t shown = TxtLength(self, Get(self, tb_view_string));
    const ScriptValue placeholders = Text(kPlaceholders);
    for (int32_t i = 0; i < shown; ++i) {
        const ScriptValue c = Get(self, tb_test_text, i);
        const int32_t j = static_cast<int32_t>(Num(Call(self, other, game::scripts::fn_string_pos, c, placeholders))) - 1;
        if (j >= 0 && j < kDrawTbPlaceholderCount && TxtLength(self, c) == 1) {
            TxtDrawPlaceholder(self, other, j, tx + cx, ty + cy - 3 + pause);
            cx += 26;
            continue;
        }
        Call(self, other, tf_draw_text_transformed, Real(tx + cx), Real(ty + cy + pause), c, Real(0.5), Real(0.5),
             Real(0));
        cx += Num(Call(self, other, tf_string_width, c)) / 2;
        if (TxtString(c) == "\n") {
            cx = 0;
            cy += Num(Call(self, other, tf_string_height, Get(self, tb_test_text, 1))) / 2;
        }
    }
    Call(self, other, tf_draw_set_alpha, Real(1));
}

void DrawTbBalloon(CInstance* self, CInstance* other) {
    double wx = 0, wy = 0;
    if (Lt(NumSelf(self, tb_string_char_count), TxtLength(self, Get(self, tb_dxttemp)))) {
        DrawTbSet(self, tb_window_rot, NumSelf(self, tb_window_rot) + 30);
        const double angle = NumSelf(self, tb_window_rot) * kDrawTbDegrees;
        wx = Num(Call(self, other, game::scripts::fn_sin, Real(angle))) * NumSelf(self, tb_window_rotsize);
        wy = Num(Call(self, other, game::scripts::fn_cos, Real(angle))) * NumSelf(self, tb_window_rotsize);
    }
    const bool texton = Truthy(Get(self, tb_texton));
    const bool shrinking = Truthy(Get(self, tb_facedown));
    if (!texton && !(Truthy(Get(self, tb_testclose)) && shrinking)) return;
    const double shake = Exists(self, obj_scroll) ? game::scripts::NumOf(self, obj_scroll, dt_vertical_shake) : 0;
    Call(self, other, tf_draw_set_font, GetGlobal(txg_font5x));
    if (!shrinking) DrawTbPlace(self, other, shake);

    const double scale = NumSelf(self, tb_face_scale);
    const double half = NumSelf(self, tb_windowxsize) / 2, height = NumSelf(self, tb_windowysize);
    if (Eq(scale, 10)) {
        DrawTbSet(self, tb_smoothxsize,
                  NumSelf(self, tb_smoothxsize) + (half * scale * 0.1 - NumSelf(self, tb_smoothxsize)) * 0.5);
        DrawTbSet(self, tb_smoothysize,
                  NumSelf(self, tb_smoothysize) + (height * scale * 0.1 - NumSelf(self, tb_smoothysize)) * 0.5);
    } else {
        DrawTbSet(self, tb_smoothxsize, half * scale * 0.1);
        DrawTbSet(self, tb_smoothysize, height * scale * 0.1);
    }
    const double shift = NumSelf(self, tb_window_xshift), h = half - 8;
    if (shift > h) DrawTbSet(self, tb_undershift, shift - h);
    if (shift < -h) DrawTbSet(self, tb_undershift, shift + h);
    double pause = 0;
    if (Exists(self, obj_scroll) && !Truthy(GetOf(self, obj_scroll, dt_map_on)))
        pause = 4 * game::scripts::NumOf(self, obj_scroll, dt_pause_shift);

    const double xpos = NumSelf(self, tb_xpos), ypos = NumSelf(self, tb_ypos);
    const double sx = NumSelf(self, tb_smoothxsize), sy = NumSelf(self, tb_smoothysize);
    const double left = xpos - sx - 16 + wx + shift, right = xpos + sx + 16 + wx + shift;
    const bool down = Truthy(Get(self, tb_down_mode));
    const double top = down ? ypos + wy : ypos - sy - 16 + wy;
    const double bottom = down ? ypos + sy + 16 + wy : ypos + wy;
    const double d = down ? -1 : 1;
    const double base = down ? top : bottom;
    const double textTop = down ? ypos + 6 : ypos - height - 6;

    const double kind = NumSelf(self, tb_format_temp);
    static constexpr double kFrames[] = {462, 464, 465, 467, 462};
    for (int32_t k = 0; k < 5; ++k)
        if (Eq(kind, k))
            game::RunScript(vsl_Script_draw_nineslice, self, other, Real(kFrames[k]), Real(left), Real(top),
                            Real(right), Real(bottom));
    if (Eq(kind, 5))
        Call(self, other, game::scripts::fn_draw_sprite_ext, Real(kDrawTbCaptionBar), Real(0), Real(0),
             Real(350 - sy - 12 + pause), Real(1), Real(1), Real(0), Get(self, tb_message_tutorial_color),
             Real(0.75 - pause / 40));
    if (Eq(scale, 10) && (Eq(kind, 0) || Eq(kind, 2))) {
        const double tail = Eq(kind, 0) ? 463 : 466, inset = Eq(kind, 0) ? 6 : 3;
        Call(self, other, game::scripts::fn_draw_sprite_ext, Real(tail), Real(0),
             Real(xpos + NumSelf(self, tb_undershift)), Real(base - inset * d), Real(scale * 0.1),
             Real(scale * 0.1 * d), Real(0), Real(kDrawTbWhite), Real(1));
    }
    if (texton) DrawTbText(self, other, textTop, pause);
}

} // namespace

// Draws the band or the balloon of the message window.
void vsl_Object_textbox_Draw_74(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_textbox_Draw_74");
    if (Truthy(Get(self, tb_error_end))) return;
    Call(self, other, tf_draw_set_halign, Real(0));
    if (Eq(NumSelf(self, tb_message_type), 0)) DrawTbBand(self, other);
    if (Eq(NumSelf(self, tb_message_type), 1)) DrawTbBalloon(self, other);
}
