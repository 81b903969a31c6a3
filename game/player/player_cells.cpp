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
    pin_button_left("button_left"), pin_button00("button00"), pin_button01("button01"),
    pin_button02("button02"), pin_button03("button03"), pin_button04("button04"), pin_button05("button05"),
    pin_button06("button06"), pin_button07("button07"), pin_button08("button08");
game::Var pin_button_up_count("button_up_count"), pin_button_down_count("button_down_count"),
    pin_button_right_count("button_right_count"), pin_button_left_count("button_left_count"),
    pin_button00_count("button00_count"), pin_button01_count("button01_count"),
    pin_button02_count("button02_count"), pin_button03_count("button03_count"),
    pin_button04_count("button04_count"), pin_button05_count("button05_count"),
    pin_button06_count("button06_count"), pin_button07_count("button07_count"),
    pin_button08_count("button08_count");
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
    pg_attribute("attribute"), pg_exitem_A("exitem_A"), pg_experience("experience"),
    pg_slow_speed("slow_speed");

game::Var pvn_vision_yspan("vision_yspan"), pvn_ex_image_speed("ex_image_speed");
game::Var pin_systembutton_left_count("systembutton_left_count"),
    pin_systembutton_right_count("systembutton_right_count");
game::Var pob_maguma_on("maguma_on"), pob_sizumikomi("sizumikomi"), pob_player_air_on("player_air_on"),
    pob_wave_scale("wave_scale"), pob_suimen_power("suimen_power"), pob_atk_plus("atk_plus"), pob_yy("yy"),
    pob_attri_array("attri_array"), pob_not_damage_counter("not_damage_counter"), pob_enemy_hp("enemy_hp"),
    pob_damage_flash("damage_flash"), pob_dmage_shockwave("dmage_shockwave"), pob_damage_type("damage_type"),
    pob_counter_val("counter_val"), pob_counter_img("counter_img"), pob_set_dir("set_dir"),
    pob_draw_on("draw_on"), pob_display_text("display_text"), pob_color("color"),
    pob_wake_count("wake_count"), pob_out_count("out_count");
game::Var pob_loop_audio_03("loop_audio_03"), pob_loop_audio_40("loop_audio_40"),
    pob_loop_audio_1006("loop_audio_1006"), pob_loop_audio_1511("loop_audio_1511");
game::Var pg_save_temp("save_temp"), pg_hpup("hpup"), pg_music_play("music_play"), pg_exitem_B("exitem_B"),
    pg_mpup("mpup");

game::Var pvn_anim_count("anim_count"), pvn_anim_frame_con("anim_frame_con"), pvn_make_colors("make_colors"),
    pvn_outline_true("outline_true"), pvn_outline("outline"), pvn_arc_point_x("arc_point_x"),
    pvn_arc_point_y("arc_point_y");
game::Var pob_dice_E("dice_E"), pob_recovery_hp_color("recovery_hp_color"),
    pob_recovery_mp_color("recovery_mp_color"), pob_item_sirial("item_sirial"), pob_item_get("item_get"),
    pob_instant_item_get("instant_item_get"), pob_skill_press("skill_press"), pob_item_number("item_number"),
    pob_not_fighting("not_fighting"), pob_scroll_mode("scroll_mode"), pob_app("app"), pob_des("des"),
    pob_return_mode("return_mode");
game::Var pin_outpause_count("outpause_count"), pin_systembutton02("systembutton02");
game::Var pob_wake_rot_angle("wake_rot_angle"), pob_wake_interval("wake_interval"), pob_sound("sound"),
    pob_wake_speed("wake_speed"), pob_serial_number("serial_number"), pob_end_x("end_x"), pob_end_y("end_y"),
    pob_x_span("x_span"), pob_y_span("y_span"), pob_cate("cate"), pob_bigattack_mode("bigattack_mode"),
    pob_throw_mode("throw_mode"), pob_throw_image("throw_image"), pob_image_dir("image_dir"),
    pob_bow_atk("bow_atk"), pob_anim_end("anim_end");
game::Var pob_loop_audio_15("loop_audio_15"), pob_loop_audio_1501("loop_audio_1501");
game::Var pg_extra_round_D("extra_round_D"), pg_extra_round_E("extra_round_E"),
    pg_extra_equip_C("extra_equip_C"), pg_skill("skill"), pg_skill_total("skill_total"),
    pg_skilluse("skilluse");
game::Builtin pf_audio_sound_pitch("audio_sound_pitch");
game::Builtin pf_variable_global_exists("variable_global_exists"), pf_event_inherited("event_inherited");
game::Builtin pf_room_goto("room_goto");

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
