// The particle store of the physics world through its built-ins: groups
// by shape and by region, counts, flags, the buffer export's layout,
// settings, a water column settling in a static box, and what each kind of
// particle does against plain liquid: elastic and spring groups keeping
// their shape and lengths, powder heaping, a tensile drop holding,
// colour-mixing groups blending and a solid group keeping liquid out.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Buffer/Buffer_Core.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Code/Code_Args.h"
#include "engine/Function/Function_Physics.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Physics/PhysicsParticles.h"
#include "engine/Physics/PhysicsWorld_Class.h"
#include "engine/Room/Room_Class.h"
#include "engine/ScriptObjects/CInstance.h"
#include "support/BuiltinCallSupport.h"
#include "support/ConversionTestSupport.h"
#include "support/GameHarness.h"

namespace {

class PhysicsParticleGame : public ::testing::Test {
protected:
    void SetUp() override {
        room = game.Room("rWater");
        CRoomData* r = game.RoomResource(room);
        r->has_physics_world = true;
        r->pixels_to_metres = 0.1f;
        r->gravity_y = 10;
        wall = game.Object("oWall");
    }
    void Start() {
        game.Start();
        Physics_RegisterBuiltins();
        calls.Run("physics_particle_set_radius", {2.0});
    }
    CPhysicsParticles& Store() { return Physics_CurrentWorld()->Particles(); }
    // A group of the pending shape at (x, y), with flags.
    void Begin(double x, double y, double flags = 0, double angle = 0) {
        calls.Run("physics_particle_group_begin", {flags, 0, x, y, angle, 0, 0, 0, 0xFF8040, 1, 1, 7});
    }
    double End() { return calls.Real("physics_particle_group_end", {}); }

    GameHarness game;
    BuiltinCaller calls;
    int32_t room = -1;
    int32_t wall = -1;
};

TEST_F(PhysicsParticleGame, GroupsByShapeAndTheirCounts) {
    Start();
    Begin(100, 100);
    calls.Run("physics_particle_group_box", {10, 10});
    EXPECT_EQ(End(), 0.0);
    EXPECT_EQ(End(), 1.0); // the definition stays pending
    const double box = calls.Real("physics_particle_group_count", {0});
    EXPECT_EQ(box, 25.0); // a 20 x 20 pixel box at a 4 pixel stride
    EXPECT_EQ(calls.Real("physics_particle_count", {}), 50.0);
    calls.Run("physics_particle_group_circle", {6, 0});
    EXPECT_EQ(End(), 2.0);
    const double circle = calls.Real("physics_particle_group_count", {2});
    EXPECT_GT(circle, 0.0);
    EXPECT_LT(circle, 16.0);
    calls.Run("physics_particle_group_polygon", {0});
    for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {20, 0}, {20, 20}}) calls.Run("physics_particle_group_add_point", {x, y, 0});
    EXPECT_EQ(End(), 3.0);
    EXPECT_GT(calls.Real("physics_particle_group_count", {3}), 0.0);
    // Deleting group 1 frees its slot; the next group takes it.
    calls.Run("physics_particle_group_delete", {1});
    EXPECT_EQ(calls.Real("physics_particle_group_count", {1}), 0.0);
    EXPECT_EQ(calls.Real("physics_particle_group_count", {99}), 0.0);
    calls.Run("physics_particle_group_box", {10, 10});
    EXPECT_EQ(End(), 1.0);
    // Regions delete what lies inside them.
    auto inside = [&](float cx, float cy, float hw, float hh) {
        int32_t n = 0;
        for (int32_t i = 0; i < Store().Count(); ++i) {
            const b2Vec2 p = Store().Get(i)->position;
            n += std::fabs(p.x - cx) < hw && std::fabs(p.y - cy) < hh ? 1 : 0;
        }
        return n;
    };
    const double before = calls.Real("physics_particle_count", {});
    const int32_t boxed = inside(10.0f, 10.0f, 1.1f, 1.1f);
    ASSERT_GE(boxed, 50 + int32_t(circle));
    calls.Run("physics_particle_delete_region_box", {100, 100, 11, 11});
    EXPECT_EQ(calls.Real("physics_particle_count", {}), before - boxed);
    EXPECT_EQ(inside(10.0f, 10.0f, 1.1f, 1.1f), 0);
    EXPECT_EQ(calls.Real("physics_particle_group_count", {0}), 0.0);
    const double left = calls.Real("physics_particle_count", {});
    calls.Run("physics_particle_delete_region_circle", {110, 110, 100});
    EXPECT_EQ(calls.Real("physics_particle_count", {}), 0.0);
    EXPECT_GT(left, 0.0);
}

