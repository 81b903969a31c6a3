// The platform family's own built-ins: its registration, constants and
// variables, virtual keys and pointer devices, the GUI size, the pause
// event, base64 and the digests, and url_open's refusals and file form.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Code/Code_Constant.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Game.h"
#include "engine/Function/Tavi_Functions.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/IO/GameData_Header.h"
#include "engine/IO/IO_VirtualButtons.h"
#include "engine/IO/IO_Window.h"
#include "engine/Runner/RunnerProcess.h"
#include "engine/Support/Digest.h"
#include "engine/Support/LoadSave.h"
#include "engine/Variable/Variable_Table.h"
#include "platform/Window.h"
#include "support/BuiltinTestSupport.h"
#include "support/ConversionTestSupport.h"
#include "tests/engine/Function/PlatformTestSupport.h"

using builtintest::CallCatching;
using builtintest::CallReal;
using builtintest::CallText;
using valuetest::Real;
using valuetest::Str;

namespace {

using PlatformBuiltins = platformtest::PlatformPlaces;
using PlatformRegistration = filestest::FilePlaces;

// Fetches the registered routine so that two names can be compared by address without calling
// either. The outputs that aren't wanted are passed as null.
BuiltinCallback CallbackOf(const char* name) {
    BuiltinCallback callback = nullptr;
    Builtin_GetEntry(Builtin_FindByName(name), nullptr, &callback, nullptr);
    return callback;
}

} // namespace

// The family lists 499 names. One of them, 64 bytes long, is more than the
// registry stores (at most 63 bytes), so it is refused and 498 are entered.
TEST_F(PlatformRegistration, TheFamilysNamesThenTheObjectRuntimesHooks) {
    // Entered after whatever the table already holds, as start-up enters
    // it after the families before it.
    const int32_t start = Builtin_Count();
    {
        // Keeps the debug console output of the registration out of the test's own, and ends with
        // this block.
        kktest::DebugConsoleCapture quiet;
        Platform_RegisterBuiltins();
    }
    constexpr int32_t kEntered = 498;
    // A set keeps a repeated name once, so its size equals kEntered only if no name was entered
    // twice.
    std::set<std::string> names;
    for (int32_t i = start; i < start + kEntered; ++i)
        names.insert(Builtin_Entry(i)->name);
    EXPECT_EQ(names.size(), static_cast<size_t>(kEntered));
    EXPECT_STREQ(Builtin_Entry(start)->name, "virtual_key_add");
    // The 175 names with routines of their own come first, then the ones
    // sharing the stub.
    EXPECT_STREQ(Builtin_Entry(start + 175)->name, "ps4_share_screenshot_enable");
    // The last entry stands at start + 497. With the first entry and the one at start + 175 it
    // pins the order as well as the number of names.
    EXPECT_STREQ(Builtin_Entry(start + kEntered - 1)->name, "switch_error_set_language_code");
    // This is the 64-byte name. It must be missing altogether, not entered in a shortened form.
    EXPECT_EQ(Builtin_FindByName("switch_irsensor_moment_config_set_preprocess_intensity_threshold"), -1);
    // Whatever follows the family in the table must not reuse one of its names, since a lookup by
    // name could then find the wrong entry.
    for (int32_t i = start + kEntered; i < Builtin_Count(); ++i)
        EXPECT_EQ(names.count(Builtin_Entry(i)->name), 0u) << Builtin_Entry(i)->name;
    // Each pair must share one routine, so a change to one name's behaviour reaches the other as
    // well.
    const std::pair<const char*, const char*> aliases[] = {
        {"virtual_key_add", "Tavi_AddVirtualKey"},
        {"device_mouse_raw_x", "Tavi_MouseXRaw"},
        {"display_set_gui_maximise", "display_set_gui_maximize"},
        {"os_is_paused", "Tavi_OSPauseEvent"},
        {"url_open_ext", "Tavi_OpenURL_ext"},
        {"url_open_ext", "url_open_full"},
        {"achievement_post", "achievement_increment"},
        {"achievement_map_leaderboard", "Tavi_OF_AddLeaderboard"},
        {"winphone_tile_background_color", "winphone_tile_background_colour"},
        {"ads_disable", "Tavi_DisableAds"},
        {"shop_leave_rating", "Tavi_LeaveRating"},
        {"xboxone_get_user", "switch_save_data_mount"},
    };
    for (const auto& a : aliases)
        EXPECT_EQ(CallbackOf(a.first), CallbackOf(a.second)) << a.first << " / " << a.second;
    EXPECT_NE(CallbackOf("url_open"), CallbackOf("url_open_ext"));
    // Starts at 0 so that the -1 below can only have come from the table entry.
    int32_t count = 0;
    Builtin_GetEntry(Builtin_FindByName("winphone_tile_cycle_images"), nullptr, nullptr, &count);
    EXPECT_EQ(count, -1);
}

