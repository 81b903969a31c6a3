// A little program of physics glue operations read from bytes, shared by the
// fuzz target and the physics tests: fixture templates from raw point
// lists, radii and box sizes, binds with offsets, joints of every kind with
// raw values, joint value writes, fixture removal, particle groups, body
// settings and world steps, on a world of its own with two instances.
#pragma once

#include "engine/Base/Console.h"
#include "engine/Code/Code_Error.h"
#include "engine/Physics/PhysicsFixture_Class.h"
#include "engine/Physics/PhysicsJoint.h"
#include "engine/Physics/PhysicsParticles.h"
#include "engine/Physics/PhysicsWorld_Class.h"
#include "engine/ScriptObjects/CInstance.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace physicsprogram {

// The console globals still point at this object after a run returns, so it has static storage
// rather than living inside PhysicsProgram_Run.
inline DummyConsole g_Quiet;

// Walks bytes it borrows, so the caller's buffer must outlive it. Reads past the end give zeros
// and leave the position alone, so an operation begun on the last byte still finishes, with zeros
// for whatever is missing.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool More() const { return m_at < m_size; }
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    float Float() {
        // A braced list is evaluated left to right, so raw[0] is the first byte read. All four
        // bytes are consumed in either form: 02 FF 00 00 has an even first byte and gives -1 * 0.5
        // = -0.5. This form spans -64 to 63.5.
        uint8_t raw[4] = {Byte(), Byte(), Byte(), Byte()};
        // Half the time a small number of pixels, half the time raw bits.
        if ((raw[0] & 1) == 0) return static_cast<float>(static_cast<int8_t>(raw[1])) * 0.5f;
        float f;
        std::memcpy(&f, raw, sizeof f);
        return f;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// The first byte picks the shape. The caller must keep the result and end it with
// PhysicsFixture_Delete by its fixture_id.
CPhysicsFixtureDef* Template(Reader& in) {
    CPhysicsFixtureDef* def = PhysicsFixture_Create();
    switch (in.Byte() % 5) {
    case 0: def->SetCircleShape(in.Float()); break;
    case 1: def->SetBoxShape(in.Float(), in.Float()); break;
    case 2: def->SetEdgeShape(in.Float(), in.Float(), in.Float(), in.Float()); break;
    case 3: {
        def->SetPolygonShape();
        // 0 to 11 points, so empty, single-point and repeated-point lists all occur.
        const int32_t n = in.Byte() % 12;
        for (int32_t i = 0; i < n; ++i) def->AddPoint(in.Float(), in.Float());
        break;
    }
    default: {
        def->SetChainShape((in.Byte() & 1) != 0);
        const int32_t n = in.Byte() % 12;
        for (int32_t i = 0; i < n; ++i) def->AddPoint(in.Float(), in.Float());
        break;
    }
    }
    def->density = in.Float();
    def->friction = in.Float();
    def->sensor = (in.Byte() & 1) != 0;
    return def;
}

} // namespace physicsprogram

