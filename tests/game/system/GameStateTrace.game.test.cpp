// The whole game frame by frame: roads played through the real code table
// with scripted keys (the front end's road into the first stage, then the
// heroine carried from one placed instance of a stage room to the next
// while pseudo-random keys are held, as a restless player holds them), and
// for every frame a hash of the running game's state and one of every
// built-in call its code made. The state is every instance's saved record
// in the room's list order (its built-in fields and every variable) and
// the saved globals; a call is its name, its arguments and its answer,
// values hashed whole (a real by its bits, a text by its characters, an
// array element by element). Kept as baselines beside the test
// (game_state_*.txt): any change of what the game does in these frames, a
// different number, draw, sound, random draw or order of calls, shows as
// the first differing frame. KK_STATE_DUMP and KK_STATE_DUMP_TO (see
// Record) write out what one frame hashed, to compare two builds.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ScriptObjects/GarbageCollector.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Room/Room_Runner.h"
#include "game/frontend/FrontEndFixture.h"
#include "game/scripts/script_cells.h"
#include "game/system/code_table.h"
#include "support/BaselineFile.h"

namespace {

using namespace fronttest;

// A running hash; with a dump, every word hashed is also written out as
// text, labelled, so two runs' dumps of one frame show what differs.
struct Digest {
    uint64_t h = 1469598103934665603ull;
    std::string* dump = nullptr;

    void Word(uint64_t w) {
        h = (h ^ w) * 1099511628211ull;
        h ^= h >> 29;
        if (dump != nullptr) *dump += ' ' + std::to_string(w);
    }
    void Label(const std::string& what) {
        if (dump != nullptr) *dump += '\n' + what + ':';
    }
    void Bytes(const void* bytes, size_t n) {
        const auto* p = static_cast<const uint8_t*>(bytes);
        if (dump != nullptr) *dump += " \"" + std::string(reinterpret_cast<const char*>(p), n) + '"';
        std::string* keep = dump;
        dump = nullptr;
        for (size_t i = 0; i < n; ++i)
            Word(p[i]);
        dump = keep;
    }
    template <typename T>
    void Plain(const T& value) {
        static_assert(sizeof(T) <= 8);
        uint64_t w = 0;
        std::memcpy(&w, &value, sizeof value);
        Word(w);
    }
    void Value(const ScriptValue& v, int32_t depth = 0) {
        const uint32_t kind = v.Kind();
        Plain(kind);
        switch (kind) {
        case VALUE_REAL:
        case VALUE_BOOL:
            Plain(v.real);
            break;
        case VALUE_INT32:
            Plain(v.i32);
            break;
        case VALUE_INT64:
            Plain(v.i64);
            break;
        case VALUE_STRING:
            if (v.str != nullptr && v.str->text != nullptr) Bytes(v.str->text, std::strlen(v.str->text));
            break;
        case VALUE_ARRAY:
            if (v.arr == nullptr || depth > 8) break;
            Plain(v.arr->rowCount);
            for (int32_t r = 0; r < v.arr->rowCount; ++r) {
                const ScriptArrayRow& row = v.arr->rows[r];
                Plain(row.count);
                for (int32_t c = 0; c < row.count; ++c)
                    Value(row.elements[c], depth + 1);
            }
            break;
        default:
            // Pointers and objects differ from run to run: their kind only.
            break;
        }
    }
};

std::string Hex(uint64_t h) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// Keys a player of the default configuration uses: the directions, sword,
// jump, skill, bow, back dash and fairy change; the pause key rarely.
constexpr int32_t kPlayKeys[] = {kKeyLeft, kKeyRight, kKeyUp, kKeyDown, 'Z', 'X', 'A', 'S', 'W', 'Q'};
constexpr int32_t kPauseKey = 27;

class GameStateTrace : public FrontEndTest {
protected:
    void Prepare() override {
        GameHarness& game = G();
        WriteConfig(RoadConfig());
        WriteSlot(kRoadSavedSlot, RoadSavedRun());
        for (const std::string& name : game::ExportLinkTable().builtins)
            game.logCalls.push_back(name);
        // The wall clock (the second stage's clock reads it) at one moment,
        // 10:30 on a day of 2026.
        game.StandInOver("date_current_datetime", [](int, const ScriptValue*) { return vsl::Real(46023.4375); });
    }

