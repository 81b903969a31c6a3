// Test program: the runner with a code table of these events: a Create that
// shows a message box and then prints a line on the debug console, so a test
// can answer the box through the X server and see the game go on; a Step that
// stops the game with a fatal error, whose dialog stays up until answered; a
// Create that asks to break on errors and then raises a runtime error, so a
// test can see a native debugger stop the program before the error dialog;
// an object that asks a question without waiting for it, says when 30 frames
// have run while it is up, prints its answer's event and then ends the game
// once it reads a typed "g" (a character of the game's own text input); and
// one that shows two message boxes without waiting and prints their two
// events.
//
// Must stay true: the table's names and object names agree with the data
// file the test builds (tests/platform/DialogProgram.sh).
#include "engine/Code/Code_Game.h"
#include "app/WinMain.h"
#include "engine/Async/Async_Queue.h"
#include "engine/IO/IO_Main.h"

#include <cstdio>
#include <string>

extern "C" void vsl_Object_oAsk_Create_0(CInstance* self, CInstance* other);
extern "C" void vsl_Object_oFail_Step_0(CInstance* self, CInstance* other);
extern "C" void vsl_Object_oBreak_Create_0(CInstance* self, CInstance* other);
extern "C" void vsl_Object_oQuestion_Create_0(CInstance* self, CInstance* other);
extern "C" void vsl_Object_oQuestion_Step_0(CInstance* self, CInstance* other);
extern "C" void vsl_Object_oQuestion_Other_63(CInstance* self, CInstance* other);
extern "C" void vsl_Object_oMessages_Create_0(CInstance* self, CInstance* other);
extern "C" void vsl_Object_oMessages_Other_63(CInstance* self, CInstance* other);

namespace {

BuiltinCell g_showMessage{"show_message", -1};
BuiltinCell g_showDebugMessage{"show_debug_message", -1};
BuiltinCell g_showError{"show_error", -1};
BuiltinCell g_debugEvent{"debug_event", -1};
BuiltinCell g_arrayEquals{"array_equals", -1};
BuiltinCell g_showQuestionAsync{"show_question_async", -1};
BuiltinCell g_showMessageAsync{"show_message_async", -1};
BuiltinCell g_dsMapExists{"ds_map_exists", -1};
BuiltinCell g_dsMapFindValue{"ds_map_find_value", -1};
BuiltinCell g_gameEnd{"game_end", -1};

VarCell* g_variables[] = {nullptr};
BuiltinCell* g_builtins[] = {&g_showMessage, &g_showDebugMessage, &g_showError, &g_debugEvent, &g_arrayEquals,
                             &g_showQuestionAsync, &g_showMessageAsync, &g_dsMapExists, &g_dsMapFindValue,
                             &g_gameEnd, nullptr};
const CompiledFunction kCodeTable[] = {
    {"vsl_Object_oAsk_Create_0", reinterpret_cast<void*>(&vsl_Object_oAsk_Create_0)},
    {"vsl_Object_oFail_Step_0", reinterpret_cast<void*>(&vsl_Object_oFail_Step_0)},
    {"vsl_Object_oBreak_Create_0", reinterpret_cast<void*>(&vsl_Object_oBreak_Create_0)},
    {"vsl_Object_oQuestion_Create_0", reinterpret_cast<void*>(&vsl_Object_oQuestion_Create_0)},
    {"vsl_Object_oQuestion_Step_0", reinterpret_cast<void*>(&vsl_Object_oQuestion_Step_0)},
    {"vsl_Object_oQuestion_Other_63", reinterpret_cast<void*>(&vsl_Object_oQuestion_Other_63)},
    {"vsl_Object_oMessages_Create_0", reinterpret_cast<void*>(&vsl_Object_oMessages_Create_0)},
    {"vsl_Object_oMessages_Other_63", reinterpret_cast<void*>(&vsl_Object_oMessages_Other_63)},
};
constexpr int kFunctionCount = static_cast<int>(sizeof(kCodeTable) / sizeof(kCodeTable[0]));
const char* const kObjectNames[] = {"oAsk", "oFail", "oBreak", "oQuestion", "oMessages"};
CallStackRecord* g_callStackHead = nullptr;

// The fixture's own counts (a test program's, not game state).
int g_framesWithQuestionUp = 0;
bool g_questionAnswered = false;
int g_messageEvents = 0;

std::string Shown(const ScriptValue& v) {
    if (v.Kind() == VALUE_STRING) return std::string("\"") + v.str->text + "\"";
    char number[32];
    std::snprintf(number, sizeof number, "%g", ScriptValue_ToReal(&v));
    return number;
}

void Say(CInstance* self, CInstance* other, const std::string& line) {
    vsl::Call(self, other, g_showDebugMessage, vsl::Text(line.c_str()));
}

// "dialog event id=1 status=1 result="1" value=1": the keys of async_load
// that it holds, in this order.
std::string DialogEvent(CInstance* self, CInstance* other) {
    using namespace vsl;
    const ScriptValue map = Real(Async_CurrentLoad());
    std::string line = "dialog event";
    for (const char* key : {"id", "status", "result", "value", "username", "password"}) {
        if (!Truthy(Call(self, other, g_dsMapExists, map, Text(key)))) continue;
        line += std::string(" ") + key + "=" + Shown(Call(self, other, g_dsMapFindValue, map, Text(key)));
    }
    return line;
}

} // namespace

