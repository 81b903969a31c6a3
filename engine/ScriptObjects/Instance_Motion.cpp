// An instance's motion, image and path state: the setters that keep the
// polar (direction, speed) and Cartesian (hspeed, vspeed) descriptions in
// step, the per-step friction and gravity, paths, alarms and the image
// fields with their simple-draw flag.
//
// What must stay true: direction, speed, hspeed and vspeed are single
// precision and every recomputation reads them as stored; angles convert
// with pi as the single 3.1415927 and take cosine and sine in double, rounded
// back to single; a setter given the value a field already holds does
// nothing (no collision-tree update is queued for it).
#include <cmath>
#include <vector>

#include "engine/ScriptObjects/CInstance.h"

namespace {

// Keeps an instance's motion, image, path and alarm fields in step and reports changes through one
// shared services pointer. A motion setter stores its field, recomputes the other description
// (polar or Cartesian) and then marks the box stale, which also queues a collision update.
// AdvancePath turns a path position into a place, using hSpeed and vSpeed briefly to find the
// direction of travel before it zeroes the speed. Skeleton states are released through one
// function, so that a hold can put off their deletion.
IInstanceServices g_noServices;
IInstanceServices* g_services = &g_noServices;

constexpr float kMotionPi = 3.1415927f;

float ToRadians(float degrees) {
    return degrees * kMotionPi / 180.0f;
}
float ToDegrees(float radians) {
    return radians * 180.0f / kMotionPi;
}
// The angle is already rounded to single, so 90 degrees gives a cosine near -0.00000004 instead of
// 0. MotionSnap clears such leftovers after the multiplication by speed.
float MotionCos(float radians) {
    return static_cast<float>(std::cos(static_cast<double>(radians)));
}
float MotionSin(float radians) {
    return static_cast<float>(std::sin(static_cast<double>(radians)));
}

// A result within 0.0001 of the nearest integer becomes that integer, so
// motion along the axes stays exact.
float MotionSnap(float value) {
    // The tolerance is absolute, so very small components are lost: 0.00005 becomes 0, 3.99995
    // becomes 4 and 3.9995 stays.
    float nearest = std::nearbyint(value);
    return std::fabs(value - nearest) < 0.0001f ? nearest : value;
}

float ClampUnit(float value) {
    if (value < 0.0f) return 0.0f;
    if (value > 1.0f) return 1.0f;
    return value;
}

} // namespace

void Instance_SetServices(IInstanceServices* services) {
    g_services = services != nullptr ? services : &g_noServices;
}
IInstanceServices* Instance_Services() {
    return g_services;
}

namespace {
CInstance* g_skeletonOwner = nullptr;
int32_t g_skeletonHolds = 0;
std::vector<ISkeletonInstance*> g_skeletonsToFree;

void FreeSkeletonNow(ISkeletonInstance* skeleton) {
    skeleton->Free();
    delete skeleton;
}
} // namespace
CInstance* Instance_SkeletonOwner() {
    return g_skeletonOwner;
}
void Instance_SetSkeletonOwner(CInstance* owner) {
    g_skeletonOwner = owner;
}

// Takes over the skeleton, so the caller has to drop its own pointer; passing one state twice
// would delete it twice. Under a hold the state stays valid until the last hold ends, and code
// further up the call stack can go on using it.
void Instance_FreeSkeleton(ISkeletonInstance* skeleton) {
    if (skeleton == nullptr) return;
    if (g_skeletonHolds > 0) {
        g_skeletonsToFree.push_back(skeleton);
        return;
    }
    FreeSkeletonNow(skeleton);
}

CSkeletonHold::CSkeletonHold() {
    ++g_skeletonHolds;
}
CSkeletonHold::~CSkeletonHold() {
    if (--g_skeletonHolds > 0) return;
    std::vector<ISkeletonInstance*> waiting;
    // The list is emptied before the first state is freed, so a hold opened and closed during a
    // Free call finds none of this batch and cannot free it again.
    waiting.swap(g_skeletonsToFree);
    for (ISkeletonInstance* skeleton : waiting)
        FreeSkeletonNow(skeleton);
}

// --- motion -------------------------------------------------------------------

void CInstance::MarkBoxDirty() {
    instanceFlags |= INSTANCE_BBOX_STALE;
    g_services->CollisionMarkDirty(this);
}

