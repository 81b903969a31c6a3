// The six-armed enemy NSenemy_0_080 and its arm hit boxes NSenemy_0_081 on
// the generated game, in a small room with a ceiling (rows 0-2) and a floor
// (rows 10-11): the set-up on its first active step, the reach, the
// knock-back and regrowth of an arm, the hit boxes' watch for knives and
// arrows, the 90-step death, the columns that find no ceiling or floor, the
// arms' bound of 20 joints, and the drawing's fades, knots and extension.
#include <cmath>
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "game/system/game_values.h"

namespace {

// The body's default sprite in the generated data file.
constexpr double kBodySprite = 1007;

using vsl::Real;

// The room's ceiling ends at y 96 and its floor starts at y 320.
constexpr double kBodyX = 320, kBodyY = 208, kCeiling = 96, kFloor = 318;

class SixArmedEnemy : public EnemyTest {
protected:
    void PrepareEnemies() override {
        game.StandInAudio();
        game.Inert("player_bullet");
        game.Inert("bounding_arrow");
        game.LogCalls({"draw_sprite_ext"});
        game.LogInstances();
    }
    // The ceiling and the floor, less the columns `from` to `to` of the
    // ceiling (ceilingGap) or of the floor (floorGap).
    void Room(int32_t ceilingFrom = -1, int32_t ceilingTo = -1, int32_t floorFrom = -1, int32_t floorTo = -1) {
        const double tiles = MakeTiles(40, 12);
        m_tiles = tiles;
        for (int32_t c = 0; c < 40; ++c) {
            const bool ceiling = c < ceilingFrom || c > ceilingTo;
            const bool floor = c < floorFrom || c > floorTo;
            for (int32_t r = 0; r < 12; ++r)
                if ((r <= 2 && ceiling) || (r >= 10 && floor)) SetTile(tiles, c, r, 1);
        }
    }
    // A body with its arms live and boxed: the set-up, the first Draw and
    // the boxes' creation, with the heroine far to its left.
    CInstance* Armed() {
        CInstance* body = Spawn(obj_NSenemy_0_080, kBodyX, kBodyY);
        game.Frames(3);
        EXPECT_EQ(Of(body, "first_draw"), 1);
        return body;
    }
    std::vector<CInstance*> Boxes() { return game.InstancesOf("NSenemy_0_081"); }
    CInstance* Box(CInstance* body, int32_t n) { return game.Find(static_cast<int32_t>(Of(body, "arm_ob", n))); }
    int32_t Made(const char* object, size_t from = 0) {
        int32_t count = 0;
        for (const GameHarness::InstanceRecord& r : LogSince(from))
            count += r.created && r.object == object;
        return count;
    }
    void Stop(bool on) { Put(n.player, "pause", on ? 1 : 0); }
    CInstance* Weapon(const char* object, double x, double y) {
        const int32_t index = std::string(object) == "player_bullet" ? obj_player_bullet : obj_bounding_arrow;
        return game.Find(game::scripts::IdOf(
            B("instance_create_depth", {Real(x), Real(y), Real(0), Real(index)})));
    }
    void Remove(CInstance* i) { B("instance_destroy", {Real(i->id), Real(0)}); }
};

// The angle between two directions, -180 to 180.
double Turn(double from, double to) {
    return std::remainder(to - from, 360.0);
}

TEST_F(SixArmedEnemy, TheSetUpLaysItsArmsOutOnHerSideOnce) {
    Room();
    PlayerAt(40, 300);
    CInstance* body = Spawn(obj_NSenemy_0_080, kBodyX, kBodyY);
    game.Frame();
    EXPECT_EQ(Of(body, "first_on"), 1);
    EXPECT_EQ(Of(body, "image_xscale"), 1) << "she is to its left";
    for (int32_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // Columns 40 apart round the body's reference (x + 16), the arms'
        // 128 further her way, each jittered by less than 10.
        EXPECT_NEAR(Of(body, "anker_x", k), kBodyX + 16 - 40 + 40 * k, 10);
        EXPECT_NEAR(Of(body, "arm_x", k), kBodyX + 16 - 128 - 40 + 40 * k, 10);
        EXPECT_NEAR(Of(body, "arm_x", k + 3), kBodyX + 16 - 128 - 40 + 40 * k, 10);
        for (const char* y : {"anker_y", "arm_y"}) {
            EXPECT_EQ(Of(body, y, k), kCeiling) << y;
            EXPECT_EQ(Of(body, y, k + 3), kFloor) << y;
        }
        EXPECT_EQ(Of(body, "arm_dis", k), 100);
        const double length = Of(body, "arm_len", k);
        EXPECT_NEAR(length, 0.6 * std::hypot(Of(body, "arm_x", k + 3) - Of(body, "arm_x", k), kFloor - kCeiling),
                    1e-4);
        // Straight arms: the ceiling arm points at the floor base, the floor
        // arm back up at it.
        const double down = Of(body, ("arm_dir0" + std::to_string(k)).c_str(), 19);
        const double up = Of(body, ("arm_dir0" + std::to_string(k + 3)).c_str(), 0);
        EXPECT_NEAR(std::fabs(Turn(0, down)), 0, 6);
        EXPECT_NEAR(Turn(down, up), 180, 1e-9);
    }
    EXPECT_EQ(Boxes().size(), 0u) << "no hand points before the first Draw";
    game.Frames(2);
    EXPECT_EQ(Boxes().size(), 6u);
    // She walks past it: the arms stay on the first side.
    const double before = Of(body, "arm_x", 1);
    PlayerAt(600, 300);
    game.Frames(5);
    EXPECT_EQ(Of(body, "image_xscale"), 1);
    EXPECT_EQ(Of(body, "arm_x", 1), before);
}

TEST_F(SixArmedEnemy, AnArmReachesForHerWithin256PixelsOfItsBase) {
    Room();
    // Arm 0 (from the ceiling) hangs; she stands level with its base, 256
    // or 257 pixels away. Both bodies live through the same steps, so their
    // sway is the same and only the reach differs.
    std::vector<double> turned;
    for (const double distance : {256.0, 257.0}) {
        SCOPED_TRACE(distance);
        CInstance* body = Armed();
        const double bx = Of(body, "arm_x", 0), by = Of(body, "arm_y", 0);
        PlayerAt(bx - distance, by + 32);
        const double tip = Of(body, "arm_dir00", 10);
        game.Frame();
        turned.push_back(Turn(tip, Of(body, "arm_dir00", 10)));
        Remove(body);
        for (CInstance* box : Boxes())
            Remove(box);
        game.Frame();
    }
    // The reaching tip turns by its two rates (0.5 and 2/3) towards her,
    // up and to her side; the hanging one stays near straight down.
    EXPECT_GT(std::fabs(turned[0] - turned[1]), 0.6);
    EXPECT_LT(turned[0], turned[1]) << "the short way round, through her side";
}

TEST_F(SixArmedEnemy, AKnockedBackArmRetractsAndGrowsBack) {
    Room();
    struct Case {
        double velo;
        int32_t lowestAt;
        double lowest;
        int32_t backAt;
    };
    // A knife (4) or an arrow (5) at full length.
    for (const Case& k : {Case{4, 35, 37, 164}, Case{5, 37, 0.5, 247}}) {
        SCOPED_TRACE(k.velo);
        CInstance* body = Armed();
        game.Set(body, "arm_velo", Real(k.velo), 2);
        std::vector<double> dis;
        for (int32_t step = 1; step <= 260; ++step) {
            game.Frame();
            dis.push_back(Of(body, "arm_dis", 2));
        }
        EXPECT_NEAR(dis[static_cast<size_t>(k.lowestAt - 1)], k.lowest, 1e-6);
        EXPECT_LT(dis[static_cast<size_t>(k.backAt - 2)], 100);
        EXPECT_NEAR(dis[static_cast<size_t>(k.backAt - 1)], 100, 1e-6);
        EXPECT_EQ(Of(body, "arm_dis", 1), 100) << "the other arms stay out";
        Remove(body);
        for (CInstance* box : Boxes())
            Remove(box);
        game.Frame();
    }
}

TEST_F(SixArmedEnemy, AHitBoxKnocksItsArmBackOncePerWeapon) {
    Room();
    CInstance* body = Armed();
    CInstance* box = Box(body, 0);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Of(box, "serial_number"), 0);
    EXPECT_EQ(Of(box, "master_ob"), body->id);
    EXPECT_EQ(Of(box, "knockback_dir"), 1);
    // Halfway along the line from the base to the hand.
    const double mx = (Of(body, "arm_x", 0) + Of(body, "arm_hnd_x", 0)) / 2;
    const double my = (Of(body, "arm_y", 0) + Of(body, "arm_hnd_y", 0)) / 2;
    const auto velo = [&] { return Of(body, "arm_velo", 0); };
    // The time stop holds the arm, not the box's watch.
    Stop(true);
    CInstance* knife = Weapon("player_bullet", mx, my);
    game.Frame();
    EXPECT_EQ(velo(), 4);
    EXPECT_EQ(Of(box, "collision_ob"), knife->id);
    EXPECT_EQ(Of(n.audio, "loop_audio_527"), 1);
    EXPECT_EQ(Of(n.audio, "loop_audio_1527"), 1);
    game.Frames(5);
    EXPECT_EQ(velo(), 4);
    EXPECT_EQ(Of(body, "arm_dis", 0), 100) << "held by the stop";
    Stop(false);
    game.Frame();
    EXPECT_NEAR(velo(), 3.9, 1e-9) << "retracting once the stop ends";
    EXPECT_NEAR(Of(body, "arm_dis", 0), 96.5, 1e-9);
    // The same knife still on the line counts no more; a second one does.
    game.Set(body, "arm_velo", Real(0), 0);
    Put(n.audio, "loop_audio_527", 0);
    game.Frames(3);
    EXPECT_EQ(velo(), 0);
    EXPECT_EQ(Of(n.audio, "loop_audio_527"), 0);
    Remove(knife);
    Stop(true);
    CInstance* second = Weapon("player_bullet", mx, my);
    game.Frame();
    EXPECT_EQ(velo(), 4);
    // A knife and an arrow on one step: the arrow's 5 stays.
    Remove(second);
    game.Set(body, "arm_velo", Real(0), 0);
    Stop(true);
    Weapon("player_bullet", mx, my);
    CInstance* arrow = Weapon("bounding_arrow", mx, my);
    game.Frame();
    EXPECT_EQ(velo(), 5);
    EXPECT_EQ(Of(box, "collision_ob"), arrow->id);
}

