// Profiler state: the node tree, the marker stack, frame accounting, the
// per-frame records and the dump file.
//
// What must stay true: every interval is measured on the overhead-corrected
// clock (now - overhead), so the time spent in Push is not charged to the
// markers around it; Push and Pop do nothing while the profiler is not
// active, so pausing in the middle of a frame stops recording at once.
#include "engine/Debug/Profiler.h"

#include "engine/Base/Console.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace Profiler {

// Builds a tree of timed call paths from nested Push and Pop calls, totals it per frame, and hands
// it out as a text dump or as a binary reply. BeginFrame is the one place that turns recording on,
// while pausing or disabling turns it off at once, so a frame is recorded from its start or not at
// all. EndFrame counts the frame and leaves this flag set, so markers pushed between frames still
// land in the tree. Nodes refer to each other by index into one vector, and index 0 is the root.
bool g_Active = false;

namespace {

// An open interval on the stack. It holds the node's index, since a later Push may grow the node
// vector and move its elements. The start time is on the corrected clock.
struct Marker {
    int kind;
    int id;
    int node;
    int64_t start;
};

struct State {
    // Set by Start and cleared by Shutdown. SetEnabled refuses to switch on without it, which
    // guarantees that the root node exists before anything can be pushed.
    bool initialised = false;
    bool enabled = false;
    bool paused = false;
    bool inFrame = false;
    bool recording = false;
    bool dumpMode = false;

    // Microseconds spent inside Push since the current frame began. BeginFrame moves it to
    // lastOverhead and starts again from zero.
    int64_t overhead = 0;
    int64_t lastOverhead = 0;

    std::vector<Node> nodes;
    std::vector<Marker> markers;
    int current = 0;

    int64_t frames = 0;
    // Raw time of the last recorded BeginFrame. Zero means there is no previous start to measure
    // from, as after Start or a frame skipped while paused.
    int64_t frameStart = 0;
    int64_t totalFrameTime = 0;
    int64_t totalBetweenFrames = 0;
    int64_t stepStart = 0;
    int64_t totalStepTime = 0;
    int64_t lastStepTime = 0;

    // Packed words, one variable-length record per counted frame. They pile up until SendFrameData
    // drains them.
    std::vector<uint32_t> records;

