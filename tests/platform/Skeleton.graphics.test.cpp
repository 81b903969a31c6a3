// The skeletal-animation layer against hand-computed poses: weighted
// vertices, stepped and Bezier keys, IK and transform constraints,
// draw-order keys, paths with nowhere to put a bone, and damaged texts.
#include "platform/Skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

std::unique_ptr<skel::SkeletonData> Read(const std::string& json, std::string* error = nullptr) {
    std::string e;
    auto d = skel::SkeletonJson_Read(json.data(), json.size(), nullptr, &e);
    if (error != nullptr) *error = e;
    EXPECT_TRUE(d != nullptr || error != nullptr) << e;
    return d;
}

// Root at the origin, bone "a" on it, bone "b" 100 to the right.
const char* const kTwoBones = R"("bones": [{"name": "root"}, {"name": "a", "parent": "root"},
                                           {"name": "b", "parent": "root", "x": 100}])";

// A document of the two bones above and the rest of its members. Built by
// appending: g++ 12 at -O2 misreads a chain of string concatenations as a
// copy past the first string.
std::string TwoBones(const char* rest) {
    std::string doc = "{";
    doc += kTwoBones;
    doc += rest;
    return doc;
}

TEST(SkeletonPose, WeightedVertexFollowsBothBones) {
    auto d = Read(TwoBones(R"(,
        "slots": [{"name": "box", "bone": "root", "attachment": "box"}],
        "skins": {"default": {"box": {"box": {"type": "boundingbox", "vertexCount": 1,
            "vertices": [2, 1, 10, 20, 0.25, 2, 10, 20, 0.75]}}}}})"));
    ASSERT_NE(d, nullptr);
    skel::Skeleton s(d.get());
    s.UpdateWorldTransform();
    const skel::Attachment* a = s.slots[0].attachment;
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->Weighted());
    ASSERT_EQ(a->WorldFloats(), 2u);
    float out[2] = {};
    s.ComputeWorldVertices(*a, s.slots[0], out);
    // 0.25 of (10, -20) and 0.75 of (110, -20); y points down.
    EXPECT_NEAR(out[0], 85.0f, 1e-4f);
    EXPECT_NEAR(out[1], -20.0f, 1e-4f);
    // Bone b turned 90 degrees: its copy of the vertex is at (80, -10).
    s.bones[2].rotation = 90.0f;
    s.UpdateWorldTransform();
    s.ComputeWorldVertices(*a, s.slots[0], out);
    EXPECT_NEAR(out[0], 62.5f, 1e-4f);
    EXPECT_NEAR(out[1], -12.5f, 1e-4f);
    // The bounds use the weighted vertices too.
    skel::SkeletonBounds bounds;
    bounds.Update(s);
    EXPECT_NEAR(bounds.minX, 62.5f, 1e-4f);
}

TEST(SkeletonPose, SteppedAndBezierKeys) {
    auto d = Read(TwoBones(R"(, "animations": {"go": {"bones": {
        "a": {"rotate": [{"time": 0, "angle": 0, "curve": "stepped"}, {"time": 1, "angle": 90}],
              "translate": [{"time": 0, "x": 0, "curve": [0.3333333, 0, 0.6666667, 1]}, {"time": 1, "x": 100}]},
        "b": {"translate": [{"time": 0, "x": 0, "curve": 0.3333333, "c2": 0, "c3": 0.6666667, "c4": 1},
                            {"time": 1, "x": 100}]}}}}})"));
    ASSERT_NE(d, nullptr);
    const skel::Animation* go = d->FindAnimation("go");
    ASSERT_NE(go, nullptr);
    skel::Skeleton s(d.get());
    struct Case {
        float time, rotation, x;
    };
    // x(t) = t for these handles, so y = 3 (1 - t) t^2 + t^3.
    for (const Case& c : {Case{0.25f, 0.0f, 15.625f}, Case{0.5f, 0.0f, 50.0f}, Case{0.999f, 0.0f, 99.9997f},
                          Case{1.0f, 90.0f, 100.0f}}) {
        s.SetBonesToSetupPose();
        skel::Animation_Apply(*go, s, c.time, false, 1.0f);
        EXPECT_NEAR(s.bones[1].rotation, c.rotation, 1e-3f) << c.time;
        EXPECT_NEAR(s.bones[1].x, c.x, 1e-2f) << c.time;
        EXPECT_NEAR(s.bones[2].x, 100.0f + c.x, 1e-2f) << c.time;
    }
}

