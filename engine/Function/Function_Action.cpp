// The classic action built-ins (see Function_Action.h).
//
// Most actions hand their work to the script built-in that does the same
// (move_towards_point, draw_text, part_type_life, ...), called through the
// built-in table by name so that both reach one back end; an action whose
// built-in is not registered in this run does nothing. Arguments are read
// first to last, one statement each (or in one braced list): inside one
// call's argument list the users' compiler reads them last to first.
#include "engine/Function/Function_Action.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/Base/Common.h"
#include "engine/Code/Code_Compare.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Print.h"
#include "engine/Function/Function_Args.h"
#include "engine/Function/Function_Game.h"
#include "engine/Graphics/Background_Class.h"
#include "engine/Graphics/Background_Manager.h"
#include "engine/Graphics/Graphics_Shapes.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/IO/IO_Main.h"
#include "engine/IO/LoadGame.h"
#include "engine/IO/IO_Window.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Events.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Option/Option_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Main.h"
#include "engine/Room/Room_Runner.h"
#include "engine/Run/GameStep.h"
#include "engine/Run/Run_SaveGame.h"
#include "engine/Runner/Caption.h"
#include "engine/Runner/Timing.h"
#include "engine/Script/Script_Main.h"
#include "engine/Sound/Legacy_Sound.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "engine/Support/Support_Runner.h"
#include "engine/Support/Support_Various.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/ScriptObjects/CInstance.h"