// Runs one program; every number it reads is taken as it comes.
inline void PhysicsProgram_Run(const uint8_t* data, size_t size) {
    using namespace physicsprogram;
    g_DebugConsole = &g_Quiet;
    g_ReleaseConsole = &g_Quiet;
    // Paired with the switch-off on the last line; an early return between them would leave
    // capture on for the caller.
    Error_SetCaptureMode(true);
    Reader in(data, size);
    auto world = std::make_unique<CRoomPhysicsWorld>(0.1f, 60);
    CInstance* instances[2] = {new CInstance(10.0f, 10.0f, 100001, -1, false),
                               new CInstance(40.0f, 10.0f, 100002, -1, false)};
    // Entries stay until the end of the run, so one template can be bound many times and to both
    // instances.
    std::vector<CPhysicsFixtureDef*> templates;
    std::vector<int32_t> joints;
    // Each round takes at least two bytes; the limit of 64 bounds the run however long the input
    // is.
    for (int32_t steps = 0; in.More() && steps < 64; ++steps) {
        CInstance* a = instances[in.Byte() & 1];
        // Looked up anew each round, since an earlier operation may have changed physics. The cast
        // gives null for a null pointer or another type, and the joint calls receive that null as
        // it is.
        auto* ra = dynamic_cast<CInstancePhysics*>(instances[0]->physics);
        auto* rb = dynamic_cast<CInstancePhysics*>(instances[1]->physics);
        switch (in.Byte() % 8) {
        case 0: templates.push_back(Template(in)); break;
        case 1:
            if (!templates.empty()) world->BindFixture(templates[in.Byte() % templates.size()], a, in.Float(), in.Float());
            break;
        case 2: {
            // Every joint kind reads the same amount: six floats, a flag and the kind byte, 26
            // bytes in all. Changing the kind byte therefore leaves the operations after it on the
            // same bytes.
            const b2Vec2 p(in.Float(), in.Float()), q(in.Float(), in.Float());
            const float x = in.Float(), y = in.Float();
            const bool flag = (in.Byte() & 1) != 0;
            int32_t id = -1;
            switch (in.Byte() % 9) {
            case 0: id = PhysicsJoint_Distance(world.get(), ra, rb, p, q, flag); break;
            case 1: id = PhysicsJoint_Rope(world.get(), ra, rb, p, q, x, flag); break;
            case 2: id = PhysicsJoint_Revolute(world.get(), ra, rb, p, x, y, flag, x, y, flag, flag); break;
            case 3: id = PhysicsJoint_Prismatic(world.get(), ra, rb, p, q, x, y, flag, x, y, flag, flag); break;
            case 4: id = PhysicsJoint_Pulley(world.get(), ra, rb, p, q, p, q, x, flag); break;
            case 5: id = PhysicsJoint_Wheel(world.get(), ra, rb, p, q, flag, x, y, x, y, flag); break;
            case 6: id = PhysicsJoint_Weld(world.get(), ra, rb, p, x, y, x, flag); break;
            case 7: id = PhysicsJoint_Friction(world.get(), ra, rb, p, x, y, flag); break;
            default:
                // Uses the two oldest ids; with fewer than two, id stays -1 and nothing is
                // recorded.
                if (joints.size() >= 2)
                    id = PhysicsJoint_Gear(world.get(), ra, rb, PhysicsJoint_Find(joints[0]),
                                           PhysicsJoint_Find(joints[1]), x);
                break;
            }
            if (id > 0) joints.push_back(id);
            break;
        }
        case 3:
            if (!joints.empty()) {
                PhysicsJointRecord* r = PhysicsJoint_Find(joints[in.Byte() % joints.size()]);
                // Both values are read before the null test, so a failed lookup does not shift the
                // rest of the program.
                const int32_t value = in.Byte() % 26;
                const float v = in.Float();
                if (r != nullptr) {
                    PhysicsJoint_SetValue(r, value, v);
                    PhysicsJoint_GetValue(r, value);
                }
            }
            break;
        case 4:
            if (auto* r = dynamic_cast<CInstancePhysics*>(a->physics)) r->RemoveFixture(in.Byte() % 4);
            break;
        case 5: {
            PhysicsParticleGroupDef& d = world->Particles().group_def;
            d.shape = in.Byte() % 3;
            d.radius = in.Float();
            d.half.Set(in.Float(), in.Float());
            // The definition belongs to the world and persists between rounds; without the clear,
            // points of earlier groups would pile up.
            d.points.clear();
            const int32_t n = in.Byte() % 10;
            for (int32_t i = 0; i < n; ++i) d.points.emplace_back(in.Float(), in.Float());
            d.position.Set(in.Float(), in.Float());
            d.angle = in.Float();
            d.flags = in.Byte();
            world->Particles().max_count = 2000;
            world->Particles().EndGroup();
            break;
        }
        case 6:
            // The branches read different amounts, 58 bytes with physics and 12 without, so the
            // meaning of later bytes depends on whether this instance has physics by now.
            if (auto* r = dynamic_cast<CInstancePhysics*>(a->physics)) {
                r->SetLinearVelocity(in.Float(), in.Float());
                r->SetMassData(in.Float(), in.Float(), in.Float(), in.Float());
                r->ApplyImpulse(in.Float(), in.Float(), in.Float(), in.Float());
                r->SetFixedRotation((in.Byte() & 1) != 0);
                r->SetDensity(in.Byte() % 4, in.Float());
                r->SetPosition(in.Float(), in.Float());
                r->SetRotation(in.Float());
            } else {
                a->x = in.Float();
                a->y = in.Float();
                a->angle = in.Float();
            }
            break;
        default: world->Step(30, false); break;
        }
    }
    // The world goes first, while the instances and templates it was given still exist; the
    // templates go last.
    world.reset();
    for (CInstance* instance : instances) delete instance;
    for (CPhysicsFixtureDef* def : templates) PhysicsFixture_Delete(def->fixture_id);
    Error_SetCaptureMode(false);
}
