// The pause screen's drawing on the generated game: the two layers sliding
// with `pause_count`, the menu spread by `status_span`, the marker's
// ripple, the status page's figures and the map achievement, the weapon
// lists' wrap, scroll and comparison marks, the description revealed half a
// character a frame, the key glyph, the composition's three arrangements
// with the fast-travel cursor, and the printed menu words. The room has no
// warp point unless a test places one, so `pause_count` stays where a test
// puts it.
#include <cmath>
#include <map>

#include "engine/Graphics/Graphics_Surface.h"
#include "ScrollDrawFixture.h"

namespace {

// All three colour bytes are full: the blend that leaves a sprite or surface untinted, as the
// extended draw calls carry it here.
constexpr double kWhite = 16777215;

// Puts the camera object straight into a state by writing its variables, instead of playing the
// opening through, and then reads one frame's draw calls. The tests narrow that list step by step:
// `Into` by the surface drawn to, `Of` by function and sprite, then `Places` or `TextsAt` by
// position.
class ScrollPauseDraw : public ScrollDrawTest {
protected:
    // The screen at `pause_count` with the page cursor on a column (1 the
    // menu), `status_span` already where that column keeps it.
    void Open(double count, double side = 1) {
        SetCam("pause_count", count);
        SetCam("side_select", side);
        // The menu is spread only in its own column of a fully open screen, so Open(9, 1) and
        // Open(10, 0) both give 0. Setting the resting value at once keeps the easing out of the
        // positions the tests compare.
        SetCam("status_span", side == 1 && count >= 10 ? 1 : 0);
        SetCam("surf_true", 1);
    }
    // The swords owned by weapon number, the equipped one, and the sword
    // list open with its cursor on `row` of a window starting at `first`.
    void Swords(std::initializer_list<int32_t> numbers, double equipped) {
        // A size of 0 makes an empty array, so nothing stays behind from a longer list. The
        // entries then fill it from index 0, which makes a sword's row differ from its number:
        // Swords({0, 7, 12, 20}) puts sword 7 at index 1.
        game.SetGlobal("extra_array_B", B("array_create", {N(0)}));
        int32_t i = 0;
        for (int32_t n : numbers)
            game.SetGlobal("extra_array_B", T(Key(n).c_str()), i++);
        // `equipped` is a place in the list, not a weapon number: Swords({0, 3}, 1) equips sword
        // 3.
        game.SetGlobal("extra_equip_B", N(equipped));
    }
    // `row` counts inside the visible window, so the chosen entry is `first` + `row`: with first 2
    // and row 7 the cursor stands on entry 9.
    void SwordList(double first, double row) {
        Open(10, 0);
        SetCam("equi_select", 0);
        SetCam("equip_B_mode", 1);
        SetCam("s_vp", first);
        SetCam("equip_B_sel", row);
    }
    // The same key names a weapon in the owned list and heads its lines in the text table, so its
    // form must match both: 7 gives "=sword07" and 12 gives "=sword12".
    static std::string Key(int32_t n) { return std::string("=sword") + (n < 10 ? "0" : "") + std::to_string(n); }
    // The text table's line of a text.
    int32_t Line(const char* text) {
        // The length is asked from the running game, since tests replace and append lines. The
        // first match wins.
        const int32_t length = static_cast<int32_t>(Num(B("array_length_1d", {game.GetGlobal("txt")})));
        for (int32_t i = 0; i < length; ++i)
            if (Str(game.GetGlobal("txt", i)) == text) return i;
        ADD_FAILURE() << "no line " << text;
        return 0;
    }
    // The texts drawn at (x, y) by a list of calls.
    static std::vector<std::string> TextsAt(const Calls& calls, double x, double y) {
        // Exact comparison of doubles is fine here, as the tests look for texts at whole-number
        // positions. The texts keep their drawing order.
        std::vector<std::string> out;
        for (const Call& c : calls)
            if (Num(c.args.at(0)) == x && Num(c.args.at(1)) == y) out.push_back(Str(c.args.at(2)));
        return out;
    }
    // (x, y) of the draws of one sprite.
    static std::vector<std::pair<double, double>> Places(const Calls& calls, double sprite) {
        // Both functions take sprite, frame, x and y first, so one pair of indices serves them.
        // The result keeps the drawing order, which the callers rely on when they index it.
        std::vector<std::pair<double, double>> out;
        for (const Call& c : calls)
            if ((c.name == "draw_sprite" || c.name == "draw_sprite_ext") && Num(c.args.at(0)) == sprite)
                out.push_back({Num(c.args.at(2)), Num(c.args.at(3))});
        return out;
    }
};

// The side pieces move 19 pixels for each step of the count. The left panel stands at 20 - 19 *
// (10 - count): -170 at 0, -75 at 5 and 20 at 10. The menu comes from the right by the same
// amount, 669, 574, 479, and the lower ornaments rise likewise from 548 to 358.
TEST_F(ScrollPauseDraw, ThePiecesSlideInWithTheOpeningAndRestAtTen) {
    const struct {
        double count;
        double panelX, menuX, upperLeftX, upperRightX, lowerY;
    } cases[] = {{0, -170, 669, -186, 828, 548}, {5, -75, 574, -91, 733, 453}, {10, 20, 479, 4, 638, 358}};
    for (const auto& c : cases) {
        Open(c.count, 0);
        if (c.count == 0) AskRedraw(); // in play only a redraw draws the layers
        const Calls frame = Drawn();
        // The same frame paints both layers, so the calls are split by target surface before
        // positions are compared.
        const Calls lower = Into(frame, Cam("scroll_surf2")), upper = Into(frame, Cam("scroll_surf"));
        EXPECT_EQ(Places(lower, 281), (std::vector<std::pair<double, double>>{{c.panelX, 95}, {c.panelX, 221}}))
            << c.count;
        for (const auto& plate : Places(lower, 286))
            EXPECT_EQ(plate.first, c.menuX) << c.count;
        const std::vector<std::pair<double, double>> ornaments = Places(upper, 291);
        // Stops the test here if an ornament is missing, since the next lines index all four.
        ASSERT_EQ(ornaments.size(), 4u);
        EXPECT_EQ(ornaments[0], (std::pair<double, double>{c.upperLeftX, 271})) << c.count;
        EXPECT_EQ(ornaments[1], (std::pair<double, double>{91, c.lowerY})) << c.count;
        EXPECT_EQ(ornaments[2].first, c.upperRightX) << c.count;
        EXPECT_EQ(ornaments[3], (std::pair<double, double>{551, c.lowerY})) << c.count;
        // This plate moves more slowly than the others, 8 pixels a step: 384, 344 and 304 for the
        // three cases.
        EXPECT_EQ(Places(lower, 282), (std::vector<std::pair<double, double>>{{194, 384 - 8 * c.count}})) << c.count;
    }
}

// The five plates are drawn in both states; only their spacing follows the span. Folded, they all
// lie on the bottom row's 317. Spread, each row is 26 pixels above the one below it, so row 4 is
// at 317 - 104 = 213.
TEST_F(ScrollPauseDraw, TheMenuSpreadsWithStatusSpan) {
    SetCam("under_select", 4);
    Open(10, 0); // span 0: the menu folded
    Calls frame = Drawn();
    std::vector<std::pair<double, double>> plates = Places(Into(frame, Cam("scroll_surf2")), 286);
    ASSERT_EQ(plates.size(), 5u);
    for (const auto& p : plates)
        EXPECT_EQ(p.second, 317);
    const Calls words = Of(Into(frame, Cam("scroll_surf")), "draw_sprite_ext", 285);
    ASSERT_EQ(words.size(), 1u) << "only the lowest word";
    // The word sprite's frame equals the menu row counted from the bottom, so frame 0 is the one
    // left showing when the menu is folded.
    EXPECT_EQ(Num(words[0].args[1]), 0) << "EXIT";

    Open(10, 1); // span 1: spread
    SetCam("under_select", 4);
    frame = Drawn();
    plates = Places(Into(frame, Cam("scroll_surf2")), 286);
    ASSERT_EQ(plates.size(), 5u);
    EXPECT_EQ(plates.front().second, 317 - 26 * 4) << "the top entry, drawn first";
    EXPECT_EQ(plates.back().second, 317);
    EXPECT_EQ(TextsAt(Of(Into(frame, Cam("scroll_surf")), "draw_text"), 550, 203),
              (std::vector<std::string>{"GAME SETTING"}))
        << "the caption over the menu";
    EXPECT_EQ(Of(Into(frame, Cam("scroll_surf")), "draw_sprite_ext", 285).size(), 5u);
}

// The radius grows by 0.2 before each draw, so the first frame already shows 0.2 and the 40th
// shows 8. The next step would pass 8, so the 41st frame draws 0 and the 42nd shows 0.2 again.
TEST_F(ScrollPauseDraw, TheRippleGrowsToEightPixelsAndStartsAgainOnItsFortyFirstFrame) {
    Open(10);
    SetCam("circle", 0);
    std::vector<double> radii;
    for (int32_t frame = 0; frame < 42; ++frame) {
        const Calls circles = Of(Drawn(), "draw_circle");
        ASSERT_EQ(circles.size(), 1u);
        // The third argument of draw_circle is the radius, after x and y.
        radii.push_back(Num(circles[0].args[2]));
    }
    // The tolerance allows for the rounding that builds up when 0.2 is added over and over.
    for (int32_t k = 0; k < 40; ++k)
        EXPECT_NEAR(radii[k], 0.2 * (k + 1), 1e-6) << "frame " << k + 1;
    EXPECT_EQ(radii[40], 0) << "the 41st frame";
    EXPECT_NEAR(radii[41], 0.2, 1e-6);
}

// 7.25 is held exactly in binary and lies midway between two decimals, so that row fixes how a tie
// is shown: as 7.2. A whole number keeps its ".0".
TEST_F(ScrollPauseDraw, TheStatusPageShowsOneDecimalAndTheMapShareRoundedUp) {
    const struct {
        double attack;
        const char* shown;
    } attacks[] = {{7.5, "7.5"}, {7, "7.0"}, {7.25, "7.2"}};
    for (const auto& a : attacks) {
        game.Set(heroine, "atk_power", N(a.attack));
        Open(10);
        EXPECT_EQ(TextsAt(Of(Drawn(), "draw_text"), 398, 311), (std::vector<std::string>{a.shown})) << a.attack;
    }
    const struct {
        // One cell of 500 is 0.2 % and shows as 1%, while 499 of 500 is 99.8 % and is held at 99%
        // instead of rounding up to 100%. Even the complete map reads 99% at count 9; 100% needs
        // both every cell and the open screen.
        double visited, cells, count;
        const char* shown;
    } shares[] = {{1, 500, 10, "1%"}, {499, 500, 10, "99%"}, {500, 500, 9, "99%"}, {500, 500, 10, "100%"}};
    for (const auto& s : shares) {
        Open(s.count);
        SetCam("truemap", s.visited);
        SetCam("maxmap", s.cells);
        // The share slides up with its plate, 8 pixels a step, so it is looked for at 328 with
        // count 9 and at 320 with count 10.
        EXPECT_EQ(TextsAt(Of(Drawn(), "draw_text"), 465, 400 - 8 * s.count), (std::vector<std::string>{s.shown}))
            << s.visited << " of " << s.cells << " at " << s.count;
    }
}

TEST_F(ScrollPauseDraw, TheCompleteMapAsksForItsAchievementOnceOnTheOpenScreen) {
    game.SetGlobal("steam_api", N(1));
    // A marker value: if slot 0 still reads "other" after a frame, no achievement was asked for.
    game.SetGlobal("steam_ach", T("other"), 0);
    Open(9);
    SetCam("truemap", 530);
    SetCam("maxmap", 530);
    game.Frame();
    EXPECT_EQ(Str(game.GetGlobal("steam_ach", 0)), "other") << "not while the screen opens";
    Open(10);
    game.Frame();
    EXPECT_EQ(Str(game.GetGlobal("steam_ach", 0)), "korimo_12");
    EXPECT_EQ(Cam("map100"), 1);
    // With the marker back in the slot, a second request would overwrite it. The map is still
    // complete and the screen still open, so `map100` being set is what differs from the first
    // time.
    game.SetGlobal("steam_ach", T("other"), 0);
    game.Frames(3);
    EXPECT_EQ(Str(game.GetGlobal("steam_ach", 0)), "other") << "asked once in the room";
}

// The window has eight rows, so the largest first entry is the owned count less eight: 2 for ten
// swords. Moving inside the window's edge rows scrolls by one while entries remain beyond it, and
// wraps otherwise. With eight or fewer the window stays at 0 and the last row is the count less
// one.
TEST_F(ScrollPauseDraw, TheListCursorScrollsOrWrapsToStayOnItsList) {
    const struct {
        int32_t owned;
        double first, row;
        int32_t key;
        double firstAfter, rowAfter;
    } cases[] = {
        {10, 2, 7, kDown, 0, 0}, // the last entry: wrap to the first
        {10, 0, 0, kUp, 2, 7},   // the first entry: wrap to the last
        {10, 1, 0, kUp, 0, 0},   // scroll up one
        {10, 0, 7, kDown, 1, 7}, // scroll down one
        {8, 0, 7, kDown, 0, 0},  {8, 0, 0, kUp, 0, 7},   // exactly eight never scroll
        {5, 0, 4, kDown, 0, 0},  {5, 0, 0, kUp, 0, 4},   // a short list
    };
    for (const auto& c : cases) {
        // Empties the list first, because the cases get shorter and entries of the ten-sword case
        // would otherwise remain. The loop then writes the run-time number of keys, which an
        // initializer list cannot hold.
        Swords({}, 0);
        for (int32_t n = 0; n < c.owned; ++n)
            game.SetGlobal("extra_array_B", T(Key(n).c_str()), n);
        SwordList(c.first, c.row);
        SetCam("equip_text_len", 3);
        // Drops the sounds recorded so far, so that the check below sees the one from this key
        // press alone.
        Sounds();
        Press({c.key});
        EXPECT_EQ(Cam("s_vp"), c.firstAfter) << c.owned << " from " << c.first << "+" << c.row;
        EXPECT_EQ(Cam("equip_B_sel"), c.rowAfter) << c.owned << " from " << c.first << "+" << c.row;
        EXPECT_EQ(Sounds(), (std::vector<std::string>{"audio_play_sound(136,10,0)"}));
        game.Frame();
    }
}

// An empty list and -1 for the equipped entry stand for owning no bow. The reset at count 9 must
// carry that -1 into the cursor, and the open screen must then draw neither a mark nor an icon for
// it.
TEST_F(ScrollPauseDraw, WithNoBowTheBowListShowsNothing) {
    game.SetGlobal("extra_array_C", B("array_create", {N(0)}));
    game.SetGlobal("extra_equip_C", N(-1));
    SetCam("pause_count", 9); // the opening puts the cursors on the equipped entries
    game.Frame();
    Open(10, 0);
    const Calls frame = Drawn();
    EXPECT_EQ(Cam("equip_C_sel"), -1);
    EXPECT_EQ(Places(frame, 287).size(), 1u) << "the sword's mark alone";
    EXPECT_EQ(Num(B("array_length_1d", {game.Get(cam, "txt_array_C")})), 0);
    EXPECT_EQ(Places(frame, 384).size(), 0u) << "no bow icon";
}

// The marks compare each sword's attack with the 10 in `sw_atk`. Swords 0, 7 and 12 have 10, 17
// and 22, giving differences of 0, 7 and 12. Sword 20 is set to 110, which makes a difference of
// 100 and reaches the three-digit case.
TEST_F(ScrollPauseDraw, AttackMarksShowTheDifferencesFirstAndLastDigit) {
    Swords({0, 7, 12, 20}, 0);
    // `sword_array` holds five values per sword with the attack second, so sword 20's attack is at
    // 5 * 20 + 1 = 101.
    game.Set(heroine, "sword_array", N(110), 5 * 20 + 1);
    game.Set(heroine, "sw_atk", N(10));
    SwordList(0, 0);
    const Calls frame = Drawn();
    // Row r lies on the line 95 + 15 r: its arrow there, its digits 4 lower.
    std::map<double, std::vector<std::vector<double>>> rows;
    for (const Call& c : Of(Into(frame, Cam("scroll_surf")), "draw_sprite_ext")) {
        const std::vector<double> a = Args(c);
        // The x range keeps just the comparison marks out of all draws of these two sprites.
        // Dividing by the row height gives the row, and the rest is the offset within it: a digit
        // at y 114 is 19 below 95, so row 1 with offset 4, and its arrow at 110 is row 1 with
        // offset 0.
        if ((a[0] == 289 || a[0] == 290) && a[2] >= 173 && a[2] <= 179)
            rows[std::floor((a[3] - 95) / 15)].push_back({a[0], a[1], a[2], a[3] - 95 - 15 * std::floor((a[3] - 95) / 15)});
    }
    // Frame 1 of the mark means no difference and has no digits; frame 0 is the arrow for a gain.
    // A single digit stands at 179, while two digits stand at 173 and 179 and move the arrow to
    // 173.
    EXPECT_EQ(rows[0], (std::vector<std::vector<double>>{{289, 1, 176, 0}})) << "equal: the mark alone";
    EXPECT_EQ(rows[1], (std::vector<std::vector<double>>{{290, 7, 179, 4}, {289, 0, 179, 0}})) << "7";
    EXPECT_EQ(rows[2], (std::vector<std::vector<double>>{{290, 1, 173, 4}, {290, 2, 179, 4}, {289, 0, 173, 0}}))
        << "12";
    EXPECT_EQ(rows[3], (std::vector<std::vector<double>>{{290, 1, 173, 4}, {290, 0, 179, 4}, {289, 0, 173, 0}}))
        << "100: its first and last digits";
}

// Half a character a frame means nine characters take 18 frames. At frame 17 the length is 8.5,
// and only the eight whole characters are shown.
TEST_F(ScrollPauseDraw, TheDescriptionShowsHalfACharacterAFrameAndRestartsOnAMove) {
    Swords({0, 1, 2}, 1);
    // A weapon has three lines in the table: its key, its name and its description. Replacing the
    // third with nine known letters makes the timing independent of the real text.
    game.SetGlobal("txt", T("ABCDEFGHI"), Line("=sword01") + 2);
    SwordList(0, 1);
    SetCam("equip_B_status", 1);
    SetCam("equip_text_len", 0);
    std::vector<std::string> shown;
    for (int32_t frame = 1; frame <= 19; ++frame) {
        game.Frame();
        shown.push_back(CamText("txt_setsumei"));
    }
    // The 19th frame adds nothing: the length stops at the text's own length.
    EXPECT_EQ(Cam("equip_text_len"), 9);
    EXPECT_EQ(shown[16], "ABCDEFGH") << "frame 17";
    EXPECT_EQ(shown[17], "ABCDEFGHI") << "complete in the 18th frame";
    EXPECT_EQ(shown[18], "ABCDEFGHI");
    EXPECT_EQ(CamText("txt_status1"), "Attack 11");
    Press({kDown});
    // The move sets the length to 0 and the same frame adds its half, so the text is still empty.
    // The figures do not depend on the length and change at once.
    EXPECT_EQ(Cam("equip_text_len"), 0.5) << "the next sword's description starts again";
    EXPECT_EQ(CamText("txt_setsumei"), "");
    EXPECT_EQ(CamText("txt_status1"), "Attack 12") << "its figures at once";
    // The details follow the cursor, 15 pixels a row: row 2 gives 127.
    EXPECT_EQ(Cam("txt_status_y"), 97 + 15 * 2);
}

// Names and descriptions are found through the key, but the figures come from the weapon's number.
// A missing key therefore leaves the texts empty while the attack is still right: 13 for sword 3
// and 15 for sword 5.
TEST_F(ScrollPauseDraw, AWeaponTheTextTableLacksShowsEmptyTexts) {
    Swords({0, 3}, 1);
    game.SetGlobal("txt", T("=renamed"), Line("=sword03"));
    SwordList(0, 1);
    SetCam("equip_B_status", 1);
    game.Frames(4);
    EXPECT_EQ(Str(game.Get(cam, "txt_array_B", 0)), "Short Sword");
    EXPECT_EQ(Str(game.Get(cam, "txt_array_B", 1)), "");
    EXPECT_EQ(CamText("txt_setsumei"), "");
    EXPECT_EQ(CamText("txt_status1"), "Attack 13") << "its figures by its own number";

    // A file that ends on a weapon's key: its name and description lines
    // are missing.
    game.SetGlobal("txt", T("=renamed"), Line("=sword05"));
    const int32_t end = static_cast<int32_t>(Num(B("array_length_1d", {game.GetGlobal("txt")})));
    // Writing at the index equal to the length appends a line, so the key becomes the table's last
    // entry and both lines after it lie beyond the end. The regular key was renamed first, or the
    // search would stop there.
    game.SetGlobal("txt", T("=sword05"), end);
    Swords({0, 5}, 1);
    SwordList(0, 1);
    game.Frames(4);
    EXPECT_EQ(Str(game.Get(cam, "txt_array_B", 1)), "");
    EXPECT_EQ(CamText("txt_setsumei"), "");
    EXPECT_EQ(CamText("txt_status1"), "Attack 15");
}

// Keys 27 and 13 carry no character and get their glyph by code. F5 has a two-letter text and no
// glyph, so nothing at all may be drawn for it.
TEST_F(ScrollPauseDraw, TheKeyGlyphShowsThePauseKeyBesideContinue) {
    Open(10);
    const struct {
        double code;
        const char* character;
        double frame; // -1: none
    } keys[] = {{27, "", 84}, {13, "", 70}, {81, "q", 26}, {116, "F5", -1}};
    for (const auto& k : keys) {
        game.Set(input, "key", N(k.code), 8);
        game.Set(input, "keychar", T(k.character), 8);
        const Calls glyphs = Of(Drawn(), "draw_sprite_ext", 800);
        if (k.frame < 0) {
            EXPECT_TRUE(glyphs.empty()) << k.code;
            // There is no call to compare for a key without a glyph.
            continue;
        }
        EXPECT_EQ(ArgsOf(glyphs), (std::vector<std::vector<double>>{{800, k.frame, 596, 294, 1, 1, 0, kWhite, 1}}))
            << k.code;
    }
}

class ScrollPadGlyph : public ScrollPauseDraw {
protected:
    // Replaces the pad queries with fixed answers, after the base class has prepared the game. Two
    // devices are reported and only device 1 has a description, so a lookup that stops at device 0
    // finds no pad.
    void Prepare() override {
        ScrollPauseDraw::Prepare();
        game.StandInOver("gamepad_get_device_count", [](int, const ScriptValue*) { return N(2); });
        game.StandInOver("gamepad_get_description", [this](int, const ScriptValue* args) {
            return T(Num(args[0]) == 1 ? pad.c_str() : "");
        });
    }
    // Read through `this` on every query, so a test can change the pad between two frames.
    std::string pad;
};

TEST_F(ScrollPadGlyph, TheCancelButtonInTheStyleOfAKnownPad) {
    Open(10);
    game.Set(input, "xinput", N(1));
    // The button's name is taken from the game's own list instead of being spelled out. It is
    // entry 2 there, and the glyph expected below is frame 2.
    game.Set(input, "button", game.Get(input, "pad_name1", 2), 6);
    pad = "Sony DualShock 4";
    EXPECT_EQ(ArgsOf(Of(Drawn(), "draw_sprite_ext", 798)),
              (std::vector<std::vector<double>>{{798, 2, 596, 294, 1, 1, 0, kWhite, 1}}));
    pad = "Some Other Pad";
    const Calls frame = Drawn();
    for (double sprite : {797, 798, 799})
        EXPECT_TRUE(Of(frame, "draw_sprite_ext", sprite).empty()) << "an unknown pad: no glyph";
}

// The question replaces the whole composition: one sprite at the centre of the 640 by 360 view,
// with frame 1 going with `quit_select` 1, and no map, layers or texts around it.
TEST_F(ScrollPauseDraw, TheQuitQuestionIsDrawnAlone) {
    Open(10);
    SetCam("quit_mode", 1);
    SetCam("quit_select", 1);
    const Calls frame = Drawn();
    EXPECT_EQ(ArgsOf(Of(frame, "draw_sprite", 255)),
              (std::vector<std::vector<double>>{{255, 1, ViewX() + 320, ViewY() + 180}}));
    EXPECT_TRUE(Of(frame, "draw_surface").empty());
    EXPECT_TRUE(Of(frame, "draw_surface_ext").empty());
    EXPECT_TRUE(Of(frame, "draw_text_transformed").empty()) << "no printed texts either";
}

// At count 5 the map is drawn at 5 / 10 = 0.5, while the two layers keep their own fixed alphas
// and only slide. The lower layer must come before the upper one.
TEST_F(ScrollPauseDraw, OpeningTheMapFadesInUnderThePauseLayers) {
    Open(5);
    const Calls frame = Drawn();
    // The alpha the map is drawn at: the last one set before it.
    double alpha = -1;
    size_t map = 0;
    // draw_surface has no alpha argument and uses the current one, so the search remembers the
    // latest setting until it meets the first such call, which is the map.
    for (; map < frame.size(); ++map) {
        if (frame[map].name == "draw_set_alpha") alpha = Num(frame[map].args[0]);
        if (frame[map].name == "draw_surface") break;
    }
    // Without a match the index would lie past the end of the list, and the next line would read
    // there.
    ASSERT_LT(map, frame.size());
    EXPECT_EQ(Args(frame[map]), (std::vector<double>{Cam("map_surf"), ViewX() + 84, ViewY()}));
    EXPECT_EQ(alpha, 0.5);
    const Calls layers = Of(frame, "draw_surface_ext");
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(Args(layers[0]), (std::vector<double>{Cam("scroll_surf2"), ViewX(), ViewY(), 1, 1, 0, kWhite, 0.95}));
    EXPECT_EQ(Args(layers[1]), (std::vector<double>{Cam("scroll_surf"), ViewX(), ViewY(), 1, 1, 0, kWhite, 1}));
}

// A surface lost after it was painted (the device lost mid-frame): the
// composition skips it and draws the others.
class ScrollLostLayer : public ScrollPauseDraw {
protected:
    void Prepare() override {
        ScrollPauseDraw::Prepare();
        game.StandInOver("surface_exists", [this](int, const ScriptValue* args) {
            const int32_t id = static_cast<int32_t>(Num(args[0]));
            // The first question about the chosen surface gets the true answer, so the layer is
            // painted; later ones report it gone, which the composition then meets. The count goes
            // up only when the id matches, so questions about other surfaces do not use it up.
            if (id == lost && ++asked > 1) return N(0);
            return N(Surface_Exists(id) ? 1 : 0);
        });
    }
    // An id no surface has, so nothing is lost until a test names one.
    int32_t lost = -100;
    int32_t asked = 0;
};

TEST_F(ScrollLostLayer, AMissingSurfaceIsSkippedWhileTheOthersDraw) {
    Open(10);
    lost = static_cast<int32_t>(Cam("scroll_surf2"));
    // Counting starts with the frame under test.
    asked = 0;
    const Calls frame = Drawn();
    EXPECT_EQ(Of(frame, "draw_surface", Cam("map_surf")).size(), 1u);
    EXPECT_TRUE(Of(frame, "draw_surface_ext", Cam("scroll_surf2")).empty());
    EXPECT_EQ(Of(frame, "draw_surface_ext", Cam("scroll_surf")).size(), 1u);
}

// Each frame the cursor covers two fifths of the way left: from 100 and 50 pixels off it comes to
// 60 and 30.
TEST_F(ScrollPauseDraw, TheFastTravelCursorGlidesToTheChosenPoint) {
    CInstance* warp = Make(obj_warp, 64, 64);
    // Three values per travel point, with the map column and row first. `select` 1 picks the
    // second triple, so column 20 and row 10 enter the target below, at 10 and 8 pixels a cell.
    game.Set(warp, "warp_list_array", ::game::ArrayLiteral({N(5), N(5), N(0), N(20), N(10), N(0)}));
    game.Set(warp, "select", N(1));
    SetCam("warp_ob", warp->id);
    Open(10);
    const double targetX = ViewX() + 320 - 195 + 10 * 20, targetY = ViewY() + 180 - 108 + 8 * 10;
    SetCam("map_select_x", targetX - 100);
    SetCam("map_select_y", targetY - 50);
    SetCam("map_on", 1);
    Calls frame = Drawn();
    EXPECT_DOUBLE_EQ(Cam("map_select_x"), targetX - 60);
    EXPECT_DOUBLE_EQ(Cam("map_select_y"), targetY - 30);
    EXPECT_EQ(Places(frame, 259), (std::vector<std::pair<double, double>>{{targetX - 60, targetY - 30}}));
    // The fast-travel map starts at the view's left edge, where the pause screen draws it 84
    // pixels further right.
    EXPECT_EQ(Num(Of(frame, "draw_surface", Cam("map_surf")).at(0).args[1]), ViewX()) << "centred";
    EXPECT_TRUE(Of(frame, "draw_surface_ext").empty()) << "no pause layers over the fast-travel map";

    // Neither value names an instance, so there is no target to move to, and the cursor must keep
    // its last place.
    for (double named : {-1.0, 999999.0}) {
        SetCam("warp_ob", named);
        SetCam("map_on", 1);
        game.Frame();
        EXPECT_DOUBLE_EQ(Cam("map_select_x"), targetX - 60) << "stays without a warp in warp_ob " << named;
        EXPECT_DOUBLE_EQ(Cam("map_select_y"), targetY - 30);
    }
}

// The words stand 26 pixels apart, at 323 - 26 * row, which puts row 4 at 219. With the other
// column chosen the menu is folded and only the bottom word is printed; at count 9 none is.
TEST_F(ScrollPauseDraw, TheMenuWordsArePrintedOnTheirPlatesOnlyOnTheOpenScreen) {
    const struct {
        double count, side;
        std::vector<std::pair<double, std::string>> words; // y, text
    } cases[] = {
        {10, 0, {{323, "EXIT"}}},
        {10, 1, {{323, "EXIT"}, {297, "CONTINUE"}, {271, "MANUAL"}, {245, "KEY CONFIG"}, {219, "GAME SETTING"}}},
        {9, 1, {}},
    };
    for (const auto& c : cases) {
        Open(c.count, c.side);
        std::vector<std::pair<double, std::string>> printed;
        for (const Call& t : Of(Drawn(), "draw_text_transformed"))
            if (Num(t.args[0]) == 511) printed.push_back({Num(t.args[1]), Str(t.args[2])});
        EXPECT_EQ(printed, c.words) << c.count << " " << c.side;
    }
    SetCam("pause_count", 0);
    SetCam("area_move_count", 0.5);
    SetCam("area_move", 1);
    // The cover reaches 5 pixels past the 640 by 360 view on every side. The last argument, 0,
    // asks for a filled rectangle and not an outline.
    EXPECT_EQ(ArgsOf(Of(Drawn(), "draw_rectangle")),
              (std::vector<std::vector<double>>{{-5, -5, 645, 365, 0}}))
        << "the area cover in play";
}

} // namespace

