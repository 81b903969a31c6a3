// Boss 110's defeat chain as a timeline, step by step from its fall: the
// blast, its shots gone and the reward on step 1, the next boss chosen by
// the story number on step 50 with its line, the vacuum effect, sound 239,
// and the next boss made on step 329 where the caster stood; a story past
// both fights hands the stage back at once. Its return as the event
// character after boss 100's fall, and its picture.
#include <string>
#include <vector>

#include "Stage2ArenaFixture.h"

namespace {

using vsl::Real;

// Runs boss 110's fall frame by frame. Its helpers fell the boss in one known frame and read the
// open message and the first achievement slot, so the tests can count steps from the fall.
class HoodedCasterDefeat : public Stage2ArenaTest {
protected:
    void PrepareArena() override {
        // Inert shots do not act or end by themselves, so their absence after step 1 can be put
        // down to the defeat chain.
        for (const char* held : {"NSenemy_0_111", "NSenemy_0_112", "NSenemy_0_113", "NSenemy_0_114",
                                 "NSenemy_0_115", "NSenemy_0_116", "vesh_final_bullet", "majin_thunder_par"})
            game.Inert(held);
        game.LogCalls({"audio_play_sound", "draw_sprite_ext", "gpu_set_fog"});
    }
    void SetUp() override {
        // A fatal assertion in the base set-up returns only from that function, so without the
        // check after it this one would go on with a game that never came up.
        Stage2ArenaTest::SetUp();
        if (HasFatalFailure()) return;
        game.SetGlobal("steam_api", Real(1));
    }

