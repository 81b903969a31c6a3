// Skeleton sprites from the fixture builder's SPRT: a three-bone skeleton
// (root, arm, hand) whose arm swings 90 degrees a second, posed frame by
// frame against hand-computed bone positions (forward steps, the wrap from
// the last frame, a step back after forward motion), drawn as a golden
// picture (plain and mirrored), damaged payloads that leave the sprite
// without a skeleton, and the built-ins' results and error cases.
#include "engine/Code/Code_Function.h"
#include "engine/Code/ScriptValue.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Function/Function_Resource.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/SkeletonAnimation_Class.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/ShaderM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "engine/IO/GameData_Image.h"
#include "engine/IO/LoadGame.h"
#include "engine/Room/Room_Draw.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "engine/Support/Support_DS_List.h"
#include "engine/Support/Support_DS_Map.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/Room/Room_Class.h"
#include "support/BackEndTestKit.h"
#include "support/CaptureConsole.h"
#include "support/ChunkWalk.h"
#include "support/ConversionTestSupport.h"
#include "support/GraphicsTestSupport.h"
#include "support/ImageEncoders.h"
#include "support/RoomsTestSupport.h"
#include "support/ShaderDrawKit.h"
#include "tools/fixture/FixtureBuilder.h"
#include "tools/shaderasm/ShaderStages.h"
#include "tools/shaderasm/ShaderAssembler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using valuetest::Real;
using valuetest::Str;

constexpr uint32_t R = 0xFF0000FFu, G = 0xFF00FF00u;

// Page: 8 x 4, red on the left half, green on the right.
std::vector<uint8_t> SkeletonPage() {
    std::vector<uint32_t> t;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            t.push_back(x < 4 ? R : G);
    return kkfixture::RawPageImage(8, 4, t);
}

const char* const kAtlas = "page.png\n"
                           "size: 8,4\n"
                           "format: RGBA8888\n"
                           "filter: Nearest,Nearest\n"
                           "repeat: none\n"
                           "red\n"
                           "  rotate: false\n"
                           "  xy: 0, 0\n"
                           "  size: 4, 4\n"
                           "  orig: 4, 4\n"
                           "  offset: 0, 0\n"
                           "  index: -1\n"
                           "green\n"
                           "  rotate: false\n"
                           "  xy: 4, 0\n"
                           "  size: 4, 4\n"
                           "  orig: 4, 4\n"
                           "  offset: 0, 0\n"
                           "  index: -1\n";

// Root, an arm 10 to the right of it and a hand 10 along the arm. The arm
// turns 0 -> 90 degrees over one second ("swing"); "wave" keys an event.
const char* const kJson = R"({
  "skeleton": {"spine": "3.8"},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "length": 10, "x": 10},
    {"name": "hand", "parent": "arm", "x": 10}
  ],
  "slots": [
    {"name": "base", "bone": "root", "attachment": "red", "color": "ff0000ff", "blend": "additive"},
    {"name": "tip", "bone": "hand", "attachment": "green"},
    {"name": "hit", "bone": "root", "attachment": "box"}
  ],
  "skins": {
    "default": {
      "base": {"red": {"width": 4, "height": 4}},
      "tip": {"green": {"width": 4, "height": 4}},
      "hit": {"box": {"type": "boundingbox", "vertexCount": 4, "vertices": [-2, -2, 2, -2, 2, 2, -2, 2]}}
    },
    "alt": {
      "tip": {"green": {"path": "red", "width": 4, "height": 4}}
    }
  },
  "events": {"ping": {"int": 3, "float": 0.5, "string": "hi"}},
  "animations": {
    "swing": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "wave": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 2, "angle": 0}]}},
             "events": [{"time": 0.5, "name": "ping"}]}
  }
})";

// The text of a string result (released), "" for anything else.
std::string TextOf(ScriptValue v) {
    std::string out = v.Kind() == VALUE_STRING && v.str != nullptr && v.str->text != nullptr ? v.str->text : "";
    ScriptValue_Free(&v);
    return out;
}

// A map entry by text key.
const DsMapEntry* MapEntry(int32_t map, const char* key) {
    CDS_Map* m = DsMap_Get(map);
    if (m == nullptr) return nullptr;
    ScriptValue k = Str(key);
    const DsMapEntry* e = m->Find(k);
    ScriptValue_Free(&k);
    return e;
}

kkfixture::Sprite SkeletonSprite(const char* name, std::string json, std::string atlas, uint32_t format = 2) {
    kkfixture::Sprite s;
    s.name = name;
    s.width = s.height = 1;
    s.speedType = 0; // frames per second
    s.speed = 30.0f;
    kkfixture::Sprite::SkeletonBody body;
    body.format = format;
    body.json = std::move(json);
    body.atlas = std::move(atlas);
    body.pages = {SkeletonPage()};
    body.pageWidth = 8, body.pageHeight = 4;
    s.skeleton = body;
    return s;
}

struct SkeletonSpriteServices : IInstanceServices {
    ISprite* GetSprite(int32_t index) override { return Sprite_Get(index); }
};

struct Skeletons : BackEndFrame {
    std::vector<uint8_t> file;
    SkeletonSpriteServices services;
    IInstanceServices* previous = nullptr;

    void SetUp() override {
        BackEndFrame::SetUp();
        GR_SetViewBounds(0, 0, kWidth, kHeight, 0);
        Draw_ResetState();
        Draw_SetColour(0xFFFFFF);
        previous = Instance_Services();
        Instance_SetServices(&services);
        graphicstest::EnsureRegistered();
    }
    void TearDown() override {
        Shader_Reset();
        ShaderProgram_DestroyAll();
        Shader_DeleteAll();
        Instance_SetServices(previous);
        Sprite_FreeAll();
        Textures_FreeDataFile();
        GameData_ClearError();
        BackEndFrame::TearDown();
    }

    bool Load(std::vector<kkfixture::Sprite> sprites, std::vector<kkfixture::Shader> shaders = {}) {
        kkfixture::Description d;
        d.header.runtimeMajor = 2;
        d.sprites = std::move(sprites);
        d.shaders = std::move(shaders);
        g_GameData.version2Runtime = true;
        file = kkfixture::Build(d);
        GameData_ClearError();
        return ChunkWalk(file, static_cast<uint32_t>(file.size()), [](const CChunk& chunk) {
            if (chunk.tag == ChunkTag("SPRT")) return SPRT_Load(chunk);
            if (chunk.tag == ChunkTag("SHDR")) return SHDR_Load(chunk);
            return true;
        });
    }

    static std::string Picture(int x0, int y0, int width, int height) {
        std::string out;
        for (int y = y0; y < y0 + height; ++y) {
            for (int x = x0; x < x0 + width; ++x) {
                const uint32_t p = Pixel(x, y);
                out += p == R ? 'R' : p == G ? 'G' : (p & 0xFFFFFFu) == 0 ? '.' : '?';
            }
            out += '\n';
        }
        return out;
    }
};

TEST_F(Skeletons, BonesFollowTheFramesAsComputedByHand) {
    ASSERT_TRUE(Load({SkeletonSprite("spr_arm", kJson, kAtlas)})) << GameData_Error();
    CSprite* sprite = Sprite_Get(0);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->kind, SPRITE_SKELETON);
    EXPECT_EQ(sprite->frameCount, 2147483647);
    ASSERT_NE(sprite->Skeleton(), nullptr);
    CSkeletonInstance k(sprite->Skeleton());
    EXPECT_EQ(k.GetAnimationName(0), "swing");
    EXPECT_EQ(k.GetAnimationFramesOf(sprite, 0), 30.0f); // 1 s at the sprite's 30 frames a second

    // The hand at arm angle a (the y axis points down): (30 + 10 cos a, 20 - 10 sin a).
    struct Step {
        float frame;
        float angle; // the arm's rotation after the step
        int32_t direction;
    };
    const Step steps[] = {
        {0, 0, 0},   {5, 15, 1},  {10, 30, 1}, {15, 45, 1}, {29, 87, 1},
        {0, 0, 0},   // 29 -> 0 after forward motion: one frame on, the loop wraps to 0
        {5, 15, 1},  // forward again
        {4, 12, -1}, // a step back after forward motion moves on 29 frames: 34 frames = frame 4
        {3, 9, -1},  // further steps back go back one frame
    };
    for (const Step& s : steps) {
        k.Update(s.frame, 20, 20, 1, 1, 0, nullptr, sprite);
        const skel::Skeleton& sk = *k.GetSkeleton();
        const float a = s.angle * 3.1415927f / 180.0f;
        EXPECT_NEAR(sk.bones[1].worldX, 30.0f, 1e-4f) << "frame " << s.frame;
        EXPECT_NEAR(sk.bones[1].worldY, 20.0f, 1e-4f) << "frame " << s.frame;
        EXPECT_NEAR(sk.bones[2].worldX, 30.0f + 10.0f * std::cos(a), 1e-3f) << "frame " << s.frame;
        EXPECT_NEAR(sk.bones[2].worldY, 20.0f - 10.0f * std::sin(a), 1e-3f) << "frame " << s.frame;
        EXPECT_EQ(k.Direction(), s.direction) << "frame " << s.frame;
    }

    // The same pose twice advances nothing; after SetFrame it poses again.
    k.Update(3, 20, 20, 1, 1, 0, nullptr, sprite);
    EXPECT_NEAR(k.GetSkeleton()->bones[1].rotation, 9.0f, 1e-3f);
    k.SetFrame(0, 20);
    EXPECT_TRUE(k.Dirty());
    k.Update(3, 20, 20, 1, 1, 0, nullptr, sprite);
    EXPECT_FALSE(k.Dirty());
    EXPECT_NEAR(k.GetSkeleton()->bones[1].rotation, 60.0f, 1e-3f); // track time set to frame 20, no step

    // A mix of half a second from "swing" (at 0.5 s) into "wave" (the arm
    // at 0): six frames of "wave" (0.2 s of its 60 frames) pose swing at
    // 0.7 s (63 degrees) and wave over it by 0.2 / 0.5.
    CSkeletonInstance mixed(sprite->Skeleton());
    mixed.Update(15, 20, 20, 1, 1, 0, nullptr, sprite);
    mixed.SetMix("swing", "wave", 0.5f);
    mixed.SetAnimation("wave");
    mixed.Update(6, 20, 20, 1, 1, 0, nullptr, sprite);
    EXPECT_NEAR(mixed.GetSkeleton()->bones[1].rotation, 63.0f * 0.6f, 1e-3f);
    mixed.Update(18, 20, 20, 1, 1, 0, nullptr, sprite); // the mix is over: wave alone
    EXPECT_NEAR(mixed.GetSkeleton()->bones[1].rotation, 0.0f, 1e-3f);

    // A negative xscale mirrors through the skeleton's sign; the root's
    // scale stays positive.
    k.Update(3, 20, 20, -1, 1, 0, nullptr, sprite);
    EXPECT_EQ(k.GetSkeleton()->scaleX, -1.0f);
    EXPECT_EQ(k.GetSkeleton()->bones[0].scaleX, 1.0f);
    EXPECT_NEAR(k.GetSkeleton()->bones[1].worldX, 10.0f, 1e-4f);
}

