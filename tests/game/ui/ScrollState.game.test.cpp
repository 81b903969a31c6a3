// The stage camera's own state on the generated game: what its Create
// sets (the grids, the start values, the texts from the language file, the
// three pause surfaces, its depth, the stage number of its room), the
// labels read from the table's first lines when the markers are missing,
// and the surfaces freed at room end in the order they were made.
#include <cstdio>

#include "ScrollFixture.h"

namespace {

using Calls = std::vector<std::string>;

// Checks the camera's fields against fixed values, against the global arrays they come from and
// against the log of built-in calls. The tests read the fixture's cam, or look up or make another
// camera when the room or the texts have changed. TxtIndex finds a line of the global txt array,
// so that a stored index can be compared with the place where its marker really stands.
class ScrollState : public ScrollTest {
protected:
    int32_t TxtIndex(const char* line) {
        // The length is read anew on each call, because a test may replace the whole txt array.
        const int32_t n = static_cast<int32_t>(Num(B("array_length_1d", {game.GetGlobal("txt")})));
        for (int32_t i = 0; i < n; ++i)
            if (Str(game.GetGlobal("txt", i)) == line) return i;
        // No line matched; the search above wants the whole line to be equal and returns the first
        // hit.
        return -1;
    }
};

TEST_F(ScrollState, CreateSetsEveryStartValueTheGridsTheTextsAndTheSurfaces) {
    struct Start {
        const char* name;
        double value;
    };
    const Start numbers[] = {
        {"vertical_shake", 0}, {"shake_count", 0},    {"scroll_mode", 0},       {"wall_mode", 0},
        {"v_scrollx", 0},      {"map_point_x", 0},    {"destination_x", 0},     {"x_separate", 0},
        {"area_move", 0},      {"count", 0},          {"task_select", 0},       {"writing_map", 0},
        {"surf_true", 0},      {"map_on", 0},         {"warp_ob", -1},          {"pause_count", 0},
        {"under_select", 0},   {"side_select", 1},    {"pause_cursur_x", 550},  {"pause_cursur_y", 309},
        {"pause_x", 550},      {"pause_y", 309},      {"equip_press_button", 0}, {"quit_mode", 0},
        {"ui_off", 0},         {"ui_off_alpha", 1},   {"font_alpha", 1},        {"depth", -1900},
    };
    for (const Start& s : numbers)
        EXPECT_EQ(Cam(s.name), s.value) << s.name;
    // These four are checked for their type only; the content is compared just for map_string,
    // below.
    for (const char* empty : {"map_string", "map_string_temp", "txt_setsumei", "txt_status0"})
        EXPECT_EQ(Num(B("is_string", {game.Get(cam, empty)})), 1) << empty;
    EXPECT_EQ(CamText("map_string"), "");
    for (const char* list : {"gim_shutter_array", "shutter_temp", "txt_array_B", "txt_array_C_col"})
        EXPECT_EQ(Num(B("array_length_1d", {game.Get(cam, list)})), 0) << list;
    // The variable must not exist at all after Create; one set to 0 would fail here too.
    EXPECT_FALSE(vsl::Truthy(B("variable_instance_exists", {N(cam->id), T("writing_true")})))
        << "the Step sets it before any reader";

    // The grids: 29 rows; the door grid's row 8 is one shorter.
    EXPECT_EQ(Num(B("array_length_1d", {game.Get(cam, "maps")})), 29);
    EXPECT_EQ(Str(game.Get(cam, "maps", 0)), "79999999999999999999999999999999999999997");
    EXPECT_EQ(Str(game.Get(cam, "maps", 11)), "9####wvpooofnnmj$klG$HH#################9");
    EXPECT_EQ(Str(game.Get(cam, "maps", 28)), "79999999998999899999999999999999999999997");
    EXPECT_EQ(Str(game.Get(cam, "map_door", 8)), "9#########1212##132####################9");
    // Row 3 has nothing but # between its ends and shows the full width, next to the shorter row 8
    // above.
    EXPECT_EQ(Str(game.Get(cam, "map_door", 3)), "9#######################################9");

    // The labels and the menu words of the English file.
    EXPECT_EQ(CamText("txt_rensya"), "Speed");
    EXPECT_EQ(CamText("txt_kougeki"), "Attack");
    // Without this check a missing marker could pass unseen, since TxtIndex would give -1 and a
    // txt_menu of -1 would equal it.
    ASSERT_GE(Cam("txt_menu"), 0);
    EXPECT_EQ(Cam("txt_menu"), TxtIndex("+pause_list"));
    // The stored index is that of the marker line itself, so the first menu word stands one line
    // further on.
    EXPECT_EQ(Str(game.GetGlobal("txt", static_cast<int32_t>(Cam("txt_menu")) + 1)), "EXIT");

    // The solid kinds are the global list's.
    const ScriptValue kinds = game.GetGlobal("collision_array");
    const int32_t n = static_cast<int32_t>(Num(B("array_length_1d", {kinds})));
    // An empty global list would let the loop below pass without comparing anything.
    ASSERT_GT(n, 0);
    EXPECT_EQ(Num(B("array_length_1d", {game.Get(cam, "collision_temp")})), n);
    for (int32_t i = 0; i < n; ++i)
        EXPECT_EQ(Cam("collision_temp", i), Num(game.GetGlobal("collision_array", i))) << i;

    // Three distinct 640 x 360 surfaces.
    std::vector<double> surfaces;
    for (const char* s : {"map_surf", "scroll_surf", "scroll_surf2"}) {
        EXPECT_EQ(Num(B("surface_exists", {game.Get(cam, s)})), 1) << s;
        EXPECT_EQ(Num(B("surface_get_width", {game.Get(cam, s)})), 640) << s;
        EXPECT_EQ(Num(B("surface_get_height", {game.Get(cam, s)})), 360) << s;
        surfaces.push_back(Cam(s));
    }
    // Strictly rising handles show that the three surfaces differ and that they were made in the
    // order map_surf, scroll_surf, scroll_surf2.
    EXPECT_LT(surfaces[0], surfaces[1]);
    EXPECT_LT(surfaces[1], surfaces[2]);
}

TEST_F(ScrollState, TheStageNumberIsTheRoomsAndMissingMarkersReadTheFirstLines) {
    B("room_goto", {N(7)});
    // room_goto takes effect only when the current step is over, so the new room's camera can be
    // looked up only after a frame.
    game.Frame();
    CInstance* other = One("scroll");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Num(game.Get(other, "task_select")), 2);

