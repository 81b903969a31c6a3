// The game harness's call log and stand-ins: built-ins the game calls can
// be logged in call order, and names the runner does not register yet get
// stand-ins that log and answer; and its box sprites (see GameHarness.h).
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Builtin.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Function.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics/Graphics_Text.h"
#include "engine/IO/LoadGame.h"
#include "engine/Object/Object_Events.h"
#include "engine/Runner/StartUp.h"
#include "engine/ScriptObjects/CInstance.h"
#include "support/CollisionTestSupport.h"

struct GameHarnessCallHooks {
    static GameHarness* harness;
    // The callbacks that Logging took the place of, by built-in name, so it can pass each call on.
    static std::map<std::string, BuiltinCallback> originals;

    // One hook serves many built-ins, so the name has to come from the entry being called.
    static const char* CurrentName() {
        const auto* entry = static_cast<const BuiltinFunction*>(Builtin_GetCurrent());
        return entry != nullptr ? entry->name : "";
    }

    // Reads the draw state and copies the instance's picture by value, so later changes to the
    // instance do not alter the record.
    static GameHarness::BuiltinCall::Context Context(CInstance* self) {
        GameHarness::BuiltinCall::Context c;
        c.eventType = Event_CurrentType();
        c.eventSubtype = Event_CurrentSubtype();
        c.self = self != nullptr ? self->id : 0;
        c.target = Surface_GetTarget();
        c.font = Text_GetFont();
        c.halign = Text_GetHAlign();
        c.valign = Text_GetVAlign();
        c.alpha = Draw_GetAlpha();
        if (self != nullptr)
            c.own = {self->spriteIndex, self->imageIndex, self->x,     self->y,
                     self->xScale,      self->yScale,     self->angle, self->alpha};
        return c;
    }

    static bool Logged(const std::string& name) {
        const auto& names = harness->logCalls;
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    // Records the call before passing it on, so a logged call made from inside it comes after it
    // in `calls`. The result is filled in by index, because such nested calls can reallocate the
    // vector: with 4 entries before, this call is entry 4 and a nested one entry 5. The size check
    // covers a log that was emptied in the meantime.
    static void Logging(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
        const char* name = CurrentName();
        const size_t logged = harness != nullptr ? harness->calls.size() : 0;
        if (harness != nullptr)
            harness->calls.push_back({name, std::vector<ScriptValue>(args, args + argc), {}, Context(self)});
        auto original = originals.find(name);
        if (original != originals.end()) original->second(result, self, other, argc, args);
        if (harness != nullptr && logged < harness->calls.size()) harness->calls[logged].result = result;
    }

    static void StandIn(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
        const char* name = CurrentName();
        // The answer when no entry of that name has a function.
        ScriptValue_SetReal(&result, 0);
        if (harness == nullptr) return;
        harness->calls.push_back({name, std::vector<ScriptValue>(args, args + argc)});
        // Looks through the whole list, so with two entries of one name both functions run and the
        // later one's result stands.
        for (const GameHarness::StandInEntry& entry : harness->m_standIns)
            if (entry.name == name && entry.answer) result = entry.answer(argc, args);
    }

    // The runner's own built-ins are registered first, since the lookups below decide by what is
    // already there.
    static void Register() {
        Runner_RegisterBuiltinFamilies();
        originals.clear();
        if (harness == nullptr) return;
        for (const GameHarness::StandInEntry& entry : harness->m_standIns) {
            if (Builtin_FindByName(entry.name.c_str()) < 0) Builtin_Register(entry.name.c_str(), StandIn, -1);
            else if (entry.replacesRegistered) Builtin_ReplaceCallback(entry.name.c_str(), StandIn);
        }
        for (const std::string& name : harness->logCalls) {
            BuiltinCallback callback = nullptr;
            const int32_t index = Builtin_FindByName(name.c_str());
            // A name asked for twice is hooked once (hooked again, its
            // original would be the hook itself).
            if (index < 0 || !Builtin_GetEntry(index, nullptr, &callback, nullptr) || callback == StandIn ||
                callback == Logging)
                continue;
            // Saved before the replacement, as Logging looks here for the callback to pass the
            // call on to.
            originals[name] = callback;
            Builtin_ReplaceCallback(name.c_str(), Logging);
        }
    }
};

// A call with the real 12, the real 0.5 and the string a reads name(12,0.5,"a"). %g keeps six
// significant digits, so 1234567 becomes 1.23457e+06. Quotes inside a string are not escaped, and
// values of other kinds appear as the name of their kind.
std::string GameHarness::BuiltinCall::Text() const {
    std::string line = name + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) line += ",";
        const ScriptValue& v = args[i];
        if (v.Kind() == VALUE_STRING) {
            const char* text = v.str != nullptr && v.str->text != nullptr ? v.str->text : "";
            line += "\"" + std::string(text) + "\"";
        } else if (v.Kind() == VALUE_REAL) {
            char number[64];
            std::snprintf(number, sizeof number, "%g", v.real);
            line += number;
        } else {
            line += ScriptValue_KindName(&v);
        }
    }
    return line + ")";
}

