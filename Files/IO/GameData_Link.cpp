// The compiled-code link record and the default runtime services of the
// binding. The defaults keep the variable-name tables as plain lists: the
// global names by slot, the instance names by slot with a name hash, and
// the flat list that older data files and the compiled code's own names
// share (ids 100000 + position).
#include "Files/IO/GameData_Link.h"

#include "Files/Extension/Extension_Main.h"
#include "Files/Script/Script_Main.h"
#include "Platform/ScriptObjects/GarbageCollector.h"

#include <unordered_map>

namespace {

// Holds the link to the compiled game code and a table of replaceable runtime hooks, filled at
// start with defaults that work on the name lists below. Callers reach the hooks through
// GameData_Runtime, and the defaults themselves look up built-in variables that way, so a replaced
// look-up takes effect inside them too. Ids tell their source by range: built-in names answer
// their bare position, while other names get a fixed offset added.
CompiledCodeProvider g_Provider = nullptr;
// Borrowed, not owned: the record must stay alive for as long as it is set here.
const CompiledCodeInfo* g_Current = nullptr;

std::vector<std::string> g_Globals;
std::vector<std::string> g_Instances;
std::unordered_map<std::string, int32_t> g_InstanceHash;
std::vector<std::string> g_FlatList;
std::vector<std::pair<std::string, std::vector<std::string>>> g_Locals;
std::vector<std::string> g_BuiltinVariables;
std::vector<std::string> g_BuiltinFunctions;

// Searches from the front, so the first of several equal names wins.
int32_t FindIn(const std::vector<std::string>& list, const char* name) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == name) return static_cast<int32_t>(i);
    return -1;
}

int32_t DefaultBuiltinVarFind(const char* name) {
    return name ? FindIn(g_BuiltinVariables, name) : -1;
}

// Sizes the slot tables with blank names, treating a negative count as 0. The lists of code locals
// and built-in names are left as they were.
void DefaultReset(int32_t globals, int32_t instances, int32_t /*locals*/) {
    g_FlatList.clear();
    g_Globals.assign(static_cast<size_t>(globals > 0 ? globals : 0), std::string());
    g_Instances.assign(static_cast<size_t>(instances > 0 ? instances : 0), std::string());
    g_InstanceHash.clear();
}

// Scope -6 only looks up: globals first, then instance names, then built-ins. The other scopes
// answer 100000 plus the given index, so slot 3 gives 100003.
int32_t DefaultRegister(const char* name, int32_t scope, int32_t index) {
    const std::string text = name ? name : "";
    if (scope == -6) {
        int32_t g = FindIn(g_Globals, text.c_str());
        if (g >= 0) return 100000 + g;
        auto it = g_InstanceHash.find(text);
        if (it != g_InstanceHash.end()) return 100000 + it->second;
        return GameData_Runtime().builtinVarFind(text.c_str());
    }
    if (scope == -5) {
        if (index >= 0) {
            // The global table grows to fit: index 5 in a table of 2 makes it 6 long, with blank
            // names in the slots skipped over.
            if (static_cast<size_t>(index) >= g_Globals.size()) g_Globals.resize(static_cast<size_t>(index) + 1);
            g_Globals[static_cast<size_t>(index)] = text;
        }
    } else if (scope == -1) {
        // The instance table does not grow. A name whose index lies past its end goes only into
        // the hash, which is enough for the look-up above to find it.
        if (index >= 0 && static_cast<size_t>(index) < g_Instances.size())
            g_Instances[static_cast<size_t>(index)] = text;
        g_InstanceHash[text] = index;
    }
    return 100000 + index;
}

// Built-in names win and keep their own id. Any other name is added at most once by this route, so
// asking again gives the same id; the third name in the list is 100002.
int32_t DefaultFindOrAddGlobal(const char* name) {
    const char* text = name ? name : "";
    int32_t builtin = GameData_Runtime().builtinVarFind(text);
    if (builtin >= 0) return builtin;
    int32_t at = FindIn(g_FlatList, text);
    if (at < 0) {
        g_FlatList.emplace_back(text);
        at = static_cast<int32_t>(g_FlatList.size()) - 1;
    }
    return 100000 + at;
}