TEST(PlatformConstants, NumberedAsListedWithTheRuntimeFlagDecidingTheOldAndNewNames) {
    // The header is global to the test program, so the flag is kept here and put back at the end.
    const bool saved = g_GameHeader.version2Runtime;
    g_GameHeader.version2Runtime = false;
    ConstantTable_Clear(); // what earlier tests registered, new names included
    Platform_RegisterConstants();
    // The numbers are only distinct within a group of names: 2 is both os_psp and device_tablet,
    // and 1 is both ds_type_map and leaderboard_type_time_mins_secs. Games hold these values, so
    // an inserted or reordered name that shifts them shows up here.
    const std::pair<const char*, double> cases[] = {
        {"os_unknown", -1},
        {"os_windows", 0},
        {"os_psp", 2},
        {"os_linux", 6},
        {"os_amazon", 19},
        {"os_llvm_win32", 65536},
        {"os_llvm_winphone", 65543},
        {"device_ios_iphone5", 4},
        {"device_emulator", 256},
        {"device_tablet", 2},
        {"browser_ie_mobile", 10},
        {"leaderboard_type_time_mins_secs", 1},
        {"achievement_our_info", 1002},
        {"achievement_challenge_launched", 1011},
        {"achievement_stat_event", 1015},
        {"achievement_filter_friends_alt", 3},
        {"asset_unknown", -1},
        {"asset_timeline", 8},
        {"ds_type_map", 1},
        {"ds_type_priority", 6},
    };
    for (const auto& c : cases) {
        const ScriptValue* v = ConstantTable_Find(c.first);
        ASSERT_NE(v, nullptr) << c.first;
        EXPECT_EQ(v->real, c.second) << c.first;
    }
    // With the flag off the keyboard names must be absent, not merely hold another value.
    EXPECT_EQ(ConstantTable_Find("kbv_returnkey_emergency"), nullptr);
    g_GameHeader.version2Runtime = true;
    // The table isn't cleared in between: registering again with the flag on has to add the newer
    // names to what is already there.
    Platform_RegisterConstants();
    ASSERT_NE(ConstantTable_Find("kbv_returnkey_emergency"), nullptr);
    EXPECT_EQ(ConstantTable_Find("kbv_returnkey_emergency")->real, 11);
    EXPECT_EQ(ConstantTable_Find("kbv_autocapitalize_characters")->real, 3);
    g_GameHeader.version2Runtime = saved;
}

TEST(PlatformVariables, OsTypeIsWindowsAndNoneCanBeSet) {
    BuiltinVar_Clear(); // the table keeps its count until cleared
    BuiltinVar_Init();
    const std::pair<const char*, double> cases[] = {{"os_type", 0}, {"os_device", -1}, {"os_browser", -1}};
    for (const auto& c : cases) {
        const int32_t id = BuiltinVar_Find(c.first);
        ASSERT_GE(id, 0) << c.first;
        const BuiltinVariable& v = g_BuiltinVars[id];
        // A null setter is what marks a variable as read-only in the table.
        EXPECT_EQ(v.setter, nullptr) << c.first;
        ScriptValue out;
        // The getter is called directly, with no instance and index 0, because these values don't
        // depend on an object.
        EXPECT_TRUE(v.getter(nullptr, 0, &out));
        EXPECT_EQ(out.Kind(), VALUE_REAL) << c.first;
        EXPECT_EQ(out.real, c.second) << c.first;
    }
    ScriptValue version;
    g_BuiltinVars[BuiltinVar_Find("os_version")].getter(nullptr, 0, &version);
    // 65536 is 1 shifted left by 16 bits, so a major version held above the low 16 bits passes
    // this bound.
    EXPECT_GT(version.real, 65536.0) << "a kernel of version 1 or later";
}

