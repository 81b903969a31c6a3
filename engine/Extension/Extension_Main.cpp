// Extension packages: the EXTN reader, binding to library functions, the
// call by id and the init/final runs. Every function is defined through
// the external-call layer with its declared types; one whose library or
// symbol that layer cannot find gets its failure id, and calls of it
// answer 0 as the layer answers for any id it does not know.
#include "engine/Extension/Extension_Main.h"

#include "engine/Base/Console.h"
#include "engine/Base/Common.h"
#include "engine/Base/ShownText.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Support/IniFile.h"
#include "engine/Support/LoadSave.h"
#include "engine/Support/Support_DLLM.h"
#include "engine/Script/Script_Main.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/Runner/RunnerProcess.h"

#include <cstring>
#include <memory>

namespace {

// Turns the EXTN chunk into packages of files and functions, binds each function of a kept package
// to the external-call layer and dispatches calls by numeric id. The load fills g_Packages;
// Extension_Prepare then builds g_Calls, a table indexed by function id, and Extension_Call needs
// nothing but that table. Its slots point at function records inside the packages, so loading or
// resizing packages calls for a new Prepare before the slots are used again. The init and final
// runs walk the packages in load order and come after Prepare, since they may call extension
// functions through the table.
constexpr int32_t kKindNone = -1;
constexpr int32_t kKindExternal = 0;
constexpr int32_t kKindIgnored = 2;

// A default slot stands for an id that no function claimed: its kind is kKindNone, so
// Extension_Call refuses it. The flags stay empty until Extension_Prepare fills the slot.
struct CallSlot {
    int32_t handle = -1; // the external-call layer's id of the function
    int32_t kind = kKindNone;
    const CExtensionFunction* function = nullptr;
    std::vector<bool> stringFlags;
};

// May hold null entries: Extension_Prepare resets a dropped package in place, so loops over the
// list test each entry.
std::vector<std::unique_ptr<CExtensionPackage>> g_Packages;
// Starts with one unclaimed slot, the same state Extensions_Free restores, so id 0 is within range
// but refused.
std::vector<CallSlot> g_Calls(1);

// The four bytes at "at" are not the text but its offset in the file, so two steps can fail:
// reading the offset and finding the text there. A null text becomes an empty string.
bool ReadText(const CChunk& chunk, uint64_t at, std::string& out) {
    uint32_t offset = 0;
    const char* text = nullptr;
    if (!chunk.image.U32(at, offset) || !chunk.image.Text(offset, text))
        return GameData_Fail(chunk, "an extension text at %llu lies outside the file",
                             static_cast<unsigned long long>(at));
    out = text ? text : "";
    return true;
}

// Record layout: name at +0, id +4, kind +8, return type +12, external name +16, argument count
// +20, then one 4-byte type per argument from +24.
bool ReadFunction(const CChunk& chunk, uint32_t at, CExtensionFunction& f) {
    const CDataImage& image = chunk.image;
    // Covers the fixed 24 bytes, which is why the plain I32 and U32 reads below ignore their
    // answers.
    if (!image.Record(at, 24)) return GameData_Fail(chunk, "an extension function lies outside the file");
    if (!ReadText(chunk, at, f.name) || !ReadText(chunk, at + 16, f.externalName)) return false;
    image.I32(at + 4, f.id);
    image.I32(at + 8, f.kind);
    image.I32(at + 12, f.returnType);
    uint32_t count = 0;
    image.U32(at + 20, count);
    // The sizes are widened to 64 bits first: a count of 1073741824 times 4 would wrap to 0 in 32
    // bits and pass the check.
    if (!image.Contains(static_cast<uint64_t>(at) + 24, static_cast<uint64_t>(count) * 4))
        return GameData_Fail(chunk, "the %u argument types of \"%s\" run past the file", count,
                             ShownName(f.name).c_str());
    f.argumentCount = static_cast<int32_t>(count);
    // Types past the sixteenth are not stored and read back as 2, a number, while argumentCount
    // keeps the full count.
    for (uint32_t i = 0; i < count && i < 16; ++i)
        image.I32(at + 24 + 4 * static_cast<uint64_t>(i), f.argumentTypes[i]);
    // The id becomes an index in Extension_Prepare, so this bound rules out negative indices and
    // keeps the call table at 1048576 slots or fewer.
    if (f.id < 0 || f.id > 0xFFFFF)
        return GameData_Fail(chunk, "extension function \"%s\" has id %d outside 0..1048575",
                             ShownName(f.name).c_str(), f.id);
    return true;
}

// Record layout: file name at +0, finalization function +4, initialization function +8, kind +12,
// function count +16, then the function record offsets from +20. The finalization name comes
// before the initialization name.
bool ReadFile(const CChunk& chunk, uint32_t at, CExtensionFile& file) {
    const CDataImage& image = chunk.image;
    if (!image.Record(at, 20)) return GameData_Fail(chunk, "an extension file lies outside the file");
    if (!ReadText(chunk, at, file.fileName) || !ReadText(chunk, at + 4, file.finalFunction) ||
        !ReadText(chunk, at + 8, file.initFunction))
        return false;
    image.I32(at + 12, file.kind);
    uint32_t count = 0;
    image.U32(at + 16, count);
    if (!image.Contains(static_cast<uint64_t>(at) + 20, static_cast<uint64_t>(count) * 4))
        return GameData_Fail(chunk, "the %u functions of \"%s\" run past the file", count,
                             ShownName(file.fileName).c_str());
    // Comes after the range check, so a broken count cannot ask for more records than the file has
    // room to list.
    file.functions.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t fAt = 0;
        image.U32(at + 20 + 4 * static_cast<uint64_t>(i), fAt);
        if (!ReadFunction(chunk, fAt, file.functions[i])) return false;
    }
    return true;
}

