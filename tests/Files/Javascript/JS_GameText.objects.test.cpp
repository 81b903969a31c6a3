// Texts, patterns, JSON and dates end to end: an in-memory game with the
// object model on whose Create handler, shaped as compiled code is, splits
// and joins a text, replaces with a global RegExp, round-trips a struct
// through JSON.stringify and JSON.parse and formats a date, printing each
// result with "$PRINT". The printed lines are kept as a baseline beside
// this file.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Function.h"
#include "Files/IO/GameData_Header.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Javascript/JS_Runtime.h"
#include "support/BaselineFile.h"
#include "support/ConversionTestSupport.h"
#include "support/GameHarness.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace {

using namespace valuetest;

class PrintedLines final : public tagIConsole {
public:
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
        char buffer[1024];
        va_list list;
        va_start(list, format);
        std::vsnprintf(buffer, sizeof buffer, format, list);
        va_end(list);
        text += buffer;
    }
    std::string text;
};

// What compiled code does for a built-in call: by index, with pointers.
ScriptValue CallBuiltin(const char* name, std::vector<ScriptValue> args) {
    std::vector<ScriptValue*> pointers;
    for (ScriptValue& a : args)
        pointers.push_back(&a);
    ScriptValue result;
    Builtin_CallByIndex(nullptr, nullptr, result, static_cast<int>(args.size()), Builtin_FindByName(name),
                        pointers.data());
    return result;
}

// value.name(args...): the method found through the value's properties.
ScriptValue CallMethod(const ScriptValue& value, const char* name, std::vector<ScriptValue> args) {
    ScriptValue self = value;
    if (self.Kind() != VALUE_OBJECT) F_JS_ToObject(&self, &value);
    ScriptValue method;
    JS_GetProperty(self.obj, &method, name);
    ScriptValue result;
    ScriptValue_CallMethod(self.obj, &result, &method, static_cast<int>(args.size()), args.data());
    return result;
}

ScriptValue Property(const ScriptValue& value, const char* name) {
    ScriptValue v;
    JS_GetProperty(value.obj, &v, name);
    return v;
}

void Print(const std::string& label, const ScriptValue& value) {
    ScriptValue text;
    F_JS_ToString(&text, &value);
    CallBuiltin("$PRINT", {Str(("> " + label + " " + ScriptValue_GetText(&text) + "\n").c_str())});
}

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

    const ScriptValue hero = CallBuiltin("@@NewObject@@", {Str("hp"), Real(12), Str("name"), Str("Ria")});
    const ScriptValue json = Global("JSON");
    const ScriptValue text = CallMethod(json, "stringify", {hero});
    Print("stringify", text);
    const ScriptValue back = CallMethod(json, "parse", {text});
    Print("parsed name", Property(back, "name"));
    Print("parsed hp", Property(back, "hp"));
    Print("again", CallMethod(json, "stringify", {back}));

    const ScriptValue date = Global("Date");
    const ScriptValue leapDay = CallMethod(date, "UTC", {Real(2000), Real(1), Real(29)});
    Print("UTC", leapDay);
    Print("iso", CallMethod(CallBuiltin("@@new@@", {date, leapDay}), "toISOString", {}));
}

TEST(JsGameText, CreateHandlerWorksWithTextsPatternsJsonAndDates) {
    GameHarness game;
    JS_RegisterHooks();
    JS_InitPrototypes();
    g_GameHeader.objectModel = true;
    PrintedLines console;
    tagIConsole* saved = g_DebugConsole;
    g_DebugConsole = &console;
    const int32_t o = game.Object("oTexts");
    game.On(o, 0, 0, CreateHandler);
    const int32_t room = game.Room("rTexts");
    game.Place(room, o, 0, 0);
    game.Start();
    game.Frame();
    g_DebugConsole = saved;
    g_GameHeader.objectModel = false;
    // The handler's lines, without what the runner itself wrote.
    std::string lines;
    for (size_t at = 0; at < console.text.size();) {
        const size_t end = console.text.find('\n', at);
        const std::string line = console.text.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
        if (line.rfind("> ", 0) == 0) lines += line.substr(2);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    JS_Protos() = JS_Prototypes{};
    EXPECT_NE(lines.find("iso 2000-02-29T00:00:00.000Z\n"), std::string::npos) << lines;
    // Found from the source tree's place, not __FILE__: a cached build
    // compiles with paths relative to the build folder.
    const std::string folder = std::string(kkgame::DefaultAssetFolder()) + "/../../tests/Files/Javascript/";
    ExpectBaselineFile(folder + "JS_GameText.baseline.txt", lines, "label, printed value");
}

} // namespace