TEST_F(PhysicsParticleGame, PendingShapeRules) {
    Start();
    Begin(50, 50, 0, 90);
    calls.Run("physics_particle_group_circle", {5, 0});
    calls.Run("physics_particle_group_add_point", {1, 1, 0}); // not a polygon: nothing
    EXPECT_TRUE(Store().group_def.points.empty());
    calls.Run("physics_particle_group_polygon", {0});
    for (int32_t i = 0; i < 10; ++i) calls.Run("physics_particle_group_add_point", {double(i), double(i * i), 0});
    EXPECT_EQ(Store().group_def.points.size(), 8u);
    calls.Run("physics_particle_group_box", {0, 0}); // a zero half size counts as 1 metre
    EXPECT_FLOAT_EQ(Store().group_def.half.x, 1.0f);
    const double g = End();
    EXPECT_NEAR(calls.Real("physics_particle_group_get_angle", {g}), -90.0, 1e-3);
    EXPECT_NEAR(calls.Real("physics_particle_group_get_x", {g}), 50.0, 1e-4);
}

// A rigid group's x and y are its transform's origin, which moves with the
// group; its centre is where its particles are. A square laid to the right
// of and below its origin keeps reading the origin as it falls.
TEST_F(PhysicsParticleGame, ARigidGroupReadsItsOriginNotItsCentre) {
    Start();
    calls.Run("physics_particle_group_begin", {0, 2 /* rigid */, 200, 200, 0, 0, 0, 0, 0xFFFFFF, 1, 1, 0});
    calls.Run("physics_particle_group_polygon", {0});
    for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {100, 0}, {100, 100}, {0, 100}})
        calls.Run("physics_particle_group_add_point", {x, y, 0});
    const double g = End();
    game.Frames(3);
    const double centreX = calls.Real("physics_particle_group_get_centre_x", {g});
    EXPECT_NEAR(centreX, 250.0, 3.0);
    EXPECT_NEAR(calls.Real("physics_particle_group_get_x", {g}), 200.0, 1e-3);
    // It falls: its origin goes down with its centre, the same distance.
    const double dropped = calls.Real("physics_particle_group_get_centre_y", {g}) - 250.0;
    EXPECT_GT(calls.Real("physics_particle_group_get_y", {g}), 200.0);
    EXPECT_NEAR(calls.Real("physics_particle_group_get_y", {g}) - 200.0, dropped, 3.0);
}

// A group's velocity and spin are its particles': a liquid group begun
// spinning falls, and its damped spin slows, though its definition stays.
TEST_F(PhysicsParticleGame, AGroupsVelocityAndSpinAreItsParticles) {
    Start();
    calls.Run("physics_particle_set_damping", {1});
    calls.Run("physics_particle_group_begin", {0, 0, 150, 100, 0, 0, 0, 90, 0xFFFFFF, 1, 1, 0});
    calls.Run("physics_particle_group_box", {10, 10});
    const double g = End();
    EXPECT_NEAR(calls.Real("physics_particle_group_get_ang_vel", {g}), 90.0, 1.0);
    game.Frames(30);
    double meanY = 0.0;
    for (int32_t i = 0; i < Store().Count(); ++i) meanY += Store().Get(i)->velocity.y;
    meanY /= Store().Count() * 0.1; // in pixels a second
    const double vy = calls.Real("physics_particle_group_get_vel_y", {g});
    EXPECT_GT(vy, 1.0);
    EXPECT_NEAR(vy, meanY, 1e-3 * std::fabs(meanY));
    const double spin = calls.Real("physics_particle_group_get_ang_vel", {g});
    EXPECT_GT(spin, 10.0);
    EXPECT_LT(spin, 85.0);
}

