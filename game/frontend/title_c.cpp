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

namespace fe_title {

using namespace game::scripts;
using namespace game::frontend;

constexpr double kLogoX = 320, kLogoY = 150, kLogoDepth = 150;
constexpr double kSettingDepth = -2000;
constexpr double kIntroSound = 25;
// Item colours: the chosen one and the others.
constexpr double kChosenR = 253, kChosenG = 230, kChosenB = 0;
constexpr double kOtherR = 38, kOtherG = 177, kOtherB = 110;
constexpr double kRowSpacing = 15;
constexpr int32_t kConfirmKey = 9; // entry of `key` and `keychar` of the confirm action
constexpr int32_t kConfirmButton = 5; // entry of `button`

game::Var tc_select_list("select_list"), tc_varcount("varcount"), tc_v_up("v_up"), tc_v_down("v_down"),
    tc_v_space("v_space"), tc_count("count"), tc_wakeup("wakeup"), tc_blackcount("blackcount"), tc_done("done"),
    tc_blackfade00("blackfade00"), tc_blackfade01("blackfade01"), tc_back("back"), tc_onetimebool2("onetimebool2");

bool Off(CInstance* self, const game::Var& v) {
    return Eq(N(self, v), 0);
}
bool On(CInstance* self, const game::Var& v) {
    return Eq(N(self, v), 1);
}
int32_t ItemCount(CInstance* self) {
    return game::ArrayLength(Get(self, tc_select_list));
}

// Step block 1: the choice rolls up or down and the confirm button is armed
// and taken.
void Menu(CInstance* self, CInstance* other) {
    const bool idle = Off(self, tc_done) && Off(self, tc_v_up) && Off(self, tc_v_down);
    if (Eq(Input(self, fi_button_up_count), 1) && idle) {
        PlaySound(self, other, kSoundMove);
        Put(self, tc_v_up, 1);
    }
    if (Eq(Input(self, fi_button_down_count), 1) && Off(self, tc_done) && Off(self, tc_v_up) && Off(self, tc_v_down)) {
        PlaySound(self, other, kSoundMove);
        Put(self, tc_v_down, 1);
    }
    if (Truthy(Get(self, tc_v_up))) {
        Put(self, tc_v_space, N(self, tc_v_space) - 0.1);
        if (Le(N(self, tc_v_space), -1)) {
            Put(self, tc_varcount, N(self, tc_varcount) - 1);
            Put(self, tc_v_space, 0);
            Put(self, tc_v_up, 0);
        }
    }
    if (Truthy(Get(self, tc_v_down))) {
        Put(self, tc_v_space, N(self, tc_v_space) + 0.1);
        if (Ge(N(self, tc_v_space), 1)) {
            Put(self, tc_varcount, N(self, tc_varcount) + 1);
            Put(self, tc_v_space, 0);
            Put(self, tc_v_down, 0);
        }
    }
    const double last = ItemCount(self) - 1;
    if (Lt(N(self, tc_varcount), 0)) Put(self, tc_varcount, last);
    if (Gt(N(self, tc_varcount), last)) Put(self, tc_varcount, 0);
    if (Eq(Input(self, fi_button05), 0) && Off(self, tc_onetimebool2)) Put(self, tc_onetimebool2, 1);
    if (Eq(Input(self, fi_button05), 1) && On(self, tc_onetimebool2) && Off(self, tc_done)) {
        Put(self, tc_done, 1);
        Put(self, tc_blackfade00, 1);
        PlaySound(self, other, kSoundConfirm);
    }
}

// The chosen item, carried out once the cover is full.
void HandOver(CInstance* self, CInstance* other) {
    const double item = N(self, tc_varcount);
    if (Eq(item, 0)) Call(self, other, fn_room_goto_next);
    if (Eq(item, 1)) {
        SetGlobal(fg_config, Real(1));
        Put(self, tc_blackfade01, 1);
    }
    if (Eq(item, 2)) {
        Call(self, other, fn_instance_create_depth, Real(0), Real(0), Real(kSettingDepth),
             Real(obj_game_setting_system));
        Put(self, tc_blackfade01, 1);
    }
    if (Eq(item, 3)) Call(self, other, ff_game_end);
}

// Back at the menu: the flags cleared and the sub-screens sent away.
void Reset(CInstance* self) {
    for (const game::Var* v : {&tc_back, &tc_done, &tc_blackfade00, &tc_blackfade01})
        Put(self, *v, 0);
    if (Exists(self, obj_config_system)) SetOf(obj_config_system, fo_destroy, Real(1));
    if (Exists(self, obj_game_setting_system)) SetOf(obj_game_setting_system, fo_destroy, Real(1));
    SetGlobal(fg_config, Real(0));
    SetOf(obj_input_task, fi_configcount, Real(0));
}

// Step block 2: the cover closing for the chosen item, opening over the
// sub-screen, closing again on `back`, and opening back to the menu.
void Cover(CInstance* self, CInstance* other) {
    const auto cover = [&] { return N(self, tc_blackcount); };
    if (Off(self, tc_back) && On(self, tc_done) && On(self, tc_blackfade00) && Off(self, tc_blackfade01))
        Put(self, tc_blackcount, cover() + 2);
    if (Off(self, tc_back) && On(self, tc_done) && On(self, tc_blackfade00) && On(self, tc_blackfade01) &&
        Gt(cover(), 0))
        Put(self, tc_blackcount, cover() - 5);
    if (On(self, tc_back)) Put(self, tc_blackcount, cover() + 5);
    if (Off(self, tc_blackfade00) && Off(self, tc_blackfade01) && Gt(cover(), 0))
        Put(self, tc_blackcount, cover() - 5);
    if (Off(self, tc_back) && Ge(cover(), 100)) HandOver(self, other);
    if (On(self, tc_back) && Ge(cover(), 100)) Reset(self);
}

// Step block 4: the logo, the music and the intro sound at their steps.
void Timeline(CInstance* self, CInstance* other) {
    Put(self, tc_count, N(self, tc_count) + 1);
    const double count = N(self, tc_count);
    if (Eq(count, 20))
        Call(self, other, fn_instance_create_depth, Real(kLogoX), Real(kLogoY), Real(kLogoDepth), Real(obj_title_logo));
    if (Eq(count, 70)) {
        SetGlobal(fg_music_play, Text("title"));
        SetOf(obj_audio_task, fa_not_loop, Real(1));
    }
    if (Eq(count, 80)) {
        PlaySound(self, other, kIntroSound);
        Call(self, other, ff_audio_sound_gain, Real(kIntroSound), Real(0.5), Real(0));
    }
}

// --- drawing ------------------------------------------------------------------------

double Colour(CInstance* self, CInstance* other, double r, double g, double b) {
    return Num(Call(self, other, fn_make_colour_rgb, Real(r), Real(g), Real(b)));
}

// The item `offset` places away from the chosen one, wrapped round the list.
ScriptValue Item(CInstance* self, int32_t offset) {
    const int32_t length = ItemCount(self);
    int32_t index = static_cast<int32_t>(N(self, tc_varcount)) + offset;
    if (index < 0) index += length;
    if (index > length - 1) index -= length;
    return Get(self, tc_select_list, index);
}

// Row k of the rolling menu, with its alpha from its distance to the centre.
void Row(CInstance* self, CInstance* other, int32_t k, double h, double colour) {
    const double x = N(self, bv_x), y = N(self, bv_y);
    SetColour(self, other, colour);
    SetAlpha(self, other, 1 - std::fabs(kRowSpacing * k - h) / 30);
    Call(self, other, ff_draw_text, Real(x), Real(y - 3 + kRowSpacing * k - h), Item(self, k));
}

void DrawMenu(CInstance* self, CInstance* other) {
    Call(self, other, ff_draw_set_font, GetGlobal(fg_font7));
    Call(self, other, ff_draw_set_halign, Real(1));
    const double h = N(self, tc_v_space) * kRowSpacing;
    const double chosen = Colour(self, other, kChosenR, kChosenG, kChosenB);
    const double others = Colour(self, other, kOtherR, kOtherG, kOtherB);
    const double x = N(self, bv_x), y = N(self, bv_y);
    if (Off(self, tc_v_up) && Off(self, tc_v_down)) {
        SetColour(self, other, chosen);
        Call(self, other, ff_draw_text, Real(x), Real(y - 3), Item(self, 0));
        SetColour(self, other, others);
        SetAlpha(self, other, 1 - std::fabs(kRowSpacing - h) / 30);
        Call(self, other, ff_draw_text, Real(x), Real(y - 18), Item(self, -1));
        Call(self, other, ff_draw_text, Real(x), Real(y + 12), Item(self, 1));
    } else if (Truthy(Get(self, tc_v_up))) {
        for (int32_t k : {-2, 0, 1})
            Row(self, other, k, h, others);
        Row(self, other, -1, h, chosen);
    } else {
        for (int32_t k : {-1, 0, 2})
            Row(self, other, k, h, others);
        Row(self, other, 1, h, chosen);
    }
    SetAlpha(self, other, 1);
    SetColour(self, other, kWhite);
}

// The title's own sprite and the blinking glyph of the confirm control.
void DrawConfirmGlyph(CInstance* self, CInstance* other) {
    Call(self, other, ff_draw_self);
    const double count = N(self, tc_count);
    const double g = 0.5 - 0.5 * Num(game::RunScript(vsl_Script_cos360, self, other, Real((count - 105) * 2)));
    CInstance* task = InputTask(self, other);
    if (task == nullptr) return;
    const double x = N(self, bv_x) - 13, y = N(self, bv_y) + 36;
    // The glyph helpers draw at the draw alpha, white and unscaled.
    SetAlpha(self, other, g);
    if (Lt(N(task, fi_xinput), 0)) {
        glyphs::DrawKeyGlyph(self, other, task, Get(task, fi_key, kConfirmKey), Get(task, fi_keychar, kConfirmKey), x, y);
    } else {
        glyphs::DrawPadGlyph(self, other, task, fi_pnx, Get(task, fi_extra_font), Get(task, fi_button, kConfirmButton),
                             x, y);
    }
    SetAlpha(self, other, 1);
}

} // namespace fe_title

