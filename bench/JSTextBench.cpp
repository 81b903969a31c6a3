// The object runtime's text methods on a megabyte of text, each against a
// peer in the same run: String.prototype.indexOf against std::string::find,
// a global RegExp replace against a direct PCRE loop building the same
// text, and JSON.parse against json-c's tokener alone. Every benchmark
// checks its result against the peer's.
#include <benchmark/benchmark.h>

#include <json.h>
#include <pcre.h>

#include <cstdio>
#include <string>

#include "engine/Javascript/JS_Runtime.h"
#include "engine/Javascript/JS_Text.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "bench/BenchSmoke.h"
#include "bench/GameFileBench.h"

namespace {

// 1,048,576 bytes, which is exactly 32,768 of the 32-byte lines in Haystack, so "needle" starts at
// offset 1,048,576.
constexpr size_t kTextBytes = 1 << 20;

// Lines of words (four "o" in each 32 bytes); "needle" only at the very end.
std::string Haystack() {
    std::string text;
    text.reserve(kTextBytes + 64);
    while (text.size() < kTextBytes)
        text += "the quick brown fox jumps over \n";
    text += "needle";
    return text;
}

// An array of small records, about a megabyte of JSON.
std::string JsonText(int32_t* records) {
    std::string text = "[";
    char record[160];
    int32_t n = 0;
    // The text stops at the first record that reaches the limit, so it overshoots by less than one
    // record. The count goes back to the caller, which compares it with the length of the parsed
    // array.
    while (text.size() < kTextBytes) {
        std::snprintf(record, sizeof record,
                      "%s{\"name\": \"enemy_%05d\", \"hp\": %d, \"pos\": [%d.5, -%d.25], \"boss\": %s}",
                      n > 0 ? ", " : "", n, n % 300, n, n % 97, n % 10 == 0 ? "true" : "false");
        text += record;
        ++n;
    }
    *records = n;
    return text + "]";
}

// Holds the loaded object runtime for one benchmark and tears it down afterwards. Declare it
// before any ScriptValue in a benchmark: locals are destroyed in reverse order, so the values are
// gone before the collector shuts down.
struct Runtime {
    kkbench::ObjectRuntimeFromLoad load;

