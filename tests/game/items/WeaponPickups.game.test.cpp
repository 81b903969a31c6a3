// The sword and bow pick-ups: found, owned and dropped ones removed, and a
// collection written into the owned list, the equipped index, the found
// flags, the camera's rebuild flag, the weapon-get panel, the sound and the
// heroine's outline. The save slots keep these globals: a fault here loses
// a player's weapons.
#include "ItemFixture.h"

namespace {

// Each case sets the owned list, the found flags or the stage counter first, places weapons with
// Pickup, runs a frame and compares what was removed with what was written to the globals. Removal
// and collection both destroy the pick-up, so Alive alone cannot tell them apart; the lists, the
// panel and the logs do. Swords use the globals ending in B and bows those ending in C, with the
// same entry form and flag text.
class WeaponPickups : public ItemTest {
public:
    // Copies a global array into plain strings so that a whole owned list can be compared at once,
    // order and length included.
    std::vector<std::string> Texts(const char* name) {
        std::vector<std::string> out;
        const ScriptValue array = game.GetGlobal(name);
        for (int32_t i = 0; i < game::ArrayLength(array); ++i)
            out.push_back(GlobalText(name, i));
        return out;
    }
};

TEST_F(WeaponPickups, AFoundWeaponIsRemovedAtTheStageCountersFifthStepFarFromTheViewToo) {
    // The flag text has one character for each weapon number, counted from 0: the 1 is in place 4,
    // so number 4 is found, and number 5 lies past the end and counts as not found.
    game.SetGlobal("sword_list_txt", vsl::Text("00001"));
    CInstance* near = Pickup(obj_sword_item_ob, 200, 100, 4);
    CInstance* far = Pickup(obj_sword_item_ob, 3000, 100, 4);
    CInstance* other = Pickup(obj_sword_item_ob, 3000, 100, 5);
    // The counter is set by hand before each frame, so the same three swords are seen once at 4,
    // where nothing goes, and once at 5.
    Put(stage, "count", 4);
    game.Frame();
    EXPECT_TRUE(Alive(near) && Alive(far));
    Put(stage, "count", 5);
    game.calls.clear();
    game.Frame();
    EXPECT_FALSE(Alive(near));
    EXPECT_FALSE(Alive(far));
    EXPECT_TRUE(Alive(other)) << "its flag is not set";
    // One message for each removed sword, near and far, and none for number 5.
    EXPECT_EQ(game.TakeCalls("show_debug_message(\"item_getting_delete\")").size(), 2u);
}

TEST_F(WeaponPickups, AnOwnedWeaponIsRemovedOnItsFirstStepInRange) {
    OwnSwords(1); // a new game: "=sword00" only
    CInstance* zero = Pickup(obj_sword_item_ob, 200, 100, 0);
    CInstance* far = Pickup(obj_sword_item_ob, 3000, 100, 0);
    game.Frame();
    EXPECT_FALSE(Alive(zero));
    EXPECT_TRUE(Alive(far)) << "out of range it waits";
}

TEST_F(WeaponPickups, ADroppedWeaponFarOutIsDestroyedAPlacedOneStays) {
    CInstance* dropped = Pickup(obj_bow_item_ob, 3000, 100, 2);
    // Both bows lie equally far out; out_erase is what marks the first as dropped.
    Put(dropped, "out_erase", 1);
    CInstance* placed = Pickup(obj_bow_item_ob, 3000, 100, 3);
    game.Frame();
    EXPECT_FALSE(Alive(dropped));
    EXPECT_TRUE(Alive(placed));
    EXPECT_EQ(Texts("extra_array_C").size(), 0u) << "not collected";
}

TEST_F(WeaponPickups, ASwordCollectedJoinsTheOwnedListWithTwoDigits) {
    OwnSwords(1);
    game.SetGlobal("sword_list_txt", vsl::Text(""));
    game.LogInstances({});
    CInstance* p = Pickup(obj_sword_item_ob, 200, 100, 7);
    PlayerAt(200, 100);
    // Cleared first, so the 1 read after the frame must come from the collection.
    Put(n.scroll, "equip_B_done", 0);
    game.Frame();
    EXPECT_EQ(Texts("extra_array_B"), (std::vector<std::string>{"=sword00", "=sword07"}));
    EXPECT_EQ(Global("extra_equip_B"), 0) << "an equipped index of 0 or more stays";
    // Place 7 holds the 1 and places 0 to 6 are filled with zeros, so the flag's place still
    // equals the weapon's number.
    EXPECT_EQ(GlobalText("sword_list_txt"), "00000001");
    EXPECT_EQ(Of(n.scroll, "equip_B_done"), 1);
    EXPECT_EQ(Of(n.vision, "make_colors"), 16777215);
    EXPECT_EQ(Of(n.vision, "outline_true"), 1);
    EXPECT_EQ(Of(n.vision, "outline"), 0);
    // The whole list is compared, so a second or a different sound fails as well.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"audio_play_sound(195,10,0)"}));
    const std::vector<CInstance*> panels = game.InstancesOf("get_a_weapon_ob");
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(Of(panels[0], "x"), 643);
    EXPECT_EQ(Of(panels[0], "y"), 95);
    EXPECT_EQ(panels[0]->depth, -500);
    // The panel learns the kind from cate, 0 for a sword and 1 for a bow, and the weapon from
    // serial_number.
    EXPECT_EQ(Of(panels[0], "cate"), 0);
    EXPECT_EQ(Of(panels[0], "serial_number"), 7);
    EXPECT_FALSE(Alive(p));
    EXPECT_EQ(Logged("sword_item_ob", false), 1) << "destroyed once, though the owned test finds it too";
}

// All of it also while the game is paused: the weapons have no pause test.
TEST_F(WeaponPickups, TheFirstBowEquipsIndexZeroAndSetsItsFlagWhilePaused) {
    game.SetGlobal("extra_array_C", B("array_create", {vsl::Real(0)}));
    // With -1 no bow is equipped, so the first one collected moves the index to 0; the sword case
    // starts at 0 and keeps it.
    game.SetGlobal("extra_equip_C", vsl::Real(-1));
    game.SetGlobal("bow_list_txt", vsl::Text(""));
    CInstance* p = Pickup(obj_bow_item_ob, 200, 100, 3);
    PlayerAt(200, 100);
    Hold(n.input, 1, 1, 0);
    game.Frame();
    EXPECT_FALSE(Alive(p));
    EXPECT_EQ(Texts("extra_array_C"), (std::vector<std::string>{"=bow03"}));
    EXPECT_EQ(Global("extra_equip_C"), 0);
    EXPECT_EQ(GlobalText("bow_list_txt"), "0001");
    EXPECT_EQ(Of(n.scroll, "equip_C_done"), 1);
    EXPECT_EQ(Of(game.InstancesOf("get_a_weapon_ob").at(0), "cate"), 1);
}

TEST_F(WeaponPickups, ItsFrameIsItsNumberAndANumberFromAHundredKeepsTwoDigits) {
    CInstance* sword = Pickup(obj_sword_item_ob, 300, 100, 9);
    // Only the last two digits enter the owned list, so 112 is written as 12.
    CInstance* bow = Pickup(obj_bow_item_ob, 200, 100, 112);
    game.Frame();
    EXPECT_EQ(Of(sword, "image_index"), 9);
    // She reaches the bow only after the first frame, and the sword at 300 is never collected, so
    // its picture frame can be read.
    PlayerAt(200, 100);
    game.Frame();
    EXPECT_FALSE(Alive(bow));
    EXPECT_EQ(GlobalText("extra_array_C", 0), "=bow12");
}

} // namespace
