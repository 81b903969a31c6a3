// The cells and helpers of the heroine's folder (see player_cells.h).
#include "game/player/player_cells.h"

#include "game/system/scripts.h"

namespace game::player {

#define KK_PLAYER_DEFINE_NUMBER(name, value) game::Var name(#name);
#define KK_PLAYER_DEFINE(name) game::Var name(#name);
KK_PLAYER_NUMBERS(KK_PLAYER_DEFINE_NUMBER, KK_PLAYER_SHARED_NUMBER)
KK_PLAYER_COMPUTED(KK_PLAYER_DEFINE, KK_PLAYER_SHARED)
#undef KK_PLAYER_DEFINE_NUMBER
#undef KK_PLAYER_DEFINE

#define KK_PLAYER_DEFAULT(name, value) {&name, value},
const RecordDefault kRecordNumbers[] = {KK_PLAYER_NUMBERS(KK_PLAYER_DEFAULT, KK_PLAYER_DEFAULT)};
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
    {button_up, button_up_count, p_button_up, p_button_up_count},
    {button_down, button_down_count, p_button_down, p_button_down_count},
    {button_right, button_right_count, p_button_right, p_button_right_count},
    {button_left, button_left_count, p_button_left, p_button_left_count},
    {button00, button00_count, p_button00, p_button00_count},
    {button01, button01_count, p_button01, p_button01_count},
    {button02, button02_count, p_button02, p_button02_count},
    {button03, button03_count, p_button03, p_button03_count},
    {button04, button04_count, p_button04, p_button04_count},
    {button05, button05_count, p_button05, p_button05_count},
    {button06, button06_count, p_button06, p_button06_count},
    {button07, button07_count, p_button07, p_button07_count},
    {button08, button08_count, p_button08, p_button08_count},
};

const HistoryCells kHistories[5] = {
    {afterarray_index, bv_sprite_index},
    {afterarray_image, bv_image_index},
    {afterarray_x, bv_x},
    {afterarray_y, bv_y},
    {afterarray_xscale, bv_image_xscale},
};

game::Var debug_no_damage("debug_no_damage"), juel03("juel03"), juel04("juel04"), juel06("juel06");
game::Var vision_yspan("vision_yspan"), ex_image_speed("ex_image_speed");
game::Var sizumikomi("sizumikomi"), player_air_on("player_air_on");
game::Var loop_audio_1511("loop_audio_1511"), loop_audio_1501("loop_audio_1501");
game::Var not_fighting("not_fighting"), app("app");

game::Builtin fn_audio_sound_pitch("audio_sound_pitch"), fn_variable_global_exists("variable_global_exists");

bool Exists(Ev& e, int32_t target) {
    return vsl::Truthy(vsl::Call(e.self, e.self, fn_instance_exists, vsl::Real(target)));
}

} // namespace game::player
