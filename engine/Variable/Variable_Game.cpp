// The game-state and environment built-in variables: constant-like values,
// the legacy score, lives and health with their captions and events, errors,
// frame rates and clocks, the event being run, mouse and keyboard, and the
// game's identity and folders.
//
// What must stay true: the lives and health events run once, inside the
// setter, only when the value crosses to "none left"; directory values end
// in '/'; a value that is not a string is never taken as a text.
#include <cstring>

#include "engine/Function/Function_Date.h"
#include "engine/Base/Console.h"
#include "engine/Graphics/Font_Class.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Object/Object_Events.h"
#include "engine/Base/ShownText.h"
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Error.h"
#include "engine/IO/GameData_Header.h"
#include "engine/Runner/Caption.h"
#include "engine/Runner/Frame.h"
#include "engine/Runner/RunnerProcess.h"
#include "engine/Runner/Timing.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Support/Support_Runner.h"
#include "base/MemoryManager.h"

namespace {

CDefaultGameVariables g_defaultGame;
IGameVariables* g_game = &g_defaultGame;
char* g_workingDirectory = nullptr;

// Other events fired by the lives and health setters.
constexpr int32_t EV_OTHER = 7;
constexpr int32_t EV_NO_MORE_LIVES = 6;
constexpr int32_t EV_NO_MORE_HEALTH = 9;


bool String(ScriptValue* out, const char* text) {
    ScriptValue_SetString(out, text);
    return true;
}

// The text of a string value, or null for anything else.
const char* ValueTextOf(const ScriptValue* v) {
    return v->Kind() == VALUE_STRING && v->str != nullptr ? v->str->text : nullptr;
}

// A stored text that takes a string value's text: a string with no text
// (game_guid's) leaves none; a value of another kind has no text to give
// and changes nothing.
template <typename Store> void TakeStringText(const ScriptValue* v, Store store) {
    if (v->Kind() == VALUE_STRING) store(ValueTextOf(v));
}

size_t Utf8Encode(int32_t c, char* out) {
    uint32_t u = static_cast<uint32_t>(c);
    if (u < 0x80) {
        out[0] = static_cast<char>(u);
        return 1;
    }
    if (u < 0x800) {
        out[0] = static_cast<char>(0xC0 | (u >> 6));
        out[1] = static_cast<char>(0x80 | (u & 0x3F));
        return 2;
    }
    if (u < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (u >> 12));
        out[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (u & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | ((u >> 18) & 0x07));
    out[1] = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (u & 0x3F));
    return 4;
}

std::tm Now() {
    std::tm t{};
    g_game->CurrentTm(&t);
    return t;
}

} // namespace

int32_t CDefaultGameVariables::Fps() {
    return g_Frame.realFrameRate;
}
float CDefaultGameVariables::FpsReal() {
    return DebugOverlay_FpsReal();
}

void IGameVariables::CurrentTm(std::tm* out) {
    Date_CurrentTm(out);
}

// What the runner's own areas keep: the event dispatch, the frame loop,
// the clock, the graphics code and the display.
void IGameVariables::PerformEventAll(int32_t type, int32_t number) {
    Event_PerformAll(type, number);
}
int64_t IGameVariables::DeltaTime() {
    return g_Frame.stepDelta;
}
int64_t IGameVariables::Microseconds() {
    return Timing_Microseconds();
}
int32_t IGameVariables::EventType() {
    return Event_CurrentType();
}
int32_t IGameVariables::EventNumber() {
    return Event_CurrentSubtype();
}
int32_t IGameVariables::EventObject() {
    return Event_CurrentObject();
}
int32_t IGameVariables::ApplicationSurface() {
    return Surface_Application().id;
}
int32_t IGameVariables::DisplayAA() {
    return Display_GetAntialiasMask();
}

void BuiltinVar_SetGameVariables(IGameVariables* game) {
    g_game = game != nullptr ? game : &g_defaultGame;
}
IGameVariables* BuiltinVar_Game() {
    return g_game;
}

// --- directories --------------------------------------------------------------------------------

void BuiltinVar_DirectoryValue(ScriptValue* out, const char* text) {
    // No folder is the current one: a lone separator would name the root of
    // the file system, which holds none of the game's files.
    if (text == nullptr || *text == '\0') text = "./";
    // The separator is this system's '/': a backslash separates nothing
    // here, so a folder given in the backslash form ends in '/' instead.
    size_t n = std::strlen(text);
    if (text[n - 1] == '/') {
        ScriptValue_SetString(out, text);
        return;
    }
    if (text[n - 1] == '\\') --n;
    char* block = CString_Alloc(n + 2);
    std::memcpy(block, text, n);
    block[n] = '/';
    block[n + 1] = '\0';
    ScriptValue_SetString(out, block);
    CString_Free(block);
}

