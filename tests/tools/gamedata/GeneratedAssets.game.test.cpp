// What the generator makes besides the data file's records: the fonts'
// glyphs (every character of the texts the game draws, inked, the same on
// every run), the placeholder pictures (inked, their frames differing where
// they animate), the music loops (one per track, Ogg Vorbis that decodes to
// a tune, all different), and the check of the animations the game waits
// for.
#include <gtest/gtest.h>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "tools/gamedata/ArtLooks.h"
#include "tools/gamedata/FontGlyphs.h"
#include "tools/gamedata/GameDataGenerator.h"
#include "tools/gamedata/MusicLoops.h"

namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The characters of the string literals of the game's code.
std::vector<uint32_t> CodeCharacters() {
    const std::filesystem::path game = std::filesystem::path(kkgame::DefaultAssetFolder()) / "../../game";
    std::vector<uint32_t> codes;
    const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(game)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string text = ReadText(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it)
            kkgame::AddCharacters((*it)[1].str(), codes);
    }
    return codes;
}

TEST(GeneratedFonts, EveryCharacterTheGameDrawsHasAnInkedGlyphInEveryFont) {
    kkgame::GameAssets assets;
    std::string error;
    ASSERT_TRUE(kkgame::LoadGameAssets(kkgame::DefaultAssetFolder(), assets, error)) << error;
    // The texts: the files beside the data file and the code's literals.
    const std::set<uint32_t> carried(assets.glyphCodes.begin(), assets.glyphCodes.end());
    std::vector<uint32_t> wanted = CodeCharacters();
    std::vector<uint32_t> missing;
    for (uint32_t c : wanted)
        if (c > 126 && carried.count(c) == 0) missing.push_back(c);
    EXPECT_TRUE(missing.empty()) << missing.size() << " characters of the game's code are not in fonts.json's "
                                 << "code_texts, the first U+" << std::hex << (missing.empty() ? 0 : missing[0]);
    // A name of each language's file.
    for (const char* text : {"ヒロイン", "師匠", "女主角", "师父", "여주인공", "é"})
        kkgame::AddCharacters(text, wanted);
    for (uint32_t c : wanted)
        ASSERT_TRUE(carried.count(c) != 0 || c <= 126) << "U+" << std::hex << c;
    ASSERT_EQ(assets.fonts.size(), 4u);
    for (const kkgame::FontAsset& f : assets.fonts) {
        kkgame::RenderedFont sheet;
        // As wide as a font's own texture page may be, a shared page high.
        ASSERT_TRUE(kkgame::RenderFont(f.files, f.size, assets.glyphCodes, 2048, 1024, sheet, error)) << error;
        ASSERT_EQ(sheet.glyphs.size(), assets.glyphCodes.size()) << f.name << ": a character no file has";
        for (const kkgame::RenderedGlyph& g : sheet.glyphs) {
            int32_t ink = 0;
            for (int32_t y = g.y; y < g.y + g.height; ++y)
                for (int32_t x = g.x; x < g.x + g.width; ++x)
                    ink += sheet.coverage[static_cast<size_t>(y * sheet.width + x)] > 128;
            if (g.code != ' ' && g.code != 0x3000) {
                EXPECT_GT(ink, 2) << f.name << " U+" << std::hex << g.code;
            }
            EXPECT_GT(g.advance, 0) << f.name << " U+" << std::hex << g.code;
            EXPECT_LE(g.advance, f.size * 2) << f.name << " U+" << std::hex << g.code;
        }
    }
}

