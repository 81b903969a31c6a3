// title_c, the title screen: it comes in from black, makes the title logo,
// asks for the title music, and offers "GAME START", "KEY CONFIG", "GAME
// SETTING" and "QUIT GAME". Up and down roll the choice over ten steps; the
// held confirm button closes a black cover over 50 steps and then carries
// out the item the choice names. The key-configuration and game-setting
// screens open over the title and come back through `back`, which fades the
// cover closed, sends them away and opens the menu again.
//
// Must stay true: each hand-over runs once (the cover falls below 100 in the
// very next step), and the confirm button answers only after it has been
// seen up while the menu listens.
#include <cmath>

#include "game/frontend/frontend_cells.h"
#include "game/input/glyphs.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::frontend::title_c {

constexpr double kLogoX = 320, kLogoY = 150, kLogoDepth = 150;
constexpr double kSettingDepth = -2000;
constexpr double kIntroSound = 25;
// Item colours: the chosen one and the others.
constexpr double kChosenR = 253, kChosenG = 230, kChosenB = 0;
constexpr double kOtherR = 38, kOtherG = 177, kOtherB = 110;
constexpr double kRowSpacing = 15;
constexpr int32_t kConfirmKey = 9;    // entry of `key` and `keychar` of the confirm action
constexpr int32_t kConfirmButton = 5; // entry of `button`

game::Var select_list("select_list"), varcount("varcount"), v_up("v_up"), v_down("v_down"),
    v_space("v_space"), wakeup("wakeup"), blackcount("blackcount"), blackfade00("blackfade00"),
    blackfade01("blackfade01"), back("back"), onetimebool2("onetimebool2");

bool Off(Ev& e, const game::Var& v) {
    return Eq(e[v], 0);
}
bool On(Ev& e, const game::Var& v) {
    return Eq(e[v], 1);
}
int32_t ItemCount(Ev& e) {
    return game::ArrayLength(e[select_list]);
}

// Step block 1: the choice rolls up or down and the confirm button is armed
// and taken.
void Menu(Ev& e) {
    const bool idle = Off(e, done) && Off(e, v_up) && Off(e, v_down);
    if (Eq(e.of(obj_input_task)[button_up_count], 1) && idle) {
        PlaySound(e, kSoundMove);
        e[v_up] = 1;
    }
    if (Eq(e.of(obj_input_task)[button_down_count], 1) && Off(e, done) && Off(e, v_up) && Off(e, v_down)) {
        PlaySound(e, kSoundMove);
        e[v_down] = 1;
    }
    if (e[v_up]) {
        e[v_space] -= 0.1;
        if (Le(e[v_space], -1)) {
            e[varcount] -= 1;
            e[v_space] = 0;
            e[v_up] = 0;
        }
    }
    if (e[v_down]) {
        e[v_space] += 0.1;
        if (Ge(e[v_space], 1)) {
            e[varcount] += 1;
            e[v_space] = 0;
            e[v_down] = 0;
        }
    }
    const double last = ItemCount(e) - 1;
    if (Lt(e[varcount], 0)) e[varcount] = last;
    if (Gt(e[varcount], last)) e[varcount] = 0;
    if (Eq(e.of(obj_input_task)[button05], 0) && Off(e, onetimebool2)) e[onetimebool2] = 1;
    if (Eq(e.of(obj_input_task)[button05], 1) && On(e, onetimebool2) && Off(e, done)) {
        e[done] = 1;
        e[blackfade00] = 1;
        PlaySound(e, kSoundConfirm);
    }
}

// The chosen item, carried out once the cover is full.
void HandOver(Ev& e) {
    const double item = e[varcount];
    if (Eq(item, 0)) e.call(fn_room_goto_next);
    if (Eq(item, 1)) {
        global[config] = 1;
        e[blackfade01] = 1;
    }
    if (Eq(item, 2)) {
        e.call(fn_instance_create_depth, 0, 0, kSettingDepth, obj_game_setting_system);
        e[blackfade01] = 1;
    }
    if (Eq(item, 3)) e.call(fn_game_end);
}

// Back at the menu: the flags cleared and the sub-screens sent away.
void Reset(Ev& e) {
    for (const game::Var* v : {&back, &done, &blackfade00, &blackfade01})
        e[*v] = 0;
    if (Exists(e.self, obj_config_system)) e.of(obj_config_system)[destroy] = 1;
    if (Exists(e.self, obj_game_setting_system)) e.of(obj_game_setting_system)[destroy] = 1;
    global[config] = 0;
    e.of(obj_input_task)[configcount] = 0;
}

// Step block 2: the cover closing for the chosen item, opening over the
// sub-screen, closing again on `back`, and opening back to the menu.
void Cover(Ev& e) {
    const auto cover = [&] { return e[blackcount]; };
    if (Off(e, back) && On(e, done) && On(e, blackfade00) && Off(e, blackfade01)) e[blackcount] = cover() + 2;
    if (Off(e, back) && On(e, done) && On(e, blackfade00) && On(e, blackfade01) && Gt(cover(), 0))
        e[blackcount] = cover() - 5;
    if (On(e, back)) e[blackcount] = cover() + 5;
    if (Off(e, blackfade00) && Off(e, blackfade01) && Gt(cover(), 0)) e[blackcount] = cover() - 5;
    if (Off(e, back) && Ge(cover(), 100)) HandOver(e);
    if (On(e, back) && Ge(cover(), 100)) Reset(e);
}