// Named inside the file's own namespace: the unity build puts several
// files in one unit, and their helpers must not meet.
namespace {
namespace action_builtins {

// Implements the action_* built-ins and registers them from one table, kActions. A typical routine
// reads its arguments, lets Offset add the caller's position when the relative flag is on, then
// either works on the instance directly or passes the values to another built-in through Call.
// Routines that write to self first test Instance_IsInstance and quietly do nothing when it fails.
// Between calls the code keeps the relative flag and the particle system with its type and emitter
// tables; ActionFunctions_Register sets the particle state before the first action runs.
constexpr int32_t kEventCreate = 0, kEventDestroy = 1, kEventOther = 7, kEventCleanUp = 12, kEventPreCreate = 14;
// Subtypes of the "other" event, sent to all instances when lives or health fall to zero or below.
constexpr int32_t kOtherNoMoreLives = 6, kOtherNoMoreHealth = 9;
// Bits of CInstance::instanceFlags. In-destruction is set before the destroy events run and
// destroyed after them, so the two mark different moments.
constexpr uint32_t kFlagDestroyed = 0x01, kFlagCreated = 0x04, kFlagInDestruction = 0x80;
constexpr uint32_t kFlagSimpleDraw = 0x4000, kFlagTimelineRunning = 0x800, kFlagTimelineLoop = 0x1000;
// Particle types and emitters are numbered 0 to 15 by the actions; InRange guards the tables
// against any other number.
constexpr int32_t kParticleSlots = 16;

// Stays as action_set_relative left it, across actions and instances, until the next call sets it.
// It is read at the moment an action runs.
bool g_relative = false;
ActionDrawHooks g_drawHooks;
// Negative means there is no system yet, and EnsureSystem then makes one.
int32_t g_partSystem = -1;
// Maps the action's type number to the id part_type_create returned. A negative entry has no type
// yet.
int32_t g_partTypes[kParticleSlots] = {};
// The same mapping for emitters, but a negative entry is filled by action_partemit_create alone;
// burst and stream report an error on it.
int32_t g_partEmitters[kParticleSlots] = {};

ScriptValue Real(double x) {
    ScriptValue v;
    ScriptValue_SetReal(&v, x);
    return v;
}

ScriptValue Text(const std::string& text) {
    ScriptValue v;
    ScriptValue_SetString(&v, text.c_str());
    return v;
}

// Calls the named built-in with the values; undefined when it is not
// registered.
ScriptValue Call(const char* name, CInstance* self, CInstance* other, std::initializer_list<ScriptValue> list) {
    // Stays undefined unless the built-in is found and writes to it, so callers get a value either
    // way.
    ScriptValue result;
    const int32_t index = Builtin_FindByName(name);
    if (index < 0) return result;
    std::vector<ScriptValue> values(list);
    // Builtin_CallByIndex takes an array of pointers. They are collected after values has its
    // final size, because growing the vector would leave them dangling.
    std::vector<ScriptValue*> pointers;
    for (ScriptValue& v : values)
        pointers.push_back(&v);
    Builtin_CallByIndex(self, other, result, static_cast<int>(values.size()), index, pointers.data());
    return result;
}

// The Arg_ readers take an argument array and an index, so the single value is passed as an array
// of one.
int32_t AsInt(const ScriptValue& v) {
    return Arg_GetInt32(&v, 0);
}

bool Truthy(const ScriptValue& v) {
    return Arg_GetBool(&v, 0);
}

// Reports with the flag false, and the action then decides how to go on; callers return or skip
// the work themselves.
void Fail(const std::string& text) {
    Error_Report(text.c_str(), false);
}

// Gives the value's printed form. The block belongs to this routine, so the text is copied out
// before the block is released.
std::string Printed(const ScriptValue& v) {
    char* block = ScriptValue_PrintToBlock(&v, 64);
    std::string text = block != nullptr ? block : "";
    CString_Free(block);
    return text;
}

// The legacy line breaks of the support layer: '#' starts a new line and
// "\#" stays a '#', except under the version-2 runtime, which keeps the
// text as it is.
std::string HashLines(const std::string& text) {
    // Support_HashToNewline edits in place and needs a terminated, writable buffer, hence the copy
    // with its own '\0'.
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    Support_HashToNewline(copy.data());
    return copy.data();
}

// Adds the caller's position to x and y when the relative flag is on. Without a valid instance the
// coordinates stay absolute. With self at (100, 50), a relative (10, -5) becomes (110, 45).
void Offset(CInstance* self, float& x, float& y) {
    if (g_relative && Instance_IsInstance(self)) {
        x += self->x;
        y += self->y;
    }
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
// std::round would give 3 for the first.
double Round(double x) {
    return std::nearbyint(x);
}

CRoomData* Room() {
    return Run_Room();
}

// --- particle tables ------------------------------------------------------------------------------

bool InRange(const char* action, const char* what, int32_t n) {
    if (n >= 0 && n < kParticleSlots) return true;
    Fail(std::string(action) + ": particle " + what + " number " + std::to_string(n) + " is outside 0 to 15");
    return false;
}

// Makes the shared particle system on first need. Once it exists this costs one comparison, so
// particle actions call it freely.
void EnsureSystem(CInstance* self, CInstance* other) {
    if (g_partSystem < 0) g_partSystem = AsInt(Call("part_system_create", self, other, {}));
}

// The type's id, made when its entry is negative; -1 when refused.
int32_t EnsureType(const char* action, int32_t number, CInstance* self, CInstance* other) {
    if (!InRange(action, "type", number)) return -1;
    if (g_partTypes[number] < 0) g_partTypes[number] = AsInt(Call("part_type_create", self, other, {}));
    return g_partTypes[number];
}

// --- motion ----------------------------------------------------------------------------------------

KK_BUILTIN(A_Nop) {}

KK_BUILTIN(A_set_relative) {
    BuiltinArgs<1> a(argc, args);
    g_relative = Arg_GetBool(a, 0);
}

// The first argument is nine characters, one for each cell of a 3 by 3 pad, with '1' for an
// allowed direction. One allowed cell is picked at random. Cell 4, the middle, means stop.
KK_BUILTIN(A_move) {
    BuiltinArgs<2> a(argc, args);
    if (!Instance_IsInstance(self)) return;
    const ScriptValue& dirs = a[0];
    // Checks the kind and both pointers before the length, so strlen never sees a null text.
    if (dirs.Kind() != VALUE_STRING || dirs.str == nullptr || dirs.str->text == nullptr ||
        std::strlen(dirs.str->text) != 9) {
        Fail("Wrong argument to action_move().");
        return;
    }
    const char* s = dirs.str->text;
    // With no '1' the motion stays as it is. The test is also what lets the drawing loop below
    // end.
    if (std::strchr(s, '1') == nullptr) return;
    float speed = Arg_GetFloat(a, 1);
    if (g_relative) speed += self->speed;
    self->SetSpeed(speed);
    // Degrees by cell, from the bottom row up: "100000000" gives 225, and "000000001" gives 45.
    // The 0 at index 4 is only a filler, as that cell takes the stop branch.
    static const float kDirections[9] = {225, 270, 315, 180, 0, 0, 135, 90, 45};
    uint32_t at = 0;
    // Draws again until an allowed cell comes up, so allowed cells are equally likely and the
    // number of random draws varies.
    do {
        at = Random_Below(9);
    } while (s[at] != '1');
    // The speed set above is undone here, so a stop also holds when the relative flag had added to
    // the old speed.
    if (at == 4) {
        self->SetDirection(0.0f);
        self->SetSpeed(0.0f);
    } else {
        self->SetDirection(kDirections[at]);
    }
}

// When relative, the direction and speed go to AddMotion, which combines them with the present
// motion; otherwise they replace it.
KK_BUILTIN(A_set_motion) {
    BuiltinArgs<2> a(argc, args);
    if (!Instance_IsInstance(self)) return;
    const float direction = Arg_GetFloat(a, 0), speed = Arg_GetFloat(a, 1);
    if (g_relative) {
        self->AddMotion(direction, speed);
    } else {
        self->SetDirection(direction);
        self->SetSpeed(speed);
    }
}

KK_BUILTIN(A_set_hspeed) {
    BuiltinArgs<1> a(argc, args);
    if (!Instance_IsInstance(self)) return;
    float v = Arg_GetFloat(a, 0);
    if (g_relative) v += self->hSpeed;
    self->SetHSpeed(v);
}

KK_BUILTIN(A_set_vspeed) {
    BuiltinArgs<1> a(argc, args);
    if (!Instance_IsInstance(self)) return;
    float v = Arg_GetFloat(a, 0);
    if (g_relative) v += self->vSpeed;
    self->SetVSpeed(v);
}

// When relative, the direction is added as well as the amount. The sum is not wrapped here: 270
// plus 180 is stored as 450.
KK_BUILTIN(A_set_gravity) {
    BuiltinArgs<2> a(argc, args);
    if (!Instance_IsInstance(self)) return;
    const float direction = Arg_GetFloat(a, 0), amount = Arg_GetFloat(a, 1);
    if (g_relative) {
        self->gravityDirection += direction;
        self->gravity += amount;
    } else {
        self->gravityDirection = direction;
        self->gravity = amount;
    }
}

// The relative flag turns this from setting the friction into adding to it; a negative amount then
// lowers it.
KK_BUILTIN(A_set_friction) {
    BuiltinArgs<1> a(argc, args);
    if (!Instance_IsInstance(self)) return;
    const float amount = Arg_GetFloat(a, 0);
    self->friction = g_relative ? self->friction + amount : amount;
}

// The target point is offset when relative; the speed is passed as given.
KK_BUILTIN(A_move_point) {
    BuiltinArgs<3> a(argc, args);
    float x = Arg_GetFloat(a, 0), y = Arg_GetFloat(a, 1);
    Offset(self, x, y);
    Call("move_towards_point", self, other, {Real(x), Real(y), Real(Arg_GetFloat(a, 2))});
}

KK_BUILTIN(A_move_to) {
    BuiltinArgs<2> a(argc, args);
    if (!Instance_IsInstance(self)) return;
    float x = Arg_GetFloat(a, 0), y = Arg_GetFloat(a, 1);
    Offset(self, x, y);
    self->SetPosition(x, y);
}

KK_BUILTIN(A_move_start) {
    if (Instance_IsInstance(self)) self->SetPosition(self->xStart, self->yStart);
}

// Tries up to 99 random places in the room and moves to the first that place_free accepts. When
// none is free the instance stays where it is.
KK_BUILTIN(A_move_random) {
    BuiltinArgs<2> a(argc, args);
    CRoomData* room = Room();
    if (!Instance_IsInstance(self) || room == nullptr) return;
    const int32_t hsnap = Arg_GetInt32(a, 0), vsnap = Arg_GetInt32(a, 1);
    const double w = room->width, h = room->height;
    double xmin = 0, xmax = w, ymin = 0, ymax = h;
    if (Sprite_Exists(self->spriteIndex) || Sprite_Exists(self->maskIndex)) {
        // The box may be out of date after a move, and the ranges below are built from its edges,
        // so it is refreshed first.
        if ((self->instanceFlags & INSTANCE_BBOX_STALE) != 0) self->ComputeBoundingBox(true);
        // Shrinks the range so that the box, not just the origin, fits the room. In a room 640
        // wide, an instance at x 100 with box edges 84 and 116 gets the range 16 to 624.
        xmin = Round(self->x - self->bboxLeft);
        xmax = Round(w + self->x - self->bboxRight);
        ymin = Round(self->y - self->bboxTop);
        ymax = Round(h + self->y - self->bboxBottom);
    }
    // An empty or reversed range has one place, its start.
    auto pick = [](double lo, double hi, int32_t snap) {
        int64_t p = static_cast<int64_t>(lo);
        // Draws only when the range spans at least 1, so Random_Below never gets 0 or less. The
        // cap keeps the conversion to int32_t from overflowing.
        if (hi - lo >= 1.0) p += Random_Below(static_cast<int32_t>(std::min(hi - lo, 2147483647.0)));
        // Floors to the grid, so with a snap of 32 a draw of 50 becomes 32. A snap of 0 or less
        // leaves the draw alone.
        if (snap > 0) p = snap * static_cast<int64_t>(std::floor(static_cast<double>(p) / snap));
        return static_cast<double>(p);
    };
    for (int tries = 0; tries < 99; ++tries) {
        const double px = pick(xmin, xmax, hsnap);
        const double py = pick(ymin, ymax, vsnap);
        if (Truthy(Call("place_free", self, other, {Real(px), Real(py)}))) {
            self->SetPosition(static_cast<float>(px), static_cast<float>(py));
            return;
        }
    }
}

// Hands both grid sizes to move_snap; the relative flag has no part in it.
KK_BUILTIN(A_snap) {
    BuiltinArgs<2> a(argc, args);
    Call("move_snap", self, other, {Real(Arg_GetFloat(a, 0)), Real(Arg_GetFloat(a, 1))});
}

// Moves an instance that left the room to the opposite side. Direction 0 wraps horizontally, 1
// vertically and 2 both ways.
KK_BUILTIN(A_wrap) {
    BuiltinArgs<1> a(argc, args);
    CRoomData* room = Room();
    if (!Instance_IsInstance(self) || room == nullptr) return;
    const int32_t direction = Arg_GetInt32(a, 0);
    const float w = static_cast<float>(room->width), h = static_cast<float>(room->height);
    float hmargin = 0.0f, vmargin = 0.0f;
    // Without a sprite the margins stay 0 and the instance reappears right at the room's edge.
    // With one, they are the sprite's size times the instance's scale.
    if (CSprite* sprite = Sprite_Exists(self->spriteIndex) ? Sprite_Get(self->spriteIndex) : nullptr) {
        hmargin = static_cast<float>(sprite->width) * self->xScale;
        vmargin = static_cast<float>(sprite->height) * self->yScale;
    }
    if (direction == 0 || direction == 2) {
        // Wraps only when the instance is also moving outward, so one just placed beyond the far
        // edge and heading inward is not sent back. In a room 640 wide with a margin of 32, x -5
        // moving left goes to 667, and x 645 moving right goes to -27.
        if (self->hSpeed < 0.0f && self->x < 0.0f) self->SetPosition(w + self->x + hmargin, self->y);
        else if (self->hSpeed > 0.0f && self->x >= w) self->SetPosition(self->x - w - hmargin, self->y);
    }
    if (direction == 1 || direction == 2) {
        if (self->vSpeed < 0.0f && self->y < 0.0f) self->SetPosition(self->x, h + self->y + vmargin);
        else if (self->vSpeed > 0.0f && self->y >= h) self->SetPosition(self->x, self->y - h - vmargin);
    }
}

KK_BUILTIN(A_reverse_xdir) {
    if (Instance_IsInstance(self)) self->SetHSpeed(-self->hSpeed);
}

KK_BUILTIN(A_reverse_ydir) {
    if (Instance_IsInstance(self)) self->SetVSpeed(-self->vSpeed);
}

// The third argument picks the obstacles: true stops against all instances, false against solid
// ones.
KK_BUILTIN(A_move_contact) {
    BuiltinArgs<3> a(argc, args);
    const float direction = Arg_GetFloat(a, 0), maximum = Arg_GetFloat(a, 1);
    Call(Arg_GetBool(a, 2) ? "move_contact_all" : "move_contact_solid", self, other, {Real(direction), Real(maximum)});
}

// The second argument picks the built-in, all instances or solid ones; the first is passed on as
// the precise setting.
KK_BUILTIN(A_bounce) {
    BuiltinArgs<2> a(argc, args);
    const bool precise = Arg_GetBool(a, 0);
    Call(Arg_GetBool(a, 1) ? "move_bounce_all" : "move_bounce_solid", self, other, {Real(precise)});
}

KK_BUILTIN(A_path) {
    BuiltinArgs<4> a(argc, args);
    if (!Instance_IsInstance(self)) return;
    const int32_t path = Arg_GetInt32(a, 0);
    const float speed = Arg_GetFloat(a, 1);
    const int32_t endAction = Arg_GetInt32(a, 2);
    // The fourth argument goes in inverted: what the action receives as true reaches StartPath as
    // false.
    self->StartPath(path, speed, 1.0f, 0.0f, !Arg_GetBool(a, 3), endAction);
}

// Ends path following by starting path -1 with speed 0.
KK_BUILTIN(A_path_end) {
    if (Instance_IsInstance(self)) self->StartPath(-1, 0.0f, 1.0f, 0.0f, false, 0);
}

KK_BUILTIN(A_path_position) {
    BuiltinArgs<1> a(argc, args);
    if (!Instance_IsInstance(self)) return;
    float v = Arg_GetFloat(a, 0);
    // pathTimeline may be null for an instance without such a record, and the present position
    // then counts as 0.
    if (g_relative) v += self->pathTimeline != nullptr ? self->pathTimeline->pathPosition : 0.0f;
    self->SetPathPosition(v);
}

KK_BUILTIN(A_path_speed) {
    BuiltinArgs<1> a(argc, args);
    if (!Instance_IsInstance(self)) return;
    float v = Arg_GetFloat(a, 0);
    if (g_relative) v += self->pathTimeline != nullptr ? self->pathTimeline->pathSpeed : 0.0f;
    // Written through PathRecord() rather than pathTimeline, the pointer that may be null in the
    // line above.
    self->PathRecord()->pathSpeed = v;
}

KK_BUILTIN(A_linear_step) {
    BuiltinArgs<4> a(argc, args);
    float x = Arg_GetFloat(a, 0), y = Arg_GetFloat(a, 1);
    Offset(self, x, y);
    Call("mp_linear_step", self, other, {Real(x), Real(y), Real(Arg_GetFloat(a, 2)), Real(Arg_GetBool(a, 3))});
}

// Differs from the linear step in its last argument: only a number above 0 counts as true, so -1
// means false here.
KK_BUILTIN(A_potential_step) {
    BuiltinArgs<4> a(argc, args);
    float x = Arg_GetFloat(a, 0), y = Arg_GetFloat(a, 1);
    Offset(self, x, y);
    Call("mp_potential_step", self, other,
         {Real(x), Real(y), Real(Arg_GetFloat(a, 2)), Real(Arg_GetInt32(a, 3) > 0)});
}

// --- instances -------------------------------------------------------------------------------------

void CreateAt(CInstance* self, int32_t object, float x, float y, bool moving, float speed, float direction) {
    Offset(self, x, y);
    CRoomData* room = Room();
    if (room == nullptr) return;
    CInstance* made = room->CreateInstance(x, y, object);
    if (made == nullptr) return;
    // Motion is set before the events run, so the new instance's create event already sees its
    // speed and direction, and may change them.
    if (moving) {
        made->SetSpeed(speed);
        made->SetDirection(direction);
    }
    Instance_NotifyCreated(made);
    // Order matters: pre-create runs before create, and the created flag is set only after both,
    // so code running in these events sees the instance without it.
    Event_Perform(made, made, kEventPreCreate, 0);
    Event_Perform(made, made, kEventCreate, 0);
    made->instanceFlags |= kFlagCreated;
}

// Reports a missing object by number, so the create actions can stop before reading their other
// arguments.
bool ObjectOrReport(int32_t object) {
    if (Object_Exists(object)) return true;
    Fail("Creating instance for non-existing object: " + std::to_string(object));
    return false;
}

KK_BUILTIN(A_create_object) {
    BuiltinArgs<3> a(argc, args);
    const int32_t object = Arg_GetInt32(a, 0);
    if (!ObjectOrReport(object)) return;
    const float x = Arg_GetFloat(a, 1), y = Arg_GetFloat(a, 2);
    CreateAt(self, object, x, y, false, 0, 0);
}

KK_BUILTIN(A_create_object_motion) {
    BuiltinArgs<5> a(argc, args);
    const int32_t object = Arg_GetInt32(a, 0);
    if (!ObjectOrReport(object)) return;
    const float x = Arg_GetFloat(a, 1), y = Arg_GetFloat(a, 2), speed = Arg_GetFloat(a, 3);
    CreateAt(self, object, x, y, true, speed, Arg_GetFloat(a, 4));
}

// Picks one of four objects at random. Indices that name no object are passed over, so entries may
// be left unset.
KK_BUILTIN(A_create_object_random) {
    BuiltinArgs<6> a(argc, args);
    int32_t objects[4];
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        objects[i] = Arg_GetInt32(a, i);
        // Each argument is read even after one object was found; the || only saves the existence
        // test.
        any = any || Object_Exists(objects[i]);
    }
    // Without this return the loop below would never end when none of the four exists.
    if (!any) return;
    int32_t pick = 0;
    // Draws again until the pick exists. With two valid entries out of four, each of them comes up
    // half the time, and an object listed twice is twice as likely.
    do {
        pick = objects[Random_Below(4)];
    } while (!Object_Exists(pick));
    const float x = Arg_GetFloat(a, 4), y = Arg_GetFloat(a, 5);
    CreateAt(self, pick, x, y, false, 0, 0);
}

// The second argument is passed on to Instance_Change, which does the whole change.
KK_BUILTIN(A_change_object) {
    BuiltinArgs<2> a(argc, args);
    if (!Instance_IsInstance(self)) return;
    const int32_t object = Arg_GetInt32(a, 0);
    Instance_Change(self, object, Arg_GetBool(a, 1));
}

KK_BUILTIN(A_kill_object) {
    // The in-destruction bit makes a second call do nothing, so a destroy event that kills its own
    // instance again does not recurse.
    if (!Instance_IsInstance(self) || (self->instanceFlags & kFlagInDestruction) != 0) return;
    self->instanceFlags |= kFlagInDestruction;
    Event_Perform(self, self, kEventDestroy, 0);
    Event_Perform(self, self, kEventCleanUp, 0);
    // Set after both events, so during them the instance is marked as in destruction but not yet
    // as destroyed.
    self->instanceFlags |= kFlagDestroyed;
    Instance_DestroyedCount() += 1;
}

KK_BUILTIN(A_kill_position) {
    BuiltinArgs<2> a(argc, args);
    float x = Arg_GetFloat(a, 0), y = Arg_GetFloat(a, 1);
    Offset(self, x, y);
    Call("position_destroy", self, other, {Real(x), Real(y)});
}

// The instance takes a sprite that exists; any other index is reported and
// changes nothing.
void SetSprite(CInstance* self, int32_t sprite) {
    if (!Sprite_Exists(sprite)) {
        Fail("Setting instance to non-existing sprite: " + std::to_string(sprite));
        return;
    }
    self->SetSpriteIndex(sprite);
}

// A missing sprite is reported and keeps the old one, but the scale is still applied. A scale of 0
// or less leaves both scales unchanged.
KK_BUILTIN(A_set_sprite) {
    BuiltinArgs<2> a(argc, args);
    if (!Instance_IsInstance(self)) return;
    SetSprite(self, Arg_GetInt32(a, 0));
    const float scale = Arg_GetFloat(a, 1);
    if (scale > 0.0f) {
        self->SetImageXScale(scale);
        self->SetImageYScale(scale);
    }
}

KK_BUILTIN(A_sprite_set) {
    BuiltinArgs<3> a(argc, args);
    if (!Instance_IsInstance(self)) return;
    SetSprite(self, Arg_GetInt32(a, 0));
    const float subimage = Arg_GetFloat(a, 1);
    // A negative subimage keeps the current one, so an animation can change its speed without
    // jumping.
    if (subimage >= 0.0f) self->imageIndex = subimage;
    // Set without a test, so 0 freezes the animation, even when the sprite was refused above.
    self->imageSpeed = Arg_GetFloat(a, 2);
}

// Mirror 1 flips horizontally, 2 vertically, 3 both ways; other values flip nothing. With an x
// scale of 2 and mirror 1, the final x scale is -2.
KK_BUILTIN(A_sprite_transform) {
    BuiltinArgs<4> a(argc, args);
    if (!Instance_IsInstance(self)) return;
    const float xs = Arg_GetFloat(a, 0), ys = Arg_GetFloat(a, 1);
    self->SetImageXScale(xs);
    self->SetImageYScale(ys);
    self->SetImageAngle(Arg_GetFloat(a, 2));
    const int32_t mirror = Arg_GetInt32(a, 3);
    if (mirror == 1 || mirror == 3) self->SetImageXScale(-xs);
    if (mirror == 2 || mirror == 3) self->SetImageYScale(-ys);
}

// Keeps the simple-draw bit equal to "no scaling, rotation, tint or transparency". Code that
// writes one of these fields directly has to call it afterwards, or the bit no longer matches the
// instance.
void SyncSimpleDraw(CInstance* in) {
    const bool simple = in->xScale == 1.0f && in->yScale == 1.0f && in->angle == 0.0f &&
                        in->blend == 0xFFFFFFu && in->alpha == 1.0f;
    if (simple) {
        in->instanceFlags |= kFlagSimpleDraw;
    } else {
        in->instanceFlags &= ~kFlagSimpleDraw;
    }
}

KK_BUILTIN(A_sprite_color) {
    BuiltinArgs<2> a(argc, args);
    if (!Instance_IsInstance(self)) return;
    // blend and alpha are assigned as plain fields here, so the flag is brought up to date by
    // hand.
    self->blend = static_cast<uint32_t>(Arg_GetInt32(a, 0));
    SyncSimpleDraw(self);
    self->alpha = Arg_GetFloat(a, 1);
    SyncSimpleDraw(self);
}

// --- tests and control -----------------------------------------------------------------------------

void Answer(ScriptValue& result, bool yes) {
    ScriptValue_SetReal(&result, yes ? 1.0 : 0.0);
}

// Hands the argument back unchanged, so the caller judges the value itself, whatever its kind.
KK_BUILTIN(A_if) {
    BuiltinArgs<1> a(argc, args);
    result = a[0];
}

// A third argument of 0 tests against solid instances with place_free; any other tests against all
// instances with place_empty. Both A_if_empty and A_if_collision use it, the second with the
// answer inverted.
bool PlaceIsEmpty(CInstance* self, CInstance* other, const ScriptValue* a) {
    float x = Arg_GetFloat(a, 0), y = Arg_GetFloat(a, 1);
    Offset(self, x, y);
    const bool all = Arg_GetInt32(a, 2) != 0;
    return Truthy(Call(all ? "place_empty" : "place_free", self, other, {Real(x), Real(y)}));
}

KK_BUILTIN(A_if_empty) {
    BuiltinArgs<3> a(argc, args);
    Answer(result, PlaceIsEmpty(self, other, a));
}

KK_BUILTIN(A_if_collision) {
    BuiltinArgs<3> a(argc, args);
    Answer(result, !PlaceIsEmpty(self, other, a));
}

// The object index goes last, as place_meeting expects it, although the action receives it first.
KK_BUILTIN(A_if_object) {
    BuiltinArgs<3> a(argc, args);
    const int32_t object = Arg_GetInt32(a, 0);
    float x = Arg_GetFloat(a, 1), y = Arg_GetFloat(a, 2);
    Offset(self, x, y);
    Answer(result, Truthy(Call("place_meeting", self, other, {Real(x), Real(y), Real(object)})));
}

// Operation 1 is less than, 2 is greater than, and any other value tests equality. Equality is
// exact, without the tolerance A_if_variable uses: 10 against 10.5 is false, and so is 10 against
// 10.0000001.
bool Compare(double value, double against, int32_t operation) {
    if (operation == 1) return value < against;
    if (operation == 2) return value > against;
    return value == against;
}

// Counts active instances of the object and compares the count with the second argument.
KK_BUILTIN(A_if_number) {
    BuiltinArgs<3> a(argc, args);
    const double count = Instance_CountActive(Arg_GetInt32(a, 0));
    const double number = Arg_GetReal(a, 1);
    Answer(result, Compare(count, number, Arg_GetInt32(a, 2)));
}

KK_BUILTIN(A_if_dice) {
    BuiltinArgs<1> a(argc, args);
    const double sides = Arg_GetReal(a, 0);
    // NaN sides are not more than one either (and have no count to draw).
    if (!(sides > 1.0)) {
        Answer(result, true);
        return;
    }
    // The sides are scaled by 1000 so that fractions count: 1.5 sides give 1500. The cap keeps the
    // conversion to int32_t in range for very large numbers.
    const double n = std::min(Round(sides * 1000.0), 2147483647.0);
    // With 2 sides the draw runs from 0 to 1999 and 1001 of these values pass, slightly more than
    // one in two.
    Answer(result, Random_Below(static_cast<int32_t>(n)) <= 1000);
}

// The question of show_question, which turns the printed text's '#' into
// line breaks itself (once) and clears the input after its dialog.
KK_BUILTIN(A_if_question) {
    BuiltinArgs<1> a(argc, args);
    const ScriptValue answer = Call("show_question", self, other, {Text(Printed(a[0]))});
    IO_Clear();
    Answer(result, Truthy(answer));
}

// Buttons 1 to 3 pass while held and also in the step they are released. Any other number asks the
// opposite, that no button is pressed.
KK_BUILTIN(A_if_mouse) {
    BuiltinArgs<1> a(argc, args);
    const int32_t button = Arg_GetInt32(a, 0);
    if (button >= 1 && button <= 3) {
        Answer(result, IO_MouseButtonDown(button, 0) || IO_MouseButtonReleased(button, 0));
    } else {
        Answer(result, IO_GetMouseButton(0) == 0);
    }
}

// An axis passes when its coordinate lies within 0.001 of a grid line, or when its snap is 0 or
// less. With a snap of 32, x 64.0005 is aligned and 64.01 is not. Without a valid instance the
// result is left unset.
KK_BUILTIN(A_if_aligned) {
    BuiltinArgs<2> a(argc, args);
    if (!Instance_IsInstance(self)) return;
    const double hsnap = Arg_GetReal(a, 0), vsnap = Arg_GetReal(a, 1);
    auto off = [](double at, double snap) {
        return snap > 0.0 && std::fabs(at - Round(at / snap) * snap) >= 0.001;
    };
    Answer(result, !off(self->x, hsnap) && !off(self->y, vsnap));
}

// Compares values of any kind through ScriptValue_Compare with the current epsilon. Operations: 1
// less, 2 greater, 3 at most, 4 at least, anything else equal.
KK_BUILTIN(A_if_variable) {
    BuiltinArgs<3> a(argc, args);
    const int32_t c = ScriptValue_Compare(&a[0], &a[1], Math_GetEpsilon(), false);
    switch (Arg_GetInt32(a, 2)) {
    case 1:
        Answer(result, c < 0);
        break;
    case 2:
        Answer(result, c > 0);
        break;
    case 3:
        Answer(result, c <= 0);
        break;
    case 4:
        Answer(result, c >= 0);
        break;
    default:
        Answer(result, c == 0);
    }
}

// Exactly five arguments, copies of the action's (Script_Run releases them);
// an error the script left behind is raised again, as script_execute does.
KK_BUILTIN(A_execute_script) {
    BuiltinArgs<6> a(argc, args);
    ScriptValue copies[5];
    for (int i = 0; i < 5; ++i)
        copies[i] = a[i + 1];
    Script_Run(Arg_GetInt32(a, 0), self, other, 5, result, copies);
    if (Error_Occurred()) Error_Report(Error_Last(), false);
}

// Starts from the object recorded in the current event, not from self's own object, and runs the
// same event and subtype for that object's parent. Without an existing object or parent nothing
// happens.
KK_BUILTIN(A_inherited) {
    const int32_t current = CurrentEvent_Get().objectIndex;
    CObjectDef* def = Object_Exists(current) ? Object_Find(current) : nullptr;
    if (def == nullptr || !Object_Exists(def->parent_index)) return;
    Event_PerformAsObject(self, other, def->parent_index, CurrentEvent_Get().contextCode,
                          CurrentEvent_Get().subtype);
}

// --- rooms and game --------------------------------------------------------------------------------

KK_BUILTIN(A_another_room) {
    BuiltinArgs<1> a(argc, args);
    Room_Goto(Arg_GetInt32(a, 0));
}
KK_BUILTIN(A_current_room) {
    Room_Restart();
}
KK_BUILTIN(A_previous_room) {
    Room_GotoPrevious();
}
KK_BUILTIN(A_next_room) {
    Room_GotoNext();
}
// True when the current room is not the first, so games can test it before asking for the previous
// room.
KK_BUILTIN(A_if_previous_room) {
    Answer(result, Room_Current() != Room_First());
}
KK_BUILTIN(A_if_next_room) {
    Answer(result, Room_Current() != Room_Last());
}
KK_BUILTIN(A_end_game) {
    Game_RunEndScripts();
}
KK_BUILTIN(A_restart_game) {
    Game_Restart();
}
KK_BUILTIN(A_save_game) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    Game_Save(name);
}
KK_BUILTIN(A_load_game) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    Game_Load(name);
}