// The menu's items and state, the cover closed, and the story flags of a
// new visit cleared.
void vsl_Object_title_c_Create_0(CInstance* self, CInstance*) {
    using namespace fe_title;
    CFrame frame("vsl_Object_title_c_Create_0");
    frame.Line(1);
    Set(self, tc_select_list,
        game::ArrayLiteral({Text("GAME START"), Text("KEY CONFIG"), Text("GAME SETTING"), Text("QUIT GAME")}));
    for (const game::Var* v : {&tc_varcount, &tc_v_up, &tc_v_down, &tc_v_space, &tc_count, &tc_done,
                               &tc_blackfade00, &tc_blackfade01, &tc_back, &tc_onetimebool2})
        Put(self, *v, 0);
    Put(self, tc_wakeup, 1);
    Put(self, tc_blackcount, 100);
    frame.Line(2);
    SetGlobal(fg_notsave, Real(0));
    SetGlobal(fg_notsave2, Real(0));
}

// One step of the title: the menu (from the 112th step), the cover and its
// hand-overs, the opening fade, and the timeline.
void vsl_Object_title_c_Step_0(CInstance* self, CInstance* other) {
    using namespace fe_title;
    CFrame frame("vsl_Object_title_c_Step_0");
    frame.Line(1);
    if (Gt(N(self, tc_count), 110)) Menu(self, other);
    frame.Line(2);
    if (Off(self, tc_wakeup)) Cover(self, other);
    frame.Line(3);
    if (On(self, tc_wakeup) && Gt(N(self, tc_blackcount), 0)) {
        Put(self, tc_blackcount, N(self, tc_blackcount) - 5);
        if (Eq(N(self, tc_blackcount), 0)) Put(self, tc_wakeup, 0);
    }
    frame.Line(4);
    Timeline(self, other);
}

