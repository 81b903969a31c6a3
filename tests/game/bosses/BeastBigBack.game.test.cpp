// Boss 130's great back part on the generated game: its drop and landing,
// the seven fires of its sweep with their bursts, sounds and shakes, its
// leap away and the three beams beside the heroine after it, and its side
// following the beast's facing.
#include <string>
#include <vector>

#include "BeastFixture.h"

namespace {

using vsl::Real;

class BeastBigBack : public BeastTest {
public:
    BeastBigBack() { m_addsInert = false; }

protected:
    void PrepareBeast() override {
        for (const char* held : {"NSenemy_0_134", "NSenemy_0_135"})
            game.Inert(held);
    }
    // The camera still at the middle of its range in the lowest cell.
    void Camera() {
        View(kMiddle - 320, 1760);
        Put(n.scroll, "left_room_end", kMiddle);
        Put(n.scroll, "right_room_end", kMiddle);
        Put(n.scroll, "bottom_room_end", 1760 + 180);
    }
    CInstance* BigBack() {
        CInstance* big = Make(obj_nasu_bigback_ob, Of(n.gauge, "xx") - 40, Of(n.gauge, "yy"), 999);
        Put(big, "wake_on", 1);
        Put(big, "x_set_left", kLeft);
        Put(big, "x_set_right", kRight);
        Put(big, "y_set_bottom", kGround);
        return big;
    }
};

TEST_F(BeastBigBack, ItsSweepThrowsSevenFiresAndItsLeapSendsThreeBeams) {
    game.LogInstances({"end_x", "end_y", "attri_temp"});
    CInstance* beast = Standing(false);
    Camera();
    PlayerAt(kLeft + 100, kGround);
    CInstance* big = BigBack();
    game.Frame();
    EXPECT_EQ(Of(big, "set_pos"), 1) << "the beast faces right";
    EXPECT_EQ(Of(big, "x"), kMiddle + 120);
    EXPECT_EQ(Of(big, "y"), 1940 + 314);
    const size_t from = game.instanceLog.size();
    int32_t sounds = 0, smallShakes = 0, resetAt = -1;
    for (int32_t f = 2; f <= 1000 && resetAt < 0; ++f) {
        Put(n.audio, "loop_audio_02", 0);
        Put(n.scroll, "vertical_shake", 0);
        game.Frame();
        if (Of(n.audio, "loop_audio_02") == 1) ++sounds;
        if (Of(n.scroll, "vertical_shake") == 1) ++smallShakes;
        if (Of(big, "ex_beam") == 1) resetAt = game.FrameCount() - 1;
    }
    ASSERT_GT(resetAt, 0) << "it leapt away";
    EXPECT_EQ(Of(big, "temp_y"), Of(big, "y") - 660) << "waiting above again";
    std::vector<std::string> fires;
    int32_t bursts = 0;
    for (const GameHarness::InstanceRecord& r : LogSince(from)) {
        if (r.created && r.object == "NSenemy_0_134") {
            std::string v;
            for (const std::string& s : r.values)
                v += s + " ";
            fires.push_back(v);
            EXPECT_EQ(r.depth, 800);
        }
        if (r.created && r.object == "total_effect_ob") ++bursts;
    }
    const std::vector<std::string> expected = {
        "end_x=1488 end_y=2080 attri_temp=0 ", "end_x=1632 end_y=2080 attri_temp=1 ",
        "end_x=1776 end_y=2080 attri_temp=0 ", "end_x=1920 end_y=2080 attri_temp=1 ",
        "end_x=2064 end_y=2080 attri_temp=0 ", "end_x=2208 end_y=2080 attri_temp=1 ",
        "end_x=2352 end_y=2080 attri_temp=0 "};
    EXPECT_EQ(fires, expected);
    EXPECT_EQ(bursts, 7);
    EXPECT_EQ(sounds, 7);
    EXPECT_EQ(smallShakes, 7);
    for (CInstance* burst : game.InstancesOf("total_effect_ob")) {
        EXPECT_EQ(Of(burst, "sprite_index"), 455);
        EXPECT_EQ(Of(burst, "image_blend"), 223 + 256 * 109 + 65536 * 255);
        EXPECT_EQ(Of(burst, "i_speed"), 2);
    }
    // The beams, 59, 199 and 339 steps after the reset, the first aimed
    // beyond the left wall and put on it.
    const size_t beamsFrom = game.instanceLog.size();
    game.Frames(345);
    std::vector<int32_t> after;
    for (const GameHarness::InstanceRecord& r : LogSince(beamsFrom))
        if (r.created && r.object == "NSenemy_0_135") after.push_back(r.frame - resetAt);
    EXPECT_EQ(after, (std::vector<int32_t>{59, 199, 339}));
    const std::vector<CInstance*> beams = game.InstancesOf("NSenemy_0_135");
    ASSERT_EQ(beams.size(), 3u);
    EXPECT_EQ(Of(beams[0], "x"), kLeft) << "on the wall";
    EXPECT_EQ(Of(beams[0], "y_set_bottom"), kGround);
    // Turning the beast moves it to the other side.
    Put(beast, "image_xscale", -1);
    game.Frame();
    EXPECT_EQ(Of(big, "set_pos"), 0);
    EXPECT_EQ(Of(big, "x"), kMiddle - 120);
}

} // namespace
