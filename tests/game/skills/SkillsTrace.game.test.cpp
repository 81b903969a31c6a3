// The four casts end to end on the generated game, each through the
// heroine's own cast row, over a floor with a pool and three inert enemies:
// the wisps, the water spirit with its columns, the stones and the wind
// spirit with its storm column, one after the other, each given the frames
// its objects need to be done. The creation and destruction log (the water
// spirit's body and leaping petals are seen removed once above the view)
// and, every 10 frames, the enemies' hit points are kept as a baseline
// (KK_RECORD_BASELINE=1 writes it anew; re-record only with a sentence in
// the commit saying why).
#include <cstdio>

#include "SkillFixture.h"
#include "support/BaselineFile.h"

namespace {

class SkillsTrace : public SkillTest {};

TEST_F(SkillsTrace, TheFourCastsOverAPoolKeepTheirBaseline) {
    Ground(10); // the floor's top at y 320
    Water(416, 288, 2);
    std::vector<CInstance*> enemies = {Foe(160, 260, 1000), Foe(470, 200, 1000), Foe(560, 290, 1000)};
    PlayerAt(320, 300);
    History(320, 300);
    // Lists left by earlier tests of the same process are not this run's.
    const int32_t listsBefore = LiveLists();
    game.LogInstances();
    std::string trace;
    int32_t frame = 0;
    const auto run = [&](int32_t frames) {
        for (int32_t i = 0; i < frames; ++i, ++frame) {
            Frames(1);
            if (frame % 10 != 9) continue;
            char line[96];
            std::snprintf(line, sizeof line, "%d hp %.4f %.4f %.4f\n", frame, Of(enemies[0], "enemy_hp"),
                          Of(enemies[1], "enemy_hp"), Of(enemies[2], "enemy_hp"));
            trace += line;
        }
    };
    Cast(kWisp);
    run(200);
    Cast(kWater);
    run(260);
    Cast(kStone);
    run(260);
    Cast(kWind);
    run(340);
    for (const char* object : {"wisp_bullet", "undi_wake_ob", "undi_hontai_ob", "undi_hanabira_ob",
                               "undi_hanabira_jump_ob", "undi_bullet_ob", "bullet_jin", "jin_bullet_ob"})
        EXPECT_EQ(Count(object), 0u) << object;
    EXPECT_EQ(LiveLists(), listsBefore) << "every hit list destroyed in its step";
    ExpectBaselineFile(std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/skills/skills_trace.txt",
                       NumberedInstanceLog() + trace,
                       "frame, event, object, id, x, y, depth / frame, the enemies' hit points");
}

} // namespace
