// The stage-2 enemies 080 to 083 end to end in the generated stage-2 room,
// made by its controller: the three serpents of cell "A" with the heroine
// standing on their ground facing the middle one, through a gaze that turns
// her to stone and the spat shot that follows, then the two six-armed
// enemies of cell "d" laying out their arms and hit boxes; and the three
// walking dragons of cell "s" and the rooted creature of cell "b" with the
// heroine moved between fixed places (breaths, jumps, hand shots and fans),
// then hit until they die. Every creation and destruction is kept as a
// baseline (stage2_enemy_trace.txt and stage2_dragon_trace.txt beside this
// file; KK_RECORD_BASELINE=1 writes them anew; re-recorded only with a
// sentence in the commit saying why).
#include <sstream>
#include <string>

#include "../stages/StagesFixture.h"
#include "game/system/game_values.h"
#include "support/BaselineFile.h"

namespace {

using namespace stagetest;
using vsl::Real;
using vsl::Text;

// A baseline kept beside the enemies' tests.
std::string EnemiesBaseline(const char* name) {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/enemies/" + name;
}

class Stage2Enemies : public StageTest {
protected:
    void Prepare() override {
        // The heroine, her picture, the camera and the display stand still;
        // the scenery is not drawn.
        for (const char* held : {"scroll", "player", "player_vision", "player_under", "gauge", "story_dice_ob",
                                 "enemy_status_ob", "stage02_frex_background", "stage02_wood_ob"})
            game.Inert(held);
        game.StandInAudio();
        game.LogInstances();
    }
    void SetUp() override {
        StageTest::SetUp();
        EnterStill(kStage2Room, 231);
        game.Set(One("scroll"), "collision_temp", game.GetGlobal("collision_array"));
        game.Set(One("scroll"), "vertical_shake", Real(0));
        for (const char* flag : {"stop", "knock_back", "invincible", "destroy", "skill_invincible",
                                 "enemy_des_count"})
            game.Set(One("player"), flag, Real(0));
        game.SetGlobal("hp", Real(100));
        game.SetGlobal("slow_speed", Real(1));
    }
    // The camera on map square (column, row) with the cell's letter.
    void Into(const char* letter, double column, double row) {
        const double left = (column - 3) * 640, top = (row - 13) * 360;
        CInstance* camera = One("scroll");
        game.Set(camera, "map_string", Text(letter));
        game.Set(camera, "map_point_x", Real(column));
        game.Set(camera, "map_point_y", Real(row));
        game.Set(One("gauge"), "xx", Real(left));
        game.Set(One("gauge"), "yy", Real(top));
        B("camera_set_view_pos", {B("view_get_camera", {Real(0)}), Real(left), Real(top)});
    }
    // The heroine standing at (x, y), facing `facing`.
    void Her(double x, double y, double facing) {
        for (CInstance* who : {One("player"), One("player_vision")}) {
            vsl::Set(who, game::scripts::bv_x, Real(x));
            vsl::Set(who, game::scripts::bv_y, Real(y));
        }
        for (const char* v : {"_x", "x"})
            game.Set(One("player"), v, Real(x));
        for (const char* v : {"_y", "y"})
            game.Set(One("player"), v, Real(y));
        game.Set(One("player"), "player_dir", Real(facing));
        game.Set(One("player"), "_xscale", Real(facing));
    }
    // The serpent nearest the view's middle.
    CInstance* MiddleSerpent() {
        CInstance* best = nullptr;
        for (CInstance* s : game.InstancesOf("NSenemy_0_083"))
            if (best == nullptr || std::fabs(Of(s, "x") - 4160) < std::fabs(Of(best, "x") - 4160)) best = s;
        return best;
    }
    // Cell "A" entered, its serpents landed, the heroine 192 pixels left of
    // the middle one on its ground, facing it.
    CInstance* GazeReady() {
        Into("A", 9, 23);
        Her(4160, 3600, 1);
        game.Frames(40);
        CInstance* s = MiddleSerpent();
        EXPECT_NE(s, nullptr);
        if (s == nullptr) return nullptr;
        Her(Of(s, "x") - 192, Of(s, "y") + 40, 1);
        return s;
    }
};

// The log from frame `start` on, its instances numbered from the first.
std::string NumberedTrace(const GameHarness& game, int32_t start) {
    std::ostringstream trace;
    std::map<int32_t, int32_t> number;
    for (const GameHarness::InstanceRecord& r : game.instanceLog) {
        const int32_t id = number.emplace(r.id, static_cast<int32_t>(number.size()) + 1).first->second;
        trace << (r.frame - start) << (r.created ? " create " : " destroy ") << r.object << " " << id << " "
              << r.x << " " << r.y << " " << r.depth << "\n";
    }
    return trace.str();
}

TEST_F(Stage2Enemies, TheSerpentsOfCellAAndTheSixArmedOfCellD) {
    const int32_t start = game.FrameCount();
    game.instanceLog.clear();
    CInstance* s = GazeReady();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(game.InstancesOf("NSenemy_0_083").size(), 3u);
    EXPECT_EQ(Of(s, "gravity_C"), 0) << "standing on the ground";
    // The first attack is the gaze; her stone brings the spat shot.
    int32_t held = -1;
    for (int32_t step = 0; step < 400; ++step) {
        game.Frame();
        if (held < 0 && !game.InstancesOf("NSenemy_0_009").empty()) held = step;
    }
    EXPECT_GE(held, 0) << "a gaze turned her to stone";
    EXPECT_EQ(game.InstancesOf("NSenemy_0_083").size(), 3u);
    // Cell "d": the serpents go, their surfaces first; the six-armed come.
    std::vector<double> surfaces;
    for (CInstance* serpent : game.InstancesOf("NSenemy_0_083"))
        surfaces.push_back(Of(serpent, "medusa_surf"));
    Into("d", 18, 23);
    // The camera between the two, close enough to draw both.
    B("camera_set_view_pos", {B("view_get_camera", {Real(0)}), Real(10160), Real(3600)});
    Her(10400, 3900, 1);
    game.Frames(10);
    for (double surface : surfaces)
        EXPECT_FALSE(vsl::Truthy(B("surface_exists", {Real(surface)})));
    const std::vector<CInstance*> armed = game.InstancesOf("NSenemy_0_080");
    ASSERT_EQ(armed.size(), 2u);
    for (CInstance* body : armed)
        for (int32_t i = 0; i < 6; ++i) {
            EXPECT_EQ(Of(body, "arm_on", i), 1) << "a ceiling and a floor within reach of every column";
            EXPECT_EQ(Of(body, "anker_on", i), 1);
        }
    EXPECT_EQ(game.InstancesOf("NSenemy_0_081").size(), 12u);
    EXPECT_TRUE(game.RuntimeErrors().empty());
    ExpectBaselineFile(EnemiesBaseline("stage2_enemy_trace.txt"), NumberedTrace(game, start),
                       "frame from entering cell A, created or destroyed, object, instance (numbered), x, y, depth");
}

// A weapon's hit, as the heroine's weapons make one: only while
// `invincible` is at most 1.
void Struck(GameHarness& game, CInstance* enemy, double damage) {
    if (Num(game.Get(enemy, "invincible")) > 1) return;
    game.Set(enemy, "enemy_hp", Real(Num(game.Get(enemy, "enemy_hp")) - damage));
    game.Set(enemy, "damage_flash", Real(1));
    game.Set(enemy, "dmage_shockwave", Real(4));
}

TEST_F(Stage2Enemies, TheDragonsOfCellSAndTheRootedCreatureOfCellB) {
    const int32_t start = game.FrameCount();
    game.instanceLog.clear();
    // Cell "s": the dragons stand at 4480, 5120 and 5760 at y 2752; she
    // stands 150 to the left of the middle one, level for its breath.
    Into("s", 11, 20);
    // The camera on the middle one and the one to its left.
    B("camera_set_view_pos", {B("view_get_camera", {Real(0)}), Real(4800), Real(2520)});
    Her(4970, 2800, 1);
    game.Frames(360);
    EXPECT_EQ(game.InstancesOf("NSenemy_0_084").size(), 3u);
    // High above them: their next turn is a jump.
    Her(5000, 2500, 1);
    bool jumped = false;
    for (int32_t step = 0; step < 360; ++step) {
        game.Frame();
        for (CInstance* dragon : game.InstancesOf("NSenemy_0_084"))
            jumped = jumped || Of(dragon, "jump_count") > 15;
    }
    EXPECT_TRUE(jumped) << "a dragon took off";
    // Struck until they die.
    for (int32_t step = 0; step < 40 && !game.InstancesOf("NSenemy_0_084").empty(); ++step) {
        for (CInstance* dragon : game.InstancesOf("NSenemy_0_084"))
            Struck(game, dragon, 40);
        game.Frame();
    }
    EXPECT_TRUE(game.InstancesOf("NSenemy_0_084").empty());
    // Cell "b": the creature at 11840, 4032; she stands level to its left.
    Into("b", 21, 24);
    Her(11640, 4100, 1);
    game.Frames(560);
    const std::vector<CInstance*> creature = game.InstancesOf("NSenemy_0_086");
    ASSERT_EQ(creature.size(), 1u);
    EXPECT_EQ(game.InstancesOf("NSenemy_0_087").size(), 2u);
    for (int32_t step = 0; step < 100 && !game.InstancesOf("NSenemy_0_086").empty(); ++step) {
        for (CInstance* c : game.InstancesOf("NSenemy_0_086"))
            Struck(game, c, 40);
        game.Frame();
    }
    EXPECT_TRUE(game.InstancesOf("NSenemy_0_086").empty());
    EXPECT_TRUE(game.InstancesOf("NSenemy_0_087").empty());
    EXPECT_TRUE(game.RuntimeErrors().empty());
    const std::string trace = NumberedTrace(game, start);
    for (const char* made : {"create NSenemy_0_085", "create NSenemy_0_088", "create NSenemy_0_089",
                             "destroy NSenemy_0_084", "destroy NSenemy_0_086"})
        EXPECT_NE(trace.find(made), std::string::npos) << made;
    ExpectBaselineFile(EnemiesBaseline("stage2_dragon_trace.txt"), trace,
                       "frame from entering cell s, created or destroyed, object, instance (numbered), x, y, depth");
}

} // namespace