    // The boss fallen in the fight: one live step, then its hit points gone.
    CInstance* Fallen() {
        CInstance* boss = HoodedFighting();
        Put(boss, "attack_interval", -1e6);
        game.Frame();
        // Set after the frame, so the next frame a test runs is step 1 of the chain. Before it,
        // the hugely negative attack_interval keeps the live step from choosing an attack.
        Put(boss, "enemy_hp", 0);
        return boss;
    }
    std::string Box() {
        std::vector<CInstance*> boxes = game.InstancesOf("textbox");
        // An empty result stands for no message as well as for a key that is not a string. With
        // several boxes open, the first one alone is read.
        if (boxes.empty()) return "";
        const ScriptValue key = game.Get(boxes[0], "stringserial_H");
        return key.kind == VALUE_STRING ? key.str->text : "";
    }
    bool Sent(const char* achievement) {
        // The kind is checked before the text is read, since a slot that holds no string has no
        // str to follow.
        const ScriptValue first = game.GetGlobal("steam_ach", 0);
        return first.kind == VALUE_STRING && std::string(first.str->text) == achievement;
    }
};

TEST_F(HoodedCasterDefeat, TheChainRunsItsTimelineToTheNextBossByTheStoryNumber) {
    struct Case {
        double story;
        const char* line; // the line of step 50, "" none
        const char* next;
        // What step 329 must leave behind. Stories 5 and 6 lead to NSenemy_0_120 with the controls
        // still ignored and no boss bar, while 7 and 8 lead to NSenemy_0_100 with both handed over
        // in that frame. Story 7 also moves on to 8, and a story already at 8 has no line.
        double nextY, storyAfter, inputAfter, barAfter;
    };
    const Case cases[] = {
        {5, "#t31", "NSenemy_0_120", kFloor - 32, 5, 1, 0},
        {6, "", "NSenemy_0_120", kFloor - 32, 6, 1, 0},
        {7, "#t38", "NSenemy_0_100", kFloor - 128, 8, 0, 1},
        {8, "", "NSenemy_0_100", kFloor - 128, 8, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        game.SetGlobal("notsave", Real(c.story));
        // Set anew in each case, as the fall adds 300 to it: 1000 becomes 1300 on step 1.
        game.SetGlobal("experience", Real(1000));
        CInstance* walls = Make(obj_boss_brock_ob, kLeft, kFloor - 48);
        Put(walls, "destroy", 0);
        // One of each kind is put on stage, otherwise the check that they are gone after step 1
        // would pass on an empty arena.
        for (int32_t object : {obj_NSenemy_0_111, obj_NSenemy_0_112, obj_NSenemy_0_113, obj_NSenemy_0_114,
                               obj_NSenemy_0_115, obj_NSenemy_0_116, obj_vesh_final_bullet})
            Make(object, kMiddle, kFloor - 100, 100);
        CInstance* boss = Fallen();
        // The boss is destroyed on step 329, so its id, x and depth are taken now. After that the
        // pointer must not be read, and Alive goes by the id.
        const int32_t id = boss->id;
        const double x = Of(boss, "x"), depth = Of(boss, "depth");
        // A mark in the log: LoggedSince counts from here, so what earlier cases or the set-up
        // made stays out. It is moved forward before steps 50 and 329.
        size_t from = game.instanceLog.size();
        game.calls.clear();
        // Step 1.
        game.Frame();
        EXPECT_EQ(Of(n.input, "ignore_A"), 1);
        EXPECT_EQ(LoggedSince(from, "bomb_maker", true), 1);
        EXPECT_EQ(LoggedSince(from, "boss_destroy_ring", true), 1);
        EXPECT_EQ(game.InstancesOf("boss_destroy_ring")[0]->depth, -100);
        EXPECT_EQ(Of(n.audio, "loop_audio_15"), 1);
        EXPECT_GE(Of(n.scroll, "vertical_shake"), 3);
        EXPECT_EQ(Num(game.GetGlobal("experience")), 1300);
        for (const char* shot : {"NSenemy_0_111", "NSenemy_0_112", "NSenemy_0_113", "NSenemy_0_114",
                                 "NSenemy_0_115", "NSenemy_0_116", "vesh_final_bullet"})
            EXPECT_TRUE(game.InstancesOf(shot).empty()) << shot;
        EXPECT_EQ(Of(n.gauge, "boss_mode"), 0);
        EXPECT_EQ(Of(boss, "invincible"), 2);
        EXPECT_EQ(Of(walls, "destroy"), 0) << "the walls stay for the next boss";
        // Steps 2 to 49: waiting.
        game.Frames(48);
        EXPECT_EQ(Box(), "");
        // A second counter, still 0 on step 49 and 1 on step 50. It runs 49 behind the chain's own
        // count, so it stands at 280 on step 329.
        EXPECT_EQ(Of(boss, "new_enemy_count"), 0);
        // Step 50: the line, the vacuum effect at the view's corner, the
        // defeat pose.
        from = game.instanceLog.size();
        game.Frame();
        EXPECT_EQ(Box(), c.line);
        std::vector<CInstance*> vacuum = game.InstancesOf("surface_vacuum_effect");
        // Fatal, because the next lines index the first element.
        ASSERT_EQ(vacuum.size(), 1u);
        EXPECT_EQ(vacuum[0]->x, Of(n.gauge, "xx"));
        EXPECT_EQ(vacuum[0]->y, Of(n.gauge, "yy"));
        EXPECT_EQ(vacuum[0]->depth, 550);
        EXPECT_EQ(Of(vacuum[0], "start_x"), kMiddle);
        EXPECT_EQ(Of(boss, "sprite_index"), 920);
        EXPECT_EQ(Of(boss, "new_enemy_count"), 1);
        EXPECT_EQ(Num(game.GetGlobal("notsave")), c.storyAfter);
        // Steps 51 to 248, then sound 239 on 249.
        game.Frames(198);
        EXPECT_EQ(Of(boss, "image_alpha"), 0) << "the defeat pose played out";
        game.calls.clear();
        // The log was cleared just before, so the one call found belongs to this very step: 1 + 48
        // + 1 + 198 frames came before it, which makes this step 249.
        game.Frame();
        EXPECT_EQ(CallsStarting("audio_play_sound", "audio_play_sound(239,"), 1);
        // Steps 250 to 328, then the next boss on 329 and the caster gone.
        game.Frames(79);
        EXPECT_TRUE(Alive(id));
        // 249 + 79 = 328: neither the new boss nor the caster's end may come a step early.
        EXPECT_TRUE(game.InstancesOf(c.next).empty());
        from = game.instanceLog.size();
        game.Frame();
        EXPECT_FALSE(Alive(id));
        ASSERT_EQ(LoggedSince(from, c.next, true), 1);
        // Taking the front is sound only after the assertion above it. The next check also demands
        // that the new boss is the first thing logged in that step.
        const GameHarness::InstanceRecord next = LogSince(from).front();
        EXPECT_EQ(next.object, c.next);
        EXPECT_EQ(next.x, x);
        EXPECT_EQ(next.y, c.nextY);
        EXPECT_EQ(next.depth, depth);
        EXPECT_EQ(Of(n.input, "ignore_A"), c.inputAfter);
        EXPECT_EQ(Of(n.gauge, "boss_mode"), c.barAfter);
        // The sum covers both possible bosses, so a chain that made the right one and the other
        // one too would fail here.
        EXPECT_EQ(LoggedSince(from, "NSenemy_0_120", true) + LoggedSince(from, "NSenemy_0_100", true), 1);
        // The cases share one running game. A message, vacuum effect or boss left over would be
        // found by the next case, where Box reads the first textbox and the vacuum effect must be
        // single.
        for (const char* object : {"NSenemy_0_120", "NSenemy_0_100", "surface_vacuum_effect", "boss_brock_ob",
                                   "bomb_maker", "boss_destroy_ring", "textbox"})
            for (CInstance* i : game.InstancesOf(object))
                B("instance_destroy", {Real(i->id), Real(0)});
        // Stories 5 and 6 end with this at 1. Cleared, it must be set again by the next fall for
        // the check on step 1 to pass.
        Put(n.input, "ignore_A", 0);
    }
}

TEST_F(HoodedCasterDefeat, TheNextBossFacesHerFromTheSideTheCasterStoodOn) {
    struct Case {
        double playerX, facing;
    };
    // An image_xscale of 1 looks left. With her 50 to the right the new boss gets -1, with her 50
    // to the left 1, and standing exactly in line counts as left.
    const Case cases[] = {{kHoodedX + 50, -1}, {kHoodedX - 50, 1}, {kHoodedX, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerX);
        CInstance* boss = Fallen();
        game.Set(n.player, "x", Real(c.playerX));
        // These three fields jump the chain to the end of step 328, so one frame makes the boss.
        // 279 belongs to 328 because the second counter starts 49 steps later, and
        // new_enemy1_create carries the choice that step 50 would have made, as this test sets no
        // story number.
        Put(boss, "des_count", 328);
        Put(boss, "new_enemy1_create", 1);
        Put(boss, "new_enemy_count", 279);
        game.Frame();
        std::vector<CInstance*> next = game.InstancesOf("NSenemy_0_120");
        ASSERT_EQ(next.size(), 1u);
        EXPECT_EQ(Of(next[0], "image_xscale"), c.facing);
        B("instance_destroy", {Real(next[0]->id), Real(0)});
    }
}

TEST_F(HoodedCasterDefeat, AStoryPastBothFightsOpensTheArenaAndHandsTheStageBackWithNoNextBoss) {
    game.SetGlobal("notsave", Real(9));
    CInstance* walls = Make(obj_boss_brock_ob, kLeft, kFloor - 48);
    Put(walls, "destroy", 0);
    CInstance* boss = Fallen();
    const int32_t id = boss->id;
    // One step short of 50, where the chain chooses how to go on: the caster is still there and
    // the controls are still ignored.
    game.Frames(49);
    EXPECT_TRUE(Alive(id));
    EXPECT_EQ(Of(n.input, "ignore_A"), 1);
    game.Frame();
    EXPECT_FALSE(Alive(id));
    EXPECT_EQ(Of(walls, "destroy"), 1);
    EXPECT_EQ(Of(n.input, "ignore_A"), 0);
    EXPECT_EQ(Of(n.scroll, "wall_mode"), 0);
    EXPECT_EQ(Of(n.scroll, "scroll_mode"), 0);
    const ScriptValue music = game.GetGlobal("music_play");
    EXPECT_EQ(std::string(music.kind == VALUE_STRING ? music.str->text : ""), "bgm02");
    // 50 + 300 = 350 steps after the fall, well past step 329, so a next boss that was merely late
    // would show up too.
    game.Frames(300);
    EXPECT_TRUE(game.InstancesOf("NSenemy_0_120").empty());
    EXPECT_TRUE(game.InstancesOf("NSenemy_0_100").empty());
    EXPECT_TRUE(game.InstancesOf("surface_vacuum_effect").empty());
}

TEST_F(HoodedCasterDefeat, AFallInTheTimeStopGoesOnAndTheSpeedAchievementNeedsAtMost600Steps) {
    for (double steps : {600.0, 601.0}) {
        SCOPED_TRACE(steps);
        // A fresh array with one empty slot for each pass. Otherwise the achievement sent at 600
        // steps would still stand in slot 0 and the pass with 601 would seem to have earned it.
        game.SetGlobal("steam_ach", B("array_create", {Real(1), vsl::Text("")}));
        CInstance* boss = Fallen();
        // Written after Fallen, whose live frame counts a step of its own. The limit is inclusive:
        // 600 earns the achievement and 601 does not.
        Put(boss, "speed_clear", steps);
        Put(n.player, "pause", 1);
        game.Frames(3);
        EXPECT_EQ(Of(boss, "des_count"), 3);
        EXPECT_EQ(Sent("korimo_16"), steps == 600);
        Put(n.player, "pause", 0);
        B("instance_destroy", {Real(boss->id), Real(0)});
    }
}

TEST_F(HoodedCasterDefeat, TheEventCharacterWaitsOutBossHundredsDefeatSpeaksFadesAndLetsGo) {
    // While this object exists the character's own count stays at 0, here through 100 frames. Its
    // removal further down is what starts the wait of 160 steps before the message.
    CInstance* defeat = Make(obj_NSdestroy_0_100, kMiddle, kFloor - 64, 110);
    CInstance* boss = Make(obj_NSenemy_0_110, kMiddle - 128, kFloor - 32, 550);
    Put(boss, "ivent_mode", 1);
    const int32_t id = boss->id;
    game.Frames(100);
    EXPECT_EQ(Of(boss, "ivent_count"), 0);
    EXPECT_EQ(Of(boss, "ivent_alpha"), 1);
    EXPECT_EQ(Of(boss, "sprite_index"), 709);
    EXPECT_EQ(Of(boss, "depth"), 550);
    EXPECT_EQ(Of(n.input, "ignore_A"), 1);
    EXPECT_EQ(Of(boss, "invincible"), 2);
    B("instance_destroy", {Real(defeat->id), Real(0)});
    game.Frames(159);
    EXPECT_EQ(Box(), "");
    game.Frame();
    ASSERT_EQ(Box(), "#s39");
    CInstance* box = game.InstancesOf("textbox")[0];
    // The message read on: its key set aside while it stays open.
    game.Set(box, "stringserial_H", vsl::Text("open"));
    EXPECT_EQ(Of(n.player, "player_dir"), -1) << "she turns to it";
    game.Frames(20);
    EXPECT_EQ(Of(boss, "ivent_alpha"), 1) << "while the message is open";
    // With its key back and readnumber at -1 the message counts as read, and the very next step
    // sets ivent_end, from which the fade runs.
    game.Set(box, "stringserial_H", vsl::Text("#s39"));
    Put(box, "readnumber", -1);
    game.Frame();
    EXPECT_EQ(Of(boss, "ivent_end"), 1);
    game.calls.clear();
    game.Frames(50);
    // The fade takes 0.01 a step, so 50 steps lead from 1 to 0.5.
    EXPECT_NEAR(Of(boss, "ivent_alpha"), 0.5, 1e-9);
    const std::vector<std::string> draws = Calls("draw_sprite_ext");
    ASSERT_FALSE(draws.empty());
    // The alpha is the last argument of the logged call, so the closing bracket in the search pins
    // the match to it.
    EXPECT_NE(draws.back().find(",0.5)"), std::string::npos) << draws.back();
    game.Frames(49);
    EXPECT_TRUE(Alive(id));
    EXPECT_EQ(Of(n.input, "ignore_A"), 1);
    // After 99 steps about 0.01 is left. Two more frames leave room for rounding, whether the end
    // comes on step 100 or on 101.
    game.Frames(2);
    EXPECT_FALSE(Alive(id));
    EXPECT_EQ(Of(n.input, "ignore_A"), 0);
    EXPECT_EQ(Of(n.scroll, "scroll_mode"), 0);
    EXPECT_EQ(Of(n.scroll, "wall_mode"), 0);
}

TEST_F(HoodedCasterDefeat, ItsPictureFlashesOnlyAliveAndShowsTheNextBossFromHandOverStep180) {
    // Drawn in paused frames, so that the Step keeps its hands off.
    CInstance* boss = HoodedFighting();
    Put(boss, "attack_interval", -1e6);
    game.Frame();
    Hold(n.input, 1, 1, 0);
    game.Frame();
    Hold(n.input, 1, 0, 0);
    // Alive: the flash over itself at x + the shake; an alpha above 1 as it
    // stands, times the event fade.
    Put(boss, "damage_flash", 1);
    Put(boss, "image_alpha", 3);
    Put(boss, "ivent_alpha", 0.5);
    Put(boss, "dmage_shockwave", 2);
    game.calls.clear();
    game.Frame();
    ASSERT_EQ(Calls("draw_sprite_ext").size(), 2u);
    // The x is 1840 plus the shake of 2, and the alpha is 3 × 0.5 = 1.5, passed on without being
    // cut to 1.
    EXPECT_EQ(Calls("draw_sprite_ext")[0], "draw_sprite_ext(515,0,1842,3168,-1,1,0,1.67772e+07,1.5)");
    EXPECT_EQ(Calls("draw_sprite_ext")[1], Calls("draw_sprite_ext")[0]);
    EXPECT_EQ(Calls("gpu_set_fog"),
              (std::vector<std::string>{"gpu_set_fog(1,1.67772e+07,0,1)", "gpu_set_fog(0,1.67772e+07,0,0)"}));
    Put(boss, "ivent_alpha", 1);
    // Fallen: no flash, the shake cleared, nothing more before step 180.
    struct Case {
        double count;
        const char* shaping; // the shaping image's call, "" none
        const char* finished;
    };
    // Between counts 180 and 270 the finished picture goes from alpha 0 to 0.5 while the shaping
    // image stays at 0.75 and plays on. 179 is the last count without either.
    const Case cases[] = {
        {179, "", ""},
        {180, "draw_sprite_ext(664,0,1840,3168,-1,1,0,1.67772e+07,0.75)",
         "draw_sprite_ext(665,0,1840,3168,-1,1,0,1.67772e+07,0)"},
        {270, "draw_sprite_ext(664,23,1840,3168,-1,1,0,1.67772e+07,0.75)",
         "draw_sprite_ext(665,0,1840,3168,-1,1,0,1.67772e+07,0.5)"},
    };
    Put(boss, "enemy_hp", 0);
    Put(boss, "new_enemy1_create", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Put(boss, "new_enemy_count", c.count);
        // Set to 1 before each frame to show when the picture clears it: it survives count 179 and
        // is 0 from 180 on. The flash and the shake are set again as well, so that a fallen boss
        // has something to ignore and to clear.
        Put(boss, "camera_vs", 1);
        Put(boss, "damage_flash", 1);
        Put(boss, "dmage_shockwave", 2);
        game.calls.clear();
        game.Frame();
        const std::vector<std::string> draws = Calls("draw_sprite_ext");
        EXPECT_TRUE(Calls("gpu_set_fog").empty());
        EXPECT_EQ(Of(boss, "dmage_shockwave"), 0);
        // Looks at the first character, since comparing the pointer with a literal would not tell
        // whether the text is empty.
        if (*c.shaping == '\0') {
            EXPECT_EQ(draws.size(), 1u);
            EXPECT_EQ(Of(boss, "camera_vs"), 1);
            continue;
        }
        ASSERT_EQ(draws.size(), 3u);
        // The first draw is the caster itself. Both later ones are at 1840, not 1842, so the shake
        // set above no longer moves them.
        EXPECT_EQ(draws[1], c.shaping);
        EXPECT_EQ(draws[2], c.finished);
        EXPECT_EQ(Of(boss, "camera_vs"), 0);
    }
}

} // namespace
