// What the items write into the global state is what a saved slot gives
// back: a bow taken, gold and dice energy paid by orbs, a pick-up's number
// recorded; after the slot is loaded again the pick-up stays away.
#include "ItemFixture.h"

namespace {

class SavedItems : public ItemTest {
public:
    // Saves slot 0, or loads it as the save-slot screen does: the globals
    // restored and the slot's entries made the save array.
    void SaveOrLoad(double mode, double restore) {
        CInstance* boot = game.InstancesOf("on_game").at(0);
        const ScriptValue loaded = game::RunScript(vsl_Script_load_save_data, boot, boot, vsl::Real(mode),
                                                   vsl::Real(0), vsl::Real(0), vsl::Real(0), vsl::Real(restore));
        if (mode == 0) game.SetGlobal("save_temp", loaded);
    }
    // An orb already chasing, on the heroine.
    void TakeOrb(double coin, double dice, double colour) {
        CInstance* orb = Make(obj_mp_get_ob, 200, 100);
        Put(orb, "is_coin", coin);
        Put(orb, "is_dice", dice);
        Put(orb, "is_color", colour);
        Put(orb, "second_speed", 1);
        Put(orb, "move_speed", 0);
        PlayerAt(200, 130);
        game.Frame();
        EXPECT_FALSE(Alive(orb));
    }
};

TEST_F(SavedItems, WhatTheItemsWriteASavedSlotGivesBack) {
    for (int32_t k = 0; k < 2000; ++k)
        game.SetGlobal("save_temp", vsl::Real(0), k);
    game.SetGlobal("extra_array_C", B("array_create", {vsl::Real(0)}));
    game.SetGlobal("extra_equip_C", vsl::Real(-1));
    game.SetGlobal("bow_list_txt", vsl::Text(""));
    for (const char* name : {"gold", "extra_round_D", "extra_round_E"})
        game.SetGlobal(name, vsl::Real(0));
    game.SetGlobal("attribute", vsl::Real(0));
    game.SetGlobal("exaction", vsl::Real(1));

    Pickup(obj_bow_item_ob, 200, 100, 3);
    PlayerAt(200, 100);
    game.Frame();
    TakeOrb(7, 0, 0);
    TakeOrb(0, 20.0 / 3, 1);
    TakeOrb(0, 5, 0);
    game.SetGlobal("save_temp", vsl::Text("21"), 21); // the collector's record of a maximum-HP up
    ASSERT_EQ(GlobalText("extra_array_C", 0), "=bow03");

    Put(n.player, "player_dir", 1); // her facing, which the save keeps
    SaveOrLoad(1, 0);
    game.SetGlobal("extra_array_C", vsl::Real(0));
    for (const char* name : {"gold", "extra_round_D", "extra_round_E", "extra_equip_C"})
        game.SetGlobal(name, vsl::Real(-99));
    game.SetGlobal("save_temp", vsl::Real(0), 21);
    game.SetGlobal("bow_list_txt", vsl::Text(""));
    SaveOrLoad(0, 1);

    EXPECT_EQ(GlobalText("extra_array_C", 0), "=bow03");
    EXPECT_EQ(Global("extra_equip_C"), 0);
    EXPECT_EQ(GlobalText("bow_list_txt"), "0001");
    EXPECT_EQ(Global("gold"), 7);
    EXPECT_EQ(Global("extra_round_E"), 6) << "a slot keeps whole numbers: the fraction of a split drop is not kept";
    EXPECT_EQ(Global("extra_round_D"), 5);
    CInstance* again = Pickup(obj_NSitem_0_20, 300, 100, 21);
    game.Frame();
    EXPECT_FALSE(Alive(again)) << "its number is owned after the load";
    EXPECT_TRUE(game.RuntimeErrors().empty());
}

} // namespace