// A texture group lists its pages, then the atlas textures of its skeleton
// sprites, which the remap of the pages leaves as they are.
// image_number is the animation's length in frames as it is, a fraction
// included: one second at 16.5 frames a second is 16.5 frames.
TEST_F(Skeletons, ImageNumberIsTheLengthInFramesUnrounded) {
    kkfixture::Sprite s = SkeletonSprite("spr_arm", kJson, kAtlas);
    s.speed = 16.5f;
    ASSERT_TRUE(Load({s})) << GameData_Error();
    CInstance self(20, 20, 100001, -100, false);
    self.SetSpriteIndex(0);
    EXPECT_EQ(self.GetImageNumber(), 16.5);
}

TEST_F(Skeletons, ATextureGroupListsTheAtlasTexturesOfItsSkeletonSprites) {
    kkfixture::Description d;
    d.header.runtimeMajor = 2;
    d.sprites = {SkeletonSprite("spr_arm", kJson, kAtlas)};
    d.texturePages = {{kkfixture::RawPageImage(2, 2, {R, R, R, R}), 0, 0}};
    d.textureGroups = {{"gArm", {0}, {}, {0}}};
    g_GameData.version2Runtime = true;
    file = kkfixture::Build(d);
    GameData_ClearError();
    ASSERT_TRUE(ChunkWalk(file, static_cast<uint32_t>(file.size()), [](const CChunk& chunk) {
        if (chunk.tag == ChunkTag("SPRT")) return SPRT_Load(chunk);
        if (chunk.tag == ChunkTag("TGIN")) return TGIN_Load(chunk);
        if (chunk.tag == ChunkTag("TXTR")) return TXTR_Load(chunk);
        return true;
    })) << GameData_Error();
    const CSkeletonSprite* skeleton = Sprite_Get(0)->Skeleton();
    ASSERT_NE(skeleton, nullptr);
    ASSERT_EQ(skeleton->GetAtlasPageCount(), 1);
    const TextureGroup* group = TextureGroup_Find("gArm");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(Texture_RemapTable().size(), 1u);
    EXPECT_EQ(group->textures, (std::vector<int>{Texture_RemapTable()[0], skeleton->GetAtlasPageTexture(0)}));
    EXPECT_EQ(group->textureCount, 2);
}

TEST_F(Skeletons, AKeyedEventFiresOnceAndItsMapGoesAfterwards) {
    ASSERT_TRUE(Load({SkeletonSprite("spr_arm", kJson, kAtlas)})) << GameData_Error();
    const skel::SkeletonData* data = Sprite_Get(0)->Skeleton()->Data();
    skel::AnimationStateData mixes;
    skel::AnimationState state(&mixes);
    std::vector<std::string> fired;
    state.listener = [&](int32_t track, const skel::Event& e) {
        fired.push_back(e.data->name + " " + std::to_string(track) + " " + std::to_string(e.intValue) + " " +
                        std::to_string(e.floatValue) + " " + e.stringValue);
    };
    state.SetAnimation(0, data->FindAnimation("wave"), true);
    state.Update(0.4f);
    EXPECT_TRUE(fired.empty());
    state.Update(0.2f); // passes 0.5 s
    state.Update(-0.1f); // backwards: nothing
    state.Update(0.05f);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0], "ping 0 3 0.500000 hi");
    state.Update(2.0f); // once more through the loop
    EXPECT_EQ(fired.size(), 2u);

    // Through an instance: the owner's event runs with a map that is gone
    // afterwards, and event_data's map reads -1 again.
    CInstance owner(0, 0, 100001, -100, false);
    CSkeletonInstance k(Sprite_Get(0)->Skeleton());
    k.SetAnimation("wave");
    const int32_t liveMaps = DS_Maps().CountLive();
    Skeleton_SetOwner(&owner);
    k.Update(20, 0, 0, 1, 1, 0, nullptr, Sprite_Get(0)); // 20 of 60 frames: 0.67 s
    Skeleton_SetOwner(nullptr);
    EXPECT_EQ(DS_Maps().CountLive(), liveMaps);
    EXPECT_EQ(Skeleton_EventDataMap(), -1);
}

TEST_F(Skeletons, DrawsItsRegionsAsAGoldenPicture) {
    ASSERT_TRUE(Load({SkeletonSprite("spr_arm", kJson, kAtlas, 0)})) << GameData_Error();
    Clear(0);
    // Frame 0: red box on the root at (20, 20), green on the hand at (40, 20).
    graphicstest::Call("draw_skeleton", {Real(0), Str("swing"), Str("default"),
                                         Real(0), Real(20), Real(14), Real(1), Real(1), Real(0), Real(0xFFFFFF),
                                         Real(1)});
    // Mirrored at x 30: the hand at x 10.
    graphicstest::Call("draw_skeleton", {Real(0), Str("swing"), Str("default"),
                                         Real(0), Real(30), Real(22), Real(-1), Real(1), Real(0), Real(0xFFFFFF),
                                         Real(1)});
    // With the blend-mode switch on, the additive slot sets the blend
    // states and the previous ones come back after the skeleton.
    EXPECT_EQ(graphicstest::CallReal("draw_enable_skeleton_blendmodes", {Real(1)}), -1.0);
    EXPECT_EQ(graphicstest::CallReal("draw_get_enable_skeleton_blendmodes", {}), 1.0);
    const uint32_t source = StateManager::GetRenderState(RS_SRC_BLEND);
    const uint32_t destination = StateManager::GetRenderState(RS_DEST_BLEND);
    graphicstest::Call("draw_skeleton", {Real(0), Str("swing"), Str("default"), Real(0), Real(20), Real(40), Real(1),
                                         Real(1), Real(0), Real(0xFFFFFF), Real(1)});
    EXPECT_EQ(StateManager::GetRenderState(RS_SRC_BLEND), source);
    EXPECT_EQ(StateManager::GetRenderState(RS_DEST_BLEND), destination);
    graphicstest::Call("draw_enable_skeleton_blendmodes", {Real(0)});
    EXPECT_EQ(graphicstest::CallReal("draw_get_enable_skeleton_blendmodes", {}), 0.0);
    uint32_t s = 0, d = 0;
    Skeleton_BlendFactors(1, &s, &d);
    EXPECT_EQ(s * 10 + d, 52u);
    Skeleton_BlendFactors(7, &s, &d);
    EXPECT_EQ(s * 10 + d, 56u);

    // Rows 14 +- 2 and 22 +- 2; columns from x 6.
    EXPECT_EQ(Picture(6, 10, 38, 16), "......................................\n"
                                      "......................................\n"
                                      "............RRRR................GGGG..\n"
                                      "............RRRR................GGGG..\n"
                                      "............RRRR................GGGG..\n"
                                      "............RRRR................GGGG..\n"
                                      "......................................\n"
                                      "......................................\n"
                                      "......................................\n"
                                      "......................................\n"
                                      "..GGGG................RRRR............\n"
                                      "..GGGG................RRRR............\n"
                                      "..GGGG................RRRR............\n"
                                      "..GGGG................RRRR............\n"
                                      "......................................\n"
                                      "......................................\n");
}

// A page's PNG is decoded whatever its length: one of exactly width x
// height x 4 bytes (the record's 8 x 4) is still an image, not raw pixels.
TEST_F(Skeletons, APagePNGOfPixelLengthIsStillDecoded) {
    imagetest::PNGSpec spec;
    spec.width = 8, spec.height = 4;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            for (int b : {x < 4 ? 255 : 0, x < 4 ? 0 : 255, 0, 255})
                spec.rows.push_back(static_cast<uint8_t>(b));
    std::vector<uint8_t> png = imagetest::EncodePNG(spec);
    ASSERT_LE(png.size(), 128u);
    png.resize(128, 0); // bytes after the image's end chunk are never read
    kkfixture::Sprite s = SkeletonSprite("spr_arm", kJson, kAtlas, 0);
    s.skeleton->pages = {png};
    ASSERT_TRUE(Load({s})) << GameData_Error();
    Clear(0);
    graphicstest::Call("draw_skeleton", {Real(0), Str("swing"), Str("default"), Real(0), Real(20), Real(14), Real(1),
                                         Real(1), Real(0), Real(0xFFFFFF), Real(1)});
    EXPECT_EQ(Picture(16, 12, 28, 4), "..RRRR................GGGG..\n"
                                      "..RRRR................GGGG..\n"
                                      "..RRRR................GGGG..\n"
                                      "..RRRR................GGGG..\n");
}