TEST(GeneratedFonts, TheSameCharactersRenderTheSameSheetAndAMissingFileIsAnError) {
    const std::vector<std::string> files = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                            "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};
    std::vector<uint32_t> codes;
    kkgame::AddCharacters("Ag 彼女が", codes);
    kkgame::RenderedFont a, b;
    std::string error;
    ASSERT_TRUE(kkgame::RenderFont(files, 24, codes, 1024, 1024, a, error)) << error;
    ASSERT_TRUE(kkgame::RenderFont(files, 24, codes, 1024, 1024, b, error)) << error;
    EXPECT_EQ(a.coverage, b.coverage);
    ASSERT_EQ(a.glyphs.size(), codes.size());
    // One baseline: 'A' and '彼' share the line height; 'g' reaches below
    // where 'A' ends.
    EXPECT_EQ(a.glyphs[1].height, a.glyphs[5].height);
    // Too small a sheet and an unreadable file are refused.
    EXPECT_FALSE(kkgame::RenderFont(files, 24, codes, 64, 20, a, error));
    EXPECT_NE(error.find("do not fit"), std::string::npos) << error;
    EXPECT_FALSE(kkgame::RenderFont({"/nonexistent/font.ttf"}, 24, codes, 1024, 1024, a, error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;
}

// The sprite of that index in the game's description, or none with why.
std::optional<kkgame::SpriteAsset> DescribedSprite(int32_t index, std::string& error) {
    kkgame::GameAssets assets;
    if (!kkgame::LoadGameAssets(kkgame::DefaultAssetFolder(), assets, error)) return std::nullopt;
    for (const kkgame::SpriteAsset& s : assets.sprites)
        if (s.index == index) return s;
    error = "no sprite " + std::to_string(index);
    return std::nullopt;
}

// A frame of a sprite painted after its look: RGBA bytes.
std::vector<uint8_t> Painted(const kkgame::SpriteAsset& s, int32_t frame) {
    std::vector<uint8_t> pixels(static_cast<size_t>(s.width) * static_cast<size_t>(s.height) * 4, 0);
    kkgame::art::Canvas canvas(pixels.data(), s.width * 4, s.width, s.height);
    kkgame::art::PaintFrame(s, frame, canvas, kkgame::art::LetterCells{});
    return pixels;
}

// Each look inks its frame, and the looks that animate (or name a key each
// frame) differ from frame to frame, so a pose, a flier's wings, a burst or
// a row of key glyphs never shows one picture for all its frames.
TEST(PlaceholderPictures, EveryLookInksItsFramesAndTheAnimatedOnesChangeFromFrameToFrame) {
    const struct {
        const char* look;
        int32_t width, height;
        std::vector<std::string> labels;
        bool animated;
    } cases[] = {{"heroine", 48, 56, {}, true},    {"mantle", 48, 56, {}, true},     {"spirit", 32, 32, {}, true},
                 {"shot", 32, 32, {}, true},       {"shot", 32, 8, {}, false},       {"enemy", 32, 32, {}, true},
                 {"enemy", 32, 64, {}, true},      {"boss", 64, 64, {}, true},       {"foeshot", 16, 16, {}, true},
                 {"pickup", 32, 32, {}, true},     {"effect", 32, 32, {}, true},     {"fire", 32, 48, {}, true},
                 {"water", 64, 32, {}, true},      {"lava", 64, 32, {}, true},       {"gimmick", 32, 96, {}, true},
                 {"savepoint", 32, 32, {}, true},  {"scenery", 384, 192, {}, true},  {"panel", 64, 24, {}, false},
                 {"keys", 26, 14, {"Z", "ESC"}, true},                               {"emotes", 26, 14, {}, true},
                 {"pad", 26, 14, {"face:A:3DBB4A", "bumper:LB:5A6070"}, true},       {"mapcell", 10, 8, {}, true},
                 {"hud", 372, 62, {}, false},      {"icon", 20, 20, {"sword", "bow"}, true},
                 {"keeper", 40, 48, {"waking"}, true},                               {"phantom", 32, 32, {}, true},
                 {"compare", 7, 5, {}, true},      {"nightsky", 640, 360, {}, false}, {"ending", 320, 524, {}, true},
                 {"skyglow", 32, 32, {}, false},   {"cloudband", 320, 64, {}, false}, {"bolt", 32, 53, {}, true},
                 {"glow", 128, 128, {}, true},     {"runes", 128, 128, {}, true},    {"seal", 128, 128, {}, true},
                 {"face", 128, 128, {}, true},     {"flare", 128, 128, {}, false},   {"sandbag", 64, 112, {}, false},
                 {"chain", 32, 32, {}, false},     {"sparkle", 32, 32, {"burst"}, true},
                 {"sparkle", 16, 16, {"mote"}, true},                                {"sparkle", 16, 16, {"twinkle"}, true},
                 {"help", 32, 32, {"slide"}, false},
                 {"gameover", 320, 180, {}, true},  {"titleband", 480, 24, {}, false},
                 {"resist", 14, 14, {"band:0", "band:5"}, true},                      {"resist", 8, 8, {"mark:1", "attr:4"}, true},
                 {"statusmark", 32, 32, {"immune", "immune"}, true},                  {"statusmark", 32, 32, {"guard", "dice:fire:2"}, true},
                 {"statusmark", 32, 32, {"up:wind", "down"}, true}};
    for (const auto& c : cases) {
        kkgame::SpriteAsset s;
        s.look = c.look;
        s.frames = 4;
        s.width = c.width;
        s.height = c.height;
        s.originX = 24, s.originY = 20;
        s.owner = "NSenemy_0_001";
        s.labels = c.labels;
        const std::vector<uint8_t> first = Painted(s, 0), second = Painted(s, 1);
        size_t inked = 0;
        for (size_t i = 3; i < first.size(); i += 4)
            inked += first[i] != 0;
        EXPECT_GT(inked, 0u) << c.look << " draws nothing";
        if (c.animated) {
            EXPECT_NE(first, second) << c.look << ": its frames are one picture";
        }
        EXPECT_EQ(Painted(s, 1), second) << c.look << " paints differently on a second run";
    }
}

// The help pages' pictures of the description: each one a picture of its
// own, none the plate with its label written on it that a label the help's
// painters do not know gets.
TEST(PlaceholderPictures, EveryHelpPageShowsAPictureOfItsOwn) {
    kkgame::GameAssets assets;
    std::string error;
    ASSERT_TRUE(kkgame::LoadGameAssets(kkgame::DefaultAssetFolder(), assets, error)) << error;
    std::vector<std::vector<uint8_t>> seen;
    for (const kkgame::SpriteAsset& s : assets.sprites) {
        if (s.look != "help") continue;
        ASSERT_EQ(s.labels.size(), 1u) << "sprite " << s.index;
        kkgame::SpriteAsset unknown = s;
        unknown.labels = {"?" + s.labels[0]};
        const std::vector<uint8_t> picture = Painted(s, 0);
        EXPECT_NE(picture, Painted(unknown, 0)) << "sprite " << s.index << ": no picture for \"" << s.labels[0] << "\"";
        EXPECT_EQ(std::count(seen.begin(), seen.end(), picture), 0) << "sprite " << s.index << " shows another page's picture";
        seen.push_back(picture);
    }
    EXPECT_EQ(seen.size(), 29u) << "the manual's pages 948 to 969 and the archery booth's 970 to 976";
}

// The archery booth's last rules page (sprite 976) says a perfect round
// hits all thirty targets: its picture shows thirty, told apart by their
// gold centres.
TEST(PlaceholderPictures, TheBoothsPerfectRoundPageShowsThirtyTargets) {
    std::string error;
    const std::optional<kkgame::SpriteAsset> page = DescribedSprite(976, error);
    ASSERT_TRUE(page) << error;
    const std::vector<uint8_t> picture = Painted(*page, 0);
    const int32_t w = page->width, h = page->height;
    const auto gold = [&](int32_t x, int32_t y) {
        const uint8_t* p = &picture[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        return p[3] == 255 && p[0] == 0xF2 && p[1] == 0xC0 && p[2] == 0x40;
    };
    std::vector<bool> seen(static_cast<size_t>(w) * static_cast<size_t>(h), false);
    int32_t centres = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            if (!gold(x, y) || seen[static_cast<size_t>(y * w + x)]) continue;
            ++centres;
            std::vector<std::pair<int32_t, int32_t>> open = {{x, y}};
            seen[static_cast<size_t>(y * w + x)] = true;
            while (!open.empty()) {
                const auto [cx, cy] = open.back();
                open.pop_back();
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    const int32_t nx = cx + dx, ny = cy + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[static_cast<size_t>(ny * w + nx)] || !gold(nx, ny))
                        continue;
                    seen[static_cast<size_t>(ny * w + nx)] = true;
                    open.emplace_back(nx, ny);
                }
            }
        }
    EXPECT_EQ(centres, 30);
}