TEST_F(PhysicsParticleGame, FlagsCategoriesAndSettings) {
    Start();
    const double a = calls.Real("physics_particle_create", {0, 10, 10, 0, 0, 0x0000FF, 0.5, 3});
    const double b = calls.Real("physics_particle_create", {0, 30, 10, 0, 0, 0x00FF00, 1, 4});
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 1.0);
    // Alpha times 255 as a whole number, its low byte kept.
    for (auto [alpha, byte] : {std::pair{0.5, 127}, std::pair{2.0, 254}, std::pair{-0.01, 254}}) {
        const double c = calls.Real("physics_particle_create", {0, 60, 60, 0, 0, 0, alpha, 0});
        EXPECT_EQ(Store().Get(int32_t(c))->colour[3], byte) << alpha;
        calls.Run("physics_particle_delete", {c});
    }
    calls.Run("physics_particle_set_category_flags", {4, 2});
    EXPECT_EQ(Store().Get(0)->flags, 0u);
    EXPECT_EQ(Store().Get(1)->flags, 2u);
    calls.Run("physics_particle_set_flags", {0, 4});
    calls.Run("physics_particle_set_flags", {7, 4}); // no such particle
    EXPECT_EQ(Store().Get(0)->flags, 4u);
    calls.Run("physics_particle_set_radius", {3});
    EXPECT_NEAR(calls.Real("physics_particle_get_radius", {}), 3.0, 1e-5);
    calls.Run("physics_particle_set_max_count", {2});
    EXPECT_EQ(calls.Real("physics_particle_get_max_count", {}), 2.0);
    EXPECT_EQ(calls.Real("physics_particle_create", {0, 50, 10, 0, 0, 0, 1, 0}), -1.0);
    calls.Run("physics_particle_set_gravity_scale", {-0.5});
    EXPECT_EQ(calls.Real("physics_particle_get_gravity_scale", {}), -0.5) << "a negative scale lifts them";
    calls.Run("physics_particle_set_damping", {0.25});
    EXPECT_EQ(calls.Real("physics_particle_get_damping", {}), 0.25);
    calls.Run("physics_particle_set_density", {2});
    EXPECT_EQ(calls.Real("physics_particle_get_density", {}), 2.0);
    calls.Run("physics_particle_delete", {0});
    calls.Run("physics_particle_delete", {5});
    EXPECT_EQ(calls.Real("physics_particle_count", {}), 1.0);
}

// A radius is taken while the neighbour grid can carry it (a diameter of
// about 1.9 mm or more); smaller ones, none and no number keep the radius.
TEST_F(PhysicsParticleGame, TheRadiusTakesAnySizeTheGridCarries) {
    Start(); // radius 2 px at 0.1 m a pixel
    struct Case {
        double pixels;
        double reads;
    } cases[] = {{0.02, 0.02}, {0.005, 0.02}, {0, 0.02}, {-3, 0.02}, {std::nan(""), 0.02}, {5, 5}};
    for (const Case& c : cases) {
        calls.Run("physics_particle_set_radius", {c.pixels});
        EXPECT_NEAR(calls.Real("physics_particle_get_radius", {}), c.reads, 1e-6) << c.pixels;
    }
}

TEST_F(PhysicsParticleGame, GetDataWritesThePartsLayoutAndKeepsThePosition) {
    Start();
    calls.Run("physics_particle_create", {1, 10, 20, 0, 0, 0x332211, 1, 9});
    calls.Run("physics_particle_create", {2, 30, 40, 0, 0, 0x665544, 0.5, 8});
    const int32_t buffer = Buffer_Create(64, BUFFER_GROW, 1);
    IBuffer* b = Buffer_Get(buffer);
    b->Seek(0, 4);
    calls.Run("physics_particle_get_data", {double(buffer), 2 | 8});
    EXPECT_EQ(b->Tell(), 4);
    ScriptValue v;
    std::vector<double> got;
    for (int32_t i = 0; i < 2; ++i) {
        for (int32_t type : {BUFFER_F32, BUFFER_F32, BUFFER_U32}) {
            ASSERT_TRUE(b->Read(type, &v));
            got.push_back(Arg_GetRealAt(&v, 0));
        }
    }
    EXPECT_EQ(b->Tell(), 4 + 24); // 12 bytes a particle
    EXPECT_NEAR(got[0], 10.0, 1e-4);
    EXPECT_NEAR(got[1], 20.0, 1e-4);
    EXPECT_EQ(got[2], double(0xFF112233u));
    EXPECT_NEAR(got[3], 30.0, 1e-4);
    EXPECT_EQ(got[5], double(0x7F445566u));
    calls.Run("physics_particle_get_data", {9999.0, 2});
    EXPECT_TRUE(calls.Reported("Illegal Buffer Index"));
    Buffer_Delete(buffer);
}

// A box region of no size, or of less than the library's slop, still
// deletes the particles on it.
TEST_F(PhysicsParticleGame, ABoxRegionOfNoSizeDeletesWhatLiesOnIt) {
    Start();
    calls.Run("physics_particle_create", {0, 100, 100, 0, 0, 0, 1, 0});
    calls.Run("physics_particle_create", {0, 140, 100, 0, 0, 0, 1, 0});
    calls.Run("physics_particle_delete_region_box", {100, 100, 0.01, 0.01});
    EXPECT_EQ(calls.Real("physics_particle_count", {}), 1.0);
    calls.Run("physics_particle_delete_region_box", {140, 100, 0, 0});
    EXPECT_EQ(calls.Real("physics_particle_count", {}), 0.0);
}

