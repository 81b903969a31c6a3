// The cells of the screen effects (see screen_cells.h) and the start of the
// two that watch the window's size.
#include "game/effects/screen_cells.h"

namespace game::effects {

game::Var stretch_s("stretch_s"), temp_window_x("temp_window_x"), temp_window_y("temp_window_y"),
    change_resize("change_resize");

// draw_count also serves draw_split. In surface_noiz_effect's mode 0, bure_rot climbs by 18 a Draw
// to 90, waits there while bure_second counts to 60, then climbs on to 180, where the sequence
// ends.
game::Var capture_s2("capture_s2"), capture_s3("capture_s3"), draw_count("draw_count"),
    dir_count("dir_count"), bure_rot("bure_rot"), bure_plus("bure_plus"), bure_second("bure_second"),
    col("col"), noiz_count("noiz_count");

game::Var view_temp("view_temp"), view1("view1"), view2("view2"), testx("testx"), testy("testy");

game::Var surf_array("surf_array"), point_array_x("point_array_x"), point_array_y("point_array_y"),
    point_array_x_temp("point_array_x_temp"), point_array_y_temp("point_array_y_temp"),
    drc_point_x("drc_point_x"), drc_point_y("drc_point_y"), drc_point_z("drc_point_z"),
    drc_speed("drc_speed"), vision_end("vision_end");

game::Var slow_red("slow_red");

game::Builtin fn_draw_surface_stretched("draw_surface_stretched"),
    fn_sprite_create_from_surface("sprite_create_from_surface"), fn_sprite_delete("sprite_delete"),
    fn_view_set_visible("view_set_visible"), fn_keyboard_check("keyboard_check");

// Writes only to the instance behind e, so the two objects share this code but not the values.
void FxWindowStart(Ev& e) {
    // 0 can be a real picture's id, so -1 marks none.
    e[stretch_s] = -1;
    // The size at creation is the baseline: a window already enlarged by then counts as unchanged.
    e[temp_window_x] = e.call(fn_window_get_width);
    e[temp_window_y] = e.call(fn_window_get_height);
    e[change_resize] = 0;
}

} // namespace game::effects
