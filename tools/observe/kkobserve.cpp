// kkobserve: the game program with a trace of its instances. It runs like
// tarnwick (same runner, same game code, the same command line) and writes
// one line per instance created or destroyed, frame by frame, then ends the
// game a fixed number of frames after a chosen room has started:
//
//   kkobserve -observe <log> -observe-room <room> -observe-frames <n>
//             [-observe-goto] [-observe-fast] <the program's own arguments>
//
// A line reads "<frame> create|destroy <object> <id> <x> <y> <depth>", as
// the game harness writes its creation log, frames counted from 0 in the
// order the loop runs them (what the room start places belongs to the frame
// that asked for the room). With -observe-goto the chosen room is entered
// straight after the first frame instead of by playing up to it, after the
// loading the boot screen does before the game leaves it (the game's texts,
// which the stages' hint panels and messages index). With
// -observe-fast the frames run back to back on a virtual clock: a frame's
// wait moves the clock on instead of sleeping, so the game still counts 60
// frames a second, and a played-back road takes the processor's time only
// instead of the player's (the frames are paced by that wait, not by the
// display's vertical blank, which a window would wait for).
//
//   -observe-road <log>   writes, after every frame, what the player sees
//                         of the heroine and the messages:
//       "<frame> <room> <x> <y> <view x> <view y> [<left> <top> <right> <bottom>]..."
//                         her feet and view 0's corner in room pixels, then
//                         the balloon of every open message in view pixels;
//                         "<frame> <room> -" while there is no heroine.
//   -observe-stops <n,n,...>  after each of these frames the program holds
//                         still, its last frame on the window, writes
//                         "stop <n>" into the road log and goes on at a
//                         SIGUSR1 (a window check reads the frame meanwhile).
//
// The exit code is the program's; 2 for a bad observer argument or a log
// that cannot be written.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/Code/Code_Access.h"
#include "engine/Code/Code_Game.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Graphics/Graphics_Support.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Function/Function_Game.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Runner/Frame.h"
#include "engine/Room/Room_Class.h"
#include "engine/Runner/Timing.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/ScriptObjects/CInstance.h"
#include "app/WinMain.h"
#include "game/system/code_table.h"
#include "game/system/scripts.h"

namespace {

struct Trace {
    FILE* log = nullptr;
    int32_t room = -1;
    int32_t frames = 0;
    bool go = false;
    bool fast = false;
    int32_t frame = 0;      // the frame running now
    int32_t roomStart = -1; // the frame whose end started the room
};
Trace g_trace;

// The road log and the frames it holds still after.
struct Road {
    FILE* log = nullptr;
    std::set<int32_t> stops;
};
Road g_road;
volatile std::sig_atomic_t g_goOn = 0;

void GoOn(int) {
    g_goOn = 1;
}

std::string Number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

void Record(CInstance* instance, const char* what) {
    const CObjectDef* def = Object_Find(instance->objectIndex);
    const std::string name = def != nullptr ? def->Name() : "object " + std::to_string(instance->objectIndex);
    std::fprintf(g_trace.log, "%d %s %s %d %s %s %s\n", g_trace.frame, what, name.c_str(), instance->id,
                 Number(instance->x).c_str(), Number(instance->y).c_str(), Number(instance->depth).c_str());
}

void Created(CInstance* instance) {
    Record(instance, "create");
}

void Destroyed(CInstance* instance) {
    Record(instance, "destroy");
}

// What the boot screen loads before the game leaves it, run by its boot
// object (the go-to skips the screen).
void BootLoading() {
    const int32_t boot = Object_FindByName("on_game");
    CRoomData* room = Run_Room();
    if (boot < 0 || room == nullptr) return;
    for (CInstance* at = room->instances.first; at != nullptr; at = at->depthNext)
        if (at->objectIndex == boot && (at->instanceFlags & INSTANCE_DESTROYED) == 0) {
            vsl::CallScript(vsl_Script_load_text, at, at);
            return;
        }
}

double Variable(CInstance* instance, const char* name) {
    ScriptValue out;
    const int32_t id = VarName_IdOfName(name, 3);
    if (id < 0 || !Instance_GetVariable(instance, id, ARRAY_INDEX_NONE, &out)) return 0;
    return out.Kind() == VALUE_REAL ? out.real : 0;
}

std::vector<CInstance*> Live(const char* object) {
    std::vector<CInstance*> out;
    const int32_t index = Object_FindByName(object);
    CRoomData* room = Run_Room();
    if (index < 0 || room == nullptr) return out;
    for (CInstance* at = room->instances.first; at != nullptr; at = at->depthNext)
        if (at->objectIndex == index && (at->instanceFlags & INSTANCE_DESTROYED) == 0) out.push_back(at);
    return out;
}

// The heroine, view 0 and the balloons of the open messages (those whose
// text is shown), as the message window places them on its Draw.
void RoadLine(int32_t room) {
    const std::vector<CInstance*> heroine = Live("player");
    CRoomData* data = Run_Room();
    const CCamera* camera = data != nullptr ? CameraManager::GetCamera(data->views[0].camera) : nullptr;
    if (heroine.empty() || camera == nullptr) {
        std::fprintf(g_road.log, "%d %d -\n", g_trace.frame, room);
        return;
    }
    std::string line = std::to_string(g_trace.frame) + " " + std::to_string(room) + " " +
                       Number(heroine[0]->x) + " " + Number(heroine[0]->y) + " " + Number(camera->viewX) + " " +
                       Number(camera->viewY);
    for (CInstance* box : Live("textbox")) {
        if (Variable(box, "texton") == 0 || Variable(box, "format_temp") == 5) continue;
        const double at = Variable(box, "xpos") + Variable(box, "window_xshift");
        const double half = Variable(box, "windowxsize") / 2, y = Variable(box, "ypos");
        line += " " + Number(at - half) + " " + Number(y - Variable(box, "windowysize")) + " " + Number(at + half) +
                " " + Number(y);
    }
    std::fprintf(g_road.log, "%s\n", line.c_str());
}

void HoldStill() {
    std::fprintf(g_road.log, "stop %d\n", g_trace.frame);
    std::fflush(g_road.log);
    while (g_goOn == 0)
        usleep(10000);
    g_goOn = 0;
}

void FrameEnd() {
    if (g_trace.fast) Display_SetTimingMethod(true);
    std::fflush(g_trace.log);
    const int32_t room = BuiltinVar_Rooms()->CurrentRoomIndex();
    if (g_trace.frame == 0 && g_trace.go && room != g_trace.room) {
        BootLoading();
        Room_Goto(g_trace.room);
    }
    if (g_road.log != nullptr) {
        RoadLine(room);
        if (g_road.stops.count(g_trace.frame) != 0) HoldStill();
    }
    if (g_trace.roomStart < 0 && room == g_trace.room) g_trace.roomStart = g_trace.frame;
    if (g_trace.roomStart >= 0 && g_trace.frame - g_trace.roomStart >= g_trace.frames) g_Runner.running = false;
    ++g_trace.frame;
}

bool Whole(const char* text, int32_t& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 0 || v > 1000000) return false;
    out = static_cast<int32_t>(v);
    return true;
}

