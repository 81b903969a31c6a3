// Posing a skeleton whose bones follow a path: three chains of ten bones
// (one in each rotate mode: tangent with length spacing, chain with fixed
// spacing, chain-scale with percent spacing) on a closed path of eight
// Bezier curves round a circle of radius 100, its vertices weighted on a
// bone that the animation turns, the constraints' positions keyed round
// the circle. The plain run, measured in the same run, poses the same bones
// and animation without the path constraints; the counter "ratio" of the
// path run is its time over the plain run's. The last pose is checked: the
// tangent chain's bones lie on the circle, the chain's bones start where
// the one before ends, the chain-scale bones' tips reach the next bone.
#include <benchmark/benchmark.h>

#include "platform/Skeleton.h"

#include <chrono>
#include <cmath>
#include <string>

namespace {

constexpr int kPathBenchChain = 10;
constexpr float kPathBenchRadius = 100.0f, kPathBenchLength = 12.0f;
double g_pathBenchPlainSeconds = 0.0;

std::string PathBenchJson(bool paths) {
    std::string j = R"({"bones": [{"name": "root"}, {"name": "spin", "parent": "root"})";
    for (const char* chain : {"t", "c", "s"})
        for (int i = 1; i <= kPathBenchChain; ++i) {
            const std::string parent = i == 1 ? std::string("root") : chain + std::to_string(i - 1);
            j += R"(, {"name": ")" + std::string(chain) + std::to_string(i) + R"(", "parent": ")" + parent +
                 R"(", "length": 12)" + (i == 1 ? "" : R"(, "x": 12)") + "}";
        }
    j += R"(], "slots": [{"name": "rail", "bone": "root", "attachment": "circle"}])";
    // Eight quarter-quadrant arcs: each point with its handles along the
    // tangent, 4/3 tan(45 / 4 degrees) of the radius away; every vertex on
    // "spin" (bone 1) with weight 1.
    const double k = 4.0 / 3.0 * std::tan(3.14159265358979 / 16.0) * kPathBenchRadius;
    std::string vertices, lengths;
    for (int p = 0; p < 8; ++p) {
        const double a = p * 3.14159265358979 / 4.0, x = kPathBenchRadius * std::cos(a), y = kPathBenchRadius * std::sin(a);
        const double tx = -std::sin(a) * k, ty = std::cos(a) * k;
        for (const double s : {-1.0, 0.0, 1.0})
            vertices += (vertices.empty() ? "" : ", ") + std::string("1, 1, ") + std::to_string(x + s * tx) + ", " +
                        std::to_string(y + s * ty) + ", 1";
        lengths += (lengths.empty() ? "" : ", ") + std::to_string((p + 1) * 3.14159265358979 / 4.0 * kPathBenchRadius);
    }
    j += R"(, "skins": {"default": {"rail": {"circle": {"type": "path", "closed": true, "vertexCount": 24, "lengths": [)" +
         lengths + R"(], "vertices": [)" + vertices + "]}}}}";
    auto bones = [](const char* chain) {
        std::string list;
        for (int i = 1; i <= kPathBenchChain; ++i)
            list += (i == 1 ? "\"" : ", \"") + std::string(chain) + std::to_string(i) + "\"";
        return list;
    };
    if (paths)
        j += R"(, "path": [{"name": "pt", "bones": [)" + bones("t") + R"(], "target": "rail"},
            {"name": "pc", "bones": [)" + bones("c") +
             R"(], "target": "rail", "position": 0.33, "spacingMode": "fixed", "spacing": 14, "rotateMode": "chain"},
            {"name": "ps", "bones": [)" + bones("s") +
             R"(], "target": "rail", "position": 0.66, "spacingMode": "percent", "spacing": 0.02,
              "rotateMode": "chainScale"}])";
    j += R"(, "animations": {"go": {"bones": {"spin": {"rotate": [{"time": 0, "angle": 0}, {"time": 2, "angle": 90}]}})";
    if (paths) {
        j += R"(, "path": {)";
        const char* names[3] = {"pt", "pc", "ps"};
        const float starts[3] = {0.0f, 0.33f, 0.66f};
        for (int c = 0; c < 3; ++c)
            j += std::string(c == 0 ? "" : ", ") + "\"" + names[c] + R"(": {"position": [{"time": 0, "position": )" +
                 std::to_string(starts[c]) + R"(}, {"time": 2, "position": )" + std::to_string(starts[c] + 1.0f) +
                 "}]}";
        j += "}";
    }
    j += "}}}";
    return j;
}

// What the last pose must hold; empty when it does.
std::string PathBenchCheck(const skel::Skeleton& s) {
    auto bone = [&](const char* chain, int i) -> const skel::Bone& {
        return s.bones[static_cast<size_t>(s.FindBone(chain + std::to_string(i)))];
    };
    for (int i = 1; i <= kPathBenchChain; ++i) {
        const skel::Bone& b = bone("t", i);
        if (std::fabs(std::hypot(b.worldX - s.x, b.worldY - s.y) - kPathBenchRadius) > 0.1f)
            return "a tangent bone is off the circle";
    }
    for (int i = 1; i < kPathBenchChain; ++i)
        for (const char* chain : {"c", "s"}) {
            const skel::Bone& b = bone(chain, i);
            const skel::Bone& next = bone(chain, i + 1);
            const float tipX = b.worldX + b.a * kPathBenchLength, tipY = b.worldY + b.c * kPathBenchLength;
            if (std::hypot(tipX - next.worldX, tipY - next.worldY) > 0.05f)
                return std::string("a bone of chain ") + chain + " does not reach the next";
        }
    return "";
}

void PathBenchRun(benchmark::State& state, bool paths) {
    const std::string json = PathBenchJson(paths);
    std::string error;
    auto data = skel::SkeletonJson_Read(json.data(), json.size(), nullptr, &error);
    if (data == nullptr) {
        state.SkipWithError(("the skeleton did not read: " + error).c_str());
        return;
    }
    if (data->pathConstraints.size() != (paths ? 3u : 0u)) state.SkipWithError("the path constraints are not there");
    skel::Skeleton skeleton(data.get());
    skeleton.x = 160.0f, skeleton.y = 120.0f;
    const skel::Animation& go = *data->animations.front();
    float time = 0.0f;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        skeleton.SetBonesToSetupPose();
        skel::Animation_Apply(go, skeleton, time, true, 1.0f);
        skeleton.UpdateWorldTransform();
        benchmark::DoNotOptimize(skeleton.bones.back().worldX);
        time += 1.0f / 60.0f;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                           static_cast<double>(state.iterations());
    if (paths) {
        const std::string wrong = PathBenchCheck(skeleton);
        if (!wrong.empty()) state.SkipWithError(wrong.c_str());
        if (g_pathBenchPlainSeconds > 0.0) state.counters["ratio"] = seconds / g_pathBenchPlainSeconds;
    } else {
        g_pathBenchPlainSeconds = seconds;
    }
}

void BM_SkeletonPosePlain(benchmark::State& state) {
    PathBenchRun(state, false);
}
void BM_SkeletonPosePaths(benchmark::State& state) {
    PathBenchRun(state, true);
}
BENCHMARK(BM_SkeletonPosePlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkeletonPosePaths)->Unit(benchmark::kMicrosecond);

} // namespace
