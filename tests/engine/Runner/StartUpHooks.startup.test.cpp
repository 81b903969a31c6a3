// The program's own start-up, head-less on the generated game, connects
// every area to the others: each field of each hooks table the runner
// declares is filled, except those whose declaration says they may stay
// empty. The test runs the steps of one pass of the outer loop in their
// order (without the loop itself), a few frames, and the pass's end.
#include "engine/Code/Code_Access.h"
#include "engine/Code/Code_Constant.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Error.h"
#include "engine/Debug/Debug_NetworkInterface.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Function/Function_Action.h"
#include "engine/Function/Function_Game.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "engine/IO/IO_Window.h"
#include "engine/IO/Gamepad_Class.h"
#include "engine/IO/IO_Gesture.h"
#include "engine/IO/IO_Main.h"
#include "engine/IO/IO_Record.h"
#include "engine/IO/IO_VirtualButtons.h"
#include "engine/Motion/MotionPlanning.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Passes.h"
#include "engine/Room/Layer_Main.h"
#include "engine/IO/LoadGame.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Draw.h"
#include "engine/Room/Room_Runner.h"
#include "engine/Run/GameStep.h"
#include "engine/Runner/Caption.h"
#include "engine/Runner/Frame.h"
#include "engine/Runner/StartUp.h"
#include "engine/Option/Option_Main.h"
#include "engine/Sound/Audio_Main.h"
#include "engine/Sound/Audio_Runner.h"
#include "engine/Steam/Steam_Main.h"
#include "engine/Support/LoadSave.h"
#include "engine/Support/Support_DLLM.h"
#include "engine/Variable/Variable_Table.h"
#include "platform/Window.h"
#include "app/CommandLine.h"
#include "engine/Runner/RunnerProcess.h"
#include "base/MemoryManager.h"
#include "base/ProcessExit.h"
#include "game/system/code_table.h"
#include "support/CaptureConsole.h"
#include "support/GameHarness.h"
#include "support/RunnerProgram.h"
#include "tests/engine/Debug/DebugLinkClient.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <atomic>
#include <set>
#include <thread>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The hooks tables hold pointers only (functions, and the error path's
// console): each word of the table is one field.
template <class T> std::vector<size_t> UnsetFields(const T& hooks, const std::set<size_t>& optional) {
    static_assert(sizeof(T) % sizeof(void*) == 0, "a hooks table holds pointers only");
    std::vector<size_t> unset;
    for (size_t offset = 0; offset < sizeof(T); offset += sizeof(void*)) {
        uintptr_t word = 0;
        std::memcpy(&word, reinterpret_cast<const unsigned char*>(&hooks) + offset, sizeof word);
        if (word == 0 && optional.count(offset) == 0) unset.push_back(offset / sizeof(void*));
    }
    return unset;
}

struct Table {
    const char* name;
    std::vector<size_t> unset; // field numbers in declaration order
};

#define KK_TABLE(Type, accessor, ...)                                                                        \
    Table {                                                                                                  \
#Type, UnsetFields < Type>(accessor, std::set <size_t>{__VA_ARGS__})                                 \
    }

std::vector<Table> Census() {
    return {
        KK_TABLE(GameListHooks, Game_ListHooks()),
        KK_TABLE(ActionDrawHooks, Action_DrawHooks()),
        KK_TABLE(GameStepHooks, GameStep_Hooks()),
        KK_TABLE(WindowMappingHooks, Window_MappingHooks(), offsetof(WindowMappingHooks, surface),
                 offsetof(WindowMappingHooks, keepAspect)),
        KK_TABLE(MotionPlanningHooks, MotionPlanning_Hooks()),
        KK_TABLE(LayerResourceHooks, Layer_ResourceHooks()),
        KK_TABLE(RoomHooks, Room_Hooks()),
        KK_TABLE(RoomLifeHooks, Room_LifeHooks()),
        KK_TABLE(RoomDrawHooks, RoomDraw_Hooks(), offsetof(RoomDrawHooks, watchLegacy)),
        KK_TABLE(InstanceLayerHooks, Instance_LayerHooks()),
        KK_TABLE(AsyncHooks, Async_Hooks()),
        KK_TABLE(SteamRunnerHooks, Steam_Hooks()),
        KK_TABLE(ErrorHooks, Error_Hooks()),
        KK_TABLE(ConstantTableHooks, ConstantTable_Hooks()),
        KK_TABLE(ObjectConversionHooks, Conversions_ObjectHooks()),
        KK_TABLE(AudioTickHooks, Audio_TickHooks()),
        KK_TABLE(LegacySoundHooks, Sound_LegacyHooks()),
        KK_TABLE(InputRecordHooks, IO_RecordHooks()),
        KK_TABLE(GamepadHooks, Gamepad_Hooks()),
        KK_TABLE(GestureMapHooks, Gesture_MapHooks()),
        KK_TABLE(GestureHooks, Gesture_Hooks()),
        KK_TABLE(IORecordingHooks, IO_RecordingHooks()),
        KK_TABLE(IOPollHooks, IO_PollHooks()),
        KK_TABLE(VirtualButtonHooks, IO_VirtualButtonHooks()),
    };
}

#undef KK_TABLE

