// The *_list collision queries fill real script lists: the hits' ids in
// distance order when asked, and the missing-structure error for a list
// that does not exist.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Code/Code_Function.h"
#include "engine/Function/DsTestSupport.h"
#include "engine/Function/Function_Game.h"
#include "engine/Object/Object_Class.h"
#include "support/CollisionTestSupport.h"

using namespace dstest;

namespace {

// Runs collision queries against a small scene of spawned instances and reads the filled lists
// back through the ds built-ins, as a script would. Each test starts with freshly registered
// built-ins and no structures, and the teardown clears both again. Query passes the calling
// instance and catches the error text, and Contents turns a list into ids to compare.
class DsCollisionLists : public CollisionTest {
protected:
    void SetUp() override {
        CollisionTest::SetUp();
        Collision_SetTreeEnabled(true);
        Builtin_Clear();
        Function_Game_CollisionInit(true);
        DS_RegisterBuiltins();
        DS_FreeAll();
        sprite = AddSprite(10, 10);
    }
    void TearDown() override {
        DS_FreeAll();
        Builtin_Clear();
        // The hooks are global, so they go back to their defaults and do not carry over into other
        // tests.
        Game_ListHooks() = GameListHooks{};
        CollisionTest::TearDown();
    }
    // Calls a query with self as the calling instance.
    Outcome Query(const char* name, CInstance* self, std::initializer_list<double> values) {
        Outcome outcome;
        std::vector<ScriptValue> args;
        for (double v : values)
            args.push_back(R(v));
        // The index is used unchecked, so the name must be one that SetUp registered.
        const int32_t index = Builtin_FindByName(name);
        outcome.error = valuetest::ErrorMessageOf([&] {
            Builtin_Entry(index)->callback(outcome.result, self, nullptr, static_cast<int>(args.size()), args.data());
        });
        return outcome;
    }
    std::vector<double> Contents(double list) {
        std::vector<double> ids;
        const int n = static_cast<int>(Real("ds_list_size", {R(list)}));
        for (int i = 0; i < n; ++i)
            ids.push_back(Real("ds_list_find_value", {R(list), R(i)}));
        return ids;
    }
    int32_t sprite = -1;
};

TEST_F(DsCollisionLists, CircleAndPlaceQueriesFillTheList) {
    CObjectDef* rock = AddObject(sprite);
    CObjectDef* player = AddObject(sprite);
    CInstance* self = Spawn(player, 0, 0);
    // The farther rock is spawned first, so creation order cannot pass for distance order.
    CInstance* far = Spawn(rock, 40, 0);
    CInstance* near = Spawn(rock, 15, 0);
    Spawn(rock, 300, 300);

    const double list = Real("ds_list_create", {});
    // Radius 60 takes in the rocks at 15 and 40 but not the one at 300, 300. The last 1 asks for
    // distance order.
    Outcome circle = Query("collision_circle_list", self, {0, 0, 60, static_cast<double>(rock->index), 0, 1, list, 1});
    EXPECT_EQ(circle.error, "");
    EXPECT_EQ(circle.result.real, 2.0);
    EXPECT_EQ(Contents(list), (std::vector<double>{static_cast<double>(near->id), static_cast<double>(far->id)}));

    // The list is appended to, not replaced.
    Outcome place = Query("instance_place_list", self, {38, 0, static_cast<double>(rock->index), list, 0});
    // At x 38 the 10-wide sprite overlaps the rock at 40 but not the one at 15, so the far id is
    // added a second time.
    EXPECT_EQ(place.result.real, 1.0);
    EXPECT_EQ(Contents(list).size(), 3u);
    EXPECT_EQ(Contents(list).back(), far->id);

    // Only one list has been made since the structures were freed, so 9 names none.
    Outcome missing = Query("collision_circle_list", self, {0, 0, 60, static_cast<double>(rock->index), 0, 1, 9, 1});
    EXPECT_EQ(missing.error, kDsMissingStructure);
    EXPECT_EQ(missing.result.kind, VALUE_UNDEFINED);
}

} // namespace