// The room draws an instance with no Draw event and no transform by the
// untransformed path: a skeleton sprite poses and draws the instance's own
// skeleton there too (red on the root, green on the hand 20 to the right).
TEST_F(Skeletons, AnUntransformedInstanceDrawsItsSkeleton) {
    ASSERT_TRUE(Load({SkeletonSprite("spr_arm", kJson, kAtlas)})) << GameData_Error();
    CInstance self(20, 14, 100001, -100, false);
    self.SetSpriteIndex(0);
    self.instanceFlags |= INSTANCE_VISIBLE;
    self.UpdateSimpleDraw();
    ASSERT_NE(self.instanceFlags & 0x4000u, 0u);
    Clear(0);
    Room_DrawInstance(&self);
    EXPECT_EQ(Picture(16, 12, 28, 4), "..RRRR................GGGG..\n"
                                      "..RRRR................GGGG..\n"
                                      "..RRRR................GGGG..\n"
                                      "..RRRR................GGGG..\n");
    // It advanced the instance's own skeleton.
    ASSERT_NE(self.GetSkeleton(), nullptr);
    EXPECT_EQ(dynamic_cast<CSkeletonInstance*>(self.GetSkeleton())->GetSkeleton()->x, 20.0f);
}

// The instance paths pose the instance's skeleton at its image_index with
// the fraction kept; only a bitmap frame is a whole number.
TEST_F(Skeletons, InstanceDrawsPoseAtTheWholeImageIndex) {
    ASSERT_TRUE(Load({SkeletonSprite("spr_arm", kJson, kAtlas)})) << GameData_Error();
    CInstance self(20, 14, 100001, -100, false);
    self.SetSpriteIndex(0);
    CSprite* sprite = Sprite_Get(0);
    ASSERT_NE(sprite, nullptr);
    self.imageIndex = 2.5f;
    Clear(0);
    sprite->DrawInstance(&self);
    auto* own = dynamic_cast<CSkeletonInstance*>(self.GetSkeleton());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->LastFrame(), 2.5f);
    self.imageIndex = 4.25f;
    sprite->DrawInstanceSimple(&self);
    EXPECT_EQ(own->LastFrame(), 4.25f);
}

// A clipping attachment on the first slot, ending at slot "a": the red
// square of "a" is cut to the polygon, the green square of "b" is not.
std::string ClippedJson(const char* polygon, int vertexCount) {
    return std::string(R"({"bones": [{"name": "root"}],
      "slots": [{"name": "clip", "bone": "root", "attachment": "c"}, {"name": "a", "bone": "root", "attachment": "red"},
                {"name": "b", "bone": "root", "attachment": "green"}],
      "skins": {"default": {"clip": {"c": {"type": "clipping", "end": "a", "vertexCount": )") +
           std::to_string(vertexCount) + R"(, "vertices": [)" + polygon + R"(]}},
        "a": {"red": {"width": 8, "height": 8}}, "b": {"green": {"x": 12, "width": 8, "height": 8}}}},
      "animations": {"idle": {}}})";
}

TEST_F(Skeletons, ClippingCutsTheSlotsUpToItsEndSlot) {
    // A triangle, and a concave L with its notch at the upper right.
    ASSERT_TRUE(Load({SkeletonSprite("spr_tri", ClippedJson("-4, -4, 4, -4, -4, 4", 3), kAtlas),
                      SkeletonSprite("spr_ell", ClippedJson("-4, -4, 4, -4, 4, 0, 0, 0, 0, 4, -4, 4", 6), kAtlas)}))
        << GameData_Error();
    Clear(0);
    graphicstest::Call("draw_skeleton", {Real(0), Str("idle"), Str("default"), Real(0), Real(20), Real(14), Real(1),
                                         Real(1), Real(0), Real(0xFFFFFF), Real(1)});
    graphicstest::Call("draw_skeleton", {Real(1), Str("idle"), Str("default"), Real(0), Real(20), Real(34), Real(1),
                                         Real(1), Real(0), Real(0xFFFFFF), Real(1)});
    // Triangle: the red square keeps the half below its rising diagonal.
    EXPECT_EQ(Pixel(16, 17), R);
    EXPECT_EQ(Pixel(17, 16), R);
    EXPECT_EQ(Pixel(16, 11), R);
    EXPECT_EQ(Pixel(23, 10), 0u);
    EXPECT_EQ(Pixel(22, 11), 0u);
    EXPECT_EQ(Pixel(22, 17), R);
    // The slot after the end slot is whole.
    EXPECT_EQ(Picture(28, 10, 8, 8), std::string(8 * 9, 'G').replace(8, 1, "\n").replace(17, 1, "\n")
                                         .replace(26, 1, "\n").replace(35, 1, "\n").replace(44, 1, "\n")
                                         .replace(53, 1, "\n").replace(62, 1, "\n").replace(71, 1, "\n"));
    // The L: three quarters red, the notch (upper right) empty.
    EXPECT_EQ(Picture(16, 30, 8, 8), "RRRR....\n"
                                     "RRRR....\n"
                                     "RRRR....\n"
                                     "RRRR....\n"
                                     "RRRRRRRR\n"
                                     "RRRRRRRR\n"
                                     "RRRRRRRR\n"
                                     "RRRRRRRR\n");
}

TEST_F(Skeletons, DrawOrderKeysSwapWhichSlotIsOnTop) {
    const char* const json = R"({"bones": [{"name": "root"}],
      "slots": [{"name": "under", "bone": "root", "attachment": "red"},
                {"name": "over", "bone": "root", "attachment": "green"}],
      "skins": {"default": {"under": {"red": {"width": 4, "height": 4}},
                            "over": {"green": {"width": 4, "height": 4}}}},
      "animations": {"idle": {}, "swap": {"drawOrder": [{"time": 0, "offsets": [{"slot": "under", "offset": 1}]}]}}})";
    ASSERT_TRUE(Load({SkeletonSprite("spr_order", json, kAtlas)})) << GameData_Error();
    Clear(0);
    graphicstest::Call("draw_skeleton", {Real(0), Str("idle"), Str("default"), Real(0), Real(10), Real(10), Real(1),
                                         Real(1), Real(0), Real(0xFFFFFF), Real(1)});
    graphicstest::Call("draw_skeleton", {Real(0), Str("swap"), Str("default"), Real(0), Real(20), Real(10), Real(1),
                                         Real(1), Real(0), Real(0xFFFFFF), Real(1)});
    // Setup order: green over red; the key draws red last.
    EXPECT_EQ(Picture(8, 8, 16, 4), "GGGG......RRRR..\n"
                                    "GGGG......RRRR..\n"
                                    "GGGG......RRRR..\n"
                                    "GGGG......RRRR..\n");

    // The slots at a point list the one drawn on top first, by the key too.
    CInstance self(10, 10, 100001, -100, false);
    self.SetSpriteIndex(0);
    const int32_t list = DsList_Create();
    for (const char* animation : {"idle", "swap"}) {
        ASSERT_EQ(graphicstest::CallReal("skeleton_animation_set", {Str(animation)}, &self), 1.0);
        EXPECT_EQ(graphicstest::CallReal("skeleton_find_slot", {Real(10), Real(10), Real(list)}, &self), 2.0);
        const CDS_List* l = DS_Lists().Get(list);
        ASSERT_NE(l, nullptr);
        EXPECT_STREQ(l->GetValue(0)->str->text, animation == std::string("idle") ? "over" : "under") << animation;
    }
    delete DS_Lists().Take(list);
}

// An arm of two bones reaching for a moving target by IK, a red mesh
// weighted half and half over the arm's bones, and a green region on the
// hand cut by a clipping triangle along x + y = 16, through the hand.
const char* const kRigJson = R"({"bones": [{"name": "root"}, {"name": "upper", "parent": "root", "length": 8},
    {"name": "lower", "parent": "upper", "x": 8, "length": 8}, {"name": "target", "parent": "root", "x": 10, "y": 6}],
  "ik": [{"name": "arm", "bones": ["upper", "lower"], "target": "target"}],
  "slots": [{"name": "skin", "bone": "root", "attachment": "red"},
            {"name": "clip", "bone": "root", "attachment": "cut"},
            {"name": "hand", "bone": "lower", "attachment": "green"}],
  "skins": {"default": {
    "skin": {"red": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1, 0, 1], "triangles": [0, 1, 2, 2, 3, 0],
             "vertices": [1, 1, 0, -2, 1, 2, 1, 8, -2, 0.5, 2, 0, -2, 0.5, 2, 1, 8, 2, 0.5, 2, 0, 2, 0.5,
                          1, 1, 0, 2, 1]}},
    "clip": {"cut": {"type": "clipping", "end": "hand", "vertexCount": 3, "vertices": [-20, -20, 36, -20, -20, 36]}},
    "hand": {"green": {"x": 8, "width": 6, "height": 6}}}},
  "animations": {"reach": {"bones": {"target": {"translate": [{"time": 0, "x": 0, "y": 0},
                                                              {"time": 0.1667, "x": -6, "y": 6}]}}}}})";

