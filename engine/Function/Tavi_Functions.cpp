// The platform-service family: its registration, the platform constants and
// variables, the per-frame pause event and the built-ins that do real work
// here. The operating-system calls behind them are in Tavi_OS.cpp.
#include "engine/Function/Tavi_Functions.h"

#include "engine/Base/Base64.h"
#include "engine/Buffer/Buffer_Vertex.h"
#include "engine/Base/Console.h"
#include "engine/Code/Code_Constant.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Function/Tavi_Achievements.h"
#include "engine/Function/Tavi_OS.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/IO/GameData_Header.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/Object/Object_Passes.h"
#include "engine/Room/Room_Draw.h"
#include "engine/IO/IO_Gesture.h"
#include "engine/IO/IO_Main.h"
#include "engine/IO/IO_VirtualButtons.h"
#include "engine/Run/GameStep.h"
#include "engine/Runner/Caption.h"
#include "engine/Runner/StartUp.h"
#include "engine/Runner/Timing.h"
#include "engine/Support/Digest.h"
#include "engine/Support/LoadSave.h"
#include "engine/Variable/Variable_Table.h"
#include "platform/Window.h"
#include "engine/Runner/CommandLineSwitches.h"
#include "engine/Runner/RunnerProcess.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// Pause handling is a two-stage latch: Platform_RequestPauseEvent sets pauseRequested, and the
// next Platform_FrameStep turns it into paused, the flag scripts read. Platform_Reset and
// Platform_RegisterBuiltins assign a fresh value over the whole struct, so a new field needs a
// default that suits the start of a run.
struct PlatformState {
    bool pauseRequested = false;
    bool paused = false;
    float tilt[3] = {0, 0, 0};
    bool keypadOpen = false;
};

PlatformState g_Platform;
// A width or height below zero means that no fixed size is set, and the size getters then answer
// with the window's size. Other areas reach this object by reference through Platform_GUISettings,
// so a reset assigns into it and leaves its address unchanged.
GUISettings g_PlatformGui;
// Holds the surface's draw flag and the size saved when the surface is switched; it is handed out
// by reference through Platform_AppSurfaceFlags.
AppSurfaceFlags g_PlatformSurface;

void TaviReal(ScriptValue& result, double value) {
    ScriptValue_SetReal(&result, value);
}

// The window's client size as the display keeps it: while a change of
// the window waits for its frame, the size the game is drawn at.
double Platform_GetWindowWidth() {
    return Display_GetWindowWidth();
}
double Platform_GetWindowHeight() {
    return Display_GetWindowHeight();
}

void TaviText(ScriptValue& result, const char* text) {
    ScriptValue_SetString(&result, text);
}

// The renderer's window-to-GUI matrix when one is installed, else identity.
const float* TaviWindowToGuiMatrix() {
    // Static because the caller gets a pointer to it. IO_WindowToGUI reads elements 0, 1, 4 and 5
    // as the axis factors and 12 and 13 as the shift, so this table maps a point to itself.
    static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const VirtualButtonHooks& hooks = IO_VirtualButtonHooks();
    // Two cases lead to the identity table: no hook installed, and a hook that answers null.
    const float* m = hooks.windowToGui != nullptr ? hooks.windowToGui() : nullptr;
    return m != nullptr ? m : kIdentity;
}

// Accepts 0 to IO_MOUSE_DEVICES - 1. The raw and GUI pointer paths ask this before they pass a
// device number on to the window position queries.
bool TaviValidDevice(int32_t device) {
    return device >= 0 && device < IO_MOUSE_DEVICES;
}

// --- virtual keys and the pointer devices ----------------------------------------------------------

// Handles count from 1; a number that names no record is refused.
const void* TaviVirtualKey(int32_t handle) {
    const int64_t i = static_cast<int64_t>(handle) - 1; // the lowest handle has no number below it in int
    // Handle 1 becomes index 0, and handle IO_VIRTUAL_BUTTON_COUNT becomes the last index. Handle
    // 0 becomes -1 and is refused with the same error as one past the end.
    if (i < 0 || i >= IO_VIRTUAL_BUTTON_COUNT) {
        Error_Report("Illegal virtual key handle", false);
        return nullptr;
    }
    return IO_VirtualButtonRecord(static_cast<int32_t>(i));
}

