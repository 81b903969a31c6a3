// The room and asset members of the resource family. They edit the room
// resources, not the running room: a change shows when the room next
// starts. Slot and view numbers outside 0 .. 7 (tested unsigned) and
// missing rooms make the setters do nothing.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Constant.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Resource.h"
#include "engine/Graphics/Graphics_Support.h"
#include "engine/IO/GameData_Header.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Path/Path_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Script/Script_Main.h"
#include "engine/TimeLine/TimeLine_Main.h"

namespace {

// The parameter names result and args are fixed here, and the bodies rely on them. Self, other and
// argc stay unnamed, so a room built-in cannot see how many arguments it was given. A body that
// returns without writing result leaves it as the caller set it up.
#define KK_ROOM_BUILTIN(name) \
    void name(ScriptValue& result, CInstance* /*self*/, CInstance* /*other*/, int /*argc*/, ScriptValue* args)

// Argument 0 is the room's index in these built-ins. The null that comes back for a missing room
// is what the callers below test before they touch a field.
CRoomData* RoomArg(const ScriptValue* args) {
    return Room_Resource(Arg_GetInt32(args, 0));
}

// One unsigned compare covers both ends: -1 becomes 4294967295 and fails just as 8 does, while 0
// and 7 pass.
bool SlotInRange(int32_t slot) {
    return static_cast<uint32_t>(slot) < 8u;
}

// Gives a pointer into the room resource itself, so a write through it edits the resource. Both
// arguments are read before either is judged, and the range test comes before the index into
// views, so an out-of-range view number never forms an address.
RoomView* ViewArg(const ScriptValue* args) {
    CRoomData* room = RoomArg(args);
    const int32_t view = Arg_GetInt32(args, 1);
    return room != nullptr && SlotInRange(view) ? &room->views[view] : nullptr;
}

// The longest name, nine letters and an eleven-character negative number, fits the buffer many
// times over, so snprintf never cuts it.
std::string GeneratedName(int32_t index) {
    char name[128];
    std::snprintf(name, sizeof name, "__newroom%d", index);
    return name;
}

// Last step of both adding and duplicating a room. The name is built from the room count before
// this room joins the list: with 5 rooms present the new one is called __newroom5.
int32_t AddRoomRecord(CRoomData* room) {
    room->SetName(GeneratedName(Rooms_Count()).c_str());
    return Rooms_Add(room);
}

// Makes result an array holding the given values in order. An empty list gives an array to which
// no element is written.
void ResultArray(ScriptValue& result, const std::vector<double>& values) {
    // The old content is released first, while kind still describes it; once kind says array, the
    // release would misread what is stored there.
    ScriptValue_Free(&result);
    result.kind = VALUE_ARRAY;
    result.flags = 0;
    result.arr = ScriptArray_Create(&result);
    // Elements are written from the highest index down: five values go in as 4, 3, 2, 1, 0. The
    // signed counter is what lets the loop end after 0, and with no values it starts at -1 and
    // never runs.
    for (int32_t i = static_cast<int32_t>(values.size()) - 1; i >= 0; --i) {
        ScriptValue v;
        ScriptValue_SetReal(&v, values[static_cast<size_t>(i)]);
        ScriptArray_SetElement(&result, &v, i);
    }
}

// Existence is learned by asking for the background's size and throwing the size away. While no
// hook is set, no background exists as far as this file is concerned, and AddTile then refuses
// every tile.
bool BackgroundExists(int32_t background) {
    int32_t w = 0, h = 0;
    auto size = Room_Hooks().backgroundSize;
    return size != nullptr && size(background, &w, &h);
}

} // namespace

// InitEmpty runs before the room gets its name and joins the list, so the list never holds a room
// that has not been set up.
int32_t Room_Add() {
    auto* room = new CRoomData();
    room->InitEmpty();
    return AddRoomRecord(room);
}

// A missing source gives -1 before anything is allocated. The copy gets a generated name from
// AddRoomRecord, not the name of its source.
int32_t Room_Duplicate(int32_t index) {
    const CRoomData* source = Room_Resource(index);
    if (source == nullptr) return -1;
    auto* copy = new CRoomData();
    copy->owns_tables = true;
    copy->Assign(source, false, false);
    return AddRoomRecord(copy);
}

