// The stage camera `scroll`: its state, its PreCreate, Create and Room End
// events, and the ordered list of its Step. One instance stands in every
// stage room and lives with the room; nothing of it outlives the room but
// what it writes into the save data and the equipment globals.
//
// Must stay true: the Step runs its sections in the one order below, also
// while the game is paused; the three pause surfaces are freed at room end
// in the order they were made.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/ui/scroll_cells.h"
#include "game/ui/scroll_draw.h"
#include "game/ui/scroll_step.h"

using namespace vsl;

namespace game::ui::scroll {
using game::ui::ScSet;
} // namespace game::ui::scroll

namespace game::ui {

// The world grid, shared by the four stage rooms: row 0, row 28 and the
// first and last character of every row are its border; "#" lies outside
// the stages.
const char* const kScrollMaps[kScrollGridRows] = {
    "79999999999999999999999999999999999999997", // 0
    "9aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa9", // 1
    "9aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa9", // 2
    "9aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa9", // 3
    "9#######################################9", // 4
    "9#########J#############################9", // 5
    "9#########J#############################9", // 6
    "9#########J#############################9", // 7
    "9#########JICDDDDE!#####################9", // 8
    "9##KttsrrqqICB$zAEL#####################9", // 9
    "9###&$sp$qqf&BmzAEfG&###################9", // 10
    "9####wvpooofnnmj$klG$HH#################9", // 11
    "9####xv$beefghijVk$gfe&######W##########9", // 12
    "9#####yabcccdhiUVjighedo###QRWLLLef#####9", // 13
    "9######aVV$UdhiUsjbaaadoq#PQRW?K$ed$g###9", // 14
    "9#####&STTTUltttsjbcc$toq$PSRpppaedcg###9", // 15
    "9####RQSINPMlklkkj$mmnnoppvS$rrqabbcg###9", // 16
    "9#####QOIJJM$kji&j!TTLMuHGBBAAs&abbhg###9", // 17
    "9####$QPIJJKuvjiAjwxyL$CyzzzAAslkjjhi###9", // 18
    "9###HHHzI&LKutgiAOOxNLJCywvuuusrkmmno###9", // 19
    "9###FGGzrsssstghAzzxBBBCyxvDC&$rtttno###9", // 20
    "9###FEEzrqqqqpgffeEDDDDCHIED###JII$n!###9", // 21
    "9###%C$zyyyyxpno$eE$FFGGH&E#############9", // 22
    "9#####!zAAABxwnmmedddbccHKE#############9", // 23
    "9############wn&#####baaFFE$############9", // 24
    "9#######################################9", // 25
    "9#######################################9", // 26
    "9#######################################9", // 27
    "79999999998999899999999999999999999999997", // 28
};
const char* const kScrollMapDoor[kScrollGridRows] = {
    "79999999999999999999999999999999999999997", // 0
    "9#######################################9", // 1
    "9#######################################9", // 2
    "9#######################################9", // 3
    "9#######################################9", // 4
    "9#######################################9", // 5
    "9#######################################9", // 6
    "9#######################################9", // 7
    "9#########1212##132####################9",  // 8
    "9##1213212121332########################9", // 9
    "9###133212132#1321332###################9", // 10
    "9####1332#13213332#132##################9", // 11
    "9#####1332133212##13332#####12##########9", // 12
    "9######132#12##121332132###1212#132#####9", // 13
    "9######12132#1212j12a1212#12121332132###9", // 14
    "9#####132T1212t13212121213212pp13212g###9", // 15
    "9####R12INN1321213321213212132132b12g###9", // 16
    "9#####Q132121332132#132#1321213332b12###9", // 17
    "9####132IJ12132iA1332#1212z12Arl1212i###9", // 18
    "9###HH1332121212A##x132#y132u1333212o###9", // 19
    "9###12Gz12ss12gh12132B12132133332t132###9", // 20
    "9###121212qq12121212DD121212###121332###9", // 21
    "9###13332yy121321213212132E#############9", // 22
    "9#####132A121212132d132132E#############9", // 23
    "9############132#####1212132############9", // 24
    "9#######################################9", // 25
    "9#######################################9", // 26
    "9#######################################9", // 27
    "79999999998999899999999999999999999999997", // 28
};

namespace {

constexpr double kScrollDepth = -1900;
constexpr double kScrollSurfaceWidth = 640, kScrollSurfaceHeight = 360;

struct ScrollInitial {
    const game::Var* var;
    double value;
};
// The numbers the Create sets, table by table: the camera, the world map,
// the pause screen.
const ScrollInitial kScrollNumbers[] = {
    {&sc_vertical_shake, 0},
    {&sc_shake_count, 0},
    {&sc_scroll_mode, 0},
    {&sc_wall_mode, 0},
    {&sc_v_scrollx, 0},
    {&sc_v_scrolly, 0},
    {&sc_map_point_x, 0},
    {&sc_map_point_y, 0},
    {&sc_destination_x, 0},
    {&sc_destination_y, 0},
    {&sc_x_separate, 0},
    {&sc_y_separate, 0},
    {&sc_area_move, 0},
    {&sc_area_move_count, 0},
    {&sc_room_width_chacke, 0},
    {&sc_left_room_end, 0},
    {&sc_right_room_end, 0},
    {&sc_top_room_end, 0},
    {&sc_bottom_room_end, 0},
    {&sc_count, 0},
    {&sc_writing_map, 0},
    {&sc_surf_true, 0},
    {&sc_maxmap, 0},
    {&sc_truemap, 0},
    {&sc_map_select_x, 0},
    {&sc_map_select_y, 0},
    {&sc_map100, 0},
    {&sc_map_on, 0},
    {&sc_warp_ob, -1},
    {&sc_pause_count, 0},
    {&sc_pause_shift, 0},
    {&sc_under_select, 0},
    {&sc_side_select, 1},
    {&sc_equi_select, 0},
    {&sc_pause_cursur_x, 550},
    {&sc_pause_cursur_y, 309},
    {&sc_pause_x, 550},
    {&sc_pause_y, 309},
    {&sc_side_y, 0},
    {&sc_corner_l_alpha, 0},
    {&sc_corner_r_alpha, 0},
    {&sc_agl_atk_y, 0},
    {&sc_status_alpha, 0},
    {&sc_status_span, 0},
    {&sc_equip_B_mode, 0},
    {&sc_equip_C_mode, 0},
    {&sc_equip_B_sel, 0},
    {&sc_equip_C_sel, 0},
    {&sc_s_vp, 0},
    {&sc_b_vp, 0},
    {&sc_equip_press_button, 0},
    {&sc_equip_B_status, 0},
    {&sc_equip_C_status, 0},
    {&sc_B_status_y_dis, 0},
    {&sc_C_status_y_dis, 0},
    {&sc_equip_B_done, 0},
    {&sc_equip_C_done, 0},
    {&sc_equip_text_len, 0},
    {&sc_txt_status_x, 0},
    {&sc_txt_status_y, 0},
    {&sc_circle, 0},
    {&sc_config_mode, 0},
    {&sc_config_count, 0},
    {&sc_config_back, 0},
    {&sc_setting_mode, 0},
    {&sc_setting_count, 0},
    {&sc_setting_back, 0},
    {&sc_quit_mode, 0},
    {&sc_quit_select, 0},
    {&sc_ui_off, 0},
    {&sc_ui_off_alpha, 1},
    {&sc_font_alpha, 1},
};
// The texts that start empty: the letters and the detail texts.
const game::Var* const kScrollEmptyTexts[] = {&sc_map_string, &sc_map_string_temp, &sc_txt_setsumei,
                                              &sc_txt_status0, &sc_txt_status1};
// The lists that start empty: door numbers and the equipment lists.
const game::Var* const kScrollEmptyArrays[] = {&sc_gim_shutter_array, &sc_shutter_temp,
                                               &sc_txt_array_B,       &sc_txt_array_C,
                                               &sc_txt_array_B_col,   &sc_txt_array_C_col};
// The pause surfaces in the order they are made and freed.
const game::Var* const kScrollSurfaces[] = {&sc_map_surf, &sc_scroll_surf, &sc_scroll_surf2};

ScriptValue ScrollGrid(const char* const* rows) {
    using namespace game::ui::scroll;
    ScriptValue grid = game::ArrayLiteral({});
    for (int32_t r = 0; r < kScrollGridRows; ++r) {
        const ScriptValue row = Text(rows[r]);
        ScriptValue_SetIndexed(&grid, &row, r);
    }
    return grid;
}

double ScrollTextIndex(Ev& e, const char* marker) {
    using namespace game::ui::scroll;
    return game::scripts::Num(
        game::RunScript(vsl_Script_array_find, e.self, e.self, global[scg_txt].value(), Text(marker)));
}

// The labels of the equipment details and the place of the menu words in
// the text table (a missing marker reads from the table's first lines, a
// line past the table's end as an empty text).
void ScrollTexts(Ev& e) {
    using namespace game::ui::scroll;
    e[sc_txt_rensya] = SdTextLine(ScrollTextIndex(e, "+purchase00") + 4);
    e[sc_txt_kougeki] = SdTextLine(ScrollTextIndex(e, "+purchase00") + 5);
    e[sc_txt_menu] = ScrollTextIndex(e, "+pause_list");
}

} // namespace

} // namespace game::ui