    // One line for the frame just run: frame, room, instance count, state
    // hash, call count, call hash. KK_STATE_DUMP=<frame> with
    // KK_STATE_DUMP_TO=<file> writes what that frame hashed to the file.
    void Record() {
        GameHarness& game = G();
        std::string dump;
        const char* dumpFrame = std::getenv("KK_STATE_DUMP");
        const bool dumping = dumpFrame != nullptr && std::atoi(dumpFrame) == game.FrameCount();
        Digest state, calls;
        state.dump = calls.dump = dumping ? &dump : nullptr;
        const std::vector<CInstance*> all = game.Instances();
        for (CInstance* instance : all)
            HashInstance(state, instance);
        state.Label("globals");
        HashVariables(state, GC_GlobalObject());
        for (const GameHarness::BuiltinCall& call : game.calls) {
            calls.Label("call");
            calls.Bytes(call.name.data(), call.name.size());
            calls.Plain(call.args.size());
            for (const ScriptValue& arg : call.args)
                calls.Value(arg);
            calls.Value(call.result);
        }
        m_trace << game.FrameCount() << ' ' << Room_Current() << ' ' << all.size() << ' ' << Hex(state.h) << ' '
                << game.calls.size() << ' ' << Hex(calls.h) << '\n';
        game.calls.clear();
        if (const char* to = std::getenv("KK_STATE_DUMP_TO"); dumping && to != nullptr) std::ofstream(to) << dump << '\n';
    }
    // What an instance's saved record holds, read without touching it (a
    // save makes every variable it names).
    static void HashInstance(Digest& h, const CInstance* i) {
        const CObjectDef* def = Object_Find(i->objectIndex);
        h.Label(std::string("instance ") + (def != nullptr ? def->Name() : "?"));
        h.Plain(i->id);
        h.Plain(i->instanceFlags);
        h.Plain(i->objectIndex);
        h.Plain(i->spriteIndex);
        for (float f : {i->imageIndex, i->imageSpeed, i->xScale, i->yScale, i->angle, i->alpha, i->depth, i->x, i->y,
                        i->xStart, i->yStart, i->xPrevious, i->yPrevious, i->direction, i->speed, i->friction,
                        i->gravityDirection, i->gravity, i->hSpeed, i->vSpeed})
            h.Plain(f);
        h.Plain(i->blend);
        h.Plain(i->maskIndex);
        for (int32_t alarm : i->alarms)
            h.Plain(alarm);
        h.Plain(i->layerId);
        HashVariables(h, i);
    }
    // Slots in order, then the variable map's entries by id.
    static void HashVariables(Digest& h, const KKObjectBase* object) {
        if (object == nullptr) return;
        if (object->slotArray != nullptr)
            for (int32_t s = 0; s < object->slotCount; ++s)
                h.Value(object->slotArray[s]);
        if (object->variableMap == nullptr) return;
        std::vector<std::pair<int32_t, const ScriptValue*>> entries;
        int32_t cursor = 0, key = 0;
        while (const auto* e = object->variableMap->NextEntry(cursor, &key))
            entries.emplace_back(key, e->value);
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [id, value] : entries) {
            if (h.dump != nullptr) {
                const char* name = VarName_InstanceNameAt(id);
                h.Label(name != nullptr ? name : "v" + std::to_string(id));
            }
            h.Plain(id);
            if (value != nullptr) h.Value(*value);
        }
    }
    void Run(int32_t frames) {
        for (int32_t i = 0; i < frames; ++i) {
            ASSERT_TRUE(G().Frame()) << "frame " << G().FrameCount();
            Record();
        }
    }