// upper (length 10) and lower (length 10, at the end of upper) reaching
// for a target bone at (tx, ty) in skeleton space (y up).
std::string IkArm(float tx, float ty, bool bendPositive, float mix) {
    return R"({"bones": [{"name": "root"}, {"name": "upper", "parent": "root", "length": 10},
        {"name": "lower", "parent": "upper", "x": 10, "length": 10},
        {"name": "target", "parent": "root", "x": )" +
           std::to_string(tx) + R"(, "y": )" + std::to_string(ty) +
           R"(}], "ik": [{"name": "arm", "bones": ["upper", "lower"], "target": "target", "mix": )" +
           std::to_string(mix) + R"(, "bendPositive": )" + (bendPositive ? "true" : "false") + "}]}";
}

TEST(SkeletonPose, TwoBoneIk) {
    struct Case {
        float tx, ty;
        bool bend;
        float mix;
        float upper, lower; // applied rotations
        float tipX, tipY;   // world, y down
    };
    const Case cases[] = {
        {10, 10, true, 1, 0, 90, 10, -10},   // elbow at (10, 0)
        {10, 10, false, 1, 90, -90, 10, -10}, // elbow at (0, -10)
        {30, 0, true, 1, 0, 0, 20, 0},       // out of reach: straight at it
        {0, 30, true, 1, 90, 0, 0, -20},
        {10, 10, false, 0.5f, 45, -45, NAN, NAN},
    };
    for (const Case& c : cases) {
        auto d = Read(IkArm(c.tx, c.ty, c.bend, c.mix));
        ASSERT_NE(d, nullptr);
        skel::Skeleton s(d.get());
        s.UpdateWorldTransform();
        const skel::Bone& lower = s.bones[2];
        EXPECT_NEAR(s.bones[1].appliedRotation, c.upper, 1e-3f) << c.tx << "," << c.ty << " " << c.bend;
        EXPECT_NEAR(lower.appliedRotation, c.lower, 1e-3f) << c.tx << "," << c.ty << " " << c.bend;
        if (std::isnan(c.tipX)) continue;
        const float tipX = lower.worldX + lower.a * 10.0f, tipY = lower.worldY + lower.c * 10.0f;
        EXPECT_NEAR(tipX, c.tipX, 0.01f);
        EXPECT_NEAR(tipY, c.tipY, 0.01f);
        // The animated rotations are untouched.
        EXPECT_EQ(s.bones[1].rotation, 0.0f);
    }
}

TEST(SkeletonPose, OneBoneIkPointsAtTheTarget) {
    auto d = Read(R"({"bones": [{"name": "root"}, {"name": "head", "parent": "root", "x": 5, "length": 4},
        {"name": "child", "parent": "head", "x": 4},
        {"name": "target", "parent": "root", "x": 5, "y": 8}],
        "ik": [{"name": "look", "bones": ["head"], "target": "target"}]})");
    ASSERT_NE(d, nullptr);
    skel::Skeleton s(d.get());
    s.UpdateWorldTransform();
    EXPECT_NEAR(s.bones[1].appliedRotation, 90.0f, 1e-3f);
    // Its child moved with it.
    EXPECT_NEAR(s.bones[2].worldX, 5.0f, 1e-3f);
    EXPECT_NEAR(s.bones[2].worldY, -4.0f, 1e-3f);
}