// The inherited PreCreate and nothing more.
void vsl_Object_scroll_PreCreate_0(CInstance* self, CInstance* other) {
    using namespace game::ui::scroll;
    CFrame frame(__func__);
    Ev e(self, other);
    e.call(game::ui::scf_event_inherited);
}

// Every variable of the camera, the map cells and the pause screen from its
// start value; the grids; the three pause surfaces; drawn in front of the
// room's ordinary instances.
void vsl_Object_scroll_Create_0(CInstance* self, CInstance* other) {
    using namespace game::ui::scroll;
    CFrame frame(__func__);
    Ev e(self, other);
    using namespace game::ui;
    e[sc_maps] = ScrollGrid(kScrollMaps);
    e[sc_map_door] = ScrollGrid(kScrollMapDoor);
    for (const ScrollInitial& n : kScrollNumbers)
        e[*n.var] = n.value;
    for (const game::Var* text : kScrollEmptyTexts)
        e[*text] = "";
    for (const game::Var* list : kScrollEmptyArrays)
        e[*list] = game::ArrayLiteral({});
    e[sc_collision_temp] = global[scg_collision_array];
    e[sc_task_select] = e[scb_room].value() - 5;
    for (const game::Var* surface : kScrollSurfaces)
        e[*surface] = e.call(scf_surface_create, kScrollSurfaceWidth, kScrollSurfaceHeight);
    ScrollTexts(e);
    e[game::scripts::bv_depth] = kScrollDepth;
}