// With every record in use the arguments are not looked at; otherwise they
// are read first to last, so a bad one is reported in that order.
KK_BUILTIN(F_VirtualKeyAdd) {
    BuiltinArgs<5> a(argc, args);
    // Stored before the search, so -1 is what the script gets when there is no free record; a
    // handle counts from 1 and cannot be mistaken for it.
    TaviReal(result, -1);
    if (IO_FindFreeVirtualKey() < 0) return;
    // The arguments are read in a loop and not inside the call below, because C++ leaves the
    // evaluation order of call arguments open and the order of error reports would then vary.
    int32_t v[5];
    for (int i = 0; i < 5; ++i)
        v[i] = Arg_GetInt32(a, i);
    TaviReal(result, IO_AddVirtualKey(v[0], v[1], v[2], v[3], v[4]));
}
KK_BUILTIN(F_VirtualKeyDelete) {
    BuiltinArgs<1> a(argc, args);
    const int32_t handle = Arg_GetInt32(a, 0);
    // Deleting takes the record's index, hence the minus one, while showing and hiding take the
    // handle itself. The check comes first, so the subtraction cannot overflow on the lowest int.
    if (TaviVirtualKey(handle) != nullptr) IO_DeleteVirtualButton(handle - 1);
}
KK_BUILTIN(F_VirtualKeyShow) {
    BuiltinArgs<1> a(argc, args);
    const int32_t handle = Arg_GetInt32(a, 0);
    // The returned record is used as a yes or no here; IO_ShowVirtualKey gets the handle
    // unchanged, counted from 1.
    if (TaviVirtualKey(handle) != nullptr) IO_ShowVirtualKey(handle, true);
}
KK_BUILTIN(F_VirtualKeyHide) {
    BuiltinArgs<1> a(argc, args);
    const int32_t handle = Arg_GetInt32(a, 0);
    if (TaviVirtualKey(handle) != nullptr) IO_ShowVirtualKey(handle, false);
}
KK_BUILTIN(F_DeviceMouseCheckButton) {
    BuiltinArgs<2> a(argc, args);
    // Device and button are read in separate statements, so a bad device is met before a bad
    // button. The pressed and released forms below keep the same order.
    const int32_t device = Arg_GetInt32(a, 0);
    const int32_t button = Arg_GetInt32(a, 1);
    TaviReal(result, IO_MouseCheck(device, button) ? 1 : 0);
}
KK_BUILTIN(F_DeviceMouseCheckButtonPressed) {
    BuiltinArgs<2> a(argc, args);
    const int32_t device = Arg_GetInt32(a, 0);
    const int32_t button = Arg_GetInt32(a, 1);
    TaviReal(result, IO_MouseCheckPressed(device, button) ? 1 : 0);
}
KK_BUILTIN(F_DeviceMouseCheckButtonReleased) {
    BuiltinArgs<2> a(argc, args);
    const int32_t device = Arg_GetInt32(a, 0);
    const int32_t button = Arg_GetInt32(a, 1);
    TaviReal(result, IO_MouseCheckReleased(device, button) ? 1 : 0);
}
KK_BUILTIN(F_DeviceMouseX) {
    BuiltinArgs<1> a(argc, args);
    TaviReal(result, IO_DeviceMouseX(Arg_GetInt32(a, 0)));
}
KK_BUILTIN(F_DeviceMouseY) {
    BuiltinArgs<1> a(argc, args);
    TaviReal(result, IO_DeviceMouseY(Arg_GetInt32(a, 0)));
}
KK_BUILTIN(F_DeviceMouseRawX) {
    BuiltinArgs<1> a(argc, args);
    // The range check sits in IO_DeviceMouseRawX, so a device number outside the range gives 0
    // here, unlike the GUI forms below, which return without storing a number.
    TaviReal(result, IO_DeviceMouseRawX(Arg_GetInt32(a, 0)));
}
KK_BUILTIN(F_DeviceMouseRawY) {
    BuiltinArgs<1> a(argc, args);
    TaviReal(result, IO_DeviceMouseRawY(Arg_GetInt32(a, 0)));
}
// Rounded down; another device number leaves the result undefined.
void TaviMouseToGui(ScriptValue& result, int argc, ScriptValue* args, bool wantY) {
    BuiltinArgs<1> a(argc, args);
    const int32_t device = Arg_GetInt32(a, 0);
    if (!TaviValidDevice(device)) return;
    float gx = 0;
    float gy = 0;
    // Both window coordinates are passed even when one answer is wanted, since the matrix may let
    // each GUI coordinate depend on both of them.
    IO_WindowToGUI(static_cast<float>(IO_DeviceWindowX(device)), static_cast<float>(IO_DeviceWindowY(device)), &gx,
                   &gy);
    // Floor and not a cast, so that positions left of or above the GUI origin keep going down:
    // 10.7 gives 10 and -0.3 gives -1, where a cast would give 0.
    TaviReal(result, std::floor(wantY ? gy : gx));
}
KK_BUILTIN(F_DeviceMouseXToGui) {
    TaviMouseToGui(result, argc, args, false);
}
KK_BUILTIN(F_DeviceMouseYToGui) {
    TaviMouseToGui(result, argc, args, true);
}
KK_BUILTIN(F_DeviceGetTiltX) {
    TaviReal(result, g_Platform.tilt[0]);
}
KK_BUILTIN(F_DeviceGetTiltY) {
    TaviReal(result, g_Platform.tilt[1]);
}
KK_BUILTIN(F_DeviceGetTiltZ) {
    TaviReal(result, g_Platform.tilt[2]);
}
KK_BUILTIN(F_DeviceIsKeypadOpen) {
    TaviReal(result, g_Platform.keypadOpen ? 1 : 0);
}

// --- the GUI layer, the application surface and the window ------------------------------------------

void TaviResetGuiPlacement() {
    // Both setters below call this before they store values of their own, so the scale and offsets
    // of an earlier maximise do not carry over. The unset marker keeps an offset nobody chose
    // apart from a chosen offset of 0.
    g_PlatformGui.xOffset = kGuiOffsetUnset;
    g_PlatformGui.yOffset = kGuiOffsetUnset;
    g_PlatformGui.xScale = 1.0f;
    g_PlatformGui.yScale = 1.0f;
}

