// The screens a new player reads first, drawn for real on the generated
// game along the front end's road (FrontRoad.h) and on into the first stage
// room: the boot screen's settings, the title menu, the save slots, the
// opening's lines, a help page that shows a key's glyph, the status display
// of a hurt heroine, and the pause screen with its status page and world
// map. In each frame no text, key glyph or picture beside a text may lie
// where another text's box is (support/ScreenPieces.h), so no number runs
// into its label and no glyph covers a word. The mini-games' screens (the
// dice table, the archery booth's menu and results), every item's pick-up
// banner, the quit question, the key configuration, the game setting and
// every page of the manual window (each with its own picture, clear of the
// page's words) are checked the same way in their own rooms, and show no
// stand-in text: no line read from the text table's start where a key was
// missing, no name of a variable or constant.
//
// KK_SCREEN_SHOTS=<folder> keeps each checked frame there as a PNG.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "game/frontend/FrontEndFixture.h"
#include "game/minigames/ArcheryFixture.h"
#include "game/minigames/GamblingFixture.h"
#include "game/ui/GaugeFixture.h"
#include "game/ui/MenuFixture.h"
#include "game/ui/PanelFixture.h"
#include "game/ui/ScrollDrawFixture.h"
#include "support/ScreenPieces.h"
#include "tools/gamedata/ArtLooks.h"

namespace {

using namespace fronttest;
using screentest::Piece;

constexpr int32_t kPauseKey = 27, kRightKey = 39, kCancelKey = 'X';
// The message window's frames, stretched round their texts in nine pieces.
const std::set<int32_t> kMessageFrames = {462, 464, 465, 467};

class ScreenLayout : public FrontEndTest {
protected:
    void Prepare() override {
        G().DrawPixels();
        WriteConfig(RoadConfig());
        WriteSlot(kRoadSavedSlot, RoadSavedRun());
        G().LogCalls(screentest::DrawCalls());
    }

    // The road's keys from the boot screen on.
    void StartTheRoad() {
        Load();
        for (const RoadKey& k : kRoadKeys)
            G().HoldKey(k.key, k.from, k.to);
    }
    // Runs frames up to (not including) `frame`.
    void RunTo(int32_t frame) {
        while (G().FrameCount() < frame)
            ASSERT_TRUE(G().Frame());
    }
    // The texts and sprites of the next frame, where the window shows them.
    std::vector<Piece> DrawOneFrame() {
        std::vector<Piece> pieces;
        EXPECT_TRUE(screentest::NextFrame(G(), pieces));
        return pieces;
    }

    // The frame as the player saw it, kept when asked for.
    void KeepShot(const std::string& name) { screentest::KeepShot(G(), name); }

