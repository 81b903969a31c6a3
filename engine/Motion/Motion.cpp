// The motion built-ins and the search routines they share with the action
// built-ins (see Motion.h). Directions are degrees counter-clockwise with
// room y growing downward, so one step in direction d is (cos d, -sin d);
// motion code rounds halves to even (rint under the default rounding mode).
#include "engine/Motion/Motion.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/Base/Common.h"
#include "engine/Code/Code_Access.h"
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Function.h"
#include "engine/Collision/Collision.h"
#include "engine/Room/Room_Class.h"
#include "engine/ScriptObjects/CInstance.h"

namespace {

constexpr float kMovePi = 3.1415927f;

// One pixel in direction d, as the runtime computes it: the angle in single
// precision, its cosine and sine in double, rounded back to single.
void UnitStep(float direction, float* dx, float* dy) {
    const float a = direction * kMovePi / 180.0f;
    *dx = static_cast<float>(std::cos(static_cast<double>(a)));
    *dy = -static_cast<float>(std::sin(static_cast<double>(a)));
}

// A distance past what a count holds is as many steps as one can take: the
// walk ends at contact (or once free) long before. No number takes none.
int64_t StepCount(float maxdist) {
    if (maxdist <= 0.0f) return 1000;
    if (std::isnan(maxdist)) return 0;
    const float steps = std::rint(maxdist);
    return steps < 9.2e18f ? static_cast<int64_t>(steps) : INT64_MAX;
}

float RoundHalfEven(float v) {
    return std::rint(v);
}

} // namespace

bool Motion_FreeAt(CInstance* self, float x, float y, bool all) {
    return all ? Place_Empty(self, x, y, kTargetAll) : Place_Free(self, x, y);
}

void Motion_MoveContact(CInstance* self, float direction, float maxdist, bool all) {
    if (!Instance_IsInstance(self)) return;
    const int64_t steps = StepCount(maxdist);
    if (!Motion_FreeAt(self, self->x, self->y, all)) return;
    float dx = 0.0f, dy = 0.0f;
    UnitStep(direction, &dx, &dy);
    for (int64_t i = 0; i < steps; ++i) {
        const float nx = self->x + dx;
        const float ny = self->y + dy;
        // Far enough out a pixel no longer moves the position: every step
        // left would test the same place again, so the walk ends there.
        if (nx == self->x && ny == self->y) break;
        if (!Motion_FreeAt(self, nx, ny, all)) break;
        self->SetPosition(nx, ny);
    }
}

void Motion_MoveOutside(CInstance* self, float direction, float maxdist, bool all) {
    if (!Instance_IsInstance(self)) return;
    const int64_t steps = StepCount(maxdist);
    float dx = 0.0f, dy = 0.0f;
    UnitStep(direction, &dx, &dy);
    for (int64_t made = 0; made < steps && !Motion_FreeAt(self, self->x, self->y, all); ++made) {
        const float nx = self->x + dx;
        const float ny = self->y + dy;
        if (nx == self->x && ny == self->y) break; // as in the contact walk
        self->SetPosition(nx, ny);
    }
}

namespace {

// The first free angle from h in steps of `step` degrees (at most 35), or
// the last angle tried; a failed test means the bounce is needed.
float SearchFreeAngle(CInstance* self, float cx, float cy, float h, float step, bool all, bool* needed) {
    float angle = h;
    for (int32_t k = 1; k <= 35; ++k) {
        angle = h + step * static_cast<float>(k);
        float dx = 0.0f, dy = 0.0f;
        UnitStep(angle, &dx, &dy);
        if (Motion_FreeAt(self, cx + dx * self->speed, cy + dy * self->speed, all)) return angle;
        *needed = true;
    }
    return angle;
}

void BounceAdvanced(CInstance* self, float cx, float cy, bool all, bool needed) {
    const float h = RoundHalfEven(self->direction / 10.0f) * 10.0f;
    const float a1 = SearchFreeAngle(self, cx, cy, h, -10.0f, all, &needed);
    const float a2 = SearchFreeAngle(self, cx, cy, h, 10.0f, all, &needed);
    if (needed) self->SetDirection(a1 + a2 + 180.0f - h);
}

void BounceSimple(CInstance* self, float cx, float cy, bool all) {
    const float hs = self->hSpeed;
    const float vs = self->vSpeed;
    const bool hFree = Motion_FreeAt(self, cx + hs, cy, all);
    const bool vFree = Motion_FreeAt(self, cx, cy + vs, all);
    const bool dFree = Motion_FreeAt(self, cx + hs, cy + vs, all);
    const bool flipH = !hFree || (vFree && !dFree);
    const bool flipV = !vFree || (hFree && !dFree);
    if (flipH) self->SetHSpeed(-self->hSpeed);
    if (flipV) self->SetVSpeed(-self->vSpeed);
}

} // namespace

