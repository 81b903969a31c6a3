// The conversions shared by built-in variable setters, and the accessors of
// the instance's own built-in variables: position, motion, identity and
// flags, alarms, bounding box, sprite and image, depth and layer, path and
// timeline.
//
// What must stay true: getters widen singles and integers to a real and
// never fail; setters convert as their variable says (see each) and leave
// the rest to the CInstance operations, which keep motion, image and box
// state consistent.
#include <cmath>

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "base/List/PointerList.h"
#include "engine/ScriptObjects/CInstance.h"

// --- conversions ------------------------------------------------------------------------

namespace {

// Rounding follows the current floating-point mode, which by default sends ties to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t RoundToInt32(double x) {
    double r = std::nearbyint(x);
    // The test is negated so that NaN, which fails both comparisons, leaves by the same exit as a
    // value out of range. Both give 0; without this the cast below would be undefined for them.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return 0;
    return static_cast<int32_t>(r);
}


// A set bit reads as exactly 1.0 whatever its place in the mask, so the raw mask value does not
// reach the script.
bool Flag(ScriptValue* out, const CInstance* in, uint32_t bit) {
    return BuiltinVar_SetReal(out, (in->instanceFlags & bit) != 0 ? 1.0 : 0.0);
}

// Changes just the given bit and tells nobody. A flag whose change has consequences, such as
// solid, needs more than this and has its own code in SV_Solid.
void SetFlag(CInstance* in, uint32_t bit, bool on) {
    if (on) {
        in->instanceFlags |= bit;
    } else {
        in->instanceFlags &= ~bit;
    }
}

// Takes the edge by address so that it is read after the recompute. Passed by value, it would be
// fetched before the call and could be outdated.
double BoxEdge(CInstance* in, const int32_t* edge) {
    // Code such as SV_Solid only raises the stale bit; the work of computing the box is put off
    // until an edge is read here.
    if ((in->instanceFlags & INSTANCE_BBOX_STALE) != 0) in->ComputeBoundingBox(true);
    return *edge;
}

// The result may be null, so a caller has to test it before use, as SpriteScaled does.
ISprite* SpriteOf(const CInstance* in) {
    return Instance_Services()->GetSprite(in->spriteIndex);
}

} // namespace

// A value that is already a real is read straight from its field, and the general conversion runs
// for the other kinds alone. The BuiltinVar_ conversions below all start from this number.
double BuiltinVar_Real(const ScriptValue* value) {
    return value->Kind() == VALUE_REAL ? value->real : ScriptValue_ToReal(value);
}
// A single holds about seven digits, so a script can read back a slightly different number from
// the one it stored: 16777217 becomes 16777216.
float BuiltinVar_Single(const ScriptValue* value) {
    return static_cast<float>(BuiltinVar_Real(value));
}
int32_t BuiltinVar_Rounded(const ScriptValue* value) {
    return RoundToInt32(BuiltinVar_Real(value));
}
// Narrows to single before rounding, which can change the result. 0.50000001 becomes 0.5 and then
// 0, where BuiltinVar_Rounded gives 1; 2147483647 becomes 2147483648, is out of range and gives 0.
// The two conversions are therefore not interchangeable.
int32_t BuiltinVar_RoundedSingle(const ScriptValue* value) {
    return RoundToInt32(BuiltinVar_Single(value));
}
// Drops the fraction where BuiltinVar_Rounded would round it: 2.7 gives 2, not 3. The narrowing
// keeps the low 32 bits of the 64-bit result, with no range check of its own.
int32_t BuiltinVar_Truncated(const ScriptValue* value) {
    return static_cast<int32_t>(Real_TruncToInt64(BuiltinVar_Real(value)));
}
// On from 1 upwards after rounding: 0.5 ties to 0 and is off, 0.6 is on, and a negative value is
// off.
bool BuiltinVar_Switch(const ScriptValue* value) {
    return BuiltinVar_Rounded(value) >= 1;
}
// Unlike BuiltinVar_Switch, a negative value counts as on: -1 gives true here and false there.
// Values that round to 0, such as 0.5 or -0.5, are off.
bool BuiltinVar_NonZeroSwitch(const ScriptValue* value) {
    return BuiltinVar_RoundedSingle(value) != 0;
}

// --- position and motion --------------------------------------------------------------------

