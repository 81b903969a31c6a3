// The linear and potential planners and the motion-planning built-ins
// (the grid planner is MotionPlanning_Grid.cpp).
#include "engine/Motion/MotionPlanning.h"

#include <cmath>

#include "engine/Code/Code_Access.h"
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Collision/Collision.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Path/Path_Main.h"
#include "engine/ScriptObjects/CInstance.h"

namespace {

// Used in float arithmetic in both directions, degrees to radians in Along and radians to degrees
// in MP_PointDirection, so the two stay inverse to each other.
constexpr float kPlanningPi = 3.1415927f;

// One set of tunables for all instances: the potential planner reads it on each step, and both
// F_PotentialSettings and the reference from MP_PotentialSettings write to it.
PotentialSettings g_settings;

float Distance(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

// Turns a direction in degrees and a distance into an offset. The y part is negated because y
// grows downwards while angles grow anticlockwise: angle 90 with r 4 gives dx about 0 and dy -4.
void Along(float angle, float r, float* dx, float* dy) {
    const float a = angle * kPlanningPi / 180.0f;
    *dx = static_cast<float>(std::cos(static_cast<double>(a))) * r;
    *dy = -static_cast<float>(std::sin(static_cast<double>(a))) * r;
}

// fmod keeps the sign of its argument, so a negative remainder is lifted by one turn: -30 becomes
// 330, and 750 becomes 30.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d;
}

// What a path variant changes on the instance and puts back afterwards.
struct SavedPlace {
    // Takes the copy on construction, so it must be made before the first planning step. There is
    // no destructor that restores: each way out after this point has to call Restore itself.
    explicit SavedPlace(CInstance* in) : self(in), x(in->x), y(in->y), direction(in->direction) {}
    void Restore() const {
        self->SetPosition(x, y);
        self->SetDirection(direction);
    }
    CInstance* self;
    float x;
    float y;
    float direction;
};

// A route's length as the path will measure it (a straight open path).
struct RouteBuilder {
    // Appends a point and adds the straight distance from the one before; the first point adds no
    // length. Points (0,0), (3,4), (3,10) give 5 + 6 = 11. A repeated point is stored too but
    // leaves the length as it was, which MP_PotentialPath uses to notice standing still.
    void Add(float x, float y) {
        if (!points.empty()) {
            const float dx = x - points.back().x;
            const float dy = y - points.back().y;
            length += static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
        }
        points.push_back(PathPoint{x, y, 100.0f});
    }
    std::vector<PathPoint> points;
    float length = 0.0f;
};

// Tries one candidate direction and, when it is open, turns and moves the instance at once. On
// false the instance is untouched, so the caller can go on to the next candidate.
bool PotentialTryDirection(CInstance* self, float angle, float stepsize, int32_t object, bool checkall) {
    // Both angles are wrapped first because the caller passes g - s and g + s, which may lie below
    // 0 or above 360. The turn is then measured the short way round: from 350 to 10 the difference
    // is 340, which becomes 20 and passes a maxrot of 30.
    float e = std::fabs(Wrap360(self->direction) - Wrap360(angle));
    if (e > 180.0f) e = 360.0f - e;
    if (e > g_settings.maxrot) return false;
    float dx = 0.0f, dy = 0.0f;
    // The place further ahead is tested first, then the step itself; with ahead 3 and stepsize 4
    // these are 12 and 4 units away, and nothing between them is tested. The step has to come
    // second, since dx and dy are reused below for the actual move.
    Along(angle, g_settings.ahead * stepsize, &dx, &dy);
    if (!MP_FreeAt(self, self->x + dx, self->y + dy, object, checkall)) return false;
    Along(angle, stepsize, &dx, &dy);
    if (!MP_FreeAt(self, self->x + dx, self->y + dy, object, checkall)) return false;
    self->SetDirection(angle);
    self->SetPosition(self->x + dx, self->y + dy);
    return true;
}

} // namespace