TEST_F(PlatformBuiltins, VirtualKeysFromHandleOneUntilFullAndHandleZeroRefused) {
    IO_CreateVirtualButtons();
    // The first free record is number 0 and its handle is 1: a handle is the record's index plus
    // one.
    EXPECT_EQ(CallReal("virtual_key_add", {Real(10), Real(20), Real(30), Real(40), Real(65)}), 1);
    const VirtualButton* first = IO_VirtualButtonRecord(0);
    EXPECT_EQ(first->flags, VBUTTON_IN_USE);
    // The record keeps edges, not a size: 10 + 30 = 40 for the right and 20 + 40 = 60 for the
    // bottom.
    EXPECT_EQ(first->right, 40);
    EXPECT_EQ(first->bottom, 60);
    // Starts at 1 because the key above already took a record, so this fills the table exactly.
    for (int i = 1; i < IO_VIRTUAL_BUTTON_COUNT; ++i)
        CallReal("virtual_key_add", {Real(0), Real(0), Real(1), Real(1), Real(66)});
    EXPECT_EQ(CallReal("virtual_key_add", {Real(0), Real(0), Real(1), Real(1), Real(67)}), -1);
    // With no record free the arguments are not looked at.
    const auto full = CallCatching("virtual_key_add", {Str("x"), Str("y"), Real(1), Real(1), Real(67)});
    EXPECT_EQ(full.error, "");
    EXPECT_EQ(full.result.real, -1);

    for (const char* name : {"virtual_key_show", "virtual_key_delete"}) {
        // Handle 0 would lead to record -1, in front of the table, so it has to be refused before
        // the record is touched.
        const auto refused = CallCatching(name, {Real(0)});
        EXPECT_EQ(refused.error, "Illegal virtual key handle") << name;
    }
    EXPECT_EQ(CallCatching("virtual_key_hide", {Real(129)}).error, "Illegal virtual key handle");
    // This is the lowest 32-bit integer. Taking one from it to get an index would overflow, so the
    // range has to be checked on the handle itself.
    EXPECT_EQ(CallCatching("virtual_key_hide", {Real(-2147483648.0)}).error, "Illegal virtual key handle");
    // None of the refused calls may have changed a record. With each one in use and not shown, a
    // stray show or delete would be visible here.
    for (int i = 0; i < IO_VIRTUAL_BUTTON_COUNT; ++i)
        EXPECT_EQ(IO_VirtualButtonRecord(i)->flags, VBUTTON_IN_USE) << i;
    // Showing adds one flag and hiding removes only that one, so the key stays in use. Deleting
    // clears the flags altogether, which frees the record.
    builtintest::Call("virtual_key_show", {Real(1)});
    EXPECT_EQ(first->flags, VBUTTON_IN_USE | VBUTTON_SHOWN);
    builtintest::Call("virtual_key_hide", {Real(1)});
    EXPECT_EQ(first->flags, VBUTTON_IN_USE);
    builtintest::Call("virtual_key_delete", {Real(1)});
    EXPECT_EQ(first->flags, 0);
    IO_FreeVirtualButtons();
}

