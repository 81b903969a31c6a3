// One pass of the runner: pre-initialisation, start-up, the game start and
// shutdown, each a fixed list of steps in the order the runner has always
// taken them. Start-up steps print their names on the start-up console.
#include "engine/Runner/StartUp.h"
#include "engine/Support/LoadSave.h"

#include "engine/Buffer/Buffer_Core.h"
#include "engine/Debug/DebugOverlay_Render.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Buffer/Buffer_Vertex.h"
#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Constant.h"
#include "engine/Code/Code_CallStack.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Runtime_Runner.h"
#include "engine/Code/VM_Support.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Variable/Variable_Table.h"
#include "engine/Debug/Debug_GameData.h"
#include "engine/Debug/Debug_NetworkInterface.h"
#include "engine/Debug/Profiler.h"
#include "engine/Extension/Extension_Main.h"
#include "engine/Extension/Extension_Runner.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Function/Function_Date.h"
#include "engine/Function/Function_Misc.h"
#include "engine/Function/Function_Physics.h"
#include "engine/Function/Function_File.h"
#include "engine/Function/Function_Action.h"
#include "engine/Function/Function_Game.h"
#include "engine/Function/Function_Resource.h"
#include "engine/Function/Tavi_Functions.h"
#include "engine/Motion/Motion.h"
#include "engine/Motion/MotionPlanning.h"
#include "engine/Path/Path_Main.h"
#include "engine/Function/Function_Interaction.h"
#include "engine/Run/Run_Score.h"
#include "engine/Support/Support_GIF.h"
#include "engine/Support/Support_DLLM.h"
#include "engine/IO/GameData_Header.h"
#include "engine/Graphics/Background_Manager.h"
#include "engine/Graphics/Font_Manager.h"
#include "engine/Graphics/Function_Graphics.h"
#include "engine/Graphics/Function_Shader.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_EmbeddedImages.h"
#include "engine/Graphics/Graphics_Runner.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Option/Option_Main.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/ShaderM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/IO/IO_Record.h"
#include "engine/IO/Gamepad_Class.h"
#include "engine/IO/IO_Window.h"
#include "engine/IO/LoadGame.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/Networking/Network_Builtins.h"
#include "engine/Networking/Network_Runner.h"
#include "engine/Object/Object_Lists.h"
#include "engine/Particle/Function_Particle.h"
#include "engine/Room/Layer_Main.h"
#include "engine/Room/Room_Draw.h"
#include "engine/Room/Room_Runner.h"
#include "engine/Room/Room_Chunks.h"
#include "engine/Room/Room_Class.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "engine/Room/Room_World.h"
#include "engine/Object/Object_Events.h"
#include "engine/Runner/Caption.h"
#include "engine/Runner/Splash.h"
#include "engine/Runner/Frame.h"
#include "engine/Runner/PrepareGame.h"
#include "engine/Run/Run_Deferred.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/Function/Function_Math.h"
#include "engine/Async/Async_Queue.h"
#include "engine/Base/Common.h"
#include "engine/Base/Console.h"
#include "engine/Base/Crc32.h"
#include "engine/Runner/Timing.h"
#include "engine/Sound/Audio_Debug.h"
#include "engine/Sound/Audio_Functions.h"
#include "engine/Sound/Audio_Runner.h"
#include "engine/Sound/Audio_Group.h"
#include "engine/Sound/Audio_Queue.h"
#include "engine/Sound/Audio_Sound.h"
#include "engine/Sound/Legacy_Sound.h"
#include "engine/Sound/Mci_Audio.h"
#include "engine/Steam/Steam_Main.h"
#include "engine/Support/Support_Runner.h"
#include "platform/Window.h"
#include "base/MemoryManager.h"
#include "base/ProcessExit.h"
#include "base/Thread.h"
#include "engine/Runner/CommandLineSwitches.h"
#include "engine/Runner/ErrorForm.h"
#include "engine/Runner/RunnerProcess.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

bool g_ReleaseMode = false;
int64_t g_StartTime = 0;

