// Room requests, game end and restart, the geometric containment tests and
// the small run-command cores beside them (see Function_Game.h).
//
// What must stay true: room built-ins only set the pending room code (and
// reset the transition kind); the end-of-game code runs once, with the
// global object as self and other; geometry stays in single precision.
#include <algorithm>
#include <cmath>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Game.h"
#include "engine/Function/Tavi_Functions.h"
#include "engine/Run/Run_SaveGame.h"
#include "engine/Graphics/Background_Class.h"
#include "engine/Graphics/Background_Manager.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Collision/Collision.h"
#include "engine/IO/GameData_Code.h"
#include "engine/IO/GameData_Header.h"
#include "engine/IO/GameData_Link.h"
#include "engine/IO/LoadGame.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Draw.h"
#include "engine/Room/Room_Main.h"
#include "engine/Room/Room_Runner.h"
#include "engine/Runner/Frame.h"
#include "engine/Runner/Timing.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "base/ProcessExit.h"

namespace {

// Carries out a running game's requests for room changes, game end and restart, and answers the
// containment tests. Room requests from scripts, compiled code and writes to the room variable
// meet in RequestRoom, which stores the target in g_PendingRoom; the end and restart requests
// store special codes in the same variable, so the last one written wins. RunningRoomVariables
// links the built-in room variables to the running room by way of a copy. This flag and the next
// one decide whether Game_RunEndScripts may run its list, and Function_Game_Init clears both
// before the built-ins are registered.
bool g_endScriptsDone = false; // the list's count is -1 once it has run
// True while the end-of-game list is being run. It stops end code that calls game_end from
// starting the list again inside itself.
bool g_endScriptsRunning = false;
// Null until the debugger link installs one; both users test it before the call.
GameDebugMessageSink g_debugSink = nullptr;

bool RoomExists(int32_t index) {
    return Room_Resource(index) != nullptr;
}

// What the room built-in variables ask of the running game: the current
// room's index, the room order (a write to `room` is a room_goto), and the
// running room's fields. The fields are handed out as a copy of the room as
// it stands when a variable is read; a setter writes the copy and hands it
// back (RoomChanged), and the copy goes into the room at once. The copy
// takes no memory: the caption is read and written in the room itself.
class RunningRoomVariables : public IRoomVariables {
public:
    // Refreshes the whole copy on each call and returns a pointer into this object. The next call
    // overwrites it, so a setter must write its field and call RoomChanged before anyone asks for
    // the room again, or the change is lost.
    RoomVariableFields* CurrentRoom() override {
        const CRoomData* room = Run_Room();
        // With no running room there are no fields to give; callers must expect null.
        if (room == nullptr) return nullptr;
        m_fields.speed = room->speed;
        m_fields.width = room->width;
        m_fields.height = room->height;
        m_fields.persistent = room->persistent ? 1 : 0;
        m_fields.backgroundColour = room->colour;
        m_fields.showBackgroundColour = room->show_colour ? 1 : 0;
        m_fields.viewsEnabled = room->views_enabled ? 1 : 0;
        for (int32_t i = 0; i < 8; ++i) {
            const RoomBackground& b = room->backgrounds[i];
            // The values are matched to the slot's fields by position, so this list must follow
            // the order in which RoomBackgroundSlot declares them.
            m_backgrounds[i] = RoomBackgroundSlot{Flag(b.visible), Flag(b.foreground), b.index, b.x, b.y,
                                                  Flag(b.htiled), Flag(b.vtiled), b.hspeed, b.vspeed,
                                                  b.xscale, b.yscale, b.blend, b.alpha};
            // The fields hold pointers to the slots, not the slots themselves, so a write through
            // m_fields.backgrounds[i] lands in m_backgrounds[i], where RoomChanged picks it up.
            // The views work the same way.
            m_fields.backgrounds[i] = &m_backgrounds[i];
            const RoomView& v = room->views[i];
            BuiltinRoomView& out = m_views[i];
            out.visible = Flag(v.visible);
            out.xview = v.x, out.yview = v.y, out.wview = v.width, out.hview = v.height;
            out.xport = v.port_x, out.yport = v.port_y, out.wport = v.port_width, out.hport = v.port_height;
            out.angle = v.angle;
            out.hborder = v.hborder, out.vborder = v.vborder, out.hspeed = v.hspeed, out.vspeed = v.vspeed;
            out.object = v.object, out.surfaceId = v.surface, out.camera = v.camera;
            m_fields.views[i] = &m_views[i];
        }
        return &m_fields;
    }
    // Writes every copied field back, not just the one that was set. It must follow a CurrentRoom
    // call for the same room with nothing altering the room in between, since older values in the
    // copy would overwrite such changes. A field added to one of the two functions needs its line
    // in the other.
    void RoomChanged() override {
        CRoomData* room = Run_Room();
        if (room == nullptr) return;
        room->speed = m_fields.speed;
        room->width = m_fields.width;
        room->height = m_fields.height;
        // The copy keeps flags as numbers; any value other than 0 turns the flag on, and it reads
        // back as 1.
        room->persistent = m_fields.persistent != 0;
        room->colour = m_fields.backgroundColour;
        room->show_colour = m_fields.showBackgroundColour != 0;
        room->views_enabled = m_fields.viewsEnabled != 0;
        for (int32_t i = 0; i < 8; ++i) {
            const RoomBackgroundSlot& b = m_backgrounds[i];
            RoomBackground& to = room->backgrounds[i];
            to.visible = b.visible != 0, to.foreground = b.foreground != 0, to.index = b.index;
            to.x = b.x, to.y = b.y, to.htiled = b.htiled != 0, to.vtiled = b.vtiled != 0;
            to.hspeed = b.hspeed, to.vspeed = b.vspeed, to.xscale = b.xscale, to.yscale = b.yscale;
            to.blend = b.blend, to.alpha = b.alpha;
            const BuiltinRoomView& v = m_views[i];
            RoomView& view = room->views[i];
            view.visible = v.visible != 0;
            view.x = v.xview, view.y = v.yview, view.width = v.wview, view.height = v.hview;
            view.port_x = v.xport, view.port_y = v.yport, view.port_width = v.wport, view.port_height = v.hport;
            view.angle = v.angle;
            view.hborder = v.hborder, view.vborder = v.vborder, view.hspeed = v.hspeed, view.vspeed = v.vspeed;
            view.object = v.object, view.surface = v.surfaceId, view.camera = v.camera;
        }
    }
    const char* Caption() override {
        const CRoomData* room = Run_Room();
        // The pointer belongs to the room's own string, so it holds until the caption is changed
        // or the room goes away. Null means no caption was set, which differs from an empty one.
        return room != nullptr && room->has_caption ? room->caption.c_str() : nullptr;
    }
    void SetCaption(const char* text) override {
        CRoomData* room = Run_Room();
        if (room == nullptr) return;
        // Null removes the caption, while an empty string is kept as a caption that is there but
        // blank. No RoomChanged call is needed, as the room is written directly.
        room->has_caption = text != nullptr;
        room->caption = text != nullptr ? text : "";
    }
    int32_t CurrentRoomIndex() override { return Room_Current(); }
    // Assigning to the room variable takes the same path as room_goto, including the fatal report
    // for a room that does not exist.
    void GotoRoom(int32_t index) override { Room_Goto(index); }
    int32_t FirstRoom() override { return Room_First(); }
    int32_t LastRoom() override { return Room_Last(); }
    int32_t ViewCurrent() override { return Room_ViewCurrent(); }
    bool BackgroundSize(int32_t index, int32_t* width, int32_t* height) override {
        // Existence is checked before the look-up, and a null result is caught as well. On false,
        // width and height are left as they were.
        const CBackground* background = Background_Exists(index) ? Background_Get(index) : nullptr;
        if (background == nullptr) return false;
        *width = background->GetWidth();
        *height = background->GetHeight();
        return true;
    }
    bool Version2Runtime() override { return g_GameData.version2Runtime; }
    double GameSpeed() override { return g_GameClock.GetSpeed(); }
    void SetGameSpeed(double framesPerSecond) override { g_GameClock.SetSpeed(framesPerSecond); }
    void MarkCullBoundsDirty() override { GR_MarkCullBoundsDirty(); }
    // The text goes in as an argument to "%s", so a percent sign in it is printed and not taken as
    // a format.
    void DebugOutput(const char* text) override { g_DebugConsole->Output("%s", text); }

private:
    static uint8_t Flag(bool on) { return on ? 1 : 0; }

