// Variable name tables: registration by scope, look-ups, names of ids and
// the local-name block of the function chunk.
#include <climits>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/Code/Code_Variable.h"
#include "engine/IO/GameData_Image.h"
#include "engine/Javascript/JS_RunRecords.h"
#include "engine/Script/Script_Main.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "engine/Variable/Variable_Table.h"
#include "support/CallsTestSupport.h"

namespace {

class VarNames : public CallsTest {};

TEST_F(VarNames, RegistrationAndLookups) {
    VarName_Reset(4, 2, 0);
    EXPECT_EQ(VarName_Register("score_total", -5, 1), 100001);
    EXPECT_EQ(VarName_Register("hp", -1, 0), 100000);
    // Beyond the instance count: only the hash knows it, and the name of
    // its id is found by walking the hash.
    EXPECT_EQ(VarName_Register("late", -1, 9), 100009);
    EXPECT_EQ(VarName_FindInstance("late"), 9);
    EXPECT_STREQ(VarName_NameOf(nullptr, -1, 100009), "late");
    EXPECT_STREQ(VarName_NameOf(nullptr, -1, 100000), "hp");
    EXPECT_STREQ(VarName_NameOf(nullptr, -5, 100001), "score_total");
    EXPECT_STREQ(VarName_NameOf(nullptr, -5, 100000), nullptr);
    EXPECT_STREQ(VarName_NameOf(nullptr, -5, 100002), "<unknown variable>");
    EXPECT_STREQ(VarName_NameOf(nullptr, -1, 100077), "<unknown variable>");
    // An id below 100000 is always a built-in variable's.
    EXPECT_STREQ(VarName_NameOf(nullptr, -1, 99999), "<unknown built-in variable>");
    EXPECT_STREQ(VarName_NameOf(nullptr, -5, 0), "x");
    // References to variables defined elsewhere.
    EXPECT_EQ(VarName_Register("score_total", -6, 0), 100001);
    EXPECT_EQ(VarName_Register("hp", -6, 0), 100000);
    EXPECT_EQ(VarName_Register("y", -6, 0), 1);
    EXPECT_EQ(VarName_Register("nowhere", -6, 0), -1);
    EXPECT_EQ(VarName_IdOfName("hp", 1), 100000);
    EXPECT_EQ(VarName_IdOfName("hp", 0), -1);
    EXPECT_EQ(VarName_IdOfName("score_total", 3), 100001);
    EXPECT_EQ(VarName_IdOfName("x", 0), 0);
}

TEST_F(VarNames, NamesAreKeptAsCopiesWhenTheirSlotIsTakenAgain) {
    VarName_Reset(2, 2, 0);
    char name[16];
    std::strcpy(name, "hp");
    VarName_Register(name, -1, 0);
    std::strcpy(name, "mp");
    VarName_Register(name, -1, 0);
    std::strcpy(name, "gold");
    VarName_Register(name, -5, 1);
    std::strcpy(name, "xxxx");
    EXPECT_EQ(VarName_FindInstance("hp"), 0);
    EXPECT_EQ(VarName_FindInstance("mp"), 0);
    EXPECT_STREQ(VarName_NameOf(nullptr, -1, 100000), "mp");
    EXPECT_EQ(VarName_FindGlobal("gold"), 1);
    // A reset forgets them all.
    VarName_Reset(2, 2, 0);
    EXPECT_EQ(VarName_FindInstance("hp"), -1);
    EXPECT_EQ(VarName_FindGlobal("gold"), -1);
}

TEST_F(VarNames, ASlotWithNoIdIsRefused) {
    // A damaged variable chunk can name any slot; one past the id space is
    // refused instead of wrapping around.
    EXPECT_EQ(VarName_Register("far", 0, 2147483642), -1);
    EXPECT_EQ(VarName_Register("last", 0, INT32_MAX - 100000), INT32_MAX);
}

TEST_F(VarNames, NewPropertyNamesGetOneSlot) {
    VarName_Reset(2, 2, 0);
    const int32_t first = VarName_GlobalId(nullptr, "fresh_name");
    EXPECT_EQ(VarName_GlobalId(nullptr, "fresh_name"), first);
    EXPECT_EQ(VarName_SlotId(nullptr, "fresh_name"), first);
    EXPECT_EQ(VarName_SlotId(nullptr, "never_seen"), -1);
    // On the global object (collector off) names go to the global list.
    KKObjectBase* global = GC_GlobalObject();
    const int32_t g = VarName_GlobalId(global, "global_name");
    EXPECT_EQ(VarName_FindGlobal("global_name"), g);
    EXPECT_EQ(VarName_SlotId(global, "global_name"), g);
}

TEST_F(VarNames, FindOrAddGlobalNumbersNamesInOrder) {
    EXPECT_EQ(VarName_FindOrAddGlobal("a"), 100000);
    EXPECT_EQ(VarName_FindOrAddGlobal("b"), 100001);
    EXPECT_EQ(VarName_FindOrAddGlobal("a"), 100000);
    EXPECT_EQ(VarName_FindOrAddGlobal("image_alpha"), BuiltinVar_Find("image_alpha"));
    EXPECT_EQ(VarNameList_Count(), 2);
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(VarName_FindOrAddGlobal(("n" + std::to_string(i)).c_str()), 100002 + i);
    EXPECT_EQ(VarName_FindOrAddGlobal("n1234"), 101236);
    // A new load numbers its names from the start again.
    VarName_Free();
    EXPECT_EQ(VarName_FindOrAddGlobal("b"), 100000);
}

// The link step's entries: the slots of user names (a later slot of a name
// wins, also against names entered one by one after them) and names
// appended to the compiled-code list, which later look-ups find.
TEST_F(VarNames, UserSlotsAndAppendedNamesAreFoundAsIfEnteredOneByOne) {
    VarName_Reset(3, 3, 0);
    const auto slot = [](const char* name, int32_t index) {
        const char* stored = VarName_StorePackedNames(name, std::strlen(name) + 1, true);
        VarName_RegisterUserSlot(stored, VarName_HashOf(name), index, true, true);
    };
    slot("speed", 0);
    slot("speed", 1);
    slot("mass", 2);
    EXPECT_EQ(VarName_FindInstance("speed"), 1);
    EXPECT_EQ(VarName_Register("mass", -1, 7), 100007);
    slot("speed", 0);
    EXPECT_EQ(VarName_FindInstance("mass"), 7);
    EXPECT_EQ(VarName_FindInstance("speed"), 0);
    EXPECT_STREQ(VarName_InstanceNameAt(1), "speed");
    EXPECT_EQ(VarName_FindGlobal("mass"), 2);
    // A reset forgets slots that were never looked up.
    slot("lost", 0);
    VarName_Reset(1, 1, 0);
    EXPECT_EQ(VarName_FindInstance("lost"), -1);

    // Two names copied as one block, appended by their places in it.
    const char* block = VarName_StorePackedNames("a\0bc", 5, false);
    EXPECT_EQ(VarName_AppendGlobal(block, VarName_HashOf("a")), 100000);
    EXPECT_EQ(VarName_AppendGlobal(block + 2, VarName_HashOf("bc")), 100001);
    EXPECT_EQ(VarName_FindOrAddGlobal("bc"), 100001);
    EXPECT_EQ(VarName_FindOrAddGlobal("d"), 100002);
    EXPECT_EQ(VarName_AppendGlobal(VarName_StorePackedNames("e", 2, false), VarName_HashOf("e")), 100003);
    EXPECT_EQ(VarName_FindOrAddGlobal("e"), 100003);
    EXPECT_EQ(VarName_FindOrAddGlobal("a"), 100000);
    EXPECT_EQ(VarNameList_Count(), 4);
    VarName_SetFormatVersion(14);
    EXPECT_STREQ(VarName_NameOf(nullptr, -1, 100003), "e");
    VarName_SetFormatVersion(17);
}

// Slots entered at once, as the link step enters the user names: they are
// found as if entered one by one, also when another slot is taken (singly,
// by scope or as a new property) before the first look-up, and a name
// repeated in the block keeps its later slot.
TEST_F(VarNames, SlotsEnteredAtOnceMatchSlotsEnteredOneByOne) {
    static const char kPacked[] = "hp\0mp\0hp\0gold";
    const size_t offsets[] = {0, 3, 6, 9};
    const int32_t hashes[] = {VarName_HashOf("hp"), VarName_HashOf("mp"), VarName_HashOf("hp"),
                              VarName_HashOf("gold")};
    const auto enter = [&](int32_t instances, int32_t globals) {
        VarName_Reset(globals, instances, 0);
        const char* stored = VarName_StorePackedNames(kPacked, sizeof kPacked, true);
        VarName_RegisterUserSlots(stored, offsets, hashes, 4, instances, globals);
    };
    const auto single = [](const char* name, int32_t index) {
        const char* stored = VarName_StorePackedNames(name, std::strlen(name) + 1, true);
        VarName_RegisterUserSlot(stored, VarName_HashOf(name), index, true, false);
    };

    enter(4, 4);
    EXPECT_EQ(VarName_FindInstance("hp"), 2);
    EXPECT_EQ(VarName_FindInstance("mp"), 1);
    EXPECT_EQ(VarName_FindInstance("gold"), 3);
    EXPECT_EQ(VarName_FindGlobal("gold"), 3);
    EXPECT_STREQ(VarName_InstanceNameAt(0), "hp");

    // Slot 1 taken by another name before any look-up: both names keep it.
    enter(4, 4);
    single("speed", 1);
    EXPECT_EQ(VarName_FindInstance("mp"), 1);
    EXPECT_EQ(VarName_FindInstance("speed"), 1);
    EXPECT_EQ(VarName_FindInstance("hp"), 2);
    enter(4, 4);
    EXPECT_EQ(VarName_Register("mana", -1, 1), 100001);
    EXPECT_EQ(VarName_FindInstance("mp"), 1);
    EXPECT_EQ(VarName_FindInstance("mana"), 1);
    EXPECT_STREQ(VarName_InstanceNameAt(1), "mana");

    // Fewer instance slots than names: the rest are global names only.
    enter(2, 4);
    EXPECT_EQ(VarName_FindInstance("mp"), 1);
    EXPECT_EQ(VarName_FindInstance("hp"), 0);
    EXPECT_EQ(VarName_FindInstance("gold"), -1);
    EXPECT_EQ(VarName_FindGlobal("gold"), 3);
    EXPECT_EQ(VarName_GlobalId(nullptr, "coins"), 2);
    EXPECT_EQ(VarName_FindInstance("coins"), 2);

    // A reset forgets slots that were never looked up; the hash built
    // after slots were entered at once takes later blocks one by one.
    enter(4, 4);
    VarName_Reset(1, 1, 0);
    EXPECT_EQ(VarName_FindInstance("gold"), -1);
    VarName_Reset(4, 4, 0);
    EXPECT_EQ(VarName_FindInstance("gold"), -1);
    VarName_RegisterUserSlots(VarName_StorePackedNames(kPacked, sizeof kPacked, true), offsets, hashes, 4, 4, 4);
    EXPECT_EQ(VarName_FindInstance("hp"), 2);
    EXPECT_EQ(VarName_FindInstance("gold"), 3);
}

// A data image holding names, and a locals block pointing into it.
struct LocalsImage {
    std::vector<uint8_t> image;
    std::vector<uint8_t> block;
    uint32_t AddText(const char* text) {
        const auto at = static_cast<uint32_t>(image.size());
        image.insert(image.end(), text, text + strlen(text) + 1);
        return at;
    }
    void Word(uint32_t w) {
        for (int i = 0; i < 4; ++i)
            block.push_back(static_cast<uint8_t>(w >> (8 * i)));
    }
};

TEST_F(VarNames, CodeLocals) {
    LocalsImage data;
    data.image.push_back(0);
    const uint32_t unit = data.AddText("vsl_Script_move");
    const uint32_t i = data.AddText("i"), j = data.AddText("j");
    data.Word(1);
    data.Word(2);
    data.Word(unit);
    data.Word(0);
    data.Word(i);
    data.Word(0);
    data.Word(j);
    ASSERT_TRUE(
        VarName_LoadCodeLocals(data.block.data(), data.block.size(), data.image.data(), data.image.size()));
    EXPECT_STREQ(VarName_NameOf("vsl_Script_move", -7, 100001), "j");
    EXPECT_STREQ(VarName_NameOf("vsl_Script_move", -7, 100002), "<unknown variable>");
    EXPECT_STREQ(VarName_NameOf("vsl_Script_other", -7, 100000), "<unknown variable>");

    // The debugger's look-up by name finds a local of the unit that the
    // interpreter is running, and none while it runs no unit or another.
    EXPECT_EQ(VarName_IdOfName("j", 2), -1);
    VMFrame running{};
    running.name = "vsl_Script_move";
    VM_CurrentFrame() = &running;
    EXPECT_EQ(VarName_IdOfName("j", 2), 100001);
    EXPECT_EQ(VarName_IdOfName("i", 3), 100000);
    EXPECT_EQ(VarName_IdOfName("j", 1), -1) << "not an instance variable";
    running.name = "vsl_Script_other";
    EXPECT_EQ(VarName_IdOfName("j", 2), -1);
    VM_CurrentFrame() = nullptr;

    // A block cut short or pointing outside the image is refused whole.
    std::vector<uint8_t> cut(data.block.begin(), data.block.end() - 4);
    EXPECT_FALSE(VarName_LoadCodeLocals(cut.data(), cut.size(), data.image.data(), data.image.size()));
    std::vector<uint8_t> outside = data.block;
    outside[24] = 0xFF;
    outside[25] = 0xFF;
    EXPECT_FALSE(
        VarName_LoadCodeLocals(outside.data(), outside.size(), data.image.data(), data.image.size()));
    std::vector<uint8_t> huge = data.block;
    huge[4] = 0xFF;
    huge[7] = 0x7F;
    EXPECT_FALSE(VarName_LoadCodeLocals(huge.data(), huge.size(), data.image.data(), data.image.size()));
    EXPECT_STREQ(VarName_NameOf("vsl_Script_move", -7, 100000), "i");
}

// Scripts that share one code entry: the locals are recorded under the
// entry's owner (the highest-indexed of them), and a local of another
// sharer is named through the owner while the collector is on.
TEST_F(VarNames, LocalsOfASharedCodeEntryComeFromItsOwner) {
    LocalsImage data;
    data.image.resize(8, 0);
    const uint32_t a = data.AddText("scr_a"), b = data.AddText("scr_b"), c = data.AddText("scr_c");
    const uint32_t unit = data.AddText("vsl_Script_scr_b"), local = data.AddText("speed");
    auto put = [&](uint32_t w) {
        for (int k = 0; k < 4; ++k)
            data.image.push_back(static_cast<uint8_t>(w >> (8 * k)));
    };
    std::vector<uint32_t> entries;
    for (auto [name, code] : {std::pair{a, 3u}, {b, 3u}, {c, 4u}}) {
        entries.push_back(static_cast<uint32_t>(data.image.size()));
        put(name);
        put(code);
    }
    const auto payload = static_cast<uint32_t>(data.image.size());
    put(3);
    for (uint32_t e : entries)
        put(e);
    CChunk chunk;
    chunk.image = {data.image.data(), static_cast<uint32_t>(data.image.size())};
    chunk.tag = ChunkTag("SCPT");
    chunk.payload = payload;
    chunk.length = 16;
    ASSERT_TRUE(Scripts_LoadChunk(chunk));
    EXPECT_STREQ(Script_FindCodeOwner("scr_a"), "scr_b");
    EXPECT_STREQ(Script_FindCodeOwner("scr_b"), "scr_b");
    EXPECT_STREQ(Script_FindCodeOwner("scr_c"), "scr_c");
    EXPECT_EQ(Script_FindCodeOwner("scr_none"), nullptr);

    data.Word(1);
    data.Word(1);
    data.Word(unit);
    data.Word(0);
    data.Word(local);
    ASSERT_TRUE(
        VarName_LoadCodeLocals(data.block.data(), data.block.size(), data.image.data(), data.image.size()));
    EXPECT_STREQ(VarName_NameOf("scr_a", -7, 100000), "<unknown variable>") << "collector off";
    ObjectsTest_ResetRuntime();
    GC_Load(true, 32, 32);
    EXPECT_STREQ(VarName_NameOf("scr_a", -7, 100000), "speed");
    EXPECT_STREQ(VarName_NameOf("scr_a", -7, 100001), "<unknown variable>");
    EXPECT_STREQ(VarName_NameOf("scr_c", -7, 100000), "<unknown variable>");
    ObjectsTest_ResetRuntime();
    Scripts_Free();
}

} // namespace