// Step block 4: the logo, the music and the intro sound at their steps.
void Timeline(Ev& e) {
    e[count] += 1;
    const double now = e[count];
    if (Eq(now, 20)) e.call(fn_instance_create_depth, kLogoX, kLogoY, kLogoDepth, obj_title_logo);
    if (Eq(now, 70)) {
        global[music_play] = "title";
        e.of(obj_audio_task)[not_loop] = 1;
    }
    if (Eq(now, 80)) {
        PlaySound(e, kIntroSound);
        e.call(fn_audio_sound_gain, kIntroSound, 0.5, 0);
    }
}

// --- drawing ------------------------------------------------------------------------

// The item `offset` places away from the chosen one, wrapped round the list.
ScriptValue Item(Ev& e, int32_t offset) {
    const int32_t length = ItemCount(e);
    int32_t index = static_cast<int32_t>(e[varcount]) + offset;
    if (index < 0) index += length;
    if (index > length - 1) index -= length;
    return e[select_list][index];
}

// Row k of the rolling menu, with its alpha from its distance to the centre.
void Row(Ev& e, int32_t k, double h, double colour) {
    const double x = e[bv_x], y = e[bv_y];
    SetColour(e, colour);
    SetAlpha(e, 1 - std::fabs(kRowSpacing * k - h) / 30);
    e.call(fn_draw_text, x, y - 3 + kRowSpacing * k - h, Item(e, k));
}

void DrawMenu(Ev& e) {
    e.call(fn_draw_set_font, global[font7]);
    e.call(fn_draw_set_halign, 1);
    const double h = e[v_space] * kRowSpacing;
    const double chosen = Rgb(e, kChosenR, kChosenG, kChosenB);
    const double others = Rgb(e, kOtherR, kOtherG, kOtherB);
    const double x = e[bv_x], y = e[bv_y];
    if (Off(e, v_up) && Off(e, v_down)) {
        SetColour(e, chosen);
        e.call(fn_draw_text, x, y - 3, Item(e, 0));
        SetColour(e, others);
        SetAlpha(e, 1 - std::fabs(kRowSpacing - h) / 30);
        e.call(fn_draw_text, x, y - 18, Item(e, -1));
        e.call(fn_draw_text, x, y + 12, Item(e, 1));
    } else if (e[v_up]) {
        for (int32_t k : {-2, 0, 1})
            Row(e, k, h, others);
        Row(e, -1, h, chosen);
    } else {
        for (int32_t k : {-1, 0, 2})
            Row(e, k, h, others);
        Row(e, 1, h, chosen);
    }
    SetAlpha(e, 1);
    SetColour(e, kWhite);
}

// The title's own sprite and the blinking glyph of the confirm control.
void DrawConfirmGlyph(Ev& e) {
    e.call(fn_draw_self);
    const double now = e[count];
    const double g = 0.5 - 0.5 * Num(e.script(vsl_Script_cos360, (now - 105) * 2));
    CInstance* task = InputTask(e);
    if (task == nullptr) return;
    const double x = e[bv_x] - 13, y = e[bv_y] + 36;
    // The glyph helpers draw at the draw alpha, white and unscaled.
    SetAlpha(e, g);
    if (Lt(at(task)[xinput], 0)) {
        glyphs::DrawKeyGlyph(e.self, e.other, task, at(task)[key][kConfirmKey],
                             at(task)[keychar][kConfirmKey], x, y);
    } else {
        glyphs::DrawPadGlyph(e.self, e.other, task, pnx, at(task)[extra_font],
                             at(task)[button][kConfirmButton], x, y);
    }
    SetAlpha(e, 1);
}

// The menu's items and state, the cover closed, and the story flags of a
// new visit cleared.
extern "C" void vsl_Object_title_c_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[select_list] =
        game::ArrayLiteral({Text("GAME START"), Text("KEY CONFIG"), Text("GAME SETTING"), Text("QUIT GAME")});
    for (const game::Var* v : {&varcount, &v_up, &v_down, &v_space, &count, &done, &blackfade00, &blackfade01,
                               &back, &onetimebool2})
        e[*v] = 0;
    e[wakeup] = 1;
    e[blackcount] = 100;
    e.line(2);
    global[notsave] = 0;
    global[notsave2] = 0;
}

// One step of the title: the menu (from the 112th step), the cover and its
// hand-overs, the opening fade, and the timeline.
extern "C" void vsl_Object_title_c_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Gt(e[count], 110)) Menu(e);
    e.line(2);
    if (Off(e, wakeup)) Cover(e);
    e.line(3);
    if (On(e, wakeup) && Gt(e[blackcount], 0)) {
        e[blackcount] -= 5;
        if (Eq(e[blackcount], 0)) e[wakeup] = 0;
    }
    e.line(4);
    Timeline(e);
}

// The rolling menu from step 81, then the title's sprite and the confirm
// glyph from step 106.
extern "C" void vsl_Object_title_c_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Gt(e[count], 80)) DrawMenu(e);
    e.line(2);
    if (Gt(e[count], 105)) DrawConfirmGlyph(e);
}

// The white flash as the menu comes up, gone by step 120.
extern "C" void vsl_Object_title_c_Draw_73(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double now = e[count];
    if (!Gt(now, 80)) return;
    SetColour(e, kWhite);
    const double alpha = 1 + (80 - now) * 0.025;
    SetAlpha(e, Lt(alpha, 0) ? 0 : alpha);
    FillRect(e, 0, 0, 640, 360);
    SetAlpha(e, 1);
}

// The black cover over everything, the sub-screens included.
KK_EVENT_OF(title_c, Draw_64, DrawCover(e, e[blackcount] / 100))

// The title adds nothing to its parent's pre-creation.
KK_EVENT_OF(title_c, PreCreate_0, Inherited(e))

} // namespace game::frontend::title_c