// The status display's instant items (sprite 355): frame 0 is the slot,
// and the item's picture, drawn over it at the item's kind (1 or 2), shows
// something in the slot's middle, a picture of its own for each kind.
TEST(PlaceholderPictures, AnInstantItemShowsInItsSlot) {
    std::string error;
    const std::optional<kkgame::SpriteAsset> item = DescribedSprite(355, error);
    ASSERT_TRUE(item) << error;
    ASSERT_GE(item->frames, 3);
    const size_t middle = (static_cast<size_t>(item->height / 2) * static_cast<size_t>(item->width) + static_cast<size_t>(item->width / 2)) * 4;
    const std::vector<uint8_t> slot = Painted(*item, 0), first = Painted(*item, 1), second = Painted(*item, 2);
    for (const auto* kind : {&first, &second}) {
        EXPECT_NE(*kind, slot) << "an item drawn as the bare slot";
        EXPECT_NE((*kind)[middle + 3], 0) << "nothing at the slot's middle";
    }
    EXPECT_NE(std::vector<uint8_t>(first.begin() + middle, first.begin() + middle + 4),
              std::vector<uint8_t>(second.begin() + middle, second.begin() + middle + 4))
        << "both kinds look alike";
}

// The screens' arrow (sprite 260) is drawn at the point it points at, on
// a panel's edge too: every frame of it lies in the five columns right of
// its origin's, so that turned onto a rim it stands off the rim, and the
// shop's quantity arrows, turned up 6 pixels above the amount's plate and
// down 8 below it, stay in the gaps round the plate.
TEST(PlaceholderPictures, TheArrowStandsWhollyBesideThePointItIsDrawnAt) {
    std::string error;
    const std::optional<kkgame::SpriteAsset> arrow = DescribedSprite(260, error);
    ASSERT_TRUE(arrow) << error;
    kkgame::SpriteAsset s = *arrow;
    s.frames = 8;
    for (int32_t frame = 0; frame < s.frames; ++frame) {
        const std::vector<uint8_t> picture = Painted(s, frame);
        int32_t left = s.width, right = -1;
        for (int32_t y = 0; y < s.height; ++y)
            for (int32_t x = 0; x < s.width; ++x)
                if (picture[(static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)) * 4 + 3] != 0)
                    left = std::min(left, x), right = std::max(right, x);
        ASSERT_GE(right, 0) << "frame " << frame << " draws nothing";
        EXPECT_GT(left, s.originX) << "frame " << frame << " reaches column " << left;
        EXPECT_LE(right, s.originX + 5) << "frame " << frame << " reaches column " << right;
    }
}

