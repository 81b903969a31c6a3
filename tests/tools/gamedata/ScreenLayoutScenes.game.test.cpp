// The story's scenes and the screens met along the stage road, drawn for
// real on the generated game: the road's own keys from its kept saves
// (StageRoadSegments.h) up to the screen, then the screen checked as the
// player sees it. The shop's rows and panels stand clear of each other and
// of the status display; the villain who speaks in the dragon's arena is
// there to be seen, and a message balloon keeps its text off its rim; the
// ending shows a picture of its own at each of its nine stations, with the
// staff roll's lines on a dark enough part of it; the pause screen's mark
// leaves the skill caption readable; the title's letters stand apart.
//
// KK_SCREEN_SHOTS=<folder> keeps each checked frame there as a PNG.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "game/frontend/FrontEndFixture.h"
#include "game/frontend/FrontGolden.h"
#include "game/frontend/StageRoadSegments.h"
#include "support/ScreenPieces.h"
#include "tools/gamedata/ArtLooks.h"

// A namespace of its own: the test programs are built in batches of files,
// and the other screen test names its constants alike.
namespace scenestest {

using namespace fronttest;
using screentest::Piece;

constexpr int32_t kPauseKey = 27;
// The message balloons' frames (nine pieces round their texts) and the
// shop's panels: pictures the texts are written on.
const std::set<int32_t> kMessageFrames = {462, 464, 465, 467};
const std::set<int32_t> kShopPanels = {326, 328, 329, 284};
// What the shop draws: its tabs, cursor, panels, boxes, icons, marks,
// digits and arrows.
const std::set<int32_t> kShopSprites = {325, 330, 326, 329, 284, 328, 331, 389, 383, 384, 289, 290, 260};
constexpr int32_t kHudFrame = 231, kSwordPanelMark = 293;

class ScreenScenes : public FrontEndTest {
protected:
    // The segment whose kept save is continued; null: none.
    const RoadSegment* segment = nullptr;
    // Frames are drawn where a check reads pixels, and wherever shots are
    // kept.
    bool pixels = std::getenv("KK_SCREEN_SHOTS") != nullptr;