// Hands out the live settings, not a copy, so a change acts on the next potential step. Writes
// made here bypass the lower bound of 1 that F_PotentialSettings applies; rotstep must stay above
// 0 for the search loop in MP_PotentialStep to advance.
PotentialSettings& MP_PotentialSettings() {
    return g_settings;
}

// The one obstacle test behind both planners. checkall only chooses between the two tests made for
// kTargetAll; with any other target it has no effect.
bool MP_FreeAt(CInstance* self, float x, float y, int32_t object, bool checkall) {
    if (object == kTargetAll) return checkall ? Place_Empty(self, x, y, kTargetAll) : Place_Free(self, x, y);
    return !Place_Meeting(self, object, x, y);
}

// Direction in degrees from the first point to the second, anticlockwise with y downwards.
// Vertical lines are answered exactly without atan2, and two equal points give 0.
float MP_PointDirection(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    if (dx == 0.0f) {
        if (dy > 0.0f) return 270.0f;
        if (dy < 0.0f) return 90.0f;
        return 0.0f;
    }
    const float h = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx))) *
                    180.0f / kPlanningPi;
    // atan2 yields -180 to 180 with the sign of dy, so the sign is flipped and the range shifted:
    // an offset of (1,-1) gives -45 and returns 45, while (1,1) gives 45 and returns 315.
    return h <= 0.0f ? -h : 360.0f - h;
}

// Moves at most stepsize straight towards the goal. True means the goal was no more than one step
// away, not that the instance now stands on it: a blocked last step also returns true and leaves
// the instance where it was.
bool MP_LinearStep(CInstance* self, float xgoal, float ygoal, float stepsize, int32_t object, bool checkall) {
    if (self->x == xgoal && self->y == ygoal) return true;
    const float d = Distance(self->x, self->y, xgoal, ygoal);
    bool reached = true;
    float tx = xgoal, ty = ygoal;
    // Too far for one step, so the target is cut back along the line: from (0,0) to (30,40) the
    // distance is 50, and a stepsize of 5 aims at (3,4). Otherwise the target is the goal itself,
    // so the instance never overshoots.
    if (stepsize < d) {
        reached = false;
        tx = self->x + (xgoal - self->x) * stepsize / d;
        ty = self->y + (ygoal - self->y) * stepsize / d;
    }
    if (MP_FreeAt(self, tx, ty, object, checkall)) {
        // The direction is worked out from the old place, so it must be set before the position
        // changes. When the target is blocked neither is touched.
        self->SetDirection(MP_PointDirection(self->x, self->y, tx, ty));
        self->SetPosition(tx, ty);
    }
    return reached;
}

// Plans by really walking the instance with MP_LinearStep, noting each place, and then putting it
// back. From (0,0) to (10,0) with stepsize 4 the route is (0,0), (4,0), (8,0), (10,0).
bool MP_LinearPath(CInstance* self, CPathData* path, float xgoal, float ygoal, float stepsize, int32_t object,
                   bool checkall) {
    // Refused before anything is saved or walked, so the path keeps its former route.
    if (path == nullptr || stepsize <= 0.0f) return false;
    const SavedPlace saved(self);
    RouteBuilder route;
    bool success = false;
    for (;;) {
        route.Add(self->x, self->y);
        const float px = self->x, py = self->y;
        if (MP_LinearStep(self, xgoal, ygoal, stepsize, object, checkall)) {
            route.Add(xgoal, ygoal);
            success = true;
            break;
        }
        // A step that moved nothing was blocked, and the next would do the same; without this test
        // the loop would not end.
        if (self->x == px && self->y == py) break;
    }
    // The route is written on failure as well, and then holds the places reached before the
    // obstacle.
    path->SetRoute(std::move(route.points));
    saved.Restore();
    return success;
}