// --- alarms, time lines, waiting -------------------------------------------------------------------

KK_BUILTIN(A_set_alarm) {
    BuiltinArgs<2> a(argc, args);
    if (!Instance_IsInstance(self)) return;
    int32_t steps = Arg_GetInt32(a, 0);
    const int32_t number = Arg_GetInt32(a, 1);
    // Relative time is added only for alarms 0 to 11, which keeps GetAlarm within its range; other
    // numbers go to SetAlarm with the plain step count.
    if (g_relative && number >= 0 && number < 12) {
        const int32_t now = self->GetAlarm(number);
        // A negative alarm is not running and must not shorten the new time: 30 relative to an
        // alarm at -1 stays 30, relative to one at 10 becomes 40.
        if (now >= 0) steps += now;
    }
    self->SetAlarm(number, steps);
}

// Choosing a time line here also starts it; A_timeline_set takes a separate argument for that.
KK_BUILTIN(A_set_timeline) {
    BuiltinArgs<2> a(argc, args);
    if (!Instance_IsInstance(self)) return;
    self->SetTimelineIndex(Arg_GetInt32(a, 0));
    self->PathRecord()->timelinePosition = Arg_GetFloat(a, 1);
    self->instanceFlags |= kFlagTimelineRunning;
}

KK_BUILTIN(A_set_timeline_position) {
    BuiltinArgs<1> a(argc, args);
    if (!Instance_IsInstance(self)) return;
    float v = Arg_GetFloat(a, 0);
    // An instance without a record counts as being at -1, so a relative 5 then gives 4. The path
    // actions count a missing record as 0.
    if (g_relative) v += self->pathTimeline != nullptr ? self->pathTimeline->timelinePosition : -1.0f;
    self->PathRecord()->timelinePosition = v;
}

