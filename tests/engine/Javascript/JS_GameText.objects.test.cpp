// Texts, patterns, JSON and dates end to end: an in-memory game with the
// object model on whose Create handler, shaped as compiled code is, splits
// and joins a text, replaces with a global RegExp, round-trips a struct
// through JSON.stringify and JSON.parse and formats a date, printing each
// result with "$PRINT". The printed lines are kept as a baseline beside
// this file.
#include <string>

#include "JsGameRun.h"
#include "support/BaselineFile.h"

namespace {

using namespace jsgame;

ScriptValue Global(const char* name) {
    const ScriptValue global = CallBuiltin("@@GlobalScope@@", {});
    return Property(global, name);
}

void CreateHandler(CInstance*, CInstance*) {
    const ScriptValue words = CallMethod(Str("ember,ash,,cinder"), "split", {Str(",")});
    Print("split", Property(words, "length"));
    Print("joined", CallMethod(words, "join", {Str(" + ")}));
    const ScriptValue vowels = CallBuiltin("@@new@@", {Global("RegExp"), Str("[aeiou]"), Str("g")});
    Print("replaced", CallMethod(Str("the quick brown fox"), "replace", {vowels, Str("<$&>")}));
    Print("lastIndex", Property(vowels, "lastIndex"));
    Print("upper", CallMethod(CallMethod(Str("  Stone Gate "), "trim", {}), "toUpperCase", {}));
    Print("slice", CallMethod(Str("w\xC3\xA4ter\xF0\x9F\x98\x80"), "slice", {Real(1), Real(-2)}));

    // One member: members are written in the order of the struct's name
    // table, which depends on the ids names were given before this test.
    const ScriptValue hero = CallBuiltin("@@NewObject@@", {Str("name"), Str("Ria")});
    const ScriptValue json = Global("JSON");
    const ScriptValue text = CallMethod(json, "stringify", {hero});
    Print("stringify", text);
    const ScriptValue back = CallMethod(json, "parse", {text});
    Print("parsed name", Property(back, "name"));
    Print("again", CallMethod(json, "stringify", {back}));

    const ScriptValue date = Global("Date");
    const ScriptValue leapDay = CallMethod(date, "UTC", {Real(2000), Real(1), Real(29)});
    Print("UTC", leapDay);
    Print("iso", CallMethod(CallBuiltin("@@new@@", {date, leapDay}), "toISOString", {}));
}

TEST(JsGameText, CreateHandlerWorksWithTextsPatternsJsonAndDates) {
    const std::string lines = RunCreateHandler("oTexts", "rTexts", CreateHandler);
    EXPECT_NE(lines.find("iso 2000-02-29T00:00:00.000Z\n"), std::string::npos) << lines;
    ExpectBaselineFile(BaselinePath("JS_GameText.baseline.txt"), lines, "label, printed value");
}

} // namespace
