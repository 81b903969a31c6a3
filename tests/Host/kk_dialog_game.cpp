// Test program: the runner with a code table of one Create event that shows
// a message box and then prints a line on the debug console, so a test can
// answer the box through the X server and see the game go on.
//
// Must stay true: the table's names and object names agree with the data
// file the test builds (tests/Host/DialogProgram.sh).
#include "Files/Code/Code_Game.h"
#include "Win32/WinMain.h"

extern "C" void vsl_Object_oAsk_Create_0(CInstance* self, CInstance* other);

namespace {

BuiltinCell g_showMessage{"show_message", -1};
BuiltinCell g_showDebugMessage{"show_debug_message", -1};

VarCell* g_variables[] = {nullptr};
BuiltinCell* g_builtins[] = {&g_showMessage, &g_showDebugMessage, nullptr};
const CompiledFunction kCodeTable[] = {
    {"vsl_Object_oAsk_Create_0", reinterpret_cast<void*>(&vsl_Object_oAsk_Create_0)},
};
const char* const kObjectNames[] = {"oAsk"};
CallStackRecord* g_callStackHead = nullptr;

} // namespace

void vsl_Object_oAsk_Create_0(CInstance* self, CInstance* other) {
    using namespace vsl;
    CFrame frame("vsl_Object_oAsk_Create_0");
    frame.Line(0);
    Call(self, other, g_showMessage, Text("Hello from the game"));
    frame.Line(1);
    Call(self, other, g_showDebugMessage, Text("the message box was answered"));
}

int main(int argc, char** argv) {
    static const CompiledCodeTables tables{.variables = g_variables,
                                           .builtins = g_builtins,
                                           .functions = kCodeTable,
                                           .functionCount = 1,
                                           .userVariableCount = 0,
                                           .callStackHead = &g_callStackHead};
    CompiledCode_Install(&tables);
    CompiledCode_SetObjectNames(kObjectNames, 1);
    return Runner_Main(argc, argv);
}
