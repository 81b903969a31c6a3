// The game harness's inert objects and its creation and destruction log
// (see GameHarness.h). The log watches the runner through its instance
// observer, so it sees every instance however it was made: placed in a
// room, created by game code, copied.
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "engine/ScriptObjects/CInstance.h"

// Turns instance creations and destructions into records in the harness's instanceLog, prints them
// as text, and silences chosen objects by swapping their event handlers. The observer's callbacks
// are plain functions, so they reach the harness through one static pointer, and one harness logs
// at a time. A destruction's variable values are read inside the callback, while a creation's stay
// empty until FinishFrameRecords fills them in. LoadGame calls ApplyInert after PrepareGame and
// before StartGame, so the swap is in place before the game starts.
struct GameHarnessInstanceLog {
    static GameHarness* harness;

    static std::string ObjectName(const CInstance* instance) {
        const CObjectDef* def = Object_Find(instance->objectIndex);
        return def != nullptr ? def->Name() : "object " + std::to_string(instance->objectIndex);
    }

    // Nine significant digits without trailing zeros: 32.0 prints as "32" and 1/3 as
    // "0.333333333".
    static std::string Number(double value) {
        char text[40];
        std::snprintf(text, sizeof text, "%.9g", value);
        return text;
    }

    // Arrays recurse, so one holding 1 and "a" prints as [1,"a"]. Text inside strings is not
    // escaped.
    static std::string ValueText(const ScriptValue& v) {
        switch (v.Kind()) {
        case VALUE_REAL:
            return Number(v.real);
        case VALUE_INT32:
            return std::to_string(v.i32);
        case VALUE_INT64:
            return std::to_string(v.i64);
        case VALUE_BOOL:
            return v.i64 != 0 ? "true" : "false";
        case VALUE_STRING:
            return "\"" + std::string(v.str != nullptr && v.str->text != nullptr ? v.str->text : "") + "\"";
        case VALUE_ARRAY: {
            std::string out = "[";
            // Only the first row is printed; a null array or one without rows gives "[]".
            const ScriptArrayRow* row = v.arr != nullptr && v.arr->rowCount > 0 ? v.arr->rows : nullptr;
            for (int32_t i = 0; row != nullptr && i < row->count; ++i)
                out += (i > 0 ? "," : "") + ValueText(row->elements[i]);
            return out + "]";
        }
        case VALUE_UNSET:
            return "unset";
        default:
            return "undefined";
        }
    }

    // Keeps the order given to LogInstances. A name the game lacks also fails the test, through
    // Get. The harness pointer must be set.
    static std::vector<std::string> Values(CInstance* instance) {
        std::vector<std::string> out;
        for (const std::string& name : harness->m_loggedVariables)
            out.push_back(name + "=" + ValueText(harness->Get(instance, name.c_str())));
        return out;
    }

    static void Record(CInstance* instance, bool created) {
        if (harness == nullptr) return;
        GameHarness::InstanceRecord r;
        // LoadGame sets this to -1 before StartGame, so instances made during the start carry
        // frame -1.
        r.frame = harness->m_runningFrame;
        r.created = created;
        r.object = ObjectName(instance);
        r.id = instance->id;
        r.x = instance->x;
        r.y = instance->y;
        r.depth = instance->depth;
        // A destroyed instance may be gone before the frame ends: its
        // values are taken now.
        if (!created) r.values = Values(instance);
        harness->instanceLog.push_back(std::move(r));
    }

    static void Created(CInstance* instance) { Record(instance, true); }
    static void Destroyed(CInstance* instance) { Record(instance, false); }
};

GameHarness* GameHarnessInstanceLog::harness = nullptr;

// A record reads like "3 destroy obj_a 100012 64 32 0 hp=2": frame, action, object, id, x, y,
// depth, then the logged values.
std::string GameHarness::InstanceRecord::Text() const {
    std::string line = std::to_string(frame) + (created ? " create " : " destroy ") + object + " " +
                       std::to_string(id) + " " + GameHarnessInstanceLog::Number(x) + " " +
                       GameHarnessInstanceLog::Number(y) + " " + GameHarnessInstanceLog::Number(depth);
    for (const std::string& v : values)
        line += " " + v;
    return line;
}

std::string GameHarness::InstanceLogText() const {
    std::string out;
    for (const InstanceRecord& r : instanceLog)
        out += r.Text() + "\n";
    return out;
}

// A later call replaces the variable list but keeps the records already logged.
void GameHarness::LogInstances(const std::vector<std::string>& variables) {
    m_loggedVariables = variables;
    m_logInstances = true;
    StartInstanceLog();
}

void GameHarness::StartInstanceLog() {
    if (!m_logInstances) return;
    GameHarnessInstanceLog::harness = this;
    Instance_Observer().created = GameHarnessInstanceLog::Created;
    Instance_Observer().destroyed = GameHarnessInstanceLog::Destroyed;
}

// If another harness has taken over the log since, its observer must stay, so this one leaves
// everything alone.
void GameHarness::StopInstanceLog() {
    if (GameHarnessInstanceLog::harness != this) return;
    GameHarnessInstanceLog::harness = nullptr;
    Instance_Observer() = InstanceObserver{};
}

void GameHarness::FinishFrameRecords() {
    if (!m_logInstances) return;
    // Starts at the first record not yet finished, so earlier frames' values are never overwritten
    // with newer ones.
    for (size_t i = m_firstOpenRecord; i < instanceLog.size(); ++i) {
        InstanceRecord& r = instanceLog[i];
        if (!r.created || m_loggedVariables.empty()) continue;
        CInstance* live = Find(r.id);
        if (live != nullptr && (live->instanceFlags & INSTANCE_DESTROYED) == 0) {
            r.values = GameHarnessInstanceLog::Values(live);
            continue;
        }
        // Gone within the frame: its values are those it was destroyed with.
        for (size_t j = i + 1; j < instanceLog.size(); ++j)
            if (!instanceLog[j].created && instanceLog[j].id == r.id) {
                r.values = instanceLog[j].values;
                break;
            }
    }
    m_firstOpenRecord = instanceLog.size();
}

// Before LoadGame the name only waits in the list, since there are no game objects to look up yet.
void GameHarness::Inert(const char* objectName) {
    m_inert.emplace_back(objectName);
    if (m_game) ApplyInert();
}

void GameHarness::ApplyInert() {
    // The position is kept between calls, so each name is handled once, and an unknown one is
    // reported once.
    for (; m_inertApplied < m_inert.size(); ++m_inertApplied) {
        const std::string& name = m_inert[m_inertApplied];
        const int32_t index = Object_FindByName(name.c_str());
        CObjectDef* def = Object_Find(index);
        if (def == nullptr) {
            ADD_FAILURE() << "the game has no object \"" << name << "\" to make inert";
            continue;
        }
        // Every handler the object answers to, its own and inherited, gives
        // way to one without code; the parents keep theirs.
        auto* silent = new CObjectEvent(index);
        silent->Bind(-1);
        // One silent event serves all of this object's entries, so it is handed over once and not
        // deleted here.
        Objects_AdoptEvent(silent);
        for (int32_t cursor = 0; cursor < def->events->capacity; ++cursor) {
            EventMap::Entry& e = def->events->entries[cursor];
            // Slots in use can lie anywhere up to the capacity, hence the test. The key stays and
            // only the pointer changes; the old event is not deleted, because a parent may still
            // use it.
            if (e.hash > 0 && e.value != nullptr) e.value = silent;
        }
    }
}
