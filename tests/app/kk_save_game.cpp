// A game of its own code table that saves one slot as the game saves one:
// the first room's creation code writes "game0.sav" whole through the text
// file built-ins (2,000 lines, each naming the copy that wrote it, taken
// from KK_SAVE_MARK), prints whether the close reported the file written,
// and ends the game; with the mark "-" it ends without saving. Two copies
// of it started at once write one slot from two programs. Its data file is
// written by ProgramRuns.sh (case "twowriters").
//
// Must stay true: the table's names agree with the data file's code list
// position by position.
#include "engine/Code/Code_Game.h"
#include "app/WinMain.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" void vsl_RoomCC_rFirst_0_Create(CInstance* self, CInstance* other);

namespace {

BuiltinCell fn_open_write{"file_text_open_write", -1};
BuiltinCell fn_write_string{"file_text_write_string", -1};
BuiltinCell fn_writeln{"file_text_writeln", -1};
BuiltinCell fn_close{"file_text_close", -1};
BuiltinCell fn_game_end{"game_end", -1};

VarCell* g_saveVariables[] = {nullptr};
BuiltinCell* g_saveBuiltins[] = {&fn_open_write, &fn_write_string, &fn_writeln, &fn_close, &fn_game_end, nullptr};
const CompiledFunction kSaveCodeTable[] = {
    {"vsl_RoomCC_rFirst_0_Create", reinterpret_cast<void*>(&vsl_RoomCC_rFirst_0_Create)},
};
CallStackRecord* g_saveCallStackHead = nullptr;

constexpr int kLines = 2000;

} // namespace

void vsl_RoomCC_rFirst_0_Create(CInstance* self, CInstance* other) {
    using namespace vsl;
    CFrame frame("vsl_RoomCC_rFirst_0_Create");
    const char* given = std::getenv("KK_SAVE_MARK");
    const std::string mark = given != nullptr ? given : "?";
    if (mark == "-") {
        Call(self, other, fn_game_end);
        return;
    }
    const ScriptValue file = Call(self, other, fn_open_write, Text("game0.sav"));
    for (int i = 0; i < kLines; ++i) {
        const std::string line = mark + " " + std::to_string(i);
        Call(self, other, fn_write_string, file, Text(line.c_str()));
        Call(self, other, fn_writeln, file);
    }
    const ScriptValue written = Call(self, other, fn_close, file);
    std::printf("%s %s\n", written.real != 0 ? "saved" : "not saved", mark.c_str());
    std::fflush(stdout);
    Call(self, other, fn_game_end);
}

int main(int argc, char** argv) {
    static const CompiledCodeTables tables{.variables = g_saveVariables,
                                           .builtins = g_saveBuiltins,
                                           .functions = kSaveCodeTable,
                                           .functionCount = 1,
                                           .userVariableCount = 0,
                                           .callStackHead = &g_saveCallStackHead};
    CompiledCode_Install(&tables);
    return Runner_Main(argc, argv);
}