TEST_F(Skeletons, RigWithWeightedMeshIkAndClippingAtFrames0And5) {
    ASSERT_TRUE(Load({SkeletonSprite("spr_rig", kRigJson, kAtlas)})) << GameData_Error();
    Clear(0);
    graphicstest::Call("draw_skeleton", {Real(0), Str("reach"), Str("default"), Real(0), Real(8), Real(30), Real(1),
                                         Real(1), Real(0), Real(0xFFFFFF), Real(1)});
    graphicstest::Call("draw_skeleton", {Real(0), Str("reach"), Str("default"), Real(5), Real(40), Real(30), Real(1),
                                         Real(1), Real(0), Real(0xFFFFFF), Real(1)});
    // Frame 0 on the left, frame 5 on the right: the red mesh from the root
    // to the elbow, the green hand cut along its diagonal.
    EXPECT_EQ(Picture(4, 10, 60, 26), "............................................................\n"
                                   "............................................................\n"
                                   "............................................................\n"
                                   "............................................................\n"
                                   "............................................................\n"
                                   "............................................................\n"
                                   "....................................GG......................\n"
                                   ".....................................GG.....................\n"
                                   ".....................................GGG....................\n"
                                   ".....................................GGGG...................\n"
                                   "......................................GGGG..................\n"
                                   "......................................G.....................\n"
                                   "...........G................................................\n"
                                   "...........GG...............................................\n"
                                   "...........GGG..............................................\n"
                                   "..........GGGGG.........................RR..................\n"
                                   "............GGGG......................RRRRRR................\n"
                                   "...............G....................RRRRRR..................\n"
                                   "....RR.............................RRRRRR...................\n"
                                   "....RRRR............................RRRR....................\n"
                                   "....RRRRRRR.........................RRR.....................\n"
                                   "....RRRRRRRR................................................\n"
                                   ".........RRR................................................\n"
                                   "............................................................\n"
                                   "............................................................\n"
                                   "............................................................\n");
}

// A square bounding box drawn as collision lines: its box and its polygon
// (eight lines). Without a shader they are the shape code's lines; under a
// shader that samples its texture they are two-vertex line lists of
// textured vertices on the white texture, so the lines come out in the
// draw colour.
TEST_F(Skeletons, BoundsUnderAShaderAreLineListsOnTheWhiteTexture) {
    const char* const json = R"({"bones": [{"name": "root"}],
      "slots": [{"name": "hit", "bone": "root", "attachment": "box"}],
      "skins": {"default": {"hit": {"box": {"type": "boundingbox", "vertexCount": 4,
                                            "vertices": [-3, -3, 3, -3, 3, 3, -3, 3]}}}},
      "animations": {"idle": {}}})";
    ASSERT_TRUE(Load({SkeletonSprite("spr_hit", json, kAtlas)},
                     {shaderasm::TexturedShader("shd_plain", shaderasm::SamplePixelShader())}))
        << GameData_Error();
    ASSERT_EQ(Shader_Count(), 1);
    Clear(0);
    Draw_SetColour(0x00FF00);
    auto bounds = [](float x) {
        VertexBuilder_Flush();
        graphicstest::Call("draw_skeleton_collision", {Real(0), Str("idle"), Real(0), Real(x), Real(20.5), Real(1),
                                                       Real(1), Real(0), Real(0xFFFFFF)});
        return std::make_pair(VertexBuilder_BatchKind(), VertexBuilder_BatchCount());
    };
    EXPECT_EQ(bounds(10.5f), std::make_pair(static_cast<int>(pr_linelist), 16u));
    Shader_Set(0);
    ASSERT_EQ(Shader_Current(), Shader_Get(0));
    EXPECT_EQ(bounds(30.5f), std::make_pair(static_cast<int>(pr_linelist), 16u));
    Shader_Reset();
    // The shape code's lines sit a row lower: they carry its half-pixel offset.
    EXPECT_EQ(Picture(4, 14, 32, 12), "................................\n"
                                      "................................\n"
                                      "................................\n"
                                      ".......................GGGGGGG..\n"
                                      "....GGGGGGG............G.....G..\n"
                                      "....G.....G............G.....G..\n"
                                      "....G.....G............G.....G..\n"
                                      "....G.....G............G.....G..\n"
                                      "....G.....G............G.....G..\n"
                                      "....G.....G............GGGGGGG..\n"
                                      "....GGGGGGG.....................\n"
                                      "................................\n");
}

// The instance collision code asks the skeleton for its box with the
// instance as the current skeleton owner: the pose takes the instance's
// sprite, and with it the sprite's own rate (7 frames a second here), and
// the owner before it is back afterwards.
TEST_F(Skeletons, TheCollisionBoxIsPosedWithTheInstanceAsOwner) {
    const char* const json = R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root", "length": 10}],
      "slots": [{"name": "hit", "bone": "arm", "attachment": "box"}],
      "skins": {"default": {"hit": {"box": {"type": "boundingbox", "vertexCount": 4,
                                            "vertices": [8, -2, 12, -2, 12, 2, 8, 2]}}}},
      "animations": {"swing": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}}}})";
    kkfixture::Sprite sprite = SkeletonSprite("spr_hit", json, kAtlas);
    sprite.speed = 7.0f;
    ASSERT_TRUE(Load({sprite})) << GameData_Error();
    CSprite* spr = Sprite_Get(0);
    // Frame 3 as the sprite's rate poses it, and as the game's does.
    auto boxAt = [&](CSprite* rateOf) {
        CSkeletonInstance k(spr->Skeleton());
        k.Update(0, 20, 20, 1, 1, 0, nullptr, nullptr);
        k.Update(3, 20, 20, 1, 1, 0, nullptr, rateOf);
        InstanceBox box{};
        EXPECT_TRUE(k.GetBoundingBox(&box, 3, 20, 20, 1, 1, 0));
        return std::vector<int32_t>{box.left, box.top, box.right, box.bottom};
    };
    const std::vector<int32_t> want = boxAt(spr);
    ASSERT_NE(want, boxAt(nullptr));

    CInstance self(20, 20, 100001, -100, false);
    self.SetSpriteIndex(0);
    auto* k = dynamic_cast<CSkeletonInstance*>(self.GetSkeleton());
    ASSERT_NE(k, nullptr);
    k->Update(0, 20, 20, 1, 1, 0, nullptr, nullptr);
    self.imageIndex = 3;
    CInstance outer(0, 0, 100002, -100, false);
    Skeleton_SetOwner(&outer);
    self.CollisionPoint(20, 20, false);
    EXPECT_EQ(Skeleton_GetOwner(), &outer);
    Skeleton_SetOwner(nullptr);
    EXPECT_EQ((std::vector<int32_t>{self.bboxLeft, self.bboxTop, self.bboxRight, self.bboxBottom}), want);
}

// Every slot that shows an attachment writes the tint uniform, a clipping
// slot's too: drawn last, its dark colour (white) is what the uniform holds
// for the shader's next draw, a white square, where the slot before left
// black.
TEST_F(Skeletons, AClippingSlotWritesItsDarkColourToTheTintUniform) {
    const char* const json = R"({"bones": [{"name": "root"}],
      "slots": [{"name": "a", "bone": "root", "attachment": "red"},
                {"name": "clip", "bone": "root", "attachment": "c", "dark": "ffffff"}],
      "skins": {"default": {"a": {"red": {"width": 4, "height": 4}},
        "clip": {"c": {"type": "clipping", "end": "clip", "vertexCount": 3, "vertices": [-4, -4, 4, -4, -4, 4]}}}},
      "animations": {"idle": {}}})";
    kkfixture::Shader tint;
    tint.name = "shd_tint";
    tint.vertex = shaderasm::MatrixVertexStage(false);
    tint.pixel.bytecode = shaderasm::TintPixelShader();
    tint.pixel.buffers = {{"$Globals", 0, 16}};
    tint.pixel.uniforms = {{"bx_SpineTintBlackColour", 0, 0, 16, 1, 4, 1, 0}};
    ASSERT_TRUE(Load({SkeletonSprite("spr_clip", json, kAtlas)}, {tint})) << GameData_Error();
    ASSERT_FALSE(Shader_Get(0)->hasError);
    Clear(0);
    Shader_Set(0);
    graphicstest::Call("draw_skeleton", {Real(0), Str("idle"), Str("default"), Real(0), Real(20), Real(14), Real(1),
                                         Real(1), Real(0), Real(0xFFFFFF), Real(1)});
    ShaderKit_Quad24(Texture_GetTexture(GR_GetWhiteTexture()), 40, 10, 44, 14, 0xFFFFFFFFu);
    VertexBuilder_Flush();
    Shader_Reset();
    EXPECT_EQ(Pixel(41, 11), 0xFFFFFFFFu);
}

TEST_F(Skeletons, DamagedPayloadsLeaveTheSpriteWithoutASkeleton) {
    struct Case {
        const char* what;
        std::string json;
        std::string atlas;
    };
    const Case cases[] = {
        {"not JSON", "{\"bones\": [", kAtlas},
        {"no bones", "{\"bones\": []}", kAtlas},
        {"unknown parent", R"({"bones": [{"name": "root"}, {"name": "a", "parent": "nobody"}]})", kAtlas},
        {"region missing from the atlas",
         R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
             "skins": {"default": {"s": {"blue": {}}}}})",
         kAtlas},
        {"keys running backwards",
         R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": {"root": {"rotate": [{"time": 1}, {"time": 0}]}}}}})",
         kAtlas},
        {"bad atlas numbers", kJson, "page.png\nsize: 8,4\nred\n  xy: x, 0\n"},
        {"text after the skeleton", std::string(R"({"bones": [{"name": "root"}]} x)"), kAtlas},
    };
    for (const Case& c : cases) {
        Skeleton_ResetLoadErrors();
        ASSERT_TRUE(Load({SkeletonSprite("spr_bad", c.json, c.atlas)})) << c.what;
        // The console's message is what the start-up's report quotes.
        const std::string& told = Skeleton_LastLoadError();
        EXPECT_EQ(told.rfind("Spine Error Detected: spr_bad - ", 0), 0u) << c.what << ": " << told;
        EXPECT_TRUE(told.size() > 32 && told.back() == '\n') << c.what << ": " << told;
        CSprite* s = Sprite_Get(0);
        ASSERT_NE(s, nullptr) << c.what;
        EXPECT_EQ(s->kind, SPRITE_SKELETON) << c.what;
        EXPECT_EQ(s->Skeleton(), nullptr) << c.what;
        EXPECT_EQ(s->NewSkeletonInstance(), nullptr) << c.what;
        s->DrawExt(0, 10, 10, 1, 1, 0, 0xFFFFFF, 1); // draws nothing
        Sprite_FreeAll();
    }
    // A body whose lengths run past the file: the same.
    kkfixture::Sprite cut = SkeletonSprite("spr_cut", kJson, kAtlas);
    ASSERT_TRUE(Load({cut}));
    std::vector<uint8_t> whole = file;
    Sprite_FreeAll();
    CSkeletonSprite loose;
    const uint8_t body[12] = {2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x0F, 4, 0, 0, 0};
    EXPECT_FALSE(loose.LoadFromPayload(body, sizeof body));
    EXPECT_FALSE(loose.LastError().empty());
    const uint8_t other[4] = {3, 0, 0, 0};
    EXPECT_FALSE(loose.LoadFromPayload(other, sizeof other));
    // Page records are read as many as the payload counts and holds.
    kkfixture::Sprite many = SkeletonSprite("spr_many", kJson, kAtlas);
    many.skeleton->pages.assign(5000, SkeletonPage());
    ASSERT_TRUE(Load({many})) << GameData_Error();
    EXPECT_NE(Sprite_Get(0)->Skeleton(), nullptr);
}