bool Frames(const char* text, std::set<int32_t>& out) {
    std::string all = text;
    size_t at = 0;
    while (at <= all.size()) {
        const size_t comma = std::min(all.find(',', at), all.size());
        int32_t frame = 0;
        if (!Whole(all.substr(at, comma - at).c_str(), frame)) return false;
        out.insert(frame);
        at = comma + 1;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest = {argv[0]};
    const char* logPath = nullptr;
    const char* roadPath = nullptr;
    bool fast = false;
    for (int i = 1; i < argc; ++i) {
        const bool valued = i + 1 < argc;
        if (std::strcmp(argv[i], "-observe") == 0 && valued) {
            logPath = argv[++i];
        } else if (std::strcmp(argv[i], "-observe-room") == 0 && valued) {
            if (!Whole(argv[++i], g_trace.room)) return 2;
        } else if (std::strcmp(argv[i], "-observe-frames") == 0 && valued) {
            if (!Whole(argv[++i], g_trace.frames)) return 2;
        } else if (std::strcmp(argv[i], "-observe-road") == 0 && valued) {
            roadPath = argv[++i];
        } else if (std::strcmp(argv[i], "-observe-stops") == 0 && valued) {
            if (!Frames(argv[++i], g_road.stops)) return 2;
        } else if (std::strcmp(argv[i], "-observe-goto") == 0) {
            g_trace.go = true;
        } else if (std::strcmp(argv[i], "-observe-fast") == 0) {
            fast = true;
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (logPath == nullptr || g_trace.room < 0) {
        std::fprintf(stderr, "usage: kkobserve -observe <log> -observe-room <room> -observe-frames <n> "
                             "[-observe-goto] [-observe-fast] [-observe-road <log>] [-observe-stops <n,...>] "
                             "<program arguments>\n");
        return 2;
    }
    g_trace.log = std::fopen(logPath, "w");
    if (g_trace.log == nullptr) {
        std::fprintf(stderr, "kkobserve: cannot write \"%s\"\n", logPath);
        return 2;
    }
    if (roadPath != nullptr) {
        g_road.log = std::fopen(roadPath, "w");
        if (g_road.log == nullptr) {
            std::fprintf(stderr, "kkobserve: cannot write \"%s\"\n", roadPath);
            return 2;
        }
        std::signal(SIGUSR1, GoOn);
    }
    Instance_Observer().created = Created;
    Instance_Observer().destroyed = Destroyed;
    Runner_FrameObserver().frameEnd = FrameEnd;
    game::InstallCodeTables();
    if (fast) Timing_SetVirtualClock(true, 0);
    g_trace.fast = fast;
    rest.push_back(nullptr);
    const int code = Runner_Main(static_cast<int>(rest.size()) - 1, rest.data());
    std::fclose(g_trace.log);
    if (g_road.log != nullptr) std::fclose(g_road.log);
    return code;
}