// Takes one step, turning away from obstacles where needed. A return of false covers three
// outcomes: moved, only turned, or stuck.
bool MP_PotentialStep(CInstance* self, float xgoal, float ygoal, float stepsize, int32_t object, bool checkall) {
    if (self->x == xgoal && self->y == ygoal) return true;
    // Within one step of the goal the turn limit and the look-ahead no longer apply. As in
    // MP_LinearStep, true is returned even if the goal is blocked and the instance did not move.
    if (stepsize >= Distance(self->x, self->y, xgoal, ygoal)) {
        if (MP_FreeAt(self, xgoal, ygoal, object, checkall)) {
            self->SetDirection(MP_PointDirection(self->x, self->y, xgoal, ygoal));
            self->SetPosition(xgoal, ygoal);
        }
        return true;
    }
    const float g = MP_PointDirection(self->x, self->y, xgoal, ygoal);
    // Fans out from the goal direction, the smaller angle first: with g 90 and rotstep 10 it tries
    // 90, 80, 100, 70, 110 and so on, stopping before 180 to either side. The first open direction
    // wins, and PotentialTryDirection has already made the move.
    for (float s = 0.0f; s < 180.0f; s += g_settings.rotstep) {
        if (PotentialTryDirection(self, g - s, stepsize, object, checkall)) return false;
        if (PotentialTryDirection(self, g + s, stepsize, object, checkall)) return false;
    }
    // No direction was open within the allowed turn. Turning on the spot by maxrot lets the next
    // call, which measures turns from the new direction, accept other candidates.
    if (g_settings.onspot) self->SetDirection(self->direction + g_settings.maxrot);
    return false;
}

bool MP_PotentialPath(CInstance* self, CPathData* path, float xgoal, float ygoal, float stepsize, float factor,
                      int32_t object, bool checkall) {
    // A step or a factor that is no number, like one out of range, plans no
    // route: every test against it is false, so the walk would never end.
    if (path == nullptr || !(factor >= 1.0f) || !(stepsize > 0.0f)) return false;
    const SavedPlace saved(self);
    // The longest route accepted, as a multiple of the straight distance: a goal 500 units away
    // with factor 2 allows 1000. It must be taken before the first step moves the instance.
    const float limit = Distance(self->x, self->y, xgoal, ygoal) * factor;
    RouteBuilder route;
    route.Add(self->x, self->y);
    bool success = true;
    // Counts steps in a row that added no length. Some are normal while the instance turns on the
    // spot, so the walk gives up only at the 101st.
    int32_t unchanged = 0;
    while (!MP_PotentialStep(self, xgoal, ygoal, stepsize, object, checkall)) {
        const float before = route.length;
        route.Add(self->x, self->y);
        unchanged = route.length == before ? unchanged + 1 : 0;
        // A goal or a place that is no number makes the length no number
        // either: it ends the walk as a route past the limit does.
        if (!(route.length <= limit) || unchanged > 100) {
            success = false;
            break;
        }
    }
    // The last stretch to the goal is added after the loop, so it is not held against the limit.
    if (success) route.Add(xgoal, ygoal);
    // A failed walk still writes the places it passed through; only the refusal at the top leaves
    // the path alone.
    path->SetRoute(std::move(route.points));
    saved.Restore();
    return success;
}

// --- built-ins -----------------------------------------------------------------------