    void ExpectClear(const std::string& screen, const std::vector<Piece>& pieces,
                     const std::set<int32_t>& backdrops = {}) {
        KeepShot(screen);
        EXPECT_EQ(screentest::Overlaps(pieces, backdrops), "") << screen;
    }
};

TEST_F(ScreenLayout, TheFrontEndsTextsStandClearOfEachOther) {
    StartTheRoad();
    RunTo(3);
    ExpectClear("boot_settings", DrawOneFrame());
    // The title with its confirm glyph lit, just before the road confirms.
    RunTo(842 + 129);
    ExpectClear("title_menu", DrawOneFrame());
    RunTo(1101);
    ExpectClear("save_slots", DrawOneFrame());
    // The opening's message shown whole (the confirm at 1530 revealed it).
    RunTo(1559);
    ExpectClear("opening_lines", DrawOneFrame(), kMessageFrames);
}

TEST_F(ScreenLayout, TheFirstStagesTextsStandClearOfEachOther) {
    StartTheRoad();
    ASSERT_TRUE(RunUntilRoom(kFirstStageRoom, kRoadFrames));
    G().FollowViews(true);
    RunTo(G().FrameCount() + kRoadStageSettle);
    // The stage's opening: its messages read and its help pages turned, as
    // the player does, until the game has been free for a second; a page
    // that shows a key's glyph is checked.
    bool helpChecked = false;
    int32_t free = 0;
    for (int32_t frame = 0; frame < 1500 && free < 60; ++frame) {
        const bool pages = !G().InstancesOf("manual_ob").empty();
        const bool busy = pages || !G().InstancesOf("textbox").empty() || Of(One("input_task"), "ignore_A") != 0;
        free = busy ? 0 : free + 1;
        const int32_t key = !pages ? kRoadConfirmKey : frame % 120 < 90 ? kRightKey : kCancelKey;
        if (busy && frame % 30 == 0) G().HoldKey(key, G().FrameCount(), G().FrameCount());
        const std::vector<Piece> drawn = DrawOneFrame();
        const bool glyph =
            std::any_of(drawn.begin(), drawn.end(), [](const Piece& p) { return screentest::IsGlyph(p.sprite); });
        if (pages && glyph && !helpChecked && frame % 30 == 20) {
            ExpectClear("help_page", drawn);
            helpChecked = true;
        }
    }
    ASSERT_EQ(free, 60) << "the opening never let her go";
    EXPECT_TRUE(helpChecked) << "no help page showed a key's glyph";

    // Hurt: her hit points fall and the status display shows the loss.
    G().SetGlobal("hp", vsl::Real(82));
    RunTo(G().FrameCount() + 2);
    ExpectClear("hud_hurt", DrawOneFrame());

    // The pause screen, fully open: its status page and the world map.
    G().HoldKey(kPauseKey, G().FrameCount(), G().FrameCount());
    RunTo(G().FrameCount() + 30);
    ExpectClear("pause_status", DrawOneFrame());
}

// --- the mini-games, the item banners and the menus -----------------------------------------

// The texts a frame shows in place of words: the text table's first lines
// (what a look-up of a missing key reads), and names of the code's
// variables and constants ("up_move", "gp_face1"); one a line, "" for none.
std::string StandIns(const std::vector<Piece>& pieces) {
    static const std::regex kName("(^|[^A-Za-z0-9])[a-z]+[0-9]*_[a-z0-9_]+");
    std::ostringstream found;
    for (const Piece& p : pieces)
        if (p.text && (p.what.find("&&") != std::string::npos || p.what.find("namelist") != std::string::npos ||
                       std::regex_search(p.what, kName)))
            found << p.Text() << "\n";
    return found.str();
}

// A screen's frame: kept when asked for, no overlap, no stand-in text.
void ExpectReadable(GameHarness& game, const std::string& screen, const std::vector<Piece>& pieces,
                    const std::set<int32_t>& backdrops = {}) {
    screentest::KeepShot(game, screen);
    EXPECT_FALSE(pieces.empty()) << screen << ": nothing drawn";
    EXPECT_EQ(screentest::Overlaps(pieces, backdrops), "") << screen;
    EXPECT_EQ(StandIns(pieces), "") << screen;
    EXPECT_EQ(screentest::StandInNames(pieces), "") << screen;
}

// The next frame's pieces.
std::vector<Piece> NextFrame(GameHarness& game) {
    game.calls.clear();
    EXPECT_TRUE(game.Frame());
    std::vector<Piece> pieces = screentest::PiecesOf(game);
    game.calls.clear();
    return pieces;
}

bool HasText(const std::vector<Piece>& pieces, const std::string& text) {
    return std::any_of(pieces.begin(), pieces.end(), [&](const Piece& p) { return p.text && p.what == text; });
}

// How many of a sprite's first columns its frame 0 paints, as the
// generated art paints it: the picture's right end, which may stop short
// of the frame (and of the box the game collides with).
int32_t PaintedWidth(int32_t sprite) {
    kkgame::GameAssets assets;
    std::string error;
    if (!kkgame::LoadGameAssets(kkgame::DefaultAssetFolder(), assets, error)) {
        ADD_FAILURE() << error;
        return 0;
    }
    const kkgame::SpriteAsset& s = assets.sprites.at(static_cast<size_t>(sprite));
    std::vector<uint8_t> px(static_cast<size_t>(s.width) * static_cast<size_t>(s.height) * 4, 0);
    kkgame::art::Canvas canvas(px.data(), s.width * 4, s.width, s.height);
    kkgame::art::PaintFrame(s, 0, canvas, kkgame::art::LetterCells{});
    const auto alpha = [&](int32_t x, int32_t y) { return px[static_cast<size_t>(y * s.width + x) * 4 + 3]; };
    int32_t painted = 0;
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = painted; x < s.width; ++x)
            if (alpha(x, y) != 0) painted = x + 1;
    return painted;
}

class ScreenLayoutBosses : public PanelTest {
protected:
    void Prepare() override {
        game.DrawPixels();
        std::vector<std::string> calls = screentest::DrawCalls();
        calls.push_back("draw_rectangle");
        game.LogCalls(calls);
    }
};