    std::string dumpFile;
    int interval = 0;
    int64_t lastDump = 0;
};

// Start and Shutdown reset this state but not the three globals below, so name sources and paths
// survive a restart.
State g_state;
NameSources g_names;
std::string g_gameFile;
std::string g_saveFolder;

// Indexed by the runner marker id, so the order must follow that enum. An entry left out at the
// end would be a null pointer, which EntryName would then append to a string.
constexpr const char* kRunnerMarkerNames[RunnerMarkerCount] = {"HandleCollision",
                                                               "Collision_Instance",
                                                               "Compute_BoundingBox",
                                                               "PreciseCollision",
                                                               "HandleStep",
                                                               "HandleInstanceMovement",
                                                               "PhysicsWorldUpdate",
                                                               "UpdateActiveLists",
                                                               "HandleAlarm",
                                                               "HandleMouse",
                                                               "HandleOther",
                                                               "ParticleSystem_UpdateAll",
                                                               "DrawRoom",
                                                               "DrawTheRoom",
                                                               "GraphicsFlush",
                                                               "SpriteDraw",
                                                               "SpriteDrawSimple",
                                                               "SoundTick",
                                                               "ProcessMessages",
                                                               "Mainloop_Process",
                                                               "RoomSpeedSync",
                                                               "DoAStep",
                                                               "RoundTrip",
                                                               "ProfileCode",
                                                               "TickDebugger",
                                                               "Start_Frame",
                                                               "End_Frame"};

// Indexed by os_type; this runner reports itself as the first entry.
constexpr const char* kPlatformNames[] = {"Win32",   "MacOSX", "PSP",          "iOS",        "Android",
                                          "Symbian", "Linux",  "WindowsPhone", "Tizen",      "Windows8Native",
                                          "WiiU",    "3DS",    "PSVita",       "BB10",       "PS4",
                                          "XboxOne", "PS3",    "Xbox360",      "Windows UWP"};
constexpr int kOsType = 0;

// Microseconds from a monotonic clock, so a change of the system time cannot make an interval
// negative.
int64_t Now() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Kind goes in the top 4 bits and id in the low 28, so kind 1 with id 5 gives 0x10000005. Kinds
// above 15 or ids of 2^28 and more would lose bits and share a key with another entry.
uint32_t MakeKey(int kind, int id) {
    return (static_cast<uint32_t>(kind) << 28) | (static_cast<uint32_t>(id) & 0x0FFFFFFFu);
}

// Leaves only the root, with key 0 and no links. The marker stack must go with it, because open
// markers hold indices into the old tree. A Pop that arrives afterwards finds the stack empty and
// does nothing.
void ResetTree() {
    g_state.nodes.clear();
    g_state.nodes.reserve(128);
    g_state.nodes.push_back(Node{0, 0, 0, -1, -1, 0});
    g_state.markers.clear();
    g_state.markers.reserve(10);
    g_state.current = 0;
}

// Walks the parent's sibling list for the key and appends a node at the tail if there is none, so
// children stay in the order they were first seen. The same key under another parent gets its own
// node, which is what keeps call paths apart.
int FindOrAddChild(int parent, uint32_t key) {
    int last = -1;
    for (int child = g_state.nodes[parent].firstChild; child >= 0; child = g_state.nodes[child].nextSibling) {
        if (g_state.nodes[child].key == key) return child;
        last = child;
    }
    int index = static_cast<int>(g_state.nodes.size());
    // This may reallocate the vector, so parent and last are used as indices and no Node reference
    // is held across it.
    g_state.nodes.push_back(Node{key, 0, 0, -1, -1, 0});
    if (last < 0)
        g_state.nodes[parent].firstChild = index;
    else
        g_state.nodes[last].nextSibling = index;
    return index;
}

bool HasFolderPart(const std::string& name) {
    return name.find_first_of("/\\") != std::string::npos;
}

// Writes three words for the frame, then three for each node including the root, but only when the
// tree holds more than the root. Frame times are cleared here so the next record starts from zero.
void AppendRecords(int64_t frameDuration) {
    auto& r = g_state.records;
    auto count = static_cast<uint32_t>(g_state.nodes.size());
    r.push_back(static_cast<uint32_t>(frameDuration));
    r.push_back(static_cast<uint32_t>(g_state.lastStepTime));
    r.push_back(count);
    if (count <= 1) return;
    for (Node& node : g_state.nodes) {
        uint32_t kind = node.key >> 28, id = node.key & 0x0FFFFFFFu;
        // Decimal packing: kind 2 with id 37 becomes 200037. SendFrameData uses the same form.
        r.push_back(kind * 100000u + id);
        r.push_back(node.frameTime);
        node.frameTime = 0;
        // Next sibling in the high half, first child in the low half. A missing link of -1 becomes
        // 0xFFFF, so sibling 2 with no child gives 0x0002FFFF.
        r.push_back((static_cast<uint32_t>(node.nextSibling) << 16) |
                    (static_cast<uint32_t>(node.firstChild) & 0xFFFFu));
    }
}

// One dump line: formatted into a 1,024-byte buffer, cut at 1,022 characters.
void AddLine(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AddLine(std::string& out, const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, 1023, format, args);
    va_end(args);
    out += line;
    out += '\n';
}

// Runner markers appear in brackets. An id outside the table, a kind with no name source, or a
// source that returns null all give "<?>".
std::string EntryName(uint32_t key) {
    int kind = static_cast<int>(key >> 28), id = static_cast<int>(key & 0x0FFFFFFFu);
    const char* name = nullptr;
    if (kind == kRunner) {
        if (id < RunnerMarkerCount) return std::string("[") + kRunnerMarkerNames[id] + "]";
    } else if (kind == kCodeEntry && g_names.codeEntryName) {
        name = g_names.codeEntryName(id);
    } else if (kind == kBuiltin && g_names.builtinName) {
        name = g_names.builtinName(id);
    }
    return name ? name : "<?>";
}

struct Merged {
    uint32_t key;
    int64_t calls;
    int64_t total;
};

// Folds the nodes that share a key, whatever their parents, into one row and sorts by total time,
// longest first. The root is skipped because it is never timed. Totals include time spent in
// children, so a 10 ms call that contains a 4 ms call of the same key shows 14 ms.
std::vector<Merged> MergeByKey() {
    std::vector<Merged> merged;
    for (size_t i = 1; i < g_state.nodes.size(); ++i) {
        const Node& node = g_state.nodes[i];
        auto it =
            std::find_if(merged.begin(), merged.end(), [&](const Merged& m) { return m.key == node.key; });
        if (it == merged.end())
            merged.push_back(Merged{node.key, node.calls, node.totalTime});
        else
            it->calls += node.calls, it->total += node.totalTime;
    }
    std::stable_sort(merged.begin(), merged.end(),
                     [](const Merged& a, const Merged& b) { return a.total > b.total; });
    return merged;
}

std::string BuildDump() {
    std::string out;
    int osType = kOsType;
    // The bound must match the number of entries in kPlatformNames.
    const char* platform = osType >= 0 && osType < 19 ? kPlatformNames[osType] : "?";
    // The newline here adds to the one AddLine appends, leaving a blank line under the title.
    AddLine(out, "%s (%s)\n", g_gameFile.c_str(), platform);
    // With no frames counted the averages are not numbers, and say so.
    double frames = static_cast<double>(g_state.frames);
    double frameMs = static_cast<double>(g_state.totalFrameTime) * 0.001;
    double stepMs = static_cast<double>(g_state.totalStepTime) * 0.001;
    AddLine(out, "%-30s %d", "Frame Count:", static_cast<int>(g_state.frames));
    AddLine(out, "%-30s %d", "Frame total ms:", static_cast<int>(g_state.totalFrameTime / 1000));
    AddLine(out, "%-30s %.2f", "Average frame time(ms):", frameMs / frames);
    AddLine(out, "%-30s %.2f", "Average step time(ms):", stepMs / frames);
    AddLine(out, "%s", "");
    AddLine(out, "%-50s %-12s %-12s %s", "CALL", "MS/FRAME", "MS/CALL", "CALLS/FRAME");
    for (const Merged& m : MergeByKey()) {
        // Times are in microseconds, hence the 0.001 factors. A total of 50000 over 200 calls and
        // 100 frames prints 0.500 ms per frame, 0.250 ms per call and 2.000 calls per frame.
        double total = static_cast<double>(m.total), calls = static_cast<double>(m.calls);
        AddLine(out, "%-50s %-12.3f %-12.3f %.3f", EntryName(m.key).c_str(), total / frames * 0.001,
                total / calls * 0.001, calls / frames);
    }
    return out;
}

// Written beside the target and renamed over it, as every file the runner
// writes is: a crash or a full disk in the middle of a dump leaves the last
// whole dump, never half of one.
void WriteDump() {
    const std::string& name = g_state.dumpFile;
    g_DebugConsole->Output("Dumping profile data to %s\n", name.c_str());
    std::string text = BuildDump();
    std::string temporary = name + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file) {
        g_DebugConsole->Output("...FAILED to open file\n");
        return;
    }
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Buffered data may only fail to reach the disk at close, so that result counts too. fclose
    // stands first so that it runs even when the write already failed.
    written = (std::fclose(file) == 0) && written;
    if (!written || std::rename(temporary.c_str(), name.c_str()) != 0) {
        std::remove(temporary.c_str());
        g_DebugConsole->Output("...FAILED to open file\n");
    }
}

} // namespace

