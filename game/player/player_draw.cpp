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

game::Var pause_("pause"), mapchange_pos("mapchange_pos"), vas("vas");
game::Builtin fn_draw_sprite("draw_sprite"), fn_draw_sprite_part_ext("draw_sprite_part_ext"),
    fn_array_length_1d("array_length_1d");

void Ext(CInstance* self, double sprite, double frame, double x, double y, double xs, double ys, double angle,
         double colour, double alpha) {
    Call(self, self, fn_draw_sprite_ext, Real(sprite), Real(frame), Real(x), Real(y), Real(xs), Real(ys),
         Real(angle), Real(colour), Real(alpha));
}
void FogOn(Ev& e, double colour) {
    Call(e.self, e.self, fn_gpu_set_fog, Real(1), Real(colour), Real(0), Real(1));
}
void FogOff(Ev& e) {
    Call(e.self, e.self, fn_gpu_set_fog, Real(0), Real(kWhite), Real(0), Real(0));
}

// Her past picture k (0 the newest) of the position history.
void HistoryEntry(Ev& e, double k, double alpha) {
    const int32_t at = static_cast<int32_t>(k);
    const auto entry = [&](const VarCell& history) { return e[history][at]; };
    Ext(e.self, std::trunc(entry(pr_afterarray_index)), std::trunc(entry(pr_afterarray_image)),
        entry(pr_afterarray_x), entry(pr_afterarray_y), entry(pr_afterarray_xscale), 1, 0, kWhite, alpha);
}
double HistoryLength(Ev& e) {
    return Num(Call(e.self, e.self, fn_array_length_1d, e[pr_afterarray_index].value()));
}

// The red trail of slow motion: her last pictures, the older the fainter.
// It starts at the oldest picture the history holds.
void RedTrail(Ev& e) {
    const double slowRed = e[pr_slow_red];
    if (!Gt(slowRed, 0)) return;
    const double last = HistoryLength(e) - 1;
    for (double i = slowRed; Ge(i, 1); i -= 1) {
        if (Gt(i, last)) continue;
        HistoryEntry(e, i, 1 - 0.06666 * i);
    }
}

// The echoes of the time stop: three past pictures in fading violet fogs.
void TimeEchoes(Ev& e) {
    const double span = e[pr_after_span];
    if (!Gt(span, 0)) return;
    struct Echo {
        double multiplier, r, g, b, alpha;
    };
    constexpr Echo kEchoes[] = {{3, 186, 148, 255, 0.25}, {2, 209, 184, 255, 0.5}, {1, 232, 220, 255, 0.75}};
    for (const Echo& e_ : kEchoes) {
        const double index = Num(Call(e.self, e.self, fn_round, Real(span * e_.multiplier)));
        if (!Gt(HistoryLength(e), index)) continue;
        FogOn(e, Colour(e.self, e_.r, e_.g, e_.b));
        HistoryEntry(e, index, e_.alpha);
    }
}

// The red negative disc of her time stop.
void TimeStopDisc(Ev& e) {
    if (!e[pr_pause]) return;
    double ringDx = -24, ringDy = -47;
    if (Is(e.self, pr_ground_D, 0)) {
        ringDx = 12;
        ringDy = -64;
    }
    Call(e.self, e.self, fn_gpu_set_blendmode_ext, Real(10), Real(1));
    Call(e.self, e.self, fn_draw_set_colour, Real(255));
    Call(e.self, e.self, fn_draw_circle, Real(e[bv_x] + ringDx * e[pr_player_dir]), Real(e[bv_y] + ringDy),
         Real(18 * e[pr_pause_back_ring]), Real(0));
    Call(e.self, e.self, fn_draw_set_colour, Real(kWhite));
    Call(e.self, e.self, fn_gpu_set_blendmode, Real(kBmNormal));
    Call(e.self, e.self, fn_draw_set_alpha, Real(1));
}

// A prompt may show: not paused, no message window, no room change running.
bool PromptsShow(Ev& e) {
    return Lt(vsl::global[mapchange_pos], 10) && !e.of(obj_input_task)[pause_] &&
           !game::player::Exists(e.self, obj_textbox);
}

void Prompt(Ev& e, const VarCell& request, double sprite) {
    if (!e[request] || !PromptsShow(e)) return;
    Add(e.self, pr_frame, 0.1);
    Call(e.self, e.self, fn_draw_sprite, Real(sprite), Real(std::trunc(e[pr_frame])), e[bv_x].value(),
         Real(e[bv_y] - 70));
}

void AirGauge(Ev& e) {
    if (!e[pr_mouth_water] || e.of(obj_input_task)[pause_] || !Lt(Global(exaction), 4)) return;
    double colour = Colour(e.self, 4, 160, 255);
    const double air = e[pr_air_gauge];
    if (Ge(air, 25) && Lt(air, 50)) {
        const double vas_ = (air - 25) * 0.04;
        e[vas] = vas_;
        colour =
            Colour(e.self, std::trunc(255 - 251 * vas_), std::trunc(210 - 50 * vas_), std::trunc(255 * vas_));
    }
    if (Lt(air, 25)) colour = Colour(e.self, std::trunc(187 + 48 * Cos360(e.self, air * 90)), 0, 0);
    const double x = e[bv_x] - 24, y = e[bv_y] - 80;
    Ext(e.self, 324, 0, x, y, 1, 1, 0, colour, 0.5);
    Call(e.self, e.self, fn_draw_sprite_part_ext, Real(324), Real(0), Real(0), Real(0), Real(air * 0.01 * 47),
         Real(9), Real(x), Real(y), Real(1), Real(1), Real(Colour(e.self, 144, 246, 255)), Real(0.75));
}