// Each arena's boss as its fight shows it: the status display's boss bar
// at full length with the boss's figure after it and two instant items
// held, and the enemy plate sliding in with the boss's name from the text
// table, once with its own name and once with a name far longer. The
// plate and its widening, as painted, hold the name and stand inside the
// view, the figure starts right of the bar's end, no item's slot lies
// across the bar, and nothing runs into anything.
TEST_F(ScreenLayoutBosses, EveryBossesNameBoxAndBarStandInsideTheViewClearOfEachOther) {
    const std::vector<std::vector<int32_t>> bosses = {
        {obj_NSenemy_0_010}, {obj_NSenemy_0_020},  {obj_NSenemy_0_050, obj_NSenemy_0_060},
        {obj_NSenemy_0_070}, {obj_NSenemy_0_100},  {obj_NSenemy_0_110},
        {obj_NSenemy_0_120}, {obj_NSenemy_0_130a}, {obj_NSenemy_0_140}};
    constexpr int32_t kPlate = 296, kWidening = 311, kSlot = 355;
    const int32_t plateShown = PaintedWidth(kPlate);
    SetGlobal("instant_item", 0);
    game.SetGlobal("instant_item", ::game::ArrayLiteral({1, 3, 2, 1}));
    CInstance* panel = One("enemy_status_ob");
    ASSERT_NE(panel, nullptr);
    for (const std::vector<int32_t>& objects : bosses) {
        const std::string name = ::game::ObjectNames()[objects[0]];
        std::vector<CInstance*> made;
        for (int32_t object : objects) {
            made.push_back(Make(object, kViewX + 300, kViewY + 200, 0));
            game.Set(made.back(), "enemy_hp", N(5961));
            game.Set(made.back(), "enemy_hp_temp", N(6000));
            game.Set(made.back(), "enemy_hp_red", N(5961));
            game.Set(made.back(), "attri_array", ::game::ArrayLiteral({5, 0, 5, 10, 2, 8, 5}));
        }
        for (const auto& [v, value] : std::initializer_list<std::pair<const char*, double>>{
                 {"boss_mode", 1}, {"boss_count", 100}, {"boss_hp", 1}, {"enemy_hp_impact", 1}})
            SetG(v, value);
        for (const bool longer : {false, true}) {
            SCOPED_TRACE(name + (longer ? " with a long name" : ""));
            game.Set(panel, "wake", N(0));
            game.Frame();
            vsl::CallScript(vsl_Script_enemy_status, heroine, heroine, N(made[0]->id));
            game.Frames(2);
            const int32_t line = static_cast<int32_t>(V(panel, "txt_num")) + 1;
            ASSERT_GT(line, 1) << "no name in the text table";
            if (longer)
                game.SetGlobal("txt", T("A Name Of Many Words That Runs On Well Past The Plate"), line);
            game.Frames(30);
            game.calls.clear();
            ASSERT_TRUE(game.Frame());
            std::vector<Piece> pieces = screentest::PiecesOf(game);
            screentest::KeepShot(game, "boss_" + name + (longer ? "_long" : ""));
            // The plate as the player sees it: its box reaches past its
            // picture (the weapons' hits meet the box).
            const auto plate =
                std::find_if(pieces.begin(), pieces.end(), [](const Piece& p) { return p.sprite == kPlate; });
            ASSERT_NE(plate, pieces.end()) << "no plate drawn";
            plate->x1 = plate->x0 + plateShown;
            EXPECT_EQ(screentest::Overlaps(pieces), "");
            EXPECT_EQ(screentest::CutByTheEdges(pieces), "");
            EXPECT_EQ(screentest::StandInNames(pieces), "");
            // The name box: the plate and its widening, where the name's
            // event placed it on the screen.
            const double widening = V(panel, "vison_pluse");
            const double left = plate->x0 - widening, right = plate->x1, top = plate->y0, bottom = plate->y1;
            EXPECT_TRUE(left >= 0 && right <= 640 && top >= 0 && bottom <= 360)
                << "the name box [" << left << "," << top << " - " << right << "," << bottom
                << "] leaves the view";
            EXPECT_LE(widening, Num(B("sprite_get_width", {N(kWidening)}))) << "the widening is cut short";
            const std::string shown = Str(game.GetGlobal("txt", line));
            const auto named = std::find_if(pieces.begin(), pieces.end(),
                                            [&](const Piece& p) { return p.text && p.what == shown; });
            ASSERT_NE(named, pieces.end()) << "the name \"" << shown << "\" is not drawn";
            EXPECT_EQ(shown.find_first_of("0123456789"), std::string::npos) << "a numbered name: " << shown;
            EXPECT_TRUE(named->x0 >= left && named->x1 <= right && named->y0 >= top && named->y1 <= bottom)
                << named->Text() << " outside its box [" << left << "," << top << " - " << right << "," << bottom
                << "]";
            // The bar: the longest of the display's rectangles on its top row.
            double barLeft = 1e9, barRight = -1e9;
            for (const GameHarness::BuiltinCall& c : game.calls)
                if (c.name == "draw_rectangle" && c.context.target >= 0 && Num(c.args[1]) == 32 && Num(c.args[3]) == 37)
                    if (Num(c.args[2]) - Num(c.args[0]) > barRight - barLeft)
                        barLeft = Num(c.args[0]), barRight = Num(c.args[2]) + 1;
            ASSERT_GT(barRight, 500) << "no boss bar";
            const auto figure = std::find_if(pieces.begin(), pieces.end(),
                                             [](const Piece& p) { return p.text && p.y0 < 40 && p.x0 > 500; });
            ASSERT_NE(figure, pieces.end()) << "no boss figure";
            EXPECT_GE(figure->x0, barRight) << figure->Text() << " runs into the bar, which ends at " << barRight;
            for (const Piece& p : pieces)
                if (p.sprite == kSlot) {
                    EXPECT_FALSE(p.x0 < barRight && p.x1 > barLeft && p.y0 < 38 && p.y1 > 32)
                        << p.Text() << " across the bar";
                }
        }
        for (CInstance* b : made)
            B("instance_destroy", {N(b->id)});
        game.Frame();
    }
}