// The rolling menu from step 81, then the title's sprite and the confirm
// glyph from step 106.
void vsl_Object_title_c_Draw_0(CInstance* self, CInstance* other) {
    using namespace fe_title;
    CFrame frame("vsl_Object_title_c_Draw_0");
    frame.Line(1);
    if (Gt(N(self, tc_count), 80)) DrawMenu(self, other);
    frame.Line(2);
    if (Gt(N(self, tc_count), 105)) DrawConfirmGlyph(self, other);
}

// The white flash as the menu comes up, gone by step 120.
void vsl_Object_title_c_Draw_73(CInstance* self, CInstance* other) {
    using namespace fe_title;
    CFrame frame("vsl_Object_title_c_Draw_73");
    const double count = N(self, tc_count);
    if (!Gt(count, 80)) return;
    SetColour(self, other, kWhite);
    const double alpha = 1 + (80 - count) * 0.025;
    SetAlpha(self, other, Lt(alpha, 0) ? 0 : alpha);
    FillRect(self, other, 0, 0, 640, 360);
    SetAlpha(self, other, 1);
}

// The black cover over everything, the sub-screens included.
void vsl_Object_title_c_Draw_64(CInstance* self, CInstance* other) {
    using namespace fe_title;
    CFrame frame("vsl_Object_title_c_Draw_64");
    DrawCover(self, other, N(self, tc_blackcount) / 100);
}

// The title adds nothing to its parent's pre-creation.
void vsl_Object_title_c_PreCreate_0(CInstance* self, CInstance* other) {
    using namespace fe_title;
    CFrame frame("vsl_Object_title_c_PreCreate_0");
    Inherited(self, other);
}