GameHarness* GameHarnessCallHooks::harness = nullptr;
std::map<std::string, BuiltinCallback> GameHarnessCallHooks::originals;

// Just sets up the registration; nothing is hooked until Register is called, so m_standIns and
// logCalls have to be filled by then.
void GameHarness::InstallCallHooks() {
    GameHarnessCallHooks::harness = this;
    GameData_SetBuiltinRegistration(GameHarnessCallHooks::Register);
}

// Puts the runner's own registration back so a later load gets no hooks. With the pointer null, a
// hook that is still installed no longer touches this harness.
void GameHarness::RemoveCallHooks() {
    GameData_SetBuiltinRegistration(Runner_RegisterBuiltinFamilies);
    GameHarnessCallHooks::harness = nullptr;
    GameHarnessCallHooks::originals.clear();
}

void GameHarness::StandIn(const char* name, Answer answer) {
    m_standIns.push_back({name, std::move(answer)});
}

void GameHarness::StandInOver(const char* name, Answer answer) {
    m_standIns.push_back({name, std::move(answer), true});
}

namespace {

// -1 stands for an argument that is absent or not of the real kind; no conversion is tried.
double ArgReal(int argc, const ScriptValue* args, int n) {
    return n < argc && args[n].Kind() == VALUE_REAL ? args[n].real : -1;
}

ScriptValue HarnessReal(double x) {
    ScriptValue v;
    ScriptValue_SetReal(&v, x);
    return v;
}

} // namespace

// Keeps the playing sounds as a list of ids and the gains as a history. Playing a sound answers
// with the sound's own number, so that number is also what stops it or asks whether it plays.
void GameHarness::StandInAudio() {
    const auto stop = [this](double id) {
        // Removes every copy of the id: a sound played twice is silent after one stop.
        m_playing.erase(std::remove(m_playing.begin(), m_playing.end(), id), m_playing.end());
    };
    StandIn("audio_play_sound", [this](int argc, const ScriptValue* args) {
        m_playing.push_back(ArgReal(argc, args, 0));
        return HarnessReal(ArgReal(argc, args, 0));
    });
    StandIn("audio_stop_sound", [stop](int argc, const ScriptValue* args) {
        stop(ArgReal(argc, args, 0));
        return HarnessReal(0);
    });
    StandIn("audio_destroy_stream", [stop](int argc, const ScriptValue* args) {
        stop(ArgReal(argc, args, 0));
        return HarnessReal(0);
    });
    StandIn("audio_is_playing", [this](int argc, const ScriptValue* args) {
        const double id = ArgReal(argc, args, 0);
        return HarnessReal(std::find(m_playing.begin(), m_playing.end(), id) != m_playing.end() ? 1 : 0);
    });
    // Without a function the answer is 0, so no sound ever counts as paused, and resuming is
    // logged but changes nothing.
    StandIn("audio_is_paused", nullptr);
    StandIn("audio_resume_sound", nullptr);
    // The first stream gets 300000, the next 300001. Creating one does not mark it as playing.
    StandIn("audio_create_stream", [this](int, const ScriptValue*) { return HarnessReal(m_nextStream++); });
    StandIn("audio_sound_gain", [this](int argc, const ScriptValue* args) {
        // Gains are appended, not overwritten, and take effect at once in this model: arguments
        // after the second are logged but not used.
        m_gains.emplace_back(ArgReal(argc, args, 0), ArgReal(argc, args, 1));
        return HarnessReal(0);
    });
    for (StandInEntry& entry : m_standIns)
        if (entry.name.rfind("audio_", 0) == 0) entry.replacesRegistered = true;
}

