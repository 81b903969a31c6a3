// The chain creature on the generated game: the head NSenemy_0_035 with its
// six segments NSenemy_0_035a. Its two timelines and the pull back into the
// status display's screen area, the hit points shared through the lowest
// part with the floating number and orbs, the turn away from a blocked
// heading and the vertical band, the burst from front to back after the
// head's death, and the unclaimed segment that removes itself. End to end:
// a creature over a floor hit until its death, kept as a baseline
// (chain_creature_trace.txt beside this file; KK_RECORD_BASELINE=1 writes
// it anew; re-recorded only with a sentence in the commit saying why).
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "game/system/game_values.h"
#include "support/BaselineFile.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace {

using vsl::Real;

class ChainCreature : public EnemyTest {
protected:
    void PrepareEnemies() override {
        game.StandInAudio();
        game.LogCalls({"show_debug_message", "draw_sprite_ext", "gpu_set_fog"});
    }
    std::vector<CInstance*> Segments(CInstance* head) {
        std::vector<CInstance*> out;
        for (int32_t i = 0; i < 6; ++i)
            out.push_back(game.Find(static_cast<int32_t>(Of(head, "afterarray_ob", i))));
        return out;
    }
    // A head past its first active step, so that each frame is one
    // movement step.
    CInstance* Laid(double x, double y) {
        CInstance* head = Spawn(obj_NSenemy_0_035, x, y);
        Put(head, "first_on", 0);
        Put(head, "frame_on", 1);
        return head;
    }
    // The view and the screen area centred on the head.
    void Follow(CInstance* head) { View(Of(head, "x") - 320, Of(head, "y") - 180); }
    int32_t Made(const char* object, size_t from = 0) {
        int32_t count = 0;
        for (const GameHarness::InstanceRecord& r : LogSince(from))
            count += r.created && r.object == object;
        return count;
    }
};

TEST_F(ChainCreature, TheCreatureIsBornWithSixNumberedSegmentsOnItsHead) {
    CInstance* head = Spawn(obj_NSenemy_0_035, 300, 200);
    const std::vector<CInstance*> segments = Segments(head);
    for (int32_t i = 0; i < 6; ++i) {
        ASSERT_NE(segments[i], nullptr);
        EXPECT_EQ(Of(segments[i], "master_ob"), head->id);
        EXPECT_EQ(Of(segments[i], "serial_number"), i);
        EXPECT_EQ(Of(segments[i], "attri_array", 1), Of(head, "attri_array", 1)) << "seeded from the same place";
    }
    EXPECT_EQ(game::ArrayLength(game.Get(head, "afterarray_x")), 70);
    // Its first active step lays the body out 70 movements long.
    game.Frame();
    EXPECT_EQ(Of(head, "first_on"), 0);
    EXPECT_EQ(Of(head, "move_stop_count"), 70);
    EXPECT_EQ(Of(head, "depth"), 600);
    EXPECT_EQ(game::ArrayLength(game.Get(head, "afterarray_x")), 71);
}

TEST_F(ChainCreature, TheTimelinesOfAFreshCreature) {
    PlayerAt(320, 200);
    CInstance* head = Laid(320, 180);
    struct Phase {
        int32_t from, to;
        double stop, homing;
    };
    const Phase phases[] = {{1, 99, 0, 0},      {100, 299, 1, 0}, {300, 399, 1, 1}, {400, 449, 0, 1},
                            {450, 499, 0, 0},   {500, 649, 1, 0}, {650, 700, 0, 1}};
    for (int32_t step = 1; step <= 700; ++step) {
        Follow(head);
        game.Frame();
        for (const Phase& p : phases)
            if (step >= p.from && step <= p.to) {
                ASSERT_EQ(Of(head, "move_stop"), p.stop) << "movement step " << step;
                ASSERT_EQ(Of(head, "homing_move"), p.homing) << "movement step " << step;
            }
    }
}

TEST_F(ChainCreature, OutsideTheScreenAreaItHomesAndMovesAtOnce) {
    CInstance* head = Laid(320, 180);
    Put(head, "move_stop_count", 150); // halted, wandering
    View(0, 0);
    game.Set(n.gauge, "xx", Real(330)); // the head left of the area
    const double y = Of(head, "y");
    game.Frame();
    EXPECT_EQ(Of(head, "homing_move"), 1);
    EXPECT_EQ(Of(head, "move_stop"), 0);
    EXPECT_NE(Of(head, "y"), y) << "moving";
    EXPECT_EQ(Of(head, "move_stop_count"), 151) << "the timelines untouched";
}

