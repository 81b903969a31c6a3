// logo_system, the two start-up logos after the boot screen: each fades in
// from black on a white screen, holds with its own animation and sound, and
// fades out again; a fresh confirm press cuts the current logo short once it
// is more than a fifth visible. After the second logo the title room
// follows. The player's master volume is applied every step meanwhile.
#include <cmath>

#include "game/frontend/frontend_cells.h"
#include "game/system/object_index.h"

using namespace vsl;

namespace fe_logo {

using namespace game::scripts;
using namespace game::frontend;

constexpr double kLogo1Sprite = 779, kLogo1SpriteChina = 780;
constexpr double kLogo2Still = 777, kLogo2Anim = 788, kLogo2SpriteChina = 778;
constexpr double kLogo1Sound = 243, kLogo2Sound = 242;
constexpr double kTitleRoom = 2;

game::Var ls_count("count"), ls_black_fade("black_fade"), ls_black_alpha("black_alpha"), ls_black_on("black_on"),
    ls_loco_count("loco_count"), ls_logo1("logo1"), ls_logo2("logo2"), ls_logo1_count("logo1_count"),
    ls_logo2_count("logo2_count"), ls_logo1_anim("logo1_anim"), ls_logo2_anim("logo2_anim");

// Step 2: the fade of the current logo, and the start of each logo's
// animation at its point of the fade-in.
void LogoFade(CInstance* self) {
    if (Eq(N(self, ls_black_fade), 1)) {
        if (Lt(N(self, ls_black_alpha), 100)) {
            Put(self, ls_black_alpha, N(self, ls_black_alpha) + 1);
            Put(self, ls_black_on, 1);
        }
        if (Eq(N(self, ls_loco_count), 0) && Eq(N(self, ls_black_alpha), 50)) Put(self, ls_logo1, 1);
        if (Eq(N(self, ls_loco_count), 1) && Eq(N(self, ls_black_alpha), 20)) Put(self, ls_logo2, 1);
    }
    if (Eq(N(self, ls_black_fade), 0)) {
        if (Gt(N(self, ls_black_alpha), 0)) Put(self, ls_black_alpha, N(self, ls_black_alpha) - 1);
        if (Le(N(self, ls_black_alpha), 0) && Eq(N(self, ls_black_on), 1)) {
            Put(self, ls_black_on, 0);
            Put(self, ls_loco_count, N(self, ls_loco_count) + 1);
            Put(self, ls_black_fade, 1);
        }
    }
}

// Step 5: the first logo's animation, sound and hold.
void FirstLogo(CInstance* self, CInstance* other) {
    Put(self, ls_logo1_count, N(self, ls_logo1_count) + 1);
    if (Ge(N(self, ls_logo1_count), 1) && Lt(N(self, ls_logo1_anim), 74))
        Put(self, ls_logo1_anim, N(self, ls_logo1_anim) + 0.5);
    if (Eq(N(self, ls_logo1_count), 20)) PlaySound(self, other, kLogo1Sound);
    if (Eq(N(self, ls_loco_count), 0) && Eq(N(self, ls_logo1_count), 280)) Put(self, ls_black_fade, 0);
    if (Eq(N(self, ls_black_fade), 0)) Call(self, other, ff_audio_sound_gain, Real(kLogo1Sound), Real(0), Real(60));
}

// Step 6: the second logo's sound, animation and hold.
void SecondLogo(CInstance* self, CInstance* other) {
    Put(self, ls_logo2_count, N(self, ls_logo2_count) + 1);
    const double count = N(self, ls_logo2_count);
    if (Eq(count, 40)) PlaySound(self, other, kLogo2Sound);
    if (Ge(count, 60) && Le(count, 192)) Put(self, ls_logo2_anim, count);
    if (Eq(N(self, ls_loco_count), 1) && Eq(count, 270)) Put(self, ls_black_fade, 0);
    if (Eq(N(self, ls_black_fade), 0)) Call(self, other, ff_audio_sound_gain, Real(kLogo2Sound), Real(0), Real(60));
}

} // namespace fe_logo

