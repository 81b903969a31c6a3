// The bytecode interpreter: code entries read from a data file built by the
// fixture builder (its assembler writes the bytecode), the load-time check,
// the pre-decoder, runs and their stack pool, branches, calls, with-blocks,
// pushes and pops, and the kind check of stack items.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ProcessExit.h"
#include "engine/Base/Console.h"
#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Game.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Code/VM_Disassemble.h"
#include "engine/Code/VM_Exec.h"
#include "engine/Function/Function_Misc.h"
#include "engine/IO/GameData_Code.h"
#include "engine/IO/GameData_DebugInfo.h"
#include "engine/IO/GameData_Header.h"
#include "engine/IO/LoadGame.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/Script/Script_Main.h"
#include "engine/Variable/Variable_Table.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "engine/ScriptObjects/KKObjectBase.h"
#include "support/BuiltinTestSupport.h"
#include "support/CallsTestSupport.h"
#include "support/CaptureConsole.h"
#include "support/ChunkWalk.h"
#include "support/ConversionTestSupport.h"
#include "tools/fixture/Assembler.h"

namespace {

// What the test built-ins saw, in order.
std::vector<std::string> g_seen;
int g_pumps = 0;

void Note(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    std::string line = "note";
    for (int i = 0; i < argc; ++i) {
        line += ' ';
        if (args[i].Kind() == VALUE_STRING) line += ScriptValue_GetText(&args[i]) ? ScriptValue_GetText(&args[i]) : "";
        else if (args[i].Kind() == VALUE_UNDEFINED) line += "undefined";
        else line += std::to_string(static_cast<int64_t>(args[i].real));
    }
    g_seen.push_back(line);
    ScriptValue_SetReal(&result, 42);
}

void Pool(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    g_seen.push_back("in use " + std::to_string(VM_StackPool().InUse()) + " free " +
                     std::to_string(VM_StackPool().FreeCount() % 31));
    ScriptValue_SetReal(&result, 0);
}

void StackSize(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    ScriptValue_SetReal(&result, VM_CurrentFrame() != nullptr ? VM_CurrentFrame()->stackSize : -1);
}

void Who(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue*) {
    g_seen.push_back("self " + std::to_string(self != nullptr ? self->id : -1));
    ScriptValue_SetReal(&result, 0);
}

ScriptValue Real(double x) {
    ScriptValue v;
    ScriptValue_SetReal(&v, x);
    return v;
}

ScriptValue Text(const char* text) {
    ScriptValue v;
    ScriptValue_SetString(&v, text);
    return v;
}

class Interp : public CallsTest {
protected:
    void SetUp() override {
        CallsTest::SetUp();
        g_seen.clear();
        g_pumps = 0;
        g_GameHeader.formatVersion = 17;
        g_GameHeader.objectModel = false;
        VM_Install();
        VM_SetLocalsCount(8);
        JS_RegisterHooks();
        Builtin_Register("note", Note, -1);
        Builtin_Register("pool", Pool, 0);
        Builtin_Register("stack_size", StackSize, 0);
        Builtin_Register("who", Who, 0);
        world.AddObject(0, "oThing");
        world.AddObject(1, "oNone");
    }
    void TearDown() override {
        VM_SetStackBound(0);
        VM_SetDebugLoop(false);
        m_codes.clear();
        Scripts_Free();
        VMCode_Reset();
        GameData_ClearError();
        VM_SetMessagePump(nullptr);
        VM_SetBadRefsIgnored(false);
        JS_ResetExceptions();
        g_TraceScriptCalls = false;
        g_GameData = GameDataState();
        JS_Protos() = JS_Prototypes{};
        CallsTest::TearDown();
    }

    // "#<index>" of a registered built-in, for call operands.
    static std::string Fn(const char* name) { return "#" + std::to_string(Builtin_FindByName(name)); }

    // Loads a data file whose code entries are the given texts (entry i is
    // script i as well) and answers whether the loader took it.
    bool Load(const std::vector<std::string>& entries, std::string* error = nullptr,
              const std::vector<uint16_t>& argsWords = {}) {
        kkfixture::Description d;
        d.header.formatVersion = 17;
        for (size_t i = 0; i < entries.size(); ++i) {
            kkfixture::Bytecode b;
            std::string message;
            EXPECT_TRUE(kkfixture::Assemble(entries[i], b, message)) << message;
            b.localsCount = 8;
            if (i < argsWords.size()) b.argsWord = argsWords[i];
            if (i < m_sources.size()) b.source = m_sources[i];
            d.code.push_back("vsl_Script_s" + std::to_string(i));
            d.bytecode.push_back(b);
            d.scripts.push_back({"s" + std::to_string(i), static_cast<int32_t>(i)});
        }
        m_file = kkfixture::Build(d);
        bool ok = ChunkWalk(m_file, static_cast<uint32_t>(m_file.size()), [](const CChunk& chunk) {
            if (chunk.tag == ChunkTag("CODE")) return Code_Load(chunk);
            if (chunk.tag == ChunkTag("SCPT")) return Scripts_LoadChunk(chunk);
            return true;
        });
        if (error != nullptr) *error = GameData_Error();
        if (!ok) return false;
        // Line tables and sources go through the debug companion file.
        g_GameData.debugImage = kkfixture::BuildDebugCompanion(d);
        if (m_damageCompanion) m_damageCompanion(g_GameData.debugImage);
        DebugInfo_ReadChunks(g_GameData.debugImage.data(), static_cast<uint32_t>(g_GameData.debugImage.size()));
        DebugInfo_AttachToCode();
        for (int32_t i = 0; i < Script_Count(); ++i)
            if (CScript* s = Script_Get(i)) s->Link();
        return true;
    }
    CCode* Entry(int32_t index) {
        m_codes.push_back(std::make_unique<CCode>(index, 0));
        return m_codes.back().get();
    }
    ScriptValue Run(int32_t index, CInstance* self = nullptr, std::vector<ScriptValue> args = {}) {
        ScriptValue result;
        ScriptValue_InitUnset(&result);
        CCode* code = Entry(index);
        // The run takes its own copies of the arguments; the caller keeps them.
        VM_ExecuteCode(code, self, self, &result, nullptr, static_cast<int>(args.size()), args.data(), nullptr);
        return result;
    }
    // The first runtime error of a run of entry 0 ("" when none).
    std::string ErrorOfRun(int32_t index = 0, CInstance* self = nullptr) {
        return CallsTest_ErrorOf([&] {
            ScriptValue r = Run(index, self);
            ScriptValue_Free(&r);
        });
    }

    std::vector<uint8_t> m_file;
    std::vector<std::unique_ptr<CCode>> m_codes;
    // Source texts of the entries Load writes (with their ".pos" lines),
    // and a change made to the companion file before it is read.
    std::vector<std::string> m_sources;
    std::function<void(std::vector<uint8_t>&)> m_damageCompanion;
};

// Console lines, for what the loader and the trace print.
using kktest::CaptureConsole;

// --- the load-time check and the pre-decoder ----------------------------------------

TEST_F(Interp, BrokenBytecodeIsALoadErrorNamingTheEntry) {
    struct Case {
        const char* code;
        const char* fault;
    } cases[] = {
        {"b @2\npush.d 1.5", "goes to 8, not an instruction start"},  // into the double's operand
        {"b @-1", "goes to -4"},
        {"bt @5\npushi 1", "goes to 20"},
        {"word 0xC0000000", "runs past its end"},                     // push.d without its 8 bytes
        {"pushenv @7\npopenv @0", "goes to 28"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Load({"pushi 1", c.code}, &error)) << c.code;
        EXPECT_NE(error.find("Code entry 1 \"vsl_Script_s1\" has broken bytecode"), std::string::npos) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        GameData_ClearError();
        VMCode_Reset();
    }
    // A branch to the very end is sound.
    EXPECT_TRUE(Load({"b end\npushi 1\nend:"}));
}

TEST_F(Interp, ThePreDecoderSpecialisesOnlyWhatItMay) {
    ASSERT_TRUE(Load({"",
                      "pop.v.v local.#100001\n"
                      "word 0x0552FFF9\n"                 // pop.v.v local without the operand flag
                      "conv.i.v\n"
                      "word 0x07520100\n"                 // conv.i.v with mode 1
                      "call.i #499999 0\ncall.i #500000 0\ncall.i #500001 0\ncall.i #5 0"}));
    const VMCodeEntry* empty = VMCode_Get(0);
    EXPECT_TRUE(empty == nullptr || empty->buffer == nullptr) << "a zero-length entry has no bytecode";
    const VMCodeEntry* e = VMCode_Get(1);
    ASSERT_NE(e, nullptr);
    e->buffer->Resolve();
    VMHandler* first = e->buffer->handlers;
    int32_t* firstIndex = e->buffer->indexOf;
    const VMHandler expected[] = {DoPopLocal,    VM_TableHandler(5), DoConvIntToVariable,
                                  VM_TableHandler(7), DoCall,        DoCallScript,
                                  DoCall,        DoCallBuiltin,      nullptr};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(first[i], expected[i]) << "instruction " << i;
    e->buffer->Resolve();
    EXPECT_EQ(e->buffer->handlers, first) << "decoding twice keeps the first arrays";
    EXPECT_EQ(e->buffer->indexOf, firstIndex);
    EXPECT_EQ(firstIndex[2], 1) << "the word after pop's operand is the second instruction";

    VMBuffer none;
    none.Resolve();
    EXPECT_EQ(none.handlers[0], nullptr);
    EXPECT_EQ(none.indexOf[0], 0);
}

// --- runs -----------------------------------------------------------------------

TEST_F(Interp, ResultsOfSmallRuns) {
    struct Case {
        const char* code;
        double expected;
    } cases[] = {
        {"push.e -1", -1},                                // Int16 0xFFFF
        {"pushi -1", -1},
        {"push.d 2.5\nret.d", 2.5},
        {"push.l 9000000000", 9000000000.0},
        {"pushi 2\nbt yes\npush.d 1\nexit.i\nyes: push.d 7", 7},       // bt on 2 jumps
        {"pushi 0\nbt yes\npush.d 1\nexit.i\nyes: push.d 7", 1},
        {"push.d 3\npop.v.d local.#100001\npush.v local.#100001", 3},  // a local round trip
        {"push.d 1\npop.v.d local.#100001\npushloc #100001", 1},        // and its fast path
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Load({c.code})) << c.code;
        ScriptValue r = Run(0);
        EXPECT_EQ(r.real, c.expected) << c.code;
        ScriptValue_Free(&r);
        Scripts_Free();
        VMCode_Reset();
    }
}

// The pre-decoded store into a local takes the value as it is: an unset
// one under the generational collector is stored, where the full Pop of
// the debug loop throws, and an instance value taken from the stack is
// skipped, the store going to the local all the same.
TEST_F(Interp, ThePreDecodedLocalStoreTakesItsValueAsItIs) {
    JS_InitPrototypes();
    ASSERT_TRUE(Load({"push.v unset.#100002\npop.v.v local.#100001\npushi 3\nconv.i.v\nret.v",
                      // pop.v.v local.#100001 with its instance from the stack.
                      "pushi 5\nconv.i.v\npushi 0\nword 0x4555FFF9\nword 0x800186A1\npush.v local.#100001\nret.v"}));
    g_GameHeader.objectModel = true;
    EXPECT_EQ(ErrorOfRun(0), "");
    VM_SetDebugLoop(true);
    const std::string thrown = ErrorOfRun(0);
    EXPECT_EQ(thrown.rfind("Unable to find a handler for exception ReferenceError: Attempting to set variable", 0), 0u)
        << thrown;
    JS_ResetExceptions();
    VM_SetDebugLoop(false);
    g_GameHeader.objectModel = false;
    ScriptValue r = Run(1);
    EXPECT_EQ(r.real, 5);
}

// A String item without a record (a debug string the link never sent) is
// the empty text: stored, it is an empty string.
TEST_F(Interp, AStringItemWithoutARecordIsStoredAsTheEmptyText) {
    ASSERT_TRUE(Load({"push.ds 3\npop.v.s local.#100001\npush.v local.#100001\nret.v"}));
    ScriptValue r = Run(0);
    EXPECT_EQ(r.Kind(), VALUE_STRING);
    EXPECT_STREQ(ScriptValue_GetText(&r), "");
    ScriptValue_Free(&r);
}

TEST_F(Interp, NothingPushedLeavesTheResultUntouched) {
    ASSERT_TRUE(Load({"", "push.d 1\npopz.d"}));
    for (int32_t entry : {0, 1}) {
        ScriptValue result = Real(99);
        VM_ExecuteCode(Entry(entry), nullptr, nullptr, &result, nullptr, 0, nullptr, nullptr);
        EXPECT_EQ(result.real, 99) << "entry " << entry;
    }
}

TEST_F(Interp, ThePoolLendsOneBlockPerRunAndGetsItBack) {
    ASSERT_TRUE(Load({"call.i " + Fn("pool") + " 0\npopz.v"}));
    ScriptValue r = Run(0);
    ScriptValue_Free(&r);
    const int64_t inUse = VM_StackPool().InUse();
    g_seen.clear();
    r = Run(0);
    ScriptValue_Free(&r);
    ASSERT_EQ(g_seen.size(), 1u);
    // During the run one more block is out; 31 to a page.
    EXPECT_EQ(g_seen[0], "in use " + std::to_string(inUse + 1) + " free 30");
    EXPECT_EQ(VM_StackPool().InUse(), inUse);
    EXPECT_EQ(VM_StackPool().FreeCount() % 31, 0);
}

