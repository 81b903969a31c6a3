// A game of its own code table that goes round the runner's outer loop:
// started with "-exit" naming itself, it starts again when it ends, and the
// second time it ends for good (two passes of the loop, each a whole start
// and shutdown). The first room's creation code reports the built-in
// table's size and the result of a built-in called through its cell, then
// ends the game. Its data file is written by ProgramRuns.sh (case
// "restart").
//
// Must stay true: the table's names agree with the data file's code list
// position by position.
#include "engine/Code/Code_Game.h"
#include "app/WinMain.h"

#include <cstdio>

extern "C" void vsl_RoomCC_rFirst_0_Create(CInstance* self, CInstance* other);

namespace {

BuiltinCell fn_string_length{"string_length", -1};
BuiltinCell f_game_end{"game_end", -1};

VarCell* g_restartVariables[] = {nullptr};
BuiltinCell* g_restartBuiltins[] = {&fn_string_length, &f_game_end, nullptr};
const CompiledFunction kRestartCodeTable[] = {
    {"vsl_RoomCC_rFirst_0_Create", reinterpret_cast<void*>(&vsl_RoomCC_rFirst_0_Create)},
};
CallStackRecord* g_restartCallStackHead = nullptr;
// Which pass of the outer loop this is: the program's own count, kept
// across passes as only the process keeps anything.
int g_pass = 0;

} // namespace

void vsl_RoomCC_rFirst_0_Create(CInstance* self, CInstance* other) {
    using namespace vsl;
    CFrame frame("vsl_RoomCC_rFirst_0_Create");
    ++g_pass;
    const ScriptValue length = Call(self, other, fn_string_length, Text("four"));
    std::printf("pass %d: %d built-ins, string_length(\"four\") = %g\n", g_pass, Builtin_Count(),
                length.real);
    std::fflush(stdout);
    Call(self, other, f_game_end);
}

int main(int argc, char** argv) {
    static const CompiledCodeTables tables{.variables = g_restartVariables,
                                           .builtins = g_restartBuiltins,
                                           .functions = kRestartCodeTable,
                                           .functionCount = 1,
                                           .userVariableCount = 0,
                                           .callStackHead = &g_restartCallStackHead};
    CompiledCode_Install(&tables);
    return Runner_Main(argc, argv);
}
