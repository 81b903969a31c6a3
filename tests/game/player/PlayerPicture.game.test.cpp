// The heroine drawn for real in the generated first stage, as coarse golden
// frames: the cells around her where the frame with her picture differs from
// the frame without it, marked by the colour drawn there. Standing with her
// mantle in the wind's colour, then poisoned.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../GameTestValues.h"
#include "PlayerStage.h"
#include "game/scripts/script_cells.h"

namespace {

constexpr int32_t kCell = 8, kCells = 12;
constexpr char kLevels[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+/";

class PlayerPicture : public ::testing::Test {
protected:
    void SetUp() override {
        game.DrawPixels();
        ASSERT_TRUE(playerstage::EnterStage00(game));
        playerstage::ClearEnemies(game);
        heroine = game.InstancesOf("player")[0];
        vision = game.InstancesOf("player_vision")[0];
        display = game.InstancesOf("gauge")[0];
        // Her moves change the camera's area, whose cover and map would
        // change the frames around her: the camera draws nothing here.
        game.Set(game.InstancesOf("scroll")[0], "visible", vsl::Real(0));
        game.Frames(30);
    }
    double N(CInstance* who, const char* name) { return game::scripts::Num(game.Get(who, name)); }
    double View(const char* corner) {
        return game::scripts::Num(gametest::CallBuiltin(corner, {game.Get(vision, "view_camera", 0)}));
    }
    // Held in the open part of the view (the room's top left), where the
    // view stands while the stage's camera has not taken her in.
    void Look(bool visible, double mantle = 1) {
        game.Set(heroine, "x", vsl::Real(320));
        game.Set(heroine, "y", vsl::Real(240));
        game.Set(vision, "visible", vsl::Real(visible ? 1 : 0));
        game.Set(vision, "sprite_anim", vsl::Real(10));
        game.Set(vision, "anim_count", vsl::Real(0));
        game.Set(display, "gauge_color_change", vsl::Real(mantle));
        game.Frame();
    }
    static const uint8_t* At(const GameHarness::Capture& c, int32_t x, int32_t y) {
        return &c.rgba[(static_cast<size_t>(y) * static_cast<size_t>(c.width) + static_cast<size_t>(x)) * 4];
    }
    static bool Differs(const GameHarness::Capture& a, const GameHarness::Capture& b, int32_t x, int32_t y) {
        const uint8_t* p = At(a, x, y);
        const uint8_t* q = At(b, x, y);
        return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) >= 24;
    }
    // Her cells: '.' where the frame with her picture does not differ
    // from the frame without it, else the mean colour drawn there in four
    // levels a channel, one character of kLevels (red × 16 + green × 4 +
    // blue).
    std::string Picture(double mantle = 1) {
        Look(false, mantle);
        const GameHarness::Capture without = game.CaptureFrame();
        Look(true, mantle);
        const GameHarness::Capture with = game.CaptureFrame();
        // The 640 x 360 view fills the frame: view pixels are `scale` frame
        // pixels. The cells are centred on her picture's place in the view.
        const int32_t scale = with.width / 640;
        EXPECT_GE(scale, 1);
        const int32_t cell = kCell * scale;
        const int32_t left = (static_cast<int32_t>(N(vision, "x") - View("camera_get_view_x")) - kCells * kCell / 2) * scale;
        const int32_t top = (static_cast<int32_t>(N(vision, "y") - View("camera_get_view_y")) - kCells * kCell / 2) * scale;
        std::string out;
        for (int32_t cy = 0; cy < kCells; ++cy) {
            for (int32_t cx = 0; cx < kCells; ++cx) {
                int32_t changed = 0, sum[3] = {};
                for (int32_t y = top + cy * cell; y < top + (cy + 1) * cell; ++y)
                    for (int32_t x = left + cx * cell; x < left + (cx + 1) * cell; ++x) {
                        if (x < 0 || y < 0 || x >= with.width || y >= with.height) continue;
                        if (!Differs(with, without, x, y)) continue;
                        const uint8_t* a = At(with, x, y);
                        ++changed;
                        for (int32_t k = 0; k < 3; ++k)
                            sum[k] += a[k];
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

    GameHarness game;
    CInstance* heroine = nullptr;
    CInstance* vision = nullptr;
    CInstance* display = nullptr;
};

TEST_F(PlayerPicture, StandingWithHerMantle) {
    const std::string expected =
        "............\n"
        "............\n"
        "............\n"
        ".....gk.....\n"
        "....gAB.....\n"
        "....gBF.....\n"
        ".....xB.....\n"
        "....hxm.....\n"
        "....hh1.....\n"
        ".....11.....\n"
        "............\n"
        "............\n";
    const std::string picture = Picture();
    EXPECT_EQ(picture, expected) << "\n" << picture;
    EXPECT_NE(Picture(0), picture) << "the mantle faded out changes her";
}

TEST_F(PlayerPicture, Poisoned) {
    game.Set(heroine, "player_poison", vsl::Real(1));
    game.Set(heroine, "poison_count", vsl::Real(1));
    const std::string expected =
        "............\n"
        "............\n"
        "............\n"
        ".....gh.....\n"
        "....ghl.....\n"
        "....gBB.....\n"
        ".....hh.....\n"
        "....hhm.....\n"
        "....h01.....\n"
        ".....00.....\n"
        "............\n"
        "............\n";
    const std::string picture = Picture();
    EXPECT_EQ(picture, expected) << "\n" << picture;
}

} // namespace