// The target's record is replaced by a copy of the source under the
// target's own name. The copy gets the placed-instance table, not live
// instances: live ones made in a resource would sit in the instance id
// table outside any running room, and the room's start would make its
// placed instances again under the same ids.
bool Room_Assign(int32_t target, int32_t source) {
    const CRoomData* from = Room_Resource(source);
    CRoomData* to = Room_Resource(target);
    // Both rooms are checked before the copy is allocated, so a failed call leaves the target as
    // it was and leaks nothing.
    if (from == nullptr || to == nullptr) return false;
    auto* copy = new CRoomData();
    copy->Assign(from, false, false);
    // The target's name has to be taken before Rooms_Replace, since that call puts the copy in the
    // place of the record the name is read from. Assigning a room to itself also works from the
    // old record, which is still in place while the copy is filled.
    copy->SetName(to->name.c_str());
    return Rooms_Replace(target, copy);
}

namespace {

KK_ROOM_BUILTIN(F_RoomAdd) {
    (void)args;
    ScriptValue_SetReal(&result, Room_Add());
}
// The copy's cameras are its own: not the room-made ones a room end
// destroys.
KK_ROOM_BUILTIN(F_RoomDuplicate) {
    const int32_t copy = Room_Duplicate(Arg_GetInt32(args, 0));
    // When the source is missing, copy is -1; the test on the looked-up room keeps the camera loop
    // from running on a null pointer.
    if (const CRoomData* room = Room_Resource(copy)) {
        // A view whose camera is -1 has none and is passed over, and so is an id that the camera
        // manager does not know.
        for (const RoomView& view : room->views)
            if (view.camera != -1)
                if (CCamera* camera = CameraManager::GetCamera(view.camera)) camera->roomMade = false;
    }
    ScriptValue_SetReal(&result, copy);
}
// Writes no result. The script learns of a missing target or source only through the error report.
KK_ROOM_BUILTIN(F_RoomAssign) {
    (void)result;
    const int32_t target = Arg_GetInt32(args, 0);
    const int32_t source = Arg_GetInt32(args, 1);
    if (!Room_Assign(target, source)) Error_Report("Error assigning a room.", false);
}
KK_ROOM_BUILTIN(F_RoomExists) {
    ScriptValue_SetReal(&result, RoomArg(args) != nullptr ? 1 : 0);
}
// A missing room gives the text "<undefined>", so a script that must tell the two apart should ask
// room_exists first.
KK_ROOM_BUILTIN(F_RoomGetName) {
    const CRoomData* room = RoomArg(args);
    ScriptValue_SetString(&result, room != nullptr ? room->name.c_str() : "<undefined>");
}
KK_ROOM_BUILTIN(F_RoomSetWidth) {
    (void)result;
    if (CRoomData* room = RoomArg(args)) room->width = Arg_GetInt32(args, 1);
}
KK_ROOM_BUILTIN(F_RoomSetHeight) {
    (void)result;
    if (CRoomData* room = RoomArg(args)) room->height = Arg_GetInt32(args, 1);
}
KK_ROOM_BUILTIN(F_RoomSetPersistent) {
    (void)result;
    if (CRoomData* room = RoomArg(args)) room->persistent = Arg_GetBool(args, 1);
}
// The flag is set along with the text, so even an empty caption counts as one that was given.
KK_ROOM_BUILTIN(F_RoomSetCaption) {
    (void)result;
    if (CRoomData* room = RoomArg(args)) {
        room->caption = Arg_GetString(args, 1);
        room->has_caption = true;
    }
}
// Stores the name of the creation code and does not look it up here, so a name that matches
// nothing raises no error at this point. The flag marks the name as given, as with the caption.
KK_ROOM_BUILTIN(F_RoomSetCode) {
    (void)result;
    if (CRoomData* room = RoomArg(args)) {
        room->creation_code_name = Arg_GetString(args, 1);
        room->has_creation_code_name = true;
    }
}
// Argument 1 is the colour and argument 2 says whether it is shown; both are replaced together, so
// a script cannot change one and keep the other.
KK_ROOM_BUILTIN(F_RoomSetBackgroundColour) {
    (void)result;
    if (CRoomData* room = RoomArg(args)) {
        room->colour = Arg_GetInt32(args, 1);
        room->show_colour = Arg_GetBool(args, 2);
    }
}
KK_ROOM_BUILTIN(F_RoomSetViewEnabled) {
    (void)result;
    if (CRoomData* room = RoomArg(args)) room->views_enabled = Arg_GetBool(args, 1);
}
// Replaces the whole layer description from arguments 2 to 11. The background index is stored
// without a check that such a background exists.
KK_ROOM_BUILTIN(F_RoomSetBackground) {
    (void)result;
    CRoomData* room = RoomArg(args);
    const int32_t slot = Arg_GetInt32(args, 1);
    if (room == nullptr || !SlotInRange(slot)) return;
    RoomBackground& b = room->backgrounds[slot];
    b.visible = Arg_GetBool(args, 2);
    b.foreground = Arg_GetBool(args, 3);
    b.index = Arg_GetInt32(args, 4);
    b.x = Arg_GetFloat(args, 5);
    b.y = Arg_GetFloat(args, 6);
    b.htiled = Arg_GetBool(args, 7);
    b.vtiled = Arg_GetBool(args, 8);
    b.hspeed = Arg_GetFloat(args, 9);
    b.vspeed = Arg_GetFloat(args, 10);
    b.alpha = Arg_GetFloat(args, 11);
    // The built-in has no scale arguments, so a scale the slot had before is set back to 1 and
    // does not carry over to the new background.
    b.xscale = 1.0f;
    b.yscale = 1.0f;
}
// Arguments 2 to 15 replace fourteen fields of the view. The view's position and size are read as
// floats, while the port, borders, speeds and followed object are integers. The view's camera is
// left alone.
KK_ROOM_BUILTIN(F_RoomSetView) {
    (void)result;
    RoomView* v = ViewArg(args);
    if (v == nullptr) return;
    v->visible = Arg_GetBool(args, 2);
    v->x = Arg_GetFloat(args, 3);
    v->y = Arg_GetFloat(args, 4);
    v->width = Arg_GetFloat(args, 5);
    v->height = Arg_GetFloat(args, 6);
    v->port_x = Arg_GetInt32(args, 7);
    v->port_y = Arg_GetInt32(args, 8);
    v->port_width = Arg_GetInt32(args, 9);
    v->port_height = Arg_GetInt32(args, 10);
    v->hborder = Arg_GetInt32(args, 11);
    v->vborder = Arg_GetInt32(args, 12);
    v->hspeed = Arg_GetInt32(args, 13);
    v->vspeed = Arg_GetInt32(args, 14);
    v->object = Arg_GetInt32(args, 15);
}
// Changes only the visible flag and the port rectangle; position, size, borders and camera of the
// view stay. Arguments 2 to 6 have the same order as elements 0 to 4 of the array that
// F_RoomGetViewport returns.
KK_ROOM_BUILTIN(F_RoomSetViewport) {
    (void)result;
    RoomView* v = ViewArg(args);
    if (v == nullptr) return;
    v->visible = Arg_GetBool(args, 2);
    v->port_x = Arg_GetInt32(args, 3);
    v->port_y = Arg_GetInt32(args, 4);
    v->port_width = Arg_GetInt32(args, 5);
    v->port_height = Arg_GetInt32(args, 6);
}
// The array has five elements in both cases: visible, x, y, width, height. A missing room or a bad
// view number gives five zeros, which looks the same as a hidden view with an empty port.
KK_ROOM_BUILTIN(F_RoomGetViewport) {
    const RoomView* v = ViewArg(args);
    if (v == nullptr) {
        ResultArray(result, {0, 0, 0, 0, 0});
        return;
    }
    ResultArray(result, {v->visible ? 1.0 : 0.0, static_cast<double>(v->port_x), static_cast<double>(v->port_y),
                         static_cast<double>(v->port_width), static_cast<double>(v->port_height)});
}
// -1 stands for a missing room, a bad view number and a view without a camera alike.
KK_ROOM_BUILTIN(F_RoomGetCamera) {
    const RoomView* v = ViewArg(args);
    ScriptValue_SetReal(&result, v != nullptr ? v->camera : -1);
}
// The camera id is stored as given, without a lookup in the camera manager; -1 takes the camera
// away from the view.
KK_ROOM_BUILTIN(F_RoomSetCamera) {
    (void)result;
    if (RoomView* v = ViewArg(args)) v->camera = Arg_GetInt32(args, 2);
}
// Adds an entry to the room's table of placed instances and returns what AddInstanceEntry gives;
// no live instance is made here. For a missing room the answer is -1 and the remaining arguments
// are not read.
KK_ROOM_BUILTIN(F_RoomInstanceAdd) {
    CRoomData* room = RoomArg(args);
    if (room == nullptr) {
        ScriptValue_SetReal(&result, -1);
        return;
    }
    const float x = Arg_GetFloat(args, 1);
    const float y = Arg_GetFloat(args, 2);
    const int32_t object = Arg_GetInt32(args, 3);
    ScriptValue_SetReal(&result, room->AddInstanceEntry(x, y, object));
}
KK_ROOM_BUILTIN(F_RoomInstanceClear) {
    (void)result, (void)args;
}

// room_tile_add and, with `ext`, room_tile_add_ext: the background and the
// room are looked for first, then the tile's values are read in their
// order (one statement each, so the compiler does not choose it).
void AddTile(ScriptValue& result, const ScriptValue* args, bool ext) {
    const int32_t background = Arg_GetInt32(args, 1);
    // The background test comes before the room test, so with both missing the script gets the
    // background error. A missing room alone gives -1 with no message.
    if (!BackgroundExists(background)) {
        Error_Report("Background does not exist.", false);
        ScriptValue_SetReal(&result, -1);
        return;
    }
    CRoomData* room = RoomArg(args);
    if (room == nullptr) {
        ScriptValue_SetReal(&result, -1);
        return;
    }
    const int32_t left = Arg_GetInt32(args, 2);
    const int32_t top = Arg_GetInt32(args, 3);
    const int32_t width = Arg_GetInt32(args, 4);
    const int32_t height = Arg_GetInt32(args, 5);
    const float x = Arg_GetFloat(args, 6);
    const float y = Arg_GetFloat(args, 7);
    const float depth = Arg_GetFloat(args, 8);
    float xscale = 1.0f, yscale = 1.0f;
    // Opaque white, the value the extended form also reaches with alpha 1, so a plain tile equals
    // an extended one with scale 1 and full alpha.
    uint32_t colour = 0xFFFFFFFFu;
    if (ext) {
        xscale = Arg_GetFloat(args, 9);
        yscale = Arg_GetFloat(args, 10);
        // The clamp keeps the product below within 0 to 255; a larger alpha would overflow the top
        // byte and wrap round to some other opacity.
        const float alpha = std::clamp(Arg_GetFloat(args, 11), 0.0f, 1.0f);
        // Alpha goes into the top byte and the colour stays white. For alpha 0.5 the product 127.5
        // is cut to 127 (0x7F), which gives 0x7FFFFFFF; alpha 0 gives 0x00FFFFFF.
        colour = static_cast<uint32_t>(alpha * 255.0f) * 0x1000000u + 0xFFFFFFu;
    }
    ScriptValue_SetReal(&result,
                        room->AddTile(background, left, top, width, height, x, y, depth, xscale, yscale, colour));
}
KK_ROOM_BUILTIN(F_RoomTileAdd) {
    AddTile(result, args, false);
}
KK_ROOM_BUILTIN(F_RoomTileAddExt) {
    AddTile(result, args, true);
}
// Empties the tile table of the resource through ResetTileTable, and does nothing for a missing
// room.
KK_ROOM_BUILTIN(F_RoomTileClear) {
    (void)result;
    if (CRoomData* room = RoomArg(args)) room->ResetTileTable();
}

// --- assets --------------------------------------------------------------------------

KK_ROOM_BUILTIN(F_AssetGetIndex) {
    // On success the resolver has already written result, which may be an asset index or the value
    // of a constant; -1 is written only when the name is neither.
    if (!ConstantTable_ResolveAssetOrConstant(Arg_GetString(args, 0), &result))
        ScriptValue_SetReal(&result, -1);
}

// The first manager that knows the name decides the kind; managers of
// areas not in this runner are asked through the constant table's hooks.
KK_ROOM_BUILTIN(F_AssetGetType) {
    const char* name = Arg_GetString(args, 0);
    const ConstantTableHooks& hooks = ConstantTable_Hooks();
    // A hook slot that is not filled counts as a manager that does not know the name, so it can be
    // asked without a test at the call.
    auto viaHook = [&](int slot) { return hooks.findAsset[slot] != nullptr && hooks.findAsset[slot](name) >= 0; };
    struct Kind {
        bool known;
        double type;
    };
    // All lookups run while this table is built, before the loop starts, so the row order does not
    // save work; it decides ties. A name that both an object and a script carry gives 0, as the
    // object row comes first. Hook slots are not type numbers: slot 6 answers with type 7, and
    // slots 1 and 3 share type 2. Moving a row can change the answer for a name used twice.
    const Kind kinds[] = {
        {Object_FindByName(name) >= 0, 0},
        {viaHook(0), 1},
        {viaHook(1) || viaHook(3), 2},
        {viaHook(4), 4},
        {Path_FindByName(name) >= 0, 5},
        {viaHook(6), 7},
        {TimeLine_FindByName(name) >= 0, 8},
        {Script_Find(name) >= 0, 6},
        {Room_FindByName(name) >= 0, 3},
        {viaHook(10), 10},
    };
    for (const Kind& k : kinds) {
        if (k.known) {
            ScriptValue_SetReal(&result, k.type);
            return;
        }
    }
    ScriptValue_SetReal(&result, -1);
}

#undef KK_ROOM_BUILTIN

} // namespace

