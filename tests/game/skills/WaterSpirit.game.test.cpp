// The water spirit: the wake's swell and burst, mirrored facing left; the
// petals' rest and leap times with their sounds and upright streaks; the
// body's drift and rise; all of it through a pause; the removal of what has
// risen out of the view. The water columns: made at the top of the view by
// the cast, the pairs' waits, the strike cycle, the splash, the end below
// the view and the freeze in a pause.
#include <algorithm>
#include <map>
#include <vector>

#include "SkillFixture.h"

namespace {

using vsl::Real;

class WaterSpirit : public SkillTest {
protected:
    // The wake as her cast makes it, in front of her at (320, 240).
    CInstance* Wake(double facing) {
        PlayerAt(320, 240);
        CInstance* w = Create(obj_undi_wake_ob, 320 + 64 * facing, 240 - 48, -100);
        if (w != nullptr) Put(w, "image_xscale", facing);
        return w;
    }
    // The pieces of the burst, in creation order.
    std::vector<CInstance*> Pieces() {
        std::vector<CInstance*> all = All("undi_hanabira_ob");
        for (CInstance* body : All("undi_hontai_ob")) all.push_back(body);
        std::sort(all.begin(), all.end(), [](CInstance* a, CInstance* b) { return a->id < b->id; });
        return all;
    }
};

TEST_F(WaterSpirit, TheWakeReaches11After22StepsAndBurstsInThe23rdFacingLeftAllMirrors) {
    std::map<double, std::vector<std::pair<double, double>>> seen;
    for (const double facing : {1.0, -1.0}) {
        SCOPED_TRACE(facing);
        CInstance* w = Wake(facing);
        const int32_t id = w->id;
        for (int32_t step = 1; step <= 22; ++step) {
            Frames(1);
            EXPECT_DOUBLE_EQ(Of(w, "image_index"), 0.5 * step);
        }
        EXPECT_DOUBLE_EQ(Of(w, "wake_count"), 11);
        EXPECT_TRUE(Pieces().empty());
        Frames(1);
        EXPECT_EQ(game.Find(id), nullptr);
        ASSERT_EQ(Pieces().size(), 8u);
        Frames(20);
        for (CInstance* p : Pieces()) {
            seen[facing].push_back({Of(p, "x") - 320, Of(p, "y")});
            EXPECT_EQ(Of(p, "image_xscale"), facing);
            B("instance_destroy", {Real(p->id)});
        }
        game.Frames(1);
    }
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(seen[-1.0][i].first, -seen[1.0][i].first, 1e-3) << i;
        EXPECT_NEAR(seen[-1.0][i].second, seen[1.0][i].second, 1e-3) << i;
    }
    // The body drifts forward and up: to the left when she faces left.
    EXPECT_LT(seen[-1.0][5].first, -64);
}

TEST_F(WaterSpirit, PetalsRestAndLeapOnTheirOwnCountsThroughAPauseEachLeapSoundingOnce) {
    Put(n.input, "outpause", 1); // a pause held all along
    Wake(-1);
    Frames(23); // the burst
    std::vector<CInstance*> petals = All("undi_hanabira_ob");
    ASSERT_EQ(petals.size(), 7u);
    std::map<double, int32_t> rests, leaps;
    std::map<int32_t, double> serialOf;
    for (CInstance* p : petals) serialOf[p->id] = Of(p, "serial_number");
    game.calls.clear();
    std::vector<int32_t> sounds;
    for (int32_t step = 1; step <= 70; ++step) {
        std::vector<int32_t> alive;
        for (CInstance* p : All("undi_hanabira_ob")) alive.push_back(p->id);
        Frames(1);
        for (CInstance* p : All("undi_hanabira_ob"))
            if (Of(p, "jump") == 1 && !rests.count(Of(p, "serial_number"))) rests[Of(p, "serial_number")] = step;
        for (int32_t id : alive)
            if (game.Find(id) == nullptr) leaps[serialOf[id]] = step;
        const int32_t played = Played(3);
        if (played > 0) sounds.push_back(step);
        game.calls.clear();
    }
    // First step, 10 x its speed further drifting steps, one to rest.
    EXPECT_EQ(rests, (std::map<double, int32_t>{{0, 22}, {1, 24}, {2, 22}, {3, 22}, {4, 24}, {5, 26}, {6, 27}}));
    EXPECT_EQ(leaps, (std::map<double, int32_t>{{0, 43}, {1, 40}, {2, 48}, {3, 53}, {4, 60}, {5, 62}, {6, 68}}));
    // The body's turn to rising, then one sound a leap.
    EXPECT_EQ(sounds, (std::vector<int32_t>{31, 40, 43, 48, 53, 60, 62, 68}));
    for (CInstance* j : All("undi_hanabira_jump_ob")) {
        EXPECT_EQ(Of(j, "image_angle"), 0);
        EXPECT_GT(Of(j, "image_xscale"), 0);
    }
}