bool GV_X(CInstance* in, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, in->x);
}
bool SV_X(CInstance* in, int32_t, const ScriptValue* v) {
    // SetPosition takes both coordinates, so the other one is passed back unchanged. The fields
    // are not written directly, as the move concerns more than the two numbers.
    in->SetPosition(BuiltinVar_Single(v), in->y);
    return true;
}
bool GV_Y(CInstance* in, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, in->y);
}
bool SV_Y(CInstance* in, int32_t, const ScriptValue* v) {
    in->SetPosition(in->x, BuiltinVar_Single(v));
    return true;
}

// For fields that stand alone: the setter stores the single and does nothing more. A field that
// other state depends on belongs in KK_MOTION_FIELD, whose setter calls a CInstance operation
// instead of writing the field.
#define KK_SINGLE_FIELD(Name, field)                                                                         \
    bool GV_##Name(CInstance* in, int32_t, ScriptValue* out) {                                               \
        return BuiltinVar_SetReal(out, in->field);                                                                         \
    }                                                                                                        \
    bool SV_##Name(CInstance* in, int32_t, const ScriptValue* v) {                                           \
        in->field = BuiltinVar_Single(v);                                                                    \
        return true;                                                                                         \
    }
KK_SINGLE_FIELD(Xprevious, xPrevious)
KK_SINGLE_FIELD(Yprevious, yPrevious)
KK_SINGLE_FIELD(Xstart, xStart)
KK_SINGLE_FIELD(Ystart, yStart)
KK_SINGLE_FIELD(Friction, friction)
KK_SINGLE_FIELD(Gravity, gravity)
KK_SINGLE_FIELD(GravityDirection, gravityDirection)
KK_SINGLE_FIELD(ImageSpeed, imageSpeed)
#undef KK_SINGLE_FIELD

#define KK_MOTION_FIELD(Name, field, setter)                                                                 \
    bool GV_##Name(CInstance* in, int32_t, ScriptValue* out) {                                               \
        return BuiltinVar_SetReal(out, in->field);                                                                         \
    }                                                                                                        \
    bool SV_##Name(CInstance* in, int32_t, const ScriptValue* v) {                                           \
        in->setter(BuiltinVar_Single(v));                                                                    \
        return true;                                                                                         \
    }
KK_MOTION_FIELD(Hspeed, hSpeed, SetHSpeed)
KK_MOTION_FIELD(Vspeed, vSpeed, SetVSpeed)
KK_MOTION_FIELD(Speed, speed, SetSpeed)
KK_MOTION_FIELD(Direction, direction, SetDirection)
KK_MOTION_FIELD(ImageXscale, xScale, SetImageXScale)
KK_MOTION_FIELD(ImageYscale, yScale, SetImageYScale)
KK_MOTION_FIELD(ImageAngle, angle, SetImageAngle)
#undef KK_MOTION_FIELD

// --- identity and flags ------------------------------------------------------------------------

bool GV_Id(CInstance* in, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, in->id);
}
bool GV_ObjectIndex(CInstance* in, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, in->objectIndex);
}
bool GV_InCollisionTree(CInstance* in, int32_t, ScriptValue* out) {
    return Flag(out, in, INSTANCE_IN_COLLISION_TREE);
}
bool GV_Visible(CInstance* in, int32_t, ScriptValue* out) {
    return Flag(out, in, INSTANCE_VISIBLE);
}
bool SV_Visible(CInstance* in, int32_t, const ScriptValue* v) {
    // Any value that rounds to something other than 0 switches this on, negative ones included.
    SetFlag(in, INSTANCE_VISIBLE, BuiltinVar_NonZeroSwitch(v));
    return true;
}
bool GV_Persistent(CInstance* in, int32_t, ScriptValue* out) {
    return Flag(out, in, INSTANCE_PERSISTENT);
}
bool SV_Persistent(CInstance* in, int32_t, const ScriptValue* v) {
    SetFlag(in, INSTANCE_PERSISTENT, BuiltinVar_NonZeroSwitch(v));
    return true;
}
bool GV_Solid(CInstance* in, int32_t, ScriptValue* out) {
    return Flag(out, in, INSTANCE_SOLID);
}
// Solidity decides whether the instance takes part in collisions, so this setter also keeps the
// collision services up to date. Turning it on and turning it off need different work.
bool SV_Solid(CInstance* in, int32_t, const ScriptValue* v) {
    IInstanceServices* services = Instance_Services();
    if (BuiltinVar_NonZeroSwitch(v)) {
        // Both bits are raised together, so the box is recomputed at its next read. This and the
        // dirty mark below happen even if the instance was solid already.
        in->instanceFlags |= INSTANCE_SOLID | INSTANCE_BBOX_STALE;
        services->CollisionMarkDirty(in);
        return true;
    }
    in->instanceFlags &= ~INSTANCE_SOLID;
    // An instance may have a reason to stay in collision handling besides being solid: its object
    // definition carries the collision mask flag. With no definition there is no such reason.
    bool takesPart =
        in->objectDef != nullptr && (in->objectDef->DefinitionFlags() & OBJECT_DEF_COLLISION_MASK) != 0;
    // Removed only if nothing else keeps it there. Dropping it without these two tests would take
    // out an instance that still has to be found by collision checks.
    if (!services->CollisionHoldsAll() && !takesPart) services->CollisionRemoveInstance(in);
    return true;
}