void BuiltinVar_ProgramDirectory(const char* gameFilePath) {
    if (g_workingDirectory != nullptr) return;
    if (gameFilePath == nullptr) gameFilePath = "";
    const char* separator = std::strrchr(gameFilePath, '/');
    if (separator == nullptr) separator = std::strrchr(gameFilePath, '\\');
    size_t length = separator != nullptr ? static_cast<size_t>(separator - gameFilePath) : 0;
    g_workingDirectory =
        static_cast<char*>(MemoryManager::Allocate(length + 2, "Files/Variable/Variable_BuiltIn", 483, true));
    if (separator == nullptr || separator == gameFilePath) return;
    std::memcpy(g_workingDirectory, gameFilePath, length + 1);
    static const char kBar[] = "#########################################################################";
    g_ReleaseConsole->Output("%s\n", kBar);
    // Shown as every line of the start that names the game's file.
    g_ReleaseConsole->Output("####!!!!$$$$$$ pwd - %s\n", ShownText(g_workingDirectory).c_str());
    g_ReleaseConsole->Output("%s\n", kBar);
}

const char* BuiltinVar_WorkingDirectory() {
    return g_workingDirectory != nullptr ? g_workingDirectory : "";
}

void BuiltinVar_ResetProgramDirectory() {
    if (g_workingDirectory != nullptr) MemoryManager::Release(g_workingDirectory);
    g_workingDirectory = nullptr;
}

// --- constant-like values ---------------------------------------------------------------------------

bool GV_Undefined(CInstance*, int32_t, ScriptValue* out) {
    ScriptValue_SetUndefined(out);
    return true;
}
bool GV_NaN(CInstance*, int32_t, ScriptValue* out) {
    ScriptValue_Free(out);
    uint64_t bits = 0xFFF8000000000000ull;
    double x = 0.0;
    std::memcpy(&x, &bits, sizeof x);
    return BuiltinVar_SetReal(out, x);
}
bool GV_Infinity(CInstance*, int32_t, ScriptValue* out) {
    ScriptValue_Free(out);
    return BuiltinVar_SetReal(out, __builtin_inf());
}
bool GV_PointerNull(CInstance*, int32_t, ScriptValue* out) {
    ScriptValue_SetPtr(out, nullptr);
    return true;
}
bool GV_PointerInvalid(CInstance*, int32_t, ScriptValue* out) {
    ScriptValue_SetPtr(out, reinterpret_cast<void*>(static_cast<intptr_t>(-1)));
    return true;
}
bool GV_DebugMode(CInstance*, int32_t, ScriptValue* out) {
    ScriptValue_Free(out);
    return BuiltinVar_SetReal(out, g_game->DebugMode() ? 1.0 : 0.0);
}
bool GV_SecureMode(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, 0.0);
}
bool GV_WebglEnabled(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, 1.0);
}

// --- legacy game state ---------------------------------------------------------------------------------

bool GV_Score(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, g_GameState.score);
}
bool SV_Score(CInstance*, int32_t, const ScriptValue* v) {
    g_GameState.score = BuiltinVar_Rounded(v);
    return true;
}
bool GV_Lives(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, g_GameState.lives);
}
bool SV_Lives(CInstance*, int32_t, const ScriptValue* v) {
    int32_t lives = BuiltinVar_Rounded(v);
    int32_t old = g_GameState.lives;
    g_GameState.lives = lives;
    if (old > 0 && lives < 1) g_game->PerformEventAll(EV_OTHER, EV_NO_MORE_LIVES);
    return true;
}
bool GV_Health(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, g_GameState.health);
}
bool SV_Health(CInstance*, int32_t, const ScriptValue* v) {
    double health = BuiltinVar_Real(v);
    double old = g_GameState.health;
    g_GameState.health = health;
    if (old > 0.0 && health <= 0.0) g_game->PerformEventAll(EV_OTHER, EV_NO_MORE_HEALTH);
    return true;
}
bool GV_ShowScore(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, g_GameState.showScore ? 1 : 0);
}
bool SV_ShowScore(CInstance*, int32_t, const ScriptValue* v) {
    g_GameState.showScore = BuiltinVar_Switch(v);
    g_GameState.scoreCaptionChanged = true;
    return true;
}
bool GV_ShowLives(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, g_GameState.showLives ? 1 : 0);
}
bool SV_ShowLives(CInstance*, int32_t, const ScriptValue* v) {
    g_GameState.showLives = BuiltinVar_Switch(v);
    return true;
}
bool GV_ShowHealth(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, g_GameState.showHealth ? 1 : 0);
}
bool SV_ShowHealth(CInstance*, int32_t, const ScriptValue* v) {
    g_GameState.showHealth = BuiltinVar_Switch(v);
    return true;
}

