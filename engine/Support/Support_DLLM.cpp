// External library calls. See Support_DLLM.h.
//
// On this system's calling convention numbers travel in floating-point
// registers and pointers in integer registers, each in its own order, so
// one call shape serves every mix of up to four arguments: the numbers in
// order as the first doubles and the texts in order as the first pointers.
// Five to sixteen numbers use a shape of sixteen doubles (the ones a
// function does not take are ignored by it).
#include "engine/Support/Support_DLLM.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/Async/Async_Queue.h"
#include "engine/Base/Console.h"
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Support/LoadSave.h"
#include "platform/ExternalLibrary.h"

namespace dllcalls {

// One defined external function: the library it came from, its entry point and how to call it.
// DLL_Define fills a record completely before it joins g_Functions, so each stored record has a
// non-null entry. DLL_Call reads the record to sort script values into numbers and texts, and
// DLL_Free only clears its module.
struct DLLFunction {
    // The path as ResolveLibrary gave it, not the name the game passed. Records with the same path
    // share one loaded library.
    std::string libraryPath;
    // Borrowed rather than owned: several records may hold the same pointer, so it is closed by
    // DLL_Free or DLL_Reset and not with the record. Null means the library was released, and
    // DLL_Call then makes no call.
    HostLibrary* module = nullptr;
    std::string name;
    void* entry = nullptr;
    int32_t decorated = 0;
    int32_t argumentCount = 0;
    // 1 for text, 0 for a number; DLL_Define folds every other value to 0. Only the first
    // argumentCount entries count.
    int32_t types[kDllMaxArguments] = {};
    int32_t resultType = 0;
};

// A function's id is its index here, so single records are never erased or reordered; only
// DLL_Reset empties the list. Each record has its own allocation, so a reference to one stays good
// when the vector grows.
std::vector<std::unique_ptr<DLLFunction>> g_Functions;
// Libraries loaded for a definition that failed, by resolved path: no
// record holds them, but they stay loaded as a loaded library does, so the
// next definition from one finds it and its start-up code runs once.
std::vector<std::pair<std::string, HostLibrary*>> g_Unclaimed;
bool g_CallsDisabled = false;
int32_t g_Loads = 0;

// The save area first, then the game folder, else the name unchanged (a
// bare name is then found by the system's loader, a path where it points).
std::string ResolveLibrary(const char* name) {
    std::string path;
    if (name == nullptr || *name == '\0') return path;
    // The order decides which library wins: a name present in both places resolves to the save
    // folder's file. DLL_Free resolves the name again in the same way and compares the resulting
    // paths.
    if (LoadSave_SaveFileExists(name)) {
        LoadSave_SavePath(path, name);
    } else if (LoadSave_BundleFileExists(name)) {
        LoadSave_BundlePath(path, name);
    } else {
        path = name;
    }
    return path;
}

// Splits the path after its last separator, so that "/save/ext/libfoo.so" opens as folder
// "/save/ext/" and file "libfoo.so". A bare name goes with an empty folder. Only a successful open
// is counted in g_Loads.
HostLibrary* Load(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    // Why the loader refused is not printed: the caller's one line on the
    // release console is all a failed load shows.
    std::string why;
    HostLibrary* library = slash != std::string::npos
                               ? HostLibrary_Open(path.substr(0, slash + 1), path.substr(slash + 1), why)
                               : HostLibrary_Open("", path, why);
    if (library != nullptr) ++g_Loads;
    return library;
}

// --- the entry points handed to a library's RegisterCallbacks ---------------------------------------

void CallbackPostEvent(int32_t map, int32_t subtype) {
    Async_PostDSMapEvent(map, subtype);
}
// The variable arguments come in groups of three for each entry: key, number, text. With a count
// of 2 the library passes six values after the count. Both the number and the text must be passed
// in every group, in this order, or all later reads are out of step. A count of 0 or less reads
// nothing and creates the map from no seeds.
int32_t CallbackMapCreate(int32_t count, ...) {
    std::vector<DsMapSeed> seeds;
    va_list args;
    va_start(args, count);
    for (int32_t i = 0; i < count; ++i) {
        DsMapSeed s{};
        s.key = va_arg(args, const char*);
        s.real = va_arg(args, double);
        s.text = va_arg(args, const char*);
        seeds.push_back(s);
    }
    va_end(args);
    return DsMap_Create(static_cast<int32_t>(seeds.size()), seeds.data());
}
void CallbackMapAddReal(int32_t map, const char* key, double value) {
    DsMap_AddReal(map, key, value);
}
void CallbackMapAddString(int32_t map, const char* key, const char* value) {
    DsMap_AddString(map, key, value);
}

using RegisterCallbacksFn = void (*)(void*, void*, void*, void*);

// --- calls ------------------------------------------------------------------------------------------

using MixedNumber = double (*)(double, double, double, double, const char*, const char*, const char*, const char*);
using MixedText = const char* (*)(double, double, double, double, const char*, const char*, const char*,
                                  const char*);
using ManyNumber = double (*)(double, double, double, double, double, double, double, double, double, double,
                              double, double, double, double, double, double);
using ManyText = const char* (*)(double, double, double, double, double, double, double, double, double, double,
                                 double, double, double, double, double, double);

// Stores a library's answer by the declared result type; the argument for the other type is
// ignored. Callers therefore pass a null text with a number, and 0 with a text.
void SetResult(const DLLFunction& f, ScriptValue& result, double number, const char* text) {
    if (f.resultType == 0) {
        ScriptValue_SetReal(&result, number);
        return;
    }
    if (text != nullptr) {
        ScriptValue_SetString(&result, text);
        return;
    }
    // A null text: a string-kind result without a record.
    ScriptValue_SetReal(&result, 0);
    result.kind = VALUE_STRING;
    result.str = nullptr;
}

// Makes the call through the shape that fits the argument count. Both arrays are indexed by
// argument position and must have at least 16 readable entries, since the wide shape reads them
// all. When calls are disabled the result is left alone, which is why DLL_Call sets it to 0
// beforehand.
void Invoke(const DLLFunction& f, const double* numbers, const char* const* texts, ScriptValue& result) {
    if (g_CallsDisabled) return;
    if (f.argumentCount <= 4) {
        // Unused places stay 0 or null, as all eight are passed whatever the function declares.
        double d[4] = {};
        const char* p[4] = {};
        int nd = 0, np = 0;
        // Packs each kind separately and keeps its order. For types text, number, text: p[0] is
        // argument 0, d[0] is argument 1 and p[1] is argument 2.
        for (int i = 0; i < f.argumentCount; ++i) {
            if (f.types[i] == 1)
                p[np++] = texts[i];
            else
                d[nd++] = numbers[i];
        }
        if (f.resultType == 0)
            SetResult(f, result, reinterpret_cast<MixedNumber>(f.entry)(d[0], d[1], d[2], d[3], p[0], p[1], p[2], p[3]),
                      nullptr);
        else
            SetResult(f, result, 0,
                      reinterpret_cast<MixedText>(f.entry)(d[0], d[1], d[2], d[3], p[0], p[1], p[2], p[3]));
        return;
    }
    // More than four arguments are all numbers, as DLL_Define refuses any other mix, so the texts
    // can be left out here.
    const double* n = numbers;
    if (f.resultType == 0)
        SetResult(f, result,
                  reinterpret_cast<ManyNumber>(f.entry)(n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], n[9],
                                                        n[10], n[11], n[12], n[13], n[14], n[15]),
                  nullptr);
    else
        SetResult(f, result, 0,
                  reinterpret_cast<ManyText>(f.entry)(n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], n[9],
                                                      n[10], n[11], n[12], n[13], n[14], n[15]));
}

} // namespace dllcalls

