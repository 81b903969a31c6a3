// Fakes for what instances reach through their services (sprites, paths,
// the collision tree, physics, object definitions) and a fixture that gives
// every instance test a fresh runtime with them installed.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/ScriptObjects/CInstance.h"
#include "support/ObjectsTestSupport.h"

// A sprite whose precise tests compute nothing: each returns preciseAnswer, counts the call and
// keeps what it was given. A test can thus tell whether the precise step was reached, and with
// which placement and coordinates.
class FakeSprite : public ISprite {
public:
    FakeSprite() = default;
    // A sprite whose collision box is 0..w-1 by 0..h-1.
    FakeSprite(int32_t w, int32_t h, int32_t frames) {
        // The box edges are inclusive, so a 16 pixel wide sprite has its right edge at 15 while
        // its width stays 16.
        geometry.bboxRight = w - 1;
        geometry.bboxBottom = h - 1;
        geometry.width = w;
        geometry.height = h;
        geometry.frameCount = frames;
    }
    // Gives a reference to the public member, so a test can alter the geometry between two calls.
    const SpriteGeometry& Geometry() const override { return geometry; }
    bool PrecisePoint(const ImagePlacement& at, int32_t px, int32_t py) override {
        lastPlacement = at;
        // A point is kept as two numbers, a rectangle or a line as four.
        lastShape = {static_cast<double>(px), static_cast<double>(py)};
        ++preciseCalls;
        return preciseAnswer;
    }
    bool PreciseRectangle(const ImagePlacement& at, int32_t l, int32_t t, int32_t r, int32_t b) override {
        lastPlacement = at;
        lastShape = {static_cast<double>(l), static_cast<double>(t), static_cast<double>(r),
                     static_cast<double>(b)};
        ++preciseCalls;
        return preciseAnswer;
    }
    bool PreciseLine(const ImagePlacement& at, double x1, double y1, double x2, double y2) override {
        lastPlacement = at;
        lastShape = {x1, y1, x2, y2};
        ++preciseCalls;
        return preciseAnswer;
    }
    // Keeps only the first placement and leaves lastShape as the previous call set it.
    bool CollisionSprite(const ImagePlacement& at, ISprite*, const ImagePlacement&) override {
        lastPlacement = at;
        ++preciseCalls;
        return preciseAnswer;
    }
    SpriteGeometry geometry;
    bool preciseAnswer = false;
    int preciseCalls = 0;
    ImagePlacement lastPlacement{};
    std::vector<double> lastShape;
};

// A straight path from (x0, y0) to (x1, y1) with every point at speed 100.
class FakePath : public IPath {
public:
    FakePath(float ax, float ay, float bx, float by) : x0(ax), y0(ay), x1(bx), y1(by) {}
    // From (0, 0) to (3, 4) this gives 5.
    float Length() const override { return std::hypot(x1 - x0, y1 - y0); }
    // The position is interpolated without clamping: with x from 0 to 100, p = 0.25 gives 25 and p
    // = 1.5 gives 150.
    void GetPosition(float p, float* x, float* y, float* s) const override {
        *x = x0 + (x1 - x0) * p;
        *y = y0 + (y1 - y0) * p;
        *s = 100.0f;
    }
    float x0, y0, x1, y1;
};

// An object definition made of plain fields that a test sets before use. It lists the instances
// added to it but does not own them.
class FakeDefinition : public IObjectDefinition {
public:
    int32_t SpriteIndex() const override { return sprite; }
    int32_t MaskIndex() const override { return mask; }
    float Depth() const override { return depth; }
    // Always zero; the `flags` field feeds DefinitionFlags only.
    uint32_t InstanceFlags() const override { return 0; }
    uint32_t DefinitionFlags() const override { return flags; }
    const char* Name() const override { return name.c_str(); }
    // The settings are reachable only once usesPhysics is set; filling in `physics` alone has no
    // effect.
    const ObjectPhysicsSettings* Physics() const override { return usesPhysics ? &physics : nullptr; }
    void AddInstance(CInstance* instance) override { instances.push_back(instance); }
    void RemoveInstance(CInstance* instance) override;
    int32_t sprite = -1;
    int32_t mask = -1;
    float depth = 0.0f;
    uint32_t flags = 0;
    std::string name = "obj";
    bool usesPhysics = false;
    ObjectPhysicsSettings physics;
    std::vector<CInstance*> instances;
};

