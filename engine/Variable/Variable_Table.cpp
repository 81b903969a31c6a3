// The built-in variable table, its name map and the registration lists
// that fix every built-in variable's id.
//
// Must stay true: the lists below are in id order (x is 0, layer 86,
// argument_relative 87 = BuiltinVar_FirstGlobalId, font_texture_page_size
// 206, 213 entries in all); a read-only variable is registered without a
// setter; the 501st registration is refused and changes nothing.
#include "engine/Variable/Variable_Table.h"

#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Function/Tavi_Functions.h"

#include <cstring>

#include "base/Hash/OpenHashMap.h"
#include "base/MemoryManager.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/Support/Support_Runner.h"

// Turns two static lists of names and accessor functions into a table indexed by id, plus a map
// from name to id. Start-up runs BuiltinVar_Init, which enters the instance list, then the global
// list, then the platform's additions, all through BuiltinVar_Register. Afterwards the find
// functions go from name to id through the map, and BuiltinVar_GetName goes back through the
// table. The table, its count and the map are shared by all of these functions and have to change
// together. BuiltinVar_Clear takes them down again.
BuiltinVariable g_BuiltinVars[kBuiltinVarCapacity];
// Both the number of filled entries and the id the next registration will get. Entries from this
// index up hold no registered variable.
int32_t g_BuiltinVarCount = 0;
// Stays 0 until BuiltinVar_RegisterGlobalVariables records the count there, which is 87 after the
// instance list. BuiltinVar_Clear leaves it alone; the next global registration overwrites it.
int32_t BuiltinVar_FirstGlobalId = 0;

// The global flag table lives with the variable access code; the table's
// shutdown frees it.
void GlobalFlags_Free();