// The textures of a skeleton sprite are its atlas pages: sprite_prefetch and
// sprite_flush make them resident and drop them, answering -1; a skeleton
// sprite whose skeleton did not read says so.
TEST_F(Skeletons, PrefetchAndFlushWalkTheAtlasPages) {
    if (Builtin_FindByName("sprite_flush") < 0) ResourceFunctions_RegisterSprites();
    ASSERT_TRUE(Load({SkeletonSprite("spr_arm", kJson, kAtlas)})) << GameData_Error();
    const CSkeletonSprite* skeleton = Sprite_Get(0)->Skeleton();
    ASSERT_NE(skeleton, nullptr);
    ASSERT_EQ(skeleton->GetAtlasPageCount(), 1);
    GRTexture* page = Texture_GetTexture(skeleton->GetAtlasPageTexture(0));
    ASSERT_NE(page, nullptr);
    kktest::ReleaseConsoleCapture console;
    EXPECT_EQ(graphicstest::CallReal("sprite_prefetch", {Real(0)}), -1.0);
    EXPECT_TRUE(page->resident);
    EXPECT_EQ(graphicstest::CallReal("sprite_flush", {Real(0)}), -1.0);
    EXPECT_FALSE(page->resident);
    EXPECT_EQ(console.text, "");
    Sprite_FreeAll();
    ASSERT_TRUE(Load({SkeletonSprite("spr_bad", "{\"bones\": []}", kAtlas)}));
    EXPECT_EQ(graphicstest::CallReal("sprite_flush", {Real(0)}), -1.0);
    EXPECT_TRUE(console.Has("\nsprite_flush: spine sprite does not have skeleton (sprite id 0)\n")) << console.text;
}

TEST_F(Skeletons, BuiltinsOverSelfsSkeleton) {
    ASSERT_TRUE(Load({SkeletonSprite("spr_arm", kJson, kAtlas)})) << GameData_Error();
    CInstance self(20, 20, 100001, -100, false);
    self.SetSpriteIndex(0);
    ASSERT_NE(self.GetSkeleton(), nullptr);
    using graphicstest::Call;
    using graphicstest::CallReal;

    EXPECT_EQ(TextOf(Call("skeleton_animation_get", {}, &self)), "swing");
    self.imageIndex = 7;
    EXPECT_EQ(CallReal("skeleton_animation_set", {Str("nothing")}, &self), 1.0);
    EXPECT_EQ(self.imageIndex, 0.0f);
    EXPECT_EQ(TextOf(Call("skeleton_animation_get", {}, &self)), "swing");
    EXPECT_EQ(CallReal("skeleton_animation_set", {Str("wave")}, &self), 1.0);
    EXPECT_EQ(TextOf(Call("skeleton_animation_get_ext", {Real(0)}, &self)), "wave");
    EXPECT_EQ(TextOf(Call("skeleton_animation_get_ext", {Real(3)}, &self)), "");
    EXPECT_EQ(CallReal("skeleton_animation_get_duration", {Str("wave")}, &self), 2.0);
    EXPECT_EQ(CallReal("skeleton_animation_get_duration", {Str("nothing")}, &self), 0.0);
    EXPECT_EQ(CallReal("skeleton_animation_get_frames", {Str("swing")}, &self), 30.0);
    EXPECT_EQ(CallReal("skeleton_animation_set_frame", {Real(0), Real(12)}, &self), 0.0);
    EXPECT_NEAR(CallReal("skeleton_animation_get_frame", {Real(0)}, &self), 12.0, 1e-4);
    EXPECT_EQ(CallReal("skeleton_animation_set_ext", {Str("swing"), Real(1)}, &self), 1.0);
    EXPECT_EQ(TextOf(Call("skeleton_animation_get_ext", {Real(1)}, &self)), "swing");
    EXPECT_EQ(CallReal("skeleton_animation_clear", {Real(1)}, &self), 0.0);
    EXPECT_EQ(TextOf(Call("skeleton_animation_get_ext", {Real(1)}, &self)), "");
    EXPECT_EQ(CallReal("skeleton_animation_mix", {Str("wave"), Str("swing"), Real(0.5)},
                       &self),
              1.0);

    // Skins and attachments: "green" exists in the default skin and in
    // "alt"; the current skin's wins.
    EXPECT_EQ(TextOf(Call("skeleton_skin_get", {}, &self)), "default");
    EXPECT_EQ(CallReal("skeleton_skin_set", {Str("alt")}, &self), 1.0);
    EXPECT_EQ(TextOf(Call("skeleton_skin_get", {}, &self)), "alt");
    EXPECT_EQ(CallReal("skeleton_skin_set", {Str("none")}, &self), 1.0);
    EXPECT_EQ(TextOf(Call("skeleton_skin_get", {}, &self)), "alt");
    auto* k = dynamic_cast<CSkeletonInstance*>(self.GetSkeleton());
    ASSERT_NE(k, nullptr);
    const skel::Attachment* tip = k->GetSkeleton()->slots[1].attachment;
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->texture, k->GetSkeleton()->data->skins[1]->entries[0].attachment->texture);
    EXPECT_EQ(tip, k->GetSkeleton()->data->skins[1]->entries[0].attachment.get());
    EXPECT_EQ(TextOf(Call("skeleton_attachment_get", {Str("tip")}, &self)), "green");
    EXPECT_EQ(CallReal("skeleton_attachment_set", {Str("tip"), Real(-1)}, &self), 1.0);
    EXPECT_EQ(TextOf(Call("skeleton_attachment_get", {Str("tip")}, &self)), "");
    EXPECT_EQ(CallReal("skeleton_attachment_set", {Str("tip"), Str("green")}, &self), 1.0);
    EXPECT_EQ(TextOf(Call("skeleton_attachment_get", {Str("tip")}, &self)), "green");

    // Slot colours.
    EXPECT_EQ(CallReal("skeleton_slot_colour_get", {Str("base")}, &self), 4278190335.0);
    EXPECT_EQ(CallReal("skeleton_slot_colour_get", {Str("nope")}, &self), 4294967295.0);
    EXPECT_EQ(CallReal("skeleton_slot_color_set", {Str("base"), Real(0xFF0000), Real(0.5)}, &self), 1.0);
    EXPECT_EQ(CallReal("skeleton_slot_colour_get", {Str("base")}, &self), 4294901760.0);
    EXPECT_EQ(CallReal("skeleton_slot_alpha_get", {Str("base")}, &self), 0.5);
    EXPECT_EQ(CallReal("skeleton_slot_alpha_get", {Str("nope")}, &self), 1.0);

    // Bones through maps: the root's data has an empty parent, its state none.
    const int32_t map = DsMap_CreateEmpty();
    EXPECT_EQ(CallReal("skeleton_bone_data_get", {Str("arm"), Real(map)}, &self), 1.0);
    ASSERT_NE(MapEntry(map, "x"), nullptr);
    EXPECT_EQ(MapEntry(map, "x")->value.real, 10.0);
    EXPECT_EQ(CallReal("skeleton_bone_data_get", {Str("root"), Real(map)}, &self), 1.0);
    ASSERT_NE(MapEntry(map, "parent"), nullptr);
    EXPECT_STREQ(MapEntry(map, "parent")->value.str->text, "");
    EXPECT_EQ(CallReal("skeleton_bone_state_get", {Str("root"), Real(map)}, &self), 1.0);
    EXPECT_EQ(MapEntry(map, "parent"), nullptr);
    ASSERT_NE(MapEntry(map, "worldX"), nullptr);
    EXPECT_EQ(CallReal("skeleton_bone_state_get", {Str("nobody"), Real(map)}, &self), 0.0);
    DsMap_Destroy(map);
    // A map that is gone is told, and the answer is 0 as for a missing bone.
    for (const char* name :
         {"skeleton_bone_data_get", "skeleton_bone_data_set", "skeleton_bone_state_get", "skeleton_bone_state_set"}) {
        graphicstest::Outcome o = graphicstest::CallCatching(name, {Str("root"), Real(map)}, &self);
        EXPECT_EQ(o.error, "Data structure with index does not exist.") << name;
        EXPECT_EQ(o.result.real, 0.0) << name;
    }

    // Bounds: the root's box of 4 x 4 around the pose.
    self.GetImageIndex();
    k->Update(0, 20, 20, 1, 1, 0, nullptr, nullptr);
    EXPECT_EQ(CallReal("skeleton_get_num_bounds", {}, &self), 1.0);
    ScriptValue minmax = Call("skeleton_get_minmax", {}, &self);
    ASSERT_EQ(minmax.Kind(), VALUE_ARRAY);
    ScriptValue bounds = Call("skeleton_get_bounds", {Real(0)}, &self);
    ASSERT_EQ(bounds.Kind(), VALUE_ARRAY);
    ScriptValue none = Call("skeleton_get_bounds", {Real(99)}, &self);
    ASSERT_EQ(none.Kind(), VALUE_ARRAY);
    InstanceBox box{};
    ASSERT_TRUE(k->GetBoundingBox(&box, 0, 20, 20, 1, 1, 0));
    EXPECT_EQ(box.left, 18);
    EXPECT_EQ(box.right, 22);
    const ImagePlacement at{0, box, 20, 20, 1, 1, 0};
    EXPECT_TRUE(k->CollidesPoint(at, 20, 20));
    EXPECT_FALSE(k->CollidesPoint(at, 25, 20));
    EXPECT_TRUE(k->CollidesLine(at, 0, 20, 40, 20));
    EXPECT_FALSE(k->CollidesRectangle(at, 10, 10, 40, 24)); // wholly around the box, touching nothing
    EXPECT_TRUE(k->CollidesRectangle(at, 19, 10, 30, 30));
    ScriptValue_Free(&minmax);
    ScriptValue_Free(&bounds);
    ScriptValue_Free(&none);

    // The slots at a point, the top one first.
    const int32_t list = DsList_Create();
    EXPECT_EQ(CallReal("skeleton_find_slot", {Real(20), Real(20), Real(list)}, &self), 2.0);
    CDS_List* l = DS_Lists().Get(list);
    ASSERT_NE(l, nullptr);
    EXPECT_STREQ(l->GetValue(0)->str->text, "hit");
    EXPECT_STREQ(l->GetValue(1)->str->text, "base");
    delete DS_Lists().Take(list);
}