// One pass of the program's outer loop up to its main loop, on the
// generated game, head-less, saving into a folder of the test's own.
class ProgramStartUp : public ::testing::Test {
protected:
    void SetUp() override {
        MakeHome();
        Start(GameHarness::GameFolder() + "data.win", "");
    }
    void MakeHome() {
        home = std::filesystem::temp_directory_path() / ("kk_startup_" + std::to_string(getpid()));
        std::filesystem::create_directories(home);
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        setenv("temp", (home / "temp").c_str(), 1);
    }
    // The generated game with `patch` applied to its header chunk (given
    // the chunk's tag), written into the home folder beside a link to the
    // generated game's files; its path is `path`.
    template <typename Patch> void WritePatchedGame(Patch patch, std::string* path) {
        std::vector<uint8_t> file = GameHarness::GameFile();
        const std::string tag = "GEN8";
        const auto at = std::search(file.begin(), file.end(), tag.begin(), tag.end());
        ASSERT_NE(at, file.end());
        patch(at);
        const std::filesystem::path folder = home / "game";
        std::filesystem::create_directories(folder);
        std::filesystem::create_directory_symlink(GameHarness::GameFolder() + "data", folder / "data");
        std::ofstream((folder / "data.win").string(), std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        *path = (folder / "data.win").string();
    }
    void Start(const std::string& game, const std::string& switches) {
        game::InstallCodeTables();
        const std::string line = "-game \"" + game + "\" -headless" + switches;
        g_Runner.commandLine = line;
        ASSERT_TRUE(CommandLine_Parse(g_Runner.commandLine.c_str(), g_Runner.gameFilePath));
        ASSERT_TRUE(Runner_PreInit());
        HostWindow_Startup();
        ASSERT_TRUE(Runner_StartUp());
        started = true;
    }
    void TearDown() override {
        EndPass();
        unsetenv("temp");
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    // The end of the pass, as the outer loop ends it.
    void EndPass() {
        if (!started) return;
        started = false;
        Debug_CloseLink();
        g_Runner.running = false; // as when the game ends
        Runner_EndSession();
        Runner_EndInputAndSound();
        Runner_PostQuit();
        Runner_Shutdown();
        HostWindow_Shutdown();
        Runner_ResetGlobals();
    }
    // A frame of the main loop; false when the game ended.
    bool Frame() {
        if (!g_Runner.running) return false;
        Runner_Frame();
        Runner_PumpMessages();
        return g_Runner.running;
    }
    // The room change the game would make with room_goto.
    void GoTo(int32_t room) {
        g_PendingRoom = room;
        ASSERT_TRUE(Frame());
    }
    static ScriptValue Call(const char* name, std::vector<ScriptValue> args) {
        const int32_t index = Builtin_FindByName(name);
        EXPECT_GE(index, 0) << name;
        ScriptValue result;
        if (index < 0) return result;
        std::vector<ScriptValue*> pointers;
        for (ScriptValue& v : args)
            pointers.push_back(&v);
        Builtin_CallByIndex(nullptr, nullptr, result, static_cast<int>(args.size()), index, pointers.data());
        return result;
    }
    static ScriptValue Real(double v) {
        ScriptValue r;
        ScriptValue_SetReal(&r, v);
        return r;
    }
    static ScriptValue Text(const char* text) {
        ScriptValue r;
        ScriptValue_SetString(&r, text);
        return r;
    }
    static int64_t Point(int x, int y) { return (static_cast<int64_t>(y) << 16) | x; }
    // A quick touch at (100, 100) once the boot room has made its own room
    // change: the map of the tap event its release sends, -1 when none.
    int32_t TapMap() {
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(Frame());
        HostWindow* window = Window_Handle();
        Window_MessageProc(window, WM_MOUSEMOVE, 0, Point(100, 100));
        Window_MessageProc(window, WM_LBUTTONDOWN, 0, Point(100, 100));
        EXPECT_TRUE(Frame());
        Window_MessageProc(window, WM_LBUTTONUP, 0, Point(100, 100));
        EXPECT_TRUE(Frame());
        int32_t map = -1;
        for (const auto& [type, m] : Gesture_DispatchLog())
            if (type == 0) map = m;
        return map;
    }
    std::filesystem::path home;
    bool started = false;
};

TEST_F(ProgramStartUp, FillsEveryHooksFieldThatIsNotDeclaredOptional) {
    for (int i = 0; i < 3 && g_Runner.running; ++i)
        Runner_Frame();
    for (const Table& table : Census()) {
        std::string fields;
        for (size_t n : table.unset)
            fields += " " + std::to_string(n);
        EXPECT_TRUE(table.unset.empty()) << table.name << " leaves field(s)" << fields << " unset";
    }
}

// A new pass of the outer loop (a chained game) starts with the circle
// precision of 24, whatever the game before it set.
TEST_F(ProgramStartUp, ANewPassStartsAtCirclePrecision24) {
    Call("draw_set_circle_precision", {Real(8)});
    ASSERT_EQ(Call("draw_get_circle_precision", {}).real, 8.0);
    EndPass();
    Start(GameHarness::GameFolder() + "data.win", "");
    EXPECT_EQ(Call("draw_get_circle_precision", {}).real, 24.0);
}

// Each pass of the outer loop lists the pads' mapping sources again as it
// registers the built-ins: a mapping file that a pass finds in its game's
// save folder (a chained game's own) is read, ahead of the database rows.
TEST_F(ProgramStartUp, EachPassReadsThePadMappingFileOfItsGame) {
    std::string path;
    LoadSave_SavePath(path, "gamecontrollerdb.txt");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << "abc,Pad,a:b3,\n";
    EndPass();
    Start(GameHarness::GameFolder() + "data.win", "");
    const ScriptValue all = Call("gamepad_get_hardware_mappings", {});
    ASSERT_EQ(all.Kind(), VALUE_STRING);
    EXPECT_EQ(std::string(all.str->text).rfind("abc,Pad,platform:Windows,a:b3,\n", 0), 0u);
}

// Functions defined with external_define stay defined for the whole
// process: after a new pass of the outer loop the first one still calls,
// the next definition takes the next id and the library already loaded is
// not loaded again.
TEST_F(ProgramStartUp, ExternalDefinitionsOutliveAPassOfTheOuterLoop) {
    struct Forget {
        ~Forget() { DLL_Reset(); }
    } forget;
    const auto defineCosine = [] {
        return Call("external_define1", {Text("libm.so.6"), Text("cos"), Real(0), Real(0)}).real;
    };
    const double first = defineCosine();
    ASSERT_GE(first, 0);
    const int32_t loads = DLL_LoadCount();
    EndPass();
    Start(GameHarness::GameFolder() + "data.win", "");
    EXPECT_EQ(Call("external_call1", {Real(first), Real(0)}).real, 1.0);
    EXPECT_EQ(defineCosine(), first + 1);
    EXPECT_EQ(DLL_LoadCount(), loads);
}

// A game speed beyond the largest frame rate (game_set_speed with one
// microsecond in ten thousand a frame) paces as the largest rate: the
// frame does not wait.
TEST_F(ProgramStartUp, AGameSpeedBeyondTheLargestRateDoesNotWait) {
    ASSERT_TRUE(Frame());
    Call("game_set_speed", {Real(0.0001), Real(1)});
    ASSERT_TRUE(Frame());
    EXPECT_EQ(g_Frame.currentFrameRate, INT32_MAX);
    EXPECT_EQ(g_Frame.wait, 0);
}

// Out of memory in a head-less run: no box, nothing on standard error, the
// stop's line on standard output and the exit code -1.
TEST_F(ProgramStartUp, AHeadlessRunOutOfMemoryShowsNoBox) {
    Process_BeginCapture();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    int code = 0;
    try {
        MemoryManager::OutOfMemoryStop(64);
    } catch (const ProcessExitRequest& request) {
        code = request.code;
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string out = ::testing::internal::GetCapturedStdout();
    const int dialogs = Process_CapturedDialogCount();
    Process_EndCapture();
    EXPECT_EQ(code, -1);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(err, "");
    EXPECT_EQ(out, "Out of Memory allocating 64 bytes\n");
}

// A restarted game filters its textures as its header says (the generated
// game's: point filtering), whatever the game set before and whatever the
// session's end put the samplers back to.
TEST_F(ProgramStartUp, ARestartFiltersTexturesAsTheHeaderSays) {
    ASSERT_TRUE(Frame());
    ASSERT_EQ(StateManager::GetSamplerState(0, SS_MAG_FILTER), 0u);
    Call("gpu_set_texfilter", {Real(1)});
    ASSERT_EQ(StateManager::GetSamplerState(0, SS_MAG_FILTER), 1u);
    g_PendingRoom = ROOM_RESTART_GAME;
    ASSERT_TRUE(Frame());
    for (int stage : {0, 7}) {
        EXPECT_EQ(StateManager::GetSamplerState(stage, SS_MAG_FILTER), 0u) << "stage " << stage;
        EXPECT_EQ(StateManager::GetSamplerState(stage, SS_MIN_FILTER), 0u) << "stage " << stage;
    }
    EXPECT_EQ(Call("gpu_get_texfilter", {}).real, 0.0);
}

// The window is sized from the visible view ports (or the room without
// views) of each room that starts; a size the game asked for already is
// left alone.
// The temporary folder start-up takes from the environment reaches game
// code as a folder ending in its separator.
TEST_F(ProgramStartUp, TempDirectoryIsTheEnvironmentsTemporaryFolder) {
    ScriptValue out;
    ASSERT_TRUE(Instance_GetVariable(nullptr, BuiltinVar_Find("temp_directory"), ARRAY_INDEX_NONE, &out));
    ASSERT_EQ(out.Kind(), VALUE_STRING);
    EXPECT_EQ(std::string(out.str->text), (home / "temp").string() + "/");
    ScriptValue_Free(&out);
}

TEST_F(ProgramStartUp, TheWindowTakesTheSizeOfTheRoomsViewPorts) {
    ASSERT_TRUE(Frame());
    CRoomData* first = Run_Room();
    ASSERT_NE(first, nullptr);
    int32_t w = 8, h = 8;
    for (const RoomView& v : first->views)
        if (v.visible) w = std::max(w, v.port_x + v.port_width), h = std::max(h, v.port_y + v.port_height);
    EXPECT_EQ(Window_GetClientWidth(), w);
    EXPECT_EQ(Window_GetClientHeight(), h);

    struct Case {
        const char* what;
        bool views;
        RoomView a, b;
        int32_t width, height;
    };
    RoomView shown;
    shown.visible = true;
    const auto port = [&](bool visible, int32_t x, int32_t y, int32_t pw, int32_t ph) {
        RoomView v = shown;
        v.visible = visible;
        v.port_x = x, v.port_y = y, v.port_width = pw, v.port_height = ph;
        return v;
    };
    const Case cases[] = {
        {"one view", true, port(true, 0, 0, 800, 450), port(false, 0, 0, 10, 10), 800, 450},
        {"the largest edges of two views", true, port(true, 0, 0, 500, 300), port(true, 300, 200, 400, 320),
         700, 520},
        {"a hidden view counts for nothing", true, port(true, 0, 0, 320, 200), port(false, 0, 0, 900, 900),
         320, 200},
        {"no visible view: at least 8", true, port(false, 0, 0, 900, 900), port(false, 0, 0, 900, 900), 8, 8},
        {"views off: the room's size", false, port(true, 0, 0, 900, 900), port(false, 0, 0, 10, 10), 1000,
         700},
    };
    const int32_t target = Room_FindByName("room_title");
    ASSERT_GE(target, 0);
    for (const Case& c : cases) {
        CRoomData* room = Room_Resource(target);
        ASSERT_NE(room, nullptr);
        room->views_enabled = c.views;
        room->views[0] = c.a;
        room->views[1] = c.b;
        for (int i = 2; i < 8; ++i)
            room->views[i].visible = false;
        room->width = 1000, room->height = 700;
        GoTo(target);
        EXPECT_EQ(Window_State().newClientWidth, c.width) << c.what;
        EXPECT_EQ(Window_State().newClientHeight, c.height) << c.what;
    }
}

// With the data file's pause-in-background option the step ends after the
// input while another window is active: the clock of the step still runs.
TEST_F(ProgramStartUp, AGamePausedInTheBackgroundStepsOnlyWhileActive) {
    struct Case {
        bool option, active, steps;
    };
    for (const Case& c : {Case{true, false, false}, Case{true, true, true}, Case{false, false, true}}) {
        g_Options.pauseInBackground = c.option;
        Window_MessageProc(Window_Handle(), WM_ACTIVATEAPP, c.active ? 1 : 0, 0);
        const uint32_t steps = g_GameState.stepCounter;
        const int64_t stepTime = g_Frame.stepTime;
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(Frame());
        EXPECT_EQ(g_GameState.stepCounter - steps, c.steps ? 3u : 0u)
            << "option " << c.option << ", active " << c.active;
        EXPECT_GT(g_Frame.stepTime, stepTime) << "delta_time goes on";
    }
    Window_MessageProc(Window_Handle(), WM_ACTIVATEAPP, 1, 0);
}

// A gesture's event map is a data-structure map the ds_map built-ins read,
// destroyed at the next frame's gesture phase.
TEST_F(ProgramStartUp, GestureEventMapsAreDataStructureMapsUntilTheNextFrame) {
    const int32_t map = TapMap();
    ASSERT_GE(map, 0) << "the release made a tap";
    EXPECT_EQ(Call("ds_exists", {Real(map), Real(1)}).real, 1.0);
    EXPECT_EQ(Call("ds_map_find_value", {Real(map), Text("tapcount")}).real, 1.0);
    EXPECT_EQ(Call("ds_map_find_value", {Real(map), Text("rawposX")}).real, 100.0);
    EXPECT_EQ(Call("ds_map_size", {Real(map)}).real, 21.0) << "20 entries and the tap count";
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Call("ds_exists", {Real(map), Real(1)}).real, 0.0);
}

// A gesture's event map that game code destroys before the next frame is
// not destroyed again there: the map made next at its index (the lowest
// free one) is the game's own and stays.
TEST_F(ProgramStartUp, AGestureEventMapDestroyedByTheGameLeavesTheNextMapAtItsIndexAlone) {
    const int32_t map = TapMap();
    ASSERT_GE(map, 0) << "the release made a tap";
    Call("ds_map_destroy", {Real(map)});
    const ScriptValue own = Call("ds_map_create", {});
    ASSERT_EQ(own.real, map) << "the lowest free index";
    Call("ds_map_add", {Real(map), Text("mine"), Real(1)});
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Call("ds_exists", {Real(map), Real(1)}).real, 1.0);
    EXPECT_EQ(Call("ds_map_find_value", {Real(map), Text("mine")}).real, 1.0);
    Call("ds_map_destroy", {Real(map)});
}

// The pointer's GUI position is mapped by the matrix of the last GUI pass:
// a GUI layout set between passes maps it only from the next pass on.
TEST_F(ProgramStartUp, ThePointersGuiPositionIsTheLastGuiPasss) {
    Window_MessageProc(Window_Handle(), WM_MOUSEMOVE, 0, Point(100, 60));
    ASSERT_TRUE(Frame());
    const auto gui = [] {
        return std::pair{Call("device_mouse_x_to_gui", {Real(0)}).real, Call("device_mouse_y_to_gui", {Real(0)}).real};
    };
    const auto before = gui();
    // Unscaled, its corner 10 and 20 pixels into the window.
    Call("display_set_gui_maximise", {Real(1), Real(1), Real(10), Real(20)});
    EXPECT_EQ(gui(), before) << "the call maps nothing yet";
    ASSERT_TRUE(Frame());
    EXPECT_EQ(gui(), (std::pair{90.0, 40.0}));
    // The window's size, as the GUI reads it without a size of its own.
    const double w = Call("display_get_gui_width", {}).real, h = Call("display_get_gui_height", {}).real;
    Call("display_set_gui_size", {Real(w * 2), Real(h * 2)});
    EXPECT_EQ(gui(), (std::pair{90.0, 40.0}));
    ASSERT_TRUE(Frame());
    EXPECT_EQ(gui(), (std::pair{200.0, 120.0})) << "a GUI twice the window's size";
}

// The overlay's texture-change and batch counts are those of one frame.
TEST_F(ProgramStartUp, TheOverlayCountsStartAgainEachFrame) {
    std::vector<uint64_t> batches;
    std::vector<int> binds;
    ASSERT_TRUE(Frame()); // the start-up's frame, already open
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(Frame());
        batches.push_back(VertexBuilder_Stats().drawCalls);
        binds.push_back(Texture_BindCount());
    }
    ASSERT_GT(batches[0], 0u) << "the game draws";
    EXPECT_GE(binds[0], 8) << "each of the 8 texture stages is reset as the frame starts";
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(batches[i], batches[0]) << "frame " << i;
        EXPECT_EQ(binds[i], binds[0]) << "frame " << i;
    }
}

