// The particle built-ins of the physics world: single particles, groups
// shaped by a circle, a box or a polygon, deletion by index, region and
// group, flags and categories, the export into buffers and the drawing
// with a sprite frame, in the script's pixels and degrees.
//
// What must stay true: each built-in checks the room's world first and
// reports "<name>() The current room does not have a physics world
// representation" without it; indices and group numbers are checked before
// use; the export leaves the buffer's position where it was. Arguments are
// read first to last, one statement each: inside one call's argument list
// the users' compiler reads them last to first.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Buffer/IBuffer.h"
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Function/Function_Physics.h"
#include "engine/Physics/PhysicsParticles.h"
#include "engine/Physics/PhysicsFixture_Class.h"
#include "engine/Physics/PhysicsWorld_Class.h"
#include "engine/Support/Support_DS_List.h"

namespace {

// Gives scripts their particle calls as thin wrappers over the particle system that the room's
// physics world owns. A call reads its arguments, turns pixels into metres and degrees into
// radians, lets the world or its particle system do the work, and converts any answer back. Groups
// are built over several calls that share one definition kept in the world: begin fills the common
// values, a shape call picks the outline, polygon points follow one at a time, and end creates the
// group. The three data exports meet in one writer, and the group getters in one function with a
// selector.
constexpr const char* kNoWorldTail = "() The current room does not have a physics world representation";

// Looks the world up afresh for the named built-in. The report is the name and the tail joined,
// which is why the tail starts with "()". On null the caller must stop, since the particle system
// hangs off the world.
CRoomPhysicsWorld* ParticleWorld(const char* name) {
    CRoomPhysicsWorld* w = Physics_CurrentWorld();
    if (w == nullptr) Error_Report((std::string(name) + kNoWorldTail).c_str(), false);
    return w;
}

// Numbers go back to the script as reals, so counts, flags and group numbers are widened to
// double; a 32-bit integer survives that exactly.
void SetParticleResult(ScriptValue& result, double v) {
    ScriptValue_SetReal(&result, v);
}

// Splits a colour with its lowest byte first: 0x112233 gives out[0] = 0x33, out[1] = 0x22 and
// out[2] = 0x11. The export packs from these same positions, so the two must change together.
void ParticleColourBytes(uint8_t out[4], int32_t colour, double alpha) {
    out[0] = static_cast<uint8_t>(colour & 255);
    out[1] = static_cast<uint8_t>((colour >> 8) & 255);
    out[2] = static_cast<uint8_t>((colour >> 16) & 255);
    // Alpha times 255 as a whole number, of which the byte keeps the low
    // eight bits (2 gives 254); a value no 32-bit integer holds gives 0.
    const double a = alpha * 255.0;
    // The lower bound lies one below the smallest int32 because the cast drops the fraction:
    // -2147483648.5 still becomes -2147483648. Outside these bounds the cast to int32_t would be
    // undefined. An alpha of 0.5 gives 127.5 and is stored as 127; NaN and infinity are stopped by
    // isfinite.
    const bool fits = std::isfinite(a) && a > -2147483649.0 && a < 2147483648.0;
    out[3] = static_cast<uint8_t>(fits ? static_cast<uint32_t>(static_cast<int32_t>(a)) & 255u : 0u);
}

// Declares w, ps and s in the scope of the built-in that uses it and returns from that built-in
// when there is no world. It therefore can't be wrapped in a block of its own, fits only functions
// returning void, and may stand once per scope. A result meant for the case without a world must
// be set before it. The two void casts keep built-ins that use neither s nor ps free of warnings.
#define KK_PARTICLE_WORLD(name)                                                                             \
    CRoomPhysicsWorld* w = ParticleWorld(name);                                                              \
    if (w == nullptr) return;                                                                                \
    CPhysicsParticles& ps = w->Particles();                                                                  \
    const float s = w->pixels_to_metres;                                                                     \
    (void)s;                                                                                                 \
    (void)ps

KK_BUILTIN(F_ParticleCreate) {
    BuiltinArgs<8> a(argc, args);
    // Set before the world check, whose early return then leaves -1 as the answer.
    SetParticleResult(result, -1.0);
    KK_PARTICLE_WORLD("physics_particle_create");
    const uint32_t flags = Arg_GetUInt32(a, 0);
    // Positions and speeds are scaled alike: with s = 0.1, x = 50 pixels becomes 5 metres and a
    // speed of 20 pixels per second becomes 2 metres per second.
    const float x = Arg_GetFloat(a, 1) * s, y = Arg_GetFloat(a, 2) * s;
    const float vx = Arg_GetFloat(a, 3) * s, vy = Arg_GetFloat(a, 4) * s;
    const int32_t rgb = Arg_GetInt32(a, 5);
    const double alpha = Arg_GetReal(a, 6);
    // The four bytes live on the stack and are filled before Create is called, so the colour and
    // alpha arguments are read ahead of the last one.
    uint8_t colour[4];
    ParticleColourBytes(colour, rgb, alpha);
    SetParticleResult(result, ps.Create(flags, b2Vec2(x, y), b2Vec2(vx, vy), colour, Arg_GetInt32(a, 7)));
}

KK_BUILTIN(F_ParticleDelete) {
    BuiltinArgs<1> a(argc, args);
    KK_PARTICLE_WORLD("physics_particle_delete");
    // The index goes on as the script gave it, with no bounds test at this level.
    ps.Destroy(Arg_GetInt32(a, 0));
}

KK_BUILTIN(F_ParticleDeleteRegionCircle) {
    BuiltinArgs<3> a(argc, args);
    KK_PARTICLE_WORLD("physics_particle_delete_region_circle");
    const float x = Arg_GetFloat(a, 0) * s, y = Arg_GetFloat(a, 1) * s;
    b2CircleShape circle;
    // The sign of the radius is dropped, so -10 clears the same circle as 10.
    circle.m_radius = std::fabs(Arg_GetFloat(a, 2) * s);
    // The shape is built around its own origin and the transform carries the position, so the
    // circle's own centre stays at zero.
    ps.DestroyInShape(circle, b2Transform(b2Vec2(x, y), b2Rot(0.0f)));
}

KK_BUILTIN(F_ParticleDeleteRegionBox) {
    BuiltinArgs<4> a(argc, args);
    KK_PARTICLE_WORLD("physics_particle_delete_region_box");
    const float x = Arg_GetFloat(a, 0) * s, y = Arg_GetFloat(a, 1) * s;
    // These are half sizes, as SetAsBox expects: 10 and 5 clear an area 20 pixels wide and 10
    // high, centred on x, y.
    const float hw = std::fabs(Arg_GetFloat(a, 2) * s), hh = std::fabs(Arg_GetFloat(a, 3) * s);
    // A box of no size holds the particles on it; one whose size is no
    // number would hold every particle, as no test of a point fails.
    if (std::isnan(hw) || std::isnan(hh)) return;
    b2PolygonShape box;
    box.SetAsBox(hw, hh);
    ps.DestroyInShape(box, b2Transform(b2Vec2(x, y), b2Rot(0.0f)));
}

// Reads the corners from a list of x, y pairs in room pixels, brings them into the winding Box2D
// uses and removes the particles inside. A missing list, an empty one or an unusable outline
// deletes nothing and reports nothing.
KK_BUILTIN(F_ParticleDeleteRegionPoly) {
    BuiltinArgs<1> a(argc, args);
    KK_PARTICLE_WORLD("physics_particle_delete_region_poly");
    CDS_List* list = DsList_Get(Arg_GetInt32(a, 0));
    if (list == nullptr) return;
    std::vector<b2Vec2> points;
    // Testing i + 1 drops an odd value at the end: five values give two points. The size test
    // stops at eight corners, so a list of twenty values uses only its first sixteen.
    for (int32_t i = 0; i + 1 < list->Size() && points.size() < 8; i += 2) {
        // x before y: the order of a call's own arguments is the compiler's
        const float x = static_cast<float>(Arg_GetRealAt(list->GetValue(i), 0)) * s;
        const float y = static_cast<float>(Arg_GetRealAt(list->GetValue(i + 1), 0)) * s;
        points.emplace_back(x, y);
    }
    if (points.empty()) return;
    // Sums twice the signed area. The corners (0,0), (0,1), (1,1), (1,0) give 0 - 1 - 1 + 0 = -2,
    // so they run clockwise in Box2D's axes and are reversed below; a positive sum is left alone.
    float area = 0.0f;
    for (size_t i = 0; i < points.size(); ++i)
        area += points[i].x * points[(i + 1) % points.size()].y - points[i].y * points[(i + 1) % points.size()].x;
    if (area < 0.0f) std::reverse(points.begin(), points.end());
    // Must come after the reversal, so that the outline is tested in the order Set receives, and
    // before Set, because Box2D asserts on point counts it can't take.
    if (!Physics_ValidPolygon(points.data(), static_cast<int32_t>(points.size()))) return;
    b2PolygonShape poly;
    poly.Set(points.data(), static_cast<int32_t>(points.size()));
    // The corners are already in world coordinates, so the transform is the identity, unlike the
    // circle and box regions.
    ps.DestroyInShape(poly, b2Transform(b2Vec2(0.0f, 0.0f), b2Rot(0.0f)));
}

KK_BUILTIN(F_ParticleSetFlags) {
    BuiltinArgs<2> a(argc, args);
    KK_PARTICLE_WORLD("physics_particle_set_flags");
    // The new value replaces the whole flag word; bits the script wants to keep must be passed
    // again. Without such a particle the call does nothing.
    if (PhysicsParticle* p = ps.Get(Arg_GetInt32(a, 0))) p->flags = Arg_GetUInt32(a, 1);
}

KK_BUILTIN(F_ParticleSetCategoryFlags) {
    BuiltinArgs<2> a(argc, args);
    KK_PARTICLE_WORLD("physics_particle_set_category_flags");
    const int32_t category = Arg_GetInt32(a, 0);
    const uint32_t flags = Arg_GetUInt32(a, 1);
    // Category 0 selects every particle, whatever its own category, so particles that carry
    // category 0 can't be addressed alone. As above, the flag word is replaced and not merged.
    for (int32_t i = 0; i < ps.Count(); ++i)
        if (category == 0 || ps.Get(i)->category == category) ps.Get(i)->flags = flags;
}

KK_BUILTIN(F_ParticleCount) {
    // Tells "no world" (-1) apart from a world without particles (0).
    SetParticleResult(result, -1.0);
    KK_PARTICLE_WORLD("physics_particle_count");
    SetParticleResult(result, ps.Count());
}

// A negative gravity scale lifts the particles; a negative count, density
// or damping would turn the solver's pressure and damping into pushes that
// grow without end, so those keep the value they had.
#define KK_PARTICLE_SETTING(Get, Set, getName, setName, field, toWorld, fromWorld, negativeAllowed)         \
    KK_BUILTIN(Get) {                                                                                        \
        SetParticleResult(result, -1.0);                                                                               \
        KK_PARTICLE_WORLD(getName);                                                                          \
        SetParticleResult(result, fromWorld(ps.field));                                                                \
    }                                                                                                        \
    KK_BUILTIN(Set) {                                                                                        \
        BuiltinArgs<1> a(argc, args);                                                                        \
        KK_PARTICLE_WORLD(setName);                                                                          \
        const float v = toWorld(Arg_GetFloat(a, 0));                                                         \
        if (std::isfinite(v) && (v >= 0.0f || negativeAllowed)) ps.field = decltype(ps.field)(v);            \
    }
// The identity conversion, for settings that hold no length and so read the same in pixels and
// metres.
#define KK_SAME(x) (x)
#define KK_TO_METRES(x) ((x) * s)
#define KK_TO_PIXELS(x) ((x) / s)
// Each use makes a getter and a setter for one field. The last argument decides on negative
// values: -1 is stored as a gravity scale but ignored as a density, while 0 is accepted by all
// four. NaN and infinity are ignored everywhere. Values pass through a float before the cast to
// the field's type, so a maximum count is exact up to 16777216.
KK_PARTICLE_SETTING(F_ParticleGetMaxCount, F_ParticleSetMaxCount, "physics_particle_max_count",
                    "physics_particle_set_max_count", max_count, KK_SAME, KK_SAME, false)
KK_PARTICLE_SETTING(F_ParticleGetDensity, F_ParticleSetDensity, "physics_particle_density",
                    "physics_particle_set_density", density, KK_SAME, KK_SAME, false)
KK_PARTICLE_SETTING(F_ParticleGetDamping, F_ParticleSetDamping, "physics_particle_damping",
                    "physics_particle_set_damping", damping, KK_SAME, KK_SAME, false)
KK_PARTICLE_SETTING(F_ParticleGetGravityScale, F_ParticleSetGravityScale, "physics_particle_gravity_scale",
                    "physics_particle_set_gravity_scale", gravity_scale, KK_SAME, KK_SAME, true)
#undef KK_PARTICLE_SETTING

KK_BUILTIN(F_ParticleGetRadius) {
    SetParticleResult(result, -1.0);
    KK_PARTICLE_WORLD("physics_particle_radius");
    // The radius is one value for the whole particle system, kept in metres: 0.4 with s = 0.1
    // reads as 4 pixels.
    SetParticleResult(result, ps.radius / s);
}
KK_BUILTIN(F_ParticleSetRadius) {
    BuiltinArgs<1> a(argc, args);
    KK_PARTICLE_WORLD("physics_particle_set_radius");
    // Scaled before the test, as the limit applies to metres. A refused radius leaves the old one
    // in force without a report.
    const float r = Arg_GetFloat(a, 0) * s;
    // The neighbour grid needs a radius it can carry; the library's slop is
    // no bound of the runner's particles.
    if (CPhysicsParticles::UsableRadius(r)) ps.radius = r;
}

// --- export -----------------------------------------------------------------------------------

void WriteParticles(CRoomPhysicsWorld* w, IBuffer* buffer, uint32_t what, int32_t first, int32_t end) {
    // Writes particles first up to but not including end, starting at the buffer's current
    // position. Bits of what choose the fields, and their order is fixed: 1 flags, 2 position, 4
    // velocity, 8 colour, 16 category. With 31, one particle takes seven values of four bytes, 28
    // bytes in all; with 0 nothing is written. Scripts that read the data depend on this order.
    CPhysicsParticles& ps = w->Particles();
    // A bad range writes nothing, rather than being cut to fit. An empty system ends here too,
    // since first = 0 is not below a count of 0.
    if (first < 0 || first >= ps.Count() || end < first || end > ps.Count()) return;
    const float s = w->pixels_to_metres;
    // Taken before the first write, as the writes move the position that the Seek at the end must
    // restore.
    const int32_t at = buffer->Tell();
    ScriptValue v;
    // One ScriptValue is reused for all the writes. The double holds any 32-bit flag word or
    // colour without loss.
    auto put = [&](int32_t type, double x) {
        ScriptValue_SetReal(&v, x);
        buffer->Write(type, &v);
    };
    for (int32_t i = first; i < end; ++i) {
        // Get is dereferenced without a null test, which relies on the range check above;
        // weakening that check would break this line.
        const PhysicsParticle& p = *ps.Get(i);
        if ((what & 1) != 0) put(BUFFER_U32, p.flags);
        if ((what & 2) != 0) {
            put(BUFFER_F32, p.position.x / s);
            put(BUFFER_F32, p.position.y / s);
        }
        if ((what & 4) != 0) {
            put(BUFFER_F32, p.velocity.x / s);
            put(BUFFER_F32, p.velocity.y / s);
        }
        // Packs alpha highest, then bytes 0, 1 and 2, so red and blue trade places against the
        // script's colour: 0x112233 with alpha 1 comes out as 0xFF332211.
        if ((what & 8) != 0)
            put(BUFFER_U32, (uint32_t(p.colour[3]) << 24) | (uint32_t(p.colour[0]) << 16) |
                                (uint32_t(p.colour[1]) << 8) | uint32_t(p.colour[2]));
        if ((what & 16) != 0) put(BUFFER_S32, p.category);
    }
    // Because the position is put back, a second export without a seek between them starts at the
    // same place as the first.
    buffer->Seek(0, at);
}

// Reports a bad index itself, so callers need only skip their work on null.
IBuffer* BufferOrReport(int32_t index) {
    IBuffer* b = Buffer_Get(index);
    if (b == nullptr) Error_Report("Illegal Buffer Index", false);
    return b;
}

KK_BUILTIN(F_ParticleGetData) {
    BuiltinArgs<2> a(argc, args);
    KK_PARTICLE_WORLD("physics_particle_data");
    // The field mask is read only once the buffer is known to exist.
    if (IBuffer* b = BufferOrReport(Arg_GetInt32(a, 0))) WriteParticles(w, b, Arg_GetUInt32(a, 1), 0, ps.Count());
}
KK_BUILTIN(F_ParticleGetDataParticle) {
    BuiltinArgs<3> a(argc, args);
    KK_PARTICLE_WORLD("physics_particle_get_data_particle");
    const int32_t i = Arg_GetInt32(a, 0);
    // A single particle is exported as the range from i to i + 1, which lets WriteParticles turn
    // away an index such as -1 or the count itself, silently.
    if (IBuffer* b = BufferOrReport(Arg_GetInt32(a, 1))) WriteParticles(w, b, Arg_GetUInt32(a, 2), i, i + 1);
}

// --- groups -------------------------------------------------------------------------------------

KK_BUILTIN(F_ParticleGroupBegin) {
    BuiltinArgs<12> a(argc, args);
    KK_PARTICLE_WORLD("physics_particle_group_begin");
    // A reference into the world's particle system, so the values last between the separate
    // built-in calls until EndGroup uses them. Begin sets no shape, size or points: those stay as
    // they were until a shape call changes them.
    PhysicsParticleGroupDef& d = ps.group_def;
    d.flags = Arg_GetUInt32(a, 0);
    d.group_flags = Arg_GetUInt32(a, 1);
    d.position.x = Arg_GetFloat(a, 2) * s;
    d.position.y = Arg_GetFloat(a, 3) * s;
    // Degrees to radians with the sign turned: 90 becomes about -1.571. The angular velocity below
    // keeps its sign, so 90 there becomes about +1.571.
    d.angle = Arg_GetFloat(a, 4) * -kPhysicsPi / 180.0f;
    d.linear_velocity.x = Arg_GetFloat(a, 5) * s;
    d.linear_velocity.y = Arg_GetFloat(a, 6) * s;
    d.angular_velocity = Arg_GetFloat(a, 7) * kPhysicsPi / 180.0f;
    const int32_t rgb = Arg_GetInt32(a, 8);
    ParticleColourBytes(d.colour, rgb, Arg_GetReal(a, 9));
    // Strength and category carry no unit and are stored as given.
    d.strength = Arg_GetFloat(a, 10);
    d.category = Arg_GetInt32(a, 11);
}
KK_BUILTIN(F_ParticleGroupCircle) {
    BuiltinArgs<1> a(argc, args);
    KK_PARTICLE_WORLD("physics_particle_group_circle");
    // The shape numbers are 0 for a circle, 1 for a box and 2 for a polygon. Each shape call sets
    // its number and clears the points, so corners from an earlier polygon can't linger.
    ps.group_def.shape = 0;
    ps.group_def.radius = std::fabs(Arg_GetFloat(a, 0) * s);
    ps.group_def.points.clear();
}
KK_BUILTIN(F_ParticleGroupBox) {
    BuiltinArgs<2> a(argc, args);
    KK_PARTICLE_WORLD("physics_particle_group_box");
    float w2 = Arg_GetFloat(a, 0) * s, h2 = Arg_GetFloat(a, 1) * s;
    ps.group_def.shape = 1;
    // The sizes are half extents in metres. A size of 0 becomes 1 metre, which is 10 pixels when s
    // = 0.1, and a negative size counts as positive, so neither gives an empty box.
    ps.group_def.half.Set(w2 == 0.0f ? 1.0f : std::fabs(w2), h2 == 0.0f ? 1.0f : std::fabs(h2));
    ps.group_def.points.clear();
}
KK_BUILTIN(F_ParticleGroupPolygon) {
    KK_PARTICLE_WORLD("physics_particle_group_polygon");
    // Must run before the points are added, since F_ParticleGroupAddPoint refuses them for any
    // other shape. Calling it again starts the outline anew.
    ps.group_def.shape = 2;
    ps.group_def.points.clear();
}
KK_BUILTIN(F_ParticleGroupAddPoint) {
    BuiltinArgs<2> a(argc, args);
    KK_PARTICLE_WORLD("physics_particle_group_add_point");
    // A ninth point is dropped without a report and the first eight stay. So is a point added
    // while the shape is a circle or a box.
    if (ps.group_def.shape != 2 || ps.group_def.points.size() >= 8) return;
    const float x = Arg_GetFloat(a, 0) * s, y = Arg_GetFloat(a, 1) * s;
    ps.group_def.points.emplace_back(x, y);
}
KK_BUILTIN(F_ParticleGroupEnd) {
    SetParticleResult(result, -1.0);
    KK_PARTICLE_WORLD("physics_particle_group_end");
    // Passes EndGroup's return value to the script; the other group calls take such a number to
    // find the group.
    SetParticleResult(result, ps.EndGroup());
}
KK_BUILTIN(F_ParticleGroupJoin) {
    BuiltinArgs<2> a(argc, args);
    KK_PARTICLE_WORLD("physics_particle_group_join");
    // Both numbers are read into locals first, so that the order in which a compiler evaluates
    // call arguments doesn't matter.
    const int32_t to = Arg_GetInt32(a, 0), from = Arg_GetInt32(a, 1);
    ps.JoinGroups(to, from);
}
KK_BUILTIN(F_ParticleGroupDelete) {
    BuiltinArgs<1> a(argc, args);
    KK_PARTICLE_WORLD("physics_particle_group_delete");
    ps.DeleteGroup(Arg_GetInt32(a, 0));
}
KK_BUILTIN(F_ParticleGroupCount) {
    BuiltinArgs<1> a(argc, args);
    SetParticleResult(result, -1.0);
    KK_PARTICLE_WORLD("physics_particle_group_count");
    const PhysicsParticleGroup* g = ps.Group(Arg_GetInt32(a, 0));
    // A missing group counts as 0, the same as one without particles; -1 is left for a room
    // without a world.
    SetParticleResult(result, g != nullptr ? g->count : 0);
}
KK_BUILTIN(F_ParticleGroupGetData) {
    BuiltinArgs<3> a(argc, args);
    KK_PARTICLE_WORLD("physics_particle_group_get_data");
    // Group and buffer are both looked up before either is tested, so a bad buffer is reported
    // even when the group is missing. A missing group itself passes silently.
    const PhysicsParticleGroup* g = ps.Group(Arg_GetInt32(a, 0));
    IBuffer* b = BufferOrReport(Arg_GetInt32(a, 1));
    // Relies on a group's particles lying side by side in the system, from first on; whatever
    // moves particles must keep that true.
    if (g != nullptr && b != nullptr) WriteParticles(w, b, Arg_GetUInt32(a, 2), g->first, g->first + g->count);
}

// Selects what GroupGet returns. A new value needs a case in the switch, a getter made by the
// macro and a registration; without the case the script would receive -1.
enum class GroupValue { X, Y, CentreX, CentreY, VelX, VelY, Mass, Inertia, Angle, AngVel, Flags };
// Serves all the group getters: it finds the group once, then converts the chosen value to the
// script's units. The name is passed in so that a missing world is reported under the getter that
// was called.
void GroupGet(ScriptValue& result, int argc, const ScriptValue* args, const char* name, GroupValue what) {
    BuiltinArgs<1> a(argc, args);
    SetParticleResult(result, -1.0);
    KK_PARTICLE_WORLD(name);
    const int32_t n = Arg_GetInt32(a, 0);
    const PhysicsParticleGroup* g = ps.Group(n);
    // A missing group reads as 0 for every value, so the script can't tell it from a group that
    // really is at 0; -1 again stands for no world.
    if (g == nullptr) return SetParticleResult(result, 0.0);
    switch (what) {
    // Position is a value stored in the group, whereas centre, velocity, mass and inertia are
    // asked of the particle system by group number at each call.
    case GroupValue::X: return SetParticleResult(result, g->position.x / s);
    case GroupValue::Y: return SetParticleResult(result, g->position.y / s);
    case GroupValue::CentreX: return SetParticleResult(result, ps.GroupCentre(n).x / s);
    case GroupValue::CentreY: return SetParticleResult(result, ps.GroupCentre(n).y / s);
    case GroupValue::VelX: return SetParticleResult(result, ps.GroupVelocity(n).x / s);
    case GroupValue::VelY: return SetParticleResult(result, ps.GroupVelocity(n).y / s);
    // Mass and inertia stay in the physics world's units; only lengths, speeds and angles are
    // converted.
    case GroupValue::Mass: return SetParticleResult(result, ps.GroupMass(n));
    case GroupValue::Inertia: return SetParticleResult(result, ps.GroupInertia(n));
    // Radians to degrees: a stored angle of pi / 2 reads as 90.
    case GroupValue::Angle: return SetParticleResult(result, g->angle * 180.0f / kPhysicsPi);
    case GroupValue::AngVel: return SetParticleResult(result, ps.GroupAngularVelocity(n) * 180.0f / kPhysicsPi);
    case GroupValue::Flags: return SetParticleResult(result, g->group_flags);
    }
}
// Wraps GroupGet in a function with the signature a built-in must have, since Builtin_Register has
// no place for a selector.
#define KK_GROUP_GETTER(Fn, name, what)                                                                      \
    KK_BUILTIN(Fn) { GroupGet(result, argc, args, name, what); }
KK_GROUP_GETTER(F_ParticleGroupGetX, "physics_particle_group_get_x", GroupValue::X)
KK_GROUP_GETTER(F_ParticleGroupGetY, "physics_particle_group_get_y", GroupValue::Y)
KK_GROUP_GETTER(F_ParticleGroupGetCentreX, "physics_particle_group_get_centre_x", GroupValue::CentreX)
KK_GROUP_GETTER(F_ParticleGroupGetCentreY, "physics_particle_group_get_centre_y", GroupValue::CentreY)
KK_GROUP_GETTER(F_ParticleGroupGetVelX, "physics_particle_group_get_vel_x", GroupValue::VelX)
KK_GROUP_GETTER(F_ParticleGroupGetVelY, "physics_particle_group_get_vel_y", GroupValue::VelY)
KK_GROUP_GETTER(F_ParticleGroupGetMass, "physics_particle_group_get_mass", GroupValue::Mass)
KK_GROUP_GETTER(F_ParticleGroupGetInertia, "physics_particle_group_get_inertia", GroupValue::Inertia)
KK_GROUP_GETTER(F_ParticleGroupGetAngle, "physics_particle_group_get_angle", GroupValue::Angle)
KK_GROUP_GETTER(F_ParticleGroupGetAngVel, "physics_particle_group_get_ang_vel", GroupValue::AngVel)
KK_GROUP_GETTER(F_ParticleGetGroupFlags, "physics_particle_get_group_flags", GroupValue::Flags)
#undef KK_GROUP_GETTER

KK_BUILTIN(F_ParticleSetGroupFlags) {
    BuiltinArgs<2> a(argc, args);
    KK_PARTICLE_WORLD("physics_particle_set_group_flags");
    // Replaces the group's whole flag word, which is separate from the flags each particle
    // carries.
    if (PhysicsParticleGroup* g = ps.Group(Arg_GetInt32(a, 0))) g->group_flags = Arg_GetUInt32(a, 1);
}

// --- drawing ------------------------------------------------------------------------------------

KK_BUILTIN(F_ParticleDraw) {
    BuiltinArgs<4> a(argc, args);
    KK_PARTICLE_WORLD("physics_particles_draw");
    const uint32_t flags = Arg_GetUInt32(a, 0);
    const int32_t category = Arg_GetInt32(a, 1), sprite = Arg_GetInt32(a, 2);
    // Nothing is converted or filtered here: flags, category, sprite and frame go to the world as
    // given, and the world does the choosing and drawing.
    w->DrawParticles(flags, category, sprite, Arg_GetInt32(a, 3));
}
KK_BUILTIN(F_ParticleDrawExt) {
    BuiltinArgs<9> a(argc, args);
    KK_PARTICLE_WORLD("physics_particles_draw");
    const uint32_t flags = Arg_GetUInt32(a, 0);
    const int32_t category = Arg_GetInt32(a, 1), sprite = Arg_GetInt32(a, 2), frame = Arg_GetInt32(a, 3);
    // Declarators in one statement are evaluated from left to right, so these reads keep the
    // script's order. Scale and angle are passed on unconverted, the angle still as the script
    // gave it.
    const float xscale = Arg_GetFloat(a, 4), yscale = Arg_GetFloat(a, 5), angle = Arg_GetFloat(a, 6);
    const uint32_t colour = Arg_GetUInt32(a, 7);
    w->DrawParticlesExt(flags, category, sprite, frame, xscale, yscale, angle, colour, Arg_GetFloat(a, 8));
}

} // namespace

