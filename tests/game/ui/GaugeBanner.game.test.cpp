// The pick-up banner and the instant-item list on the generated game: the
// help entry found by the item's number, the letter-by-letter typing with
// its ticks by language, the confirm that completes and the one that
// closes, the whole run of a banner from the pick-up to the reset, and the
// list of instant items.
#include "GaugeFixture.h"

namespace {

// The tests write variables on the gauge, step whole frames and read the result back. The help
// table "txt" is flat: a key such as "@04" is followed by the name at index + 1 and the
// description at index + 2, so a test that knows the key can check or replace either text.
class GaugeBanner : public GaugeTest {
protected:
    // Scans for an exact match and returns the first index, or -1 when the key is absent. Check
    // for -1 before adding an offset, since -1 + 2 is still a valid index.
    int32_t TxtIndex(const char* line) {
        const int32_t n = static_cast<int32_t>(Num(B("array_length_1d", {game.GetGlobal("txt")})));
        for (int32_t i = 0; i < n; ++i)
            if (Str(game.GetGlobal("txt", i)) == line) return i;
        return -1;
    }
    // The typing window open on the item, as the Draw GUI Begin leaves it.
    void Typing(double item) {
        SetG("item_sirial", item);
        SetG("texton", 1);
    }
    // Matches the whole logged call, so the same sound with another priority or loop flag is not
    // counted.
    size_t Ticks() {
        size_t n = 0;
        for (const std::string& s : Sounds())
            n += s == "audio_play_sound(78,10,0)" ? 1 : 0;
        return n;
    }
};

// The key is not simply the number less one: 5, 20, 84 and 93 follow that (5 gives "@04"), but 33
// shares "@19" with 20, and 65 gives "@59".
TEST_F(GaugeBanner, TheItemNumberFindsItsHelpEntry) {
    const struct {
        double item;
        const char* key;
        const char* name;
    } cases[] = {{33, "@19", "Heart Crystal"}, {65, "@59", "Wind Charm"}, {5, "@04", "Wind Storm"},
                 {20, "@19", "Heart Crystal"}, {84, "@83", "Water Pearl"}, {93, "@92", "Star Key"}};
    for (const auto& c : cases) {
        Typing(c.item);
        game.Frame();
        ASSERT_GE(TxtIndex(c.key), 0) << c.key;
        EXPECT_EQ(G("skilltext_number"), TxtIndex(c.key)) << c.item;
        EXPECT_EQ(Str(game.Get(gauge, "skillnametemp")), c.name);
        EXPECT_EQ(Str(game.Get(gauge, "skilldesctemp")), Str(game.GetGlobal("txt", TxtIndex(c.key) + 2)));
    }
}

// A '*' breaks the description into lines and stays on the end of the line before it, hence
// "abcde*" in the second case. Item 5 reads "@04", so its description slot is overwritten for each
// case.
TEST_F(GaugeBanner, TheWidestDescriptionLineCentresTheBlock) {
    const struct {
        const char* desc;
        const char* widest;
    } cases[] = {{"abc*defgh", "defgh"}, {"abcde*fg", "abcde*"}, {"abcd*efghi", "efghi"}, {"plain", "plain"}};
    const int32_t key = TxtIndex("@04");
    ASSERT_GE(key, 0);
    for (const auto& c : cases) {
        game.SetGlobal("txt", T(c.desc), key + 2);
        Typing(5);
        game.Frame();
        EXPECT_EQ(Str(game.Get(gauge, "skilldesconeline")), c.widest) << c.desc;
    }
}

// The count grows by 0.25 a frame in languages 0 and 2 and by 0.5 in 1 and 4, so eight letters
// take 8 / 0.25 = 32 or 8 / 0.5 = 16 frames. The ticks stay at seven, one fewer than the letters,
// at either pace.
TEST_F(GaugeBanner, AnEightLetterNameTypesAtTheLanguagesPace) {
    const struct {
        double language;
        int32_t frames;
    } cases[] = {{0, 32}, {1, 16}, {4, 16}, {2, 32}};
    game.SetGlobal("txt", T("Life Gem"), TxtIndex("@04") + 1);
    for (const auto& c : cases) {
        // The gauge lives on between cases, so counters and typed text left by the last language
        // must be cleared or the frame count would start partway.
        for (const char* n : {"skillname_count", "skilldesc_count", "skillname_sound", "skilldesc_sound"})
            SetG(n, 0);
        game.Set(gauge, "skillname_text", T(""));
        SetGlobal("language", c.language);
        Typing(5);
        // Drops the sounds logged so far, so that Ticks() below counts this language alone.
        Sounds();
        int32_t frames = 0;
        // The limit of 100 turns a name that never completes into a failed count, not an endless
        // loop.
        while (Str(game.Get(gauge, "skillname_text")) != "Life Gem" && frames < 100) {
            game.Frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << "language " << c.language;
        EXPECT_EQ(Ticks(), 7u) << "language " << c.language;
        EXPECT_EQ(G("skilldesc_count"), c.frames == 32 ? 0.25 : 0.5) << "the description follows in the same frame";
    }
}

TEST_F(GaugeBanner, APickUpHoldsDarkensTypesAndClosesOnTwoConfirms) {
    SetGlobal("language", 1);
    game.Set(gauge, "item_sirial", N(5));
    SetG("item_get", 1);
    game.Frame(); // banner frame 1
    EXPECT_EQ(Input("outpause"), 1);
    EXPECT_EQ(G("item_get_count"), 1);
    ASSERT_EQ(Count("ui_sprite_font_ob2"), 1u);
    CInstance* text = game.InstancesOf("ui_sprite_font_ob2")[0];
    EXPECT_EQ(Str(game.Get(text, "display_text")), "item_get");
    EXPECT_EQ(Num(game.Get(text, "out_count")), 30);
    game.Frames(108); // frame 109: the hold runs out
    EXPECT_EQ(G("item_get_interval"), 0);
    EXPECT_EQ(G("blacksolid_item"), 0) << "no darkening during the hold";
    game.Frames(2); // frame 111
    // Frame 111 shows 51, not 111, because the count stood still for the 60 frames of the hold. It
    // then gains one a frame: 51 + 19 = 70 at frame 130.
    EXPECT_EQ(G("item_get_count"), 51);
    EXPECT_EQ(G("blacksolid_item"), 5);
    game.Frames(19); // frame 130: the window is open and the typing starts
    EXPECT_EQ(G("item_get_count"), 70);
    EXPECT_EQ(G("texton"), 1);
    EXPECT_NEAR(G("window_size"), 1, 1e-9);
    // Three frames at 0.5 type at most two of the ten letters of "Wind Storm", so the confirm
    // below surely lands during the typing.
    game.Frames(3);
    EXPECT_GT(G("skillname_count"), 0);
    // A confirm while typing completes the text without closing.
    SetInput("systembutton05_count", 1);
    game.Frame();
    EXPECT_EQ(Input("systembutton05_count"), 2) << "the press is used";
    EXPECT_EQ(Str(game.Get(gauge, "skillname_text")), "Wind Storm");
    EXPECT_EQ(Str(game.Get(gauge, "skilldesc_text")), Str(game.Get(gauge, "skilldesctemp")));
    EXPECT_EQ(G("item_close"), 0);
    // The first press was moved on to 2, so a fresh 1 is needed for the second confirm.
    SetInput("systembutton05_count", 1);
    game.Frame();
    EXPECT_EQ(G("item_close"), 1);
    // The window shrinks a twentieth a frame; then everything is reset and
    // the game goes on.
    int32_t frames = 0;
    while (G("item_get") > 0 && frames < 60) {
        game.Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 20);
    EXPECT_EQ(Input("outpause"), 0);
    for (const char* n : {"texton", "item_sirial", "item_get_count", "window_size", "skillname_count", "item_close"})
        EXPECT_EQ(G(n), 0) << n;
    EXPECT_EQ(Str(game.Get(gauge, "skillname_text")), "");
    // The hold is refilled by a frame without a banner, not by the reset itself.
    game.Frame();
    EXPECT_EQ(G("item_get_interval"), 60) << "the next frame without a banner";
}

// The list is flat pairs of count, then kind. Picking up item 2 twice gives {2, 1}: a count of two
// for kind 1, the item's number less one.
TEST_F(GaugeBanner, InstantItemsAreCountedByKindAndEmptyPairsLeaveOneAFrame) {
    game.SetGlobal("instant_item", B("array_create", {N(0)}));
    for (int32_t twice = 0; twice < 2; ++twice) {
        // The frame sets this back to 0, so it is written again for the second pick-up.
        SetG("instant_item_get", 2);
        game.Frame();
    }
    ASSERT_EQ(Num(B("array_length_1d", {game.GetGlobal("instant_item")})), 2);
    EXPECT_EQ(Global("instant_item", 0), 2);
    EXPECT_EQ(Global("instant_item", 1), 1);
    EXPECT_EQ(G("instant_item_get"), 0);

    // Two pairs have a count of 0. The first frame after the pause removes {0, 5} and the next {0,
    // 6}, leaving {1, 2}.
    const double pairs[] = {0, 5, 0, 6, 1, 2};
    game.SetGlobal("instant_item", B("array_create", {N(0)}));
    for (int32_t i = 0; i < 6; ++i)
        game.SetGlobal("instant_item", N(pairs[i]), i);
    // Paused, nothing changes.
    SetInput("pause", 1);
    game.Frame();
    EXPECT_EQ(Num(B("array_length_1d", {game.GetGlobal("instant_item")})), 6);
    SetInput("pause", 0);
    game.Frame();
    ASSERT_EQ(Num(B("array_length_1d", {game.GetGlobal("instant_item")})), 4);
    EXPECT_EQ(Global("instant_item", 0), 0);
    EXPECT_EQ(Global("instant_item", 1), 6);
    game.Frame();
    ASSERT_EQ(Num(B("array_length_1d", {game.GetGlobal("instant_item")})), 2);
    EXPECT_EQ(Global("instant_item", 0), 1);
    EXPECT_EQ(Global("instant_item", 1), 2);
}

} // namespace