// What the graphics print goes to the runner console; their texture,
// shader and input-layout diagnostics go to the debug console.
TEST_F(ProgramStartUp, GraphicsLinesGoToTheRunnerConsoleAndTheirDiagnosticsToTheDebugConsole) {
    kktest::ReleaseConsoleCapture runner;
    kktest::DebugConsoleCapture debug;
    const std::string full = "GPU state stack has run out of space\n";
    for (int i = 0; i < 33; ++i)
        Call("gpu_push_state", {});
    for (int i = 0; i < 32; ++i)
        Call("gpu_pop_state", {});
    const std::string bailing = " - bailing...\n"; // the surface is also its own depth buffer
    const ScriptValue surface = Call("surface_create", {Real(8), Real(8)});
    Call("surface_set_target", {surface});
    Call("texture_set_stage", {Real(0), Call("surface_get_texture", {surface})});
    Call("surface_reset_target", {});
    Call("surface_free", {surface});
    EXPECT_TRUE(runner.Has(full)) << runner.text;
    EXPECT_FALSE(debug.Has(full)) << debug.text;
    EXPECT_TRUE(debug.Has(bailing)) << debug.text;
    EXPECT_FALSE(runner.Has(bailing)) << runner.text;
}

// The external calls' built-ins and constants, outside the sandbox and in
// it ("-steam", which the header pass also turns on for a game that opts
// out or was started by another).
bool HasExternalCalls() {
    return Builtin_FindByName("external_define") >= 0 && ConstantTable_Find("dll_cdecl") != nullptr;
}

