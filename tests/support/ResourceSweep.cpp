// The sweep of resources deleted while in use (see ResourceSweep.h).
#include "support/ResourceSweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/Code/Code_Function.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Room/Layer_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/ScriptObjects/CInstance.h"

namespace sweep {

namespace {

constexpr int32_t kStepEvent = 3;

std::vector<ScriptValue> Values(const std::vector<Arg>& args) {
    // The vector gets its full size at once and is filled in place. The values made here belong to
    // the caller, and Call releases them after the built-in returns.
    std::vector<ScriptValue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].isText)
            ScriptValue_SetString(&values[i], args[i].text.c_str());
        else
            ScriptValue_SetReal(&values[i], args[i].number);
    }
    return values;
}

bool InChain(const CObjectDef* def, const CObjectDef* ancestor) {
    // A chain without a loop visits at most Objects_Count() objects, so the guard runs out only
    // when the parents form a cycle, and the answer is then false. An object counts as its own
    // ancestor.
    int32_t guard = Objects_Count() + 1;
    for (const CObjectDef* at = def; at != nullptr && guard-- > 0; at = at->parent)
        if (at == ancestor) return true;
    return false;
}

std::set<CInstance*> Listed(const ObjectInstanceList& list) {
    std::set<CInstance*> out;
    for (ObjectInstanceNode* node = list.head; node != nullptr; node = node->next)
        out.insert(node->instance);
    return out;
}

// An instance outside the room may already be freed, so its id is never read; only the pointer is
// looked up in the set.
std::string Ids(const std::set<CInstance*>& instances, const std::set<CInstance*>& inRoom) {
    std::string text;
    for (CInstance* in : instances)
        text += (inRoom.count(in) != 0 ? std::to_string(in->id) : std::string("(not in the room)")) + " ";
    return text;
}

} // namespace

Game::Game() = default;

Game::~Game() = default;

int32_t Game::Object(const char* name, int32_t parent, bool persistent) {
    kkfixture::Object o;
    o.name = name;
    o.parent = parent;
    o.persistent = persistent;
    d.objects.push_back(o);
    return static_cast<int32_t>(d.objects.size()) - 1;
}

int32_t Game::CodeFor(Action action) {
    const int32_t code =
        harness.Code([action = std::move(action)](CInstance* self, CInstance*) { action(self); });
    // The harness picks the code id and the description must name that entry at the same position.
    // Id 4, for example, grows the list to five names and fills the last.
    d.code.resize(static_cast<size_t>(code) + 1);
    d.code[static_cast<size_t>(code)] = GameHarness::CodeName(code);
    return code;
}

int32_t Game::Bytecode(const runnerprogram::ScriptText& script) {
    // The null action only reserves an id in the harness, which keeps C++ actions and bytecode
    // entries in one numbering. The bytecode list is grown to the same position, leaving empty
    // records for any C++ entries before it.
    const int32_t code = harness.Code(nullptr);
    d.code.resize(static_cast<size_t>(code) + 1);
    d.code[static_cast<size_t>(code)] = GameHarness::CodeName(code);
    d.bytecode.resize(static_cast<size_t>(code) + 1);
    d.bytecode[static_cast<size_t>(code)] = script.Code();
    d.bytecode[static_cast<size_t>(code)].localsCount = 1;
    const auto add = [](std::vector<std::string>& names, const std::string& name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    };
    for (const std::string& f : script.Functions())
        add(d.functions, f);
    // Names are compared without their scope, so a variable already listed, by the case or by an
    // earlier script, is kept as it is and not added twice.
    const auto known = [&](const std::string& name) {
        return std::any_of(d.variables.begin(), d.variables.end(),
                           [&](const kkfixture::Variable& v) { return v.name == name; });
    };
    for (const std::string& g : script.Globals()) {
        if (known(g)) continue;
        // A new global is numbered by how many variables of scope -5 are listed already: with two
        // there, the next gets 2. Counting the whole list would leave gaps wherever built-in
        // variables stand between them.
        const auto globals = std::count_if(d.variables.begin(), d.variables.end(),
                                           [](const kkfixture::Variable& v) { return v.scope == -5; });
        d.variables.push_back({g, -5, static_cast<int32_t>(globals)});
    }
    for (const std::string& b : script.Builtins())
        if (!known(b)) d.variables.push_back({b, -1, -6});
    d.writeVariables = true;
    return code;
}

void Game::OnBytecode(int32_t object, int32_t type, int32_t subtype,
                      const runnerprogram::ScriptText& script) {
    d.objects[static_cast<size_t>(object)].events.push_back({type, subtype, Bytecode(script)});
}

void Game::On(int32_t object, int32_t type, int32_t subtype, Action action) {
    d.objects[static_cast<size_t>(object)].events.push_back({type, subtype, CodeFor(std::move(action))});
}

int32_t Game::Room(const char* name, bool persistent) {
    kkfixture::Room r;
    r.name = name;
    r.persistent = persistent;
    d.rooms.push_back(r);
    return static_cast<int32_t>(d.rooms.size()) - 1;
}