namespace {

// Matched on the hash and then the text: a name that only shares a
// built-in's hash ("my_var43907905" and room_speed do) is no built-in, where
// the hash alone made a script's variable of that name the built-in.
using NameMap = OpenHashMap<const char*, int32_t, OpenHashTraitsVarName>;
// Null before the first BuiltinVar_Init or BuiltinVar_Register and again after BuiltinVar_Clear.
// The find functions read null as "no such name", so a lookup outside the table's lifetime answers
// -1 instead of failing.
NameMap* g_nameMap = nullptr;

// One row of the lists below. A row carries no id: its id follows from its place, so inserting,
// removing or moving a row shifts the id of every row after it.
struct Registration {
    // A string literal here; BuiltinVar_Register makes its own copy, so the table never releases
    // this pointer.
    const char* name;
    BuiltinVarGetter getter;
    // Null marks the variable read-only: `id` has no setter and gets canSet 0, while `x` has one
    // and gets 1.
    BuiltinVarSetter setter;
};

// clang-format off
const Registration kInstanceVariables[] = {
    {"x", GV_X, SV_X},
    {"y", GV_Y, SV_Y},
    {"xprevious", GV_Xprevious, SV_Xprevious},
    {"yprevious", GV_Yprevious, SV_Yprevious},
    {"xstart", GV_Xstart, SV_Xstart},
    {"ystart", GV_Ystart, SV_Ystart},
    {"hspeed", GV_Hspeed, SV_Hspeed},
    {"vspeed", GV_Vspeed, SV_Vspeed},
    {"direction", GV_Direction, SV_Direction},
    {"speed", GV_Speed, SV_Speed},
    {"friction", GV_Friction, SV_Friction},
    {"gravity", GV_Gravity, SV_Gravity},
    {"gravity_direction", GV_GravityDirection, SV_GravityDirection},
    {"in_collision_tree", GV_InCollisionTree, nullptr},
    {"object_index", GV_ObjectIndex, nullptr},
    {"id", GV_Id, nullptr},
    {"alarm", GV_Alarm, SV_Alarm},
    {"solid", GV_Solid, SV_Solid},
    {"visible", GV_Visible, SV_Visible},
    {"persistent", GV_Persistent, SV_Persistent},
    {"depth", GV_Depth, SV_Depth},
    {"bbox_left", GV_BboxLeft, nullptr},
    {"bbox_right", GV_BboxRight, nullptr},
    {"bbox_top", GV_BboxTop, nullptr},
    {"bbox_bottom", GV_BboxBottom, nullptr},
    {"sprite_index", GV_SpriteIndex, SV_SpriteIndex},
    {"image_index", GV_ImageIndex, SV_ImageIndex},
    {"image_single", GV_ImageSingle, SV_ImageSingle},
    {"image_number", GV_ImageNumber, nullptr},
    {"sprite_width", GV_SpriteWidth, nullptr},
    {"sprite_height", GV_SpriteHeight, nullptr},
    {"sprite_xoffset", GV_SpriteXoffset, nullptr},
    {"sprite_yoffset", GV_SpriteYoffset, nullptr},
    {"image_xscale", GV_ImageXscale, SV_ImageXscale},
    {"image_yscale", GV_ImageYscale, SV_ImageYscale},
    {"image_angle", GV_ImageAngle, SV_ImageAngle},
    {"image_alpha", GV_ImageAlpha, SV_ImageAlpha},
    {"image_blend", GV_ImageBlend, SV_ImageBlend},
    {"image_speed", GV_ImageSpeed, SV_ImageSpeed},
    {"mask_index", GV_MaskIndex, SV_MaskIndex},
    {"path_index", GV_PathIndex, nullptr},
    {"path_position", GV_PathPosition, SV_PathPosition},
    {"path_positionprevious", GV_PathPositionprevious, SV_PathPositionprevious},
    {"path_speed", GV_PathSpeed, SV_PathSpeed},
    {"path_scale", GV_PathScale, SV_PathScale},
    {"path_orientation", GV_PathOrientation, SV_PathOrientation},
    {"path_endaction", GV_PathEndaction, SV_PathEndaction},
    {"timeline_index", GV_TimelineIndex, SV_TimelineIndex},
    {"timeline_position", GV_TimelinePosition, SV_TimelinePosition},
    {"timeline_speed", GV_TimelineSpeed, SV_TimelineSpeed},
    {"timeline_running", GV_TimelineRunning, SV_TimelineRunning},
    {"timeline_loop", GV_TimelineLoop, SV_TimelineLoop},
    {"async_load", GV_AsyncLoad, nullptr},
    {"event_data", GV_EventData, nullptr},
    {"iap_data", GV_IapData, nullptr},
    {"phy_rotation", GV_PhyRotation, SV_PhyRotation},
    {"phy_position_x", GV_PhyPositionX, SV_PhyPositionX},
    {"phy_position_y", GV_PhyPositionY, SV_PhyPositionY},
    {"phy_angular_velocity", GV_PhyAngularVelocity, SV_PhyAngularVelocity},
    {"phy_linear_velocity_x", GV_PhyLinearVelocityX, SV_PhyLinearVelocityX},
    {"phy_linear_velocity_y", GV_PhyLinearVelocityY, SV_PhyLinearVelocityY},
    {"phy_speed_x", GV_PhySpeedX, SV_PhySpeedX},
    {"phy_speed_y", GV_PhySpeedY, SV_PhySpeedY},
    {"phy_angular_damping", GV_PhyAngularDamping, SV_PhyAngularDamping},
    {"phy_linear_damping", GV_PhyLinearDamping, SV_PhyLinearDamping},
    {"phy_bullet", GV_PhyBullet, SV_PhyBullet},
    {"phy_fixed_rotation", GV_PhyFixedRotation, SV_PhyFixedRotation},
    {"phy_active", GV_PhyActive, SV_PhyActive},
    {"phy_mass", GV_PhyMass, nullptr},
    {"phy_inertia", GV_PhyInertia, nullptr},
    {"phy_com_x", GV_PhyComX, nullptr},
    {"phy_com_y", GV_PhyComY, nullptr},
    {"phy_speed", GV_PhySpeed, nullptr},
    {"phy_dynamic", GV_PhyDynamic, nullptr},
    {"phy_kinematic", GV_PhyKinematic, nullptr},
    {"phy_sleeping", GV_PhySleeping, nullptr},
    {"phy_position_xprevious", GV_PhyPositionXprevious, nullptr},
    {"phy_position_yprevious", GV_PhyPositionYprevious, nullptr},
    {"phy_collision_points", GV_PhyCollisionPoints, nullptr},
    {"phy_collision_x", GV_PhyCollisionX, nullptr},
    {"phy_collision_y", GV_PhyCollisionY, nullptr},
    {"phy_col_normal_x", GV_PhyColNormalX, nullptr},
    {"phy_col_normal_y", GV_PhyColNormalY, nullptr},
    {"display_aa", GV_DisplayAa, nullptr},
    {"delta_time", GV_DeltaTime, nullptr},
    {"webgl_enabled", GV_WebglEnabled, nullptr},
    {"layer", GV_Layer, SV_Layer},
};

// The first row lands on id 87, right after `layer` at 86. Two names may share accessors and still
// be separate entries: `background_color` is 135 and `background_colour` is 137, both with the
// same getter and setter, and BuiltinVar_GetName returns the spelling that belongs to the id it is
// asked for.
const Registration kGlobalVariables[] = {
    {"argument_relative", GV_ArgumentRelative, nullptr},
    {"argument", GV_Argument, SV_Argument},
    {"argument0", GV_Argument0, SV_Argument0},
    {"argument1", GV_Argument1, SV_Argument1},
    {"argument2", GV_Argument2, SV_Argument2},
    {"argument3", GV_Argument3, SV_Argument3},
    {"argument4", GV_Argument4, SV_Argument4},
    {"argument5", GV_Argument5, SV_Argument5},
    {"argument6", GV_Argument6, SV_Argument6},
    {"argument7", GV_Argument7, SV_Argument7},
    {"argument8", GV_Argument8, SV_Argument8},
    {"argument9", GV_Argument9, SV_Argument9},
    {"argument10", GV_Argument10, SV_Argument10},
    {"argument11", GV_Argument11, SV_Argument11},
    {"argument12", GV_Argument12, SV_Argument12},
    {"argument13", GV_Argument13, SV_Argument13},
    {"argument14", GV_Argument14, SV_Argument14},
    {"argument15", GV_Argument15, SV_Argument15},
    {"argument_count", GV_ArgumentCount, nullptr},
    {"debug_mode", GV_DebugMode, nullptr},
    {"pointer_invalid", GV_PointerInvalid, nullptr},
    {"pointer_null", GV_PointerNull, nullptr},
    {"undefined", GV_Undefined, nullptr},
    {"NaN", GV_NaN, nullptr},
    {"infinity", GV_Infinity, nullptr},
    {"room", GV_Room, SV_Room},
    {"room_first", GV_RoomFirst, nullptr},
    {"room_last", GV_RoomLast, nullptr},
    {"transition_kind", GV_TransitionKind, SV_TransitionKind},
    {"transition_steps", GV_TransitionSteps, SV_TransitionSteps},
    {"score", GV_Score, SV_Score},
    {"lives", GV_Lives, SV_Lives},
    {"health", GV_Health, SV_Health},
    {"game_id", GV_GameId, nullptr},
    {"game_guid", GV_GameGuid, nullptr},
    {"game_display_name", GV_GameDisplayName, nullptr},
    {"game_project_name", GV_GameProjectName, nullptr},
    {"game_save_id", GV_GameSaveId, nullptr},
    {"working_directory", GV_WorkingDirectory, nullptr},
    {"temp_directory", GV_TempDirectory, nullptr},
    {"program_directory", GV_ProgramDirectory, nullptr},
    {"instance_count", GV_InstanceCount, nullptr},
    {"instance_id", GV_InstanceId, nullptr},
    {"room_width", GV_RoomWidth, SV_RoomWidth},
    {"room_height", GV_RoomHeight, SV_RoomHeight},
    {"room_caption", GV_RoomCaption, SV_RoomCaption},
    {"room_speed", GV_RoomSpeed, SV_RoomSpeed},
    {"room_persistent", GV_RoomPersistent, SV_RoomPersistent},
    {"background_color", GV_BackgroundColor, SV_BackgroundColor},
    {"background_showcolor", GV_BackgroundShowcolor, SV_BackgroundShowcolor},
    {"background_colour", GV_BackgroundColor, SV_BackgroundColor},
    {"background_showcolour", GV_BackgroundShowcolor, SV_BackgroundShowcolor},
    {"background_visible", GV_BackgroundVisible, SV_BackgroundVisible},
    {"background_foreground", GV_BackgroundForeground, SV_BackgroundForeground},
    {"background_index", GV_BackgroundIndex, SV_BackgroundIndex},
    {"background_x", GV_BackgroundX, SV_BackgroundX},
    {"background_y", GV_BackgroundY, SV_BackgroundY},
    {"background_width", GV_BackgroundWidth, nullptr},
    {"background_height", GV_BackgroundHeight, nullptr},
    {"background_htiled", GV_BackgroundHtiled, SV_BackgroundHtiled},
    {"background_vtiled", GV_BackgroundVtiled, SV_BackgroundVtiled},
    {"background_xscale", GV_BackgroundXscale, SV_BackgroundXscale},
    {"background_yscale", GV_BackgroundYscale, SV_BackgroundYscale},
    {"background_hspeed", GV_BackgroundHspeed, SV_BackgroundHspeed},
    {"background_vspeed", GV_BackgroundVspeed, SV_BackgroundVspeed},
    {"background_blend", GV_BackgroundBlend, SV_BackgroundBlend},
    {"background_alpha", GV_BackgroundAlpha, SV_BackgroundAlpha},
    {"view_enabled", GV_ViewEnabled, SV_ViewEnabled},
    {"view_current", GV_ViewCurrent, nullptr},
    {"view_visible", GV_ViewVisible, SV_ViewVisible},
    {"view_xview", GV_ViewXview, SV_ViewXview},
    {"view_yview", GV_ViewYview, SV_ViewYview},
    {"view_wview", GV_ViewWview, SV_ViewWview},
    {"view_hview", GV_ViewHview, SV_ViewHview},
    {"view_xport", GV_ViewXport, SV_ViewXport},
    {"view_yport", GV_ViewYport, SV_ViewYport},
    {"view_wport", GV_ViewWport, SV_ViewWport},
    {"view_hport", GV_ViewHport, SV_ViewHport},
    {"view_angle", GV_ViewAngle, SV_ViewAngle},
    {"view_hborder", GV_ViewHborder, SV_ViewHborder},
    {"view_vborder", GV_ViewVborder, SV_ViewVborder},
    {"view_hspeed", GV_ViewHspeed, SV_ViewHspeed},
    {"view_vspeed", GV_ViewVspeed, SV_ViewVspeed},
    {"view_object", GV_ViewObject, SV_ViewObject},
    {"view_surface_id", GV_ViewSurfaceId, SV_ViewSurfaceId},
    {"view_camera", GV_ViewCamera, SV_ViewCamera},
    {"mouse_x", GV_MouseX, nullptr},
    {"mouse_y", GV_MouseY, nullptr},
    {"mouse_button", GV_MouseButton, SV_MouseButton},
    {"mouse_lastbutton", GV_MouseLastbutton, SV_MouseLastbutton},
    {"keyboard_key", GV_KeyboardKey, SV_KeyboardKey},
    {"keyboard_lastkey", GV_KeyboardLastkey, SV_KeyboardLastkey},
    {"keyboard_lastchar", GV_KeyboardLastchar, SV_KeyboardLastchar},
    {"keyboard_string", GV_KeyboardString, SV_KeyboardString},
    {"cursor_sprite", GV_CursorSprite, SV_CursorSprite},
    {"show_score", GV_ShowScore, SV_ShowScore},
    {"show_lives", GV_ShowLives, SV_ShowLives},
    {"show_health", GV_ShowHealth, SV_ShowHealth},
    {"caption_score", GV_CaptionScore, SV_CaptionScore},
    {"caption_lives", GV_CaptionLives, SV_CaptionLives},
    {"caption_health", GV_CaptionHealth, SV_CaptionHealth},
    {"fps", GV_Fps, nullptr},
    {"fps_real", GV_FpsReal, nullptr},
    {"current_time", GV_CurrentTime, nullptr},
    {"current_year", GV_CurrentYear, nullptr},
    {"current_month", GV_CurrentMonth, nullptr},
    {"current_day", GV_CurrentDay, nullptr},
    {"current_weekday", GV_CurrentWeekday, nullptr},
    {"current_hour", GV_CurrentHour, nullptr},
    {"current_minute", GV_CurrentMinute, nullptr},
    {"current_second", GV_CurrentSecond, nullptr},
    {"event_type", GV_EventType, nullptr},
    {"event_number", GV_EventNumber, nullptr},
    {"event_object", GV_EventObject, nullptr},
    {"event_action", GV_EventAction, nullptr},
    {"secure_mode", GV_SecureMode, nullptr},
    {"error_occurred", GV_ErrorOccurred, SV_ErrorOccurred},
    {"error_last", GV_ErrorLast, SV_ErrorLast},
    {"application_surface", GV_ApplicationSurface, nullptr},
    {"font_texture_page_size", GV_FontTexturePageSize, SV_FontTexturePageSize},
};

// clang-format on

template <size_t N> void RegisterAll(const Registration (&list)[N]) {
    // Walks the list front to back, which is what makes list order the id order. The parameter is
    // a reference to the array, so its length N is deduced and the loop needs no separate count or
    // end marker.
    for (const Registration& r : list)
        BuiltinVar_Register(r.name, r.getter, r.setter);
}

} // namespace