namespace {

// Every section of a fully open frame with a redraw, a list open and the
// glyph showing, in the order the frame drew them.
TEST_F(ScrollPauseDraw, TheSectionsPaintInTheirOrder) {
    Swords({0, 1}, 0);
    SwordList(0, 0);
    SetCam("status_span", 0.5);
    SetCam("equip_B_status", 1);
    AskRedraw();
    const Calls frame = Drawn();
    const double map = Cam("map_surf"), lower = Cam("scroll_surf2"), upper = Cam("scroll_surf");
    // Sprites of one section share a label, so that section counts as a single step however its
    // sprites alternate.
    const std::map<double, const char*> sprites = {
        {249, "tiles"},        {319, "marker"},       {281, "panels"},    {282, "plate"},      {286, "menu plates"},
        {283, "menu plates"},  {291, "ornaments"},    {292, "corners"},   {293, "sword mark"}, {287, "list cursors"},
        {288, "list cursors"}, {289, "list rows"},    {290, "list rows"}, {383, "list rows"},  {800, "glyph"},
        {280, "pause cursor"}, {260, "pause cursor"}, {284, "details"}};
    std::vector<std::string> order;
    double target = -1;
    for (const Call& c : frame) {
        std::string step;
        if (c.name == "surface_set_target") {
            target = Num(c.args[0]);
            // A surface outside the three expected ones becomes "?", which the expected order does
            // not contain.
            step = target == map ? "map" : target == lower ? "lower layer" : target == upper ? "upper layer" : "?";
        } else if (c.name == "surface_reset_target") {
            step = "reset";
            target = -1;
        } else if (c.name == "draw_clear_alpha") {
            step = "clear";
        } else if (c.name == "draw_circle") {
            step = "ripple";
        } else if (c.name == "draw_sprite" || c.name == "draw_sprite_ext") {
            const double sprite = Num(c.args[0]);
            // Sprite 285 is used in both layers, so its section can be told only from the surface
            // being drawn to. A sprite missing from the table is listed by number, so an
            // unexpected draw breaks the comparison.
            if (sprite == 285) step = target == lower ? "menu plates" : "menu words";
            else step = sprites.count(sprite) ? sprites.at(sprite) : "sprite " + std::to_string(sprite);
        } else if (c.name == "draw_text") {
            step = Num(c.args[0]) == 550 ? "caption" : "status";
        } else if (c.name == "draw_surface" || c.name == "draw_surface_ext") {
            step = "composition";
        } else if (c.name == "draw_text_transformed") {
            step = "printed texts";
        }
        // Repeats in a row are merged, and calls without a label do not split a run. A section
        // that is left and entered again is listed twice, which shows up as a wrong order.
        if (!step.empty() && (order.empty() || order.back() != step)) order.push_back(step);
    }
    // Each surface is finished and reset before the next begins, and all three before the
    // composition that draws them. The printed texts come last, so they lie on top of the composed
    // layers.
    EXPECT_EQ(order, (std::vector<std::string>{
                         "map",          "clear",        "tiles",       "reset",         "lower layer", "clear",
                         "ripple",       "marker",       "panels",      "plate",         "menu plates", "reset",
                         "upper layer",  "clear",        "ornaments",   "corners",       "sword mark",  "caption",
                         "menu words",   "status",       "list cursors", "list rows",    "glyph",       "pause cursor",
                         "details",      "reset",        "composition", "printed texts"}));
}

} // namespace
