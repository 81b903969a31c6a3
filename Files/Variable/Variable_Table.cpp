// The built-in variable table, its name map and the registration lists
// that fix every built-in variable's id.
//
// Must stay true: the lists below are in id order (x is 0, layer 86,
// argument_relative 87 = BuiltinVar_FirstGlobalId, font_texture_page_size
// 206, 213 entries in all); a read-only variable is registered without a
// setter; the 501st registration is refused and changes nothing.
#include "Files/Variable/Variable_Table.h"

#include <cstring>

#include "Platform/ProcessExit.h"
#include "Platform/Hash/OpenHashMap.h"
#include "Platform/MemoryManager.h"
#include "Platform/ScriptObjects/CInstance.h"

// Builds the table of built-in script variables, in which a variable's id is its position.
// BuiltinVar_Init wipes the table, makes the name map and feeds the static lists to
// BuiltinVar_Register, which copies each name, takes the current count as the id and enters the
// pair in the map. BuiltinVar_Find then goes from name to id, BuiltinVar_GetName from id to name.
// Table, count and map are shared state that must change together, and the instance list has to go
// in before the global one, whose first id is read from the count.
BuiltinVariable g_BuiltinVars[kBuiltinVarCapacity];
// Both the number of entries in use and the id the next registration gets, so valid ids run from 0
// to one less than this.
int32_t g_BuiltinVarCount = 0;
// Splits the ids: below it lie the instance list's variables, from it upward the global and
// platform ones. It is 0 until BuiltinVar_RegisterGlobalVariables sets it, and BuiltinVar_Clear
// leaves it alone.
int32_t BuiltinVar_FirstGlobalId = 0;

// The global flag table lives with the variable access code; the table's
// shutdown frees it.
void GlobalFlags_Free();