const char* RunnerMarkerName(int id) {
    return id >= 0 && id < RunnerMarkerCount ? kRunnerMarkerNames[id] : nullptr;
}

void SetNameSources(const NameSources& sources) {
    g_names = sources;
}
void SetGameFilePath(const char* path) {
    g_gameFile = path ? path : "";
}
void SetSaveFolder(const char* folder) {
    g_saveFolder = folder ? folder : "";
}

// Resets everything and picks the mode. With a dump file the profiler enables itself; without one
// it waits for SetEnabled. Either way nothing is recorded until the next BeginFrame.
void Start(const char* dumpFile, int intervalSeconds) {
    State& s = g_state;
    s.initialised = true;
    s.enabled = false;
    s.paused = false;
    s.inFrame = false;
    // Null and an empty name both mean no dump. Per-frame records are kept only outside dump mode,
    // and only when Console_Version2Runtime is false.
    s.dumpMode = dumpFile && *dumpFile;
    s.recording = !s.dumpMode && !Console_Version2Runtime();
    s.lastDump = 0;
    s.interval = intervalSeconds;
    s.frames = 0;
    s.frameStart = s.totalFrameTime = s.totalBetweenFrames = 0;
    s.stepStart = s.totalStepTime = s.lastStepTime = 0;
    s.overhead = s.lastOverhead = 0;
    ResetTree();
    g_Active = false;
    s.records.clear();
    if (s.recording) s.records.reserve(32768);
    s.dumpFile.clear();
    if (s.dumpMode) {
        s.enabled = true;
        s.dumpFile = dumpFile;
        // A bare name is joined to the save folder with no separator added, so the folder must end
        // in one, and SetSaveFolder must have been called before Start.
        if (!HasFolderPart(s.dumpFile)) s.dumpFile = g_saveFolder + s.dumpFile;
    }
}