KK_BUILTIN(F_DisplaySetGuiSize) {
    BuiltinArgs<2> a(argc, args);
    const int32_t width = Arg_GetInt32(a, 0);
    const int32_t height = Arg_GetInt32(a, 1);
    Platform_SetGuiSize(width, height);
    TaviReal(result, 0);
}
KK_BUILTIN(F_DisplaySetGuiMaximise) {
    // The arguments are optional, so they are read straight from args and their number is passed
    // on with them. That number is what tells an argument left out from one given as 0; those past
    // the fourth are ignored.
    float values[4] = {};
    const int32_t count = std::min(argc, 4);
    for (int32_t i = 0; i < count; ++i)
        values[i] = Arg_GetFloat(args, i);
    Platform_SetGuiMaximise(count, values);
}
KK_BUILTIN(F_DisplayGetGuiWidth) {
    // Zero counts as a set size here. After a display_set_gui_size of 0 the answer is 0, while the
    // -1 left by a maximise gives the window's width.
    TaviReal(result, g_PlatformGui.width >= 0 ? g_PlatformGui.width : Platform_GetWindowWidth());
}
KK_BUILTIN(F_DisplayGetGuiHeight) {
    TaviReal(result, g_PlatformGui.height >= 0 ? g_PlatformGui.height : Platform_GetWindowHeight());
}
// The display's logical pixels per inch; Windows' logical default, 96,
// when there is no display to ask.
KK_BUILTIN(F_DisplayGetDpiX) {
    float x = 96.0f, y = 96.0f;
    HostWindow_DisplayDpi(x, y);
    TaviReal(result, x);
}
KK_BUILTIN(F_DisplayGetDpiY) {
    float x = 96.0f, y = 96.0f;
    HostWindow_DisplayDpi(x, y);
    TaviReal(result, y);
}
KK_BUILTIN(F_ApplicationSurfaceEnable) {
    BuiltinArgs<1> a(argc, args);
    const double on = Arg_GetReal(a, 0);
    // The size is saved while the surface is still on, before the flag changes. A second call to
    // switch it off finds the flag clear and leaves the saved size as it was.
    if (g_GameState.appSurfaceEnabled) {
        g_PlatformSurface.savedWidth = g_GameState.appSurfaceWidth;
        g_PlatformSurface.savedHeight = g_GameState.appSurfaceHeight;
    }
    // The number is read as a truth value with the limit above one half: 0.5 itself still means
    // off, and 1 means on.
    g_GameState.appSurfaceEnabled = on > 0.5;
}
KK_BUILTIN(F_ApplicationSurfaceIsEnabled) {
    TaviReal(result, g_GameState.appSurfaceEnabled ? 1 : 0);
}
KK_BUILTIN(F_ApplicationSurfaceDrawEnable) {
    BuiltinArgs<1> a(argc, args);
    g_PlatformSurface.drawEnabled = Arg_GetReal(a, 0) > 0.5;
}
KK_BUILTIN(F_ApplicationGetPosition) {
    int32_t rect[4] = {0, 0, 0, 0};
    Window_GetDisplayRect(&rect[0], &rect[1], &rect[2], &rect[3]);
    // Whatever the result held is released before kind and arr are overwritten; afterwards there
    // would be no way left to reach it.
    ScriptValue_Free(&result);
    result.kind = VALUE_ARRAY;
    result.flags = 0;
    result.arr = ScriptArray_Create(&result);
    // Filled from index 3 down to 0, so the first store already makes the array reach its last
    // index and the others fall inside it. The order within the array stays that of rect.
    for (int32_t i = 3; i >= 0; --i) {
        ScriptValue v;
        ScriptValue_SetReal(&v, rect[i]);
        ScriptArray_SetElement(&result, &v, i);
    }
}
KK_BUILTIN(F_VslReleaseMode) {
    BuiltinArgs<1> a(argc, args);
    // The sense is turned round here: an argument of 0 gives checked = true, while 0.5 and 1 give
    // false. The one flag then goes to the runner, the grid accessors and the vertex writers,
    // which keeps the three in step.
    const bool checked = Arg_GetReal(a, 0) < 0.5;
    Runner_SetReleaseMode(checked);
    // The built-ins with checked and fast forms: the grid accessors and
    // the vertex writers.
    DS_SelectGridAccessors(checked);
    VertexBuffer_SelectVariants(checked);
}
KK_BUILTIN(F_WindowHasFocus) {
    TaviReal(result, Window_HasFocus() ? 1 : 0);
}
KK_BUILTIN(F_GetTimer) {
    // A double holds whole numbers exactly up to 2^53, which in microseconds is about 285 years,
    // so the conversion loses nothing in practice.
    TaviReal(result, static_cast<double>(Timing_Microseconds()));
}
KK_BUILTIN(F_CodeIsCompiled) {
    TaviReal(result, 1);
}

// --- system information -------------------------------------------------------------------------------

KK_BUILTIN(F_OsGetLanguage) {
    TaviText(result, OS_GetLanguage());
}
KK_BUILTIN(F_OsGetRegion) {
    TaviText(result, OS_GetRegion().c_str());
}
KK_BUILTIN(F_OsGetInfo) {
    const int32_t map = OS_GetInfoMap();
    std::string id = OS_GetDeviceId();
    // The compared text is the answer that stands for no device id, and in that case the map gets
    // no "udid" key. A longer id is cut to 2,047 bytes; a shorter one is added whole.
    if (id != "NOT YET SUPPORTED") DsMap_AddString(map, "udid", id.substr(0, 2047).c_str());
    TaviReal(result, map);
}
KK_BUILTIN(F_OsGetConfig) {
    // A game without a configuration name gives an empty string, so the script gets text either
    // way.
    TaviText(result, g_GameHeader.hasConfigName ? g_GameHeader.configName.c_str() : "");
}
KK_BUILTIN(F_OsIsNetworkConnected) {
    TaviReal(result, OS_IsNetworkConnected() ? 1 : 0);
}
KK_BUILTIN(F_OsIsPaused) {
    TaviReal(result, g_Platform.paused ? 1 : 0);
}
// Shared by names whose answer here is a fixed 0, among them the permission queries and the
// real-valued extension stub. Arguments are not looked at.
KK_BUILTIN(F_TaviZero) {
    TaviReal(result, 0);
}
KK_BUILTIN(F_TaviMinusOne) {
    TaviReal(result, -1);
}
KK_BUILTIN(F_TaviEmptyText) {
    TaviText(result, "");
}
// Nothing is switched on this system; the argument is converted and the outcome dropped, and no
// result is stored.
KK_BUILTIN(F_OsPowersaveEnable) {
    BuiltinArgs<1> a(argc, args);
    (void)Arg_GetBool(a, 0);
}
KK_BUILTIN(F_OsLockOrientation) {
    BuiltinArgs<1> a(argc, args);
    TaviReal(result, 0);
    // Both the orientation query and the lock are empty on this system;
    // the argument is still converted for its errors.
    if (Arg_GetInt32(a, 0) > 0) (void)Platform_GetOrientation();
}

