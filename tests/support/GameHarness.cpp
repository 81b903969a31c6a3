// The in-process game harness (see GameHarness.h).
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>

#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Link.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Collision/Collision.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Support.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/IO/IO_Main.h"
#include "engine/IO/IO_Window.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Lists.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Main.h"
#include "engine/Room/Room_Runner.h"
#include "engine/Room/Room_World.h"
#include "engine/Run/Run_Deferred.h"
#include "engine/Run/GameStep.h"
#include "engine/Runner/Caption.h"
#include "engine/Runner/Frame.h"
#include "engine/Runner/StartUp.h"
#include "engine/Runner/Timing.h"
#include "engine/TimeLine/TimeLine_Class.h"
#include "engine/Variable/Variable_Table.h"
#include "base/ProcessExit.h"
#include "engine/ScriptObjects/CInstance.h"
#include "support/ObjectsTestSupport.h"

namespace {

// Runs a game built in memory out of test functions, one frame at a time on a virtual clock. Code
// stores an action and returns its index; On, Place and RoomCode attach such indexes to events,
// placed instances and rooms. Start turns the actions into a compiled-code table, binds the queued
// handlers and room code, and starts the game, so the setup calls come before it and Frame after
// it. The table can hold just plain function pointers, so numbered trampolines lead from a table
// entry back to the stored action. That path and the queues are file-level state, so one harness
// can be alive at a time.
constexpr int32_t kMaxCodes = 256;

std::vector<GameHarness::Action>* g_actions = nullptr;

// A table entry has no place for captured state, so each index gets its own instantiation that
// looks its action up when called: Trampoline<3> runs the fourth stored action. With no harness
// alive, an index past the list or an empty action, the call does nothing.
template <int N> void Trampoline(CInstance* self, CInstance* other) {
    if (g_actions != nullptr && N < static_cast<int>(g_actions->size()) && (*g_actions)[N])
        (*g_actions)[N](self, other);
}

// Expands the sequence 0, 1, 2 and so on, so that element i of the array is Trampoline<i>.
// InstallOwnCode depends on that match between position and number.
template <int... N>
constexpr std::array<CompiledEventFunction, sizeof...(N)> MakeTrampolines(std::integer_sequence<int, N...>) {
    return {&Trampoline<N>...};
}
const auto kTrampolines = MakeTrampolines(std::make_integer_sequence<int, kMaxCodes>{});

struct PendingHandler {
    int32_t object;
    int32_t type;
    int32_t subtype;
    int32_t code;
};
struct PendingRoomCode {
    int32_t room;
    int32_t code;
};

// Filled by On and RoomCode and read by Start. They are emptied when a harness is constructed, not
// when Start has used them.
std::vector<PendingHandler> g_handlers;
std::vector<PendingRoomCode> g_roomCodes;
// The installed table points into these two vectors, and the functions' names point into the
// strings of g_names, so neither may change while the table is in use.
std::vector<CompiledFunction> g_functions;
std::vector<std::string> g_names;
VarCell* g_noVariables[] = {nullptr};
BuiltinCell* g_noBuiltins[] = {nullptr};
CallStackRecord* g_stackHead = nullptr;
CompiledCodeTables g_tables{};
CompiledCodeInfo g_info{};

} // namespace

GameHarness::GameHarness() {
    // The address of the vector, not of its elements, so actions that Code appends later are found
    // even after the vector has reallocated.
    g_actions = &m_actions;
    g_handlers.clear();
    g_roomCodes.clear();
    ObjectsTest_ResetRuntime();
    VarName_Free();
    VarName_SetFormatVersion(17);
    VarName_InstallForObjects();
    // The game state's start values, as pre-initialisation gives them.
    Caption_Init();
    BuiltinVar_Clear();
    BuiltinVar_Init();
    Builtin_Clear();
    g_CompiledCodeMode = true;
    // Time moves just by what Frame adds, so measured rates do not depend on how fast the machine
    // runs the test.
    Timing_SetVirtualClock(true, 0);
    // The frame-rate count starts with the clock, as the main loop's does.
    g_Frame = FrameTiming{};
    GC_Load(false, 16, 16);
    RoomWorld_Install();
    Objects_Init();
    g_PendingRoom = ROOM_NONE;
    // One below the first automatic placement id, 100001. Start sets it again once the placements
    // are known.
    Instance_SetLastId(100000);
    // Scripted keys reach the game as the window's own messages do.
    IO_Clear();
    IO_ResetKeyMap();
    IO_Reset();
}