    // The three buffers belong together: m_fields points into the other two. They are reused for
    // every read, which is why the object is shared and not copied.
    RoomVariableFields m_fields;
    RoomBackgroundSlot m_backgrounds[8];
    BuiltinRoomView m_views[8];
};
// Start-up hands out the address of this object, so it has to live as long as the built-in
// variables can be read.
RunningRoomVariables g_runningRooms;

void QuitWithFatal(const std::string& text) {
    // The quit request is stored before the report and again after it, so it stands whatever the
    // report does to g_PendingRoom in the meantime.
    g_PendingRoom = ROOM_QUIT_GAME;
    Error_Report(text.c_str(), true);
    g_PendingRoom = ROOM_QUIT_GAME;
}

void RequestRoom(int32_t index) {
    // The index is stored before it is checked. If the room does not exist, QuitWithFatal replaces
    // it with ROOM_QUIT_GAME, so the bad index does not remain pending. Resetting the transition
    // kind drops any transition chosen for an earlier request.
    g_PendingRoom = index;
    Room_TransitionKind() = 0;
    if (!RoomExists(index)) QuitWithFatal("Unexisting room number: " + std::to_string(index));
}

// --- built-ins -----------------------------------------------------------------------

void F_RoomGoto(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    Room_Goto(Arg_GetInt32(args, 0));
}
void F_RoomGotoNext(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    Room_GotoNext();
}
void F_RoomGotoPrevious(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    Room_GotoPrevious();
}
void F_RoomRestart(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    Room_Restart();
}

void F_RoomNext(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    // Looks the neighbour up without requesting a change, and what Room_Next answers goes to the
    // script as it is.
    ScriptValue_SetReal(&result, Room_Next(Arg_GetInt32(args, 0)));
}
void F_RoomPrevious(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    ScriptValue_SetReal(&result, Room_Previous(Arg_GetInt32(args, 0)));
}

void F_GameEnd(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Game_End(argc, args);
}
void F_GameRestart(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    Game_Restart();
}

void F_TransitionDefine(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    ScriptValue_SetReal(&result, -1.0);
}
void F_TransitionExists(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    ScriptValue_SetReal(&result, -1.0);
}

void F_Sleep(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    // Held in 64 bits because of the multiplication below: 3000000 ms becomes 3000000000
    // microseconds, more than an int32_t can hold. Zero and negative times do not wait.
    const int64_t ms = Arg_GetInt32(args, 0);
    if (ms > 0) Timing_WaitMicroseconds(ms * 1000);
}

void F_PointInRectangle(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    const float px = Arg_GetFloat(args, 0), py = Arg_GetFloat(args, 1);
    const float x1 = Arg_GetFloat(args, 2), y1 = Arg_GetFloat(args, 3);
    const float x2 = Arg_GetFloat(args, 4), y2 = Arg_GetFloat(args, 5);
    // All four sides count as inside. The corners are not sorted, so the first must be the smaller
    // on both axes; with x1 greater than x2 no point can pass.
    ScriptValue_SetReal(&result, x1 <= px && px <= x2 && y1 <= py && py <= y2 ? 1.0 : 0.0);
}

void F_PointInCircle(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    const float px = Arg_GetFloat(args, 0), py = Arg_GetFloat(args, 1);
    const float cx = Arg_GetFloat(args, 2), cy = Arg_GetFloat(args, 3), r = Arg_GetFloat(args, 4);
    const float dx = px - cx, dy = py - cy;
    // A point on the rim is inside: offsets 3 and 4 give a distance of 5, which passes for r = 5.
    ScriptValue_SetReal(&result, std::sqrt(dx * dx + dy * dy) <= r ? 1.0 : 0.0);
}

void F_PointInTriangle(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    float v[8];
    // The values come in the order the script passes them, which is the order of the geometry
    // function's parameters: the point, then the three corners. The rectangle built-ins below work
    // the same way with their own counts.
    Arg_GetFloats(args, 0, 8, v);
    ScriptValue_SetReal(&result,
                        Geometry_PointInTriangle(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]) ? 1 : 0);
}