namespace {

using NameMap = OpenHashMap<const char*, int32_t, OpenHashTraitsText>;
// Null until BuiltinVar_Init or the first registration makes the map, and null again after
// BuiltinVar_Clear, which is why BuiltinVar_Find tests it.
NameMap* g_names = nullptr;

// Accessors whose families are not written yet: the entry and its id exist,
// reads give undefined and writes are not taken.
bool GV_Pending(CInstance*, int32_t, ScriptValue* out) {
    ScriptValue_SetUndefined(out);
    // Reports success, unlike SV_Pending: undefined counts as an answer to the read.
    return true;
}
// Returns false where the working setters return true. A variable using it still has canSet 1,
// because that flag only records that a setter exists; canSet alone does not mean a write will
// stick.
bool SV_Pending(CInstance*, int32_t, const ScriptValue*) {
    return false;
}

// Gives the setters a double whatever the script assigned. Text is not parsed: a kind outside the
// four listed gives 0.0, so assigning a string to x puts the instance at 0.
double RealOf(const ScriptValue* value) {
    switch (value->Kind()) {
    case VALUE_REAL:
        return value->real;
    case VALUE_INT32:
        return value->i32;
    case VALUE_INT64:
        // A double holds integers exactly only up to 2^53, so 9007199254740993 comes out as
        // 9007199254740992.
        return static_cast<double>(value->i64);
    case VALUE_BOOL:
        // A bool keeps its value in the real member, so it is read like VALUE_REAL and not through
        // an integer member.
        return value->real;
    default:
        return 0.0;
    }
}

// Writes payload and kind directly, without releasing what out held before, so out has to be a
// slot that owns nothing. The other working getters follow the same pattern.
bool GV_X(CInstance* instance, int32_t, ScriptValue* out) {
    out->real = instance->x;
    out->kind = VALUE_REAL;
    return true;
}
bool SV_X(CInstance* instance, int32_t, const ScriptValue* value) {
    instance->x = static_cast<float>(RealOf(value));
    return true;
}
bool GV_Y(CInstance* instance, int32_t, ScriptValue* out) {
    out->real = instance->y;
    out->kind = VALUE_REAL;
    return true;
}
bool SV_Y(CInstance* instance, int32_t, const ScriptValue* value) {
    instance->y = static_cast<float>(RealOf(value));
    return true;
}
// The id is handed out as a real, not as an integer kind. The variable is registered without a
// setter, as is object_index below.
bool GV_Id(CInstance* instance, int32_t, ScriptValue* out) {
    out->real = instance->id;
    out->kind = VALUE_REAL;
    return true;
}
bool GV_ObjectIndex(CInstance* instance, int32_t, ScriptValue* out) {
    out->real = instance->objectIndex;
    out->kind = VALUE_REAL;
    return true;
}

// One row of the lists below. A row carries no id, since its place in the list decides that, and a
// null setter makes the variable read-only.
struct Registration {
    const char* name;
    BuiltinVarGetter getter;
    BuiltinVarSetter setter;
};

// clang-format off
const Registration kInstanceVariables[] = {
    {"x", GV_X, SV_X},
    {"y", GV_Y, SV_Y},
    {"xprevious", GV_Pending, SV_Pending},
    {"yprevious", GV_Pending, SV_Pending},
    {"xstart", GV_Pending, SV_Pending},
    {"ystart", GV_Pending, SV_Pending},
    {"hspeed", GV_Pending, SV_Pending},
    {"vspeed", GV_Pending, SV_Pending},
    {"direction", GV_Pending, SV_Pending},
    {"speed", GV_Pending, SV_Pending},
    {"friction", GV_Pending, SV_Pending},
    {"gravity", GV_Pending, SV_Pending},
    {"gravity_direction", GV_Pending, SV_Pending},
    {"in_collision_tree", GV_Pending, nullptr},
    {"object_index", GV_ObjectIndex, nullptr},
    {"id", GV_Id, nullptr},
    {"alarm", GV_Pending, SV_Pending},
    {"solid", GV_Pending, SV_Pending},
    {"visible", GV_Pending, SV_Pending},
    {"persistent", GV_Pending, SV_Pending},
    {"depth", GV_Pending, SV_Pending},
    {"bbox_left", GV_Pending, nullptr},
    {"bbox_right", GV_Pending, nullptr},
    {"bbox_top", GV_Pending, nullptr},
    {"bbox_bottom", GV_Pending, nullptr},
    {"sprite_index", GV_Pending, SV_Pending},
    {"image_index", GV_Pending, SV_Pending},
    {"image_single", GV_Pending, SV_Pending},
    {"image_number", GV_Pending, nullptr},
    {"sprite_width", GV_Pending, nullptr},
    {"sprite_height", GV_Pending, nullptr},
    {"sprite_xoffset", GV_Pending, nullptr},
    {"sprite_yoffset", GV_Pending, nullptr},
    {"image_xscale", GV_Pending, SV_Pending},
    {"image_yscale", GV_Pending, SV_Pending},
    {"image_angle", GV_Pending, SV_Pending},
    {"image_alpha", GV_Pending, SV_Pending},
    {"image_blend", GV_Pending, SV_Pending},
    {"image_speed", GV_Pending, SV_Pending},
    {"mask_index", GV_Pending, SV_Pending},
    {"path_index", GV_Pending, nullptr},
    {"path_position", GV_Pending, SV_Pending},
    {"path_positionprevious", GV_Pending, SV_Pending},
    {"path_speed", GV_Pending, SV_Pending},
    {"path_scale", GV_Pending, SV_Pending},
    {"path_orientation", GV_Pending, SV_Pending},
    {"path_endaction", GV_Pending, SV_Pending},
    {"timeline_index", GV_Pending, SV_Pending},
    {"timeline_position", GV_Pending, SV_Pending},
    {"timeline_speed", GV_Pending, SV_Pending},
    {"timeline_running", GV_Pending, SV_Pending},
    {"timeline_loop", GV_Pending, SV_Pending},
    {"async_load", GV_Pending, nullptr},
    {"event_data", GV_Pending, nullptr},
    {"iap_data", GV_Pending, nullptr},
    {"phy_rotation", GV_Pending, SV_Pending},
    {"phy_position_x", GV_Pending, SV_Pending},
    {"phy_position_y", GV_Pending, SV_Pending},
    {"phy_angular_velocity", GV_Pending, SV_Pending},
    {"phy_linear_velocity_x", GV_Pending, SV_Pending},
    {"phy_linear_velocity_y", GV_Pending, SV_Pending},
    {"phy_speed_x", GV_Pending, SV_Pending},
    {"phy_speed_y", GV_Pending, SV_Pending},
    {"phy_angular_damping", GV_Pending, SV_Pending},
    {"phy_linear_damping", GV_Pending, SV_Pending},
    {"phy_bullet", GV_Pending, SV_Pending},
    {"phy_fixed_rotation", GV_Pending, SV_Pending},
    {"phy_active", GV_Pending, SV_Pending},
    {"phy_mass", GV_Pending, nullptr},
    {"phy_inertia", GV_Pending, nullptr},
    {"phy_com_x", GV_Pending, nullptr},
    {"phy_com_y", GV_Pending, nullptr},
    {"phy_speed", GV_Pending, nullptr},
    {"phy_dynamic", GV_Pending, nullptr},
    {"phy_kinematic", GV_Pending, nullptr},
    {"phy_sleeping", GV_Pending, nullptr},
    {"phy_position_xprevious", GV_Pending, nullptr},
    {"phy_position_yprevious", GV_Pending, nullptr},
    {"phy_collision_points", GV_Pending, nullptr},
    {"phy_collision_x", GV_Pending, nullptr},
    {"phy_collision_y", GV_Pending, nullptr},
    {"phy_col_normal_x", GV_Pending, nullptr},
    {"phy_col_normal_y", GV_Pending, nullptr},
    {"display_aa", GV_Pending, nullptr},
    {"delta_time", GV_Pending, nullptr},
    {"webgl_enabled", GV_Pending, nullptr},
    {"layer", GV_Pending, SV_Pending},
};

// The rows continue where the instance list stops: row 0 is id 87 and room, at row 25, is id 112.
// Inserting or removing a row shifts the id of everything after it, the platform rows included, so
// anything that holds these ids as numbers would then reach the wrong variable.
const Registration kGlobalVariables[] = {
    {"argument_relative", GV_Pending, nullptr},
    {"argument", GV_Pending, SV_Pending},
    {"argument0", GV_Pending, SV_Pending},
    {"argument1", GV_Pending, SV_Pending},
    {"argument2", GV_Pending, SV_Pending},
    {"argument3", GV_Pending, SV_Pending},
    {"argument4", GV_Pending, SV_Pending},
    {"argument5", GV_Pending, SV_Pending},
    {"argument6", GV_Pending, SV_Pending},
    {"argument7", GV_Pending, SV_Pending},
    {"argument8", GV_Pending, SV_Pending},
    {"argument9", GV_Pending, SV_Pending},
    {"argument10", GV_Pending, SV_Pending},
    {"argument11", GV_Pending, SV_Pending},
    {"argument12", GV_Pending, SV_Pending},
    {"argument13", GV_Pending, SV_Pending},
    {"argument14", GV_Pending, SV_Pending},
    {"argument15", GV_Pending, SV_Pending},
    {"argument_count", GV_Pending, nullptr},
    {"debug_mode", GV_Pending, nullptr},
    {"pointer_invalid", GV_Pending, nullptr},
    {"pointer_null", GV_Pending, nullptr},
    {"undefined", GV_Pending, nullptr},
    {"NaN", GV_Pending, nullptr},
    {"infinity", GV_Pending, nullptr},
    {"room", GV_Pending, SV_Pending},
    {"room_first", GV_Pending, nullptr},
    {"room_last", GV_Pending, nullptr},
    {"transition_kind", GV_Pending, SV_Pending},
    {"transition_steps", GV_Pending, SV_Pending},
    {"score", GV_Pending, SV_Pending},
    {"lives", GV_Pending, SV_Pending},
    {"health", GV_Pending, SV_Pending},
    {"game_id", GV_Pending, nullptr},
    {"game_guid", GV_Pending, nullptr},
    {"game_display_name", GV_Pending, nullptr},
    {"game_project_name", GV_Pending, nullptr},
    {"game_save_id", GV_Pending, nullptr},
    {"working_directory", GV_Pending, nullptr},
    {"temp_directory", GV_Pending, nullptr},
    {"program_directory", GV_Pending, nullptr},
    {"instance_count", GV_Pending, nullptr},
    {"instance_id", GV_Pending, nullptr},
    {"room_width", GV_Pending, SV_Pending},
    {"room_height", GV_Pending, SV_Pending},
    {"room_caption", GV_Pending, SV_Pending},
    {"room_speed", GV_Pending, SV_Pending},
    {"room_persistent", GV_Pending, SV_Pending},
    {"background_color", GV_Pending, SV_Pending},
    {"background_showcolor", GV_Pending, SV_Pending},
    {"background_colour", GV_Pending, SV_Pending},
    {"background_showcolour", GV_Pending, SV_Pending},
    {"background_visible", GV_Pending, SV_Pending},
    {"background_foreground", GV_Pending, SV_Pending},
    {"background_index", GV_Pending, SV_Pending},
    {"background_x", GV_Pending, SV_Pending},
    {"background_y", GV_Pending, SV_Pending},
    {"background_width", GV_Pending, nullptr},
    {"background_height", GV_Pending, nullptr},
    {"background_htiled", GV_Pending, SV_Pending},
    {"background_vtiled", GV_Pending, SV_Pending},
    {"background_xscale", GV_Pending, SV_Pending},
    {"background_yscale", GV_Pending, SV_Pending},
    {"background_hspeed", GV_Pending, SV_Pending},
    {"background_vspeed", GV_Pending, SV_Pending},
    {"background_blend", GV_Pending, SV_Pending},
    {"background_alpha", GV_Pending, SV_Pending},
    {"view_enabled", GV_Pending, SV_Pending},
    {"view_current", GV_Pending, nullptr},
    {"view_visible", GV_Pending, SV_Pending},
    {"view_xview", GV_Pending, SV_Pending},
    {"view_yview", GV_Pending, SV_Pending},
    {"view_wview", GV_Pending, SV_Pending},
    {"view_hview", GV_Pending, SV_Pending},
    {"view_xport", GV_Pending, SV_Pending},
    {"view_yport", GV_Pending, SV_Pending},
    {"view_wport", GV_Pending, SV_Pending},
    {"view_hport", GV_Pending, SV_Pending},
    {"view_angle", GV_Pending, SV_Pending},
    {"view_hborder", GV_Pending, SV_Pending},
    {"view_vborder", GV_Pending, SV_Pending},
    {"view_hspeed", GV_Pending, SV_Pending},
    {"view_vspeed", GV_Pending, SV_Pending},
    {"view_object", GV_Pending, SV_Pending},
    {"view_surface_id", GV_Pending, SV_Pending},
    {"view_camera", GV_Pending, SV_Pending},
    {"mouse_x", GV_Pending, nullptr},
    {"mouse_y", GV_Pending, nullptr},
    {"mouse_button", GV_Pending, SV_Pending},
    {"mouse_lastbutton", GV_Pending, SV_Pending},
    {"keyboard_key", GV_Pending, SV_Pending},
    {"keyboard_lastkey", GV_Pending, SV_Pending},
    {"keyboard_lastchar", GV_Pending, SV_Pending},
    {"keyboard_string", GV_Pending, SV_Pending},
    {"cursor_sprite", GV_Pending, SV_Pending},
    {"show_score", GV_Pending, SV_Pending},
    {"show_lives", GV_Pending, SV_Pending},
    {"show_health", GV_Pending, SV_Pending},
    {"caption_score", GV_Pending, SV_Pending},
    {"caption_lives", GV_Pending, SV_Pending},
    {"caption_health", GV_Pending, SV_Pending},
    {"fps", GV_Pending, nullptr},
    {"fps_real", GV_Pending, nullptr},
    {"current_time", GV_Pending, nullptr},
    {"current_year", GV_Pending, nullptr},
    {"current_month", GV_Pending, nullptr},
    {"current_day", GV_Pending, nullptr},
    {"current_weekday", GV_Pending, nullptr},
    {"current_hour", GV_Pending, nullptr},
    {"current_minute", GV_Pending, nullptr},
    {"current_second", GV_Pending, nullptr},
    {"event_type", GV_Pending, nullptr},
    {"event_number", GV_Pending, nullptr},
    {"event_object", GV_Pending, nullptr},
    {"event_action", GV_Pending, nullptr},
    {"secure_mode", GV_Pending, nullptr},
    {"error_occurred", GV_Pending, SV_Pending},
    {"error_last", GV_Pending, SV_Pending},
    {"application_surface", GV_Pending, nullptr},
    {"font_texture_page_size", GV_Pending, SV_Pending},
};

// Follows font_texture_page_size directly, so os_type is id 207 and browser_height id 212.
const Registration kPlatformVariables[] = {
    {"os_type", GV_Pending, nullptr},
    {"os_device", GV_Pending, nullptr},
    {"os_version", GV_Pending, nullptr},
    {"os_browser", GV_Pending, nullptr},
    {"browser_width", GV_Pending, nullptr},
    {"browser_height", GV_Pending, nullptr},
};
// clang-format on

template <size_t N> void RegisterAll(const Registration (&list)[N]) {
    // Registers in list order, because BuiltinVar_Register gives out ids by arrival. The length
    // comes from the array type, so a new row needs no count changed elsewhere.
    for (const Registration& r : list)
        BuiltinVar_Register(r.name, r.getter, r.setter);
}

} // namespace