TEST_F(ProgramStartUp, ExternalCallsCanBeDefinedOutsideTheSandbox) {
    EXPECT_TRUE(HasExternalCalls());
}

class SandboxedProgram : public ProgramStartUp {
protected:
    void SetUp() override {
        MakeHome();
        Start(GameHarness::GameFolder() + "data.win", " -steam");
    }
    void TearDown() override {
        ProgramStartUp::TearDown();
        g_CommandLine.sandbox = false; // the switch lasts for the process
    }
};

TEST_F(SandboxedProgram, HasNeitherTheExternalCallsNorTheirConstants) {
    EXPECT_FALSE(HasExternalCalls());
    EXPECT_GE(Builtin_FindByName("show_debug_message"), 0) << "the rest of the family is there";
}

// A game whose header opts out of external calls (information flag 0x1000)
// gets neither their built-ins nor the calling-convention constants, which
// the header is read too late to take back; the argument types stay named.
class OptedOutProgram : public ProgramStartUp {
protected:
    void SetUp() override {
        MakeHome();
        std::string game;
        // Bit 12 of the 32-bit flags word.
        ASSERT_NO_FATAL_FAILURE(WritePatchedGame([](auto at) { *(at + 8 + 68 + 1) |= 0x10; }, &game));
        Start(game, "");
    }
    void TearDown() override {
        ProgramStartUp::TearDown();
        g_CommandLine.sandbox = false; // the switch lasts for the process
    }
};