// Room End: frees the pause surfaces that still exist.
void vsl_Object_scroll_Other_5(CInstance* self, CInstance* other) {
    using namespace game::ui::scroll;
    CFrame frame(__func__);
    Ev e(self, other);
    using namespace game::ui;
    for (const game::Var* surface : kScrollSurfaces)
        if (e.call(scf_surface_exists, e[*surface])) e.call(scf_surface_free, e[*surface]);
}

// The camera, the map cells and the pause screen, one pass a step, paused
// or not; the manual shown over the pause screen stops it after the fades.
void vsl_Object_scroll_Step_0(CInstance* self, CInstance* other) {
    using namespace game::ui::scroll;
    CFrame frame(__func__);
    Ev e(self, other);
    using namespace game::ui;
    ScrollStep s;
    s.self = self;
    s.other = other;
    if (!Scroll_PauseFade(s)) return;
    Scroll_Heroine(s);
    Scroll_CameraCell(s);
    Scroll_FollowPoint(s);
    Scroll_AreaClamp(s);
    Scroll_LetterSettling(s);
    Scroll_ViewCentre(s);
    Scroll_Shake(s);
    Scroll_ViewPlacement(s);
    Scroll_VisitedRecord(s);
    Scroll_OpeningRamp(s);
    if (Scroll_InputGateOpen(s)) {
        Scroll_Navigation(s);
        Scroll_MenuRows(s);
        Scroll_QuitConfirmation(s);
        Scroll_EquipmentColumn(s);
    } else {
        e[sc_quit_mode] = 0;
    }
    Scroll_KeyConfigHandOver(s);
    Scroll_SettingHandOver(s);
    Scroll_MapPoint(s);
    Scroll_AreaLimits(s);
    Scroll_ApplyEquipment(s);
    Scroll_DoorRecords(s);
}