// What the dice table's screen draws, and the archery booth's front screen.
const std::set<int32_t> kTableSprites = {260, 263, 284, 295, 302, 304, 325, 330, 338, 339, 340, 342, 351};
const std::set<int32_t> kBoothScreen = {260, 263, 284, 295, 325, 330, 350, 351, 352, 353, 882,
                                        970, 971, 972, 973, 974, 975, 976};

class ScreenLayoutDiceTable : public gamblingtest::GamblingTest {
protected:
    void PrepareTable() override {
        game.DrawPixels();
        game.LogCalls(screentest::DrawCalls());
    }
};

// The table's menu, its eight rules pages (each saying its rule beneath
// the board), the board with a stake on it and the stake being edited
// beside the gold, and a settled throw.
TEST_F(ScreenLayoutDiceTable, EveryScreenOfTheDiceTableReadsClear) {
    CInstance* table = Table();
    Ready(table);
    game.Frames(12);
    ExpectReadable(game, "dice_menu", NextFrame(game));
    for (int32_t page = 0; page < 8; ++page) {
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, double>>{
                 {"gambling_temp", 1}, {"gambling_cate", 1}, {"gambling_select_B", page}, {"rule_x", page * 20 + 10}})
            game.Set(table, name, vsl::Real(value));
        const std::vector<Piece> pieces = NextFrame(game);
        ExpectReadable(game, "dice_rules_" + std::to_string(page), pieces);
        EXPECT_EQ(screentest::CutByTheEdges(pieces, kTableSprites), "") << "rules page " << page;
        // The page's text says more than a title: a rule of two lines.
        const bool explained = std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) {
            return p.text && p.what.find('\n') != std::string::npos && p.what.size() > 40;
        });
        EXPECT_TRUE(explained) << "rules page " << page << " says only a title";
    }
    game.Set(table, "gambling_temp", vsl::Real(0));
    game.Set(table, "gambling_cate", vsl::Real(0));
    game.Frame();
    game.Set(table, "game_start_anim", vsl::Real(1));
    Key(gamblingtest::kRight);
    Key(gamblingtest::kConfirm);
    Ready(table);
    Stake(table, 0, 10);
    Stake(table, 30, 250);
    ExpectReadable(game, "dice_board", NextFrame(game));
    game.Set(table, "gambling_select_C_alpha", vsl::Real(1));
    game.Set(table, "gambling_select_C_kkk", vsl::Real(1000));
    ExpectReadable(game, "dice_stake", NextFrame(game));
    game.Set(table, "gambling_select_C_alpha", vsl::Real(0));
    ThrowNow(table, {0, 1, 1});
    ThrowTo(table, 320);
    const std::vector<Piece> result = NextFrame(game);
    ExpectReadable(game, "dice_result", result);
    EXPECT_EQ(screentest::CutByTheEdges(result, kTableSprites), "");
}