CCode* g_inner = nullptr;
void NestedRun(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    VMFrame* outer = VM_CurrentFrame();
    ScriptValue inner;
    g_seen.push_back(std::string("outer current ") + (outer != nullptr ? outer->name : "none"));
    VM_ExecuteCode(g_inner, nullptr, nullptr, &inner, nullptr, 0, nullptr, nullptr);
    g_seen.push_back(std::string("back ") + (VM_CurrentFrame() == outer ? "outer" : "other") +
                     (outer->callee == nullptr ? " unlinked" : " linked"));
    result = inner;
}
void LinkSeen(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    VMFrame* f = VM_CurrentFrame();
    g_seen.push_back(std::string("inner ") + f->name + " caller " + (f->caller ? f->caller->name : "none") +
                     " callee of caller " + (f->caller && f->caller->callee == f ? "me" : "not me"));
    ScriptValue_SetReal(&result, 5);
}

TEST_F(Interp, NestedRunsLinkAndUnlink) {
    Builtin_Register("nested", NestedRun, 0);
    Builtin_Register("link_seen", LinkSeen, 0);
    ASSERT_TRUE(Load({"call.i " + Fn("nested") + " 0", "call.i " + Fn("link_seen") + " 0"}));
    g_inner = Entry(1);
    ScriptValue r = Run(0);
    EXPECT_EQ(r.real, 5);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"outer current vsl_Script_s0",
                                                "inner vsl_Script_s1 caller vsl_Script_s0 callee of caller me",
                                                "back outer unlinked"}));
    EXPECT_EQ(VM_CurrentFrame(), nullptr);
}

void Pump() {
    ++g_pumps;
}

TEST_F(Interp, EveryFourThousandNinetySixthBranchPumpsMessages) {
    VM_SetMessagePump(Pump);
    std::string chain;
    for (int i = 0; i < 5000; ++i)
        chain += "b l" + std::to_string(i) + "\nl" + std::to_string(i) + ":\n";
    ASSERT_TRUE(Load({chain}));
    const uint32_t before = VM_Counters().branches;
    ScriptValue r = Run(0);
    const uint32_t after = before + 5000;
    // Pumps at every multiple of 4096 passed, wherever the counter stood.
    EXPECT_EQ(g_pumps, static_cast<int>(after / 4096 - before / 4096));
    EXPECT_EQ(VM_Counters().branches, after);
}

// --- calls ----------------------------------------------------------------------

TEST_F(Interp, BuiltinCallsTakeTheirArgumentsAndLeaveOneResult) {
    VM_SetDebugStrings(nullptr, 0);
    ASSERT_TRUE(Load({
        // Arguments pushed last first; the result replaces them.
        "pushi 2\nconv.i.v\npushi 1\nconv.i.v\ncall.i " + Fn("note") + " 2\n"
        // A call with no argument pushes its result below.
        "call.i " + Fn("note") + " 0\npopz.v",
    }));
    ScriptValue r = Run(0);
    EXPECT_EQ(r.real, 42);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"note 1 2", "note"}));
}

TEST_F(Interp, ScriptCallsReturnExitAndRunOffTheirEnd) {
    ASSERT_TRUE(Load({
        // 0: calls 1, 2 and 3 with arguments and notes their results.
        "pushi 7\nconv.i.v\ncall.i #100001 1\n"
        "pushi 8\nconv.i.v\npushi 9\nconv.i.v\ncall.i #100002 2\n"
        "call.i #100003 0\n"
        "call.i " + Fn("note") + " 3",
        // 1: returns its argument 0 as a Variable.
        "push.v arg.#0\nret.v",
        // 2: exit from a callee gives real 0; its arguments are seen first.
        "push.v arg.#1\npush.v arg.#0\ncall.i " + Fn("note") + " 2\npopz.v\nexit.i",
        // 3: runs off its end.
        "pushi 5\npopz.i",
    }));
    ScriptValue r = Run(0);
    // Arguments are pushed last first: s2 gets (9, 8); the last call sees
    // the three results the other way round.
    EXPECT_EQ(g_seen, (std::vector<std::string>{"note 9 8", "note 0 0 7"}));
    EXPECT_EQ(r.real, 42);
}

TEST_F(Interp, ArgumentCopiesAreReleasedWhenTheCalleeReturnsExitsOrRunsOffItsEnd) {
    Builtin_Register("refs", [](ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
        g_seen.push_back("refs " + std::to_string(args[0].str->refCount));
        ScriptValue_SetReal(&result, 0);
    }, 1);
    const std::string refs = "push.v arg.#0\ncall.i " + Fn("refs") + " 1\n";
    std::string caller;
    for (int callee = 1; callee <= 3; ++callee)
        caller += "push.v arg.#0\ncall.i #10000" + std::to_string(callee) + " 1\npopz.v\n" + refs + "popz.v\n";
    ASSERT_TRUE(Load({caller, refs + "ret.v", refs + "popz.v\nexit.i", refs + "popz.v"}));
    // The run holds its own copy of its argument (one reference); each push
    // of it adds a reference that its call gives back, and the run gives
    // its own back when it ends.
    ScriptValue text = Text("kept");
    ScriptValue r;
    VM_ExecuteCode(Entry(0), nullptr, nullptr, &r, nullptr, 1, &text, nullptr);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"refs 4", "refs 3", "refs 4", "refs 3", "refs 4", "refs 3"}));
    EXPECT_EQ(text.str->refCount, 1);
    ScriptValue_Free(&text);
}

// A callee that returns, exits or runs off its end with items of its own
// still on the stack (a for-in loop's iterator, a text) leaves nothing
// behind: the caller goes on with its result, and LeakSanitizer finds no
// iterator or text left over.
TEST_F(Interp, WhatACalleeLeavesOnTheStackGoesWithIt) {
    JS_InitPrototypes();
    const std::string leftovers = "call.i " + Fn("@@NewObject@@") + " 0\ncall.i " + Fn("@@ForInIterator@@") +
                                  " 1\ncall.i " + Fn("@@typeof@@") + " 0\n";
    ASSERT_TRUE(Load({
        "pushi 4\nconv.i.v\ncall.i #100001 1\npushi 5\nconv.i.v\ncall.i #100002 1\n"
        "pushi 6\nconv.i.v\ncall.i #100003 1\ncall.i " + Fn("note") + " 3\nret.v",
        leftovers + "push.v arg.#0\nret.v",
        leftovers + "exit.i",
        leftovers,
    }));
    const std::string error = CallsTest_ErrorOf([&] {
        ScriptValue r = Run(0);
        EXPECT_EQ(r.real, 42);
    });
    EXPECT_EQ(error, "");
    // The last result is the innermost argument: s3 runs off its end (0),
    // s2 exits (0), s1 returns its argument (4).
    EXPECT_EQ(g_seen, (std::vector<std::string>{"note 0 0 4"}));
}

TEST_F(Interp, CallsThatNameNothingAreExecutionErrors) {
    struct Case {
        std::string code;
        const char* error;
    } cases[] = {
        {"call.i #100009 0", "call to non-existent script"},
        {"call.i #99999 0", "function id 99999 names no built-in, script or extension"},
        {"call.i #-3 0", "function id -3 names no built-in, script or extension"},
        // The script-execute id with an index of no script, below the
        // scripts or past them: the script call's own error.
        {"push.i -1\nconv.i.v\ncall.i #499999 1", "call to non-existent script"},
        {"push.i 400001\nconv.i.v\ncall.i #499999 1", "call to non-existent script"},
        // Without arguments it has no index to take.
        {"call.i #499999 0", "script_execute without a script index"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Load({c.code}));
        EXPECT_NE(ErrorOfRun().find(c.error), std::string::npos) << c.code;
        Scripts_Free();
        VMCode_Reset();
    }
}

// An extension number that no function answers to calls nothing and gives
// the real 0 in place of its arguments, which are released.
TEST_F(Interp, AnExtensionCallThatCallsNothingGivesRealZero) {
    ASSERT_TRUE(Load({"push.s \"kept\"\nconv.s.v\ncall.i #600000 1\ncall.i " + Fn("note") + " 1"}));
    const std::string error = CallsTest_ErrorOf([&] {
        ScriptValue r = Run(0);
        EXPECT_EQ(r.real, 42);
    });
    EXPECT_EQ(error, "");
    EXPECT_EQ(g_seen, (std::vector<std::string>{"note 0"}));
}

TEST_F(Interp, AScriptWithoutBytecodeGivesRealZeroAndTheTraceNamesScriptCalls) {
    ASSERT_TRUE(Load({"pushi 3\nconv.i.v\ncall.i #100001 1\nret.v", "", "call.i #100003 0", "pushi 1"}));
    ScriptValue r = Run(0);
    EXPECT_EQ(r.real, 0);
    EXPECT_EQ(r.Kind(), VALUE_REAL);

    CaptureConsole capture;
    tagIConsole* saved = g_ReleaseConsole;
    g_ReleaseConsole = &capture;
    g_TraceScriptCalls = true;
    ScriptValue t = Run(2);
    g_TraceScriptCalls = false;
    g_ReleaseConsole = saved;
    EXPECT_NE(capture.text.find("script = vsl_Script_s2\n"), std::string::npos) << capture.text;
    EXPECT_NE(capture.text.find("script call = s3\n"), std::string::npos) << capture.text;
}

TEST_F(Interp, GrowingTheStackKeepsEveryItemInPlace) {
    // Entry 0 fills its block with 3,960 doubles (31,680 bytes), then calls
    // entry 1, which reports its block's size; both results stay readable.
    std::string fill;
    for (int i = 0; i < 3960; ++i)
        fill += "push.d " + std::to_string(i % 7) + "\n";
    ASSERT_TRUE(Load({fill + "pushi 4\nconv.i.v\ncall.i #100001 1\nret.v",
                      "call.i " + Fn("stack_size") + " 0\nret.v"}));
    ScriptValue r = Run(0);
    EXPECT_EQ(r.real, 32768 + 16384);
}

// Script 0 is f(n) = n <= 0 ? 0 : f(n - 1) + 1. A recursion 200,000 calls
// deep (22 MB of value stack) runs to its end; one without end in sight
// stops, once the value stack reaches its bound, with the stack-overflow
// error naming the script, and every open call is popped. The endless one
// runs under a bound of 4 MB, so that it ends soon; the standard bound
// holds a recursion a million calls deep, which the interpreter's
// benchmark runs.
TEST_F(Interp, DeepRecursionRunsAndAnEndlessOneEndsInStackOverflow) {
    ASSERT_TRUE(Load({"push.v arg.#0\npushi 0\nconv.i.v\nset.v.v le\nbf more\n"
                      "pushi 0\nconv.i.v\nret.v\n"
                      "more:\npush.v arg.#0\npushi 1\nconv.i.v\nsub.v.v\ncall.i #100000 1\n"
                      "pushi 1\nconv.i.v\nadd.v.v\nret.v"},
                     nullptr, {1}));
    ScriptValue r;
    EXPECT_EQ(CallsTest_ErrorOf([&] { r = Run(0, nullptr, {Real(200000)}); }), "");
    EXPECT_EQ(r.Kind(), VALUE_REAL);
    EXPECT_EQ(r.real, 200000);
    // So does one that bytecode the debugger sent starts, in the debug loop
    // and from the debugger's own 16 KB block.
    kkfixture::Bytecode watch;
    std::string message;
    ASSERT_TRUE(kkfixture::Assemble("push.i 100000\nconv.i.v\ncall.i #100000 1\nret.v", watch, message)) << message;
    std::vector<uint8_t> bytes(watch.words.size() * 4);
    std::memcpy(bytes.data(), watch.words.data(), bytes.size());
    std::unique_ptr<VMBuffer> buffer(VMBuffer::FromBytes(bytes.data(), static_cast<int32_t>(bytes.size())));
    VM_SetDebugLoop(true);
    ScriptValue w;
    ScriptValue_InitUnset(&w);
    EXPECT_EQ(CallsTest_ErrorOf([&] { VM_RunDebuggerCode(buffer.get(), nullptr, nullptr, nullptr, &w); }), "");
    VM_SetDebugLoop(false);
    VM_CurrentFrame() = nullptr;
    EXPECT_EQ(w.Kind(), VALUE_REAL);
    EXPECT_EQ(w.real, 100000);

    VM_SetStackBound(4 * 1024 * 1024);
    std::string error = CallsTest_ErrorOf([&] {
        ScriptValue deep = Run(0, nullptr, {Real(1e12)});
        ScriptValue_Free(&deep);
    });
    VM_SetStackBound(0);
    EXPECT_EQ(error, "Stack overflow detected - s0");
    EXPECT_EQ(VM_CurrentFrame(), nullptr);
    // The run after it starts afresh.
    r = Run(0, nullptr, {Real(3)});
    EXPECT_EQ(r.real, 3);
}

// A built-in that runs entry 0 again, which calls it again: native
// recursion through nested runs until the native stack runs low.
CCode* g_again = nullptr;
void Again(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    VM_ExecuteCode(g_again, nullptr, nullptr, &result, nullptr, 0, nullptr, nullptr);
}

// The native stack guard: a windowed run shows the box captioned "Stack
// overflow..." with the code's name, a head-less one raises the runtime
// error; both end the process with exit code 1. Each runs in a child
// process, which writes what it saw and leaves at once (the runs it cut
// short never end).
TEST_F(Interp, ANativeStackOverflowShowsItsBoxOrItsErrorAndEndsWithOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Builtin_Register("again", Again, 0);
    ASSERT_TRUE(Load({"call.i " + Fn("again") + " 0\nret.v"}));
    g_again = Entry(0);
    auto overflow = [&](bool headless) {
        Error_Switches().headless = headless;
        Error_Switches().gameEndOnError = false;
        CaptureConsole quiet; // the report and its thousands of "called from" lines
        Error_Hooks().console = &quiet;
        Process_BeginCapture();
        try {
            Run(0);
        } catch (const ProcessExitRequest& request) {
            if (Process_CapturedDialogCount() > 0)
                std::fprintf(stderr, "box [%s] [%s]\n", Process_LastDialogCaption().c_str(),
                             Process_LastDialogText().c_str());
            if (Error_Shown()) std::fprintf(stderr, "error [%s]\n", Error_Last());
            std::fflush(stderr);
            std::_Exit(request.code);
        }
        std::_Exit(99);
    };
    EXPECT_EXIT(overflow(false), ::testing::ExitedWithCode(1), "box \\[Stack overflow\\.\\.\\.\\] \\[vsl_Script_s0\\]");
    EXPECT_EXIT(overflow(true), ::testing::ExitedWithCode(1), "error \\[[^]]*Stack overflow detected - vsl_Script_s0");
}