TEST_F(OptedOutProgram, HasNeitherTheExternalCallsNorTheirCallingConventions) {
    EXPECT_EQ(Builtin_FindByName("external_define"), -1);
    EXPECT_EQ(ConstantTable_Find("dll_cdecl"), nullptr);
    EXPECT_EQ(ConstantTable_Find("dll_stdcall"), nullptr);
    EXPECT_NE(ConstantTable_Find("ty_string"), nullptr);
}

// The generated game with an "options.ini" beside it that lays out three
// virtual buttons over one place: a key by its constant's name (in
// capitals), a key by its character, a mouse button.
class ProgramWithVirtualButtons : public ProgramStartUp {
protected:
    void SetUp() override {
        MakeHome();
        std::string game;
        ASSERT_NO_FATAL_FAILURE(WritePatchedGame([](auto) {}, &game));
        std::ofstream(home / "game" / "options.ini") << "[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=3\n"
                                                        "[IO_BUTTON_0]\nX=0\nY=0\nW=4000\nH=4000\nKEY=VK_LEFT\n"
                                                        "[IO_BUTTON_1]\nX=0\nY=0\nW=4000\nH=4000\nKEY=a\n"
                                                        "[IO_BUTTON_2]\nX=0\nY=0\nW=4000\nH=4000\nBUTTON=MB_RIGHT\n";
        Start(game, "");
    }
    // One frame with the left button held at (100, 100), or let go.
    void FrameWithPointer(bool down) {
        HostWindow* window = Window_Handle();
        if (down && !held) {
            Window_MessageProc(window, WM_MOUSEMOVE, 0, Point(100, 100));
            Window_MessageProc(window, WM_LBUTTONDOWN, 0, Point(100, 100));
        }
        if (!down && held) Window_MessageProc(window, WM_LBUTTONUP, 0, Point(100, 100));
        held = down;
        ASSERT_TRUE(Frame());
    }
    bool held = false;
};

// The buttons the options file lays out act from the first frame on: the
// key is pressed on the frame the pointer comes down on them, held on the
// frames it stays, released on the frame it lifts.
TEST_F(ProgramWithVirtualButtons, TheOptionsFilesButtonsPressHoldAndRelease) {
    ASSERT_EQ(IO_FindFreeVirtualKey(), 3) << "the three buttons of the options file are in use";
    struct Step {
        bool down;
        bool pressed, held, released;
    };
    const Step steps[] = {
        {true, true, false, false},
        {true, false, true, false},
        {true, false, true, false},
        {false, false, false, true},
    };
    int frame = 0;
    for (const Step& s : steps) {
        ASSERT_NO_FATAL_FAILURE(FrameWithPointer(s.down));
        ASSERT_EQ(IO_FindFreeVirtualKey(), 3) << "the first room is still on, frame " << frame;
        for (int key : {37, 97}) {
            EXPECT_EQ(IO_KeyPressed(key), s.pressed) << "key " << key << ", frame " << frame;
            EXPECT_EQ(IO_KeyDown(key), s.held) << "key " << key << ", frame " << frame;
            EXPECT_EQ(IO_KeyReleased(key), s.released) << "key " << key << ", frame " << frame;
        }
        EXPECT_FALSE(IO_KeyPressed('A')) << "a character drives its own code, frame " << frame;
        EXPECT_EQ(IO_MouseButtonPressed(2, 0), s.pressed) << "frame " << frame;
        EXPECT_EQ(IO_MouseButtonDown(2, 0), s.held) << "frame " << frame;
        EXPECT_EQ(IO_MouseButtonReleased(2, 0), s.released) << "frame " << frame;
        ++frame;
    }
}

// A new pass of the outer loop (a chained game) starts with no touch held,
// though the pointer was down on the buttons when the pass before it
// ended: the buttons are neither pressed nor held on its first frame.
TEST_F(ProgramWithVirtualButtons, ANewPassStartsWithNoTouchHeld) {
    ASSERT_NO_FATAL_FAILURE(FrameWithPointer(true));
    ASSERT_TRUE(IO_KeyPressed(37));
    EndPass();
    Start((home / "game" / "data.win").string(), "");
    held = false;
    ASSERT_TRUE(Frame());
    EXPECT_FALSE(IO_KeyPressed(37));
    EXPECT_FALSE(IO_KeyDown(37));
    EXPECT_FALSE(IO_MouseButtonDown(2, 0));
}

