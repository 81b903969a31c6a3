// The shadow fliers of the second stage's cell "J" end to end on the
// generated game: the stage controller makes the cell's 19 fliers about
// the heroine, their circles and one darkness; a light shot the test makes
// lifts the dark about it, blows kill three fliers. The creation and
// destruction of the fliers, their circles, the darkness and what the
// dead leave is kept as a baseline (shadow_fliers_cell_j.txt), and a coarse
// golden frame of the darkened view (shadow_fliers_frame.txt);
// KK_RECORD_BASELINE=1 writes both anew. The heroine, her picture, the
// camera and the status display stand still where the test puts them.
#include <set>
#include <sstream>
#include <string>

#include "../stages/StagesFixture.h"
#include "EnemyPicture.h"
#include "support/BaselineFile.h"

namespace {

using namespace stagetest;
using vsl::Real;
using vsl::Text;

const char* const kCellJStill[] = {
    "NSenemy_0_036",     "NSenemy_0_080", "NSenemy_0_081",   "NSenemy_0_082",
    "NSenemy_0_083",     "NSenemy_0_084", "NSenemy_0_085",   "NSenemy_0_086",
    "NSenemy_0_087",     "NSenemy_0_088", "NSenemy_0_089",   "NSenemy_0_091",
    "NSenemy_0_092",     "NSenemy_0_093", "NSenemy_0_094",   "NSenemy_0_005",
    "collision_viewout", "NSenemy_a_001", "NSenemy_a_00",    "NSenemy_a_003",
    "arc_test_ob",       "NSenemy_b_00",  "rock_door_ob",    "rock_switch_ob",
    "NSitem_0_91",       "NSitem_0_20",   "NSitem_0_40",     "NSitem_0_70",
    "total_effect_ob",   "wisp_bullet",   "mp_get_ob",       "bow_item_ob",
    "bomb_maker",        "story_dice_ob", "enemy_status_ob", "stage02_frex_background"};

class ShadowFlierTrace : public StageTest {
protected:
    void Prepare() override {
        for (const char* held : {"scroll", "player", "player_vision", "player_under", "gauge"})
            game.Inert(held);
        for (const char* kind : kCellJStill)
            game.Inert(kind);
        game.StandInOver("date_current_datetime",
                         [](int, const ScriptValue*) { return Real(46375.645833333336); });
        game.DrawPixels();
        game.LogInstances();
    }
    void SetUp() override {
        StageTest::SetUp();
        if (HasFatalFailure()) return;
        EnterStill(kStage2Room, 231);
        game.Set(One("scroll"), "collision_temp", game.GetGlobal("collision_array"));
        game.Set(One("scroll"), "vertical_shake", Real(0));
        game.Set(Heroine(), "player_poison", Real(0));
        game.Set(Heroine(), "enemy_des_count", Real(0));
        game.Set(One("player_vision"), "player_surface", Real(-1));
    }
    // Cell "J" (map column 9, row 18) as its own area, the heroine in it.
    void IntoJ() {
        const double left = (9 - 3) * 640, top = (18 - 13) * 360;
        for (CInstance* who : {One("player"), One("player_vision")}) {
            vsl::Set(who, game::scripts::bv_x, Real(left + 320));
            vsl::Set(who, game::scripts::bv_y, Real(top + 300));
        }
        game.Set(Heroine(), "_x", Real(left + 320));
        game.Set(Heroine(), "_y", Real(top + 300));
        CInstance* camera = One("scroll");
        game.Set(camera, "map_string", Text("J"));
        game.Set(camera, "map_point_x", Real(9));
        game.Set(camera, "map_point_y", Real(18));
        game.Set(One("gauge"), "xx", Real(left));
        game.Set(One("gauge"), "yy", Real(top));
        B("camera_set_view_pos", {B("view_get_camera", {Real(0)}), Real(left), Real(top)});
    }
};

TEST_F(ShadowFlierTrace, CellJsFliersDarkenTheViewALightShotLiftsItAndBlowsKillThree) {
    game.instanceLog.clear();
    const int32_t start = game.FrameCount();
    IntoJ();
    game.Frames(40);
    const std::vector<CInstance*> fliers = game.InstancesOf("NSenemy_0_090");
    ASSERT_EQ(fliers.size(), 19u);
    // A circle each for those that have run (the ones far beyond the view wait).
    const size_t circles = game.InstancesOf("shade_enemy_black_circle").size();
    EXPECT_GE(circles, 1u);
    EXPECT_LE(circles, 19u);
    ASSERT_EQ(game.InstancesOf("shade_enemy_black_solid").size(), 1u);
    CInstance* dark = game.InstancesOf("shade_enemy_black_solid")[0];
    const double before = Of(dark, "set_black_level");
    const ScriptValue light = B("instance_create_depth", {Real(X(fliers[0])), Real(Y(fliers[0])), Real(0),
                                                          Real(static_cast<double>(obj_wisp_bullet))});
    game.Frames(20);
    EXPECT_EQ(Of(fliers[0], "shadow_alpha"), 0) << "the light shot lifts its circle";
    for (int32_t k = 1; k <= 3; ++k) {
        game.Set(fliers[k], "enemy_hp", Real(0));
        game.Set(fliers[k], "damage_flash", Real(1));
    }
    game.Frames(40);
    EXPECT_EQ(game.InstancesOf("NSenemy_0_090").size(), 16u);
    EXPECT_LE(Of(dark, "set_black_level"), before);
    const std::string picture = EnemyCellPicture(
        game.CaptureFrame(), [](const uint8_t* p) { return p[0] < 16 && p[1] < 16 && p[2] < 16; }, '#');
    (void)light;
    const std::set<std::string> kept = {"NSenemy_0_090",
                                        "shade_enemy_black_circle",
                                        "shade_enemy_black_solid",
                                        "mp_get_ob",
                                        "bow_item_ob",
                                        "bomb_maker",
                                        "wisp_bullet"};
    std::ostringstream trace;
    for (const GameHarness::InstanceRecord& r : game.instanceLog)
        if (kept.count(r.object) != 0)
            trace << (r.frame - start) << (r.created ? " create " : " destroy ") << r.object << " " << r.x
                  << " " << r.y << " " << r.depth << "\n";
    EXPECT_TRUE(game.RuntimeErrors().empty());
    const std::string folder = std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/enemies/";
    ExpectBaselineFile(folder + "shadow_fliers_frame.txt", picture,
                       "the frame in cells of 16 x 12: '#' a near-black pixel, '+' drawn, '.' clear");
    ExpectBaselineFile(folder + "shadow_fliers_cell_j.txt", trace.str(),
                       "frame from the cell's first step, created or destroyed, object, x, y, depth");
}

} // namespace