// --- method values --------------------------------------------------------------

TEST_F(Interp, AMethodOfThreeParametersCalledWithOneGetsTwoUndefined) {
    ASSERT_TRUE(Load({
                         // 0: a method value for script 1, called on self with one argument, 5.
                         "pushi 5\nconv.i.v\ncall.i " + Fn("@@This@@") + " 0\n"
                         "push.i 100001\nconv.i.v\ncall.i " + Fn("@@script_ref@@") + " 1\n"
                         "call.v 1\nret.v",
                         // 1: three parameters; notes them and who self is.
                         "call.i " + Fn("who") + " 0\npopz.v\n"
                         "push.v arg.#2\npush.v arg.#1\npush.v arg.#0\ncall.i " + Fn("note") + " 3\nret.v",
                     },
                     nullptr, {0, 3}));
    CInstance* self = world.Spawn(0);
    ScriptValue r = Run(0, self);
    EXPECT_EQ(r.real, 42);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"self " + std::to_string(self->id), "note 5 undefined undefined"}));
}

void ArgCount(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    g_seen.push_back("args " + std::to_string(Script_CurrentArgumentCount()));
    ScriptValue_SetReal(&result, 0);
}

// However many parameters a method declares, those the call does not give
// are undefined values; where the caller has filled its stack, the stack
// grows to take them.
TEST_F(Interp, AMethodOfThreeHundredParametersGetsThemAllOnAFullStack) {
    Builtin_Register("argcount", ArgCount, 0);
    std::string fill;
    for (int i = 0; i < 3900; ++i)
        fill += "push.d 1\n";
    ASSERT_TRUE(Load({
                         // 0: 31,200 bytes of doubles, then script 1's method value called with 5.
                         fill + "pushi 5\nconv.i.v\ncall.i " + Fn("@@This@@") + " 0\n"
                                "push.i 100001\nconv.i.v\ncall.i " + Fn("@@script_ref@@") + " 1\n"
                                "call.v 1\nret.v",
                         // 1: three hundred parameters; notes their count, the first and the 256th.
                         "call.i " + Fn("argcount") + " 0\npopz.v\n"
                         "push.v arg.#255\npush.v arg.#0\ncall.i " + Fn("note") + " 2\nret.v",
                     },
                     nullptr, {0, 300}));
    CInstance* self = world.Spawn(0);
    ScriptValue r;
    EXPECT_EQ(CallsTest_ErrorOf([&] { r = Run(0, self); }), "");
    EXPECT_EQ(r.real, 42);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"args 300", "note 5 undefined"}));
}

namespace {

ScriptValue ObjectValue(KKObjectBase* o) {
    ScriptValue v;
    ScriptValue_SetObject(&v, o);
    return v;
}

// The method value of script `index`, as "@@script_ref@@" makes it.
ScriptValue ScriptMethod(int32_t index) {
    ScriptValue id = Real(100000 + index);
    ScriptValue* args[] = {&id};
    ScriptValue method;
    Builtin_CallByIndex(nullptr, nullptr, method, 1, Builtin_FindByName("@@script_ref@@"), args);
    return method;
}

} // namespace

TEST_F(Interp, BoundArgumentsComeFirstAndTheBoundSelfRuns) {
    JS_InitPrototypes();
    ASSERT_TRUE(Load({
                         // 0: calls the method in argument 0 on self with one argument, argument 1.
                         "push.v arg.#1\ncall.i " + Fn("@@This@@") + " 0\npush.v arg.#0\ncall.v 1\nret.v",
                         // 1: three parameters; notes who self is and them.
                         "call.i " + Fn("who") + " 0\npopz.v\n"
                         "push.v arg.#2\npush.v arg.#1\npush.v arg.#0\ncall.i " + Fn("note") + " 3\nret.v",
                     },
                     nullptr, {0, 3}));
    CInstance* caller = world.Spawn(0);
    CInstance* boundSelf = world.Spawn(0);
    // A method value holding its bound self and two bound arguments.
    ScriptValue method = ScriptMethod(1);
    ScriptValue_SetObject(&static_cast<CScriptRef*>(method.obj)->boundSelf, boundSelf);
    ScriptValue boundArgs;
    KKObjectBase* store = JS_ElementStoreOf(JS_NewArrayObject(&boundArgs, 2));
    ScriptValue first = Text("first"), two = Real(2);
    JS_ElementStorePut(store, 0, &first);
    JS_ElementStorePut(store, 1, &two);
    JS_BindValue(method.obj, "[[BoundArgs]]", &boundArgs, 0);
    // The same made by Function.prototype.bind from a plain method value.
    ScriptValue plain = ScriptMethod(1);
    const ScriptValue* bind = JS_Protos().functionPrototype->FindVariableByName("bind");
    ASSERT_NE(bind, nullptr);
    ScriptValue bindArgs[] = {ObjectValue(boundSelf), first, two};
    ScriptValue made;
    static_cast<CScriptRef*>(bind->obj)->nativeCall(&made, plain.obj, nullptr, 3, bindArgs);
    ASSERT_EQ(made.Kind(), VALUE_OBJECT);
    const std::vector<std::string> expected = {"self " + std::to_string(boundSelf->id), "note first 2 5"};
    for (const ScriptValue& callee : {method, made, method}) {
        g_seen.clear();
        ScriptValue r = Run(0, caller, {callee, Real(5)});
        EXPECT_EQ(r.real, 42);
        EXPECT_EQ(g_seen, expected);
        EXPECT_FALSE(JS_Pending().pending);
    }
    ScriptValue_Free(&first);
}

// A function made inside a method reads the method's arguments one level
// out, from the arguments object in slot 0 of the method's locals; where
// the method made none, the read fails.
TEST_F(Interp, AnArgumentOneLevelOutComesFromTheEnclosingArgumentsObject) {
    JS_InitPrototypes();
    g_GameHeader.objectModel = true;
    const std::string callOn = "call.i " + Fn("@@This@@") + " 0\n";
    const std::vector<std::string> entries = {
        // 0: calls the method in argument 0 on self with 7.
        "pushi 7\nconv.i.v\n" + callOn + "push.v arg.#0\ncall.v 1\nret.v",
        // 1: the method: makes the function of script 2 and calls it.
        callOn + "push.i 100002\nconv.i.v\ncall.i " + Fn("@@script_ref@@") + " 1\ncall.v 0\nret.v",
        // 2: answers argument 0 of the level above.
        "push.v arg.#256\nret.v",
    };
    struct Case {
        uint16_t methodFlags; // the method's argument word
        double answer;
        const char* error;
    } cases[] = {
        {0x2000, 7, ""},                                       // it makes an arguments object
        {0, 0, "Push :: Execution Error - Variable Get -13."}, // it makes none
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Load(entries, nullptr, {0, c.methodFlags, 0}));
        ScriptValue method = ScriptMethod(1);
        ScriptValue r;
        const std::string error = CallsTest_ErrorOf([&] { r = Run(0, world.Spawn(0), {method}); });
        if (*c.error == '\0') {
            EXPECT_EQ(error, "");
            EXPECT_EQ(r.real, c.answer);
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
        ScriptValue_Free(&r);
        Scripts_Free();
        VMCode_Reset();
    }
    g_GameHeader.objectModel = false;
}

// A function made inside a method that a built-in calls (as a function or
// as a getter) keeps the method's locals as its scope, though the method's
// code entry does not ask to keep them: they stay its own, not handed out
// again as a new object.
TEST_F(Interp, AFunctionMadeInACallFromABuiltInKeepsItsScope) {
    JS_InitPrototypes();
    ASSERT_TRUE(Load({
        // 0: makes the function of script 1 and answers it.
        "push.i 100001\nconv.i.v\ncall.i " + Fn("@@script_ref@@") + " 1\nret.v",
        "push.d 1\nret.v",
    }));
    for (const bool asGetter : {false, true}) {
        ScriptValue method = ScriptMethod(0);
        ScriptValue self;
        KKObjectBase* on = JS_NewPlainObject(&self);
        ScriptValue made;
        if (asGetter) {
            KKObjectBase* pair = JS_NewAccessorPair();
            JS_SetAccessorFunction(pair, 0, method.obj);
            ScriptValue accessor = ObjectValue(pair);
            JS_CallGetter(on, &made, &accessor);
        } else {
            EXPECT_EQ(JS_Call(on, &made, method.obj, 0, nullptr), JS_DONE);
        }
        ASSERT_EQ(made.Kind(), VALUE_OBJECT) << asGetter;
        KKObjectBase* scope = static_cast<CScriptRef*>(made.obj)->capturedScope.obj;
        ASSERT_NE(scope, nullptr) << asGetter;
        EXPECT_STREQ(scope->className, "Locals") << asGetter;
        ScriptValue fresh;
        EXPECT_NE(JS_NewPlainObject(&fresh), scope) << asGetter;
    }
}

// A function called through the object runtime reads the locals of the
// call that made it along its scope chain: its own locals link to them.
TEST_F(Interp, AFunctionCalledByTheObjectRuntimeReadsTheLocalsThatMadeIt) {
    JS_InitPrototypes();
    ASSERT_TRUE(Load({
        // 0: keeps 7 in a local, then makes the function of script 1.
        "push.d 7\npop.v.d local.#100003\npush.i 100001\nconv.i.v\ncall.i " + Fn("@@script_ref@@") +
            " 1\nret.v",
        // 1: reads that local from the enclosing call.
        "push.v chain.#100003\nret.v",
    }));
    ScriptValue method = ScriptMethod(0);
    ScriptValue self;
    KKObjectBase* on = JS_NewPlainObject(&self);
    ScriptValue made;
    ASSERT_EQ(JS_Call(on, &made, method.obj, 0, nullptr), JS_DONE);
    ASSERT_EQ(made.Kind(), VALUE_OBJECT);
    ScriptValue read;
    ASSERT_EQ(JS_Call(on, &read, made.obj, 0, nullptr), JS_DONE);
    EXPECT_EQ(read.Kind(), VALUE_REAL);
    EXPECT_EQ(read.real, 7);
}

// A store to an argument replaces it whole, as a read of it gives it
// whole, even where the reference also takes an array index.
TEST_F(Interp, AStoreToAnArgumentReplacesItWhole) {
    ASSERT_TRUE(Load({"pushi 7\nconv.i.v\npushi 2\npop.v.v arg.#0[]\npush.v arg.#0\nret.v"}));
    ScriptValue r;
    EXPECT_EQ(CallsTest_ErrorOf([&] { r = Run(0, nullptr, {Real(5)}); }), "");
    EXPECT_EQ(r.Kind(), VALUE_REAL);
    EXPECT_EQ(r.real, 7);
    ScriptValue_Free(&r);
}

namespace {

// An object that a pointer value owns, counting its deletions.
struct OwnedThing : IValueOwned {
    explicit OwnedThing(int* deleted) : deleted(deleted) {}
    ~OwnedThing() override { ++*deleted; }
    int* deleted;
};

} // namespace

// A store to an argument of a run (the argument itself, argument0, an
// element of argument0) lets go of the run's own copy of it, never of the
// caller's value: a text, an array another holder shares and an owned
// pointer each keep their record and read back as they did, whether the
// run is started directly or as a method through the object runtime, and
// the caller frees each once (AddressSanitizer).
TEST_F(Interp, AStoreToAnArgumentOfARunLeavesTheCallersValueAsItWas) {
    JS_InitPrototypes();
    const std::string argument0 = "#" + std::to_string(BuiltinVar_Find("argument0"));
    const std::string stores[] = {
        "pushi 7\nconv.i.v\npop.v.v arg.#0\npush.v arg.#0\nret.v",
        "pushi 7\nconv.i.v\npop.v.v self." + argument0 + "\npush.v arg.#0\nret.v",
        "pushi 7\nconv.i.v\npushi 1\npop.v.v self." + argument0 + "[]\npush.v arg.#0\nret.v",
    };
    CInstance* self = world.Spawn(0);
    for (const std::string& store : stores)
        for (const bool asMethod : {false, true})
            for (const char* kind : {"text", "array", "owned pointer"}) {
                SCOPED_TRACE(store + (asMethod ? ", as a method, " : ", directly, ") + kind);
                ASSERT_TRUE(Load({store}));
                ScriptValue value, other;
                int deleted = 0;
                if (std::strcmp(kind, "text") == 0) {
                    value = Text("kept");
                } else if (std::strcmp(kind, "array") == 0) {
                    ScriptValue_SetReal(ScriptArray_ElementForWrite(&value, 0), 1);
                    other = value;
                } else {
                    ScriptValue_SetOwnedPtr(&value, new OwnedThing(&deleted));
                }
                const RawCell before(value);
                const int32_t refs = value.Kind() == VALUE_STRING  ? value.str->refCount
                                     : value.Kind() == VALUE_ARRAY ? value.arr->refCount
                                                                   : 0;
                ScriptValue r;
                ScriptValue method = ScriptMethod(0);
                const std::string error = CallsTest_ErrorOf([&] {
                    if (asMethod)
                        JS_Call(self, &r, method.obj, 1, &value);
                    else
                        VM_ExecuteCode(Entry(0), self, self, &r, nullptr, 1, &value, nullptr);
                });
                EXPECT_EQ(error, "");
                EXPECT_EQ(r.Kind(), store.find("[]") != std::string::npos ? VALUE_ARRAY : VALUE_REAL);
                ScriptValue_Free(&r);
                EXPECT_EQ(value.kind, before.kind);
                EXPECT_EQ(value.flags, before.flags);
                EXPECT_EQ(value.ptr, before.ptr);
                if (value.Kind() == VALUE_STRING) {
                    EXPECT_EQ(value.str->refCount, refs);
                    EXPECT_STREQ(value.str->text, "kept");
                } else if (value.Kind() == VALUE_ARRAY) {
                    EXPECT_EQ(value.arr->refCount, refs);
                    EXPECT_EQ(value.arr->owner, &value);
                    EXPECT_EQ(ScriptArray_ElementForRead(&value, 0)->real, 1);
                    EXPECT_EQ(ScriptArray_ElementForRead(&value, 1), nullptr) << "the run wrote into its own copy";
                } else {
                    EXPECT_EQ(deleted, 0);
                }
                ScriptValue_Free(&value);
                ScriptValue_Free(&other);
                if (std::strcmp(kind, "owned pointer") == 0) {
                    EXPECT_EQ(deleted, 1);
                }
                Scripts_Free();
                VMCode_Reset();
            }
}

