// The operators as bytecode and as compiled code, side by side: each row of
// the table is one small program, written once as the script compiler
// emits it (game variables as Variable items, constants typed) and once on
// the game-code layer. Both run through the game harness on the same
// instances: the bytecode as a code entry of the data file, the compiled
// function in the harness's code table for the same entry. They must print
// the same texts, leave the same variables and raise the same errors.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Game.h"
#include "engine/Code/Code_Print.h"
#include "engine/Code/VM_Buffer.h"
#include "engine/Code/VM_Exec.h"
#include "engine/Function/Function_Math.h"
#include "engine/IO/GameData_Code.h"
#include "engine/IO/GameData_Header.h"
#include "engine/IO/GameData_Image.h"
#include "engine/IO/LoadGame.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/Script/Script_Class.h"
#include "engine/Script/Script_Main.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/Runner/RunnerProcess.h"
#include "support/ChunkWalk.h"
#include "support/ConversionTestSupport.h"
#include "support/GameHarness.h"
#include "tools/fixture/Assembler.h"

namespace {

using namespace vsl;

constexpr int32_t kCells = 6;
// The id written into the bytecode is kFirstCell + k, so this value and the ids in kCell must stay
// in step: cell 2 is 100003 on both paths.
constexpr int32_t kFirstCell = 100001;
// The compiled functions reach a variable through kCell[k] and the bytecode through V(k). RunRow
// reads the cells back in this order, so the variables of both outcomes line up by position.
const VarCell kCell[kCells] = {{"v0", 100001}, {"v1", 100002}, {"v2", 100003},
                               {"v3", 100004}, {"v4", 100005}, {"v5", 100006}};
// The peers' own counter, set by the with-blocks.
const VarCell kVisits{"visits", 100007};

// What the row's print built-in was handed, one line a call.
std::vector<std::string>* g_printed = nullptr;
// The call cells of the row's built-ins, filled for each run.
BuiltinCell g_print{"print", -1};
BuiltinCell g_string{"string", -1};
// The rows write this call as "#epsilon", not by the cell's name; RunRow handles that one
// exception when it fills in the call operands.
BuiltinCell g_epsilon{"math_set_epsilon", -1};
BuiltinCell g_nothing{"nothing", -1};

// Gives a row an undefined value as the result of a real call, so that its printed text can be
// checked on both paths.
void Nothing(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    ScriptValue_SetUndefined(&result);
}

// Joins the texts of all arguments with single spaces, so print(1, 9) adds the one line "1 9". The
// same callback serves the bytecode and the compiled calls, so a difference in the lines comes
// from the values handed in.
void Print(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    std::string line;
    for (int i = 0; i < argc; ++i) {
        // The text is a block of its own that must be given back with CString_Free, hence the copy
        // into the line first.
        char* text = ScriptValue_PrintToBlock(&args[i], 16);
        line += (i > 0 ? " " : "") + std::string(text);
        CString_Free(text);
    }
    // The pointer is set only while RunRow is at work; LoadedCode clears it again, since it points
    // into that run's outcome.
    if (g_printed != nullptr) g_printed->push_back(line);
    ScriptValue_SetReal(&result, 0);
}

// The script both paths call: mix(a, b, c) = a * c + b, with its arguments
// as they come (b may be a string, then the sum is one).
const char* const kMixBytecode = "push.v arg.#0\npush.v arg.#2\nmul.v.v\npush.v arg.#1\nadd.v.v\nret.v";
// Must compute the same as kMixBytecode, operand order included: the product is the left side of
// the sum and argument 1 the right. For mix(2, 3, 4) that is 2 * 4 + 3 = 11.
ScriptValue& CompiledMix(CInstance*, CInstance*, ScriptValue& result, int argc, ScriptValue** args) {
    result = Arg(argc, args, 0) * Arg(argc, args, 2) + Arg(argc, args, 1);
    return result;
}

// "self.#<id>" of cell k.
std::string V(int32_t k) {
    return "self.#" + std::to_string(kFirstCell + k);
}

// One program in both forms with its expected result. The bytecode's printed lines and error are
// checked against the row itself; the compiled run is checked against the bytecode's outcome
// unless differs is set.
struct Row {
    const char* what;
    // Bytecode; "#print", "#string", "#epsilon" (math_set_epsilon),
    // "#nothing" and "#mix" stand for the call operands and PEER for the
    // peers' object.
    std::string bytecode;
    // The peers' object index is passed in because it exists only once RunRow has made the
    // objects; the bytecode gets the same number in place of PEER.
    std::function<void(CInstance* self, CInstance* other, int32_t peer)> compiled;
    // The printed lines, then the runtime error ("" for none).
    std::vector<std::string> printed;
    std::string error;
    // Where the two paths differ by design: why, and what compiled code
    // prints and raises instead.
    const char* differs = nullptr;
    // Read only when differs is set; in other rows they stay empty and are not looked at.
    std::vector<std::string> compiledPrinted = {};
    std::string compiledError = {};
};

// All that is compared between two runs. It holds plain texts, so it outlives the game and the
// values it was taken from.
struct Outcome {
    std::vector<std::string> printed;
    std::vector<std::string> variables; // "kind text" of each cell of the row's instance
    std::vector<std::string> peers;     // the peers' counters
    std::string error;
};

// The kind stands before the text so that values printing alike still differ, such as a Bool and a
// number that both show as 1. A cell never written gives "unset" without being printed.
std::string Shown(const ScriptValue& v) {
    if (v.Kind() == VALUE_UNSET) return "unset";
    char* text = ScriptValue_PrintToBlock(&v, 16);
    std::string s = std::string(ScriptValue_KindName(&v)) + " " + text;
    CString_Free(text);
    return s;
}

// Frees what a bytecode load made, after the harness that ran it.
struct LoadedCode {
    // Puts the global state back so that the next run, of this row or another, starts clean.
    // RunRow declares this object before the file bytes and the harness, so it is destroyed after
    // both.
    ~LoadedCode() {
        Scripts_Free();
        VMCode_Reset();
        GameData_ClearError();
        JS_ResetExceptions();
        Math_SetEpsilon(epsilon);
        g_Runner.gameFilePath.clear();
        g_printed = nullptr;
    }
    // Read when the object is made, before the row runs, because a row may call math_set_epsilon;
    // without the restore an epsilon of 0.5 would carry over into later comparisons.
    double epsilon = Math_GetEpsilon();
};

// Runs the row in a game of its own: two peers of one object, then the
// row's instance whose create event is entry 0. Entry 1 is the script mix.
Outcome RunRow(const Row& row, bool compiled) {
    // Declared before everything that refers to it: g_printed points at its printed lines while
    // the game runs.
    Outcome out;
    LoadedCode loaded;
    // The loaded code reads its strings from the file while it runs.
    std::vector<uint8_t> file;
    // Declared after the file bytes, so it is destroyed first and the bytes are still there for as
    // long as the game exists.
    GameHarness game;
    g_printed = &out.printed;
    // The same format version goes into the header of the built file below; the two are to be
    // changed together.
    g_GameHeader.formatVersion = 17;
    g_GameHeader.objectModel = false;
    VM_Install();
    // Matches the localsCount of 8 given to each assembled entry.
    VM_SetLocalsCount(8);
    JS_RegisterHooks();
    // The count of -1 goes with a callback that takes however many arguments it is handed; rows
    // call print with one to five.
    Builtin_Register("print", Print, -1);
    Builtin_Register("nothing", Nothing, 0);
    int32_t count = 0;
    // Only the two math built-ins the rows call are registered, with the callbacks and argument
    // counts of the engine's own table, so the rows exercise the real functions.
    const MathFamilyEntry* math = MathFamily_Entries(&count);
    for (int32_t i = 0; i < count; ++i)
        if (std::string(math[i].name) == "string" || std::string(math[i].name) == "math_set_epsilon")
            Builtin_Register(math[i].name, math[i].callback, math[i].argumentCount);

    const int32_t peer = game.Object("oPeer");
    const int32_t object = game.Object("oRow");
    // Has to follow the registrations, since the lookup is by name. The compiled calls use these
    // cells directly and the bytecode gets the same indexes as text further down.
    for (BuiltinCell* cell : {&g_print, &g_string, &g_epsilon, &g_nothing})
        cell->index = Builtin_FindByName(cell->name);
    GameHarness::Action action;
    // Holds row and peer by reference, which is sound because game.Start() runs inside this
    // function. In the bytecode run the action stays empty, and that is what selects the other
    // path.
    if (compiled) action = [&](CInstance* self, CInstance* other) { row.compiled(self, other, peer); };
    // Without a compiled function the entry runs the data file's bytecode.
    game.On(object, 0, 0, action);
    const int32_t room = game.Room("rRow");
    // Two peers make a with-block run its body twice, and the test checks at the end that both
    // were found.
    game.Place(room, peer, 0, 0);
    game.Place(room, peer, 0, 0);
    game.Place(room, object, 0, 0);

    std::string text = row.bytecode;
    // The search goes on behind the inserted text, so a replacement that contained its own pattern
    // could not loop forever.
    const auto replace = [&](const std::string& from, const std::string& to) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    };
    // Turns "#print 2" into "#<index> 2" with the index found above. The epsilon cell is the one
    // whose short form in the rows differs from its registered name.
    for (const BuiltinCell* cell : {&g_print, &g_string, &g_epsilon, &g_nothing})
        replace(std::string("#") + (cell == &g_epsilon ? "epsilon" : cell->name), "#" + std::to_string(cell->index));
    replace("#mix", "#100000"); // the script table's first entry
    replace("PEER", std::to_string(peer));
    kkfixture::Description d;
    d.header.formatVersion = 17;
    // The position in this array is the code entry number: 0 is the create event of the row's
    // object, 1 is the body of mix, which the script record below refers to by that 1.
    const std::string entries[] = {text, kMixBytecode};
    for (int32_t i = 0; i < 2; ++i) {
        kkfixture::Bytecode b;
        std::string message;
        // A non-fatal check, because the fatal ASSERT macros need a function that returns void.
        // After a failure the run goes on, with the assembler's message in the report.
        EXPECT_TRUE(kkfixture::Assemble(entries[i], b, message)) << row.what << ": " << message;
        b.localsCount = 8;
        d.code.push_back(i == 0 ? "vsl_Object_oRow_Create_0" : "vsl_Script_mix");
        d.bytecode.push_back(b);
    }
    d.scripts.push_back({"mix", 1});
    file = kkfixture::Build(d);
    // The runner's read of the file makes it the image that string
    // constants are read from.
    g_Runner.gameFilePath = ::testing::TempDir() + "kk_differential_none/data.win";
    // The held pointer refers to a local vector; it is taken back right after the load, before the
    // chunks are walked.
    GameData_HoldImage(&file);
    {
        // Both console pointers are swapped for the length of the load and put back before quiet
        // goes out of scope, otherwise they would point at a dead object. The check in between
        // does not return, so a failed load restores them too.
        DummyConsole quiet;
        tagIConsole* const saved[] = {g_DebugConsole, g_ReleaseConsole};
        g_DebugConsole = g_ReleaseConsole = &quiet;
        EXPECT_TRUE(RunnerLoadGame()) << row.what;
        g_DebugConsole = saved[0];
        g_ReleaseConsole = saved[1];
    }
    GameData_HoldImage(nullptr);
    // The loaders run in the order the chunks have in the file. Other chunks answer true so that
    // the walk goes on; a loader's false ends up in read, and the message comes from
    // GameData_Error().
    const bool read = ChunkWalk(file, static_cast<uint32_t>(file.size()), [](const CChunk& chunk) {
        if (chunk.tag == ChunkTag("CODE")) return Code_Load(chunk);
        if (chunk.tag == ChunkTag("SCPT")) return Scripts_LoadChunk(chunk);
        if (chunk.tag == ChunkTag("STRG")) return Strings_Load(chunk);
        return true;
    });
    EXPECT_TRUE(read) << row.what << ": " << GameData_Error();
    // Linking waits until the walk is over, so that it does not depend on whether the scripts or
    // the code came first in the file. An empty slot in the script table is passed over.
    for (int32_t i = 0; i < Script_Count(); ++i)
        if (CScript* s = Script_Get(i)) s->Link();

