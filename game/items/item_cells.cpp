// The cells of the items folder (see item_cells.h).
#include "game/items/item_cells.h"

namespace game::items {

// Each cell is built from the exact name the game uses and holds no value itself:
// `e[particle_count]` reaches the calling instance's own variable, so several items can share one
// cell.
game::Var verticalp("verticalp"), particle_count("particle_count"), out_erase("out_erase"),
    drop_end("drop_end"), rot_speed("rot_speed"), test_count("test_count"), key_on("key_on");

game::Var set_span("set_span"), second_span("second_span"), alpha_span("alpha_span");

game::Var bool00("bool00"), end_anim("end_anim"), text_create("text_create");

game::Var is_coin("is_coin"), is_dice("is_dice"), is_color("is_color"), second_speed("second_speed"),
    homing("homing"), dis_x("dis_x"), dis_y("dis_y");

// The first two belong to other objects and the lists to the global state.
game::Var exit_mode("exit_mode"), loop_audio_28("loop_audio_28"), sword_list_txt("sword_list_txt"),
    bow_list_txt("bow_list_txt");

game::Builtin fn_draw_line_width_color("draw_line_width_color");

} // namespace game::items