    void Prepare() override {
        WriteConfig(RoadConfig());
        if (segment != nullptr)
            filestest::WriteAll(Save("game0.sav"),
                                filestest::ReadAll(BaselineFolder() + "StageRoad/" + segment->name + ".sav"));
        if (pixels) G().DrawPixels();
        G().LogCalls(screentest::DrawCalls());
    }
    // The segment's kept save in slot 0, and the game as the road plays
    // it: the views following her, pictures read back where the game reads
    // them.
    void From(const char* name) {
        segment = FindRoadSegment(name);
        ASSERT_NE(segment, nullptr) << name;
        Load();
        G().FollowViews(true);
        G().AcceptPixelReads();
    }
    // The segment's keys, frame by frame, until `until` holds or frame
    // `last` has run (the keys of later frames left unpressed).
    template <typename Until> bool PlayUntil(int32_t last, Until until) {
        while (G().FrameCount() <= last) {
            const int32_t now = G().FrameCount();
            for (std::span<const RoadKey> part : segment->keys)
                for (const RoadKey& k : part)
                    if (k.Down(now)) G().HoldKey(k.key, now, now);
            if (!G().Frame()) return false;
            if (until()) return true;
        }
        return false;
    }
    // The segment's keys up to (not including) frame `frame`.
    void PlayTo(int32_t frame) {
        while (G().FrameCount() < frame) {
            const int32_t now = G().FrameCount();
            for (std::span<const RoadKey> part : segment->keys)
                for (const RoadKey& k : part)
                    if (k.Down(now)) G().HoldKey(k.key, now, now);
            ASSERT_TRUE(G().Frame());
        }
    }
    // Frames without keys until `until` holds, at most `most`.
    template <typename Until> bool WaitUntil(int32_t most, Until until) {
        for (int32_t i = 0; i < most; ++i) {
            if (!G().Frame()) return false;
            if (until()) return true;
        }
        return false;
    }
    CInstance* First(const char* object) {
        const std::vector<CInstance*> all = G().InstancesOf(object);
        return all.empty() ? nullptr : all[0];
    }
    // The texts and sprites of the next frame, where the window shows them.
    std::vector<Piece> DrawOneFrame() {
        std::vector<Piece> pieces;
        EXPECT_TRUE(screentest::NextFrame(G(), pieces));
        return pieces;
    }
    // The frame as the player saw it, kept when asked for.
    void KeepShot(const std::string& name) {
        if (pixels) screentest::KeepShot(G(), name);
    }
    // No overlap within a layer, and no stand-in text anywhere.
    void ExpectClear(const std::string& screen, const std::vector<Piece>& pieces,
                     const std::set<int32_t>& backdrops = {}) {
        KeepShot(screen);
        EXPECT_EQ(screentest::Overlaps(pieces, backdrops), "") << screen;
        for (const Piece& p : pieces)
            if (p.text) {
                EXPECT_TRUE(p.what.find("&&") == std::string::npos && p.what.find("namelist") == std::string::npos)
                    << screen << ": stand-in text \"" << p.what << "\"";
            }
        EXPECT_EQ(screentest::StandInNames(pieces), "") << screen;
    }
    // The pieces that `mine` selects, each over any piece of `theirs`.
    template <typename Mine, typename Theirs>
    static std::string Covering(const std::vector<Piece>& pieces, Mine mine, Theirs theirs) {
        std::string found;
        for (const Piece& a : pieces)
            for (const Piece& b : pieces)
                if (&a != &b && mine(a) && theirs(b) && a.Overlaps(b)) found += a.Text() + "\n  over " + b.Text() + "\n";
        return found;
    }
};

// The shop's buy list, its rows of weapons with their comparison marks and
// figures, the gold and price panel, and the confirmation of the purchase,
// each once fully faded in: no text runs into another or under a mark,
// icon or figure, and nothing of the shop lies over the status display.
TEST_F(ScreenScenes, TheShopsRowsAndPanelsStandClearOfEachOtherAndOfTheStatusDisplay) {
    From("06");
    const auto state = [&](double wanted) {
        CInstance* shop = First("purchase");
        return shop != nullptr && Of(shop, "purchase_temp") == wanted && Of(shop, "cursor_alpha") > 0.999 &&
               Of(shop, "window_alpha") > 0.999;
    };
    for (const double screen : {1.0, 3.0}) {
        ASSERT_TRUE(PlayUntil(segment->frames, [&] { return state(screen); })) << "the shop never showed screen "
                                                                                 << screen;
        const std::vector<Piece> drawn = DrawOneFrame();
        const std::string name = screen == 1 ? "shop_list" : "shop_confirm";
        ExpectClear(name, drawn, kShopPanels);
        // The status display is drawn into a picture of its own; the shop
        // into the room and, its texts, the GUI layer.
        const auto shop = [](const Piece& p) {
            return (!p.text && kShopSprites.count(p.sprite) != 0 && p.space.rfind("surface", 0) != 0) ||
                   (p.text && p.gui);
        };
        const auto hud = [](const Piece& p) { return p.sprite == kHudFrame; };
        ASSERT_TRUE(std::any_of(drawn.begin(), drawn.end(), hud)) << "no status display";
        EXPECT_EQ(Covering(drawn, shop, hud), "") << name << ": the shop over the status display";
        if (screen == 1) {
            // Weapon rows with their marks and figures are on the list.
            const auto count = [&](int32_t sprite) {
                return std::count_if(drawn.begin(), drawn.end(), [&](const Piece& p) { return p.sprite == sprite; });
            };
            EXPECT_GT(count(289), 0) << "no comparison mark";
            EXPECT_GT(count(290), 0) << "no comparison figure";
            EXPECT_EQ(Covering(drawn, [](const Piece& p) { return p.sprite == 289; },
                               [](const Piece& p) { return p.sprite == 290; }),
                      "")
                << "a mark over its figure";
        }
    }
}

// The dragon's arena: the villain who says "You're late." stands in view
// while the balloon shows his line; then the balloon of the two-line
// message after him keeps both lines clear of its rim (the message keeps
// its text 6 pixels inside the box and 10 from its top, so a rim deeper
// than that runs into the lines).
TEST_F(ScreenScenes, TheVillainStandsThereWhileHeSpeaksAndABalloonsRimStaysOffItsLines) {
    pixels = true;
    From("02");
    // Open, its text all shown, and the balloon eased to the text's size.
    const auto shown = [&](const char* key) {
        CInstance* box = First("textbox");
        if (box == nullptr || gametest::TextOf(G().Get(box, "stringserial_H")) != key) return false;
        const double length = gametest::Real(B("string_length", {G().Get(box, "dxttemp")}));
        return Of(box, "face_scale") == 10 && Of(box, "string_char_count") >= length &&
               std::fabs(Of(box, "smoothysize") - Of(box, "windowysize")) < 0.01;
    };
    // The road's keys until he comes, then none until his line shows.
    ASSERT_TRUE(PlayUntil(segment->frames, [&] { return First("ex_villain00") != nullptr; }))
        << "the villain never came";
    ASSERT_TRUE(WaitUntil(600, [&] { return shown("#s19"); })) << "the villain's line never showed";
    CInstance* villain = First("ex_villain00");
    ASSERT_NE(villain, nullptr);
    EXPECT_GE(Of(villain, "sprite_index"), 0) << "the villain has no picture";
    EXPECT_GT(Of(villain, "image_alpha"), 0);
    EXPECT_NE(Of(villain, "visible"), 0);
    const ScriptValue camera = B("view_get_camera", {vsl::Real(0)});
    const double vx = gametest::Real(B("camera_get_view_x", {camera})),
                 vy = gametest::Real(B("camera_get_view_y", {camera}));
    EXPECT_TRUE(Of(villain, "bbox_right") > vx && Of(villain, "bbox_left") < vx + 640 && Of(villain, "bbox_bottom") > vy &&
                Of(villain, "bbox_top") < vy + 360)
        << "the villain out of view";
    ExpectClear("villain_speaks", DrawOneFrame(), kMessageFrames);

    // His line closed (shown whole, then closed), the dragon's warning.
    for (int32_t press = 0; press < 2; ++press) {
        G().PressKey(kKeyConfirm);
        G().Frames(8);
    }
    ASSERT_TRUE(WaitUntil(900, [&] { return shown("#s18"); })) << "the two-line message never showed";
    const std::vector<Piece> drawn = DrawOneFrame();
    ExpectClear("balloon_two_lines", drawn, kMessageFrames);
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9, textTop = 1e9, textBottom = -1e9;
    int32_t frame = -1;
    for (const Piece& p : drawn)
        if (kMessageFrames.count(p.sprite) != 0) {
            left = std::min(left, p.x0), right = std::max(right, p.x1);
            top = std::min(top, p.y0), bottom = std::max(bottom, p.y1), frame = p.sprite;
        }
    ASSERT_GE(frame, 0) << "no balloon";
    for (const Piece& p : drawn) {
        const double cx = (p.x0 + p.x1) / 2, cy = (p.y0 + p.y1) / 2;
        if (p.text && p.gui && cx > left && cx < right && cy > top && cy < bottom)
            textTop = std::min(textTop, p.y0), textBottom = std::max(textBottom, p.y1);
    }
    ASSERT_LT(textTop, textBottom) << "no text in the balloon";
    // How deep the frame's rim lies: its innermost row of rim colour from
    // the frame's bottom edge, as painted.
    kkgame::GameAssets assets;
    std::string error;
    ASSERT_TRUE(kkgame::LoadGameAssets(kkgame::DefaultAssetFolder(), assets, error)) << error;
    const kkgame::SpriteAsset& sprite = assets.sprites.at(static_cast<size_t>(frame));
    std::vector<uint8_t> px(static_cast<size_t>(sprite.width) * static_cast<size_t>(sprite.height) * 4, 0);
    kkgame::art::Canvas canvas(px.data(), sprite.width * 4, sprite.width, sprite.height);
    kkgame::art::PaintFrame(sprite, 0, canvas, kkgame::art::LetterCells{});
    const int32_t column = sprite.width / 2;
    int32_t rim = 0;
    for (int32_t d = 0; d < sprite.height / 3; ++d) {
        const uint8_t* p = &px[(static_cast<size_t>(sprite.height - 1 - d) * static_cast<size_t>(sprite.width) +
                                static_cast<size_t>(column)) * 4];
        if (p[3] != 0 && p[0] + p[1] + p[2] > 3 * 160) rim = d + 1;
    }
    EXPECT_GE(bottom - textBottom, rim + 2) << "the last line on the rim: the rim reaches " << rim
                                            << " pixels in, the line ends " << bottom - textBottom << " from the edge";
    EXPECT_GE(textTop - top, rim + 2) << "the first line on the rim";
}

// The ending, at each of its nine stations (the camera's place as each
// pause starts, and its place before the roll begins): a picture over the
// whole view, each its own, with the staff roll's band on a dark part of
// it; and the roll's lines, block after block, clear of each other.
TEST_F(ScreenScenes, TheEndingShowsAPictureOfItsOwnAtEachStationUnderTheRollsLines) {
    pixels = true;
    Load();
    G().SetGlobal("mapchange_pos", vsl::Real(0));
    EnterRoom(kEndingRoom);
    CInstance* ending = One("ending_system");
    ASSERT_NE(ending, nullptr);
    const auto luminance = [](const uint8_t* p) { return (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) / 255; };
    std::vector<std::vector<uint8_t>> lower; // each station's lower half, the first ten
    const auto station = [&](const std::string& name) {
        const GameHarness::Capture c = G().CaptureFrame();
        ASSERT_EQ(c.width, 640);
        ASSERT_EQ(c.height, 360);
        KeepShot(name);
        size_t black = 0, bright = 0, band = 0;
        for (int32_t y = 0; y < 360; ++y)
            for (int32_t x = 0; x < 640; ++x) {
                const uint8_t* p = &c.rgba[(static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) * 4];
                black += p[0] + p[1] + p[2] < 12;
                // The roll's lines, four at the most, stand about x 448
                // from y 132 to 237: the night sky there, the stars
                // aside, and nothing of the pictures.
                if (x >= 340 && x < 560 && y >= 128 && y < 240) ++band, bright += luminance(p) > 0.45;
            }
        EXPECT_LT(black, 640u * 360u / 20) << name << ": the view is black";
        EXPECT_LT(bright, band / 200) << name << ": a picture stands in the roll's band";
        if (lower.size() < 10) lower.emplace_back(c.rgba.begin() + 640 * 180 * 4, c.rgba.end());
    };
    G().Frames(60);
    station("ending_before_the_roll");
    // Each station as its pause begins: the pan's count and offset set as
    // the pause before it leaves them.
    const auto at = [&](int32_t k, double panned) {
        SetOf(ending, "count", 200);
        SetOf(ending, "text_on", 1);
        SetOf(ending, "x_count", k);
        SetOf(ending, "x_interval", 100);
        SetOf(ending, "set_x", panned);
        G().Frames(2);
    };
    for (int32_t k = 0; k <= 8; ++k) {
        at(k, 0);
        station("ending_station_" + std::to_string(k));
    }
    // And at the end of each pan, the next picture under the roll's lines.
    for (int32_t k = 1; k <= 7; ++k) {
        at(k, 127);
        station("ending_pan_end_" + std::to_string(k));
    }
    for (size_t a = 0; a < lower.size(); ++a)
        for (size_t b = a + 1; b < lower.size(); ++b) {
            size_t differ = 0;
            for (size_t i = 0; i < lower[a].size(); i += 4)
                differ += lower[a][i] != lower[b][i] || lower[a][i + 1] != lower[b][i + 1];
            EXPECT_GT(differ, lower[a].size() / 4 / 20) << "stations " << a << " and " << b << " show one picture";
        }
}

TEST_F(ScreenScenes, TheStaffRollsLinesStandClearOfEachOther) {
    Load();
    G().SetGlobal("mapchange_pos", vsl::Real(0));
    EnterRoom(kEndingRoom);
    CInstance* ending = One("ending_system");
    ASSERT_NE(ending, nullptr);
    // Every block of the staff file, each closed by its "##" line.
    size_t closed = 0;
    for (int32_t i = 0; i < game::ArrayLength(G().Get(ending, "staff_txt")); ++i)
        closed += gametest::TextOf(G().Get(ending, "staff_txt", i)).rfind("##", 0) == 0;
    std::set<int32_t> blocks;
    for (int32_t frame = 0; frame < 20000 && gametest::TextOf(G().GetGlobal("music_play")) != "0"; ++frame) {
        const std::vector<Piece> drawn = DrawOneFrame();
        const size_t lines = std::count_if(drawn.begin(), drawn.end(), [](const Piece& p) { return p.text; });
        if (lines == 0 || Of(ending, "text_end") == 0) continue;
        // Each block once, standing whole, inside the view.
        if (blocks.insert(static_cast<int32_t>(Of(ending, "read_line"))).second) {
            ExpectClear("staff_block_" + std::to_string(blocks.size()), drawn);
            EXPECT_EQ(screentest::CutByTheEdges(drawn), "") << "staff block " << blocks.size();
        }
    }
    EXPECT_EQ(blocks.size(), closed) << "the roll's blocks";
}

// The closing in the first stage's room, as the last boss's defeat leads
// there (entry point 9): the camera's pan, the mist and, past the thunder,
// the red sky. The status display stays on the screen through it, under
// the black cover where the cover is drawn: its pieces and the screen's
// texts stand inside the view, clear of each other.
TEST_F(ScreenScenes, TheClosingKeepsTheStatusDisplayInsideTheViewAndClear) {
    Load();
    G().SetGlobal("mapchange_pos", vsl::Real(9));
    EnterRoom(kFirstStageRoom);
    G().FollowViews(true);
    const auto clock = [&] {
        CInstance* arena = First("stage00_boss_background_ob");
        return arena != nullptr ? Of(arena, "oben_wake_count") : -1.0;
    };
    for (const double at : {30.0, 1100.0}) {
        ASSERT_TRUE(WaitUntil(4000, [&] { return clock() >= at; })) << "the closing never reached " << at;
        const std::vector<Piece> drawn = DrawOneFrame();
        const std::string name = at < 1000 ? "closing_pan" : "closing_red_sky";
        ExpectClear(name, drawn);
        CInstance* gauge = First("gauge");
        ASSERT_NE(gauge, nullptr);
        const std::string hud = "surface " + std::to_string(static_cast<int32_t>(Of(gauge, "gui_surface")));
        std::vector<Piece> display;
        for (const Piece& p : drawn)
            if (p.space == hud || p.gui) display.push_back(p);
        EXPECT_EQ(screentest::CutByTheEdges(display), "") << name;
        EXPECT_TRUE(std::any_of(display.begin(), display.end(), [&](const Piece& p) { return p.space == hud; }))
            << name << ": the status display is not drawn";
    }
}

// The pause screen over a run that holds an item in the skill selector:
// the sword panel's mark, raised while the panel has the cursor, stands
// clear of the selector's caption.
TEST_F(ScreenScenes, ThePauseScreensMarkLeavesTheSkillCaptionReadable) {
    From("07");
    PlayTo(segment->play + 120);
    G().PressKey(kPauseKey);
    G().Frames(30);
    const std::vector<Piece> drawn = DrawOneFrame();
    ExpectClear("pause_with_an_item", drawn);
    const auto mark = [](const Piece& p) { return p.sprite == kSwordPanelMark; };
    ASSERT_TRUE(std::any_of(drawn.begin(), drawn.end(), mark)) << "no mark";
    const auto caption = [](const Piece& p) { return p.text && p.what.find("HERB") != std::string::npos; };
    ASSERT_TRUE(std::any_of(drawn.begin(), drawn.end(), caption)) << "no item in the skill selector";
    EXPECT_EQ(Covering(drawn, mark, [](const Piece& p) { return p.text; }), "");
}

// The status display's frame, as painted: opaque under its figures, their
// labels and the skill caption, so that no room behind (the archery
// booth's chains) shows through between their strokes, and open where the
// bars it is drawn over stand.
TEST(StatusDisplayFrame, ItsFiguresStandOnAnOpaqueBackingAndItsBarsShowThrough) {
    kkgame::GameAssets assets;
    std::string error;
    ASSERT_TRUE(kkgame::LoadGameAssets(kkgame::DefaultAssetFolder(), assets, error)) << error;
    const kkgame::SpriteAsset& s = assets.sprites.at(231);
    std::vector<uint8_t> px(static_cast<size_t>(s.width) * static_cast<size_t>(s.height) * 4, 0);
    kkgame::art::Canvas canvas(px.data(), s.width * 4, s.width, s.height);
    kkgame::art::PaintFrame(s, 1, canvas, kkgame::art::LetterCells{});
    // The alpha at a point of the screen (the frame is drawn at (32, 32)).
    const auto alpha = [&](int32_t x, int32_t y) {
        const int32_t fx = x - (32 - s.originX), fy = y - (32 - s.originY);
        if (fx < 0 || fy < 0 || fx >= s.width || fy >= s.height) return -1;
        return static_cast<int32_t>(px[(static_cast<size_t>(fy) * static_cast<size_t>(s.width) + static_cast<size_t>(fx)) * 4 + 3]);
    };
    const struct {
        const char* what;
        int32_t x0, y0, x1, y1;
        bool opaque;
    } places[] = {
        {"the health figure", 175, 43, 190, 50, true}, {"the magic figure", 193, 43, 208, 50, true},
        {"the gold", 266, 43, 297, 50, true},          {"the skill caption", 110, 64, 290, 75, true},
        {"the health bar", 87, 32, 186, 38, false},    {"the magic bar", 194, 32, 293, 38, false},
    };
    for (const auto& p : places)
        for (int32_t y = p.y0; y < p.y1; ++y)
            for (int32_t x = p.x0; x < p.x1; ++x)
                if (p.opaque ? alpha(x, y) != 255 : alpha(x, y) != 0) {
                    ADD_FAILURE() << p.what << ": alpha " << alpha(x, y) << " at (" << x << ", " << y << ")";
                    y = p.y1;
                    break;
                }
}

// The title logo: a column without ink between every two letters.
TEST(TitleLogoPicture, ItsLettersStandApart) {
    kkgame::GameAssets assets;
    std::string error;
    ASSERT_TRUE(kkgame::LoadGameAssets(kkgame::DefaultAssetFolder(), assets, error)) << error;
    for (const int32_t index : {777, 785}) {
        const kkgame::SpriteAsset& s = assets.sprites.at(static_cast<size_t>(index));
        ASSERT_EQ(s.look, "logo");
        std::vector<uint8_t> px(static_cast<size_t>(s.width) * static_cast<size_t>(s.height) * 4, 0);
        kkgame::art::Canvas canvas(px.data(), s.width * 4, s.width, s.height);
        kkgame::art::PaintFrame(s, 0, canvas, kkgame::art::LetterCells{});
        int32_t runs = 0;
        bool inked = false;
        for (int32_t x = 0; x < s.width; ++x) {
            bool any = false;
            for (int32_t y = 0; y < s.height; ++y)
                any = any || px[(static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)) * 4 + 3] != 0;
            if (any && !inked) ++runs;
            inked = any;
        }
        EXPECT_EQ(runs, static_cast<int32_t>(s.labels.at(0).size())) << "sprite " << index << ": letters run together";
    }
}

} // namespace scenestest