// The program started with the debugger link: a debugger of the test's
// own on loopback releases the game and reads its state.
class DebuggedProgram : public ProgramStartUp {
protected:
    // The generated game with its debugger switched on (the header's first
    // byte), beside the generated game's files.
    void SetUp() override {
        MakeHome();
        std::string game;
        ASSERT_NO_FATAL_FAILURE(WritePatchedGame([](auto at) { *(at + 8) = 0; }, &game));
        port = nettest::FreePort();
        Start(game, " -debuglink " + std::to_string(port));
        debugwire::ConnectClient(peer, port);
    }
    // One request, answered while the game's frames serve the link.
    std::vector<uint8_t> Ask(const std::vector<uint8_t>& packet) {
        peer.Send(packet);
        std::vector<uint8_t> answer;
        for (int i = 0; i < 200; ++i) {
            Frame();
            auto got = peer.Receive(1 << 20, 5);
            answer.insert(answer.end(), got.begin(), got.end());
            if (answer.size() >= 8) {
                uint32_t length = 0;
                std::memcpy(&length, answer.data() + 4, 4);
                if (answer.size() >= length) break;
            }
        }
        return answer;
    }
    // A command without an answer, served until `done` holds.
    template <class Done> void Tell(const std::vector<uint8_t>& packet, Done done) {
        peer.Send(packet);
        for (int i = 0; i < 200 && !done(); ++i)
            Frame();
        EXPECT_TRUE(done());
    }
    void Release() {
        Tell(debugwire::Packet(4), [] { return !Debug_Link().paused; });
    }
    // The game state's answer up to its render-state block.
    static void SkipToRenderState(debugwire::Read& r) {
        r.pos = 12;
        r.U32(); // paused
        r.U32(); // memory figure
        r.U64();
        r.U64(); // no interpreter frame
        r.U32(); // globals
        r.String();
        r.pos += 24; // the six data-structure counts
        r.U32();     // instance list
    }
    int32_t port = 0;
    nettest::Peer peer;
};

TEST_F(DebuggedProgram, TheStateRepliesCarryRenderStatesSurfacesTexturesAndTheProfiler) {
    ASSERT_TRUE(Debug_Link().waitForDebugger);
    Release(); // the first room starts
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Frame());
    ASSERT_NE(Run_Room(), nullptr);

    // Profiling on; the next status reports the frames since.
    Ask(debugwire::Packet(1, {0, 1}));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Frame());
    {
        const auto got = Ask(debugwire::Packet(1, {0, 1}));
        debugwire::Read r{got};
        r.pos = 12;
        r.U32(); // paused
        r.U32();
        const uint32_t samples = r.U32();
        r.pos += 4 * samples + 4;
        r.U32();
        r.U64();
        const uint16_t messages = r.U16();
        for (uint16_t i = 0; i < messages; ++i) {
            r.U16();
            r.String();
        }
        r.String(); // output
        EXPECT_GT(static_cast<int32_t>(r.U32()), 0) << "frames counted by the profiler";
    }

    const int32_t surface = Surface_Create(4, 4, -1);
    Tell(debugwire::Packet(3), [] { return Debug_Link().paused; }); // the state then carries its blocks
    {
        const auto got = Ask(debugwire::Packet(11, {2 | 4}));
        debugwire::Read r{got};
        SkipToRenderState(r);
        ASSERT_EQ(r.U32(), 38u);
        std::vector<uint8_t> states;
        StateManager::WriteRenderStates(states);
        ASSERT_EQ(states.size(), 35u * 4);
        EXPECT_TRUE(std::equal(states.begin(), states.end(), got.begin() + static_cast<long>(r.pos)));
        r.pos += states.size();
        EXPECT_EQ(r.U32(), Draw_GetPackedColour());
        EXPECT_EQ(r.U32(), static_cast<uint32_t>(Draw_GetAlphaByte()));
        r.U32(); // 3-D mode
        EXPECT_EQ(static_cast<int32_t>(r.U32()), Texture_TableLength());
        EXPECT_EQ(static_cast<int32_t>(r.U32()), Surface_Application().id);
        const std::vector<int32_t> ids = Surface_Ids();
        ASSERT_EQ(r.U32(), ids.size());
        for (int32_t id : ids)
            EXPECT_EQ(static_cast<int32_t>(r.U32()), id);
        EXPECT_NE(std::find(ids.begin(), ids.end(), surface), ids.end());
    }
    {
        const TextureEntry* page = Texture_GetEntry(0);
        ASSERT_NE(page, nullptr);
        const auto got = Ask(debugwire::Packet(18, {1, 0, 1}));
        debugwire::Read r{got};
        r.pos = 12;
        ASSERT_EQ(r.U32(), 1u);
        EXPECT_EQ(static_cast<int32_t>(r.U32()), 0) << "the texture's image";
        EXPECT_EQ(static_cast<int32_t>(r.U32()), -1) << "no surface";
        EXPECT_EQ(r.U32(), static_cast<uint32_t>(page->width));
        EXPECT_EQ(r.U32(), static_cast<uint32_t>(page->height));
        EXPECT_EQ(r.U32(), static_cast<uint32_t>(page->width * page->height * 4));
    }
    Release();
    Surface_Free(surface, true);
}

// A step command lets a game that waits for its debugger go on as the
// release does: its first room starts and every frame then runs its step.
TEST_F(DebuggedProgram, AStepCommandLetsTheWaitingGameGoOn) {
    ASSERT_TRUE(Debug_Link().waitForDebugger);
    Tell(debugwire::Packet(6, {0}), [] { return Run_Room() != nullptr && !Debug_Link().waitForDebugger; });
    const uint32_t steps = g_GameState.stepCounter;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Frame());
    EXPECT_EQ(g_GameState.stepCounter, steps + 3) << "the frames run the game's step";
}

