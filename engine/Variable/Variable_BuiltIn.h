// The built-in variable accessors (getters GV_..., setters SV_...) of the
// instance, argument, room and view, physics and game-state families, the
// conversions their setters share, and the interfaces through which they
// reach the subsystems that own the data (rooms, the game state, input,
// the frame loop). Those subsystems implement the interfaces; until one is
// installed the accessors read neutral values and their writes go nowhere.
//
// What must stay true: getters write a real (kind 0) unless their variable
// says otherwise and never fail; setters take the value through the named
// conversion; index rules: alarm outside 0..11 and background/view outside
// 0..7 (no index included) select 0; nothing reads or writes outside the
// argument frame.
#pragma once

#include <cstdint>
#include <ctime>

#include "engine/Code/ScriptValue.h"
#include "engine/Variable/Variable_Table.h"

// --- conversions shared by the setters -------------------------------------------
// A getter's result as a real (kind 0); always succeeds.
inline bool BuiltinVar_SetReal(ScriptValue* out, double x) {
    out->real = x;
    out->flags = 0;
    out->kind = VALUE_REAL;
    return true;
}
double BuiltinVar_Real(const ScriptValue* value);
float BuiltinVar_Single(const ScriptValue* value);
// Nearest, ties to even; NaN, infinities and values outside int32 give 0.
int32_t BuiltinVar_Rounded(const ScriptValue* value);
int32_t BuiltinVar_RoundedSingle(const ScriptValue* value);
int32_t BuiltinVar_Truncated(const ScriptValue* value);
// Rounded, then 1 or more.
bool BuiltinVar_Switch(const ScriptValue* value);
// Rounded single, then not 0.
bool BuiltinVar_NonZeroSwitch(const ScriptValue* value);

// --- the argument frame ---------------------------------------------------------------
// Set by whatever starts a script and put back when it returns.
struct ScriptArgumentFrame {
    int32_t count = 0;
    ScriptValue* values = nullptr;
};
ScriptArgumentFrame& Script_ArgumentFrame();
// The relative flag that argument_relative reads: every object event
// handler runs with it clear and puts it back after (CObjectEvent::Run).
// action_set_relative sets the action library's own flag, not this one:
// that flag holds from one event to the next (one instance's choice steers
// every later action of every instance until it is set again), which a
// byte every handler clears and puts back could not do.
uint8_t& Action_RelativeFlag();

// --- rooms, views and backgrounds --------------------------------------------------------
struct RoomBackgroundSlot {
    uint8_t visible = 0;
    uint8_t foreground = 0;
    int32_t index = -1;
    float x = 0.0f;
    float y = 0.0f;
    uint8_t htiled = 0;
    uint8_t vtiled = 0;
    float hspeed = 0.0f;
    float vspeed = 0.0f;
    float xscale = 1.0f;
    float yscale = 1.0f;
    int32_t blend = 0xFFFFFF;
    float alpha = 1.0f;
};

struct BuiltinRoomView {
    uint8_t visible = 0;
    float xview = 0.0f;
    float yview = 0.0f;
    float wview = 0.0f;
    float hview = 0.0f;
    int32_t xport = 0;
    int32_t yport = 0;
    int32_t wport = 0;
    int32_t hport = 0;
    float angle = 0.0f;
    int32_t hborder = 0;
    int32_t vborder = 0;
    int32_t hspeed = 0;
    int32_t vspeed = 0;
    int32_t object = -1;
    int32_t surfaceId = -1;
    int32_t camera = -1;
};

// The fields of the running room that built-in variables read and write.
struct RoomVariableFields {
    int32_t speed = 30;
    int32_t width = 0;
    int32_t height = 0;
    uint8_t persistent = 0;
    int32_t backgroundColour = 0;
    uint8_t showBackgroundColour = 0;
    RoomBackgroundSlot* backgrounds[8] = {};
    uint8_t viewsEnabled = 0;
    BuiltinRoomView* views[8] = {};
};

class IRoomVariables {
public:
    virtual ~IRoomVariables() = default;
    // The running room, or null before the first room starts. The fields
    // may be a copy: a setter that wrote them calls RoomChanged.
    virtual RoomVariableFields* CurrentRoom() { return nullptr; }
    virtual void RoomChanged() {}
    // The running room's caption, null when it has none or there is no
    // room. It is not among the fields: they are read every frame, and a
    // copy of the caption would cost a block at every read.
    virtual const char* Caption() { return nullptr; }
    // The caption becomes a copy of the text; null leaves the room without
    // one. Nothing happens before the first room.
    virtual void SetCaption(const char*) {}
    virtual int32_t CurrentRoomIndex() { return -1; }
    // Room_GotoIndex: the pending room (with its fatal error for an unknown room).
    virtual void GotoRoom(int32_t) {}
    virtual int32_t FirstRoom() { return -1; }
    virtual int32_t LastRoom() { return -1; }
    virtual int32_t ViewCurrent() { return 0; }
    // Background_Exists and its size.
    virtual bool BackgroundSize(int32_t, int32_t*, int32_t*) { return false; }
    virtual bool Version2Runtime() { return false; }
    // GameClock::GetSpeed and GameClock::SetSpeed.
    virtual double GameSpeed() { return 30.0; }
    virtual void SetGameSpeed(double) {}
    // GR_MarkCullBoundsDirty.
    virtual void MarkCullBoundsDirty() {}
    // The runner's debug output console line.
    virtual void DebugOutput(const char*) {}
};
void BuiltinVar_SetRoomVariables(IRoomVariables* rooms);
IRoomVariables* BuiltinVar_Rooms();
// The transition kind of the room-level globals.
int32_t& Room_TransitionKind();

