// The message window's picture on the GUI layer: the band layout (a colour
// band subtracted from the picture, with the speaker's name, the revealed
// text and the portrait) and the balloon layout (a framed balloon beside
// the speaker, kept on screen, with a tail pointing at the speaker and the
// text drawn a character at a time, placeholders as key, pad or icon
// glyphs). The balloon eases towards the text's size while fully open.
#include <cmath>
#include <string>

#include "engine/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/text/text_cells.h"

using namespace vsl;

namespace game::text::textbox_draw {

constexpr double kWhite = 16777215;
constexpr double kPortraitSprite = 460;
constexpr double kCaptionBar = 469;
// Turns degrees into radians (pi / 180), because window_rot counts degrees and the sine and cosine
// calls take radians.
constexpr double kDegrees = 0.0174532925199433;
// Must equal the number of characters in kPlaceholders, or DrawText would print the last ones as
// plain text.
constexpr int32_t kPlaceholderCount = 30;

// These belong to obj_scroll and are read only after Exists has found it; otherwise shake and
// pause stay 0.
game::Var vertical_shake("vertical_shake"), map_on("map_on"), pause_shift("pause_shift");

// The band is anchored at the right edge and grows leftwards: xscale 50 puts its left side at 320.
// Its height closes in on hpos from both sides; with hpos 107 and yscale 100 it runs from 47 to
// 166.
void DrawBand(Ev& e) {
    const double xscale = e[messagewindow_xscale];
    const double yscale = e[messagewindow_yscale];
    const double hpos = e[messagewindow_hpos];
    const ScriptValue left = e[leftcolor], right = e[rightcolor];
    // In subtract mode a lighter colour darkens more: the final grey of 192 takes a white
    // background down to 63, while black changes nothing.
    e.call(fn_gpu_set_blendmode, 3);
    e.call(fn_draw_rectangle_colour, 640 - 6.4 * xscale, hpos - 0.6 * yscale, 640, hpos - 1 + 0.6 * yscale,
           left, right, right, left, 0);
    // Normal blending comes back before the texton test, since the return there would leave
    // subtract mode on for later drawing.
    e.call(fn_gpu_set_blendmode, 0);
    if (!e[texton]) return;
    e.call(fn_draw_set_font, global[font5x]);
    e.call(fn_draw_set_colour, kWhite);
    e.call(fn_draw_text_transformed, 165, hpos - 56, e[name_string], 0.5, 0.5, 0);
    e.call(fn_draw_set_colour, kWhite);
    e.call(fn_draw_text_ext_transformed, 165, hpos - 38, e[view_string], 22, 440, 0.5, 0.5, 0);
    // Speaker raises face_scale by 1 a step, so a new portrait grows to full size in ten steps; 3
    // draws it at 0.3.
    const double scale = e[face_scale] * 0.1;
    e.call(game::scripts::fn_draw_sprite_ext, kPortraitSprite, e[facenumber], 96, hpos, scale, scale, 0,
           kWhite, 1);
}

// Where the balloon stands: above the speaker, or below one near the top
// of the screen, pushed sideways to stay on screen.
void DrawPlace(Ev& e, double shake) {
    // Measured on the whole line, not the revealed part, so the balloon does not grow with the
    // typing. Halved because the text is drawn at scale 0.5.
    e[windowysize] = Num(e.call(fn_string_height, e[dxttemp])) / 2;
    double ay = 0;
    if (Eq(e[pos_mode], 0)) {
        double vx = 0, vy = 0;
        TxtViewCorner(e, vx, vy);
        const int32_t speaker =
            game::scripts::IdOf(e.call(game::scripts::fn_instance_find, e[object_temp], 0));
        // The speaker's position is in the room, so the view corner is subtracted to get a screen
        // position. The other branch uses object_x and object_y as they are.
        e[xpos] = e.of(speaker)[game::scripts::bv_x] - vx;
        ay = e.of(speaker)[game::scripts::bv_y] - vy;
        if (game::scripts::HasVariable(e.self, speaker, "hukidashi_y"))
            ay = e.of(speaker)[game::scripts::bv_y] +
                 Num(e.call(game::scripts::fn_variable_instance_get, speaker, "hukidashi_y")) - vy;
    } else {
        e[xpos] = e[object_x];
        ay = e[object_y];
    }
    // A speaker at 95 gets the balloon below, starting at 159; one at 96 gets it above, ending at
    // 56.
    const bool down = Lt(ay, 96);
    e[down_mode] = down ? 1 : 0;
    e[ypos] = down ? ay + 64 + shake : ay - 40 + shake;
    const double at = e[xpos], half = e[windowxsize] / 2;
    e[window_xshift] = 0;
    // The 16 is the frame's side margin in DrawBalloon. At x 50 with half 100 the left side would
    // be at -66, so the shift is 66. If both sides overflow, the right-hand test wins.
    if (at - half - 16 < 0) e[window_xshift] = -(at - half - 16);
    if (at + half + 16 > 640) e[window_xshift] = 640 - (at + half + 16);
}

void DrawText(Ev& e, double textTop, double pause) {
    double tx = e[xpos] - e[windowxsize] / 2 + e[window_xshift];
    double ty = textTop;
    // A caption ignores the speaker: it is centred on 320 and stands 6 above the bottom at 360.
    if (Eq(e[format_temp], 5)) {
        tx = 320 - e[windowxsize] / 2;
        ty = 360 - e[windowysize] - 6;
    }
    tx = Num(e.call(game::scripts::fn_round, tx));
    ty = Num(e.call(game::scripts::fn_round, ty));
    // With pause at 40, that is pause_shift at 10, fully opaque text has faded out.
    e.call(fn_draw_set_alpha, e[total_font_alpha] - pause / 40);
    double cx = 0, cy = 0;
    const int32_t shown = TxtLength(e, e[view_string]);
    const ScriptValue placeholders = Text(kPlaceholders);
    // The count comes from view_string but the characters from test_text, so both must describe
    // the same line.
    for (int32_t i = 0; i < shown; ++i) {
        const ScriptValue c = e[test_text][i];
        const int32_t j =
            static_cast<int32_t>(Num(e.call(game::scripts::fn_string_pos, c, placeholders))) - 1;
        // A character not in the list gives j = -1 and is drawn as text. The length test keeps out
        // longer runs, since "②③" would also be found.
        if (j >= 0 && j < kPlaceholderCount && TxtLength(e, c) == 1) {
            TxtDrawPlaceholder(e, j, tx + cx, ty + cy - 3 + pause);
            cx += 26;
            continue;
        }
        e.call(fn_draw_text_transformed, tx + cx, ty + cy + pause, c, 0.5, 0.5, 0);
        cx += Num(e.call(fn_string_width, c)) / 2;
        // The line break itself is drawn first and then cancels the advance, so its own width has
        // no effect. Every break moves down by the same half height, taken from entry 1.
        if (TxtString(c) == "\n") {
            cx = 0;
            cy += Num(e.call(fn_string_height, e[test_text][1])) / 2;
        }
    }
    // The draw alpha outlasts this call, so it is put back for whatever is drawn next.
    e.call(fn_draw_set_alpha, 1);
}

void DrawBalloon(Ev& e) {
    double wx = 0, wy = 0;
    // While the line is still being typed the frame circles by window_rotsize, a full turn every
    // 12 draws. The text position leaves wx and wy out, so the letters stay still.
    if (Lt(e[string_char_count], TxtLength(e, e[dxttemp]))) {
        e[window_rot] += 30;
        const double angle = e[window_rot] * kDegrees;
        wx = Num(e.call(game::scripts::fn_sin, angle)) * e[window_rotsize];
        wy = Num(e.call(game::scripts::fn_cos, angle)) * e[window_rotsize];
    }
    const bool on = Truthy(e[texton]);
    const bool shrinking = Truthy(e[facedown]);
    // After the end line texton is 0, and the balloon is drawn only while it shrinks away.
    if (!on && !(Truthy(e[testclose]) && shrinking)) return;
    const double shake = Exists(e.self, obj_scroll) ? double(e.of(obj_scroll)[vertical_shake]) : 0;
    e.call(fn_draw_set_font, global[font5x]);
    // Skipped while shrinking, so the old balloon closes where it last stood instead of jumping to
    // a new place.
    if (!shrinking) DrawPlace(e, shake);

    const double scale = e[face_scale];
    const double half = e[windowxsize] / 2, height = e[windowysize];
    // At full size each draw covers half of the remaining distance: from 40 towards 100 it goes
    // 70, 85, 92.5. While opening or shrinking, the size follows face_scale directly.
    if (Eq(scale, 10)) {
        e[smoothxsize] += (half * scale * 0.1 - e[smoothxsize]) * 0.5;
        e[smoothysize] += (height * scale * 0.1 - e[smoothysize]) * 0.5;
    } else {
        e[smoothxsize] = half * scale * 0.1;
        e[smoothysize] = height * scale * 0.1;
    }
    const double shift = e[window_xshift], h = half - 8;
    // Keeps the tail under a balloon pushed far sideways: with windowxsize 100, h is 42, and a
    // shift of 60 moves the tail by 18.
    if (shift > h) e[undershift] = shift - h;
    if (shift < -h) e[undershift] = shift + h;
    double pause = 0;
    if (Exists(e.self, obj_scroll) && !e.of(obj_scroll)[map_on]) pause = 4 * e.of(obj_scroll)[pause_shift];

    const double px = e[xpos], py = e[ypos];
    const double sx = e[smoothxsize], sy = e[smoothysize];
    const double left = px - sx - 16 + wx + shift, right = px + sx + 16 + wx + shift;
    const bool down = Truthy(e[down_mode]);
    // ypos is the edge facing the speaker and stays put; only the far edge moves with sy. With py
    // 200 and sy 24, a balloon above spans 160 to 200.
    const double top = down ? py + wy : py - sy - 16 + wy;
    const double bottom = down ? py + sy + 16 + wy : py + wy;
    const double d = down ? -1 : 1;
    const double base = down ? top : bottom;
    const double textTop = down ? py + 6 : py - height - 6;

    const double kind = e[format_temp];
    static constexpr double kFrames[] = {462, 464, 465, 467, 462};
    for (int32_t k = 0; k < 5; ++k)
        if (Eq(kind, k)) e.script(vsl_Script_draw_nineslice, kFrames[k], left, top, right, bottom);
    // The caption has a tinted bar instead of a frame. Its alpha reaches 0 at pause 30, and
    // total_font_alpha fades only the text.
    if (Eq(kind, 5))
        e.call(game::scripts::fn_draw_sprite_ext, kCaptionBar, 0, 0, 350 - sy - 12 + pause, 1, 1, 0,
               e[message_tutorial_color], 0.75 - pause / 40);
    if (Eq(scale, 10) && (Eq(kind, 0) || Eq(kind, 2))) {
        const double tail = Eq(kind, 0) ? 463 : 466, inset = Eq(kind, 0) ? 6 : 3;
        // d mirrors the tail and turns the inset round, so it overlaps the frame by the same
        // amount above or below the speaker.
        e.call(game::scripts::fn_draw_sprite_ext, tail, 0, px + e[undershift], base - inset * d, scale * 0.1,
               scale * 0.1 * d, 0, kWhite, 1);
    }
    if (on) DrawText(e, textTop, pause);
}

// Draws the band or the balloon of the message window.
extern "C" void vsl_Object_textbox_Draw_74(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (e[error_end]) return;
    // Alignment is shared drawing state, and DrawText advances from left edges, so left alignment
    // must be set first.
    e.call(fn_draw_set_halign, 0);
    if (Eq(e[message_type], 0)) DrawBand(e);
    if (Eq(e[message_type], 1)) DrawBalloon(e);
}

} // namespace game::text::textbox_draw