// A string with no text (game_guid's) leaves the caption empty.
#define KK_CAPTION(Name, field)                                                                              \
    bool GV_##Name(CInstance*, int32_t, ScriptValue* out) {                                                  \
        return String(out, g_GameState.field.c_str());                                                       \
    }                                                                                                        \
    bool SV_##Name(CInstance*, int32_t, const ScriptValue* v) {                                              \
        TakeStringText(v, [](const char* text) { g_GameState.field = text != nullptr ? text : ""; });        \
        return true;                                                                                         \
    }
KK_CAPTION(CaptionScore, captionScore)
KK_CAPTION(CaptionLives, captionLives)
KK_CAPTION(CaptionHealth, captionHealth)
#undef KK_CAPTION

bool GV_CursorSprite(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, g_GameState.cursorSprite);
}
bool SV_CursorSprite(CInstance*, int32_t, const ScriptValue* v) {
    g_GameState.cursorSprite = BuiltinVar_Rounded(v);
    return true;
}

// --- errors ---------------------------------------------------------------------------------------------

bool GV_ErrorOccurred(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, Error_Occurred() ? 1.0 : 0.0);
}
bool SV_ErrorOccurred(CInstance*, int32_t, const ScriptValue* v) {
    if (BuiltinVar_Real(v) >= 0.5) {
        Error_SetOccurred();
    } else {
        Error_ClearOccurred();
    }
    return true;
}
bool GV_ErrorLast(CInstance*, int32_t, ScriptValue* out) {
    return String(out, Error_Last());
}
bool SV_ErrorLast(CInstance*, int32_t, const ScriptValue* v) {
    TakeStringText(v, Error_SetLast);
    return true;
}

// --- frame and time ----------------------------------------------------------------------------------------

bool GV_Fps(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, g_game->Fps());
}
bool GV_FpsReal(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, g_game->FpsReal());
}
bool GV_DeltaTime(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, static_cast<double>(g_game->DeltaTime()));
}
bool GV_CurrentTime(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, static_cast<double>(g_game->Microseconds() / 1000));
}
bool GV_CurrentYear(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, Now().tm_year + 1900);
}
bool GV_CurrentMonth(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, Now().tm_mon + 1);
}
bool GV_CurrentDay(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, Now().tm_mday);
}
bool GV_CurrentWeekday(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, Now().tm_wday);
}
bool GV_CurrentHour(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, Now().tm_hour);
}
bool GV_CurrentMinute(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, Now().tm_min);
}
bool GV_CurrentSecond(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, Now().tm_sec);
}

// --- events
// ---------------------------------------------------------------------------------------------------

bool GV_EventType(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, g_game->EventType());
}
bool GV_EventNumber(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, g_game->EventNumber());
}
bool GV_EventObject(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, g_game->EventObject());
}
bool GV_EventAction(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, 0.0);
}
bool GV_AsyncLoad(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, g_game->AsyncLoad());
}
bool GV_EventData(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, g_game->EventData());
}
bool GV_IapData(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, -1.0);
}

// --- mouse and keyboard
// -----------------------------------------------------------------------------------------

