// tobecontinued_ob, the "to be continued" screen that closes a play-through
// stopped after a boss: the story message "#s0b" at step 60, the game-over
// music once and the waving picture at step 70, the picture fading in, and
// from step 500 a black cover that is full at step 700, when the title room
// follows. From step 120 a fresh confirm press hurries it: the clock jumps
// to 500 and runs four times as fast, the cover four times as fast too.
#include "game/frontend/frontend_cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::frontend::tobecontinued_ob {

constexpr double kWaveSprite = 315;
constexpr double kWaveX = 80, kWaveY = 128;
// The music manager's request to fade the music out quickly and stop it.
constexpr const char* kMusicQuickFade = "4";

game::Var b_alpha("b_alpha"), tobe_end("tobe_end"), sprite_anim("sprite_anim");

// Step 4: the music and the waving picture.
void MusicAndWave(Ev& e) {
    global[music_play] = "gameover";
    e.of(obj_audio_task)[not_loop] = 1;
    if (Exists(e.self, obj_raster_effect)) return;
    const int32_t wave = e.create(kWaveX, kWaveY, e[bv_depth] - 100, obj_raster_effect);
    e.of(wave)[sprite_anim] = kWaveSprite;
    e.of(wave)[bv_sprite_index] = kWaveSprite;
    e[green_alpha] = 0.01;
}

// The screen starts at step 0, nothing shown, not hurried.
extern "C" void vsl_Object_tobecontinued_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    for (const game::Var* v : {&count, &green_alpha, &b_alpha, &tobe_end})
        e[*v] = 0;
}

// The clock (held by an open message), the picture's fade-in, the message,
// the music and the wave, the hurry on confirm, the cover and the way back
// to the title.
extern "C" void vsl_Object_tobecontinued_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (!Exists(self, obj_textbox)) e[count] += 1;
    e.line(2);
    if (Gt(e[green_alpha], 0) && Lt(e[green_alpha], 1)) e[green_alpha] += 0.01;
    e.line(3);
    if (Eq(e[count], 60)) e.script(vsl_Script_message_create, "#s0b");
    e.line(4);
    if (Eq(e[count], 70)) MusicAndWave(e);
    e.line(5);
    if (Ge(e[count], 120) && Eq(e.of(obj_input_task)[systembutton05_count], 1)) {
        e[tobe_end] = 1;
        if (Lt(e[count], 500)) e[count] = 500;
    }
    e.line(6);
    const bool hurried = Truthy(e[tobe_end]);
    if (hurried) e[count] += 3;
    e.line(7);
    if (Ge(e[count], 500) && Lt(e[b_alpha], 1)) e[b_alpha] += (hurried ? 0.02 : 0.005);
    e.line(8);
    if (Ge(e[count], 700)) {
        global[music_play] = Text(kMusicQuickFade);
        e.call(fn_room_goto, kTitleRoom);
    }
}

// The picture at the room's corner while it shows.
KK_EVENT_OF(tobecontinued_ob, Draw_0, DrawOpeningPicture(e))

// The black cover over the room, the message and the wave.
extern "C" void vsl_Object_tobecontinued_ob_Draw_75(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double alpha = e[b_alpha];
    if (!Gt(alpha, 0)) return;
    SetColour(e, kBlack);
    SetAlpha(e, alpha);
    FillRect(e, -1, -1, 640, 360);
    SetAlpha(e, 1);
    SetColour(e, kWhite);
}

// The screen adds nothing to its parent's pre-creation.
KK_EVENT_OF(tobecontinued_ob, PreCreate_0, Inherited(e))

} // namespace game::frontend::tobecontinued_ob
