// Cost of the paths between compiled game code and the runner: a
// two-argument built-in call by index, an empty built-in through its call
// cell (what every call from game code pays before the built-in does
// anything), a compiled script called through vsl::CallScript (which tests
// the "-trace" switch first) against the same call made straight through
// the function, and pushing and popping a call-stack record with a line
// update.
#include <benchmark/benchmark.h>

#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Game.h"

namespace {

using namespace vsl;

void Add2(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    result.real = args[0].real + args[1].real;
    result.kind = VALUE_REAL;
}

int g_emptyCalls = 0;

void Empty(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    ++g_emptyCalls;
}

// The argument is the number of arguments passed.
void BM_EmptyBuiltinThroughCell(benchmark::State& state) {
    Builtin_Clear();
    Builtin_Register("bench_empty", Empty, -1);
    BuiltinCell cell{"bench_empty", 0};
    ScriptValue a = Real(1.5), b = Real(2.5), c = Real(3.5);
    g_emptyCalls = 0;
    const int64_t argc = state.range(0);
    for (auto _ : state) {
        ScriptValue r = argc == 0 ? Call(nullptr, nullptr, cell) : Call(nullptr, nullptr, cell, a, b, c);
        benchmark::DoNotOptimize(r);
    }
    if (g_emptyCalls != static_cast<int>(state.iterations())) state.SkipWithError("the built-in was not called");
    Builtin_Clear();
}
BENCHMARK(BM_EmptyBuiltinThroughCell)->Arg(0)->Arg(3);

void BM_BuiltinCallByIndex2(benchmark::State& state) {
    Builtin_Clear();
    Builtin_Register("bench_add", Add2, 2);
    ScriptValue a = Real(1.5), b = Real(2.5);
    ScriptValue* argv[] = {&a, &b};
    ScriptValue result;
    for (auto _ : state) {
        Builtin_CallByIndex(nullptr, nullptr, result, 2, 0, argv);
        // The whole value: g++ can write a stale register back into a
        // double handed to DoNotOptimize on its own.
        benchmark::DoNotOptimize(result);
    }
    if (result.real != 4.0) state.SkipWithError("the built-in was not called");
    Builtin_Clear();
}
BENCHMARK(BM_BuiltinCallByIndex2);

void BM_CallThroughCell2(benchmark::State& state) {
    Builtin_Clear();
    Builtin_Register("bench_add", Add2, 2);
    BuiltinCell cell{"bench_add", 0};
    ScriptValue a = Real(1.5), b = Real(2.5);
    double last = 0;
    for (auto _ : state) {
        ScriptValue r = Call(nullptr, nullptr, cell, a, b);
        benchmark::DoNotOptimize(r);
        last = r.real;
    }
    if (last != 4.0) state.SkipWithError("the built-in was not called");
    Builtin_Clear();
}
BENCHMARK(BM_CallThroughCell2);

int g_scriptCalls = 0;

__attribute__((noinline)) ScriptValue& BenchScript(CInstance*, CInstance*, ScriptValue& result, int argc,
                                                   ScriptValue** args) {
    ++g_scriptCalls;
    result.real = argc > 0 ? args[0]->real : 0.0;
    result.kind = VALUE_REAL;
    return result;
}

// The argument: 1 through vsl::CallScript, 0 straight through the function
// (the peer: what the call costs without the switch's test).
void BM_ScriptCall(benchmark::State& state) {
    g_TraceScriptCalls = false;
    g_scriptCalls = 0;
    const bool throughCallScript = state.range(0) != 0;
    ScriptValue a = Real(1.5);
    for (auto _ : state) {
        if (throughCallScript) {
            ScriptValue r = CallScript(BenchScript, nullptr, nullptr, a);
            benchmark::DoNotOptimize(r);
        } else {
            ScriptValue* argv[2] = {&a, nullptr};
            ScriptValue r;
            BenchScript(nullptr, nullptr, r, 1, argv);
            benchmark::DoNotOptimize(r);
        }
    }
    if (g_scriptCalls != static_cast<int>(state.iterations())) state.SkipWithError("the script was not called");
}
BENCHMARK(BM_ScriptCall)->Arg(0)->Arg(1);

__attribute__((noinline)) void Frame(int line) {
    CFrame frame("vsl_Object_oBench_Step_0");
    frame.Line(line);
    benchmark::DoNotOptimize(g_CallStackHead);
}

void BM_CallStackPushPop(benchmark::State& state) {
    int line = 0;
    for (auto _ : state)
        Frame(++line);
}
BENCHMARK(BM_CallStackPushPop);

} // namespace