// The icon's stretch from its 50th step: wider and flatter until it is a line.
void IconStretch(Ev& e, double count, double& widen, double& flatten) {
    widen = 0;
    flatten = 0;
    if (!Ge(count, 50)) return;
    widen = 1 - Cos360(e.self, (count - 50) * 9);
    flatten = Sin360(e.self, (count - 50) * 9);
}
double IconWhite(Ev& e, double count) {
    return Lt(count, 50) ? 0.25 + 0.25 * Sin360(e.self, count * 45) : (count - 50) * 0.1;
}

void LineFlash(Ev& e, double counter, double x, double y) {
    double spread = 1, alpha = 1;
    if (Lt(counter, 10)) spread = 1 - Cos360(e.self, counter * 9);
    if (Ge(counter, 10)) alpha = 1 - (counter - 10) * 0.05;
    Call(e.self, e.self, fn_draw_set_alpha, Real(alpha));
    Call(e.self, e.self, fn_draw_line, Real(x - 64 - 640 * spread), Real(y), Real(x + 64 + 640 * spread),
         Real(y));
    Call(e.self, e.self, fn_draw_set_alpha, Real(1));
}

void ItemSkill(CInstance* self) {
    Ev e(self, nullptr);
    if (Gt(e[pr_itemskill00], 0)) {
        const double count = e[pr_itemskill00_count];
        double widen = 0, flatten = 0;
        IconStretch(e, count, widen, flatten);
        const double frame = std::trunc(e[pr_itemskill00] - 1), x = e[bv_x], y = e[bv_y] - 80;
        Ext(self, 389, frame, x, y, 1 + 20 * widen, 1 - flatten, 0, kWhite, 1);
        FogOn(e, kWhite);
        Ext(self, 389, frame, x, y, 1 + 20 * widen, 1 - flatten, 0, kWhite, IconWhite(e, count));
        FogOff(e);
        e[pr_item_line_x] = x;
        e[pr_item_line_y] = y;
    }
    if (Gt(e[pr_item_line], 0)) {
        Add(self, pr_item_line, 1);
        LineFlash(e, e[pr_item_line], e[pr_item_line_x], e[pr_item_line_y]);
        if (Ge(e[pr_item_line], 30)) e[pr_item_line] = 0;
    }
}

void ScapeDoll(Ev& e) {
    const double count = e[pr_scape_doll_count];
    if (!Gt(count, 0)) return;
    if (Lt(count, 60)) {
        double widen = 0, flatten = 0;
        IconStretch(e, count, widen, flatten);
        Ext(e.self, 332, 0, e[pr_scape_doll_x], e[pr_scape_doll_y], 1 + 20 * widen, 1 - flatten, 0, kWhite,
            1);
        FogOn(e, kWhite);
        if (Lt(count, 50)) {
            e[pr_scape_doll_x] = double(e[bv_x]);
            e[pr_scape_doll_y] = e[bv_y] - 80;
        }
        Ext(e.self, 332, 0, e[pr_scape_doll_x], e[pr_scape_doll_y], 1 + 20 * widen, 1 - flatten, 0, kWhite,
            IconWhite(e, count));
        FogOff(e);
        return;
    }
    LineFlash(e, count - 60, e[pr_scape_doll_x], e[pr_scape_doll_y]);
}

} // namespace player_draw

} // namespace game::player

namespace game::player::player_draw {

// Her own Draw: the gear skill's sprites at the gear, her past pictures in
// slow motion and in the time stop, the red negative disc while time stands
// still; fog is off at the end whatever was drawn.
extern "C" void vsl_Object_player_Draw_0(CInstance* self, CInstance* other) {
    Ev e(self, other);
    using namespace game::player;
    using namespace game::player::player_draw;
    vsl::CFrame frame("vsl_Object_player_Draw_0");
    if (game::player::Exists(self, obj_rotgia_weapon)) {
        const double x = e.of(obj_rotgia_weapon)[bv_x], y = e.of(obj_rotgia_weapon)[bv_y];
        const double size_ = e.of(obj_rotgia_weapon)[size];
        const double turn = e.of(obj_rotgia_weapon)[rot_dir];
        Ext(self, 93, 1, x, y, size_, size_, 90 - 90 * size_, kWhite, 1);
        Ext(self, 96, 0, x, y, size_, size_, turn, kWhite, 1);
    }
    RedTrail(e);
    TimeEchoes(e);
    TimeStopDisc(e);
    e.call(fn_gpu_set_fog, 0, kWhite, 0, 0);
}

// Above her head, over everything of the Draw pass: the up and down prompts,
// her breath under water, the item skill's and the doll's icon and line.
extern "C" void vsl_Object_player_Draw_73(CInstance* self, CInstance*) {
    Ev e(self, nullptr);
    using namespace game::player;
    using namespace game::player::player_draw;
    vsl::CFrame frame("vsl_Object_player_Draw_73");
    Prompt(e, pr_up_vision_on, 239);
    Prompt(e, pr_down_vision_on, 240);
    AirGauge(e);
    ItemSkill(self);
    ScapeDoll(e);
    e[pr_up_vision_on] = 0;
    e[pr_down_vision_on] = 0;
}

} // namespace game::player::player_draw
