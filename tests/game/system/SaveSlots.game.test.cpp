// The save slots on the generated game: a save writes 2,000 Base64 lines
// with the progress in its fixed entries and the date stamp, a second save
// replaces the first, a slot never saved loads as zeros, a saved slot loads
// back into the same globals, and slots cut off or edited by hand load as
// far as they can be read without a runtime error.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/Base/Base64.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Support/LoadSave.h"
#include "game/system/scripts.h"
#include "support/FilesTestSupport.h"
#include "game/GameTestValues.h"
#include "support/GameHarness.h"

namespace {

using namespace gametest;

// The buffer gets one byte past the decoded length for a terminator, and returning through c_str()
// cuts the result at the first NUL, so the padding never reaches a comparison. Text with a NUL
// inside it would come back shortened.
std::string Decode(const std::string& line) {
    std::string out(Base64_DecodedLength(line.c_str()) + 1, '\0');
    Base64_Decode(line.c_str(), out.data(), out.size(), true);
    return out.c_str();
}

std::string Encode(const std::string& text) {
    std::string out(Base64_EncodedSize(text.size()), '\0');
    Base64_Encode(text.data(), text.size(), out.data());
    return out.c_str();
}

// Makes reals and texts comparable as one string: Number(77) and the text "77" both print as "77",
// so a test that cares which it got must check Kind() too. %g keeps six significant digits, enough
// for the values used here. A value of another kind prints as its kind's name.
std::string Printed(const ScriptValue& v) {
    if (v.Kind() == VALUE_STRING) return v.str != nullptr && v.str->text != nullptr ? v.str->text : "";
    if (v.Kind() == VALUE_REAL) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%g", v.real);
        return buffer;
    }
    return ScriptValue_KindName(&v);
}

class SaveSlots : public filestest::FilePlaces {
protected:
    // Optional, so that the game starts only after the base class has set up its places and ends
    // before they are taken down.
    std::optional<GameHarness> harness;
    GameHarness& G() { return *harness; }
    // Belongs to the running game, so it is valid only while the harness lives; Run passes it as
    // both instances of the script call.
    CInstance* boot = nullptr;

    void SetUp() override {
        filestest::FilePlaces::SetUp();
        harness.emplace();
        G().StandInAudio();
        ASSERT_TRUE(G().LoadGame(GameHarness::GameFile()));
        boot = G().InstancesOf("on_game")[0];
        // One frame runs before the globals are filled in, so nothing in the boot object's first
        // step can overwrite them.
        G().Frame();
        // A new game: entries 0 to 1,999 of the save array are 0.
        for (int32_t k = 0; k < 2000; ++k)
            G().SetGlobal("save_temp", Number(0), k);
        // The heroine's element, which the player object sets in a stage.
        G().SetGlobal("attribute", Number(1));
    }
    void TearDown() override {
        harness.reset();
        filestest::FilePlaces::TearDown();
    }

    // Calls the script directly instead of waiting for game code to reach it. Mode 1 writes the
    // slot and mode 0 reads it; restore 1 also puts what was read into the globals, while 0 only
    // hands back the array.
    ScriptValue Run(double mode, double slot, double x, double y, double restore) {
        ScriptValue a[5] = {Number(mode), Number(slot), Number(x), Number(y), Number(restore)};
        ScriptValue* args[5] = {&a[0], &a[1], &a[2], &a[3], &a[4]};
        ScriptValue result;
        vsl_Script_load_save_data(boot, boot, result, 5, args);
        return result;
    }

    std::string SlotPath(int slot) {
        std::string path;
        LoadSave_SavePath(path, ("game" + std::to_string(slot) + ".sav").c_str());
        return path;
    }

