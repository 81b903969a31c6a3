// The order of the game step as the program runs it: a small game whose
// objects have an event of every phase of the step (and of the draw), each
// of which writes its name, played by the runner program with a joystick
// plugged in and the mouse's left button held from a recording. A room
// change asked for in one phase ends the step after that phase's apply of
// the deferred changes, which the persistent instances show: their events
// of the later phases would still run while the change waits.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/IO/IO_Record.h"
#include "support/RunnerProgram.h"

namespace {

using runnerprogram::Arg;
using runnerprogram::ScriptText;
using Log = std::vector<std::string>;

// A loopback port nothing listens on now, for the game's own datagrams.
int FreeUdpPort() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    int port = -1;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size) == 0)
        port = ntohs(at.sin_port);
    if (fd >= 0) close(fd);
    return port;
}

// A playback recording: the left button goes down in the second frame and
// stays down (the last record's held buttons last after the file's end).
std::vector<uint8_t> LeftButtonHeld() {
    std::FILE* f = std::tmpfile();
    for (int frame = 0; frame < 3; ++frame) {
        InputRecordFrame r;
        r.mouseDown[0] = r.mouseButton[0] = frame >= 1 ? 1 : 0;
        r.mousePressed[0] = frame == 1 ? 1 : 0;
        IO_WriteRecordFrame(f, r);
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(f)));
    std::rewind(f);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
    return bytes;
}

// The game, built one handler at a time.
class StepGame {
public:
    StepGame() {
        d.header.windowWidth = d.header.windowHeight = 64;
        d.header.roomOrder = {0, 1};
        runnerprogram::BoxSprite(d, false); // for the pair that collides and the hover box
    }
    int32_t Object(const char* name, bool persistent = false, int32_t sprite = -1) {
        kkfixture::Object o;
        o.name = name;
        o.persistent = persistent;
        o.sprite = sprite;
        d.objects.push_back(o);
        return static_cast<int32_t>(d.objects.size()) - 1;
    }
    // The handler writes "@<name>" on a line of its own (with the probe's
    // time line position after it when asked), then runs `more`.
    void On(int32_t object, int32_t type, int32_t subtype, const char* name, const ScriptText& more = {},
            bool position = false) {
        const int32_t code = Code(name, more, position);
        d.objects[static_cast<size_t>(object)].events.push_back({type, subtype, code});
    }
    int32_t Code(const char* name, const ScriptText& more, bool position) {
        ScriptText s;
        if (position)
            s.Call("$PRINT", {(std::string("@") + name + " ").c_str()})
                .Print("variable_instance_get", {100001, "timeline_position"});
        else
            s.Call("$PRINT", {(std::string("@") + name + "\n").c_str()});
        s.Raw(more.Text(), more.Functions(), more.Globals());
        scripts.push_back(s);
        d.code.push_back("vsl_Step_" + std::to_string(d.code.size()) + "_" + name);
        return static_cast<int32_t>(d.code.size()) - 1;
    }
    kkfixture::Description Build() {
        std::vector<const ScriptText*> all;
        for (const ScriptText& s : scripts)
            all.push_back(&s);
        runnerprogram::UseScripts(d, all);
        return d;
    }
    kkfixture::Description d;
    std::vector<ScriptText> scripts;
};

// The network event comes from a datagram the game sends itself on
// loopback: one from its Create event and one from every End Step, each
// read in the next step's network phase.
ScriptText& SendDatagram(ScriptText& s, int port) {
    return s.Call("network_send_udp_raw", {Arg::Global("sock"), "127.0.0.1", port, Arg::Global("buf"), 1});
}

// The lines the handlers wrote, without their "@".
Log Written(const std::string& output) {
    Log lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] == '@') lines.push_back(line.substr(1));
    return lines;
}

