// Item drops by count (magic orbs, the coin orb, the every-n-th-kill
// test, the weapon drop that is not made twice) and the nine-slice window
// frame as a draw-call log.
#include "ScriptsFixture.h"

namespace {

using vsl::Real;
using vsl::Text;

// Shares one plain caller, self, that the scripts run as. The global attribute starts at 0, which
// the first test relies on for is_color 1; a test that changes it has to do so after SetUp.
class DropsTest : public ScriptsTest {
protected:
    void SetUp() override {
        ScriptsTest::SetUp();
        self = Make(obj_collision_one_ob, 100, 100);
        game.SetGlobal("attribute", Real(0));
    }
    // Hands back a list of its own, so DestroyOrbs can remove instances while walking it.
    std::vector<CInstance*> Orbs() { return game.InstancesOf("mp_get_ob"); }
    // The second argument 0 tells instance_destroy to skip the Destroy event, so clearing the room
    // between cases sets off nothing that would disturb the next count.
    void DestroyOrbs() {
        for (CInstance* orb : Orbs())
            B("instance_destroy", {Real(orb->id), Real(0)});
    }
    CInstance* self = nullptr;
};

TEST_F(DropsTest, CubeCreateSplitsTheValueOverOrbsAndAddsOneCoinOrb) {
    struct Case {
        double value, coins;
        size_t orbs;
        double each;
        bool coin;
    };
    // The value decides how many orbs share it, and each gets value / orbs: 23 gives 3 orbs of
    // 23/3, about 7.67. The pair 24.9 and 25 pins a bound, 3 orbs below it and 4 on it. Value 0
    // makes no value orbs, yet 5 coins still make the coin orb; coins 0 make none.
    for (const Case& c : {Case{23, 4, 3, 23.0 / 3, true}, Case{100, 0, 7, 100.0 / 7, false},
                          Case{0, 5, 0, 0, true}, Case{24.9, 0, 3, 24.9 / 3, false}, Case{25, 0, 4, 25.0 / 4, false}}) {
        SCOPED_TRACE(c.value);
        // The counts below take in the whole room, so orbs of the case before have to go first.
        DestroyOrbs();
        vsl::CallScript(vsl_Script_cube_create, self, self, Real(c.value), Real(c.coins), Real(40), Real(50));
        size_t dice = 0, coins = 0;
        for (CInstance* orb : Orbs()) {
            // Existence is asked first and && stops there, so is_coin is read only from an orb
            // that has it. An orb holding is_coin 0 would count as a value orb.
            if (vsl::Truthy(B("variable_instance_exists", {Real(orb->id), Text("is_coin")})) &&
                game::scripts::Num(game.Get(orb, "is_coin")) > 0) {
                ++coins;
                EXPECT_EQ(game::scripts::Num(game.Get(orb, "is_coin")), c.coins);
            } else {
                ++dice;
                EXPECT_DOUBLE_EQ(game::scripts::Num(game.Get(orb, "is_dice")), c.each);
                EXPECT_EQ(game::scripts::Num(game.Get(orb, "is_color")), 1) << "wind";
            }
        }
        EXPECT_EQ(dice, c.orbs);
        EXPECT_EQ(coins, c.coin ? 1u : 0u);
    }
    DestroyOrbs();
    // The same script with the other attribute: 1 must give is_color 0, where the cases above had
    // attribute 0 and is_color 1.
    game.SetGlobal("attribute", Real(1));
    vsl::CallScript(vsl_Script_cube_create, self, self, Real(10), Real(0), Real(0), Real(0));
    for (CInstance* orb : Orbs())
        EXPECT_EQ(game::scripts::Num(game.Get(orb, "is_color")), 0) << "fire";
}

TEST_F(DropsTest, EveryNthKillAndAWeaponDropThatIsNotMadeTwice) {
    struct Case {
        double count, n, out;
    };
    // The answer is 1 when count + 1 is a multiple of n, so count is the number of kills before
    // this one: 13 + 1 = 14 is twice 7 and drops, 14 + 1 = 15 does not, and 0 + 1 = 1 does not
    // either.
    for (const Case& c : {Case{13, 7, 1}, Case{14, 7, 0}, Case{6, 7, 1}, Case{20, 7, 1}, Case{0, 7, 0}, Case{2, 3, 1}})
        EXPECT_EQ(Num(vsl::CallScript(vsl_Script_item_drop_random, self, self, Real(c.count), Real(c.n))), c.out)
            << c.count << " of " << c.n;

    // The array starts empty and grows when index 0 is written. Its entry joins the kind and the
    // number in two digits, which is enough for the drop of sword 6 to be refused.
    ScriptValue owned = B("array_create", {Real(0)});
    const ScriptValue sword6 = Text("=sword06");
    ScriptValue_SetIndexed(&owned, &sword6, 0);
    game.SetGlobal("extra_array_B", owned);
    game.SetGlobal("extra_array_C", B("array_create", {Real(0)}));
    vsl::CallScript(vsl_Script_enemy_item_drop, self, self, Text("sword"), Real(6));
    EXPECT_EQ(game.InstancesOf("sword_item_ob").size(), 0u) << "owned";
    // Sword 7 is not in the owned list, so the first call makes it; the second finds it lying in
    // the room and adds nothing.
    vsl::CallScript(vsl_Script_enemy_item_drop, self, self, Text("sword"), Real(7));
    vsl::CallScript(vsl_Script_enemy_item_drop, self, self, Text("sword"), Real(7));
    const auto swords = game.InstancesOf("sword_item_ob");
    // An assert, because swords[0] is read next and must exist.
    ASSERT_EQ(swords.size(), 1u) << "one lying in the room already";
    EXPECT_EQ(Num(game.Get(swords[0], "item_number")), 7);
    EXPECT_EQ(Num(game.Get(swords[0], "out_erase")), 1);
    vsl::CallScript(vsl_Script_enemy_item_drop, self, self, Text("bow"), Real(12));
    EXPECT_EQ(game.InstancesOf("bow_item_ob").size(), 1u);
    // The two come from sword 7 and bow 12. The refused calls, sword 6 and the repeated sword 7,
    // must leave no flash.
    EXPECT_EQ(game.InstancesOf("total_effect_ob").size(), 2u) << "one flash per drop";
}

TEST_F(DropsTest, TheStatusPanelTakesAnEnemyByItsNumberAndOwnedPickUpsGo) {
    CInstance* panel = Make(obj_enemy_status_ob, 0, 0);
    // Starts from a number no enemy here has, so the 130 below has to come from the script. The
    // object's trailing letter is not part of that number.
    game.Set(panel, "enemy_number", Real(-1));
    CInstance* part = Make(obj_NSenemy_0_130a, 10, 10);
    // Seven ratings of 5, indices 0 to 6; reading index 6 further down shows that the last one
    // arrives too.
    ScriptValue ratings = B("array_create", {Real(7), Real(5)});
    game.Set(part, "attri_array", ratings);
    vsl::CallScript(vsl_Script_enemy_status, self, self, Real(part->id));
    EXPECT_EQ(Num(game.Get(panel, "enemy_number")), 130);
    EXPECT_EQ(game::scripts::IdOf(game.Get(panel, "enemy")), part->id);
    EXPECT_EQ(Num(game.Get(panel, "vision_count")), 0);
    EXPECT_EQ(Num(game.Get(panel, "attri_array", 6)), 5);
    // 9 differs from the 5 still held in attri_array, so the panel's value tells which of the two
    // arrays was read.
    game.Set(part, "temp_attri_array", B("array_create", {Real(7), Real(9)}));
    vsl::CallScript(vsl_Script_enemy_status, self, self, Real(part->id));
    EXPECT_EQ(Num(game.Get(panel, "attri_array", 0)), 9) << "a guarding enemy shows its guard ratings";
    vsl::CallScript(vsl_Script_enemy_status, self, self, Real(self->id));
    EXPECT_EQ(game::scripts::IdOf(game.Get(panel, "enemy")), part->id) << "not an enemy: the panel keeps its own";

    ScriptValue saved = B("array_create", {Real(40), Text("#")});
    game.SetGlobal("save_temp", saved);
    CInstance* once = Make(obj_NSitem_0_00, 50, 50);
    game.Set(once, "item_number", Real(25));
    // The entry at the item's own number decides. At first it is not "25", so the item stays and
    // the entry becomes "0"; once it holds "25" the next call removes the item.
    vsl::CallScript(vsl_Script_item_destroy, once, once);
    EXPECT_EQ(game.InstancesOf("NSitem_0_00").size(), 1u) << "not taken yet";
    ScriptValue entry = game.GetGlobal("save_temp", 25);
    // The kind is checked before str is touched, since str is valid only for a string.
    ASSERT_EQ(entry.Kind(), VALUE_STRING);
    EXPECT_STREQ(entry.str->text, "0");
    game.SetGlobal("save_temp", Text("25"), 25);
    vsl::CallScript(vsl_Script_item_destroy, once, once);
    EXPECT_TRUE(game.InstancesOf("NSitem_0_00").empty()) << "taken before";

    ScriptValue skills = B("array_create", {Real(2), Text("#")});
    const ScriptValue owned = Text("3");
    // The owned skill sits at index 1 while its number is 3, so it has to be found by value and
    // not by position. The entry at index 0, passed on the way, ends as "0".
    ScriptValue_SetIndexed(&skills, &owned, 1);
    game.SetGlobal("skill", skills);
    CInstance* skill = Make(obj_NSitem_0_00, 60, 50);
    game.Set(skill, "item_number", Real(3));
    vsl::CallScript(vsl_Script_item_destroy, skill, skill);
    EXPECT_TRUE(game.InstancesOf("NSitem_0_00").empty()) << "a skill she owns";
    ScriptValue first = game.GetGlobal("skill", 0);
    ASSERT_EQ(first.Kind(), VALUE_STRING);
    EXPECT_STREQ(first.str->text, "0");
}

// The message frame sprite is 48 x 48: 16-pixel cells.
constexpr int32_t kFrameSprite = 462;

class NineSliceTest : public ScriptsTest {
protected:
    void Prepare() override {
        game.LogCalls({"draw_sprite_part_ext"});
        // Until the resource built-ins are there, the sprite sizes of the
        // game's description.
        for (const char* name : {"sprite_get_width", "sprite_get_height"})
            game.StandIn(name, [](int, const ScriptValue*) {
                ScriptValue size;
                ScriptValue_SetReal(&size, 48);
                return size;
            });
    }
};

TEST_F(NineSliceTest, ABoxOf160By64IsNinePiecesWithCornersKeptAndSidesStretched) {
    CInstance* self = Make(obj_collision_one_ob, 0, 0);
    // Drops whatever was logged while the room and the caller were made.
    game.calls.clear();
    vsl::CallScript(vsl_Script_draw_nineslice, self, self, Real(kFrameSprite), Real(100), Real(50), Real(260),
                    Real(114));
    struct Piece {
        double left, top, x, y, xscale, yscale;
    };
    // The corners 100, 50 and 260, 114 give 160 x 64. Less two 16-pixel corners, the middle scales
    // are (160 - 32) / 16 = 8 and (64 - 32) / 16 = 2; the last column starts at 260 - 16 = 244 and
    // the last row at 114 - 16 = 98.
    const Piece expected[] = {
        {0, 0, 100, 50, 1, 1},   {16, 0, 116, 50, 8, 1},   {32, 0, 244, 50, 1, 1},
        {0, 16, 100, 66, 1, 2},  {16, 16, 116, 66, 8, 2},  {32, 16, 244, 66, 1, 2},
        {0, 32, 100, 98, 1, 1},  {16, 32, 116, 98, 8, 1},  {32, 32, 244, 98, 1, 1},
    };
    std::vector<std::string> got, want;
    for (const auto& call : game.calls) {
        if (call.name != "draw_sprite_part_ext") continue;
        std::string line = call.name;
        for (const ScriptValue& a : call.args)
            line += " " + std::to_string(game::scripts::Num(a));
        got.push_back(line);
    }
    for (const Piece& p : expected) {
        std::string line = "draw_sprite_part_ext";
        for (double v : {double(kFrameSprite), 0.0, p.left, p.top, 16.0, 16.0, p.x, p.y, p.xscale, p.yscale,
                         16777215.0, 1.0})
            line += " " + std::to_string(v);
        want.push_back(line);
    }
    // Compares the lists in sequence, so the draw order, row by row from the top left, is checked
    // along with the numbers.
    EXPECT_EQ(got, want);

    game.calls.clear();
    // A 48 x 48 box leaves (48 - 32) / 16 = 1 for the middle, so all nine pieces keep scale 1.
    vsl::CallScript(vsl_Script_draw_nineslice_ext, self, self, Real(kFrameSprite), Real(0), Real(0), Real(48),
                    Real(48), Real(2), Real(0.5));
    size_t pieces = 0;
    for (const auto& call : game.calls) {
        if (call.name != "draw_sprite_part_ext") continue;
        ++pieces;
        EXPECT_EQ(game::scripts::Num(call.args[1]), 2) << "the frame asked for";
        EXPECT_EQ(game::scripts::Num(call.args[11]), 0.5) << "the alpha asked for";
        EXPECT_EQ(game::scripts::Num(call.args[8]), 1);
        EXPECT_EQ(game::scripts::Num(call.args[9]), 1) << "a box of three cells stretches nothing";
    }
    EXPECT_EQ(pieces, 9u);
}

} // namespace