// Checks the signature, finds or loads the library, looks up the symbol and appends a record,
// whose index is the id returned. Any failure returns -1 and adds no record. argumentTypes must
// hold argumentCount entries.
int32_t DLL_Define(const char* library, const char* name, int32_t /*callKind*/, int32_t argumentCount,
                   const int32_t* argumentTypes, bool resultIsText) {
    using namespace dllcalls;
    const char* shown = name ? name : "";
    // Must come before any loop over the types, because the record's own array has only
    // kDllMaxArguments places.
    if (argumentCount > kDllMaxArguments) {
        g_DebugConsole->Output("ERROR :: DLL_Define :: function %s has too many parameters (limit 16) - has %d\n",
                               shown, argumentCount);
        return -1;
    }
    if (argumentCount < 0) argumentCount = 0;
    // The shape used above four arguments has no pointer places, so a single text among them could
    // not be passed.
    if (argumentCount > 4)
        for (int32_t i = 0; i < argumentCount; ++i)
            if (argumentTypes[i] != 0) {
                g_DebugConsole->Output(
                    "ERROR :: DLL_Define :: function %s has more than 4 parameters and they are not all numbers\n",
                    shown);
                return -1;
            }
    const std::string path = ResolveLibrary(library);
    HostLibrary* module = nullptr;
    bool recorded = false;
    auto unclaimed = g_Unclaimed.end();
    if (!path.empty()) {
        // There is no early exit, so the last matching record decides. Records released by
        // DLL_Free have a null module, while those defined after a reload stand later in the list
        // and hold the current one.
        for (const auto& f : g_Functions)
            if (f->libraryPath == path) module = f->module;
        // Remembers that a live record already holds the library, so a failed symbol lookup below
        // doesn't also list it in g_Unclaimed. DLL_Reset relies on this: it adds unclaimed
        // libraries to its close list without looking for duplicates.
        recorded = module != nullptr;
        if (module == nullptr) {
            unclaimed = std::find_if(g_Unclaimed.begin(), g_Unclaimed.end(),
                                     [&](const auto& kept) { return kept.first == path; });
            module = unclaimed != g_Unclaimed.end() ? unclaimed->second : Load(path);
        }
    }
    // An empty path also ends here, since no load was tried for it.
    if (module == nullptr) {
        // 126: the module was not found, or is no library of this system.
        g_ReleaseConsole->Output("LoadLibraryA failed with error code %d\n", 126);
        return -1;
    }
    auto record = std::make_unique<DLLFunction>();
    record->libraryPath = path;
    record->module = module;
    record->name = shown;
    record->entry = HostLibrary_Symbol(module, shown);
    // The plain name is tried first, then the stdcall form with a leading underscore and the
    // argument bytes, counting 4 for a text and 8 for a number. A function "f" taking text,
    // number, text has 4 + 8 + 4 = 16 bytes and is looked up as "_f@16".
    if (record->entry == nullptr) {
        int32_t bytes = 0;
        for (int32_t i = 0; i < argumentCount; ++i)
            bytes += argumentTypes[i] == 1 ? 4 : 8;
        char decorated[1100];
        std::snprintf(decorated, sizeof decorated, "_%s@%d", shown, bytes);
        record->entry = HostLibrary_Symbol(module, decorated);
        record->decorated = 1;
    }
    if (record->entry == nullptr) {
        // Added only on the first failure: a library already found in g_Unclaimed keeps its one
        // entry.
        if (!recorded && unclaimed == g_Unclaimed.end()) g_Unclaimed.emplace_back(path, module);
        return -1;
    }
    // A record holds the library now.
    if (unclaimed != g_Unclaimed.end()) g_Unclaimed.erase(unclaimed);
    // Taken before the push, when the size equals the index the new record will get.
    const int32_t id = static_cast<int32_t>(g_Functions.size());
    record->argumentCount = argumentCount;
    for (int32_t i = 0; i < argumentCount; ++i)
        record->types[i] = argumentTypes[i] == 1 ? 1 : 0;
    record->resultType = resultIsText ? 1 : 0;
    // Copied out because the move on the next line leaves record null, and the registration call
    // still needs the address.
    void* entry = record->entry;
    g_Functions.push_back(std::move(record));
    // Any function whose name contains this text is called at once, as part of being defined, and
    // receives the four callbacks in this fixed order. Its record is already stored, so a library
    // that calls back during this step finds the definition complete.
    if (std::strstr(shown, "RegisterCallbacks") != nullptr)
        reinterpret_cast<RegisterCallbacksFn>(entry)(reinterpret_cast<void*>(&CallbackPostEvent),
                                                     reinterpret_cast<void*>(&CallbackMapCreate),
                                                     reinterpret_cast<void*>(&CallbackMapAddReal),
                                                     reinterpret_cast<void*>(&CallbackMapAddString));
    return id;
}

