// Saved-game value records and instance save records: golden bytes, round
// trips, and damaged records that must fail without allocating from their
// counts or changing the instance.
#include <gtest/gtest.h>

#include "engine/Code/Runtime_Runner.h"

#include <cstring>

#include <algorithm>
#include <string>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Access.h"
#include "engine/Code/Code_SaveValue.h"
#include "engine/Code/Code_Variable.h"
#include "tests/engine/Code/ValueTestSupport.h"
#include "support/InstanceTestSupport.h"
#include "support/MemoryBuffer.h"

namespace {

using SaveValue = InstanceTest;

std::vector<uint8_t> Written(const ScriptValue& v) {
    CMemoryBuffer buffer;
    EXPECT_TRUE(ScriptValue_WriteToBuffer(&v, &buffer));
    return buffer.data;
}

// For whole records: the position must end exactly at the buffer's size, so a reader that takes
// too few bytes fails even when the value looks right.
ScriptValue ReadBack(const std::vector<uint8_t>& bytes) {
    CMemoryBuffer buffer(bytes);
    ScriptValue v;
    EXPECT_TRUE(ScriptValue_ReadFromBuffer(&v, &buffer));
    EXPECT_EQ(buffer.Tell(), buffer.Size()) << "the reader mirrors the writer";
    return v;
}

TEST_F(SaveValue, GoldenRecordsAndRoundTrips) {
    ScriptValue real;
    ScriptValue_SetReal(&real, 2.5);
    // A record begins with a 32-bit kind word, followed by the payload of that kind: here kind 0
    // and an 8-byte double, 12 bytes in all.
    std::vector<uint8_t> golden;
    Bytes_S32(golden, 0);
    Bytes_F64(golden, 2.5);
    EXPECT_EQ(Written(real), golden);
    EXPECT_EQ(ReadBack(golden).real, 2.5);

    // A one-row array of "a" and "b".
    ScriptValue array;
    ScriptValue a, b;
    ScriptValue_SetString(&a, "a");
    ScriptValue_SetString(&b, "b");
    ScriptValue_SetIndexed(&array, &a, 0);
    ScriptValue_SetIndexed(&array, &b, 1);
    golden.clear();
    // Kind 2, then 1 row, then 2 elements in that row. The elements are full records of their own,
    // kind 1 and a text, so arrays can nest.
    Bytes_S32(golden, 2);
    Bytes_S32(golden, 1);
    Bytes_S32(golden, 2);
    Bytes_S32(golden, 1);
    Bytes_Text(golden, "a");
    Bytes_S32(golden, 1);
    Bytes_Text(golden, "b");
    EXPECT_EQ(Written(array), golden);
    ScriptValue back = ReadBack(golden);
    // ASSERT here and on the two counts, because the last check dereferences arr, rows[0] and
    // elements[1].
    ASSERT_EQ(back.Kind(), VALUE_ARRAY);
    ASSERT_EQ(back.arr->rowCount, 1);
    ASSERT_EQ(back.arr->rows[0].count, 2);
    EXPECT_STREQ(back.arr->rows[0].elements[1].str->text, "b");

    ScriptValue undefined;
    golden.clear();
    Bytes_S32(golden, VALUE_UNDEFINED);
    EXPECT_EQ(Written(undefined), golden);
    EXPECT_EQ(ReadBack(golden).Kind(), VALUE_UNDEFINED);

    ScriptValue i32, i64, boolean;
    ScriptValue_SetInt32(&i32, -7);
    // Needs more than 32 bits, so a payload cut to one word would not come back equal.
    ScriptValue_SetInt64(&i64, INT64_C(0x123456789A));
    ScriptValue_SetBool(&boolean, true);
    EXPECT_EQ(ReadBack(Written(i32)).i32, -7);
    EXPECT_EQ(ReadBack(Written(i64)).i64, INT64_C(0x123456789A));
    ScriptValue boolBack = ReadBack(Written(boolean));
    EXPECT_EQ(boolBack.kind, boolean.kind);
    EXPECT_EQ(boolBack.real, 1.0);
}

TEST_F(SaveValue, KindWordsAboveThirteenAreWrittenAndReadWhole) {
    // A kind word with bits above the kind number has no payload: the word
    // alone is written, and read back whole (only value operations mask it).
    for (uint32_t word : {0x01000000u, 0x01000007u, 0x0100000Du, 14u}) {
        // The low bytes of the first three words are 0, 7 and 13, the numbers of real, int32 and
        // bool, which do carry a payload. A writer that masked the word would add bytes after it,
        // and a reader that masked it would expect them.
        ScriptValue v;
        v.kind = word;
        v.real = 2.5; // not part of the record
        std::vector<uint8_t> golden;
        Bytes_S32(golden, static_cast<int32_t>(word));
        EXPECT_EQ(Written(v), golden) << std::hex << word;
        ScriptValue back = ReadBack(golden);
        EXPECT_EQ(back.kind, word) << std::hex << word;
        EXPECT_EQ(back.i64, 0) << std::hex << word;
        v.kind = VALUE_UNDEFINED;
    }
}

TEST_F(SaveValue, PointersKeepSixtyFourBits) {
    ScriptValue p;
    // Has bits set above the low 32, so a record that cut pointers to one word would lose 0x7FFF.
    // The address is stored and compared, not dereferenced.
    void* address = reinterpret_cast<void*>(static_cast<uintptr_t>(0x00007FFF12345678ull));
    ScriptValue_SetPtr(&p, address);
    std::vector<uint8_t> golden;
    Bytes_S32(golden, VALUE_PTR);
    Bytes_I64(golden, 0x00007FFF12345678ll);
    EXPECT_EQ(Written(p), golden);
    EXPECT_EQ(ReadBack(golden).ptr, address);
}

TEST_F(SaveValue, DamagedRecordsFailWithoutAllocatingFromTheirCounts) {
    struct Case {
        const char* what;
        std::vector<int32_t> words;
    };
    // The huge counts promise more than the bytes that follow can hold, so the reader has to check
    // them against the buffer before reserving memory. The cut-off element case promises two
    // elements and ends after the first, an int32 of 5; the cut-off real has a kind word and none
    // of its 8 bytes.
    for (const Case& c :
         {Case{"huge row count", {VALUE_ARRAY, 0x7FFFFFFF}}, Case{"negative row count", {VALUE_ARRAY, -1}},
          Case{"huge element count", {VALUE_ARRAY, 1, 0x40000000}},
          Case{"cut-off element", {VALUE_ARRAY, 1, 2, VALUE_INT32, 5}}, Case{"cut-off real", {VALUE_REAL}}}) {
        std::vector<uint8_t> bytes;
        for (int32_t w : c.words)
            Bytes_S32(bytes, w);
        CMemoryBuffer buffer(bytes);
        ScriptValue v;
        // Starts as a defined value, so that undefined afterwards proves the failed read reset it.
        ScriptValue_SetReal(&v, 1.0);
        EXPECT_FALSE(ScriptValue_ReadFromBuffer(&v, &buffer)) << c.what;
        EXPECT_EQ(v.Kind(), VALUE_UNDEFINED) << c.what;
    }

    std::vector<uint8_t> noNul;
    Bytes_S32(noNul, VALUE_STRING);
    noNul.push_back('x');
    CMemoryBuffer buffer(noNul);
    ScriptValue v;
    EXPECT_FALSE(ScriptValue_ReadFromBuffer(&v, &buffer)) << "a text without its NUL";

    // Arrays nested deeper than the limit are refused, not recursed into.
    std::vector<uint8_t> deep;
    // Three words per level: array, one row, one element. The loop goes five levels past the
    // limit.
    for (int i = 0; i < kSaveValueMaxDepth + 5; ++i) {
        Bytes_S32(deep, VALUE_ARRAY);
        Bytes_S32(deep, 1);
        Bytes_S32(deep, 1);
    }
    // Gives the innermost array a valid element, so the record is complete and its depth is the
    // reason left to refuse it.
    Bytes_S32(deep, VALUE_UNDEFINED);
    CMemoryBuffer deepBuffer(deep);
    EXPECT_FALSE(ScriptValue_ReadFromBuffer(&v, &deepBuffer));
}

// Records console output for a test. It stores the format text as passed, without expanding
// arguments, so checks have to look for the literal wording.
class CapturingConsole : public tagIConsole {
public:
    void Output(const char* format, ...) override { lines.push_back(format); }
    std::vector<std::string> lines;
};

TEST_F(SaveValue, InstanceRecordRoundTrip) {
    services.sprites[3] = FakeSprite(16, 16, 2);
    world.objects[5].sprite = 3;
    world.objects[5].depth = 7.0f;
    world.variableCount = 2;
    CInstance* in = Make(10.0f, 20.0f, 5);
    in->id = 100123;
    in->SetSpeed(2.0f);
    in->SetAlarm(11, 44);
    in->layerId = 9;
    ScriptValue_SetReal(in->GetSlot(0), 1.25);
    ScriptValue_SetString(in->GetSlot(1), "hello");

    CMemoryBuffer buffer;
    in->SaveState(&buffer);
    // Items 1-43 take 43 words, item 44 (no path record) one, the layer id
    // one, the count one, then the two value records.
    std::vector<uint8_t> head(buffer.data.begin(), buffer.data.begin() + 4);
    std::vector<uint8_t> expectHead;
    Bytes_S32(expectHead, 100123);
    EXPECT_EQ(head, expectHead);
    // 43 + 1 + 1 + 1 = 46 words of 4 bytes, so the value records start at byte 184.
    size_t recordStart = 46 * 4;
    // 12 bytes for the real (kind and double), 4 for the string's kind and 6 for "hello" with its
    // NUL: 206 in all.
    EXPECT_EQ(buffer.data.size(), recordStart + 12 + 4 + 6);
    int32_t presentFlag = 0, layer = 0;
    std::memcpy(&presentFlag, buffer.data.data() + 43 * 4, 4);
    std::memcpy(&layer, buffer.data.data() + 44 * 4, 4);
    EXPECT_EQ(presentFlag, 0);
    EXPECT_EQ(layer, 9);

    CInstance* out = Make(0.0f, 0.0f, 5);
    const uint32_t attributes = JS_PROP_ENUMERABLE | JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE;
    // Set before the load, as the record holds no attributes: they survive only if the reader
    // leaves the flags word alone.
    out->GetSlot(1)->flags = attributes;
    buffer.Seek(0, 0);
    EXPECT_TRUE(out->LoadState(&buffer, true));
    EXPECT_EQ(out->GetSlot(1)->flags, attributes) << "a cell read from the record keeps its attributes";
    EXPECT_EQ(out->id, 100123);
    EXPECT_EQ(out->x, 10.0f);
    EXPECT_EQ(out->speed, 2.0f);
    EXPECT_EQ(out->GetAlarm(11), 44);
    EXPECT_EQ(out->layerId, 9);
    EXPECT_EQ(out->GetSlot(0)->real, 1.25);
    EXPECT_STREQ(out->GetSlot(1)->str->text, "hello");
    EXPECT_EQ(out->pathTimeline, nullptr);
}

TEST_F(SaveValue, LoadingWarnsOnAVariableMismatchAndSkipsListsWhenDeactivated) {
    world.objects[1] = FakeDefinition();
    world.variableCount = 1;
    CInstance* saved = Make(1.0f, 2.0f, 1);
    // Gives the instance a path record, so the load has to build one too, which the pathTimeline
    // checks below look at.
    saved->SetPathSpeed(3.0f);
    saved->instanceFlags |= INSTANCE_DEACTIVATED;
    CMemoryBuffer buffer;
    saved->SaveState(&buffer);

    world.variableCount = 2; // the game now has one variable more
    CInstance* loaded = Make(0.0f, 0.0f, -100);
    // Emptied so that anything found in the list afterwards was put there by the load.
    world.objects[1].instances.clear();
    CapturingConsole console;
    tagIConsole* was = g_ReleaseConsole;
    g_ReleaseConsole = &console;
    buffer.Seek(0, 0);
    EXPECT_TRUE(loaded->LoadState(&buffer, true));
    // Restored before the first ASSERT, which could return early and leave the global pointing at
    // a console that has gone out of scope.
    g_ReleaseConsole = was;
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_NE(console.lines[0].find("WARNING! game_load variable mismatch - unpredictable results!"),
              std::string::npos);
    EXPECT_TRUE(world.objects[1].instances.empty()) << "a deactivated instance joins no lists";
    ASSERT_NE(loaded->pathTimeline, nullptr);
    EXPECT_EQ(loaded->pathTimeline->pathSpeed, 3.0f);

    // A cut-off record changes nothing.
    CInstance* untouched = Make(5.0f, 6.0f, -100);
    // 100 bytes are 25 words, so the record ends inside its 43 leading one-word items. A loader
    // that stored fields as it read them would leave the instance half changed.
    std::vector<uint8_t> cut(buffer.data.begin(), buffer.data.begin() + 100);
    CMemoryBuffer shortBuffer(cut);
    EXPECT_FALSE(untouched->LoadState(&shortBuffer, true));
    EXPECT_EQ(untouched->x, 5.0f);
    EXPECT_EQ(untouched->id, 100000);
}

} // namespace

