// NSdestroy_0_140, the defeat of stage 3's boss 140. It opens with the
// message "#t46" and the heroine's input blocked, runs the shared explosion
// chain and final blast (common/defeat_sequence.h), and then shows no body
// but two items of its own drawing (sprites 390 and 391, no pick-up
// objects): they glide to rest either side of the arena's middle, 112 and
// 80 pixels above the floor, spinning down from 360 and 400 steps; each
// then flares white, flattens into a streak and is gone behind a widening
// line of light drawn for 29 frames. Once item B's line has run, the arena
// backdrop (`stage03_boss_back_ob`) is asked for its revival every step;
// when its revival count reaches 360 the screen fades to black over 200
// steps and the stage task is asked, every step until the room changes,
// for room 5 at entry point 9. The sequence never removes itself.
//
// Without a backdrop at that wait nothing would ever end it and the input
// would stay blocked for good, so the fade and the room change then follow
// at once.
#include <algorithm>

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/defeat_sequence.h"

using namespace vsl;

namespace game::bosses::NSdestroy_0_140 {

game::Var item_on("item_on"), item_A_x("item_A_x"), item_A_y("item_A_y"), item_B_x("item_B_x"),
    item_B_y("item_B_y"), item_A_a("item_A_a"), item_B_a("item_B_a"), item_A_count("item_A_count"),
    item_B_count("item_B_count"), item_A_line("item_A_line"), item_B_line("item_B_line"),
    hukkatsu_mode("hukkatsu_mode"), hukkatsu_count("hukkatsu_count"), volume_1038("volume_1038"),
    blackfade("blackfade"), goto_room("goto_room"), mapchange_pos("mapchange_pos"),
    music_volume("music_volume");

struct Item {
    const VarCell& x;
    const VarCell& y;
    const VarCell& spin;
    const VarCell& flare;
    const VarCell& line;
    double sprite;
};
const Item kItemA{item_A_x, item_A_y, item_A_a, item_A_count, item_A_line, 390};
const Item kItemB{item_B_x, item_B_y, item_B_a, item_B_count, item_B_line, 391};

constexpr double kLeft = 12256, kRight = 13344, kFloor = 2784;
constexpr double kItemSound = 26;
constexpr double kRevived = 360;
constexpr double kNextRoom = 5, kEntryPoint = 9;
constexpr double kWhite = 16777215;

double Middle(Ev& e) {
    return (e[x_set_left] + e[x_set_right]) / 2;
}

// The end fade, then the room change asked for on every step.
void EndFade(Ev& e) {
    if (Lt(e[demo_end_count], 1)) {
        e[demo_end_count] += 0.005;
        return;
    }
    e.of(obj_stage_task)[blackfade] = 1;
    e.of(obj_stage_task)[goto_room] = kNextRoom;
    global[mapchange_pos] = kEntryPoint;
    e.of(obj_input_task)[ignore_A] = 1;
    global[music_volume] = 100;
}

// Both items at the body's place, the heroine turned to the middle.
void PlaceItems(Ev& e) {
    e[item_A_a] = 360;
    e[item_B_a] = 400;
    e[item_on] = 1;
    const double x = e[bv_x], y = e[bv_y];
    for (const Item* item : {&kItemA, &kItemB}) {
        e[item->x] = x;
        e[item->y] = y;
    }
    e.of(obj_player)[player_dir] = Lt(e.of(obj_player)[bv_x], Middle(e)) ? 1 : -1;
}

void Glide(Ev& e, const VarCell& var, double to) {
    e[var] += (to - e[var]) * 0.02;
}

// The spin counts down (the sound when it ends), then the flare counts up
// to 10, which starts the line. True once the spin is over.
bool Spin(Ev& e, const Item& item) {
    if (Gt(e[item.spin], 0)) {
        e[item.spin] += -1;
        if (Le(e[item.spin], 0)) PlaySound(e, kItemSound);
        return false;
    }
    if (Lt(e[item.flare], 10)) {
        e[item.flare] += 1;
        if (Ge(e[item.flare], 10)) e[item.line] = 1;
    }
    return true;
}

// The backdrop's revival, asked for once item B's line has run; at a count
// of 360 the loop's volume falls by the overshoot and the end fade begins.
void RevivalWait(Ev& e) {
    const bool lineDone = Ge(e[item_B_line], 30);
    if (!Exists(e.self, obj_stage03_boss_back_ob)) {
        if (lineDone) e[demo_end] = 1;
        return;
    }
    if (lineDone) e.of(obj_stage03_boss_back_ob)[hukkatsu_mode] = 1;
    const double revival = e.of(obj_stage03_boss_back_ob)[hukkatsu_count];
    if (!Ge(revival, kRevived)) return;
    e.of(obj_audio_task)[volume_1038] = 100 - std::max(std::min(revival - kRevived, 100.0), 0.0);
    e[demo_end] = 1;
}

void Items(Ev& e) {
    if (Eq(e[item_on], 0)) {
        PlaceItems(e);
        return;
    }
    const double c = Middle(e), floor = e[y_set_bottom];
    Glide(e, item_A_x, c - 64);
    Glide(e, item_A_y, floor - 96 - 16);
    Glide(e, item_B_x, c + 64);
    Glide(e, item_B_y, floor - 96 + 16);
    e[bv_x] = (e[item_A_x] + e[item_B_x]) / 2;
    e[camera_vs] = 0;
    Spin(e, kItemA);
    if (Spin(e, kItemB)) RevivalWait(e);
}

void Sprite(Ev& e, const Item& item, double xscale, double yscale, double alpha) {
    e.call(fn_draw_sprite_ext, item.sprite, 0, e[item.x], e[item.y], xscale, yscale, 4 * e[item.spin], kWhite,
           alpha);
}
void Fog(Ev& e, bool on) {
    e.call(fn_gpu_set_fog, on ? 1 : 0, kWhite, 0, on ? 1 : 0);
}

// An item, widened and flattened by its flare under a white copy as
// opaque as the flare is far, and its line: it widens to 704 pixels a
// side by L 10 and fades out by L 30, L advancing once a drawn frame.
void DrawItem(Ev& e, const Item& item) {
    const double n = e[item.flare];
    const double s = 1 - cos360(e, 9 * n), t = sin360(e, 9 * n);
    Sprite(e, item, 1 + 20 * s, 1 - t, 1);
    Fog(e, true);
    if (!Eq(n, 0)) Sprite(e, item, 1 + 20 * s, 1 - t, 0.1 * n);
    Fog(e, false);
    const double was = e[item.line];
    if (!(Gt(was, 0) && Lt(was, 30))) return;
    const double line = was + 1;
    e[item.line] = line;
    const double w = Lt(line, 10) ? 1 - cos360(e, 9 * line) : 1;
    const double alpha = Ge(line, 10) ? 1 - 0.05 * (line - 10) : 1;
    const double px = e[item.x], py = e[item.y];
    e.call(fn_draw_set_alpha, alpha);
    e.call(fn_draw_line, px - 64 - 640 * w, py, px + 64 + 640 * w, py);
    e.call(fn_draw_set_alpha, 1);
}

// Only the inherited event.
KK_EVENT_OF(NSdestroy_0_140, PreCreate_0, EnemyPreCreate(e))

// The shared start values with this arena's bounds, and the two items at
// the body's place, not yet shown.
extern "C" void vsl_Object_NSdestroy_0_140_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    DefeatCreate(e, true);
    e.line(1);
    BossArena(e, kLeft, kRight, kFloor);
    e[item_on] = 0;
    const double x = e[bv_x], y = e[bv_y];
    for (const Item* item : {&kItemA, &kItemB}) {
        e[item->x] = x;
        e[item->y] = y;
        e[item->spin] = 0;
        e[item->flare] = 0;
        e[item->line] = 0;
    }
}

// The end fade once the revival is over; else the chain and blast, then
// the items; the message on the first step, the music fade on the 20th.
extern "C" void vsl_Object_NSdestroy_0_140_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (DefeatHeld(e)) return;
    e.line(1);
    if (e[demo_end]) {
        EndFade(e);
        return;
    }
    e.line(2);
    DefeatCount(e);
    if (Eq(e[drop], 0)) {
        if (Eq(e[interval], 0))
            DefeatChainStep(e);
        else if (Eq(e[interval], 1))
            Items(e);
    }
    e.line(3);
    if (Eq(e[count], 1)) {
        e.of(obj_input_task)[ignore_A] = 1;
        e.script(vsl_Script_message_create, "#t46");
    }
    DefeatMusicFade(e);
}

// The body until the items are placed, then the two items.
extern "C" void vsl_Object_NSdestroy_0_140_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Eq(e[item_on], 0)) {
        e.call(fn_draw_self);
        return;
    }
    DrawItem(e, kItemA);
    DrawItem(e, kItemB);
}

// The black end fade, 0.005 a step once the revival is over.
KK_EVENT_OF(NSdestroy_0_140, Draw_75, DefeatFadeDraw(e))

} // namespace game::bosses::NSdestroy_0_140
