// A running room for the collision tests: real object definitions with
// collision handlers that record their calls, instances made through the
// lifecycle, box sprites, and the collision tree installed as the
// instances' services.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Collision/Collision.h"
#include "support/ObjectsTestSupport.h"

class CRoomData;
class CObjectDef;

// A sprite whose mask is its whole w x h box (origin at the top left).
class BoxSprite : public ISprite {
public:
    BoxSprite(int32_t w, int32_t h, int32_t frames = 1);
    const SpriteGeometry& Geometry() const override { return geometry; }
    bool CollisionSprite(const ImagePlacement&, ISprite*, const ImagePlacement&) override { return true; }
    bool PrecisePoint(const ImagePlacement&, int32_t, int32_t) override { return true; }
    bool PreciseRectangle(const ImagePlacement&, int32_t, int32_t, int32_t, int32_t) override { return true; }
    bool PreciseLine(const ImagePlacement&, double, double, double, double) override { return true; }
    bool PreciseEllipse(const ImagePlacement&, int32_t, int32_t, int32_t, int32_t) override { return true; }
    SpriteGeometry geometry;
};

class CollisionTestServices : public CCollisionServices {
public:
    ISprite* GetSprite(int32_t index) override;
    IPath* GetPath(int32_t index) override;
    std::map<int32_t, std::unique_ptr<BoxSprite>> sprites;
};

// One recorded collision event: (self id, other id).
struct CollisionCall {
    int32_t self;
    int32_t other;
    bool operator==(const CollisionCall& o) const { return self == o.self && other == o.other; }
};

class CollisionTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A w x h box sprite under a new index.
    int32_t AddSprite(int32_t w, int32_t h, int32_t frames = 1);
    // A new object with the sprite (and flags added to the defaults).
    CObjectDef* AddObject(int32_t sprite, uint32_t extraFlags = 0);
    // A collision handler of object `self` against `other` that records its
    // calls in `calls`.
    void AddCollisionHandler(CObjectDef* self, CObjectDef* other);
    CInstance* Spawn(CObjectDef* object, float x, float y);

    FakeVariableNames names;
    CollisionTestServices services;
    CRoomData* room = nullptr;

public:
    static std::vector<CollisionCall> calls;
    // Run inside every recorded handler (after recording).
    static void (*onCollision)(CInstance* self, CInstance* other);
};
