// The heroine's record: what her Create gives her (defaults, computed
// values, the equipment tables, the spirit element only when absent), what
// her Room End forgets, and the one-shot animation object.
#include <algorithm>

#include "PlayerFixture.h"
#include "support/BuiltinTestSupport.h"

extern "C" void vsl_Object_player_Other_5(CInstance*, CInstance*);

namespace {

using vsl::Real;

class PlayerRecordTest : public PlayerTest {};

// Her variables are read right after Place, with no step run in between, so they are the values
// her creation leaves. The position fields further down are expected to equal the 100 and kFloorY
// passed here.
TEST_F(PlayerRecordTest, CreateGivesTheRecordItsDefaults) {
    Place(100, kFloorY);
    EXPECT_EQ(Of("knife_total"), 18) << "no knife upgrades";
    EXPECT_EQ(Of("hovering_count"), 135);
    EXPECT_EQ(Of("air_gauge"), 100);
    EXPECT_EQ(Of("water_resistance"), 1);
    EXPECT_EQ(Of("sw_extra_attri"), -1);
    EXPECT_EQ(Of("bw_extra_attri"), -1);
    EXPECT_EQ(Of("velocity_B"), 3.3);
    EXPECT_EQ(Of("jumprelease"), 1);
    EXPECT_EQ(Of("mp_sweep"), 1);
    EXPECT_EQ(Of("sprite_anim"), 10) << "her own copy, not her picture's";
    EXPECT_EQ(Of("after_span"), 5);
    EXPECT_EQ(Length("knife_array"), 1);
    EXPECT_EQ(Of("knife_array", 0), 30);
    EXPECT_EQ(Length("stone_ene"), 0);
    // A fresh history is an array with one element, a zero. This differs from the state after Room
    // End, where the same five variables have length 0, so a reader of them has to cope with both
    // forms.
    for (const char* history :
         {"afterarray_index", "afterarray_image", "afterarray_x", "afterarray_y", "afterarray_xscale"}) {
        EXPECT_EQ(Length(history), 1) << history;
        EXPECT_EQ(Of(history, 0), 0) << history;
    }
    for (const char* atX : {"x_temp", "_x", "water_entry_x", "auto_level_up_x"})
        EXPECT_EQ(Of(atX), 100) << atX;
    for (const char* atY : {"y_temp", "_y", "auto_level_up_y"})
        EXPECT_EQ(Of(atY), kFloorY) << atY;
    EXPECT_EQ(Of("knockback_dir"), 1);
    EXPECT_EQ(Of("_xscale"), 1);
    EXPECT_EQ(Of("collision_Tiles"), tiles);
    EXPECT_EQ(Num(game.GetGlobal("attribute")), 0) << "made, as wind, when absent";
}

TEST_F(PlayerRecordTest, TheEquipmentTablesAreFlatRows) {
    Place(100, kFloorY);
    // The lengths are asserted first because the table below reads up to the last elements, 134
    // and 59. Both ends of each table are sampled, so a row inserted or dropped in the middle
    // shifts the values checked at the end.
    ASSERT_EQ(Length("sword_array"), 135);
    ASSERT_EQ(Length("bow_array"), 60);
    struct Entry {
        const char* table;
        int32_t index;
        double value;
    };
    const Entry entries[] = {
        {"sword_array", 0, 3},     {"sword_array", 2, 42},    {"sword_array", 3, 200},
        {"sword_array", 4, 1},     {"sword_array", 5, 1},     {"sword_array", 100, 2},
        {"sword_array", 102, 110}, {"sword_array", 132, 130}, {"sword_array", 133, 3200},
        {"sword_array", 134, 3},   {"bow_array", 0, 2},       {"bow_array", 2, 200},
        {"bow_array", 18, 0},      {"bow_array", 19, 18},     {"bow_array", 58, 34},
        {"bow_array", 59, 3000},
    };
    for (const Entry& e : entries)
        EXPECT_EQ(Of(e.table, e.index), e.value) << e.table << "[" << e.index << "]";
}

TEST_F(PlayerRecordTest, KnifeStockGrowsWithUpgradesAndAnExistingElementIsKept) {
    // Both globals are set before Place because her Create reads them. With exitem_A at 2 the
    // stock is 24, six more than the 18 of a heroine with no upgrades, and an attribute that
    // already exists as 1 is not reset to 0.
    game.SetGlobal("exitem_A", Real(2));
    game.SetGlobal("attribute", Real(1));
    Place(100, kFloorY);
    EXPECT_EQ(Of("knife_total"), 24);
    EXPECT_EQ(Num(game.GetGlobal("attribute")), 1);
}

TEST_F(PlayerRecordTest, RoomEndForgetsTheHistoryAndRestoresNormalSpeed) {
    Place(100, kFloorY);
    // Writing element 3 makes this history longer than the single element Create gave it, so the
    // later length of 0 shows that real content was dropped.
    game.Set(heroine, "afterarray_x", Real(55), 3);
    // A value other than rest, which has to come through Room End unchanged along with everything
    // else that is not a history.
    Put("velocity_A", 2.5);
    game.SetGlobal("slow_speed", Real(0.5));
    // Every variable of hers, as text, before and after.
    const auto snapshot = [&] {
        std::vector<std::pair<std::string, std::string>> all;
        // The names come from the instance itself instead of a list kept here, so a variable added
        // to her later is covered without touching the test.
        ScriptValue names = B("variable_instance_get_names", {Real(heroine->id)});
        const int32_t n = static_cast<int32_t>(Num(B("array_length_1d", {names})));
        for (int32_t i = 0; i < n; ++i) {
            ScriptValue name;
            ScriptValue_GetIndexed(&name, &names, i);
            const ScriptValue value = B("variable_instance_get", {Real(heroine->id), name});
            const std::string key = builtintest::TextOf(name);
            // Each value is turned into text by the runtime's own string function, so numbers,
            // strings and arrays can be compared in the same way.
            all.emplace_back(key, builtintest::TextOf(B("string", {value})));
        }
        // Sorting by name lets the comparison walk both snapshots with one index; the order in
        // which the runtime lists the names does not matter.
        std::sort(all.begin(), all.end());
        return all;
    };
    const auto before = snapshot();
    // Guards against an empty or tiny snapshot, with which the comparison loop would pass while
    // checking next to nothing.
    ASSERT_GT(before.size(), 250u);
    // The event is called directly, with the heroine as both instances, so no other Room End code
    // runs between the two snapshots.
    vsl_Object_player_Other_5(heroine, heroine);
    const auto after = snapshot();
    const std::vector<std::string> histories = {"afterarray_image", "afterarray_index", "afterarray_x",
                                                "afterarray_xscale", "afterarray_y"};
    // Equal sizes mean that no variable was added or removed, and they keep the index into the
    // second snapshot within range in the loop.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        ASSERT_EQ(after[i].first, before[i].first);
        const bool history =
            std::find(histories.begin(), histories.end(), before[i].first) != histories.end();
        if (history) {
            // The text 0 together with the length 0 shows that the variable now holds a plain
            // number. An array holding one zero, as Create leaves it, would have length 1.
            EXPECT_EQ(after[i].second, "0") << before[i].first;
            EXPECT_EQ(Length(before[i].first.c_str()), 0) << before[i].first;
        } else {
            EXPECT_EQ(after[i].second, before[i].second) << before[i].first << " changed";
        }
    }
    EXPECT_EQ(Num(game.GetGlobal("slow_speed")), 1);
}

} // namespace