// --- URLs ---------------------------------------------------------------------------------------------

// A name with no scheme (no ":", or a drive letter's) names a file of the
// save or game folder; it opens as a file URL.
void TaviOpenURL(ScriptValue& result, int argc, const ScriptValue* args) {
    // Zero is stored first, so each refusal below can simply return and the script reads 0. A URL
    // that is passed on replaces it with what OpenURL answers.
    TaviReal(result, 0);
    // The count must be exactly one. The extended forms get through because F_UrlOpenExt cuts
    // their count down before it calls this.
    if (argc != 1) {
        Error_Report("Illegal argument count", false);
        return;
    }
    // A number is refused and not turned into text, so the string read that follows works on a
    // real string.
    if (args[0].Kind() != VALUE_STRING) {
        Error_Report("Illegal argument type", false);
        return;
    }
    const char* url = Arg_GetString(args, 0);
    const char* colon = std::strchr(url, ':');
    if (colon == nullptr || colon - url == 1) {
        std::string path;
        // The save folder is asked first, so a file the game has saved is opened in preference to
        // an included file of the same name.
        if (LoadSave_SaveFileExists(url)) {
            LoadSave_SavePath(path, url);
        } else if (LoadSave_BundleFileExists(url)) {
            LoadSave_BundlePath(path, url);
        } else {
            Error_Report("Protocol missing from URL. Should start with http, https, mailto etc or reference a saved or "
                         "included file.",
                         false);
            return;
        }
        // "/home/a.txt" becomes "file:/home/a.txt" and "C:/g/a.txt" becomes "file:/C:/g/a.txt";
        // with the path cut at 1,018 bytes the text is at most 1,024 long. An empty path falls
        // through, and the name is then opened as it was given.
        if (!path.empty()) {
            // "file:/" and an absolute path without its own leading slash.
            const std::string launch = "file:/" + path.substr(path[0] == '/' ? 1 : 0, 1018);
            TaviReal(result, OpenURL(launch.c_str()));
            return;
        }
    }
    // Refuses a file URL written by the script itself, in upper or lower case. The file URLs built
    // above have returned by now and do not meet this test.
    if (strncasecmp(url, "file:/", 6) == 0) {
        Error_Report("file URI protocol not support.", false);
        return;
    }
    TaviReal(result, OpenURL(url));
}
KK_BUILTIN(F_UrlOpen) {
    TaviOpenURL(result, argc, args);
}
// The target and options are not used: only the URL is opened.
KK_BUILTIN(F_UrlOpenExt) {
    // Two or three arguments are reduced to one, but none stays none, so a call without arguments
    // is still reported by the count check.
    TaviOpenURL(result, argc < 1 ? argc : 1, args);
}
KK_BUILTIN(F_UrlGetDomain) {
    TaviText(result, "localhost");
}

// --- base64 and digests ---------------------------------------------------------------------------------

KK_BUILTIN(F_Base64Encode) {
    BuiltinArgs<1> a(argc, args);
    TextArg text(a, 0);
    // The length runs to the first zero byte, so the encoding covers the text without its
    // terminator.
    const size_t n = std::strlen(text);
    // The buffer gets its full size before the encoder writes through the raw pointer, because a
    // string does not grow from such writes.
    std::string out(Base64_EncodedSize(n), '\0');
    Base64_Encode(text.c_str(), n, out.data());
    TaviText(result, out.c_str());
}
KK_BUILTIN(F_Base64Decode) {
    BuiltinArgs<1> a(argc, args);
    TextArg text(a, 0);
    const size_t n = std::strlen(text);
    // Four characters decode to at most three bytes, and the 4 leaves room beyond that: 8
    // characters give at most 6 bytes in a buffer of 10. Multiplying before dividing keeps the
    // remainder: 5 characters give 3 + 4 = 7. The zero fill ends the text after the last decoded
    // byte.
    std::string out(3 * n / 4 + 4, '\0');
    Base64_Decode(text, out.data(), out.size(), true);
    // The decoded bytes up to their first zero byte.
    TaviText(result, out.c_str());
}
KK_BUILTIN(F_Md5StringUtf8) {
    BuiltinArgs<1> a(argc, args);
    TextArg text(a, 0);
    // The digest covers the text's bytes as they are held, without the closing zero byte.
    TaviText(result, Digest_MD5OfBytes(text.c_str(), std::strlen(text)).c_str());
}
KK_BUILTIN(F_Md5StringUnicode) {
    BuiltinArgs<1> a(argc, args);
    TextArg text(a, 0);
    // The text is digested as UTF-16 units, so the same string gives another digest here than in
    // the UTF-8 form. The length has to come from size(): in UTF-16 a plain letter contains a zero
    // byte, at which strlen would stop.
    const std::string units = Digest_UTF16Units(text);
    TaviText(result, Digest_MD5OfBytes(units.data(), units.size()).c_str());
}
KK_BUILTIN(F_Md5File) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    TaviText(result, Digest_MD5OfFile(name).c_str());
}
KK_BUILTIN(F_Sha1StringUtf8) {
    BuiltinArgs<1> a(argc, args);
    TextArg text(a, 0);
    TaviText(result, Digest_SHA1OfBytes(text.c_str(), std::strlen(text)).c_str());
}
KK_BUILTIN(F_Sha1StringUnicode) {
    BuiltinArgs<1> a(argc, args);
    TextArg text(a, 0);
    // As with the MD5 form, the units hold zero bytes inside the text, so data and size travel
    // together and no C string is made of them.
    const std::string units = Digest_UTF16Units(text);
    TaviText(result, Digest_SHA1OfBytes(units.data(), units.size()).c_str());
}
KK_BUILTIN(F_Sha1File) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    TaviText(result, Digest_SHA1OfFile(name).c_str());
}