// Every built-in reads its arguments first to last, so of two that hold no
// number the error names the earlier one.
TEST_F(PhysicsParticleGame, ArgumentsAreReadFirstToLast) {
    Start();
    calls.Run("physics_particle_group_polygon", {0});
    const ScriptValue u; // undefined: no number
    ScriptValue z, one;
    ScriptValue_SetReal(&z, 0);
    ScriptValue_SetReal(&one, 1);
    struct Case {
        const char* name;
        std::vector<ScriptValue> args;
        int first;
    };
    const Case cases[] = {
        {"physics_particle_create", {u, z, z, z, z, u, one, z}, 1},
        {"physics_particle_create", {z, u, u, z, z, z, one, z}, 2},
        {"physics_particle_delete_region_circle", {u, z, u}, 1},
        {"physics_particle_delete_region_box", {u, z, u, one}, 1},
        {"physics_particle_group_begin", {z, z, u, u, z, z, z, z, z, one, one, z}, 3},
        {"physics_particle_group_begin", {z, z, z, z, z, u, u, z, u, u, one, z}, 6},
        {"physics_particle_group_add_point", {u, u, z}, 1},
        {"physics_particle_group_join", {u, u}, 1},
        {"physics_particle_draw", {u, z, z, u}, 1},
        {"physics_particle_draw_ext", {u, z, z, z, one, one, z, z, u}, 1},
    };
    for (const Case& c : cases) {
        const std::string error = valuetest::ErrorMessageOf([&] { calls.Call(c.name, c.args); });
        EXPECT_NE(error.find(std::string(c.name) + " argument " + std::to_string(c.first) + " "), std::string::npos)
            << c.name << ": " << error;
    }
}

TEST_F(PhysicsParticleGame, WithoutAWorldEveryParticleBuiltinSaysWhich) {
    game.RoomResource(room)->has_physics_world = false;
    game.Start();
    Physics_RegisterBuiltins();
    calls.Run("physics_particle_create", {0, 0, 0, 0, 0, 0, 1, 0});
    EXPECT_TRUE(calls.Reported("physics_particle_create() The current room does not have a physics world"));
    calls.Run("physics_particle_get_max_count", {});
    EXPECT_TRUE(calls.Reported("physics_particle_max_count() The current room"));
}

TEST_F(PhysicsParticleGame, AWaterColumnSettlesInsideAStaticBox) {
    // A box open at the top: floor 100..200 at y 300, walls up to y 100.
    struct Part {
        int32_t x, y;
        double hw, hh;
    } parts[] = {{150, 305, 60, 5}, {95, 200, 5, 105}, {205, 200, 5, 105}};
    for (const Part& p : parts) game.Place(room, wall, p.x, p.y);
    Start();
    int32_t i = 0;
    for (CInstance* in : game.InstancesOf("oWall")) {
        const double f = calls.Real("physics_fixture_create", {});
        calls.Run("physics_fixture_set_box_shape", {f, parts[i].hw, parts[i].hh});
        calls.Real("physics_fixture_bind", {f, -1}, in);
        ++i;
    }
    Begin(150, 200);
    calls.Run("physics_particle_group_box", {20, 60});
    End();
    const int32_t count = Store().Count();
    ASSERT_GT(count, 100);
    game.Frames(300);
    ASSERT_EQ(Store().Count(), count);
    b2World* world = Physics_CurrentWorld()->world.get();
    float highest = 1e9f;
    for (int32_t k = 0; k < count; ++k) {
        const b2Vec2 p = Store().Get(k)->position;
        ASSERT_GT(p.x, 10.0f) << k;
        ASSERT_LT(p.x, 20.0f) << k;
        ASSERT_LT(p.y, 30.0f) << k;
        highest = std::min(highest, p.y);
        for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
            for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext())
                ASSERT_FALSE(f->TestPoint(p)) << k;
    }
    // Settled: the column spread over the floor, came down and is nearly
    // still (it hit the floor at about 5 metres a second).
    EXPECT_GT(highest, 20.0f);
    float mean = 0.0f;
    for (int32_t k = 0; k < count; ++k) mean += Store().Get(k)->velocity.Length() / static_cast<float>(count);
    EXPECT_LT(mean, 1.0f);
}

