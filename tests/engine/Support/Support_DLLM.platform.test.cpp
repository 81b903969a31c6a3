// External library calls against a library built in the tree: definitions
// and their errors, the shared module, argument conversion, counts that do
// not match, freeing, "-ext", and the callbacks a library registers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/Async/Async_Queue.h"
#include "engine/Base/Console.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Support/Support_DLLM.h"
#include "engine/Support/Support_DS_Map.h"
#include "support/BuiltinTestSupport.h"
#include "support/ConversionTestSupport.h"
#include "support/FilesTestSupport.h"
#include "tests/engine/Function/PlatformTestSupport.h"

using builtintest::Call;
using builtintest::CallCatching;
using builtintest::CallReal;
using valuetest::Real;
using valuetest::Str;

namespace {

const char* const kLib = "libkkdll.so";

class ExternalCalls : public filestest::FilePlaces {
protected:
    void SetUp() override {
        FilePlaces::SetUp();
        if (Builtin_FindByName("external_define") < 0) DLL_RegisterBuiltins();
        DLL_Reset();
        DLL_SetCallsDisabled(false);
        std::filesystem::copy_file(KK_DLL_FIXTURE, Game(kLib));
    }
    void TearDown() override {
        DLL_Reset();
        DLL_SetCallsDisabled(false);
        FilePlaces::TearDown();
    }
    double Calls() {
        const double id = CallReal("external_define0", {Str(kLib), Str("kk_calls"), Real(0)});
        return CallReal("external_call0", {Real(id)});
    }
};

} // namespace

TEST_F(ExternalCalls, DefiningTwiceLoadsOnceAndCallsConvertArguments) {
    const double a = CallReal("external_define", {Str(kLib), Str("kk_add3"), Real(0), Real(0), Real(3), Real(0),
                                                  Real(0), Real(0)});
    const double b = CallReal("external_define3", {Str(kLib), Str("kk_add3"), Real(0), Real(0), Real(0), Real(0)});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(DLL_LoadCount(), 1);
    EXPECT_EQ(CallReal("external_call", {Real(a), Real(1), Real(2), Real(3)}), 321);
    EXPECT_EQ(CallReal("external_call3", {Real(b), Real(4), Real(0), Real(1)}), 104);
    // Either call kind calls the same way.
    const double callee = CallReal("external_define", {Str(kLib), Str("kk_add3"), Real(1), Real(0), Real(3), Real(0),
                                                       Real(0), Real(0)});
    EXPECT_EQ(CallReal("external_call3", {Real(callee), Real(4), Real(0), Real(1)}), 104);
    EXPECT_EQ(DLL_LoadCount(), 1);
    // Text where a number is declared passes 0.
    EXPECT_EQ(CallReal("external_call3", {Real(b), Str("x"), Real(1), Real(1)}), 110);

    const double mix = CallReal("external_define3", {Str(kLib), Str("kk_mix"), Real(0), Real(1), Real(0), Real(0)});
    EXPECT_EQ(CallReal("external_call3", {Real(mix), Real(1), Str("abc"), Real(2)}), 2301);
    // A number where text is declared passes null.
    EXPECT_EQ(CallReal("external_call3", {Real(mix), Real(1), Real(5), Real(2)}), 2000);

    const double greet = CallReal("external_define1", {Str(kLib), Str("kk_greet"), Real(1), Real(1)});
    EXPECT_EQ(builtintest::CallText("external_call1", {Real(greet), Str("ann")}), "hi ann");
    const ScriptValue none = Call("external_call1", {Real(greet), Real(1)});
    EXPECT_EQ(none.Kind(), VALUE_STRING);
    EXPECT_EQ(none.str, nullptr);

    const double eight = CallReal("external_define8", {Str(kLib), Str("kk_eight"), Real(0)});
    EXPECT_EQ(CallReal("external_call8", {Real(eight), Real(1), Real(1), Real(1), Real(1), Real(1), Real(1),
                                          Real(1), Real(2)}),
              207);
    const double six = CallReal("external_define", {Str(kLib), Str("kk_six"), Real(1), Real(0), Real(6), Real(0),
                                                    Real(0), Real(0), Real(0), Real(0), Real(0)});
    EXPECT_EQ(CallReal("external_call", {Real(six), Real(1), Real(1), Real(1), Real(1), Real(1), Real(1)}), 21);
}