TEST_F(SixArmedEnemy, ItDiesOverNinetySteps) {
    Room();
    CInstance* body = Armed();
    const int32_t id = body->id;
    Put(body, "enemy_hp", 0);
    const size_t mark = game.instanceLog.size();
    std::vector<int32_t> shakes;
    int32_t sounds15 = 0, steps = 0;
    while (game.Find(id) != nullptr && steps < 100) {
        Put(n.scroll, "vertical_shake", 0);
        Put(n.audio, "loop_audio_15", 0);
        if (steps > 0) Hit(body, 50, 8);
        game.Frame();
        ++steps;
        if (game.Find(id) == nullptr) break;
        const double shake = Of(n.scroll, "vertical_shake");
        if (shake == 1) shakes.push_back(steps);
        if (shake == 3) {
            EXPECT_EQ(steps, 1);
        }
        sounds15 += Of(n.audio, "loop_audio_15") == 1;
        EXPECT_EQ(Of(body, "enemy_hp"), 0) << "hits pass it by";
        EXPECT_EQ(Of(body, "invincible"), 2);
        if (steps >= 30) {
            EXPECT_EQ(Of(n.audio, "loop_audio_16"), 1);
        }
    }
    EXPECT_EQ(steps, 90);
    std::vector<int32_t> every3;
    for (int32_t s = 32; s <= 89; s += 3)
        every3.push_back(s);
    EXPECT_EQ(shakes, every3);
    EXPECT_EQ(sounds15, 1);
    EXPECT_EQ(Made("bomb_maker", mark), 1);
    EXPECT_EQ(Num(game.GetGlobal("experience")), 5);
    EXPECT_EQ(Made("mp_get_ob", mark), 4) << "three orbs of 15 and the coin";
    EXPECT_EQ(Boxes().size(), 0u) << "the boxes go on its first death step";
}