namespace {

// Gives each built-in the parameter list the registration table expects. The argument count is
// dropped: the bodies read fixed positions and rely on the count given in kPlanningBuiltins.
#define KK_MP_BUILTIN(name)                                                                                  \
    void name(ScriptValue& result, CInstance* self, [[maybe_unused]] CInstance* other, int /*argc*/,         \
              ScriptValue* args)

void SetFlag(ScriptValue& result, bool value) {
    ScriptValue_SetReal(&result, value ? 1.0 : 0.0);
}

// The path argument of a path variant; null (after the report) when missing.
CPathData* PathArgument(const ScriptValue* args) {
    CPathData* path = Path_Get(Arg_GetInt32(args, 0));
    if (path == nullptr) Error_Report("Trying to assign to a non-existing path.", false);
    return path;
}

// The built-ins read their arguments in their order, one declaration each
// (a declaration's initialisers run first to last): a conversion may report,
// and the first report must be that of the first bad argument whatever order
// a compiler gives the arguments of one call. A path variant checks its path
// first.

// The goal and step size from argument `first` on, then, with `factor`, the
// factor; then the checkall flag or the object to keep clear of.
struct GoalArgs {
    // The last slot moves by one when a factor is present: mp_linear_step has its flag at 3,
    // mp_potential_path_object its object at 5. That slot is read either as an object or as a
    // flag, never both: with byObject the || stops before Arg_GetBool and checkall is simply true.
    GoalArgs(const ScriptValue* args, int32_t first, bool withFactor, bool byObject)
        : x(Arg_GetFloat(args, first)), y(Arg_GetFloat(args, first + 1)),
          stepsize(Arg_GetFloat(args, first + 2)), factor(withFactor ? Arg_GetFloat(args, first + 3) : 1.0f),
          object(byObject ? Arg_GetInt32(args, first + (withFactor ? 4 : 3)) : kTargetAll),
          checkall(byObject || Arg_GetBool(args, first + (withFactor ? 4 : 3))) {}
    // Members are initialised in the order declared here, not the order of the initialiser list,
    // so reordering these fields would change the order in which arguments are read.
    float x, y, stepsize, factor;
    int32_t object;
    bool checkall;
};

KK_MP_BUILTIN(F_LinearStep) {
    // Without a valid instance the built-in returns before reading arguments and leaves result as
    // it was handed in; the other step and path built-ins do the same.
    if (!Instance_IsInstance(self)) return;
    const GoalArgs a(args, 0, false, false);
    SetFlag(result, MP_LinearStep(self, a.x, a.y, a.stepsize, a.object, a.checkall));
}
KK_MP_BUILTIN(F_LinearStepObject) {
    if (!Instance_IsInstance(self)) return;
    const GoalArgs a(args, 0, false, true);
    SetFlag(result, MP_LinearStep(self, a.x, a.y, a.stepsize, a.object, a.checkall));
}
KK_MP_BUILTIN(F_LinearPath) {
    // The path is looked up before the instance test, so a missing path is reported even when self
    // is no instance. The goal then starts at argument 1.
    CPathData* path = PathArgument(args);
    if (path == nullptr || !Instance_IsInstance(self)) return;
    const GoalArgs a(args, 1, false, false);
    SetFlag(result, MP_LinearPath(self, path, a.x, a.y, a.stepsize, a.object, a.checkall));
}
KK_MP_BUILTIN(F_LinearPathObject) {
    CPathData* path = PathArgument(args);
    if (path == nullptr || !Instance_IsInstance(self)) return;
    const GoalArgs a(args, 1, false, true);
    SetFlag(result, MP_LinearPath(self, path, a.x, a.y, a.stepsize, a.object, a.checkall));
}
KK_MP_BUILTIN(F_PotentialStep) {
    if (!Instance_IsInstance(self)) return;
    const GoalArgs a(args, 0, false, false);
    SetFlag(result, MP_PotentialStep(self, a.x, a.y, a.stepsize, a.object, a.checkall));
}
KK_MP_BUILTIN(F_PotentialStepObject) {
    if (!Instance_IsInstance(self)) return;
    const GoalArgs a(args, 0, false, true);
    SetFlag(result, MP_PotentialStep(self, a.x, a.y, a.stepsize, a.object, a.checkall));
}
KK_MP_BUILTIN(F_PotentialPath) {
    CPathData* path = PathArgument(args);
    if (path == nullptr || !Instance_IsInstance(self)) return;
    const GoalArgs a(args, 1, true, false);
    SetFlag(result, MP_PotentialPath(self, path, a.x, a.y, a.stepsize, a.factor, a.object, a.checkall));
}
KK_MP_BUILTIN(F_PotentialPathObject) {
    CPathData* path = PathArgument(args);
    if (path == nullptr || !Instance_IsInstance(self)) return;
    const GoalArgs a(args, 1, true, true);
    SetFlag(result, MP_PotentialPath(self, path, a.x, a.y, a.stepsize, a.factor, a.object, a.checkall));
}
KK_MP_BUILTIN(F_PotentialSettings) {
    (void)result;
    (void)self;
    PotentialSettings& s = g_settings;
    // The lower bound of 1 also catches a value that is no number, as fmax returns its other
    // operand. It keeps the fan in MP_PotentialStep advancing, and keeps the look-ahead from being
    // shorter than the step.
    s.maxrot = std::fmax(Arg_GetFloat(args, 0), 1.0f);
    s.rotstep = std::fmax(Arg_GetFloat(args, 1), 1.0f);
    s.ahead = std::fmax(Arg_GetFloat(args, 2), 1.0f);
    s.onspot = Arg_GetBool(args, 3);
}
KK_MP_BUILTIN(F_GridCreate) {
    (void)self;
    int32_t v[6];
    Arg_GetInt32s(args, 0, 6, v);
    // A refused grid reaches the script as -1, an id for which Grid_Get returns null.
    ScriptValue_SetReal(&result, Grid_Create(v[0], v[1], v[2], v[3], v[4], v[5]));
}
KK_MP_BUILTIN(F_GridDestroy) {
    (void)result;
    (void)self;
    Grid_Destroy(Arg_GetInt32(args, 0));
}
KK_MP_BUILTIN(F_GridClearAll) {
    (void)result;
    (void)self;
    // An unknown id is ignored without a report; the cell and rectangle built-ins below do
    // likewise.
    if (CGrid* grid = Grid_Get(Arg_GetInt32(args, 0))) grid->ClearAll();
}

// The cell (h, v) of a cell built-in.
struct CellArgs {
    // Built only once the grid is found, so with an unknown id the cell arguments are not
    // converted at all.
    explicit CellArgs(const ScriptValue* args) : h(Arg_GetInt32(args, 1)), v(Arg_GetInt32(args, 2)) {}
    int32_t h, v;
};

KK_MP_BUILTIN(F_GridClearCell) {
    (void)result;
    (void)self;
    if (CGrid* grid = Grid_Get(Arg_GetInt32(args, 0))) {
        const CellArgs c(args);
        grid->Set(c.h, c.v, 0);
    }
}
KK_MP_BUILTIN(F_GridAddCell) {
    (void)result;
    (void)self;
    if (CGrid* grid = Grid_Get(Arg_GetInt32(args, 0))) {
        const CellArgs c(args);
        grid->Set(c.h, c.v, -1);
    }
}
KK_MP_BUILTIN(F_GridGetCell) {
    (void)self;
    CGrid* grid = Grid_Get(Arg_GetInt32(args, 0));
    // Set first so that an unknown grid reads as forbidden, the same answer Get gives for a cell
    // outside the grid.
    ScriptValue_SetReal(&result, -1);
    if (grid != nullptr) {
        const CellArgs c(args);
        ScriptValue_SetReal(&result, grid->Get(c.h, c.v));
    }
}
// Shared by the clear (0) and add (-1) built-ins. Arguments 1 to 4 are corner positions in the
// grid's coordinate space, not cell numbers.
void GridRectangle(const ScriptValue* args, int32_t value) {
    if (CGrid* grid = Grid_Get(Arg_GetInt32(args, 0))) {
        int32_t v[4];
        Arg_GetInt32s(args, 1, 4, v);
        grid->SetRectangle(v[0], v[1], v[2], v[3], value);
    }
}
KK_MP_BUILTIN(F_GridClearRectangle) {
    (void)result;
    (void)self;
    GridRectangle(args, 0);
}
KK_MP_BUILTIN(F_GridAddRectangle) {
    (void)result;
    (void)self;
    GridRectangle(args, -1);
}
KK_MP_BUILTIN(F_GridAddInstances) {
    (void)result;
    CGrid* grid = Grid_Get(Arg_GetInt32(args, 0));
    if (grid == nullptr) return;
    const int32_t target = Arg_GetInt32(args, 1);
    const bool precise = Arg_GetBool(args, 2);
    CInstanceIterator it;
    it.Begin(target, self, other, false);
    // Destroyed and deactivated instances are passed over, so they leave no forbidden cells
    // behind.
    for (CInstance* in = it.Current(); in != nullptr; it.Advance(), in = it.Current())
        if ((in->instanceFlags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED)) == 0)
            grid->AddInstance(in, precise);
}
KK_MP_BUILTIN(F_GridPath) {
    (void)self;
    // The path is checked before the grid although it is the second argument, so a missing path is
    // the one reported when both are missing. An unknown grid returns silently with result
    // unchanged.
    CPathData* path = Path_Get(Arg_GetInt32(args, 1));
    if (path == nullptr) {
        Error_Report("Trying to assign to a non-existing path.", false);
        return;
    }
    CGrid* grid = Grid_Get(Arg_GetInt32(args, 0));
    if (grid == nullptr) return;
    int32_t v[4];
    Arg_GetInt32s(args, 2, 4, v);
    const bool allowdiag = Arg_GetBool(args, 6);
    SetFlag(result, grid->FindPath(path, v[0], v[1], v[2], v[3], allowdiag));
}
KK_MP_BUILTIN(F_GridDraw) {
    (void)result;
    (void)self;
    Grid_Draw(Arg_GetInt32(args, 0));
}
KK_MP_BUILTIN(F_GridToDsGrid) {
    (void)result;
    (void)self;
    // Read into locals so that the source is converted before the destination; Grid_ToDsGrid
    // checks both ids.
    const int32_t source = Arg_GetInt32(args, 0);
    const int32_t destination = Arg_GetInt32(args, 1);
    Grid_ToDsGrid(source, destination);
}

