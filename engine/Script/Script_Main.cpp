// Script records and their manager. Scripts are loaded once per pass and
// never added at run time, so the manager is a plain vector.
#include "engine/Script/Script_Main.h"

#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Code/VM_Exec.h"
#include "engine/IO/GameData_Link.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/Variable/Variable_BuiltIn.h"

#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace {

std::vector<std::unique_ptr<CScript>> g_Scripts;
// Each name to its last script, the one a search from the end meets first.
std::unordered_map<std::string_view, int32_t> g_ScriptsByName;
ScriptValue* g_CurrentArgs = nullptr;
int g_CurrentArgCount = 0;

} // namespace

bool Scripts_LoadChunk(const CChunk& chunk) {
    uint32_t count = 0;
    if (!chunk.ListCount(count)) return GameData_Fail(chunk, "the script list runs past the chunk");
    std::vector<std::unique_ptr<CScript>> scripts(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t entry = chunk.ListOffset(i);
        if (entry == 0) continue;
        if (!chunk.image.Record(entry, 8)) return GameData_Fail(chunk, "script %u lies outside the file", i);
        auto script = std::make_unique<CScript>("");
        if (!script->Load(chunk.image.data + entry, chunk.image.data, chunk.image.size))
            return GameData_Fail(chunk, "the name of script %u lies outside the file", i);
        scripts[i] = std::move(script);
    }
    g_Scripts = std::move(scripts);
    g_ScriptsByName.clear();
    g_ScriptsByName.reserve(g_Scripts.size());
    for (size_t i = 0; i < g_Scripts.size(); ++i) {
        const CScript* s = g_Scripts[i].get();
        if (s != nullptr && s->Name() != nullptr) g_ScriptsByName[s->Name()] = static_cast<int32_t>(i);
    }
    VarName_SetScriptOwnerFinder(Script_FindCodeOwner);
    return true;
}

void Scripts_Free() {
    g_ScriptsByName.clear();
    g_Scripts.clear();
}

CScript* Script_Get(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= g_Scripts.size()) return nullptr;
    return g_Scripts[static_cast<size_t>(index)].get();
}

bool Script_Exists(int32_t index) {
    return Script_Get(index) != nullptr;
}

const char* Script_GetName(int32_t index) {
    CScript* s = Script_Get(index);
    if (s == nullptr) return "<undefined>";
    return s->Name() ? s->Name() : "";
}

int32_t Script_Find(const char* name) {
    if (name == nullptr) return -1;
    const auto found = g_ScriptsByName.find(name);
    return found != g_ScriptsByName.end() ? found->second : -1;
}

const char* Script_FindCodeOwner(const char* name) {
    const CScript* named = Script_Get(Script_Find(name));
    if (named == nullptr || named->CodeIndex() < 0) return nullptr;
    for (size_t i = g_Scripts.size(); i-- > 0;) {
        const CScript* s = g_Scripts[i].get();
        if (s != nullptr && s->CodeIndex() == named->CodeIndex()) return s->Name();
    }
    return nullptr;
}

int32_t Script_Count() {
    return static_cast<int32_t>(g_Scripts.size());
}

int32_t Scripts_CountExisting() {
    int32_t n = 0;
    for (const auto& s : g_Scripts)
        n += s != nullptr;
    return n;
}

namespace {

// A script bound to no compiled function runs its code entry's bytecode,
// as the code entries of events do: the interpreter sets the arguments it
// reads for the run and puts the caller's back after it. The arguments are
// consumed as by a compiled script; a script with neither runs nothing and
// fails.
bool RunBytecode(CScript* script, CInstance* self, CInstance* other, int argc, ScriptValue& result,
                 ScriptValue* args) {
    CCode* code = script->GetCode();
    if (code == nullptr || code->bytecode == nullptr) return false;
    if (g_TraceScriptCalls) [[unlikely]]
        Script_TraceCall(script->Name());
    VM_ExecuteCode(code, self, other, &result, nullptr, args != nullptr ? argc : 0, args, nullptr);
    for (int i = 0; args != nullptr && i < argc; ++i)
        ScriptValue_Free(&args[i]);
    return true;
}

} // namespace

bool Script_Run(int32_t index, CInstance* self, CInstance* other, int argc, ScriptValue& result,
                ScriptValue* args) {
    CScript* script = Script_Get(index);
    if (script == nullptr) return false;
    const CompiledFunction* compiled = script->CompiledEntry();
    if (compiled == nullptr || compiled->function == nullptr) return RunBytecode(script, self, other, argc, result, args);
    if (g_TraceScriptCalls) [[unlikely]]
        Script_TraceCall(script->Name());
    ScriptValue* savedArgs = g_CurrentArgs;
    const int savedCount = g_CurrentArgCount;
    g_CurrentArgs = args;
    g_CurrentArgCount = argc;
    // The argument variables (argument0, argument_count, ...) read the
    // script's own arguments while it runs.
    ScriptArgumentFrame& frame = Script_ArgumentFrame();
    const ScriptArgumentFrame savedFrame = frame;
    frame = ScriptArgumentFrame{args != nullptr && argc > 0 ? argc : 0, args};
    std::vector<ScriptValue*> pointers(static_cast<size_t>(argc > 0 ? argc : 0));
    for (int i = 0; i < argc; ++i)
        pointers[static_cast<size_t>(i)] = &args[i];
    reinterpret_cast<CompiledScriptFunction>(compiled->function)(self, other, result, argc, pointers.data());
    for (int i = 0; i < argc; ++i)
        ScriptValue_Free(&args[i]);
    frame = savedFrame;
    g_CurrentArgs = savedArgs;
    g_CurrentArgCount = savedCount;
    return true;
}

ScriptValue* Script_CurrentArguments() {
    return g_CurrentArgs;
}
void Script_SetCurrentArguments(ScriptValue* args, int argc) {
    g_CurrentArgs = args;
    g_CurrentArgCount = argc;
}
int Script_CurrentArgumentCount() {
    return g_CurrentArgCount;
}