void BuiltinVar_Init() {
    // The old map goes before the names are released, since its keys were entered as pointers to
    // those very names.
    NameMap::Destroy(g_names);
    g_names = NameMap::Create(128);
    // Walks the full capacity and not just the used part, so no slot keeps an old name or
    // accessor.
    for (BuiltinVariable& entry : g_BuiltinVars) {
        MemoryManager::Release(entry.name);
        entry = BuiltinVariable{};
    }
    // This order fixes the ids: the instance variables must all be in before the global step reads
    // the count as its first id.
    BuiltinVar_RegisterInstanceVariables();
    BuiltinVar_RegisterGlobalVariables();
}

// Appends one variable whose id is the count on entry: with 16 entries present the new one gets id
// 16. Names are not compared with earlier ones here, so registering a name twice uses up two ids.
void BuiltinVar_Register(const char* name, BuiltinVarGetter getter, BuiltinVarSetter setter) {
    // Tested before anything is touched, so a refused registration leaves table, map and count as
    // they were.
    if (g_BuiltinVarCount >= kBuiltinVarCapacity) {
        Process_ShowErrorDialog("INTERNAL ERROR: Adding too many variables", false);
        return;
    }
    // Lets a registration arrive before BuiltinVar_Init has made the map.
    if (g_names == nullptr) g_names = NameMap::Create(128);
    BuiltinVariable& entry = g_BuiltinVars[g_BuiltinVarCount];
    // The table owns its name copies, so a slot that still holds one gives it up before the
    // pointer is overwritten.
    if (entry.name != nullptr) {
        MemoryManager::Release(entry.name);
        entry.name = nullptr;
    }
    entry.name = VM_StringCopy(name);
    entry.getter = getter;
    entry.setter = setter;
    // Derived from the setter so the two cannot disagree: id, with a null setter, gets 0, and x
    // gets 1.
    entry.canSet = setter != nullptr ? 1 : 0;
    // The key is the table's own copy and not the caller's pointer, so it stays valid after the
    // caller's string is gone, for as long as the entry keeps its name.
    g_names->Insert(entry.name, g_BuiltinVarCount);
    // Raised last, because the slot and the map entry above both use the old value as the id.
    ++g_BuiltinVarCount;
}