namespace {

// The one-shot animation in the boot room, the boot itself held still.
class BulletRunTest : public ::testing::Test {
protected:
    // A fatal failure here makes the test framework skip the test body, so the tests may rely on a
    // loaded game.
    void SetUp() override {
        ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
        game.Inert("on_game"); // its boot has set the game up; it goes no further
        input = Make(obj_input_task);
        // Full speed is the default. A test that wants slow motion overrides this before it makes
        // the animation object.
        game.SetGlobal("slow_speed", vsl::Real(1));
    }
    CInstance* Make(int32_t object) {
        const ScriptValue id = ScriptsTest::B("instance_create_depth",
                                              {vsl::Real(0), vsl::Real(0), vsl::Real(0), vsl::Real(object)});
        return game.Find(game::scripts::IdOf(id));
    }
    double ImageIndex(CInstance* who) { return game::scripts::Num(game.Get(who, "image_index")); }
    // The frames it lives through, with its frame after each.
    std::vector<double> Run(CInstance* bullet, int32_t frames) {
        // The id is copied up front because the instance may be removed during a frame. From then
        // on the pointer is read only after a lookup by id has found the instance.
        const int32_t id = bullet->id;
        std::vector<double> seen;
        for (int32_t f = 0; f < frames && game.Find(id) != nullptr; ++f) {
            game.Frame();
            // Checked again after the frame, so the step that removes the object adds no entry,
            // and the length of the list is the number of frames it survived.
            if (game.Find(id) != nullptr) seen.push_back(ImageIndex(bullet));
        }
        return seen;
    }
    GameHarness game;
    CInstance* input = nullptr;
};

TEST_F(BulletRunTest, AtHalfAFrameAStepItGoesInTheFirstStepOfItsLastHalfFrame) {
    game.SetGlobal("slow_speed", vsl::Real(0.5));
    CInstance* bullet = Make(obj_player_bullet_run);
    ASSERT_EQ(game::scripts::Num(game.Get(bullet, "image_number")), 6);
    const int32_t id = bullet->id;
    // The 20 values run from 0.5 to 5.25 in quarters. The 21st frame would make 5.5 and removes
    // the object, well within the 30 frames allowed.
    const std::vector<double> seen = Run(bullet, 30);
    EXPECT_EQ(game.Find(id), nullptr) << "removed";
    // Its first step animates at its own speed (half a frame), then at the
    // slow factor of it.
    EXPECT_EQ(seen, (std::vector<double>{0.5, 0.75, 1, 1.25, 1.5, 1.75, 2, 2.25, 2.5, 2.75, 3, 3.25, 3.5, 3.75, 4,
                                         4.25, 4.5, 4.75, 5, 5.25}))
        << "gone in the step that brought it to 5.5";
}

TEST_F(BulletRunTest, AtItsOwnSpeedItPlaysOnceAndGoes) {
    CInstance* bullet = Make(obj_player_bullet_run);
    const int32_t id = bullet->id;
    const std::vector<double> seen = Run(bullet, 20);
    EXPECT_EQ(seen, (std::vector<double>{0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5}));
    EXPECT_EQ(game.Find(id), nullptr) << "gone at 5.5, before the index wraps";
}

TEST_F(BulletRunTest, PausedItNeitherAnimatesNorGoes) {
    game.SetGlobal("slow_speed", vsl::Real(0.5));
    CInstance* bullet = Make(obj_player_bullet_run);
    const int32_t id = bullet->id;
    // Starting at frame 3 leaves room on both sides: the one step it still takes gives 3.5, far
    // from the 5.5 at which it goes.
    game.Set(bullet, "image_index", vsl::Real(3));
    game.Set(input, "outpause", vsl::Real(1));
    game.Set(input, "outpause_count", vsl::Real(0));
    const std::vector<double> seen = Run(bullet, 10);
    ASSERT_EQ(seen.size(), 10u) << "it waits";
    EXPECT_EQ(seen.back(), 3.5) << "its frame holds while paused (after the step that paused)";
    game.Set(input, "outpause", vsl::Real(0));
    // From 3.5 it has 2 frames left to reach 5.5. At a quarter frame a step that takes 8 steps, so
    // 10 are enough.
    Run(bullet, 10);
    EXPECT_EQ(game.Find(id), nullptr) << "it finishes once the pause ends";
}

} // namespace