// Bytecode that runs bytecode in a run of its own (a function made by bind,
// called through a value; a setter, called by a member store) hands it the
// values on its own stack: the inner run's store to its argument leaves
// them to the outer run, which drops them once, and its caller's text still
// holds its one reference.
TEST_F(Interp, ANestedRunsStoreToItsArgumentLeavesTheOuterRunsValues) {
    JS_InitPrototypes();
    const std::string store = "pushi 7\nconv.i.v\npop.v.v arg.#0\npush.v arg.#0\nret.v";
    ASSERT_TRUE(Load({
        // 0: calls the function in argument 0 on self with argument 1, a text.
        "push.v arg.#1\ncall.i " + Fn("@@This@@") + " 0\npush.v arg.#0\ncall.v 1\npopz.v\npush.v arg.#1\nret.v",
        // 1: stores argument 1 into member 1 of the object in argument 0.
        "push.v arg.#1\npush.v arg.#0\npop.v.v stackobj.#100001\npush.v arg.#1\nret.v",
        // 2: the function and the setter.
        store,
    }));
    CInstance* self = world.Spawn(0);
    ScriptValue plain = ScriptMethod(2);
    const ScriptValue* bind = JS_Protos().functionPrototype->FindVariableByName("bind");
    ASSERT_NE(bind, nullptr);
    ScriptValue bindArgs[] = {ObjectValue(self)};
    ScriptValue bound;
    static_cast<CScriptRef*>(bind->obj)->nativeCall(&bound, plain.obj, nullptr, 1, bindArgs);
    ASSERT_EQ(bound.Kind(), VALUE_OBJECT);
    KKObjectBase* pair = JS_NewAccessorPair();
    JS_SetAccessorFunction(pair, 1, plain.obj);
    KKObjectBase* object = KKObjectBase::Allocate(0, VALUE_UNSET, false);
    ScriptValue_SetObject(object->GetOrCreateVariable(1), pair);
    struct Case {
        const char* name;
        int32_t entry;
        ScriptValue target;
    } cases[] = {{"a function made by bind", 0, bound}, {"a setter", 1, ObjectValue(object)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptValue text = Text("kept");
        ScriptValue r;
        EXPECT_EQ(CallsTest_ErrorOf([&] { r = Run(c.entry, self, {c.target, text}); }), "");
        ASSERT_EQ(r.Kind(), VALUE_STRING);
        EXPECT_EQ(r.str, text.str);
        ScriptValue_Free(&r);
        EXPECT_EQ(text.str->refCount, 1);
        EXPECT_STREQ(text.str->text, "kept");
        ScriptValue_Free(&text);
    }
}

// A call through a value drops the callee and self values from the stack:
// a text there (a text as self of a native method, a text called with bad
// references ignored) is released, not left behind (LeakSanitizer).
TEST_F(Interp, ACallThroughAValueReleasesTheCalleeAndSelfValuesItDrops) {
    JS_InitPrototypes();
    const char* strings[] = {"text"};
    VM_SetDebugStrings(strings, 1);
    const std::string text = "push.ds 0\npop.v.s local.#100001\npush.v local.#100001\n";
    ASSERT_TRUE(Load({
        // 0: the native method in argument 0 on the self value "text".
        text + "push.v arg.#0\ncall.v 0\nret.v",
        // 1: "text" called on itself.
        text + text + "call.v 0\npushi 1\nconv.i.v\nret.v",
    }));
    ScriptValue native;
    ScriptValue_SetObject(&native, JS_NewNativeFunction(JS_EmptyFunction, 0));
    ScriptValue r = Run(0, nullptr, {native});
    EXPECT_EQ(r.Kind(), VALUE_REAL) << "the native method's result";
    VM_SetBadRefsIgnored(true);
    r = Run(1);
    EXPECT_EQ(r.real, 1);
    EXPECT_FALSE(JS_Pending().pending);
    VM_SetDebugStrings(nullptr, 0);
}

ScriptValue& CompiledNote(CInstance*, CInstance*, ScriptValue& result, int, ScriptValue**) {
    g_seen.push_back("compiled ran");
    ScriptValue_SetReal(&result, 5);
    return result;
}

// A method whose code is bound to a compiled function and has no bytecode
// gives the real 0 above its arguments, as a script without bytecode does,
// and runs nothing.
TEST_F(Interp, AMethodOfCompiledCodeGivesRealZeroAndRunsNothing) {
    ASSERT_TRUE(Load({
        // 0: calls the method in argument 0 on self with 3, and answers
        // what lies under its result.
        "pushi 3\nconv.i.v\ncall.i " + Fn("@@This@@") + " 0\npush.v arg.#0\ncall.v 1\n"
        "call.i " + Fn("note") + " 1\npopz.v\nret.v",
        "pushi 1",
    }));
    const CompiledFunction compiled = {"vsl_Script_s1", reinterpret_cast<void*>(&CompiledNote)};
    CCode code(-1, 0);
    code.name = "vsl_Script_s1";
    code.compiled = &compiled;
    ScriptValue method = ScriptMethod(1);
    static_cast<CScriptRef*>(method.obj)->code = &code;
    ScriptValue r = Run(0, world.Spawn(0), {method});
    EXPECT_EQ(g_seen, (std::vector<std::string>{"note 0"}));
    EXPECT_EQ(r.real, 3);
    static_cast<CScriptRef*>(method.obj)->code = nullptr;
}

// Under the generational collector a method's locals hold its arguments
// object in slot 0, whether bytecode calls the method through a value or
// native code calls it through the object runtime (as a getter, a callback
// or a constructor is).
TEST_F(Interp, AMethodFindsItsArgumentsObjectWhoeverCallsIt) {
    JS_InitPrototypes();
    g_GameHeader.objectModel = true;
    ASSERT_TRUE(Load({
                         // 0: calls the method in argument 0 on self with (7, 8).
                         "pushi 8\nconv.i.v\npushi 7\nconv.i.v\ncall.i " + Fn("@@This@@") +
                             " 0\npush.v arg.#0\ncall.v 2\nret.v",
                         // 1: notes element 0 of its arguments object.
                         "pushi 0\nconv.i.v\npush.v local.#100000\npush.v stackcont.#100001\ncall.i " + Fn("note") +
                             " 1\nret.v",
                     },
                     nullptr, {0, 0x2000}));
    ScriptValue method = ScriptMethod(1);
    const std::vector<std::string> expected = {"note 7"};
    std::string error = CallsTest_ErrorOf([&] {
        ScriptValue r = Run(0, world.Spawn(0), {method});
        ScriptValue_Free(&r);
    });
    EXPECT_EQ(error, "");
    EXPECT_EQ(g_seen, expected) << "called from bytecode";
    g_seen.clear();
    error = CallsTest_ErrorOf([&] {
        ScriptValue args[] = {Real(7), Real(8)};
        ScriptValue r;
        JS_Call(KKObjectBase::Allocate(0, VALUE_UNSET, false), &r, method.obj, 2, args);
    });
    EXPECT_EQ(error, "");
    EXPECT_EQ(g_seen, expected) << "called from native code";
    g_GameHeader.objectModel = false;
}

TEST_F(Interp, AccessorMembersRunTheirGetterAndSetterFromBytecode) {
    JS_InitPrototypes();
    ASSERT_TRUE(Load({
                         // 0: reads member 1 of the object in argument 0, then writes 9 to it.
                         "push.v arg.#0\npush.v stackobj.#100001\ncall.i " + Fn("note") + " 1\npopz.v\n"
                         "pushi 9\nconv.i.v\npush.v arg.#0\npop.v.v stackobj.#100001",
                         // 1: the getter.
                         "call.i " + Fn("note") + " 0\npopz.v\npushi 77\nconv.i.v\nret.v",
                         // 2: the setter notes what it is given.
                         "push.v arg.#0\ncall.i " + Fn("note") + " 1\npopz.v",
                     },
                     nullptr, {0, 0, 1}));
    ScriptValue getter = ScriptMethod(1), setter = ScriptMethod(2);
    KKObjectBase* pair = JS_NewAccessorPair();
    JS_SetAccessorFunction(pair, 0, getter.obj);
    JS_SetAccessorFunction(pair, 1, setter.obj);
    KKObjectBase* object = KKObjectBase::Allocate(0, VALUE_UNSET, false);
    ScriptValue_SetObject(object->GetOrCreateVariable(1), pair);
    // An object inheriting the member reaches the same pair.
    KKObjectBase* heir = KKObjectBase::Allocate(0, VALUE_UNSET, false);
    heir->prototype = object;
    for (KKObjectBase* o : {object, heir}) {
        g_seen.clear();
        ScriptValue r = Run(0, nullptr, {ObjectValue(o)});
        EXPECT_EQ(g_seen, (std::vector<std::string>{"note", "note 77", "note 9"}));
        EXPECT_TRUE(JS_IsAccessorProperty(object->GetOrCreateVariable(1))) << "the setter stored nothing itself";
        const ScriptValue* own = JS_FindCell(heir, 1);
        EXPECT_TRUE(own == nullptr || own->kind == VALUE_UNSET);
    }
}

// --- with-blocks ----------------------------------------------------------------

TEST_F(Interp, WithBlocksVisitTheirInstancesInTheirOrder) {
    // The block notes self's id; the target is the Int32 on the stack.
    const std::string block = "pushenv end\ntop: call.i " + Fn("who") + " 0\npopz.v\nend: popenv top\n";
    ASSERT_TRUE(Load({"pushi -3\n" + block, "pushi 0\n" + block, "pushi 1\n" + block}));
    CInstance* caller = world.Spawn(1);
    world.room.clear();
    world.objectLists.clear();
    CInstance* a = world.Spawn(0);
    CInstance* b = world.Spawn(0);
    auto seen = [&](std::initializer_list<CInstance*> order) {
        std::vector<std::string> lines;
        for (CInstance* i : order)
            lines.push_back("self " + std::to_string(i->id));
        return lines;
    };
    // Two instances: the pair form visits them in list order.
    ScriptValue r = Run(0, caller);
    EXPECT_EQ(g_seen, seen({a, b}));
    // Three or more: the list form, from the last to the first.
    CInstance* c = world.Spawn(0);
    g_seen.clear();
    r = Run(1, caller);
    EXPECT_EQ(g_seen, seen({c, b, a}));
    // An object without instances skips the block.
    g_seen.clear();
    r = Run(2, caller);
    EXPECT_TRUE(g_seen.empty());
    delete caller;
}

TEST_F(Interp, WithOverAllAndOverAnObjectWithDescendantsVisitsFromTheLastGathered) {
    world.AddObject(2, "oChild", 0);
    // The block notes self; after it self is the caller again.
    const std::string block = "pushenv end\ntop: call.i " + Fn("who") + " 0\npopz.v\nend: popenv top\n"
                              "call.i " + Fn("who") + " 0\npopz.v\n";
    ASSERT_TRUE(Load({"pushi -3\n" + block, "pushi 0\n" + block, "pushi 2\n" + block}));
    CInstance* caller = world.Spawn(1);
    world.room.clear();
    world.objectLists.clear();
    CInstance* a = world.Spawn(0);
    CInstance* d = world.Spawn(2);
    CInstance* b = world.Spawn(0);
    CInstance* c = world.Spawn(0);
    struct Case {
        int32_t entry;
        std::vector<CInstance*> order;
    } cases[] = {
        {0, {c, b, d, a}}, // all: the last gathered, then from the last to the first
        {1, {c, b, d, a}}, // object 0 gathers its child's instance in list order
        {2, {d}},          // the child alone
    };
    for (const Case& k : cases) {
        g_seen.clear();
        ScriptValue r = Run(k.entry, caller);
        std::vector<std::string> expected;
        for (CInstance* i : k.order)
            expected.push_back("self " + std::to_string(i->id));
        expected.push_back("self " + std::to_string(caller->id));
        EXPECT_EQ(g_seen, expected) << "entry " << k.entry;
    }
    delete caller;
}

TEST_F(Interp, BreakingOutOfAListBlockFreesTheListAndRestoresSelf) {
    ASSERT_TRUE(Load({"pushi 0\npushenv end\ncall.i " + Fn("who") + " 0\npopz.v\npopenv.break\n"
                      "call.i " + Fn("who") + " 0\nret.v\n"
                      "end: popenv @0"}));
    CInstance* caller = world.Spawn(1);
    world.Spawn(0);
    world.Spawn(0);
    CInstance* last = world.Spawn(0);
    ScriptValue r = Run(0, caller);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"self " + std::to_string(last->id),
                                                "self " + std::to_string(caller->id)}));
}

// --- pushes and pops -----------------------------------------------------------

TEST_F(Interp, InstanceTypesNooneAndUnsetUnderBothCollectorSettings) {
    struct Case {
        const char* code;
        bool collector;
        const char* error; // "" for none
    } cases[] = {
        {"push.v noone.#100001", false, "Variable <unknown_object>."},
        {"push.v noone.#100001", true, "Unable to find any instance for object index '-4' name '<undefined>'"},
        {"push.v unset.#100001", false, "not set before reading it"},
        {"push.v unset.#100001", true, ""},
    };
    for (const Case& c : cases) {
        g_GameHeader.objectModel = c.collector;
        ASSERT_TRUE(Load({c.code}));
        const std::string error = ErrorOfRun();
        if (*c.error == '\0')
            EXPECT_EQ(error, "") << c.code;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << c.code << " / " << error;
        Scripts_Free();
        VMCode_Reset();
    }
    g_GameHeader.objectModel = false;
}