TEST_F(SixArmedEnemy, KilledBeforeItsFirstDrawItHasNoHitBoxes) {
    Room();
    // Far below the view: set up, never drawn.
    View(0, -1000);
    CInstance* body = Spawn(obj_NSenemy_0_080, kBodyX, kBodyY);
    const int32_t id = body->id;
    game.Frames(3);
    EXPECT_EQ(Of(body, "first_on"), 1);
    EXPECT_EQ(Of(body, "draw"), 0);
    Put(body, "enemy_hp", 0);
    game.Frames(89);
    EXPECT_NE(game.Find(id), nullptr);
    game.Frame();
    EXPECT_EQ(game.Find(id), nullptr);
    EXPECT_EQ(Made("NSenemy_0_081"), 0);
}

TEST_F(SixArmedEnemy, AColumnThatFindsNothingGetsNoChainOrArms) {
    struct Case {
        const char* what;
        int32_t ceilingFrom, ceilingTo, floorFrom, floorTo;
        std::vector<double> anchors, arms;
    };
    // Columns 4-8 hold the arms' bases, 8-11 the anchors.
    const Case cases[] = {
        {"a pit under the bases", -1, -1, 3, 8, {1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}},
        {"no ceiling over the anchors", 8, 12, -1, -1, {0, 0, 0, 1, 1, 1}, {1, 1, 1, 1, 1, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Room(k.ceilingFrom, k.ceilingTo, k.floorFrom, k.floorTo);
        CInstance* body = Spawn(obj_NSenemy_0_080, kBodyX, kBodyY);
        game.Frames(2);
        game.calls.clear();
        game.Frame();
        std::vector<double> anchors, arms;
        for (int32_t i = 0; i < 6; ++i) {
            anchors.push_back(Of(body, "anker_on", i));
            arms.push_back(Of(body, "arm_on", i));
        }
        EXPECT_EQ(anchors, k.anchors);
        EXPECT_EQ(arms, k.arms);
        int32_t live = 0;
        for (double a : k.arms)
            live += a == 1;
        EXPECT_EQ(static_cast<int32_t>(Boxes().size()), live);
        EXPECT_EQ(static_cast<int32_t>(DrawnSprite(623).size()), live) << "one hand an arm";
        for (const std::vector<double>& segment : DrawnSprite(622))
            EXPECT_GT(segment[3], kCeiling - 32) << "nothing reaches up to the room's top";
        Remove(body);
        for (CInstance* box : Boxes())
            Remove(box);
        game.Frame();
    }
}

TEST_F(SixArmedEnemy, AnArmHasAtMostTwentyJoints) {
    Room();
    CInstance* body = Armed();
    // A pair 440 pixels apart would make 22.
    game.Set(body, "arm_len", Real(440 * 0.6), 0);
    game.calls.clear();
    game.Frame();
    const std::vector<std::vector<double>> hands = DrawnSprite(623);
    ASSERT_EQ(hands.size(), 6u);
    // Arm 0's hand is its 20th joint: 19 steps of 12 (and their ripple) out.
    const double bx = Of(body, "arm_x", 0), by = Of(body, "arm_y", 0);
    const double reach = std::hypot(hands[0][2] - bx, hands[0][3] - by);
    EXPECT_GT(reach, 19 * 12 * 0.7);
    EXPECT_LT(reach, 19 * 12 * 1.3);
    EXPECT_TRUE(game.RuntimeErrors().empty());
}

TEST_F(SixArmedEnemy, TheDrawFadesTheChainsFromTheOriginAndCountsKnotsAcrossChains) {
    Room();
    CInstance* body = Armed();
    for (int32_t i = 0; i < 6; ++i)
        game.Set(body, "arm_on", Real(0), i);
    Stop(true);
    const double sx = Of(body, "start_x"), sy = Of(body, "start_y");
    struct Case {
        double length; // from (start_x, start_y) to the anchor
        double dying;
        std::vector<int32_t> shown; // segments drawn of each chain
    };
    // 108 + 12 makes 10 segments; half faded at death step 45.
    for (const Case& k : {Case{108, 45, {5, 6, 7, 8, 9}}, Case{72, 0, {0, 1, 2, 3, 4, 5, 6}}}) {
        SCOPED_TRACE(k.length);
        for (int32_t i = 0; i < 6; ++i) {
            game.Set(body, "anker_x", Real(sx), i);
            game.Set(body, "anker_y", Real(sy + k.length), i);
        }
        Put(body, "des_count", k.dying);
        Put(body, "des_loop", 1);
        game.calls.clear();
        const size_t mark = game.instanceLog.size();
        game.Frame();
        const double ox = Of(body, "kiten_x"), oy = Of(body, "y");
        const double step = (k.length + 12) / std::ceil((k.length + 12) / 12);
        // The segment of a point drawn: its distance from the origin.
        const auto segment = [&](const std::vector<double>& d) {
            return static_cast<int32_t>(std::lround(std::hypot(d[2] - ox, d[3] - oy) / step));
        };
        std::vector<int32_t> shown;
        const std::vector<std::vector<double>> plain = DrawnSprite(622);
        for (size_t c = 0; c < plain.size(); c += 2)
            if (c < plain.size() / 6) shown.push_back(segment(plain[c]));
        EXPECT_EQ(shown, k.shown) << "chain 0";
        EXPECT_EQ(plain.size(), 6 * 2 * k.shown.size());
        EXPECT_EQ(Made("total_effect_ob", mark), 0) << "no spark on a whole edge";
        int32_t bodies = 0;
        for (const std::vector<double>& d : DrawnSprite(kBodySprite))
            bodies += d[2] == Of(body, "x") && d[3] == oy;
        EXPECT_EQ(bodies, k.dying < 1 ? 1 : 0) << "the body only while alive";
        if (k.length == 72) {
            // Seven segments a chain: knots at counts 5, 10, 15, ... fall on
            // segment 5 of chain 0, 3 of chain 1, 1 and 6 of chain 2, ...
            std::vector<int32_t> knots;
            for (const std::vector<double>& d : DrawnSprite(624))
                knots.push_back(segment(d));
            EXPECT_EQ(knots, (std::vector<int32_t>{5, 3, 1, 6, 4, 2, 1, 6}));
        }
    }
    Put(body, "des_count", 0);
}

TEST_F(SixArmedEnemy, AnArmWithNoExtensionLiesOnItsBase) {
    Room();
    CInstance* body = Armed();
    Stop(true);
    game.Set(body, "arm_dis", Real(0), 3);
    game.calls.clear();
    game.Frame();
    const double bx = Of(body, "arm_x", 3), by = Of(body, "arm_y", 3);
    EXPECT_EQ(Of(body, "arm_hnd_x", 3), bx);
    EXPECT_EQ(Of(body, "arm_hnd_y", 3), by);
    int32_t onBase = 0;
    for (double sprite : {622.0, 623.0})
        for (const std::vector<double>& d : DrawnSprite(sprite))
            onBase += d[2] == bx && d[3] == by;
    const int32_t joints = static_cast<int32_t>(std::floor(Of(body, "arm_len", 0) / 12));
    EXPECT_EQ(onBase, 2 * (joints - 1) + 1) << "every segment and the hand";
}

} // namespace
