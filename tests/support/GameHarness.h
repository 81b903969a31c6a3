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
// The same harness runs the real game: LoadGame takes a data file (the
// generated game file, or a smaller one built for the test), binds it to
// the game's own code table and starts it as the runner does; frames then
// run the game code that exists (entries without a function do nothing),
// and a runtime error in a frame is a test failure:
//
//   GameHarness game;
//   ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
//   game.Frames(120);
//   EXPECT_EQ(game.InstancesOf("on_game").size(), 1u);
//
// Input is scripted per frame and goes the way the window's messages and
// the host's pads go, so the frame's input update turns it into pressed,
// held and released as it would for a player:
//
//   game.HoldKey(vk_right, 10, 40);   // frames 10..40
//   game.PressKey('Z');               // the next frame only
//   HostXPadState pad;
//   pad.buttons = HOST_XPAD_A;
//   game.HoldPad(0, pad, 5, 5);
//
// A game started by LoadGame runs its Draw events and makes its draw calls
// (logged like any built-in), but the graphics device under them is the
// null device, which counts them and draws no pixel: most tests watch what
// is drawn, not the picture, and rasterising is most of a frame's cost. A
// test that captures a frame or lets game code read pixels back asks for
// the software device before LoadGame; CaptureFrame then hands back the
// last presented frame:
//
//   game.DrawPixels();
//   ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
//   game.Frame();
//   GameHarness::Capture frame = game.CaptureFrame();
//
// Without it, CaptureFrame and a pixel read (by game code or the test) are
// test failures that say so.
//
// The game's saves go to a save area of the test program's own, removed
// when it ends, so programs running at the same time never share one.
//
// Must stay true: every test gets fresh runtime tables; everything the
// harness made is freed by its destructor, in the order the runner frees it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Code/ScriptValue.h"
#include "engine/Room/Room_Class.h"
#include "platform/Graphics/GfxDevice.h"
#include "platform/Input/HostPads.h"
#include "tools/gamedata/GameDataGenerator.h"

class CInstance;

class GameHarness {
public:
    using Action = std::function<void(CInstance* self, CInstance* other)>;

    GameHarness();
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // A new entry of the compiled-code table that runs the action; answers
    // its code index (also its code-table position). An empty action leaves
    // the entry without a compiled function, so a code entry loaded from a
    // data file for that index runs as bytecode instead.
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
    // Frames from now on run this many to the virtual second (60 unless
    // set): the frame loop's measured rate, the built-in fps, follows.
    void FrameRate(int32_t framesPerSecond);

    // The event log.
    void Log(const std::string& line) { log.push_back(line); }
    // "<what>:<id>"
    void Log(const char* what, const CInstance* self);
    std::vector<std::string> TakeLog();

    CInstance* Find(int32_t id);
    std::vector<CInstance*> Instances();
    int32_t FrameCount() const { return m_frames; }

    std::vector<std::string> log;

    // --- the real game ------------------------------------------------------------
    // The game's data file as the generator writes it: built once per build
    // into GameFolder(), read once per test program.
    static const std::vector<uint8_t>& GameFile();
    // The folder of the built game file, with the files the generator puts
    // beside it (the dialogue texts); ends in '/'.
    static std::string GameFolder();
    // Loads the file from memory with the game's code table, prepares the
    // game and starts its first room; its game folder is GameFolder(). False
    // when the runner refuses the file: with `refusal` the load error is
    // handed back, without it it is a test failure. Use instead of Start().
    bool LoadGame(const std::vector<uint8_t>& file, std::string* refusal = nullptr);
    // A data file built for a test may run the harness's own code instead
    // of the game's: LoadGame then binds its code entries to the entries
    // made with Code and On, by position (entry i named CodeName(i)). Set
    // before LoadGame.
    void OwnCode() { m_ownCode = true; }
    static std::string CodeName(int32_t code);
    // A data file of a test's own run as the runner program (tools/kkrunner)
    // runs it, from `gameFilePath` (before LoadGame): without any code table,
    // its code entries running as bytecode on its own variables; its game
    // folder, where game code finds the files beside it, is that file's
    // folder, where the caller has written it; and the harness ends the game
    // as that program ends a pass (the session's end with its room and game
    // end events, then the runner's shutdown), so nothing the game made
    // outlives it.
    void RunAsRunnerProgram(const std::string& gameFilePath) { m_runnerProgramFile = gameFilePath; }
    // For a caller that makes runtime errors on purpose (a fuzz target): an
    // error in a frame, or a frame that ends the game, is kept in
    // RuntimeErrors() and fails nothing, and pixels read on the null device
    // are no failure either.
    void AcceptRuntimeErrors() {
        m_acceptErrors = true;
        m_pixelReadReported = true;
    }
    // What the load wrote on the runner's consoles.
    const std::string& LoadOutput() const { return m_loadOutput; }
    // Runtime errors reported during the frames (each is also a failure).
    const std::vector<std::string>& RuntimeErrors() const { return m_runtimeErrors; }

