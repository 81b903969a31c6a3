// Cost of the maths family's busiest paths: replacing every occurrence in a
// 10 KB text, formatting a number, the direction between two points (built-in
// and direct entry) and a random real in a range.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Math.h"

namespace {

int32_t IndexOf(const char* name) {
    // Registration happens on first use: the probe for one known name keeps later benchmarks from
    // registering the family again. An unknown name comes back negative, which RunBuiltin tests
    // for.
    if (Builtin_FindByName("angle_difference") < 0) MathFamily_Register();
    return Builtin_FindByName(name);
}

// Calls the built-in once per iteration; its result must be of the kind.
void RunBuiltin(benchmark::State& state, const char* name, ScriptValue* args, int argc, ValueKind kind) {
    // Looked up once, before the loop, so the search by name is not part of the measured time.
    int32_t index = IndexOf(name);
    if (index < 0) {
        state.SkipWithError("no such built-in");
        return;
    }
    // Room for eight arguments with no check on argc; the callers here pass at most four.
    ScriptValue* pointers[8];
    for (int i = 0; i < argc; ++i)
        pointers[i] = &args[i];
    // One result value serves all iterations and is freed once, after the loop.
    ScriptValue result;
    for (auto _ : state) {
        Builtin_CallByIndex(nullptr, nullptr, result, argc, index, pointers);
        benchmark::DoNotOptimize(result);
    }
    // Tested after the timed loop, so it sees only the last call's result, and only its kind, not
    // its value.
    if (result.Kind() != kind) state.SkipWithError("the built-in gave no result of its kind");
    ScriptValue_Free(&result);
}

} // namespace

static void BM_StringReplaceAll10KB(benchmark::State& state) {
    std::string text;
    // Each copy is 45 characters, so the loop stops at 228 copies, 10,260 bytes, with 228 matches
    // to replace.
    while (text.size() < 10 * 1024)
        text += "the quick brown fox jumps over the lazy dog. ";
    ScriptValue args[3];
    ScriptValue_SetString(&args[0], text.c_str());
    ScriptValue_SetString(&args[1], "fox");
    ScriptValue_SetString(&args[2], "cat");
    RunBuiltin(state, "string_replace_all", args, 3, VALUE_STRING);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_StringReplaceAll10KB);

static void BM_StringFormat(benchmark::State& state) {
    ScriptValue args[3];
    ScriptValue_SetReal(&args[0], 3.14159265);
    ScriptValue_SetReal(&args[1], 8);
    ScriptValue_SetReal(&args[2], 3);
    RunBuiltin(state, "string_format", args, 3, VALUE_STRING);
}
BENCHMARK(BM_StringFormat);

static void BM_PointDirection(benchmark::State& state) {
    ScriptValue args[4];
    ScriptValue_SetReal(&args[0], 12.5);
    ScriptValue_SetReal(&args[1], -3);
    // The same two points as in BM_PointDirectionDirect, so the two timings can be compared.
    ScriptValue_SetReal(&args[2], 140.25);
    ScriptValue_SetReal(&args[3], 77);
    RunBuiltin(state, "point_direction", args, 4, VALUE_REAL);
}
BENCHMARK(BM_PointDirection);

static void BM_PointDirectionDirect(benchmark::State& state) {
    float x = 140.25f;
    for (auto _ : state) {
        // Makes the compiler assume x may have changed, so it cannot compute the direction once
        // from constants and reuse it.
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(point_direction_direct(12.5f, -3.0f, x, 77.0f));
    }
}
BENCHMARK(BM_PointDirectionDirect);

static void BM_RandomRange(benchmark::State& state) {
    ScriptValue args[2];
    ScriptValue_SetReal(&args[0], -50);
    ScriptValue_SetReal(&args[1], 50);
    RunBuiltin(state, "random_range", args, 2, VALUE_REAL);
}
BENCHMARK(BM_RandomRange);

// Same bounds as BM_RandomRange, but without the call by index and the ScriptValue arguments.
static void BM_RandomRangeDirect(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(random_range_direct(-50, 50));
}
BENCHMARK(BM_RandomRangeDirect);