// Record layout: name at +0, two further texts at +4 and +8, file count +12, then the file record
// offsets from +16.
bool ReadPackage(const CChunk& chunk, uint32_t at, CExtensionPackage& package) {
    const CDataImage& image = chunk.image;
    if (!image.Record(at, 16)) return GameData_Fail(chunk, "an extension package lies outside the file");
    if (!ReadText(chunk, at, package.name) || !ReadText(chunk, at + 4, package.text1) ||
        !ReadText(chunk, at + 8, package.text2))
        return false;
    uint32_t count = 0;
    image.U32(at + 12, count);
    if (!image.Contains(static_cast<uint64_t>(at) + 16, static_cast<uint64_t>(count) * 4))
        return GameData_Fail(chunk, "the %u files of \"%s\" run past the file", count,
                             ShownName(package.name).c_str());
    package.files.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t fileAt = 0;
        image.U32(at + 16 + 4 * static_cast<uint64_t>(i), fileAt);
        // A zero offset is an empty place in the list and adds no file, so package.files can be
        // shorter than count.
        if (fileAt == 0) continue;
        package.files.emplace_back();
        // Reads into the element already in the list; on failure the half-read package goes away
        // with the local list of Extensions_LoadChunk.
        if (!ReadFile(chunk, fileAt, package.files.back())) return false;
    }
    return true;
}

// The function through the external-call layer, with its declared
// argument and result types (1 text, anything else a number).
int32_t DefineExternal(const std::string& path, const CExtensionFunction& f) {
    // A record whose count was never set holds -1 and is defined as taking no arguments.
    const int32_t count = f.argumentCount < 0 ? 0 : f.argumentCount;
    int32_t types[kDllMaxArguments] = {};
    // Bounded by the array as well as by the count; types not reached stay 0, a number.
    for (int32_t a = 0; a < count && a < kDllMaxArguments; ++a)
        types[a] = f.ArgumentType(a) == 1 ? 1 : 0;
    return DLL_Define(path.c_str(), f.externalName.c_str(), f.kind != 12 ? 1 : 0, count, types, f.returnType == 1);
}

