// stage02_fifthkey_back: the clock tower's wall in stage 2, its clock
// showing the player's own time of day. Woken by the lift below it (five
// keys), it sends the keys into the face one by one, stops the clock, plays
// "#s29" through the screen's noise, turns its face half a turn with the
// screen shaking, spreads the face's five pieces, lights the column under
// it, sends the lift down and records the event (save_temp 232). With the
// record already set it starts in its last picture.
//
// Must stay true: out of view or paused it does not step; the clock's
// surface is made again whenever it was lost, and freed when it goes.
#include "engine/ScriptObjects/CInstance.h"
#include "game/stages/stage02_cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage02_fifthkey_back {
using namespace game::scripts;
using namespace game::stage02;

game::Var first_on("first_on"), wake_on("wake_on"), wake_count("wake_count"), wake_count2("wake_count2"),
    wake_loop("wake_loop"), wake_loop_count("wake_loop_count"), kabe_rot("kabe_rot"),
    shake_count("shake_count"), shadow_count("shadow_count"), anim("anim"), shake_span("shake_span"),
    parts_span("parts_span"), back_grd_alpha("back_grd_alpha"), noiz_count("noiz_count"),
    tokei_span("tokei_span"), tokei_z("tokei_z"), tokei_z2("tokei_z2"), tokei_surf("tokei_surf"),
    make_colors("make_colors"), true_audio_81("true_audio_81"), anim_des("anim_des"), down_move("down_move");
game::Builtin fn_date_current_datetime("date_current_datetime"), fn_date_get_hour("date_get_hour"),
    fn_date_get_minute("date_get_minute"), fn_date_get_second("date_get_second"), fn_max("max"),
    fn_draw_sprite_ext("draw_sprite_ext");

constexpr double kWhite = 16777215;
constexpr double kKeySound = 15, kHandsStopSound = 65, kHandsGoneSound = 74, kRippleSound = 47,
                 kSpreadSound = 12, kSpreadDoneSound = 75;
constexpr double kColumn = 448, kPieces = 870, kRing = 872, kCapShadow = 873, kFrame = 874, kHand = 877;

double Green(Ev& e) {
    return Num(e.call(fn_make_colour_rgb, kTowerRed, kTowerGreen, kTowerBlue));
}

// A screen noise at the view's corner in the given mode.
void Noise(Ev& e, double mode) {
    const int32_t noise = e.create(e.of(obj_gauge)[xx], e.of(obj_gauge)[yy], 0, obj_surface_noiz_effect);
    e.of(noise)[noiz_mode] = mode;
}

// One key out of the heroine, her outline flashing green.
void ReleaseKey(Ev& e) {
    const int32_t key_ = e.create(PlayerX(e), PlayerY(e) - 48, 0, obj_stage02_fifth_key_ob);
    e.of(key_)[serial_number] = e[wake_loop_count];
    e.of(obj_player_vision)[make_colors] = Green(e);
    e.of(obj_player_vision)[outline_true] = 1;
    e.of(obj_player_vision)[outline] = 0;
    e[wake_loop] = -20;
    e[wake_loop_count] += 1;
    PlaySound(e, kKeySound);
}

// The clock stops: the hands shrink, the face sinks, its cap darkens; then
// the noise and "#s29", whose end lets the event go on.
void ClockStop(Ev& e) {
    e[wake_count] = 149;
    if (Gt(e[tokei_span], 0)) {
        if (Eq(e[tokei_span], 1)) PlaySound(e, kHandsStopSound);
        e[tokei_span] -= 0.05;
        if (Eq(e[tokei_span], 0)) PlaySound(e, kHandsGoneSound);
    } else if (Gt(e[tokei_z], 0)) {
        e[tokei_z] -= 0.05;
        e.of(obj_audio_task)[true_audio_81] = 1;
    } else if (Gt(e[tokei_z2], 0)) {
        e[tokei_z2] -= 0.01;
        e.of(obj_audio_task)[true_audio_81] = 1;
    } else {
        e[noiz_count] += 1;
    }
    if (Eq(e[noiz_count], 1)) Noise(e, 1);
    if (Eq(e[noiz_count], 45)) Noise(e, 2);
    if (Eq(e[noiz_count], 65)) OpenMessage(e, "#s29");
    if (Gt(e[noiz_count], 65) && MessageEnded(e, "#s29")) {
        e[wake_count] = 151;
        if (Exists(e.self, obj_surface_noiz_effect)) e.of(obj_surface_noiz_effect)[des] = 1;
    }
    if (Ge(e[noiz_count], 70)) e[noiz_count] = 70;
}

// The ripple's sound every 30 steps while the face turns; held once turned.
void Ripple(Ev& e) {
    if (Eq(e[line_count], 0)) PlaySound(e, kRippleSound);
    e[line_count] += 4;
    if (Lt(e[kabe_rot], 180)) {
        if (Ge(e[line_count], 120)) e[line_count] = 0;
    } else if (Ge(e[line_count], 210)) {
        e[line_count] = 210;
    }
}

