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

#include "Platform/ScriptObjects/CInstance.h"
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/defeat_sequence.h"
#include "game/enemies/common/enemy_cells.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::bosses;
using game::enemies::eo_ignore_A;

namespace {

game::Var d140_item_on("item_on"), d140_item_A_x("item_A_x"), d140_item_A_y("item_A_y"), d140_item_B_x("item_B_x"),
    d140_item_B_y("item_B_y"), d140_item_A_a("item_A_a"), d140_item_B_a("item_B_a"),
    d140_item_A_count("item_A_count"), d140_item_B_count("item_B_count"), d140_item_A_line("item_A_line"),
    d140_item_B_line("item_B_line"), d140_hukkatsu_mode("hukkatsu_mode"), d140_hukkatsu_count("hukkatsu_count"),
    d140_volume_1038("volume_1038"), d140_blackfade("blackfade"), d140_goto_room("goto_room"),
    d140_mapchange_pos("mapchange_pos"), d140_music_volume("music_volume");
game::Builtin d140_draw_line("draw_line"), d140_draw_set_alpha("draw_set_alpha"), d140_gpu_set_fog("gpu_set_fog");

struct D140Item {
    const VarCell& x;
    const VarCell& y;
    const VarCell& spin;
    const VarCell& flare;
    const VarCell& line;
    double sprite;
};
const D140Item kD140A{d140_item_A_x, d140_item_A_y, d140_item_A_a, d140_item_A_count, d140_item_A_line, 390};
const D140Item kD140B{d140_item_B_x, d140_item_B_y, d140_item_B_a, d140_item_B_count, d140_item_B_line, 391};

constexpr double k140Left = 12256, k140Right = 13344, k140Floor = 2784;
constexpr double k140ItemSound = 26;
constexpr double k140Revived = 360;
constexpr double k140NextRoom = 5, k140EntryPoint = 9;
constexpr double k140White = 16777215;

double D140Num(CInstance* self, const VarCell& var) {
    return NumSelf(self, var);
}
void D140Add(CInstance* self, const VarCell& var, double by) {
    BossSetNum(self, var, D140Num(self, var) + by);
}
double D140Middle(CInstance* self) {
    return (D140Num(self, bo_x_set_left) + D140Num(self, bo_x_set_right)) / 2;
}

// The end fade, then the room change asked for on every step.
void D140EndFade(CInstance* self) {
    if (Lt(D140Num(self, ds_demo_end_count), 1)) {
        D140Add(self, ds_demo_end_count, 0.005);
        return;
    }
    BossSetOf(obj_stage_task, d140_blackfade, 1);
    BossSetOf(obj_stage_task, d140_goto_room, k140NextRoom);
    SetGlobal(d140_mapchange_pos, Real(k140EntryPoint));
    BossSetOf(obj_input_task, eo_ignore_A, 1);
    SetGlobal(d140_music_volume, Real(100));
}

// Both items at the body's place, the heroine turned to the middle.
void D140PlaceItems(CInstance* self) {
    BossSetNum(self, d140_item_A_a, 360);
    BossSetNum(self, d140_item_B_a, 400);
    BossSetNum(self, d140_item_on, 1);
    const double x = D140Num(self, bv_x), y = D140Num(self, bv_y);
    for (const D140Item* item : {&kD140A, &kD140B}) {
        BossSetNum(self, item->x, x);
        BossSetNum(self, item->y, y);
    }
    BossSetOf(obj_player, ds_player_dir, Lt(NumOf(self, obj_player, bv_x), D140Middle(self)) ? 1 : -1);
}

void D140Glide(CInstance* self, const VarCell& var, double to) {
    D140Add(self, var, (to - D140Num(self, var)) * 0.02);
}

// The spin counts down (the sound when it ends), then the flare counts up
// to 10, which starts the line. True once the spin is over.
bool D140Spin(CInstance* self, CInstance* other, const D140Item& item) {
    if (Gt(D140Num(self, item.spin), 0)) {
        D140Add(self, item.spin, -1);
        if (Le(D140Num(self, item.spin), 0)) BossSound(self, other, k140ItemSound);
        return false;
    }
    if (Lt(D140Num(self, item.flare), 10)) {
        D140Add(self, item.flare, 1);
        if (Ge(D140Num(self, item.flare), 10)) BossSetNum(self, item.line, 1);
    }
    return true;
}

// The backdrop's revival, asked for once item B's line has run; at a count
// of 360 the loop's volume falls by the overshoot and the end fade begins.
void D140RevivalWait(CInstance* self) {
    const bool lineDone = Ge(D140Num(self, d140_item_B_line), 30);
    if (!Exists(self, obj_stage03_boss_back_ob)) {
        if (lineDone) BossSetNum(self, ds_demo_end, 1);
        return;
    }
    if (lineDone) BossSetOf(obj_stage03_boss_back_ob, d140_hukkatsu_mode, 1);
    const double count = NumOf(self, obj_stage03_boss_back_ob, d140_hukkatsu_count);
    if (!Ge(count, k140Revived)) return;
    BossSetOf(obj_audio_task, d140_volume_1038, 100 - std::max(std::min(count - k140Revived, 100.0), 0.0));
    BossSetNum(self, ds_demo_end, 1);
}

void D140Items(CInstance* self, CInstance* other) {
    if (Eq(D140Num(self, d140_item_on), 0)) {
        D140PlaceItems(self);
        return;
    }
    const double c = D140Middle(self), floor = D140Num(self, bo_y_set_bottom);
    D140Glide(self, d140_item_A_x, c - 64);
    D140Glide(self, d140_item_A_y, floor - 96 - 16);
    D140Glide(self, d140_item_B_x, c + 64);
    D140Glide(self, d140_item_B_y, floor - 96 + 16);
    BossSetNum(self, bv_x, (D140Num(self, d140_item_A_x) + D140Num(self, d140_item_B_x)) / 2);
    BossSetNum(self, bo_camera_vs, 0);
    D140Spin(self, other, kD140A);
    if (D140Spin(self, other, kD140B)) D140RevivalWait(self);
}

void D140Sprite(CInstance* self, CInstance* other, const D140Item& item, double xscale, double yscale, double alpha) {
    Call(self, other, fn_draw_sprite_ext, Real(item.sprite), Real(0), Get(self, item.x), Get(self, item.y),
         Real(xscale), Real(yscale), Real(4 * D140Num(self, item.spin)), Real(k140White), Real(alpha));
}
void D140Fog(CInstance* self, CInstance* other, bool on) {
    Call(self, other, d140_gpu_set_fog, Real(on ? 1 : 0), Real(k140White), Real(0), Real(on ? 1 : 0));
}

// An item, widened and flattened by its flare under a white copy as
// opaque as the flare is far, and its line: it widens to 704 pixels a
// side by L 10 and fades out by L 30, L advancing once a drawn frame.
void D140DrawItem(CInstance* self, CInstance* other, const D140Item& item) {
    const double n = D140Num(self, item.flare);
    const double s = 1 - BossCos(self, other, 9 * n), t = BossSin(self, other, 9 * n);
    D140Sprite(self, other, item, 1 + 20 * s, 1 - t, 1);
    D140Fog(self, other, true);
    if (!Eq(n, 0)) D140Sprite(self, other, item, 1 + 20 * s, 1 - t, 0.1 * n);
    D140Fog(self, other, false);
    const double was = D140Num(self, item.line);
    if (!(Gt(was, 0) && Lt(was, 30))) return;
    const double line = was + 1;
    BossSetNum(self, item.line, line);
    const double w = Lt(line, 10) ? 1 - BossCos(self, other, 9 * line) : 1;
    const double alpha = Ge(line, 10) ? 1 - 0.05 * (line - 10) : 1;
    const double px = D140Num(self, item.x), py = D140Num(self, item.y);
    Call(self, other, d140_draw_set_alpha, Real(alpha));
    Call(self, other, d140_draw_line, Real(px - 64 - 640 * w), Real(py), Real(px + 64 + 640 * w), Real(py));
    Call(self, other, d140_draw_set_alpha, Real(1));
}

} // namespace

