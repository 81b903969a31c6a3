// The status display's Draw on the generated game, through the draw-call
// log: the bars' lengths, the reserve bar, the dice gauge's frame, the
// zero-padded figures, the switch that hides only the HUD picture, and the
// view's corner published after every Draw. The Step is held by the pause
// so each test sets what the Draw reads.
#include <algorithm>

#include "GaugeFixture.h"
#include "game/frontend/FrontGolden.h"
#include "support/ScreenPieces.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace {

class GaugeDraw : public GaugeTest {
protected:
    void Prepare() override {
        game.LogCalls({"draw_rectangle", "draw_sprite_ext", "draw_sprite", "draw_text", "draw_surface",
                       "surface_set_target"});
    }
    void SetUp() override {
        GaugeTest::SetUp();
        SetInput("pause", 1);
        game.calls.clear();
    }
    // One drawn frame; the calls of one built-in made in it.
    std::vector<GameHarness::BuiltinCall> Drawn(const char* name) {
        game.calls.clear();
        game.Frame();
        return Calls(name);
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (const GameHarness::BuiltinCall& c : Drawn("draw_text"))
            out.push_back(Str(c.args.at(2)));
        return out;
    }
    static bool Has(const std::vector<std::string>& all, const std::string& text) {
        return std::find(all.begin(), all.end(), text) != all.end();
    }
};

TEST_F(GaugeDraw, TheHealthBarIsAHundredPixelsAtTheMaximum) {
    const struct {
        double hpup, hp, end;
    } cases[] = {{0, 100, 32 + 154}, {5, 75, 32 + 104}, {0, 0, 32 + 54}};
    for (const auto& c : cases) {
        SetGlobal("hpup", c.hpup);
        SetGlobal("hp", c.hp);
        std::vector<double> ends;
        for (const GameHarness::BuiltinCall& r : Drawn("draw_rectangle"))
            if (Arg(r, 0) == 32 + 54 && Arg(r, 1) == 32) ends.push_back(Arg(r, 2));
        ASSERT_EQ(ends.size(), 2u) << "the damage mark, then the bar";
        EXPECT_DOUBLE_EQ(ends[1], c.end) << c.hp << " of " << 100 + 10 * c.hpup;
    }
}

TEST_F(GaugeDraw, TheReserveBarShowsWhatTheSaveHoldsAboveAHundred) {
    const struct {
        const char* reserve;
        double length;
    } cases[] = {{"150", 50}, {"125", 25}, {"100", -1}, {"#", -1}};
    for (const auto& c : cases) {
        game.SetGlobal("save_temp", T(c.reserve), 132);
        double length = -1;
        for (const GameHarness::BuiltinCall& r : Drawn("draw_rectangle"))
            if (Arg(r, 0) == 32 + 105 && Arg(r, 1) == 32 + 23) length = Arg(r, 2) - Arg(r, 0);
        EXPECT_EQ(length, c.length) << c.reserve;
    }
}

TEST_F(GaugeDraw, TheDiceGaugeShowsItsFillInTwentySixFrames) {
    const struct {
        double fill, dice, anim, frame, colour;
    } cases[] = {{50, 1, 0, 13, 227 * 65536 + 179 * 256}, {99.9, 1, 0, 25, 227 * 65536 + 179 * 256},
                 {0, 2, 1, 25, 227 * 65536 + 179 * 256},  {0, 2, 2, 25, 16777215}};
    for (const auto& c : cases) {
        SetG("D_gauge", c.fill);
        SetG("dice_D", c.dice);
        SetG("dice_anim", c.anim);
        std::vector<double> drawn;
        for (const GameHarness::BuiltinCall& s : Drawn("draw_sprite_ext"))
            if (Arg(s, 0) == 297 && Arg(s, 4) == 1) drawn = {Arg(s, 1), Arg(s, 2), Arg(s, 7)};
        EXPECT_EQ(drawn, (std::vector<double>{c.frame, 32 + 268, c.colour})) << c.fill;
    }
}