TEST_F(PlatformBuiltins, PointerDevicesOutsideZeroToNine) {
    // Tries the nearest number on either side of the valid range, 10 above and -1 below.
    for (double device : {10.0, -1.0}) {
        EXPECT_EQ(CallReal("device_mouse_raw_x", {Real(device)}), 0) << device;
        EXPECT_EQ(CallReal("device_mouse_raw_y", {Real(device)}), 0) << device;
    }
    // Here a device out of range leaves the result undefined, while the raw forms answer 0. The
    // call for device 0 below shows that a valid device gives a number.
    EXPECT_EQ(builtintest::Call("device_mouse_x_to_gui", {Real(10)}).Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(builtintest::Call("device_mouse_y_to_gui", {Real(0)}).Kind(), VALUE_REAL);
    EXPECT_EQ(CallReal("device_mouse_check_button", {Real(10), Real(1)}), 0);
}

// Arguments are read first to last: when none holds a number, the error
// names the first.
TEST_F(PlatformBuiltins, PointerAndVirtualKeyArgumentsAreReadFirstToLast) {
    // The number beside each name is its full argument count, so that the calls get past the count
    // check and reach the reading of the arguments.
    const std::pair<const char*, int> names[] = {{"device_mouse_check_button", 2},
                                                 {"device_mouse_check_button_pressed", 2},
                                                 {"device_mouse_check_button_released", 2},
                                                 {"virtual_key_add", 5}};
    // virtual_key_add looks for a free record before it reads its arguments. Without records to
    // find, it would never reach the error expected here.
    IO_CreateVirtualButtons();
    for (const auto& [name, count] : names) {
        // Every argument is a text, so whichever one is read first is the one the error names.
        const std::vector<ScriptValue> args(static_cast<size_t>(count), Str("x"));
        const std::string error = CallCatching(name, args).error;
        // The blank after the 1 keeps a number such as 10 from matching.
        EXPECT_NE(error.find(std::string(name) + " argument 1 "), std::string::npos) << error;
    }
    IO_FreeVirtualButtons();
}

// The window's size for the GUI and the browser variables is the one the
// display keeps, not the client area's of the moment: a window resized
// since the display last changed still reads at the display's size.
TEST_F(PlatformBuiltins, TheWindowSizeIsTheOneTheDisplayKeeps) {
    ASSERT_TRUE(Window_Create(200, 100, "", true));
    // If the two widths happened to be equal, the checks below would pass whichever one was read,
    // so the test stops here instead.
    ASSERT_NE(Display_GetWindowWidth(), Window_GetClientWidth());
    // Puts the GUI size back to following the window, so that the getters report the window's size
    // and not one set earlier.
    builtintest::Call("display_set_gui_maximise", {});
    EXPECT_EQ(CallReal("display_get_gui_width", {}), Display_GetWindowWidth());
    EXPECT_EQ(CallReal("display_get_gui_height", {}), Display_GetWindowHeight());
    if (BuiltinVar_Find("browser_width") < 0) {
        // Init alone would add to the count the table already has, so it is cleared first.
        BuiltinVar_Clear();
        BuiltinVar_Init();
    }
    for (const char* name : {"browser_width", "browser_height"}) {
        const int32_t id = BuiltinVar_Find(name);
        ASSERT_GE(id, 0) << name;
        ScriptValue out;
        g_BuiltinVars[id].getter(nullptr, 0, &out);
        // The text "browser_" fills places 0 to 7, so place 8 holds the w of width or the h of
        // height.
        EXPECT_EQ(out.real, name[8] == 'w' ? Display_GetWindowWidth() : Display_GetWindowHeight()) << name;
    }
    Window_Destroy();
}

TEST_F(PlatformBuiltins, GuiSizeFollowsTheWindowAfterMaximiseAndIsKeptWhenSet) {
    builtintest::Call("display_set_gui_maximise", {});
    EXPECT_EQ(CallReal("display_get_gui_width", {}), Display_GetWindowWidth());
    EXPECT_EQ(CallReal("display_get_gui_height", {}), Display_GetWindowHeight());
    EXPECT_TRUE(Platform_GUISettings().maximise);
    // Setting a size also ends the maximised state: from here on the getters answer 640 and 360
    // whatever the window does.
    EXPECT_EQ(CallReal("display_set_gui_size", {Real(640), Real(360)}), 0);
    EXPECT_EQ(CallReal("display_get_gui_width", {}), 640);
    EXPECT_EQ(CallReal("display_get_gui_height", {}), 360);
    EXPECT_FALSE(Platform_GUISettings().maximise);

    // Only the horizontal scale is given. The vertical one falls back to 1, the offset to its
    // unset mark, and the width of 640 set above is dropped for -1.
    builtintest::Call("display_set_gui_maximize", {Real(2)});
    const GUISettings& gui = Platform_GUISettings();
    EXPECT_EQ(gui.xScale, 2.0f);
    EXPECT_EQ(gui.yScale, 1.0f);
    EXPECT_EQ(gui.xOffset, kGuiOffsetUnset);
    EXPECT_EQ(gui.width, -1);
}

TEST_F(PlatformBuiltins, PausedForTheOneFrameAfterAnotherProgramTookTheActivation) {
    // Stays open for the whole test, so the final comparison also shows that no step printed
    // anything extra.
    kktest::ReleaseConsoleCapture lines;
    // Losing the activation to a window of another program (no window of
    // ours named in the message).
    Window_MessageProc(nullptr, WM_ACTIVATE, WA_INACTIVE, 0);
    // The message only leaves a note of the pause. Scripts see it after the next frame step, so
    // the answer can't change in the middle of a frame.
    EXPECT_EQ(CallReal("os_is_paused", {}), 0) << "not before the frame step";
    Platform_FrameStep();
    EXPECT_EQ(CallReal("os_is_paused", {}), 1);
    // The second step takes the pause back, without waiting for the activation to return.
    Platform_FrameStep();
    EXPECT_EQ(CallReal("os_is_paused", {}), 0);
    // A step with no pause pending or ending prints nothing, so the text below still has just two
    // lines.
    Platform_FrameStep();
    EXPECT_EQ(lines.text,
              "Pause event has been registered for this frame\nPause event has been unregistered\n");
}

// The runner's pause request is the platform layer's one pause event.
TEST_F(PlatformBuiltins, APauseRequestIsThePauseEventOfTheNextFrame) {
    kktest::ReleaseConsoleCapture lines;
    // Takes the same way as the lost activation: noted now, seen after one frame step and gone
    // after the next, with the same two console lines.
    Pause_Request();
    EXPECT_EQ(CallReal("os_is_paused", {}), 0) << "not before the frame step";
    Platform_FrameStep();
    EXPECT_EQ(CallReal("os_is_paused", {}), 1);
    // Ends the pause, which is what prints the second of the expected lines.
    Platform_FrameStep();
    EXPECT_EQ(lines.text,
              "Pause event has been registered for this frame\nPause event has been unregistered\n");
}

TEST_F(PlatformBuiltins, Base64AndTheDigestForms) {
    EXPECT_EQ(CallText("base64_encode", {Str("hello")}), "aGVsbG8=");
    EXPECT_EQ(CallText("base64_decode", {Str("aGVsbG8=")}), "hello");
    // "ab", a zero byte, "cd": the text ends at the zero byte.
    EXPECT_EQ(CallText("base64_decode", {Str("YWIAY2Q=")}), "ab");

    EXPECT_EQ(CallText("md5_string_utf8", {Str("abc")}), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(CallText("sha1_string_utf8", {Str("abc")}), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // The unicode form digests two bytes for each character, low byte first, with no ending zero:
    // 6 bytes for "abc".
    const char abcUnits[] = {'a', 0, 'b', 0, 'c', 0};
    EXPECT_EQ(CallText("md5_string_unicode", {Str("abc")}), Digest_MD5OfBytes(abcUnits, sizeof abcUnits));
    // U+1F600 as its low 16 bits, then its high 16 bits.
    const char smileUnits[] = {'\x00', '\xF6', '\x01', '\x00'};
    EXPECT_EQ(CallText("md5_string_unicode", {Str("\xF0\x9F\x98\x80")}),
              Digest_MD5OfBytes(smileUnits, sizeof smileUnits));
    EXPECT_EQ(CallText("sha1_string_unicode", {Str("\xF0\x9F\x98\x80")}),
              Digest_SHA1OfBytes(smileUnits, sizeof smileUnits));

    // A file that isn't found gives an empty text, not the digest of empty input.
    EXPECT_EQ(CallText("md5_file", {Str("nowhere.bin")}), "");
    EXPECT_EQ(CallText("sha1_file", {Str("nowhere.bin")}), "");
    filestest::WriteAll(Save("saved.txt"), "abc");
    // The file holds the same three bytes as the text digested above, so the digest must be the
    // same one.
    EXPECT_EQ(CallText("md5_file", {Str("saved.txt")}), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(PlatformBuiltins, UrlOpenRefusesWithoutLaunching) {
    struct Case {
        const char* name;
        std::vector<ScriptValue> args;
        const char* error;
    };
    // The drive letter in "C:" has the form of a protocol but is answered as a missing one. The
    // file protocol is refused in any mix of capitals, with one slash or three, and by
    // url_open_ext as well as url_open. Wrong types and counts get the usual argument errors.
    const Case cases[] = {
        {"url_open", {Str("C:\\nothing\\here.html")},
         "Protocol missing from URL. Should start with http, https, mailto etc or reference a saved or included "
         "file."},
        {"url_open", {Str("no-such-page.html")},
         "Protocol missing from URL. Should start with http, https, mailto etc or reference a saved or included "
         "file."},
        {"url_open", {Str("file:///etc/passwd")}, "file URI protocol not support."},
        {"url_open", {Str("FILE:/etc/passwd")}, "file URI protocol not support."},
        {"url_open_ext", {Str("FiLe:/etc/passwd"), Str("_blank")}, "file URI protocol not support."},
        {"url_open", {Real(3)}, "Illegal argument type"},
        {"url_open", {Str("http://a"), Str("b")}, "Illegal argument count"},
    };
    for (const Case& c : cases) {
        const auto outcome = CallCatching(c.name, c.args);
        EXPECT_EQ(outcome.error, c.error) << c.name;
        // A refused call still answers a real number, so a script that goes on after the error
        // reads 0 and not an undefined value.
        EXPECT_EQ(outcome.result.Kind(), VALUE_REAL);
        EXPECT_EQ(outcome.result.real, 0) << c.name;
    }
}

// A game started with kkg_player_run saves into the folder it was given in
// the save folder of the game that started it, and may still write there.
TEST_F(PlatformBuiltins, AChainedGameMayWriteIntoItsLaunchingGamesSaveFolder) {
    // A full path inside this test's save folder, standing for a file of the launching game.
    const std::string parentSlot = Save("slot.sav");
    // A copy of the whole runner state, since kkg_player_run and the restart change the global
    // one.
    const RunnerProcessState before = g_Runner;
    kktest::DebugConsoleCapture quiet;
    builtintest::Call("kkg_player_run", {Str("next.win"), Str("child"), Real(0), Real(0)});
    Runner_PrepareRestart(); // as the frame's end makes it
    std::string path;
    LoadSave_SavePath(path, parentSlot.c_str());
    // The full path into the launching game's folder comes back unchanged, not moved below the
    // child folder.
    EXPECT_EQ(path, parentSlot);
    LoadSave_SavePath(path, "own.sav");
    // A bare name goes into the folder named in the call: "own.sav" becomes "child/own.sav" in the
    // launching game's save folder.
    EXPECT_EQ(path, Save("child/own.sav"));
    // The save prefix and the launching folder are reset by calls of their own besides the runner
    // state. If one were left set, later tests would resolve their save paths in the wrong place.
    g_Runner = before;
    Runner_ResetSavePrePend();
    LoadSave_SetLaunchingSaveFolder("");
}

// An empty folder name names the launching game's save folder itself: the
// game started saves beside it.
TEST_F(PlatformBuiltins, AnEmptyFolderNameSharesTheLaunchingGamesSaveFolder) {
    const RunnerProcessState before = g_Runner;
    kktest::ReleaseConsoleCapture lines;
    builtintest::Call("kkg_player_run", {Str("next.win"), Str(""), Real(0), Real(0)});
    // The exact text shows that an empty folder name brings no warning or other output with it.
    EXPECT_EQ(lines.text, "Launching game from kkg_player_run..\n");
    Runner_PrepareRestart();
    std::string path;
    LoadSave_SavePath(path, "own.sav");
    // No folder is put in between: the name resolves just as it would for the launching game, so
    // both games share files of the same name.
    EXPECT_EQ(path, Save("own.sav"));
    g_Runner = before;
    Runner_ResetSavePrePend();
    LoadSave_SetLaunchingSaveFolder("");
}
