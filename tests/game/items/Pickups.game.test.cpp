// The pick-ups placed in the stage rooms: drawn bobbing with sparkles near
// the view, untouched far outside it, and gone once their number is owned.
// What the heroine's collector writes is set by name here.
#include <cmath>

#include "engine/Room/Room_Class.h"
#include "ItemFixture.h"

namespace {

class Pickups : public ItemTest {
public:
    // The draws of the sprite since the last look.
    std::vector<std::string> Draws() { return game.TakeCalls("draw_sprite_ext"); }
};

// bbox_left - 128 > 640 is out: the 32-pixel box starts 16 left of x.
constexpr double kFarRight = 785, kNearRight = 784;

TEST_F(Pickups, FarOutsideTheViewNothingHappensEvenWhenOwned) {
    GlobalTexts("skill", {"3"});
    CInstance* p = Pickup(obj_NSitem_0_02, kFarRight, 100, 3);
    game.Frames(10);
    EXPECT_TRUE(Alive(p));
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(Of(p, "verticalp"), 0);
    EXPECT_EQ(Of(p, "particle_count"), 0);

    // In range it is drawn once and gone at the end of that frame, before
    // any sparkle.
    game.LogInstances({});
    game.Set(p, "x", vsl::Real(kNearRight));
    game.Frame();
    EXPECT_EQ(Draws().size(), 1u);
    EXPECT_FALSE(Alive(p));
    EXPECT_EQ(Created("item_particle_object"), 0);
}

TEST_F(Pickups, TheFirstSparkleComesOnTheFifthDrawnFrameThenEveryFifth) {
    game.LogInstances({});
    CInstance* p = Pickup(obj_NSitem_0_20, 200, 100, 21);
    std::vector<int32_t> sparkleFrames;
    for (int32_t frame = 1; frame <= 15; ++frame) {
        const int32_t before = Created("item_particle_object");
        game.Frame();
        if (Created("item_particle_object") > before) sparkleFrames.push_back(frame);
    }
    EXPECT_EQ(sparkleFrames, (std::vector<int32_t>{5, 10, 15}));
    for (CInstance* sparkle : game.InstancesOf("item_particle_object"))
        EXPECT_EQ(sparkle->depth, 110);
    EXPECT_TRUE(Alive(p));
}

TEST_F(Pickups, TheFirstDrawnOffsetIsFourTimesTheSineOfAFifteenth) {
    CInstance* p = Pickup(obj_NSitem_0_40, 200, 100, 41);
    game.Frame();
    const std::vector<GameHarness::BuiltinCall> draws = [&] {
        std::vector<GameHarness::BuiltinCall> out;
        for (const auto& c : game.calls)
            if (c.name == "draw_sprite_ext") out.push_back(c);
        return out;
    }();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NEAR(Num(draws[0].args[3]), 100 + 4 * std::sin(1.0 / 15), 1e-9);
    EXPECT_EQ(Of(p, "y"), 100) << "the bob does not move the pick-up";
}

// The ownership test rewrites an empty entry "#" to "0" on its way, owned
// or not: all of skill for a skill item, its own entry of save_temp for the
// others.
TEST_F(Pickups, AnEmptyEntryIsRewrittenToZeroOnTheWay) {
    GlobalTexts("skill", {"#", "5", "#"});
    CInstance* skill = Pickup(obj_NSitem_0_04, 200, 100, 5);
    game.SetGlobal("save_temp", vsl::Text("#"), 21);
    CInstance* hp = Pickup(obj_NSitem_0_20, 300, 100, 21);
    game.Frame();
    EXPECT_FALSE(Alive(skill)) << "skill 5 is owned";
    EXPECT_EQ(GlobalText("skill", 0), "0");
    EXPECT_EQ(GlobalText("skill", 2), "0") << "the walk goes on past the match";
    EXPECT_TRUE(Alive(hp));
    EXPECT_EQ(GlobalText("save_temp", 21), "0");
}

// Item 90 is never recorded: placed in the room and taken, it is there
// again when the room starts anew.
TEST_F(Pickups, ItemNinetyIsBackWhenItsRoomRestarts) {
    const int32_t room = static_cast<int32_t>(Of(n.gauge, "room"));
    RoomInstanceEntry placed;
    placed.x = 200;
    placed.y = 100;
    placed.object = obj_NSitem_0_90;
    placed.id = 190001;
    game.RoomResource(room)->instance_table->push_back(placed);
    for (int32_t start = 0; start < 2; ++start) {
        B("room_restart", {});
        game.Frame();
        const std::vector<CInstance*> lying = game.InstancesOf("NSitem_0_90");
        ASSERT_EQ(lying.size(), 1u) << start;
        EXPECT_EQ(Of(lying[0], "item_number"), 90);
        game.Frame();
        ASSERT_EQ(game.InstancesOf("NSitem_0_90").size(), 1u) << "not owned";
        B("instance_destroy", {vsl::Real(lying[0]->id), vsl::Real(0)});
        game.Frame();
        EXPECT_TRUE(game.InstancesOf("NSitem_0_90").empty());
    }
}

TEST_F(Pickups, TakingOneOfTwoWithOneNumberRemovesTheOther) {
    CInstance* a = Pickup(obj_NSitem_0_20, 200, 100, 22);
    CInstance* b = Pickup(obj_NSitem_0_20, 400, 100, 22);
    game.Frame();
    // The collector: the number recorded, the instance destroyed without
    // its Destroy event.
    game.SetGlobal("save_temp", vsl::Text("22"), 22);
    B("instance_destroy", {vsl::Real(a->id), vsl::Real(0)});
    EXPECT_TRUE(Alive(b));
    game.Frame();
    EXPECT_FALSE(Alive(b));
}

TEST_F(Pickups, BobbingAndSparklesGoOnWhilePaused) {
    game.LogInstances({});
    CInstance* p = Pickup(obj_NSitem_0_60, 200, 100, 61);
    Paused(9);
    EXPECT_EQ(Of(p, "verticalp"), 10);
    EXPECT_EQ(Created("item_particle_object"), 2);
}

// Every member's default number and shown frame, in the order Create sets
// them.
TEST_F(Pickups, EachMemberHasItsNumberAndFrame) {
    struct Member {
        int32_t object;
        double number, frame; // frame -1: the sprite animates
    };
    const Member members[] = {{obj_NSitem_0_00, 1, 0},  {obj_NSitem_0_01, 2, 1},  {obj_NSitem_0_02, 3, 2},
                              {obj_NSitem_0_03, 4, 3},  {obj_NSitem_0_04, 5, 4},  {obj_NSitem_0_05, 6, -1},
                              {obj_NSitem_0_06, 7, -1}, {obj_NSitem_0_20, 20, -1}, {obj_NSitem_0_40, 40, -1},
                              {obj_NSitem_0_60, 60, 0}, {obj_NSitem_0_70, 70, 1}, {obj_NSitem_0_80, 80, 0},
                              {obj_NSitem_0_81, 81, 1}, {obj_NSitem_0_82, 82, -1}, {obj_NSitem_0_83, 83, -1},
                              {obj_NSitem_0_84, 84, -1}, {obj_NSitem_0_90, 90, -1}};
    for (const Member& m : members) {
        CInstance* p = Make(m.object, 100, 100);
        EXPECT_EQ(Of(p, "item_number"), m.number) << m.object;
        EXPECT_EQ(Of(p, "verticalp"), 0);
        if (m.frame >= 0) {
            EXPECT_EQ(Of(p, "image_speed"), 0) << m.object;
            EXPECT_EQ(Of(p, "image_index"), m.frame) << m.object;
        } else {
            EXPECT_NE(Of(p, "image_speed"), 0) << m.object;
        }
    }
}

} // namespace