TEST_F(GaugeDraw, FiguresArePaddedWithZerosAndCutToTheirDigits) {
    SetGlobal("hpup", 90); // a maximum of 1000
    const struct {
        double hp;
        const char* shown;
    } health[] = {{7.9, "007"}, {120, "120"}, {1000, "000"}};
    for (const auto& h : health) {
        SetGlobal("hp", h.hp);
        EXPECT_TRUE(Has(Texts(), h.shown)) << h.hp;
    }
    SetGlobal("gold", 1234);
    EXPECT_TRUE(Has(Texts(), "0001234"));
    SetG("boss_mode", 1);
    CInstance* boss = Make(obj_NSenemy_0_010);
    for (const auto& b : {std::pair<double, const char*>{12345.6, "12345"}, {123456, "23456"}}) {
        game.Set(boss, "enemy_hp", N(b.first));
        std::vector<std::string> at;
        for (const GameHarness::BuiltinCall& c : Drawn("draw_text"))
            if (Arg(c, 0) == 32 + 533) at.push_back(Str(c.args.at(2)));
        EXPECT_EQ(at, (std::vector<std::string>{b.second}));
    }
}

TEST_F(GaugeDraw, TheSwitchHidesOnlyTheHudPicture) {
    SetG("gauge_off", 1);
    SetG("flash_effect", 1);
    SetG("blacksolid", 50);
    game.calls.clear();
    game.Frame();
    EXPECT_TRUE(Calls("draw_sprite").empty());
    EXPECT_TRUE(Calls("draw_text").empty());
    size_t covers = 0;
    for (const GameHarness::BuiltinCall& r : Calls("draw_rectangle"))
        covers += Arg(r, 2) - Arg(r, 0) == 640 + 64 ? 1 : 0;
    EXPECT_EQ(covers, 2u) << "the flash and the darkening";
    EXPECT_EQ(Calls("draw_surface").size(), 1u) << "the empty picture is still laid over the view";
}

TEST_F(GaugeDraw, EveryDrawPublishesTheViewsCorner) {
    for (const auto& corner : {std::pair<double, double>{640, 360}, {1280, 0}, {0, 720}}) {
        B("camera_set_view_pos", {game.Get(gauge, "view_camera", 0), N(corner.first), N(corner.second)});
        const std::vector<GameHarness::BuiltinCall> surfaces = Drawn("draw_surface");
        EXPECT_EQ(G("xx"), ViewX());
        EXPECT_EQ(G("yy"), ViewY());
        EXPECT_EQ(G("xx"), corner.first);
        EXPECT_EQ(G("x"), corner.first + 32);
        EXPECT_EQ(G("y"), corner.second + 32);
        ASSERT_EQ(surfaces.size(), 1u);
        EXPECT_EQ(Arg(surfaces[0], 1), corner.first);
        EXPECT_EQ(Arg(surfaces[0], 2), corner.second);
    }
}

} // namespace

namespace {

// The HUD drawn for real over the generated first stage with the
// placeholder sprites, as a coarse picture in cells of 16 x 12 pixels:
// '#' where the cell holds white, '+' another colour, '.' black only.
class GaugePicture : public GaugeTest {
protected:
    void Prepare() override {
        // The boot's window size would reset the display to a larger back
        // buffer; the HUD is checked in the game's own 640 x 360.
        game.StandInOver("display_reset", nullptr);
        game.DrawPixels();
    }
    static std::string CellPicture(const GameHarness::Capture& c) {
        std::string out;
        for (int32_t cy = 0; cy + 12 <= c.height; cy += 12) {
            for (int32_t cx = 0; cx + 16 <= c.width; cx += 16) {
                char mark = '.';
                for (int32_t y = cy; y < cy + 12; ++y)
                    for (int32_t x = cx; x < cx + 16; ++x) {
                        const uint8_t* p =
                            &c.rgba[(static_cast<size_t>(y) * static_cast<size_t>(c.width) + static_cast<size_t>(x)) * 4];
                        const char here = p[0] == 255 && p[1] == 255 && p[2] == 255 ? '#' : (p[0] | p[1] | p[2]) ? '+' : '.';
                        if (here == '#' || (here == '+' && mark == '.')) mark = here;
                    }
                out += mark;
            }
            out += '\n';
        }
        return out;
    }
};

TEST_F(GaugePicture, TheHudKeepsItsLayoutOverTheFirstStage) {
    SetGlobal("hp", 60);
    SetGlobal("gold", 1234);
    game.Frames(2);
    const GameHarness::Capture frame = game.CaptureFrame();
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 360);
    // The bars, the frame and the figures in the top band; the stage's
    // placeholder tiles under them.
    const std::string expected =
        "++++++++++++++++++++++++++++++++++++++++\n"
        "+++##+++++++++++++++++++++++++++++++++++\n"
        "+#+#######++#######+++++++++++++++++++++\n"
        "+++#######+########+++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n";
    EXPECT_EQ(CellPicture(frame), expected);
}