void F_RectangleInRectangle(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    float v[8];
    Arg_GetFloats(args, 0, 8, v);
    ScriptValue_SetReal(&result,
                        Geometry_RectangleInRectangle(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]));
}

void F_RectangleInTriangle(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    float v[10];
    Arg_GetFloats(args, 0, 10, v);
    ScriptValue_SetReal(
        &result, Geometry_RectangleInTriangle(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]));
}

void F_RectangleInCircle(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    float v[7];
    Arg_GetFloats(args, 0, 7, v);
    ScriptValue_SetReal(&result, Geometry_RectangleInCircle(v[0], v[1], v[2], v[3], v[4], v[5], v[6]));
}

// Projections of the rectangle and the triangle on one axis overlap?
bool OverlapOnAxis(float ax, float ay, const float* rx, const float* ry, const float* tx, const float* ty) {
    // Each corner's dot product with the axis gives its place along it, and the smallest and
    // largest span the shape's shadow. The axis need not have length 1, because both shapes are
    // stretched alike.
    float rMin = 0, rMax = 0, tMin = 0, tMax = 0;
    for (int i = 0; i < 4; ++i) {
        float p = rx[i] * ax + ry[i] * ay;
        // The first corner seeds both bounds; starting from 0 would pull the origin into the
        // range.
        rMin = i == 0 ? p : std::min(rMin, p);
        rMax = i == 0 ? p : std::max(rMax, p);
    }
    for (int i = 0; i < 3; ++i) {
        float p = tx[i] * ax + ty[i] * ay;
        tMin = i == 0 ? p : std::min(tMin, p);
        tMax = i == 0 ? p : std::max(tMax, p);
    }
    // Touching ranges count as overlap. A zero axis, from two equal triangle corners, puts every
    // projection at 0 and so never reports a gap.
    return rMax >= tMin && tMax >= rMin;
}

} // namespace

