// The room, view and background built-in variables over the running room's
// fields and the room-level globals.
//
// What must stay true: background and view indices outside 0..7 (no index
// included) select 0; without a running room getters read 0 and setters
// change nothing; the room speed is never set below 1.
#include "engine/Code/Code_Error.h"
#include "engine/Variable/Variable_BuiltIn.h"

namespace {

// Stands in until a real object is set, so the code can call through g_rooms without a null test.
// What variables read before then is decided by the base class.
IRoomVariables g_noRooms;
IRoomVariables* g_rooms = &g_noRooms;


// Asked for at each use, since the running room can change between two accesses. Null means that
// no room is running, and callers have to test for it.
RoomVariableFields* RoomFields() {
    return g_rooms->CurrentRoom();
}

// Keeps the array look-ups below in range: 7 stays 7, while 8 and -1 both become 0.
int32_t SlotIndex(int32_t index) {
    return index >= 0 && index <= 7 ? index : 0;
}

RoomBackgroundSlot* Background(int32_t index) {
    // The slots are reached through pointers in the room, so a caller's single null test covers
    // both a missing room and an empty entry.
    RoomVariableFields* room = RoomFields();
    return room != nullptr ? room->backgrounds[SlotIndex(index)] : nullptr;
}

BuiltinRoomView* View(int32_t index) {
    RoomVariableFields* room = RoomFields();
    return room != nullptr ? room->views[SlotIndex(index)] : nullptr;
}

} // namespace

// Null puts the default object back, so g_rooms always points at something. Only the pointer is
// kept: the caller still owns the object and must reset or replace it here before destroying it.
void BuiltinVar_SetRoomVariables(IRoomVariables* rooms) {
    g_rooms = rooms != nullptr ? rooms : &g_noRooms;
}
// Never returns null. The physics variables rely on this when they ask for the step rate.
IRoomVariables* BuiltinVar_Rooms() {
    return g_rooms;
}

// Returns a reference to the one stored value, so callers can assign through it as well as read
// it.
int32_t& Room_TransitionKind() {
    static int32_t kind = 0;
    return kind;
}

// --- the room ------------------------------------------------------------------------------

bool GV_Room(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, g_rooms->CurrentRoomIndex());
}
bool SV_Room(CInstance*, int32_t, const ScriptValue* v) {
    // The index is rounded, with ties to even by default: 2.5 asks for room 2. It is not checked
    // here, and a value that cannot be an int32 asks for room 0.
    g_rooms->GotoRoom(BuiltinVar_Rounded(v));
    return true;
}
bool GV_RoomFirst(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, g_rooms->FirstRoom());
}
bool GV_RoomLast(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, g_rooms->LastRoom());
}

// The comma keeps the store and the RoomChanged call in one statement under the if, so both happen
// or neither does. The value is converted before the room is looked up, and RoomChanged is called
// even if the number stays the same.
#define KK_ROOM_INT(Name, field)                                                                             \
    bool GV_##Name(CInstance*, int32_t, ScriptValue* out) {                                                  \
        RoomVariableFields* room = RoomFields();                                                             \
        return BuiltinVar_SetReal(out, room != nullptr ? room->field : 0);                                   \
    }                                                                                                        \
    bool SV_##Name(CInstance*, int32_t, const ScriptValue* v) {                                              \
        int32_t n = BuiltinVar_Rounded(v);                                                                   \
        if (RoomVariableFields* room = RoomFields()) room->field = n, g_rooms->RoomChanged();                 \
        return true;                                                                                         \
    }
// The field is an integer used as a flag. Non-zero reads as 1, and the setter writes only 0 or 1,
// so a script's 5 is stored as 1.
#define KK_ROOM_SWITCH(Name, field)                                                                          \
    bool GV_##Name(CInstance*, int32_t, ScriptValue* out) {                                                  \
        RoomVariableFields* room = RoomFields();                                                             \
        return BuiltinVar_SetReal(out, room != nullptr && room->field != 0 ? 1.0 : 0.0);                     \
    }                                                                                                        \
    bool SV_##Name(CInstance*, int32_t, const ScriptValue* v) {                                              \
        bool on = BuiltinVar_Switch(v);                                                                      \
        if (RoomVariableFields* room = RoomFields()) room->field = on ? 1 : 0, g_rooms->RoomChanged();       \
        return true;                                                                                         \
    }
