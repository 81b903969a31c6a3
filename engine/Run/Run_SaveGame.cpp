// Saved games (see Run_SaveGame.h).
//
// A load reads the buffer twice: Game_CheckSave walks all five sections,
// checking every count against the bytes left and every section's own
// rules, and notes where each section starts; only when all of it reads
// does the apply pass read each section again from its start. The runner
// state is taken from the check pass's record.
#include "engine/Run/Run_SaveGame.h"

#include <string>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_SaveValue.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Function/Function_Args.h"
#include "engine/Function/Function_Game.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Support.h"
#include "engine/IO/IO_VirtualButtons.h"
#include "engine/Particle/Particle_System.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Runner.h"
#include "engine/Room/Room_Save.h"
#include "engine/Run/Run_SaveReader.h"
#include "engine/Run/GameStep.h"
#include "engine/Runner/Caption.h"
#include "engine/Runner/Frame.h"
#include "engine/Support/LoadSave.h"
#include "engine/Variable/Variable_BuiltIn.h"

// Named inside the file's own namespace: the unity build puts several
// files in one unit, and their helpers must not meet.
namespace {
namespace game_save {

// The queue: the buffer waiting to be applied (-1 none) and the buffer that
// game_load made for it (-1 none), deleted once applied.
int32_t g_queued = -1;
int32_t g_ownBuffer = -1;
// The queued buffer's serial: game code may delete the buffer before the
// step applies the load, and make another that takes its slot; that one is
// neither loaded nor deleted here.
uint64_t g_queuedSerial = 0;

// A camera record after its id: six matrices, nine floats, six words.
constexpr int32_t kCameraRecordBytes = (6 * 16 + 9 + 6) * 4;
constexpr int32_t kVirtualKeyTag = 852;
constexpr int32_t kVirtualKeyCount = 128;
// Why a save whose global count is not the game's is refused.
constexpr const char* kFormatChanged = "Save game format has changed";

struct RunnerStateRecord {
    int32_t gameId = 0;
    int32_t room = -1;
    int32_t pendingRoom = -1;
    int32_t transitionKind = 0;
    int32_t score = 0;
    bool showScore = false;
    bool scoreShownSet = false;
    std::string captionScore;
    int32_t lives = 0;
    bool showLives = false;
    std::string captionLives;
    double health = 0.0;
    bool showHealth = false;
    std::string captionHealth;
    int32_t cursorSprite = -1;
    int32_t cursorFrame = 0;
    bool drawEvents = true;
};

// Where each section starts, found by the check.
struct SectionStarts {
    int32_t globals = 0, cameras = 0, rooms = 0, keys = 0, end = 0;
};

void PutFlag(IBuffer* b, bool v) {
    SaveBuffer_WriteS32(b, v ? 1 : 0);
}

void WriteF64(IBuffer* b, double x) {
    ScriptValue_SetReal(&b->value, x);
    b->Write(BUFFER_F64, &b->value);
}

void SaveRunnerState(IBuffer* b) {
    const RunnerGameState& game = g_GameState;
    SaveBuffer_WriteS32(b, kSaveGameMarker);
    SaveBuffer_WriteS32(b, BuiltinVar_Game()->GameId());
    SaveBuffer_WriteS32(b, Room_Current());
    SaveBuffer_WriteS32(b, g_PendingRoom);
    SaveBuffer_WriteS32(b, Room_TransitionKind());
    SaveBuffer_WriteS32(b, game.score);
    PutFlag(b, game.showScore);
    PutFlag(b, game.scoreCaptionChanged);
    b->WriteString(game.captionScore.c_str());
    SaveBuffer_WriteS32(b, game.lives);
    PutFlag(b, game.showLives);
    b->WriteString(game.captionLives.c_str());
    WriteF64(b, game.health);
    PutFlag(b, game.showHealth);
    b->WriteString(game.captionHealth.c_str());
    SaveBuffer_WriteS32(b, game.cursorSprite);
    SaveBuffer_WriteS32(b, static_cast<int32_t>(game.stepCounter));
    PutFlag(b, Draw_Flags().drawEvent);
}

void ReadRunnerState(SaveReader& r, RunnerStateRecord& s) {
    if (r.S32() != kSaveGameMarker) {
        r.Fail("not a saved game (no marker 852)");
        return;
    }
    s.gameId = r.S32();
    s.room = r.S32();
    s.pendingRoom = r.S32();
    s.transitionKind = r.S32();
    // None, a room of the game, or one of the end, restart, load and quit
    // codes (the frame loop passes over the load code); any other value
    // would start a room the game does not have.
    const int32_t p = s.pendingRoom;
    if (r.ok &&
        !(p == -1 || p == -100 || p == -200 || p == -300 || p == -400 || (p >= 0 && p < Rooms_Count())))
        r.Fail("pending room " + std::to_string(p) + " is no room of the game");
    s.score = r.S32();
    s.showScore = r.Bool();
    s.scoreShownSet = r.Bool();
    s.captionScore = r.Text();
    s.lives = r.S32();
    s.showLives = r.Bool();
    s.captionLives = r.Text();
    s.health = r.F64();
    s.showHealth = r.Bool();
    s.captionHealth = r.Text();
    s.cursorSprite = r.S32();
    s.cursorFrame = r.S32();
    s.drawEvents = r.Bool();
}

// The saved game id is not taken: game_id is the data file's own
// (read-only), and a save's id would have the running game name another.
void ApplyRunnerState(const RunnerStateRecord& s) {
    RunnerGameState& game = g_GameState;
    g_PendingRoom = s.pendingRoom;
    Room_TransitionKind() = s.transitionKind;
    game.score = s.score;
    game.showScore = s.showScore;
    game.scoreCaptionChanged = s.scoreShownSet;
    game.captionScore = s.captionScore;
    game.lives = s.lives;
    game.showLives = s.showLives;
    game.captionLives = s.captionLives;
    game.health = s.health;
    game.showHealth = s.showHealth;
    game.captionHealth = s.captionHealth;
    game.cursorSprite = s.cursorSprite;
    game.stepCounter = static_cast<uint32_t>(s.cursorFrame);
    Draw_Flags().drawEvent = s.drawEvents;
}

void CheckGlobals(SaveReader& r) {
    const int32_t saved = r.S32();
    if (!r.ok) return;
    if (saved != VarName_GameGlobalCount()) {
        r.Fail(kFormatChanged);
        return;
    }
    const int32_t n = saved;
    if (n < 0 || n > SaveBuffer_BytesLeft(r.b) / 4) {
        r.Fail("bad global count");
        return;
    }
    for (int32_t i = 0; i < n && r.ok; ++i) {
        ScriptValue v;
        if (!ScriptValue_ReadFromBuffer(&v, r.b)) r.Fail("damaged global variable");
        ScriptValue_Free(&v);
    }
    const int32_t flags = r.Count(4, "global flag");
    for (int32_t i = 0; i < flags && r.ok; ++i)
        r.S32();
}

void CheckCameras(SaveReader& r) {
    const int32_t n = r.Count(4, "camera");
    for (int32_t i = 0; i < n && r.ok; ++i) {
        if (r.S32() == 0) continue;
        const int32_t id = r.S32();
        if (r.ok && (id < 0 || id >= n)) r.Fail("camera id outside its table");
        if (r.ok && SaveBuffer_BytesLeft(r.b) < kCameraRecordBytes) r.Fail("cut off");
        if (r.ok) r.b->Seek(1, kCameraRecordBytes);
    }
}

void CheckVirtualKeys(SaveReader& r) {
    if (r.S32() != kVirtualKeyTag && r.ok) r.Fail("no virtual key marker");
    const int32_t n = r.S32();
    if (r.ok && (n < 0 || n > kVirtualKeyCount)) r.Fail("bad virtual key count");
    for (int32_t i = 0; i < n && r.ok; ++i) {
        r.S16();
        r.S16();
        for (int k = 0; k < 10; ++k)
            r.S32();
    }
}

bool CheckAll(IBuffer* buffer, RunnerStateRecord& state, SectionStarts& at, std::string* why) {
    SaveReader r(buffer);
    ReadRunnerState(r, state);
    at.globals = buffer->Tell();
    CheckGlobals(r);
    at.cameras = buffer->Tell();
    CheckCameras(r);
    at.rooms = buffer->Tell();
    if (r.ok) {
        std::string roomsWhy;
        if (!Rooms_CheckState(buffer, state.room, &roomsWhy)) r.Fail(roomsWhy);
    }
    at.keys = buffer->Tell();
    CheckVirtualKeys(r);
    at.end = buffer->Tell();
    if (!r.ok && why != nullptr) *why = r.why;
    return r.ok;
}

void ForgetOwnBuffer() {
    if (g_ownBuffer != -1 && Buffer_IsSame(g_ownBuffer, g_queuedSerial)) Buffer_Delete(g_ownBuffer);
    g_ownBuffer = -1;
}

// --- built-ins ---------------------------------------------------------------------------

KK_BUILTIN(F_GameSave) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    Game_Save(name);
}

KK_BUILTIN(F_GameLoad) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    Game_Load(name);
}

