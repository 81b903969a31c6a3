// The in-process game harness: a game built in memory (objects with their
// handlers, rooms with placed instances and creation code, all of it bound
// to a compiled-code table of test functions), started as the runner starts
// a game, and run one frame at a time on a virtual clock. Handlers record
// what happened in one event log, so tests can compare orders.
//
//   GameHarness game;
//   int32_t o = game.Object("oPlayer");
//   game.On(o, 3, 0, [&](CInstance* self, CInstance*) { game.Log("step", self); });
//   int32_t r = game.Room("rStart");
//   game.Place(r, o, 10, 20);
//   game.Start();
//   game.Frame();
//
// Must stay true: every test gets fresh runtime tables; everything the
// harness made is freed by its destructor, in the order the runner frees it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Files/Room/Room_Class.h"

class CInstance;

class GameHarness {
public:
    using Action = std::function<void(CInstance* self, CInstance* other)>;

    GameHarness();
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // A new entry of the compiled-code table that runs the action; answers
    // its code index (also its code-table position).
    int32_t Code(Action action);
    // Objects (before Start).
    int32_t Object(const char* name, int32_t parent = -1, bool persistent = false);
    void On(int32_t object, int32_t type, int32_t subtype, Action action);
    // Rooms (before Start). Placed instances get ids from 100001 upwards in
    // placement order unless an id is given.
    int32_t Room(const char* name, bool persistent = false);
    int32_t Place(int32_t room, int32_t object, int32_t x, int32_t y, Action creationCode = nullptr,
                  Action preCreateCode = nullptr, int32_t id = 0);
    void RoomCode(int32_t room, Action code);
    CRoomData* RoomResource(int32_t room);

    // Prepares the objects and starts the game as the runner does.
    void Start();
    // One frame: the game step, then the action on a pending room change.
    // False when the game asked to end.
    bool Frame();
    void Frames(int32_t count);

    // The event log.
    void Log(const std::string& line) { log.push_back(line); }
    // "<what>:<id>"
    void Log(const char* what, const CInstance* self);
    std::vector<std::string> TakeLog();

    CInstance* Find(int32_t id);
    std::vector<CInstance*> Instances();
    int32_t FrameCount() const { return m_frames; }

    std::vector<std::string> log;

private:
    std::vector<Action> m_actions;
    int32_t m_frames = 0;
    int32_t m_nextPlacedId = 100001;
};