TEST_F(Interp, InstanceVariablesByIdAndArrayIndexes) {
    // self.#100002 = 4; global and other ids; an index of 0x80000000 is the
    // whole value, 1 an element.
    ASSERT_TRUE(Load({"pushi 4\nconv.i.v\npop.v.v self.#100002\n"
                      "pushi 6\nconv.i.v\npushi 1\npop.v.v self.#100003[]\n"
                      "pushi 1\npush.v self.#100003[]\n"
                      "push.v self.#100002\n"
                      "call.i " + Fn("note") + " 2\nret.v"}));
    CInstance* self = world.Spawn(0);
    ScriptValue r = Run(0, self);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"note 4 6"}));
}

// The fast paths of globals and built-in variables: push.g reads the
// global's cell as it stands (an unset global named like a built-in
// function is an error there, a method value through the full push);
// push.b calls the getter, an instance variable's with the frame's self
// (the argument variables read the run's arguments), and an index past
// the table is an error.
TEST_F(Interp, TheFastPathsOfGlobalsAndBuiltinVariables) {
    JS_InitPrototypes();
    // A global slot the object runtime's bindings left unset, named after
    // a built-in function.
    int32_t slot = 0;
    while (slot < 31 && GC_GlobalObject()->GetSlot(slot)->kind != VALUE_UNSET)
        ++slot;
    ASSERT_EQ(GC_GlobalObject()->GetSlot(slot)->kind, VALUE_UNSET);
    Builtin_Register("later", Note, -1);
    VarName_Register("later", -5, slot);
    const std::string id = std::to_string(100000 + slot);
    const std::string count = "#" + std::to_string(BuiltinVar_Find("argument_count"));
    const std::string x = "#" + std::to_string(BuiltinVar_Find("x"));
    const std::string argument1 = "#" + std::to_string(BuiltinVar_Find("argument1"));
    struct Case {
        std::string code;
        uint32_t kind;
        double real;
        std::string error;
    } cases[] = {
        {"push.v global.#" + id + "\nret.v", VALUE_OBJECT, 0, ""},
        {"pushglb #" + id + "\nret.v", VALUE_UNSET, 0,
         "global variable name 'later' index (" + id + ") not set before reading it."},
        // A built-in variable's id names no global cell (x's getter would
        // have no instance to read).
        {"pushglb " + x + "\nret.v", VALUE_UNSET, 0,
         "global variable name 'x' index (" + x.substr(1) + ") not set before reading it."},
        {"pushbltn " + count + "\nret.v", VALUE_REAL, 2, ""},
        {"pushbltn " + argument1 + "\nret.v", VALUE_REAL, 2, ""},
        {"pushbltn " + x + "\nret.v", VALUE_REAL, 5, ""},
        {"pushbltn #" + std::to_string(g_BuiltinVarCount) + "\nret.v", VALUE_UNSET, 0,
         "DoPushBuiltin :: variable index is out of range " + std::to_string(g_BuiltinVarCount) + " max is " +
             std::to_string(g_BuiltinVarCount)},
    };
    CInstance* self = world.Spawn(0);
    self->x = 5;
    for (const Case& c : cases) {
        ASSERT_TRUE(Load({c.code}));
        ScriptValue r;
        const std::string error = CallsTest_ErrorOf([&] { r = Run(0, self, {Real(1), Real(2)}); });
        EXPECT_EQ(error, c.error) << c.code;
        EXPECT_EQ(r.Kind(), c.kind) << c.code;
        if (c.kind == VALUE_REAL) {
            EXPECT_EQ(r.real, c.real) << c.code;
        }
        ScriptValue_Free(&r);
        Scripts_Free();
        VMCode_Reset();
    }
}

TEST_F(Interp, DupAndTheSwapForms) {
    ASSERT_TRUE(Load({
        // x=1 (top), y=2, z=3: swap mode A=1 B=2 gives y, z, x (top first).
        "pushi 3\nconv.i.v\npushi 2\nconv.i.v\npushi 1\nconv.i.v\ndup.v swap 1 2\n"
        "call.i " + Fn("note") + " 3\npopz.v\n"
        // dup of the top three in order.
        "pushi 3\nconv.i.v\npushi 2\nconv.i.v\npushi 1\nconv.i.v\ndup.v 2\n"
        "call.i " + Fn("note") + " 6\npopz.v\n"
        // The pop-swap form exchanges the top two Variable items; with 5
        // words it puts x=3 under an Int32 7 and y=2 (the bytecode counts
        // 4 bytes for the Int32); with k=4 words it then drops the top one.
        "pushi 2\nconv.i.v\npushi 1\nconv.i.v\npop.e.v 4 0\ncall.i " + Fn("note") + " 2\npopz.v\n"
        "pushi 2\nconv.i.v\npushi 7\npushi 3\nconv.i.v\npop.e.v 5 0\nconv.i.v\ncall.i " + Fn("note") +
            " 3\npopz.v\n"
        "pushi 2\nconv.i.v\npushi 1\nconv.i.v\npop.e.v 4 4\ncall.i " + Fn("note") + " 1\npopz.v\n"
        // A type of no size moves nothing, and is no error.
        "pushi 2\nconv.i.v\npushi 1\nconv.i.v\npop.e.~ 4 0\ncall.i " + Fn("note") + " 2\nret.v",
    }));
    EXPECT_EQ(ErrorOfRun(), "");
    EXPECT_EQ(g_seen,
              (std::vector<std::string>{"note 2 3 1", "note 1 2 3 1 2 3", "note 2 1", "note 7 2 3", "note 1", "note 1 2"}));
}

