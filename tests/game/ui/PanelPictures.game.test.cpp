// The panels drawn through the software device with the placeholder art:
// "save complete" shown end to end by a save at a save point of the stage
// room, and coarse golden frames of what a banner text, the masked "level3"
// half-way through its slot and the enemy status plate add to the picture.
#include <string>
#include <vector>

#include "PanelFixture.h"

namespace {

class PanelPictures : public PanelTest {
protected:
    bool Runs(const std::string& name) const override {
        return PanelTest::Runs(name) || name == "save_object";
    }
    void Prepare() override {
        game.DrawPixels();
        game.LogCalls({"draw_sprite_ext"});
    }
    // The view at the room's corner: away from it, what a Draw event draws
    // after resetting a surface target does not reach the picture yet.
    double ViewLeft() const override { return 0; }
    double ViewTop() const override { return 0; }
    void SetUp() override {
        PanelTest::SetUp();
        if (HasFatalFailure()) return;
        for (int32_t k = 0; k < 2000; ++k)
            game.SetGlobal("save_temp", N(0), k);
        before = game.CaptureFrame();
        ASSERT_EQ(before.width % 640, 0);
        ASSERT_EQ(before.height * 640, before.width * 360);
    }
    GameHarness::Capture before;
};

TEST_F(PanelPictures, ASaveAtTheSavePointShowsSaveCompleteUntilItEnds) {
    game.Set(heroine, "player_dir", N(1)); // what the save keeps of her
    CInstance* point = Make(obj_save_object, G("xx") + 500, G("yy") + 300, 0);
    game.Set(point, "auto_save", N(1));
    game.Frames(10);
    ASSERT_EQ(Count("ui_sprite_font_ob2"), 1u) << "the save shows its text";
    CInstance* text = One("ui_sprite_font_ob2");
    // Made in the saving step, it has already taken its glyph codes.
    EXPECT_EQ(Str(game.Get(text, "display_text")), "28103114391224222521142914");
    game.calls.clear();
    game.Frame(); // its second step
    std::vector<double> letters;
    for (const std::vector<double>& a : Args("draw_sprite_ext", 295))
        if (a[1] >= 40) letters.push_back(a[1] - 40);
    // s a v e _ c o m p l e t e, the space being code 39.
    EXPECT_EQ(letters, (std::vector<double>{28, 10, 31, 14, 39, 12, 24, 22, 25, 21, 14, 29, 14}));
    game.Frames(24); // in place, held
    const GameHarness::Capture shown = game.CaptureFrame();
    // The rule across the view with its gap, the pieces and the letters.
    EXPECT_EQ(PanelCells(before, shown, 0, 160, 640, 40),
              "..........................##.###.################.##............................\n"
              "..........................##.###.################.##............................\n"
              "############################.###.################.##.###########################\n"
              "..........................##.###.################.##............................\n"
              ".............................###.################.##............................\n");
    // wake_count 15 and out_count 30: 16 steps in, 30 held, 50 leaving, the
    // 20th fading step ends it.
    EXPECT_EQ(26 + FramesUntilGone("ui_sprite_font_ob2", 200), 115);
}

TEST_F(PanelPictures, GoldenFramesOfABannerTheMaskedLevelTextAndThePlate) {
    Panel(obj_ui_sprite_font_ob2, G("xx") + 320, G("yy") + 180, -500, {{"display_text", T("level up")}});
    Panel(obj_ui_sprite_font_ob4, G("xx") + 320, G("yy") + 92, -500,
          {{"display_text", T("level3")}, {"color", N(0x35ffa0)}});
    CInstance* enemy = Make(obj_NSenemy_0_005, G("xx") + 100, G("yy") + 100, 0);
    game.Set(enemy, "enemy_hp", N(10));
    game.Set(enemy, "enemy_hp_temp", N(40));
    game.Set(enemy, "enemy_hp_red", N(20));
    game.Set(enemy, "attri_array", ::game::ArrayLiteral({N(5), N(5), N(0), N(5), N(10), N(5), N(5)}));
    vsl::CallScript(vsl_Script_enemy_status, heroine, heroine, N(enemy->id));
    game.Frames(30);
    const GameHarness::Capture now = game.CaptureFrame();
    // The masked text's slot at y 92 (half-way open, its edges smeared), the
    // banner's rule, crest and letters at y 180, the plate at the bottom
    // right with its bars, icons and name.
    const char* const expected =
        "................................................................................\n"
        "................................................................................\n"
        "................................................................................\n"
        "................................................................................\n"
        "................................................................................\n"
        "................................................................................\n"
        "................................................................................\n"
        "................................................................................\n"
        "................................................................................\n"
        "................................###############.................................\n"
        "................................###############.................................\n"
        "................................###############.................................\n"
        "................................###############.................................\n"
        "................................###############.................................\n"
        "................................................................................\n"
        "................................................................................\n"
        "................................................................................\n"
        "................................................................................\n"
        "................................................................................\n"
        "................................................................................\n"
        "..................................############..................................\n"
        "..................................############..................................\n"
        "###############################...############....##############################\n"
        "..................................############..................................\n"
        "..................................############..................................\n"
        "................................................................................\n"
        "................................................................................\n"
        "................................................................................\n"
        "................................................................................\n"
        "................................................................................\n"
        "................................................................................\n"
        "................................................................................\n"
        "................................................................................\n"
        "................................................................................\n"
        "................................................................................\n"
        "................................................................................\n"
        "................................................................................\n"
        "................................................................................\n"
        "................................................................................\n"
        "................................................................................\n"
        "........................................................########################\n"
        "........................................................########################\n"
        "........................................................########################\n"
        "................................................................................\n"
        "................................................................................\n";
    EXPECT_EQ(PanelCells(before, now, 0, 0, 640, 360), expected);
}

} // namespace