KK_BUILTIN(A_set_timeline_speed) {
    BuiltinArgs<1> a(argc, args);
    if (!Instance_IsInstance(self)) return;
    float v = Arg_GetFloat(a, 0);
    if (g_relative) v += self->pathTimeline != nullptr ? self->pathTimeline->timelineSpeed : -1.0f;
    self->PathRecord()->timelineSpeed = v;
}

void SetFlag(CInstance* in, uint32_t flag, bool on) {
    if (on) {
        in->instanceFlags |= flag;
    } else {
        in->instanceFlags &= ~flag;
    }
}

// The third argument starts the time line when it is 0 and leaves it stopped otherwise. The fourth
// sets looping when it is exactly 1. Both flags are written either way, so settings of an earlier
// time line do not linger.
KK_BUILTIN(A_timeline_set) {
    BuiltinArgs<4> a(argc, args);
    if (!Instance_IsInstance(self)) return;
    self->SetTimelineIndex(Arg_GetInt32(a, 0));
    self->PathRecord()->timelinePosition = Arg_GetFloat(a, 1);
    SetFlag(self, kFlagTimelineRunning, Arg_GetInt32(a, 2) == 0);
    SetFlag(self, kFlagTimelineLoop, Arg_GetInt32(a, 3) == 1);
}

KK_BUILTIN(A_timeline_start) {
    if (Instance_IsInstance(self)) self->instanceFlags |= kFlagTimelineRunning;
}
// Clears the running bit only, so a later start goes on from the same position; A_timeline_stop
// also rewinds to 0.
KK_BUILTIN(A_timeline_pause) {
    if (Instance_IsInstance(self)) self->instanceFlags &= ~kFlagTimelineRunning;
}
KK_BUILTIN(A_timeline_stop) {
    if (!Instance_IsInstance(self)) return;
    self->PathRecord()->timelinePosition = 0.0f;
    self->instanceFlags &= ~kFlagTimelineRunning;
}

KK_BUILTIN(A_sleep) {
    BuiltinArgs<2> a(argc, args);
    // The redraw is optional and also depends on the drawRoom hook being set.
    if (Arg_GetBool(a, 1) && GameStep_Hooks().drawRoom != nullptr) {
        GameStep_Hooks().drawRoom();
        // Ending the frame puts the fresh drawing on screen before the wait; a new frame is opened
        // at once so that later drawing has one to go into.
        GR_EndFrame(true);
        GR_StartFrame();
    }
    const double us = Round(Arg_GetReal(a, 0) * 1000.0);
    // The argument is in milliseconds and the wait in microseconds, capped at 3 seconds: 5000 ms
    // waits 3000000 µs. Zero and negative times do not wait.
    if (us > 0.0) Timing_WaitMicroseconds(static_cast<int64_t>(std::min(us, 3000000.0)));
}

// --- messages, video, web --------------------------------------------------------------------------

KK_BUILTIN(A_message) {
    BuiltinArgs<1> a(argc, args);
    Support_MessageBox(HashLines(Printed(a[0])).c_str());
    // Drops the input gathered around the dialog, so the key or click that closed it does not act
    // in the game.
    IO_Clear();
}

KK_BUILTIN(A_show_info) {
    IO_Clear();
}

// The action's flag asks for a window, show_video's for full screen. Its
// player shows nothing and so never fails: "Video file not found (or name
// too long)." has nothing to report here.
KK_BUILTIN(A_show_video) {
    BuiltinArgs<3> a(argc, args);
    Call("show_video", self, other, {a[0], Real(!Arg_GetBool(a, 1)), Real(Arg_GetBool(a, 2))});
    IO_Clear();
}

// execute_shell answers 0 when the shell took the address and -1 when it
// failed.
KK_BUILTIN(A_webpage) {
    BuiltinArgs<1> a(argc, args);
    if (a[0].Kind() != VALUE_STRING) return Fail("Failed to open the webpage.");
    const ScriptValue opened = Call("execute_shell", self, other, {a[0], Text("")});
    if (Arg_GetReal(&opened, 0) < 0.0) Fail("Failed to open the webpage.");
}