// A built-in's fresh array result is owned by the value that holds it, on
// whatever way it takes through the stack: the built-in's result moved onto
// it, a script's or a native method's result, a swap, a container read or
// an operator taking it off (its copy stays), the stack growing beneath it,
// the run's result. Once it is stored in a and the stack lets it go it is
// owned by nobody, so a copy b = a makes a its owner, and a's write
// a[0] = 9 is made in place for b too.
TEST_F(Interp, AnArrayResultStaysOwnedByWhatHoldsItOnTheStack) {
    JS_InitPrototypes();
    Builtin_Register("make_array", [](ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
        ScriptValue_SetReal(ScriptArray_ElementForWrite(&result, 0), 1);
    }, 0);
    const std::string make = "call.i " + Fn("make_array") + " 0\n";
    // The same array from a native method called through a value (argument
    // 0) on the self value "text".
    const char* strings[] = {"text"};
    VM_SetDebugStrings(strings, 1);
    const std::string method = "push.ds 0\npop.v.s local.#100001\npush.v local.#100001\npush.v arg.#0\ncall.v 0\n";
    ScriptValue native;
    ScriptValue_SetObject(&native, JS_NewNativeFunction([](ScriptValue* result, KKObjectBase*, KKObjectBase*, int,
                                                           ScriptValue*) {
        ScriptValue_SetReal(ScriptArray_ElementForWrite(result, 0), 1);
    }, 0));
    // a = the value on top; b = a; a[0] = 9; the result is b[0].
    const std::string share = "pop.v.v self.#100002\npush.v self.#100002\npop.v.v self.#100003\n"
                              "pushi 9\nconv.i.v\npushi 0\npop.v.v self.#100002[]\n"
                              "pushi 0\npush.v self.#100003[]\nret.v";
    std::string fill, drain;
    for (int i = 0; i < 3960; ++i) {
        fill += "push.d 1\n";
        drain += "popz.d\n";
    }
    struct Case {
        const char* name;
        std::vector<std::string> entries;
    } cases[] = {
        {"a built-in's result", {make + share}},
        {"a script's result", {"call.i #100001 0\n" + share, make + "ret.v"}},
        {"a native method's result", {method + share}},
        {"the pop-swap form", {make + "pushi 1\nconv.i.v\npop.e.v 4 0\n" + share}},
        {"the pop-swap form, from the top", {"pushi 1\nconv.i.v\n" + make + "pop.e.v 4 0\npopz.v\n" + share}},
        {"the dup swap form", {make + "pushi 1\nconv.i.v\ndup.v swap 1 1\n" + share}},
        {"the dup swap form, from the top", {"pushi 1\nconv.i.v\n" + make + "dup.v swap 1 1\npopz.v\n" + share}},
        {"a container read taking the owner off", {make + "dup.v 0\npushi 0\nconv.i.v\ndup.v swap 2 1\npush.v stackcont.#100002\npopz.v\n" + share}},
        {"an operator taking the owner off", {make + "dup.v 0\ndup.v swap 1 1\npushi 1\nconv.i.v\nset.v.v 14\npopz.b\n" + share}},
        {"the stack growing", {make + fill + "call.i #100001 0\npopz.v\n" + drain + share, "pushi 0\nconv.i.v\nret.v"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load(c.entries));
        CInstance* self = world.Spawn(0);
        ScriptValue r;
        EXPECT_EQ(CallsTest_ErrorOf([&] { r = Run(0, self, {native}); }), "");
        EXPECT_EQ(r.real, 9);
        ScriptValue_Free(&r);
        Scripts_Free();
        VMCode_Reset();
    }
    // The run's own result.
    ASSERT_TRUE(Load({make + "ret.v"}));
    ScriptValue a = Run(0);
    ASSERT_EQ(a.Kind(), VALUE_ARRAY);
    ScriptValue b = a;
    ScriptValue_SetReal(ScriptArray_ElementForWrite(&a, 0), 9);
    EXPECT_EQ(a.arr, b.arr);
    EXPECT_EQ(ScriptArray_ElementForRead(&b, 0)->real, 9);
    VM_SetDebugStrings(nullptr, 0);
}

// A run's copy of an argument that holds an array nobody owns makes the
// caller's value the owner, which the run's reads of it leave as it is and
// which stays the owner once the run is over, so its write a[0] = 9 is
// made in place for b too.
TEST_F(Interp, AnArrayArgumentReadByTheRunIsOwnedByTheCallersValueAfterIt) {
    ASSERT_TRUE(Load({"push.v arg.#0\npopz.v\npushi 0\nconv.i.v\nret.v"}));
    ScriptValue a;
    {
        ScriptValue made;
        ScriptValue_SetReal(ScriptArray_ElementForWrite(&made, 0), 1);
        a = made;
    }
    ASSERT_EQ(a.arr->owner, nullptr);
    ScriptValue r;
    VM_ExecuteCode(Entry(0), nullptr, nullptr, &r, nullptr, 1, &a, nullptr);
    EXPECT_EQ(a.arr->owner, &a);
    ScriptValue b = a;
    ScriptValue_SetReal(ScriptArray_ElementForWrite(&a, 0), 9);
    EXPECT_EQ(ScriptArray_ElementForRead(&b, 0)->real, 9);
}

// Deletes (a Pop of the second data type ~): a stacked object's member
// through its delete operation, which keeps a member that is not
// configurable; a stacked container's key; the locals chain's first
// holder of the variable; and the errors of a stacked value that is unset
// and of a variable no locals object holds.
TEST_F(Interp, DeletesThroughObjectsContainersAndTheLocalsChain) {
    JS_InitPrototypes();
    g_GameHeader.objectModel = true; // an unset value is read without a report
    KKObjectBase* object = KKObjectBase::Allocate(0, VALUE_UNSET, false);
    const int32_t member = VarName_GlobalId(object, "member");
    const int32_t fixed = VarName_GlobalId(object, "fixed");
    const int32_t keyed = VarName_GlobalId(object, "keyed");
    for (int32_t slot : {member, fixed, keyed})
        ScriptValue_SetReal(object->GetOrCreateVariable(slot), 1);
    object->GetOrCreateVariable(fixed)->flags = JS_PROP_WRITABLE;
    object->GetOrCreateVariable(member)->flags = object->GetOrCreateVariable(keyed)->flags = 7;
    const char* strings[] = {"keyed"};
    VM_SetDebugStrings(strings, 1);
    auto of = [](int32_t slot) { return "#" + std::to_string(100000 + slot); };
    KKObjectBase* locals = VM_CreateLocals(8);
    ScriptValue_SetReal(locals->GetSlot(1), 5);
    locals->GetSlot(1)->flags = 7;
    ScriptValue_SetReal(locals->GetSlot(2), 6);
    struct Case {
        std::string code;
        int result; // -1: no result
        std::string error;
    } cases[] = {
        {"push.v arg.#0\npop.v.~ stackobj." + of(member) + "\nret.v", 1, ""},
        {"push.v arg.#0\npop.v.~ stackobj." + of(fixed) + "\nret.v", 0, ""},
        {"push.ds 0\npop.v.s local.#100005\npush.v local.#100005\npush.v arg.#0\npop.v.~ stackcont.#100000\nret.v",
         1, ""},
        {"push.v unset.#100001\npop.v.~ stackobj." + of(member) + "\nret.v", -1,
         "Unable to find a handler for exception ReferenceError: Cannot find variable to delete"},
        {"pop.v.~ chain.#100001\nret.v", 1, ""},
        {"pop.v.~ chain.#100002\nret.v", 0, ""},
        {"pop.v.~ chain.#100003\nret.v", -1, "Pop :: Execution Error - Variable set failed"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Load({c.code}));
        std::vector<ScriptValue> args(1);
        ScriptValue_SetObject(&args[0], object);
        ScriptValue r;
        ScriptValue_InitUnset(&r);
        const std::string error = CallsTest_ErrorOf([&] {
            VM_ExecuteCode(Entry(0), nullptr, nullptr, &r, locals, 1, args.data(), nullptr);
        });
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.code << " / " << error;
        if (c.result >= 0) {
            EXPECT_EQ(r.Kind(), VALUE_BOOL) << c.code;
            EXPECT_EQ(r.real, c.result) << c.code;
        }
        JS_ResetExceptions();
        Scripts_Free();
        VMCode_Reset();
    }
    EXPECT_EQ(object->GetOrCreateVariable(member)->kind, VALUE_UNSET);
    EXPECT_EQ(object->GetOrCreateVariable(fixed)->real, 1);
    EXPECT_EQ(object->GetOrCreateVariable(keyed)->kind, VALUE_UNSET);
    EXPECT_EQ(locals->GetSlot(1)->Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(locals->GetSlot(2)->real, 6);
    VM_SetDebugStrings(nullptr, 0);
    g_GameHeader.objectModel = false;
    for (int32_t slot : {1, 2, 5})
        ScriptValue_Free(locals->GetSlot(slot));
    KKObjectBase::Free(locals, false);
}

TEST_F(Interp, AnItemOfTheWrongKindIsNeverReadAsAPointer) {
    const std::string projectName = "#" + std::to_string(BuiltinVar_Find("game_project_name"));
    struct Case {
        std::string code;
        const char* error;
    } cases[] = {
        // A branch on a text (the value of typeof) or a real: neither is
        // taken apart, nor its text left behind.
        {"call.i " + Fn("@@typeof@@") + " 0\nbt end\nend:",
         "DoBranchTrue :: Execution Error - stack item is not of type .i at [00000008]"},
        {"push.d 1\nbf end\nend:", "DoBranchFalse :: Execution Error - stack item is not of type .i at [0000000c]"},
        // A pop-swap whose count ends inside an item (8 bytes of a Variable
        // under a Double) moves nothing.
        {"pushi 1\nconv.i.v\npush.d 2\npop.e.d 2 0\npopz.v", "Pop :: Execution Error - Instruction malformed"},
        // A String pop of an Int32 item.
        {"pushi 7\npushi 7\npop.v.s local.#100001", "Pop :: Execution Error - stack item is not of type .s at [00000008]"},
        {"pushi 7\npushi 7\npopz.s", "DoPopNull :: Execution Error - stack item is not of type .s at [00000008]"},
        // A Double, Int64 or Bool pop of a Variable that holds a text takes
        // no half of it: the text stays on the stack and goes with it
        // (LeakSanitizer sees one left behind).
        {"pushbltn " + projectName + "\npop.i.d local.#100001",
         "Pop :: Execution Error - stack item is not of type .d at [00000008]"},
        {"call.i " + Fn("@@typeof@@") + " 0\npop.v.l local.#100001",
         "Pop :: Execution Error - stack item is not of type .l at [00000008]"},
        {"call.i " + Fn("@@typeof@@") + " 0\npop.i.b local.#100001",
         "Pop :: Execution Error - stack item is not of type .b at [00000008]"},
        {"pushi 7\npushi 7\npopz.v", "DoPopNull :: Execution Error - stack item is not of type .v at [00000008]"},
        {"pushi 7\npopenv @0", "DoWithEnd :: Execution Error - no with-record at [00000004]"},
        {"popz.v", "DoPopNull :: Execution Error - value stack underflow at [00000000]"},
        {"pushi 1\nconv.i.v\npush.e 1\ncall.i #0 2", "stack item is not of type .v"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Load({c.code}));
        EXPECT_NE(ErrorOfRun().find(c.error), std::string::npos) << c.code << " / " << ErrorOfRun();
        Scripts_Free();
        VMCode_Reset();
    }
}

TEST_F(Interp, APushPastTheBlockIsAnErrorNotAWrite) {
    std::string fill;
    for (int i = 0; i < 2100; ++i)
        fill += "pushi 1\nconv.i.v\n";
    ASSERT_TRUE(Load({fill}));
    EXPECT_NE(ErrorOfRun().find("value stack overflow"), std::string::npos);
}

// --- exceptions through bytecode ------------------------------------------------

TEST_F(Interp, AThrowInACalleeIsCaughtByItsCaller) {
    std::string caller = "push.i -1\nconv.i.v\npush.i CATCH\nconv.i.v\ncall.i " + Fn("@@try_hook@@") +
                         " 2\npopz.v\n"
                         "call.i #100001 0\npopz.v\nb done\n"
                         "catch: call.i " + Fn("note") + " 1\npopz.v\n"
                         "call.i " + Fn("@@finish_catch@@") + " 0\npopz.v\n"
                         "call.i " + Fn("@@finish_finally@@") + " 0\npopz.v\n"
                         "done: call.i " + Fn("@@try_unhook@@") + " 0\npopz.v\npushi 1\nconv.i.v\nret.v";
    kkfixture::Bytecode probe;
    std::string message;
    ASSERT_TRUE(kkfixture::Assemble(caller, probe, message)) << message;
    caller.replace(caller.find("CATCH"), 5, std::to_string(4 * probe.labels.at("catch")));
    ASSERT_TRUE(Load({caller,
                      // 1: throws 9; what follows the throw never runs.
                      "pushi 9\nconv.i.v\ncall.i " + Fn("@@throw@@") + " 1\npopz.v\n"
                      "call.i " + Fn("note") + " 0\nret.v"}));
    ScriptValue r = Run(0);
    EXPECT_EQ(r.real, 1) << "the caller goes on after its catch";
    EXPECT_EQ(g_seen, (std::vector<std::string>{"note 9"}));
    EXPECT_FALSE(JS_Pending().pending);
}

// A try hook given its catch offset alone opens no try: what lies past that
// one argument (here the run's call record) is no finally offset, and the
// throw after it finds no handler.
TEST_F(Interp, ATryHookGivenOneOffsetOpensNoTry) {
    std::string code = "push.i CATCH\nconv.i.v\ncall.i " + Fn("@@try_hook@@") + " 1\npopz.v\n"
                       "pushi 9\nconv.i.v\ncall.i " + Fn("@@throw@@") + " 1\npopz.v\npushi 1\nconv.i.v\nret.v\n"
                       "catch: call.i " + Fn("note") + " 1\npopz.v\npushi 2\nconv.i.v\nret.v";
    kkfixture::Bytecode probe;
    std::string message;
    ASSERT_TRUE(kkfixture::Assemble(code, probe, message)) << message;
    code.replace(code.find("CATCH"), 5, std::to_string(4 * probe.labels.at("catch")));
    ASSERT_TRUE(Load({code}));
    const std::string error = ErrorOfRun();
    EXPECT_NE(error.find("Unable to find a handler for exception"), std::string::npos) << error;
    EXPECT_TRUE(g_seen.empty());
    JS_ResetExceptions();
}

// for (k in {a: 1}) { leave }: the loop's iterator is on the stack when an
// execution error or an exception ends the loop without its delete call;
// it goes with its stack item (LeakSanitizer sees any that stays).
TEST_F(Interp, AForInLoopLeftByAnErrorOrAnExceptionLeaksNothing) {
    JS_InitPrototypes();
    const char* strings[] = {"a"};
    VM_SetDebugStrings(strings, 1);
    const std::string loop = "pushi 1\nconv.i.v\npush.ds 0\npop.v.s local.#100002\npush.v local.#100002\n"
                             "call.i " + Fn("@@NewObject@@") + " 2\ncall.i " + Fn("@@ForInIterator@@") + " 1\n"
                             "top: dup.v 0\ncall.i " + Fn("@@ForInIteratorGetNext@@") + " 1\n"
                             "pop.v.v local.#100001\npush.v local.#100001\ncall.i " + Fn("note") + " 1\npopz.v\n";
    const std::string tryHook = "push.i -1\nconv.i.v\npush.i CATCH\nconv.i.v\ncall.i " + Fn("@@try_hook@@") +
                                " 2\npopz.v\n";
    const std::string throwNine = "pushi 9\nconv.i.v\ncall.i " + Fn("@@throw@@") + " 1\npopz.v\n";
    struct Case {
        std::string code;
        const char* error;
    } cases[] = {
        {loop + "call.i #99999 0\npopz.v\nb top", "function id 99999 names no built-in"},
        {loop + throwNine + "b top", "Unable to find a handler for exception"},
        // Caught outside the loop: the catch drops what the loop had pushed.
        {tryHook + loop + throwNine + "b top\ncatch: popz.v\ncall.i " + Fn("@@finish_catch@@") +
             " 0\npopz.v\ncall.i " + Fn("@@try_unhook@@") + " 0\npopz.v\npushi 1\nconv.i.v\nret.v",
         ""},
    };
    for (Case& c : cases) {
        if (c.code.find("CATCH") != std::string::npos) {
            kkfixture::Bytecode probe;
            std::string message;
            ASSERT_TRUE(kkfixture::Assemble(c.code, probe, message)) << message;
            c.code.replace(c.code.find("CATCH"), 5, std::to_string(4 * probe.labels.at("catch")));
        }
        g_seen.clear();
        ASSERT_TRUE(Load({c.code}));
        const std::string error = ErrorOfRun();
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(g_seen, (std::vector<std::string>{"note a"}));
        EXPECT_FALSE(JS_Pending().pending);
        JS_ResetExceptions();
        Scripts_Free();
        VMCode_Reset();
    }
    VM_SetDebugStrings(nullptr, 0);
}

void StringCells(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    KKObjectBase* locals = VM_CurrentFrame()->locals;
    const ScriptValue* a = locals->GetSlot(1);
    const ScriptValue* b = locals->GetSlot(2);
    g_seen.push_back(std::string(a->str != b->str ? "two records" : "one record") + " refs " +
                     std::to_string(a->str->refCount) + " " + std::to_string(b->str->refCount) + " " + a->str->text);
    ScriptValue_SetReal(&result, 0);
}

TEST_F(Interp, EachRunOfAStringPushMakesItsOwnRecord) {
    Builtin_Register("string_cells", StringCells, 0);
    const char* strings[] = {"abc"};
    VM_SetDebugStrings(strings, 1);
    ASSERT_TRUE(Load({"top: push.ds 0\npop.v.s local.#100001\npush.ds 0\npop.v.s local.#100002\n"
                      "call.i " + Fn("string_cells") + " 0\npopz.v"}));
    ScriptValue r = Run(0);
    VM_SetDebugStrings(nullptr, 0);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"two records refs 1 1 abc"}));
}

TEST_F(Interp, ThrowsCatchesAndFinallyInTheirOrder) {
    // try { note("try"); throws(7) } catch { note("catch") } finally { note("finally") }:
    // the built-in that throws keeps its argument; the catch runs before the
    // finally, and "@@finish_finally@@" after a finished catch throws nothing.
    Builtin_Register("throws", [](ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
        g_seen.push_back("throws " + std::to_string(argc) + " " + std::to_string(static_cast<int>(args[0].real)));
        JS_ThrowTypeError("no");
    }, 1);
    const char* strings[] = {"try", "catch", "finally"};
    VM_SetDebugStrings(strings, 3);
    auto say = [&](int i) {
        return "push.ds " + std::to_string(i) + "\npop.v.s local.#100001\npush.v local.#100001\ncall.i " +
               Fn("note") + " 1\npopz.v\n";
    };
    std::string code = "push.i FINALLY\nconv.i.v\npush.i CATCH\nconv.i.v\ncall.i " + Fn("@@try_hook@@") +
                       " 2\npopz.v\n" + say(0) + "pushi 7\nconv.i.v\ncall.i " + Fn("throws") + " 1\npopz.v\n" +
                       say(0) + "b fin\ncatch: popz.v\n" + say(1) + "call.i " + Fn("@@finish_catch@@") +
                       " 0\npopz.v\n" + "fin: call.i " + Fn("@@try_unhook@@") + " 0\npopz.v\n" + say(2) +
                       "call.i " + Fn("@@finish_finally@@") + " 0\npopz.v\npushi 3\nconv.i.v\nret.v";
    kkfixture::Bytecode probe;
    std::string message;
    ASSERT_TRUE(kkfixture::Assemble(code, probe, message)) << message;
    code.replace(code.find("FINALLY"), 7, std::to_string(4 * probe.labels.at("fin")));
    code.replace(code.find("CATCH"), 5, std::to_string(4 * probe.labels.at("catch")));
    ASSERT_TRUE(Load({code}));
    ScriptValue r = Run(0);
    VM_SetDebugStrings(nullptr, 0);
    EXPECT_EQ(r.real, 3);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"note try", "throws 1 7", "note catch", "note finally"}));
    EXPECT_FALSE(JS_Pending().pending);
}

TEST_F(Interp, AFinallyWithoutACatchThrowsTheExceptionOn) {
    // s1: try { throw 9 } finally { note(5) } note(6): the finally runs with
    // the exception still pending, and its end throws it on.
    std::string callee = "push.i FINALLY\nconv.i.v\npush.i -1\nconv.i.v\ncall.i " + Fn("@@try_hook@@") +
                         " 2\npopz.v\npushi 9\nconv.i.v\ncall.i " + Fn("@@throw@@") + " 1\npopz.v\n"
                         "fin: popz.v\ncall.i " + Fn("@@try_unhook@@") + " 0\npopz.v\n"
                         "pushi 5\nconv.i.v\ncall.i " + Fn("note") + " 1\npopz.v\n"
                         "call.i " + Fn("@@finish_finally@@") + " 0\npopz.v\n"
                         "pushi 6\nconv.i.v\ncall.i " + Fn("note") + " 1\npopz.v\npushi 3\nconv.i.v\nret.v";
    // s0: try { s1() } catch (e) { note(e) }; note runs inside the catch
    // body while the exception is pending, and gives its result as ever.
    std::string caller = "pushi 0\nconv.i.v\npop.v.v local.#100001\n"
                         "push.i -1\nconv.i.v\npush.i CATCH\nconv.i.v\ncall.i " + Fn("@@try_hook@@") +
                         " 2\npopz.v\ncall.i #100001 0\npopz.v\nb done\n"
                         "catch: call.i " + Fn("note") + " 1\npop.v.v local.#100001\n"
                         "call.i " + Fn("@@finish_catch@@") + " 0\npopz.v\n"
                         "done: call.i " + Fn("@@try_unhook@@") + " 0\npopz.v\npush.v local.#100001\nret.v";
    kkfixture::Bytecode probe;
    std::string message;
    ASSERT_TRUE(kkfixture::Assemble(callee, probe, message)) << message;
    callee.replace(callee.find("FINALLY"), 7, std::to_string(4 * probe.labels.at("fin")));
    ASSERT_TRUE(kkfixture::Assemble(caller, probe, message)) << message;
    caller.replace(caller.find("CATCH"), 5, std::to_string(4 * probe.labels.at("catch")));
    ASSERT_TRUE(Load({caller, callee}));
    ScriptValue r = Run(0);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"note 5", "note 9"}));
    EXPECT_EQ(r.real, 42) << "the note in the catch body gave its result";
    EXPECT_FALSE(JS_Pending().pending);

    // With no catch around it the exception is reported, and the code after
    // the finally never runs.
    g_seen.clear();
    const std::string error = ErrorOfRun(1);
    EXPECT_NE(error.find("Unable to find a handler for exception 9"), std::string::npos) << error;
    EXPECT_EQ(g_seen, (std::vector<std::string>{"note 5"}));
}