// --- kinds of particle ------------------------------------------------------------------------

// A room whose static slabs (pixels: centre, half sizes) hold up groups of
// particles 4 pixels wide; their particles are read back through the
// export, as game code reads them.
struct ParticleSlab {
    int32_t x, y;
    double hw, hh;
};
struct ParticlePoint {
    double x, y;
};

class ParticleKinds : public PhysicsParticleGame {
protected:
    using Slab = ParticleSlab;
    using Point = ParticlePoint;
    // Floors 380 pixels wide whose tops are at y = 300, far apart.
    static constexpr Slab kFloor{200, 305, 190, 5};
    static constexpr Slab kFarFloor{700, 305, 190, 5};

    void Slabs(std::vector<Slab> slabs, double gravity = 10) {
        game.RoomResource(room)->gravity_y = gravity;
        for (const Slab& s : slabs) game.Place(room, wall, s.x, s.y);
        Start();
        std::vector<CInstance*> placed = game.InstancesOf("oWall");
        ASSERT_EQ(placed.size(), slabs.size());
        for (size_t i = 0; i < slabs.size(); ++i) {
            const double f = calls.Real("physics_fixture_create", {});
            calls.Run("physics_fixture_set_box_shape", {f, slabs[i].hw, slabs[i].hh});
            calls.Real("physics_fixture_bind", {f, -1}, placed[i]);
        }
    }
    double Group(double flags, double x, double y, double colour = 0xFFFFFF, double xspeed = 0, double category = 1) {
        calls.Run("physics_particle_group_begin", {flags, 0, x, y, 0, xspeed, 0, 0, colour, 1, 1, category});
        return End();
    }
    double Box(double flags, double x, double y, double hw, double hh) {
        calls.Run("physics_particle_group_box", {hw, hh});
        return Group(flags, x, y);
    }
    // Single particles stacked on the floor as bricks are (each row moved
    // half a particle against the one below), centred on x: their indices.
    std::vector<double> Pile(double flags, double x, int32_t columns, int32_t rows) {
        std::vector<double> made;
        for (int32_t row = 0; row < rows; ++row)
            for (int32_t column = 0; column < columns; ++column)
                made.push_back(calls.Real("physics_particle_create",
                                          {flags, x + 4.0 * (column - columns / 2) + 2.0 * (row % 2), 298.0 - 3.5 * row, 0, 0,
                                           0xFFFFFF, 1, 0}));
        return made;
    }
    std::vector<Point> Positions(const std::vector<double>& particles) {
        std::vector<Point> out;
        for (double i : particles) {
            const std::vector<double> v = Export(i, 2, {BUFFER_F32, BUFFER_F32}, true);
            out.push_back({v[0], v[1]});
        }
        return out;
    }
    // The group's particles, in order: positions (pixels) or colours.
    std::vector<Point> Positions(double group) {
        std::vector<double> v = Export(group, 2, {BUFFER_F32, BUFFER_F32});
        std::vector<Point> out;
        for (size_t i = 0; i + 1 < v.size(); i += 2) out.push_back({v[i], v[i + 1]});
        return out;
    }
    std::vector<uint32_t> Colours(double group) {
        std::vector<uint32_t> out;
        for (double c : Export(group, 8, {BUFFER_U32})) out.push_back(uint32_t(c));
        return out;
    }
    // A group's particles, or one particle, through the export.
    std::vector<double> Export(double number, double what, std::vector<int32_t> types, bool particle = false) {
        const int32_t n = particle ? 1 : int32_t(calls.Real("physics_particle_group_count", {number}));
        const int32_t buffer = Buffer_Create(64, BUFFER_GROW, 1);
        if (particle) calls.Run("physics_particle_get_data_particle", {number, double(buffer), what});
        else calls.Run("physics_particle_group_get_data", {number, double(buffer), what});
        IBuffer* b = Buffer_Get(buffer);
        std::vector<double> out;
        ScriptValue v;
        for (int32_t i = 0; i < n; ++i)
            for (int32_t type : types) {
                EXPECT_TRUE(b->Read(type, &v));
                out.push_back(Arg_GetRealAt(&v, 0));
            }
        Buffer_Delete(buffer);
        return out;
    }
};

