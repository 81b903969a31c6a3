// Cost of the hot value operations of compiled game code: adding two reals
// in place, the two-operand real addition, and comparing two reals under the
// math epsilon (through the kind-pair table).
#include <benchmark/benchmark.h>

#include "engine/Code/Code_Compare.h"
#include "engine/Code/Code_Operators.h"

namespace {

ScriptValue MakeReal(double x) {
    ScriptValue value;
    value.real = x;
    value.kind = VALUE_REAL;
    return value;
}

void BM_RealAddInPlace(benchmark::State& state) {
    ScriptValue sum = MakeReal(0.0);
    const ScriptValue step = MakeReal(0.5);
    for (auto _ : state) {
        sum += step;
        benchmark::DoNotOptimize(sum);
    }
    if (sum.Kind() != VALUE_REAL || sum.real != 0.5 * static_cast<double>(state.iterations()))
        state.SkipWithError("the sum went wrong");
}
BENCHMARK(BM_RealAddInPlace);

void BM_RealAddTwoOperand(benchmark::State& state) {
    const ScriptValue a = MakeReal(1.25);
    const ScriptValue b = MakeReal(0.5);
    double last = 0;
    for (auto _ : state) {
        ScriptValue result = a + b;
        benchmark::DoNotOptimize(result);
        last = result.real;
    }
    if (last != 1.75) state.SkipWithError("the sum went wrong");
}
BENCHMARK(BM_RealAddTwoOperand);

void BM_RealCompare(benchmark::State& state) {
    ScriptValue a = MakeReal(1.0);
    ScriptValue b = MakeReal(1.000001);
    const double epsilon = Math_GetEpsilon();
    int32_t unequal = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(&a);
        const int32_t c = ScriptValue_Compare(&a, &b, epsilon, true);
        benchmark::DoNotOptimize(c);
        unequal |= c;
    }
    if (unequal != 0) state.SkipWithError("reals within the epsilon compared unequal");
}
BENCHMARK(BM_RealCompare);

} // namespace