// A script of that name wins over an extension function, which is looked up in this package alone.
// A missing name or a failed script gives false; the answer of Extension_Call is not looked at, so
// a function whose library was not found still counts as run.
bool RunNamed(const CExtensionPackage& package, const std::string& name, const char* missingFormat) {
    // Stands in as both self and other for the script and lives no longer than this call.
    CInstance temporary(0.0f, 0.0f, 0, 0, false);
    ScriptValue result;
    bool ok = true;
    const int32_t script = Script_Find(name.c_str());
    if (script >= 0) {
        if (!Script_Run(script, &temporary, &temporary, 0, result, nullptr)) {
            Error_Show(Error_Last() ? Error_Last() : name.c_str(), true);
            ok = false;
        }
    } else if (const CExtensionFunction* f = package.FindFunction(name.c_str())) {
        Extension_Call(f->id, 0, nullptr, result);
    } else {
        const std::string text = missingFormat + name;
        Error_Show(text.c_str(), true);
        ok = false;
    }
    // Reached on each path, since the branches set ok instead of returning early.
    ScriptValue_Free(&result);
    return ok;
}

// Stops at the first failure, so functions of later files and packages are then not run. Files
// that name no function are passed over.
bool RunAll(bool init) {
    for (const auto& package : g_Packages) {
        if (!package) continue;
        for (const CExtensionFile& file : package->files) {
            const std::string& name = init ? file.initFunction : file.finalFunction;
            if (name.empty()) continue;
            if (!RunNamed(*package, name,
                          init ? "Could not locate initialization function "
                               : "Could not locate finalization function "))
                return false;
        }
    }
    return true;
}

} // namespace

CExtensionPackage::CExtensionPackage() {
    name = "temp" + std::to_string(Random_Below(999));
}

// Compares the name game code uses, not externalName, by exact match including case.
const CExtensionFunction* CExtensionPackage::FindFunction(const char* wanted) const {
    if (wanted == nullptr) return nullptr;
    for (const CExtensionFile& file : files)
        for (const CExtensionFunction& f : file.functions)
            if (f.name == wanted) return &f;
    return nullptr;
}

bool Extensions_LoadChunk(const CChunk& chunk) {
    uint32_t count = 0;
    if (!chunk.ListCount(count)) return GameData_Fail(chunk, "the package list runs past the chunk");
    // Filled apart and moved into g_Packages at the end, so a chunk that breaks halfway leaves the
    // earlier packages in place.
    std::vector<std::unique_ptr<CExtensionPackage>> packages;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = chunk.ListOffset(i);
        if (at == 0) continue;
        auto package = std::make_unique<CExtensionPackage>();
        if (!ReadPackage(chunk, at, *package)) return false;
        packages.push_back(std::move(package));
    }
    g_Packages = std::move(packages);
    return false;
}

// The slots point into the packages, so both go together.
void Extensions_Free() {
    g_Packages.clear();
    g_Calls.assign(1, CallSlot());
}

// Works in two passes: the first drops the engine maker's package and finds the highest id, the
// second fills a table of that size. Dropping first keeps that package's ids from enlarging the
// table.
bool Extension_Prepare() {
    int32_t maxId = 0;
    for (auto& package : g_Packages) {
        // Leaves a null entry instead of erasing it, so the indices of the other packages do not
        // move.
        if (package && package->name == "TaviGames") package.reset();
        if (!package) continue;
        for (const CExtensionFile& file : package->files)
            for (const CExtensionFunction& f : file.functions)
                if (f.id > maxId) maxId = f.id;
    }
    // Ids 2 and 7 give 8 slots, of which 0, 1 and 3 to 6 stay unclaimed. Assigning fresh slots
    // also removes the bindings of an earlier run.
    g_Calls.assign(static_cast<size_t>(maxId) + 1, CallSlot());
    const std::string& folder = Runner_GetGameFolder();
    for (auto& package : g_Packages) {
        if (!package) continue;
        for (CExtensionFile& file : package->files) {
            // The data file names each library, joined to the game folder: a
            // name with a ".." part would lead out of it and is refused, so no
            // library elsewhere is ever loaded for it. Folders below the game
            // folder, and names that only hold two dots ("lib..x.so"), stay
            // inside it.
            const bool refused = LoadSave_HasParentPart(file.fileName);
            if (refused)
                g_ReleaseConsole->Output("Extension library \"%s\" refused: the name leaves the game folder\n",
                                         ShownName(file.fileName).c_str());
            for (CExtensionFunction& f : file.functions) {
                f.package = package.get();
                // In range because maxId was taken over these same functions. When two functions
                // share an id, the later one takes the slot.
                CallSlot& slot = g_Calls[static_cast<size_t>(f.id)];
                slot.function = &f;
                slot.stringFlags.assign(17, false);
                // The seventeenth flag, index 16, is always false, because ArgumentType answers 2
                // beyond index 15.
                for (int32_t a = 0; a <= 16; ++a)
                    slot.stringFlags[static_cast<size_t>(a)] = f.ArgumentType(a) == 1;
                slot.handle = refused ? -1 : DefineExternal(folder + file.fileName, f);
                // Set for refused libraries too: their calls then reach DLL_Call with handle -1
                // and answer 0, where an unclaimed id would make Extension_Call return false.
                slot.kind = kKindExternal;
            }
        }
    }
    return true;
}

