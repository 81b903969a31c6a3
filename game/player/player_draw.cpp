// player's own drawing (her picture is player_vision's). Draw: the rotating
// gear's two sprites, the time-stop trail and echoes of her past pictures,
// and the red negative disc of her time stop. Draw End: the prompts above her
// head, the air gauge under water, and the icon and line flashes of an item
// skill and of the scapegoat doll.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_vision.h"

using namespace vsl;

// Every call of her own drawing is made with herself as other: the helpers
// take that context (`own` in the events).
namespace game::player::player_draw {

game::Var vas("vas");

// Her past picture k (0 the newest) of the position history.
void HistoryEntry(Ev& e, double k, double opacity) {
    const int32_t at = static_cast<int32_t>(k);
    const auto entry = [&](const VarCell& history) -> double { return e[history][at]; };
    e.call(fn_draw_sprite_ext, std::trunc(entry(afterarray_index)), std::trunc(entry(afterarray_image)),
           entry(afterarray_x), entry(afterarray_y), entry(afterarray_xscale), 1, 0, kWhite, opacity);
}
double HistoryLength(Ev& e) {
    return e.call(fn_array_length_1d, e[afterarray_index]);
}

// The red trail of slow motion: her last pictures, the older the fainter.
// It starts at the oldest picture the history holds.
void RedTrail(Ev& e) {
    const double slowRed = e[slow_red];
    if (!Gt(slowRed, 0)) return;
    const double last = HistoryLength(e) - 1;
    for (double i = slowRed; Ge(i, 1); i -= 1) {
        if (Gt(i, last)) continue;
        HistoryEntry(e, i, 1 - 0.06666 * i);
    }
}

// The echoes of the time stop: three past pictures in fading violet fogs.
void TimeEchoes(Ev& e) {
    const double span = e[after_span];
    if (!Gt(span, 0)) return;
    struct Echo {
        double multiplier, r, g, b, alpha;
    };
    constexpr Echo kEchoes[] = {{3, 186, 148, 255, 0.25}, {2, 209, 184, 255, 0.5}, {1, 232, 220, 255, 0.75}};
    for (const Echo& echo : kEchoes) {
        const double index = e.call(fn_round, span * echo.multiplier);
        if (!Gt(HistoryLength(e), index)) continue;
        e.call(fn_gpu_set_fog, 1, double(e.call(fn_make_colour_rgb, echo.r, echo.g, echo.b)), 0, 1);
        HistoryEntry(e, index, echo.alpha);
    }
}

// The red negative disc of her time stop.
void TimeStopDisc(Ev& e) {
    if (!e[pause_]) return;
    double ringDx = -24, ringDy = -47;
    if (Eq(e[ground_D], 0)) {
        ringDx = 12;
        ringDy = -64;
    }
    e.call(fn_gpu_set_blendmode_ext, 10, 1);
    e.call(fn_draw_set_colour, 255);
    e.call(fn_draw_circle, e[bv_x] + ringDx * e[player_dir], e[bv_y] + ringDy, 18 * e[pause_back_ring], 0);
    e.call(fn_draw_set_colour, kWhite);
    e.call(fn_gpu_set_blendmode, kBmNormal);
    e.call(fn_draw_set_alpha, 1);
}

// A prompt may show: not paused, no message window, no room change running.
bool PromptsShow(Ev& e) {
    return Lt(global[mapchange_pos], 10) && !e.of(obj_input_task)[pause_] && !Exists(e, obj_textbox);
}

void Prompt(Ev& e, const VarCell& request, double sprite) {
    if (!e[request] || !PromptsShow(e)) return;
    e[frame] += 0.1;
    e.call(fn_draw_sprite, sprite, std::trunc(e[frame]), e[bv_x], e[bv_y] - 70);
}

void AirGauge(Ev& e) {
    if (!e[mouth_water] || e.of(obj_input_task)[pause_] || !Lt(global[exaction], 4)) return;
    double colour = e.call(fn_make_colour_rgb, 4, 160, 255);
    const double air = e[air_gauge];
    if (Ge(air, 25) && Lt(air, 50)) {
        const double fade = (air - 25) * 0.04;
        e[vas] = fade;
        colour = e.call(fn_make_colour_rgb, std::trunc(255 - 251 * fade), std::trunc(210 - 50 * fade),
                        std::trunc(255 * fade));
    }
    if (Lt(air, 25)) colour = e.call(fn_make_colour_rgb, std::trunc(187 + 48 * cos360(e, air * 90)), 0, 0);
    const double x = e[bv_x] - 24, y = e[bv_y] - 80;
    e.call(fn_draw_sprite_ext, 324, 0, x, y, 1, 1, 0, colour, 0.5);
    e.call(fn_draw_sprite_part_ext, 324, 0, 0, 0, air * 0.01 * 47, 9, x, y, 1, 1,
           double(e.call(fn_make_colour_rgb, 144, 246, 255)), 0.75);
}

// The icon's stretch from its 50th step: wider and flatter until it is a line.
void IconStretch(Ev& e, double steps, double& widen, double& flatten) {
    widen = 0;
    flatten = 0;
    if (!Ge(steps, 50)) return;
    widen = 1 - cos360(e, (steps - 50) * 9);
    flatten = sin360(e, (steps - 50) * 9);
}
double IconWhite(Ev& e, double steps) {
    return Lt(steps, 50) ? 0.25 + 0.25 * sin360(e, steps * 45) : (steps - 50) * 0.1;
}

void LineFlash(Ev& e, double counter, double x, double y) {
    double spread = 1, lineAlpha = 1;
    if (Lt(counter, 10)) spread = 1 - cos360(e, counter * 9);
    if (Ge(counter, 10)) lineAlpha = 1 - (counter - 10) * 0.05;
    e.call(fn_draw_set_alpha, lineAlpha);
    e.call(fn_draw_line, x - 64 - 640 * spread, y, x + 64 + 640 * spread, y);
    e.call(fn_draw_set_alpha, 1);
}

void ItemSkill(Ev& e) {
    if (Gt(e[itemskill00], 0)) {
        const double shown = e[itemskill00_count];
        double widen = 0, flatten = 0;
        IconStretch(e, shown, widen, flatten);
        const double icon = std::trunc(e[itemskill00] - 1), x = e[bv_x], y = e[bv_y] - 80;
        e.call(fn_draw_sprite_ext, 389, icon, x, y, 1 + 20 * widen, 1 - flatten, 0, kWhite, 1);
        e.call(fn_gpu_set_fog, 1, kWhite, 0, 1);
        e.call(fn_draw_sprite_ext, 389, icon, x, y, 1 + 20 * widen, 1 - flatten, 0, kWhite,
               IconWhite(e, shown));
        e.call(fn_gpu_set_fog, 0, kWhite, 0, 0);
        e[item_line_x] = x;
        e[item_line_y] = y;
    }
    if (Gt(e[item_line], 0)) {
        e[item_line] += 1;
        LineFlash(e, e[item_line], e[item_line_x], e[item_line_y]);
        if (Ge(e[item_line], 30)) e[item_line] = 0;
    }
}

void ScapeDoll(Ev& e) {
    const double shown = e[scape_doll_count];
    if (!Gt(shown, 0)) return;
    if (Lt(shown, 60)) {
        double widen = 0, flatten = 0;
        IconStretch(e, shown, widen, flatten);
        e.call(fn_draw_sprite_ext, 332, 0, double(e[scape_doll_x]), double(e[scape_doll_y]), 1 + 20 * widen,
               1 - flatten, 0, kWhite, 1);
        e.call(fn_gpu_set_fog, 1, kWhite, 0, 1);
        if (Lt(shown, 50)) {
            e[scape_doll_x] = double(e[bv_x]);
            e[scape_doll_y] = e[bv_y] - 80;
        }
        e.call(fn_draw_sprite_ext, 332, 0, double(e[scape_doll_x]), double(e[scape_doll_y]), 1 + 20 * widen,
               1 - flatten, 0, kWhite, IconWhite(e, shown));
        e.call(fn_gpu_set_fog, 0, kWhite, 0, 0);
        return;
    }
    LineFlash(e, shown - 60, e[scape_doll_x], e[scape_doll_y]);
}

// Her own Draw: the gear skill's sprites at the gear, her past pictures in
// slow motion and in the time stop, the red negative disc while time stands
// still; fog is off at the end whatever was drawn.
extern "C" void vsl_Object_player_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    Ev own(self, self);
    if (Exists(e, obj_rotgia_weapon)) {
        const double x = e.of(obj_rotgia_weapon)[bv_x], y = e.of(obj_rotgia_weapon)[bv_y];
        const double gear = e.of(obj_rotgia_weapon)[size];
        const double turn = e.of(obj_rotgia_weapon)[rot_dir];
        own.call(fn_draw_sprite_ext, 93, 1, x, y, gear, gear, 90 - 90 * gear, kWhite, 1);
        own.call(fn_draw_sprite_ext, 96, 0, x, y, gear, gear, turn, kWhite, 1);
    }
    RedTrail(own);
    TimeEchoes(own);
    TimeStopDisc(own);
    e.call(fn_gpu_set_fog, 0, kWhite, 0, 0);
}

// Above her head, over everything of the Draw pass: the up and down prompts,
// her breath under water, the item skill's and the doll's icon and line.
extern "C" void vsl_Object_player_Draw_73(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    Ev own(self, self);
    Prompt(own, up_vision_on, 239);
    Prompt(own, down_vision_on, 240);
    AirGauge(own);
    ItemSkill(own);
    ScapeDoll(own);
    e[up_vision_on] = 0;
    e[down_vision_on] = 0;
}

} // namespace game::player::player_draw
