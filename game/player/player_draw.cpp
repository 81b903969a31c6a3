// player's own drawing (her picture is player_vision's). Draw: the rotating
// gear's two sprites, the time-stop trail and echoes of her past pictures,
// and the red negative disc of her time stop. Draw End: the prompts above her
// head, the air gauge under water, and the icon and line flashes of an item
// skill and of the scapegoat doll.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_vision.h"

namespace game::player {

namespace player_draw {

game::Var pd_size("size"), pd_rot_dir("rot_dir"), pd_input_pause("pause"), pd_mapchange_pos("mapchange_pos"),
    pd_vas("vas");
game::Builtin pd_draw_sprite("draw_sprite"), pd_draw_sprite_part_ext("draw_sprite_part_ext"),
    pd_array_length_1d("array_length_1d");

void Ext(CInstance* self, double sprite, double frame, double x, double y, double xs, double ys, double angle,
         double colour, double alpha) {
    Call(self, self, fn_draw_sprite_ext, Real(sprite), Real(frame), Real(x), Real(y), Real(xs), Real(ys),
         Real(angle), Real(colour), Real(alpha));
}
void FogOn(CInstance* self, double colour) {
    Call(self, self, pv_gpu_set_fog, Real(1), Real(colour), Real(0), Real(1));
}
void FogOff(CInstance* self) {
    Call(self, self, pv_gpu_set_fog, Real(0), Real(kWhite), Real(0), Real(0));
}

// Her past picture k (0 the newest) of the position history.
void HistoryEntry(CInstance* self, double k, double alpha) {
    const int32_t at = static_cast<int32_t>(k);
    const auto entry = [&](const VarCell& history) { return Num(Get(self, history, at)); };
    Ext(self, std::trunc(entry(pr_afterarray_index)), std::trunc(entry(pr_afterarray_image)), entry(pr_afterarray_x),
        entry(pr_afterarray_y), entry(pr_afterarray_xscale), 1, 0, kWhite, alpha);
}
double HistoryLength(CInstance* self) {
    return Num(Call(self, self, pd_array_length_1d, Get(self, pr_afterarray_index)));
}

// The red trail of slow motion: her last pictures, the older the fainter.
// It starts at the oldest picture the history holds.
void RedTrail(CInstance* self) {
    const double slowRed = Of(self, pr_slow_red);
    if (!Gt(slowRed, 0)) return;
    const double last = HistoryLength(self) - 1;
    for (double i = slowRed; Ge(i, 1); i -= 1) {
        if (Gt(i, last)) continue;
        HistoryEntry(self, i, 1 - 0.06666 * i);
    }
}

// The echoes of the time stop: three past pictures in fading violet fogs.
void TimeEchoes(CInstance* self) {
    const double span = Of(self, pr_after_span);
    if (!Gt(span, 0)) return;
    struct Echo {
        double multiplier, r, g, b, alpha;
    };
    constexpr Echo kEchoes[] = {{3, 186, 148, 255, 0.25}, {2, 209, 184, 255, 0.5}, {1, 232, 220, 255, 0.75}};
    for (const Echo& e : kEchoes) {
        const double index = Num(Call(self, self, fn_round, Real(span * e.multiplier)));
        if (!Gt(HistoryLength(self), index)) continue;
        FogOn(self, Colour(self, e.r, e.g, e.b));
        HistoryEntry(self, index, e.alpha);
    }
}

// The red negative disc of her time stop.
void TimeStopDisc(CInstance* self) {
    if (!Flag(self, pr_pause)) return;
    double ringDx = -24, ringDy = -47;
    if (Is(self, pr_ground_D, 0)) {
        ringDx = 12;
        ringDy = -64;
    }
    Call(self, self, pv_gpu_set_blendmode_ext, Real(10), Real(1));
    Call(self, self, pv_draw_set_colour, Real(255));
    Call(self, self, pv_draw_circle, Real(Of(self, bv_x) + ringDx * Of(self, pr_player_dir)),
         Real(Of(self, bv_y) + ringDy), Real(18 * Of(self, pr_pause_back_ring)), Real(0));
    Call(self, self, pv_draw_set_colour, Real(kWhite));
    Call(self, self, pv_gpu_set_blendmode, Real(kBmNormal));
    Call(self, self, pv_draw_set_alpha, Real(1));
}

// A prompt may show: not paused, no message window, no room change running.
bool PromptsShow(CInstance* self) {
    return Lt(Num(GetGlobal(pd_mapchange_pos)), 10) && !Truthy(GetOf(self, obj_input_task, pd_input_pause)) &&
           !Exists(self, obj_textbox);
}

void Prompt(CInstance* self, const VarCell& request, double sprite) {
    if (!Flag(self, request) || !PromptsShow(self)) return;
    Add(self, pr_frame, 0.1);
    Call(self, self, pd_draw_sprite, Real(sprite), Real(std::trunc(Of(self, pr_frame))), Get(self, bv_x),
         Real(Of(self, bv_y) - 70));
}

void AirGauge(CInstance* self) {
    if (!Flag(self, pr_mouth_water) || Truthy(GetOf(self, obj_input_task, pd_input_pause)) ||
        !Lt(Global(pg_exaction), 4))
        return;
    double colour = Colour(self, 4, 160, 255);
    const double air = Of(self, pr_air_gauge);
    if (Ge(air, 25) && Lt(air, 50)) {
        const double vas = (air - 25) * 0.04;
        Put(self, pd_vas, vas);
        colour = Colour(self, std::trunc(255 - 251 * vas), std::trunc(210 - 50 * vas), std::trunc(255 * vas));
    }
    if (Lt(air, 25)) colour = Colour(self, std::trunc(187 + 48 * Cos360(self, air * 90)), 0, 0);
    const double x = Of(self, bv_x) - 24, y = Of(self, bv_y) - 80;
    Ext(self, 324, 0, x, y, 1, 1, 0, colour, 0.5);
    Call(self, self, pd_draw_sprite_part_ext, Real(324), Real(0), Real(0), Real(0), Real(air * 0.01 * 47), Real(9),
         Real(x), Real(y), Real(1), Real(1), Real(Colour(self, 144, 246, 255)), Real(0.75));
}

// The icon's stretch from its 50th step: wider and flatter until it is a line.
void IconStretch(CInstance* self, double count, double& widen, double& flatten) {
    widen = 0;
    flatten = 0;
    if (!Ge(count, 50)) return;
    widen = 1 - Cos360(self, (count - 50) * 9);
    flatten = Sin360(self, (count - 50) * 9);
}
double IconWhite(CInstance* self, double count) {
    return Lt(count, 50) ? 0.25 + 0.25 * Sin360(self, count * 45) : (count - 50) * 0.1;
}

void LineFlash(CInstance* self, double counter, double x, double y) {
    double spread = 1, alpha = 1;
    if (Lt(counter, 10)) spread = 1 - Cos360(self, counter * 9);
    if (Ge(counter, 10)) alpha = 1 - (counter - 10) * 0.05;
    Call(self, self, pv_draw_set_alpha, Real(alpha));
    Call(self, self, pv_draw_line, Real(x - 64 - 640 * spread), Real(y), Real(x + 64 + 640 * spread), Real(y));
    Call(self, self, pv_draw_set_alpha, Real(1));
}

void ItemSkill(CInstance* self) {
    if (Gt(Of(self, pr_itemskill00), 0)) {
        const double count = Of(self, pr_itemskill00_count);
        double widen = 0, flatten = 0;
        IconStretch(self, count, widen, flatten);
        const double frame = std::trunc(Of(self, pr_itemskill00) - 1), x = Of(self, bv_x), y = Of(self, bv_y) - 80;
        Ext(self, 389, frame, x, y, 1 + 20 * widen, 1 - flatten, 0, kWhite, 1);
        FogOn(self, kWhite);
        Ext(self, 389, frame, x, y, 1 + 20 * widen, 1 - flatten, 0, kWhite, IconWhite(self, count));
        FogOff(self);
        Put(self, pr_item_line_x, x);
        Put(self, pr_item_line_y, y);
    }
    if (Gt(Of(self, pr_item_line), 0)) {
        Add(self, pr_item_line, 1);
        LineFlash(self, Of(self, pr_item_line), Of(self, pr_item_line_x), Of(self, pr_item_line_y));
        if (Ge(Of(self, pr_item_line), 30)) Put(self, pr_item_line, 0);
    }
}

void ScapeDoll(CInstance* self) {
    const double count = Of(self, pr_scape_doll_count);
    if (!Gt(count, 0)) return;
    if (Lt(count, 60)) {
        double widen = 0, flatten = 0;
        IconStretch(self, count, widen, flatten);
        Ext(self, 332, 0, Of(self, pr_scape_doll_x), Of(self, pr_scape_doll_y), 1 + 20 * widen, 1 - flatten, 0, kWhite,
            1);
        FogOn(self, kWhite);
        if (Lt(count, 50)) {
            Put(self, pr_scape_doll_x, Of(self, bv_x));
            Put(self, pr_scape_doll_y, Of(self, bv_y) - 80);
        }
        Ext(self, 332, 0, Of(self, pr_scape_doll_x), Of(self, pr_scape_doll_y), 1 + 20 * widen, 1 - flatten, 0, kWhite,
            IconWhite(self, count));
        FogOff(self);
        return;
    }
    LineFlash(self, count - 60, Of(self, pr_scape_doll_x), Of(self, pr_scape_doll_y));
}

} // namespace player_draw

} // namespace game::player