// The instance log and the running game end first, while the tables they use still exist. Rooms go
// before the object lists and definitions, and the hooks and code tables, which are global, are
// reset so that the next harness starts without them.
GameHarness::~GameHarness() {
    StopInstanceLog();
    if (m_game) EndGame();
    else ReleasePads(true);
    // The cameras' script instance goes while its object definitions are alive.
    CameraManager::Clear();
    RunningRooms_Clear();
    Run_SetRoom(nullptr);
    Room_ClearOrder();
    Rooms_Free();
    ObjectLists_Free();
    Objects_Free();
    // A query over all objects put every object of this game into the
    // collision tree; the next game's objects start outside it.
    Collision_AllInTree() = false;
    TimeLine_FreeRecords();
    GameStep_Hooks() = GameStepHooks();
    Room_LifeHooks() = RoomLifeHooks();
    Runner_ClearDeferred();
    Deferred_ClearActivations();
    Instance_DestroyedCount() = 0;
    CodeTable_Clear();
    CompiledCode_SetInfo(nullptr);
    CompiledCode_Install(nullptr);
    RoomWorld_Uninstall();
    ObjectsTest_ResetRuntime();
    Builtin_Clear();
    BuiltinVar_Clear();
    VarName_Free();
    Timing_SetVirtualClock(false);
    g_PendingRoom = ROOM_NONE;
    // Cleared last, so an action that the teardown above still triggers can be found by its
    // trampoline.
    g_actions = nullptr;
}

// The index is the action's position in m_actions and so also its trampoline's number: with three
// actions stored, the next call returns 3.
int32_t GameHarness::Code(Action action) {
    if (static_cast<int32_t>(m_actions.size()) >= kMaxCodes) ADD_FAILURE() << "harness code table is full";
    m_actions.push_back(std::move(action));
    return static_cast<int32_t>(m_actions.size()) - 1;
}

int32_t GameHarness::Object(const char* name, int32_t parent, bool persistent) {
    const int32_t index = Object_Add();
    CObjectDef* def = Object_Find(index);
    def->SetName(name);
    def->parent_index = parent;
    if (persistent) def->flags |= OBJECT_PERSISTENT;
    return index;
}

// The object is not touched here; the handler waits in the queue until Start binds it, so one
// added after Start is not bound.
void GameHarness::On(int32_t object, int32_t type, int32_t subtype, Action action) {
    g_handlers.push_back(PendingHandler{object, type, subtype, Code(std::move(action))});
}

int32_t GameHarness::Room(const char* name, bool persistent) {
    auto* room = new CRoomData;
    room->InitEmpty();
    room->SetName(name);
    room->persistent = persistent;
    return Rooms_Add(room);
}

CRoomData* GameHarness::RoomResource(int32_t room) {
    return Room_Resource(room);
}

int32_t GameHarness::Place(int32_t room, int32_t object, int32_t x, int32_t y, Action creationCode,
                           Action preCreateCode, int32_t id) {
    CRoomData* r = Room_Resource(room);
    RoomInstanceEntry e;
    e.x = x;
    e.y = y;
    e.object = object;
    // An explicit id does not use up an automatic one: placing with no id, then with id 7, then
    // with no id gives 100001, 7 and 100002.
    e.id = id != 0 ? id : m_nextPlacedId++;
    // -1 marks an entry without code. When both are given, the creation code is stored first and
    // gets the lower index.
    e.creationCode = creationCode ? Code(std::move(creationCode)) : -1;
    e.preCreateCode = preCreateCode ? Code(std::move(preCreateCode)) : -1;
    r->instance_table->push_back(e);
    return e.id;
}

void GameHarness::RoomCode(int32_t room, Action code) {
    g_roomCodes.push_back(PendingRoomCode{room, Code(std::move(code))});
}

std::string GameHarness::CodeName(int32_t code) {
    return "vsl_Harness_" + std::to_string(code);
}

void GameHarness::InstallOwnCode() {
    g_functions.clear();
    g_names.clear();
    // The table keeps c_str() pointers. Without room reserved up front, a growing vector would
    // move its strings, and the pointers taken from short names would dangle.
    g_names.reserve(m_actions.size());
    for (size_t i = 0; i < m_actions.size(); ++i) {
        g_names.push_back(CodeName(static_cast<int32_t>(i)));
        // An entry without an action has no compiled function: the runner
        // runs the bytecode the test loaded for that index, if any.
        void* function = m_actions[i] ? reinterpret_cast<void*>(kTrampolines[i]) : nullptr;
        g_functions.push_back(CompiledFunction{g_names.back().c_str(), function});
    }
    g_tables = CompiledCodeTables{
        g_noVariables, g_noBuiltins, g_functions.data(), static_cast<int32_t>(g_functions.size()), 0,
        &g_stackHead};
    CompiledCode_Install(&g_tables);
}

