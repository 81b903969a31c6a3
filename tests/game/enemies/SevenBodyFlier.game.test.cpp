// The seven-body flier on the generated game: the head NSenemy_0_156 with
// its six segments NSenemy_0_156a. The warm-up that lays the body out, the
// pool of hit points taking the largest single loss, the hit marks merged
// over the seven bodies, the turn search's tie, the volley burst from every
// segment, the drawn body, the explosion chain after the head's death and
// the unclaimed segment that removes itself.
#include <cmath>
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "game/system/game_values.h"

namespace {

using vsl::Real;

class SevenBodyFlier : public EnemyTest {
protected:
    void PrepareEnemies() override {
        game.StandInAudio();
        game.LogCalls({"show_debug_message", "draw_sprite_ext", "gpu_set_fog", "audio_play_sound"});
    }
    // Returned in the order of the head's own list, so index k is the segment with serial number
    // k. An entry is null when its instance no longer exists.
    std::vector<CInstance*> Segments(CInstance* head) {
        std::vector<CInstance*> out;
        for (int32_t i = 0; i < 6; ++i)
            out.push_back(game.Find(static_cast<int32_t>(Of(head, "afterarray_ob", i))));
        return out;
    }
    // A head past its warm-up, halted (each frame is one AI iteration).
    CInstance* Laid(double x, double y, double halt = 150) {
        // The fields are put before the first frame, so the warm-up never runs for this head. The
        // halt value decides how close it is to a burst, which is why the volley test passes its
        // own.
        CInstance* head = Spawn(obj_NSenemy_0_156, x, y);
        Put(head, "first_on", 0);
        Put(head, "frame_on", 1);
        Put(head, "move_stop_count", halt);
        return head;
    }
    // Counts creations and leaves out destructions, from the given place in the log onwards;
    // without a mark it covers the log from its start.
    int32_t Made(const char* object, size_t from = 0) {
        int32_t count = 0;
        for (const GameHarness::InstanceRecord& r : LogSince(from))
            count += r.created && r.object == object;
        return count;
    }
    // Needed between the cases of one test, since left-over bodies, orbs or counters would be
    // found again by the next case. It runs a frame itself, so a mark taken before it would be out
    // of date.
    void Clear() {
        for (const char* kind : {"NSenemy_0_156", "NSenemy_0_156a", "NSenemy_0_156b", "mp_get_ob", "counter_object"})
            for (CInstance* i : game.InstancesOf(kind))
                B("instance_destroy", {Real(i->id), Real(0)});
        game.Frame();
    }
};

TEST_F(SevenBodyFlier, TheWarmUpLaysSeventyTrailPointsThreePixelsApartUnderTheSegments) {
    PlayerAt(320, 300);
    CInstance* head = Spawn(obj_NSenemy_0_156, 320, 160);
    const std::vector<CInstance*> segments = Segments(head);
    for (int32_t i = 0; i < 6; ++i) {
        ASSERT_NE(segments[i], nullptr);
        EXPECT_EQ(Of(segments[i], "master_ob"), head->id);
        EXPECT_EQ(Of(segments[i], "serial_number"), i);
        EXPECT_EQ(Of(segments[i], "depth"), 0);
        EXPECT_EQ(Of(segments[i], "attri_array", 0), Of(head, "attri_array", 0)) << "seeded from the same place";
    }
    // The value is random within 6 to 9, so the segments are compared with the head and not with a
    // fixed number.
    EXPECT_GE(Of(head, "attri_array", 0), 6);
    EXPECT_LE(Of(head, "attri_array", 0), 9);
    game.Frame();
    // A single frame runs all 70 warm-up iterations, which is why both counters already stand at
    // 70.
    EXPECT_EQ(Of(head, "move_stop_count"), 70);
    EXPECT_EQ(Of(head, "move_count"), 70);
    EXPECT_EQ(Of(head, "attack_on"), 0) << "the warm-up never reaches a burst";
    EXPECT_EQ(Of(head, "depth"), 600);
    // Seventy steps leave 71 points, hence 70 gaps of 3 pixels, a trail of 210 in length.
    ASSERT_EQ(game::ArrayLength(game.Get(head, "afterarray_x")), 71);
    for (int32_t i = 0; i < 70; ++i) {
        const double dx = Of(head, "afterarray_x", i) - Of(head, "afterarray_x", i + 1);
        const double dy = Of(head, "afterarray_y", i) - Of(head, "afterarray_y", i + 1);
        EXPECT_NEAR(std::hypot(dx, dy), 3, 1e-4) << i; // sin360 and cos360 are single precision
    }
    // The segments take every tenth point: segment 0 is at point 10, segment 5 at point 60, and
    // the last ten points lie beyond the tail.
    for (int32_t k = 0; k < 6; ++k) {
        EXPECT_EQ(Of(segments[k], "x"), Of(head, "afterarray_x", 10 * k + 10)) << k;
        EXPECT_EQ(Of(segments[k], "y"), Of(head, "afterarray_y", 10 * k + 10)) << k;
    }
}

TEST_F(SevenBodyFlier, ThePoolLosesTheLargestSingleDropInTheHeadsNextIteration) {
    struct Case {
        std::vector<std::pair<int32_t, double>> hits; // segment (-1 the head), damage
        double after;
        int32_t counters;
    };
    // The pool starts at 700. Hits of 30 and 50 on two segments leave 650, not 620, because the
    // larger loss alone is taken. A hit of 40 on the head leaves 660 and makes no counter, unlike
    // a hit on a segment.
    const Case cases[] = {{{{3, 50}}, 650, 1}, {{{0, 50}}, 650, 1}, {{{1, 30}, {4, 50}}, 650, 1}, {{{-1, 40}}, 660, 0}};
    for (const Case& c : cases) {
        // Gives each case its own label: 13, 10, 21 and 9.
        SCOPED_TRACE(c.hits.size() * 10 + c.hits[0].first);
        CInstance* head = Laid(320, 180);
        const std::vector<CInstance*> segments = Segments(head);
        game.Frame();
        // The hits fall between two frames, so the segments hold different hit points until the
        // head's next iteration brings them back together.
        for (const auto& [at, damage] : c.hits)
            Hit(at < 0 ? head : segments[at], damage, 6);
        game.LogInstances({"counter_val"});
        // Taken right before the measured frame, so counters from an earlier case are not counted.
        const size_t mark = game.instanceLog.size();
        game.Frame();
        EXPECT_EQ(Of(head, "enemy_hp"), c.after);
        // The segments that were not struck must show the loss as well, since the seven bodies
        // share one pool.
        for (CInstance* s : segments)
            EXPECT_EQ(Of(s, "enemy_hp"), c.after);
        EXPECT_EQ(Made("counter_object", mark), c.counters);
        for (const GameHarness::InstanceRecord& r : LogSince(mark))
            if (r.object == "counter_object") {
                EXPECT_EQ(r.values[0], "counter_val=50");
            }
        EXPECT_EQ(Of(head, "damage_flash"), 1) << "a struck segment flashes the head";
        EXPECT_NE(Of(head, "dmage_shockwave"), 0) << "and shakes it";
        Clear();
    }
}

TEST_F(SevenBodyFlier, TheHitMarksOfAllSevenBodiesBecomeTheLargest) {
    CInstance* head = Laid(320, 180);
    const std::vector<CInstance*> segments = Segments(head);
    game.Frame();
    for (CInstance* body : {head, segments[0], segments[5]})
        for (const char* mark : {"attack_hit00", "attack_hit01", "attack_hit02"})
            EXPECT_EQ(Of(body, mark), -1) << "the first iteration makes every mark";
    // A swing with serial 77 struck segment 2; an older one (5) the head.
    Put(segments[2], "attack_hit00", 77);
    // The head's lower serial must lose to the segment's 77, which shows that the largest mark
    // wins wherever it sits and that the head's own has no priority.
    Put(head, "attack_hit00", 5);
    Put(segments[4], "attack_hit01", 12);
    game.Frame();
    // The three marks are merged separately: 77 from segment 2 does not spill into the second
    // mark, where 12 is the largest, and the third, which nobody set, stays at -1.
    for (CInstance* body : {head, segments[0], segments[1], segments[2], segments[3], segments[4], segments[5]}) {
        EXPECT_EQ(Of(body, "attack_hit00"), 77) << "the swing that struck one has struck all seven";
        EXPECT_EQ(Of(body, "attack_hit01"), 12);
        EXPECT_EQ(Of(body, "attack_hit02"), -1);
    }
}

TEST_F(SevenBodyFlier, EqualClearTurnsGoRight) {
    // Heading straight down, the band's floor 47 below the head: the front
    // probe clears it turned by 12 either way.
    CInstance* head = Laid(320, 200);
    // 247 is the head's 200 plus 47, so moving the head means moving this too.
    Put(head, "set_virtual_bottom", 247);
    game.calls.clear();
    game.Frame();
    EXPECT_EQ(Of(head, "set_dir"), 12);
    // Compared letter for letter with the logged call, so the text must stay exactly as it is. A
    // single entry also shows that the left turn was not reported.
    EXPECT_EQ(Calls("show_debug_message"), (std::vector<std::string>{"show_debug_message(\"rignt_turn12\")"}));
}

TEST_F(SevenBodyFlier, ABurstFiresTenVolleysOfAnOrbFromEverySegment) {
    PlayerAt(320, 300);
    // A halt of 129 makes the first volley fall on step 1; the other step numbers below depend on
    // it.
    CInstance* head = Laid(320, 180, 129);
    const std::vector<CInstance*> segments = Segments(head);
    game.LogInstances({"set_dir"});
    game.calls.clear();
    std::vector<int32_t> volleys;
    // The volleys come three steps apart, the tenth on step 28. Running on to 32 passes step 31,
    // where an eleventh would show.
    for (int32_t step = 1; step <= 32; ++step) {
        const size_t mark = game.instanceLog.size();
        game.Frame();
        const int32_t orbs = Made("NSenemy_0_156b", mark);
        if (orbs > 0) {
            EXPECT_EQ(orbs, 6) << step;
            volleys.push_back(step);
        }
        if (step == 1) {
            for (const GameHarness::InstanceRecord& r : LogSince(mark))
                if (r.created && r.object == "NSenemy_0_156b") {
                    EXPECT_EQ(r.depth, 300);
                }
        }
    }
    EXPECT_EQ(volleys, (std::vector<int32_t>{1, 4, 7, 10, 13, 16, 19, 22, 25, 28}));
    EXPECT_EQ(Of(head, "attack_on"), 0);
    // Ten volleys of six orbs, one message for each orb.
    EXPECT_EQ(Calls("show_debug_message").size(), 60u);
    // Both sounds are heard once in the whole burst, not once a volley.
    EXPECT_EQ(Calls("audio_play_sound"), (std::vector<std::string>{"audio_play_sound(165,10,0)", "audio_play_sound(95,10,0)"}));
}

TEST_F(SevenBodyFlier, TheBodyIsTwentyOnePiecesAndTheHeadInEachPass) {
    Laid(320, 180);
    game.Frame();
    game.calls.clear();
    game.Frame();
    // Fog is switched on for the shadow pass and off again before the body. The log writes large
    // numbers with six significant digits, which gives the second colour its form.
    EXPECT_EQ(Calls("gpu_set_fog"), (std::vector<std::string>{"gpu_set_fog(1,0,0,1)", "gpu_set_fog(0,1.67772e+07,0,0)"}));
    EXPECT_EQ(DrawnSprite(753).size(), 40u) << "20 pieces, shadow and body";
    // The tail's tip has its own sprite and is the 21st piece. The shadow pass comes first, so
    // entry 0 is the shadow and entry 1 the body, and index 3 is the y argument.
    const std::vector<std::vector<double>> tips = DrawnSprite(754);
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(tips[0][3] - tips[1][3], 5) << "the shadow 5 below";
    EXPECT_EQ(DrawnSprite(990).size(), 2u);
}

TEST_F(SevenBodyFlier, AfterTheHeadsDeathSegmentKExplodesInStepFivePlusFiveK) {
    game.Inert("total_effect_ob");
    CInstance* head = Laid(320, 180);
    // Kept as ids because the segments are destroyed during the loop, when their pointers can no
    // longer be used.
    std::vector<int32_t> ids;
    for (CInstance* s : Segments(head))
        ids.push_back(s->id);
    // Takes the whole pool of 700 at one blow.
    Hit(head, 700, 0);
    game.LogInstances({"sprite_index"});
    std::vector<int32_t> burst(6, 0);
    std::vector<double> shakes;
    for (int32_t frame = 1; frame <= 31; ++frame) {
        const size_t mark = game.instanceLog.size();
        // Cleared before each frame, so the value read afterwards comes from that frame's
        // explosion and not from an earlier one.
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
    // Segment 0 goes in frame 5 and segment 5 in frame 30. A segment that never exploded would
    // leave its 0 here.
    EXPECT_EQ(burst, (std::vector<int32_t>{5, 10, 15, 20, 25, 30}));
    // Six entries also mean that no other frame made an effect, the head's own death included.
    EXPECT_EQ(shakes, (std::vector<double>{2, 2, 2, 2, 2, 2}));
}

TEST_F(SevenBodyFlier, AnUnclaimedSegmentRemovesItselfInItsFirstStepInsideTheMargin) {
    struct Case {
        double x;
        bool gone;
    };
    // No head is spawned, so nothing claims the segment. At 320 it goes in its first step; at -400
    // it is outside the margin and stays until Clear removes it.
    for (const Case& c : {Case{320, true}, Case{-400, false}}) {
        SCOPED_TRACE(c.x);
        CInstance* segment = Spawn(obj_NSenemy_0_156a, c.x, 180);
        const int32_t id = segment->id;
        game.Frame();
        EXPECT_EQ(game.Find(id) == nullptr, c.gone);
        Clear();
    }
}

} // namespace