    ~Runtime() {
        JS_Protos() = JS_Prototypes{};
        GC_Shutdown();
        GC_Reset();
        GC_ReleaseFreeObjects();
    }
    // receiver.name(args...). The receiver of the text methods is a wrapper
    // holding the text (its index properties are not needed here).
    static ScriptValue Call(KKObjectBase* receiver, const char* name, int argc, ScriptValue* args) {
        ScriptValue method, result;
        // The method is looked up by name on every call, so this lookup is part of the time
        // measured for each text method.
        JS_GetProperty(receiver, &method, name);
        ScriptValue_CallMethod(receiver, &result, &method, argc, args);
        return result;
    }
    static KKObjectBase* Wrap(const std::string& text) {
        ScriptValue value, wrapper;
        ScriptValue_SetString(&value, text.c_str());
        JS_NewPrimitiveWrapper(&wrapper, "String", JS_Protos().stringPrototype, &value);
        // The bare pointer is used after the local value has gone. That relies on the collector
        // being off in these runs, so the wrapper is not taken back during the loop.
        return wrapper.obj;
    }
    // The name must be that of a global holding an object, since the value's kind is not checked
    // before its pointer is returned.
    static KKObjectBase* Global(const char* name) {
        ScriptValue v;
        JS_GetProperty(JS_GlobalObject(), &v, name);
        return v.obj;
    }
};

void BM_JSStringIndexOf(benchmark::State& state) {
    Runtime runtime;
    if (!runtime.load.error.empty()) {
        state.SkipWithError(runtime.load.error.c_str());
        return;
    }
    const std::string text = Haystack();
    KKObjectBase* receiver = Runtime::Wrap(text);
    ScriptValue needle;
    ScriptValue_SetString(&needle, "needle");
    // Also what indexOf gives for no match, so it can never equal the expected offset.
    double found = -1;
    for (auto _ : state) {
        const ScriptValue r = Runtime::Call(receiver, "indexOf", 1, &needle);
        found = r.real;
    }
    if (found != static_cast<double>(text.find("needle"))) state.SkipWithError("indexOf found another place");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JSStringIndexOf)->Unit(benchmark::kMillisecond);

void BM_StdStringFind(benchmark::State& state) {
    const std::string text = Haystack();
    size_t found = 0;
    for (auto _ : state) {
        found = text.find("needle");
        benchmark::DoNotOptimize(found);
    }
    if (found != text.size() - 6) state.SkipWithError("find found another place");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_StdStringFind)->Unit(benchmark::kMillisecond);

// The replacement a direct loop builds: every "o" becomes "0".
std::string PcreReplace(pcre* code, pcre_extra* study, const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // PCRE wants a multiple of three here: two thirds hold start and end offsets, the rest is its
    // workspace. Only the first pair, the whole match, is read.
    int vector[30];
    int start = 0;
    const int n = static_cast<int>(text.size());
    // A negative result, whether no match or an error, ends the loop. With "fox", the match is
    // bytes 1 to 2: "f" and "0" are appended, start becomes 2, the next search fails and the tail
    // "x" follows, giving "f0x".
    while (start <= n && pcre_exec(code, study, text.data(), n, start, 0, vector, 30) >= 0) {
        out.append(text, static_cast<size_t>(start), static_cast<size_t>(vector[0] - start));
        out += "0";
        start = vector[1] > vector[0] ? vector[1] : vector[1] + 1;
    }
    if (start < n) out.append(text, static_cast<size_t>(start), std::string::npos);
    return out;
}

void BM_JSGlobalReplace(benchmark::State& state) {
    Runtime runtime;
    if (!runtime.load.error.empty()) {
        state.SkipWithError(runtime.load.error.c_str());
        return;
    }
    const std::string text = Haystack();
    KKObjectBase* receiver = Runtime::Wrap(text);
    ScriptValue patternArgs[2];
    ScriptValue_SetString(&patternArgs[0], "o");
    ScriptValue_SetString(&patternArgs[1], "g");
    ScriptValue args[2];
    // The expression is built once, outside the timing, so the loop measures replacing and not
    // compiling. Its "g" flag makes one call replace every match.
    JS_RegExpConstruct(&args[0], nullptr, nullptr, 2, patternArgs);
    ScriptValue_SetString(&args[1], "0");
    std::string result;
    for (auto _ : state) {
        const ScriptValue r = Runtime::Call(receiver, "replace", 2, args);
        // The copy is timed along with the replace. If no call returns a string, result stays
        // empty and the comparison below fails.
        if (r.Kind() == VALUE_STRING) result.assign(r.str->text, static_cast<size_t>(r.str->length));
    }
    const char* error = nullptr;
    int offset = 0;
    pcre* code = pcre_compile("o", PCRE_JAVASCRIPT_COMPAT, &error, &offset, nullptr);
    // Runs after the timing and without study data, which affects PCRE's speed but not its
    // matches.
    if (result != PcreReplace(code, nullptr, text)) state.SkipWithError("the replace differs from the PCRE loop");
    pcre_free(code);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JSGlobalReplace)->Unit(benchmark::kMillisecond);

void BM_PcreReplaceLoop(benchmark::State& state) {
    const std::string text = Haystack();
    const char* error = nullptr;
    int offset = 0;
    pcre* code = pcre_compile("o", PCRE_JAVASCRIPT_COMPAT, &error, &offset, nullptr);
    // Null is a normal outcome when studying finds nothing useful; pcre_exec accepts it.
    pcre_extra* study = pcre_study(code, 0, &error);
    std::string result;
    for (auto _ : state)
        result = PcreReplace(code, study, text);
    // One byte replaces one byte, so the size must be unchanged and no "o" may remain.
    if (result.size() != text.size() || result.find('o') != std::string::npos)
        state.SkipWithError("the PCRE loop missed a match");
    pcre_free_study(study);
    pcre_free(code);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PcreReplaceLoop)->Unit(benchmark::kMillisecond);

// Parsing makes objects the collector (off here) never takes back: a fixed
// number of rounds keeps the memory bounded.
void BM_JSONParse(benchmark::State& state) {
    Runtime runtime;
    if (!runtime.load.error.empty()) {
        state.SkipWithError(runtime.load.error.c_str());
        return;
    }
    int32_t records = 0;
    const std::string text = JsonText(&records);
    KKObjectBase* json = Runtime::Global("JSON");
    ScriptValue argument;
    ScriptValue_SetString(&argument, text.c_str());
    double length = -1;
    for (auto _ : state) {
        const ScriptValue r = Runtime::Call(json, "parse", 1, &argument);
        ScriptValue l;
        if (r.Kind() == VALUE_OBJECT) JS_GetProperty(r.obj, &l, "length");
        length = l.Kind() == VALUE_REAL ? l.real : -1;
    }
    // The array's length, a double, must equal the number of records written.
    if (length != records) state.SkipWithError("JSON.parse gave another array");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JSONParse)->Unit(benchmark::kMillisecond)->Iterations(Bench_Smoke() ? 1 : 10);

void BM_JsonCTokener(benchmark::State& state) {
    int32_t records = 0;
    const std::string text = JsonText(&records);
    size_t length = 0;
    for (auto _ : state) {
        json_tokener* tokener = json_tokener_new();
        // The extra byte is the terminating NUL, which tells the tokener that the text has ended.
        json_object* tree = json_tokener_parse_ex(tokener, text.c_str(), static_cast<int>(text.size() + 1));
        // A failed parse counts as 0, which cannot match, as the text has at least one record.
        length = tree != nullptr ? json_object_array_length(tree) : 0;
        // Releases the whole tree within the timed loop, so this figure includes freeing, while
        // the objects of JSON.parse are left standing.
        json_object_put(tree);
        json_tokener_free(tokener);
    }
    if (length != static_cast<size_t>(records)) state.SkipWithError("the tokener gave another array");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
// The same fixed rounds as BM_JSONParse, so both parsers are averaged over equal work.
BENCHMARK(BM_JsonCTokener)->Unit(benchmark::kMillisecond)->Iterations(Bench_Smoke() ? 1 : 10);

} // namespace