    // Instances and variables by name.
    std::vector<CInstance*> InstancesOf(const char* objectName);
    ScriptValue Get(CInstance* instance, const char* variable, int32_t index = -1);
    void Set(CInstance* instance, const char* variable, const ScriptValue& value, int32_t index = -1);
    ScriptValue GetGlobal(const char* variable, int32_t index = -1);
    void SetGlobal(const char* variable, const ScriptValue& value, int32_t index = -1);

    // --- the call log and stand-ins (LoadGame only) ------------------------------------
    // Calls of the named built-ins are logged in `calls`, in the order the
    // game made them (the call then goes on to the runner's own). Set
    // before LoadGame.
    std::vector<std::string> logCalls;
    void LogCalls(const std::vector<std::string>& names) { logCalls.insert(logCalls.end(), names.begin(), names.end()); }
    struct BuiltinCall {
        std::string name;
        std::vector<ScriptValue> args;
        // What the built-in answered (a surface's id for surface_create).
        ScriptValue result{};
        // The draw state the call was made in: the running event (-1
        // outside one), the instance that ran it (0 when none), the
        // surface drawn to (-1 the screen), the font, the text alignments
        // and the draw alpha; and that instance's own picture as it stood
        // then (what draw_self draws: the instance may move before the
        // frame ends, as a plate placed again for the GUI layer does).
        struct Context {
            int32_t eventType = -1, eventSubtype = -1, self = 0;
            int32_t target = -1, font = -1, halign = 0, valign = 0;
            double alpha = 1;
            struct Picture {
                int32_t sprite = -1;
                double frame = 0, x = 0, y = 0, xscale = 1, yscale = 1, angle = 0, alpha = 1;
            } own{};
        } context{};
        // "name(arg,arg)": numbers in %g form, strings quoted.
        std::string Text() const;
    };
    std::vector<BuiltinCall> calls;
    // A built-in that the runner does not register yet gets a stand-in: its
    // calls are logged and it answers with this function (0 without one).
    // A stand-in never replaces a registered built-in. Set before LoadGame.
    using Answer = std::function<ScriptValue(int argc, const ScriptValue* args)>;
    void StandIn(const char* name, Answer answer);
    // The same in place of a registered built-in (a service this machine
    // lacks, such as the store client's).
    void StandInOver(const char* name, Answer answer);
    // Stand-ins for the audio built-ins, as a small mixer model: a played
    // sound or stream plays until stopped, streams get ids from 300000, and
    // gains are kept per id. The harness has no output device, so these
    // replace the registered audio built-ins.
    void StandInAudio();
    // The last gain set for a sound or stream id (-1 when none).
    double Gain(double id) const;
    // The calls of `calls` whose text starts with the prefix, taken out of
    // it, as text.
    std::vector<std::string> TakeCalls(const char* prefix = "");
    // The sounds of the logged `audio_play_sound` calls, in order, taken
    // out of `calls` (the other calls stay).
    std::vector<double> TakeSounds();

    // A stage room's view follows the heroine in play. The harness holds
    // every view still instead (each frame's views lose their follow
    // target), as tests place the heroine and the view by hand; a test of
    // the view as the player sees it lets the views follow again.
    void FollowViews(bool follow) { m_followViews = follow; }

    // --- masks (LoadGame only) ------------------------------------------------------
    // Sprite `index` becomes a w x h box with its origin at (ox, oy) and a
    // box mask, for the instance collision queries. After LoadGame.
    void BoxSprite(int32_t index, int32_t w, int32_t h, int32_t ox, int32_t oy);

    // --- inert objects and the creation log (LoadGame only) -------------------------
    // Instances of the object (not of its children) run no events from now
    // on: they exist, collide and are read and set by name, but their own
    // code never runs, so a test can stand an object's instance in a room
    // with the variables it sets. Before LoadGame it covers the first
    // room's placed instances too.
    void Inert(const char* objectName);

    // One instance created or destroyed. `frame` is the frame that ran when
    // it happened (a room change belongs to the frame that asked for it; the
    // first room's instances, made by LoadGame, have frame -1, and a test's
    // own change between frames belongs to the frame before it);
    // x, y and depth are those at creation (before its create event) or at
    // destruction; `values` are the logged variables ("name=value") as they
    // stood at the end of that frame, or when it was destroyed.
    struct InstanceRecord {
        int32_t frame = 0;
        bool created = true;
        std::string object;
        int32_t id = 0;
        double x = 0, y = 0, depth = 0;
        std::vector<std::string> values;
        // "<frame> create|destroy <object> <id> <x> <y> <depth>[ name=value...]"
        std::string Text() const;
    };
    // Turns on the creation and destruction log, with the variables to
    // record beside each entry. Before or after LoadGame.
    void LogInstances(const std::vector<std::string>& variables = {});
    std::vector<InstanceRecord> instanceLog;
    // The log as lines, one entry a line (for baseline files).
    std::string InstanceLogText() const;

