// The heroine dashing across the generated first stage on held keys (two
// quick taps to the right with the dash unlocked, then held): per frame the
// after-images created and destroyed and the surfaces made and freed,
// compared with the baseline beside this file (stage00_dash_trail.txt;
// KK_RECORD_BASELINE=1 writes it anew); and a coarse golden frame of the
// after-images trailing her: the cells behind her where the frame differs
// from the same frame of a run in which none is made; and the frames of the
// dash alike byte for byte whether the runner skips the compositions of the
// after-images that would come out as they are or draws them. What the stage's
// neighbours would hold and do not yet is set by name (PlayerStage.h).
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../GameTestValues.h"
#include "../player/PlayerStage.h"
#include "platform/Graphics/GfxDevice.h"
#include "game/scripts/script_cells.h"
#include "support/BaselineFile.h"

namespace {

constexpr int32_t kVkRight = 39, kDashFrames = 120, kPictureFrame = 45;
constexpr int32_t kCell = 8, kCellsWide = 40, kCellsHigh = 8;
constexpr char kLevels[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+/";

std::string TrailBaselinePath() {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/effects/stage00_dash_trail.txt";
}

bool Picture(const std::string& object) {
    return object.rfind("after_effect", 0) == 0;
}

// On the stage, two taps to the right and then held: she dashes.
bool Dash(GameHarness& game) {
    if (!playerstage::EnterStage00(game)) return false;
    playerstage::ClearEnemies(game);
    CInstance* heroine = game.InstancesOf("player")[0];
    game.Set(heroine, "x", vsl::Real(300));
    game.SetGlobal("exaction", vsl::Real(5));
    game.SetGlobal("attribute", vsl::Real(0));
    game.SetGlobal("hp", vsl::Real(100));
    const int32_t t0 = game.FrameCount();
    game.HoldKey(kVkRight, t0 + 1, t0 + 1);
    game.HoldKey(kVkRight, t0 + 3, t0 + kDashFrames);
    return true;
}

// One frame of the dash. Her picture is shown (the stage's start does not
// show it yet); the run without after-images holds her dash's and her
// picture's counters back, so that none is made and all else runs alike.
void DashFrame(GameHarness& game, bool images) {
    CInstance* heroine = game.InstancesOf("player")[0];
    game.Set(game.InstancesOf("player_vision")[0], "visible", vsl::Real(1));
    if (!images) {
        game.Set(heroine, "dash_after", vsl::Real(-100));
        game.Set(game.InstancesOf("player_vision")[0], "zanzou_count", vsl::Real(-100));
    }
    game.Frame();
}

double Number(const ScriptValue& v) {
    return game::scripts::Num(v);
}

TEST(DashTrail, DashingAcrossTheFirstStageKeepsItsPicturesAndSurfacesBaseline) {
    GameHarness game;
    game.LogCalls({"surface_create", "surface_free"});
    ASSERT_TRUE(Dash(game)) << "the stage places her";
    game.LogInstances();
    game.instanceLog.clear();
    game.calls.clear();
    const int32_t t0 = game.FrameCount();
    std::map<int32_t, int32_t> number, surface;
    std::ostringstream trace;
    int32_t made = 0, freed = 0, images = 0;
    size_t records = 0;
    CInstance* heroine = game.InstancesOf("player")[0];
    for (int32_t f = 0; f < kDashFrames + 80; ++f) {
        DashFrame(game, true);
        for (; records < game.instanceLog.size(); ++records) {
            const GameHarness::InstanceRecord& r = game.instanceLog[records];
            if (!Picture(r.object)) continue;
            const int32_t id = number.emplace(r.id, static_cast<int32_t>(number.size()) + 1).first->second;
            trace << f << ' ' << (r.created ? "create " : "destroy ") << r.object << ' ' << id << '\n';
            if (r.created && r.object == "after_effect_ob") ++images;
        }
        for (const GameHarness::BuiltinCall& call : game.calls) {
            const bool create = call.name == "surface_create";
            const int32_t raw = static_cast<int32_t>(Number(create ? call.result : call.args[0]));
            // Surfaces made before the dash (the pools that the stage
            // clears as she enters) are not the trail's.
            if (!create && surface.count(raw) == 0) continue;
            const int32_t id = surface.emplace(raw, static_cast<int32_t>(surface.size()) + 1).first->second;
            trace << f << ' ' << call.name << ' ' << id << '\n';
            (create ? made : freed) += 1;
        }
        game.calls.clear();
        if (f == kDashFrames / 2) {
            EXPECT_EQ(Number(game.Get(heroine, "dash_mode")), 1) << "she dashes";
        }
    }
    ASSERT_TRUE(game.RuntimeErrors().empty());
    EXPECT_GE(images, kDashFrames / 3 - 2) << "one every third step of the dash";
    EXPECT_EQ(game.FrameCount() - t0, kDashFrames + 80);
    // Her picture's after-images go on while she stands; the dash's are gone.
    EXPECT_LE(game.InstancesOf("after_effect_ob").size(), 5u);
    EXPECT_EQ(made - freed, 2 * static_cast<int32_t>(game.InstancesOf("after_effect_ob").size()))
        << "two live surfaces for each after-image alive, none for those gone";
    ExpectBaselineFile(TrailBaselinePath(), trace.str(), "frame, what, object or surface, numbered id");
}

// A frame of the dash drawn for real, with her picture's place in it.
struct DashShot {
    GameHarness::Capture frame;
    int32_t x = 0, y = 0; // her picture's position in the view
    size_t images = 0;
};

DashShot Shoot(bool images) {
    GameHarness game;
    game.DrawPixels();
    DashShot shot;
    if (!Dash(game)) return shot;
    // The stage's camera does not follow her yet: she dashes along the top
    // of the room, where the view stands, held at one height.
    CInstance* vision = game.InstancesOf("player_vision")[0];
    CInstance* heroine = game.InstancesOf("player")[0];
    const ScriptValue camera = gametest::CallBuiltin("view_get_camera", {vsl::Real(0)});
    game.Set(heroine, "x", vsl::Real(60));
    for (int32_t f = 0; f < kPictureFrame; ++f) {
        game.Set(heroine, "y", vsl::Real(240));
        DashFrame(game, images);
    }
    shot.x = static_cast<int32_t>(Number(game.Get(vision, "x")) -
                                  Number(gametest::CallBuiltin("camera_get_view_x", {camera})));
    shot.y = static_cast<int32_t>(Number(game.Get(vision, "y")) -
                                  Number(gametest::CallBuiltin("camera_get_view_y", {camera})));
    shot.images = game.InstancesOf("after_effect_ob").size();
    shot.frame = game.CaptureFrame();
    return shot;
}

// The cells behind her where the frame with after-images differs from the
// frame without them, each the mean colour drawn there in four levels a
// channel (red x 16 + green x 4 + blue), '.' where nothing differs.
std::string TrailCells(const DashShot& with, const DashShot& without) {
    const GameHarness::Capture& a = with.frame;
    const GameHarness::Capture& b = without.frame;
    if (a.width != b.width || a.height != b.height || a.width < 640) return "no frame";
    const int32_t scale = a.width / 640;
    const int32_t cell = kCell * scale;
    const int32_t left = (with.x - (kCellsWide - 4) * kCell) * scale;
    const int32_t top = (with.y - 5 * kCell) * scale;
    const auto at = [](const GameHarness::Capture& c, int32_t x, int32_t y) {
        return &c.rgba[(static_cast<size_t>(y) * static_cast<size_t>(c.width) + static_cast<size_t>(x)) * 4];
    };
    std::string out;
    for (int32_t cy = 0; cy < kCellsHigh; ++cy) {
        for (int32_t cx = 0; cx < kCellsWide; ++cx) {
            int32_t changed = 0, sum[3] = {};
            for (int32_t y = top + cy * cell; y < top + (cy + 1) * cell; ++y)
                for (int32_t x = left + cx * cell; x < left + (cx + 1) * cell; ++x) {
                    if (x < 0 || y < 0 || x >= a.width || y >= a.height) continue;
                    const uint8_t* p = at(a, x, y);
                    const uint8_t* q = at(b, x, y);
                    if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < 24) continue;
                    ++changed;
                    for (int32_t k = 0; k < 3; ++k)
                        sum[k] += p[k];
                }
            if (changed < 8 * scale * scale) {
                out += '.';
                continue;
            }
            int32_t level[3];
            for (int32_t k = 0; k < 3; ++k)
                level[k] = sum[k] / changed / 64;
            out += kLevels[level[0] * 16 + level[1] * 4 + level[2]];
        }
        out += '\n';
    }
    return out;
}

TEST(DashTrail, HerAfterImagesTrailBehindHerInTheWindsColour) {
    const DashShot without = Shoot(false);
    const DashShot with = Shoot(true);
    EXPECT_GE(with.images, 12u);
    EXPECT_EQ(without.images, 0u);
    EXPECT_EQ(with.x, without.x) << "the same frame but for the after-images";
    EXPECT_EQ(with.y, without.y);
    const std::string expected = "........................................\n"
                                 "........................................\n"
                                 "............11...1111111ll1111111...1...\n"
                                 "............11m.111m1m1mlm1111111....l..\n"
                                 "...........15mm.1lmlmlmmmm5l111111......\n"
                                 "............11m..15115151m11111.1.1.5...\n"
                                 "............11m.1151151l5m11111.1....1..\n"
                                 "...........111..111111111111111.1...1...\n";
    const std::string picture = TrailCells(with, without);
    EXPECT_EQ(picture, expected) << "\n" << picture;
}

// Every third frame of her dash along the top of the room, the runner's
// memo of passes on or off from the start.
void DashAlongTheTop(GameHarness& game, std::vector<std::vector<uint8_t>>& frames) {
    CInstance* heroine = game.InstancesOf("player")[0];
    game.Set(heroine, "x", vsl::Real(60));
    for (int32_t f = 0; f < kPictureFrame; ++f) {
        game.Set(heroine, "y", vsl::Real(240));
        DashFrame(game, true);
        if (f % 3 == 2) frames.push_back(game.CaptureFrame().rgba);
    }
}

std::vector<std::vector<uint8_t>> DashFrames(bool memo) {
    const GfxDeviceProfile saved = Gfx_GetDeviceProfile();
    GfxDeviceProfile profile = saved;
    profile.passMemo = memo;
    Gfx_SetDeviceProfile(profile);
    std::vector<std::vector<uint8_t>> frames;
    {
        GameHarness game;
        game.DrawPixels();
        if (Dash(game)) DashAlongTheTop(game, frames);
    }
    Gfx_SetDeviceProfile(saved);
    return frames;
}

TEST(DashTrail, HerAfterImagesGiveTheSameFramesWhenTheirCompositionsAreSkipped) {
    const uint64_t before = Gfx_SkippedPassCount();
    const std::vector<std::vector<uint8_t>> skipping = DashFrames(true);
    const uint64_t skipped = Gfx_SkippedPassCount() - before;
    EXPECT_GE(skipped, 100u) << "each after-image composed once, then skipped while it lives";
    const std::vector<std::vector<uint8_t>> drawing = DashFrames(false);
    ASSERT_EQ(skipping.size(), static_cast<size_t>(kPictureFrame / 3));
    ASSERT_EQ(drawing.size(), skipping.size());
    for (size_t i = 0; i < skipping.size(); ++i)
        EXPECT_TRUE(skipping[i] == drawing[i]) << "frame " << 3 * i + 2;
}

} // namespace