class ScreenLayoutArchery : public archerytest::ArcheryTest {
protected:
    void Prepare() override {
        ArcheryTest::Prepare();
        game.DrawPixels();
        game.LogCalls(screentest::DrawCalls());
    }
};

// The booth's menu as she walks up to it, a how-to-play page, and the
// results of a game with hits of every kind once all six rows show.
TEST_F(ScreenLayoutArchery, TheBoothsMenuAndResultsReadClear) {
    ShowView(archerytest::kBoothX, archerytest::kBoothY);
    HeroineAt(archerytest::kBoothX + 420);
    const auto open = [&] { return Of(Front(), "window_alpha") > 0.999 && Of(Front(), "cursor_alpha") > 0.999; };
    for (int32_t k = 0; k < 120 && !open(); ++k)
        game.Frame();
    ASSERT_TRUE(open()) << "the menu never opened";
    ExpectReadable(game, "archery_menu", NextFrame(game));
    // Each how-to-play page, settled: its own picture between the page's
    // frame bars (y 85 to 227), clear of the title, the page number and
    // the page's text, all inside the view.
    constexpr int32_t kFirstPicture = 970;
    for (int32_t page = 0; page < 7; ++page) {
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, double>>{
                 {"arctest_temp", 1}, {"arctest_select_B", page}, {"rule_x", page * 20 + 10}})
            SetOf(Front(), name, value);
        const std::string what = "archery_rules_" + std::to_string(page);
        const std::vector<Piece> pieces = NextFrame(game);
        ExpectReadable(game, what, pieces);
        EXPECT_EQ(screentest::CutByTheEdges(pieces, kBoothScreen), "") << what;
        const auto picture = std::find_if(pieces.begin(), pieces.end(),
                                          [&](const Piece& p) { return p.sprite == kFirstPicture + page; });
        ASSERT_NE(picture, pieces.end()) << what << ": no picture";
        EXPECT_TRUE(picture->y0 >= 85 && picture->y1 <= 227) << what << ": " << picture->Text();
        for (const Piece& p : pieces)
            if (p.text || p.sprite == 351) {
                EXPECT_FALSE(picture->Overlaps(p)) << what << ": the picture over " << p.Text();
            }
    }
    SetOf(Front(), "arctest_temp", 0);
    SetOf(Front(), "window_alpha", 0);
    SetOf(Front(), "cursor_alpha", 0);
    // In play: the running figures, the lanes and targets, inside the view.
    Playing(600);
    game.Frames(30);
    const std::vector<Piece> play = NextFrame(game);
    ExpectReadable(game, "archery_play", play);
    EXPECT_EQ(screentest::CutByTheEdges(play, kBoothScreen), "") << "in play";

    SetOf(Front(), "arctest_temp", 2);
    SetOf(Booth(), "ui_on", 0);
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, double>>{
             {"bow_count", 24},
             {"not_hit_count", 3},
             {"rank_A_count", 6},
             {"rank_B_count", 8},
             {"rank_C_count", 7},
             {"double_count", 2},
             {"triple_count", 1},
             {"quadruple_count", 1},
             {"quintuple_count", 1},
             {"ricochet_count", 4},
             {"max_combo", 9},
             {"bull_hit", 28},
             {"total_score", 4312}})
        SetOf(Front(), name, value);
    Playing(2845);
    for (int32_t k = 0; k < 400 && Of(Booth(), "game_over_count") < 280; ++k)
        game.Frame();
    ASSERT_GE(Of(Booth(), "game_over_count"), 280) << "the game never ended";
    ExpectReadable(game, "archery_results", NextFrame(game));
}

class ScreenLayoutBanners : public GaugeTest {
protected:
    void Prepare() override {
        game.DrawPixels();
        game.LogCalls(screentest::DrawCalls());
    }
};