// --- sounds and resources --------------------------------------------------------------------------

KK_BUILTIN(A_sound) {
    BuiltinArgs<2> a(argc, args);
    const int32_t sound = Arg_GetInt32(a, 0);
    const bool loop = Arg_GetBool(a, 1);
    if (g_Options.newAudio) {
        Call("audio_play_sound", self, other, {Real(sound), Real(1), Real(loop)});
    } else if (!Sound_Exists(sound)) {
        Fail("Trying to play non-existing sound.");
    } else {
        Call(loop ? "sound_loop" : "sound_play", self, other, {Real(sound)});
    }
}

KK_BUILTIN(A_end_sound) {
    BuiltinArgs<1> a(argc, args);
    const int32_t sound = Arg_GetInt32(a, 0);
    if (g_Options.newAudio) {
        Call("audio_stop_sound", self, other, {Real(sound)});
    } else if (!Sound_Exists(sound)) {
        Fail("Trying to stop non-existing sound.");
    } else {
        Call("sound_stop", self, other, {Real(sound)});
    }
}

// For legacy sounds a missing index answers false without an error, unlike playing or stopping
// one.
KK_BUILTIN(A_if_sound) {
    BuiltinArgs<1> a(argc, args);
    const int32_t sound = Arg_GetInt32(a, 0);
    if (g_Options.newAudio) {
        Answer(result, Truthy(Call("audio_is_playing", self, other, {Real(sound)})));
    } else {
        Answer(result, Sound_Exists(sound) && Truthy(Call("sound_isplaying", self, other, {Real(sound)})));
    }
}

// The resource and then the file must exist: a URL never reaches the
// downloads through these actions.
bool ReplaceChecks(bool exists, const char* file) {
    if (!exists) {
        Fail("Trying to replace non-existing resource.");
        return false;
    }
    if (file == nullptr || !File_Exists(file)) {
        Fail("File does not exist.");
        return false;
    }
    return true;
}

// Only the image and the frame count come from the arguments; the collision, drawing and origin
// settings are taken over from the sprite being replaced.
KK_BUILTIN(A_replace_sprite) {
    BuiltinArgs<3> a(argc, args);
    const int32_t index = Arg_GetInt32(a, 0);
    TextArg file(a, 1);
    if (!ReplaceChecks(Sprite_Exists(index), file)) return;
    // Fetched after ReplaceChecks, which has made sure that the index names a sprite.
    const CSprite* s = Sprite_Get(index);
    Sprite_Replace(index, file, Arg_GetInt32(a, 2), s->precise, s->transparent, s->smooth, s->preload, s->xorigin,
                   s->yorigin);
}

// The sound keeps its kind and preload setting; only the file changes.
KK_BUILTIN(A_replace_sound) {
    BuiltinArgs<2> a(argc, args);
    const int32_t index = Arg_GetInt32(a, 0);
    TextArg file(a, 1);
    if (!ReplaceChecks(Sound_Exists(index), file)) return;
    Sound_Replace(index, file, Sound_GetKind(index), Sound_GetPreload(index));
}

KK_BUILTIN(A_replace_background) {
    BuiltinArgs<2> a(argc, args);
    const int32_t index = Arg_GetInt32(a, 0);
    TextArg file(a, 1);
    if (!ReplaceChecks(Background_Exists(index), file)) return;
    const CBackground* b = Background_Get(index);
    Background_Replace(index, file, b->GetTransparent(), b->GetSmooth(), b->GetPreload());
}

// --- score, lives, health, caption -----------------------------------------------------------------

KK_BUILTIN(A_set_score) {
    BuiltinArgs<1> a(argc, args);
    int32_t v = Arg_GetInt32(a, 0);
    if (g_relative) v += g_GameState.score;
    g_GameState.score = v;
}

// The value is compared as a real number, so a score of 10 is less than 10.5. A_if_life reads its
// value as an integer instead.
KK_BUILTIN(A_if_score) {
    BuiltinArgs<2> a(argc, args);
    const double value = Arg_GetReal(a, 0);
    Answer(result, Compare(g_GameState.score, value, Arg_GetInt32(a, 1)));
}

// Draws the caption followed by the number, as in "Score: " and 150. Line breaks are worked out in
// the caption only, before the number is joined on.
void DrawValue(CInstance* self, CInstance* other, const ScriptValue* a, int32_t value) {
    float x = Arg_GetFloat(a, 0), y = Arg_GetFloat(a, 1);
    Offset(self, x, y);
    const std::string text = HashLines(Printed(a[2])) + std::to_string(value);
    Call("draw_text", self, other, {Real(x), Real(y), Text(text)});
}

KK_BUILTIN(A_draw_score) {
    BuiltinArgs<3> a(argc, args);
    DrawValue(self, other, a, g_GameState.score);
}

KK_BUILTIN(A_set_life) {
    BuiltinArgs<1> a(argc, args);
    const int32_t old = g_GameState.lives;
    int32_t v = Arg_GetInt32(a, 0);
    if (g_relative) v += old;
    g_GameState.lives = v;
    // Fires only on the step from at least 1 to 0 or below: 3 to 0 fires, 0 to -1 does not. The
    // new value is stored first, so the event code sees it and may set lives again.
    if (old >= 1 && v <= 0) Event_PerformAll(kEventOther, kOtherNoMoreLives);
}

KK_BUILTIN(A_if_life) {
    BuiltinArgs<2> a(argc, args);
    const int32_t value = Arg_GetInt32(a, 0);
    Answer(result, Compare(g_GameState.lives, value, Arg_GetInt32(a, 1)));
}

KK_BUILTIN(A_draw_life) {
    BuiltinArgs<3> a(argc, args);
    DrawValue(self, other, a, g_GameState.lives);
}

// Draws the sprite once per life, side by side at its own width. With x 10, width 32 and 3 lives
// the copies stand at 10, 42 and 74; zero or negative lives draw nothing.
KK_BUILTIN(A_draw_life_images) {
    BuiltinArgs<3> a(argc, args);
    const int32_t sprite = Arg_GetInt32(a, 2);
    if (!Sprite_Exists(sprite)) return;
    float x = Arg_GetFloat(a, 0), y = Arg_GetFloat(a, 1);
    Offset(self, x, y);
    const int32_t width = Sprite_Get(sprite)->width;
    for (int32_t i = 0; i < g_GameState.lives; ++i)
        Call("draw_sprite_ext", self, other,
             {Real(sprite), Real(0), Real(x + static_cast<float>(i * width)), Real(y), Real(1), Real(1), Real(0),
              Real(0xFFFFFF), Real(1)});
}

KK_BUILTIN(A_set_health) {
    BuiltinArgs<1> a(argc, args);
    const double old = g_GameState.health;
    double v = Arg_GetReal(a, 0);
    if (g_relative) v += old;
    g_GameState.health = v;
    // The same crossing rule as for lives, but on real numbers: from 0.5 to 0 fires, from 0 to -10
    // does not.
    if (old > 0.0 && v <= 0.0) Event_PerformAll(kEventOther, kOtherNoMoreHealth);
}

KK_BUILTIN(A_if_health) {
    BuiltinArgs<2> a(argc, args);
    const double value = Arg_GetReal(a, 0);
    Answer(result, Compare(g_GameState.health, value, Arg_GetInt32(a, 1)));
}

// The three bar colours are for an empty, a half-full and a full bar; back lies behind it.
struct BarColours {
    uint32_t back, empty, half, full;
};

// Bar index 0 and 1 are three-colour blends, and 2 to 17 a single colour from the table. Indices
// outside these ranges leave the colours 0.
BarColours HealthColours(int32_t backIndex, int32_t barIndex) {
    static const uint32_t kPlain[18] = {0x000000, 0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000080,
                                        0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x0000FF,
                                        0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0x000000};
    BarColours c{0, 0, 0, 0};
    c.back = backIndex >= 0 && backIndex < 18 ? kPlain[backIndex] : 0;
    if (barIndex == 0) {
        c.empty = 0x0000FF;
        c.half = 0x00FFFF;
        c.full = 0x00FF00;
    } else if (barIndex == 1) {
        c.empty = 0x000000;
        c.half = 0x808080;
        c.full = 0xFFFFFF;
    } else if (barIndex >= 2 && barIndex <= 17) {
        // Shifted by one because two blends come first in the bar's list: bar index 5 takes entry
        // 4, 0xFFFFFF. The background list has one entry before its colours, so its index is used
        // as it is.
        c.empty = c.half = c.full = kPlain[barIndex - 1];
    }
    return c;
}

KK_BUILTIN(A_draw_health) {
    BuiltinArgs<6> a(argc, args);
    float x1 = Arg_GetFloat(a, 0), y1 = Arg_GetFloat(a, 1), x2 = Arg_GetFloat(a, 2), y2 = Arg_GetFloat(a, 3);
    // Both corners get the same offset, so the bar keeps its size when relative.
    Offset(self, x1, y1);
    Offset(self, x2, y2);
    const int32_t backIndex = Arg_GetInt32(a, 4), barIndex = Arg_GetInt32(a, 5);
    const BarColours c = HealthColours(backIndex, barIndex);
    // A hook set through Action_DrawHooks takes the place of the normal drawing routine and
    // receives the same arguments.
    auto draw = g_drawHooks.healthbar != nullptr ? g_drawHooks.healthbar : Draw_Healthbar;
    // The background index is read a second time as a flag, so index 0 means no background, while
    // its colour entry still has a value.
    draw(x1, y1, x2, y2, static_cast<float>(g_GameState.health), c.back, c.empty, c.half, c.full, 0,
         Arg_GetBool(a, 4), true);
}