KK_BUILTIN(F_GameSaveBuffer) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, Game_SaveToBuffer(Arg_GetInt32(a, 0)) ? 1.0 : 0.0);
}

KK_BUILTIN(F_GameLoadBuffer) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, Game_LoadFromBuffer(Arg_GetInt32(a, 0)) ? 1.0 : 0.0);
}

} // namespace game_save
} // namespace

bool Game_SaveToBuffer(int32_t index) {
    using namespace game_save;
    Buffer_Standard* buffer = Buffer_Get(index);
    if (buffer == nullptr) return false;
    SaveRunnerState(buffer);
    Globals_WriteToBuffer(buffer);
    CameraManager::WriteToBuffer(buffer);
    Rooms_SaveState(buffer);
    IO_SaveVirtualButtons(buffer);
    Game_DebugMessage("Save game");
    return true;
}

bool Game_Save(const char* name) {
    using namespace game_save;
    if (name == nullptr) return false;
    const int32_t index = Buffer_Create(0x20000, 1, 1);
    Buffer_Standard* buffer = Buffer_Get(index);
    if (buffer == nullptr) return false;
    Game_SaveToBuffer(index);
    const bool written =
        LoadSave_WriteSaveFile(name, buffer->Data(), static_cast<size_t>(buffer->UsedSize()));
    Buffer_Delete(index);
    return written;
}