// --- alarms --------------------------------------------------------------------------------------

namespace {
// There are twelve alarms, 0 to 11. Another index, such as -1 or 12, falls back to alarm 0, so
// getter and setter agree on the slot they touch.
int32_t AlarmIndex(int32_t index) {
    return index >= 0 && index <= 11 ? index : 0;
}
} // namespace

bool GV_Alarm(CInstance* in, int32_t index, ScriptValue* out) {
    return BuiltinVar_SetReal(out, in->GetAlarm(AlarmIndex(index)));
}
bool SV_Alarm(CInstance* in, int32_t index, const ScriptValue* v) {
    // Floor goes towards minus infinity, not towards 0: 2.9 gives 2 and -0.5 gives -1.
    float steps = static_cast<float>(std::floor(BuiltinVar_Single(v)));
    // The range is tested before the cast, which would be undefined outside it. The upper bound is
    // exclusive because 2147483647 has no exact single. NaN fails the test and, like values too
    // large or too small, becomes INT32_MIN.
    int32_t n = steps >= -2147483648.0f && steps < 2147483648.0f ? static_cast<int32_t>(steps) : INT32_MIN;
    in->SetAlarm(AlarmIndex(index), n);
    return true;
}

// --- bounding box ----------------------------------------------------------------------------------

bool GV_BboxLeft(CInstance* in, int32_t, ScriptValue* out) {
    // The address is passed, not the value, because BoxEdge may first recompute the box. The other
    // three edges follow the same pattern.
    return BuiltinVar_SetReal(out, BoxEdge(in, &in->bboxLeft));
}
bool GV_BboxRight(CInstance* in, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, BoxEdge(in, &in->bboxRight));
}
bool GV_BboxTop(CInstance* in, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, BoxEdge(in, &in->bboxTop));
}
bool GV_BboxBottom(CInstance* in, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, BoxEdge(in, &in->bboxBottom));
}

// --- sprite and image --------------------------------------------------------------------------------

bool GV_SpriteIndex(CInstance* in, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, in->spriteIndex);
}
bool SV_SpriteIndex(CInstance* in, int32_t, const ScriptValue* v) {
    // The sprite index goes through the general integer conversion, while the mask index below is
    // narrowed to single and rounded. Keep them apart, as they can differ on fractions and large
    // values.
    in->SetSpriteIndex(ScriptValue_ToInt32(v));
    return true;
}
bool GV_MaskIndex(CInstance* in, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, in->maskIndex);
}
bool SV_MaskIndex(CInstance* in, int32_t, const ScriptValue* v) {
    in->SetMaskIndex(BuiltinVar_RoundedSingle(v));
    return true;
}
bool GV_ImageIndex(CInstance* in, int32_t, ScriptValue* out) {
    // Read through GetImageIndex and not from the field, although the setter below writes the
    // field directly.
    return BuiltinVar_SetReal(out, in->GetImageIndex());
}
bool SV_ImageIndex(CInstance* in, int32_t, const ScriptValue* v) {
    // Stored as given: a frame past the end or below 0 is not wrapped or refused here.
    in->imageIndex = BuiltinVar_Single(v);
    return true;
}
bool GV_ImageNumber(CInstance* in, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, in->GetImageNumber());
}
// One variable stands for two fields: -1 means the image is animating, another value is the frame
// it is held on. SV_ImageSingle is the counterpart.
bool GV_ImageSingle(CInstance* in, int32_t, ScriptValue* out) {
    // A NaN speed counts as not 0.
    return BuiltinVar_SetReal(out, in->imageSpeed != 0.0f ? -1.0 : in->GetImageIndex());
}
bool SV_ImageSingle(CInstance* in, int32_t, const ScriptValue* v) {
    double x = BuiltinVar_Real(v);
    // The sign is tested on the double, before narrowing could turn a tiny negative number into
    // -0. A negative value starts the animation at speed 1 and leaves the current frame alone; 3
    // stops it and selects frame 3.
    if (x < 0.0) {
        in->imageSpeed = 1.0f;
    } else {
        in->imageSpeed = 0.0f;
        in->imageIndex = static_cast<float>(x);
    }
    return true;
}
bool GV_ImageAlpha(CInstance* in, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, in->alpha);
}
bool SV_ImageAlpha(CInstance* in, int32_t, const ScriptValue* v) {
    in->alpha = BuiltinVar_Single(v);
    // Called after the store, so that it finds the new alpha in place. Alpha is not limited to
    // 0..1 here.
    in->UpdateSimpleDraw();
    return true;
}
bool GV_ImageBlend(CInstance* in, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, in->blend);
}
bool SV_ImageBlend(CInstance* in, int32_t, const ScriptValue* v) {
    // A colour is read as an unsigned 32-bit number directly, without passing through single,
    // which could not hold all its digits.
    in->blend = Arg_GetUInt32(v, 0);
    in->UpdateSimpleDraw();
    return true;
}

