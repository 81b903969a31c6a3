// Cost of the paths between compiled game code and the runner: a
// two-argument built-in call by index, and pushing and popping a call-stack
// record with a line update.
#include <benchmark/benchmark.h>

#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Game.h"

namespace {

using namespace vsl;

void Add2(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    result.real = args[0].real + args[1].real;
    result.kind = VALUE_REAL;
}

void BM_BuiltinCallByIndex2(benchmark::State& state) {
    Builtin_Clear();
    Builtin_Register("bench_add", Add2, 2);
    ScriptValue a = Real(1.5), b = Real(2.5);
    ScriptValue* argv[] = {&a, &b};
    ScriptValue result;
    for (auto _ : state) {
        Builtin_CallByIndex(nullptr, nullptr, result, 2, 0, argv);
        benchmark::DoNotOptimize(result.real);
    }
    Builtin_Clear();
}
BENCHMARK(BM_BuiltinCallByIndex2);

void BM_CallThroughCell2(benchmark::State& state) {
    Builtin_Clear();
    Builtin_Register("bench_add", Add2, 2);
    BuiltinCell cell{"bench_add", 0};
    ScriptValue a = Real(1.5), b = Real(2.5);
    for (auto _ : state) {
        ScriptValue r = Call(nullptr, nullptr, cell, a, b);
        benchmark::DoNotOptimize(r.real);
    }
    Builtin_Clear();
}
BENCHMARK(BM_CallThroughCell2);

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