// How far the points are from the shape they started in, turned and moved
// onto it as well as they fit: the mean distance.
double ParticleShapeError(const std::vector<ParticlePoint>& from, const std::vector<ParticlePoint>& to) {
    const double n = double(from.size());
    double fx = 0, fy = 0, tx = 0, ty = 0;
    for (size_t i = 0; i < from.size(); ++i) fx += from[i].x / n, fy += from[i].y / n, tx += to[i].x / n, ty += to[i].y / n;
    double s = 0, c = 0;
    for (size_t i = 0; i < from.size(); ++i) {
        const double ax = from[i].x - fx, ay = from[i].y - fy, bx = to[i].x - tx, by = to[i].y - ty;
        s += ax * by - ay * bx;
        c += ax * bx + ay * by;
    }
    const double len = std::hypot(s, c);
    s /= len, c /= len;
    double error = 0;
    for (size_t i = 0; i < from.size(); ++i) {
        const double ax = from[i].x - fx, ay = from[i].y - fy;
        error += std::hypot(c * ax - s * ay + tx - to[i].x, s * ax + c * ay + ty - to[i].y) / n;
    }
    return error;
}

// The number of clusters of points that lie closer than link to another.
int32_t ParticleClusters(const std::vector<ParticlePoint>& p, double link) {
    std::vector<size_t> parent(p.size());
    for (size_t i = 0; i < p.size(); ++i) parent[i] = i;
    std::function<size_t(size_t)> root = [&](size_t i) { return parent[i] == i ? i : parent[i] = root(parent[i]); };
    for (size_t i = 0; i < p.size(); ++i)
        for (size_t j = i + 1; j < p.size(); ++j)
            if (std::hypot(p[i].x - p[j].x, p[i].y - p[j].y) < link) parent[root(i)] = root(j);
    int32_t n = 0;
    for (size_t i = 0; i < p.size(); ++i) n += root(i) == i ? 1 : 0;
    return n;
}

TEST_F(ParticleKinds, AnElasticBoxDroppedOnAFloorSpringsBackWhereLiquidSpreads) {
    Slabs({kFloor});
    // Two boxes of 10 x 11 particles side by side, 30 pixels above the floor.
    const double elastic = Box(kParticleElastic, 120, 250, 20, 20);
    const double liquid = Box(0, 280, 250, 20, 20);
    const std::vector<Point> elasticStart = Positions(elastic), liquidStart = Positions(liquid);
    ASSERT_EQ(elasticStart.size(), 110u);
    double deformed = 0, lowest = 0;
    for (int32_t frame = 0; frame < 300; ++frame) {
        game.Frame();
        const std::vector<Point> now = Positions(elastic);
        deformed = std::max(deformed, ParticleShapeError(elasticStart, now));
        for (const Point& p : now) lowest = std::max(lowest, p.y);
        ASSERT_LT(lowest, 300.0) << frame;
    }
    // It landed, gave on impact and came back within a sixteenth of a
    // particle of its shape; the liquid lost its shape by many particles.
    EXPECT_GT(lowest, 297.0);
    EXPECT_GT(deformed, 1.0);
    EXPECT_LT(ParticleShapeError(elasticStart, Positions(elastic)), 0.25 * 4);
    EXPECT_GT(ParticleShapeError(liquidStart, Positions(liquid)), 10 * 4.0);
}

TEST_F(ParticleKinds, AHangingChainOfSpringsKeepsItsPairDistancesWhereLiquidFallsAway) {
    Slabs({});
    // Chains of 21 particles, held at their left end by a wall particle,
    // swing down from level, side by side.
    struct Case {
        uint32_t flags;
        bool holds;
    } const cases[] = {{kParticleSpring, true}, {kParticleSpring | kParticleElastic, true}, {0, false}, {kParticleElastic, false}};
    std::vector<double> chains;
    for (size_t k = 0; k < std::size(cases); ++k) {
        const double first = calls.Real("physics_particle_count", {});
        calls.Run("physics_particle_group_box", {41, 2});
        chains.push_back(Group(cases[k].flags, 200 + 200 * double(k), 100));
        ASSERT_EQ(calls.Real("physics_particle_group_count", {chains.back()}), 21.0);
        calls.Run("physics_particle_set_flags", {first, double(kParticleWall | cases[k].flags)});
    }
    std::vector<double> worst(std::size(cases), 0.0);
    for (int32_t frame = 0; frame < 240; ++frame) {
        game.Frame();
        for (size_t k = 0; k < std::size(cases); ++k) {
            const std::vector<Point> p = Positions(chains[k]);
            for (size_t i = 1; i < p.size(); ++i)
                worst[k] = std::max(worst[k], std::fabs(std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y) - 4.0) / 4.0);
        }
    }
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].flags);
        const std::vector<Point> p = Positions(chains[k]);
        const double reach = std::hypot(p.back().x - p.front().x, p.back().y - p.front().y);
        if (cases[k].holds) {
            // Every pair within a sixth of its length on the whole swing,
            // the far end swung down below the held one.
            EXPECT_LT(worst[k], 1.0 / 6.0);
            EXPECT_LT(reach, 80.0 * 1.1);
            EXPECT_GT(p.back().y, 120.0);
        } else {
            EXPECT_GT(reach, 160.0);
        }
    }
}