// A copy takes the other's skin, but a skin without a name gives the
// data's default skin.
TEST_F(Skeletons, ACopyOfANamelessSkinTakesTheDefaultSkin) {
    std::string json = kJson;
    const std::string alt = R"("alt": {)";
    ASSERT_NE(json.find(alt), std::string::npos);
    json.replace(json.find(alt), alt.size(), R"("": {)");
    ASSERT_TRUE(Load({SkeletonSprite("spr_arm", json.c_str(), kAtlas)})) << GameData_Error();
    CInstance self(20, 20, 100001, -100, false);
    self.SetSpriteIndex(0);
    auto* k = dynamic_cast<CSkeletonInstance*>(self.GetSkeleton());
    ASSERT_NE(k, nullptr);
    using graphicstest::Call;
    using graphicstest::CallReal;
    for (const char* skin : {"default", ""}) {
        EXPECT_EQ(CallReal("skeleton_skin_set", {Str(skin)}, &self), 1.0);
        ASSERT_EQ(k->GetSkinName(), skin);
        std::unique_ptr<ISkeletonInstance> copy(k->Copy());
        auto* c = dynamic_cast<CSkeletonInstance*>(copy.get());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetSkinName(), "default") << "copied from the skin \"" << skin << "\"";
    }
}

TEST_F(Skeletons, BuiltinsReportTheirErrors) {
    kkfixture::Sprite plain;
    plain.name = "spr_plain";
    plain.width = plain.height = 1;
    ASSERT_TRUE(Load({SkeletonSprite("spr_arm", kJson, kAtlas), plain})) << GameData_Error();
    const int32_t list = DsList_Create();
    struct Case {
        const char* name;
        int32_t sprite, list;
        const char* error;
    };
    const Case cases[] = {
        {"skeleton_animation_list", 1, list, "skeleton_animation_list: Sprite is not a Skeleton"},
        {"skeleton_skin_list", 1, list, "skeleton_skin_list: Sprite is not a Skeleton"},
        {"skeleton_slot_data", 1, list, "skeleton_slot_map: Sprite is not a Skeleton"},
        {"skeleton_skin_list", 42, list, "skeleton_skin_list: Sprite is not a Skeleton"},
        {"skeleton_slot_data", -1, list, "skeleton_slot_map: Sprite is not a Skeleton"},
        {"skeleton_bone_list", 0, 999, "Data structure with index does not exist."},
        {"skeleton_animation_list", 0, list, ""},
    };
    for (const Case& c : cases) {
        graphicstest::Outcome o = graphicstest::CallCatching(c.name, {Real(c.sprite), Real(c.list)});
        EXPECT_NE(o.error.find(c.error), std::string::npos) << c.name << ": " << o.error;
        if (c.error[0] != '\0') {
            EXPECT_EQ(o.result.real, -1.0) << c.name;
        }
        ScriptValue_Free(&o.result);
    }
    EXPECT_EQ(DS_Lists().Get(list)->Size(), 2); // swing, wave
    {
        // A frame below 0 is refused before the sprite is looked at, -0.5
        // too; frame 0 goes on to find the plain sprite holds no image.
        CInstance self(20, 20, 100001, -100, false);
        self.SetSpriteIndex(0);
        for (const double frame : {-0.5, 0.0}) {
            kktest::ReleaseConsoleCapture console;
            EXPECT_EQ(graphicstest::CallReal("skeleton_attachment_create",
                                             {Str("a"), Real(1), Real(frame), Real(0), Real(0), Real(1), Real(1), Real(0)},
                                             &self),
                      -1.0);
            EXPECT_EQ(console.text,
                      frame < 0 ? "" : "ERROR: Sprite 'spr_plain' is not valid for use as an attachment\n");
        }
    }
    // Without self's skeleton each keeps its default.
    EXPECT_EQ(graphicstest::CallReal("skeleton_animation_set", {Str("swing")}), 0.0);
    EXPECT_EQ(graphicstest::CallReal("skeleton_animation_get_frame", {Real(0)}), -1.0);
    EXPECT_EQ(graphicstest::CallReal("skeleton_get_num_bounds", {}), 0.0);
    EXPECT_EQ(TextOf(graphicstest::Call("skeleton_skin_get", {})), "");
    delete DS_Lists().Take(list);
}

// The drawing and attachment-making built-ins read their arguments first
// to last: with every argument from the n-th on holding nothing, the n-th
// is the one told.
TEST_F(Skeletons, BuiltinsReadTheirArgumentsFirstToLast) {
    kkfixture::Sprite plain;
    plain.name = "spr_plain";
    plain.width = plain.height = 1;
    ASSERT_TRUE(Load({SkeletonSprite("spr_arm", kJson, kAtlas), plain})) << GameData_Error();
    CInstance self(20, 20, 100001, -100, false);
    self.SetSpriteIndex(0);
    ASSERT_NE(self.GetSkeleton(), nullptr);
    // Arguments that read: names at the positions in the list, 0 elsewhere
    // (sprite 0 is the skeleton; attachments are made from sprite 1).
    struct Case {
        const char* name;
        int count;
        std::vector<int> names;
        int sprite1 = -1;
    };
    const Case cases[] = {
        {"draw_skeleton", 11, {1, 2}},
        {"draw_skeleton_time", 11, {1, 2}},
        {"draw_skeleton_instance", 11, {1, 2}},
        {"draw_skeleton_collision", 9, {1}},
        {"skeleton_attachment_create", 8, {0}, 1},
        {"skeleton_attachment_create_colour", 10, {0}, 1},
    };
    for (const Case& c : cases) {
        for (int first = 0; first < c.count; ++first) {
            std::vector<ScriptValue> args;
            for (int i = 0; i < c.count; ++i) {
                const bool name = std::find(c.names.begin(), c.names.end(), i) != c.names.end();
                args.push_back(i >= first ? valuetest::Undefined()
                               : name     ? Str("swing")
                                          : Real(i == c.sprite1 ? 1 : 0));
            }
            graphicstest::Outcome o = graphicstest::CallCatching(c.name, args, &self);
            EXPECT_NE(o.error.find(std::string(c.name) + " argument " + std::to_string(first + 1) + " "),
                      std::string::npos)
                << o.error;
            ScriptValue_Free(&o.result);
            for (ScriptValue& v : args)
                ScriptValue_Free(&v);
        }
    }
}

// Bones along paths. Three bones of lengths 20, 40 and 20 end to end (b1
// on the root), a tail bone at the end of b3, "lift" 10 above the root,
// and the slot "rail" on the root showing one of these paths (skeleton
// space, y up):
//   corner: (0, 0) to (90, 0) to (90, 90), each side straight with its
//           handles at its thirds, so its parameter runs evenly anyway;
//   eased:  the same corner with every handle on its point, so along each
//           side x or y is 90 (3t^2 - 2t^3); eased_free the same without
//           constant speed (a distance within a side is its parameter);
//   square: closed, (0, 0), (90, 0), (90, 90), (0, 90), handles at thirds;
//   lifted: corner weighted half on the root and half on "lift": 5 up.
const char* const kPathCorner = "-30, 0, 0, 0, 30, 0, 60, 0, 90, 0, 90, 30, 90, 60, 90, 90, 90, 120";