// Returns -1 for an unknown name, for a null name and while no map exists, so callers must test
// the result before using it as an index.
int32_t BuiltinVar_Find(const char* name) {
    if (g_names == nullptr || name == nullptr) return -1;
    NameMap::Entry* e = g_names->FindEntry(name);
    return e != nullptr ? e->value : -1;
}

const char* BuiltinVar_GetName(int32_t id) {
    // The bound is the count and not the capacity, so an unused slot's null name is never
    // returned; before any registration every id gives the placeholder text.
    if (id < 0 || id >= g_BuiltinVarCount) return "<unknown built-in variable>";
    return g_BuiltinVars[id].name;
}

void BuiltinVar_RegisterInstanceVariables() {
    RegisterAll(kInstanceVariables);
}

void BuiltinVar_RegisterGlobalVariables() {
    // Read before the list is registered, while the count still equals the number of instance
    // variables: 87, for ids 0 to 86. Taken any later, it would point past argument_relative.
    BuiltinVar_FirstGlobalId = g_BuiltinVarCount;
    RegisterAll(kGlobalVariables);
    // Has to come after the global list, as the platform rows take the ids that follow it.
    BuiltinVar_RegisterPlatformVariables();
}

void BuiltinVar_RegisterPlatformVariables() {
    RegisterAll(kPlatformVariables);
}

// Shutdown counterpart of BuiltinVar_Init. Name pointers obtained from BuiltinVar_GetName are dead
// afterwards, because the names they point to are released here.
void BuiltinVar_Clear() {
    for (BuiltinVariable& entry : g_BuiltinVars) {
        MemoryManager::Release(entry.name);
        entry = BuiltinVariable{};
    }
    // Ids are dealt from this count, so the next registration after a clear gets id 0 again.
    g_BuiltinVarCount = 0;
    NameMap::Destroy(g_names);
    // Makes BuiltinVar_Find answer -1 and lets BuiltinVar_Register make a new map instead of using
    // the destroyed one.
    g_names = nullptr;
    GlobalFlags_Free();
}
