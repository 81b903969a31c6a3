// The generated game's dialogue files: one per language the text loader
// knows, each with the same keys, every message closed by its end line and
// every header naming a speaker the game has; each Chinese file in its own
// script, and every other language with its own lines for what the player
// reads; every enemy, weapon and item entry with a real name and a
// description of its own, each fitting where the game draws it in the
// language's own font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameTestValues.h"
#include "game/system/code_table.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "support/GameHarness.h"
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

// Characters written differently in the two Chinese scripts, each
// traditional one above its simplified one: those of the game's own lines
// and of the words its names are made of. A character that both scripts
// write (台, 后, 里, 干 ...) is in neither row.
const char* const kTraditional =
    "與東兩爲烏樂書亞從們會傳傷體儲關獸決凍減鳳擊剛剎劍劇務動勵單賣衛卻廳雙變嗎啓喚圖"
    "聖場壞塊堅牆殼備夠頭獎寶對將層嵐幣師幟莊牀異彈強歸態總懸驚懼憤戲撲護攔擇擋揮換擲"
    "敵數斬斷時暫殺條來槍樣檔夢橫歡殘氣沒漿渦滿燈靈災點燭燒燙熱狀獅獵豬環現電療盤礎離"
    "積競級組終絆經綁結繞繼緒續繩縛縫纏網腸膚膽腳臉藍蟻補襲裝見規觸計認讓記許設話該語"
    "說請誰調謝負財敗貨購貫賤貴費賭賞賜賠贈贏躍車轉輪輕輸邊過運還這進遠連選鈍鋼鉤鈕錢"
    "鐵銅鎧銀鎖鋒銳錯錘鍵鏡長門閃閉間閘隊階險隱靜韌頁頂項預頸顆額風颶飛馬馳驢騎髏魚鯊"
    "鯨鱷鱗鳥鴉鷲鷹齒龍龜";
const char* const kSimplified =
    "与东两为乌乐书亚从们会传伤体储关兽决冻减凤击刚刹剑剧务动励单卖卫却厅双变吗启唤图"
    "圣场坏块坚墙壳备够头奖宝对将层岚币师帜庄床异弹强归态总悬惊惧愤戏扑护拦择挡挥换掷"
    "敌数斩断时暂杀条来枪样档梦横欢残气没浆涡满灯灵灾点烛烧烫热状狮猎猪环现电疗盘础离"
    "积竞级组终绊经绑结绕继绪续绳缚缝缠网肠肤胆脚脸蓝蚁补袭装见规触计认让记许设话该语"
    "说请谁调谢负财败货购贯贱贵费赌赏赐赔赠赢跃车转轮轻输边过运还这进远连选钝钢钩钮钱"
    "铁铜铠银锁锋锐错锤键镜长门闪闭间闸队阶险隐静韧页顶项预颈颗额风飓飞马驰驴骑髅鱼鲨"
    "鲸鳄鳞鸟鸦鹫鹰齿龙龟";

// The code points of a UTF-8 text.
std::u32string CodePoints(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t point = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            point = point << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(point);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

const kkgame::IncludedFile& FileNamed(const std::vector<kkgame::IncludedFile>& files, const std::string& name) {
    for (const kkgame::IncludedFile& f : files)
        if (f.name == name) return f;
    ADD_FAILURE() << "no " << name;
    return files.front();
}

// The traditional file (the game's Chinese) holds no simplified character,
// and the Chinese edition's files (its dialogue and its staff roll) no
// traditional one.
TEST(DialogueFiles, EachChineseFileIsWrittenInOneScript) {
    std::vector<kkgame::IncludedFile> files;
    std::string error;
    ASSERT_TRUE(kkgame::LoadIncludedFiles(kkgame::DefaultAssetFolder(), files, error)) << error;
    const std::u32string traditional = CodePoints(kTraditional), simplified = CodePoints(kSimplified);
    ASSERT_EQ(traditional.size(), simplified.size());
    const struct {
        const char* file;
        const std::u32string& foreign;
    } kFiles[] = {{"data/dial_c.txt", simplified}, {"data/dial_sc.txt", traditional}, {"data/staff_c.txt", traditional}};
    for (const auto& file : kFiles) {
        const char* name = file.file;
        const std::u32string& foreign = file.foreign;
        const std::vector<std::string> lines = Lines(FileNamed(files, name));
        ASSERT_FALSE(lines.empty()) << name;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::u32string points = CodePoints(lines[i]);
            EXPECT_TRUE(std::none_of(points.begin(), points.end(),
                                     [&](char32_t c) { return foreign.find(c) != std::u32string::npos; }))
                << name << " line " << i + 1 << " writes a character of the other script: " << lines[i];
        }
    }
}