// Every item the rooms place, as its pick-up banner shows it once its text
// is typed: its own entry of the text table (no item reads the table's
// first lines), its name and description drawn, clear of each other.
TEST_F(ScreenLayoutBanners, EveryItemsBannerNamesItClear) {
    const double items[] = {1, 2, 3, 4, 5, 6, 7, 21, 41, 61, 71, 80, 81, 82, 83, 84, 89, 90, 91, 92, 93, 94, 95};
    for (double item : items) {
        const std::string what = "banner_" + std::to_string(static_cast<int32_t>(item));
        for (const char* n : {"texton", "item_close", "window_size", "skillname_count", "skilldesc_count",
                              "skillname_sound", "skilldesc_sound", "item_get_interval"})
            SetG(n, 0);
        SetG("item_sirial", item);
        SetG("item_get", 1);
        SetG("item_get_count", 48);
        for (int32_t k = 0; k < 60 && G("texton") == 0; ++k)
            game.Frame();
        ASSERT_EQ(G("texton"), 1) << what;
        SetInput("systembutton05_count", 1);
        game.Frame();
        SetInput("systembutton05_count", 0);
        game.Frames(2);
        EXPECT_GE(G("skilltext_number"), 1) << what << ": no entry of its own in the text table";
        const std::string name = Str(game.Get(gauge, "skillnametemp"));
        const std::vector<Piece> pieces = NextFrame(game);
        ExpectReadable(game, what, pieces);
        EXPECT_TRUE(HasText(pieces, name)) << what << ": its name \"" << name << "\" is not shown";
        EXPECT_TRUE(HasText(pieces, Str(game.Get(gauge, "skilldesctemp")))) << what << ": no description";
    }
}

class ScreenLayoutQuit : public ScrollDrawTest {
protected:
    void Prepare() override {
        ScrollDrawTest::Prepare();
        game.DrawPixels();
        game.LogCalls(screentest::DrawCalls());
    }
};

// The pause screen's quit question, each answer chosen in turn.
TEST_F(ScreenLayoutQuit, TheQuitQuestionReadsClear) {
    SetCam("pause_count", 10);
    SetCam("side_select", 1);
    SetCam("status_span", 1);
    SetCam("surf_true", 1);
    SetCam("quit_mode", 1);
    for (double answer : {0, 1}) {
        SetCam("quit_select", answer);
        const std::vector<Piece> pieces = NextFrame(game);
        ExpectReadable(game, answer == 1 ? "quit_question_yes" : "quit_question_no", pieces);
        EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.sprite == 255; }));
    }
}

// The pause screen fully open, on its menu and on the equipment page with
// the sword list open: no piece of its frame, panels or lists is cut off
// at the view's edges (the ornaments and corner pieces bracket the bottom
// corners inside it), and nothing runs into anything.
TEST_F(ScreenLayoutQuit, ThePauseScreenAndItsEquipmentPageStandInsideTheView) {
    game.SetGlobal("extra_array_B", ::game::ArrayLiteral({T("=sword00"), T("=sword01"), T("=sword02")}));
    game.SetGlobal("extra_equip_B", N(1));
    const struct {
        const char* name;
        std::vector<std::pair<const char*, double>> set;
    } pages[] = {
        {"pause_menu", {{"side_select", 1}, {"status_span", 1}, {"under_select", 1}, {"equip_B_mode", 0}}},
        {"pause_equipment",
         {{"side_select", 0}, {"status_span", 0}, {"equi_select", 0}, {"equip_B_mode", 1}, {"equip_B_sel", 2},
          {"equip_B_status", 1}, {"pause_x", 104}, {"pause_y", 154}, {"pause_cursur_x", 104}, {"pause_cursur_y", 154}}},
    };
    SetCam("pause_count", 10);
    SetCam("surf_true", 1);
    SetCam("quit_mode", 0);
    for (const auto& page : pages) {
        for (const auto& [v, value] : page.set)
            SetCam(v, value);
        const std::vector<Piece> pieces = NextFrame(game);
        ExpectReadable(game, page.name, pieces);
        EXPECT_EQ(screentest::CutByTheEdges(pieces), "") << page.name;
        for (const int32_t frame : {291, 292})
            EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), [&](const Piece& p) { return p.sprite == frame; }))
                << page.name << ": no sprite " << frame;
    }
}

class ScreenLayoutMenus : public menutest::MenuTest {
protected:
    void Prepare() override {
        menutest::MenuTest::Prepare();
        G().DrawPixels();
        G().LogCalls(screentest::DrawCalls());
    }
};