TEST(SkeletonPose, TransformConstraintMixes) {
    for (const float mix : {1.0f, 0.0f}) {
        const std::string m = std::to_string(mix);
        auto d = Read(R"({"bones": [{"name": "root"}, {"name": "lead", "parent": "root", "y": 30, "rotation": 30,
            "scaleX": 2}, {"name": "follower", "parent": "root", "x": 50}],
            "transform": [{"name": "t", "bones": ["follower"], "target": "lead", "rotateMix": )" +
                      m + R"(, "translateMix": )" + m + R"(, "scaleMix": )" + m + R"(, "shearMix": )" + m + "}]}");
        ASSERT_NE(d, nullptr);
        skel::Skeleton s(d.get());
        s.UpdateWorldTransform();
        const skel::Bone& lead = s.bones[1];
        const skel::Bone& f = s.bones[2];
        if (mix == 1.0f) {
            EXPECT_NEAR(f.worldX, 0.0f, 1e-3f);
            EXPECT_NEAR(f.worldY, -30.0f, 1e-3f);
            EXPECT_NEAR(f.WorldRotationX(), lead.WorldRotationX(), 1e-3f);
            EXPECT_NEAR(f.WorldScaleX(), 2.0f, 1e-3f);
        } else {
            EXPECT_NEAR(f.worldX, 50.0f, 1e-3f);
            EXPECT_NEAR(f.worldY, 0.0f, 1e-3f);
            EXPECT_NEAR(f.WorldRotationX(), 0.0f, 1e-3f);
            EXPECT_NEAR(f.WorldScaleX(), 1.0f, 1e-3f);
        }
    }
}

TEST(SkeletonPose, ConstraintsApplyInTheirOrder) {
    // The transform (order 0) copies the IK-posed bone only when it runs
    // after the IK (order 1 < 2); with the orders swapped it copies the
    // bone before the IK turns it.
    for (const bool ikFirst : {true, false}) {
        const std::string ikOrder = ikFirst ? "0" : "2", tOrder = "1";
        auto d = Read(R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root", "length": 4},
            {"name": "target", "parent": "root", "y": 8}, {"name": "copy", "parent": "root"}],
            "ik": [{"name": "look", "order": )" +
                      ikOrder + R"(, "bones": ["arm"], "target": "target"}],
            "transform": [{"name": "t", "order": )" +
                      tOrder + R"(, "bones": ["copy"], "target": "arm", "translateMix": 0, "scaleMix": 0,
                "shearMix": 0}]})");
        ASSERT_NE(d, nullptr);
        skel::Skeleton s(d.get());
        s.UpdateWorldTransform();
        EXPECT_NEAR(s.bones[3].WorldRotationX(), ikFirst ? -90.0f : 0.0f, 1e-3f) << ikFirst;
    }
}

TEST(SkeletonPose, DrawOrderKeys) {
    auto d = Read(R"({"bones": [{"name": "root"}], "slots": [{"name": "s0", "bone": "root"},
        {"name": "s1", "bone": "root"}, {"name": "s2", "bone": "root"}],
        "animations": {"swap": {"drawOrder": [{"time": 0}, {"time": 1, "offsets": [{"slot": "s0", "offset": 1}]},
                                              {"time": 2, "offsets": [{"slot": "s0", "offset": 2}]}]}}})");
    ASSERT_NE(d, nullptr);
    skel::Skeleton s(d.get());
    EXPECT_EQ(s.drawOrder, (std::vector<int32_t>{0, 1, 2}));
    const skel::Animation& swap = *d->FindAnimation("swap");
    skel::Animation_Apply(swap, s, 0.5f, false, 1.0f);
    EXPECT_EQ(s.drawOrder, (std::vector<int32_t>{0, 1, 2}));
    skel::Animation_Apply(swap, s, 1.5f, false, 1.0f); // held until the next key
    EXPECT_EQ(s.drawOrder, (std::vector<int32_t>{1, 0, 2}));
    skel::Animation_Apply(swap, s, 2.0f, false, 1.0f);
    EXPECT_EQ(s.drawOrder, (std::vector<int32_t>{1, 2, 0}));
    s.SetSlotsToSetupPose();
    EXPECT_EQ(s.drawOrder, (std::vector<int32_t>{0, 1, 2}));
}