// Converts the script values by position and calls the function. The result is set to 0 first, so
// an unknown id, a wrong argument count, a released library or disabled calls all answer 0 without
// a message.
void DLL_Call(int32_t id, int32_t argc, const ScriptValue* args, ScriptValue& result) {
    using namespace dllcalls;
    ScriptValue_SetReal(&result, 0);
    if (id < 0 || id >= static_cast<int32_t>(g_Functions.size())) return;
    const DLLFunction& f = *g_Functions[static_cast<size_t>(id)];
    if (argc != f.argumentCount || f.module == nullptr) return;
    // Zeroed in full, because Invoke reads 16 numbers even when the function has five.
    double numbers[kDllMaxArguments + 1] = {};
    const char* texts[kDllMaxArguments + 1] = {};
    for (int32_t i = 0; i < argc; ++i) {
        const ScriptValue& v = args[i];
        // The value's own kind picks the array it goes to; the declared type is applied
        // afterwards. Other kinds leave 0 and null in their place.
        switch (v.Kind()) {
        case VALUE_REAL:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_BOOL: numbers[i] = Arg_GetReal(args, i); break;
        case VALUE_PTR: texts[i] = static_cast<const char*>(v.ptr); break;
        case VALUE_STRING: texts[i] = v.str != nullptr ? v.str->text : nullptr; break;
        default: break;
        }
        // A number where text is declared passes null, and text where a
        // number is declared passes 0.
        if (f.types[i] == 1 && v.Kind() != VALUE_STRING && v.Kind() != VALUE_PTR) texts[i] = nullptr;
    }
    Invoke(f, numbers, texts, result);
}

