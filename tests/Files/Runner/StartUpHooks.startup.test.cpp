// The program's own start-up, head-less on the generated game, connects
// every area to the others: each field of each hooks table the runner
// declares is filled, except those whose declaration says they may stay
// empty. The test runs the steps of one pass of the outer loop in their
// order (without the loop itself), a few frames, and the pass's end.
#include "Files/Code/Code_Constant.h"
#include "Files/Code/Code_Conversions.h"
#include "Files/Code/Code_Error.h"
#include "Files/Function/Function_Action.h"
#include "Files/Function/Function_Game.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/IO/Gamepad_Class.h"
#include "Files/IO/IO_Gesture.h"
#include "Files/IO/IO_Main.h"
#include "Files/IO/IO_Record.h"
#include "Files/IO/IO_VirtualButtons.h"
#include "Files/Motion/MotionPlanning.h"
#include "Files/Object/Instance_Lifecycle.h"
#include "Files/Object/Object_Passes.h"
#include "Files/Room/Layer_Main.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Draw.h"
#include "Files/Room/Room_Runner.h"
#include "Files/Run/GameStep.h"
#include "Files/Runner/Frame.h"
#include "Files/Runner/StartUp.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Audio_Runner.h"
#include "Files/Steam/Steam_Main.h"
#include "Host/Window.h"
#include "Win32/CommandLine.h"
#include "Win32/WinMain.h"
#include "game/system/code_table.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// The hooks tables hold pointers only (functions, and the error path's
// console): each word of the table is one field.
template <class T>
std::vector<size_t> UnsetFields(const T& hooks, const std::set<size_t>& optional) {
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

#define KK_TABLE(Type, accessor, ...) Table{#Type, UnsetFields<Type>(accessor, std::set<size_t>{__VA_ARGS__})}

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
        KK_TABLE(RoomDrawHooks, RoomDraw_Hooks(), offsetof(RoomDrawHooks, runScript),
                 offsetof(RoomDrawHooks, watchLegacy)),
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
        home = std::filesystem::temp_directory_path() / ("kk_startup_" + std::to_string(getpid()));
        std::filesystem::create_directories(home);
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        game::InstallCodeTables();
        const std::string line = "-game \"" + GameHarness::GameFolder() + "data.win\" -headless";
        g_Runner.commandLine = line;
        ASSERT_TRUE(CommandLine_Parse(g_Runner.commandLine.c_str(), g_Runner.gameFilePath));
        ASSERT_TRUE(Runner_PreInit());
        HostWindow_Startup();
        ASSERT_TRUE(Runner_StartUp());
        started = true;
    }
    void TearDown() override {
        if (started) {
            Runner_EndSession();
            Runner_EndInputAndSound();
            Runner_PostQuit();
            Runner_Shutdown();
            HostWindow_Shutdown();
            Runner_ResetGlobals();
        }
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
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

} // namespace
