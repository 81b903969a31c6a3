// A sweep of resources deleted while something holds them: each case is a
// small game described with the fixture builder and loaded through the
// game harness as the runner loads a data file. Its code entries are the
// harness's own C++ actions, so a case says in C++ what its scripts do. The case
// makes its holder, deletes the resource from an event while the holder
// holds it, and then the game runs on: a step and a draw, a save, a room
// change, a load of that save, and the game's end. After each the case
// checks its holder, and the object lists and the layers are checked
// against the room.
//
//   sweep::Game g;
//   const int32_t o = g.Object("oHeld");
//   g.On(o, 3, 0, [&](CInstance* self) { ... });
//   g.Place(g.Room("rFirst"), o, 10, 10);
//   g.Room("rSecond");
//   g.Act([&](CInstance* self) { g.Call("object_delete", {o}); });
//   g.Run([&](const char* after) { EXPECT_...; });
//
// A family's table test lists its cases, each building its game and
// answering its check, and runs them with RunCases.
//
// Must stay true: a case's game is its own (the harness gives each fresh
// tables) and everything it made goes at its end, as the runner ends a
// game.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Code/ScriptValue.h"
#include "support/GameHarness.h"
#include "support/RunnerProgram.h"
#include "tools/fixture/FixtureBuilder.h"

class CInstance;

namespace sweep {

// One argument of a built-in call: a number or a text.
struct Arg {
    Arg(double n) : number(n) {}
    Arg(int n) : number(n) {}
    Arg(const char* t) : text(t), isText(true) {}
    double number = 0;
    std::string text;
    bool isText = false;
};

class Game {
public:
    using Action = std::function<void(CInstance* self)>;
    using Check = std::function<void(const char* after)>;

    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The description (objects, rooms and events go through the members
    // below; a case may set anything else in it, such as its paths).
    kkfixture::Description d;
    GameHarness harness;

    int32_t Object(const char* name, int32_t parent = -1, bool persistent = false);
    // The object's event runs the action with the instance it runs for.
    void On(int32_t object, int32_t type, int32_t subtype, Action action);
    // A code entry that runs the action (a time line's moment, say); its
    // code id.
    int32_t Code(Action action) { return CodeFor(std::move(action)); }
    // A code entry of bytecode, which the interpreter reads as it runs (a
    // C++ action is done with its code record once it is called); its
    // code id. The built-ins and variables it names join the data file's
    // lists.
    int32_t Bytecode(const runnerprogram::ScriptText& script);
    void OnBytecode(int32_t object, int32_t type, int32_t subtype, const runnerprogram::ScriptText& script);
    // Rooms run in the order they are made; the first starts the game.
    int32_t Room(const char* name, bool persistent = false);
    // A placed instance; ids count up from 100001.
    int32_t Place(int32_t room, int32_t object, int32_t x, int32_t y);
    // The room's creation code runs the action (with no instance).
    void RoomCode(int32_t room, Action action);
    kkfixture::Room& RoomEntry(int32_t room) { return d.rooms[static_cast<size_t>(room)]; }

    // What the case deletes: run once, in the step of the game's second
    // frame (the holders were made in the first), from the step event of a
    // director instance placed in every room. A case that deletes at
    // another moment (a draw, the end of a path) calls its action from its
    // own events instead and sets none here.
    void Act(Action action) { m_act = std::move(action); }

    // Loads the game, runs the frames that make the holder and delete the
    // resource, and then the step and draw, the save, a room change (to
    // an empty room Run adds after the case's), the load and the end, with the case's check after each (but
    // the end, after which the harness's runtime is gone). The check is told what came just before it: "step
    // and draw", "room change" or "load".
    void Run(const Check& check);

    // A built-in by name, as a script calls it, with self; its result.
    static ScriptValue Call(const char* name, const std::vector<Arg>& args, CInstance* self = nullptr);
    static double Real(const char* name, const std::vector<Arg>& args, CInstance* self = nullptr);

    // The live instances of the running room (not destroyed, not
    // deactivated) whose object is the given one.
    static std::vector<CInstance*> LiveOf(int32_t object);
    // Every object's two instance lists against the running room: each
    // listed instance is an instance of the room, the object's own list
    // holds exactly its active instances and the object-wide list exactly
    // those of it and its descendants (by the parent chain as it stands).
    static void ExpectListsSound(const char* after);

    // The running room's layers against their elements and the room: each
    // layer is found by its id and in depth order, each element is found by
    // its id and names its layer, an instance element's instance is one of
    // the room's and stands on that layer, and an instance that says it
    // stands on a layer names one the room has.
    static void ExpectLayersSound(const char* after);

    // The object index of the director (made by Run, after the case's).
    int32_t director = -1;

private:
    Action m_act;
    bool m_acted = false;
    int32_t m_nextId = 100001;
    // A code entry that runs the action.
    int32_t CodeFor(Action action);
};

// What a case's events did, one line each, and the numbers it keeps
// between its events and its check.
struct Log {
    std::vector<std::string> lines;
    std::map<std::string, double> kept;
    // "<what> <id>" (-1 without an instance).
    void Add(const std::string& what, const CInstance* self);
    bool Has(const std::string& line) const;
    // Lines that begin with the prefix.
    int32_t Count(const std::string& prefix) const;
    std::string Text() const;
};

// Whether a check comes in the case's own rooms: the room change goes to
// an empty room of its own, and the load comes back.
inline bool InTheCasesRoom(const char* after) {
    return std::string(after) != "room change";
}

// The game's sprites and pages become one 8 x 8 box sprite (a mask for
// collisions, a picture for layer elements); its index.
int32_t BoxSprite(Game& g);

struct Case {
    const char* what;
    // Builds the case's game; answers its check.
    std::function<Game::Check(Game& g, Log& log)> build;
};
// Runs each case in a game and a log of its own; `afterEach` puts back
// what a case changed outside its game.
void RunCases(const std::vector<Case>& cases, const std::function<void()>& afterEach = {});

} // namespace sweep