// Releases a library but keeps its records, so the ids of other functions don't shift. Calls
// through the cleared records answer 0, and a later definition from the same path loads the
// library again under a new id.
void DLL_Free(const char* library) {
    using namespace dllcalls;
    const std::string path = ResolveLibrary(library);
    if (path.empty()) return;
    HostLibrary* released = nullptr;
    for (auto& f : g_Functions) {
        if (f->libraryPath != path) continue;
        // All live records of one path share one open library, so the first pointer found is
        // enough and the library is closed once, after every record has let go of it.
        if (released == nullptr && f->module != nullptr) released = f->module;
        f->module = nullptr;
    }
    if (released != nullptr) HostLibrary_Close(released);
}

// Only Invoke reads this flag: defining and freeing work as before while it is set, and DLL_Reset
// does not clear it.
void DLL_SetCallsDisabled(bool disabled) {
    dllcalls::g_CallsDisabled = disabled;
}

// Includes functions whose library was freed, as their records remain.
int32_t DLL_FunctionCount() {
    return static_cast<int32_t>(dllcalls::g_Functions.size());
}

// Counts successful opens since the start or the last DLL_Reset; a definition that reuses a loaded
// library adds nothing.
int32_t DLL_LoadCount() {
    return dllcalls::g_Loads;
}

// Closes every library once and forgets all definitions, so ids start again from 0. Pointers from
// the records are collected without repeats, since many functions may share a library.
void DLL_Reset() {
    using namespace dllcalls;
    std::vector<HostLibrary*> open;
    for (auto& f : g_Functions)
        if (f->module != nullptr && std::find(open.begin(), open.end(), f->module) == open.end())
            open.push_back(f->module);
    for (const auto& kept : g_Unclaimed)
        open.push_back(kept.second);
    g_Unclaimed.clear();
    for (HostLibrary* l : open)
        HostLibrary_Close(l);
    g_Functions.clear();
    g_Loads = 0;
}

