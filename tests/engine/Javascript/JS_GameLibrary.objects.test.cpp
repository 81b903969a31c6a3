// The prototype library end to end: an in-memory game with the object model
// on whose Create handler, shaped as compiled code is, calls the runtime:
// it builds arrays and a struct through the literal hooks, calls their
// methods through their properties and prints the results with "$PRINT".
// The printed lines are kept as a baseline beside this file.
#include <string>

#include "JsGameRun.h"
#include "support/BaselineFile.h"

namespace {

using namespace jsgame;

ScriptValue ObjectOf(KKObjectBase* object) {
    ScriptValue v;
    ScriptValue_SetObject(&v, object);
    return v;
}

void Descending(ScriptValue* result, KKObjectBase*, KKObjectBase*, int, ScriptValue* args) {
    ScriptValue_SetReal(result, args[1].real - args[0].real);
}
void Square(ScriptValue* result, KKObjectBase*, KKObjectBase*, int, ScriptValue* args) {
    ScriptValue_SetReal(result, args[0].real * args[0].real);
}
void Describe(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    std::string text = JS_ClassIs(self, "Object") ? "struct" : "other";
    for (int i = 0; i < argc; ++i) {
        ScriptValue t;
        F_JS_ToString(&t, &args[i]);
        text += std::string(" ") + ScriptValue_GetText(&t);
    }
    ScriptValue_SetString(result, text.c_str());
}

void CreateHandler(CInstance*, CInstance*) {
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
    Print("keys", CallMethod(CallMethod(keys, "sort", {}), "join", {}));
    const ScriptValue describe = ObjectOf(JS_NewNativeFunction(Describe, 0));
    const ScriptValue bound = CallMethod(describe, "bind", {hero, Str("bound")});
    // A bound function is a bare function object (no "call" to find on it):
    // called as it is, it runs with its bound self, whatever self it is given.
    ScriptValue late = Str("late"), boundResult;
    ScriptValue_CallMethod(JS_GlobalObject(), &boundResult, &bound, 1, &late);
    Print("bound", boundResult);
    Print("fixed", CallMethod(Property(hero, "speed"), "toFixed", {Real(2)}));
    Print("exponential", CallMethod(Real(1234.5), "toExponential", {Real(1)}));
    Print("max", CallMethod(Property(global, "Math"), "max", {Real(4), Real(9), Real(1)}));
    Print("hp", Property(hero, "hp"));
}

TEST(JsGameLibrary, CreateHandlerCallsTheLibraryThroughProperties) {
    const std::string lines = RunCreateHandler("oLibrary", "rLibrary", CreateHandler);
    EXPECT_NE(lines.find("push 4\n"), std::string::npos) << lines;
    ExpectBaselineFile(BaselinePath("JS_GameLibrary.baseline.txt"), lines, "label, printed value");
}

} // namespace