TEST_F(ExternalCalls, DefinitionErrors) {
    filestest::WriteAll(Game("win.dll"), std::string("MZ\x90\0\3\0\0\0", 8));
    struct Case {
        std::vector<ScriptValue> args;
        const char* error;
    };
    const Case cases[] = {
        {{Str(kLib), Str("kk_six"), Real(0), Real(0), Real(6), Real(0), Real(0), Real(1), Real(0), Real(0), Real(0)},
         "DLL functions with more than 4 arguments cannot have string arguments"},
        {{Str(kLib), Str("kk_add3"), Real(0), Real(0), Real(3), Real(0)}, "Wrong number of arguments to external_define()"},
        {{Str(kLib), Str("kk_add3"), Real(0), Real(0)}, "Wrong number of arguments to external_define()"},
        {{Str(kLib), Str("kk_missing"), Real(0), Real(0), Real(0)}, "Error defining an external function."},
        // A library found by its path that lacks the function.
        {{Str("/usr/lib/x86_64-linux-gnu/libm.so.6"), Str("kk_calls"), Real(0), Real(0), Real(0)},
         "Error defining an external function."},
        // A Windows library in the game folder.
        {{Str("win.dll"), Str("kk_calls"), Real(0), Real(0), Real(0)}, "Error defining an external function."},
    };
    for (const Case& c : cases) {
        const auto outcome = CallCatching("external_define", c.args);
        EXPECT_EQ(outcome.result.real, -1) << c.error;
        EXPECT_EQ(outcome.error, c.error);
    }
    EXPECT_EQ(DLL_FunctionCount(), 0);
    filestest::ConsoleCapture release;
    filestest::ConsoleCapture debug(g_DebugConsole);
    EXPECT_EQ(CallCatching("external_define0", {Str("win.dll"), Str("kk_calls"), Real(0)}).result.real, -1);
    EXPECT_EQ(release.Text(), "LoadLibraryA failed with error code 126\n");
    EXPECT_EQ(debug.Text(), "") << "a failed load prints one line, on the release console";
}

int StartsSoFar() {
    const char* starts = std::getenv("KK_DLL_STARTS");
    return starts ? std::atoi(starts) : 0;
}

// A library loaded for a definition that fails stays loaded: the next
// definition from it finds it, and its start-up code has run once.
TEST_F(ExternalCalls, ALibraryLoadedForAFailedDefinitionStaysLoaded) {
    const int before = StartsSoFar();
    EXPECT_EQ(CallCatching("external_define0", {Str(kLib), Str("kk_missing"), Real(0)}).result.real, -1);
    EXPECT_EQ(StartsSoFar(), before + 1);
    const double calls = CallReal("external_define0", {Str(kLib), Str("kk_calls"), Real(0)});
    EXPECT_EQ(CallReal("external_call0", {Real(calls)}), 0);
    EXPECT_EQ(StartsSoFar(), before + 1) << "its start-up code ran once";
    EXPECT_EQ(DLL_LoadCount(), 1);
}

// The definers read their arguments first to last: of two arguments that
// cannot be converted, the error names the earlier.
TEST_F(ExternalCalls, DefinersReadTheirArgumentsFirstToLast) {
    std::string error =
        CallCatching("external_define", {Str(kLib), Str("kk_calls"), Str("x"), Str("x"), Real(0)}).error;
    EXPECT_NE(error.find("external_define argument 3 "), std::string::npos) << error;
    error = CallCatching("external_define1", {valuetest::Undefined(), Str("kk_greet"), Str("x"), Real(1)}).error;
    EXPECT_NE(error.find("external_define1 argument 1 "), std::string::npos) << error;
}

// Two dots inside a file name keep it in its folder: such a library loads.
TEST_F(ExternalCalls, ALibraryNameWithTwoDotsInsideLoads) {
    std::filesystem::copy_file(KK_DLL_FIXTURE, Game("kk..calls.so"));
    EXPECT_GE(CallReal("external_define0", {Str("kk..calls.so"), Str("kk_calls"), Real(0)}), 0);
}

// A name in neither the save area nor the game folder goes to the system's
// loader unchanged: a system library and one of our own on the program's
// run path, called with numbers and text.
TEST_F(ExternalCalls, ABareNameIsFoundByTheSystemLoader) {
    std::filesystem::remove(Game(kLib));
    const double cosine = CallReal("external_define1", {Str("libm.so.6"), Str("cos"), Real(0), Real(0)});
    ASSERT_GE(cosine, 0);
    EXPECT_EQ(CallReal("external_call1", {Real(cosine), Real(0)}), 1.0);
    const double mix =
        CallReal("external_define3", {Str(KK_DLL_FIXTURE_NAME), Str("kk_mix"), Real(0), Real(1), Real(0), Real(0)});
    ASSERT_GE(mix, 0);
    EXPECT_EQ(CallReal("external_call3", {Real(mix), Real(1), Str("abc"), Real(2)}), 2301);
    const double greet = CallReal("external_define1", {Str(KK_DLL_FIXTURE_NAME), Str("kk_greet"), Real(1), Real(1)});
    EXPECT_EQ(builtintest::CallText("external_call1", {Real(greet), Str("bo")}), "hi bo");
}

