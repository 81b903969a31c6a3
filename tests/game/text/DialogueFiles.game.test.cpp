// The generated game's dialogue files: one per language the text loader
// knows, each with the same keys, every message closed by its end line and
// every header naming a speaker the game has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/system/code_table.h"
#include "game/system/object_index.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace {

std::vector<std::string> Lines(const kkgame::IncludedFile& file) {
    std::vector<std::string> out;
    std::istringstream in(std::string(file.bytes.begin(), file.bytes.end()));
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

bool IsMessageKey(const std::string& line) {
    return line.size() >= 3 && line[0] == '#' && line.compare(0, 4, "#end") != 0 &&
           (line[1] == 's' || line[1] == 't' || line[1] == 'r' || line[1] == 'S' || line[1] == 'T');
}

TEST(DialogueFiles, EveryLanguageHasTheSameKeysAndEveryMessageEnds) {
    std::vector<kkgame::IncludedFile> files;
    std::string error;
    ASSERT_TRUE(kkgame::LoadIncludedFiles(kkgame::DefaultAssetFolder(), files, error)) << error;
    std::vector<std::string> names;
    for (const kkgame::IncludedFile& f : files)
        names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"data/dial.txt", "data/dial_e.txt", "data/dial_sc.txt", "data/dial_c.txt",
                                               "data/dial_k.txt", "data/dial_f.txt", "data/dial_g.txt",
                                               "data/staff.txt", "data/staff_c.txt"}));
    std::set<std::string> objects;
    for (int32_t i = 0; i < kGameObjectCount; ++i)
        objects.insert(game::ObjectNames()[i]);

    std::vector<std::string> firstKeys;
    for (const kkgame::IncludedFile& file : files) {
        if (file.name.compare(0, 9, "data/dial") != 0) continue; // the staff roll is no dialogue
        SCOPED_TRACE(file.name);
        const std::vector<std::string> lines = Lines(file);
        std::vector<std::string> keys;
        bool open = false;
        for (const std::string& line : lines) {
            if (IsMessageKey(line) || line[0] == '+' || line == "&&namelist") {
                EXPECT_FALSE(open) << "a message before " << line << " has no end line";
                keys.push_back(line);
                open = IsMessageKey(line);
            } else if (line.compare(0, 4, "#end") == 0) {
                open = false;
            } else if (open && line[0] == '$' && line.find("#pos,") == std::string::npos) {
                const std::string speaker = line.substr(line.find('#') + 1);
                EXPECT_TRUE(objects.count(speaker)) << line;
            }
        }
        EXPECT_FALSE(open) << "the last message has no end line";
        EXPECT_EQ(lines.front(), "&&namelist");
        if (firstKeys.empty()) firstKeys = keys;
        EXPECT_EQ(keys, firstKeys);
    }
    // Every message key the game opens: a missing one opens the window on
    // the top of the table (the name list) instead.
    std::vector<std::string> opened = {"#s0a", "#s0b", "#s12", "#s13", "#s32", "#s47",  "#t10",  "#t11",
                                       "#t14", "#t31", "#t33", "#t38", "#t46", "#ra50", "#ra51", "#ra52",
                                       "#ra54", "#ra56", "#ra57", "#ra60", "#ra61", "#ra62", "+switchwake"};
    const auto numbered = [&](const char* format, int32_t from, int32_t to) {
        for (int32_t n = from; n <= to; ++n) {
            char key[16];
            std::snprintf(key, sizeof key, format, n);
            opened.push_back(key);
        }
    };
    numbered("#s%02d", 0, 9);
    numbered("#s%02d", 17, 30);
    numbered("#s%02d", 34, 37);
    numbered("#s%02d", 39, 45);
    numbered("#ra%d", 0, 25);
    for (const std::string& key : opened)
        EXPECT_NE(std::find(firstKeys.begin(), firstKeys.end(), key), firstKeys.end()) << key;
}

// The sentences that stood in for dialogue before the game had lines of its
// own: none may come back into any text file, in any language.
TEST(DialogueFiles, NoPlaceholderSentenceIsLeft) {
    std::vector<kkgame::IncludedFile> files;
    std::string error;
    ASSERT_TRUE(kkgame::LoadIncludedFiles(kkgame::DefaultAssetFolder(), files, error)) << error;
    ASSERT_FALSE(files.empty());
    for (const kkgame::IncludedFile& file : files) {
        const std::vector<std::string> lines = Lines(file);
        for (size_t i = 0; i < lines.size(); ++i)
            for (const char* placeholder : {"Line of", "The next line", "It goes on", "A little more"})
                EXPECT_EQ(lines[i].find(placeholder), std::string::npos)
                    << file.name << " line " << i + 1 << ": " << lines[i];
    }
}

} // namespace