// A runtime error while the debugger is attached pauses the game in the
// debugger with the report as its pending error, and no dialog. The
// debugger stands in for the error dialog, which a head-less run never
// shows: the error is raised as a windowed run raises it.
TEST_F(DebuggedProgram, ARuntimeErrorGoesToTheDebugger) {
    Release();
    ASSERT_TRUE(Frame());
    std::atomic<bool> seen{false};
    std::thread debugger([&] {
        for (int i = 0; i < 400 && !seen; ++i) {
            peer.Send(debugwire::Packet(11, {0}));
            const auto got = peer.Receive(1 << 16, 20);
            if (got.size() < 16 || got[12] != 1) continue;
            const std::string text(got.begin(), got.end());
            seen = text.find("the test's own error") != std::string::npos;
        }
        peer.Send(debugwire::Packet(4));
    });
    const bool headless = Error_Switches().headless;
    Error_Switches().headless = false;
    Error_Report("the test's own error", false);
    Error_Switches().headless = headless;
    debugger.join();
    EXPECT_TRUE(seen.load()) << "the debugger read the report while the game waited";
    EXPECT_EQ(Debug_Link().pendingError, "");
    EXPECT_FALSE(Debug_Link().paused);
    Error_Reset();
}

// A game that ends with a buffer and a GIF it never saved still held: both
// go with the game, so the program ends without a leak.
TEST(ProgramEnd, TheBuffersAGameLeavesGoWithIt) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    runnerprogram::ScriptText create;
    create.Store("kept", "buffer_create", {64, 1, 1})
        .Print("buffer_exists", {runnerprogram::Arg::Global("kept")})
        .Store("unsaved", "gif_open", {8, 8})
        .Call("game_end", {});
    kkfixture::Description d;
    d.header.formatVersion = 17;
    d.header.runtimeMajor = 2;
    d.header.windowWidth = 64;
    d.header.windowHeight = 64;
    d.code = {"vsl_Object_oKeep_Create_0"};
    runnerprogram::UseScripts(d, {&create});
    runnerprogram::OneObjectRoom(d, "oKeep", {{0, 0, 0}}, "rKeep", 64, 64, 0, 0);
    const runnerprogram::Outcome run = runnerprogram::Run(d, "bufferend");
    EXPECT_EQ(run.code, 0) << run.err << run.log;
    // buffer_exists printed 1 on a line of its own.
    EXPECT_NE(("\n" + run.log).find("\n1\n"), std::string::npos) << run.log;
    EXPECT_EQ(run.err.find("LeakSanitizer"), std::string::npos) << run.err;
}

// A skeleton sprite of the data file whose skeleton does not read is told
// once the game is loaded, as a fatal error that ends the game.
TEST(ProgramStart, SkeletonsThatDoNotReadAreToldAndEndTheGame) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    runnerprogram::ScriptText step;
    step.Call("$PRINT", {"stepped\n"});
    kkfixture::Description d;
    d.header.formatVersion = 17;
    d.header.runtimeMajor = 2;
    d.header.windowWidth = 64;
    d.header.windowHeight = 64;
    kkfixture::Sprite bad;
    bad.name = "spr_bad";
    bad.width = bad.height = 1;
    kkfixture::Sprite::SkeletonBody body;
    body.json = "{\"bones\": []}";
    body.atlas = "page.png\nsize: 1,1\n";
    body.pages = {kkfixture::RawPageImage(1, 1, {0xFFFFFFFFu})};
    body.pageWidth = body.pageHeight = 1;
    bad.skeleton = body;
    d.sprites = {bad};
    d.code = {"vsl_Object_oStep_Step_1"};
    runnerprogram::UseScripts(d, {&step});
    runnerprogram::OneObjectRoom(d, "oStep", {{3, 1, 0}}, "rStep", 64, 64, 0, 0);
    const runnerprogram::Outcome run = runnerprogram::Run(d, "spineerrors");
    EXPECT_NE(run.log.find("Spine Errors Detected: 1 errors found - last error:\nSpine Error Detected: spr_bad - "), std::string::npos)
        << run.log;
    EXPECT_NE(run.log.find("\n see console output for further errors"), std::string::npos) << run.log;
    // The quit it posts ends the main loop in its first frame (at the
    // latest after that frame's Begin Step).
    EXPECT_NE(run.code, -1) << run.err;
    const size_t first = run.log.find("stepped");
    EXPECT_TRUE(first == std::string::npos || run.log.find("stepped", first + 1) == std::string::npos) << run.log;
}

// "-oldexec" runs no code entry: neither the object's Create event nor the
// room's creation code prints, and the head-less run still ends after the
// room's creation code, as it does when both run.
TEST(ProgramStart, OldexecRunsNoCodeEntry) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    runnerprogram::ScriptText create, roomCode;
    create.Call("$PRINT", {"created\n"});
    roomCode.Call("$PRINT", {"room code\n"});
    kkfixture::Description d;
    d.header.windowWidth = d.header.windowHeight = 64;
    d.code = {"vsl_Object_oRun_Create_0", "vsl_RoomCC_rRun_Create"};
    runnerprogram::UseScripts(d, {&create, &roomCode});
    runnerprogram::OneObjectRoom(d, "oRun", {{0, 0, 0}}, "rRun", 64, 64, 0, 0);
    d.rooms[0].creationCode = 1;
    for (const bool oldexec : {false, true}) {
        SCOPED_TRACE(oldexec ? "-oldexec" : "without -oldexec");
        std::vector<std::string> switches = {"-headless"};
        if (oldexec) switches.push_back("-oldexec");
        const runnerprogram::Outcome run = runnerprogram::Run(d, "oldexec", {}, "", switches);
        // It ended by itself, with nothing left for the sanitizers to report.
        EXPECT_EQ(run.code, 0) << run.err << run.log;
        EXPECT_EQ(run.log.find("created\n") != std::string::npos, !oldexec) << run.log;
        EXPECT_EQ(run.log.find("room code\n") != std::string::npos, !oldexec) << run.log;
    }
}