int32_t Game::Place(int32_t room, int32_t object, int32_t x, int32_t y) {
    // One counter serves all rooms, so no two placed instances share an id. Run also draws on it
    // for the directors, and takes the last id used from it.
    const int32_t id = m_nextId++;
    RoomEntry(room).instances.push_back({x, y, object, id});
    return id;
}

void Game::RoomCode(int32_t room, Action action) {
    RoomEntry(room).creationCode = CodeFor(std::move(action));
}

void Game::Run(const Check& check) {
    // The director comes last, so the objects keep the indices the case
    // gave them and its step runs after theirs.
    director = Object("oSweepDirector");
    // Every room has its own director, so m_acted belongs to the game and not to the instance;
    // otherwise the action would run again after the room change. It is set before the call, so an
    // action that causes another step event cannot start itself again.
    On(director, kStepEvent, 0, [this](CInstance* self) {
        if (m_acted || harness.FrameCount() < 1 || !m_act) return;
        m_acted = true;
        m_act(self);
    });
    // This must be the last room added, since the room change below goes to the last index. It is
    // made before the loop so that it enters the room order and gets a director too.
    Room("rSweepOther");
    d.header.roomOrder.clear();
    for (size_t r = 0; r < d.rooms.size(); ++r) {
        d.header.roomOrder.push_back(static_cast<int32_t>(r));
        Place(static_cast<int32_t>(r), director, 0, 0);
    }
    // Read only after the directors are placed. With one instance of the case's and two rooms the
    // ids are 100001 to 100003, and 100003 is stored.
    d.header.lastInstanceId = m_nextId - 1;
    harness.OwnCode();
    // A failed load returns from Run at once, so no built-in is called without a game; RunCases
    // then sees the fatal failure and stops.
    ASSERT_TRUE(harness.LoadGame(kkfixture::Build(d)));
    // The first frame makes the holders, the second runs the action in its step, and the third is
    // a whole step and draw with the resource gone.
    harness.Frames(3);
    EXPECT_TRUE(m_acted || !m_act) << "the director never acted";
    ExpectListsSound("step and draw");
    ExpectLayersSound("step and draw");
    check("step and draw");

    // The save is made while the case's room is running, after the deletion. Loading it later
    // therefore has to leave the empty room and restore holders whose resource no longer exists.
    Call("game_save", {"sweep.sav"});
    EXPECT_EQ(Real("file_exists", {"sweep.sav"}), 1.0);
    Call("room_goto", {static_cast<int32_t>(d.rooms.size()) - 1});
    harness.Frames(2);
    ExpectListsSound("room change");
    ExpectLayersSound("room change");
    check("room change");

    Call("game_load", {"sweep.sav"});
    harness.Frames(2);
    ExpectListsSound("load");
    ExpectLayersSound("load");
    check("load");
}

ScriptValue Game::Call(const char* name, const std::vector<Arg>& args, CInstance* self) {
    ScriptValue result;
    const int32_t index = Builtin_FindByName(name);
    EXPECT_GE(index, 0) << name << " is not registered";
    // The expectation above does not end the function, so an unknown name has to return here
    // before its index is used.
    if (index < 0) return result;
    std::vector<ScriptValue> values = Values(args);
    // The built-in takes an array of pointers to its arguments. They point into `values`, which
    // must not change size until the call is over.
    std::vector<ScriptValue*> pointers;
    for (ScriptValue& v : values)
        pointers.push_back(&v);
    Builtin_CallByIndex(self, self, result, static_cast<int>(values.size()), index, pointers.data());
    for (ScriptValue& v : values)
        ScriptValue_Release(&v);
    return result;
}

double Game::Real(const char* name, const std::vector<Arg>& args, CInstance* self) {
    ScriptValue r = Call(name, args, self);
    // The number is read only when the result is a real. Any other kind gives -12345, which makes
    // a comparison in a case fail with a recognisable value.
    const double value = r.Kind() == VALUE_REAL ? r.real : -12345.0;
    ScriptValue_Release(&r);
    return value;
}

std::vector<CInstance*> Game::LiveOf(int32_t object) {
    std::vector<CInstance*> out;
    if (CRoomData* room = Run_Room())
        for (CInstance* in = room->instances.first; in != nullptr; in = in->depthNext)
            if (in->objectIndex == object &&
                (in->instanceFlags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED)) == 0)
                out.push_back(in);
    return out;
}