// --- room and game requests -----------------------------------------------------------

void Room_Goto(int32_t index) {
    RequestRoom(index);
}

void Room_GotoNext() {
    const int32_t current = Room_Current();
    // The end of the room order is tested before Room_Next is asked, so this case gets its own
    // message. RequestRoom is not reached, and the transition kind stays as it was.
    if (current == Room_Last()) {
        QuitWithFatal("Moving to next room after the last room.");
        return;
    }
    RequestRoom(Room_Next(current));
}

void room_goto_next_direct() {
    Room_GotoNext();
}

void Room_GotoPrevious() {
    const int32_t current = Room_Current();
    if (current == Room_First()) {
        QuitWithFatal("Moving to previous room before the first room.");
        return;
    }
    RequestRoom(Room_Previous(current));
}

void Room_Restart() {
    // A restart is an ordinary request whose target is the current room, so it passes the same
    // existence check as the others.
    RequestRoom(Room_Current());
}

void Game_ResetEndScripts() {
    g_endScriptsDone = false;
    g_endScriptsRunning = false;
}

bool Game_EndScriptsRunning() {
    return g_endScriptsRunning;
}

void Game_RunEndScripts() {
    // Reached when end code asks for the end again; the outer call is still at work and will store
    // the end request itself.
    if (g_endScriptsRunning) return;
    g_endScriptsRunning = true;
    if (!g_endScriptsDone) {
        // Compiled code takes its self and other as instances; the global
        // object is handed over in that form.
        KKObjectBase* global = GameData_Runtime().globalObject ? GameData_Runtime().globalObject() : nullptr;
        CInstance* self = reinterpret_cast<CInstance*>(global);
        // Runs in table order, with self and other both the global object, or null if no
        // globalObject function is installed.
        for (int32_t codeId : g_CodeTables.gameEndCode) {
            CCode code(codeId, 0);
            ScriptValue result;
            CodeUnit_Run(self, self, &code, &result, nullptr);
            // Each unit's result is unused but may hold something, so it is released before the
            // next one runs.
            ScriptValue_Release(&result);
        }
    }
    g_endScriptsDone = true;
    g_endScriptsRunning = false;
    // Stored last, so a room change requested by the end code is overridden by the end of the
    // game. A later call skips the list but still gets here and asks for the end again.
    g_PendingRoom = ROOM_END_GAME;
}