void CInstance::UpdateHVSpeed() {
    float a = ToRadians(direction);
    // Screen y grows downward, so the sine is negated: direction 90 and speed 4 give hSpeed 0 and
    // vSpeed -4, which is up.
    hSpeed = MotionSnap(MotionCos(a) * speed);
    vSpeed = MotionSnap(-(MotionSin(a) * speed));
}

void CInstance::UpdateDirectionSpeed() {
    // Vertical motion is settled by sign, which gives exactly 270 or 90. With both components 0
    // there is no angle to recover, so the direction falls to 0.
    if (hSpeed == 0.0f) {
        if (vSpeed > 0.0f) {
            direction = 270.0f;
        } else if (vSpeed < 0.0f) {
            direction = 90.0f;
        } else {
            direction = 0.0f;
        }
    } else {
        float d = ToDegrees(
            static_cast<float>(std::atan2(static_cast<double>(vSpeed), static_cast<double>(hSpeed))));
        // atan2 works with y downward, so its angle runs the other way round: hSpeed 3 with vSpeed
        // 3 gives 45 and becomes 315, while vSpeed -3 gives -45 and becomes 45.
        direction = d <= 0.0f ? -d : 360.0f - d;
    }
    // Snapping can lift 359.99995 to 360, so the remainder is taken afterwards to bring that to 0.
    direction = std::fmod(MotionSnap(direction), 360.0f);
    speed = MotionSnap(std::sqrt(hSpeed * hSpeed + vSpeed * vSpeed));
}

void CInstance::SetDirection(float value) {
    direction = std::fmod(value, 360.0f);
    UpdateHVSpeed();
    MarkBoxDirty();
}

// Setting 0 clears hSpeed and vSpeed but keeps the direction. SetHSpeed and SetVSpeed rebuild the
// direction instead, and lose it when both components reach 0.
void CInstance::SetSpeed(float value) {
    if (value == speed) return;
    speed = value;
    UpdateHVSpeed();
    MarkBoxDirty();
}

void CInstance::SetHSpeed(float value) {
    if (value == hSpeed) return;
    hSpeed = value;
    UpdateDirectionSpeed();
    MarkBoxDirty();
}

void CInstance::SetVSpeed(float value) {
    if (value == vSpeed) return;
    vSpeed = value;
    UpdateDirectionSpeed();
    MarkBoxDirty();
}

void CInstance::AddMotion(float dir, float spd) {
    float a = ToRadians(dir);
    hSpeed += MotionCos(a) * spd;
    vSpeed -= MotionSin(a) * spd;
    UpdateDirectionSpeed();
    MarkBoxDirty();
}

void CInstance::ApplyFrictionGravity() {
    if (friction != 0.0f) {
        float s = speed;
        float n = s > 0.0f ? s - friction : s + friction;
        bool changed = false;
        // A step past zero stops the instance instead of reversing it: speed 0.3 with friction 0.5
        // would give -0.2, so it becomes 0.
        if ((s > 0.0f && n < 0.0f) || (s < 0.0f && n > 0.0f)) {
            speed = 0.0f;
            changed = true;
        } else if (s != 0.0f && n != s) {
            speed = n;
            changed = true;
        }
        if (changed) UpdateHVSpeed();
    }
    // Gravity adds to the components friction has just rebuilt, so this step's pull is not slowed
    // until the next step. With gravityDirection 270 the sine is -1 and vSpeed grows, which is a
    // fall.
    if (gravity != 0.0f) {
        float a = ToRadians(gravityDirection);
        hSpeed += MotionCos(a) * gravity;
        vSpeed -= MotionSin(a) * gravity;
        UpdateDirectionSpeed();
    }
}

void CInstance::SetPosition(float px, float py) {
    if (skeleton == nullptr && px == x && py == y) return;
    x = px;
    y = py;
    MarkBoxDirty();
}

void CInstance::SetDeactivated(bool on) {
    // Read before the flag changes, so that just a real reactivation queues a collision update and
    // repeating the same state does not report the active lists as changed.
    bool was = (instanceFlags & INSTANCE_DEACTIVATED) != 0;
    if (g_services->CollisionTreeOption() && !on && was) g_services->CollisionMarkDirty(this);
    if (on) {
        instanceFlags |= INSTANCE_DEACTIVATED;
    } else {
        instanceFlags &= ~INSTANCE_DEACTIVATED;
    }
    if (was != on) g_services->MarkActiveListsChanged();
}

