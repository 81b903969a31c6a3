// A loop of 1,000,000 iterations (compare, branch, add, store) as bytecode
// in the interpreter's fast loop, as bytecode in its debug loop, and as the
// same loop written on the compiled game-code layer, in one run.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Game.h"
#include "engine/Code/VM_Exec.h"
#include "engine/IO/GameData_Code.h"
#include "bench/BenchBytecode.h"
#include "bench/BenchSmoke.h"

namespace {

// The loop's length (shorter in the benchmarks' smoke run).
const int64_t kCount = Bench_Size(1000000, 10000);
// The sum of 0 .. kCount - 1.
const double kSum = static_cast<double>(kCount) * static_cast<double>(kCount - 1) / 2;

// i = 0; s = 0; while (i < kCount) { s = s + i; i = i + 1 } return s
std::string LoopText() {
    return "pushi 0\nconv.i.v\npop.v.v local.#100001\npushi 0\nconv.i.v\npop.v.v local.#100002\n"
           "top: push.v local.#100001\npush.i " +
           std::to_string(kCount) +
           "\nset.i.v lt\nbf end\n"
           "push.v local.#100002\npush.v local.#100001\nadd.v.v\npop.v.v local.#100002\n"
           "push.v local.#100001\npushi 1\nadd.i.v\npop.v.v local.#100001\nb top\n"
           "end: push.v local.#100002\nret.v\n";
}

void RunBytecode(benchmark::State& state, bool debugLoop) {
    Bench_StartInterpreter();
    std::string error;
    // Local variables need no chain: the words already hold their ids.
    VMBuffer* buffer = Bench_AssembleBuffer(LoopText(), error);
    if (buffer == nullptr) {
        state.SkipWithError(("the loop does not assemble: " + error).c_str());
        return;
    }
    VM_SetDebugLoop(debugLoop);
    double last = 0;
    for (auto _ : state) {
        CCode code(-1, 0);
        code.bytecode = buffer;
        code.name = "loop";
        ScriptValue result;
        VM_ExecuteCode(&code, nullptr, nullptr, &result, nullptr, 0, nullptr, nullptr);
        code.bytecode = nullptr;
        last = result.Kind() == VALUE_REAL ? result.real : -1;
        ScriptValue_Free(&result);
    }
    VM_SetDebugLoop(false);
    delete buffer;
    if (last != kSum) state.SkipWithError("the bytecode loop gave the wrong sum");
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_LoopBytecodeFast(benchmark::State& state) {
    RunBytecode(state, false);
}
BENCHMARK(BM_LoopBytecodeFast)->Unit(benchmark::kMillisecond);

void BM_LoopBytecodeDebug(benchmark::State& state) {
    RunBytecode(state, true);
}
BENCHMARK(BM_LoopBytecodeDebug)->Unit(benchmark::kMillisecond);

// The same loop as compiled code writes it (values, the epsilon compare).
void BM_LoopCompiled(benchmark::State& state) {
    using namespace vsl;
    double last = 0;
    for (auto _ : state) {
        ScriptValue i = Real(0);
        ScriptValue s = Real(0);
        while (Less(i, Real(static_cast<double>(kCount)))) {
            s = s + i;
            i = i + Real(1);
        }
        benchmark::DoNotOptimize(s);
        last = s.real;
    }
    if (last != kSum) state.SkipWithError("the compiled loop gave the wrong sum");
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_LoopCompiled)->Unit(benchmark::kMillisecond);

} // namespace