namespace {
// A sprite dimension times a scale, multiplied in single precision.
double SpriteScaled(const CInstance* in, int32_t SpriteGeometry::*field, float scale) {
    ISprite* sprite = SpriteOf(in);
    // Without a sprite the four size and offset variables read 0, not undefined.
    if (sprite == nullptr) return 0.0;
    // The product keeps the sign of the scale, so a mirrored sprite has a negative width: 32 times
    // -1 gives -32. Single precision shows after widening: 32 times 0.1 reads as about 3.20000005.
    return static_cast<float>(sprite->Geometry().*field) * scale;
}
} // namespace

bool GV_SpriteWidth(CInstance* in, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, SpriteScaled(in, &SpriteGeometry::width, in->xScale));
}
bool GV_SpriteHeight(CInstance* in, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, SpriteScaled(in, &SpriteGeometry::height, in->yScale));
}
bool GV_SpriteXoffset(CInstance* in, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, SpriteScaled(in, &SpriteGeometry::originX, in->xScale));
}
bool GV_SpriteYoffset(CInstance* in, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, SpriteScaled(in, &SpriteGeometry::originY, in->yScale));
}

// --- depth and layer ------------------------------------------------------------------------------------

bool GV_Depth(CInstance* in, int32_t, ScriptValue* out) {
    return BuiltinVar_SetReal(out, in->depth);
}
bool SV_Depth(CInstance* in, int32_t, const ScriptValue* v) {
    float depth = BuiltinVar_Single(v);
    // An unchanged depth ends here and puts nothing on the list. NaN equals nothing, itself
    // included, so it goes on to the store.
    if (depth == in->depth) return true;
    in->depth = depth;
    // The new depth is readable at once, while the instance is put on a list of depth changes. It
    // is added uniquely because a script may set the depth several times.
    DepthChangeList().AddUnique(in);
    return true;
}

bool GV_Layer(CInstance* in, int32_t, ScriptValue* out) {
    // The flag decides, not layerId, which may still hold a number while the instance is on no
    // layer.
    if ((in->instanceFlags & INSTANCE_ON_LAYER) == 0) return BuiltinVar_SetReal(out, -1.0);
    bool madeForDepth = false;
    bool exists = Instance_Services()->FindLayer(in->layerId, &madeForDepth);
    // A layer made just to serve a depth value is hidden from scripts and reads as -1, the same as
    // a layer that no longer exists.
    return BuiltinVar_SetReal(out, exists && !madeForDepth ? in->layerId : -1.0);
}
bool SV_Layer(CInstance* in, int32_t, const ScriptValue* v) {
    IInstanceServices* services = Instance_Services();
    // Must come before layerId is overwritten: the call is given only the instance, so the old id
    // has to be still in place.
    services->LayerRemoveInstance(in);
    in->layerId = BuiltinVar_Truncated(v);
    bool madeForDepth = false;
    // An id that names no layer is stored but the instance is added nowhere. The madeForDepth
    // result is not used here, so such a layer is accepted too.
    if (services->FindLayer(in->layerId, &madeForDepth)) services->LayerAddInstance(in->layerId, in);
    return true;
}

// --- path and timeline ---------------------------------------------------------------------------------