// --- chained games ---------------------------------------------------------------------------------------

KK_BUILTIN(F_KkgPlayerRun) {
    BuiltinArgs<2> a(argc, args);
    TextArg game(a, 0);
    TextArg saveFolder(a, 1);
    std::string path;
    // A saved file wins over an included one of the same name. When neither exists the save path
    // is still built, so the runner is asked for that path and the missing file is not reported
    // here.
    if (LoadSave_SaveFileExists(game)) {
        LoadSave_SavePath(path, game);
    } else if (LoadSave_BundleFileExists(game)) {
        LoadSave_BundlePath(path, game);
    } else {
        LoadSave_SavePath(path, game);
    }
    // The next game saves into the folder the second argument names in
    // this game's save area (an empty name names that area itself); a name
    // the mapping refuses (one that leaves the save area) is not followed,
    // and the next game keeps its own save folder. The game started keeps
    // this game's save folder open to its writes.
    std::string nextSaveFolder;
    LoadSave_SavePath(nextSaveFolder, saveFolder.c_str());
    // Recorded before the game is requested, so this run's save folder is already known whenever
    // the request is acted on.
    LoadSave_SetLaunchingSaveFolder(GetSavePrePend());
    Runner_RequestChainedGame(path.c_str(), nextSaveFolder.c_str());
}
KK_BUILTIN(F_KkgPlayerRestarted) {
    TaviReal(result, Runner_IsRestartedGame() ? 1 : 0);
}
KK_BUILTIN(F_KkgPlayerLaunchArgs) {
    TaviText(result, g_CommandLine.launchArgs.c_str());
}

// One row of the registration table: the name scripts call, the function behind it and the
// argument count handed to Builtin_Register. Several names may share a function, and they may
// differ in count, as the two- and three-argument URL forms do. The registration loop walks the
// whole table, so adding a name takes no more than a new row.
struct TaviEntry {
    const char* name;
    BuiltinCallback callback;
    int32_t count;
};

// clang-format off
const TaviEntry kTaviBuiltins[] = {
    {"virtual_key_add", F_VirtualKeyAdd, 5},
    {"Tavi_AddVirtualKey", F_VirtualKeyAdd, 5},
    {"virtual_key_delete", F_VirtualKeyDelete, 1},
    {"Tavi_DeleteVirtualKey", F_VirtualKeyDelete, 1},
    {"virtual_key_show", F_VirtualKeyShow, 1},
    {"Tavi_ShowVirtualKey", F_VirtualKeyShow, 1},
    {"virtual_key_hide", F_VirtualKeyHide, 1},
    {"Tavi_HideVirtualKey", F_VirtualKeyHide, 1},
    {"device_mouse_check_button", F_DeviceMouseCheckButton, 2},
    {"device_mouse_check_button_pressed", F_DeviceMouseCheckButtonPressed, 2},
    {"device_mouse_check_button_released", F_DeviceMouseCheckButtonReleased, 2},
    {"Tavi_MouseCheckButton", F_DeviceMouseCheckButton, 2},
    {"Tavi_MouseCheckButtonPressed", F_DeviceMouseCheckButtonPressed, 2},
    {"Tavi_MouseCheckButtonReleased", F_DeviceMouseCheckButtonReleased, 2},
    {"device_mouse_x", F_DeviceMouseX, 1},
    {"device_mouse_y", F_DeviceMouseY, 1},
    {"Tavi_MouseX", F_DeviceMouseX, 1},
    {"Tavi_MouseY", F_DeviceMouseY, 1},
    {"device_mouse_raw_x", F_DeviceMouseRawX, 1},
    {"device_mouse_raw_y", F_DeviceMouseRawY, 1},
    {"Tavi_MouseXRaw", F_DeviceMouseRawX, 1},
    {"Tavi_MouseYRaw", F_DeviceMouseRawY, 1},
    {"device_mouse_x_to_gui", F_DeviceMouseXToGui, 1},
    {"device_mouse_y_to_gui", F_DeviceMouseYToGui, 1},
    {"device_get_tilt_x", F_DeviceGetTiltX, 0},
    {"device_get_tilt_y", F_DeviceGetTiltY, 0},
    {"device_get_tilt_z", F_DeviceGetTiltZ, 0},
    {"Tavi_GetTiltX", F_DeviceGetTiltX, 0},
    {"Tavi_GetTiltY", F_DeviceGetTiltY, 0},
    {"Tavi_GetTiltZ", F_DeviceGetTiltZ, 0},
    {"device_is_keypad_open", F_DeviceIsKeypadOpen, 0},
    {"Tavi_IsKeypadOpen", F_DeviceIsKeypadOpen, 0},
    {"display_set_gui_size", F_DisplaySetGuiSize, 2},
    {"display_set_gui_maximise", F_DisplaySetGuiMaximise, 2},
    {"display_set_gui_maximize", F_DisplaySetGuiMaximise, 2},
    {"display_get_gui_width", F_DisplayGetGuiWidth, 0},
    {"display_get_gui_height", F_DisplayGetGuiHeight, 0},
    {"display_get_dpi_x", F_DisplayGetDpiX, 0},
    {"display_get_dpi_y", F_DisplayGetDpiY, 0},
    {"application_surface_enable", F_ApplicationSurfaceEnable, 1},
    {"application_surface_is_enabled", F_ApplicationSurfaceIsEnabled, 0},
    {"application_surface_draw_enable", F_ApplicationSurfaceDrawEnable, 1},
    {"application_get_position", F_ApplicationGetPosition, 0},
    {"vsl_release_mode", F_VslReleaseMode, 1},
    {"window_has_focus", F_WindowHasFocus, 0},
    {"get_timer", F_GetTimer, 0},
    {"Tavi_GetTimer", F_GetTimer, 0},
    {"code_is_compiled", F_CodeIsCompiled, 0},
    {"os_get_language", F_OsGetLanguage, 0},
    {"os_get_region", F_OsGetRegion, 0},
    {"os_get_info", F_OsGetInfo, 0},
    {"os_get_config", F_OsGetConfig, 0},
    {"Tavi_GetConfig", F_OsGetConfig, 0},
    {"os_is_network_connected", F_OsIsNetworkConnected, 0},
    {"os_is_paused", F_OsIsPaused, 0},
    {"Tavi_OSPauseEvent", F_OsIsPaused, 0},
    {"os_request_permission", F_TaviZero, 1},
    {"os_check_permission", F_TaviZero, 1},
    {"os_powersave_enable", F_OsPowersaveEnable, 1},
    {"os_lock_orientation", F_OsLockOrientation, 1},
    {"url_open", F_UrlOpen, 1},
    {"Tavi_OpenURL", F_UrlOpen, 1},
    {"url_open_ext", F_UrlOpenExt, 2},
    {"Tavi_OpenURL_ext", F_UrlOpenExt, 2},
    {"url_open_full", F_UrlOpenExt, 3},
    {"Tavi_OpenURL_full", F_UrlOpenExt, 3},
    {"url_get_domain", F_UrlGetDomain, 1},
    {"base64_encode", F_Base64Encode, 1},
    {"base64_decode", F_Base64Decode, 1},
    {"md5_string_utf8", F_Md5StringUtf8, 1},
    {"md5_string_unicode", F_Md5StringUnicode, 1},
    {"md5_file", F_Md5File, 1},
    {"sha1_string_utf8", F_Sha1StringUtf8, 1},
    {"sha1_string_unicode", F_Sha1StringUnicode, 1},
    {"sha1_file", F_Sha1File, 1},
    {"kkg_player_run", F_KkgPlayerRun, 4},
    {"kkg_player_restarted", F_KkgPlayerRestarted, 0},
    {"kkg_player_launch_args", F_KkgPlayerLaunchArgs, 0},
    {"extension_stubfunc_real", F_TaviZero, 0},
    {"extension_stubfunc_string", F_TaviEmptyText, 0},
    {"Tavi_GetPlatform", F_TaviZero, 0},
    {"Tavi_GetDevice", F_TaviMinusOne, 0},
    {"Tavi_GetCPUDetails", F_TaviZero, 0},
};
// clang-format on