void Shutdown() {
    g_Active = false;
    g_state = State{};
}

void BeginFrame() {
    State& s = g_state;
    if (!s.enabled || s.paused) {
        g_Active = false;
        // Forgets the previous start so that the time spent paused or disabled is not added to
        // totalBetweenFrames.
        s.frameStart = 0;
        return;
    }
    g_Active = true;
    s.inFrame = true;
    s.lastOverhead = s.overhead;
    s.overhead = 0;
    // Markers left open by the last frame are dropped unrecorded. Their start times belong to the
    // old overhead count, which has just been zeroed.
    s.markers.clear();
    s.current = 0;
    int64_t now = Now();
    // Measured from start to start, so this total covers the frames themselves as well as the gaps
    // between them.
    if (s.frameStart != 0) s.totalBetweenFrames += now - s.frameStart;
    s.frameStart = now;
}

void EndFrame() {
    State& s = g_state;
    // Cleared before the active check, so a frame cut short by a pause still ends and
    // SendFrameData can answer. Such a frame is not counted.
    s.inFrame = false;
    if (!g_Active) return;
    int64_t now = Now();
    // With a start of 1000, an end of 17600 and 600 spent in Push, the frame lasts 16000
    // microseconds.
    int64_t duration = now - s.overhead - s.frameStart;
    s.frames += 1;
    s.totalFrameTime += duration;
    if (s.recording) AppendRecords(duration);
    if (s.dumpMode && s.interval > 0) {
        // The first counted frame only arms the timer, so with an interval of 5 the first dump
        // comes more than 5,000,000 microseconds later. Dumping does not clear the totals.
        if (s.lastDump == 0) s.lastDump = now;
        if (now - s.lastDump > static_cast<int64_t>(s.interval) * 1000000) {
            WriteDump();
            s.lastDump = now;
        }
    }
}

void BeginStep() {
    if (!g_Active) return;
    g_state.stepStart = Now() - g_state.overhead;
    g_state.lastStepTime = 0;
    Push(kRunner, DoAStep);
}

void EndStep() {
    if (!g_Active) return;
    // Closes the innermost marker, so each Push made during the step must have had its Pop by now,
    // or the wrong node is charged.
    Pop();
    g_state.lastStepTime = Now() - g_state.overhead - g_state.stepStart;
    g_state.totalStepTime += g_state.lastStepTime;
}

// Finds or adds the node under the current one and makes it current. With t0 5000, t1 5003 and an
// overhead of 40, the overhead becomes 43 and the start 4960, which is also t0 minus the old
// overhead: the corrected clock stands still during the call.
void Push(int kind, int id) {
    if (!g_Active) return;
    State& s = g_state;
    int64_t t0 = Now();
    int node = FindOrAddChild(s.current, MakeKey(kind, id));
    s.current = node;
    // The start is filled in below, once the cost of growing the stack has been measured too.
    s.markers.push_back(Marker{kind, id, node, 0});
    int64_t t1 = Now();
    s.overhead += t1 - t0;
    s.markers.back().start = t1 - s.overhead;
}

void Pop() {
    State& s = g_state;
    if (!g_Active || s.markers.empty()) return;
    Marker marker = s.markers.back();
    s.markers.pop_back();
    Node& node = s.nodes[marker.node];
    // Overhead has grown by the cost of nested pushes since the start, so they drop out. A start
    // of 4960, a clock of 5123 and an overhead of 53 give 110.
    int64_t elapsed = Now() - s.overhead - marker.start;
    node.calls += 1;
    node.totalTime += elapsed;
    node.frameTime += static_cast<uint32_t>(elapsed);
    // Returns to the enclosing marker's node, or to the root when the stack is empty.
    s.current = s.markers.empty() ? 0 : s.markers.back().node;
}

