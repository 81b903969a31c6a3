// The prototype library end to end: an in-memory game with the object model
// on whose Create handler, shaped as compiled code is, calls the runtime:
// it builds arrays and a struct through the literal hooks, calls their
// methods through their properties and prints the results with "$PRINT".
// The printed lines are kept as a baseline beside this file.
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

namespace {

using namespace valuetest;

// Stands in for the debug console and gathers everything written to it in one string, the runner's
// own output included.
class PrintedLines final : public tagIConsole {
public:
    // The attribute counts the hidden this pointer as 1, so the format is argument 2 and the
    // values start at 3.
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
        char buffer[1024];
        va_list list;
        va_start(list, format);
        // Output longer than 1023 characters in one call is cut off here and does not overflow the
        // buffer.
        std::vsnprintf(buffer, sizeof buffer, format, list);
        va_end(list);
        text += buffer;
    }
    std::string text;
};

// What compiled code does for a built-in call: by index, with pointers.
ScriptValue CallBuiltin(const char* name, std::vector<ScriptValue> args) {
    // The pointers refer to the elements of args, which is this function's own copy and is not
    // resized while they are in use.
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
    // A plain value such as a number has no properties of its own, so it is wrapped in an object
    // first; an object is used as it is. The same object then serves as this for the call.
    if (self.Kind() != VALUE_OBJECT) F_JS_ToObject(&self, &value);
    ScriptValue method;
    JS_GetProperty(self.obj, &method, name);
    ScriptValue result;
    ScriptValue_CallMethod(self.obj, &result, &method, static_cast<int>(args.size()), args.data());
    return result;
}

ScriptValue ObjectOf(KKObjectBase* object) {
    ScriptValue v;
    ScriptValue_SetObject(&v, object);
    return v;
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

void Descending(ScriptValue* result, KKObjectBase*, KKObjectBase*, int, ScriptValue* args) {
    // A negative result puts the first argument ahead: for 10 and 2 it is 2 - 10 = -8, so 10 comes
    // first.
    ScriptValue_SetReal(result, args[1].real - args[0].real);
}
void Square(ScriptValue* result, KKObjectBase*, KKObjectBase*, int, ScriptValue* args) {
    ScriptValue_SetReal(result, args[0].real * args[0].real);
}
void Describe(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    // The first word shows which this the function was called with, which is how the bind call in
    // the handler is checked.
    std::string text = JS_ClassIs(self, "Object") ? "struct" : "other";
    for (int i = 0; i < argc; ++i) {
        ScriptValue t;
        F_JS_ToString(&t, &args[i]);
        text += std::string(" ") + ScriptValue_GetText(&t);
    }
    ScriptValue_SetString(result, text.c_str());
}

void CreateHandler(CInstance*, CInstance*) {
    // The array is 3, 10, 2, so push answers the new length, 4. Sorting without a function
    // compares as text and gives 10, 2, 3, 7; with Descending it is 10, 7, 3, 2. Sorting changes
    // the array itself, so map works on that last order.
    ScriptValue list = CallBuiltin("@@NewArray@@", {Real(3), Real(10), Real(2)});
    Print("push", CallMethod(list, "push", {Real(7)}));
    Print("sorted", CallMethod(list, "sort", {}));
    Print("by comparison", CallMethod(list, "sort", {ObjectOf(JS_NewNativeFunction(Descending, 2))}));
    const ScriptValue squares = CallMethod(list, "map", {ObjectOf(JS_NewNativeFunction(Square, 1))});
    Print("squares", CallMethod(squares, "join", {Str(" | ")}));
    Print("length", Property(squares, "length"));

    ScriptValue hero = CallBuiltin("@@NewObject@@", {Str("hp"), Real(12), Str("speed"), Real(2.5)});
    const ScriptValue global = CallBuiltin("@@GlobalScope@@", {});
    const ScriptValue object = Property(global, "Object");
    const ScriptValue keys = CallMethod(object, "keys", {hero});
    // The keys are sorted before joining so that the printed line does not depend on the order in
    // which the struct lists them.
    Print("keys", CallMethod(CallMethod(keys, "sort", {}), "join", {}));
    const ScriptValue describe = ObjectOf(JS_NewNativeFunction(Describe, 0));
    const ScriptValue bound = CallMethod(describe, "bind", {hero, Str("bound")});
    // A bound function keeps its this, so the 1 passed to call is ignored. Describe sees hero and
    // the arguments "bound" and "late", and returns "struct bound late".
    Print("bound", CallMethod(bound, "call", {Real(1), Str("late")}));
    Print("fixed", CallMethod(Property(hero, "speed"), "toFixed", {Real(2)}));
    Print("exponential", CallMethod(Real(1234.5), "toExponential", {Real(1)}));
    Print("max", CallMethod(Property(global, "Math"), "max", {Real(4), Real(9), Real(1)}));
    Print("hp", Property(hero, "hp"));
}

TEST(JsGameLibrary, CreateHandlerCallsTheLibraryThroughProperties) {
    GameHarness game;
    JS_RegisterHooks();
    JS_InitPrototypes();
    g_GameHeader.objectModel = true;
    PrintedLines console;
    tagIConsole* saved = g_DebugConsole;
    // The console is a local of this test, so the saved pointer has to be put back before the
    // function ends.
    g_DebugConsole = &console;
    const int32_t o = game.Object("oLibrary");
    game.On(o, 0, 0, CreateHandler);
    const int32_t room = game.Room("rLibrary");
    game.Place(room, o, 0, 0);
    game.Start();
    game.Frame();
    g_DebugConsole = saved;
    g_GameHeader.objectModel = false;
    // The handler's lines, without what the runner itself wrote.
    std::string lines;
    for (size_t at = 0; at < console.text.size();) {
        const size_t end = console.text.find('\n', at);
        // The line keeps its newline; a last line without one runs to the end of the text.
        const std::string line = console.text.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
        // Print marks its lines with "> ". Lines that start with it are kept, without the mark.
        if (line.rfind("> ", 0) == 0) lines += line.substr(2);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    // The prototypes are shared state, so they are reset and later tests do not find objects made
    // for this game.
    JS_Protos() = JS_Prototypes{};
    EXPECT_NE(lines.find("push 4\n"), std::string::npos) << lines;
    // The folder comes from this source file's path, with its final slash kept, so the baseline is
    // found whatever the working directory is, as long as that path is absolute.
    const std::string folder = std::string(__FILE__).substr(0, std::string(__FILE__).rfind('/') + 1);
    ExpectBaselineFile(folder + "JS_GameLibrary.baseline.txt", lines, "label, printed value");
}

} // namespace