// An Ogg Vorbis file in memory, decoded whole: mono samples.
struct Memory {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};
size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
    auto* m = static_cast<Memory*>(source);
    const size_t n = std::min(size * count, m->bytes->size() - m->at);
    std::memcpy(out, m->bytes->data() + m->at, n);
    m->at += n;
    return size == 0 ? 0 : n / size;
}

bool Decode(const std::vector<uint8_t>& bytes, std::vector<float>& out, int32_t& rate) {
    Memory m{&bytes};
    OggVorbis_File file;
    if (ov_open_callbacks(&m, &file, nullptr, 0, ov_callbacks{ReadMemory, nullptr, nullptr, nullptr}) != 0)
        return false;
    rate = static_cast<int32_t>(ov_info(&file, -1)->rate);
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&file, &pcm, 4096, &section);
        if (n < 0) {
            ov_clear(&file);
            return false;
        }
        if (n == 0) break;
        out.insert(out.end(), pcm[0], pcm[0] + n);
    }
    ov_clear(&file);
    return true;
}

TEST(GeneratedMusic, EveryTrackIsADistinctTuneThatDecodesAndTheFilesAreTheSameEachRun) {
    const std::vector<kkgame::IncludedFile> files = kkgame::MusicFiles();
    const std::vector<std::string>& keys = kkgame::MusicKeys();
    ASSERT_EQ(files.size(), keys.size());
    // The tracks the audio manager asks for by name.
    for (const char* key : {"title", "bgm00", "bgm04", "boss05", "gameover", "ivent00", "ivent08", "end2"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
    std::set<std::vector<uint8_t>> seen;
    for (size_t k = 0; k < files.size(); ++k) {
        SCOPED_TRACE(files[k].name);
        EXPECT_EQ(files[k].name, "data/" + keys[k] + ".ogg");
        EXPECT_TRUE(seen.insert(files[k].bytes).second) << "the same as another track";
        std::vector<float> samples;
        int32_t rate = 0;
        ASSERT_TRUE(Decode(files[k].bytes, samples, rate));
        const double seconds = static_cast<double>(samples.size()) / rate;
        EXPECT_GE(seconds, 2.0);
        EXPECT_LE(seconds, 40.0);
        double sum = 0;
        for (float v : samples)
            sum += static_cast<double>(v) * v;
        EXPECT_GT(std::sqrt(sum / static_cast<double>(samples.size())), 0.1);
    }
    EXPECT_EQ(kkgame::MusicFiles()[0].bytes, files[0].bytes) << "a second run writes other bytes";
}

// The sprites of a waiting object's animation: frames and speed.
TEST(AnimationWaits, AnAnimationThatNeverMeetsItsMarkIsRefused) {
    struct Case {
        int32_t frames;
        double speed;
        double margin;
        double imageSpeed;
        const char* refusal; // null: accepted
    } cases[] = {
        {1, 1.0, 0.5, 1.0, "one frame"},     // the title's sparkles
        {1, 0.25, 0.5, 1.0, "one frame"},    // would end, but shows nothing
        {11, 1.0, 0.5, 1.0, "wraps before"}, // the villain's vanishing: 10 then 0
        {11, 0.5, 0.5, 1.0, nullptr},
        {6, 1.0, 1.0, 1.0, nullptr},          // a mark a whole frame early
        {8, 0.25, 0.5, 4.0, "wraps before"},  // the object's own image speed counts
        {8, 0.3, 0.5, 1.0, nullptr},          // 7.5 is met at 7.8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + " frames at " + std::to_string(c.speed));
        kkgame::GameAssets a;
        a.objects.push_back({0, "waiter", -1, 1, -1, 0, false, {}});
        a.sprites.push_back(kkgame::SpriteAsset{0});
        kkgame::SpriteAsset s{1, c.frames};
        s.speed = c.speed;
        a.sprites.push_back(s);
        a.animationWaits.push_back({"waiter", {}, c.margin, c.imageSpeed});
        std::string error;
        const bool ok = kkgame::CheckAnimationWaits(a, error);
        if (c.refusal == nullptr) {
            EXPECT_TRUE(ok) << error;
        } else {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
            EXPECT_NE(error.find("waiter waits for the end of sprite 1"), std::string::npos) << error;
        }
    }
    // Sprites named for the wait are checked instead of the object's own.
    kkgame::GameAssets a;
    a.objects.push_back({0, "waiter", -1, 0, -1, 0, false, {}});
    a.sprites.push_back(kkgame::SpriteAsset{0, 8});
    a.sprites.push_back(kkgame::SpriteAsset{1, 1});
    a.animationWaits.push_back({"waiter", {1}, 0.5, 1.0});
    std::string error;
    EXPECT_FALSE(kkgame::CheckAnimationWaits(a, error));
    EXPECT_NE(error.find("sprite 1"), std::string::npos) << error;
    a.animationWaits = {{"nobody", {}, 0.5, 1.0}};
    EXPECT_FALSE(kkgame::CheckAnimationWaits(a, error));
    EXPECT_NE(error.find("unknown object"), std::string::npos) << error;
}

} // namespace