// --- image --------------------------------------------------------------------

void CInstance::UpdateSimpleDraw() {
    // The comparisons are exact, so a scale of 1.0001 already clears the flag. Code that writes
    // blend or alpha directly has to call this afterwards, or the flag goes stale.
    if (xScale == 1.0f && yScale == 1.0f && angle == 0.0f && blend == 0xFFFFFFu && alpha == 1.0f) {
        instanceFlags |= INSTANCE_SIMPLE_DRAW;
    } else {
        instanceFlags &= ~INSTANCE_SIMPLE_DRAW;
    }
}

void CInstance::SetImageXScale(float value) {
    if (value == xScale) return;
    xScale = value;
    UpdateSimpleDraw();
    MarkBoxDirty();
}

void CInstance::SetImageYScale(float value) {
    if (value == yScale) return;
    yScale = value;
    UpdateSimpleDraw();
    MarkBoxDirty();
}

void CInstance::SetImageAngle(float value) {
    if (value == angle) return;
    angle = value;
    UpdateSimpleDraw();
    MarkBoxDirty();
}

void CInstance::SetSpriteIndex(int32_t index) {
    if (index == spriteIndex) return;
    lastFrameCount = -1.0f;
    spriteIndex = index;
    // Stays 0 for a missing sprite, which sends an image index of 0 or more back to 0. With 4
    // frames, 3.9 truncates to 3 and is kept, while 4.0 starts over.
    int32_t frames = 0;
    if (ISprite* sprite = g_services->GetSprite(index)) {
        frames = sprite->Geometry().frameCount;
        Instance_FreeSkeleton(skeleton);
        skeleton = nullptr;
        GetSkeleton();
    }
    // Truncated as a real: an index beyond the integers is past the frames
    // too, and converting it to one would be undefined.
    if (std::trunc(imageIndex) >= static_cast<float>(frames)) imageIndex = 0.0f;
    MarkBoxDirty();
}

void CInstance::SetMaskIndex(int32_t index) {
    if (index == maskIndex) return;
    maskIndex = index;
    MarkBoxDirty();
}

// Brings the state in line with the current sprite on demand. The call can replace or clear the
// member, so an earlier copy of the pointer must not be used after it. The instance keeps
// ownership of the result, which is null for a sprite of another kind.
ISkeletonInstance* CInstance::GetSkeleton() {
    ISprite* sprite = g_services->GetSprite(spriteIndex);
    const bool skeletal = sprite != nullptr && sprite->Geometry().kind == SPRITE_KIND_SKELETON;
    // A state made from a skeleton its sprite no longer has goes (the
    // sprite deleted, replaced or loaded anew): the instance animates what
    // its sprite is now, and shows and meets nothing without one.
    if (skeleton != nullptr && !(skeletal && sprite->OwnsSkeletonState(skeleton))) {
        Instance_FreeSkeleton(skeleton);
        skeleton = nullptr;
    }
    if (skeletal && skeleton == nullptr) skeleton = sprite->NewSkeletonInstance();
    return skeleton;
}

double CInstance::GetImageNumber() {
    ISprite* sprite = g_services->GetSprite(spriteIndex);
    if (sprite == nullptr) return 0.0;
    if (sprite->Geometry().kind == SPRITE_KIND_SKELETON) {
        ISkeletonInstance* state = GetSkeleton();
        return state != nullptr ? state->GetAnimationFrames(sprite) : 0.0;
    }
    return sprite->Geometry().frameCount;
}

double CInstance::GetImageIndex() {
    ISprite* sprite =
        skeleton != nullptr && GetSkeleton() != nullptr ? g_services->GetSprite(spriteIndex) : nullptr;
    if (sprite != nullptr) {
        float n = static_cast<float>(GetImageNumber());
        if (n > 0.0f) {
            // Reading the index can change it: when the frame count changes, the index keeps its
            // relative place, so 5 of 10 frames becomes 10 of 20. The first pass after a reset
            // finds -1 and just stores the count.
            if (lastFrameCount > 0.0f && lastFrameCount != n) {
                imageIndex = imageIndex * n / lastFrameCount;
                skeleton->SetAnimationTime(std::trunc(skeleton->AnimationTime() * n / lastFrameCount));
            }
            lastFrameCount = n;
        }
    }
    return imageIndex;
}