// Width and height are plain integers; the three below are switches, for which a negative value
// means off.
KK_ROOM_INT(RoomWidth, width)
KK_ROOM_INT(RoomHeight, height)
KK_ROOM_SWITCH(RoomPersistent, persistent)
KK_ROOM_SWITCH(BackgroundShowcolor, showBackgroundColour)
KK_ROOM_SWITCH(ViewEnabled, viewsEnabled)
#undef KK_ROOM_INT
#undef KK_ROOM_SWITCH

bool GV_BackgroundColor(CInstance*, int32_t, ScriptValue* out) {
    RoomVariableFields* room = RoomFields();
    // The stored colour is signed. Going through unsigned first keeps one with its top bit set
    // from reading as negative: -1 reads as 4294967295.
    return BuiltinVar_SetReal(out, room != nullptr ? static_cast<uint32_t>(room->backgroundColour) : 0u);
}
bool SV_BackgroundColor(CInstance*, int32_t, const ScriptValue* v) {
    int32_t n = BuiltinVar_Rounded(v);
    if (RoomVariableFields* room = RoomFields()) room->backgroundColour = n, g_rooms->RoomChanged();
    return true;
}

bool GV_RoomCaption(CInstance*, int32_t, ScriptValue* out) {
    // Needs no running room, since the caption comes from the room-level object and not from the
    // room's fields.
    ScriptValue_SetString(out, g_rooms->Caption());
    return true;
}
bool SV_RoomCaption(CInstance*, int32_t, const ScriptValue* v) {
    // Only a string with text is passed on; a number or another kind gives null. The pointer is to
    // the value's own text, with no copy made here, so SetCaption must not keep it beyond the
    // call.
    g_rooms->SetCaption(v->Kind() == VALUE_STRING && v->str != nullptr ? v->str->text : nullptr);
    return true;
}

bool GV_RoomSpeed(CInstance*, int32_t, ScriptValue* out) {
    // A version 2 runtime has a single speed for the whole game and reads it even when no room is
    // running. Otherwise the speed belongs to the room.
    if (g_rooms->Version2Runtime()) return BuiltinVar_SetReal(out, g_rooms->GameSpeed());
    return BuiltinVar_SetReal(out, RoomFields() != nullptr ? RoomFields()->speed : 0);
}
bool SV_RoomSpeed(CInstance*, int32_t, const ScriptValue* v) {
    double x = BuiltinVar_Real(v);
    // The value is converted once and wrapped again as a real, so the checks and the store below
    // work from the same number and need not repeat a conversion from, say, a string.
    ScriptValue real;
    ScriptValue_SetReal(&real, x);
    // NaN and values beyond the int32 range round to 0, so they are refused along with zero and
    // negative speeds. 3000000000 is turned down for this reason.
    if (BuiltinVar_Rounded(&real) < 1) {
        Error_Report("Trying to set the room speed to a value <= 0.", false);
        // False marks the assignment as failed, and it comes before either store, so the old speed
        // stays. Setting a speed with no room running, by contrast, returns true.
        return false;
    }
    if (g_rooms->Version2Runtime()) {
        // The game speed gets the full double, fraction included, whereas the room's field below
        // holds an integer.
        g_rooms->SetGameSpeed(x);
    } else if (RoomVariableFields* room = RoomFields()) {
        room->speed = BuiltinVar_Truncated(&real);
        // Needed on this branch because the room's own field was written; the game speed is not
        // part of the room's fields.
        g_rooms->RoomChanged();
    }
    return true;
}

bool GV_ViewCurrent(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, g_rooms->ViewCurrent());
}