    game.SetGlobal("txt", B("array_create", {N(0)}));
    // The six lines become "a" to "f". The temporary string lives until the whole call ends, so
    // the pointer handed to T stays valid.
    for (int32_t i = 0; i < 6; ++i)
        game.SetGlobal("txt", T(std::string(1, static_cast<char>('a' + i)).c_str()), i);
    // The camera is made after txt was replaced because its Create reads the texts: "d" is entry 3
    // and "e" entry 4, and with no +pause_list line txt_menu is -1.
    CInstance* made = Make(obj_scroll);
    EXPECT_EQ(Str(game.Get(made, "txt_rensya")), "d");
    EXPECT_EQ(Str(game.Get(made, "txt_kougeki")), "e");
    EXPECT_EQ(Num(game.Get(made, "txt_menu")), -1);
}

TEST_F(ScrollState, RoomEndFreesTheSurfacesThatStillExistInTheirOrder) {
    // The handles are read before the room changes, while this camera still exists.
    const double map = Cam("map_surf"), upper = Cam("scroll_surf"), lower = Cam("scroll_surf2");
    char expected[3][64];
    std::snprintf(expected[0], sizeof expected[0], "surface_free(%g)", map);
    std::snprintf(expected[1], sizeof expected[1], "surface_free(%g)", upper);
    std::snprintf(expected[2], sizeof expected[2], "surface_free(%g)", lower);
    game.Frame();
    // Empties the log, so that what is taken later comes from the room change.
    game.TakeCalls();
    B("room_goto", {N(6)});
    game.Frame();
    // The whole list is compared, so a missing free, an extra one or a different order fails.
    EXPECT_EQ(game.TakeCalls("surface_free"), (Calls{expected[0], expected[1], expected[2]}));

    // A surface already gone is passed over.
    cam = One("scroll");
    ASSERT_NE(cam, nullptr);
    game.Set(One("stage01_task"), "stage_start_x", N(23));
    game.Set(One("stage01_task"), "stage_start_y", N(12));
    B("surface_free", {game.Get(cam, "scroll_surf")});
    // Drops the test's own surface_free from the log; otherwise it would be counted with those of
    // the room end.
    game.TakeCalls();
    const double map6 = Cam("map_surf"), lower6 = Cam("scroll_surf2");
    std::snprintf(expected[0], sizeof expected[0], "surface_free(%g)", map6);
    std::snprintf(expected[1], sizeof expected[1], "surface_free(%g)", lower6);
    B("room_goto", {N(5)});
    game.Frame();
    // Only the first two buffers were rewritten; the third still holds a handle from the earlier
    // room and is left out.
    EXPECT_EQ(game.TakeCalls("surface_free"), (Calls{expected[0], expected[1]}));
}

} // namespace
