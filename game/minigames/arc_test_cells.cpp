// The archery booth's cells and its small shared helpers.
#include "game/minigames/arc_test_cells.h"

#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_surfaces.h"

using namespace vsl;

namespace game::minigames::archery {

// Defines the variable cells that the booth's objects share, each built from the name of the
// variable it stands for, together with small helpers for text, surfaces and the pause. A cell
// holds no booth state itself: code picks an instance first, as in e[cell] or e.of(object)[cell],
// so one cell serves many instances.
game::Var chain_move("chain_move"), test_count("test_count"), kiten_x("kiten_x"), kiten_y("kiten_y"),
    target_span("target_span"), target_create("target_create"), bg_chain_move("bg_chain_move"),
    bg_chain_move2("bg_chain_move2"), gia_rot("gia_rot"), game_start("game_start"),
    game_start_count("game_start_count"), game_over_count("game_over_count"), game_over_end("game_over_end"),
    game_over_endcount("game_over_endcount"), shake_rot("shake_rot"), ui_on("ui_on"), player_out("player_out"),
    block_ob("block_ob"), chain_sound_loop("chain_sound_loop"), search_loop("search_loop");
game::Var gui_yspan("gui_yspan"), true_audio_81("true_audio_81"), not_end("not_end"), mode("mode"),
    free_string("free_string"), free_color("free_color"), total_score("total_score"), target_max("target_max");
game::Var angle("angle"), angle_speed("angle_speed"), xs("xs"), ys("ys"), xsl("xsl"), ysl("ysl"), hit("hit"),
    hahen("hahen"), target_rot("target_rot"), target_rot_speed("target_rot_speed"),
    target_rot_switch("target_rot_switch"), sain("sain"), rot_mode("rot_mode"), rot_speed("rot_speed"),
    rank("rank"), score_temp("score_temp"), velocity_rot("velocity_rot");
// The block's record of caught arrows: arrow_stop_array holds three places per arrow (x and y
// offset from the block, then angle), so arrow 2 starts at place 6. arrow_count keeps rising past
// the 15 kept, so a reader must cap it before indexing. y_scale is indexed by the block's frame;
// frame 2 gives height 64.
game::Var arrow_stop_on("arrow_stop_on"), arrow_stop_array("arrow_stop_array"), arrow_count("arrow_count"),
    y_scale("y_scale");
game::Var rank_surf("rank_surf"), status_surf("status_surf"), double_array("double_array"),
    color_array("color_array"), color_rot("color_rot"), up_mode("up_mode");
game::Var target_array("target_array"), total_target("total_target"), score_temp0("score_temp0"),
    score_temp1("score_temp1"), score_temp2("score_temp2"), score_count("score_count"), font2("font2"),
    score_x("score_x"), score_y("score_y"), total_alpha("total_alpha"), rank_A_count("rank_A_count"),
    rank_B_count("rank_B_count"), rank_C_count("rank_C_count"), ricochet_count("ricochet_count"),
    sound_interval("sound_interval"), bull_hit("bull_hit"), max_combo("max_combo"), black_alpha("black_alpha"),
    arctest_cate("arctest_cate"), arctest_select_A("arctest_select_A"), arctest_select_B("arctest_select_B"),
    arctest_temp("arctest_temp"), set_manual("set_manual"), bowgame("bowgame"), freebie_item("freebie_item");

// Takes a position counted from 0, while string_char_at counts from 1: i = 0 reads the first
// character, and the last is at TextLength - 1.
ScriptValue CharAt(Ev& e, const ScriptValue& text, double i) {
    return e.call(fn_string_char_at, text, i + 1);
}

double TextLength(Ev& e, const ScriptValue& text) {
    return Num(e.call(fn_string_length, text));
}

// Works on the running instance's own cell. The existence test comes first because the runner can
// drop a surface by itself; the cell keeps its old id afterwards, so test again before drawing to
// it.
void FreeSurface(Ev& e, const VarCell& surface) {
    if (Truthy(e.call(fn_surface_exists, e[surface].value()))) e.call(fn_surface_free, e[surface].value());
}

bool Paused(Ev& e) {
    return Truthy(e.script(vsl_Script_pause_code));
}

// Each object must stay paired with its own surface cell.
void FreePopupSurfaces(Ev& e) {
    game::enemies::EnemyFreeSurfaces(e, obj_arc_test_rank_ob, rank_surf);
    game::enemies::EnemyFreeSurfaces(e, obj_arc_test_status_ob, status_surf);
}

} // namespace game::minigames::archery