// The key configuration opened from the title, as the boot screen left the
// texts: its help line and its rows of actions, keys and pad buttons; then
// the game setting, in English and in Chinese, whose labels are Chinese.
TEST_F(ScreenLayoutMenus, TheKeyConfigurationAndTheGameSettingReadClear) {
    Open(kTitleRoom, {"title_c"});
    SetGlobalNumber("config", 1);
    for (int32_t k = 0; k < 60 && G().InstancesOf("config_c").empty(); ++k)
        G().Frame();
    ASSERT_FALSE(G().InstancesOf("config_c").empty()) << "the key configuration never opened";
    G().Frames(20);
    ExpectReadable(G(), "key_config", NextFrame(G()));
    SetOf(One("config_c"), "config_V", 13);
    SetOf(One("config_c"), "config_H", 1);
    ExpectReadable(G(), "key_config_leave", NextFrame(G()));
    for (CInstance* c : G().InstancesOf("config_c"))
        B("instance_destroy", {vsl::Real(c->id)});
    SetGlobalNumber("config", 0);
    G().Frames(2);

    const struct {
        double language;
        const char* name;
        const char* firstLabel;
    } languages[] = {{1, "game_setting", "language"}, {2, "game_setting_chinese", "語言"}};
    for (const auto& l : languages) {
        SetGlobalNumber("language", l.language);
        G().SetGlobal("txt", game::ArrayLiteral({0}));
        game::RunScript(vsl_Script_load_text, One("input_task"), nullptr);
        CInstance* menu = Make(obj_game_setting_system, 0, 0, -2000);
        G().Frames(20);
        const std::vector<Piece> pieces = NextFrame(G());
        ExpectReadable(G(), l.name, pieces);
        EXPECT_EQ(Text(menu, "settingname", 0), l.firstLabel) << l.name;
        B("instance_destroy", {vsl::Real(menu->id)});
        G().Frame();
    }
}

// Every page of the manual window in turn, each once the window is open and
// the page has slid into place: the page's own picture (sprites 948 on, the
// topics' pages one after another) is drawn at its topic's scale so that it
// fills the picture area, 448 x 136 between the frame bars and the arrows
// with its top-left corner at (96, 88), and lies over nothing else of the
// page, its text, its title, its counter or its arrows; the page reads
// clear.
TEST_F(ScreenLayoutMenus, EveryHelpPageShowsItsPictureClearOfTheRestOfThePage) {
    Open(kTitleRoom, {"title_c", "gauge", "purchase"});
    SetGlobalNumber("language", 1);
    G().SetGlobal("txt", game::ArrayLiteral({0}));
    game::RunScript(vsl_Script_load_text, One("input_task"), nullptr);
    CInstance* gauge = Make(obj_gauge);
    for (const char* name : {"xx", "yy", "item_get_count", "item_close", "blacksolid_item"})
        SetOf(gauge, name, 0);
    constexpr int32_t kFirstPicture = 948, kFrameBars = 263;
    const int32_t pages[] = {5, 3, 5, 3, 4, 2};
    CInstance* window = Make(obj_manual_ob, 0, 0, -2500);
    int32_t count = 0;
    for (int32_t topic = 0; topic < 6; ++topic)
        for (int32_t page = 0; page < pages[topic]; ++page) {
            char code[24];
            std::snprintf(code, sizeof code, "%02d%02d", topic, page);
            G().Set(window, "set_manual_num", vsl::Text(code), count++);
        }
    for (int32_t k = 0; k < count; ++k) {
        if (k > 0) Tap(kRightKey);
        G().Frames(40);
        const std::vector<Piece> pieces = NextFrame(G());
        const std::string name = "help_page_" + std::to_string(k);
        ExpectReadable(G(), name, pieces);
        const auto picture = std::find_if(pieces.begin(), pieces.end(),
                                          [&](const Piece& p) { return p.sprite == kFirstPicture + k; });
        ASSERT_NE(picture, pieces.end()) << name << ": its picture, sprite " << kFirstPicture + k << ", is not drawn";
        const double box[] = {picture->x0, picture->y0, picture->x1, picture->y1}, area[] = {96, 88, 544, 224};
        for (size_t side = 0; side < 4; ++side)
            EXPECT_NEAR(box[side], area[side], 0.01) << name << ": its picture does not fill the picture area";
        for (const Piece& p : pieces)
            if (&p != &*picture && p.sprite != kFrameBars) {
                EXPECT_FALSE(picture->Overlaps(p)) << name << ": the picture over " << p.Text();
            }
    }
}

} // namespace

