// The chainsaw: grinding hits every 6 steps with the pull towards the
// enemy, the drop 30 steps after the first hit, leaving the view, and the
// time-stop foothold.
#include <algorithm>

#include "WeaponFixture.h"

namespace {

using vsl::Real;

// The tests drive one chainsaw at a time through whole game frames and read its fields back. They
// give it no facing when it must stay put and a facing of 1 when its flight matters.
class Chainsaw : public WeaponTest {
protected:
    void PrepareWeapons() override { game.Inert("knife_collision"); }
    // A chainsaw as its creator makes it: created, then given its facing.
    CInstance* Saw(double x, double y, double dir, double imageDir = 0) {
        CInstance* c = Create(obj_player_bullet_chainsaw, x, y, 0);
        if (c == nullptr) return nullptr;
        Put(n.audio, "audio_03_overlap", 0);
        Put(c, "dir", dir);
        Put(c, "image_dir", imageDir);
        return c;
    }
};

TEST_F(Chainsaw, GrindsAnEnemyInContactEverySixStepsThenDrops) {
    Put(n.gauge, "xx", 0);
    Put(n.gauge, "yy", 0);
    CInstance* e = Enemy(320, 200);
    // Without facing it does not fly, so only the pull moves it.
    CInstance* c = Saw(300, 200, 0);
    // Hits fall on step 1 and then 6 apart, so 31 steps hold six of them. At 5 * 1.2 = 6 damage a
    // hit, the enemy goes from 100 to 94 on step 1 and ends at 64.
    const std::vector<int32_t> hitSteps = {1, 7, 13, 19, 25, 31};
    double hp = 100;
    for (int32_t step = 1; step <= 31; ++step) {
        // Read before the frame, so that the check at step 1 measures the movement of that single
        // step.
        const double x = Of(c, "x");
        game.Frame();
        const bool hit = std::find(hitSteps.begin(), hitSteps.end(), step) != hitSteps.end();
        if (hit) hp -= 5 * 1.2;
        // Compared on the steps between hits too, so an extra hit fails the test just as a missed
        // one does.
        EXPECT_NEAR(Of(e, "enemy_hp"), hp, 1e-9) << "step " << step;
        if (step == 1) {
            EXPECT_NEAR(Of(c, "x"), x + 10, 1e-9) << "pulled 10 pixels towards the enemy";
            EXPECT_NEAR(Of(c, "gravity_C"), -1, 1e-9);
            EXPECT_DOUBLE_EQ(Of(n.audio, "loop_audio_03"), 1);
            EXPECT_DOUBLE_EQ(Of(n.audio, "loop_audio_1001"), 1);
            EXPECT_EQ(Count("counter_object"), 1u);
            EXPECT_NEAR(Of(game.InstancesOf("counter_object")[0], "counter_val"), 6, 1e-9);
        }
        // The first hit is on step 1, so the drop 30 steps later falls on step 31, the same step
        // as the sixth hit.
        EXPECT_DOUBLE_EQ(Of(c, "fall"), step >= 31 ? 1 : 0) << "step " << step;
    }
}

TEST_F(Chainsaw, LeavesOnlyMoreThan48PixelsOutsideTheViewBelowOrBeside) {
    Put(n.gauge, "xx", 0);
    Put(n.gauge, "yy", 0);
    struct Case {
        double x, y;
        bool stays;
    };
    // With the view's corner at 0, 0 the limits are -48 on the left, 640 + 48 = 688 on the right
    // and 360 + 48 = 408 below. A value exactly on a limit stays and half a pixel more leaves. The
    // last case is far above the view and stays.
    for (const Case& k : {Case{-48, 200, true}, Case{-48.5, 200, false}, Case{688, 200, true},
                          Case{688.5, 200, false}, Case{300, 408, true}, Case{300, 408.5, false},
                          Case{300, -500, true}}) {
        CInstance* c = Saw(k.x, k.y, 0);
        // The id is kept because the frame may destroy the instance, so its survival is looked up
        // by id and not through the pointer.
        const int32_t id = c->id;
        game.Frame();
        EXPECT_EQ(game.Find(id) != nullptr, k.stays) << k.x << ", " << k.y;
        if (game.Find(id) != nullptr) B("instance_destroy", {Real(id)});
    }
}

TEST_F(Chainsaw, TimeStopFootholdOnTheTwelfthStepAtExtraActionThree) {
    struct Case {
        double exaction, imageDir, below;
    };
    for (const Case& k : {Case{3, 0, 6}, Case{3, 180, 3}, Case{2, 0, 0}}) {
        game.SetGlobal("exaction", Real(k.exaction));
        Put(n.player, "pause", 1);
        CInstance* c = Saw(300, 200, 1, k.imageDir);
        for (int32_t step = 1; step <= 12; ++step) {
            // Taken before the frame because the foothold's offset is measured from where the
            // chainsaw stood before it flew in this step.
            const double y = Of(c, "y");
            game.Frame();
            const size_t footholds = Count("knife_collision");
            EXPECT_EQ(footholds, k.exaction >= 3 && step == 12 ? 1u : 0u) << "step " << step;
            if (footholds == 1) {
                CInstance* f = game.InstancesOf("knife_collision")[0];
                EXPECT_NEAR(Of(f, "y") - y, k.below, 1e-9) << "placed before this step's flight";
                EXPECT_NEAR(Of(f, "ypos"), k.below, 1e-9);
                EXPECT_DOUBLE_EQ(Of(f, "fit_ob_id"), c->id);
                EXPECT_DOUBLE_EQ(Of(c, "col_on"), 1);
                // Removed at once so that the next case starts counting footholds from zero.
                B("instance_destroy", {Real(f->id)});
            }
        }
        Put(n.player, "pause", 0);
        B("instance_destroy", {Real(c->id)});
        game.Frame();
    }
}

} // namespace