// Builds the whole table from a count of 0, the value that static initialisation and
// BuiltinVar_Clear leave behind, so the lists take ids from 0 upward. Instance variables have to
// be entered before global ones, because the border between the two groups is read from the count.
void BuiltinVar_Init() {
    // The old map goes before the loop releases the names, since its keys were given as pointers
    // to those same strings.
    NameMap::Destroy(g_nameMap);
    g_nameMap = NameMap::Create(128);
    for (BuiltinVariable& entry : g_BuiltinVars) {
        // The name is the only thing an entry owns; getter and setter are plain function pointers.
        // Releasing it has to come before the reset below, which overwrites the pointer.
        MemoryManager::Release(entry.name);
        entry = BuiltinVariable{};
    }
    BuiltinVar_RegisterInstanceVariables();
    BuiltinVar_RegisterGlobalVariables();
}

// Appends one variable and gives it the current count as its id. Names are not compared with
// earlier entries, so each accepted call uses up a new id. There is no return value: a refused
// call is reported only by the message box.
void BuiltinVar_Register(const char* name, BuiltinVarGetter getter, BuiltinVarSetter setter) {
    // Tested before anything is touched, so a refusal leaves table, map and count as they were.
    // The last usable index is 499; with the count at 500 the write below would land past the end
    // of the array.
    if (g_BuiltinVarCount >= kBuiltinVarCapacity) {
        Support_MessageBox("INTERNAL ERROR: Adding too many variables");
        return;
    }
    // Lets a registration work when no map exists yet, for instance after BuiltinVar_Clear,
    // without a BuiltinVar_Init in between.
    if (g_nameMap == nullptr) g_nameMap = NameMap::Create(128);
    BuiltinVariable& entry = g_BuiltinVars[g_BuiltinVarCount];
    if (entry.name != nullptr) {
        MemoryManager::Release(entry.name);
        entry.name = nullptr;
    }
    // The entry owns this copy until BuiltinVar_Init or BuiltinVar_Clear releases it, so the
    // caller's string need not outlive the call.
    entry.name = VM_StringCopy(name);
    entry.getter = getter;
    entry.setter = setter;
    // Derived from the setter here so that the two agree for every registered entry. Code that
    // changes a setter later has to update this byte as well.
    entry.canSet = setter != nullptr ? 1 : 0;
    // The key passed is the table's own copy, not the caller's pointer. The insert comes before
    // the increment because the count is still this entry's id: registering `layer` with the count
    // at 86 maps it to 86 and then leaves the count at 87.
    g_nameMap->Insert(entry.name, g_BuiltinVarCount);
    ++g_BuiltinVarCount;
}

