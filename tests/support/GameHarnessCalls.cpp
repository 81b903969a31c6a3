// The game harness's call log and stand-ins: built-ins the game calls can
// be logged in call order, and names the runner does not register yet get
// stand-ins that log and answer (see GameHarness.h).
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "Files/Base/Base64.h"
#include "Files/Code/Code_Args.h"
#include "Files/Code/Code_Builtin.h"
#include "Files/Code/Code_Conversions.h"
#include "Files/Code/Code_Function.h"
#include "Files/IO/LoadGame.h"
#include "Files/Runner/StartUp.h"

struct GameHarnessCallHooks {
    static GameHarness* harness;
    static std::map<std::string, BuiltinCallback> originals;

    static const char* CurrentName() {
        const auto* entry = static_cast<const BuiltinFunction*>(Builtin_GetCurrent());
        return entry != nullptr ? entry->name : "";
    }

    static std::string Describe(const char* name, int argc, const ScriptValue* args) {
        std::string line = std::string(name) + "(";
        for (int i = 0; i < argc; ++i) {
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

    static bool Logged(const std::string& name) {
        const auto& names = harness->logCalls;
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    static void Logging(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
        const char* name = CurrentName();
        if (harness != nullptr) harness->calls.push_back(Describe(name, argc, args));
        auto original = originals.find(name);
        if (original != originals.end()) original->second(result, self, other, argc, args);
    }

    static void StandIn(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
        const char* name = CurrentName();
        ScriptValue_SetReal(&result, 0);
        if (harness == nullptr) return;
        harness->calls.push_back(Describe(name, argc, args));
        for (const GameHarness::StandInEntry& entry : harness->m_standIns)
            if (entry.name == name && entry.answer) result = entry.answer(argc, args);
    }

    static void Register() {
        Runner_RegisterBuiltinFamilies();
        originals.clear();
        if (harness == nullptr) return;
        for (const GameHarness::StandInEntry& entry : harness->m_standIns)
            if (Builtin_FindByName(entry.name.c_str()) < 0) Builtin_Register(entry.name.c_str(), StandIn, -1);
        for (const std::string& name : harness->logCalls) {
            BuiltinCallback callback = nullptr;
            const int32_t index = Builtin_FindByName(name.c_str());
            if (index < 0 || !Builtin_GetEntry(index, nullptr, &callback, nullptr) || callback == StandIn) continue;
            originals[name] = callback;
            Builtin_ReplaceCallback(name.c_str(), Logging);
        }
    }
};

GameHarness* GameHarnessCallHooks::harness = nullptr;
std::map<std::string, BuiltinCallback> GameHarnessCallHooks::originals;

void GameHarness::InstallCallHooks() {
    GameHarnessCallHooks::harness = this;
    GameData_SetBuiltinRegistration(GameHarnessCallHooks::Register);
}

void GameHarness::RemoveCallHooks() {
    GameData_SetBuiltinRegistration(Runner_RegisterBuiltinFamilies);
    GameHarnessCallHooks::harness = nullptr;
    GameHarnessCallHooks::originals.clear();
}

void GameHarness::StandIn(const char* name, Answer answer) {
    m_standIns.push_back({name, std::move(answer)});
}

namespace {

double ArgReal(int argc, const ScriptValue* args, int n) {
    return n < argc && args[n].Kind() == VALUE_REAL ? args[n].real : -1;
}

std::string ArgText(int argc, const ScriptValue* args, int n) {
    if (n >= argc || args[n].Kind() != VALUE_STRING || args[n].str == nullptr || args[n].str->text == nullptr)
        return "";
    return args[n].str->text;
}

ScriptValue HarnessReal(double x) {
    ScriptValue v;
    ScriptValue_SetReal(&v, x);
    return v;
}

} // namespace

void GameHarness::StandInAudioAndBase64() {
    const auto stop = [this](double id) {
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
    StandIn("audio_is_paused", nullptr);
    StandIn("audio_resume_sound", nullptr);
    StandIn("audio_create_stream", [this](int, const ScriptValue*) { return HarnessReal(m_nextStream++); });
    StandIn("audio_sound_gain", [this](int argc, const ScriptValue* args) {
        m_gains.emplace_back(ArgReal(argc, args, 0), ArgReal(argc, args, 1));
        return HarnessReal(0);
    });
    StandIn("base64_encode", [](int argc, const ScriptValue* args) {
        const std::string text = ArgText(argc, args, 0);
        std::string out(Base64_EncodedSize(text.size()), '\0');
        Base64_Encode(text.data(), text.size(), out.data());
        ScriptValue v;
        ScriptValue_SetString(&v, out.c_str());
        return v;
    });
    StandIn("base64_decode", [](int argc, const ScriptValue* args) {
        const std::string text = ArgText(argc, args, 0);
        std::string out(Base64_DecodedLength(text.c_str()) + 1, '\0');
        Base64_Decode(text.c_str(), out.data(), out.size(), true);
        ScriptValue v;
        ScriptValue_SetString(&v, out.c_str());
        return v;
    });
}

double GameHarness::Gain(double id) const {
    for (auto it = m_gains.rbegin(); it != m_gains.rend(); ++it)
        if (it->first == id) return it->second;
    return -1;
}

std::vector<std::string> GameHarness::TakeCalls(const char* prefix) {
    std::vector<std::string> taken, kept;
    const std::string start = prefix;
    for (std::string& call : calls)
        (call.compare(0, start.size(), start) == 0 ? taken : kept).push_back(std::move(call));
    calls = std::move(kept);
    return taken;
}