// The half turn with its shakes, the darkening, the keys' end, then the
// pieces spreading, the light column, the lift sent down and the record.
void TurnAndFinale(Ev& e) {
    if (Lt(e[kabe_rot], 180)) {
        e.of(obj_audio_task)[true_audio_81] = 1;
        e[kabe_rot] += 0.5;
        e[shake_count] += 1;
    }
    if (Lt(e[wake_count2], 60) && Ge(e[shake_count], 1)) {
        e[shake_count] = -5;
        e.script(vsl_Script_window_shake, 1);
    }
    if (Ge(e[kabe_rot], 90) && Lt(e[shadow_count], 1)) e[shadow_count] += 0.02;
    if (Eq(e[kabe_rot], 155) && Exists(e.self, obj_stage02_fifth_key_ob))
        e.of(obj_stage02_fifth_key_ob)[anim_des] = 1;
    if (!Ge(e[kabe_rot], 180)) return;
    e[wake_count2] += 1;
    if (Ge(e[wake_count2], 60)) {
        if (Lt(e[parts_span], 1)) {
            if (Eq(e[parts_span], 0)) PlaySound(e, kSpreadSound);
            e[parts_span] += 0.1;
            if (Eq(e[parts_span], 1)) PlaySound(e, kSpreadDoneSound);
        } else {
            e[shake_span] = 0;
        }
    } else if (Lt(e[shake_span], 1)) {
        e[shake_span] += 0.1;
    }
    if (Ge(e[wake_count2], 70) && Lt(e[back_grd_alpha], 1)) e[back_grd_alpha] += 0.1;
    if (Eq(e[wake_count2], 90)) {
        const int32_t lift = IdOf(
            e.call(fn_collision_point, e[bv_x], e[bv_y] + 128, obj_stage02_fifthkey_move_platform, 0, 0));
        if (lift != kNoOne) e.of(lift)[down_move] = 1;
    }
    if (Eq(e[wake_count2], 100)) SetSlot(kTowerSlot, "1");
}

// One hand of the clock: pieces laid outward from the surface's centre.
void Hand(Ev& e, double angle, int pieces) {
    const double flip = Ge(e.script(vsl_Script_dir360, angle), 180) ? -1 : 1;
    double reach = 0;
    for (int i = 0; i < pieces; ++i) {
        double seg = 14 * e[tokei_span];
        if (i == 0) seg *= 0.8;
        const bool last = i == pieces - 1;
        if (last) seg *= 0.5;
        reach += seg;
        e.call(fn_draw_sprite_ext, kHand, last ? 0 : 1, 96 + sin360(e, angle) * reach,
               96 + cos360(e, angle) * reach, flip, 1, angle + 180, kWhite, 1);
    }
}

double Now(Ev& e, const game::Builtin& field) {
    return Num(e.call(field, e.call(fn_date_current_datetime)));
}

// The hour and minute hands at the present time, the hour first.
void Hands(Ev& e) {
    const double hour = (0 - Now(e, fn_date_get_hour) * 30) + 180 - Now(e, fn_date_get_minute) * 0.5 -
                        Now(e, fn_date_get_second) * 0.00833;
    const double minute = (0 - Now(e, fn_date_get_minute) * 6) - 180 - Now(e, fn_date_get_second) * 0.1;
    Hand(e, hour, 4);
    Hand(e, minute, 5);
}

// The clock face composed on its surface, with its shadow below.
void Clock(Ev& e, double x, double y) {
    e.call(fn_surface_set_target, e[tokei_surf]);
    e.call(fn_draw_clear_alpha, kWhite, 0);
    if (Gt(e[tokei_span], 0)) Hands(e);
    e.call(fn_draw_sprite_ext, kHand, 2, 96, 96, 1, 1, 0, kWhite, 1);
    e.call(fn_surface_reset_target);
    e.call(fn_draw_surface_ext, e[tokei_surf], x - 96, y - 96 + 8 * e[tokei_z], 1, 1, 0, 0, 0.75);
    e.call(fn_draw_surface, e[tokei_surf], x - 96, y - 96);
}

// The tower adds nothing to its parent's pre-creation.
KK_EVENT_OF(stage02_fifthkey_back, PreCreate_0, e.call(fn_event_inherited))

// Asleep, the clock at full size, with the surface its hands are drawn on.
extern "C" void vsl_Object_stage02_fifthkey_back_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[bv_depth] = 670;
    for (const VarCell* zero : {&first_on, &wake_on, &wake_count, &wake_count2, &wake_loop, &wake_loop_count,
                                &kabe_rot, &line_count, &shake_count, &shadow_count, &anim, &shake_span,
                                &parts_span, &back_grd_alpha, &noiz_count})
        e[*zero] = 0;
    e[tokei_span] = 1;
    e[tokei_z] = 1;
    e[tokei_z2] = 1;
    e[tokei_surf] = e.call(fn_surface_create, 192, 192);
}