// The expected lists are worked out afresh from the room's instance chain and compared with the
// ones the objects keep. Without a running room the expected sets are empty, so every object must
// list nothing.
void Game::ExpectListsSound(const char* after) {
    CRoomData* room = Run_Room();
    std::set<CInstance*> inRoom;
    if (room != nullptr)
        for (CInstance* in = room->instances.first; in != nullptr; in = in->depthNext)
            inRoom.insert(in);
    for (int32_t i = 0; i < Objects_Count(); ++i) {
        CObjectDef* def = Object_Find(i);
        if (def == nullptr) continue;
        std::set<CInstance*> own, all;
        for (CInstance* in : inRoom) {
            auto* of = dynamic_cast<CObjectDef*>(in->objectDef);
            // An instance of a child goes into `own` for the child alone, but into `all` for the
            // child and each of its ancestors. One whose definition is not a CObjectDef belongs to
            // no object here.
            if (of == def) own.insert(in);
            if (of != nullptr && InChain(of, def)) all.insert(in);
        }
        const std::set<CInstance*> listedOwn = Listed(def->instances), listedAll = Listed(def->instances_all);
        EXPECT_EQ(listedOwn, own) << "after the " << after << ", object " << i << " lists "
                                  << Ids(listedOwn, inRoom) << "as its own, and has " << Ids(own, inRoom);
        EXPECT_EQ(listedAll, all) << "after the " << after << ", object " << i << " lists "
                                  << Ids(listedAll, inRoom) << "object-wide, and has " << Ids(all, inRoom);
        // Sets swallow duplicates, so the comparisons above would miss an instance linked twice.
        // The stored count shows it: two nodes for one instance give 2 against a set of 1.
        EXPECT_EQ(def->instances.count, static_cast<int32_t>(listedOwn.size()));
        EXPECT_EQ(def->instances_all.count, static_cast<int32_t>(listedAll.size()));
    }
}

void Game::ExpectLayersSound(const char* after) {
    CRoomData* room = Run_Room();
    if (room == nullptr) return;
    std::set<CInstance*> inRoom;
    // Deactivated instances are included, so a layer element that refers to one is not reported as
    // pointing outside the room.
    for (const RoomInstanceList* list : {&room->instances, &room->deactivated})
        for (CInstance* in = list->first; in != nullptr; in = in->depthNext)
            inRoom.insert(in);
    for (CRoomLayer* layer = room->layers.first; layer != nullptr; layer = layer->next) {
        EXPECT_EQ(Layer_FindById(room, layer->id), layer) << "after the " << after << ", layer " << layer->id;
        // Depth may stay equal or grow along the chain, but never fall.
        if (layer->prev != nullptr) {
            EXPECT_LE(layer->prev->depth, layer->depth) << "after the " << after;
        }
        int32_t count = 0;
        for (CLayerElement* e = layer->elements.first; e != nullptr; e = e->next, ++count) {
            EXPECT_EQ(e->layer, layer) << "after the " << after << ", element " << e->id;
            EXPECT_EQ(Layer_FindElement(room, e->id, nullptr), e)
                << "after the " << after << ", element " << e->id;
            // The kind has to be tested before the cast below, which is valid for instance
            // elements only.
            if (e->kind != LAYER_ELEMENT_INSTANCE) continue;
            CInstance* in = static_cast<CLayerInstanceElement*>(e)->instance;
            if (in == nullptr) continue;
            EXPECT_EQ(inRoom.count(in), 1u)
                << "after the " << after << ", layer " << layer->id << " holds element " << e->id
                << " of an instance the room does not have";
            // The expectation above lets the test go on, so the instance is read only once it is
            // known to be in the room; a stale pointer is reported without being followed.
            if (inRoom.count(in) != 0) {
                EXPECT_EQ(in->layerId, layer->id) << "after the " << after;
            }
        }
        EXPECT_EQ(count, layer->elements.count) << "after the " << after << ", layer " << layer->id;
    }
    // The other direction: the loop above starts from the elements and cannot notice an instance
    // whose flag names a layer that has been removed.
    for (CInstance* in : inRoom) {
        if ((in->instanceFlags & INSTANCE_ON_LAYER) == 0) continue;
        EXPECT_NE(Layer_FindById(room, in->layerId), nullptr)
            << "after the " << after << ", instance " << in->id << " stands on layer " << in->layerId
            << ", which the room does not have";
    }
}

void Log::Add(const std::string& what, const CInstance* self) {
    lines.push_back(what + " " + std::to_string(self != nullptr ? self->id : -1));
}

bool Log::Has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int32_t Log::Count(const std::string& prefix) const {
    return static_cast<int32_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.compare(0, prefix.size(), prefix) == 0;
    }));
}

std::string Log::Text() const {
    std::string text;
    for (const std::string& l : lines)
        text += l + "; ";
    return text;
}

int32_t BoxSprite(Game& g) {
    runnerprogram::BoxSprite(g.d, false);
    return 0;
}

void RunCases(const std::vector<Case>& cases, const std::function<void()>& afterEach) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The log is declared before the game and so outlives it, which lets actions that run
            // while the game ends still write to it. The inner block ends the game before
            // `afterEach` is called.
            Log log;
            Game g;
            const Game::Check check = c.build(g, log);
            g.Run(check);
        }
        // The clean-up runs even when the case failed fatally; only then are the remaining cases
        // given up.
        if (afterEach) afterEach();
        if (::testing::Test::HasFatalFailure()) return;
    }
}

} // namespace sweep