std::string PathRig(const char* attachment, const std::string& constraint, const std::string& more = "") {
    std::string lifted;
    {
        std::vector<float> corner;
        for (const char* c = kPathCorner; *c != '\0';) {
            char* end = nullptr;
            corner.push_back(std::strtof(c, &end));
            c = *end == ',' ? end + 1 : end;
        }
        for (size_t i = 0; i + 1 < corner.size(); i += 2) {
            const std::string x = std::to_string(corner[i]), y = std::to_string(corner[i + 1]);
            lifted += (lifted.empty() ? "" : ", ") + std::string("2, 0, ") + x + ", " + y + ", 0.5, 5, " + x + ", " +
                      y + ", 0.5";
        }
    }
    std::string j = R"({"bones": [{"name": "root"}, {"name": "b1", "parent": "root", "length": 20},
        {"name": "b2", "parent": "b1", "x": 20, "length": 40}, {"name": "b3", "parent": "b2", "x": 40, "length": 20},
        {"name": "tail", "parent": "b3", "x": 20}, {"name": "lift", "parent": "root", "y": 10},
        {"name": "copy", "parent": "root"}],
      "slots": [{"name": "rail", "bone": "root", "attachment": ")";
    j += attachment;
    j += R"("}],
      "path": [{"name": "follow", "bones": ["b1", "b2", "b3"], "target": "rail")";
    j += constraint.empty() ? "" : ", " + constraint;
    j += R"(}],
      "skins": {"default": {"rail": {
        "corner": {"type": "path", "vertexCount": 9, "lengths": [90, 180], "vertices": [)";
    j += kPathCorner;
    j += R"(]},
        "eased": {"type": "path", "vertexCount": 9, "lengths": [90, 180],
                  "vertices": [0, 0, 0, 0, 0, 0, 90, 0, 90, 0, 90, 0, 90, 90, 90, 90, 90, 90]},
        "eased_free": {"type": "path", "constantSpeed": false, "vertexCount": 9, "lengths": [90, 180],
                       "vertices": [0, 0, 0, 0, 0, 0, 90, 0, 90, 0, 90, 0, 90, 90, 90, 90, 90, 90]},
        "square": {"type": "path", "closed": true, "vertexCount": 12, "lengths": [90, 180, 270, 360],
                   "vertices": [0, 30, 0, 0, 30, 0, 60, 0, 90, 0, 90, 30, 90, 60, 90, 90, 60, 90, 30, 90, 0, 90, 0, 60]},
        "lifted": {"type": "path", "vertexCount": 9, "lengths": [90, 180], "vertices": [)";
    j += lifted;
    j += R"(]}}}},
      "animations": {"idle": {}, "slide": {"path": {"follow": {
        "position": [{"time": 0, "position": 0}, {"time": 1, "position": 60}],
        "spacing": [{"time": 0, "spacing": 20}, {"time": 1, "spacing": 50}],
        "mix": [{"time": 0}, {"time": 0.5}, {"time": 1, "rotateMix": 0, "translateMix": 0.5}]}}}})";
    j += more;
    j += "}";
    return j;
}

// A bone's world place and angle as skeleton_bone_state_get gives them,
// turned back into skeleton space (y up) from the skeleton's place.
struct PathBone {
    float x, y, angle, scale;
};
constexpr float kPathX0 = 100.0f, kPathY0 = 150.0f;

PathBone PathBoneState(CInstance& self, const char* bone) {
    const int32_t map = DsMap_CreateEmpty();
    EXPECT_EQ(graphicstest::CallReal("skeleton_bone_state_get", {Str(bone), Real(map)}, &self), 1.0) << bone;
    auto get = [&](const char* key) {
        const DsMapEntry* e = MapEntry(map, key);
        return e != nullptr ? static_cast<float>(e->value.real) : NAN;
    };
    const PathBone b{get("worldX") - kPathX0, kPathY0 - get("worldY"), -get("worldAngleX"), get("worldScaleX")};
    DsMap_Destroy(map);
    return b;
}

// Bones b1, b2 and b3 as expected: x, y, angle (skeleton space, y up).
struct PathPose {
    float bones[3][3];
    float scale2 = 1.0f; // b2's stretch
};

void ExpectPathPose(CInstance& self, const PathPose& want, const std::string& what, float tolerance = 0.01f) {
    const char* names[3] = {"b1", "b2", "b3"};
    for (int i = 0; i < 3; ++i) {
        const PathBone b = PathBoneState(self, names[i]);
        EXPECT_NEAR(b.x, want.bones[i][0], tolerance) << what << " " << names[i];
        EXPECT_NEAR(b.y, want.bones[i][1], tolerance) << what << " " << names[i];
        EXPECT_NEAR(b.angle, want.bones[i][2], 0.05f) << what << " " << names[i];
    }
    EXPECT_NEAR(PathBoneState(self, "b2").scale, want.scale2, 1e-3f) << what;
    // The tail, not constrained, stays at the end of b3 (which is not stretched).
    const float a = want.bones[2][2] * 3.1415927f / 180.0f;
    const PathBone tail = PathBoneState(self, "tail");
    EXPECT_NEAR(tail.x, want.bones[2][0] + 20.0f * std::cos(a), tolerance) << what << " tail";
    EXPECT_NEAR(tail.y, want.bones[2][1] + 20.0f * std::sin(a), tolerance) << what << " tail";
}

TEST_F(Skeletons, BonesFollowPathsInEachMode) {
    // The eased sides at a parameter t: 90 (3 t^2 - 2 t^3).
    auto eased = [](float t) { return 90.0f * (3.0f * t * t - 2.0f * t * t * t); };
    const float chainAngle = std::atan2(50.0f - 120.0f / std::sqrt(10.0f), 10.0f - 40.0f / std::sqrt(10.0f)) *
                             180.0f / 3.1415927f;
    struct Case {
        const char* what;
        const char* attachment;
        const char* constraint;
        PathPose pose;
    };
    const Case cases[] = {
        // 0.4 of 180 = 72, then each bone's length on: 92 and 132, round the corner.
        {"percent position, length spacing", "corner", R"("position": 0.4)",
         {{{72, 0, 0}, {90, 2, 90}, {90, 42, 90}}}},
        {"the same at constant speed on eased sides", "eased", R"("position": 0.4)",
         {{{72, 0, 0}, {90, 2, 90}, {90, 42, 90}}}},
        // Without constant speed 72 is t 0.8 of the first side, 92 and 132
        // are t 2/90 and 42/90 of the second.
        {"the same without constant speed", "eased_free", R"("position": 0.4)",
         {{{eased(0.8f), 0, 0}, {90, eased(2.0f / 90.0f), 90}, {90, eased(42.0f / 90.0f), 90}}}},
        // 50, then 20 + 5 and 40 + 5 on.
        {"fixed position, length spacing 5", "corner", R"("positionMode": "fixed", "position": 50, "spacing": 5)",
         {{{50, 0, 0}, {75, 0, 0}, {90, 30, 90}}}},
        {"fixed spacing", "corner", R"("positionMode": "fixed", "position": 50, "spacingMode": "fixed", "spacing": 30)",
         {{{50, 0, 0}, {80, 0, 0}, {90, 20, 90}}}},
        // A quarter of 180 between bones.
        {"percent spacing", "corner",
         R"("positionMode": "fixed", "position": 50, "spacingMode": "percent", "spacing": 0.25)",
         {{{50, 0, 0}, {90, 5, 90}, {90, 50, 90}}}},
        // Two quarters of 180 shared 20 : 40 by b1 and b2: 30 and 60.
        {"proportional spacing", "corner",
         R"("positionMode": "fixed", "position": 50, "spacingMode": "proportional", "spacing": 0.25)",
         {{{50, 0, 0}, {80, 0, 0}, {90, 50, 90}}}},
        // Places 60, 80, 120, 140: (60, 0), (80, 0), (90, 30), (90, 50). Each
        // bone points at the next place and stretches to reach it: b2 spans
        // sqrt(10^2 + 30^2) of its 40.
        {"chain scale", "corner", R"("positionMode": "fixed", "position": 60, "rotateMode": "chainScale")",
         {{{60, 0, 0}, {80, 0, 71.5651f}, {90, 30, 90}}, std::sqrt(1000.0f) / 40.0f}},
        // Chained without stretching: b3 starts where b2 ends, 40 towards
        // (90, 30), and points at (90, 50) from there.
        {"chain", "corner", R"("positionMode": "fixed", "position": 60, "rotateMode": "chain")",
         {{{60, 0, 0}, {80, 0, 71.5651f}, {80 + 40 / std::sqrt(10.0f), 120 / std::sqrt(10.0f), chainAngle}}}},
        // 0.9 of 360 = 324 on the left side going down; 40 on, 364 wraps to 4.
        {"closed path", "square", R"("position": 0.9, "spacingMode": "fixed", "spacing": 40)",
         {{{0, 36, -90}, {4, 0, 0}, {44, 0, 0}}}},
        // Half way from the setup pose ((0, 0), (20, 0), (60, 0), all at 0)
        // to the places of "fixed spacing".
        {"half mixes", "corner",
         R"("positionMode": "fixed", "position": 50, "spacingMode": "fixed", "spacing": 30, "rotateMix": 0.5,
            "translateMix": 0.5)",
         {{{25, 0, 0}, {50, 0, 0}, {75, 10, 45}}}},
        {"weighted path", "lifted", R"("positionMode": "fixed", "position": 50, "spacingMode": "fixed", "spacing": 30)",
         {{{50, 5, 0}, {80, 5, 0}, {90, 25, 90}}}},
        {"rotation offset", "corner",
         R"("positionMode": "fixed", "position": 50, "spacingMode": "fixed", "spacing": 30, "rotation": 30)",
         {{{50, 0, 30}, {80, 0, 30}, {90, 20, 120}}}},
        // Before the start of an open path the path runs on straight.
        {"before the start", "corner", R"("positionMode": "fixed", "position": -50, "spacingMode": "fixed", "spacing": 30)",
         {{{-50, 0, 0}, {-20, 0, 0}, {10, 0, 0}}}},
    };
    std::vector<kkfixture::Sprite> sprites;
    for (const Case& c : cases)
        sprites.push_back(SkeletonSprite("spr_path", PathRig(c.attachment, c.constraint), kAtlas));
    ASSERT_TRUE(Load(sprites)) << GameData_Error();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        CInstance self(0, 0, 100001 + static_cast<int32_t>(i), -100, false);
        self.SetSpriteIndex(static_cast<int32_t>(i));
        auto* k = dynamic_cast<CSkeletonInstance*>(self.GetSkeleton());
        ASSERT_NE(k, nullptr) << c.what;
        k->Update(0, kPathX0, kPathY0, 1, 1, 0, nullptr, Sprite_Get(static_cast<int32_t>(i)));
        ExpectPathPose(self, c.pose, c.what);
    }
}

TEST_F(Skeletons, PathTimelinesMoveTheBonesAsKeyed) {
    ASSERT_TRUE(Load({SkeletonSprite("spr_path", PathRig("corner", R"("positionMode": "fixed", "spacingMode": "fixed")"),
                                     kAtlas)}))
        << GameData_Error();
    CInstance self(0, 0, 100001, -100, false);
    self.SetSpriteIndex(0);
    auto* k = dynamic_cast<CSkeletonInstance*>(self.GetSkeleton());
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(graphicstest::CallReal("skeleton_animation_set", {Str("slide")}, &self), 1.0);
    struct Step {
        float frame; // of 30 a second
        PathPose pose;
    };
    const Step steps[] = {
        // 0.2 s: position 12, spacing 26.
        {6, {{{12, 0, 0}, {38, 0, 0}, {64, 0, 0}}}},
        // 0.5 s: position 30, spacing 35: 30, 65, 100.
        {15, {{{30, 0, 0}, {65, 0, 0}, {90, 10, 90}}}},
        // 0.8 s: position 48, spacing 44: (48, 0), (90, 2), (90, 46); the
        // mixes 0.6 of the way to 0 and 0.5: rotate 0.4, translate 0.7 from
        // the setup pose ((0, 0), (20, 0), (60, 0)).
        {24, {{{33.6f, 0, 0}, {69, 1.4f, 36}, {81, 32.2f, 36}}}},
    };
    for (const Step& s : steps) {
        k->Update(s.frame, kPathX0, kPathY0, 1, 1, 0, nullptr, Sprite_Get(0));
        ExpectPathPose(self, s.pose, "frame " + std::to_string(static_cast<int>(s.frame)));
    }
    // Back on an animation without path keys, the values stay as last keyed
    // (as unkeyed bones do); a fresh skeleton starts from the setup values
    // (position 0, spacing 0: every bone at the path's start).
    EXPECT_EQ(graphicstest::CallReal("skeleton_animation_set", {Str("idle")}, &self), 1.0);
    k->Update(3, kPathX0, kPathY0, 1, 1, 0, nullptr, Sprite_Get(0));
    ExpectPathPose(self, steps[2].pose, "idle after slide");
    CInstance fresh(0, 0, 100002, -100, false);
    fresh.SetSpriteIndex(0);
    dynamic_cast<CSkeletonInstance*>(fresh.GetSkeleton())->Update(0, kPathX0, kPathY0, 1, 1, 0, nullptr, Sprite_Get(0));
    ExpectPathPose(fresh, {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}, "setup values");
}

TEST_F(Skeletons, PathConstraintsTakeTheirPlaceAmongTheOthers) {
    // "copy" takes b3's world place by a transform constraint: after the
    // path constraint it is b3's place on the path, before it b3's setup place.
    for (const bool pathFirst : {true, false}) {
        const std::string transform = std::string(R"(, "transform": [{"name": "t", "order": )") +
                                      (pathFirst ? "2" : "0") +
                                      R"(, "bones": ["copy"], "target": "b3", "rotateMix": 0, "scaleMix": 0, "shearMix": 0}])";
        ASSERT_TRUE(Load({SkeletonSprite(
            "spr_path", PathRig("corner", R"("order": 1, "positionMode": "fixed", "position": 50, "spacingMode": "fixed",
                                           "spacing": 30)",
                                transform),
            kAtlas)}))
            << GameData_Error();
        CInstance self(0, 0, 100001, -100, false);
        self.SetSpriteIndex(0);
        dynamic_cast<CSkeletonInstance*>(self.GetSkeleton())->Update(0, kPathX0, kPathY0, 1, 1, 0, nullptr, Sprite_Get(0));
        const PathBone copy = PathBoneState(self, "copy");
        EXPECT_NEAR(copy.x, pathFirst ? 90.0f : 60.0f, 1e-2f) << pathFirst;
        EXPECT_NEAR(copy.y, pathFirst ? 20.0f : 0.0f, 1e-2f) << pathFirst;
        Sprite_FreeAll();
    }
}

// An instance of an object whose animation update (other 58) and animation
// event (other 59) handlers switch its sprite between two skeleton sprites:
// each switch frees the record being posed, drawn or tested, which must
// last until that is done. The instance ends up with a fresh record of its
// new sprite every time.
class SkeletonOwners : public roomstest::RoomsTest {
protected:
    void SetUp() override {
        RoomsTest::SetUp();
        ASSERT_TRUE(backendtest::StartFrame(64, 48));
    }
    void TearDown() override {
        Sprite_FreeAll();
        Textures_FreeDataFile();
        GameData_ClearError();
        backendtest::EndFrame();
        RoomsTest::TearDown();
    }
    // The data file's sprites, loaded as the version-2 runtime loads them.
    ::testing::AssertionResult LoadSprites(std::vector<kkfixture::Sprite> sprites) {
        kkfixture::Description d;
        d.header.runtimeMajor = 2;
        d.sprites = std::move(sprites);
        g_GameData.version2Runtime = true;
        file = kkfixture::Build(d);
        GameData_ClearError();
        if (ChunkWalk(file, static_cast<uint32_t>(file.size()), [](const CChunk& chunk) {
                return chunk.tag == ChunkTag("SPRT") ? SPRT_Load(chunk) : true;
            }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << GameData_Error();
    }
    std::vector<uint8_t> file;
};

TEST_F(SkeletonOwners, AHandlerThatChangesTheSpriteLeavesThePoseItsRecord) {
    ASSERT_TRUE(LoadSprites({SkeletonSprite("spr_a", kJson, kAtlas), SkeletonSprite("spr_b", kJson, kAtlas)}));
    LoadObjects({{.name = "dancer", .events = {{7, 58, 1}, {7, 59, 2}}}});
    bool swapOnUpdate = true;
    auto swap = [](CInstance* self) { self->SetSpriteIndex(1 - self->spriteIndex); };
    OnCode(1, [&](CInstance* self, CInstance*) {
        if (swapOnUpdate) swap(self);
    });
    OnCode(2, [&](CInstance* self, CInstance*) { swap(self); });
    CInstance* self = room->CreateInstanceAtDepth(20, 14, 0, 0);
    ASSERT_NE(self, nullptr);
    self->SetSpriteIndex(0);

    const auto posedBy = [&](const char* what, const std::function<void()>& pose) {
        const int32_t before = self->spriteIndex;
        const ISkeletonInstance* old = self->GetSkeleton();
        pose();
        EXPECT_EQ(self->spriteIndex, 1 - before) << what;
        auto* now = dynamic_cast<CSkeletonInstance*>(self->GetSkeleton());
        ASSERT_NE(now, nullptr) << what;
        EXPECT_NE(now, old) << what;
        EXPECT_EQ(now->Sprite(), Sprite_Get(self->spriteIndex)->Skeleton()) << what;
    };
    posedBy("drawn", [&] { Sprite_Get(self->spriteIndex)->DrawInstance(self); });
    // A record never posed has no bounds yet and gives no box: posed once
    // without an owner (no events), the collision test poses it again.
    dynamic_cast<CSkeletonInstance*>(self->GetSkeleton())->Update(1, 20, 14, 1, 1, 0, nullptr, nullptr);
    posedBy("collision box", [&] { self->CollisionPoint(20, 14, false); });
    const int32_t list = DsList_Create();
    posedBy("slots at a point",
            [&] { Sprite_Get(self->spriteIndex)->FindSkeletonSlots(self, 20, 14, list); });
    delete DS_Lists().Take(list);

    // A keyed event (at 0.5 s, frame 15) met while the draw poses frame 20;
    // the event comes before the update.
    swapOnUpdate = false;
    dynamic_cast<CSkeletonInstance*>(self->GetSkeleton())->SetAnimation("wave");
    self->imageIndex = 20;
    posedBy("animation event", [&] { Sprite_Get(self->spriteIndex)->DrawInstance(self); });
    EXPECT_EQ(CodesRun(), (std::vector<int32_t>{1, 1, 1, 2, 1}));
}

// The instance's animation update event runs in the pose, between the
// list's clear and the names' append: a handler that destroys the list
// (and one that makes another in its slot) leaves the names out of it.
TEST_F(SkeletonOwners, AHandlerThatDestroysTheListBeingFilledLeavesIt) {
    ASSERT_TRUE(LoadSprites({SkeletonSprite("spr_a", kJson, kAtlas)}));
    LoadObjects({{.name = "dancer", .events = {{7, 58, 1}}}});
    int32_t list = -1, remade = -1;
    bool remake = false;
    OnCode(1, [&](CInstance*, CInstance*) {
        delete DS_Lists().Take(list);
        if (remake) remade = DsList_Create();
    });
    CInstance* self = room->CreateInstanceAtDepth(20, 14, 0, 0);
    ASSERT_NE(self, nullptr);
    self->SetSpriteIndex(0);
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again);
        remake = again;
        list = DsList_Create();
        Sprite_Get(0)->FindSkeletonSlots(self, 20, 14, list);
        if (!again) {
            EXPECT_EQ(DS_Lists().Get(list), nullptr);
            continue;
        }
        ASSERT_EQ(remade, list) << "the new list takes the freed slot";
        ASSERT_NE(DS_Lists().Get(remade), nullptr);
        EXPECT_EQ(DS_Lists().Get(remade)->Size(), 0);
        delete DS_Lists().Take(remade);
    }
}

} // namespace