bool GV_TransitionKind(CInstance*, int32_t, ScriptValue* out) {
    // Reads the shared value. It is 0 after a script's write, whatever the script assigned,
    // because the setter clears it again.
    return BuiltinVar_SetReal(out, Room_TransitionKind());
}
bool SV_TransitionKind(CInstance*, int32_t, const ScriptValue* v) {
    // The new kind is in place only while the message is being put out; the last assignment takes
    // it back to 0. The assignment still counts as a success for the script.
    Room_TransitionKind() = BuiltinVar_Rounded(v);
    g_rooms->DebugOutput("BUG: Room transitions don't function well - setting to 0 - look at "
                         "Variable_BuiltIn SV_TransitionKind() .\n");
    Room_TransitionKind() = 0;
    return true;
}
bool GV_TransitionSteps(CInstance*, int32_t, ScriptValue* out) {
    // There is no storage behind this variable: it reads 0, and the setter accepts a value and
    // drops it, so scripts that use it keep running.
    return BuiltinVar_SetReal(out, 0.0);
}
bool SV_TransitionSteps(CInstance*, int32_t, const ScriptValue*) {
    return true;
}

// --- background slots ----------------------------------------------------------------------------

#define KK_SLOT_SWITCH(Name, field)                                                                          \
    bool GV_##Name(CInstance*, int32_t index, ScriptValue* out) {                                            \
        RoomBackgroundSlot* slot = Background(index);                                                        \
        return BuiltinVar_SetReal(out, slot != nullptr && slot->field != 0 ? 1.0 : 0.0);                                   \
    }                                                                                                        \
    bool SV_##Name(CInstance*, int32_t index, const ScriptValue* v) {                                        \
        bool on = BuiltinVar_Switch(v);                                                                      \
        if (RoomBackgroundSlot* slot = Background(index)) slot->field = on ? 1 : 0, g_rooms->RoomChanged();  \
        return true;                                                                                         \
    }
// The conversion is a parameter and auto takes over its result type, so one macro serves both
// integer and single fields. It runs before the slot is looked up, and with no slot its result is
// dropped.
#define KK_SLOT_VALUE(Name, field, convert)                                                                  \
    bool GV_##Name(CInstance*, int32_t index, ScriptValue* out) {                                            \
        RoomBackgroundSlot* slot = Background(index);                                                        \
        return BuiltinVar_SetReal(out, slot != nullptr ? static_cast<double>(slot->field) : 0.0);                          \
    }                                                                                                        \
    bool SV_##Name(CInstance*, int32_t index, const ScriptValue* v) {                                        \
        auto x = convert(v);                                                                                 \
        if (RoomBackgroundSlot* slot = Background(index)) slot->field = x, g_rooms->RoomChanged();           \
        return true;                                                                                         \
    }
// Switches are stored as 0 or 1, the index and blend as rounded integers, and positions, speeds,
// scales and alpha as singles. Pick the conversion to match the field's type when adding one.
KK_SLOT_SWITCH(BackgroundVisible, visible)
KK_SLOT_SWITCH(BackgroundForeground, foreground)
KK_SLOT_SWITCH(BackgroundHtiled, htiled)
KK_SLOT_SWITCH(BackgroundVtiled, vtiled)
KK_SLOT_VALUE(BackgroundIndex, index, BuiltinVar_Rounded)
KK_SLOT_VALUE(BackgroundBlend, blend, BuiltinVar_Rounded)
KK_SLOT_VALUE(BackgroundX, x, BuiltinVar_Single)
KK_SLOT_VALUE(BackgroundY, y, BuiltinVar_Single)
KK_SLOT_VALUE(BackgroundHspeed, hspeed, BuiltinVar_Single)
KK_SLOT_VALUE(BackgroundVspeed, vspeed, BuiltinVar_Single)
KK_SLOT_VALUE(BackgroundXscale, xscale, BuiltinVar_Single)
KK_SLOT_VALUE(BackgroundYscale, yscale, BuiltinVar_Single)
KK_SLOT_VALUE(BackgroundAlpha, alpha, BuiltinVar_Single)
#undef KK_SLOT_SWITCH
#undef KK_SLOT_VALUE