void GameHarness::Start() {
    // The table has to exist before the rest, since the entry count and the code-table positions
    // below are taken from g_functions.
    InstallOwnCode();
    CompiledCodeInfo_Get(&g_info);
    g_info.instanceVariableCount = 16;
    g_info.globalVariableCount = 16;
    CompiledCode_SetInfo(&g_info);
    Code_SetEntryCount(static_cast<int32_t>(g_functions.size()));
    for (size_t i = 0; i < g_functions.size(); ++i)
        CodeTable_Add(static_cast<int32_t>(i), 0);

    for (const PendingHandler& h : g_handlers) {
        CObjectDef* def = Object_Find(h.object);
        auto* handler = new CObjectEvent(h.object);
        handler->Bind(h.code);
        def->AddEventIfMissing(Event_Key(h.type, h.subtype), handler);
        Objects_AdoptEvent(handler);
    }
    for (const PendingRoomCode& c : g_roomCodes) {
        CRoomData* room = Room_Resource(c.room);
        // A room named rStart gets "vsl_RoomCC_rStart_0_Create". When RoomCode was called twice
        // for one room, the later code replaces the earlier.
        room->creation_code_name = "vsl_RoomCC_" + room->name + "_0_Create";
        room->has_creation_code_name = true;
        room->creation_code = std::make_shared<CCode>(c.code, 0);
    }
    // An order that is already set is kept; otherwise rooms follow in the order they were made, so
    // three rooms give 0, 1, 2.
    if (Room_Order().empty()) {
        std::vector<int32_t> order;
        for (int32_t i = 0; i < Rooms_Count(); ++i)
            order.push_back(i);
        Room_SetOrder(order);
    }
    // The last id handed out, not the next free one: after two automatic placements m_nextPlacedId
    // is 100003 and this sets 100002.
    Instance_SetLastId(m_nextPlacedId - 1);
    Objects_Prepare();
    StartGame();
}

// Writes the target of each view's camera again in every frame, so the views of a room entered
// since the last frame are covered too. -1 stands for no target.
void GameHarness::HoldOrFollowViews() const {
    CRoomData* room = Run_Room();
    if (room == nullptr) return;
    for (const RoomView& v : room->views)
        if (CCamera* camera = CameraManager::GetCamera(v.camera)) camera->target = m_followViews ? v.object : -1;
}

bool GameHarness::Frame() {
    // Keeps this frame's number while m_frames moves on below, so what happens during the room
    // change still counts as this frame's.
    m_runningFrame = m_frames;
    bool goOn = false;
    try {
        // Advanced before the frame's start is read, so consecutive starts lie exactly
        // m_frameMicroseconds apart.
        Timing_AdvanceVirtualClock(m_frameMicroseconds);
        g_Frame.lastFrameStart = Timing_Microseconds();
        Runner_CountFrameRate();
        InjectInput();
        // The frame begins once the input before it has come in.
        IO_SnapshotTouches();
        HoldOrFollowViews();
        if (m_graphics) {
            Runner_TickDisplayChange();
            GR_StartFrame();
        }
        Runner_GameStep();
        if (m_graphics) VirtualKeys_Draw();
        // The flag is false while a room change is pending (g_PendingRoom at 0 or above) or the
        // draw event is switched off.
        if (m_graphics) GR_EndFrame(g_PendingRoom < 0 && Draw_Flags().drawEvent);
        ++m_frames;
        goOn = Runner_ActOnPendingRoom();
    } catch (const ProcessExitRequest& exit) {
        // A fatal error (or the game's own end) inside a frame: the runner
        // would end the process here; the test fails with what it reported.
        const char* report = Error_Last();
        // Kept with the runtime errors too, so callers that check those
        // (the benchmarks among them) see that the run ended.
        m_runtimeErrors.push_back(report != nullptr ? report : "(no error text)");
        if (!m_acceptErrors)
            ADD_FAILURE() << "frame " << m_runningFrame << " ended the process with code " << exit.code << ": "
                      << (report != nullptr ? report : "(no error text)");
        // The exit may come before or after the count above. In frame 7, one from the game step
        // finds m_frames at 7 and raises it to 8; one from the room change finds 8 and leaves it.
        if (m_frames == m_runningFrame) ++m_frames;
        // Comes after the report has been stored and printed, as the text is read from the error
        // state being reset.
        Error_Reset();
        goOn = false;
    }
    // Outside the try block, so the frame's log records are completed even when the frame ended
    // the process.
    FinishFrameRecords();
    if (m_game) {
        CheckRuntimeErrors();
        CheckPixelReads();
    }
    return goOn;
}

// Adding half the divisor rounds to the nearest microsecond: 60 gives 1000030 / 60 = 16667, 30
// gives 1000015 / 30 = 33333. Zero or a negative rate leaves the current one in place.
void GameHarness::FrameRate(int32_t framesPerSecond) {
    if (framesPerSecond > 0) m_frameMicroseconds = (1000000 + framesPerSecond / 2) / framesPerSecond;
}

// Stops after the first frame that returns false, so FrameCount may grow by less than count.
void GameHarness::Frames(int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        if (!Frame()) return;
}

// For instance "step:100001"; a null instance is written as -1.
void GameHarness::Log(const char* what, const CInstance* self) {
    log.push_back(std::string(what) + ":" + std::to_string(self != nullptr ? self->id : -1));
}

std::vector<std::string> GameHarness::TakeLog() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
}

CInstance* GameHarness::Find(int32_t id) {
    return Instance_IdTable().Find(id);
}

// Walks the running room's depth list, so the order is the list's and not that of creation. Empty
// when no room is running; the pointers stay the room's own.
std::vector<CInstance*> GameHarness::Instances() {
    std::vector<CInstance*> out;
    if (CRoomData* room = Run_Room())
        for (CInstance* at = room->instances.first; at != nullptr; at = at->depthNext)
            out.push_back(at);
    return out;
}
