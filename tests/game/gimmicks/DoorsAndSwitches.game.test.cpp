// Rock doors and floor switches in the gimmicks' test room
// (GimmickFixture.h), as in the first stage room (room 5), its door record
// already stored unless a test clears it.
#include <string>
#include <vector>

#include "GimmickFixture.h"

namespace {

using vsl::Real;
using vsl::Text;

// Doors and plates are joined only by serial_number: number k reads and stores its flag in slot
// 200 + k, so a plate numbered 4 unlocks each door numbered 4 through slot 204. The tests place
// both by hand, run frames and read the instances' variables back.
class GimmickDoors : public GimmickTest {
protected:
    void PrepareGimmicks() override {
        game.Inert("total_effect_ob");
        game.Inert("stage00_task");
    }
    void SetUp() override {
        GimmickTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so without this check
        // the lines below would work on a room that was never set up.
        if (HasFatalFailure()) return;
        RoomNumber(5);
        // One door's record as four values: cell x 4, cell y 5, place 0, number 2. While it is
        // filled, doors do not register themselves.
        Slot(136, Text("4,5,0,2"));
        // Flags of the numbers 0 to 9, so every door starts locked and every plate raised.
        for (int32_t k = 200; k < 210; ++k)
            Slot(k, Text("0"));
        for (const char* name : {"true_audio_81", "loop_audio_15"})
            Put(n.audio, name, 0);
    }
    CInstance* Door(double x, double y, double number) {
        CInstance* d = Spawn(obj_rock_door_ob, x, y);
        Put(d, "serial_number", number);
        return d;
    }
    CInstance* Plate(double x, double y, double number) {
        CInstance* s = Spawn(obj_rock_switch_ob, x, y);
        Put(s, "serial_number", number);
        return s;
    }
    // The heroine d px to the right of the point the door measures from.
    void NearDoor(CInstance* door, double d) { HeroineAt(Of(door, "x") + d, Of(door, "start_y") + 48 + 32); }
};

TEST_F(GimmickDoors, AnUnlockedDoorOpensBelow112PxAndShutsFrom112) {
    struct Case {
        ScriptValue flag;
        double distance;
        std::vector<double> counts;
    };
    const std::vector<Case> cases = {
        {Text("1"), 111.9, {4, 8, 12}},
        {Text("0"), 111.9, {0, 0, 0}},
        {Real(1), 111.9, {4, 8, 12}}, // a flag holding the number 1 counts
        {Text("1"), 112, {0, 0, 0}},
    };
    // An open door gains 4 px a frame, so three frames give 4, 8, 12 and y 96, 92, 88. The limit
    // is strict: 111.9 opens, 112 does not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Slot(203, c.flag);
        CInstance* door = Door(320, 100, 3);
        NearDoor(door, c.distance);
        std::vector<double> counts;
        for (int32_t i = 0; i < 3; ++i) {
            game.Frame();
            counts.push_back(Of(door, "door_count"));
            EXPECT_DOUBLE_EQ(Of(door, "y"), 100 - counts.back());
        }
        EXPECT_EQ(counts, c.counts);
        // Without this the door would stay in the room beside the next case's, sharing its place
        // and number.
        B("instance_destroy", {Real(door->id)});
    }
}

TEST_F(GimmickDoors, AnOpenDoorShutsFromWhereItStandsWithAThudAtEachEnd) {
    Slot(201, Text("1"));
    CInstance* door = Door(320, 100, 1);
    NearDoor(door, 50);
    // 80 px at 4 a frame take 20 frames: 76 after these 19, still silent, and the thud comes with
    // the 20th.
    game.Frames(19);
    EXPECT_TRUE(Sounds().empty());
    game.Frame();
    EXPECT_DOUBLE_EQ(Of(door, "door_count"), 80);
    EXPECT_EQ(Sounds(), (std::vector<double>{74}));
    EXPECT_DOUBLE_EQ(Of(n.audio, "true_audio_81"), 1);
    EXPECT_DOUBLE_EQ(Of(n.scroll, "vertical_shake"), 2);
    NearDoor(door, 112);
    // Closing runs at the same 4 px a frame and may turn round midway: 80 - 20 = 60, one frame
    // back up to 64, then 16 frames to shut.
    game.Frames(5);
    EXPECT_DOUBLE_EQ(Of(door, "door_count"), 60);
    NearDoor(door, 0);
    game.Frame();
    EXPECT_DOUBLE_EQ(Of(door, "door_count"), 64);
    NearDoor(door, 200);
    game.Frames(16);
    EXPECT_DOUBLE_EQ(Of(door, "y"), 100);
    EXPECT_EQ(Sounds(), (std::vector<double>{74}));
}

TEST_F(GimmickDoors, ADoorJustOutOfViewMovesSilentlyAndOneFarOutHolds) {
    Slot(201, Text("1"));
    CInstance* near = Door(660, 100, 1); // beyond the view's right edge, within 64 px
    CInstance* far = Door(1000, 100, 1);
    // 40 px from the near door, so within its 112.
    HeroineAt(700, 180);
    game.Frames(20);
    EXPECT_DOUBLE_EQ(Of(near, "door_count"), 80);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_DOUBLE_EQ(Of(n.audio, "true_audio_81"), 0);
    // At distance 0 the flag and the distance would both open the far door; only its place out of
    // view holds it at 0.
    HeroineAt(1000, 180);
    game.Frame();
    EXPECT_DOUBLE_EQ(Of(far, "door_count"), 0);
}