// The display drawn over a bright flat wall (a colour layer in front of
// the room, behind the display), at a new game's start and with every
// element shown: inside the frame the wall shows only in the troughs of
// the bars (health, magic and the doll's reserve), in the reserve's empty
// heart and, before the spirit joins, in the element's empty ring, all
// rimmed; behind the dice gauges, their counters, the emblem and the icons
// the frame stands dark. Kept as golden frames beside this file.
TEST_F(GaugePicture, TheFrameStandsBehindAllItHoldsOverABrightRoom) {
    // The Step held, the display showing what is set here, and the pause's
    // darkening held back.
    SetInput("pause", 1);
    SetInput("outpause", 1);
    SetG("depth", -800); // as its Step sets it
    constexpr uint32_t kWall = 0xC8ECF8;
    const ScriptValue wall = B("layer_background_create", {B("layer_create", {N(-700)}), N(-1)});
    B("layer_background_blend", {wall, N((kWall >> 16) + (kWall >> 8 & 0xFF) * 256 + (kWall & 0xFF) * 65536)});
    // The wall may show in the troughs of the bars and the reserve's
    // heart, and with no spirit in the emblem's ring.
    const auto trough = [](int32_t x, int32_t y, bool spirit) {
        const double dx = x + 0.5 - 320, dy = y + 0.5 - 34;
        return (y >= 31 && y < 40 && ((x >= 85 && x < 188) || (x >= 192 && x < 295))) ||
               (y >= 54 && y < 62 && x >= 136 && x < 189) || (y >= 46 && y < 60 && x >= 122 && x < 136) ||
               (!spirit && dx * dx + dy * dy < 11 * 11);
    };
    const struct {
        const char* golden;
        double hp, mp, attribute, sword, bow;
        const char* reserve;
    } cases[] = {{"HudOfANewGameOverABrightRoom.golden", 100, 100, -1, -1, -1, "#"},
                 {"HudOverABrightRoom.golden", 80, 45, 0, 0, 0, "130"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        SetGlobal("hp", c.hp);
        SetGlobal("mp", c.mp);
        SetGlobal("gold", 1234);
        SetGlobal("attribute", c.attribute);
        SetGlobal("extra_equip_B", c.sword);
        SetGlobal("extra_equip_C", c.bow);
        game.SetGlobal("save_temp", T(c.reserve), 132);
        const bool shown = c.attribute >= 0;
        for (const auto& [name, value] : {std::pair<const char*, double>{"gauge_color_change", shown ? 1 : 0},
                                          {"dice_D", shown ? 1 : 0}, {"D_gauge", shown ? 60 : 0},
                                          {"E_gauge", shown ? 30 : 0}, {"dice_D_anim", shown ? 1 : 0},
                                          {"hp_impact", c.hp}})
            SetG(name, value);
        game.Frames(2);
        const GameHarness::Capture frame = game.CaptureFrame();
        ASSERT_EQ(frame.width, 640);
        const auto at = [&](int32_t x, int32_t y) {
            const uint8_t* p = &frame.rgba[(static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) * 4];
            return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
        };
        ASSERT_EQ(at(480, 200), kWall) << "the wall, undarkened";
        int32_t through = 0;
        for (int32_t y = 13; y < 77; ++y)
            for (int32_t x = 9; x < 345; ++x)
                if (at(x, y) == kWall && !trough(x, y, shown) && through++ == 0)
                    ADD_FAILURE() << "the wall shows through the frame at (" << x << ", " << y << ")";
        EXPECT_EQ(through, 0) << "pixels of the wall inside the frame";
        screentest::KeepShot(game, std::string(c.golden).substr(0, std::string(c.golden).find('.')));
        fronttest::ExpectBaseline(fronttest::GoldenText(frame), c.golden, Save(),
                                  std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/ui/");
    }
}

} // namespace