    // --- input, per frame ----------------------------------------------------------
    // Frames are numbered from 0 in the order they run (FrameCount() is the
    // number of the next one). A key is a virtual-key code as the window
    // reports it; it goes down before frame `from`'s input update and comes
    // up before frame to + 1's. Holds of one key may overlap.
    void HoldKey(int32_t key, int32_t from, int32_t to);
    // Down in the next frame only.
    void PressKey(int32_t key) { HoldKey(key, m_frames, m_frames); }
    // From its first hold on, pad slot 0..3 is a connected standard gamepad
    // standing in for the host's controller; it reads `state` in frames
    // from..to (buttons of overlapping holds add up, the later hold's
    // triggers and sticks win) and nothing held outside them.
    void HoldPad(int32_t slot, const HostXPadState& state, int32_t from, int32_t to);
    // The mouse moves to window position (x, y) before frame `from`'s input
    // update and stays there through frame `to` (after it, it stays where
    // the last move left it).
    void MouseAt(int32_t x, int32_t y, int32_t from, int32_t to);
    // Mouse button 1 (left), 2 (right) or 3 (middle) goes down at the
    // mouse's place before frame `from`'s input update and comes up before
    // frame to + 1's, as the window reports a click.
    void HoldMouse(int32_t button, int32_t from, int32_t to);

    // --- the picture (LoadGame only) ------------------------------------------------
    // Frames are drawn through the software device. Before LoadGame.
    void DrawPixels() { m_drawPixels = true; }
    // For a test that plays on past what the game only reads back to draw
    // again (a captured screen cut into pieces): pixels read on the null
    // device are no failure.
    void AcceptPixelReads() { m_pixelReadReported = true; }
    // What the null device was asked to draw (null with DrawPixels or
    // before LoadGame).
    const GfxNullRecord* NullDeviceRecord() const;
    struct Capture {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint8_t> rgba; // rows from the top, 4 bytes a pixel
    };
    // The last presented frame; empty before the first present.
    Capture CaptureFrame() const;

private:
    struct KeyHold {
        int32_t key, from, to;
    };
    struct PadHold {
        int32_t slot;
        HostXPadState state;
        int32_t from, to;
    };
    // Posts the frame's key changes and sets the pads' stand-ins.
    void InjectInput();
    void StartGraphicsAndInput();
    // The runner's order: input ends before the game's data is freed, the
    // graphics device after it.
    void EndInput();
    // Hands the pad slots back to the host (and frees the harness's own
    // pads when nothing else will).
    void ReleasePads(bool freeDevices);
    void EndGraphics();

    struct MouseHold {
        int32_t x, y, from, to;
    };
    std::vector<KeyHold> m_keyHolds;
    std::vector<PadHold> m_padHolds;
    std::vector<MouseHold> m_mouseHolds;
    std::vector<KeyHold> m_buttonHolds; // mouse buttons, as key holds
    bool m_buttonsDown[4] = {};
    int32_t m_mouseX = -1, m_mouseY = -1;
    uint8_t m_keysDown[256] = {};
    bool m_padsOwned = false;
    bool m_graphics = false;
    bool m_followViews = false;
    void HoldOrFollowViews() const;
    bool m_drawPixels = false;
    bool m_pixelReadReported = false;
    // A pixel read on the null device is a test failure (once).
    void CheckPixelReads();

    void CheckRuntimeErrors();
    void EndGame();

    friend struct GameHarnessInstanceLog;
    std::vector<std::string> m_inert;
    size_t m_inertApplied = 0;
    std::vector<std::string> m_loggedVariables;
    bool m_logInstances = false;
    int32_t m_runningFrame = 0;
    size_t m_firstOpenRecord = 0; // records still waiting for their frame's end
    void ApplyInert();
    void StartInstanceLog();
    void StopInstanceLog();
    void FinishFrameRecords();

    friend struct GameHarnessCallHooks;
    struct StandInEntry {
        std::string name;
        Answer answer;
        bool replacesRegistered = false;
    };
    std::vector<StandInEntry> m_standIns;
    std::vector<std::pair<double, double>> m_gains;
    std::vector<double> m_playing;
    double m_nextStream = 300000;
    void InstallCallHooks();
    void RemoveCallHooks();

    bool m_game = false;
    bool m_ownCode = false;
    void InstallOwnCode();
    std::string m_runnerProgramFile;
    bool m_acceptErrors = false;
    std::shared_ptr<void> m_boxSprites;
    std::string m_loadOutput;
    std::vector<std::string> m_runtimeErrors;

    std::vector<Action> m_actions;
    int32_t m_frames = 0;
    int64_t m_frameMicroseconds = 16667;
    int32_t m_nextPlacedId = 100001;
};