TEST_F(Interp, LocalsChainStoresGoToTheFirstObjectHoldingTheVariable) {
    KKObjectBase* outer = VM_CreateLocals(8);
    KKObjectBase* inner = VM_CreateLocals(8);
    inner->SetOuterScope(outer);
    ScriptValue_SetReal(outer->GetSlot(3), 1);
    ASSERT_TRUE(Load({"pushi 5\nconv.i.v\npop.v.v chain.#100003\npush.v chain.#100003\nret.v",
                      "pushi 5\nconv.i.v\npop.v.v chain.#100004"}));
    ScriptValue result;
    VM_ExecuteCode(Entry(0), nullptr, nullptr, &result, inner, 0, nullptr, nullptr);
    EXPECT_EQ(result.real, 5);
    EXPECT_EQ(outer->GetSlot(3)->real, 5) << "the enclosing locals hold it";
    EXPECT_EQ(inner->GetSlot(3)->kind, VALUE_UNSET);
    // No object holds slot 4: the store fails.
    const std::string error = CallsTest_ErrorOf([&] {
        ScriptValue r;
        VM_ExecuteCode(Entry(1), nullptr, nullptr, &r, inner, 0, nullptr, nullptr);
    });
    EXPECT_NE(error.find("Pop :: Execution Error - Variable set failed"), std::string::npos) << error;
    EXPECT_NE(error.find("read only variable?"), std::string::npos) << error;
    KKObjectBase::Free(inner, false);
    KKObjectBase::Free(outer, false);
}

TEST_F(Interp, StackedObjectsReadOwnAndInheritedMembers) {
    KKObjectBase* proto = KKObjectBase::Allocate(0, VALUE_UNSET, false);
    KKObjectBase* object = KKObjectBase::Allocate(0, VALUE_UNSET, false);
    object->prototype = proto;
    ScriptValue_SetReal(object->GetOrCreateVariable(1), 11);
    ScriptValue_SetReal(proto->GetOrCreateVariable(2), 22);
    ASSERT_TRUE(Load({"push.v arg.#0\npush.v stackobj.#100001\n"
                      "push.v arg.#0\npush.v stackobj.#100002\n"
                      "push.v arg.#0\npush.v stackobj.#100003\n"
                      "call.i " + Fn("note") + " 3\nret.v",
                      "push.v arg.#0\npush.v stackobj.#100001\nret.v"}));
    std::vector<ScriptValue> args(1);
    ScriptValue_SetObject(&args[0], object);
    ScriptValue r = Run(0, nullptr, args);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"note undefined 22 11"}));
    // An undefined stacked value throws, unless bad references are ignored.
    std::vector<ScriptValue> none(1);
    VM_SetBadRefsIgnored(true);
    ScriptValue u = Run(1, nullptr, none);
    EXPECT_EQ(u.kind, VALUE_UNDEFINED);
    VM_SetBadRefsIgnored(false);
    KKObjectBase::Free(object, false);
    KKObjectBase::Free(proto, false);
}

// The debugger's commands switch the interpreter's flag: an undefined value
// on the stack of objects is read as undefined after "VMBadRefsIgnore" and
// throws again after "VMBadRefsCrash".
TEST_F(Interp, DebugCommandsSwitchWhetherABadStackedReferenceThrows) {
    if (Builtin_FindByName("debug_event") < 0) MiscFunctions_RegisterOwn();
    ASSERT_TRUE(Load({"push.v arg.#0\npush.v stackobj.#100001\nret.v"}));
    struct Case {
        const char* command;
        bool throws;
    } cases[] = {{"VMBadRefsIgnore", false}, {"VMBadRefsCrash", true}, {"VMBadRefsIgnore now", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        builtintest::Call("debug_event", {valuetest::Str(c.command)});
        JS_ResetExceptions();
        ScriptValue r = Run(0, nullptr, std::vector<ScriptValue>(1));
        // A throw leaves the run without its result.
        EXPECT_EQ(r.kind == VALUE_UNDEFINED, !c.throws) << r.kind;
        ScriptValue_Free(&r);
        JS_ResetExceptions();
    }
    VM_SetBadRefsIgnored(false);
}

// --- the same programs as bytecode and as compiled functions ---------------------

// Script s1 as compiled code: answers its argument 0.
ScriptValue& CompiledEcho(CInstance*, CInstance*, ScriptValue& result, int argc, ScriptValue** args) {
    result = vsl::Arg(argc, args, 0);
    return result;
}

// Each program is written once as bytecode and once on the game-code layer;
// run on their own instances (the with-block addresses the run's object),
// both give the same variables. The operators complete this table.
TEST_F(Interp, StraightLineProgramsGiveTheSameVariablesAsBytecodeAndAsCompiledCode) {
    using namespace vsl;
    const VarCell a{"a", 100001}, b{"b", 100002}, c{"c", 100003}, d{"d", 100004};
    Builtin_Register("larger", [](ScriptValue& r, CInstance*, CInstance*, int argc, ScriptValue* v) {
        ScriptValue_SetReal(&r, argc > 1 && v[1].real > v[0].real ? v[1].real : v[0].real);
    }, 2);
    const BuiltinCell larger{"larger", Builtin_FindByName("larger")};
    struct Program {
        std::string bytecode;
        std::function<void(CInstance*, CInstance*, int32_t object)> compiled;
    };
    const std::vector<Program> programs = {
        // a = larger(3, 9)
        {"pushi 9\nconv.i.v\npushi 3\nconv.i.v\ncall.i #" + std::to_string(larger.index) + " 2\npop.v.v self.#100001",
         [&](CInstance* self, CInstance* other, int32_t) { Set(self, a, Call(self, other, larger, Real(3), Real(9))); }},
        // if (true) b = 1 else b = 2
        {"push.b true\nbf no\npushi 1\nconv.i.v\npop.v.v self.#100002\nb done\nno: pushi 2\nconv.i.v\n"
         "pop.v.v self.#100002\ndone:",
         [&](CInstance* self, CInstance*, int32_t) { Set(self, b, Truthy(Real(1)) ? Real(1) : Real(2)); }},
        // with (object) c = 5
        {"pushi OBJECT\npushenv end\ntop: pushi 5\nconv.i.v\npop.v.v self.#100003\nend: popenv top",
         [&](CInstance* self, CInstance* other, int32_t object) {
             for (CWith with(self, other, object); with.Next();)
                 Set(self, c, Real(5));
         }},
        // d = s1(4)
        {"pushi 4\nconv.i.v\ncall.i #100001 1\npop.v.v self.#100004",
         [&](CInstance* self, CInstance* other, int32_t) { Set(self, d, CallScript(CompiledEcho, self, other, Real(4))); }},
    };
    std::string all;
    for (const Program& p : programs)
        all += p.bytecode + "\n";
    all.replace(all.find("OBJECT"), 6, "0");
    ASSERT_TRUE(Load({all, "push.v arg.#0\nret.v"}));
    world.AddObject(1, "oTwin");
    std::vector<CInstance*> bytecodeRun = {world.Spawn(0), world.Spawn(0)};
    std::vector<CInstance*> compiledRun = {world.Spawn(1), world.Spawn(1)};
    ScriptValue r = Run(0, bytecodeRun[0]);
    CInstance* self = compiledRun[0];
    CInstance* other = compiledRun[0];
    for (const Program& p : programs)
        p.compiled(self, other, 1);
    for (size_t i = 0; i < 2; ++i)
        for (const VarCell* v : {&a, &b, &c, &d}) {
            ScriptValue x = Get(bytecodeRun[i], *v), y = Get(compiledRun[i], *v);
            EXPECT_EQ(x.kind, y.kind) << v->name << " of instance " << i;
            EXPECT_EQ(x.real, y.real) << v->name << " of instance " << i;
        }
}

// Counters, strings, integer division, masks and comparisons: the operators
// give the same variables as bytecode and as compiled code.
TEST_F(Interp, OperatorProgramsGiveTheSameVariablesAsBytecodeAndAsCompiledCode) {
    using namespace vsl;
    std::vector<VarCell> cells;
    for (int32_t i = 0; i < 9; ++i)
        cells.push_back(VarCell{"v", 100001 + i});
    auto id = [](int32_t k) { return "self.#" + std::to_string(100001 + k); };
    // x = 0; n = 0; while (x < 1) { x += step; n += 1 }
    auto counter = [&](int32_t x, int32_t n, const char* step, const std::string& label) {
        return "push.d 0\npop.v.d " + id(x) + "\npushi 0\nconv.i.v\npop.v.v " + id(n) + "\n" + label +
               ": push.v " + id(x) + "\npush.d 1\nset.d.v lt\nbf " + label + "_end\npush.v " + id(x) + "\npush.d " +
               step + "\nadd.d.v\npop.v.v " + id(x) + "\npush.v " + id(n) + "\npushi 1\nadd.i.v\npop.v.v " + id(n) +
               "\nb " + label + "\n" + label + "_end:\n";
    };
    std::string code = counter(0, 1, "0.1", "tenth") + counter(2, 3, "0.05", "twentieth");
    // s = word(0) + word(1) as String items; s = s + word(2)
    Builtin_Register("word", [](ScriptValue& r, CInstance*, CInstance*, int, ScriptValue* v) {
        static const char* const words[] = {"ab", "cd", "!"};
        ScriptValue_SetString(&r, words[static_cast<int>(v[0].real) % 3]);
    }, 1);
    const std::string word = "call.i #" + std::to_string(Builtin_FindByName("word")) + " 1\n";
    code += "pushi 0\nconv.i.v\n" + word + "conv.v.s\npushi 1\nconv.i.v\n" + word + "conv.v.s\nadd.s.s\npop.v.s " +
            id(4) + "\npush.v " + id(4) + "\npushi 2\nconv.i.v\n" + word + "add.v.v\npop.v.v " + id(4) + "\n";
    // q = -7 div 2; r = -7 mod 3
    code += "pushi -7\npushi 2\nrem.i.i\nconv.i.v\npop.v.v " + id(5) + "\n";
    code += "pushi -7\npushi 3\nmod.i.i\nconv.i.v\npop.v.v " + id(6) + "\n";
    // m = ((240 | 15) & 60) << 2 >> 1
    code += "pushi 240\npushi 15\nor.i.i\npushi 60\nand.i.i\npushi 2\nshl.i.i\npushi 1\nshr.i.i\nconv.i.v\npop.v.v " +
            id(7) + "\n";
    // e = (x == 1), a real against an int32 under the epsilon
    code += "push.v " + id(0) + "\npushi 1\nset.i.v eq\nconv.b.v\npop.v.v " + id(8) + "\n";
    ASSERT_TRUE(Load({code}));
    world.AddObject(1, "oTwin");
    CInstance* bytecodeSelf = world.Spawn(0);
    CInstance* compiledSelf = world.Spawn(1);
    ScriptValue r = Run(0, bytecodeSelf);
    ScriptValue_Free(&r);
    {
        CInstance* self = compiledSelf;
        auto count = [&](const VarCell& x, const VarCell& n, double step) {
            Set(self, x, Real(0));
            Set(self, n, Real(0));
            while (Less(Get(self, x), Real(1))) {
                Set(self, x, Get(self, x) + Real(step));
                Set(self, n, Get(self, n) + Real(1));
            }
        };
        count(cells[0], cells[1], 0.1);
        count(cells[2], cells[3], 0.05);
        Set(self, cells[4], Text("ab") + Text("cd"));
        Set(self, cells[4], Get(self, cells[4]) + Text("!"));
        Set(self, cells[5], Real(std::trunc(-7.0 / 2.0)));
        Set(self, cells[6], Real(-7) % Real(3));
        Set(self, cells[7], Real(static_cast<double>(((240 | 15) & 60) << 2 >> 1)));
        ScriptValue e;
        ScriptValue_SetBool(&e, Equal(Get(self, cells[0]), Real(1)));
        Set(self, cells[8], e);
    }
    EXPECT_EQ(Get(compiledSelf, cells[1]).real, 10);
    EXPECT_EQ(Get(compiledSelf, cells[3]).real, 20);
    for (size_t i = 0; i < cells.size(); ++i) {
        ScriptValue x = Get(bytecodeSelf, cells[i]), y = Get(compiledSelf, cells[i]);
        EXPECT_EQ(x.Kind(), y.Kind()) << "variable " << i;
        if (x.Kind() == VALUE_STRING && y.Kind() == VALUE_STRING) {
            EXPECT_STREQ(ScriptValue_GetText(&x), ScriptValue_GetText(&y)) << "variable " << i;
        } else {
            EXPECT_EQ(x.real, y.real) << "variable " << i;
        }
    }
}

// Where the two paths differ by design: an integer division by zero is a
// runtime error in bytecode ("DoDiv :: Divide by zero", the interpreter's
// arithmetic) while compiled code divides in reals and gets an infinity
// (the compiled operators' division).
TEST_F(Interp, DivisionByZeroIsAnErrorInBytecodeAndAnInfinityInCompiledCode) {
    ASSERT_TRUE(Load({"pushi 7\npushi 0\ndiv.i.i\nconv.i.v\nret.v"}));
    EXPECT_EQ(ErrorOfRun(0), "DoDiv :: Divide by zero");
    ScriptValue seven;
    ScriptValue_SetInt32(&seven, 7);
    ScriptValue zero;
    ScriptValue_SetInt32(&zero, 0);
    const ScriptValue q = seven / zero;
    EXPECT_EQ(q.Kind(), VALUE_REAL);
    EXPECT_TRUE(std::isinf(q.real));
}

// A store into a stacked array at a key below 0 is refused by the array
// and reported with the index it missed; a popz of a DebugString names no
// item and leaves the stack as it is.
// A stacked container whose class is "Array" is read by element: a name it
// does not hold is a failed read and reported so; a held name reads its
// value, and an Array's index past its end reads undefined without a report.
TEST_F(Interp, AContainerOfClassArrayWithoutTheKeyIsAFailedRead) {
    JS_InitPrototypes();
    KKObjectBase* named = KKObjectBase::Allocate(0, VALUE_UNSET, false);
    named->className = "Array";
    ScriptValue_SetReal(named->GetOrCreateVariable(VarName_GlobalId(named, "held")), 4);
    ScriptValue array;
    JS_NewArrayObject(&array, 2);
    ASSERT_TRUE(Load({"push.v arg.#1\npush.v arg.#0\npush.v stackcont.#100000\nret.v"}));
    struct Case {
        KKObjectBase* container;
        ScriptValue key;
        const char* result;
        const char* error;
    };
    const Case cases[] = {
        {named, Text("held"), "4", ""},
        {named, Text("missing"), nullptr, "Push :: Execution Error - Variable Get -10."},
        {array.obj, Real(5), "undefined", ""},
    };
    for (const Case& c : cases) {
        std::vector<ScriptValue> args(2);
        ScriptValue_SetObject(&args[0], c.container);
        args[1] = c.key;
        ScriptValue r;
        const std::string error = CallsTest_ErrorOf([&] { r = Run(0, nullptr, args); });
        EXPECT_EQ(error.substr(0, std::strlen(c.error)), c.error) << error;
        if (c.result != nullptr) {
            EXPECT_EQ(error, "");
            ScriptValue text;
            F_JS_ToString(&text, &r);
            EXPECT_STREQ(ScriptValue_GetText(&text), c.result);
        }
        ScriptValue_Free(&r);
    }
    KKObjectBase::Free(named, false);
}

// A key below zero is truncated toward zero like any other, and the store
// refuses the index it gives: the report names its row and column.
TEST_F(Interp, AStackedArrayRefusesAKeyBelowZeroAndPopzOfADebugStringPopsNothing) {
    KKObjectBase* locals = VM_CreateLocals(8);
    const ScriptValue zero = Real(0);
    ScriptValue_SetIndexed(locals->GetSlot(1), &zero, 0);
    const char* strings[] = {"kept"};
    VM_SetDebugStrings(strings, 1);
    const struct {
        const char* key;
        const char* error;
    } keys[] = {
        {"-1", "Pop :: Execution Error - Variable Index [0,-1] out of range [1,1]"},
        {"-3", "Pop :: Execution Error - Variable Index [0,-3] out of range [1,1]"},
        {"-32001", "Pop :: Execution Error - Variable Index [-1,-1] out of range [1,-1]"},
    };
    for (const auto& k : keys) {
        ASSERT_TRUE(Load({std::string("pushi 7\nconv.i.v\npushi ") + k.key +
                          "\nconv.i.v\npushloc #100001\npop.v.v stackcont.#100000"}));
        const std::string error = CallsTest_ErrorOf([&] {
            ScriptValue r;
            VM_ExecuteCode(Entry(0), nullptr, nullptr, &r, locals, 0, nullptr, nullptr);
        });
        EXPECT_EQ(error.rfind(k.error, 0), 0u) << error;
        Scripts_Free();
        VMCode_Reset();
    }
    ASSERT_TRUE(Load({"push.ds 0\npopz.ds\npop.v.s local.#100002\npush.v local.#100002\nret.v"}));
    ScriptValue r = Run(0);
    EXPECT_STREQ(ScriptValue_GetText(&r), "kept");
    ScriptValue_Free(&r);
    VM_SetDebugStrings(nullptr, 0);
    ScriptValue_Free(locals->GetSlot(1));
    KKObjectBase::Free(locals, false);
}

// A value taken off the top of the stack goes with the instruction also
// when what lies below it is not the index, instance or object that its
// reference names: the run stops and the value is released.
TEST_F(Interp, AValueOnTopIsReleasedWhenTheItemsBelowItAreNotWhatItsReferenceNames) {
    KKObjectBase* locals = VM_CreateLocals(8);
    ScriptValue_SetString(locals->GetSlot(1), "held");
    ScriptString* held = locals->GetSlot(1)->str;
    const char* const codes[] = {
        "pushloc #100001\npop.i.v self.#100002[]",            // no index below it
        "push.d 1\npushloc #100001\npop.i.v self.#100002[]",  // a Double for the index
        "push.d 1\npushloc #100001\npop.i.v stackobj.#100002", // a Double for the object
    };
    for (const char* code : codes) {
        ASSERT_TRUE(Load({code}));
        const std::string error = CallsTest_ErrorOf([&] {
            ScriptValue r;
            VM_ExecuteCode(Entry(0), nullptr, nullptr, &r, locals, 0, nullptr, nullptr);
        });
        EXPECT_EQ(error.rfind("Pop :: Execution Error", 0), 0u) << code << " / " << error;
        EXPECT_EQ(held->refCount, 1) << code;
        Scripts_Free();
        VMCode_Reset();
    }
    ScriptValue_Free(locals->GetSlot(1));
    KKObjectBase::Free(locals, false);
}

TEST_F(Interp, AStackedArrayHeldByOneVariableIsWrittenInPlaceAndASharedOneIsNot) {
    KKObjectBase* locals = VM_CreateLocals(8);
    const ScriptValue zero = Real(0);
    ScriptValue_SetIndexed(locals->GetSlot(1), &zero, 0);
    ScriptValue_SetIndexed(locals->GetSlot(2), &zero, 0);
    *locals->GetSlot(3) = *locals->GetSlot(2); // a second holder
    // value 7, key 1, container on top.
    ASSERT_TRUE(Load({"pushi 7\nconv.i.v\npushi 1\nconv.i.v\npushloc #100001\npop.v.v stackcont.#100000\n"
                      "pushi 7\nconv.i.v\npushi 1\nconv.i.v\npushloc #100002\npop.v.v stackcont.#100000\n"}));
    ScriptValue r;
    VM_ExecuteCode(Entry(0), nullptr, nullptr, &r, locals, 0, nullptr, nullptr);
    ScriptValue element;
    ASSERT_TRUE(ScriptValue_GetIndexed(&element, locals->GetSlot(1), 1));
    EXPECT_EQ(element.real, 7) << "the variable sees the new element";
    EXPECT_FALSE(ScriptValue_GetIndexed(&element, locals->GetSlot(2), 1)) << "the shared array is unchanged";
    Array_IndexError().set = false;
    EXPECT_EQ(locals->GetSlot(2)->arr->refCount, 2);
    for (int32_t slot : {1, 2, 3})
        ScriptValue_Free(locals->GetSlot(slot));
    KKObjectBase::Free(locals, false);
}

} // namespace