// --- constants and variables ----------------------------------------------------------------------

void TaviConstRun(double first, std::initializer_list<const char*> names) {
    // A name's place in the list is its value: counting starts at first and goes up by one. A name
    // put in the middle shifts those after it and changes what scripts compare against, so new
    // names belong at the end of a run.
    double value = first;
    for (const char* name : names)
        ConstantTable_Add(name, value++);
}

void TaviConstPairs(std::initializer_list<std::pair<const char*, double>> pairs) {
    // For names whose values are not consecutive or are shared, which a run cannot express;
    // os_win32 and os_windows, for instance, are both 0.
    for (const auto& p : pairs)
        ConstantTable_Add(p.first, p.second);
}

// The platform hook of the back end; it adds nothing on this system.
void Platform_AddConstants() {}

// Like the getters after it, this ignores the instance and the index, stores its answer through
// out and returns true.
bool GV_OsType(CInstance*, int32_t, ScriptValue* out) {
    // The game turns os_windows into its own platform number, and the
    // desktop paths it uses are those of that value.
    ScriptValue_SetReal(out, 0);
    return true;
}
bool GV_OsDevice(CInstance*, int32_t, ScriptValue* out) {
    ScriptValue_SetReal(out, OS_GetDevice());
    return true;
}
bool GV_OsVersion(CInstance*, int32_t, ScriptValue* out) {
    ScriptValue_SetReal(out, OS_GetVersion());
    return true;
}
bool GV_OsBrowser(CInstance*, int32_t, ScriptValue* out) {
    // Equal to the constant browser_not_a_browser, so a script that compares the two finds that it
    // is not in a browser.
    ScriptValue_SetReal(out, -1);
    return true;
}
bool GV_BrowserWidth(CInstance*, int32_t, ScriptValue* out) {
    // There is no browser here, so the window's own size stands in for it; it is asked for at each
    // read and follows a resize.
    ScriptValue_SetReal(out, Platform_GetWindowWidth());
    return true;
}
bool GV_BrowserHeight(CInstance*, int32_t, ScriptValue* out) {
    ScriptValue_SetReal(out, Platform_GetWindowHeight());
    return true;
}

// Gives the buttons 0 for a size that is not set, where the script getters would give the window's
// size. The -1 left by a maximise and a size of 0 look the same to the caller.
void TaviGuiSizeForButtons(int32_t* width, int32_t* height) {
    *width = g_PlatformGui.width > 0 ? g_PlatformGui.width : 0;
    *height = g_PlatformGui.height > 0 ? g_PlatformGui.height : 0;
}

// Turns the gesture code's whole-number positions into floats and uses the pointer's own mapping,
// so a touch and the mouse at one window position meet the same GUI position.
void TaviWindowToGuiForGestures(int32_t x, int32_t y, float* gx, float* gy) {
    IO_WindowToGUI(static_cast<float>(x), static_cast<float>(y), gx, gy);
}

} // namespace

// Returns the live settings and not a copy: a write through the reference is seen by the getters
// above at once. The reference stays good across Platform_Reset, but the values behind it go back
// to their defaults.
GUISettings& Platform_GUISettings() {
    return g_PlatformGui;
}