TEST_F(GimmickDoors, EveryDoorPutsItsCellPlaceAndNumberOnTheMapWhileTheRecordIsEmpty) {
    CInstance* controller = Spawn(obj_stage00_task, 0, 0);
    Put(controller, "stage_start_x", 3);
    Put(controller, "stage_start_y", 4);
    game.Set(n.scroll, "shutter_temp", game::ArrayLiteral({}));
    Slot(136, Text("#"));
    Door(700, 400, 2);  // off screen: it registers all the same
    Door(1300, 100, 5); // x 20 into its cell: the middle place starts at 192
    game.Frame();
    std::vector<double> list;
    for (int32_t i = 0; i < game::ArrayLength(game.Get(n.scroll, "shutter_temp")); ++i)
        list.push_back(Num(game.Get(n.scroll, "shutter_temp", i)));
    // Start cell 3,4 plus the door's own cell: 700,400 lies one cell right and one down, giving
    // 4,5; 1300,100 lies two right, giving 5,4. Both stand left of 192 in their cell, so their
    // place is 0.
    EXPECT_EQ(list, (std::vector<double>{4, 5, 0, 2, 5, 4, 0, 5}));
    game.Frame();
    // A further frame must not append again: two doors of four values stay 8.
    EXPECT_EQ(game::ArrayLength(game.Get(n.scroll, "shutter_temp")), 8);
}

TEST_F(GimmickDoors, ThePlateIsPressedBySomeoneStandingOnItOnly) {
    struct Case {
        double dx, above, ground;
        bool presses;
    };
    // The limits are 21 px to either side, inclusive, and less than 32 px above; ground_D must be
    // 0.
    for (const Case& c :
         {Case{0, 8, 0, true}, Case{0, 32, 0, false}, Case{21, 8, 0, true}, Case{-21, 8, 0, true},
          Case{21.5, 8, 0, false}, Case{0, 8, 1, false}, Case{0, 31, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.above << " " << c.ground);
        CInstance* plate = Plate(320, 200, 1);
        HeroineAt(320 + c.dx, 200 - c.above);
        Put(n.player, "ground_D", c.ground);
        game.Frame();
        EXPECT_DOUBLE_EQ(Of(plate, "switch_count"), c.presses ? 0.5 : 0);
        // The heroine is carried down with the plate: from 192 to 192.5 in the first frame.
        EXPECT_DOUBLE_EQ(Heroine("y"), 200 - c.above + (c.presses ? 0.5 : 0));
        B("instance_destroy", {Real(plate->id)});
    }
}

TEST_F(GimmickDoors, SunkEightPixelsThePlateStoresItsFlagAndUnlocksItsDoors) {
    CInstance* plate = Plate(320, 200, 4);
    CInstance* door = Door(500, 100, 4);
    CInstance* other = Door(100, 100, 3);
    HeroineAt(320, 192);
    game.LogInstances();
    // Half a pixel a frame makes 16 frames for 8 px; after 15 the plate is at 7.5 and nothing is
    // stored yet.
    game.Frames(15);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_FALSE(vsl::Equal(SlotValue(204), Text("1")));
    game.Frame();
    EXPECT_DOUBLE_EQ(Of(plate, "switch_on"), 1);
    EXPECT_DOUBLE_EQ(Of(plate, "y"), 208);
    EXPECT_TRUE(vsl::Equal(SlotValue(204), Text("1")));
    EXPECT_EQ(Sounds(), (std::vector<double>{88}));
    ASSERT_EQ(game.InstancesOf("total_effect_ob").size(), 1u);
    CInstance* effect = game.InstancesOf("total_effect_ob")[0];
    EXPECT_DOUBLE_EQ(Of(effect, "sprite_index"), 405);
    // Red sits in the low byte, then green, then blue: 155, 85, 251.
    EXPECT_DOUBLE_EQ(Of(effect, "image_blend"), 155 + 85 * 256 + 251 * 65536);
    (void)door;
    (void)other;
    // Pressed for good: stepping off leaves it down; its door opens, the
    // other number's does not.
    HeroineAt(500, 100 + 48 + 32);
    game.Frame();
    EXPECT_DOUBLE_EQ(Of(plate, "y"), 208);
    EXPECT_DOUBLE_EQ(Of(door, "door_count"), 4);
    HeroineAt(100, 100 + 48 + 32);
    game.Frame();
    EXPECT_DOUBLE_EQ(Of(other, "door_count"), 0);
}

TEST_F(GimmickDoors, SteppingOffEarlyTheRaisedPlateRisesBackWithoutAFlag) {
    CInstance* plate = Plate(320, 200, 0);
    HeroineAt(320, 192);
    // 10 frames sink it 5 px, short of the 8 that store the flag, and it rises at the same speed:
    // 10 more bring it back to 200.
    game.Frames(10);
    EXPECT_DOUBLE_EQ(Of(plate, "y"), 205);
    HeroineAt(600, 192);
    game.Frames(10);
    EXPECT_DOUBLE_EQ(Of(plate, "y"), 200);
    EXPECT_FALSE(vsl::Equal(SlotValue(200), Text("1")));
    EXPECT_DOUBLE_EQ(Of(plate, "color"), 85 + 156 * 256 + 251 * 65536);
    // A stored flag shows the plate pressed from its first step in view.
    Slot(206, Text("1"));
    // Spawned after its flag is set, it stands at 208 after one frame instead of sinking for 16.
    CInstance* pressed = Plate(200, 200, 6);
    game.Frame();
    EXPECT_DOUBLE_EQ(Of(pressed, "y"), 208);
    EXPECT_DOUBLE_EQ(Of(pressed, "color"), 16777215);
}

} // namespace