bool Game_Load(const char* name) {
    using namespace game_save;
    if (name == nullptr) {
        g_ReleaseConsole->Output("WARNING: Game load failed, null filename passed\n");
        return false;
    }
    std::string bytes;
    if (!LoadSave_ReadResourceFile(name, bytes)) {
        std::string path;
        LoadSave_SavePath(path, name);
        g_ReleaseConsole->Output("WARNING: Game load failed, %s not found\n", path.empty() ? name : path.c_str());
        return false;
    }
    // Refused before a buffer is made for it: the waiting load keeps the
    // one buffer that is deleted once it is applied.
    if (g_ownBuffer != -1) {
        g_ReleaseConsole->Output("WARNING: Load game being ignored due to load game already queued\n");
        return false;
    }
    const int32_t index = Buffer_CreateFromBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    if (!Game_LoadFromBuffer(index)) {
        Buffer_Delete(index);
        return false;
    }
    g_ownBuffer = index;
    return true;
}

bool Game_LoadFromBuffer(int32_t index) {
    using namespace game_save;
    if (g_ownBuffer != -1) {
        g_ReleaseConsole->Output("WARNING: Load game being ignored due to load game already queued\n");
        return false;
    }
    if (Buffer_Get(index) == nullptr) {
        g_ReleaseConsole->Output("WARNING: No buffer available for %d\n", index);
        return false;
    }
    g_queued = index;
    g_queuedSerial = Buffer_Serial(index);
    Game_DebugMessage("Load game");
    return true;
}

bool Game_CheckSave(IBuffer* buffer, std::string* reason) {
    using namespace game_save;
    const int32_t start = buffer->Tell();
    RunnerStateRecord state;
    SectionStarts at;
    const bool ok = CheckAll(buffer, state, at, reason);
    buffer->Seek(0, start);
    return ok;
}

void Game_ApplyQueuedLoad() {
    using namespace game_save;
    if (g_queued == -1) return;
    const int32_t index = g_queued;
    g_queued = -1;
    Buffer_Standard* buffer = Buffer_IsSame(index, g_queuedSerial) ? Buffer_Get(index) : nullptr;
    if (buffer != nullptr) {
        const int32_t start = buffer->Tell();
        RunnerStateRecord state;
        SectionStarts at;
        std::string why;
        if (!CheckAll(buffer, state, at, &why)) {
            buffer->Seek(0, start);
            if (why == kFormatChanged) {
                // A save of another build of the game is a runtime error: it
                // ends the game (unless errors are being captured) with
                // nothing of the save applied, not even its runner values,
                // which over this game's rooms would be half a load.
                ForgetOwnBuffer();
                VM_Error("%s", kFormatChanged);
                return;
            }
            g_ReleaseConsole->Output("WARNING: Game load failed, %s\n", why.c_str());
        } else {
            ApplyRunnerState(state);
            buffer->Seek(0, at.globals);
            Globals_ReadFromBuffer(buffer);
            buffer->Seek(0, at.cameras);
            CameraManager::ReadFromBuffer(buffer);
            buffer->Seek(0, at.rooms);
            ParticleSystems_BeforeLoad();
            Rooms_LoadState(buffer, state.room);
            ParticleSystems_AfterLoad();
            buffer->Seek(0, at.keys);
            IO_LoadVirtualButtons(buffer);
            buffer->Seek(0, at.end);
        }
    }
    ForgetOwnBuffer();
}

void GameSave_RegisterBuiltins() {
    using namespace game_save;
    g_queued = -1;
    g_ownBuffer = -1;
    Builtin_Register("game_save", F_GameSave, 1);
    Builtin_Register("game_load", F_GameLoad, 1);
    Builtin_Register("game_save_buffer", F_GameSaveBuffer, 1);
    Builtin_Register("game_load_buffer", F_GameLoadBuffer, 1);
    GameStep_Hooks().applyQueuedLoad = Game_ApplyQueuedLoad;
}
