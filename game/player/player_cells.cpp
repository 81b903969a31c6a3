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

game::Var pin_button_up("button_up"), pin_button_down("button_down"), pin_button_right("button_right"),
    pin_button_left("button_left"), pin_button00("button00"), pin_button01("button01"), pin_button02("button02"),
    pin_button03("button03"), pin_button04("button04"), pin_button05("button05"), pin_button06("button06"),
    pin_button07("button07"), pin_button08("button08");
game::Var pin_button_up_count("button_up_count"), pin_button_down_count("button_down_count"),
    pin_button_right_count("button_right_count"), pin_button_left_count("button_left_count"),
    pin_button00_count("button00_count"), pin_button01_count("button01_count"), pin_button02_count("button02_count"),
    pin_button03_count("button03_count"), pin_button04_count("button04_count"), pin_button05_count("button05_count"),
    pin_button06_count("button06_count"), pin_button07_count("button07_count"), pin_button08_count("button08_count");
game::Var pin_outpause("outpause"), pin_ignore_A("ignore_A");

const ButtonCells kButtons[kButtonCount] = {
    {pin_button_up, pin_button_up_count, pr_p_button_up, pr_p_button_up_count},
    {pin_button_down, pin_button_down_count, pr_p_button_down, pr_p_button_down_count},
    {pin_button_right, pin_button_right_count, pr_p_button_right, pr_p_button_right_count},
    {pin_button_left, pin_button_left_count, pr_p_button_left, pr_p_button_left_count},
    {pin_button00, pin_button00_count, pr_p_button00, pr_p_button00_count},
    {pin_button01, pin_button01_count, pr_p_button01, pr_p_button01_count},
    {pin_button02, pin_button02_count, pr_p_button02, pr_p_button02_count},
    {pin_button03, pin_button03_count, pr_p_button03, pr_p_button03_count},
    {pin_button04, pin_button04_count, pr_p_button04, pr_p_button04_count},
    {pin_button05, pin_button05_count, pr_p_button05, pr_p_button05_count},
    {pin_button06, pin_button06_count, pr_p_button06, pr_p_button06_count},
    {pin_button07, pin_button07_count, pr_p_button07, pr_p_button07_count},
    {pin_button08, pin_button08_count, pr_p_button08, pr_p_button08_count},
};

game::Var pvn_sprite_anim("sprite_anim"), pvn_stop("stop");
game::Var pob_count("count"), pob_player_level("player_level"), pob_xx("xx"), pob_wall_mode("wall_mode"),
    pob_dir("dir"), pob_move_speed("move_speed");
game::Var pg_debug_no_damage("debug_no_damage"), pg_hp("hp"), pg_mp("mp"), pg_ex_mode("ex_mode"),
    pg_exaction("exaction"), pg_juel03("juel03"), pg_juel04("juel04"), pg_juel06("juel06"), pg_OS("OS"),
    pg_attribute("attribute"), pg_exitem_A("exitem_A"), pg_experience("experience"), pg_slow_speed("slow_speed");

game::Builtin pf_variable_global_exists("variable_global_exists"), pf_event_inherited("event_inherited");

bool Solid(CInstance* self, CInstance* other, double x, double y) {
    return Truthy(CallScript(vsl_Script_TestCollision, self, other, Real(x), Real(y)));
}

void PlaySound(CInstance* self, CInstance* other, double sound) {
    Call(self, other, fn_audio_play_sound, Real(sound), Real(10), Real(0));
}

int32_t Create(CInstance* self, CInstance* other, double x, double y, double depth, int32_t object) {
    return IdOf(Call(self, other, fn_instance_create_depth, Real(x), Real(y), Real(depth), Real(object)));
}

} // namespace game::player