    // The create event, and with it the row's program, runs in here. The error text is caught
    // rather than thrown on, so the variables can be read even when the program was stopped
    // midway.
    out.error = valuetest::ErrorMessageOf([&] { game.Start(); });
    // The instances are read while the harness is alive. The one of the row's object gives its six
    // cells, every other one its visits counter, which reads "unset" when no with-block touched
    // it.
    for (CInstance* instance : game.Instances()) {
        if (instance->objectIndex == object) {
            for (const VarCell& cell : kCell)
                out.variables.push_back(Shown(Get(instance, cell)));
        } else {
            out.peers.push_back(Shown(Get(instance, kVisits)));
        }
    }
    return out;
}

} // namespace

namespace {

// print(v[k0], v[k1], ...) as bytecode: the last argument is pushed first.
std::string PrintCells(std::initializer_list<int32_t> cells) {
    std::string code;
    // Walks backwards because the first argument has to end up on top: for cells 0 and 1 it pushes
    // v1, then v0, then calls with a count of 2.
    for (auto it = std::rbegin(cells); it != std::rend(cells); ++it)
        code += "push.v " + V(*it) + "\n";
    // The popz.v drops print's result, so the piece leaves the stack as it found it and can be
    // joined to others.
    return code + "call.i #print " + std::to_string(cells.size()) + "\npopz.v\n";
}
// print(string(<the Variable on the stack>))
const char* const kPrintString = "call.i #string 1\ncall.i #print 1\npopz.v\n";

ScriptValue Bool(bool b) {
    ScriptValue v;
    ScriptValue_SetBool(&v, b);
    return v;
}
ScriptValue Int64(int64_t n) {
    ScriptValue v;
    ScriptValue_SetInt64(&v, n);
    return v;
}
// Rows use this before a bit operation: a real -1 becomes the integer -1, with all bits set, so
// masking it with 255 gives 255.
int64_t Bits(const ScriptValue& v) {
    return ScriptValue_ToInt64(&v);
}
// Compiled twin of kPrintString: the inner call's result is the only argument of the outer one.
void PrintString(CInstance* self, CInstance* other, const ScriptValue& v) {
    Call(self, other, g_print, Call(self, other, g_string, v));
}

// x = 0; n = 0; while (x < 1) { x += step; n += 1 }
std::string Counter(int32_t x, int32_t n, const char* step, const std::string& label) {
    // In a two-type suffix the first type is the top item and the second the one beneath: "push.v
    // x, push.d 1, set.d.v lt" asks x < 1. The label must be unique within a program, because one
    // row joins two of these loops.
    return "push.d 0\npop.v.d " + V(x) + "\npushi 0\nconv.i.v\npop.v.v " + V(n) + "\n" + label + ": push.v " +
           V(x) + "\npush.d 1\nset.d.v lt\nbf " + label + "_end\npush.v " + V(x) + "\npush.d " + step +
           "\nadd.d.v\npop.v.v " + V(x) + "\npush.v " + V(n) + "\npushi 1\nadd.i.v\npop.v.v " + V(n) + "\nb " +
           label + "\n" + label + "_end:\n";
}
// Does the same steps in the same order as Counter. Both variables are reals here, and the
// comparison of kinds in the outcomes holds the bytecode to that as well.
void CompiledCounter(CInstance* self, const VarCell& x, const VarCell& n, double step) {
    Set(self, x, Real(0));
    Set(self, n, Real(0));
    // Less goes by the epsilon. Ten additions of 0.1 give 0.9999999999999999, which a plain <
    // would still take as below 1, for an eleventh pass.
    while (Less(Get(self, x), Real(1))) {
        Set(self, x, Get(self, x) + Real(step));
        Set(self, n, Get(self, n) + Real(1));
    }
}

// repeat (<count>) { <body> }: the count, read as an Int32, stays on the
// stack and is stepped down after each pass.
std::string Repeat(const std::string& count, const std::string& body, const std::string& label) {
    // The first test, count <= 0, is needed because the closing one only asks whether the count is
    // nonzero: -1 would step to -2 and go on. The body must leave the stack level, since the count
    // lies beneath it, and popz.i removes the count on either way out.
    return count + "dup.i 0\npushi 0\nset.i.i le\nbt " + label + "_end\n" + label + ": " + body +
           "pushi 1\nsub.i.i\ndup.i 0\nconv.i.b\nbt " + label + "\n" + label + "_end: popz.i\n";
}
// v[k] = v[k] + 1
std::string Step(int32_t k) {
    // The pieces end in a newline so that they can be strung together inside a loop body.
    return "push.v " + V(k) + "\npushi 1\nadd.i.v\npop.v.v " + V(k) + "\n";
}
void CompiledRepeat(const ScriptValue& count, const std::function<void()>& body) {
    // The conversion drops the fraction, so 2.9 gives two passes, and a count of 0 or below gives
    // none, as the leading test in Repeat does.
    for (int32_t n = ScriptValue_ToInt32(&count); n > 0; --n)
        body();
}

// Built on the first call and kept, so references to rows stay valid. The index in this table is
// the test parameter.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"counters stepped by 0.1 and 0.05 to 1 under the epsilon",
         Counter(0, 1, "0.1", "tenth") + Counter(2, 3, "0.05", "twentieth") + PrintCells({0, 1, 2, 3}),
         [](CInstance* self, CInstance* other, int32_t) {
             // Expected to stop after 10 passes, with x shown as 1.00, although the sum is a
             // little under 1; the epsilon counts the two as equal.
             CompiledCounter(self, kCell[0], kCell[1], 0.1);
             CompiledCounter(self, kCell[2], kCell[3], 0.05);
             Call(self, other, g_print, Get(self, kCell[0]), Get(self, kCell[1]), Get(self, kCell[2]),
                  Get(self, kCell[3]));
         },
         {"1.00 10 1.00 20"}, ""},
        {"string building and repetition",
         "push.s \"ab\"\npush.s \"cd\"\nadd.s.s\npop.v.s " + V(0) + "\npush.v " + V(0) + "\npush.s \"!\"\nadd.s.v\npop.v.v " +
             V(0) + "\npushi 3\npush.s \"ab\"\nmul.s.i\npop.v.s " + V(1) + "\npush.d 2.9\npush.v " + V(0) + "\nmul.v.d\npop.v.v " +
             V(2) + "\n" + PrintCells({0, 1, 2}),
         [](CInstance* self, CInstance* other, int32_t) {
             Set(self, kCell[0], Text("ab") + Text("cd"));
             Set(self, kCell[0], Get(self, kCell[0]) + Text("!"));
             // A number on the left of a string repeats it: 3 * "ab" is "ababab".
             Set(self, kCell[1], Real(3) * Text("ab"));
             // The count loses its fraction: 2.9 repeats "abcd!" twice, not three times.
             Set(self, kCell[2], Real(2.9) * Get(self, kCell[0]));
             Call(self, other, g_print, Get(self, kCell[0]), Get(self, kCell[1]), Get(self, kCell[2]));
         },
         {"abcd! ababab abcd!abcd!"}, ""},
        {"repeat loops of 3, 2.9 and -1 passes",
         "push.s \"\"\npop.v.s " + V(0) + "\npushi 0\nconv.i.v\npop.v.v " + V(1) + "\npushi 0\nconv.i.v\npop.v.v " + V(2) +
             "\npushi 0\nconv.i.v\npop.v.v " + V(3) + "\n" +
             Repeat("pushi 3\n", "push.v " + V(0) + "\npush.s \"ab\"\nadd.s.v\npop.v.v " + V(0) + "\n" + Step(1), "three") +
             Repeat("push.d 2.9\nconv.d.i\n", Step(2), "almost") + Repeat("pushi -1\n", Step(3), "none") +
             PrintCells({0, 1, 2, 3}),
         [](CInstance* self, CInstance* other, int32_t) {
             Set(self, kCell[0], Text(""));
             // The counters start at 0 so that a loop with no passes leaves a 0 to print instead
             // of an unset variable.
             for (int32_t k = 1; k <= 3; ++k)
                 Set(self, kCell[k], Real(0));
             const auto step = [&](int32_t k) { Set(self, kCell[k], Get(self, kCell[k]) + Real(1)); };
             CompiledRepeat(Real(3), [&] {
                 Set(self, kCell[0], Get(self, kCell[0]) + Text("ab"));
                 step(1);
             });
             CompiledRepeat(Real(2.9), [&] { step(2); });
             // The body must not run at all: v3 keeps its 0, the last number of the printed line.
             CompiledRepeat(Real(-1), [&] { step(3); });
             Call(self, other, g_print, Get(self, kCell[0]), Get(self, kCell[1]), Get(self, kCell[2]),
                  Get(self, kCell[3]));
         },
         {"ababab 3 2 0"}, ""},
        {"integer division and remainders of negative numbers",
         "pushi -7\npushi 2\nrem.i.i\nconv.i.v\npop.v.v " + V(0) + "\npushi -7\npushi 3\nmod.i.i\nconv.i.v\npop.v.v " +
             V(1) + "\npush.d -7.5\npop.v.d " + V(2) + "\npush.v " + V(2) + "\npushi 2\nrem.i.v\npop.v.v " + V(3) +
             "\npush.v " + V(2) + "\npushi 2\nmod.i.v\npop.v.v " + V(4) + "\n" + PrintCells({0, 1, 3, 4}),
         [](CInstance* self, CInstance* other, int32_t) {
             // The quotient is cut toward zero: -7 / 2 is -3.5 and gives -3, where rounding down
             // would give -4.
             Set(self, kCell[0], Real(std::trunc(-7.0 / 2.0)));
             // The remainder takes the sign of the left operand: -7 % 3 is -1, not 2.
             Set(self, kCell[1], Real(-7) % Real(3));
             Set(self, kCell[2], Real(-7.5));
             // Reading .real directly is right only because this cell was just set to a real. -7.5
             // / 2 is -3.75, cut to -3.
             Set(self, kCell[3], Real(std::trunc(Get(self, kCell[2]).real / 2)));
             // A fractional operand keeps its fraction: -7.5 less -3 times 2 leaves -1.5, printed
             // as -1.50.
             Set(self, kCell[4], Get(self, kCell[2]) % Real(2));
             Call(self, other, g_print, Get(self, kCell[0]), Get(self, kCell[1]), Get(self, kCell[3]),
                  Get(self, kCell[4]));
         },
         {"-3 -1 -3 -1.50"}, ""},
        {"masks and shifts",
         "pushi 240\npushi 15\nor.i.i\npushi 60\nand.i.i\npushi 2\nshl.i.i\npushi 1\nshr.i.i\nconv.i.v\npop.v.v " + V(0) +
             "\npush.d -1\npop.v.d " + V(1) + "\npush.v " + V(1) + "\npushi 255\nand.i.v\npop.v.v " + V(2) + "\npush.v " +
             V(2) + "\npushi 4\nshl.i.v\npushi 2\nshr.i.v\npop.v.v " + V(3) + "\npush.v " + V(2) +
             "\npushi 15\nxor.i.v\npop.v.v " + V(4) + "\n" + PrintCells({0, 2, 3, 4}),
         [](CInstance* self, CInstance* other, int32_t) {
             // Step by step: 240 | 15 = 255, & 60 = 60, << 2 = 240, >> 1 = 120. The result is
             // stored as a real because the kinds of the cells are compared too.
             Set(self, kCell[0], Real(static_cast<double>(((240 | 15) & 60) << 2 >> 1)));
             Set(self, kCell[1], Real(-1));
             Set(self, kCell[2], Real(static_cast<double>(Bits(Get(self, kCell[1])) & 255)));
             // 255 << 4 is 4080, and >> 2 makes it 1020; the value passes 255 on the way, so it
             // also shows that the mask is not applied again.
             Set(self, kCell[3], Real(static_cast<double>(Bits(Get(self, kCell[2])) << 4 >> 2)));
             Set(self, kCell[4], Real(static_cast<double>(Bits(Get(self, kCell[2])) ^ 15)));
             Call(self, other, g_print, Get(self, kCell[0]), Get(self, kCell[2]), Get(self, kCell[3]),
                  Get(self, kCell[4]));
         },
         {"120 255 1020 240"}, ""},
        {"comparisons of mixed kinds",
         "push.d 0.1\npush.d 0.2\nadd.d.d\npush.d 0.3\nset.d.d eq\nconv.b.v\npop.v.v " + V(0) + "\npush.d 1\npop.v.d " +
             V(5) + "\npush.v " + V(5) + "\npushi 1\nset.i.v eq\nconv.b.v\npop.v.v " + V(1) +
             "\npush.b true\nconv.b.v\npush.d 1.5\nset.d.v lt\nconv.b.v\npop.v.v " + V(2) +
             "\npush.s \"abc\"\npush.s \"abd\"\nset.s.s lt\nconv.b.v\npop.v.v " + V(3) +
             "\npush.l 1099511627776\npushi 0\nset.i.l gt\nconv.b.v\npop.v.v " + V(4) + "\n" +
             "push.v " + V(0) + "\n" + kPrintString + PrintCells({0, 1, 2, 3, 4}),
         [](CInstance* self, CInstance* other, int32_t) {
             // 0.1 + 0.2 is 0.30000000000000004 in doubles, so it equals 0.3 only through the
             // epsilon.
             Set(self, kCell[0], Bool(Equal(Real(0.1 + 0.2), Real(0.3))));
             Set(self, kCell[5], Real(1));
             // An Int32 on purpose, to match the pushi operand in the bytecode: the comparison is
             // between a real and an integer.
             ScriptValue one;
             ScriptValue_SetInt32(&one, 1);
             Set(self, kCell[1], Bool(Equal(Get(self, kCell[5]), one)));
             // The Bool takes part as the number 1, and 1 < 1.5 holds.
             Set(self, kCell[2], Bool(Less(Bool(true), Real(1.5))));
             Set(self, kCell[3], Bool(Less(Text("abc"), Text("abd"))));
             // The low 32 bits of 2^40 are all zero, so a comparison that looked at those alone
             // would not find it greater.
             Set(self, kCell[4], Bool(Compare(Int64(int64_t{1} << 40), one) > 0));
             // Gives the first printed line, "1": a Bool becomes the text 1, not true.
             PrintString(self, other, Get(self, kCell[0]));
             Call(self, other, g_print, Get(self, kCell[0]), Get(self, kCell[1]), Get(self, kCell[2]),
                  Get(self, kCell[3]), Get(self, kCell[4]));
         },
         {"1", "1 1 1 1 1"}, ""},
        {"array writes under copy on write",
         "pushi 1\nconv.i.v\npushi 0\npop.v.v " + V(0) + "[]\npushi 2\nconv.i.v\npushi 1\npop.v.v " + V(0) +
             "[]\npush.v " + V(0) + "\npop.v.v " + V(1) + "\npushi 9\nconv.i.v\npushi 0\npop.v.v " + V(1) + "[]\n" +
             PrintCells({0, 1}) + "pushi 0\npush.v " + V(1) + "[]\npushi 0\npush.v " + V(0) +
             "[]\ncall.i #print 2\npopz.v\n",
         [](CInstance* self, CInstance* other, int32_t) {
             Set(self, kCell[0], Real(1), 0);
             Set(self, kCell[0], Real(2), 1);
             // Both variables now stand for the same contents, 1 and 2, which is the state the
             // next write has to split.
             Set(self, kCell[1], Get(self, kCell[0]));
             // This write must reach v1 only. Afterwards v0 still reads { 1,2 } and v1 reads { 9,2
             // }, and the last line, "1 9", checks the same by element.
             Set(self, kCell[1], Real(9), 0);
             Call(self, other, g_print, Get(self, kCell[0]), Get(self, kCell[1]));
             Call(self, other, g_print, Get(self, kCell[0], 0), Get(self, kCell[1], 0));
         },
         {"{ { 1,2 },  } { { 9,2 },  }", "1 9"}, ""},
        {"with-blocks over the peers",
         "pushi 5\nconv.i.v\npop.v.v " + V(0) + "\npushi 0\nconv.i.v\npop.v.v " + V(1) +
             "\npushi PEER\npushenv end\ntop: push.v other.#100001\npushi 2\nmul.i.v\npop.v.v self.#100007\n"
             "push.v other.#100002\npushi 1\nadd.i.v\npop.v.v other.#100002\nend: popenv top\n" + PrintCells({1}),
         [](CInstance* self, CInstance* other, int32_t peer) {
             Set(self, kCell[0], Real(5));
             Set(self, kCell[1], Real(0));
             // Inside the loop self is a peer and other is the row's instance; once the loop is
             // left self is the row's instance again, which the print below relies on.
             for (CWith with(self, other, peer); with.Next();) {
                 // Each peer gets 5 * 2 = 10 in visits. That is not printed, so only the peers
                 // part of the outcome shows it.
                 Set(self, kVisits, Get(other, kCell[0]) * Real(2));
                 // Counts the passes in the row's instance: two peers take v1 from 0 to 2.
                 Set(other, kCell[1], Get(other, kCell[1]) + Real(1));
             }
             Call(self, other, g_print, Get(self, kCell[1]));
         },
         {"2"}, ""},
        {"script calls with arguments",
         "pushi 4\nconv.i.v\npushi 3\nconv.i.v\npushi 2\nconv.i.v\ncall.i #mix 3\npop.v.v " + V(0) +
             "\npushi 2\nconv.i.v\npushi 10\nconv.i.v\npush.d -1.5\nconv.d.v\ncall.i #mix 3\npop.v.v " + V(1) + "\n" +
             PrintCells({0, 1}),
         [](CInstance* self, CInstance* other, int32_t) {
             // The bytecode pushes 4, 3, 2, so that 2 is argument 0; 2 * 4 + 3 gives 11.
             Set(self, kCell[0], CallScript(CompiledMix, self, other, Real(2), Real(3), Real(4)));
             // -1.5 * 2 + 10 gives 7; the whole result is printed without decimals.
             Set(self, kCell[1], CallScript(CompiledMix, self, other, Real(-1.5), Real(10), Real(2)));
             Call(self, other, g_print, Get(self, kCell[0]), Get(self, kCell[1]));
         },
         {"11 7"}, ""},
        {"printed texts of reals, int64, bools, undefined and arrays",
         std::string("push.d 0.1\npush.d 0.2\nadd.d.d\nconv.d.v\n") + kPrintString + "push.d 2.5\nconv.d.v\n" +
             kPrintString + "push.l 1099511627776\nconv.l.v\n" + kPrintString +
             "pushi 2\npushi 1\nset.i.i gt\nconv.b.v\n" + kPrintString + "call.i #nothing 0\n" + kPrintString +
             "pushi 1\nconv.i.v\npushi 0\npop.v.v " + V(0) + "[]\npush.s \"two\"\nconv.s.v\npushi 1\npop.v.v " + V(0) +
             "[]\npush.v " + V(0) + "\n" + kPrintString,
         [](CInstance* self, CInstance* other, int32_t) {
             // A real with a fraction is shown with two decimals, so the tiny error in the sum
             // disappears and the text is 0.30.
             PrintString(self, other, Real(0.1) + Real(0.2));
             PrintString(self, other, Real(2.5));
             // 2^40 does not fit in 32 bits, so the full text 1099511627776 shows that the int64
             // keeps its width up to the printing.
             PrintString(self, other, Int64(int64_t{1} << 40));
             PrintString(self, other, Bool(2 > 1));
             PrintString(self, other, Call(self, other, g_nothing));
             Set(self, kCell[0], Real(1), 0);
             Set(self, kCell[0], Text("two"), 1);
             PrintString(self, other, Get(self, kCell[0]));
         },
         {"0.30", "2.50", "1099511627776", "1", "undefined", "{ { 1,two },  }"}, ""},
        {"comparisons under the epsilon and after math_set_epsilon",
         "push.d 1.000001\npush.d 1\nset.d.d eq\nconv.b.v\npop.v.v " + V(0) +
             "\npush.d 1.0001\npush.d 1\nset.d.d eq\nconv.b.v\npop.v.v " + V(1) +
             "\npush.d 0.5\nconv.d.v\ncall.i #epsilon 1\npopz.v\npush.d 1.3\npushi 1\nset.i.d eq\nconv.b.v\npop.v.v " +
             V(2) + "\n" + PrintCells({0, 1, 2}),
         [](CInstance* self, CInstance* other, int32_t) {
             // The difference of 0.000001 falls within the starting epsilon, while the 0.0001 in
             // the next comparison does not.
             Set(self, kCell[0], Bool(Equal(Real(1.000001), Real(1))));
             Set(self, kCell[1], Bool(Equal(Real(1.0001), Real(1))));
             // From here on 1.3 and 1 count as equal, since 0.3 is less than 0.5. The setting is
             // global, and LoadedCode undoes it after the run.
             Call(self, other, g_epsilon, Real(0.5));
             ScriptValue one;
             ScriptValue_SetInt32(&one, 1);
             Set(self, kCell[2], Bool(Equal(Real(1.3), one)));
             Call(self, other, g_print, Get(self, kCell[0]), Get(self, kCell[1]), Get(self, kCell[2]));
         },
         {"1 0 1"}, ""},
        {"a word compared with a number",
         "push.s \"abc\"\npop.v.s " + V(0) + "\npush.v " + V(0) + "\npush.d 10.5\nset.d.v lt\nconv.b.v\npop.v.v " + V(1) +
             "\n" + PrintCells({1}),
         [](CInstance* self, CInstance* other, int32_t) {
             Set(self, kCell[0], Text("abc"));
             // The interpreter answers 1, as 0 < 10.5, and the compiled comparison 0; the error
             // text is the same for both.
             Set(self, kCell[1], Bool(Less(Get(self, kCell[0]), Real(10.5))));
             Call(self, other, g_print, Get(self, kCell[1]));
         },
         {"1"}, "unable to convert string \"abc\" to float",
         "both raise the same text, but the interpreter's comparison goes on with the failed reading as 0 while "
         "the compiled comparison counts a text that does not convert as unequal, so the word is not less",
         {"0"}, "unable to convert string \"abc\" to float"},
        {"a runtime error in a built-in called with a word",
         "push.s \"abc\"\nconv.s.v\ncall.i #epsilon 1\npopz.v\npushi 3\nconv.i.v\npop.v.v " + V(0) + "\n" + PrintCells({0}),
         [](CInstance* self, CInstance* other, int32_t) {
             // The error is recorded but does not end the program on either path: the following
             // assignment still runs and 3 is printed.
             Call(self, other, g_epsilon, Text("abc"));
             Set(self, kCell[0], Real(3));
             Call(self, other, g_print, Get(self, kCell[0]));
         },
         {"3"}, "math_set_epsilon argument 1 incorrect type (string) expecting a Number (KKGR)"},
        {"a number added to a string",
         "push.s \"a\"\npop.v.s " + V(0) + "\npush.v " + V(0) + "\npushi 1\nadd.i.v\npop.v.v " + V(1) + "\n" +
             PrintCells({1}),
         [](CInstance* self, CInstance* other, int32_t) {
             Set(self, kCell[0], Text("a"));
             // The bytecode run ends at this addition, so its list of printed lines is empty; here
             // v1 becomes "a" and is printed.
             Set(self, kCell[1], Get(self, kCell[0]) + Real(1));
             Call(self, other, g_print, Get(self, kCell[1]));
         },
         {}, "DoAdd :: Execution Error",
         "the interpreter's typed add refuses a string on the left of a number and stops the run; the compiled "
         "operator raises its own text, keeps the string and goes on",
         {"a"}, "unable to add a number to string"},
        {"a number taken from a word",
         "push.s \"abc\"\npop.v.s " + V(0) + "\npush.v " + V(0) + "\npushi 1\nsub.i.v\npop.v.v " + V(1) + "\n" +
             PrintCells({1}),
         [](CInstance* self, CInstance* other, int32_t) {
             Set(self, kCell[0], Text("abc"));
             // With the word read as 0 the compiled result is 0 - 1 = -1, while the bytecode run
             // stops before its print.
             Set(self, kCell[1], Get(self, kCell[0]) - Real(1));
             Call(self, other, g_print, Get(self, kCell[1]));
         },
         {}, "unable to convert string \"abc\" to float",
         "the interpreter reads a string operand as a float and stops the run when it cannot; compiled code "
         "converts the string to a number, reports that, and goes on with 0",
         {"-1"}, "unable to convert string \"abc\" to number"},
        {"integer division by zero",
         "pushi 7\npushi 0\ndiv.i.i\nconv.i.v\npop.v.v " + V(0) + "\n" + PrintCells({0}),
         [](CInstance* self, CInstance* other, int32_t) {
             // Both operands are Int32 values, the kinds that pushi gives the bytecode, so the
             // difference lies in the division and not in the inputs.
             ScriptValue seven, zero;
             ScriptValue_SetInt32(&seven, 7);
             ScriptValue_SetInt32(&zero, 0);
             Set(self, kCell[0], seven / zero);
             Call(self, other, g_print, Get(self, kCell[0]));
         },
         {}, "DoDiv :: Divide by zero",
         "an integer division by zero stops the interpreter's arithmetic with an error, while compiled code "
         "divides in reals and gets an infinity",
         {"inf"}, ""},
    };
    return rows;
}