// Every line the player reads outside the names and descriptions of
// weapons, enemies and items (the "=" and "@" entries) is in the file's own
// language: no non-English file keeps the English line, but for the words
// that language shares with English.
TEST(DialogueFiles, EveryOtherLanguageTranslatesItsMenusAndMessages) {
    std::vector<kkgame::IncludedFile> files;
    std::string error;
    ASSERT_TRUE(kkgame::LoadIncludedFiles(kkgame::DefaultAssetFolder(), files, error)) << error;
    const std::vector<std::string> english = Lines(FileNamed(files, "data/dial_e.txt"));
    const std::set<std::pair<std::string, std::string>> shared = {
        {"data/dial_f.txt", "Mentor"}, {"data/dial_f.txt", "volume"}, {"data/dial_f.txt", "pause"},
        {"data/dial_f.txt", "Ricochets"}, {"data/dial_f.txt", "Total"}, {"data/dial_f.txt", "Double"},
        {"data/dial_f.txt", "Triple"}, {"data/dial_g.txt", "Gold"}};
    const auto hasLetters = [](const std::string& line) {
        return std::any_of(line.begin(), line.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
    };
    for (const char* name : {"data/dial.txt", "data/dial_c.txt", "data/dial_sc.txt", "data/dial_k.txt",
                             "data/dial_f.txt", "data/dial_g.txt"}) {
        const std::vector<std::string> lines = Lines(FileNamed(files, name));
        ASSERT_EQ(lines.size(), english.size()) << name << ": the files keep their lines in step";
        bool names = false;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = english[i];
            if (line.empty()) continue;
            if (line[0] == '=' || line[0] == '@' || line[0] == '+' || line[0] == '&' || line[0] == '#') {
                names = line[0] == '=' || line[0] == '@';
                continue;
            }
            if (names || line[0] == '$' || !hasLetters(line) || shared.count({name, line})) continue;
            EXPECT_NE(lines[i], line) << name << " line " << i + 1 << " is the English line";
        }
    }
}

// The name entries: a key line ("=sword03", "=bow02", "=item04",
// "=enemy_070", "@88"), the name on the next line and the description on
// the one after.
struct NameEntry {
    std::string key, name, description;
};
bool IsNameKey(const std::string& line) {
    return line.compare(0, 6, "=sword") == 0 || line.compare(0, 4, "=bow") == 0 ||
           line.compare(0, 5, "=item") == 0 || line.compare(0, 7, "=enemy_") == 0 ||
           (line.size() == 3 && line[0] == '@');
}
std::vector<NameEntry> NameEntries(const std::vector<std::string>& lines) {
    std::vector<NameEntry> out;
    for (size_t i = 0; i < lines.size(); ++i)
        if (IsNameKey(lines[i]))
            out.push_back({lines[i], i + 1 < lines.size() ? lines[i + 1] : "",
                           i + 2 < lines.size() ? lines[i + 2] : ""});
    return out;
}
std::string Family(const std::string& key) {
    return key.substr(0, key.find_first_of("0123456789"));
}
bool HasDigit(const std::string& text) {
    // ASCII digits and the full-width ones (EF BC 90 .. EF BC 99).
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') return true;
        if (i + 2 < text.size() && static_cast<unsigned char>(text[i]) == 0xEF &&
            static_cast<unsigned char>(text[i + 1]) == 0xBC &&
            static_cast<unsigned char>(text[i + 2]) >= 0x90 &&
            static_cast<unsigned char>(text[i + 2]) <= 0x99)
            return true;
    }
    return false;
}

// Stand-in names ("Creature 070", "Sword 00", "魔物140") and shared
// descriptions are what a player reads as unfinished: every enemy, sword,
// bow and item of every language has a name without a number, a
// description, and neither is shared with another of its family; every
// language names the same things.
TEST(DialogueFiles, EveryEnemyWeaponAndItemHasARealNameAndADescriptionOfItsOwn) {
    std::vector<kkgame::IncludedFile> files;
    std::string error;
    ASSERT_TRUE(kkgame::LoadIncludedFiles(kkgame::DefaultAssetFolder(), files, error)) << error;
    std::vector<std::string> firstKeys;
    for (const kkgame::IncludedFile& file : files) {
        if (file.name.compare(0, 9, "data/dial") != 0) continue;
        SCOPED_TRACE(file.name);
        const std::vector<NameEntry> entries = NameEntries(Lines(file));
        std::vector<std::string> keys;
        // By family, each text and the key that has it.
        std::map<std::string, std::map<std::string, std::string>> names, descriptions;
        for (const NameEntry& e : entries) {
            keys.push_back(e.key);
            EXPECT_FALSE(e.name.empty() || IsNameKey(e.name) || e.name[0] == '#' || e.name[0] == '+')
                << e.key;
            EXPECT_FALSE(HasDigit(e.name)) << e.key << " is named " << e.name;
            EXPECT_FALSE(e.description.empty() || IsNameKey(e.description) || e.description[0] == '#' ||
                         e.description[0] == '+')
                << e.key << " has no description";
            const std::string family = Family(e.key);
            if (family == "=item") continue; // the shop's goods repeat in its own section
            const auto name = names[family].emplace(e.name, e.key);
            EXPECT_TRUE(name.second) << e.key << " and " << name.first->second << " are both " << e.name;
            const auto description = descriptions[family].emplace(e.description, e.key);
            EXPECT_TRUE(description.second)
                << e.key << " and " << description.first->second << " share " << e.description;
        }
        // The shop shows its goods from its own section, two lines each.
        const std::vector<std::string> lines = Lines(file);
        const size_t shop =
            static_cast<size_t>(std::find(lines.begin(), lines.end(), "+purchase01") - lines.begin());
        ASSERT_LT(shop + 10, lines.size());
        for (const NameEntry& e : entries) {
            if (Family(e.key) != "=item") continue;
            const size_t n = std::stoul(e.key.substr(5));
            EXPECT_EQ(lines[shop + 1 + 2 * n], e.name) << e.key;
            EXPECT_EQ(lines[shop + 2 + 2 * n], e.description) << e.key;
        }
        if (firstKeys.empty()) firstKeys = keys;
        EXPECT_EQ(keys, firstKeys);
    }
    std::map<std::string, int32_t> counts;
    for (const std::string& key : firstKeys)
        ++counts[Family(key)];
    EXPECT_EQ(counts["=sword"], 27);
    EXPECT_EQ(counts["=bow"], 20);
    EXPECT_EQ(counts["=enemy_"], 102);
    EXPECT_EQ(counts["=item"], 5);
}