// --- game state and environment ------------------------------------------------------------
// The legacy score, lives and health, their captions and switches and the
// cursor sprite are the runner's game state (g_GameState, Caption.h), which
// these variables read and write directly: the room draw, the action
// built-ins, game_save and game_load and the game's start read the same
// fields, so no environment below keeps a copy of them.
class IGameVariables {
public:
    virtual ~IGameVariables() = default;
    // Event_PerformAll on every active instance of the room.
    virtual void PerformEventAll(int32_t type, int32_t number);

    // Frame loop and clocks: the step interval and Timing_Microseconds by
    // default.
    virtual int32_t Fps() { return 0; }
    virtual float FpsReal() { return 0.0f; }
    virtual int64_t DeltaTime();
    virtual int64_t Microseconds();
    // Date_CurrentTm (local time or UTC by the date setting).
    virtual void CurrentTm(std::tm* out);

    // Event dispatch: the current event context by default.
    virtual int32_t EventType();
    virtual int32_t EventNumber();
    virtual int32_t EventObject();
    // The map of the asynchronous event being delivered, -1 outside one.
    virtual int32_t AsyncLoad();
    // The current gesture event's map (the input layer's, engine/IO).
    virtual int32_t EventData();

    // Mouse device 0 and the keyboard: the input layer's frame state by
    // default (engine/IO/IO_Variables.cpp).
    virtual double MouseX();
    virtual double MouseY();
    virtual int32_t MouseButton();
    virtual void SetMouseButton(int32_t button);
    virtual int32_t MouseLastButton();
    virtual void SetMouseLastButton(int32_t button);
    virtual int32_t Key();
    virtual void SetKey(int32_t key);
    virtual int32_t LastKey();
    virtual void SetLastKey(int32_t key);
    virtual int32_t LastChar();
    virtual void SetLastChar(int8_t ch);
    virtual const char* KeyboardString();
    virtual void SetKeyboardString(const char* text);

    // Game and environment: the data file's header and the runner's own
    // folders by default (engine/Variable/Variable_Game.cpp). Before a
    // header is read the header's start values answer.
    virtual bool DebugMode();
    virtual int32_t GameId();
    virtual const char* DisplayName();
    virtual const char* ProjectName();
    // The save area's prefix (GetSavePrePend), "" when there is none.
    virtual const char* SavePrepend();
    // The running program's path (Runner_GetExePath).
    virtual const char* ExePath();
    // The runner's temporary folder (engine/Support/Support_Runner.cpp).
    virtual const char* TempDirectory();
    // The number of instances in the running room's instance list, and the
    // id of the one at a position of that list (-4 for a position outside
    // it): the room's list by default (engine/Room/Room_Class.cpp).
    virtual int32_t InstanceCount();
    virtual int32_t InstanceIdAt(int32_t index);
    // The graphics code's application surface id and the display's mask
    // of supported multisample levels.
    virtual int32_t ApplicationSurface();
    virtual int32_t DisplayAA();
};

// The running game's environment.
class CDefaultGameVariables : public IGameVariables {
public:
    // The frame loop's measured rates.
    int32_t Fps() override;
    float FpsReal() override;
};

void BuiltinVar_SetGameVariables(IGameVariables* game);
IGameVariables* BuiltinVar_Game();

// The working directory text, made once from the game file path.
void BuiltinVar_ProgramDirectory(const char* gameFilePath);
const char* BuiltinVar_WorkingDirectory();
// Forgets the working directory text (a new game in the outer loop).
void BuiltinVar_ResetProgramDirectory();
// A folder as game code reads it: a string of the text ending in '/' (a
// last '\\' becomes '/', else one is appended). An empty text, a folder
// not known, reads "./", the current folder: an unknown folder never
// becomes "/", which names the root of the file system.
void BuiltinVar_DirectoryValue(ScriptValue* out, const char* text);

// --- accessors -------------------------------------------------------------------------------
#define KK_BUILTIN_GETTER(name) bool GV_##name(CInstance* instance, int32_t index, ScriptValue* out);
#define KK_BUILTIN_SETTER(name) bool SV_##name(CInstance* instance, int32_t index, const ScriptValue* value);
#define KK_BUILTIN_ACCESSORS(name) KK_BUILTIN_GETTER(name) KK_BUILTIN_SETTER(name)
#include "engine/Variable/Variable_BuiltInList.h"
#undef KK_BUILTIN_ACCESSORS
#undef KK_BUILTIN_SETTER
#undef KK_BUILTIN_GETTER