// In the GUI pass the bounds follow at once; the pointer's mapping waits
// for the next pass.
void Platform_SetGuiSize(int32_t width, int32_t height) {
    // Negative values are stored as they come, so passing -1 and -1 makes the size getters follow
    // the window again.
    g_PlatformGui.width = width;
    g_PlatformGui.height = height;
    // A fixed size ends an earlier maximise. The flag, the size and the placement are all in place
    // before the bounds are worked out from them.
    g_PlatformGui.maximise = false;
    TaviResetGuiPlacement();
    if (Room_InGUI()) GUI_ComputeBounds();
}

// count says how many entries of values may be read, in the order x scale, y scale, x offset, y
// offset. A count of 1 with the value 2 gives an x scale of 2, a y scale of 1 and unset offsets.
void Platform_SetGuiMaximise(int32_t count, const float* values) {
    g_PlatformGui.maximise = true;
    // Has to run before the given values are stored, since it would otherwise wipe them.
    TaviResetGuiPlacement();
    // Drops a size set earlier, so the getters answer with the window's size while the GUI is
    // maximised.
    g_PlatformGui.width = -1;
    g_PlatformGui.height = -1;
    if (count > 0) g_PlatformGui.xScale = values[0];
    if (count > 1) g_PlatformGui.yScale = values[1];
    if (count > 2) g_PlatformGui.xOffset = values[2];
    if (count > 3) g_PlatformGui.yOffset = values[3];
    if (Room_InGUI()) GUI_ComputeBounds();
}

AppSurfaceFlags& Platform_AppSurfaceFlags() {
    return g_PlatformSurface;
}

// Both gx and gy are written on each call, so neither may be null. With an x factor of 0.5, no
// share from y and a shift of -10, a window x of 100 gives 100 * 0.5 - 10 = 40.
void IO_WindowToGUI(float x, float y, float* gx, float* gy) {
    // Fetched anew for each point, so a matrix installed or changed between two calls is picked up
    // by the second.
    const float* m = TaviWindowToGuiMatrix();
    // Kept in single precision, each product and sum rounded as it goes.
    const float ax = m[0] * x;
    const float bx = m[4] * y;
    const float ay = m[1] * x;
    const float by = m[5] * y;
    *gx = (ax + bx) + m[12];
    *gy = (ay + by) + m[13];
}

// A device number outside the range gives 0, which a script cannot tell from a pointer at the
// window's left edge.
int32_t IO_DeviceMouseRawX(int32_t device) {
    return TaviValidDevice(device) ? IO_DeviceWindowX(device) : 0;
}

int32_t IO_DeviceMouseRawY(int32_t device) {
    return TaviValidDevice(device) ? IO_DeviceWindowY(device) : 0;
}

// Sets a flag and nothing more; the event takes effect at the next Platform_FrameStep. Several
// requests before that step merge into one.
void Platform_RequestPauseEvent() {
    g_Platform.pauseRequested = true;
}

// Keeps a pause visible from one step to the next. A request before step 1 sets paused in step 1,
// and step 2 clears it if no new request has come, so os_is_paused reads 1 between the two. A
// request before each step keeps it at 1 and logs the first message again each time.
void Platform_FrameStep() {
    AchievementCache_Step();
    // The request is tested before the paused flag, and the two are alternatives. As separate
    // tests, the step that sets paused would clear it again and no script would see the pause.
    if (g_Platform.pauseRequested) {
        g_ReleaseConsole->Output("Pause event has been registered for this frame\n");
        g_Platform.paused = true;
        g_Platform.pauseRequested = false;
    } else if (g_Platform.paused) {
        g_ReleaseConsole->Output("Pause event has been unregistered\n");
        g_Platform.paused = false;
    }
}

// Assigning into the globals keeps references handed out earlier valid. The achievement list is
// forgotten without being written, so the cache file stays as last saved.
void Platform_Reset() {
    g_Platform = PlatformState{};
    g_PlatformGui = GUISettings{};
    g_PlatformSurface = AppSurfaceFlags{};
    AchievementCache_Clear();
}

void Platform_RegisterBuiltins() {
    // Every run of the outer loop starts from the platform's first state.
    g_Platform = PlatformState{};
    g_PlatformGui = GUISettings{};
    g_PlatformSurface = AppSurfaceFlags{};
    // The order matters: creating makes the list empty, and loading reads the file when the list
    // is empty. The other way round, the entries just read would be thrown away.
    AchievementCache_Create();
    AchievementCache_Load();
    Achievements_Init();
    for (const TaviEntry& e : kTaviBuiltins)
        Builtin_Register(e.name, e.callback, e.count);
    Achievements_RegisterBuiltins();
    OtherPlatforms_RegisterOwn();
    OtherPlatforms_RegisterSharedStubs();

    // The window, the frame and the input areas reach this family through
    // their hooks; one another area installed first is left in place.
    Window_MappingHooks().requestPauseEvent = Platform_RequestPauseEvent;
    // This and the request hook above are the two ends of the pause path: the window sets the
    // request and the game step consumes it. Both are assigned without a test, so a new pass
    // replaces what was there; the three hooks below are filled only where they are still null.
    GameStep_Hooks().registerPauseEvent = Platform_FrameStep;
    // Taken by reference, so filling the member changes the table the input code itself reads. The
    // same holds for the async and gesture hooks.
    VirtualButtonHooks& buttons = IO_VirtualButtonHooks();
    if (buttons.guiSize == nullptr) buttons.guiSize = TaviGuiSizeForButtons;
    AsyncHooks& async = Async_Hooks();
    if (async.drain == nullptr) async.drain = Platform_RunScriptCallbacks;
    GestureHooks& gestures = Gesture_Hooks();
    if (gestures.windowToGui == nullptr) gestures.windowToGui = TaviWindowToGuiForGestures;
    // The object runtime's internal built-ins come last, after the family,
    // and its operations are connected for every game: its prototype
    // library is made by the header's reader only with the object model.
    JS_RegisterHooks();
    JS_InstallRuntimeHooks();
}