TEST_F(WaterSpirit, TheBodyDrifts30StepsRestsOneAndRisesAtUpTo15) {
    Wake(1);
    Frames(23);
    ASSERT_EQ(All("undi_hontai_ob").size(), 1u);
    CInstance* body = All("undi_hontai_ob")[0];
    for (int32_t step = 1; step <= 30; ++step) Frames(1);
    EXPECT_EQ(Of(body, "jump_mode"), 0);
    Frames(1);
    EXPECT_EQ(Of(body, "jump_mode"), 1);
    const double y = Of(body, "y");
    Frames(14);
    EXPECT_NEAR(Of(body, "y"), y - (14 * 15) / 2.0 - 0, 8); // 1 + 2 + ... + 14 = 105
    EXPECT_NEAR(Of(body, "y"), y - 105, 1e-3);
    EXPECT_EQ(Of(body, "sprite_index"), 172);
    EXPECT_EQ(Of(body, "set_dir"), 180);
}

TEST_F(WaterSpirit, BodiesAndLeapingPetalsWhollyAboveTheViewAreRemovedNoneBefore) {
    Wake(1);
    std::map<int32_t, std::pair<double, double>> last; // bottom, speed of the last step seen
    int32_t removed = 0;
    for (int32_t step = 0; step < 200; ++step) {
        Frames(1);
        std::map<int32_t, std::pair<double, double>> now;
        for (const char* object : {"undi_hontai_ob", "undi_hanabira_jump_ob"})
            for (CInstance* i : All(object)) {
                EXPECT_GE(Of(i, "bbox_bottom"), 0) << object << " left above the view";
                now[i->id] = {Of(i, "bbox_bottom"), Of(i, "set_speed")};
            }
        for (const auto& [id, seen] : last)
            if (!now.count(id)) {
                ++removed;
                EXPECT_LT(seen.first - std::min(seen.second + 1, 15.0), 0) << "removed before it had risen out";
            }
        last = now;
    }
    EXPECT_EQ(removed, 8);
    EXPECT_TRUE(last.empty());
}

class WaterColumns : public SkillTest {
protected:
    // The cast run to the bullets' first running step (the step after the
    // pause is lifted); answers them in creation order.
    std::vector<CInstance*> Rain() {
        PlayerAt(320, 240);
        Cast(kWater);
        while (All("undi_bullet_ob").empty()) Frames(1);
        std::vector<CInstance*> bullets = All("undi_bullet_ob");
        Frames(1);
        return bullets;
    }
    CInstance* Column(double x, double y) { return Create(obj_undi_bullet_ob, x, y, -100); }
};

TEST_F(WaterColumns, TheCastMakesTenAtTheTopOfTheViewInPairs) {
    View(0, 100);
    const std::vector<CInstance*> b = Rain();
    ASSERT_EQ(b.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        const double side = i % 2 == 0 ? 1 : -1;
        const double k = static_cast<double>(i / 2);
        EXPECT_EQ(Of(b[i], "x"), 320 + side * (16 + 32 * k)) << i;
        EXPECT_EQ(Of(b[i], "depth"), -100);
        EXPECT_EQ(Of(b[i], "sound"), side < 0 ? 1 : 0);
        EXPECT_EQ(Of(b[i], "serial_number"), 100) << "the stage count";
        EXPECT_EQ(Of(b[i], "y"), i < 2 ? 100 + 15 : 100) << "the first pair falls at once";
    }
}

