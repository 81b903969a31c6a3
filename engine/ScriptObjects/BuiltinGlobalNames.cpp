// The names of the built-in variables that belong to the game as a whole
// rather than to an instance. With the collector on, instances get an
// accessor property for every other built-in variable.
//
// What must stay true: the table is sorted byte-wise (binary search) and
// holds exactly 127 names.
#include <cstring>

#include "engine/ScriptObjects/CInstance.h"

namespace {

// Answers whether a built-in variable name belongs to the whole game, by a binary search over one
// constant table. The count is derived from the table and gives the search its upper bound, so the
// two cannot drift apart. Nothing is built or changed at run time, so calls need no set-up and may
// come in any order. A new name must go in at its strcmp position: digits sort before the
// underscore, so "argument15" comes before "argument2" and "argument9" before "argument_count".
const char* const kGlobalBuiltinNames[] = {
    "application_surface",
    "argument",
    "argument0",
    "argument1",
    "argument10",
    "argument11",
    "argument12",
    "argument13",
    "argument14",
    "argument15",
    "argument2",
    "argument3",
    "argument4",
    "argument5",
    "argument6",
    "argument7",
    "argument8",
    "argument9",
    "argument_count",
    "argument_relative",
    "async_load",
    "background_alpha",
    "background_blend",
    "background_color",
    "background_colour",
    "background_foreground",
    "background_height",
    "background_hspeed",
    "background_htiled",
    "background_index",
    "background_showcolor",
    "background_showcolour",
    "background_visible",
    "background_vspeed",
    "background_vtiled",
    "background_width",
    "background_x",
    "background_xscale",
    "background_y",
    "background_yscale",
    "brennix_version",
    "browser_height",
    "browser_width",
    "caption_health",
    "caption_lives",
    "caption_score",
    "current_day",
    "current_hour",
    "current_minute",
    "current_month",
    "current_second",
    "current_time",
    "current_weekday",
    "current_year",
    "cursor_sprite",
    "debug_mode",
    "delta_time",
    "display_aa",
    "error_last",
    "error_occurred",
    "event_action",
    "event_number",
    "event_object",
    "event_type",
    "fps",
    "fps_real",
    "game_display_name",
    "game_id",
    "game_project_name",
    "game_save_id",
    "health",
    "iap_data",
    "instance_count",
    "instance_id",
    "keyboard_key",
    "keyboard_lastchar",
    "keyboard_lastkey",
    "keyboard_string",
    "lives",
    "mouse_button",
    "mouse_lastbutton",
    "mouse_x",
    "mouse_y",
    "os_browser",
    "os_device",
    "os_type",
    "os_version",
    "pointer_invalid",
    "pointer_null",
    "program_directory",
    "room",
    "room_caption",
    "room_first",
    "room_height",
    "room_last",
    "room_persistent",
    "room_speed",
    "room_width",
    "score",
    "secure_mode",
    "show_health",
    "show_lives",
    "show_score",
    "temp_directory",
    "transition_color",
    "transition_kind",
    "transition_steps",
    "undefined",
    "view_angle",
    "view_camera",
    "view_current",
    "view_enabled",
    "view_hborder",
    "view_hport",
    "view_hspeed",
    "view_hview",
    "view_object",
    "view_surface_id",
    "view_vborder",
    "view_visible",
    "view_vspeed",
    "view_wport",
    "view_wview",
    "view_xport",
    "view_xview",
    "view_yport",
    "view_yview",
};

} // namespace

int32_t BuiltinVar_GlobalNameCount() {
    return static_cast<int32_t>(sizeof(kGlobalBuiltinNames) / sizeof(kGlobalBuiltinNames[0]));
}

// The name must be a non-null, null-terminated string, since strcmp reads it directly. Matching is
// exact and case-sensitive: "Room" is not found.
bool BuiltinVar_IsGlobalName(const char* name) {
    int32_t lo = 0;
    // Both bounds are inclusive and signed: for a name below the first entry, hi ends at -1, which
    // an unsigned type could not hold.
    int32_t hi = BuiltinVar_GlobalNameCount() - 1;
    while (lo <= hi) {
        // For "mouse_button" the probes are 63 ("event_type"), 95 ("room_persistent") and 79, the
        // match.
        int32_t mid = (lo + hi) / 2;
        int c = std::strcmp(name, kGlobalBuiltinNames[mid]);
        if (c == 0) return true;
        if (c < 0) {
            // Leaving mid out of the remaining range, here and below, makes it shrink on each
            // pass, so the loop ends for a missing name too.
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    return false;
}
