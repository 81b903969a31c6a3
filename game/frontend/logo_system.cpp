// logo_system, the two start-up logos after the boot screen: each fades in
// from black on a white screen, holds with its own animation and sound, and
// fades out again; a fresh confirm press cuts the current logo short once it
// is more than a fifth visible. After the second logo the title room
// follows. The player's master volume is applied every step meanwhile.
#include <cmath>

#include "game/frontend/frontend_cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::frontend::logo_system {

constexpr double kLogo1Sprite = 779, kLogo1SpriteChina = 780;
constexpr double kLogo2Still = 777, kLogo2Anim = 788, kLogo2SpriteChina = 778;
constexpr double kLogo1Sound = 243, kLogo2Sound = 242;

game::Var black_fade("black_fade"), black_alpha("black_alpha"), black_on("black_on"),
    loco_count("loco_count"), logo1("logo1"), logo2("logo2"), logo1_count("logo1_count"),
    logo2_count("logo2_count"), logo1_anim("logo1_anim"), logo2_anim("logo2_anim");

// Step 2: the fade of the current logo, and the start of each logo's
// animation at its point of the fade-in.
void LogoFade(Ev& e) {
    if (Eq(e[black_fade], 1)) {
        if (Lt(e[black_alpha], 100)) {
            e[black_alpha] += 1;
            e[black_on] = 1;
        }
        if (Eq(e[loco_count], 0) && Eq(e[black_alpha], 50)) e[logo1] = 1;
        if (Eq(e[loco_count], 1) && Eq(e[black_alpha], 20)) e[logo2] = 1;
    }
    if (Eq(e[black_fade], 0)) {
        if (Gt(e[black_alpha], 0)) e[black_alpha] -= 1;
        if (Le(e[black_alpha], 0) && Eq(e[black_on], 1)) {
            e[black_on] = 0;
            e[loco_count] += 1;
            e[black_fade] = 1;
        }
    }
}

// Step 5: the first logo's animation, sound and hold.
void FirstLogo(Ev& e) {
    e[logo1_count] += 1;
    if (Ge(e[logo1_count], 1) && Lt(e[logo1_anim], 74)) e[logo1_anim] += 0.5;
    if (Eq(e[logo1_count], 20)) PlaySound(e, kLogo1Sound);
    if (Eq(e[loco_count], 0) && Eq(e[logo1_count], 280)) e[black_fade] = 0;
    if (Eq(e[black_fade], 0)) e.call(fn_audio_sound_gain, kLogo1Sound, 0, 60);
}

// Step 6: the second logo's sound, animation and hold.
void SecondLogo(Ev& e) {
    e[logo2_count] += 1;
    const double count = e[logo2_count];
    if (Eq(count, 40)) PlaySound(e, kLogo2Sound);
    if (Ge(count, 60) && Le(count, 192)) e[logo2_anim] = count;
    if (Eq(e[loco_count], 1) && Eq(count, 270)) e[black_fade] = 0;
    if (Eq(e[black_fade], 0)) e.call(fn_audio_sound_gain, kLogo2Sound, 0, 60);
}

// The sequence starts black: every counter and flag at 0.
extern "C" void vsl_Object_logo_system_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    for (const game::Var* v : {&count, &black_fade, &black_alpha, &black_on, &loco_count, &logo1, &logo2,
                               &logo1_count, &logo2_count, &logo1_anim, &logo2_anim})
        e[*v] = 0;
}

// One step of the logos: fades, the title room after the second logo, the
// confirm skip, each logo's timing, and the master volume.
extern "C" void vsl_Object_logo_system_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    e[count] += 1;
    if (Eq(e[count], 20)) e[black_fade] = 1;
    e.line(2);
    LogoFade(e);
    e.line(3);
    if (Ge(e[loco_count], 2)) e.call(fn_room_goto, kTitleRoom);
    e.line(4);
    if (Exists(self, obj_input_task) && Eq(e[black_fade], 1) && Gt(e[black_alpha], 20) &&
        Eq(e.of(obj_input_task)[button05_count], 1))
        e[black_fade] = 0;
    e.line(5);
    if (Eq(e[logo1], 1)) FirstLogo(e);
    e.line(6);
    if (Eq(e[logo2], 1)) SecondLogo(e);
    e.line(7);
    e.call(fn_audio_master_gain, global[sound] * 0.01);
}

// White screen, the current logo over it, and the black of the fade on top.
extern "C" void vsl_Object_logo_system_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const bool china = Truthy(global[steam_china]);
    e.line(1);
    e.call(fn_draw_set_colour, e.call(fn_make_colour_rgb, 255, 255, 255));
    FillRect(e, -1, -1, 642, 362);
    e.line(2);
    const double loco = e[loco_count];
    if (Eq(loco, 0))
        e.call(fn_draw_sprite, china ? kLogo1SpriteChina : kLogo1Sprite, std::trunc(e[logo1_anim]), 320, 180);
    e.line(3);
    const double anim = e[logo2_anim], count = e[logo2_count];
    if (Eq(loco, 1) && Gt(anim, 0)) {
        if (china) {
            e.call(fn_draw_sprite, kLogo2SpriteChina, anim - 1, 320, 180);
        } else {
            if (Ge(count, 60)) e.call(fn_draw_sprite, kLogo2Still, 0, 320, 180);
            if (Ge(count, 60) && Le(count, 192))
                e.call(fn_draw_sprite, kLogo2Anim, std::trunc((anim - 60) / 2), 320, 180);
        }
    }
    e.line(4);
    SetAlpha(e, 1 - e[black_alpha] * 0.01);
    SetColour(e, kBlack);
    FillRect(e, -1, -1, 642, 362);
    SetColour(e, kWhite);
    SetAlpha(e, 1);
}

// The sequence adds nothing to its parent's pre-creation.
KK_EVENT_OF(logo_system, PreCreate_0, Inherited(e))

} // namespace game::frontend::logo_system
