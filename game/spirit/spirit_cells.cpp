// The spirit folder's cells (see spirit_cells.h).
#include "game/spirit/spirit_cells.h"

namespace game::spirit {

// Defines the cells the header declares extern, each built with its own name as the string; a cell
// declared there but not defined fails to link once used.
game::Var line_mode("line_mode"), line_scale("line_scale"), line_on("line_on"), line_back("line_back"),
    line_back_count("line_back_count"), destroy_scale("destroy_scale"), appearance_scale("appearance_scale"),
    attack_mode("attack_mode"), attack_count2("attack_count2"), attack_search("attack_search"),
    attack_enemy("attack_enemy"), attack_on_count("attack_on_count"), ex_action("ex_action"),
    line_ob("line_ob"), spd("spd"), ns_span("ns_span"), attack_bool("attack_bool");

// ShotStep sets 1 for a start inside a solid tile, 2 in the open or once clear; walls spend the
// shot only at 2.
game::Var on_air("on_air");

game::Var huwahuwa_count("huwahuwa_count"), hontai_back("hontai_back"), side_move("side_move"),
    destroy_count("destroy_count");

game::Var onetime_bool("onetime_bool"), col_on("col_on"), fit_ob_id("fit_ob_id");

game::Var fighting_true("fighting_true"), loop_audio_02("loop_audio_02");

} // namespace game::spirit