bool GV_MouseX(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, g_game->MouseX());
}
bool GV_MouseY(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, g_game->MouseY());
}
bool GV_MouseButton(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, g_game->MouseButton());
}
bool SV_MouseButton(CInstance*, int32_t, const ScriptValue* v) {
    int32_t button = BuiltinVar_Rounded(v);
    if (button >= 1 && button <= 3) g_game->SetMouseButton(button);
    return true;
}
bool GV_MouseLastbutton(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, g_game->MouseLastButton());
}
bool SV_MouseLastbutton(CInstance*, int32_t, const ScriptValue* v) {
    int32_t button = BuiltinVar_Rounded(v);
    if (button >= 1 && button <= 3) g_game->SetMouseLastButton(button);
    return true;
}
bool GV_KeyboardKey(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, g_game->Key());
}
bool SV_KeyboardKey(CInstance*, int32_t, const ScriptValue* v) {
    int32_t key = BuiltinVar_Rounded(v);
    if (key >= 0 && key <= 255) g_game->SetKey(key);
    return true;
}
bool GV_KeyboardLastkey(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, g_game->LastKey());
}
bool SV_KeyboardLastkey(CInstance*, int32_t, const ScriptValue* v) {
    g_game->SetLastKey(BuiltinVar_Rounded(v));
    return true;
}
bool GV_KeyboardLastchar(CInstance*, int32_t, ScriptValue* out) {
    char text[5] = {};
    Utf8Encode(g_game->LastChar(), text);
    return String(out, text);
}
bool SV_KeyboardLastchar(CInstance*, int32_t, const ScriptValue* v) {
    if (const char* text = ValueTextOf(v)) g_game->SetLastChar(static_cast<int8_t>(text[0]));
    return true;
}
bool GV_KeyboardString(CInstance*, int32_t, ScriptValue* out) {
    return String(out, g_game->KeyboardString());
}
bool SV_KeyboardString(CInstance*, int32_t, const ScriptValue* v) {
    g_game->SetKeyboardString(ValueTextOf(v));
    return true;
}

// --- game and environment
// -----------------------------------------------------------------------------------------

bool IGameVariables::DebugMode() {
    return (g_GameHeader.firstWord & 1u) == 0;
}
int32_t IGameVariables::GameId() {
    return g_GameHeader.gameId;
}
const char* IGameVariables::DisplayName() {
    return g_GameHeader.displayName.c_str();
}
const char* IGameVariables::ProjectName() {
    return g_GameHeader.projectName.c_str();
}
const char* IGameVariables::SavePrepend() {
    return GetSavePrePend().c_str();
}
const char* IGameVariables::ExePath() {
    return Runner_GetExePath().c_str();
}

bool GV_GameId(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, g_game->GameId());
}
bool GV_GameGuid(CInstance*, int32_t, ScriptValue* out) {
    return String(out, nullptr);
}
bool GV_GameDisplayName(CInstance*, int32_t, ScriptValue* out) {
    return String(out, g_game->DisplayName());
}
bool GV_GameProjectName(CInstance*, int32_t, ScriptValue* out) {
    return String(out, g_game->ProjectName());
}
bool GV_GameSaveId(CInstance*, int32_t, ScriptValue* out) {
    BuiltinVar_DirectoryValue(out, g_game->SavePrepend());
    return true;
}
bool GV_ProgramDirectory(CInstance*, int32_t, ScriptValue* out) {
    const char* path = g_game->ExePath();
    if (path == nullptr) path = "";
    const char* slash = std::strrchr(path, '/');
    const char* backslash = std::strrchr(path, '\\');
    const char* end = slash > backslash ? slash : backslash;
    size_t n = end != nullptr ? static_cast<size_t>(end - path) + 1 : 0;
    char* folder = CString_Alloc(n + 1);
    std::memcpy(folder, path, n);
    folder[n] = '\0';
    BuiltinVar_DirectoryValue(out, folder);
    CString_Free(folder);
    return true;
}
bool GV_WorkingDirectory(CInstance*, int32_t, ScriptValue* out) {
    BuiltinVar_DirectoryValue(out, BuiltinVar_WorkingDirectory());
    return true;
}
const char* IGameVariables::TempDirectory() {
    return TempFolder_Get().c_str();
}

bool GV_TempDirectory(CInstance*, int32_t, ScriptValue* out) {
    BuiltinVar_DirectoryValue(out, g_game->TempDirectory());
    return true;
}
bool GV_InstanceCount(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, g_game->InstanceCount());
}
bool GV_InstanceId(CInstance*, int32_t index, ScriptValue* out) {
    if (index < 0 || index >= g_game->InstanceCount()) return BuiltinVar_SetReal(out, -4.0);
    return BuiltinVar_SetReal(out, g_game->InstanceIdAt(index));
}
bool GV_ApplicationSurface(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, g_game->ApplicationSurface());
}
bool GV_DisplayAa(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, g_game->DisplayAA());
}
// The font code's own size of the glyph pages it makes, which
// font_set_dynamic_texture_size sets too.
bool GV_FontTexturePageSize(CInstance*, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, Font_GetDynamicTextureSize());
}
bool SV_FontTexturePageSize(CInstance*, int32_t, const ScriptValue* v) {
    Font_SetDynamicTextureSize(Arg_GetInt32(v, 0));
    return true;
}
