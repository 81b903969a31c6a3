// The game harness's built-in call log and stand-ins, and its box sprites
// (see GameHarness.h).
#include "support/GameHarness.h"

#include <cstring>
#include <set>

#include "Files/Code/Code_Args.h"
#include "Files/Code/Code_Builtin.h"
#include "Files/Code/Code_Function.h"
#include "Files/Runner/StartUp.h"
#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/code_table.h"
#include "support/CollisionTestSupport.h"

namespace {

struct HarnessCallState {
    GameHarness* harness = nullptr;
    std::set<std::string> logged;
    std::map<std::string, GameHarness::Answer> answers;
    std::map<std::string, BuiltinCallback> originals;
    std::vector<std::string>* standIns = nullptr;
};

HarnessCallState& CallState() {
    static HarnessCallState state;
    return state;
}

void HarnessLoggedCall(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    const auto* entry = static_cast<const BuiltinFunction*>(Builtin_GetCurrent());
    const std::string name = entry != nullptr ? entry->name : "";
    HarnessCallState& state = CallState();
    if (state.harness != nullptr) state.harness->calls.push_back({name, std::vector<ScriptValue>(args, args + argc)});
    auto original = state.originals.find(name);
    if (original != state.originals.end()) {
        original->second(result, self, other, argc, args);
        return;
    }
    auto answer = state.answers.find(name);
    if (answer != state.answers.end()) answer->second(result, argc, args);
}

bool HarnessIsScriptName(const std::string& name) {
    const CompiledFunction* table = game::CodeTable();
    for (int32_t i = 0; i < game::kScriptCount; ++i)
        if (std::strcmp(table[i].name + std::strlen("vsl_Script_"), name.c_str()) == 0) return true;
    return false;
}

// The runner's families, then the harness's logging and stand-ins.
void HarnessRegisterBuiltins() {
    Runner_RegisterBuiltinFamilies();
    HarnessCallState& state = CallState();
    state.originals.clear();
    if (state.standIns != nullptr) state.standIns->clear();
    std::set<std::string> missing;
    for (const BuiltinCell* cell : game::Cells().builtins)
        if (Builtin_FindByName(cell->name) < 0 && !HarnessIsScriptName(cell->name)) missing.insert(cell->name);
    for (const char* name : game::scripts::LateBuiltinNames())
        if (Builtin_FindByName(name) < 0) missing.insert(name);
    for (const std::string& name : state.logged) {
        const int32_t index = Builtin_FindByName(name.c_str());
        BuiltinCallback callback = nullptr;
        if (index >= 0 && Builtin_GetEntry(index, nullptr, &callback, nullptr)) {
            state.originals[name] = callback;
            Builtin_ReplaceCallback(name.c_str(), HarnessLoggedCall);
        }
    }
    for (const std::string& name : missing) {
        Builtin_Register(name.c_str(), HarnessLoggedCall, -1);
        if (state.standIns != nullptr) state.standIns->push_back(name);
    }
}

// The runner's instance services with sprites of its own where the runner
// has none.
class HarnessBoxServices final : public IInstanceServices {
public:
    explicit HarnessBoxServices(IInstanceServices* inner) : m_inner(inner) {}
    std::map<int32_t, std::unique_ptr<BoxSprite>> sprites;

    ISprite* GetSprite(int32_t index) override {
        if (ISprite* own = m_inner->GetSprite(index)) return own;
        auto it = sprites.find(index);
        return it == sprites.end() ? nullptr : it->second.get();
    }
    IPath* GetPath(int32_t index) override { return m_inner->GetPath(index); }
    bool CollisionTreeOption() override { return m_inner->CollisionTreeOption(); }
    bool CollisionRoundingOption() override { return m_inner->CollisionRoundingOption(); }
    bool CollisionHoldsAll() override { return m_inner->CollisionHoldsAll(); }
    void CollisionMarkDirty(CInstance* i) override { m_inner->CollisionMarkDirty(i); }
    void CollisionRemoveInstance(CInstance* i) override { m_inner->CollisionRemoveInstance(i); }
    void CollisionUpdateBox(CInstance* i, const InstanceBox& b) override { m_inner->CollisionUpdateBox(i, b); }
    void MarkActiveListsChanged() override { m_inner->MarkActiveListsChanged(); }
    bool Version2Runtime() override { return m_inner->Version2Runtime(); }
    InstanceDepthList* RoomInstanceList() override { return m_inner->RoomInstanceList(); }
    IPhysicsWorld* RoomPhysicsWorld() override { return m_inner->RoomPhysicsWorld(); }
    bool FindLayer(int32_t id, bool* madeForDepth) override { return m_inner->FindLayer(id, madeForDepth); }
    void LayerRemoveInstance(CInstance* i) override { m_inner->LayerRemoveInstance(i); }
    void LayerAddInstance(int32_t layer, CInstance* i) override { m_inner->LayerAddInstance(layer, i); }

private:
    IInstanceServices* m_inner;
};

} // namespace

void GameHarness_BeginBuiltinCalls(GameHarness* harness, std::vector<std::string>* standIns) {
    CallState().harness = harness;
    CallState().standIns = standIns;
}

void GameHarness_EndBuiltinCalls() {
    HarnessCallState& state = CallState();
    state = HarnessCallState();
}

void (*GameHarness_BuiltinRegistration())() {
    return HarnessRegisterBuiltins;
}

void GameHarness::LogCalls(const std::vector<std::string>& names) {
    CallState().logged.insert(names.begin(), names.end());
}

void GameHarness::StandIn(const char* name, Answer answer) {
    CallState().answers[name] = std::move(answer);
}

void GameHarness::BoxSprite(int32_t index, int32_t w, int32_t h, int32_t ox, int32_t oy) {
    if (!m_boxSprites) {
        auto services = std::make_shared<HarnessBoxServices>(Instance_Services());
        Instance_SetServices(services.get());
        m_boxSprites = services;
    }
    auto* services = static_cast<HarnessBoxServices*>(m_boxSprites.get());
    auto sprite = std::make_unique<::BoxSprite>(w, h);
    sprite->geometry.originX = ox;
    sprite->geometry.originY = oy;
    services->sprites[index] = std::move(sprite);
}