TEST_F(ParticleKinds, PowderHeapsWhereLiquidLevelsOut) {
    // Piles of 15 x 15 particles set down on two floors, and a powder
    // group of the same size on a third, ten seconds.
    Slabs({kFloor, kFarFloor, {1200, 305, 190, 5}});
    const std::vector<double> powder = Pile(kParticlePowder, 200, 15, 15);
    const std::vector<double> liquid = Pile(0, 700, 15, 15);
    calls.Run("physics_particle_group_box", {30, 30});
    const double group = Group(kParticlePowder, 1200, 268);
    std::vector<double> grouped;
    for (double i = calls.Real("physics_particle_count", {}) - calls.Real("physics_particle_group_count", {group});
         i < calls.Real("physics_particle_count", {}); ++i)
        grouped.push_back(i);
    game.Frames(600);
    auto heap = [&](const std::vector<double>& pile, double centre, double* height, double* spread) {
        *height = 0, *spread = 0;
        for (const Point& p : Positions(pile)) {
            *height = std::max(*height, 300.0 - p.y);
            *spread = std::max(*spread, std::fabs(p.x - centre));
        }
    };
    double height = 0, spread = 0;
    heap(powder, 200, &height, &spread);
    // A heap some five particles high (from fifteen) whose foot stays on
    // the middle of its floor; the liquid lies at most one particle deep,
    // spread over its floor and beyond.
    EXPECT_GT(height, 4 * 4.0);
    EXPECT_LT(spread, 150.0);
    // The group's grains lie staggered, so it slumps into a heap too
    // rather than standing as a wall.
    heap(grouped, 1200, &height, &spread);
    EXPECT_GT(height, 3 * 4.0);
    EXPECT_LT(height, 40.0);
    EXPECT_LT(spread, 150.0);
    heap(liquid, 700, &height, &spread);
    EXPECT_LT(height, 4.0);
    EXPECT_GT(spread, 190.0);
}

TEST_F(ParticleKinds, ATensileDropHoldsTogetherWherePlainLiquidSplits) {
    // Drops of 7 x 7 particles set down on two floors, five seconds.
    Slabs({kFloor, kFarFloor});
    const std::vector<double> tensile = Pile(kParticleTensile, 200, 7, 7);
    const std::vector<double> liquid = Pile(0, 700, 7, 7);
    game.Frames(300);
    // Clusters of particles less than one and a half apart.
    EXPECT_EQ(ParticleClusters(Positions(tensile), 6.0), 1);
    EXPECT_GT(ParticleClusters(Positions(liquid), 6.0), 4);
}

TEST_F(ParticleKinds, ColourMixingGroupsBlendWhereTheyTouch) {
    // Pairs of blocks of 5 x 5 particles, red and blue, float toward each
    // other until they meet: colour-mixing both, one of them, neither.
    Slabs({}, 0);
    struct Case {
        uint32_t left, right;
        bool blend;
    } const cases[] = {{kParticleColourMixing, kParticleColourMixing, true},
                       {kParticleColourMixing, 0, false},
                       {0, 0, false}};
    calls.Run("physics_particle_group_box", {10, 10});
    std::vector<std::pair<double, double>> groups;
    for (size_t k = 0; k < std::size(cases); ++k) {
        const double y = 100 + 100 * double(k);
        const double red = Group(cases[k].left, 170, y, 0x0000FF, 30);
        const double blue = Group(cases[k].right, 230, y, 0xFF0000, -30);
        groups.emplace_back(red, blue);
    }
    game.Frames(120);
    // The mean of each colour byte over a group (0xAARRGGBB).
    auto mean = [&](double group, int32_t shift) {
        double sum = 0;
        const std::vector<uint32_t> colours = Colours(group);
        for (uint32_t c : colours) sum += double((c >> shift) & 255) / double(colours.size());
        return sum;
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        const auto [red, blue] = groups[k];
        if (cases[k].blend) {
            // Each took on some of the other's colour and lost some of its own.
            EXPECT_GT(mean(red, 0), 16.0);
            EXPECT_LT(mean(red, 16), 255.0 - 16.0);
            EXPECT_GT(mean(blue, 16), 16.0);
            EXPECT_LT(mean(blue, 0), 255.0 - 16.0);
        } else {
            EXPECT_EQ(mean(red, 16), 255.0);
            EXPECT_EQ(mean(red, 0), 0.0);
            EXPECT_EQ(mean(blue, 0), 255.0);
        }
        EXPECT_EQ(mean(red, 24), 255.0); // alpha
    }
}