// --- the built-ins ----------------------------------------------------------------------------------

namespace dllcalls {

// Stores the id before reporting, so the script's result is -1 whenever the error is raised.
void Defined(ScriptValue& result, int32_t id) {
    ScriptValue_SetReal(&result, id);
    if (id == -1) Error_Report("Error defining an external function.", false);
}

// The arguments are library, name, call kind, result type, the count N and then N types. N must
// agree with what was passed: two parameters need exactly 7 arguments. The result starts as -1,
// which is what every early return leaves behind.
KK_BUILTIN(F_ExternalDefine) {
    ScriptValue_SetReal(&result, -1);
    // The -1 stands in when the count argument is absent. A negative count that was passed can't
    // get through either, because argc would have to be below 5.
    const int32_t n = argc >= 5 ? Arg_GetInt32(args, 4) : -1;
    if (argc < 5 || argc != n + 5) {
        Error_Report("Wrong number of arguments to external_define()", false);
        return;
    }
    // Has to precede the loop below, which writes n entries into a fixed array.
    if (n > kDllMaxArguments) {
        Error_Report("DLL functions can have at most 16 arguments", false);
        return;
    }
    int32_t types[kDllMaxArguments] = {};
    for (int32_t i = 0; i < n; ++i)
        types[i] = Arg_GetInt32(args, 5 + i) == 1 ? 1 : 0;
    // Tests the passed values, not the folded ones: a type of 2 became 0 in types, yet it is
    // refused here once there are more than four parameters.
    if (n > 4)
        for (int32_t i = 0; i < n; ++i)
            if (Arg_GetInt32(args, 5 + i) != 0) {
                Error_Report("DLL functions with more than 4 arguments cannot have string arguments", false);
                return;
            }
    // Each argument in a statement of its own, first to last: inside one
    // call's argument list the compiler would choose their order.
    const std::string library = TextArg(args, 0).c_str();
    const std::string name = TextArg(args, 1).c_str();
    const int32_t callKind = Arg_GetInt32(args, 2);
    const bool resultIsText = Arg_GetInt32(args, 3) == 1;
    Defined(result, DLL_Define(library.c_str(), name.c_str(), callKind, n, types, resultIsText));
}

// external_defineN: N types then the result type (0 to 4), or only the
// result type (5 to 8, all numbers).
void DefineNumbered(ScriptValue& result, int argc, ScriptValue* args, int32_t n) {
    // How many script arguments are read. For N = 2 that is 5: library, name, two types and the
    // result type at index 4. For N = 6 it is 3, with the result type at index 2.
    const int32_t fixed = n <= 4 ? n + 3 : 3;
    // Works on a copy of exactly the fixed length: surplus arguments are dropped, and missing ones
    // become default values instead of reads past the end of args.
    std::vector<ScriptValue> padded(args, args + std::min(argc, fixed));
    padded.resize(static_cast<size_t>(fixed));
    // The fixed arguments first to last: library, name, the types, the
    // result type.
    const std::string library = TextArg(padded.data(), 0).c_str();
    const std::string name = TextArg(padded.data(), 1).c_str();
    int32_t types[kDllMaxArguments] = {};
    // From five parameters on the types stay 0, meaning numbers, which is the only form DLL_Define
    // accepts there.
    if (n <= 4)
        for (int32_t i = 0; i < n; ++i)
            types[i] = Arg_GetInt32(padded.data(), 2 + i) == 1 ? 1 : 0;
    const bool resultIsText = Arg_GetInt32(padded.data(), fixed - 1) == 1;
    Defined(result, DLL_Define(library.c_str(), name.c_str(), 0, n, types, resultIsText));
}

// Generates one built-in for each N, with the number pasted into its name; DLL_RegisterBuiltins
// lists these names in its tables.
#define KK_DEFINE_N(n)                                                                                       \
    KK_BUILTIN(F_ExternalDefine##n) { DefineNumbered(result, argc, args, n); }
KK_DEFINE_N(0)
KK_DEFINE_N(1)
KK_DEFINE_N(2)
KK_DEFINE_N(3)
KK_DEFINE_N(4)
KK_DEFINE_N(5)
KK_DEFINE_N(6)
KK_DEFINE_N(7)
KK_DEFINE_N(8)
#undef KK_DEFINE_N

KK_BUILTIN(F_ExternalCall) {
    BuiltinArgs<1> a(argc, args);
    const int32_t id = Arg_GetInt32(a, 0);
    // A negative id, such as the one a failed definition returned, answers -1. An id beyond the
    // list goes on to DLL_Call and answers 0.
    if (id < 0) {
        ScriptValue_SetReal(&result, -1);
        return;
    }
    // DLL_Call clears its result before it reads the arguments, so it is given a local and the
    // script's result is written only after the call.
    ScriptValue value;
    if (argc - 1 > kDllMaxArguments) {
        ScriptValue_SetReal(&result, 0);
        return;
    }
    // The id is not one of the function's arguments, so both the count and the pointer skip it.
    DLL_Call(id, argc > 0 ? argc - 1 : 0, argc > 1 ? args + 1 : nullptr, value);
    result = value;
}

// Passes the N from the built-in's name, not the number of arguments received, so it is N that
// must match the definition. Nine places hold the id and up to eight arguments.
void CallNumbered(ScriptValue& result, int argc, ScriptValue* args, int32_t n) {
    BuiltinArgs<9> a(argc, args);
    DLL_Call(Arg_GetInt32(a, 0), n, &a[1], result);
}

#define KK_CALL_N(n)                                                                                         \
    KK_BUILTIN(F_ExternalCall##n) { CallNumbered(result, argc, args, n); }
KK_CALL_N(0)
KK_CALL_N(1)
KK_CALL_N(2)
KK_CALL_N(3)
KK_CALL_N(4)
KK_CALL_N(5)
KK_CALL_N(6)
KK_CALL_N(7)
KK_CALL_N(8)
#undef KK_CALL_N

KK_BUILTIN(F_ExternalFree) {
    BuiltinArgs<1> a(argc, args);
    DLL_Free(TextArg(a, 0).c_str());
}

} // namespace dllcalls

void DLL_RegisterBuiltins() {
    using namespace dllcalls;
    // These two take a varying number of arguments, hence -1; each checks its count itself.
    Builtin_Register("external_define", F_ExternalDefine, -1);
    Builtin_Register("external_call", F_ExternalCall, -1);
    Builtin_Register("external_free", F_ExternalFree, 1);
    const BuiltinCallback defines[] = {F_ExternalDefine0, F_ExternalDefine1, F_ExternalDefine2,
                                       F_ExternalDefine3, F_ExternalDefine4, F_ExternalDefine5,
                                       F_ExternalDefine6, F_ExternalDefine7, F_ExternalDefine8};
    // Matches the count DefineNumbered reads: N + 3 up to four parameters, then 3. The names,
    // callbacks and counts are paired by index, so the three tables must keep the same order.
    const int32_t defineCounts[] = {3, 4, 5, 6, 7, 3, 3, 3, 3};
    // Written out rather than formatted: every game start registers them.
    static const char* const kDefineNames[] = {"external_define0", "external_define1", "external_define2",
                                               "external_define3", "external_define4", "external_define5",
                                               "external_define6", "external_define7", "external_define8"};
    for (int32_t i = 0; i <= 8; ++i)
        Builtin_Register(kDefineNames[i], defines[i], defineCounts[i]);
    const BuiltinCallback calls[] = {F_ExternalCall0, F_ExternalCall1, F_ExternalCall2, F_ExternalCall3,
                                     F_ExternalCall4, F_ExternalCall5, F_ExternalCall6, F_ExternalCall7,
                                     F_ExternalCall8};
    static const char* const kCallNames[] = {"external_call0", "external_call1", "external_call2",
                                             "external_call3", "external_call4", "external_call5",
                                             "external_call6", "external_call7", "external_call8"};
    // One more than N, for the id that comes first.
    for (int32_t i = 0; i <= 8; ++i)
        Builtin_Register(kCallNames[i], calls[i], i + 1);
}