// A profiler that was never started (the game has its debugger off) stays
// off whatever the debugger asks.
void SetEnabled(bool on) {
    g_state.enabled = on && g_state.initialised;
    if (!on) g_Active = false;
}

// Resuming does not restart recording by itself; the next BeginFrame does.
void SetDebugPaused(bool paused) {
    g_state.paused = paused;
    if (paused) g_Active = false;
}

bool IsDebugPaused() {
    return g_state.paused;
}

namespace {

// Low byte first on any host: 0x01020304 goes out as 04 03 02 01.
void PutWord(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutFloat(std::vector<uint8_t>& out, float f) {
    uint32_t v = 0;
    std::memcpy(&v, &f, sizeof v);
    PutWord(out, v);
}

} // namespace

// Appends the totals, the tree and any frame records, then clears them, so each reply covers only
// the frames since the last one. During a frame, or with no frames counted, it sends a single zero
// word and keeps everything.
void SendFrameData(std::vector<uint8_t>& out) {
    State& s = g_state;
    if (s.inFrame || s.frames <= 0) {
        PutWord(out, 0);
        return;
    }
    PutWord(out, static_cast<uint32_t>(s.frames));
    PutFloat(out, static_cast<float>(static_cast<double>(s.totalFrameTime) / 1000.0));
    PutFloat(out, static_cast<float>(static_cast<double>(s.totalStepTime) / 1000.0));
    PutFloat(out, static_cast<float>(static_cast<double>(s.totalBetweenFrames) / 1000.0));
    PutWord(out, static_cast<uint32_t>(s.nodes.size()));
    if (s.nodes.size() > 1) {
        for (const Node& node : s.nodes) {
            PutWord(out, (node.key >> 28) * 100000u + (node.key & 0x0FFFFFFFu));
            PutWord(out, static_cast<uint32_t>(node.calls));
            PutWord(out, static_cast<uint32_t>(node.totalTime));
            // Links go out as full words here, so a missing one is 0xFFFFFFFF, not the 0xFFFF used
            // in the frame records.
            PutWord(out, static_cast<uint32_t>(node.firstChild));
            PutWord(out, static_cast<uint32_t>(node.nextSibling));
        }
    }
    if (s.recording) {
        PutWord(out, 1);
        const auto* bytes = reinterpret_cast<const uint8_t*>(s.records.data());
        // No length is sent. The block holds one record per frame in the count above, and each
        // record's node count gives its size. Words are copied in the host's byte order, unlike
        // PutWord.
        out.insert(out.end(), bytes, bytes + s.records.size() * sizeof(uint32_t));
        s.records.clear();
    } else {
        PutWord(out, 0);
    }
    s.frames = 0;
    s.totalFrameTime = s.totalStepTime = s.totalBetweenFrames = 0;
    ResetTree();
}

// Writes at once, without checking the time since the last dump. An interval of zero or less means
// no dump is written here or in EndFrame.
void DumpIfDue() {
    if (g_state.initialised && g_state.dumpMode && g_state.interval > 0) WriteDump();
}

int64_t LastFrameOverhead() {
    return g_state.lastOverhead;
}
bool IsInitialised() {
    return g_state.initialised;
}
int64_t FrameCount() {
    return g_state.frames;
}
int NodeCount() {
    return static_cast<int>(g_state.nodes.size());
}
// Returns a copy, so it stays valid when the tree changes. A bad index gives an empty node with no
// links.
Node GetNode(int index) {
    if (index < 0 || index >= NodeCount()) return Node{0, 0, 0, -1, -1, 0};
    return g_state.nodes[static_cast<size_t>(index)];
}
int MarkerDepth() {
    return static_cast<int>(g_state.markers.size());
}
// The pointer holds only until the next frame is recorded or the records are drained. The count is
// in words, not frames.
const uint32_t* FrameRecords(int* count) {
    if (count) *count = static_cast<int>(g_state.records.size());
    return g_state.records.data();
}
const char* DumpFileName() {
    return g_state.dumpFile.c_str();
}

} // namespace Profiler