// The game family: motion, paths and motion planning, events and
// instances, then collisions, rooms and the game itself.
void RegisterGameFamily() {
    Motion_RegisterBuiltins();
    Path_RegisterBuiltins();
    MotionPlanning_RegisterBuiltins();
    Object_RegisterGameBuiltins();
    Function_Game_Init();
}

struct BuiltinFamily {
    const char* label;
    void (*registerFamily)();
};

// The miscellaneous family in its order; of the names other areas own,
// so far the call-stack listing of the script runtime.
void MiscFamily_Register() {
    // "-ext" silences every external call; the definers and callers are
    // absent in the sandbox ("-steam", or a game that opts out or was
    // started by another, which the header pass turns it on for).
    DLL_SetCallsDisabled(g_CommandLine.externalCallsDisabled);
    if (!g_CommandLine.sandbox) {
        DLL_RegisterBuiltins();
        ConstantTable_RegisterCallConventions();
    }
    MiscFunctions_RegisterOwn();
    Builtin_Register("debug_get_callstack", F_DebugGetCallstack, 0);
    if (g_GameHeader.version2Runtime) Gif_RegisterBuiltins();
    MiscFunctions_RegisterSpeedAndAlarms();
    MiscFunctions_RegisterVariables();
    Date_RegisterBuiltins();
    MiscFunctions_RegisterSpeed();
    Extension_RegisterBuiltins();
}

// The layer area plugs into rooms, room start and the step as it registers
// its built-ins.
void LayerFamily_Register() {
    Layer_Install();
    Layer_RegisterBuiltins();
    RoomDraw_Install();
}

// The families register themselves here as they arrive; the labels and
// their order are fixed.
// The shader slot ends with the Steam family and then the push
// notifications; the shader, vertex-format and Steam families go before it.
void RegisterShaderSlotFamilies() {
    Shader_RegisterBuiltins();
    VertexFormat_RegisterBuiltins();
    Steam_RegisterBuiltins();
    Push_RegisterBuiltins();
}

void RegisterBuffersFamily() {
    Buffer_RegisterBuiltins();
    VertexBuffer_RegisterBuiltins();
}

void RegisterTaviFamily() {
    Platform_RegisterBuiltins();
    Win8_RegisterBuiltins();
    LayerFamily_Register();
}

const BuiltinFamily kFamilies[] = {
    {"HighScore..", HighScoreFamily_Register}, {"Game..", RegisterGameFamily}, {"Math..", MathFamily_Register},
    {"Graphic..", Graphics_RegisterBuiltins}, {"Action..", ActionFunctions_Register}, {"File..", FileFamily_Register},
    {"Resource..", ResourceFunctions_Register}, {"Interaction..", InteractionFamily_Register}, {"3D..", GPU_RegisterBuiltins},
    {"Particle..", Particle_RegisterBuiltins}, {"Misc..", MiscFamily_Register}, {"DS..", DS_RegisterBuiltins},
    {"Sound..", Sound_RegisterBuiltins},     {"Physics..", Physics_RegisterBuiltins}, {"Gamepad..", Gamepad_RegisterBuiltins},
    {"Buffers..", RegisterBuffersFamily},   {"Networking..", Network_RegisterBuiltins},      {"Shaders..", RegisterShaderSlotFamilies},
    {"Tavi..", RegisterTaviFamily},
};

// Defined with the chunk readers below.
void ConnectAreas();

void SetPendingRoom(int32_t room) {
    g_PendingRoom = room;
}

// The memory manager's reports, on the console of their channel.
void ReportMemory(bool release, const char* text) {
    (release ? g_ReleaseConsole : g_DebugConsole)->Output("%s", text);
}

void ReportOutOfMemory(const char* message, bool /*fatal*/) {
    VM_Error("%s", message);
}

// A head-less run shows no box and says nothing in its place: the stop's
// own line on standard output tells what happened.
void ShowOutOfMemoryBox() {
    if (g_CommandLine.headless) return;
    HostWindow_MessageBox("Fatal Memory Error", "Out of Memory!", false);
}

