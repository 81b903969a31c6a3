// The water serpent's picture on the generated game, drawn from a body laid
// out by the test while the game is paused (the Step then keeps its hands
// off): how many nodes draw what, the flash around everything, the blink.
#include <string>
#include <vector>

#include "BossFixture.h"

namespace {

using vsl::Real;

class WaterSerpentDraw : public BossTest {
protected:
    void PrepareBoss() override { game.LogCalls({"draw_sprite_ext", "draw_sprite_pos", "gpu_set_fog"}); }

    // A boss paused with `nodes` nodes standing straight up from its base.
    CInstance* Laid(double length) {
        CInstance* boss = Fighting();
        Put(n.gauge, "boss_mode", 0);
        Hold(n.input, 1, 1, 0);
        game.Frame();
        Put(boss, "body_length", length);
        Put(boss, "is_xscale", 1);
        for (int32_t k = 0; k < 12; ++k) {
            game.Set(boss, "body_array", Real(kBossX), 4 * k);
            game.Set(boss, "body_array", Real(kBossY - 40 * (k + 1)), 4 * k + 1);
            game.Set(boss, "body_array", Real(180), 4 * k + 2);
            game.Set(boss, "body_array", Real(0), 4 * k + 3);
        }
        return boss;
    }
    // The draws of the serpent in one frame: "name:sprite", in order.
    std::vector<std::string> Drawn() {
        game.calls.clear();
        game.Frame();
        std::vector<std::string> out;
        for (const auto& call : game.calls) {
            // The sprite, or whether the fog goes on.
            out.push_back(call.name + ":" + std::to_string(static_cast<int32_t>(Num(call.args[0]))));
        }
        return out;
    }
};

TEST_F(WaterSerpentDraw, TheNodeCountDecidesStripFinsAndHead) {
    using Calls = std::vector<std::string>;
    struct Case {
        double length;
        Calls drawn;
    };
    const Case cases[] = {
        {7, {}},                                                           // 1 node
        {8, {"draw_sprite_ext:495"}},                                      // 2: the head only
        {12, {"draw_sprite_pos:496", "draw_sprite_ext:498", "draw_sprite_ext:495"}},  // 3
        {16, {"draw_sprite_pos:496", "draw_sprite_ext:497", "draw_sprite_pos:496", "draw_sprite_ext:498",
              "draw_sprite_ext:495"}},                                     // 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        CInstance* boss = Laid(c.length);
        EXPECT_EQ(Drawn(), c.drawn);
        if (c.length == 8) {
            // The head at node 0, turned a quarter on from the node's angle.
            ASSERT_FALSE(game.calls.empty());
            const auto* head = &game.calls[0];
            EXPECT_EQ(Num(head->args[2]), kBossX);
            EXPECT_EQ(Num(head->args[3]), kBossY - 40);
            EXPECT_EQ(Num(head->args[6]), 270);
        }
        B("instance_destroy", {Real(boss->id), Real(0)});
        for (CInstance* p : Parts())
            B("instance_destroy", {Real(p->id), Real(0)});
        Hold(n.input, 0, 0, 0);
        game.Frame();
    }
}

TEST_F(WaterSerpentDraw, TheFlashWhitensEverythingAndTheBlinkHidesEverything) {
    CInstance* boss = Laid(16);
    Put(boss, "attack_02a", 1);
    Put(boss, "attack_02b", 1);
    Put(boss, "damage_flash", 1);
    const std::vector<std::string> drawn = Drawn();
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn.front(), "gpu_set_fog:1");
    EXPECT_EQ(drawn.back(), "gpu_set_fog:0");
    int32_t column = 0;
    for (const std::string& d : drawn)
        if (d == "draw_sprite_ext:500" || d == "draw_sprite_ext:501") ++column;
    EXPECT_EQ(column, 20 + 2) << "19 segments, the head and two side fins";
    // The open mouth keeps the launch point at the column's head.
    Put(boss, "image_index", 1);
    Drawn();
    EXPECT_NE(Of(boss, "back_shot_point_y"), 0);
    for (double blink : {4, 5}) {
        Put(boss, "boss_des_count", blink);
        EXPECT_TRUE(Drawn().empty()) << blink;
    }
    Put(boss, "boss_des_count", 3);
    EXPECT_FALSE(Drawn().empty());
}

} // namespace

namespace {

class LeapingSerpentDraw : public WaterSerpentDraw {};

// In the frame it is made, its trail all one point: 32 flat quads, the
// three fins and the head, tail first; white while hit; nothing while
// the fall's blink hides it.
TEST_F(LeapingSerpentDraw, TheRibbonFinsAndHeadAlongTheTrail) {
    Hold(n.input, 1, 1, 0);
    CInstance* leap = Make(obj_NSenemy_0_011, 5800, 4100, 110);
    std::vector<std::string> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 36u);
    int32_t quads = 0;
    for (const std::string& d : drawn)
        if (d == "draw_sprite_pos:496") ++quads;
    EXPECT_EQ(quads, 32);
    EXPECT_EQ(drawn.back(), "draw_sprite_ext:495");
    const auto& head = game.calls.back();
    EXPECT_EQ(Num(head.args[2]), 5800);
    EXPECT_EQ(Num(head.args[3]), 4100);
    EXPECT_EQ(Num(head.args[6]), 180) << "90 + 90 x s";
    Put(leap, "damage_flash", 1);
    drawn = Drawn();
    EXPECT_EQ(drawn.front(), "gpu_set_fog:1");
    EXPECT_EQ(drawn.back(), "gpu_set_fog:0");
    Put(leap, "boss_des_count", 4);
    EXPECT_TRUE(Drawn().empty());
}

} // namespace