KK_BUILTIN(A_set_caption) {
    BuiltinArgs<6> a(argc, args);
    // A string with no text leaves the caption empty.
    auto caption = [&a](int i) {
        TextArg text(a, i);
        return std::string(text.c_str() != nullptr ? text.c_str() : "");
    };
    RunnerGameState& game = g_GameState;
    // Marks the captions as changed, along with the show flags and texts written below.
    game.scoreCaptionChanged = true;
    game.showScore = Arg_GetBool(a, 0);
    game.captionScore = caption(1);
    game.showLives = Arg_GetBool(a, 2);
    game.captionLives = caption(3);
    game.showHealth = Arg_GetBool(a, 4);
    game.captionHealth = caption(5);
}

// The high-score table in a 200 x 200 square at the middle of the room.
KK_BUILTIN(A_highscore_show) {
    CRoomData* room = Room();
    if (room == nullptr) return;
    // For a 640 by 480 room the square runs from (220, 140) to (420, 340). The action's own
    // arguments are not read.
    const int32_t x1 = (room->width >> 1) - 100, y1 = (room->height >> 1) - 100;
    Call("draw_highscore", self, other, {Real(x1), Real(y1), Real(x1 + 200), Real(y1 + 200)});
}

KK_BUILTIN(A_highscore_clear) {
    Call("highscore_clear", self, other, {});
}

// --- drawing ---------------------------------------------------------------------------------------

KK_BUILTIN(A_draw_sprite) {
    BuiltinArgs<4> a(argc, args);
    const int32_t sprite = Arg_GetInt32(a, 0);
    if (!Sprite_Exists(sprite)) {
        Fail("Trying to draw a non-existing sprite.");
        return;
    }
    float x = Arg_GetFloat(a, 1), y = Arg_GetFloat(a, 2);
    Offset(self, x, y);
    double frame = Arg_GetInt32(a, 3);
    // A negative frame means the caller's current one. Without a valid instance the negative
    // number is passed on as it is.
    if (frame < 0 && Instance_IsInstance(self)) frame = self->GetImageIndex();
    Call("draw_sprite_ext", self, other,
         {Real(sprite), Real(frame), Real(x), Real(y), Real(1), Real(1), Real(0), Real(0xFFFFFF), Real(1)});
}

KK_BUILTIN(A_draw_background) {
    BuiltinArgs<4> a(argc, args);
    const int32_t background = Arg_GetInt32(a, 0);
    if (!Background_Exists(background)) {
        Fail("Trying to draw a non-existing background.");
        return;
    }
    float x = Arg_GetFloat(a, 1), y = Arg_GetFloat(a, 2);
    Offset(self, x, y);
    // The tiled built-in takes no rotation, which is why its list is one value shorter.
    if (Arg_GetInt32(a, 3) > 0) {
        Call("draw_background_tiled_ext", self, other,
             {Real(background), Real(x), Real(y), Real(1), Real(1), Real(0xFFFFFF), Real(1)});
    } else {
        Call("draw_background_ext", self, other,
             {Real(background), Real(x), Real(y), Real(1), Real(1), Real(0), Real(0xFFFFFF), Real(1)});
    }
}

KK_BUILTIN(A_draw_text) {
    BuiltinArgs<3> a(argc, args);
    float x = Arg_GetFloat(a, 1), y = Arg_GetFloat(a, 2);
    Offset(self, x, y);
    Call("draw_text", self, other, {Real(x), Real(y), Text(HashLines(Printed(a[0])))});
}

KK_BUILTIN(A_draw_text_transformed) {
    BuiltinArgs<6> a(argc, args);
    float x = Arg_GetFloat(a, 1), y = Arg_GetFloat(a, 2);
    Offset(self, x, y);
    Call("draw_text_transformed", self, other,
         {Real(x), Real(y), Text(HashLines(Printed(a[0]))), Real(Arg_GetFloat(a, 3)), Real(Arg_GetFloat(a, 4)),
          Real(Arg_GetFloat(a, 5))});
}

// Prints the value without HashLines, so unlike A_draw_text this action does not itself turn '#'
// into a line break.
KK_BUILTIN(A_draw_variable) {
    BuiltinArgs<3> a(argc, args);
    float x = Arg_GetFloat(a, 1), y = Arg_GetFloat(a, 2);
    Offset(self, x, y);
    Call("draw_text", self, other, {Real(x), Real(y), Text(Printed(a[0]))});
}

// The four corners of an action's rectangle, offset when relative.
struct Corners {
    float x1, y1, x2, y2;
};
// The offset is the same for both corners, so a relative shape moves with the instance and keeps
// its size.
Corners CornersOf(CInstance* self, const ScriptValue* a) {
    Corners c{Arg_GetFloat(a, 0), Arg_GetFloat(a, 1), Arg_GetFloat(a, 2), Arg_GetFloat(a, 3)};
    Offset(self, c.x1, c.y1);
    Offset(self, c.x2, c.y2);
    return c;
}

KK_BUILTIN(A_draw_rectangle) {
    BuiltinArgs<5> a(argc, args);
    const Corners c = CornersOf(self, a);
    Call("draw_rectangle", self, other, {Real(c.x1), Real(c.y1), Real(c.x2), Real(c.y2), Real(Arg_GetInt32(a, 4) > 0)});
}

// The corner colours go clockwise from the top left, so the order c1, c2, c2, c1 puts c1 on the
// left side and c2 on the right. The last 0 asks for a filled shape.
KK_BUILTIN(A_draw_gradient_hor) {
    BuiltinArgs<6> a(argc, args);
    const Corners c = CornersOf(self, a);
    const double c1 = Arg_GetInt32(a, 4), c2 = Arg_GetInt32(a, 5);
    Call("draw_rectangle_colour", self, other,
         {Real(c.x1), Real(c.y1), Real(c.x2), Real(c.y2), Real(c1), Real(c2), Real(c2), Real(c1), Real(0)});
}

// With the order c1, c1, c2, c2 the first colour fills the top edge and the second the bottom
// edge.
KK_BUILTIN(A_draw_gradient_vert) {
    BuiltinArgs<6> a(argc, args);
    const Corners c = CornersOf(self, a);
    const double c1 = Arg_GetInt32(a, 4), c2 = Arg_GetInt32(a, 5);
    Call("draw_rectangle_colour", self, other,
         {Real(c.x1), Real(c.y1), Real(c.x2), Real(c.y2), Real(c1), Real(c1), Real(c2), Real(c2), Real(0)});
}

KK_BUILTIN(A_draw_ellipse) {
    BuiltinArgs<5> a(argc, args);
    const Corners c = CornersOf(self, a);
    Call("draw_ellipse", self, other, {Real(c.x1), Real(c.y1), Real(c.x2), Real(c.y2), Real(Arg_GetBool(a, 4))});
}

// The two colours are passed as centre and edge, and the last 0 asks for a filled ellipse.
KK_BUILTIN(A_draw_ellipse_gradient) {
    BuiltinArgs<6> a(argc, args);
    const Corners c = CornersOf(self, a);
    Call("draw_ellipse_colour", self, other,
         {Real(c.x1), Real(c.y1), Real(c.x2), Real(c.y2), Real(Arg_GetInt32(a, 4)), Real(Arg_GetInt32(a, 5)),
          Real(0)});
}

KK_BUILTIN(A_draw_line) {
    BuiltinArgs<4> a(argc, args);
    const Corners c = CornersOf(self, a);
    Call("draw_line", self, other, {Real(c.x1), Real(c.y1), Real(c.x2), Real(c.y2)});
}

KK_BUILTIN(A_draw_arrow) {
    BuiltinArgs<5> a(argc, args);
    const Corners c = CornersOf(self, a);
    Call("draw_arrow", self, other, {Real(c.x1), Real(c.y1), Real(c.x2), Real(c.y2), Real(Arg_GetFloat(a, 4))});
}

KK_BUILTIN(A_color) {
    BuiltinArgs<1> a(argc, args);
    Call("draw_set_colour", self, other, {Real(Arg_GetInt32(a, 0))});
}

// Sets two lasting drawing states, the font and the horizontal alignment; text drawn later uses
// them too.
KK_BUILTIN(A_font) {
    BuiltinArgs<2> a(argc, args);
    Call("draw_set_font", self, other, {Real(Arg_GetInt32(a, 0))});
    Call("draw_set_halign", self, other, {Real(Arg_GetInt32(a, 1))});
}

// --- window, cursor, screenshot, effects -----------------------------------------------------------

KK_BUILTIN(A_set_cursor) {
    BuiltinArgs<2> a(argc, args);
    const int32_t sprite = Arg_GetInt32(a, 0);
    // The sprite index is stored without an existence test, so a number such as -1 can stand for
    // no cursor sprite.
    g_GameState.cursorSprite = sprite;
    const bool show = Arg_GetInt32(a, 1) > 0;
    g_GameData.showCursor = show;
    // Cursor 0 is the default pointer and -1 none. The choice is kept in g_GameData as well as
    // applied to the window.
    Window_SetCursor(show ? 0 : -1);
}

// Mode 1 is a window, 2 full screen, and any other number switches to the opposite of the present
// state.
KK_BUILTIN(A_fullscreen) {
    BuiltinArgs<1> a(argc, args);
    const int32_t mode = Arg_GetInt32(a, 0);
    if (mode == 1) {
        Window_SetFullscreen(false);
    } else if (mode == 2) {
        Window_SetFullscreen(true);
    } else {
        Window_SetFullscreen(!Window_GetFullscreen());
    }
}

KK_BUILTIN(A_snapshot) {
    BuiltinArgs<1> a(argc, args);
    // The name is read as a text (a number names the file by its printed
    // form); only an empty or missing one has no file to save to. A value
    // with no printed form (undefined, an array) is a missing name, which
    // the action reports and goes on from, not an argument of the wrong
    // kind, which would end the game.
    bool printable = false;
    switch (a[0].Kind()) {
    case VALUE_STRING:
    case VALUE_REAL:
    case VALUE_BOOL:
    case VALUE_OBJECT:
    case VALUE_INT32:
    case VALUE_INT64:
        printable = true;
        break;
    default:
        break;
    }
    if (!printable) {
        Fail("Trying to save screen to empty image file name.");
        return;
    }
    TextArg name(a, 0);
    if (name.c_str()[0] == 0) {
        Fail("Trying to save screen to empty image file name.");
        return;
    }
    Screen_SaveToFile(name);
}