TEST_F(ChainCreature, SegmentDamageBecomesTheCreaturesThroughTheLowestPart) {
    struct Case {
        std::vector<double> segmentHits;
        double headHit;
        double after, shown;
    };
    const Case cases[] = {{{20}, 0, 230, 20}, {{10, 15}, 0, 235, 15}, {{20}, 10, 230, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        CInstance* head = Laid(320, 180);
        Put(head, "move_stop_count", 150);
        const std::vector<CInstance*> segments = Segments(head);
        game.Frame();
        for (size_t i = 0; i < c.segmentHits.size(); ++i)
            Hit(segments[i + 1], c.segmentHits[i], 0);
        Hit(head, c.headHit, 0);
        game.LogInstances({"counter_val", "is_dice", "is_coin"});
        const size_t mark = game.instanceLog.size();
        game.Frame();
        EXPECT_EQ(Of(head, "enemy_hp"), c.after);
        for (CInstance* s : segments)
            EXPECT_EQ(Of(s, "enemy_hp"), c.after);
        EXPECT_EQ(Made("counter_object", mark), 1);
        EXPECT_EQ(Made("mp_get_ob", mark), 3) << "floor(half the loss x 0.04) + 3 orbs and no coins";
        for (const GameHarness::InstanceRecord& r : LogSince(mark)) {
            if (r.object != "counter_object") continue;
            EXPECT_NEAR(r.x, Of(head, "x"), 16);
            EXPECT_NEAR(r.y, Of(head, "y"), 16);
            EXPECT_EQ(r.values[0], "counter_val=" + std::to_string(static_cast<int32_t>(c.shown)));
        }
        for (CInstance* part : game.InstancesOf("NSenemy_0_035a"))
            B("instance_destroy", {Real(part->id), Real(0)});
        B("instance_destroy", {Real(head->id), Real(0)});
        for (CInstance* orb : game.InstancesOf("mp_get_ob"))
            B("instance_destroy", {Real(orb->id), Real(0)});
        game.Frame();
    }
}

TEST_F(ChainCreature, ABlockedHeadingTurnsTheNearerWayTheHigherOnATie) {
    // Heading straight down, the band's floor at 47 below the head: the
    // front probe clears it only turned by 12 either way.
    CInstance* head = Laid(320, 200);
    Put(head, "move_stop_count", 150); // halted: only the avoidance turns it
    Put(head, "set_virtual_bottom", 247);
    game.calls.clear();
    game.Frame();
    EXPECT_EQ(Of(head, "set_dir"), 12);
    EXPECT_EQ(Calls("show_debug_message"), (std::vector<std::string>{"show_debug_message(\"rignt_turn12\")"}));
}

TEST_F(ChainCreature, TheBandsTopHoldsItsOwnLine) {
    struct Case {
        double headY; // the front probe 48 above it
        bool turns;
    };
    for (const Case& c : {Case{3247.5, true}, Case{3248, false}}) {
        SCOPED_TRACE(c.headY);
        CInstance* head = Laid(320, c.headY);
        Put(head, "move_stop_count", 150);
        Put(head, "set_dir", 180);
        Put(head, "set_virtual_top", 3200);
        Follow(head);
        game.Frame();
        EXPECT_EQ(Of(head, "set_dir") != 180, c.turns);
        for (CInstance* part : game.InstancesOf("NSenemy_0_035a"))
            B("instance_destroy", {Real(part->id), Real(0)});
        B("instance_destroy", {Real(head->id), Real(0)});
    }
}

TEST_F(ChainCreature, AfterTheHeadsDeathTheSegmentsBurstFromFrontToBack) {
    game.Inert("total_effect_ob");
    CInstance* head = Laid(320, 180);
    Put(head, "move_stop_count", 150);
    const std::vector<CInstance*> segments = Segments(head);
    std::vector<int32_t> ids;
    for (CInstance* s : segments)
        ids.push_back(s->id);
    Hit(head, 250, 0);
    game.LogInstances({"sprite_index"});
    std::vector<int32_t> burst(6, 0);
    std::vector<double> shakes;
    for (int32_t frame = 1; frame <= 31; ++frame) {
        const size_t mark = game.instanceLog.size();
        game.Set(n.scroll, "vertical_shake", Real(0));
        game.Frame();
        for (const GameHarness::InstanceRecord& r : LogSince(mark))
            for (int32_t i = 0; i < 6; ++i)
                if (!r.created && r.id == ids[i]) burst[i] = frame;
        if (Made("total_effect_ob", mark) > 0) {
            shakes.push_back(Num(game.Get(n.scroll, "vertical_shake")));
            for (const GameHarness::InstanceRecord& r : LogSince(mark))
                if (r.object == "total_effect_ob") {
                    EXPECT_EQ(r.values[0], "sprite_index=421");
                }
        }
    }
    EXPECT_EQ(burst, (std::vector<int32_t>{5, 10, 15, 20, 25, 30}));
    EXPECT_EQ(shakes, (std::vector<double>{2, 2, 2, 2, 2, 2}));
}

TEST_F(ChainCreature, TheBodyIsDrawnAsShadowThenDarkenedThenFlashedWhite) {
    CInstance* head = Laid(320, 180);
    game.Frame();
    // Each pass: 22 pieces from the tail to the front, then the head.
    const auto passes = [&]() {
        std::vector<std::string> out;
        std::string colour;
        int32_t pieces = 0;
        for (const auto& call : game.calls) {
            const std::string text = call.Text();
            if (call.name == "gpu_set_fog") {
                if (pieces > 0) out.push_back(std::to_string(pieces) + "x" + colour);
                pieces = 0;
                out.push_back(text);
                continue;
            }
            colour = text.substr(0, text.rfind(',')); // up to the alpha
            colour = colour.substr(colour.rfind(',') + 1);
            ++pieces;
        }
        if (pieces > 0) out.push_back(std::to_string(pieces) + "x" + colour);
        return out;
    };
    game.calls.clear();
    game.Frame();
    // Colours as the call log writes them: white 16777215, grey 8421504.
    const std::string white = "1.67772e+07", grey = "8.4215e+06";
    const std::vector<std::string> plain = {"gpu_set_fog(1,0,0,1)", "23x" + white, "gpu_set_fog(0," + white + ",0,0)",
                                            "23x" + grey};
    EXPECT_EQ(passes(), plain);
    Hit(game.Find(static_cast<int32_t>(Of(head, "afterarray_ob", 2))), 1, 0);
    game.Frame(); // the segment passes its flash on to the head
    game.calls.clear();
    game.Frame();
    std::vector<std::string> flashed = passes();
    ASSERT_GE(flashed.size(), 7u);
    flashed.resize(7); // the orbs of the hit are drawn after the creature
    std::vector<std::string> expected = plain;
    for (const std::string& step : {"gpu_set_fog(1," + white + ",0,1)", "23x" + white, "gpu_set_fog(0," + white + ",0,0)"})
        expected.push_back(step);
    EXPECT_EQ(flashed, expected);
}

TEST_F(ChainCreature, AnUnclaimedSegmentRemovesItselfWithoutBursting) {
    CInstance* segment = Spawn(obj_NSenemy_0_035a, 320, 180);
    Put(segment, "enemy_hp", 0);
    const int32_t id = segment->id;
    game.LogInstances();
    game.Frame();
    EXPECT_EQ(game.Find(id), nullptr);
    EXPECT_EQ(Made("total_effect_ob"), 0);
}

// The creature over a floor, hit by a weapon every 20 frames until its
// death and the last burst: the creation and destruction log and a hash of
// the head's and segments' positions and hit points each frame.
TEST_F(ChainCreature, ACreatureHitUntilItsDeathKeepsItsBaseline) {
    Floor(9, 10);
    PlayerAt(320, 256);
    game.LogInstances();
    CInstance* head = Spawn(obj_NSenemy_0_035, 320, 160);
    std::vector<int32_t> ids = {head->id};
    for (CInstance* s : Segments(head))
        ids.push_back(s->id);
    std::ostringstream trace;
    for (int32_t frame = 1; frame <= 300; ++frame) {
        if (frame % 20 == 0 && game.Find(ids[1 + (frame / 20) % 6]) != nullptr)
            Hit(game.Find(ids[1 + (frame / 20) % 6]), 25, 6);
        game.Frame();
        uint64_t h = 1469598103934665603ull;
        for (size_t k = 0; k < ids.size(); ++k) {
            CInstance* part = game.Find(ids[k]);
            if (part == nullptr) continue;
            for (const char* name : {"x", "y", "enemy_hp"}) {
                char text[64];
                std::snprintf(text, sizeof text, "%zu.%s=%.6f;", k, name, Of(part, name));
                for (const char* c = text; *c != '\0'; ++c)
                    h = (h ^ static_cast<uint8_t>(*c)) * 1099511628211ull;
            }
        }
        char line[32];
        std::snprintf(line, sizeof line, "%d %08x\n", frame, static_cast<uint32_t>(h ^ (h >> 32)));
        trace << line;
    }
    EXPECT_TRUE(game.InstancesOf("NSenemy_0_035").empty()) << "dead";
    EXPECT_TRUE(game.InstancesOf("NSenemy_0_035a").empty()) << "burst";
    trace << NumberedInstanceLog();
    ExpectBaselineFile(std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/enemies/chain_creature_trace.txt",
                       trace.str(), "frame and hash, then: frame, created or destroyed, object, id, x, y, depth");
}

} // namespace