TEST_F(WaterColumns, LaterPairsShakeAndSoundOnceWhenTheirWaitEndsTheFirstPairNever) {
    const std::vector<CInstance*> b = Rain();
    game.calls.clear();
    std::vector<int32_t> shakes, sounds;
    EXPECT_EQ(Of(n.scroll, "vertical_shake"), 0) << "the first pair";
    for (int32_t step = 2; step <= 45; ++step) {
        Put(n.scroll, "vertical_shake", 0);
        Frames(1);
        if (Of(n.scroll, "vertical_shake") == 3) shakes.push_back(step);
        for (int32_t k = 0; k < Played(90); ++k) sounds.push_back(step);
        game.calls.clear();
    }
    EXPECT_EQ(shakes, (std::vector<int32_t>{10, 20, 30, 40}));
    EXPECT_EQ(sounds, (std::vector<int32_t>{10, 20, 30, 40}));
    EXPECT_EQ(Of(b[8], "y"), 15 * (45 - 40));
}

TEST_F(WaterColumns, AColumnStrikesOnContactAndEveryThirdStep) {
    CInstance* e = Foe(300, 200);
    CInstance* c = Column(300, 0);
    std::vector<int32_t> strikes;
    double hp = 100;
    for (int32_t step = 1; step <= 30; ++step) {
        Frames(1);
        if (Of(e, "enemy_hp") < hp) {
            EXPECT_DOUBLE_EQ(hp - Of(e, "enemy_hp"), 20.5) << "(1.1 x 5 + 1.5 x 10) x 1";
            strikes.push_back(step);
            hp = Of(e, "enemy_hp");
        }
    }
    // Its column (y - 128 to y) meets the box from y 184 at step 13 and
    // leaves it past y 216 + 128 = 344, at step 23.
    EXPECT_EQ(strikes, (std::vector<int32_t>{13, 16, 19, 22}));
    // The last strike's serial: the stage count 100 and three finished cycles.
    EXPECT_EQ(Of(e, "attack_hit01"), 103);
    EXPECT_EQ(Of(c, "serial_number"), 104);
}

TEST_F(WaterColumns, EachWaterEntryMakesOneSplashAndOneSound) {
    CInstance* upper = Water(268, 100);
    CInstance* lower = Water(268, 350);
    Column(300, 0);
    std::vector<int32_t> splashes;
    for (int32_t step = 1; step <= 30; ++step) {
        const size_t before = Count("mizusibuki_maker");
        Put(n.audio, "loop_audio_40", 0);
        Frames(1);
        if (Count("mizusibuki_maker") > before) {
            splashes.push_back(step);
            EXPECT_EQ(Of(n.audio, "loop_audio_40"), 1);
        } else {
            EXPECT_EQ(Of(n.audio, "loop_audio_40"), 0) << step;
        }
    }
    ASSERT_EQ(splashes.size(), 2u);
    // Surface point (300 - 268) / 4 = 8 is pushed on each body.
    for (CInstance* w : {upper, lower}) EXPECT_EQ(Num(game.Get(w, "suimen_power", 8)), 2);
}

TEST_F(WaterColumns, GoneAt128BelowTheViewAndFrozenInAPause) {
    game.LogInstances();
    CInstance* c = Column(300, 0);
    const int32_t id = c->id;
    Frames(3);
    Put(n.input, "outpause", 1);
    Frames(10);
    EXPECT_EQ(Of(c, "y"), 45);
    Put(n.input, "outpause", 0);
    int32_t steps = 3;
    while (game.Find(id) != nullptr && steps < 100) {
        Frames(1);
        ++steps;
    }
    EXPECT_EQ(steps, 33);
    for (const GameHarness::InstanceRecord& r : game.instanceLog)
        if (!r.created && r.id == id) {
            EXPECT_EQ(r.y, 495);
        }
}

} // namespace
