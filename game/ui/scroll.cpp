// The stage camera `scroll`: its state, its PreCreate, Create and Room End
// events, and the ordered list of its Step. One instance stands in every
// stage room and lives with the room; nothing of it outlives the room but
// what it writes into the save data and the equipment globals.
//
// Must stay true: the Step runs its sections in the one order below, also
// while the game is paused; the three pause surfaces are freed at room end
// in the order they were made.
#include "engine/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/ui/scroll_cells.h"
#include "game/ui/scroll_draw.h"
#include "game/ui/scroll_step.h"

using namespace vsl;

namespace game::ui::scroll {

constexpr double kDepth = -1900;
constexpr double kSurfaceWidth = 640, kSurfaceHeight = 360;

struct Initial {
    const game::Var* var;
    double value;
};
// The numbers the Create sets, table by table: the camera, the world map,
// the pause screen.
const Initial kNumbers[] = {
    {&vertical_shake, 0},
    {&shake_count, 0},
    {&scroll_mode, 0},
    {&wall_mode, 0},
    {&v_scrollx, 0},
    {&v_scrolly, 0},
    {&map_point_x, 0},
    {&map_point_y, 0},
    {&destination_x, 0},
    {&destination_y, 0},
    {&x_separate, 0},
    {&y_separate, 0},
    {&area_move, 0},
    {&area_move_count, 0},
    {&room_width_chacke, 0},
    {&left_room_end, 0},
    {&right_room_end, 0},
    {&top_room_end, 0},
    {&bottom_room_end, 0},
    {&count, 0},
    {&writing_map, 0},
    {&surf_true, 0},
    {&maxmap, 0},
    {&truemap, 0},
    {&map_select_x, 0},
    {&map_select_y, 0},
    {&map100, 0},
    {&map_on, 0},
    {&warp_ob, -1},
    {&pause_count, 0},
    {&pause_shift, 0},
    {&under_select, 0},
    {&side_select, 1},
    {&equi_select, 0},
    {&pause_cursur_x, 550},
    {&pause_cursur_y, 309},
    {&pause_x, 550},
    {&pause_y, 309},
    {&side_y, 0},
    {&corner_l_alpha, 0},
    {&corner_r_alpha, 0},
    {&agl_atk_y, 0},
    {&status_alpha, 0},
    {&status_span, 0},
    {&equip_B_mode, 0},
    {&equip_C_mode, 0},
    {&equip_B_sel, 0},
    {&equip_C_sel, 0},
    {&s_vp, 0},
    {&b_vp, 0},
    {&equip_press_button, 0},
    {&equip_B_status, 0},
    {&equip_C_status, 0},
    {&B_status_y_dis, 0},
    {&C_status_y_dis, 0},
    {&equip_B_done, 0},
    {&equip_C_done, 0},
    {&equip_text_len, 0},
    {&txt_status_x, 0},
    {&txt_status_y, 0},
    {&circle, 0},
    {&config_mode, 0},
    {&config_count, 0},
    {&config_back, 0},
    {&setting_mode, 0},
    {&setting_count, 0},
    {&setting_back, 0},
    {&quit_mode, 0},
    {&quit_select, 0},
    {&ui_off, 0},
    {&ui_off_alpha, 1},
    {&font_alpha, 1},
};
// The texts that start empty: the letters and the detail texts.
const game::Var* const kScrollEmptyTexts[] = {&map_string, &map_string_temp, &txt_setsumei, &txt_status0,
                                              &txt_status1};
// The lists that start empty: door numbers and the equipment lists.
const game::Var* const kScrollEmptyArrays[] = {&gim_shutter_array, &shutter_temp,    &txt_array_B,
                                               &txt_array_C,       &txt_array_B_col, &txt_array_C_col};
// The pause surfaces in the order they are made and freed.
const game::Var* const kScrollSurfaces[] = {&map_surf, &scroll_surf, &scroll_surf2};

ScriptValue Grid(const char* const* rows) {
    ScriptValue grid = game::ArrayLiteral({});
    for (int32_t r = 0; r < kScrollGridRows; ++r) {
        const ScriptValue row = Text(rows[r]);
        ScriptValue_SetIndexed(&grid, &row, r);
    }
    return grid;
}

double TextIndex(Ev& e, const char* marker) {
    const Ev own(e.self, e.self);
    return game::scripts::Num(own.script(vsl_Script_array_find, global[txt].value(), Text(marker)));
}

// The labels of the equipment details and the place of the menu words in
// the text table (a missing marker reads from the table's first lines, a
// line past the table's end as an empty text).
void Texts(Ev& e) {
    e[txt_rensya] = SdTextLine(TextIndex(e, "+purchase00") + 4);
    e[txt_kougeki] = SdTextLine(TextIndex(e, "+purchase00") + 5);
    e[txt_menu] = TextIndex(e, "+pause_list");
}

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

} // namespace game::ui

namespace game::ui::scroll {

// The inherited PreCreate and nothing more.
KK_EVENT_OF(scroll, PreCreate_0, e.call(game::ui::fn_event_inherited))

// Every variable of the camera, the map cells and the pause screen from its
// start value; the grids; the three pause surfaces; drawn in front of the
// room's ordinary instances.
extern "C" void vsl_Object_scroll_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    using namespace game::ui;
    e[maps] = Grid(kScrollMaps);
    e[map_door] = Grid(kScrollMapDoor);
    for (const Initial& n : kNumbers)
        e[*n.var] = n.value;
    for (const game::Var* text : kScrollEmptyTexts)
        e[*text] = "";
    for (const game::Var* list : kScrollEmptyArrays)
        e[*list] = game::ArrayLiteral({});
    e[collision_temp] = global[collision_array];
    e[task_select] = e[bv_room].value() - 5;
    for (const game::Var* surface : kScrollSurfaces)
        e[*surface] = e.call(fn_surface_create, kSurfaceWidth, kSurfaceHeight);
    Texts(e);
    e[game::scripts::bv_depth] = kDepth;
}

// Room End: frees the pause surfaces that still exist.
extern "C" void vsl_Object_scroll_Other_5(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    using namespace game::ui;
    for (const game::Var* surface : kScrollSurfaces)
        if (e.call(fn_surface_exists, e[*surface])) e.call(fn_surface_free, e[*surface]);
}

// The camera, the map cells and the pause screen, one pass a step, paused
// or not; the manual shown over the pause screen stops it after the fades.
extern "C" void vsl_Object_scroll_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    using namespace game::ui;
    ScrollStep s(self, other);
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
        e[quit_mode] = 0;
    }
    Scroll_KeyConfigHandOver(s);
    Scroll_SettingHandOver(s);
    Scroll_MapPoint(s);
    Scroll_AreaLimits(s);
    Scroll_ApplyEquipment(s);
    Scroll_DoorRecords(s);
}

} // namespace game::ui::scroll