void Motion_Bounce(CInstance* self, bool advanced, bool all) {
    if (!Instance_IsInstance(self)) return;
    bool needed = false;
    if (!Motion_FreeAt(self, self->x, self->y, all)) {
        self->SetPosition(self->xPrevious, self->yPrevious);
        needed = true;
    }
    const float cx = self->x;
    const float cy = self->y;
    if (advanced)
        BounceAdvanced(self, cx, cy, all, needed);
    else
        BounceSimple(self, cx, cy, all);
}

void Motion_MoveTowardsPoint(CInstance* self, float x, float y, float speed) {
    if (!Instance_IsInstance(self)) return;
    self->SetHSpeed(x - self->x);
    self->SetVSpeed(y - self->y);
    self->SetSpeed(speed);
}

void Motion_Snap(CInstance* self, float hsnap, float vsnap) {
    if (!Instance_IsInstance(self)) return;
    float x = self->x;
    float y = self->y;
    if (hsnap > 0.0f) x = hsnap * RoundHalfEven(x / hsnap);
    if (vsnap > 0.0f) y = vsnap * RoundHalfEven(y / vsnap);
    self->SetPosition(x, y);
}

void Motion_WrapMargin(CInstance* self, bool horizontal, bool vertical, float margin) {
    CRoomData* room = Run_Room();
    if (!Instance_IsInstance(self) || room == nullptr) return;
    const float w = static_cast<float>(room->width);
    const float h = static_cast<float>(room->height);
    if (horizontal) {
        if (self->x < -margin) self->SetPosition(w + self->x + 2.0f * margin, self->y);
        if (self->x > w + margin) self->SetPosition(self->x - w - 2.0f * margin, self->y);
    }
    if (vertical) {
        if (self->y < -margin) self->SetPosition(self->x, h + self->y + 2.0f * margin);
        if (self->y > h + margin) self->SetPosition(self->x, self->y - h - 2.0f * margin);
    }
}

namespace {

// min + a random integer below the range's size, snapped down to the grid.
// An empty range (a room no larger than the box) gives its start without a
// draw, since the generator needs a range of at least 1.
int32_t RandomCoordinate(int32_t lo, int32_t hi, int32_t snap) {
    const int64_t size = std::llabs(static_cast<int64_t>(hi) - lo);
    int64_t p = lo;
    if (size >= 1) p += Random_Below(static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX)));
    if (snap > 0) p = static_cast<int64_t>(snap) * static_cast<int64_t>(std::floor(static_cast<double>(p) / snap));
    return Real_TruncToInt32Clamped(static_cast<double>(p));
}

// A range's end, held inside the range of coordinates: a box a script
// scaled wider than that range puts its ends past it.
int32_t RoundToInt(float v) {
    return Real_TruncToInt32Clamped(std::rint(v));
}

} // namespace

void Motion_MoveRandom(CInstance* self, int32_t hsnap, int32_t vsnap) {
    CRoomData* room = Run_Room();
    if (!Instance_IsInstance(self) || room == nullptr) return;
    const float w = static_cast<float>(room->width);
    const float h = static_cast<float>(room->height);
    int32_t xmin = 0, ymin = 0;
    int32_t xmax = room->width, ymax = room->height;
    // A sprite or a mask that exists gives the range from the box, even a
    // mask_index naming no sprite beside a sprite (the box is then the point).
    if (self->HasSpriteOrMask()) {
        if ((self->instanceFlags & INSTANCE_BBOX_STALE) != 0) self->ComputeBoundingBox(true);
        xmin = RoundToInt(self->x - static_cast<float>(self->bboxLeft));
        xmax = RoundToInt(w + self->x - static_cast<float>(self->bboxRight));
        ymin = RoundToInt(self->y - static_cast<float>(self->bboxTop));
        ymax = RoundToInt(h + self->y - static_cast<float>(self->bboxBottom));
    }
    for (int32_t attempt = 0; attempt < 100; ++attempt) {
        const int32_t px = RandomCoordinate(xmin, xmax, hsnap);
        const int32_t py = RandomCoordinate(ymin, ymax, vsnap);
        const float fx = static_cast<float>(px);
        const float fy = static_cast<float>(py);
        if (Place_Free(self, fx, fy)) {
            self->SetPosition(fx, fy);
            return;
        }
    }
}

// --- built-ins -----------------------------------------------------------------------

