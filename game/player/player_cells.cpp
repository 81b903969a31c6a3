// The cells and helpers of the heroine's folder (see player_cells.h).
#include "game/player/player_cells.h"

#include "game/system/scripts.h"

namespace game::player {

// Expanding the header's lists here gives each X name its one definition, to match the extern made
// from the same entry. The value is dropped at this point and used only in kRecordNumbers:
// X(jump_speed_, 8) becomes game::Var jump_speed_("jump_speed_").
#define KK_PLAYER_DEFINE_NUMBER(name, value) game::Var name(#name);
#define KK_PLAYER_DEFINE(name) game::Var name(#name);
// S entries expand to nothing, so those names stay the script library's cells.
KK_PLAYER_NUMBERS(KK_PLAYER_DEFINE_NUMBER, KK_PLAYER_SHARED_NUMBER)
KK_PLAYER_COMPUTED(KK_PLAYER_DEFINE, KK_PLAYER_SHARED)
#undef KK_PLAYER_DEFINE_NUMBER
#undef KK_PLAYER_DEFINE

#define KK_PLAYER_DEFAULT(name, value) {&name, value},
const RecordDefault kRecordNumbers[] = {KK_PLAYER_NUMBERS(KK_PLAYER_DEFAULT, KK_PLAYER_DEFAULT)};
#undef KK_PLAYER_DEFAULT
// Counted here because the header declares the array without a bound; Record loops up to it.
const int32_t kRecordNumberCount = static_cast<int32_t>(sizeof kRecordNumbers / sizeof kRecordNumbers[0]);

// The input manager's thirteen buttons by the tail of their names, in her
// view's order: its held flag and counter, and her copies of them.
#define KK_PLAYER_BUTTONS(X)                                                                                 \
    X(_up) X(_down) X(_right) X(_left) X(00) X(01) X(02) X(03) X(04) X(05) X(06) X(07) X(08)
// The tail is only pasted or turned into text, so 08 never has to be a valid octal number: X(08)
// gives button08 and button08_count.
#define KK_PLAYER_BUTTON_CELLS(tail)                                                                         \
    game::Var button##tail("button" #tail), button##tail##_count("button" #tail "_count");
KK_PLAYER_BUTTONS(KK_PLAYER_BUTTON_CELLS)
#undef KK_PLAYER_BUTTON_CELLS
#define KK_PLAYER_BUTTON_ROW(tail)                                                                           \
    {button##tail, button##tail##_count, p_button##tail, p_button##tail##_count},
const ButtonCells kButtons[kButtonCount] = {KK_PLAYER_BUTTONS(KK_PLAYER_BUTTON_ROW)};
#undef KK_PLAYER_BUTTON_ROW
#undef KK_PLAYER_BUTTONS

// HistoryEntry reads one index from all five arrays, so they must keep equal lengths.
const HistoryCells kHistories[5] = {
    {afterarray_index, bv_sprite_index},
    {afterarray_image, bv_image_index},
    {afterarray_x, bv_x},
    {afterarray_y, bv_y},
    {afterarray_xscale, bv_image_xscale},
};

game::Var debug_no_damage("debug_no_damage"), juel03("juel03"), juel04("juel04"), juel06("juel06"),
    vision_yspan("vision_yspan"), ex_image_speed("ex_image_speed"), sizumikomi("sizumikomi"),
    player_air_on("player_air_on"), loop_audio_1511("loop_audio_1511"), loop_audio_1501("loop_audio_1501"),
    not_fighting("not_fighting"), app("app");

game::Builtin fn_audio_sound_pitch("audio_sound_pitch"), fn_variable_global_exists("variable_global_exists");

// The target is an object index; Draw checks it before reading the gear's position.
bool Exists(Ev& e, int32_t target) {
    return vsl::Truthy(e.call(fn_instance_exists, target));
}

} // namespace game::player