// Her own Draw: the gear skill's sprites at the gear, her past pictures in
// slow motion and in the time stop, the red negative disc while time stands
// still; fog is off at the end whatever was drawn.
void vsl_Object_player_Draw_0(CInstance* self, CInstance* other) {
    using namespace game::player;
    using namespace game::player::player_draw;
    vsl::CFrame frame("vsl_Object_player_Draw_0");
    if (game::player::Exists(self, obj_rotgia_weapon)) {
        const double x = Num(GetOf(self, obj_rotgia_weapon, bv_x)), y = Num(GetOf(self, obj_rotgia_weapon, bv_y));
        const double size = Num(GetOf(self, obj_rotgia_weapon, pd_size));
        const double turn = Num(GetOf(self, obj_rotgia_weapon, pd_rot_dir));
        Ext(self, 93, 1, x, y, size, size, 90 - 90 * size, kWhite, 1);
        Ext(self, 96, 0, x, y, size, size, turn, kWhite, 1);
    }
    RedTrail(self);
    TimeEchoes(self);
    TimeStopDisc(self);
    vsl::Call(self, other, pv_gpu_set_fog, Real(0), Real(kWhite), Real(0), Real(0));
}

// Above her head, over everything of the Draw pass: the up and down prompts,
// her breath under water, the item skill's and the doll's icon and line.
void vsl_Object_player_Draw_73(CInstance* self, CInstance*) {
    using namespace game::player;
    using namespace game::player::player_draw;
    vsl::CFrame frame("vsl_Object_player_Draw_73");
    Prompt(self, pr_up_vision_on, 239);
    Prompt(self, pr_down_vision_on, 240);
    AirGauge(self);
    ItemSkill(self);
    ScapeDoll(self);
    Put(self, pr_up_vision_on, 0);
    Put(self, pr_down_vision_on, 0);
}
