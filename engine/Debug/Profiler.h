// The runner's built-in profiler: a tree of nested timing markers measured
// per frame, with the profiler's own bookkeeping time subtracted from every
// interval. It reports to an attached debugger or writes a text dump at an
// interval. Main thread only; not locked.
//
// What must stay true: marker sites test Profiler::IsActive() before calling
// Push/Pop, so a disabled profiler costs one byte test per site; node 0 is
// the root (key 0); a node's key is (kind << 28) | (id & 0x0FFFFFFF).
#pragma once

#include <cstdint>
#include <vector>

namespace Profiler {

enum MarkerKind : int { kBuiltin = 0, kCodeEntry = 1, kRunner = 6 };

// Ids of the runner's own markers (kind 6).
enum RunnerMarker : int {
    HandleCollision = 0,
    Collision_Instance,
    Compute_BoundingBox,
    PreciseCollision,
    HandleStep,
    HandleInstanceMovement,
    PhysicsWorldUpdate,
    UpdateActiveLists,
    HandleAlarm,
    HandleMouse,
    HandleOther,
    ParticleSystem_UpdateAll,
    DrawRoom,
    DrawTheRoom,
    GraphicsFlush,
    SpriteDraw,
    SpriteDrawSimple,
    SoundTick,
    ProcessMessages,
    Mainloop_Process,
    RoomSpeedSync,
    DoAStep,
    RoundTrip,
    ProfileCode,
    TickDebugger,
    Start_Frame,
    End_Frame,
    RunnerMarkerCount
};
const char* RunnerMarkerName(int id);

struct Node {
    uint32_t key;
    int64_t calls;
    int64_t totalTime; // µs
    int32_t firstChild;
    int32_t nextSibling;
    uint32_t frameTime; // µs in the current frame
};

// Read by every marker site.
extern bool g_Active;
inline bool IsActive() {
    return g_Active;
}

// Where the dump takes its names from. Unset lookups print "<?>".
struct NameSources {
    const char* (*builtinName)(int index) = nullptr;
    const char* (*codeEntryName)(int index) = nullptr;
};
void SetNameSources(const NameSources& sources);
void SetGameFilePath(const char* path);
// Folder (ending in "/") that a dump file named without a folder is placed in.
void SetSaveFolder(const char* folder);

void Start(const char* dumpFile, int intervalSeconds);
void Shutdown();
void BeginFrame();
void EndFrame();
void BeginStep();
void EndStep();
void Push(int kind, int id);
void Pop();
void SetEnabled(bool on);
void SetDebugPaused(bool paused);
void DumpIfDue();
// The report block of the debugger link, little-endian: the frames counted
// since the last report with their time totals (ms) and the node tree, and
// the per-frame records when recording; the tree and totals start again.
// Inside a frame, or before the first frame was counted, a single s32 0.
void SendFrameData(std::vector<uint8_t>& out);

// The profiler's own time in the frame that last ended (for frame pacing).
int64_t LastFrameOverhead();

// Read-only views for the debugger link and tests.
bool IsInitialised();
bool IsDebugPaused();
int64_t FrameCount();
int NodeCount();
Node GetNode(int index);
int MarkerDepth();
const uint32_t* FrameRecords(int* count);
const char* DumpFileName();

} // namespace Profiler