// Searches from the newest entry back: after gains of 0.2 and then 0.8 for one id, the answer is
// 0.8.
double GameHarness::Gain(double id) const {
    for (auto it = m_gains.rbegin(); it != m_gains.rend(); ++it)
        if (it->first == id) return it->second;
    return -1;
}

// The prefix is compared with the whole text and not just the name, so "draw_sprite(" leaves
// draw_sprite_ext calls in the log while "draw_sprite" takes them too. Both the taken and the kept
// calls stay in order.
std::vector<std::string> GameHarness::TakeCalls(const char* prefix) {
    std::vector<std::string> taken;
    const std::string start = prefix;
    std::vector<BuiltinCall> kept;
    for (BuiltinCall& call : calls) {
        std::string text = call.Text();
        if (text.compare(0, start.size(), start) == 0)
            taken.push_back(std::move(text));
        else
            kept.push_back(std::move(call));
    }
    calls = std::move(kept);
    return taken;
}

std::vector<double> GameHarness::TakeSounds() {
    std::vector<double> sounds;
    std::vector<BuiltinCall> kept;
    for (BuiltinCall& call : calls) {
        if (call.name == "audio_play_sound")
            sounds.push_back(ScriptValue_ToReal(&call.args.at(0)));
        else
            kept.push_back(std::move(call));
    }
    calls = std::move(kept);
    return sounds;
}

namespace {

// The runner's instance services with box sprites of the test's own in
// place of the data file's.
class HarnessBoxServices final : public IInstanceServices {
public:
    // The wrapped services are not owned and have to outlive this object.
    explicit HarnessBoxServices(IInstanceServices* inner) : m_inner(inner) {}
    // By sprite index (asked for every instance in every frame: a plain
    // index, as this library is built unoptimised in the test build).
    std::vector<std::unique_ptr<BoxSprite>> sprites;

    // A slot that is empty or outside the vector, a negative index included, falls through to the
    // wrapped services, so sprites without a box stay as they were.
    ISprite* GetSprite(int32_t index) override {
        if (index >= 0 && static_cast<size_t>(index) < sprites.size() && sprites[static_cast<size_t>(index)])
            return sprites[static_cast<size_t>(index)].get();
        return m_inner->GetSprite(index);
    }
    // From here on each call is passed straight through, so just the sprite lookup differs from
    // the wrapped services.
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

void GameHarness::BoxSprite(int32_t index, int32_t w, int32_t h, int32_t ox, int32_t oy) {
    // The first call wraps the current services and later calls reuse that wrapper, so wrappers do
    // not stack up. Instance_SetServices is given a raw pointer; m_boxSprites is what keeps the
    // object alive.
    if (!m_boxSprites) {
        auto services = std::make_shared<HarnessBoxServices>(Instance_Services());
        Instance_SetServices(services.get());
        m_boxSprites = services;
    }
    auto* services = static_cast<HarnessBoxServices*>(m_boxSprites.get());
    // The leading :: is needed because inside this method the plain name means
    // GameHarness::BoxSprite.
    auto sprite = std::make_unique<::BoxSprite>(w, h);
    sprite->geometry.originX = ox;
    sprite->geometry.originY = oy;
    if (index < 0) {
        ADD_FAILURE() << "BoxSprite: no sprite " << index;
        return;
    }
    // Growing fills the gap with null slots: index 40 in an empty vector makes 41 slots, and 0 to
    // 39 still answer with the wrapped services' sprites.
    if (static_cast<size_t>(index) >= services->sprites.size()) services->sprites.resize(static_cast<size_t>(index) + 1);
    // A second box for the same index destroys the first, so pointers that GetSprite returned for
    // it are no longer valid.
    services->sprites[static_cast<size_t>(index)] = std::move(sprite);
}