namespace {

#define KK_MOTION_BUILTIN(name) \
    void name(ScriptValue& /*result*/, CInstance* self, CInstance* /*other*/, int /*argc*/, ScriptValue* args)

// Each built-in reads its arguments first to last, one statement each: a
// conversion may report, and the first report a script sees must be that of
// the first bad argument whatever order a compiler gives a call's arguments.

KK_MOTION_BUILTIN(F_MotionSet) {
    if (!Instance_IsInstance(self)) return;
    self->SetDirection(Arg_GetFloat(args, 0));
    self->SetSpeed(Arg_GetFloat(args, 1));
}
KK_MOTION_BUILTIN(F_MotionAdd) {
    const float direction = Arg_GetFloat(args, 0);
    const float speed = Arg_GetFloat(args, 1);
    if (Instance_IsInstance(self)) self->AddMotion(direction, speed);
}
KK_MOTION_BUILTIN(F_MoveTowardsPoint) {
    const float x = Arg_GetFloat(args, 0);
    const float y = Arg_GetFloat(args, 1);
    const float speed = Arg_GetFloat(args, 2);
    Motion_MoveTowardsPoint(self, x, y, speed);
}
KK_MOTION_BUILTIN(F_MoveSnap) {
    const float hsnap = Arg_GetFloat(args, 0);
    const float vsnap = Arg_GetFloat(args, 1);
    Motion_Snap(self, hsnap, vsnap);
}
KK_MOTION_BUILTIN(F_MoveWrap) {
    const bool horizontal = Arg_GetBool(args, 0);
    const bool vertical = Arg_GetBool(args, 1);
    const float margin = Arg_GetFloat(args, 2);
    Motion_WrapMargin(self, horizontal, vertical, margin);
}
KK_MOTION_BUILTIN(F_MoveRandom) {
    const int32_t hsnap = Arg_GetInt32(args, 0);
    const int32_t vsnap = Arg_GetInt32(args, 1);
    Motion_MoveRandom(self, hsnap, vsnap);
}

// The direction and the largest distance of a contact or outside search.
struct SearchArgs {
    explicit SearchArgs(const ScriptValue* args)
        : direction(Arg_GetFloat(args, 0)), maxdist(Arg_GetFloat(args, 1)) {}
    float direction;
    float maxdist;
};

KK_MOTION_BUILTIN(F_MoveContactAll) {
    const SearchArgs a(args);
    Motion_MoveContact(self, a.direction, a.maxdist, true);
}
KK_MOTION_BUILTIN(F_MoveContactSolid) {
    const SearchArgs a(args);
    Motion_MoveContact(self, a.direction, a.maxdist, false);
}
KK_MOTION_BUILTIN(F_MoveContact) {
    if (!Instance_IsInstance(self)) return;
    const float direction = Arg_GetFloat(args, 0);
    if (Motion_FreeAt(self, self->x, self->y, false))
        Motion_MoveContact(self, direction, -1.0f, false);
    else
        Motion_MoveOutside(self, direction, -1.0f, false);
}
KK_MOTION_BUILTIN(F_MoveOutsideAll) {
    const SearchArgs a(args);
    Motion_MoveOutside(self, a.direction, a.maxdist, true);
}
KK_MOTION_BUILTIN(F_MoveOutsideSolid) {
    const SearchArgs a(args);
    Motion_MoveOutside(self, a.direction, a.maxdist, false);
}
KK_MOTION_BUILTIN(F_MoveBounceAll) {
    Motion_Bounce(self, Arg_GetBool(args, 0), true);
}
KK_MOTION_BUILTIN(F_MoveBounceSolid) {
    Motion_Bounce(self, Arg_GetBool(args, 0), false);
}

#undef KK_MOTION_BUILTIN

struct MotionBuiltin {
    const char* name;
    BuiltinCallback callback;
    int32_t argumentCount;
};

const MotionBuiltin kMotionBuiltins[] = {
    {"motion_set", F_MotionSet, 2},
    {"motion_add", F_MotionAdd, 2},
    {"move_towards_point", F_MoveTowardsPoint, 3},
    {"move_snap", F_MoveSnap, 2},
    {"move_wrap", F_MoveWrap, 3},
    {"move_random", F_MoveRandom, 2},
    {"move_contact_all", F_MoveContactAll, 2},
    {"move_contact_solid", F_MoveContactSolid, 2},
    {"move_contact", F_MoveContact, 1},
    {"move_outside_all", F_MoveOutsideAll, 2},
    {"move_outside_solid", F_MoveOutsideSolid, 2},
    {"move_bounce_all", F_MoveBounceAll, 1},
    {"move_bounce_solid", F_MoveBounceSolid, 1},
    {"move_bounce", F_MoveBounceSolid, 1},
};

} // namespace

void Motion_RegisterBuiltins() {
    for (const MotionBuiltin& b : kMotionBuiltins)
        Builtin_Register(b.name, b.callback, b.argumentCount);
}