// The profile dump names what it measured: the code entry of the Step
// event by its name and the built-in it called by its own.
TEST(ProgramStart, TheProfileDumpNamesTheCodeEntriesAndBuiltInsItMeasured) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    runnerprogram::ScriptText step;
    step.Call("$PRINT", {"stepped\n"}).Call("game_end", {});
    kkfixture::Description d;
    d.header.debuggerOff = false; // the profiler starts only then
    d.header.windowWidth = d.header.windowHeight = 64;
    d.code = {"vsl_Object_oProf_Step_0"};
    runnerprogram::UseScripts(d, {&step});
    runnerprogram::OneObjectRoom(d, "oProf", {{3, 0, 0}}, "rProf", 64, 64, 0, 0);
    const std::string dump = ::testing::TempDir() + "profile_names_" + std::to_string(getpid()) + ".txt";
    std::remove(dump.c_str());
    const runnerprogram::Outcome run = runnerprogram::Run(d, "profilenames", {}, "", {"-profiledump", dump, "1"});
    EXPECT_EQ(run.code, 0) << run.err << run.log;
    std::ifstream in(dump);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        const size_t end = line.find(' ');
        names.push_back(line.substr(0, end));
    }
    std::remove(dump.c_str());
    ASSERT_FALSE(names.empty()) << "no dump was written\n" << run.log << run.err;
    for (const char* measured : {"vsl_Object_oProf_Step_0", "$PRINT", "[DoAStep]"})
        EXPECT_NE(std::find(names.begin(), names.end(), measured), names.end()) << measured;
    EXPECT_EQ(std::find(names.begin(), names.end(), "<?>"), names.end());
}

// The temporaries that writes killed before their rename left in the save
// folder are gone before any code of the game runs: its global
// initialisation and its first room's Create find none. A file the game
// itself named like a hidden file with a six-letter extension stays.
TEST(ProgramStart, KilledWritesTemporariesGoBeforeTheGamesCodeRuns) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    const auto probe = [](runnerprogram::ScriptText& text, const std::string& when) {
        text.Call("$PRINT", {(when + " temporary=").c_str()})
            .Print("file_exists", {".game1.sav.writing-Ab12Cd"})
            .Call("$PRINT", {(when + " backup=").c_str()})
            .Print("file_exists", {".x.y.backup"});
    };
    runnerprogram::ScriptText create, init;
    probe(create, "create");
    create.Call("game_end", {});
    probe(init, "init");
    kkfixture::Description d;
    d.header.windowWidth = d.header.windowHeight = 64;
    d.code = {"vsl_Object_oProbe_Create_0", "vsl_Script_init"};
    runnerprogram::UseScripts(d, {&create, &init});
    d.globalInit = {1};
    runnerprogram::OneObjectRoom(d, "oProbe", {{0, 0, 0}}, "rProbe", 64, 64, 0, 0);
    const std::vector<uint8_t> partial = {'p', 'a', 'r', 't'};
    const runnerprogram::Outcome run =
        runnerprogram::Run(d, "lefttemporaries",
                           {{"saves/Fixture/.game1.sav.writing-Ab12Cd", partial}, {"saves/Fixture/.x.y.backup", partial}});
    EXPECT_EQ(run.code, 0) << run.err << run.log;
    const size_t initialised = run.log.find("init temporary=0\ninit backup=1\n");
    const size_t created = run.log.find("create temporary=0\ncreate backup=1\n");
    EXPECT_NE(initialised, std::string::npos) << run.log;
    EXPECT_NE(created, std::string::npos) << run.log;
    EXPECT_LT(initialised, created) << run.log;
}

// What game code reads of the game and its folders: the data file's header
// (its id, names and debugger byte), the save area named after the project,
// the running program's folder and the data file's folder, each folder
// ending in '/'. A game without a project name has no save area, and that
// folder reads as the current one, never as the root. A data file named
// through a link is in the folder of the link, not of the file it leads to.
TEST(ProgramStart, TheGameAndItsFoldersAreTheHeadersAndTheRunnersOwn) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    const char* const names[] = {"game_id",          "game_display_name", "game_project_name", "debug_mode",
                                 "game_save_id",     "program_directory", "working_directory"};
    runnerprogram::ScriptText create;
    for (const char* name : names)
        create.Call("$PRINT", {(std::string(name) + "=").c_str()})
            .Print("string", {runnerprogram::Arg::Builtin(name)});
    create.Call("game_end", {});
    const std::string runner = runnerprogram::RunnerPath();
    const std::string programFolder = runner.substr(0, runner.rfind('/') + 1);
    struct Case {
        const char* project;
        bool debuggerOff;
        std::string saveId; // after the run's folder; "" for none
        const char* dataFileAt = ""; // where "data.win" leads, when a link
    } cases[] = {
        {"ProbeProject", false, "saves/ProbeProject/"},
        {"", true, ""},
        {"ProbeProject", false, "saves/ProbeProject/", "store/real.win"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.project) + " " + c.dataFileAt);
        kkfixture::Description d;
        d.header.gameId = 4242;
        d.header.displayName = "Probe Display";
        d.header.projectName = c.project;
        d.header.debuggerOff = c.debuggerOff;
        d.header.windowWidth = d.header.windowHeight = 64;
        d.code = {"vsl_Object_oProbe_Create_0"};
        runnerprogram::UseScripts(d, {&create});
        runnerprogram::OneObjectRoom(d, "oProbe", {{0, 0, 0}}, "rProbe", 64, 64, 0, 0);
        const runnerprogram::Outcome run = runnerprogram::Run(d, "gamefolders", {}, c.dataFileAt);
        EXPECT_EQ(run.code, 0) << run.err << run.log;
        const auto value = [&](const char* name) {
            const std::string key = std::string("\n") + name + "=";
            const std::string text = "\n" + run.log;
            const size_t at = text.find(key);
            if (at == std::string::npos) return std::string("(not printed)");
            const size_t from = at + key.size();
            return text.substr(from, text.find('\n', from) - from);
        };
        EXPECT_EQ(value("game_id"), "4242");
        EXPECT_EQ(value("game_display_name"), "Probe Display");
        EXPECT_EQ(value("game_project_name"), c.project);
        EXPECT_EQ(value("debug_mode"), c.debuggerOff ? "0" : "1");
        EXPECT_EQ(value("game_save_id"), c.saveId.empty() ? "./" : run.folder + c.saveId);
        EXPECT_EQ(value("program_directory"), programFolder);
        EXPECT_EQ(value("working_directory"), run.folder);
    }
}

} // namespace