// Every phase of the step has a handler: on the first two frames each
// writes its name in the order the step runs it, and on the third the
// keyboard event asks for the next room, which ends the step after the
// keyboard phase's apply and check: its key press and release events are
// held back for the change, the persistent instances' path end and boundary
// of the later phases do not run, and the drag that the mouse phase would
// have recognised waits for the next room.
TEST(StepOrder, EveryPhaseOfTheStepRunsInItsOrderAndARoomChangeEndsTheStepAfterItsPhase) {
    if (runnerprogram::TestProgramPath("kk_joystick_runner").empty())
        GTEST_SKIP() << "the joystick runner is not built beside the tests";
    const int port = FreeUdpPort();
    ASSERT_GT(port, 0);
    StepGame g;
    const int32_t probe = g.Object("oProbe");
    const int32_t walker = g.Object("oWalker", true);
    const int32_t outsider = g.Object("oOutsider", true);
    const int32_t box = g.Object("oBox", false, 0);
    const int32_t hover = g.Object("oHover", true, 0);
    const int32_t ender = g.Object("oEnder");

    // The probe runs a time line whose one moment lies far beyond the run:
    // each time line phase moves its position on by one, which the network
    // and alarm handlers on either side of that phase write.
    ScriptText create;
    create.Raw("push.d 0\nconv.d.v\npop.v.v global.n\n", {}, {"n"})
        .Call("alarm_set", {0, 1})
        .Store("tl", "timeline_add", {})
        .Call("timeline_moment_add_script", {Arg::Global("tl"), 1000, 0})
        .Call("variable_instance_set", {100001, "timeline_index", Arg::Global("tl")})
        .Call("variable_instance_set", {100001, "timeline_running", 1})
        .Call("gesture_drag_time", {0})
        .Store("sock", "network_create_socket_ext", {1, port})
        .Store("buf", "buffer_create", {1, 1, 1})
        .Call("buffer_write", {Arg::Global("buf"), 1, 7});
    SendDatagram(create, port);
    g.On(probe, 0, 0, "create", create);
    g.On(probe, 7, 7, "animationend");
    g.On(probe, 3, 1, "begin");
    g.On(probe, 7, 68, "network", {}, true);
    ScriptText alarm;
    alarm.Call("alarm_set", {0, 1});
    g.On(probe, 2, 0, "alarm", alarm, true);
    ScriptText keyboard;
    keyboard.Raw("push.v global.n\npush.d 2\nconv.d.v\nset.v.v eq\nbf stay\n", {}, {"n"})
        .Call("room_goto", {1})
        .Raw("stay:\n");
    g.On(probe, 5, 0, "keyboard", keyboard);
    g.On(probe, 9, 0, "keypress");
    g.On(probe, 10, 0, "keyrelease");
    g.On(probe, 6, 21, "joystick");
    g.On(probe, 6, 12, "press");
    g.On(probe, 6, 53, "leftpress");
    g.On(probe, 6, 50, "leftbutton");
    g.On(probe, 3, 0, "step");
    g.On(probe, 7, 75, "async");
    ScriptText endStep;
    SendDatagram(endStep, port)
        .Raw("push.v global.n\npush.d 1\nconv.d.v\nadd.v.v\npop.v.v global.n\n", {}, {"n"});
    g.On(probe, 3, 2, "endstep", endStep);
    const std::pair<int32_t, const char*> draws[] = {{76, "predraw"}, {72, "drawbegin"}, {0, "draw"},
                                                     {73, "drawend"}, {77, "postdraw"},  {74, "guibegin"},
                                                     {64, "gui"},     {75, "guiend"}};
    for (const auto& [subtype, name] : draws)
        g.On(probe, 8, subtype, name);
    g.On(probe, 7, 5, "roomend");

    // A short path walked again from its start every step: it ends in
    // every motion phase.
    ScriptText walk;
    walk.Store("path", "path_add", {})
        .Call("path_add_point", {Arg::Global("path"), 20, 40, 100})
        .Call("path_add_point", {Arg::Global("path"), 24, 40, 100})
        .Call("path_start", {Arg::Global("path"), 10, 1, 1});
    g.On(walker, 0, 0, "walkercreate", walk);
    g.On(walker, 7, 8, "pathend");
    g.On(outsider, 7, 0, "outside");
    g.On(outsider, 7, 1, "boundary");
    g.On(outsider, 7, 40, "outsideview");
    g.On(box, 4, box, "collision");
    // The hover box is persistent and stands under the mouse. Its drag
    // starts in the mouse phase of the step after the press, the third,
    // where the keyboard event asks for the room change: the change ends
    // that step after the keyboard phase, so the drag is recognised in the
    // next room's first step and reaches the box there. A mouse phase run
    // while the change waited would recognise it then and hold its event
    // back.
    g.On(hover, 6, 3, "nobutton");
    g.On(hover, 13, 66, "dragstart");
    g.On(hover, 6, 50, "hoverbutton");
    ScriptText end;
    end.Call("game_end", {});
    g.On(ender, 3, 2, "ender", end);

    kkfixture::Room order;
    order.name = "rOrder";
    order.width = order.height = 64;
    order.flags = 1; // views on: view 0 shows the whole room
    order.instances = {{10, 10, probe, 100001}, {20, 40, walker, 100002}, {-40, -40, outsider, 100003},
                       {30, 20, box, 100004},   {32, 22, box, 100005},    {0, 0, hover, 100006}};
    kkfixture::Room next;
    next.name = "rNext";
    next.width = next.height = 64;
    next.instances = {{10, 10, ender, 100007}};
    g.d.rooms = {order, next};

    // Head-less: the joystick layer holds a button back from a program
    // whose window does not have the focus, and a window nobody sees never
    // has it.
    const runnerprogram::Outcome run =
        runnerprogram::Run(g.Build(), "steporder", {{"held.rec", LeftButtonHeld()}}, "",
                           {"-headless", "-playback", "held.rec"}, {"kk_joystick_runner", "", {}});
    EXPECT_EQ(run.code, 0) << run.err << run.out;

    // The phases of a step that runs to its end, up to the mouse events,
    // with the time line at `at` when the step starts.
    const auto upToMouse = [](int at) {
        const std::string network = "network " + std::to_string(at),
                          alarm = "alarm " + std::to_string(at + 1);
        return Log{"animationend", "begin", network, alarm, "keyboard", "keypress", "keyrelease", "joystick"};
    };
    const Log afterAsync = {"collision", "collision", "endstep",  "predraw", "drawbegin", "draw",
                            "drawend",   "postdraw",  "guibegin", "gui",     "guiend"};
    Log expected = {"create", "walkercreate"};
    const auto add = [&](const Log& part) { expected.insert(expected.end(), part.begin(), part.end()); };
    // The first step: no button is down, the outsider is first seen outside
    // the room, and the asynchronous event the audio start queued comes in.
    add(upToMouse(0));
    add({"nobutton", "step", "pathend", "outside", "boundary", "outsideview", "async"});
    add(afterAsync);
    // The second: the button goes down.
    add(upToMouse(1));
    add({"press", "leftpress", "leftbutton", "hoverbutton", "step", "pathend", "boundary", "outsideview"});
    add(afterAsync);
    // The third: the room change asked for in the keyboard event. The probe
    // gets Room End at the frame's end.
    add({"animationend", "begin", "network 2", "alarm 3", "keyboard", "roomend"});
    // The next room's first step: the persistent instances go on (the drag
    // sent before the buttons), and its own instance ends the game.
    add({"dragstart", "hoverbutton", "pathend", "boundary", "ender"});
    EXPECT_EQ(Written(run.log), expected) << run.log;
}

} // namespace