void Game_End(int argc, ScriptValue* args) {
    // The exit code is set before the end code runs, so a game_end with an argument inside that
    // code can still replace it. Without arguments the code set earlier stays.
    if (argc > 0) Process_SetExitCode(Arg_GetInt32(args, 0));
    if (!g_endScriptsRunning) Game_RunEndScripts();
}

void Game_SetDebugMessageSink(GameDebugMessageSink sink) {
    g_debugSink = sink;
}

void Game_DebugMessage(const char* text) {
    if (g_GameHeader.version2Runtime && !g_GameHeader.debuggerOff && g_debugSink != nullptr) g_debugSink(2, text);
}

void Game_Restart() {
    // Only asks for the restart: the end-of-game list is not run and its flags are not touched
    // here.
    g_PendingRoom = ROOM_RESTART_GAME;
    if (g_GameHeader.version2Runtime && !g_GameHeader.debuggerOff && g_debugSink != nullptr)
        g_debugSink(2, "Game restarted");
}

// --- geometry -------------------------------------------------------------------------

bool Geometry_PointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3,
                              float y3) {
    // Writes the point as corner 1 plus a times the side to corner 3 plus b times the side to
    // corner 2. For corners (0,0), (4,0), (0,4) and the point (1,1), aa = bb = 16, ab = 0 and wa =
    // wb = 4, so a = b = 0.25 and the point is inside. The winding does not matter: swapping
    // corners 2 and 3 just swaps a and b.
    const float ax = x3 - x1, ay = y3 - y1;
    const float bx = x2 - x1, by = y2 - y1;
    const float wx = px - x1, wy = py - y1;
    const float aa = ax * ax + ay * ay;
    const float ab = ax * bx + ay * by;
    const float bb = bx * bx + by * by;
    const float wa = wx * ax + wy * ay;
    const float wb = wx * bx + wy * by;
    // If the corners lie on one line and the divisor comes out as 0, k is infinite; a and b are
    // then infinite or not a number, the final test fails, and the answer is false.
    const float k = 1.0f / (bb * aa - ab * ab);
    const float a = (bb * wa - wb * ab) * k;
    const float b = (aa * wb - wa * ab) * k;
    // The sides that meet in corner 1 count as inside, the side between corners 2 and 3 does not.
    // In the triangle above, (2,2) gives 0.5 + 0.5, which is not below 1.
    return a >= 0.0f && b >= 0.0f && a + b < 1.0f;
}

int32_t Geometry_RectangleInRectangle(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1,
                                      float dx2, float dy2) {
    // Both rectangles are sorted first, so their corners may be given in any order.
    const float sl = std::min(sx1, sx2), sr = std::max(sx1, sx2), st = std::min(sy1, sy2),
                sb = std::max(sy1, sy2);
    const float dl = std::min(dx1, dx2), dr = std::max(dx1, dx2), dt = std::min(dy1, dy2),
                db = std::max(dy1, dy2);
    // 1 means the first rectangle lies within the second, shared edges included. The order of the
    // arguments matters: 2 to 4 within 0 to 10 gives 1, but 0 to 10 around 2 to 4 falls through to
    // 2. Touching from outside gives 2 as well, since 0 needs a real gap.
    if (sl >= dl && sr <= dr && st >= dt && sb <= db) return 1;
    if (sr < dl || sl > dr || sb < dt || st > db) return 0;
    return 2;
}

int32_t Geometry_RectangleInTriangle(float sx1, float sy1, float sx2, float sy2, float x1, float y1, float x2,
                                     float y2, float x3, float y3) {
    const float rx[4] = {sx1, sx2, sx2, sx1};
    const float ry[4] = {sy1, sy1, sy2, sy2};
    int inside = 0;
    // Counts the rectangle's corners inside the triangle: four give 1, as the triangle is convex,
    // and one to three give 2. Zero proves nothing yet, because the triangle may lie within the
    // rectangle or cross it between corners; the axis tests below settle that.
    for (int i = 0; i < 4; ++i)
        if (Geometry_PointInTriangle(rx[i], ry[i], x1, y1, x2, y2, x3, y3)) ++inside;
    if (inside == 4) return 1;
    if (inside > 0) return 2;
    const float tx[3] = {x1, x2, x3};
    const float ty[3] = {y1, y2, y3};
    // Two convex shapes are apart exactly when some axis, a normal of one of their edges, shows a
    // gap. These two axes serve the rectangle and the loop adds the triangle's three.
    if (!OverlapOnAxis(1.0f, 0.0f, rx, ry, tx, ty) || !OverlapOnAxis(0.0f, 1.0f, rx, ry, tx, ty)) return 0;
    for (int i = 0; i < 3; ++i) {
        // Wraps from the third corner to the first. With corners (0,0), (10,0), (0,10) and a
        // rectangle from 6 to 8 on both axes, x and y overlap, but edge 2-3 has the normal
        // (10,10): the rectangle spans 120 to 160, the triangle 0 to 100, so the answer is 0.
        const int j = (i + 1) % 3;
        // The edge's normal.
        if (!OverlapOnAxis(ty[j] - ty[i], tx[i] - tx[j], rx, ry, tx, ty)) return 0;
    }
    return 2;
}