TEST_F(ExternalCalls, MismatchedCountsFreedLibrariesAndDisabledCallsGiveZero) {
    const double add = CallReal("external_define3", {Str(kLib), Str("kk_add3"), Real(0), Real(0), Real(0), Real(0)});
    EXPECT_EQ(CallReal("external_call2", {Real(add), Real(1), Real(2)}), 0);
    EXPECT_EQ(Calls(), 0) << "a call with the wrong count reaches nothing";
    EXPECT_EQ(CallReal("external_call", {Real(-1)}), -1);
    EXPECT_EQ(CallReal("external_call0", {Real(-1)}), 0);
    EXPECT_EQ(CallReal("external_call0", {Real(99)}), 0);

    DLL_SetCallsDisabled(true);
    EXPECT_EQ(CallReal("external_call3", {Real(add), Real(1), Real(2), Real(3)}), 0);
    DLL_SetCallsDisabled(false);
    EXPECT_EQ(Calls(), 0);

    Call("external_free", {Str(kLib)});
    EXPECT_EQ(CallReal("external_call3", {Real(add), Real(1), Real(2), Real(3)}), 0);
    // Defined again, the library loads anew.
    const double again =
        CallReal("external_define3", {Str(kLib), Str("kk_add3"), Real(0), Real(0), Real(0), Real(0)});
    EXPECT_EQ(CallReal("external_call3", {Real(again), Real(1), Real(2), Real(3)}), 321);
    EXPECT_EQ(CallReal("external_call3", {Real(add), Real(1), Real(2), Real(3)}), 0);
}

TEST_F(ExternalCalls, RegisterCallbacksPostsAMapEvent) {
    std::vector<std::map<std::string, std::string>> events;
    static std::vector<std::map<std::string, std::string>>* sink;
    sink = &events;
    Async_SetEventSink([](int32_t subtype, int32_t map) {
        std::map<std::string, std::string> fields{{"subtype", std::to_string(subtype)}};
        if (CDS_Map* m = DsMap_Get(map))
            m->ForEach([&](const DsMapEntry& e) {
                fields[e.key.str->text] = e.value.Kind() == VALUE_STRING ? std::string(e.value.str->text)
                                                                          : std::to_string(e.value.real);
            });
        sink->push_back(fields);
    });
    const double id = CallReal("external_define4", {Str(kLib), Str("kk_RegisterCallbacks"), Real(0), Real(0),
                                                    Real(0), Real(0), Real(0)});
    EXPECT_EQ(id, 0);
    Async_Step();
    Async_SetEventSink(nullptr);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (std::map<std::string, std::string>{{"subtype", "70"},
                                                             {"first", std::to_string(1.5)},
                                                             {"second", "two"},
                                                             {"real", std::to_string(7.0)},
                                                             {"text", "from the library"}}));
}

// A library's map made through its callbacks keeps every entry it passes:
// 5,000 here.
TEST_F(ExternalCalls, ALibrarysMapKeepsEveryEntryItPasses) {
    static size_t entries;
    entries = 0;
    Async_SetEventSink([](int32_t, int32_t map) {
        if (CDS_Map* m = DsMap_Get(map)) m->ForEach([](const DsMapEntry&) { ++entries; });
    });
    EXPECT_GE(CallReal("external_define4", {Str(kLib), Str("kk_big_RegisterCallbacks"), Real(0), Real(0), Real(0),
                                            Real(0), Real(0)}),
              0);
    Async_Step();
    Async_SetEventSink(nullptr);
    EXPECT_EQ(entries, 5000u);
}

// While a library loads, the folder it is in is the current folder (what
// its start-up code opens by a relative name is found beside it); the
// folder that was current before is current again afterwards.
TEST_F(ExternalCalls, ALibraryLoadsWithItsOwnFolderCurrent) {
    const std::filesystem::path before = std::filesystem::current_path();
    ASSERT_NE(before, std::filesystem::canonical(Game()));
    const double id = CallReal("external_define0", {Str(kLib), Str("kk_load_folder"), Real(1)});
    ASSERT_GE(id, 0);
    EXPECT_EQ(std::filesystem::path(builtintest::CallText("external_call0", {Real(id)})),
              std::filesystem::canonical(Game()));
    EXPECT_EQ(std::filesystem::current_path(), before);
}