void vsl_Object_NSdestroy_0_140_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSdestroy_0_140_PreCreate_0");
    DefeatPreCreate(self, other);
}

// The shared start values with this arena's bounds, and the two items at
// the body's place, not yet shown.
void vsl_Object_NSdestroy_0_140_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSdestroy_0_140_Create_0");
    DefeatCreate(self, other, true);
    frame.Line(1);
    BossSetNum(self, bo_x_set_left, k140Left);
    BossSetNum(self, bo_x_set_right, k140Right);
    BossSetNum(self, bo_y_set_bottom, k140Floor);
    BossSetNum(self, d140_item_on, 0);
    const double x = D140Num(self, bv_x), y = D140Num(self, bv_y);
    for (const D140Item* item : {&kD140A, &kD140B}) {
        BossSetNum(self, item->x, x);
        BossSetNum(self, item->y, y);
        BossSetNum(self, item->spin, 0);
        BossSetNum(self, item->flare, 0);
        BossSetNum(self, item->line, 0);
    }
}

// The end fade once the revival is over; else the chain and blast, then
// the items; the message on the first step, the music fade on the 20th.
void vsl_Object_NSdestroy_0_140_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSdestroy_0_140_Step_0");
    if (DefeatHeld(self, other)) return;
    frame.Line(1);
    if (Truthy(Get(self, ds_demo_end))) {
        D140EndFade(self);
        return;
    }
    frame.Line(2);
    DefeatCount(self);
    if (Eq(D140Num(self, bo_drop), 0)) {
        if (Eq(D140Num(self, ds_interval), 0)) DefeatChainStep(self, other);
        else if (Eq(D140Num(self, ds_interval), 1)) D140Items(self, other);
    }
    frame.Line(3);
    if (Eq(D140Num(self, bo_count), 1)) {
        BossSetOf(obj_input_task, eo_ignore_A, 1);
        game::RunScript(vsl_Script_message_create, self, other, Text("#t46"));
    }
    DefeatMusicFade(self);
}

// The body until the items are placed, then the two items.
void vsl_Object_NSdestroy_0_140_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSdestroy_0_140_Draw_0");
    if (Eq(D140Num(self, d140_item_on), 0)) {
        DefeatDrawSelf(self, other);
        return;
    }
    D140DrawItem(self, other, kD140A);
    D140DrawItem(self, other, kD140B);
}

// The black end fade, 0.005 a step once the revival is over.
void vsl_Object_NSdestroy_0_140_Draw_75(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSdestroy_0_140_Draw_75");
    DefeatFadeDraw(self, other);
}
