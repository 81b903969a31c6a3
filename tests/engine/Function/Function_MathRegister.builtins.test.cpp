// Registration of the maths family: count, order, argument counts and the
// names that share a routine, as they land in the built-in table.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Math.h"

namespace {

// A count of -1 stands for a routine that takes any number of arguments, such as min, max or mean.
struct Expected {
    const char* name;
    int32_t count;
};

// Spot checks along the table: first, last and every place where the
// order is easy to get wrong.
const Expected kSpots[] = {
    {"is_bool", 1},
    {"is_real", 1},
    {"typeof", 1},
    {"array_length_1d", 1},
    {"array_create", -1},
    {"array_copy", 5},
    {"random", 1},
    {"randomize", 0},
    {"randomise", 0},
    {"abs", 1},
    {"arctan2", 2},
    {"darctan2", 2},
    {"min", -1},
    {"max", -1},
    {"min3", 3},
    {"max3", 3},
    {"mean", -1},
    {"real", 1},
    {"string_format", 3},
    {"string_hash_to_newline", 1},
    {"point_distance", 4},
    {"dot_product_normalized", 4},
    {"dot_product_3d_normalized", 6},
    {"math_set_epsilon", 1},
    {"math_get_epsilon", 0},
    {"angle_difference", 2},
};

} // namespace

TEST(MathFamilyRegistration, TableHoldsTheFamilyInOrder) {
    int32_t count = 0;
    const MathFamilyEntry* entries = MathFamily_Entries(&count);
    // The total and the positions below are exact, so adding, removing or moving an entry in the
    // family means changing them here too.
    ASSERT_EQ(count, 119);
    EXPECT_STREQ(entries[0].name, "is_bool");
    EXPECT_STREQ(entries[13].name, "typeof");
    EXPECT_STREQ(entries[36].name, "randomise");
    EXPECT_STREQ(entries[118].name, "angle_difference");

    std::set<std::string> names;
    for (int32_t i = 0; i < count; ++i) {
        // insert reports false in second when the name is already in the set, which is how a
        // repeated name is caught.
        EXPECT_TRUE(names.insert(entries[i].name).second) << "duplicate " << entries[i].name;
        EXPECT_NE(entries[i].callback, nullptr) << entries[i].name;
    }
    // Every spot appears in ascending table order with its count.
    int32_t last = -1;
    // The spots must themselves be listed in table order: each has to lie strictly after the one
    // before, starting from -1 so that is_bool at index 0 passes.
    for (const Expected& e : kSpots) {
        int32_t at = -1;
        for (int32_t i = 0; i < count; ++i)
            if (std::strcmp(entries[i].name, e.name) == 0) at = i;
        ASSERT_GE(at, 0) << e.name;
        EXPECT_GT(at, last) << e.name;
        EXPECT_EQ(entries[at].argumentCount, e.count) << e.name;
        last = at;
    }
}

TEST(MathFamilyRegistration, SharedRoutines) {
    int32_t count = 0;
    const MathFamilyEntry* entries = MathFamily_Entries(&count);
    // Looks a name up in the family's own entries, not in the built-in table, so nothing needs to
    // be registered first. An unknown name gives null.
    auto callbackOf = [&](const char* name) -> BuiltinCallback {
        for (int32_t i = 0; i < count; ++i)
            if (std::strcmp(entries[i].name, name) == 0) return entries[i].callback;
        return nullptr;
    };
    // Two spellings share a routine when their entries hold the same callback pointer.
    EXPECT_EQ(callbackOf("randomise"), callbackOf("randomize"));
    EXPECT_EQ(callbackOf("dot_product_normalized"), callbackOf("dot_product_normalised"));
    EXPECT_EQ(callbackOf("dot_product_3d_normalized"), callbackOf("dot_product_3d_normalised"));
    EXPECT_NE(callbackOf("max3"), nullptr);
}

TEST(MathFamilyRegistration, RegisterAppendsEveryEntryToTheBuiltinTable) {
    int32_t count = 0;
    const MathFamilyEntry* entries = MathFamily_Entries(&count);
    // Other tests may have filled the table already, so positions are counted from its present
    // size and not from 0.
    int32_t before = Builtin_Count();
    MathFamily_Register();
    // Registering appends the full family each time, even if its names are there already; that is
    // why other fixtures look a name up before they register.
    ASSERT_EQ(Builtin_Count(), before + count);
    // Entry i of the family must land at before + i, so the family's order carries over unchanged.
    for (int32_t i = 0; i < count; ++i) {
        BuiltinFunction* entry = Builtin_Entry(before + i);
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->name, entries[i].name);
        EXPECT_EQ(entry->callback, entries[i].callback);
        EXPECT_EQ(entry->argumentCount, entries[i].argumentCount);
    }
}