int32_t Extension_FindFunction(const char* name) {
    if (name == nullptr) return -1;
    for (const auto& package : g_Packages) {
        if (!package) continue;
        if (const CExtensionFunction* f = package->FindFunction(name)) return f->id;
    }
    return -1;
}

// True means the id belongs to a bound slot, not that a library function ran. On the two direct
// refusals the result is left untouched.
bool Extension_Call(int32_t id, int argc, ScriptValue* args, ScriptValue& result) {
    if (id < 0 || static_cast<size_t>(id) >= g_Calls.size()) return false;
    const CallSlot& slot = g_Calls[static_cast<size_t>(id)];
    if (slot.kind == kKindIgnored) return Extension_CallStub(id, argc, args, result);
    if (slot.kind != kKindExternal) return false;
    // A function that was not defined has the failure id: the call answers 0.
    DLL_Call(slot.handle, argc, args, result);
    return true;
}

bool Extension_CallStub(int32_t id, int argc, ScriptValue* args, ScriptValue& result) {
    return Extension_Call(id - 500000, argc, args, result);
}

namespace {
// Borrowed, not owned: the object given to Extension_SetOptions has to stay alive for as long as
// scripts may read options.
const IniFile* g_ExtensionOptions = nullptr;

KK_BUILTIN(F_ExtensionGetString) {
    ScriptValue_SetString(&result, "");
    // A string result without text until something is found.
    ScriptValue_Free(&result);
    result.kind = VALUE_STRING;
    result.str = nullptr;
    if (argc != 2) {
        Error_Report("extension_get_string() - should be passed two parameters", false);
        return;
    }
    const std::string extension = TextArg(args, 0).c_str();
    const std::string option = TextArg(args, 1).c_str();
    if (g_ExtensionOptions == nullptr || g_ExtensionOptions->FindSection(extension.c_str()) == nullptr) {
        Error_Report("extension_get_string() - Extension not found, extension name not listed with options", false);
        return;
    }
    ScriptValue_SetString(&result, g_ExtensionOptions->ReadString(extension.c_str(), option.c_str(), "<none>").c_str());
}
} // namespace

void Extension_SetOptions(const IniFile* ini) {
    g_ExtensionOptions = ini;
}

void Extension_RegisterBuiltins() {
    Builtin_Register("extension_get_string", F_ExtensionGetString, 2);
}

bool Extension_RunInitFunctions() {
    return RunAll(true);
}
bool Extension_RunFinalFunctions() {
    return RunAll(false);
}

int32_t Extension_PackageCount() {
    return static_cast<int32_t>(g_Packages.size());
}
// Null has two meanings here: the index is out of range, or the package at that index was dropped.
const CExtensionPackage* Extension_Package(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= g_Packages.size()) return nullptr;
    return g_Packages[static_cast<size_t>(index)].get();
}
int32_t Extension_CallTableSize() {
    return static_cast<int32_t>(g_Calls.size());
}
// Gives -1 both for ids outside the table and for unclaimed ids inside it.
int32_t Extension_CallKind(int32_t id) {
    if (id < 0 || static_cast<size_t>(id) >= g_Calls.size()) return kKindNone;
    return g_Calls[static_cast<size_t>(id)].kind;
}
// Returns a copy, empty when the id is out of range or unclaimed.
std::vector<bool> Extension_StringFlags(int32_t id) {
    if (id < 0 || static_cast<size_t>(id) >= g_Calls.size()) return {};
    return g_Calls[static_cast<size_t>(id)].stringFlags;
}
