// One frame's pose and draw of a 40-bone skeleton: an animation with Bezier
// keys applied, world transforms, constraints, and every slot drawn into a
// 320 x 240 target. The full skeleton has two two-bone IK constraints, a
// 200-vertex mesh weighted over two bones per vertex and a clipping
// attachment cutting the slots up to the mesh; the plain one, measured in
// the same run, has the same bones, regions, animation and mesh without
// them (the mesh on one bone, unweighted). The counter "ratio" of the full
// run is its time over the plain run's.
#include <benchmark/benchmark.h>

#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/SkeletonAnimation_Class.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "platform/Graphics/GfxDisplay.h"
#include "platform/Skeleton.h"

#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr int kSkelBenchW = 320, kSkelBenchH = 240;
constexpr int kSkelBenchTree = 37; // tree bones below the root; two targets make 40
double g_skelBenchPlainSeconds = 0.0;

std::string SkelBenchJson(bool full) {
    std::string j = R"({"bones": [{"name": "root"})";
    // A binary tree: b1 on the root, bone i on bone i / 2.
    for (int i = 1; i <= kSkelBenchTree; ++i) {
        const std::string parent = i == 1 ? std::string("root") : "b" + std::to_string(i / 2);
        j += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": ")" + parent +
             R"(", "length": 12, "x": 12, "rotation": )" + std::to_string((i * 23) % 90 - 45) + "}";
    }
    j += R"(, {"name": "t1", "parent": "root", "x": 60, "y": 30}, {"name": "t2", "parent": "root", "x": -40, "y": 50}])";
    // Slots: the clipping slot first (full only), 20 regions, the mesh.
    j += R"(, "slots": [)";
    if (full) j += R"({"name": "clip", "bone": "root", "attachment": "clip"}, )";
    for (int i = 1; i <= 20; ++i)
        j += R"({"name": "s)" + std::to_string(i) + R"(", "bone": "b)" + std::to_string(i) + R"(", "attachment": "px"}, )";
    j += R"({"name": "mesh", "bone": "b2", "attachment": "mesh"}])";
    j += R"(, "skins": {"default": {)";
    if (full)
        j += R"("clip": {"clip": {"type": "clipping", "end": "mesh", "vertexCount": 6,
                 "vertices": [-80, -80, 80, -80, 80, 0, 0, 0, 0, 80, -80, 80]}}, )";
    for (int i = 1; i <= 20; ++i)
        j += R"("s)" + std::to_string(i) + R"(": {"px": {"width": 16, "height": 16}}, )";
    // The mesh: a 20 x 10 grid of 200 vertices.
    std::string vertices, uvs, triangles;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            const std::string px = std::to_string(x * 4), py = std::to_string(y * 4);
            if (!vertices.empty()) vertices += ", ", uvs += ", ";
            vertices += full ? "2, 2, " + px + ", " + py + ", 0.25, 5, " + px + ", " + py + ", 0.75" : px + ", " + py;
            uvs += std::to_string(x / 19.0) + ", " + std::to_string(y / 9.0);
        }
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 19; ++x) {
            const int a = y * 20 + x;
            if (!triangles.empty()) triangles += ", ";
            triangles += std::to_string(a) + ", " + std::to_string(a + 1) + ", " + std::to_string(a + 20) + ", " +
                         std::to_string(a + 1) + ", " + std::to_string(a + 21) + ", " + std::to_string(a + 20);
        }
    j += R"("mesh": {"mesh": {"type": "mesh", "path": "px", "vertices": [)" + vertices + R"(], "uvs": [)" + uvs +
         R"(], "triangles": [)" + triangles + "]}}}}";
    if (full)
        j += R"(, "ik": [{"name": "ik1", "bones": ["b3", "b7"], "target": "t1"},
                        {"name": "ik2", "bones": ["b5", "b11"], "target": "t2", "bendPositive": false}])";
    j += R"(, "animations": {"move": {"bones": {
        "b1": {"rotate": [{"time": 0, "angle": 0, "curve": [0.25, 0, 0.75, 1]}, {"time": 1, "angle": 40}]},
        "b4": {"rotate": [{"time": 0, "angle": 0, "curve": [0.25, 0, 0.75, 1]}, {"time": 1, "angle": -30}]},
        "t1": {"translate": [{"time": 0, "x": 0}, {"time": 1, "x": -20, "y": 10}]}}}}})";
    return j;
}

void SkelBenchRun(benchmark::State& state, bool full) {
    Graphics_SetOutput([](const char*) {}, [](const char*) {});
    GfxDisplay_SetNullDisplay(GfxNullDisplay());
    if (!GR_D3D_Init(nullptr, kSkelBenchW, kSkelBenchH, 0)) {
        state.SkipWithError("no device");
        return;
    }
    std::vector<int32_t> textures;
    const std::string atlasText = "page.png\nsize: 4,4\npx\n  xy: 0, 0\n  size: 4, 4\n";
    std::string error;
    auto atlas = skel::Atlas_Read(atlasText.data(), atlasText.size(), [&](skel::AtlasPage& page) {
        const std::vector<uint32_t> texels(16, 0xC040A0FFu);
        page.texture = Texture_CreateFromPixels(texels.data(), 4, 4, 64);
        page.width = page.height = 4;
        textures.push_back(page.texture);
    }, &error);
    const std::string json = SkelBenchJson(full);
    auto data = atlas ? skel::SkeletonJson_Read(json.data(), json.size(), atlas.get(), &error) : nullptr;
    if (data == nullptr) {
        state.SkipWithError(("the skeleton did not read: " + error).c_str());
        GR_Shutdown();
        return;
    }
    if (data->bones.size() != 40) state.SkipWithError("the skeleton does not have 40 bones");
    skel::Skeleton skeleton(data.get());
    skeleton.x = kSkelBenchW / 2.0f, skeleton.y = kSkelBenchH / 2.0f;
    const skel::Animation& move = *data->animations.front();
    VertexBuilder_ResetStats();
    float time = 0.0f;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        GR_StartFrame();
        GR_SetProjectionOrtho(0, 0, kSkelBenchW, kSkelBenchH, 0);
        GR_D3D_Clear(0xFF302010u, 1.0f, 1);
        skeleton.SetBonesToSetupPose();
        skel::Animation_Apply(move, skeleton, time, true, 1.0f);
        skeleton.UpdateWorldTransform();
        Skeleton_Render(skeleton, 0xFFFFFF, 1.0f);
        GR_D3D_EndScene();
        benchmark::DoNotOptimize(Texture_BackBuffer()->Level(0).texels.data());
        time += 1.0f / 60.0f;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                           static_cast<double>(state.iterations());
    if (VertexBuilder_Stats().drawCalls == 0) state.SkipWithError("nothing was drawn");
    if (full && g_skelBenchPlainSeconds > 0.0) state.counters["ratio"] = seconds / g_skelBenchPlainSeconds;
    if (!full) g_skelBenchPlainSeconds = seconds;
    data.reset();
    atlas.reset();
    for (int32_t t : textures)
        Texture_Free(t);
    GR_Shutdown();
    Graphics_SetOutput(nullptr, nullptr);
}

void BM_SkeletonFramePlain(benchmark::State& state) {
    SkelBenchRun(state, false);
}
void BM_SkeletonFrameIkWeightedClipped(benchmark::State& state) {
    SkelBenchRun(state, true);
}
BENCHMARK(BM_SkeletonFramePlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkeletonFrameIkWeightedClipped)->Unit(benchmark::kMicrosecond);

} // namespace