// The error path reports through the runner's consoles and quits through
// its message queue. The graphics print on the runner console, their
// shader and input-layout diagnostics on the debug console.
void PrintGraphicsLine(const char* text) {
    g_ReleaseConsole->Output("%s", text);
}
void PrintGraphicsDebugLine(const char* text) {
    g_DebugConsole->Output("%s", text);
}

void ConnectErrorPath() {
    ErrorSwitches& s = Error_Switches();
    s.headless = g_CommandLine.headless;
    s.dialogsEnabled = !g_CommandLine.noErrors;
    s.gameEndOnError = g_Runner.chainedGame && !g_Runner.exitGamePath.empty();
    ErrorDialog_SetHeadless(g_CommandLine.headless);
    Support_SetHeadless(g_CommandLine.headless);
    ErrorHooks& h = Error_Hooks();
    h.setPendingRoom = SetPendingRoom;
    h.postQuit = Runner_PostQuit;
    h.console = g_ReleaseConsole;
    h.clearInput = IO_Clear;
    h.beforeModalDialog = Display_BeforeModalDialog;
    ErrorForm_SetMessagePump(Runner_PumpMessages);
    Graphics_SetOutput(PrintGraphicsLine, Support_MessageBox, PrintGraphicsDebugLine);
}

} // namespace

bool Runner_PreInit() {
    MemoryManager::SetReportSink(ReportMemory);
    MemoryManager::SetOutOfMemoryCallback(ReportOutOfMemory);
    MemoryManager::SetOutOfMemoryDialog(ShowOutOfMemoryBox);
    EmbeddedImages_Init(EmbeddedImages_Table());
    Timing_Init();
    Crc32_InitTable();
    IO_ClearTouches();
    TempFolder_Init();
    Runner_ClearDeferred();
    Window_InitViewMappings();
    DrawState_Init();
    ConstantTable_Hooks().registerPlatformConstants = Platform_RegisterConstants;
    Constants_Init();
    Particles_Init();
    Caption_Init();
    BuiltinVar_Init();
    HighScore_Init();
    Cameras_Init();
    Runner_PumpMessages();
    return true;
}

namespace {

// The options' codes of the mode a game asks for at start; -1 keeps the
// desktop's.
int DisplayModeWidth(int code) {
    static const int kWidths[] = {320, 640, 800, 1024, 1280, 1600};
    return code >= 1 && code <= 6 ? kWidths[code - 1] : -1;
}
int DisplayModeHeight(int code) {
    static const int kHeights[] = {240, 480, 600, 768, 1024, 1200};
    return code >= 1 && code <= 6 ? kHeights[code - 1] : -1;
}
int DisplayModeFrequency(int code) {
    static const int kFrequencies[] = {60, 70, 85, 100, 120};
    return code >= 1 && code <= 5 ? kFrequencies[code - 1] : -1;
}
int DisplayModeDepth(int code) { return code == 1 ? 16 : code == 2 ? 32 : -1; }

} // namespace

bool Runner_InitGraphics() {
    if (g_Options.changeDisplayMode)
        Display_ChangeSettings(DisplayModeWidth(g_Options.resolutionCode), DisplayModeHeight(g_Options.resolutionCode),
                               DisplayModeFrequency(g_Options.frequencyCode), DisplayModeDepth(g_Options.colourDepthCode));
    g_StartupConsole->Output("GR_D3D_Init()\n");
    // The presenter draws into the host's own window (null for the null
    // window), not into the runner's window record.
    if (!GR_D3D_Init(HostWindow_NativeHandle(Window_Handle()), g_GameData.windowWidth,
                     g_GameData.windowHeight, g_GameData.infoFlags))
        return false;
    g_StartupConsole->Output("Background_InitTextures()\n");
    Backgrounds_InitTextures();
    g_StartupConsole->Output("Sprite_InitTextures()\n");
    Sprites_InitTextures();
    GR_FinishInit();
    return true;
}

