// The cells of the items folder (see item_cells.h).
#include "game/items/item_cells.h"

namespace game::items {

game::Var it_item_number("item_number"), it_verticalp("verticalp"), it_particle_count("particle_count"),
    it_out_erase("out_erase"), it_collision_Tiles("collision_Tiles");
game::Var it_x_velo("x_velo"), it_gravity_C("gravity_C"), it_drop_end("drop_end"), it_rot_angle("rot_angle"),
    it_rot_speed("rot_speed"), it_rot_dir("rot_dir"), it_test_count("test_count");
game::Var it_count("count"), it_key_on("key_on"), it_start_x("start_x"), it_start_y("start_y"),
    it_alpha("alpha"), it_afterarray_x("afterarray_x"), it_afterarray_y("afterarray_y"), it_anim("anim"),
    it_yugami_array("yugami_array"), it_yugami_array_x("yugami_array_x"), it_yugami_array_r("yugami_array_r"),
    it_yugami_interval("yugami_interval"), it_yugami_count("yugami_count"), it_yugami_create("yugami_create"),
    it_yugami_alpha("yugami_alpha");

game::Var it_master_ob("master_ob"), it_end_x("end_x"), it_end_y("end_y"), it_huwahuwa_round("huwahuwa_round"),
    it_serial_number("serial_number"), it_rot("rot"), it_set_span("set_span"), it_second_span("second_span"),
    it_alpha_span("alpha_span");

game::Var it_wake_count("wake_count"), it_scale("scale"), it_bool00("bool00"), it_end_anim("end_anim"),
    it_end_count("end_count"), it_text_create("text_create");

game::Var it_is_coin("is_coin"), it_is_dice("is_dice"), it_is_color("is_color"), it_dir("dir"),
    it_move_speed("move_speed"), it_second_speed("second_speed"), it_homing("homing"), it_dis_x("dis_x"),
    it_dis_y("dis_y"), it_x_array("x_array"), it_y_array("y_array");

game::Var it_x_span("x_span"), it_y_span("y_span"), it_life("life"), it_cate("cate"), it_ex_color("ex_color");

game::Var ito_xx("xx"), ito_yy("yy"), ito_flash_effect("flash_effect"), ito_recovery_mp_color("recovery_mp_color"),
    ito_equip_B_done("equip_B_done"), ito_equip_C_done("equip_C_done"), ito_make_colors("make_colors"),
    ito_outline_true("outline_true"), ito_outline("outline"), ito_exit_mode("exit_mode"),
    ito_loop_audio_28("loop_audio_28");
game::Var ito_extra_array_B("extra_array_B"), ito_extra_array_C("extra_array_C"),
    ito_sword_list_txt("sword_list_txt"), ito_bow_list_txt("bow_list_txt"), ito_extra_equip_B("extra_equip_B"),
    ito_extra_equip_C("extra_equip_C"), ito_gold("gold"), ito_extra_round_D("extra_round_D"),
    ito_extra_round_E("extra_round_E"), ito_attribute("attribute"), ito_exaction("exaction"), ito_hp("hp"),
    ito_hpup("hpup"), ito_mp("mp"), ito_mpup("mpup");

game::Builtin itf_string_char_at("string_char_at"), itf_point_distance("point_distance"),
    itf_draw_line_width_color("draw_line_width_color"), itf_floor("floor");

} // namespace game::items