    // Pseudo-random keys held from `from` for `frames` frames: every 12
    // frames a new set, each play key down one time in three, the pause
    // key one set in fifty.
    void RestlessKeys(int32_t from, int32_t frames, uint32_t seed) {
        uint32_t r = seed;
        const auto next = [&r] {
            r = r * 1664525u + 1013904223u;
            return r >> 8;
        };
        for (int32_t at = from; at < from + frames; at += 12) {
            for (int32_t key : kPlayKeys)
                if (next() % 3 == 0) G().HoldKey(key, at, at + 11);
            if (next() % 50 == 0) G().HoldKey(kPauseKey, at, at);
        }
    }

    // The front end's road: boot screen, logos, title, an empty slot and
    // the opening, into the first stage room.
    void Road() {
        Load();
        for (const RoadKey& k : kRoadKeys)
            G().HoldKey(k.key, k.from, k.to);
        Run(kRoadFrames);
        ASSERT_EQ(Room_Current(), kFirstStageRoom);
    }

    // The heroine carried to each `every`-th placed instance of the room
    // in its list order (64 pixels to its left, 16 up), `stay` frames at
    // each with restless keys.
    void Tour(int32_t every, int32_t stay, uint32_t seed) {
        const CRoomData* room = Room_Resource(Room_Current());
        ASSERT_NE(room, nullptr);
        ASSERT_NE(room->instance_table, nullptr);
        const std::vector<RoomInstanceEntry> places = *room->instance_table;
        RestlessKeys(G().FrameCount(), stay * static_cast<int32_t>(places.size() / every + 1), seed);
        for (size_t i = 0; i < places.size(); i += static_cast<size_t>(every)) {
            for (CInstance* heroine : G().InstancesOf("player")) {
                vsl::Set(heroine, game::scripts::bv_x, vsl::Real(places[i].x - 64));
                vsl::Set(heroine, game::scripts::bv_y, vsl::Real(places[i].y - 16));
            }
            Run(stay);
        }
    }

    void Enter(int32_t room) {
        G().SetGlobal("mapchange_pos", vsl::Real(0));
        G().SetGlobal("isload", vsl::Real(0));
        B("room_goto", {vsl::Real(room)});
        Run(1);
        ASSERT_EQ(Room_Current(), room);
    }

    void Expect(const char* baseline) {
        const std::string path = std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/system/" + baseline;
#if defined(__clang__)
        ExpectBaselineFile(path, m_trace.str(), "frame, room, instances, state hash, calls, call hash");
#else
        // The order of two calls within one expression is the compiler's;
        // the baselines hold the test command's (clang). Other compilers
        // are held to everything but that order.
        const auto withoutOrder = [](std::istream& in) {
            std::string out, line;
            while (std::getline(in, line))
                out += line.substr(0, line.rfind(' ')) + '\n';
            return out;
        };
        std::ifstream file(path);
        ASSERT_TRUE(file.good()) << "no baseline at " << path;
        std::istringstream trace(m_trace.str());
        std::istringstream want(withoutOrder(file)), got(withoutOrder(trace));
        std::string a, b;
        for (int32_t line = 1; std::getline(want, a); ++line) {
            ASSERT_TRUE(std::getline(got, b)) << "the trace ends before line " << line;
            ASSERT_EQ(b, a) << "first difference at line " << line;
        }
#endif
    }

    std::ostringstream m_trace;
};

TEST_F(GameStateTrace, TheRoadIntoTheFirstStageAndAToothcombOfItsPlaces) {
    Road();
    Tour(3, 90, 11);
    Expect("game_state_stage0.txt");
}

TEST_F(GameStateTrace, TheSecondStageEnteredAfterTheRoadAndAToothcombOfItsPlaces) {
    Road();
    Enter(6);
    Tour(3, 90, 23);
    Expect("game_state_stage1.txt");
}

TEST_F(GameStateTrace, TheEndingAndItsStaffRollAndTheScreensAround) {
    Road();
    Enter(11);
    Run(1800);
    Enter(4);
    RestlessKeys(G().FrameCount(), 300, 37);
    Run(300);
    Enter(9);
    Run(300);
    Expect("game_state_screens.txt");
}

} // namespace