namespace {

void SetFailedStart() {
    // The game never started: that is a failed run, not a finished one,
    // however the box that said why was closed (OK, or a quit signal).
    Process_SetExitCode(1);
}

} // namespace

bool Runner_StartUp() {
    ConnectErrorPath();
    // "-oldexec": the code dispatcher answers success for every code entry
    // without running it.
    Code_SetExecutionOff(!g_CommandLine.codeDispatch);
    Skeleton_ResetLoadErrors();
    g_StartupConsole->Output("Create Error Form\n");
    ErrorForm_Get().SetText(nullptr);
    g_StartupConsole->Output(
        "\n***************************************\n*     Tavi Games Runner v%d.%d(%d)[r%d]    "
        "*\n***************************************\t \n",
        1, 0, 999, 32908);
    // The reference-count lock is a process-wide static; the main thread
    // is marked for the code that must know which thread it runs on.
    Thread_MarkMainThread();
    BreakpointTable_Reset();
    if (!RunnerLoadGame()) {
        // A chained game that cannot be found ends and hands back to the
        // game that started it; a quit signal while the file dialog waited
        // for a file (none chosen) ends the process as it ends a game; a
        // file that could not be read fails the start, however its box was
        // closed.
        const bool handedBack = g_Runner.chainedGame && !g_CommandLine.exitGamePath.empty();
        const bool quitWhileAsked = g_Runner.gameFilePath.empty() && HostWindow_QuitSignalled();
        if (!handedBack && !quitWhileAsked) Process_SetExitCode(1);
        return false;
    }
    // "-trace" or "Trace" of the options file (read with the data file).
    g_TraceScriptCalls = g_CommandLine.trace;
    g_StartTime = static_cast<int64_t>(std::time(nullptr));
    g_StartupConsole->Output("Get Resolution\n");
    if (!GameData_ReadHeaderChunks()) {
        GameData_ShowRefusal();
        SetFailedStart();
        return false;
    }
    g_StartupConsole->Output("Create Window\n");
    Window_Create(g_GameData.windowWidth, g_GameData.windowHeight, "", g_CommandLine.headless);
    g_Runner.mainWindow = Window_Handle();
    // A run that asked for a window and got none (no display) says so once.
    if (!g_CommandLine.headless && !HostWindow_IsVisibleOnDisplay(Window_Handle()))
        g_ReleaseConsole->Output("No display could be opened: the game runs without a window.\n");
    g_Runner.windowDestroyed = false;
    g_StartupConsole->Output("Init Graphics\n");
    if (!Runner_InitGraphics()) {
        Process_SetExitCode(1);
        return false;
    }
    DebugOverlay_Init();
    g_StartupConsole->Output("IO Init\n");
    IO_RecordInstall();
    IO_Init();
    g_StartupConsole->Output("Process Messages\n");
    Runner_PumpMessages();
    g_StartupConsole->Output("Splash!\n");
    Runner_ShowSplash();
    g_StartupConsole->Output("Start Frame\n");
    GR_StartFrame();
    g_StartupConsole->Output("Part Create Textures\n");
    Particles_CreateTextures();
    g_StartupConsole->Output("Debug Init Remote Interface\n");
    Debug_InitRemote();
    g_StartupConsole->Output("VM Init\n");
    VM_Init();
    g_StartupConsole->Output("Create Score Form\n");
    HighScore_CreateForm();
    g_StartupConsole->Output("Create Load Form\n");
    g_StartupConsole->Output("Do The Work\n");
    if (!Runner_DoTheWork()) SetFailedStart();
    if (Skeleton_LoadErrorCount() > 0) {
        // Shown as fatal: the game ends.
        char text[1024];
        std::snprintf(text, sizeof text,
                      "Spine Errors Detected: %d errors found - last error:\n%s\n see console output for further "
                      "errors",
                      Skeleton_LoadErrorCount(), Skeleton_LastLoadError().c_str());
        Error_Show(text, true);
    }
    return true;
}