bool GV_BackgroundWidth(CInstance*, int32_t index, ScriptValue* out) {
    // The size is not kept in the slot. It is looked up from the background the slot shows at each
    // read, so it follows a change of the slot's index.
    RoomBackgroundSlot* slot = Background(index);
    int32_t w = 0, h = 0;
    // The null test must stay first, since slot->index is read in the second part. Resetting w
    // covers a look-up that fails after writing to it; h is fetched only because the call gives
    // both.
    if (slot == nullptr || !g_rooms->BackgroundSize(slot->index, &w, &h)) w = 0;
    return BuiltinVar_SetReal(out, w);
}
bool GV_BackgroundHeight(CInstance*, int32_t index, ScriptValue* out) {
    RoomBackgroundSlot* slot = Background(index);
    int32_t w = 0, h = 0;
    // Here h is the result, so it is the one set back to 0 when there is no slot or no size.
    if (slot == nullptr || !g_rooms->BackgroundSize(slot->index, &w, &h)) h = 0;
    return BuiltinVar_SetReal(out, h);
}

// --- views -----------------------------------------------------------------------------------------

bool GV_ViewVisible(CInstance*, int32_t index, ScriptValue* out) {
    BuiltinRoomView* view = View(index);
    // Without a running room there is no view, and it reads as not visible.
    return BuiltinVar_SetReal(out, view != nullptr && view->visible != 0 ? 1.0 : 0.0);
}
bool SV_ViewVisible(CInstance*, int32_t index, const ScriptValue* v) {
    bool on = BuiltinVar_Switch(v);
    // Showing or hiding a view reports a room change but does not mark the cull bounds, unlike the
    // fields below that move or resize it.
    if (BuiltinRoomView* view = View(index)) view->visible = on ? 1 : 0, g_rooms->RoomChanged();
    return true;
}

// Fields that move what the view shows mark the cull bounds for recomputation.
#define KK_VIEW_VALUE(Name, field, convert, cull)                                                            \
    bool GV_##Name(CInstance*, int32_t index, ScriptValue* out) {                                            \
        BuiltinRoomView* view = View(index);                                                                        \
        return BuiltinVar_SetReal(out, view != nullptr ? static_cast<double>(view->field) : 0.0);                          \
    }                                                                                                        \
    bool SV_##Name(CInstance*, int32_t index, const ScriptValue* v) {                                        \
        auto x = convert(v);                                                                                 \
        BuiltinRoomView* view = View(index);                                                                        \
        if (view == nullptr) return true;                                                                    \
        view->field = x;                                                                                     \
        g_rooms->RoomChanged();                                                                              \
        if (cull) g_rooms->MarkCullBoundsDirty();                                                            \
        return true;                                                                                         \
    }
// The last argument decides on culling: the view's rectangle, angle and port pass true, while
// borders, speeds, followed object, surface and camera pass false. The rectangle and angle keep
// fractions as singles; the port is rounded to whole numbers, so 10.6 becomes 11.
KK_VIEW_VALUE(ViewXview, xview, BuiltinVar_Single, true)
KK_VIEW_VALUE(ViewYview, yview, BuiltinVar_Single, true)
KK_VIEW_VALUE(ViewWview, wview, BuiltinVar_Single, true)
KK_VIEW_VALUE(ViewHview, hview, BuiltinVar_Single, true)
KK_VIEW_VALUE(ViewAngle, angle, BuiltinVar_Single, true)
KK_VIEW_VALUE(ViewXport, xport, BuiltinVar_Rounded, true)
KK_VIEW_VALUE(ViewYport, yport, BuiltinVar_Rounded, true)
KK_VIEW_VALUE(ViewWport, wport, BuiltinVar_Rounded, true)
KK_VIEW_VALUE(ViewHport, hport, BuiltinVar_Rounded, true)
KK_VIEW_VALUE(ViewHborder, hborder, BuiltinVar_Rounded, false)
KK_VIEW_VALUE(ViewVborder, vborder, BuiltinVar_Rounded, false)
KK_VIEW_VALUE(ViewHspeed, hspeed, BuiltinVar_Rounded, false)
KK_VIEW_VALUE(ViewVspeed, vspeed, BuiltinVar_Rounded, false)
KK_VIEW_VALUE(ViewObject, object, BuiltinVar_Rounded, false)
KK_VIEW_VALUE(ViewSurfaceId, surfaceId, BuiltinVar_Rounded, false)
KK_VIEW_VALUE(ViewCamera, camera, BuiltinVar_Rounded, false)
#undef KK_VIEW_VALUE