int32_t BuiltinVar_Find(const char* name) {
    if (g_nameMap == nullptr || name == nullptr) return -1;
    NameMap::Entry* e = g_nameMap->FindEntry(name);
    // Ids start at 0, so -1 cannot be mistaken for a variable; callers have to test for it before
    // indexing the table.
    return e != nullptr ? e->value : -1;
}

// Skips the hashing step by trusting the caller's value. The hash has to belong to this very name,
// since a mismatched pair can miss a name that is registered.
int32_t BuiltinVar_FindHashed(const char* name, int32_t hash) {
    if (g_nameMap == nullptr || name == nullptr) return -1;
    NameMap::Entry* e = g_nameMap->FindEntryHashed(name, hash);
    return e != nullptr ? e->value : -1;
}

// Names, hashes and ids are parallel arrays indexed by position, and only the listed positions are
// read or written. With count 2 and positions {3, 0} it fills ids[3] and then ids[0], leaving
// ids[1] and ids[2] untouched. A count of 0 does nothing.
void BuiltinVar_FindManyHashed(const char* const* names, const int32_t* hashes, const int32_t* positions,
                               int32_t count, int32_t* ids) {
    for (int32_t k = 0; k < count; ++k) {
        const int32_t p = positions[k];
        // A missing map or a null name gives a null entry, so that position gets -1 and the rest
        // of the batch still runs.
        const NameMap::Entry* e =
            g_nameMap != nullptr && names[p] != nullptr ? g_nameMap->FindEntryHashed(names[p], hashes[p]) : nullptr;
        ids[p] = e != nullptr ? e->value : -1;
    }
}