int32_t Geometry_RectangleInCircle(float sx1, float sy1, float sx2, float sy2, float cx, float cy, float r) {
    // Clamps the centre to the rectangle, which gives the rectangle's nearest point to it. This
    // needs sx1 <= sx2 and sy1 <= sy2; unlike Geometry_RectangleInRectangle, nothing is sorted
    // here.
    const float nx = std::min(sx2, std::max(sx1, cx));
    const float ny = std::min(sy2, std::max(sy1, cy));
    const float r2 = r * r;
    // Distances are compared squared, which spares the roots.
    auto d2 = [cx, cy](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy); };
    // If even the nearest point is beyond the radius, nothing touches. Centre (0,0), radius 5 and
    // a rectangle from (3,4) to (6,8) give 9 + 16 = 25, not above 25, so the test goes on; corner
    // (6,4) then gives 52, and the answer is 2.
    if (d2(nx, ny) > r2) return 0;
    // Four corners within the circle put the whole rectangle within it. A circle lying inside the
    // rectangle fails this and answers 2.
    if (d2(sx1, sy1) <= r2 && d2(sx2, sy1) <= r2 && d2(sx2, sy2) <= r2 && d2(sx1, sy2) <= r2) return 1;
    return 2;
}

// --- run-command cores ----------------------------------------------------------------

double OS_GetType() {
    return 0.0;
}
void Pause_Request() {
    Platform_RequestPauseEvent();
}

// The game header must be loaded before this, since its version2Runtime decides whether
// instance_create is registered.
void Function_Game_Init() {
    Collision_TakeTreeOption();
    Collision_InstallRoomHooks();
    BuiltinVar_SetRoomVariables(&g_runningRooms);
    // Clears what a previous game left behind, so this game's end code can run once.
    Game_ResetEndScripts();
    Function_Game_CollisionInit(g_GameHeader.version2Runtime);
    Function_Game_RoomInit();
}

void Function_Game_RoomInit() {
    Builtin_Register("room_goto", F_RoomGoto, 1);
    Builtin_Register("room_goto_next", F_RoomGotoNext, 0);
    Builtin_Register("room_goto_previous", F_RoomGotoPrevious, 0);
    Builtin_Register("room_restart", F_RoomRestart, 0);
    Builtin_Register("room_next", F_RoomNext, 1);
    Builtin_Register("room_previous", F_RoomPrevious, 1);
    // The count of -1 leaves the number of arguments open; Game_End looks at argc to see whether
    // an exit code was given.
    Builtin_Register("game_end", F_GameEnd, -1);
    Builtin_Register("game_restart", F_GameRestart, 0);
    GameSave_RegisterBuiltins();
    Builtin_Register("transition_define", F_TransitionDefine, 2);
    Builtin_Register("transition_exists", F_TransitionExists, 1);
    Builtin_Register("sleep", F_Sleep, 1);
    Builtin_Register("point_in_rectangle", F_PointInRectangle, 6);
    Builtin_Register("point_in_circle", F_PointInCircle, 5);
    Builtin_Register("point_in_triangle", F_PointInTriangle, 8);
    Builtin_Register("rectangle_in_rectangle", F_RectangleInRectangle, 8);
    Builtin_Register("rectangle_in_triangle", F_RectangleInTriangle, 10);
    Builtin_Register("rectangle_in_circle", F_RectangleInCircle, 7);
}