// The number in each call is the argument count, and it must cover the highest index its handler
// reads: room_set_view has 16 because F_RoomSetView reads up to argument 15. Some handlers are
// registered under two names, such as both spellings of colour.
void ResourceFunctions_RegisterRooms() {
    const bool v2 = g_GameHeader.version2Runtime;
    Builtin_Register("room_name", F_RoomGetName, 1);
    Builtin_Register("room_exists", F_RoomExists, 1);
    Builtin_Register("room_get_name", F_RoomGetName, 1);
    Builtin_Register("room_set_width", F_RoomSetWidth, 2);
    Builtin_Register("room_set_height", F_RoomSetHeight, 2);
    Builtin_Register("room_set_caption", F_RoomSetCaption, 2);
    Builtin_Register("room_set_persistent", F_RoomSetPersistent, 2);
    Builtin_Register("room_set_code", F_RoomSetCode, 2);
    Builtin_Register("room_set_background_color", F_RoomSetBackgroundColour, 3);
    Builtin_Register("room_set_background_colour", F_RoomSetBackgroundColour, 3);
    Builtin_Register("room_set_background", F_RoomSetBackground, 12);
    // The header flag picks one of two view interfaces. Games of the older runtime get the single
    // call that sets position, port and borders; the others get the viewport pair here and the
    // camera pair further down. It is read when this function runs, so the game header must be
    // loaded before registration.
    if (!v2) {
        Builtin_Register("room_set_view", F_RoomSetView, 16);
    } else {
        Builtin_Register("room_set_viewport", F_RoomSetViewport, 7);
        Builtin_Register("room_get_viewport", F_RoomGetViewport, 2);
    }
    Builtin_Register("room_set_view_enabled", F_RoomSetViewEnabled, 2);
    Builtin_Register("room_add", F_RoomAdd, 0);
    Builtin_Register("room_duplicate", F_RoomDuplicate, 1);
    Builtin_Register("room_assign", F_RoomAssign, 2);
    Builtin_Register("room_instance_add", F_RoomInstanceAdd, 4);
    Builtin_Register("room_instance_clear", F_RoomInstanceClear, 1);
    Builtin_Register("room_tile_add", F_RoomTileAdd, 9);
    Builtin_Register("room_tile_add_ext", F_RoomTileAddExt, 12);
    Builtin_Register("room_tile_clear", F_RoomTileClear, 1);
    if (v2) {
        Builtin_Register("room_get_camera", F_RoomGetCamera, 2);
        Builtin_Register("room_set_camera", F_RoomSetCamera, 3);
    }
    Builtin_Register("asset_get_index", F_AssetGetIndex, 1);
    Builtin_Register("asset_get_type", F_AssetGetType, 1);
}