// Only the position follows the relative flag. The last argument chooses whether the effect lies
// below or above the instances.
KK_BUILTIN(A_effect) {
    BuiltinArgs<6> a(argc, args);
    const int32_t kind = Arg_GetInt32(a, 0);
    float x = Arg_GetFloat(a, 1), y = Arg_GetFloat(a, 2);
    Offset(self, x, y);
    const int32_t size = Arg_GetInt32(a, 3), colour = Arg_GetInt32(a, 4);
    Call(Arg_GetBool(a, 5) ? "effect_create_below" : "effect_create_above", self, other,
         {Real(kind), Real(x), Real(y), Real(size), Real(colour)});
}

// --- particles ---------------------------------------------------------------------------------------

KK_BUILTIN(A_partsyst_create) {
    BuiltinArgs<1> a(argc, args);
    EnsureSystem(self, other);
    Call("part_system_clear", self, other, {Real(g_partSystem)});
    Call("part_system_depth", self, other, {Real(g_partSystem), Real(Arg_GetReal(a, 0))});
    // Marks each number as unused, so the next action on a type makes a new one, and each emitter
    // has to be created again.
    for (int i = 0; i < kParticleSlots; ++i)
        g_partTypes[i] = g_partEmitters[i] = -1;
}

KK_BUILTIN(A_partsyst_destroy) {
    if (g_partSystem >= 0) Call("part_system_destroy", self, other, {Real(g_partSystem)});
    // Back to -1, so the next particle action that calls EnsureSystem makes a new system.
    g_partSystem = -1;
}

KK_BUILTIN(A_partsyst_clear) {
    if (g_partSystem >= 0) Call("part_particles_clear", self, other, {Real(g_partSystem)});
}

// Sets the shape, sprite and size of a type. The three size arguments are smallest, largest and
// growth per step; the final 0 is the random variation.
KK_BUILTIN(A_parttype_create) {
    BuiltinArgs<6> a(argc, args);
    EnsureSystem(self, other);
    const int32_t type = EnsureType("action_parttype_create", Arg_GetInt32(a, 0), self, other);
    // EnsureType has already reported a number out of range.
    if (type < 0) return;
    Call("part_type_shape", self, other, {Real(type), Real(Arg_GetInt32(a, 1))});
    Call("part_type_sprite", self, other, {Real(type), Real(Arg_GetInt32(a, 2)), Real(1), Real(0), Real(0)});
    Call("part_type_size", self, other,
         {Real(type), Real(Arg_GetReal(a, 3)), Real(Arg_GetReal(a, 4)), Real(Arg_GetReal(a, 5)), Real(0)});
}

// The older form takes two colours in place of the sprite and growth arguments, so the particles
// keep the size they start with.
KK_BUILTIN(A_parttype_create_old) {
    BuiltinArgs<6> a(argc, args);
    EnsureSystem(self, other);
    const int32_t type = EnsureType("action_parttype_create_old", Arg_GetInt32(a, 0), self, other);
    if (type < 0) return;
    Call("part_type_shape", self, other, {Real(type), Real(Arg_GetInt32(a, 1))});
    Call("part_type_size", self, other, {Real(type), Real(Arg_GetReal(a, 2)), Real(Arg_GetReal(a, 3)), Real(0), Real(0)});
    Call("part_type_colour2", self, other, {Real(type), Real(Arg_GetInt32(a, 4)), Real(Arg_GetInt32(a, 5))});
}

// A nonzero second argument makes the colour pass from the first to the second over the particle's
// life; 0 gives each particle a fixed mix of the two. The alpha pair is a change over the life in
// both cases.
void TypeColour(const char* action, CInstance* self, CInstance* other, const ScriptValue* a) {
    EnsureSystem(self, other);
    const int32_t type = EnsureType(action, Arg_GetInt32(a, 0), self, other);
    if (type < 0) return;
    const bool two = Arg_GetInt32(a, 1) != 0;
    const double c1 = Arg_GetInt32(a, 2), c2 = Arg_GetInt32(a, 3);
    Call(two ? "part_type_colour2" : "part_type_colour_mix", self, other, {Real(type), Real(c1), Real(c2)});
    Call("part_type_alpha2", self, other, {Real(type), Real(Arg_GetReal(a, 4)), Real(Arg_GetReal(a, 5))});
}

// One routine for both spellings; an error names the one called.
KK_BUILTIN(A_parttype_colour) {
    BuiltinArgs<6> a(argc, args);
    // The same callback is registered under two names, so the name for error texts has to be asked
    // for at run time, with a fallback when there is none.
    const char* name = Builtin_CurrentName();
    TypeColour(name != nullptr ? name : "action_parttype_colour", self, other, a);
}

KK_BUILTIN(A_parttype_life) {
    BuiltinArgs<3> a(argc, args);
    EnsureSystem(self, other);
    const int32_t type = EnsureType("action_parttype_life", Arg_GetInt32(a, 0), self, other);
    if (type >= 0)
        Call("part_type_life", self, other, {Real(type), Real(Arg_GetInt32(a, 1)), Real(Arg_GetInt32(a, 2))});
}

KK_BUILTIN(A_parttype_speed) {
    BuiltinArgs<6> a(argc, args);
    EnsureSystem(self, other);
    const int32_t type = EnsureType("action_parttype_speed", Arg_GetInt32(a, 0), self, other);
    if (type < 0) return;
    // The last argument is a friction, while the built-in wants a change per step, so the sign is
    // turned: a friction of 0.1 becomes -0.1.
    Call("part_type_speed", self, other,
         {Real(type), Real(Arg_GetReal(a, 1)), Real(Arg_GetReal(a, 2)), Real(-Arg_GetReal(a, 5)), Real(0)});
    Call("part_type_direction", self, other,
         {Real(type), Real(Arg_GetReal(a, 3)), Real(Arg_GetReal(a, 4)), Real(0), Real(0)});
}

KK_BUILTIN(A_parttype_gravity) {
    BuiltinArgs<3> a(argc, args);
    EnsureSystem(self, other);
    const int32_t type = EnsureType("action_parttype_gravity", Arg_GetInt32(a, 0), self, other);
    if (type >= 0)
        Call("part_type_gravity", self, other, {Real(type), Real(Arg_GetReal(a, 1)), Real(Arg_GetReal(a, 2))});
}

// Sets which types a particle gives off in each step and at its death. The arguments come as type
// number, then count, while the built-ins want the count first.
KK_BUILTIN(A_parttype_secondary) {
    BuiltinArgs<5> a(argc, args);
    EnsureSystem(self, other);
    const char* action = "action_parttype_secondary";
    const int32_t type = EnsureType(action, Arg_GetInt32(a, 0), self, other);
    const int32_t step = Arg_GetInt32(a, 1), death = Arg_GetInt32(a, 3);
    // Checked before the table is indexed with step and death. The main type may already have been
    // made by then, even if the action stops here.
    if (type < 0 || !InRange(action, "type", step) || !InRange(action, "type", death)) return;
    // The secondary types are taken from the table as they stand and are not made here, so they
    // should be set up by earlier actions.
    Call("part_type_step", self, other, {Real(type), Real(Arg_GetInt32(a, 2)), Real(g_partTypes[step])});
    Call("part_type_death", self, other, {Real(type), Real(Arg_GetInt32(a, 4)), Real(g_partTypes[death])});
}

KK_BUILTIN(A_partemit_create) {
    BuiltinArgs<6> a(argc, args);
    EnsureSystem(self, other);
    const int32_t e = Arg_GetInt32(a, 0);
    if (!InRange("action_partemit_create", "emitter", e)) return;
    // An existing emitter is reused, so calling the action again only moves or reshapes its
    // region.
    if (g_partEmitters[e] < 0)
        g_partEmitters[e] = AsInt(Call("part_emitter_create", self, other, {Real(g_partSystem)}));
    // The region is given as left, right, top and bottom, not as two corners, followed by the
    // shape and distribution 0.
    Call("part_emitter_region", self, other,
         {Real(g_partSystem), Real(g_partEmitters[e]), Real(Arg_GetReal(a, 2)), Real(Arg_GetReal(a, 3)),
          Real(Arg_GetReal(a, 4)), Real(Arg_GetReal(a, 5)), Real(Arg_GetInt32(a, 1)), Real(0)});
}

KK_BUILTIN(A_partemit_destroy) {
    BuiltinArgs<1> a(argc, args);
    EnsureSystem(self, other);
    const int32_t e = Arg_GetInt32(a, 0);
    if (!InRange("action_partemit_destroy", "emitter", e)) return;
    if (g_partEmitters[e] >= 0)
        Call("part_emitter_destroy", self, other, {Real(g_partSystem), Real(g_partEmitters[e])});
    // Makes the number free again: the next create makes a new emitter, and burst or stream report
    // an error until then.
    g_partEmitters[e] = -1;
}

// Common part of burst and stream, which differ only in the built-in and the name in error texts.
void Emit(const char* action, const char* builtin, CInstance* self, CInstance* other, const ScriptValue* a) {
    EnsureSystem(self, other);
    const int32_t e = Arg_GetInt32(a, 0), t = Arg_GetInt32(a, 1);
    if (!InRange(action, "emitter", e) || !InRange(action, "type", t)) return;
    // Unlike types, emitters are not made on demand, since they need a region that this action
    // does not have.
    if (g_partEmitters[e] < 0) {
        Fail("The particle emitter must first be created.");
        return;
    }
    Call(builtin, self, other,
         {Real(g_partSystem), Real(g_partEmitters[e]), Real(g_partTypes[t]), Real(Arg_GetInt32(a, 2))});
}

KK_BUILTIN(A_partemit_burst) {
    BuiltinArgs<3> a(argc, args);
    Emit("action_partemit_burst", "part_emitter_burst", self, other, a);
}

KK_BUILTIN(A_partemit_stream) {
    BuiltinArgs<3> a(argc, args);
    Emit("action_partemit_stream", "part_emitter_stream", self, other, a);
}

