// The other systems' built-ins: fixed results, their console lines and
// argument checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BuiltinTestSupport.h"
#include "support/ConversionTestSupport.h"
#include "tests/engine/Function/PlatformTestSupport.h"

using builtintest::CallCatching;
using builtintest::CallReal;
using valuetest::Real;
using valuetest::Str;

namespace {

using OtherPlatforms = platformtest::PlatformPlaces;

// One row of the table below, filled by position, so a new field has to go at the end or every row
// shifts.
struct ConsoleCase {
    const char* name;
    std::vector<ScriptValue> args;
    int resultKind; // VALUE_UNDEFINED or VALUE_REAL
    // Compared only when resultKind is VALUE_REAL; in VALUE_UNDEFINED rows the 0 is a filler.
    double result;
    // The whole console text the call leaves, newline included; "" demands that the call prints
    // nothing.
    const char* line;
    // The error text, "" for none. It is checked independently of line: winphone_tile_cycle_images
    // with ten names expects both a console line and an error.
    const char* error;
};

} // namespace

TEST_F(OtherPlatforms, FixedResultsConsoleLinesAndArgumentChecks) {
    const char* phone = "Windows Phone functionality not supported on this platform\n";
    // Several rows sit on the edge of a check. For ads_disable, slot 4 passes while 5 and -1 raise
    // the error; ads_move is refused for the 7 in its third argument. winphone_tile_title given a
    // number instead of text prints its usage line yet still returns 0 without an error.
    const ConsoleCase cases[] = {
        {"switch_save_data_mount", {Str("save")}, VALUE_REAL, -1, "", ""},
        {"switch_controller_vibrate_hd", {}, VALUE_REAL, -1, "", ""},
        {"switch_controller_get_default joycon_assignment", {}, VALUE_REAL, -1, "", ""},
        {"win8_share_url", {Str("u"), Str("t"), Str("d")}, VALUE_REAL, 0, "Windows8 functionality not supported\n",
         ""},
        {"uwp_appbar_enable", {Real(1)}, VALUE_REAL, 0, "Windows UWP functionality not supported\n", ""},
        {"winphone_tile_title", {Real(3)}, VALUE_REAL, 0, "incorrect arguments to winphone_tile_title( title )\n", ""},
        {"winphone_tile_back_image", {}, VALUE_REAL, 0,
         "incorrect arguments to winphone_tile_back_image( filename )\n", ""},
        {"winphone_tile_back_content", {Str("c")}, VALUE_REAL, 0, phone, ""},
        {"winphone_tile_count", {Real(1)}, VALUE_UNDEFINED, 0, phone, ""},
        {"winphone_tile_wide_content", {Str("a"), Real(1)}, VALUE_REAL, 0, phone, ""},
        {"winphone_tile_cycle_images", {Str("a"), Real(2), Str("c")}, VALUE_REAL, 0, phone, ""},
        {"winphone_tile_cycle_images",
         {Str("1"), Str("2"), Str("3"), Str("4"), Str("5"), Str("6"), Str("7"), Str("8"), Str("9"), Str("10")},
         VALUE_REAL, 0,
         "incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up to filename9 )\n",
         "Illegal argument count"},
        {"ads_disable", {Real(5)}, VALUE_UNDEFINED, 0, "", "Illegal advertising slot number"},
        {"ads_disable", {Real(-1)}, VALUE_UNDEFINED, 0, "", "Illegal advertising slot number"},
        {"ads_disable", {Real(4)}, VALUE_UNDEFINED, 0, "", ""},
        {"Tavi_DisableAds", {}, VALUE_UNDEFINED, 0, "", ""},
        {"ads_move", {Real(0), Real(0), Real(7)}, VALUE_UNDEFINED, 0, "", "Illegal advertising slot number"},
        {"ads_get_display_width", {Real(2)}, VALUE_REAL, 0, "", ""},
        {"push_get_application_badge_number", {}, VALUE_REAL, -1, "", ""},
        {"push_local_notification", {Real(0), Real(0), Str("t"), Str("m")}, VALUE_REAL, 0,
         "Push notification functionality not supported on this platform\n", ""},
        {"analytics_event_ext", {Str("level"), Str("score"), Real(12)}, VALUE_UNDEFINED, 0, "", ""},
        {"analytics_event_ext", {Str("level"), Str("unpaired")}, VALUE_UNDEFINED, 0, "", ""},
        {"Tavi_GetSessionKey", {}, VALUE_REAL, 0, "", ""},
    };
    for (const ConsoleCase& c : cases) {
        // Made anew for each row and before the call, so the text compared further down belongs to
        // this row alone.
        kktest::ReleaseConsoleCapture lines;
        const auto outcome = CallCatching(c.name, c.args);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch; the name
        // appended to each check tells which built-in failed.
        EXPECT_EQ(static_cast<int>(outcome.result.Kind()), c.resultKind) << c.name;
        if (c.resultKind == VALUE_REAL) {
            EXPECT_EQ(outcome.result.real, c.result) << c.name;
        }
        EXPECT_EQ(lines.text, c.line) << c.name;
        EXPECT_EQ(outcome.error, c.error) << c.name;
    }
}

// The push family's registrar announces itself in a line of the runner's
// console.
TEST_F(OtherPlatforms, ThePushRegistrarsLineIsOnTheRunnersConsole) {
    // The capture has to exist before the registrar runs, because the line is printed during that
    // call.
    kktest::ReleaseConsoleCapture lines;
    Push_RegisterBuiltins();
    EXPECT_EQ(lines.text, "InitPushFunctions...\n");
}

// After the event name "level" comes one pair in the wrong order, the number 1 and then the text
// "score". The table above covers the neighbouring case: a lone "unpaired" with no partner raises
// no error.
TEST_F(OtherPlatforms, AnalyticsPairsMustBeTextThenNumber) {
    // The malformed pair is shown as a report of its own (no event header).
    ScriptValue args[3] = {Str("level"), Real(1), Str("score")};
    // The call takes pointers to its arguments, so args must outlive it; the count of 3 passed
    // below must match this array.
    ScriptValue* pointers[3] = {&args[0], &args[1], &args[2]};
    ScriptValue result;
    const std::string report = valuetest::ErrorReportOf([&] {
        Builtin_CallByIndex(nullptr, nullptr, result, 3, Builtin_FindByName("analytics_event_ext"), pointers);
    });
    // A substring search, so other text around the message in the report does not matter.
    EXPECT_NE(report.find("malformed analytics parameter must be string, number pair"), std::string::npos)
        << report;
}
