// The cells and helpers of the heroine's folder (see player_cells.h).
#include "game/player/player_cells.h"

#include "game/system/scripts.h"

namespace game::player {

#define KK_PLAYER_DEFINE_NUMBER(name, value) game::Var pr_##name(#name);
#define KK_PLAYER_DEFINE(name) game::Var pr_##name(#name);
KK_PLAYER_NUMBERS(KK_PLAYER_DEFINE_NUMBER)
KK_PLAYER_COMPUTED(KK_PLAYER_DEFINE)
#undef KK_PLAYER_DEFINE_NUMBER
#undef KK_PLAYER_DEFINE

#define KK_PLAYER_DEFAULT(name, value) {&pr_##name, value},
const RecordDefault kRecordNumbers[] = {KK_PLAYER_NUMBERS(KK_PLAYER_DEFAULT)};
#undef KK_PLAYER_DEFAULT
const int32_t kRecordNumberCount = static_cast<int32_t>(sizeof kRecordNumbers / sizeof kRecordNumbers[0]);

game::Var button_up("button_up"), button_down("button_down"), button_right("button_right"),
    button_left("button_left"), button00("button00"), button01("button01"), button02("button02"),
    button03("button03"), button04("button04"), button05("button05"), button06("button06"),
    button07("button07"), button08("button08");
game::Var button_up_count("button_up_count"), button_down_count("button_down_count"),
    button_right_count("button_right_count"), button_left_count("button_left_count"),
    button00_count("button00_count"), button01_count("button01_count"), button02_count("button02_count"),
    button03_count("button03_count"), button04_count("button04_count"), button05_count("button05_count"),
    button06_count("button06_count"), button07_count("button07_count"), button08_count("button08_count");

const ButtonCells kButtons[kButtonCount] = {
    {button_up, button_up_count, pr_p_button_up, pr_p_button_up_count},
    {button_down, button_down_count, pr_p_button_down, pr_p_button_down_count},
    {button_right, button_right_count, pr_p_button_right, pr_p_button_right_count},
    {button_left, button_left_count, pr_p_button_left, pr_p_button_left_count},
    {button00, button00_count, pr_p_button00, pr_p_button00_count},
    {button01, button01_count, pr_p_button01, pr_p_button01_count},
    {button02, button02_count, pr_p_button02, pr_p_button02_count},
    {button03, button03_count, pr_p_button03, pr_p_button03_count},
    {button04, button04_count, pr_p_button04, pr_p_button04_count},
    {button05, button05_count, pr_p_button05, pr_p_button05_count},
    {button06, button06_count, pr_p_button06, pr_p_button06_count},
    {button07, button07_count, pr_p_button07, pr_p_button07_count},
    {button08, button08_count, pr_p_button08, pr_p_button08_count},
};

game::Var debug_no_damage("debug_no_damage"), juel03("juel03"), juel04("juel04"), juel06("juel06");

game::Var vision_yspan("vision_yspan"), ex_image_speed("ex_image_speed");

game::Var sizumikomi("sizumikomi"), player_air_on("player_air_on");
game::Var loop_audio_1511("loop_audio_1511");

game::Var not_fighting("not_fighting"), app("app");

game::Var loop_audio_1501("loop_audio_1501");

game::Builtin fn_audio_sound_pitch("audio_sound_pitch");
game::Builtin fn_variable_global_exists("variable_global_exists");

bool Solid(CInstance* self, CInstance* other, double x, double y) {
    Ev e(self, other);
    return Truthy(e.script(vsl_Script_TestCollision, x, y));
}

void PlaySound(CInstance* self, CInstance* other, double sound) {
    Ev e(self, other);
    e.call(fn_audio_play_sound, sound, 10, 0);
}

int32_t Create(CInstance* self, CInstance* other, double x, double y, double depth, int32_t object) {
    return IdOf(Call(self, other, fn_instance_create_depth, Real(x), Real(y), Real(depth), Real(object)));
}

double Sin360(CInstance* self, CInstance* other, double degrees) {
    return Num(CallScript(vsl_Script_sin360, self, other, Real(degrees)));
}

double Cos360(CInstance* self, CInstance* other, double degrees) {
    return Num(CallScript(vsl_Script_cos360, self, other, Real(degrees)));
}

void Shake(Ev& e, double strength) {
    e.script(vsl_Script_window_shake, strength);
}

void Rumble(Ev& e, double steps, double left, double right) {
    e.script(vsl_Script_xinput_pad_shake, steps, left, right);
}

} // namespace game::player
