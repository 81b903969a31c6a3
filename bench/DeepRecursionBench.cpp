// A recursion of interpreted calls a million deep in one run of the
// interpreter's fast loop: f(n) = n <= 0 ? 0 : f(n - 1) + 1, each call with
// its record, its argument and its locals on the value stack, which grows
// to about 112 MB on the way down and goes back to the pool at the end.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/VM_Exec.h"
#include "engine/IO/GameData_Code.h"
#include "engine/Script/Script_Class.h"
#include "engine/Script/Script_Main.h"
#include "bench/BenchBytecode.h"
#include "bench/BenchSmoke.h"
#include "support/OneScriptChunk.h"

namespace {

// The depth (shallower in the benchmarks' smoke run, which runs in the
// sanitizer build).
const int64_t kDepth = Bench_Size(1000000, 20000);

// Script 0, of one argument, bound to code entry 0.
const char* kRecursion = "push.v arg.#0\npushi 0\nconv.i.v\nset.v.v le\nbf more\n"
                         "pushi 0\nconv.i.v\nret.v\n"
                         "more:\npush.v arg.#0\npushi 1\nconv.i.v\nsub.v.v\ncall.i #100000 1\n"
                         "pushi 1\nconv.i.v\nadd.v.v\nret.v";

void BM_DeepRecursionBytecode(benchmark::State& state) {
    Bench_StartInterpreter();
    VM_SetDebugLoop(false);
    std::string error;
    VMBuffer* buffer = Bench_AssembleBuffer(kRecursion, error);
    if (buffer == nullptr) {
        state.SkipWithError(("the recursion does not assemble: " + error).c_str());
        return;
    }
    VMCodeEntry entry;
    entry.buffer = buffer;
    entry.buffer->argsWord = 1;
    entry.buffer->localsCount = 4;
    entry.name = "deep";
    VMCode_Set(0, entry);
    static std::vector<uint8_t> image;
    const bool compiledMode = g_CompiledCodeMode;
    g_CompiledCodeMode = true;
    CScript* script = LoadOneScriptChunk(image, "deep") ? Script_Get(0) : nullptr;
    if (script != nullptr) script->Link();
    g_CompiledCodeMode = compiledMode;
    if (script == nullptr || script->GetCode() == nullptr) {
        state.SkipWithError("the script did not load");
        VMCode_Reset();
        return;
    }
    double last = -1;
    for (auto _ : state) {
        ScriptValue arg;
        ScriptValue_SetReal(&arg, static_cast<double>(kDepth));
        ScriptValue result;
        ScriptValue_InitUnset(&result);
        VM_ExecuteCode(script->GetCode(), nullptr, nullptr, &result, nullptr, 1, &arg, nullptr);
        last = result.Kind() == VALUE_REAL ? result.real : -1;
        ScriptValue_Free(&result);
    }
    Scripts_Free();
    VMCode_Reset();
    if (last != static_cast<double>(kDepth)) state.SkipWithError("the recursion did not run to its end");
    state.SetItemsProcessed(state.iterations() * kDepth);
}
BENCHMARK(BM_DeepRecursionBytecode)->Unit(benchmark::kMillisecond);

} // namespace