// Where the game draws these texts, at half size in the language's text
// font: a weapon's name in the equipment page's list (from x 41 to the
// marks at 154) and the shop's (from 187 to the figures at 305); an enemy's
// name in the status plate's room of 115 pixels before the plate widens;
// a weapon's description on the equipment page's plate (280 pixels from
// 194, the text at 203) and an enemy's held to the same; the shop's goods
// on its lower panel (342 pixels from 149, the text at 157); a pick-up's
// name and description across the screen. Descriptions have two lines at
// most, as the plates are high.
TEST(DialogueFiles, NamesAndDescriptionsFitWhereTheyAreDrawnInEveryLanguage) {
    GameHarness game;
    game.StandInAudio();
    ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
    game.Frame();
    CInstance* boot = game.InstancesOf("on_game")[0];
    game.Set(boot, "goto", gametest::Number(2)); // the boot screen held idle
    struct Room {
        const char* family;
        double name, line;
        bool bannerFont; // the pick-up banner's name is in the larger font
    };
    const Room rooms[] = {{"=sword", 110, 264, false},
                          {"=bow", 110, 264, false},
                          {"=enemy_", 115, 264, false},
                          {"=item", 110, 320, false},
                          {"@", 600, 600, true}};
    struct Language {
        double number;
        bool chineseEdition;
    };
    for (const Language language :
         {Language{0, false}, Language{1, false}, Language{2, false}, Language{2, true}, Language{3, false},
          Language{4, false}, Language{5, false}}) {
        SCOPED_TRACE("language " + std::to_string(static_cast<int>(language.number)) +
                     (language.chineseEdition ? " (Chinese edition)" : ""));
        game.SetGlobal("txt", ::game::ArrayLiteral({}));
        game.SetGlobal("font0x", gametest::Number(0)); // what the boot sets, which languages 3 to 5 keep
        game.SetGlobal("font5x", gametest::Number(2));
        game.SetGlobal("steam_china", gametest::Number(language.chineseEdition ? 1 : 0));
        game.SetGlobal("language", gametest::Number(language.number));
        vsl::CallScript(vsl_Script_load_text, boot, boot);
        std::vector<std::string> lines;
        for (int32_t i = 0; i < ::game::ArrayLength(game.GetGlobal("txt")); ++i)
            lines.push_back(gametest::TextOf(game.GetGlobal("txt", i)));
        const std::vector<NameEntry> entries = NameEntries(lines);
        ASSERT_GT(entries.size(), 150u);
        const auto width = [&](const std::string& text, const char* font) {
            gametest::CallBuiltin("draw_set_font", {game.GetGlobal(font)});
            return gametest::Real(gametest::CallBuiltin("string_width", {gametest::TextValue(text)})) / 2;
        };
        for (const NameEntry& e : entries) {
            const std::string family = Family(e.key);
            const Room* room = nullptr;
            for (const Room& r : rooms)
                if (family == r.family) room = &r;
            ASSERT_NE(room, nullptr) << e.key;
            EXPECT_LE(width(e.name, room->bannerFont ? "font5x" : "font0x"), room->name)
                << e.key << " " << e.name;
            std::istringstream in(e.description);
            int32_t count = 0;
            for (std::string line; std::getline(in, line, '\n'); ++count)
                EXPECT_LE(width(line, "font0x"), room->line) << e.key << " " << line;
            EXPECT_LE(count, 2) << e.key << " " << e.description;
        }
    }
}

} // namespace