// These names call their getter when a script reads them, so the answers are not fixed at
// registration; the null in the last place means that a getter is the one callback supplied.
void Platform_RegisterVariables() {
    BuiltinVar_Register("os_type", GV_OsType, nullptr);
    BuiltinVar_Register("os_device", GV_OsDevice, nullptr);
    BuiltinVar_Register("os_version", GV_OsVersion, nullptr);
    BuiltinVar_Register("os_browser", GV_OsBrowser, nullptr);
    BuiltinVar_Register("browser_width", GV_BrowserWidth, nullptr);
    BuiltinVar_Register("browser_height", GV_BrowserHeight, nullptr);
}

void Platform_RegisterConstants() {
    Platform_AddConstants();
    // The runtime version decides two things in this function: whether os_psp exists, and whether
    // the keyboard names at the end are added.
    const bool v2 = g_GameHeader.version2Runtime;
    // The 0 shared by os_win32 and os_windows is the number the os_type getter answers, so a
    // script's test against either name succeeds here.
    TaviConstPairs({{"os_unknown", -1}, {"os_win32", 0}, {"os_windows", 0}, {"os_macosx", 1}});
    // With the newer runtime the value 2 stays vacant. The run below starts at 3 in both cases, so
    // the later platforms keep their numbers.
    if (!v2) ConstantTable_Add("os_psp", 2);
    // The values run from os_ios = 3 through os_linux = 6 to os_amazon = 19.
    TaviConstRun(3, {"os_ios", "os_android", "os_symbian", "os_linux", "os_winphone", "os_tizen", "os_win8native",
                     "os_wiiu", "os_3ds", "os_psvita", "os_bb10", "os_ps4", "os_xboxone", "os_ps3", "os_xbox360",
                     "os_uwp", "os_amazon"});
    // Each is 65536 plus the number of the plain platform: os_llvm_psp is 65536 + 2 and
    // os_llvm_ios is 65536 + 3. The order must therefore follow that of the plain names, and
    // os_llvm_psp stays even where os_psp is left out, or those after it would shift.
    TaviConstRun(65536, {"os_llvm_win32", "os_llvm_macosx", "os_llvm_psp", "os_llvm_ios", "os_llvm_android",
                         "os_llvm_symbian", "os_llvm_linux", "os_llvm_winphone"});
    ConstantTable_Add("device_ios_unknown", -1);
    TaviConstRun(0, {"device_ios_iphone", "device_ios_iphone_retina", "device_ios_ipad", "device_ios_ipad_retina",
                     "device_ios_iphone5"});
    // The two lie outside the run above; device_tablet has the same value as device_ios_ipad, so a
    // script cannot tell them apart by number.
    TaviConstPairs({{"device_emulator", 256}, {"device_tablet", 2}});
    ConstantTable_Add("browser_not_a_browser", -1);
    TaviConstRun(0, {"browser_unknown", "browser_ie", "browser_firefox", "browser_chrome", "browser_safari",
                     "browser_safari_mobile", "browser_opera", "browser_android_default", "browser_windows_store",
                     "browser_tizen", "browser_ie_mobile"});
    TaviConstRun(0, {"of_challenge_win", "of_challenge_lose", "of_challenge_tie"});
    TaviConstRun(0, {"leaderboard_type_number", "leaderboard_type_time_mins_secs"});
    TaviConstRun(1002, {"achievement_our_info", "achievement_friends_info", "achievement_leaderboard_info",
                        "achievement_achievement_info", "achievement_pic_loaded", "achievement_challenge_completed",
                        "achievement_challenge_completed_by_remote", "achievement_challenge_received",
                        "achievement_challenge_list_received", "achievement_challenge_launched"});
    // Added by itself because the run above ends at 1011, and 1012 to 1014 are not given out here.
    ConstantTable_Add("achievement_stat_event", 1015);
    TaviConstRun(0, {"achievement_filter_all_players", "achievement_filter_friends_only",
                     "achievement_filter_favorites_only", "achievement_filter_friends_alt"});
    TaviConstRun(0, {"achievement_type_achievement_challenge", "achievement_type_achievement_score"});
    ConstantTable_Add("asset_unknown", -1);
    TaviConstRun(0, {"asset_object", "asset_sprite", "asset_sound", "asset_room", "asset_background", "asset_path",
                     "asset_script", "asset_font", "asset_timeline"});
    // Starts at 1 and not at 0, so ds_type_map is 1 and ds_type_priority is 6.
    TaviConstRun(1, {"ds_type_map", "ds_type_list", "ds_type_stack", "ds_type_queue", "ds_type_grid",
                     "ds_type_priority"});
    // What follows exists for the newer runtime alone. A constant that both kinds of game need has
    // to be added above this return.
    if (!v2) return;
    TaviConstRun(0, {"kbv_type_default", "kbv_type_ascii", "kbv_type_url", "kbv_type_email", "kbv_type_numbers",
                     "kbv_type_phone", "kbv_type_phone_name"});
    TaviConstRun(0, {"kbv_returnkey_default", "kbv_returnkey_go", "kbv_returnkey_google", "kbv_returnkey_join",
                     "kbv_returnkey_next", "kbv_returnkey_route", "kbv_returnkey_search", "kbv_returnkey_send",
                     "kbv_returnkey_yahoo", "kbv_returnkey_done", "kbv_returnkey_continue",
                     "kbv_returnkey_emergency"});
    TaviConstRun(0, {"kbv_autocapitalize_none", "kbv_autocapitalize_words", "kbv_autocapitalize_sentences",
                     "kbv_autocapitalize_characters"});
}
