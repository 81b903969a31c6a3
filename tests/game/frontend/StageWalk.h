// The stage rooms as a player walks them, in the game as its own start-up
// runs it: the front end's road (FrontRoad.h) into the first stage room and
// its opening, her box kept inside the view, and a way of stops walked with
// her own keys (the direction towards each stop, the jump where the stop
// asks for one, messages and pick-up banners confirmed on the way).
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "FrontEndFixture.h"
#include "RoomFiveWay.h"

namespace fronttest {

constexpr int32_t kWalkLeftKey = 37, kWalkRightKey = 39, kWalkCancelKey = 'X', kWalkJumpKey = 'X';

class StageWalkTest : public FrontEndTest {
protected:
    void Prepare() override { WriteConfig(RoadConfig()); }

    // Runs before each frame of Travel and Frame; a test that keeps her
    // from harm does it here. Optional: unset, nothing runs.
    virtual void BeforeFrame() {}
    // A frame with any open message confirmed (a press of 7 frames in 14).
    bool Frame(int32_t i) {
        const int32_t now = G().FrameCount();
        if (!G().InstancesOf("textbox").empty() && i % 14 < 7) G().HoldKey(kRoadConfirmKey, now, now);
        BeforeFrame();
        return G().Frame();
    }
    // The room change an exit makes (its veil, then the room) into the
    // stage room at its own start, and the frames until she is free there
    // (messages confirmed).
    void Travel(int32_t room) {
        GameHarness& game = G();
        game.SetGlobal("mapchange_pos", vsl::Real(0));
        CInstance* task = One("stage_task");
        SetOf(task, "goto_room", room);
        SetOf(task, "blackfade", 1);
        ASSERT_TRUE(RunUntilRoom(room, 120));
        int32_t free = 0;
        for (int32_t i = 0; i < 1200 && free < 60; ++i) {
            const bool busy = !game.InstancesOf("textbox").empty() || !game.InstancesOf("story_dice_ob").empty() ||
                              Of(One("input_task"), "ignore_A") != 0;
            free = busy ? 0 : free + 1;
            ASSERT_TRUE(Frame(i));
        }
        ASSERT_EQ(free, 60) << "room " << room << " never let her go";
    }
    // Her box (16 x 48 above her feet) inside view 0.
    void ExpectInView(const std::string& when) {
        CInstance* heroine = One("player");
        const double x = Of(heroine, "x"), y = Of(heroine, "y");
        const ScriptValue camera = G().Get(One("scroll"), "view_camera", 0);
        const double vx = gametest::Real(CallBuiltin("camera_get_view_x", camera));
        const double vy = gametest::Real(CallBuiltin("camera_get_view_y", camera));
        EXPECT_TRUE(vx <= x - 8 && x + 8 <= vx + 640 && vy <= y - 48 && y <= vy + 360)
            << when << ": her box at (" << x << ", " << y << ") outside the view at (" << vx << ", " << vy << ")";
    }
    static ScriptValue CallBuiltin(const char* name, const ScriptValue& arg) {
        const int32_t index = Builtin_FindByName(name);
        EXPECT_GE(index, 0) << name;
        ScriptValue a = arg, result;
        ScriptValue* args[] = {&a};
        if (index >= 0) Builtin_CallByIndex(nullptr, nullptr, result, 1, index, args);
        return result;
    }
    // The road's keys up to the stage room, its frames run with the views
    // following her from the room's first frame on.
    void ToTheStage() {
        Load();
        GameHarness& game = G();
        for (const RoadKey& k : kRoadKeys)
            game.HoldKey(k.key, k.from, k.to);
        ASSERT_TRUE(RunUntilRoom(kFirstStageRoom, kRoadFrames));
        game.FollowViews(true);
        for (int32_t frame = 0; frame < kRoadStageSettle; ++frame) {
            ASSERT_TRUE(game.Frame());
            ExpectInView("settling frame " + std::to_string(frame));
            if (HasFailure()) return;
        }
        // The opening's messages and help pages, each closed with the
        // confirm key, until the game has been free for a second.
        int32_t free = 0;
        for (int32_t frame = 0; frame < 1500 && free < 60; ++frame) {
            const bool busy = !game.InstancesOf("textbox").empty() || !game.InstancesOf("manual_ob").empty() ||
                              Of(One("input_task"), "ignore_A") != 0;
            free = busy ? 0 : free + 1;
            // The help pages turn with the right key and close with cancel.
            const bool pages = !game.InstancesOf("manual_ob").empty();
            const int32_t key = !pages ? kRoadConfirmKey : frame % 120 < 90 ? kWalkRightKey : kWalkCancelKey;
            if (busy && frame % 30 == 0) game.HoldKey(key, game.FrameCount(), game.FrameCount());
            ASSERT_TRUE(game.Frame());
            ExpectInView("opening frame " + std::to_string(frame));
            if (HasFailure()) return;
        }
        ASSERT_EQ(free, 60) << "the opening never let her go: textboxes " << game.InstancesOf("textbox").size()
                            << " manuals " << game.InstancesOf("manual_ob").size() << " ignore_A "
                            << Of(One("input_task"), "ignore_A") << " frame " << game.FrameCount();
    }
    // Walks to each stop in turn with her own keys: the direction towards
    // it, the jump where the stop asks for one (and a hop over a bump that
    // stops her walk); every open message or pick-up banner is confirmed.
    // False, with a failure naming the stop, when she cannot get there.
    bool Walk(const std::vector<WayStop>& way) {
        GameHarness& game = G();
        CInstance* heroine = One("player");
        const int32_t room = Room_Current();
        for (size_t i = 0; i < way.size(); ++i) {
            const WayStop& stop = way[i];
            int32_t jumpFrom = -1, since = 0;
            double best = 1e9;
            // A jump aims a little past its stop, so that she comes down on the step.
            const double towards = stop.x >= Of(heroine, "x") ? 1 : -1;
            const double aim = stop.x + (stop.jump ? 10 * towards : 0);
            // A jump's key held 18 frames: high enough for a 64-pixel step, short of the ceilings above the mounds.
            const int32_t hold = 18;
            bool reached = false;
            for (int32_t f = 0; f < 1800 && !reached; ++f) {
                const int32_t now = game.FrameCount();
                // Kept from harm: this walks the way, the fights on it are not its business.
                game.SetGlobal("hp", vsl::Real(100));
                SetOf(heroine, "skill_invincible", 1);
                SetOf(heroine, "invincible", 1);
                if (!game.InstancesOf("textbox").empty() || Of(One("gauge"), "item_get") != 0) {
                    if (f % 14 < 7) game.HoldKey(kRoadConfirmKey, now, now);
                    if (!game.Frame()) return false;
                    continue;
                }
                const double x = Of(heroine, "x"), y = Of(heroine, "y");
                const bool standing = Of(heroine, "ground_D") == 0;
                const double dx = aim - x;
                if (std::fabs(dx) > (standing ? 4 : 1)) game.HoldKey(dx > 0 ? kWalkRightKey : kWalkLeftKey, now, now);
                if (stop.jump && standing && jumpFrom < 0) jumpFrom = now;
                // No nearer for 40 frames: a bump or an enemy in the way, hopped.
                if (std::fabs(dx) < best - 2) {
                    best = std::fabs(dx);
                    since = 0;
                } else if (++since > 40 && standing && jumpFrom < 0) {
                    jumpFrom = now;
                    since = 0;
                }
                if (jumpFrom >= 0 && now - jumpFrom < hold) game.HoldKey(kWalkJumpKey, now, now);
                if (jumpFrom >= 0 && now - jumpFrom > 30 && standing) jumpFrom = stop.jump && std::fabs(y - stop.y) > 30 ? now : -1;
                if (!game.Frame()) return false;
                // Through an exit: the room's instances are gone.
                if (Room_Current() != room) return true;
                reached = (standing || !stop.jump) && std::fabs(Of(heroine, "x") - stop.x) < (stop.jump ? 24 : 12) &&
                          (!stop.jump || std::fabs(Of(heroine, "y") - stop.y) < 30) &&
                          (jumpFrom < 0 || now - jumpFrom > hold);
            }
            EXPECT_TRUE(reached) << "stop " << i << " (" << stop.x << ", " << stop.y << "): she is at ("
                                 << Of(heroine, "x") << ", " << Of(heroine, "y") << "), ground_D " << Of(heroine, "ground_D");
            if (!reached) return false;
        }
        return true;
    }
};

} // namespace fronttest
