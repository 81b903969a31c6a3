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

namespace fe_tobecontinued {

using namespace game::scripts;
using namespace game::frontend;

constexpr double kPicture = 789;
constexpr double kWaveSprite = 315;
constexpr double kWaveX = 80, kWaveY = 128;
constexpr double kTitleRoom = 2;
// The music manager's request to fade the music out quickly and stop it.
constexpr const char* kMusicQuickFade = "4";

game::Var tb_count("count"), tb_green_alpha("green_alpha"), tb_b_alpha("b_alpha"), tb_tobe_end("tobe_end"),
    tb_sprite_anim("sprite_anim");

// Step 4: the music and the waving picture.
void MusicAndWave(CInstance* self, CInstance* other) {
    SetGlobal(fg_music_play, Text("gameover"));
    SetOf(obj_audio_task, fa_not_loop, Real(1));
    if (Exists(self, obj_raster_effect)) return;
    const int32_t wave = IdOf(Call(self, other, fn_instance_create_depth, Real(kWaveX), Real(kWaveY),
                                   Real(N(self, bv_depth) - 100), Real(obj_raster_effect)));
    SetOf(wave, tb_sprite_anim, Real(kWaveSprite));
    SetOf(wave, bv_sprite_index, Real(kWaveSprite));
    Put(self, tb_green_alpha, 0.01);
}

} // namespace fe_tobecontinued

// The screen starts at step 0, nothing shown, not hurried.
void vsl_Object_tobecontinued_ob_Create_0(CInstance* self, CInstance*) {
    using namespace fe_tobecontinued;
    CFrame frame("vsl_Object_tobecontinued_ob_Create_0");
    for (const game::Var* v : {&tb_count, &tb_green_alpha, &tb_b_alpha, &tb_tobe_end})
        Put(self, *v, 0);
}

// The clock (held by an open message), the picture's fade-in, the message,
// the music and the wave, the hurry on confirm, the cover and the way back
// to the title.
void vsl_Object_tobecontinued_ob_Step_0(CInstance* self, CInstance* other) {
    using namespace fe_tobecontinued;
    CFrame frame("vsl_Object_tobecontinued_ob_Step_0");
    frame.Line(1);
    if (!Exists(self, obj_textbox)) Put(self, tb_count, N(self, tb_count) + 1);
    frame.Line(2);
    if (Gt(N(self, tb_green_alpha), 0) && Lt(N(self, tb_green_alpha), 1))
        Put(self, tb_green_alpha, N(self, tb_green_alpha) + 0.01);
    frame.Line(3);
    if (Eq(N(self, tb_count), 60)) game::RunScript(vsl_Script_message_create, self, other, Text("#s0b"));
    frame.Line(4);
    if (Eq(N(self, tb_count), 70)) MusicAndWave(self, other);
    frame.Line(5);
    if (Ge(N(self, tb_count), 120) && Eq(Input(self, fi_systembutton05_count), 1)) {
        Put(self, tb_tobe_end, 1);
        if (Lt(N(self, tb_count), 500)) Put(self, tb_count, 500);
    }
    frame.Line(6);
    const bool hurried = Truthy(Get(self, tb_tobe_end));
    if (hurried) Put(self, tb_count, N(self, tb_count) + 3);
    frame.Line(7);
    if (Ge(N(self, tb_count), 500) && Lt(N(self, tb_b_alpha), 1))
        Put(self, tb_b_alpha, N(self, tb_b_alpha) + (hurried ? 0.02 : 0.005));
    frame.Line(8);
    if (Ge(N(self, tb_count), 700)) {
        SetGlobal(fg_music_play, Text(kMusicQuickFade));
        Call(self, other, ff_room_goto, Real(kTitleRoom));
    }
}

// The picture at the room's corner while it shows.
void vsl_Object_tobecontinued_ob_Draw_0(CInstance* self, CInstance* other) {
    using namespace fe_tobecontinued;
    CFrame frame("vsl_Object_tobecontinued_ob_Draw_0");
    const double alpha = N(self, tb_green_alpha);
    if (Gt(alpha, 0))
        Call(self, other, fn_draw_sprite_ext, Real(kPicture), Real(0), Real(0), Real(0), Real(1), Real(1), Real(0),
             Real(kWhite), Real(alpha));
}

// The black cover over the room, the message and the wave.
void vsl_Object_tobecontinued_ob_Draw_75(CInstance* self, CInstance* other) {
    using namespace fe_tobecontinued;
    CFrame frame("vsl_Object_tobecontinued_ob_Draw_75");
    const double alpha = N(self, tb_b_alpha);
    if (!Gt(alpha, 0)) return;
    SetColour(self, other, kBlack);
    SetAlpha(self, other, alpha);
    FillRect(self, other, -1, -1, 640, 360);
    SetAlpha(self, other, 1);
    SetColour(self, other, kWhite);
}

// The screen adds nothing to its parent's pre-creation.
void vsl_Object_tobecontinued_ob_PreCreate_0(CInstance* self, CInstance* other) {
    using namespace fe_tobecontinued;
    CFrame frame("vsl_Object_tobecontinued_ob_PreCreate_0");
    Inherited(self, other);
}