namespace {

// Adds what the globals section works on: three global slots, a fresh flag table and the global
// object.
class SaveGlobals : public InstanceTest {
protected:
    void SetUp() override {
        InstanceTest::SetUp();
        VarName_Reset(3, 0, 0);
        GlobalFlags_Clear(); // as the start-up makes the table
        global = GC_GlobalObject();
        ASSERT_NE(global, nullptr);
    }
    void TearDown() override {
        GlobalFlags_Free();
        VarName_Free();
        InstanceTest::TearDown();
    }
    KKObjectBase* global = nullptr;
};

TEST_F(SaveGlobals, SectionRoundTripAndGoldenHead) {
    ScriptValue_SetReal(global->GetSlot(0), 2.5);
    ScriptValue_SetString(global->GetSlot(1), "x");
    ScriptValue_SetUndefined(global->GetSlot(2));
    CMemoryBuffer buffer;
    Globals_WriteToBuffer(&buffer);
    std::vector<uint8_t> head;
    // The section is the global count, one value record per global, the flag count, then the flags
    // as 4-byte words. Here the head is 4 + 12 + 6 + 4 + 4 = 30 bytes, with 40000 bytes of flags
    // behind it.
    Bytes_S32(head, 3);
    Bytes_S32(head, 0);
    Bytes_F64(head, 2.5);
    Bytes_S32(head, 1);
    Bytes_Text(head, "x");
    Bytes_S32(head, VALUE_UNDEFINED);
    Bytes_S32(head, 10000);
    ASSERT_EQ(buffer.data.size(), head.size() + 10000u * 4u) << "10,000 flags as zeros";
    EXPECT_TRUE(std::equal(head.begin(), head.end(), buffer.data.begin()));

    // A slot and a flag are changed after the save, so the saved values can come back only through
    // the load.
    ScriptValue_SetReal(global->GetSlot(0), 9.0);
    GlobalFlags_Table()[7] = 1;
    buffer.Seek(0, 0);
    EXPECT_TRUE(Globals_ReadFromBuffer(&buffer));
    EXPECT_EQ(global->GetSlot(0)->real, 2.5);
    EXPECT_STREQ(global->GetSlot(1)->str->text, "x");
    EXPECT_EQ(GlobalFlags_Count(), 10000);
    EXPECT_EQ(GlobalFlags_Table()[7], 0);

    // A cut-off section changes nothing.
    ScriptValue_SetReal(global->GetSlot(0), 9.0);
    // 200 bytes hold the three values whole (they end at byte 26) and the flag count, but just 170
    // bytes of flags. Slot 0 must still keep 9.0, so the reader can't store globals before it has
    // the whole section.
    CMemoryBuffer cut(std::vector<uint8_t>(buffer.data.begin(), buffer.data.begin() + 200));
    EXPECT_FALSE(Globals_ReadFromBuffer(&cut));
    EXPECT_EQ(global->GetSlot(0)->real, 9.0);
    EXPECT_EQ(GlobalFlags_Count(), 10000);

    // A section saved by a game with another global count.
    std::vector<uint8_t> other;
    // The section stops after a count of 2, against the fixture's 3, so the error has to come from
    // the count alone, before a value is read.
    Bytes_S32(other, 2);
    CMemoryBuffer otherBuffer(other);
    EXPECT_NE(RaisedError([&] { Globals_ReadFromBuffer(&otherBuffer); }).find("Save game format has changed"),
              std::string::npos);

    // An empty flag table frees the table.
    std::vector<uint8_t> noFlags;
    Bytes_S32(noFlags, 3);
    for (int i = 0; i < 3; ++i)
        Bytes_S32(noFlags, VALUE_UNDEFINED);
    // A count of 0 with nothing after it is a complete section, unlike the cut-off one above.
    Bytes_S32(noFlags, 0);
    CMemoryBuffer noFlagsBuffer(noFlags);
    EXPECT_TRUE(Globals_ReadFromBuffer(&noFlagsBuffer));
    EXPECT_EQ(GlobalFlags_Count(), 0);
    EXPECT_EQ(GlobalFlags_Table(), nullptr);
}

// A cell's flags word holds its property attributes, which a load leaves as
// they were: a value record carries none.
TEST_F(SaveGlobals, ALoadKeepsTheAttributesOfTheCellsItReadsInto) {
    constexpr uint32_t kAll = JS_PROP_ENUMERABLE | JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE;
    ScriptValue_SetReal(global->GetSlot(0), 2.5);
    global->GetSlot(0)->flags = kAll;
    ScriptValue_SetString(global->GetSlot(1), "x");
    // A different mask from slot 0, so a load that stamped one common value on the cells would be
    // caught.
    global->GetSlot(1)->flags = JS_PROP_WRITABLE;
    CMemoryBuffer buffer;
    Globals_WriteToBuffer(&buffer);
    buffer.Seek(0, 0);
    EXPECT_TRUE(Globals_ReadFromBuffer(&buffer));
    EXPECT_EQ(global->GetSlot(0)->flags, kAll);
    EXPECT_EQ(global->GetSlot(1)->flags, JS_PROP_WRITABLE);
    EXPECT_EQ(global->GetSlot(0)->real, 2.5);

    // The same rule on the single-value reader: a real cell turns into a string while its flags
    // stay.
    CMemoryBuffer one(Written(*global->GetSlot(1)));
    ScriptValue cell;
    ScriptValue_SetReal(&cell, 1.0);
    cell.flags = kAll;
    ASSERT_TRUE(ScriptValue_ReadFromBuffer(&cell, &one));
    EXPECT_EQ(cell.flags, kAll);
    EXPECT_STREQ(cell.str->text, "x");
}

// A global named first at run time has a slot past the game's own: the
// section keeps the game's count, so a save made after it still loads
// in a run that has not named it yet.
TEST_F(SaveGlobals, AGlobalNamedAtRunTimeLeavesTheSectionAsTheGameHasIt) {
    for (int32_t i = 0; i < 3; ++i)
        VarName_Register(("g" + std::to_string(i)).c_str(), -5, i);
    CMemoryBuffer before;
    Globals_WriteToBuffer(&before);
    // Slot 3 is the first past the fixture's three. ASSERT, as the comparison below says nothing
    // unless the name really got a new slot.
    ASSERT_EQ(VarName_GlobalId(global, "late"), 3);
    CMemoryBuffer after;
    Globals_WriteToBuffer(&after);
    EXPECT_EQ(after.data, before.data);
    after.Seek(0, 0);
    // The empty text shows that the global count check didn't fire, and the inner EXPECT_TRUE that
    // the load also succeeded.
    EXPECT_EQ(RaisedError([&] { EXPECT_TRUE(Globals_ReadFromBuffer(&after)); }), "");
}

} // namespace