int32_t CInstance::GetAlarm(int32_t index) const {
    // The unsigned cast turns a negative index into a huge one, so one comparison rejects both
    // sides: -1 becomes 4294967295.
    return static_cast<uint32_t>(index) <= 11u ? alarms[index] : -1;
}

void CInstance::SetAlarm(int32_t index, int32_t value) {
    if (static_cast<uint32_t>(index) <= 11u) alarms[index] = value;
}

// --- path and timeline --------------------------------------------------------

PathTimelineRecord* CInstance::PathRecord() {
    if (pathTimeline == nullptr) pathTimeline = new PathTimelineRecord();
    return pathTimeline;
}

void CInstance::SetPathIndex(int32_t value) {
    PathRecord()->pathIndex = value;
}
void CInstance::SetPathSpeed(float value) {
    PathRecord()->pathSpeed = value;
}
void CInstance::SetPathScale(float value) {
    PathRecord()->pathScale = value;
}
void CInstance::SetPathOrientation(float value) {
    PathRecord()->pathOrientation = value;
}
void CInstance::SetPathEndAction(int32_t value) {
    PathRecord()->pathEndAction = value;
}
void CInstance::SetPathStartX(float value) {
    PathRecord()->pathStartX = value;
}
void CInstance::SetPathStartY(float value) {
    PathRecord()->pathStartY = value;
}
void CInstance::SetPathPosition(float value) {
    PathRecord()->pathPosition = ClampUnit(value);
}
void CInstance::SetPathPositionPrevious(float value) {
    PathRecord()->pathPositionPrevious = ClampUnit(value);
}
void CInstance::SetTimelineIndex(int32_t value) {
    PathRecord()->timelineIndex = value;
}

void CInstance::StartPath(int32_t path, float pathSpeedValue, float scale, float orientation, bool relative,
                          int32_t endAction) {
    PathTimelineRecord* rec = PathRecord();
    rec->pathIndex = path;
    if (path < 0) return;
    IPath* data = g_services->GetPath(path);
    if (data == nullptr || data->Length() <= 0.0f) {
        rec->pathIndex = -1;
        return;
    }
    rec->pathSpeed = pathSpeedValue;
    rec->pathPosition = pathSpeedValue >= 0.0f ? 0.0f : 1.0f;
    rec->pathPositionPrevious = rec->pathPosition;
    rec->pathScale = scale;
    if (scale < 0.0f) {
        rec->pathIndex = -1;
        return;
    }
    rec->pathOrientation = orientation;
    rec->pathEndAction = endAction;
    if (relative) {
        rec->pathStartX = x;
        rec->pathStartY = y;
        return;
    }
    float px = 0.0f, py = 0.0f, ps = 0.0f;
    // The instance goes to the path's starting point, yet the stored start is the point at
    // position 0, because AdvancePath measures offsets from there. For a path from (100, 50) to
    // (300, 50) at speed -4, the instance goes to (300, 50) and the start is (100, 50).
    data->GetPosition(rec->pathPosition, &px, &py, &ps);
    SetPosition(px, py);
    data->GetPosition(0.0f, &px, &py, &ps);
    rec->pathStartX = px;
    rec->pathStartY = py;
}