#undef KK_MP_BUILTIN

struct PlanningBuiltin {
    const char* name;
    BuiltinCallback callback;
    int32_t argumentCount;
};

// Each count must cover the highest argument position its function reads: F_GridPath reads
// argument 6, so mp_grid_path is registered with 7.
const PlanningBuiltin kPlanningBuiltins[] = {
    {"mp_linear_step", F_LinearStep, 4},
    {"mp_linear_step_object", F_LinearStepObject, 4},
    {"mp_linear_path", F_LinearPath, 5},
    {"mp_linear_path_object", F_LinearPathObject, 5},
    {"mp_potential_step", F_PotentialStep, 4},
    {"mp_potential_step_object", F_PotentialStepObject, 4},
    {"mp_potential_path", F_PotentialPath, 6},
    {"mp_potential_path_object", F_PotentialPathObject, 6},
    {"mp_potential_settings", F_PotentialSettings, 4},
    {"mp_grid_create", F_GridCreate, 6},
    {"mp_grid_destroy", F_GridDestroy, 1},
    {"mp_grid_clear_all", F_GridClearAll, 1},
    {"mp_grid_clear_cell", F_GridClearCell, 3},
    {"mp_grid_add_cell", F_GridAddCell, 3},
    {"mp_grid_get_cell", F_GridGetCell, 3},
    {"mp_grid_clear_rectangle", F_GridClearRectangle, 5},
    {"mp_grid_add_rectangle", F_GridAddRectangle, 5},
    {"mp_grid_add_instances", F_GridAddInstances, 3},
    {"mp_grid_path", F_GridPath, 7},
    {"mp_grid_draw", F_GridDraw, 1},
    {"mp_grid_to_ds_grid", F_GridToDsGrid, 2},
};

} // namespace

void MotionPlanning_RegisterBuiltins() {
    for (const PlanningBuiltin& b : kPlanningBuiltins)
        Builtin_Register(b.name, b.callback, b.argumentCount);
}