void Runner_RegisterBuiltinFamilies() {
    // The sound family registers the built-ins of the layers under it through
    // slots these hooks fill: connected first, so that the first start
    // registers the same table as every later one.
    ConnectAreas();
    for (const BuiltinFamily& family : kFamilies) {
        g_StartupConsole->Output("%s", family.label);
        if (family.registerFamily) family.registerFamily();
    }
    g_StartupConsole->Output("Fini\n");
}

namespace {

IBuffer* SteamBufferLookup(int32_t index) {
    return Buffer_Get(index);
}

int32_t SteamBufferUsedSize(IBuffer* buffer) {
    // Only buffers of the table reach Steam (SteamBufferLookup).
    return static_cast<Buffer_Standard*>(buffer)->UsedSize();
}

// Areas that lend each other their resources through hooks, so neither
// depends on the other's headers.
void ConnectAreas() {
    Sprites_LendFramesToFonts();
    Backgrounds_LendTilesetsToLayers();
    Surface_LendPixelsToBuffers();
    VertexBuffer_LendToBuffers();
    SoundBuiltinSlots& sound = Sound_BuiltinSlots();
    sound.legacySound = LegacySound_RegisterBuiltins;
    sound.cdAudio = CdAudio_RegisterBuiltins;
    sound.groupSetGain = AudioGroup_RegisterSetGain;
    sound.audioGroups = AudioGroup_RegisterBuiltins;
    sound.playQueues = AudioQueue_RegisterBuiltins;
    sound.recording = AudioRecording_RegisterBuiltins;
    sound.debug = AudioDebug_RegisterBuiltins;
    Steam_SetBufferHooks(SteamBufferLookup, SteamBufferUsedSize);
    Runner_ConnectHooks();
}

} // namespace

void Runner_RegisterChunkReaders() {
    RoomsObjects_RegisterChunkReaders();
    Textures_RegisterChunkReaders();
    Sprites_RegisterChunkReader();
    Backgrounds_RegisterChunkReader();
    Fonts_RegisterChunkReaders();
    Sound_RegisterChunkReaders();
    Shaders_RegisterChunkReader();
    ConnectAreas();
}

bool Runner_DoTheWork() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    Crc32_InitTable();
    Runner_RegisterChunkReaders();
    if (!LoadGameData()) {
        g_DebugConsole->Output("Failed to load the game\n");
        GameData_ShowRefusal();
        return false;
    }
    GlobalFlags_Clear();
    // The temporaries that writes killed before their end left in this
    // game's save folder go before any code of the game runs (extensions,
    // the global initialisation, the first room) and could read it.
    LoadSave_ClearLeftTemporaries();
    g_DebugConsole->Output("PrepareGame()\n");
    if (!PrepareGame(Sound_PrepareGame)) return false;
    g_DebugConsole->Output("Run_Start\n");
    Run_Start();
    Audio_QueueSystemStatus();
    return true;
}

namespace {

// The names the profile dump gives its built-in and code-entry markers.
const char* ProfiledBuiltinName(int index) {
    const BuiltinFunction* entry = Builtin_Entry(index);
    return entry != nullptr ? entry->name : nullptr;
}

const char* ProfiledCodeEntryName(int index) {
    for (const CCode* code = Code_List(); code != nullptr; code = code->link)
        if (code->index == index) return code->name;
    return nullptr;
}

} // namespace

void Run_Start() {
    // A game that waits for its debugger starts paused; the link's service
    // starts the first room once the debugger releases it. Only the pause
    // switch is set: the profiler starts below as it always does.
    const bool waiting = Debug_Link().waitForDebugger;
    if (waiting) g_DebugConsole->Output("...Waiting for debugger to connect...\n");
    if (!g_Runner.running) {
        g_Runner.running = true;
        StartGame();
    }
    // A quit that came while the game started up (the splash pumps the
    // messages) is kept: the main loop then ends before its first frame.
    g_Runner.running = !g_Runner.quitReceived;
    Debug_Link().paused = waiting;
    Runner_MainLoopBegin();
    if (!g_GameData.debuggerOff) {
        const std::string& dump = g_CommandLine.profileDumpFile;
        Profiler::SetGameFilePath(g_Runner.gameFilePath.c_str());
        Profiler::SetNameSources({ProfiledBuiltinName, ProfiledCodeEntryName});
        Profiler::SetSaveFolder(GetSavePrePend().c_str());
        Profiler::Start(dump.empty() ? nullptr : dump.c_str(),
                        dump.empty() ? 0 : g_CommandLine.profileDumpSeconds);
    }
}