// The event, step by step once the lift has woken the tower.
extern "C" void vsl_Object_stage02_fifthkey_back_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Truthy(e.script(vsl_Script_frameout, 0, 0))) return;
    if (Eq(Num(e.script(vsl_Script_pause_code)), 1)) return;
    e[anim] += 1;
    e.line(2);
    if (Eq(e[first_on], 0)) {
        e[first_on] = 1;
        if (SlotSet(kTowerSlot)) {
            e[parts_span] = 1;
            e[shadow_count] = 1;
            e[tokei_span] = 0;
            e[tokei_z] = 0;
            e[tokei_z2] = 0;
            e[kabe_rot] = 180;
        }
    }
    e.line(3);
    if (!e[wake_on]) return;
    e[wake_count] += 1;
    e[wake_loop] += 1;
    e.line(4);
    if (Lt(e[wake_loop_count], 5) && Eq(e[wake_loop], 1)) ReleaseKey(e);
    e.line(5);
    if (Eq(e[wake_count], 150)) ClockStop(e);
    e.line(6);
    if (Ge(e[wake_count], 160)) Ripple(e);
    e.line(7);
    if (Ge(e[wake_count], 200)) TurnAndFinale(e);
}

// The black wall, the ring and disc, the light column, the sinking cap,
// the five face pieces, the frame, the clock and the tower itself.
extern "C" void vsl_Object_stage02_fifthkey_back_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Truthy(e.script(vsl_Script_frameout, 0, 0))) return;
    const double x = e[bv_x], y = e[bv_y];
    const double green = Green(e);
    e.call(fn_draw_set_colour, 0);
    e.call(fn_draw_rectangle, x - 256, y - 128, x + 256, y + 128, 0);
    e.call(fn_draw_set_colour, kWhite);
    e.line(2);
    const double a = sin360(e, Num(e.call(fn_min, e[line_count], 90)));
    const double b = sin360(e, Num(e.call(fn_max, e[line_count] - 30, 0)));
    e.call(fn_draw_sprite_ext, kRing, 0, x, y, 1 - b, 1 - b, 0, green, 1 - e[back_grd_alpha]);
    e.call(fn_draw_set_colour, 0);
    e.call(fn_draw_circle, x, y, 96 - 96 * a, 0);
    e.call(fn_draw_set_colour, kWhite);
    e.line(3);
    e.call(fn_draw_sprite_ext, kColumn, 0, x, y + 128, 7, e.call(fn_max, 7 - (e[wake_count2] - 80) * 0.5, 0),
           0, green, e[back_grd_alpha]);
    e.line(4);
    if (Le(e[tokei_z], 0) && Gt(e[tokei_z2], 0)) {
        const double g = Num(e.call(fn_floor, e[tokei_z2] * 255));
        e.call(fn_draw_sprite_ext, kHand, 2, x, y, 1, 1, 0, e.call(fn_make_colour_rgb, g, g, g), 1);
        e.call(fn_draw_sprite_ext, kCapShadow, 0, x, y + 16 - 16 * e[tokei_z2], 1.0 / 12, 1.0 / 12, 0, kWhite,
               0.75);
        e.call(fn_draw_set_colour, 0);
        e.call(fn_draw_rectangle, x - 12, y - 32, x + 12, y + 4 - 16 * e[tokei_z2], 0);
        e.call(fn_draw_set_colour, kWhite);
    }
    e.line(5);
    const double v = Num(e.call(fn_floor, 255 - 89 * e[shadow_count]));
    const double shade = Num(e.call(fn_make_colour_rgb, v, v, v));
    for (int i = 0; i < 5; ++i) {
        const double j = sin360(e, e[anim] * 45 + 72 * i) * e[shake_span];
        const double turn = e[kabe_rot] + 72 * i;
        e.call(fn_draw_sprite_ext, kPieces, i, x + j + sin360(e, turn) * 48 * e[parts_span],
               y + j + cos360(e, turn) * 48 * e[parts_span], 1, 1, e[kabe_rot], shade, 1);
    }
    e.line(6);
    e.call(fn_draw_sprite_ext, kCapShadow, 0, x, y + 30 * e[shadow_count], 1, 1, 0, kWhite, 0.75);
    e.call(fn_draw_sprite_ext, kFrame, 0, x, y, 1.3 - 0.3 * e[shadow_count], 1.3 - 0.3 * e[shadow_count], 0,
           kWhite, 1);
    e.line(7);
    if (!e.call(fn_surface_exists, e[tokei_surf])) e[tokei_surf] = e.call(fn_surface_create, 192, 192);
    if (Gt(e[tokei_z], 0)) Clock(e, x, y);
    e.line(8);
    e.call(fn_draw_self);
}

// The clock's surface goes with the tower.
extern "C" void vsl_Object_stage02_fifthkey_back_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (e.call(fn_surface_exists, e[tokei_surf])) e.call(fn_surface_free, e[tokei_surf]);
}

// And with the room.
extern "C" void vsl_Object_stage02_fifthkey_back_Other_5(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (e.call(fn_surface_exists, e[tokei_surf])) e.call(fn_surface_free, e[tokei_surf]);
}

} // namespace game::stages::stage02_fifthkey_back