// Ties the script names to the functions above. Those sit in an unnamed namespace, so a built-in
// left out here can't be reached from scripts.
void PhysicsParticles_RegisterBuiltins() {
    Builtin_Register("physics_particle_create", F_ParticleCreate, 8);
    Builtin_Register("physics_particle_delete", F_ParticleDelete, 1);
    Builtin_Register("physics_particle_delete_region_circle", F_ParticleDeleteRegionCircle, 3);
    Builtin_Register("physics_particle_delete_region_box", F_ParticleDeleteRegionBox, 4);
    Builtin_Register("physics_particle_delete_region_poly", F_ParticleDeleteRegionPoly, 1);
    Builtin_Register("physics_particle_set_flags", F_ParticleSetFlags, 2);
    Builtin_Register("physics_particle_set_category_flags", F_ParticleSetCategoryFlags, 2);
    Builtin_Register("physics_particle_count", F_ParticleCount, 0);
    Builtin_Register("physics_particle_get_max_count", F_ParticleGetMaxCount, 0);
    Builtin_Register("physics_particle_get_density", F_ParticleGetDensity, 0);
    Builtin_Register("physics_particle_get_damping", F_ParticleGetDamping, 0);
    Builtin_Register("physics_particle_get_gravity_scale", F_ParticleGetGravityScale, 0);
    Builtin_Register("physics_particle_get_radius", F_ParticleGetRadius, 0);
    Builtin_Register("physics_particle_set_max_count", F_ParticleSetMaxCount, 1);
    Builtin_Register("physics_particle_set_density", F_ParticleSetDensity, 1);
    Builtin_Register("physics_particle_set_damping", F_ParticleSetDamping, 1);
    Builtin_Register("physics_particle_set_gravity_scale", F_ParticleSetGravityScale, 1);
    Builtin_Register("physics_particle_set_radius", F_ParticleSetRadius, 1);
    Builtin_Register("physics_particle_get_data", F_ParticleGetData, 2);
    Builtin_Register("physics_particle_get_data_particle", F_ParticleGetDataParticle, 3);
    Builtin_Register("physics_particle_group_begin", F_ParticleGroupBegin, 12);
    Builtin_Register("physics_particle_group_circle", F_ParticleGroupCircle, 2);
    Builtin_Register("physics_particle_group_box", F_ParticleGroupBox, 3);
    Builtin_Register("physics_particle_group_polygon", F_ParticleGroupPolygon, 1);
    Builtin_Register("physics_particle_group_add_point", F_ParticleGroupAddPoint, 3);
    Builtin_Register("physics_particle_group_end", F_ParticleGroupEnd, 0);
    Builtin_Register("physics_particle_group_join", F_ParticleGroupJoin, 2);
    Builtin_Register("physics_particle_group_delete", F_ParticleGroupDelete, 1);
    Builtin_Register("physics_particle_group_count", F_ParticleGroupCount, 1);
    Builtin_Register("physics_particle_group_get_data", F_ParticleGroupGetData, 3);
    Builtin_Register("physics_particle_group_get_x", F_ParticleGroupGetX, 1);
    Builtin_Register("physics_particle_group_get_y", F_ParticleGroupGetY, 1);
    Builtin_Register("physics_particle_group_get_centre_x", F_ParticleGroupGetCentreX, 1);
    Builtin_Register("physics_particle_group_get_centre_y", F_ParticleGroupGetCentreY, 1);
    Builtin_Register("physics_particle_group_get_vel_x", F_ParticleGroupGetVelX, 1);
    Builtin_Register("physics_particle_group_get_vel_y", F_ParticleGroupGetVelY, 1);
    Builtin_Register("physics_particle_group_get_mass", F_ParticleGroupGetMass, 1);
    Builtin_Register("physics_particle_group_get_inertia", F_ParticleGroupGetInertia, 1);
    Builtin_Register("physics_particle_group_get_angle", F_ParticleGroupGetAngle, 1);
    Builtin_Register("physics_particle_group_get_ang_vel", F_ParticleGroupGetAngVel, 1);
    Builtin_Register("physics_particle_set_group_flags", F_ParticleSetGroupFlags, 2);
    Builtin_Register("physics_particle_get_group_flags", F_ParticleGetGroupFlags, 1);
    Builtin_Register("physics_particle_draw", F_ParticleDraw, 4);
    Builtin_Register("physics_particle_draw_ext", F_ParticleDrawExt, 9);
}