const char* BuiltinVar_GetName(int32_t id) {
    // Compared with the count rather than the capacity, because unused entries have a null name.
    // The -1 of a failed find also ends up here and gets the placeholder text.
    if (id < 0 || id >= g_BuiltinVarCount) return "<unknown built-in variable>";
    // The string still belongs to the table: callers must not free it, and it is gone once
    // BuiltinVar_Clear or BuiltinVar_Init has released the names.
    return g_BuiltinVars[id].name;
}

// Has to run on an empty table for `x` to get id 0 and `layer` 86.
void BuiltinVar_RegisterInstanceVariables() {
    RegisterAll(kInstanceVariables);
}

void BuiltinVar_RegisterGlobalVariables() {
    // Read before the list is entered; taken any later, `argument_relative` and the rows after it
    // would fall below the border and count as instance variables.
    BuiltinVar_FirstGlobalId = g_BuiltinVarCount;
    RegisterAll(kGlobalVariables);
    // Comes last so that platform variables cannot shift the ids of the list. The two lists fill 0
    // to 206, so these start at 207, above the border and therefore in the global group.
    BuiltinVar_RegisterPlatformVariables();
}

void BuiltinVar_RegisterPlatformVariables() {
    Platform_RegisterVariables();
}

// Undoes BuiltinVar_Init and returns to the state the program starts in, apart from
// BuiltinVar_FirstGlobalId. Ids and name pointers obtained earlier are no longer valid afterwards.
void BuiltinVar_Clear() {
    for (BuiltinVariable& entry : g_BuiltinVars) {
        MemoryManager::Release(entry.name);
        entry = BuiltinVariable{};
    }
    // With the count at 0, BuiltinVar_GetName answers the placeholder for every id, and the next
    // registration starts again at id 0.
    g_BuiltinVarCount = 0;
    NameMap::Destroy(g_nameMap);
    // Null is what the find functions and BuiltinVar_Register test for, so lookups now answer -1
    // and a later registration creates a fresh map.
    g_nameMap = nullptr;
    GlobalFlags_Free();
}
