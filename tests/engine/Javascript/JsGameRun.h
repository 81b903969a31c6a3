// End-to-end runs of the object runtime through the game harness: an
// in-memory game with the object model on whose one instance's Create
// handler, shaped as compiled code is, calls the runtime and prints its
// results with "$PRINT" as "> label value" lines. RunCreateHandler gives
// back those lines without the prefix, and without what the runner itself
// wrote; the tests keep them as baselines beside their files.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Function.h"
#include "engine/IO/GameData_Header.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_Runtime.h"
#include "support/ConversionTestSupport.h"
#include "support/CaptureConsole.h"
#include "support/GameHarness.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace jsgame {

using namespace valuetest;

// What compiled code does for a built-in call: by index, with pointers.
inline ScriptValue CallBuiltin(const char* name, std::vector<ScriptValue> args) {
    std::vector<ScriptValue*> pointers;
    for (ScriptValue& a : args)
        pointers.push_back(&a);
    ScriptValue result;
    Builtin_CallByIndex(nullptr, nullptr, result, static_cast<int>(args.size()), Builtin_FindByName(name),
                        pointers.data());
    return result;
}

// value.name(args...): the method found through the value's properties.
inline ScriptValue CallMethod(const ScriptValue& value, const char* name, std::vector<ScriptValue> args) {
    ScriptValue self = value;
    if (self.Kind() != VALUE_OBJECT) F_JS_ToObject(&self, &value);
    ScriptValue method;
    JS_GetProperty(self.obj, &method, name);
    ScriptValue result;
    ScriptValue_CallMethod(self.obj, &result, &method, static_cast<int>(args.size()), args.data());
    return result;
}

inline ScriptValue Property(const ScriptValue& value, const char* name) {
    ScriptValue v;
    JS_GetProperty(value.obj, &v, name);
    return v;
}

inline void Print(const std::string& label, const ScriptValue& value) {
    ScriptValue text;
    F_JS_ToString(&text, &value);
    CallBuiltin("$PRINT", {Str(("> " + label + " " + ScriptValue_GetText(&text) + "\n").c_str())});
}

// One frame of a game whose one instance runs the handler in its Create.
inline std::string RunCreateHandler(const char* object, const char* room, void (*handler)(CInstance*, CInstance*)) {
    GameHarness game;
    JS_RegisterHooks();
    JS_InitPrototypes();
    g_GameHeader.objectModel = true;
    kktest::CaptureConsole console;
    tagIConsole* saved = g_DebugConsole;
    g_DebugConsole = &console;
    const int32_t o = game.Object(object);
    game.On(o, 0, 0, handler);
    const int32_t r = game.Room(room);
    game.Place(r, o, 0, 0);
    game.Start();
    game.Frame();
    g_DebugConsole = saved;
    g_GameHeader.objectModel = false;
    std::string lines;
    for (size_t at = 0; at < console.text.size();) {
        const size_t end = console.text.find('\n', at);
        const std::string line = console.text.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
        if (line.rfind("> ", 0) == 0) lines += line.substr(2);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    JS_Protos() = JS_Prototypes{};
    return lines;
}

// The baseline beside the tests, found from the source tree's place, not
// __FILE__: a cached build compiles with paths relative to the build folder.
inline std::string BaselinePath(const char* file) {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/engine/Javascript/" + file;
}

} // namespace jsgame