// Appends without searching, so a repeated name takes a position of its own and later positions
// still follow the order of the calls.
void DefaultAddGlobal(const char* name) {
    g_FlatList.emplace_back(name ? name : "");
}

// The names are copied into strings, so the caller's pointers need not outlive the call.
void DefaultAddCodeLocals(const char* unit, const std::vector<const char*>& locals) {
    std::vector<std::string> names;
    for (const char* l : locals) names.emplace_back(l ? l : "");
    g_Locals.emplace_back(unit ? unit : "", std::move(names));
}

// The order decides when names clash: a script hides an extension function, which hides a
// built-in. Script 7 answers 100007, extension function 2 answers 500002, and a built-in its plain
// position.
int32_t DefaultResolveName(const char* name) {
    if (name == nullptr || *name == 0) return -1;
    int32_t script = Script_Find(name);
    if (script >= 0) return 100000 + script;
    int32_t extension = Extension_FindFunction(name);
    if (extension >= 0) return 500000 + extension;
    return FindIn(g_BuiltinFunctions, name);
}

KKObjectBase* DefaultGlobalObject() {
    return GC_GlobalObject();
}

void DefaultCreateGlobalObject(bool collectorOn, int32_t globals, int32_t instances) {
    GC_Load(collectorOn, globals, instances);
}

GameDataRuntime MakeDefaults() {
    GameDataRuntime r{};
    r.varNameReset = DefaultReset;
    r.varNameRegister = DefaultRegister;
    r.varNameFindOrAddGlobal = DefaultFindOrAddGlobal;
    r.varNameAddGlobal = DefaultAddGlobal;
    r.varNameAddCodeLocals = DefaultAddCodeLocals;
    r.builtinVarFind = DefaultBuiltinVarFind;
    r.builtinResolveName = DefaultResolveName;
    r.globalObject = DefaultGlobalObject;
    r.createGlobalObject = DefaultCreateGlobalObject;
    return r;
}

GameDataRuntime g_Runtime = MakeDefaults();

} // namespace

void CompiledCodeInfo_SetProvider(CompiledCodeProvider provider) {
    g_Provider = provider;
}

// The record is reset before the provider is asked, so with no provider the caller gets an empty
// record and false, not leftovers.
bool CompiledCodeInfo_Get(CompiledCodeInfo* info) {
    *info = CompiledCodeInfo();
    return g_Provider != nullptr && g_Provider(info);
}

const CompiledCodeInfo* CompiledCode_Current() {
    return g_Current;
}
void CompiledCode_SetCurrent(const CompiledCodeInfo* info) {
    g_Current = info;
}

// With 10 functions the valid ids are 0 to 9. The pointer leads into the current record's own
// table.
const CompiledFunction* CompiledCode_Entry(int32_t codeId) {
    if (g_Current == nullptr || g_Current->functions == nullptr) return nullptr;
    if (codeId < 0 || codeId >= g_Current->functionCount) return nullptr;
    return &g_Current->functions[codeId];
}

GameDataRuntime& GameData_Runtime() {
    return g_Runtime;
}

// Also clears the names gathered so far. The provider, the current record and the built-in name
// lists stay.
void GameData_ResetRuntime() {
    g_Runtime = MakeDefaults();
    g_Globals.clear();
    g_Instances.clear();
    g_InstanceHash.clear();
    g_FlatList.clear();
    g_Locals.clear();
}

const std::vector<std::string>& VarNames_Globals() {
    // The flat list is what the compiled code's names land in; the slot
    // tables come first only for bytecode files.
    return g_FlatList;
}
const std::vector<std::string>& VarNames_Instances() {
    return g_Instances;
}
int32_t VarNames_LocalUnitCount() {
    return static_cast<int32_t>(g_Locals.size());
}
void VarNames_SetBuiltinVariables(const std::vector<std::string>& names) {
    g_BuiltinVariables = names;
}
void VarNames_SetBuiltinFunctions(const std::vector<std::string>& names) {
    g_BuiltinFunctions = names;
}