// A path constraint on bone "a" (at x 3) following slot "s": a path with
// nowhere to put a bone leaves the bone as posed.
TEST(SkeletonPose, APathOfNoLengthOrNoPathMovesNothing) {
    const char* const paths[] = {
        "", // the slot shows nothing
        R"("p": {"type": "path", "vertexCount": 6, "lengths": [10], "vertices": [5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5]})",
        R"("p": {"type": "path", "constantSpeed": false, "vertexCount": 6, "lengths": [0],
                 "vertices": [0, 0, 0, 0, 3, 0, 6, 0, 9, 0, 9, 0]})",
        R"("p": {"type": "path", "closed": true, "vertexCount": 3, "lengths": [0], "vertices": [1, 1, 1, 1, 1, 1]})",
    };
    for (const char* p : paths) {
        auto d = Read(R"({"bones": [{"name": "root"}, {"name": "a", "parent": "root", "x": 3, "length": 2}],
            "slots": [{"name": "s", "bone": "root", "attachment": "p"}],
            "path": [{"name": "rail", "bones": ["a"], "target": "s", "rotateMode": "chainScale"}],
            "skins": {"default": {"s": {)" + std::string(p) + "}}}}");
        ASSERT_NE(d, nullptr) << p;
        ASSERT_EQ(d->pathConstraints.size(), 1u);
        skel::Skeleton s(d.get());
        s.UpdateWorldTransform();
        EXPECT_EQ(s.bones[1].worldX, 3.0f) << p;
        EXPECT_EQ(s.bones[1].worldY, 0.0f) << p;
        EXPECT_EQ(s.bones[1].a, 1.0f) << p;
    }
}