// --- line information -----------------------------------------------------------

namespace {

// Where `line` (1-based) starts in `text`.
int32_t LineStart(const std::string& text, int line) {
    size_t at = 0;
    for (int i = 1; i < line; ++i)
        at = text.find('\n', at) + 1;
    return static_cast<int32_t>(at);
}

const char* const kSource0 = "a = 1;\nb = nothing();\nreturn 2;";
const char* const kSource1 = "first;\n #line other.txt 40\nc = nothing();";

// Entry 0 fails on its line 2; entry 1 on its line 3, after a "#line"
// marker; entry 2 carries no debug information and fails too.
std::vector<std::string> LineEntries() {
    return {".pos 0\npushi 1\npopz.i\n.pos " + std::to_string(LineStart(kSource0, 2)) +
                "\ncall.i #99999 0\npopz.v\n.pos " + std::to_string(LineStart(kSource0, 3)) + "\npushi 2\nconv.i.v\nret.v",
            ".pos 0\npushi 1\npopz.i\n.pos " + std::to_string(LineStart(kSource1, 3) + 4) + "\ncall.i #99999 0",
            "call.i #99999 0"};
}

} // namespace

TEST_F(Interp, LineTablesAndSourcesComeFromTheDebugCompanion) {
    m_sources = {kSource0, kSource1};
    ASSERT_TRUE(Load(LineEntries()));
    CCode* code = Entry(0);
    ASSERT_NE(code->lineTable, nullptr);
    ASSERT_NE(code->source, nullptr);
    EXPECT_STREQ(code->source, kSource0);
    struct Case {
        int32_t offset;
        int32_t line;
        const char* text;
    } cases[] = {{0, 1, "a = 1;"}, {4, 1, "a = 1;"}, {8, 2, "b = nothing();"}, {20, 3, "return 2;"}, {400, 3, "return 2;"}};
    for (const Case& c : cases) {
        const VMLineEntry* e = Debug_FindLineEntry(code->lineTable, c.offset);
        EXPECT_EQ(Debug_SourceLine(e, code->source, nullptr), c.line) << c.offset;
        EXPECT_STREQ(Debug_SourceLineText(e, code->source), c.text) << c.offset;
    }
    CCode* plain = Entry(2);
    EXPECT_EQ(plain->lineTable, nullptr);
    EXPECT_EQ(plain->source, nullptr);
}

TEST_F(Interp, TheErrorReportNamesTheLineAndItsText) {
    m_sources = {kSource0, kSource1};
    ASSERT_TRUE(Load(LineEntries()));
    struct Case {
        int32_t entry;
        const char* where;
    } cases[] = {
        {0, "\n at vsl_Script_s0 (line 2) - b = nothing();\n"},
        // The "#line" marker names the file and counts from its number.
        {1, "\n at other.txt (line 40) - c = nothing();\n"},
        {2, "\nat vsl_Script_s2\n"},
    };
    for (const Case& c : cases) {
        const std::string report = valuetest::ErrorReportOf([&] {
            ScriptValue r = Run(c.entry);
            ScriptValue_Free(&r);
        });
        EXPECT_NE(report.find("function id 99999 names no built-in"), std::string::npos) << report;
        EXPECT_NE(report.find(c.where), std::string::npos) << report;
    }
}

TEST_F(Interp, DamagedDebugRecordsAreLeftOutAndTheCodeStillRuns) {
    m_sources = {kSource0, kSource0};
    const std::vector<std::string> entries = {LineEntries()[0], LineEntries()[0]};
    // File offsets in the companion: DBGI's list starts at 20 (after the
    // container and chunk headers and the count); SCPT's follows DBGI.
    auto get = [](const std::vector<uint8_t>& f, size_t at) {
        uint32_t v = 0;
        std::memcpy(&v, &f[at], 4);
        return v;
    };
    auto put = [](std::vector<uint8_t>& f, size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
    auto scptList = [&](const std::vector<uint8_t>& f) { return 8 + 8 + get(f, 12) + 8 + 4; };
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        bool table, source;
    } cases[] = {
        {"a line table past the end", [&](std::vector<uint8_t>& f) { put(f, 20, static_cast<uint32_t>(f.size())); }, false, true},
        {"a word count past the end", [&](std::vector<uint8_t>& f) { put(f, get(f, 20), 0x7FFFFFFF); }, false, true},
        {"a source record past the end", [&](std::vector<uint8_t>& f) { put(f, scptList(f), 0xFFFFFFF0u); }, true, false},
        {"a text past the end", [&](std::vector<uint8_t>& f) { put(f, get(f, scptList(f)), static_cast<uint32_t>(f.size())); }, true, false},
    };
    for (const Case& c : cases) {
        m_damageCompanion = c.damage;
        CaptureConsole console;
        tagIConsole* saved = g_DebugConsole;
        g_DebugConsole = &console;
        ASSERT_TRUE(Load(entries)) << c.what;
        g_DebugConsole = saved;
        const VMCodeEntry* damaged = VMCode_Get(0);
        EXPECT_EQ(damaged->lineTable != nullptr, c.table) << c.what;
        EXPECT_EQ(damaged->source != nullptr, c.source) << c.what;
        EXPECT_NE(console.text.find("Debug information of code entry 0 \"vsl_Script_s0\" left out: "), std::string::npos)
            << console.text;
        EXPECT_NE(VMCode_Get(1)->lineTable, nullptr) << c.what;
        EXPECT_STREQ(VMCode_Get(1)->source, kSource0) << c.what;
        EXPECT_NE(ErrorOfRun(0).find("function id 99999"), std::string::npos) << c.what;
        Scripts_Free();
        VMCode_Reset();
    }
    // Any one word changed: never a read outside the file.
    size_t words = 0;
    m_damageCompanion = [&](std::vector<uint8_t>& f) { words = f.size() / 4; };
    ASSERT_TRUE(Load(entries));
    Scripts_Free();
    VMCode_Reset();
    for (uint32_t value : {0u, 1u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        for (size_t w = 0; w < words; ++w) {
            m_damageCompanion = [&](std::vector<uint8_t>& f) { put(f, 4 * w, value); };
            CaptureConsole console;
            tagIConsole* saved = g_DebugConsole;
            g_DebugConsole = &console;
            EXPECT_TRUE(Load(entries));
            g_DebugConsole = saved;
            Scripts_Free();
            VMCode_Reset();
        }
    }
}