class Differential : public ::testing::TestWithParam<size_t> {};

// Runs the row twice, each time in a game built from nothing, and compares what was left behind.
TEST_P(Differential, BothPathsPrintAndLeaveTheSame) {
    const Row& row = Rows()[GetParam()];
    SCOPED_TRACE(row.what);
    const Outcome bytecode = RunRow(row, false);
    const Outcome compiled = RunRow(row, true);
    EXPECT_EQ(bytecode.printed, row.printed);
    EXPECT_EQ(bytecode.error, row.error);
    // Rows that differ by design are checked only for their printed lines and error; their
    // variables and peers are not compared, since one path may have stopped early.
    if (row.differs == nullptr) {
        EXPECT_EQ(compiled.printed, bytecode.printed);
        EXPECT_EQ(compiled.error, bytecode.error);
        EXPECT_EQ(compiled.variables, bytecode.variables);
        EXPECT_EQ(compiled.peers, bytecode.peers);
    } else {
        SCOPED_TRACE(row.differs);
        EXPECT_EQ(compiled.printed, row.compiledPrinted);
        EXPECT_EQ(compiled.error, row.compiledError);
    }
    // Guards the comparison of the peers: two empty lists would also be equal, so both must really
    // have been found.
    EXPECT_EQ(bytecode.peers.size(), 2u);
}

// The parameter is the row's index, so a new row in the table becomes a test without a change
// here.
INSTANTIATE_TEST_SUITE_P(Table, Differential, ::testing::Range<size_t>(0, Rows().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique within the suite, so two rows' descriptions must still
                             // differ after this replacement.
                             std::string name = Rows()[info.param].what;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

} // namespace