// Looks objects up in a map the test fills. The cleanup, collision and accessor hooks do nothing.
class FakeInstanceWorld : public IInstanceWorld {
public:
    IObjectDefinition* FindObject(int32_t index) override {
        auto it = objects.find(index);
        // Points into the map, whose entries stay where they are when others are added, so the
        // result holds until that object is erased.
        return it == objects.end() ? nullptr : &it->second;
    }
    // Never advances, so code that compares passes sees the same one throughout a test.
    uint64_t PassCounter() override { return 1; }
    int32_t InstanceVariableCount() override { return variableCount; }
    void InstanceCleanup(CInstance*) override {}
    void RemoveFromCollision(CInstance*) override {}
    void DefineBuiltinAccessors(CInstance*) override {}
    std::map<int32_t, FakeDefinition> objects;
    int32_t variableCount = 0;
};

// Makes no bodies: it copies each fixture definition with its offset and counts the destructions.
class FakePhysicsWorld : public IPhysicsWorld {
public:
    float Scale() const override { return scale; }
    void CreateBody(const PhysicsFixtureDef& d, CInstance*, float ox, float oy) override {
        created.push_back(d);
        // Grows in step with `created`, so offsets[i] belongs to created[i].
        offsets.push_back({ox, oy});
    }
    void DestroyBody(CInstance*) override { ++destroyed; }
    float scale = 0.1f;
    std::vector<PhysicsFixtureDef> created;
    std::vector<std::pair<float, float>> offsets;
    int destroyed = 0;
};

// The switches below are returned as they stand, and the counters record how often a notification
// came in. Nothing resets the counters within a test, so compare against an earlier reading where
// setup may already have raised them.
class FakeServices : public IInstanceServices {
public:
    ISprite* GetSprite(int32_t index) override {
        auto it = sprites.find(index);
        return it == sprites.end() ? nullptr : &it->second;
    }
    IPath* GetPath(int32_t index) override {
        auto it = paths.find(index);
        return it == paths.end() ? nullptr : &it->second;
    }
    bool CollisionTreeOption() override { return treeOption; }
    bool CollisionRoundingOption() override { return roundingOption; }
    bool CollisionHoldsAll() override { return holdsAll; }
    void CollisionMarkDirty(CInstance*) override { ++dirtyMarks; }
    void CollisionRemoveInstance(CInstance*) override { ++treeRemovals; }
    void CollisionUpdateBox(CInstance*, const InstanceBox&) override { ++boxUpdates; }
    void MarkActiveListsChanged() override { ++listChanges; }
    bool Version2Runtime() override { return version2; }
    InstanceDepthList* RoomInstanceList() override { return &roomList; }
    // Null until the test sets hasPhysicsWorld, which stands for a room without physics.
    IPhysicsWorld* RoomPhysicsWorld() override { return hasPhysicsWorld ? &physicsWorld : nullptr; }
    // The out value is written in both cases. With layers holding {5, true}, id 5 gives true and
    // true; id 6 gives false and leaves madeForDepth false.
    bool FindLayer(int32_t id, bool* madeForDepth) override {
        auto it = layers.find(id);
        *madeForDepth = it != layers.end() && it->second;
        return it != layers.end();
    }
    void LayerRemoveInstance(CInstance* i) override;
    void LayerAddInstance(int32_t id, CInstance* i) override;
    std::map<int32_t, bool> layers; // id -> made by the runner for a depth

    std::map<int32_t, FakeSprite> sprites;
    // FakePath has no default constructor, so entries go in with emplace or insert; the index
    // operator would not compile here, though it does for sprites.
    std::map<int32_t, FakePath> paths;
    bool treeOption = false;
    bool roundingOption = false;
    bool holdsAll = false;
    bool version2 = false;
    bool hasPhysicsWorld = false;
    int dirtyMarks = 0;
    int treeRemovals = 0;
    int boxUpdates = 0;
    int listChanges = 0;
    InstanceDepthList roomList;
    FakePhysicsWorld physicsWorld;
};

class InstanceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A live instance at (x, y) bound to an object (no object: -100).
    CInstance* Make(float x = 0.0f, float y = 0.0f, int32_t object = -100);

    // SetUp installs these three by address, so code under test sees any change a test makes to
    // them at once.
    FakeVariableNames names;
    FakeInstanceWorld world;
    FakeServices services;
};