    // The file's lines (each must end in CR LF).
    std::vector<std::string> Lines(int slot) {
        const std::string text = filestest::ReadAll(SlotPath(slot));
        std::vector<std::string> lines;
        size_t at = 0;
        while (at < text.size()) {
            const size_t end = text.find("\r\n", at);
            EXPECT_NE(end, std::string::npos) << "a line without CR LF";
            // Stopping here matters: npos + 2 wraps round to 1, and the loop would read the text
            // again from its second character.
            if (end == std::string::npos) break;
            lines.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }

    // True only when all five script pointers are set; the round trip test skips itself otherwise.
    static bool SharedScriptsWritten() {
        return vsl_Script_string_to_round2 != nullptr && vsl_Script_one_line_array != nullptr &&
               vsl_Script_list_line != nullptr && vsl_Script_string_right != nullptr &&
               vsl_Script_string_to_round != nullptr;
    }
};

TEST_F(SaveSlots, ASaveWritesTwoThousandBase64LinesWithTheProgressAndTheDate) {
    G().SetGlobal("gold", Number(1234));
    G().SetGlobal("hpup", Number(2.5));
    G().SetGlobal("juel03", Number(-3));
    G().SetGlobal("experience", Number(57.9));
    G().SetGlobal("skilluse", Number(1));
    G().SetGlobal("skill", Number(3), 0);
    G().SetGlobal("skill", Number(7), 1);
    G().SetGlobal("sword_list_txt", TextValue("1001"));
    G().SetGlobal("save_temp", TextValue("flag"), 500);
    const ScriptValue result = Run(1, 0, 320, 240, 0);
    EXPECT_EQ(Printed(result), "0");

    const std::vector<std::string> lines = Lines(0);
    ASSERT_EQ(lines.size(), 2000u);
    // The numbers show how each value is turned into text: x and y go to entries 100 and 101, hpup
    // 2.5 is written with two decimals as "2.50", and experience 57.9 loses its fraction and
    // becomes "57". Entry 18 counts the two skills set above, and "flag" at 500 shows that an
    // entry already in save_temp is carried through.
    const struct {
        int entry;
        const char* text;
    } expected[] = {{0, "3"},      {1, "7"},      {2, "0"},       {18, "2"},   {19, "1"},
                    {100, "320"},  {101, "240"},     {104, "2.50"}, {106, "57"},
                    {113, "-3"},   {118, "1234"}, {124, "-1"},    {127, "1"},    {290, "1001"}, {291, ""},
                    {500, "flag"}, {1000, "0"},   {1999, "0"}};
    for (const auto& e : expected)
        EXPECT_EQ(Decode(lines[e.entry]), e.text) << "entry " << e.entry;
    // Only the shape of the stamp is checked, since the clock differs on each run.
    EXPECT_TRUE(std::regex_match(Decode(lines[107]), std::regex(R"(\d\d:\d\d \d\d/\d\d/\d{4})")))
        << Decode(lines[107]);
    // The raw line is compared as well, so a mistake shared by the Base64 encoder and decoder
    // cannot hide itself.
    EXPECT_EQ(lines[118], "MTIzNA==");

    // A second save replaces the first whole.
    Run(1, 0, 0, 0, 0);
    // Appending instead of replacing would give 4,000 lines.
    EXPECT_EQ(Lines(0).size(), 2000u);
    // Other modes write nothing.
    Run(2, 1, 0, 0, 0);
    // Slot 1 has not been written in this test, so a file there could only come from the mode 2
    // call.
    EXPECT_FALSE(filestest::Exists(SlotPath(1)));
}

TEST_F(SaveSlots, ASlotNeverSavedLoadsAsZerosAndChangesNoGlobal) {
    G().SetGlobal("gold", Number(77));
    ScriptValue loaded = Run(0, 2, 0, 0, 1);
    ASSERT_EQ(loaded.Kind(), VALUE_ARRAY);
    ScriptValue entry;
    ScriptValue_GetIndexed(&entry, &loaded, 0);
    EXPECT_EQ(Printed(entry), "0");
    ScriptValue_GetIndexed(&entry, &loaded, 1999);
    EXPECT_EQ(Printed(entry), "0");
    // Entry 2000, one past the 2,000 saved ones, holds the mark "#", here even without a file.
    ScriptValue_GetIndexed(&entry, &loaded, 2000);
    EXPECT_EQ(Printed(entry), "#");
    EXPECT_EQ(Printed(G().GetGlobal("gold")), "77");
}

TEST_F(SaveSlots, ALoadWithoutRestoreHandsBackTextsAndLeavesTheGlobals) {
    G().SetGlobal("gold", Number(1234));
    Run(1, 1, 10, 20, 0);
    // Changed after the save, so that a load which restored by mistake would show 1234 instead of
    // 5.
    G().SetGlobal("gold", Number(5));
    ScriptValue loaded = Run(0, 1, 0, 0, 0);
    ScriptValue entry;
    ScriptValue_GetIndexed(&entry, &loaded, 118);
    EXPECT_EQ(entry.Kind(), VALUE_STRING);
    EXPECT_EQ(Printed(entry), "1234");
    ScriptValue_GetIndexed(&entry, &loaded, 2000);
    EXPECT_EQ(Printed(entry), "#");
    EXPECT_EQ(Printed(G().GetGlobal("gold")), "5");
}

TEST_F(SaveSlots, ASavedSlotLoadsBackIntoTheSameGlobals) {
    if (!SharedScriptsWritten()) GTEST_SKIP() << "needs the shared game scripts (string_to_round2, one_line_array, ...)";
    G().SetGlobal("gold", Number(1234));
    G().SetGlobal("hpup", Number(2.5));
    G().SetGlobal("mpup", Number(3));
    G().SetGlobal("juel03", Number(-3));
    G().SetGlobal("experience", Number(900));
    G().SetGlobal("ex_mode", Number(2));
    G().SetGlobal("extra_equip_C", Number(-1));
    G().SetGlobal("extra_array_B", TextValue("=sword03"), 1);
    G().SetGlobal("extra_array_C", TextValue("=bow01"), 0);
    G().SetGlobal("extra_array_C", TextValue("=bow04"), 1);
    G().SetGlobal("sword_list_txt", TextValue("#"));
    Run(1, 0, 0, 0, 0);
    // Cleared so that the expected values can only come from the file. The sword list needs no
    // clearing: it was saved as "#" and must come back as "1001".
    for (const char* name : {"gold", "hpup", "mpup", "juel03", "experience", "ex_mode", "extra_equip_C"})
        G().SetGlobal(name, Number(0));
    G().SetGlobal("extra_array_B", Number(0));
    G().SetGlobal("extra_array_C", Number(0));
    Run(0, 0, 0, 0, 1);
    // Not everything returns as it was: hpup goes in as 2.5 and comes back as the whole number 2.
    // The bow list was never set here; its "01001" has ones at positions 1 and 4, counted from 0,
    // matching bow01 and bow04.
    const struct {
        const char* name;
        const char* value;
    } expected[] = {{"gold", "1234"}, {"hpup", "2"},   {"mpup", "3"},          {"juel03", "-3"},
                    {"experience", "900"}, {"ex_mode", "2"}, {"extra_equip_C", "-1"}, {"sword_list_txt", "1001"},
                    {"bow_list_txt", "01001"}};
    for (const auto& e : expected)
        EXPECT_EQ(Printed(G().GetGlobal(e.name)), e.value) << e.name;
    EXPECT_EQ(Printed(G().GetGlobal("extra_array_B", 1)), "=sword03");
    EXPECT_EQ(Printed(G().GetGlobal("extra_array_C", 1)), "=bow04");
    EXPECT_TRUE(G().RuntimeErrors().empty());
}

TEST_F(SaveSlots, ASlotCutOffOrEditedByHandLoadsWhatCanBeReadWithoutARuntimeError) {
    // The noise is built with an explicit length of 5 because its first byte is NUL; without the
    // length the string would be empty and repeat the case before it.
    const std::vector<std::string> files = {
        // Cut off after three lines, the last without its line end.
        Encode("5") + "\r\n" + Encode("6") + "\r\n" + Encode("7"),
        // A skill count far past the skill entries, and lines that are no Base64.
        [] {
            std::string text;
            for (int k = 0; k < 2000; ++k)
                text += (k == 18 ? Encode("99999") : k == 118 ? std::string("!!not base64!!") : Encode("1")) + "\r\n";
            return text;
        }(),
        // Empty, and binary noise.
        "",
        std::string("\x00\xff\r\n\x80", 5),
    };
    for (const std::string& file : files) {
        filestest::WriteAll(SlotPath(0), file);
        ScriptValue loaded = Run(0, 0, 0, 0, 1);
        ASSERT_EQ(loaded.Kind(), VALUE_ARRAY);
        ScriptValue entry;
        ScriptValue_GetIndexed(&entry, &loaded, 2000);
        EXPECT_EQ(Printed(entry), "#");
        // The last entry must be a text even when the file ended long before it, as with the
        // three-line one.
        ScriptValue_GetIndexed(&entry, &loaded, 1999);
        EXPECT_EQ(entry.Kind(), VALUE_STRING);
    }
    // Loads the last file, the binary noise, once more without restoring, so the error check below
    // covers both ways of loading.
    ScriptValue loaded = Run(0, 0, 0, 0, 0);
    EXPECT_TRUE(G().RuntimeErrors().empty());
}

} // namespace