// --- CD ----------------------------------------------------------------------------------------------

KK_BUILTIN(A_cd_play) {
    BuiltinArgs<2> a(argc, args);
    Call("cd_play", self, other, {Real(Arg_GetInt32(a, 0)), Real(Arg_GetInt32(a, 1))});
}
KK_BUILTIN(A_cd_stop) {
    Call("cd_stop", self, other, {});
}
KK_BUILTIN(A_cd_pause) {
    Call("cd_pause", self, other, {});
}
KK_BUILTIN(A_cd_resume) {
    Call("cd_resume", self, other, {});
}
// The answer is brought to 0 or 1, whatever kind of value cd_present returns.
KK_BUILTIN(A_cd_present) {
    Answer(result, Truthy(Call("cd_present", self, other, {})));
}
KK_BUILTIN(A_cd_playing) {
    Answer(result, Truthy(Call("cd_playing", self, other, {})));
}

// One row of the registration table. The count is the number of arguments declared for the
// built-in; several names may share one callback.
struct ActionEntry {
    const char* name;
    BuiltinCallback callback;
    int32_t count;
};


// The family's names in their registration order, with their counts.
const ActionEntry kActions[] = {
    {"action_path_old", A_Nop, 3},
    {"action_set_sprite", A_set_sprite, 2},
    {"action_draw_font", A_Nop, 1},
    {"action_draw_font_old", A_Nop, 6},
    {"action_fill_color", A_Nop, 1},
    {"action_fill_colour", A_Nop, 1},
    {"action_line_color", A_Nop, 1},
    {"action_line_colour", A_Nop, 1},
    {"action_highscore", A_Nop, 0},
    {"action_set_relative", A_set_relative, 1},
    {"action_move", A_move, 2},
    {"action_set_motion", A_set_motion, 2},
    {"action_set_hspeed", A_set_hspeed, 1},
    {"action_set_vspeed", A_set_vspeed, 1},
    {"action_set_gravity", A_set_gravity, 2},
    {"action_set_friction", A_set_friction, 1},
    {"action_move_point", A_move_point, 3},
    {"action_move_to", A_move_to, 2},
    {"action_move_start", A_move_start, 0},
    {"action_move_random", A_move_random, 2},
    {"action_snap", A_snap, 2},
    {"action_wrap", A_wrap, 1},
    {"action_reverse_xdir", A_reverse_xdir, 0},
    {"action_reverse_ydir", A_reverse_ydir, 0},
    {"action_move_contact", A_move_contact, 3},
    {"action_bounce", A_bounce, 2},
    {"action_path", A_path, 4},
    {"action_path_end", A_path_end, 0},
    {"action_path_position", A_path_position, 1},
    {"action_path_speed", A_path_speed, 1},
    {"action_linear_step", A_linear_step, 4},
    {"action_potential_step", A_potential_step, 4},
    {"action_kill_object", A_kill_object, 0},
    {"action_create_object", A_create_object, 3},
    {"action_create_object_motion", A_create_object_motion, 5},
    {"action_create_object_random", A_create_object_random, 6},
    {"action_change_object", A_change_object, 2},
    {"action_kill_position", A_kill_position, 2},
    {"action_sprite_set", A_sprite_set, 3},
    {"action_sprite_transform", A_sprite_transform, 4},
    {"action_sprite_color", A_sprite_color, 2},
    {"action_sprite_colour", A_sprite_color, 2},
    {"action_sound", A_sound, 2},
    {"action_end_sound", A_end_sound, 1},
    {"action_if_sound", A_if_sound, 1},
    {"action_another_room", A_another_room, 1},
    {"action_current_room", A_current_room, 0},
    {"action_previous_room", A_previous_room, 0},
    {"action_next_room", A_next_room, 0},
    {"action_if_previous_room", A_if_previous_room, 0},
    {"action_if_next_room", A_if_next_room, 0},
    {"action_set_alarm", A_set_alarm, 2},
    {"action_sleep", A_sleep, 2},
    {"action_set_timeline", A_set_timeline, 2},
    {"action_set_timeline_position", A_set_timeline_position, 1},
    {"action_set_timeline_speed", A_set_timeline_speed, 1},
    {"action_timeline_set", A_timeline_set, 4},
    {"action_timeline_start", A_timeline_start, 0},
    {"action_timeline_pause", A_timeline_pause, 0},
    {"action_timeline_stop", A_timeline_stop, 0},
    {"action_message", A_message, 1},
    {"action_show_info", A_show_info, 0},
    {"action_show_video", A_show_video, 3},
    {"action_end_game", A_end_game, 0},
    {"action_restart_game", A_restart_game, 0},
    {"action_save_game", A_save_game, 1},
    {"action_load_game", A_load_game, 1},
    {"action_replace_sprite", A_replace_sprite, 3},
    {"action_replace_sound", A_replace_sound, 2},
    {"action_replace_background", A_replace_background, 2},
    {"action_if_empty", A_if_empty, 3},
    {"action_if_collision", A_if_collision, 3},
    {"action_if", A_if, 1},
    {"action_if_number", A_if_number, 3},
    {"action_if_object", A_if_object, 3},
    {"action_if_question", A_if_question, 1},
    {"action_if_dice", A_if_dice, 1},
    {"action_if_mouse", A_if_mouse, 1},
    {"action_if_aligned", A_if_aligned, 2},
    {"action_execute_script", A_execute_script, 6},
    {"action_inherited", A_inherited, 0},
    {"action_if_variable", A_if_variable, 3},
    {"action_draw_variable", A_draw_variable, 3},
    {"action_set_score", A_set_score, 1},
    {"action_if_score", A_if_score, 2},
    {"action_draw_score", A_draw_score, 3},
    {"action_highscore_show", A_highscore_show, 11},
    {"action_highscore_clear", A_highscore_clear, 0},
    {"action_set_life", A_set_life, 1},
    {"action_if_life", A_if_life, 2},
    {"action_draw_life", A_draw_life, 3},
    {"action_draw_life_images", A_draw_life_images, 3},
    {"action_set_health", A_set_health, 1},
    {"action_if_health", A_if_health, 2},
    {"action_draw_health", A_draw_health, 6},
    {"action_set_caption", A_set_caption, 6},
    {"action_partsyst_create", A_partsyst_create, 1},
    {"action_partsyst_destroy", A_partsyst_destroy, 0},
    {"action_partsyst_clear", A_partsyst_clear, 0},
    {"action_parttype_create_old", A_parttype_create_old, 6},
    {"action_parttype_create", A_parttype_create, 6},
    {"action_parttype_color", A_parttype_colour, 6},
    {"action_parttype_colour", A_parttype_colour, 6},
    {"action_parttype_life", A_parttype_life, 3},
    {"action_parttype_speed", A_parttype_speed, 6},
    {"action_parttype_gravity", A_parttype_gravity, 3},
    {"action_parttype_secondary", A_parttype_secondary, 5},
    {"action_partemit_create", A_partemit_create, 6},
    {"action_partemit_destroy", A_partemit_destroy, 1},
    {"action_partemit_burst", A_partemit_burst, 3},
    {"action_partemit_stream", A_partemit_stream, 3},
    {"action_cd_play", A_cd_play, 2},
    {"action_cd_stop", A_cd_stop, 0},
    {"action_cd_pause", A_cd_pause, 0},
    {"action_cd_resume", A_cd_resume, 0},
    {"action_cd_present", A_cd_present, 0},
    {"action_cd_playing", A_cd_playing, 0},
    {"action_set_cursor", A_set_cursor, 2},
    {"action_webpage", A_webpage, 1},
    {"action_draw_sprite", A_draw_sprite, 4},
    {"action_draw_background", A_draw_background, 4},
    {"action_draw_text", A_draw_text, 3},
    {"action_draw_text_transformed", A_draw_text_transformed, 6},
    {"action_draw_rectangle", A_draw_rectangle, 5},
    {"action_draw_gradient_hor", A_draw_gradient_hor, 6},
    {"action_draw_gradient_vert", A_draw_gradient_vert, 6},
    {"action_draw_ellipse", A_draw_ellipse, 5},
    {"action_draw_ellipse_gradient", A_draw_ellipse_gradient, 6},
    {"action_draw_line", A_draw_line, 4},
    {"action_draw_arrow", A_draw_arrow, 5},
    {"action_color", A_color, 1},
    {"action_colour", A_color, 1},
    {"action_font", A_font, 2},
    {"action_fullscreen", A_fullscreen, 1},
    {"action_snapshot", A_snapshot, 1},
    {"action_effect", A_effect, 6},
};

} // namespace action_builtins
} // namespace

// Returns the live hooks by reference, so assigning a member changes what later draws use.
ActionDrawHooks& Action_DrawHooks() {
    using namespace action_builtins;
    return g_drawHooks;
}

// A reference too: code outside can both read the relative flag and set it, as action_set_relative
// does.
bool& Action_Relative() {
    using namespace action_builtins;
    return g_relative;
}

int32_t Action_ParticleSystem() {
    using namespace action_builtins;
    return g_partSystem;
}

// Gives -1 for a number out of range as well as for a type not made, so callers cannot tell the
// two apart.
int32_t Action_ParticleType(int32_t number) {
    using namespace action_builtins;
    return number >= 0 && number < kParticleSlots ? g_partTypes[number] : -1;
}

int32_t Action_ParticleEmitter(int32_t number) {
    using namespace action_builtins;
    return number >= 0 && number < kParticleSlots ? g_partEmitters[number] : -1;
}

// Registers the actions in table order and sets the particle state for a new run. The system
// starts as missing, and the tables start at 0; they get their -1 marks from
// action_partsyst_create.
void ActionFunctions_Register() {
    using namespace action_builtins;
    g_partSystem = -1;
    // EnsureType makes a type only for a negative entry, so until action_partsyst_create has run
    // it returns the id 0 stored here.
    for (int i = 0; i < kParticleSlots; ++i)
        g_partTypes[i] = g_partEmitters[i] = 0;
    for (const ActionEntry& e : kActions)
        Builtin_Register(e.name, e.callback, e.count);
}