TEST_F(ParticleKinds, LiquidPouredOnASolidGroupStaysOutOfIt) {
    // Elastic blocks of 10 x 10 particles on two floors, one of them a
    // solid group, each under a column of liquid falling on it.
    Slabs({kFloor, kFarFloor});
    struct Case {
        double x;
        uint32_t group_flags;
    } const cases[] = {{200, kGroupSolid}, {700, 0}};
    std::vector<std::pair<double, double>> groups;
    for (const Case& c : cases) {
        calls.Run("physics_particle_group_box", {20, 20});
        calls.Run("physics_particle_group_begin", {double(kParticleElastic), double(c.group_flags), c.x, 279, 0, 0, 0, 0, 0xFFFFFF, 1, 1, 1});
        const double block = End();
        EXPECT_EQ(calls.Real("physics_particle_get_group_flags", {block}), double(c.group_flags));
        calls.Run("physics_particle_group_box", {16, 40});
        groups.emplace_back(block, Group(0, c.x, 180));
    }
    // The most liquid particles at once inside a block (a particle's radius
    // in from its outermost particles).
    std::vector<int32_t> most(std::size(cases), 0);
    for (int32_t frame = 0; frame < 240; ++frame) {
        game.Frame();
        for (size_t k = 0; k < std::size(cases); ++k) {
            double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
            for (const Point& p : Positions(groups[k].first))
                left = std::min(left, p.x), right = std::max(right, p.x), top = std::min(top, p.y), bottom = std::max(bottom, p.y);
            int32_t inside = 0;
            for (const Point& p : Positions(groups[k].second))
                inside += p.x > left + 2 && p.x < right - 2 && p.y > top + 2 && p.y < bottom - 2 ? 1 : 0;
            most[k] = std::max(most[k], inside);
        }
    }
    EXPECT_LT(most[0], 12);
    EXPECT_GT(most[1], 40);
}

TEST_F(ParticleKinds, ConnectionsFollowTheirParticlesThroughJoinsAndDeletions) {
    Slabs({kFloor});
    // Two elastic boxes one particle apart, and a spring box after them.
    calls.Run("physics_particle_group_box", {20, 20});
    const double left = Group(kParticleElastic, 100, 250);
    const double right = Group(kParticleElastic, 140, 250);
    const double springs = Group(kParticleSpring, 300, 250);
    const size_t triads = Store().TriadCount(), pairs = Store().PairCount();
    const double count = calls.Real("physics_particle_group_count", {left}) + calls.Real("physics_particle_group_count", {right});
    ASSERT_GT(triads, 0u);
    ASSERT_GT(pairs, 0u);
    // Joined, the boxes are tied where they meet.
    calls.Run("physics_particle_group_join", {left, right});
    EXPECT_EQ(calls.Real("physics_particle_group_count", {left}), count);
    EXPECT_EQ(calls.Real("physics_particle_group_count", {right}), 0.0);
    EXPECT_GT(Store().TriadCount(), triads);
    // Cutting away the joined body's left end drops the connections of what
    // went and moves the spring box's particles down in the store; each
    // connection still ties the particles it tied.
    const size_t joined = Store().TriadCount();
    calls.Run("physics_particle_delete_region_box", {92, 250, 10, 30});
    calls.Run("physics_particle_delete", {calls.Real("physics_particle_count", {}) - 1});
    EXPECT_LT(Store().TriadCount(), joined);
    EXPECT_LT(Store().PairCount(), pairs);
    EXPECT_LT(Store().ConnectionStrain(), 1e-6f);
    const std::vector<Point> start = Positions(left);
    for (int32_t frame = 0; frame < 180; ++frame) {
        game.Frame();
        ASSERT_LT(Store().ConnectionStrain(), 1.0f) << frame;
    }
    // Landed (squeezed on impact), at rest and in shape.
    EXPECT_LT(Store().ConnectionStrain(), 0.4f);
    EXPECT_LT(ParticleShapeError(start, Positions(left)), 4.0);
    EXPECT_GT(calls.Real("physics_particle_group_count", {springs}), 0.0);
}

} // namespace