bool GV_PathIndex(CInstance* in, int32_t, ScriptValue* out) {
    // An instance without a path and timeline record has a null pointer here and reads as having
    // no path, -1.
    return BuiltinVar_SetReal(out, in->pathTimeline != nullptr ? in->pathTimeline->pathIndex : -1);
}

// Getters test for the record and fall back to the given default; they do not create one. The cast
// gives both branches the same type, so integer and single fields can share the macro.
#define KK_RECORD_FIELD(Name, field, missing)                                                                \
    bool GV_##Name(CInstance* in, int32_t, ScriptValue* out) {                                               \
        return BuiltinVar_SetReal(out,                                                                                     \
                    in->pathTimeline != nullptr ? static_cast<double>(in->pathTimeline->field) : (missing)); \
    }
// The defaults differ by group: without a record the path values read 0, while the timeline values
// read -1.
KK_RECORD_FIELD(PathPosition, pathPosition, 0.0)
KK_RECORD_FIELD(PathPositionprevious, pathPositionPrevious, 0.0)
KK_RECORD_FIELD(PathSpeed, pathSpeed, 0.0)
KK_RECORD_FIELD(PathScale, pathScale, 0.0)
KK_RECORD_FIELD(PathOrientation, pathOrientation, 0.0)
KK_RECORD_FIELD(PathEndaction, pathEndAction, 0.0)
KK_RECORD_FIELD(TimelineIndex, timelineIndex, -1.0)
KK_RECORD_FIELD(TimelinePosition, timelinePosition, -1.0)
KK_RECORD_FIELD(TimelineSpeed, timelineSpeed, -1.0)
#undef KK_RECORD_FIELD

bool SV_PathPosition(CInstance* in, int32_t, const ScriptValue* v) {
    in->SetPathPosition(BuiltinVar_Single(v));
    return true;
}
bool SV_PathPositionprevious(CInstance* in, int32_t, const ScriptValue* v) {
    in->SetPathPositionPrevious(BuiltinVar_Single(v));
    return true;
}
bool SV_PathSpeed(CInstance* in, int32_t, const ScriptValue* v) {
    in->SetPathSpeed(BuiltinVar_Single(v));
    return true;
}
bool SV_PathScale(CInstance* in, int32_t, const ScriptValue* v) {
    in->SetPathScale(BuiltinVar_Single(v));
    return true;
}
bool SV_PathOrientation(CInstance* in, int32_t, const ScriptValue* v) {
    in->SetPathOrientation(BuiltinVar_Single(v));
    return true;
}
bool SV_PathEndaction(CInstance* in, int32_t, const ScriptValue* v) {
    in->SetPathEndAction(BuiltinVar_RoundedSingle(v));
    return true;
}
bool SV_TimelineIndex(CInstance* in, int32_t, const ScriptValue* v) {
    in->SetTimelineIndex(BuiltinVar_RoundedSingle(v));
    return true;
}
bool SV_TimelinePosition(CInstance* in, int32_t, const ScriptValue* v) {
    // PathRecord is used here, not the pathTimeline pointer the getters test. Its result is
    // dereferenced at once, so it must give a record even for an instance that had none.
    in->PathRecord()->timelinePosition = BuiltinVar_Single(v);
    return true;
}
bool SV_TimelineSpeed(CInstance* in, int32_t, const ScriptValue* v) {
    in->PathRecord()->timelineSpeed = BuiltinVar_Single(v);
    return true;
}
// Running and looping are bits of the instance's flags, not fields of the record, so they can be
// read and set without one.
bool GV_TimelineRunning(CInstance* in, int32_t, ScriptValue* out) {
    return Flag(out, in, INSTANCE_TIMELINE_RUNNING);
}
bool SV_TimelineRunning(CInstance* in, int32_t, const ScriptValue* v) {
    // This uses the switch that is on from 1 upwards, so -1 stops the timeline, whereas -1 makes
    // an instance visible in SV_Visible.
    SetFlag(in, INSTANCE_TIMELINE_RUNNING, BuiltinVar_Switch(v));
    return true;
}
bool GV_TimelineLoop(CInstance* in, int32_t, ScriptValue* out) {
    return Flag(out, in, INSTANCE_TIMELINE_LOOPS);
}
bool SV_TimelineLoop(CInstance* in, int32_t, const ScriptValue* v) {
    SetFlag(in, INSTANCE_TIMELINE_LOOPS, BuiltinVar_Switch(v));
    return true;
}
