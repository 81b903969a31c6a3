// The constants table: two parallel arrays (names, values) grown one entry at
// a time, and the built-in constants in their order of registration.
//
// What must stay true: the arrays always hold exactly count entries; every
// name is a block of the table's own; look-ups scan from the last entry so
// that a later definition wins.
#include "engine/Code/Code_Constant.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "engine/Code/Code_Error.h"
#include "base/MemoryManager.h"
#include "engine/ScriptObjects/GarbageCollector.h"

namespace {

// Keeps named script constants in two growing arrays, one of names and one of values, where an
// index ties a name to its value. The built-in groups go in through small helpers that end in
// ConstantTable_AddValue, the single place where an entry is appended. Look-ups walk from the
// newest entry back, so the order of registration decides which of two equal names wins. Game
// constants take the same path after their names are trimmed and checked. Services of other
// subsystems are reached through one shared hooks record, whose empty members are skipped.
// Clearing frees every entry and leaves the table ready to be filled again.
constexpr const char* kTag = "Files/Code/Code_Constant";

// Number of filled entries, and also the index at which the next one is written.
int32_t g_count = 0;
// Each name is a copy that the table frees in ConstantTable_Clear, so callers may pass temporary
// text such as the c_str() of a local string.
char** g_names = nullptr;
// Resized on every addition, so a pointer into this array from ConstantTable_Find or
// ConstantTable_ValueAt should not be kept across a later addition or a clear.
ScriptValue* g_values = nullptr;

// Starts with every hook null. Clearing the table leaves the hooks installed.
ConstantTableHooks g_hooks;

// Folds only A to Z, independent of the process locale. Bytes of non-ASCII characters pass through
// unchanged and therefore must match exactly.
char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// The loop stops at the first difference or at the end of a. If b ends sooner its terminator is
// itself a difference, so neither text is read past its end.
bool EqualNoCase(const char* a, const char* b) {
    while (*a != 0 && AsciiLower(*a) == AsciiLower(*b)) {
        ++a;
        ++b;
    }
    // Equal only when both texts ended together: "ab" against "abc" stops with 0 against 'c' and
    // gives false.
    return AsciiLower(*a) == AsciiLower(*b);
}

// Copies a value in between an empty collector context, as every store of a
// value outside an object's own variables does.
void CopyValue(ScriptValue* dest, const ScriptValue* source) {
    // The push and the pop must stay paired around the assignment, or the null context would
    // remain in force for later stores.
    GC_PushContext(nullptr);
    *dest = *source;
    GC_PopContext();
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Registers names with consecutive values, the first name getting exactly first. Inserting or
// removing a name in one of these lists shifts the value of every name after it; a gap in the
// numbers needs a new Run or a Pairs entry.
void Run(double first, std::initializer_list<const char*> names) {
    double value = first;
    for (const char* name : names)
        ConstantTable_Add(name, value++);
}

// For values that do not simply count up, or where several names share one value. Entries are
// added in list order.
void Pairs(std::initializer_list<std::pair<const char*, double>> entries) {
    for (const auto& [name, value] : entries)
        ConstantTable_Add(name, value);
}

// Called from both AddGeneral and AddPhysicsAndServices, so these names occupy two entries each
// with equal values. ConstantTable_Count includes both, while a look-up by name stops at the later
// one.
void AddAudio() {
    Run(0, {"audio_falloff_none", "audio_falloff_inverse_distance", "audio_falloff_inverse_distance_clamped",
            "audio_falloff_linear_distance", "audio_falloff_linear_distance_clamped",
            "audio_falloff_exponent_distance", "audio_falloff_exponent_distance_clamped"});
    Pairs({{"audio_old_system", 0},
           {"audio_new_system", 1},
           {"audio_mono", 0},
           {"audio_stereo", 1},
           {"audio_3d", 2}});
}

void AddGeneral() {
    // The values are negative, which keeps them apart from asset indices, since those are 0 or
    // more. The sequence skips -6, so it cannot be written as a run.
    Pairs({{"self", -1}, {"other", -2}, {"all", -3}, {"noone", -4}, {"global", -5}, {"local", -7}});
    // true and false are stored as reals like every other built-in. pi is the single-precision
    // value widened to double, about 0.000000087 above the double-precision one, so results differ
    // slightly from those of a C double constant.
    Pairs({{"true", 1}, {"false", 0}, {"pi", 3.1415927410125732}});
    Run(1, {"pr_pointlist", "pr_linelist", "pr_linestrip", "pr_trianglelist", "pr_trianglestrip",
            "pr_trianglefan"});
    // Colours hold red in the lowest byte, then green, then blue: c_red is 255 and c_blue is 255 *
    // 65536 = 16711680. c_orange, 4235519, is 0x40A0FF, which means red 255, green 160 and blue
    // 64.
    Pairs({{"c_aqua", 16776960},
           {"c_black", 0},
           {"c_blue", 16711680},
           {"c_dkgray", 4210752},
           {"c_fuchsia", 16711935},
           {"c_gray", 8421504},
           {"c_green", 32768},
           {"c_lime", 65280},
           {"c_ltgray", 12632256},
           {"c_maroon", 128},
           {"c_navy", 8388608},
           {"c_olive", 32896},
           {"c_purple", 8388736},
           {"c_red", 255},
           {"c_silver", 12632256},
           {"c_teal", 8421376},
           {"c_white", 16777215},
           {"c_yellow", 65535},
           {"c_orange", 4235519}});
    // These whole blend modes and the blend factors below are two separate numberings that
    // overlap: bm_add and bm_zero are both 1. A number alone does not tell which set it came from.
    Pairs({{"bm_normal", 0}, {"bm_add", 1}, {"bm_max", 2}, {"bm_subtract", 3}});
    Pairs({{"bm_zero", 1},
           {"bm_one", 2},
           {"bm_src_color", 3},
           {"bm_src_colour", 3},
           {"bm_inv_src_color", 4},
           {"bm_inv_src_colour", 4},
           {"bm_src_alpha", 5},
           {"bm_inv_src_alpha", 6},
           {"bm_dest_alpha", 7},
           {"bm_inv_dest_alpha", 8},
           {"bm_dest_color", 9},
           {"bm_dest_colour", 9},
           {"bm_inv_dest_colour", 10},
           {"bm_src_alpha_sat", 11}});
    Run(0, {"tf_point", "tf_linear", "tf_anisotropic"});
    Run(0, {"mip_off", "mip_on", "mip_markedonly"});
    AddAudio();
    // Horizontal and vertical alignment are numbered separately, so fa_left and fa_top are both 0.
    // The file attributes in AddSystem share the fa_ prefix but have values of their own.
    Pairs({{"fa_left", 0},
           {"fa_center", 1},
           {"fa_right", 2},
           {"fa_top", 0},
           {"fa_middle", 1},
           {"fa_bottom", 2}});
    // Starting at -1 gives mb_any -1, mb_none 0, mb_left 1, mb_right 2 and mb_middle 3.
    Run(-1, {"mb_any", "mb_none", "mb_left", "mb_right", "mb_middle"});
}

void AddKeys() {
    // vk_enter and vk_return are two names for the same code, 13.
    Pairs({{"vk_nokey", 0},        {"vk_anykey", 1},    {"vk_enter", 13},   {"vk_return", 13},
           {"vk_shift", 16},       {"vk_control", 17},  {"vk_alt", 18},     {"vk_escape", 27},
           {"vk_space", 32},       {"vk_backspace", 8}, {"vk_tab", 9},      {"vk_pause", 19},
           {"vk_printscreen", 44}, {"vk_left", 37},     {"vk_right", 39},   {"vk_up", 38},
           {"vk_down", 40},        {"vk_home", 36},     {"vk_end", 35},     {"vk_delete", 46},
           {"vk_insert", 45},      {"vk_pageup", 33},   {"vk_pagedown", 34}});
    // Gives vk_f1 112 up to vk_f12 123. The keypad digits below run from 96 to 105 in the same
    // way.
    Run(112, {"vk_f1", "vk_f2", "vk_f3", "vk_f4", "vk_f5", "vk_f6", "vk_f7", "vk_f8", "vk_f9", "vk_f10",
              "vk_f11", "vk_f12"});
    Run(96, {"vk_numpad0", "vk_numpad1", "vk_numpad2", "vk_numpad3", "vk_numpad4", "vk_numpad5", "vk_numpad6",
             "vk_numpad7", "vk_numpad8", "vk_numpad9"});
    Pairs({{"vk_divide", 111},
           {"vk_multiply", 106},
           {"vk_subtract", 109},
           {"vk_add", 107},
           {"vk_decimal", 110},
           {"vk_lshift", 160},
           {"vk_lcontrol", 162},
           {"vk_lalt", 164},
           {"vk_rshift", 161},
           {"vk_rcontrol", 163},
           {"vk_ralt", 165}});
    // Twenty consecutive codes, from gp_face1 at 32769 to gp_axisrv at 32788. They lie far above
    // the key codes, so the two ranges do not meet.
    Run(32769, {"gp_face1",     "gp_face2",      "gp_face3",      "gp_face4",  "gp_shoulderl",
                "gp_shoulderr", "gp_shoulderlb", "gp_shoulderrb", "gp_select", "gp_start",
                "gp_stickl",    "gp_stickr",     "gp_padu",       "gp_padd",   "gp_padl",
                "gp_padr",      "gp_axislh",     "gp_axislv",     "gp_axisrh", "gp_axisrv"});
}

void AddEvents() {
    // The main event numbers. ev_clean_up and ev_cleanup are two spellings of 12, and the list is
    // not in numeric order: ev_alarm is 2 but stands after ev_step, 3.
    Pairs({{"ev_create", 0},
           {"ev_destroy", 1},
           {"ev_clean_up", 12},
           {"ev_step", 3},
           {"ev_alarm", 2},
           {"ev_keyboard", 5},
           {"ev_mouse", 6},
           {"ev_collision", 4},
           {"ev_other", 7},
           {"ev_draw", 8},
           {"ev_keypress", 9},
           {"ev_keyrelease", 10},
           {"ev_trigger", 11},
           {"ev_cleanup", 12},
           {"ev_gesture", 13},
           {"ev_pre_create", 14}});
    // From here on the numbers are sub-events and start again at 0 for several groups, so they
    // mean something only together with a main event. ev_left_button, ev_outside and
    // ev_step_normal are all 0.
    Run(0, {"ev_left_button", "ev_right_button", "ev_middle_button", "ev_no_button", "ev_left_press",
            "ev_right_press", "ev_middle_press", "ev_left_release", "ev_right_release", "ev_middle_release",
            "ev_mouse_enter", "ev_mouse_leave", "ev_global_press", "ev_global_release"});
    // The joystick runs leave gaps: directions take 16 to 19, buttons 21 to 28, and the second
    // joystick takes 31 to 34 and 36 to 43. Joining two runs would move the buttons down by one.
    Run(16, {"ev_joystick1_left", "ev_joystick1_right", "ev_joystick1_up", "ev_joystick1_down"});
    Run(21, {"ev_joystick1_button1", "ev_joystick1_button2", "ev_joystick1_button3", "ev_joystick1_button4",
             "ev_joystick1_button5", "ev_joystick1_button6", "ev_joystick1_button7", "ev_joystick1_button8"});
    Run(31, {"ev_joystick2_left", "ev_joystick2_right", "ev_joystick2_up", "ev_joystick2_down"});
    Run(36, {"ev_joystick2_button1", "ev_joystick2_button2", "ev_joystick2_button3", "ev_joystick2_button4",
             "ev_joystick2_button5", "ev_joystick2_button6", "ev_joystick2_button7", "ev_joystick2_button8"});
    Run(50, {"ev_global_left_button", "ev_global_right_button", "ev_global_middle_button",
             "ev_global_left_press", "ev_global_right_press", "ev_global_middle_press",
             "ev_global_left_release", "ev_global_right_release", "ev_global_middle_release"});
    Pairs({{"ev_mouse_wheel_up", 60}, {"ev_mouse_wheel_down", 61}});
    Run(0, {"ev_outside", "ev_boundary", "ev_game_start", "ev_game_end", "ev_room_start", "ev_room_end",
            "ev_no_more_lives", "ev_animation_end", "ev_end_of_path", "ev_no_more_health"});
    // Continues directly after the ten names above, which end at 9. User event n is therefore 10 +
    // n, with ev_user15 at 25.
    Run(10, {"ev_user0", "ev_user1", "ev_user2", "ev_user3", "ev_user4", "ev_user5", "ev_user6", "ev_user7",
             "ev_user8", "ev_user9", "ev_user10", "ev_user11", "ev_user12", "ev_user13", "ev_user14",
             "ev_user15"});
    Pairs({{"ev_close_button", 30}});
    Run(0, {"ev_step_normal", "ev_step_begin", "ev_step_end"});
    Run(0, {"ev_gesture_tap", "ev_gesture_double_tap", "ev_gesture_drag_start", "ev_gesture_dragging",
            "ev_gesture_drag_end", "ev_gesture_flick", "ev_gesture_pinch_start", "ev_gesture_pinch_in",
            "ev_gesture_pinch_out", "ev_gesture_pinch_end", "ev_gesture_rotate_start", "ev_gesture_rotating",
            "ev_gesture_rotate_end"});
    // The same thirteen gestures in the same order as the run above, moved up by 64:
    // ev_gesture_flick is 5 and ev_global_gesture_flick is 69. A gesture added to one list must be
    // added at the same place in the other to keep that offset.
    Run(64, {"ev_global_gesture_tap", "ev_global_gesture_double_tap", "ev_global_gesture_drag_start",
             "ev_global_gesture_dragging", "ev_global_gesture_drag_end", "ev_global_gesture_flick",
             "ev_global_gesture_pinch_start", "ev_global_gesture_pinch_in", "ev_global_gesture_pinch_out",
             "ev_global_gesture_pinch_end", "ev_global_gesture_rotate_start", "ev_global_gesture_rotating",
             "ev_global_gesture_rotate_end"});
    // 65 is left out between ev_gui and ev_iap. Some of these numbers also occur among the global
    // gestures: ev_gui and ev_global_gesture_tap are both 64.
    Pairs({{"ev_async", 62},
           {"ev_dialog", 63},
           {"ev_gui", 64},
           {"ev_iap", 66},
           {"ev_cloud", 67},
           {"ev_networking", 68},
           {"ev_steam", 69},
           {"ev_social", 70},
           {"ev_push_notification", 71},
           {"ev_save_load", 72},
           {"ev_audio_recording", 73},
           {"ev_audio_playback", 74},
           {"ev_system_event", 75}});
}

void AddSystem(bool externalCalls) {
    // The argument types are named always, the calling conventions only
    // while external calls may be defined.
    Pairs({{"ty_real", 0}, {"ty_string", 1}});
    // When this is skipped, ConstantTable_RegisterCallConventions can still be called later. The
    // two names then simply come at the end of the table.
    if (externalCalls) ConstantTable_RegisterCallConventions();
    // Each attribute is a separate bit, so several fit in one number: fa_readonly with fa_hidden
    // is 1 + 2 = 3.
    Pairs({{"fa_readonly", 1},
           {"fa_hidden", 2},
           {"fa_sysfile", 4},
           {"fa_volumeid", 8},
           {"fa_directory", 16},
           {"fa_archive", 32}});
    Pairs({{"cr_default", 0}, {"cr_none", -1}, {"cr_arrow", -2}, {"cr_cross", -3}, {"cr_beam", -4}});
    // Cursor numbers go downwards, which Run cannot do. The loop starts at -6, leaving -5 unused,
    // and ends with cr_size_all at -22.
    double cursor = -6;
    for (const char* name : {"cr_size_nesw", "cr_size_ns", "cr_size_nwse", "cr_size_we", "cr_uparrow",
                             "cr_hourglass", "cr_drag", "cr_nodrop", "cr_hsplit", "cr_vsplit", "cr_multidrag",
                             "cr_sqlwait", "cr_no", "cr_appstart", "cr_help", "cr_handpoint", "cr_size_all"})
        ConstantTable_Add(name, cursor--);
    Run(0, {"pt_shape_pixel", "pt_shape_disk", "pt_shape_square", "pt_shape_line", "pt_shape_star",
            "pt_shape_circle", "pt_shape_ring", "pt_shape_sphere", "pt_shape_flare", "pt_shape_spark",
            "pt_shape_explosion", "pt_shape_cloud", "pt_shape_smoke", "pt_shape_snow"});
    Run(0, {"ps_distr_linear", "ps_distr_gaussian", "ps_distr_invgaussian"});
    Run(0, {"ps_shape_rectangle", "ps_shape_ellipse", "ps_shape_diamond", "ps_shape_line"});
    Run(0, {"ps_force_constant", "ps_force_linear", "ps_force_quadratic"});
    Pairs({{"ps_deflect_vertical", 0}, {"ps_deflect_horizontal", 1}});
    Run(0, {"ps_change_all", "ps_change_shape", "ps_change_motion"});
    Run(0, {"ef_explosion", "ef_ring", "ef_ellipse", "ef_firework", "ef_smoke", "ef_smokeup", "ef_star",
            "ef_spark", "ef_flare", "ef_cloud", "ef_rain", "ef_snow"});
    Run(0,
        {"display_landscape", "display_portrait", "display_landscape_flipped", "display_portrait_flipped"});
    // os_win32 and os_windows are two names for 0, so code that compares against either gets the
    // same answer.
    Pairs({{"os_unknown", -1}, {"os_win32", 0}, {"os_windows", 0}});
    // Runs from os_macosx at 1 to os_uwp at 18. os_tvos is added separately because 19 is skipped.
    Run(1, {"os_macosx", "os_psp", "os_ios", "os_android", "os_symbian", "os_linux", "os_winphone",
            "os_tizen", "os_win8native", "os_wiiu", "os_3ds", "os_psvita", "os_bb10", "os_ps4", "os_xboxone",
            "os_ps3", "os_xbox360", "os_uwp"});
    Pairs({{"os_tvos", 20}});
}

void AddPhysicsAndServices() {
    Run(0, {"phy_joint_anchor_1_x", "phy_joint_anchor_1_y", "phy_joint_anchor_2_x", "phy_joint_anchor_2_y",
            "phy_joint_reaction_force_x", "phy_joint_reaction_force_y", "phy_joint_reaction_torque"});
    // These two sit between the runs ending at 6 and starting at 9. They are written as pairs
    // because the angle, listed first, has the higher number.
    Pairs({{"phy_joint_angle", 8}, {"phy_joint_motor_speed", 7}});
    Run(9, {"phy_joint_motor_torque", "phy_joint_max_motor_torque", "phy_joint_translation",
            "phy_joint_speed", "phy_joint_motor_force", "phy_joint_max_motor_force", "phy_joint_length_1",
            "phy_joint_length_2", "phy_joint_damping_ratio", "phy_joint_frequency"});
    // Powers of two that can be combined: shapes and joints together are 3.
    Pairs({{"phy_debug_render_shapes", 1},
           {"phy_debug_render_joints", 2},
           {"phy_debug_render_coms", 4},
           {"phy_debug_render_aabb", 8},
           {"phy_debug_render_obb", 16},
           {"phy_debug_render_core_shapes", 32},
           {"phy_debug_render_collision_pairs", 64}});
    AddAudio();
    Run(0, {"matrix_view", "matrix_projection", "matrix_world"});
    Run(0, {"ov_friends", "ov_community", "ov_players", "ov_settings", "ov_gamegroup", "ov_achievements"});
    Run(0, {"lb_sort_none", "lb_sort_ascending", "lb_sort_descending"});
    Run(0, {"lb_disp_none", "lb_disp_numeric", "lb_disp_time_sec", "lb_disp_time_ms"});
    Pairs({{"ugc_result_success", 1}});
    Run(0, {"ugc_filetype_community", "ugc_filetype_microtrans"});
    Run(0, {"ugc_visibility_public", "ugc_visibility_friends_only", "ugc_visibility_private"});
    Run(0, {"ugc_query_RankedByVote", "ugc_query_RankedByPublicationDate",
            "ugc_query_AcceptedForGameRankedByAcceptanceDate", "ugc_query_RankedByTrend",
            "ugc_query_FavoritedByFriendsRankedByPublicationDate",
            "ugc_query_CreatedByFriendsRankedByPublicationDate", "ugc_query_RankedByNumTimesReported",
            "ugc_query_CreatedByFollowedUsersRankedByPublicationDate", "ugc_query_NotYetRated",
            "ugc_query_RankedByTotalVotesAsc", "ugc_query_RankedByVotesUp", "ugc_query_RankedByTextSearch"});
    Run(0, {"ugc_sortorder_CreationOrderDesc", "ugc_sortorder_CreationOrderAsc", "ugc_sortorder_TitleAsc",
            "ugc_sortorder_LastUpdatedDesc", "ugc_sortorder_SubscriptionDateDesc",
            "ugc_sortorder_VoteScoreDesc", "ugc_sortorder_ForModeration"});
    Run(0, {"ugc_list_Published", "ugc_list_VotedOn", "ugc_list_VotedUp", "ugc_list_VotedDown",
            "ugc_list_WillVoteLater", "ugc_list_Favorited", "ugc_list_Subscribed", "ugc_list_UsedOrPlayed",
            "ugc_list_Followed"});
    Run(0, {"ugc_match_Items", "ugc_match_Items_Mtx", "ugc_match_Items_ReadyToUse", "ugc_match_Collections",
            "ugc_match_Artwork", "ugc_match_Videos", "ugc_match_Screenshots", "ugc_match_AllGuides",
            "ugc_match_WebGuides", "ugc_match_IntegratedGuides", "ugc_match_UsableInGame",
            "ugc_match_ControllerBindings"});
    Pairs({{"timezone_local", 0}, {"timezone_utc", 1}});
    Run(0, {"buffer_fixed", "buffer_grow", "buffer_wrap", "buffer_fast", "buffer_vbuffer"});
    // Counts from 1, so no buffer type is 0. buffer_u64 is 12 and comes after buffer_string, not
    // beside the other integers; sorting the list would change the numbers.
    Run(1, {"buffer_u8", "buffer_s8", "buffer_u16", "buffer_s16", "buffer_u32", "buffer_s32", "buffer_f16",
            "buffer_f32", "buffer_f64", "buffer_bool", "buffer_string", "buffer_u64", "buffer_text"});
    Run(0, {"buffer_seek_start", "buffer_seek_relative", "buffer_seek_end"});
    Pairs({{"buffer_surface_copy", 0}});
}

// Strips spaces and control characters at both ends but leaves those inside: "  lives\t" becomes
// "lives", while "my lives" keeps its space and is later refused as a name.
std::string Trimmed(const char* text) {
    const char* start = text;
    // The cast matters where char is signed: bytes of 128 and above would be negative, count as <=
    // 32 and be cut off.
    while (*start != 0 && static_cast<unsigned char>(*start) <= 32)
        ++start;
    const char* end = start + std::strlen(start);
    // Stopping at start makes an all-blank text come out empty.
    while (end > start && static_cast<unsigned char>(end[-1]) <= 32)
        --end;
    return std::string(start, static_cast<size_t>(end - start));
}

} // namespace

// Returns the live record by reference, so an assignment takes effect at once. The platform
// registrar has to be set before ConstantTable_RegisterBuiltins runs, because it is consulted only
// there.
ConstantTableHooks& ConstantTable_Hooks() {
    return g_hooks;
}

// Appends without looking for an existing name; a duplicate hides the older entry but does not
// replace it. The arrays grow by exactly one entry per call.
void ConstantTable_AddValue(const char* name, const ScriptValue* value) {
    size_t entries = static_cast<size_t>(g_count) + 1;
    MemoryManager::ResizeHeld(g_names, entries * sizeof(char*), kTag, 74);
    MemoryManager::ResizeHeld(g_values, entries * sizeof(ScriptValue), kTag, 75);
    g_names[g_count] = VM_StringCopy(name);
    ScriptValue* cell = &g_values[g_count];
    // The new cell is made a plain undefined value first, so that the assignment never finds
    // leftover bytes in its destination.
    cell->i64 = 0;
    cell->flags = 0;
    cell->kind = VALUE_UNDEFINED;
    CopyValue(cell, value);
    // Counted only once both halves are written, so an index below g_count refers to a complete
    // entry.
    ++g_count;
}

void ConstantTable_Add(const char* name, double value) {
    ScriptValue number;
    ScriptValue_SetReal(&number, value);
    ConstantTable_AddValue(name, &number);
}

// Gives a pointer to the stored value itself, not a copy, so writing through it changes the
// constant.
ScriptValue* ConstantTable_Find(const char* name) {
    if (name == nullptr) return nullptr;
    for (int32_t i = g_count - 1; i >= 0; --i) {
        if (EqualNoCase(g_names[i], name)) return &g_values[i];
    }
    return nullptr;
}

bool ConstantTable_ResolveAssetOrConstant(const char* name, ScriptValue* out) {
    // Set before anything else, so every failing return, a null name included, leaves -1 behind.
    ScriptValue_SetReal(out, -1.0);
    if (name == nullptr) return false;
    // The first hook that knows the name wins, so an asset hides a constant of the same name and
    // an earlier asset kind hides a later one. Index 0 is a valid hit.
    for (auto* find : g_hooks.findAsset) {
        if (find == nullptr) continue;
        int32_t index = find(name);
        if (index >= 0) {
            ScriptValue_SetReal(out, index);
            return true;
        }
    }
    for (int32_t i = g_count - 1; i >= 0; --i) {
        if (std::strcmp(g_names[i], name) == 0) {
            // Releases what the output holds before the constant is copied over it.
            ScriptValue_Free(out);
            CopyValue(out, &g_values[i]);
            return true;
        }
    }
    return false;
}

bool ConstantTable_IsValidName(const char* name) {
    if (name == nullptr || name[0] == 0) return false;
    // A digit may not come first: "_a1" is accepted and "1a" is refused. Only ASCII letters count,
    // so an accented letter makes the name invalid.
    if (!IsAsciiLetter(name[0]) && name[0] != '_') return false;
    for (const char* p = name + 1; *p != 0; ++p) {
        if (!IsAsciiLetter(*p) && !(*p >= '0' && *p <= '9') && *p != '_') return false;
    }
    return true;
}

bool ConstantTable_DefineByName(const char* definition) {
    // A null definition is treated as empty text, which then fails the name check and is reported
    // like any other invalid name.
    std::string name = Trimmed(definition != nullptr ? definition : "");
    if (ConstantTable_IsValidName(name.c_str())) {
        ScriptValue zero;
        ScriptValue_SetReal(&zero, 0.0);
        ConstantTable_AddValue(name.c_str(), &zero);
        return true;
    }
    // The message holds at most 1,023 characters: a longer name is cut.
    char text[1024];
    std::snprintf(text, sizeof text, "Constant name %s  is not valid.", name.c_str());
    if (g_hooks.messageBox != nullptr) g_hooks.messageBox(text);
    return false;
}

bool Code_Constant_Prepare(int32_t count, const char* const* names, const char* const* valueTexts) {
    for (int32_t i = 0; i < count; ++i) {
        // Stops at the first refused name. The constants defined before it stay in the table.
        if (!ConstantTable_DefineByName(names[i])) return false;
    }
    return true;
}

// Contents are freed one by one before the arrays that hold them. The pointers and the count are
// then reset, so clearing twice or clearing an empty table does nothing, and new constants can be
// added afterwards.
void ConstantTable_Clear() {
    for (int32_t i = 0; i < g_count; ++i) {
        CString_Free(g_names[i]);
        ScriptValue_Free(&g_values[i]);
    }
    if (g_names != nullptr) MemoryManager::Release(g_names);
    if (g_values != nullptr) MemoryManager::Release(g_values);
    g_names = nullptr;
    g_values = nullptr;
    g_count = 0;
}

void ConstantTable_RegisterCallConventions() {
    Pairs({{"dll_cdecl", 0}, {"dll_stdcall", 1}});
}

void ConstantTable_RegisterBuiltins(bool externalCalls) {
    AddGeneral();
    AddKeys();
    AddEvents();
    AddSystem(externalCalls);
    AddPhysicsAndServices();
    // Comes last, so a platform constant that repeats a built-in name is the one look-ups find.
    if (g_hooks.registerPlatformConstants != nullptr) g_hooks.registerPlatformConstants();
}

int32_t ConstantTable_Count() {
    return g_count;
}

const char* ConstantTable_NameAt(int32_t index) {
    // An index outside 0 to count - 1 gives null, so a caller can walk the table upwards until
    // null.
    return (index >= 0 && index < g_count) ? g_names[index] : nullptr;
}

const ScriptValue* ConstantTable_ValueAt(int32_t index) {
    return (index >= 0 && index < g_count) ? &g_values[index] : nullptr;
}