void StartGame() {
    RoomWorld_Install();
    if (g_GameData.version2Runtime) {
        // The default draw colour ("@@DrawColour" of the options, black
        // without it).
        Draw_SetColour(static_cast<int32_t>(g_Options.drawColour));
        g_GameClock.SetSpeed(g_GameData.gameSpeed);
    }
    Random_SetSeed(0);
    ObjectLists_Build();
    g_GameState.score = 0;
    g_GameState.lives = -1;
    g_GameState.cursorSprite = -1;
    g_GameState.stepCounter = 0;
    Room_TransitionKind() = 0;
    if (!Extension_InitAll()) return;
    Window_SetCursor(g_GameData.showCursor ? 0 : -1);
    // The header's default filtering (its linear-filter info flag), also
    // after a restart, whose session end put the samplers back to theirs.
    GPU_SetTexFilter((g_GameData.infoFlags & DISPLAY_LINEAR_FILTER) != 0);
    RunningRooms_Reset();
    if (!Debug_Link().waitForDebugger) Runner_StartFirstRoom();
    const int64_t total = MemoryManager::TotalHeadedBytes();
    g_ReleaseConsole->Output("Total memory used = %ld(0x%08lx) bytes\n", static_cast<long>(total),
                             static_cast<unsigned long>(total));
}

void Runner_StartFirstRoom() {
    g_PendingRoom = Room_First();
    if (g_PendingRoom >= 0) {
        Room_Start(g_PendingRoom, true);
        if (g_PendingRoom >= 0) Room_Switch(g_PendingRoom);
    }
}

void Runner_EndInputAndSound() {
    IO_End();
    // The music player's devices play through the engine's mixer here, so
    // the music is closed while the output still stands, not after it;
    // without a start (or with "-noaudio") it finds no alias open.
    LegacySound_End();
    SoundHardware_End();
    Profiler::DumpIfDue();
}

void Runner_Shutdown() {
    Gestures_End();
    Async_Clear();
    DataStructures_End();
    PlatformServices_End();
    Network_End();
    Steam_Shutdown();
    HighScore_End();
    // External functions stay defined, their libraries loaded, from one
    // pass to the next: the process's end lets them go.
    Constants_End();
    ObjectLists_Free();
    ObjectTable_Free();
    Graphics_End();
    // The next pass of the outer loop registers every family again.
    Builtin_Clear();
    BuiltinVar_Clear();
    FileBuiltins_End();
    Sound_DeleteAll();
    // The game's rooms are gone with its end; any instance the id table
    // still holds goes now, before the collector frees the objects it holds.
    InstanceIdTable_DeleteAll(Instance_IdTable());
    Debug_FreeWatchInstance();
    Runtime_End();
    Runner_ShutdownHook();
    GC_Reset();
    GameData_Free();
    SoundHardware_End();
    Profiler::Shutdown();
    GR_Shutdown();
    Window_Destroy();
    g_Runner.mainWindow = nullptr;
    g_Runner.windowDestroyed = true;
    // The GIFs the game opened and never saved, and then the buffers the
    // game left (a GIF writes into one): none outlives its game (a chained
    // game starts with none).
    Gif_CloseAll();
    Buffer_FreeAll();
}

void Runner_ResetGlobals() {
    Caption_Reset();
    g_Runner.gameFilePath.clear();
    BuiltinVar_ResetProgramDirectory();
    Runner_ClearGameFolderCache();
    g_GameData = GameDataState();
    g_Runner.quitReceived = false;
}

void Runner_SetReleaseMode(bool on) {
    g_ReleaseMode = on;
}
