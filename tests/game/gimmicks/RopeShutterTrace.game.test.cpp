// A rope shutter of the generated first stage end to end: its rope cut by
// an arrow, the gate dropping and the end piece falling, then the room
// entered again, where the gate is down from its fifth step on. The
// creation and destruction log of the shutter's kinds, the run's record
// and a hash of each frame's gate and end-piece heights are compared with
// the baseline beside this file (stage00_rope_shutter.txt);
// KK_RECORD_BASELINE=1 writes it anew instead. The camera, the heroine,
// her picture, the status display and the stage controller stand still
// (inert) with what they would hold set by name. And the rope mid-swing as
// a coarse golden frame, in the small test room.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "../enemies/EnemyPicture.h"
#include "../enemies/EnemyRoom.h"
#include "../stages/StagesFixture.h"
#include "GimmickFixture.h"
#include "support/BaselineFile.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace {

using namespace stagetest;
using vsl::Real;

constexpr int32_t kShutter = 100022; // at (6192, 688): up 80, left 224, down 48
constexpr int32_t kEndPiece = 100086;

std::string BaselinePath() {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/gimmicks/stage00_rope_shutter.txt";
}

class RopeShutterTrace : public StageTest {
protected:
    void Prepare() override {
        // The fireflies look for the held controller's cell when drawn.
        for (const char* held : {"scroll", "player", "player_vision", "gauge", "stage00_task", "stage00_hotaru_ob",
                                 "bounding_arrow", "knife_stick_ob", "enemy_status_ob"})
            game.Inert(held);
    }
    // The room entered, the view on the shutter's cell.
    void EnterStage() {
        Enter(kStage0Room);
        // What the inert camera would hold: its list of the doors for the map.
        game.Set(One("scroll"), "shutter_temp", game::ArrayLiteral({}));
        for (const char* name : {"x", "y", "_x", "_y"})
            game.Set(One("player"), name, Real(name[0] == 'x' || name[1] == 'x' ? 6500 : 1000));
        for (const char* name : {"crouchdown", "sliding", "ground_D", "up_vision_on"})
            game.Set(One("player"), name, Real(0));
        for (const char* name : {"pause", "pauseon", "resume"})
            game.Set(One("input_task"), name, Real(0));
        game.Set(One("scroll"), "vertical_shake", Real(0));
        game.Set(One("scroll"), "collision_temp", game.GetGlobal("collision_array"));
        EnemyRoomCall("camera_set_view_pos", {EnemyRoomCamera(), Real(5760), Real(360)});
        game.Set(One("gauge"), "xx", Real(5760));
        game.Set(One("gauge"), "yy", Real(360));
    }
    // FNV-1a over the gate's and the end piece's heights, six decimals.
    uint32_t Heights() {
        uint64_t h = 1469598103934665603ull;
        for (int32_t id : {kShutter, kEndPiece}) {
            CInstance* i = game.Find(id);
            char text[48];
            std::snprintf(text, sizeof text, "%d=%.6f;", id, i == nullptr ? -1.0 : Y(i));
            for (const char* c = text; *c != '\0'; ++c)
                h = (h ^ static_cast<uint8_t>(*c)) * 1099511628211ull;
        }
        return static_cast<uint32_t>(h ^ (h >> 32));
    }
    void Run(int32_t frames, std::ostringstream& trace, const char* part) {
        trace << part << '\n';
        for (int32_t f = 1; f <= frames; ++f) {
            game.Frame();
            char text[16];
            std::snprintf(text, sizeof text, "%08x%c", Heights(), f % 10 == 0 ? '\n' : ' ');
            trace << text;
        }
    }
};

TEST_F(RopeShutterTrace, ACutRopeIsKeptForTheRunAndTheGateIsDownWhenTheRoomIsEnteredAgain) {
    game.LogInstances({"open_on", "landing"});
    EnterStage();
    CInstance* gate = game.Find(kShutter);
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(game.Find(kEndPiece), nullptr);
    std::ostringstream trace;
    Run(10, trace, "intact");
    EXPECT_DOUBLE_EQ(X(game.Find(kEndPiece)), 5967);
    EXPECT_DOUBLE_EQ(Y(game.Find(kEndPiece)), 607 + 48);
    // An arrow on the rope's long stretch.
    B("instance_create_depth", {Real(6100), Real(607), Real(0), Real(obj_bounding_arrow)});
    Run(150, trace, "cut");
    EXPECT_NEAR(Y(game.Find(kShutter)), 687 + 97, 1e-4);
    EXPECT_DOUBLE_EQ(Of(game.Find(kEndPiece), "landing"), 1);
    EnterStage(); // again, from inside the room
    Run(4, trace, "entered again");
    EXPECT_DOUBLE_EQ(Of(game.Find(kShutter), "open_on"), 0);
    Run(60, trace, "restored");
    EXPECT_DOUBLE_EQ(Of(game.Find(kShutter), "save_data_end"), 1);
    ASSERT_TRUE(game.RuntimeErrors().empty());

    trace << "extra_array_A";
    const ScriptValue record = game.GetGlobal("extra_array_A");
    for (int32_t i = 0; i < game::ArrayLength(record); ++i)
        trace << ' ' << gametest::TextOf(game.GetGlobal("extra_array_A", i));
    trace << '\n';
    for (const GameHarness::InstanceRecord& r : game.instanceLog)
        if (r.object == "gimmick_shutter" || r.object == "gimmick_shutter_endob" ||
            r.object == "knife_stick_ob" || r.object == "bounding_arrow")
            trace << r.Text() << '\n';
    ExpectBaselineFile(BaselinePath(), trace.str(),
                       "per part: heights hashes; the record; the shutter kinds' log");
}

// The rope in the small room through the software device: '#' where the
// rope's body colour is.
class RopePicture : public GimmickTest {
protected:
    void PrepareGimmicks() override {
        game.DrawPixels();
        game.Inert("bounding_arrow");
        game.Inert("knife_stick_ob");
    }
};

TEST_F(RopePicture, ACutRopeSwingsBelowItsFixedEnd) {
    CInstance* s = Spawn(obj_gimmick_shutter, 480, 200);
    game.Set(s, "rope_array",
             game::ArrayLiteral({Real(0), Real(-120), Real(-320), Real(0), Real(0), Real(160)}));
    game.Frames(5);
    CInstance* arrow = Spawn(obj_bounding_arrow, 300, 79);
    game.Frame();
    B("instance_destroy", {Real(arrow->id)});
    game.Frames(12);
    const GameHarness::Capture frame = game.CaptureFrame();
    ASSERT_EQ(frame.width, 640);
    const std::string picture = EnemyCellPicture(
        frame, [](const uint8_t* p) { return p[0] == 161 && p[1] == 134 && p[2] == 97; }, '#');
    ExpectBaselineFile(std::string(kkgame::DefaultAssetFolder()) +
                           "/../../tests/game/gimmicks/rope_swing.golden",
                       picture, "cells of 16 x 12: # rope, + anything else");
}

} // namespace