TEST(SkeletonPose, DamagedConstraintsWeightsAndKeysAreRefused) {
    const std::string bones = R"("bones": [{"name": "root"}, {"name": "a", "parent": "root"}])";
    // A clipping polygon of 257 corners (514 zeros).
    std::string zeros = "0";
    for (int i = 1; i < 514; ++i)
        zeros += ", 0";
    const std::string cases[] = {
        R"("ik": [{"bones": [], "target": "a"}])",
        R"("ik": [{"bones": ["a", "root"], "target": "a"}])",
        R"("ik": [{"bones": ["a"], "target": "nowhere"}])",
        R"("transform": [{"bones": ["zz"], "target": "a"}])",
        R"("slots": [{"name": "s", "bone": "a"}], "skins": {"default": {"s": {"b": {"type": "boundingbox",
            "vertexCount": 1, "vertices": [2, 1, 0, 0, 1]}}}})",
        R"("slots": [{"name": "s", "bone": "a"}], "skins": {"default": {"s": {"b": {"type": "boundingbox",
            "vertexCount": 1, "vertices": [1, 7, 0, 0, 1]}}}})",
        R"("slots": [{"name": "s", "bone": "a"}], "skins": {"default": {"s": {"b": {"type": "boundingbox",
            "vertexCount": 1, "vertices": [1, 1, 0, 0, 1, 9]}}}})",
        R"("slots": [{"name": "s", "bone": "a"}], "skins": {"default": {"s": {"c": {"type": "clipping",
            "vertexCount": 257, "vertices": [)" + zeros + "]}}}}",
        R"("animations": {"x": {"bones": {"a": {"rotate": [{"time": 0, "curve": "wobbly"}]}}}})",
        R"("animations": {"x": {"bones": {"a": {"rotate": [{"time": 0, "curve": [0, 1]}]}}}})",
        R"("slots": [{"name": "s", "bone": "a"}], "animations": {"x": {"drawOrder": [{"time": 0,
            "offsets": [{"slot": "s", "offset": 5}]}]}})",
        // Path constraints: no bones, a bone or slot that is not there, a mode not known.
        R"("slots": [{"name": "s", "bone": "a"}], "path": [{"bones": [], "target": "s"}])",
        R"("slots": [{"name": "s", "bone": "a"}], "path": [{"bones": ["zz"], "target": "s"}])",
        R"("slots": [{"name": "s", "bone": "a"}], "path": [{"bones": ["a"], "target": "nowhere"}])",
        R"("slots": [{"name": "s", "bone": "a"}], "path": [{"bones": ["a"], "target": "s", "rotateMode": "spin"}])",
        R"("slots": [{"name": "s", "bone": "a"}], "path": [{"bones": ["a"], "target": "s", "spacingMode": 2}])",
        R"("slots": [{"name": "s", "bone": "a"}], "path": [{"name": "p", "bones": ["a"], "target": "s"}],
           "animations": {"x": {"path": {"q": {"position": [{"time": 0}]}}}})",
        // Path attachments: points not in threes, one point of an open
        // path, lengths not one per curve or running backwards, a flag
        // that is not true or false, weights naming no bone.
        R"("slots": [{"name": "s", "bone": "a"}], "skins": {"default": {"s": {"p": {"type": "path",
            "vertexCount": 4, "lengths": [1], "vertices": [0, 0, 1, 1, 2, 2, 3, 3]}}}})",
        R"("slots": [{"name": "s", "bone": "a"}], "skins": {"default": {"s": {"p": {"type": "path",
            "vertexCount": 3, "lengths": [], "vertices": [0, 0, 1, 1, 2, 2]}}}})",
        R"("slots": [{"name": "s", "bone": "a"}], "skins": {"default": {"s": {"p": {"type": "path",
            "vertexCount": 6, "lengths": [1, 2, 3], "vertices": [0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5]}}}})",
        R"("slots": [{"name": "s", "bone": "a"}], "skins": {"default": {"s": {"p": {"type": "path",
            "closed": true, "vertexCount": 6, "lengths": [5], "vertices": [0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5]}}}})",
        R"("slots": [{"name": "s", "bone": "a"}], "skins": {"default": {"s": {"p": {"type": "path",
            "closed": true, "vertexCount": 6, "lengths": [5, 2], "vertices": [0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5]}}}})",
        R"("slots": [{"name": "s", "bone": "a"}], "skins": {"default": {"s": {"p": {"type": "path",
            "closed": 1, "vertexCount": 3, "lengths": [5], "vertices": [0, 0, 1, 1, 2, 2]}}}})",
        R"("slots": [{"name": "s", "bone": "a"}], "skins": {"default": {"s": {"p": {"type": "path",
            "closed": true, "vertexCount": 3, "lengths": [5], "vertices": [1, 9, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1]}}}})",
        R"("slots": [{"name": "s", "bone": "a"}], "skins": {"default": {"s": {"p": {"type": "path",
            "vertexCount": 9, "lengths": [5, 6], "vertices": [0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5]}}}})",
    };
    for (const std::string& c : cases) {
        std::string error;
        EXPECT_EQ(Read("{" + bones + ", " + c + "}", &error), nullptr) << c;
        EXPECT_FALSE(error.empty()) << c;
    }
}

// A listener that changes the animation of the track it is told of (as a
// game does on an event) is told of every key the update passed, and the
// track goes on with the new animation.
TEST(SkeletonEvents, AListenerMaySetTheTrackItIsToldOf) {
    auto d = Read(R"({"bones": [{"name": "root"}], "events": {"ping": {}, "pong": {}},
        "animations": {"a": {"events": [{"time": 0.1, "name": "ping"}, {"time": 0.2, "name": "pong"}]}, "b": {}}})");
    ASSERT_NE(d, nullptr);
    skel::AnimationStateData mixes;
    skel::AnimationState state(&mixes);
    state.SetAnimation(0, d->FindAnimation("a"), true);
    std::vector<std::string> told;
    state.listener = [&](int32_t track, const skel::Event& e) {
        told.push_back(e.data->name);
        state.SetAnimation(track, d->FindAnimation("b"), true);
    };
    state.Update(0.25f); // the animation lasts 0.2 s: each key once
    EXPECT_EQ(told, (std::vector<std::string>{"ping", "pong"}));
    ASSERT_NE(state.GetCurrent(0), nullptr);
    EXPECT_EQ(state.GetCurrent(0)->animation, d->FindAnimation("b"));
}

} // namespace