// Returns true when the step leaves the position at either end with a path speed other than 0, so
// looping paths report their ends too.
bool CInstance::AdvancePath() {
    PathTimelineRecord* rec = pathTimeline;
    if (rec == nullptr || rec->pathIndex < 0) return false;
    IPath* data = g_services->GetPath(rec->pathIndex);
    if (data == nullptr) return false;
    float length = data->Length();
    if (length <= 0.0f) return false;

    float a = ToRadians(rec->pathOrientation);
    float ca = MotionCos(a);
    float sa = MotionSin(a);
    float px = 0.0f, py = 0.0f, pointSpeed = 0.0f;
    data->GetPosition(rec->pathPosition, &px, &py, &pointSpeed);
    // The point speed works as a percentage, and dividing by the scale keeps the distance per step
    // the same on a scaled path. Speed 4, point speed 100, scale 1 and length 200 advance the
    // position by 0.02; scale 2 advances it by 0.01.
    float step = rec->pathSpeed * pointSpeed / (rec->pathScale * 100.0f);
    // Clamping drops any overshoot: 0.99 plus 0.02 gives exactly 1, so a looping path restarts at
    // 0 and not at 0.01.
    rec->pathPosition = ClampUnit(rec->pathPosition + step / length);

    bool ended = false;
    float pos = rec->pathPosition;
    if (pos >= 1.0f || pos <= 0.0f) {
        ended = rec->pathSpeed != 0.0f;
        // The sign of the speed must agree with the end reached, so a forward path still resting
        // at 0 is not taken for one that has run back to its start.
        bool atStart = pos <= 0.0f && rec->pathSpeed < 0.0f;
        bool atEnd = pos >= 1.0f && rec->pathSpeed > 0.0f;
        switch (rec->pathEndAction) {
        // Clearing pathIndex stops later calls, but data is still used below, so this step places
        // the instance on the final point.
        case 0:
            if (atStart) {
                rec->pathPosition = 0.0f;
                rec->pathIndex = -1;
            } else if (atEnd) {
                rec->pathPosition = 1.0f;
                rec->pathIndex = -1;
            }
            break;
        case 1:
            if (atStart) {
                rec->pathPosition = pos + 1.0f;
            } else if (atEnd) {
                rec->pathPosition = pos - 1.0f;
            }
            break;
        // The next round continues where this one ended, because the start shifts by the rotated
        // and scaled vector between the path's ends. With a path from (0, 0) to (100, 0), scale 1
        // and no rotation, a start of (50, 20) becomes (150, 20), the point just reached.
        case 2: {
            float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f, unused = 0.0f;
            data->GetPosition(0.0f, &x0, &y0, &unused);
            data->GetPosition(1.0f, &x1, &y1, &unused);
            float dx = x1 - x0;
            float dy = y1 - y0;
            float ex = (sa * dy + ca * dx) * rec->pathScale;
            float ey = (ca * dy - sa * dx) * rec->pathScale;
            if (atStart) {
                rec->pathPosition = pos + 1.0f;
                rec->pathStartX -= ex;
                rec->pathStartY -= ey;
            } else if (atEnd) {
                rec->pathPosition = pos - 1.0f;
                rec->pathStartX += ex;
                rec->pathStartY += ey;
            }
            break;
        }
        case 3:
            if (atStart) {
                rec->pathPosition = -pos;
                rec->pathSpeed = std::fabs(rec->pathSpeed);
            } else if (atEnd) {
                rec->pathPosition = 2.0f - pos;
                rec->pathSpeed = -std::fabs(rec->pathSpeed);
            }
            break;
        default:
            // Past the known actions the path ends; a negative action names
            // none and leaves the path at its end.
            if (rec->pathEndAction > 3) {
                rec->pathPosition = 1.0f;
                rec->pathIndex = -1;
            }
            break;
        }
    }

    float x0 = 0.0f, y0 = 0.0f, unused = 0.0f;
    data->GetPosition(rec->pathPosition, &px, &py, &unused);
    data->GetPosition(0.0f, &x0, &y0, &unused);
    px -= x0;
    py -= y0;
    float nx = (sa * py + ca * px) * rec->pathScale + rec->pathStartX;
    float ny = (ca * py - sa * px) * rec->pathScale + rec->pathStartY;

    // The displacement serves as the velocity just long enough for UpdateDirectionSpeed to derive
    // a heading: from (10, 10) to (13, 6) it is (3, -4), a direction of about 53.13.
    if (hSpeed != nx - x) {
        hSpeed = nx - x;
        UpdateDirectionSpeed();
    }
    if (vSpeed != ny - y) {
        vSpeed = ny - y;
        UpdateDirectionSpeed();
    }
    // UpdateHVSpeed clears both components and leaves the direction alone, so the heading survives
    // but the displacement does not stay behind as a velocity.
    if (speed != 0.0f) {
        speed = 0.0f;
        UpdateHVSpeed();
    }
    // Comes last because the differences above need the old x and y.
    SetPosition(nx, ny);
    return ended;
}