// The sequence starts black: every counter and flag at 0.
void vsl_Object_logo_system_Create_0(CInstance* self, CInstance*) {
    using namespace fe_logo;
    CFrame frame("vsl_Object_logo_system_Create_0");
    for (const game::Var* v : {&ls_count, &ls_black_fade, &ls_black_alpha, &ls_black_on, &ls_loco_count, &ls_logo1,
                               &ls_logo2, &ls_logo1_count, &ls_logo2_count, &ls_logo1_anim, &ls_logo2_anim})
        Put(self, *v, 0);
}

// One step of the logos: fades, the title room after the second logo, the
// confirm skip, each logo's timing, and the master volume.
void vsl_Object_logo_system_Step_0(CInstance* self, CInstance* other) {
    using namespace fe_logo;
    CFrame frame("vsl_Object_logo_system_Step_0");
    frame.Line(1);
    Put(self, ls_count, N(self, ls_count) + 1);
    if (Eq(N(self, ls_count), 20)) Put(self, ls_black_fade, 1);
    frame.Line(2);
    LogoFade(self);
    frame.Line(3);
    if (Ge(N(self, ls_loco_count), 2)) Call(self, other, ff_room_goto, Real(kTitleRoom));
    frame.Line(4);
    if (Exists(self, obj_input_task) && Eq(N(self, ls_black_fade), 1) && Gt(N(self, ls_black_alpha), 20) &&
        Eq(Input(self, fi_button05_count), 1))
        Put(self, ls_black_fade, 0);
    frame.Line(5);
    if (Eq(N(self, ls_logo1), 1)) FirstLogo(self, other);
    frame.Line(6);
    if (Eq(N(self, ls_logo2), 1)) SecondLogo(self, other);
    frame.Line(7);
    Call(self, other, ff_audio_master_gain, Real(NumGlobal(fg_sound) * 0.01));
}

// White screen, the current logo over it, and the black of the fade on top.
void vsl_Object_logo_system_Draw_0(CInstance* self, CInstance* other) {
    using namespace fe_logo;
    CFrame frame("vsl_Object_logo_system_Draw_0");
    const bool china = Truthy(GetGlobal(fg_steam_china));
    frame.Line(1);
    Call(self, other, ff_draw_set_colour, Call(self, other, fn_make_colour_rgb, Real(255), Real(255), Real(255)));
    FillRect(self, other, -1, -1, 642, 362);
    frame.Line(2);
    const double loco = N(self, ls_loco_count);
    if (Eq(loco, 0))
        Call(self, other, fn_draw_sprite, Real(china ? kLogo1SpriteChina : kLogo1Sprite),
             Real(std::trunc(N(self, ls_logo1_anim))), Real(320), Real(180));
    frame.Line(3);
    const double anim = N(self, ls_logo2_anim), count = N(self, ls_logo2_count);
    if (Eq(loco, 1) && Gt(anim, 0)) {
        if (china) {
            Call(self, other, fn_draw_sprite, Real(kLogo2SpriteChina), Real(anim - 1), Real(320), Real(180));
        } else {
            if (Ge(count, 60)) Call(self, other, fn_draw_sprite, Real(kLogo2Still), Real(0), Real(320), Real(180));
            if (Ge(count, 60) && Le(count, 192))
                Call(self, other, fn_draw_sprite, Real(kLogo2Anim), Real(std::trunc((anim - 60) / 2)), Real(320),
                     Real(180));
        }
    }
    frame.Line(4);
    SetAlpha(self, other, 1 - N(self, ls_black_alpha) * 0.01);
    SetColour(self, other, kBlack);
    FillRect(self, other, -1, -1, 642, 362);
    SetColour(self, other, kWhite);
    SetAlpha(self, other, 1);
}

// The sequence adds nothing to its parent's pre-creation.
void vsl_Object_logo_system_PreCreate_0(CInstance* self, CInstance* other) {
    using namespace fe_logo;
    CFrame frame("vsl_Object_logo_system_PreCreate_0");
    Inherited(self, other);
}