void vsl_Object_oAsk_Create_0(CInstance* self, CInstance* other) {
    using namespace vsl;
    CFrame frame("vsl_Object_oAsk_Create_0");
    frame.Line(0);
    Call(self, other, g_showMessage, Text("Hello from the game"));
    frame.Line(1);
    Call(self, other, g_showDebugMessage, Text("the message box was answered"));
}

void vsl_Object_oFail_Step_0(CInstance* self, CInstance* other) {
    using namespace vsl;
    CFrame frame("vsl_Object_oFail_Step_0");
    frame.Line(0);
    Call(self, other, g_showError, Text("the game cannot go on"), Real(1));
}

void vsl_Object_oBreak_Create_0(CInstance* self, CInstance* other) {
    using namespace vsl;
    CFrame frame("vsl_Object_oBreak_Create_0");
    frame.Line(0);
    Call(self, other, g_debugEvent, Text("BreakOnError"));
    frame.Line(1);
    // One argument where two are needed: a runtime error.
    Call(self, other, g_arrayEquals, Real(1));
}

void vsl_Object_oQuestion_Create_0(CInstance* self, CInstance* other) {
    using namespace vsl;
    CFrame frame("vsl_Object_oQuestion_Create_0");
    frame.Line(0);
    const ScriptValue id = Call(self, other, g_showQuestionAsync, Text("Go on with the game?"));
    Say(self, other, "asked question " + Shown(id));
}

void vsl_Object_oQuestion_Step_0(CInstance* self, CInstance* other) {
    vsl::CFrame frame("vsl_Object_oQuestion_Step_0");
    frame.Line(0);
    if (!g_questionAnswered && ++g_framesWithQuestionUp == 30)
        Say(self, other, "30 frames ran with the question up");
    if (g_questionAnswered && IO_GetLastChar() == 'g') {
        Say(self, other, "the game read a typed g");
        vsl::Call(self, other, g_gameEnd);
    }
}

void vsl_Object_oQuestion_Other_63(CInstance* self, CInstance* other) {
    using namespace vsl;
    CFrame frame("vsl_Object_oQuestion_Other_63");
    frame.Line(0);
    g_questionAnswered = true;
    Say(self, other, DialogEvent(self, other));
}

void vsl_Object_oMessages_Create_0(CInstance* self, CInstance* other) {
    using namespace vsl;
    CFrame frame("vsl_Object_oMessages_Create_0");
    frame.Line(0);
    const ScriptValue first = Call(self, other, g_showMessageAsync, Text("The first message"));
    const ScriptValue second = Call(self, other, g_showMessageAsync, Text("The second message"));
    Say(self, other, "asked messages " + Shown(first) + " " + Shown(second));
}

void vsl_Object_oMessages_Other_63(CInstance* self, CInstance* other) {
    using namespace vsl;
    CFrame frame("vsl_Object_oMessages_Other_63");
    frame.Line(0);
    Say(self, other, DialogEvent(self, other));
    if (++g_messageEvents == 2) Call(self, other, g_gameEnd);
}

int main(int argc, char** argv) {
    static const CompiledCodeTables tables{.variables = g_variables,
                                           .builtins = g_builtins,
                                           .functions = kCodeTable,
                                           .functionCount = kFunctionCount,
                                           .userVariableCount = 0,
                                           .callStackHead = &g_callStackHead};
    CompiledCode_Install(&tables);
    CompiledCode_SetObjectNames(kObjectNames, 5);
    return Runner_Main(argc, argv);
}
