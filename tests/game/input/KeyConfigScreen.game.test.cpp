// The key configuration screen on the generated game: what the input
// manager draws (help line, rows, key and pad glyphs, button names) in the
// order it draws it, for the default, pad, console and Chinese cases, the
// screen drawn for real as a coarse golden frame, and the console's
// settings rows edited with a pad.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/Code/Code_Conversions.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Run/GameStep.h"
#include "engine/Support/LoadSave.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "support/GameHarness.h"

extern "C" void vsl_Object_input_task_Draw_0(CInstance* self, CInstance* other);
extern "C" void vsl_Object_input_task_Draw_74(CInstance* self, CInstance* other);

namespace {

ScriptValue Num(double x) {
    ScriptValue v;
    ScriptValue_SetReal(&v, x);
    return v;
}

ScriptValue Txt(const char* text) {
    ScriptValue v;
    ScriptValue_SetString(&v, text);
    return v;
}

double AsReal(const ScriptValue& v) {
    return v.Kind() == VALUE_REAL ? v.real : -999999;
}

std::string SavedConfig() {
    std::string path;
    LoadSave_SavePath(path, "config.ini");
    return path;
}

class KeyConfigScreen : public testing::Test {
protected:
    GameHarness game;
    CInstance* input = nullptr;
    CInstance* cursor = nullptr;

    void TearDown() override { std::remove(SavedConfig().c_str()); }

    // The game started and the screen opened (its backdrop at 320, 180).
    void Open(bool pad = false) {
        game.StandInAudio();
        // A pad present from the start, for holds made later.
        if (pad) game.HoldPad(0, HostXPadState{}, 1000000, 1000000);
        game.logCalls = {"draw_set_color", "draw_set_font",         "draw_set_halign",
                         "draw_text",      "draw_text_transformed", "draw_sprite"};
        ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
        std::remove(SavedConfig().c_str());
        game.Frames(2);
        ASSERT_EQ(game.InstancesOf("input_task").size(), 1u);
        input = game.InstancesOf("input_task")[0];
        game.SetGlobal("config", Num(1));
        game.Frame();
        ASSERT_EQ(game.InstancesOf("config_c").size(), 1u);
        cursor = game.InstancesOf("config_c")[0];
        // The room's view decides where the backdrop stands; the layout
        // follows it.
        CInstance* backdrop = game.InstancesOf("config_system")[0];
        game.Set(backdrop, "x", Num(320));
        game.Set(backdrop, "y", Num(180));
        game.Set(cursor, "config_V", Num(-1));
        game.Set(cursor, "changebutton", Num(0));
        // The text file's help lines.
        game.SetGlobal("txt", Txt("+config00"), 0);
        game.SetGlobal("txt", Txt("Change"), 1);
        game.SetGlobal("txt", Txt("Default"), 2);
        game.SetGlobal("txt", Txt("Save"), 3);
        game.Set(input, "config_txt", Num(0));
        game.TakeCalls();
    }
    void Own(const char* name, double value, int32_t index = -1) { game.Set(input, name, Num(value), index); }
    void OwnText(const char* name, const char* value, int32_t index = -1) {
        game.Set(input, name, Txt(value), index);
    }
    double OfCursor(const char* name) { return AsReal(game.Get(cursor, name)); }

    std::vector<std::string> Draw() {
        game.TakeCalls();
        vsl_Object_input_task_Draw_74(input, input);
        return game.TakeCalls();
    }
    // The calls of row r: the rows are drawn last, each from its colour
    // to the next row's.
    static std::vector<std::string> RowCalls(const std::vector<std::string>& calls, int32_t r) {
        std::vector<size_t> colours;
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].rfind("draw_set_color(", 0) == 0) colours.push_back(i);
        if (colours.size() < 13) return {"fewer than 13 rows"};
        const size_t from = colours[colours.size() - 13 + static_cast<size_t>(r)];
        const size_t to = r == 12 ? calls.size() : colours[colours.size() - 12 + static_cast<size_t>(r)];
        return std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(from),
                                        calls.begin() + static_cast<std::ptrdiff_t>(to));
    }
    // The sprite draws of row r.
    std::vector<std::string> RowSprites(const std::vector<std::string>& calls, int32_t r) {
        std::vector<std::string> out;
        for (const std::string& c : RowCalls(calls, r))
            if (c.rfind("draw_sprite(", 0) == 0) out.push_back(c);
        return out;
    }
};

using Calls = std::vector<std::string>;

// The colours as the call log prints them.
const std::string kWhite = "draw_set_color(1.67772e+07)";
const std::string kOrange = "draw_set_color(4.23552e+06)";
const std::string kBlack = "draw_set_color(0)";
const std::string kRed = "draw_set_color(255)";

TEST_F(KeyConfigScreen, NothingIsDrawnUntilTheScreenAndBothObjectsAreThere) {
    Open();
    game.SetGlobal("config", Num(0));
    EXPECT_EQ(Draw(), Calls{});
    game.SetGlobal("config", Num(1));
    game.Set(input, "x", Num(0)); // not the anchor
    ASSERT_GT(Draw().size(), 13u);
    // Without the cursor object: white and the screen's font only.
    game.SetGlobal("font0x", Num(3));
    Instance_DestroyMatching(input, input, obj_config_c, true);
    game.Frame();
    ASSERT_TRUE(game.InstancesOf("config_c").empty());
    EXPECT_EQ(Draw(), (Calls{kWhite, "draw_set_font(3)"}));

    // The ordinary draw sets white, the small font and left alignment.
    game.SetGlobal("font7", Num(5));
    vsl_Object_input_task_Draw_0(input, input);
    EXPECT_EQ(game.TakeCalls(), (Calls{kWhite, "draw_set_font(5)", "draw_set_halign(0)", kWhite}));
}

// The default layout without a pad: label, key name, key glyph, character,
// button name; the selected row in black, orange while it waits.
TEST_F(KeyConfigScreen, RowsShowLabelsKeysAndButtonsWhereTheLayoutPutsThem) {
    Open();
    game.Set(cursor, "config_V", Num(4));
    Calls calls = Draw();
    EXPECT_EQ(RowCalls(calls, 0),
              (Calls{kWhite, "draw_text_transformed(120,42,\"move up\",0.5,0.5,0)",
                     "draw_text_transformed(325,42,\"Up\",0.5,0.5,0)", "draw_sprite(800,78,416,40)",
                     "draw_text_transformed(325,42,\" \",0.5,0.5,0)"}));
    EXPECT_EQ(RowCalls(calls, 4),
              (Calls{kBlack, "draw_text_transformed(120,130,\"sword attack\",0.5,0.5,0)",
                     "draw_text_transformed(325,130,\"z\",0.5,0.5,0)", "draw_sprite(800,35,416,128)",
                     "draw_text_transformed(453,130,\"face 1\",0.5,0.5,0)"}));
    EXPECT_EQ(RowCalls(calls, 8),
              (Calls{kWhite, "draw_text_transformed(120,218,\"pause\",0.5,0.5,0)",
                     "draw_text_transformed(325,218,\"Esc\",0.5,0.5,0)", "draw_sprite(800,84,416,216)",
                     "draw_text_transformed(325,218,\" \",0.5,0.5,0)",
                     "draw_text_transformed(453,218,\"start\",0.5,0.5,0)"}));
    EXPECT_EQ(RowCalls(calls, 12).size(), 5u);
    EXPECT_EQ(RowCalls(calls, 12).back(), "draw_text_transformed(453,306,\"right bumper\",0.5,0.5,0)");

    game.Set(cursor, "changebutton", Num(1));
    calls = Draw();
    EXPECT_EQ(RowCalls(calls, 4)[0], kOrange);
    EXPECT_EQ(RowCalls(calls, 5)[0], kWhite);
    // A cursor outside the rows lights none.
    game.Set(cursor, "config_V", Num(13));
    calls = Draw();
    for (int32_t r = 0; r < 13; ++r)
        EXPECT_EQ(RowCalls(calls, r)[0], kWhite) << r;
}

TEST_F(KeyConfigScreen, KeyGlyphsFollowTheNamedKeysThenTheAlphabet) {
    Open();
    struct Case {
        double key;
        const char* character;
        Calls sprites;
    };
    const Case cases[] = {
        {90, "z", {"draw_sprite(800,35,416,40)"}},
        {187, "+", {"draw_sprite(800,48,416,40)"}},
        {48, "0", {"draw_sprite(800,0,416,40)"}},
        {65, "A", {}},
        {192, "@@", {}},
        {220, "\\", {}},
        {120, "F9", {"draw_sprite(800,57,416,40)"}},
        // A named key whose character is also in the alphabet gets both.
        {32, "a", {"draw_sprite(800,66,416,40)", "draw_sprite(800,10,416,40)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        Own("temp_key", c.key, 0);
        OwnText("temp_keychar", c.character, 0);
        EXPECT_EQ(RowSprites(Draw(), 0), c.sprites);
    }
}

// Pad glyphs come from the current pad kind's table and sprite; a code
// that stands twice in the table draws both frames.
TEST_F(KeyConfigScreen, PadGlyphsFollowThePadKind) {
    Open();
    EXPECT_EQ(RowSprites(Draw(), 5), Calls{"draw_sprite(800,33,416,150)"}) << "no pad: the key glyph only";
    struct Case {
        double kind, button;
        Calls sprites;
    };
    const Case cases[] = {
        {0, 32770, {"draw_sprite(797,1,572,150)"}},
        {2, 32778, {"draw_sprite(797,8,572,150)"}},
        {1, 19, {"draw_sprite(798,9,572,150)"}},
        {1, 32780, {"draw_sprite(798,15,572,150)"}},
        {9, 32769, {"draw_sprite(799,3,572,150)"}},
        {3, 32769, {}},
        {0, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Own("xinput", c.kind);
        Own("temp_button", c.button, 1);
        Calls sprites = RowSprites(Draw(), 5);
        ASSERT_FALSE(sprites.empty());
        sprites.erase(sprites.begin()); // the key glyph
        EXPECT_EQ(sprites, c.sprites);
    }
    Own("xinput", 0);
    Own("pad_name0", 32770, 5);
    Own("temp_button", 32770, 1);
    EXPECT_EQ(RowSprites(Draw(), 5), (Calls{"draw_sprite(800,33,416,150)", "draw_sprite(797,1,572,150)",
                                            "draw_sprite(797,5,572,150)"}));
}

TEST_F(KeyConfigScreen, ButtonsWithoutANameAreCountedFromOne) {
    Open();
    struct Case {
        double button;
        const char* name;
    };
    for (const Case& c : {Case{32769, "face 1"}, Case{32780, "right stick"}, Case{4, "Button5"},
                          Case{0, "Button1"}, Case{32781, "Button32782"}}) {
        SCOPED_TRACE(c.name);
        Own("temp_button", c.button, 0);
        const Calls row = RowCalls(Draw(), 4);
        EXPECT_EQ(row[4], "draw_text_transformed(453,130,\"" + std::string(c.name) + "\",0.5,0.5,0)");
    }
}

// The arguments of a logged call, as text.
std::vector<std::string> ArgsOf(const std::string& call) {
    std::vector<std::string> out;
    std::string item;
    bool quoted = false;
    for (size_t i = call.find('(') + 1; i + 1 < call.size(); ++i) {
        const char c = call[i];
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) {
            out.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    out.push_back(item);
    return out;
}

// The composed help: the first part in white with the confirm button's and
// key's glyphs, the prompt in orange (red once the defaults are loaded),
// character by character with the pen moving on.
TEST_F(KeyConfigScreen, TheHelpLineCarriesTheConfirmGlyphsAndItsPrompt) {
    Open();
    Own("xinput", 0);
    game.Set(input, "pnx", game.Get(input, "pad_name0"));
    Own("extra_font", 797);
    const auto help = [this] {
        Calls calls = Draw();
        // After the screen's colour and font, up to the first row.
        Calls out;
        for (size_t i = 2; i < calls.size(); ++i) {
            if (i + 1 < calls.size() && calls[i].rfind("draw_set_color(", 0) == 0 &&
                calls[i + 1].find(",42,") != std::string::npos)
                break;
            out.push_back(calls[i]);
        }
        return out;
    };
    Calls line = help();
    // "Change-", the pad glyph, "or", the key glyph, two blanks; the colour;
    // "Default-F2KEY".
    ASSERT_EQ(line.size(), 13u + 1 + 13) << testing::PrintToString(line);
    EXPECT_EQ(line[0], "draw_text_transformed(40,334,\"C\",0.5,0.5,0)");
    EXPECT_EQ(ArgsOf(line[6])[2], "\"-\"");
    EXPECT_EQ(line[7].rfind("draw_sprite(797,0,", 0), 0u) << line[7];
    EXPECT_EQ(ArgsOf(line[7])[3], "331");
    const double dashToGlyph = std::stod(ArgsOf(line[7])[2]) - std::stod(ArgsOf(line[6])[0]);
    EXPECT_GT(dashToGlyph, 0);
    EXPECT_EQ(ArgsOf(line[8])[2], "\"o\"");
    EXPECT_EQ(std::stod(ArgsOf(line[8])[0]), std::stod(ArgsOf(line[7])[2]) + 26);
    EXPECT_EQ(line[10].rfind("draw_sprite(800,35,", 0), 0u) << line[10];
    EXPECT_EQ(ArgsOf(line[11])[2], "\" \"");
    EXPECT_EQ(std::stod(ArgsOf(line[11])[0]), std::stod(ArgsOf(line[10])[2]) + 26);
    EXPECT_EQ(line[13], kOrange);
    EXPECT_EQ(ArgsOf(line[14])[2], "\"D\"");
    EXPECT_EQ(ArgsOf(line.back())[2], "\"Y\"");
    for (size_t i = 1; i < line.size(); ++i)
        if (line[i].rfind("draw_text_transformed", 0) == 0 &&
            line[i - 1].rfind("draw_text_transformed", 0) == 0) {
            EXPECT_GT(std::stod(ArgsOf(line[i])[0]), std::stod(ArgsOf(line[i - 1])[0])) << line[i];
        }

    // Once the defaults are loaded the prompt offers save, in red; without a
    // pad the line shows the key's glyph only; a confirm button missing from
    // the pad table draws nothing where its glyph goes.
    Own("default_on", 1);
    Own("xinput", -1);
    line = help();
    ASSERT_EQ(line.size(), 10u + 1 + 10) << testing::PrintToString(line);
    EXPECT_EQ(line[7].rfind("draw_sprite(800,35,", 0), 0u) << line[7];
    EXPECT_EQ(line[10], kRed);
    EXPECT_EQ(ArgsOf(line[11])[2], "\"S\"");
    Own("xinput", 0);
    Own("button", 7, 5);
    line = help();
    ASSERT_EQ(line.size(), 13u - 1 + 1 + 10) << testing::PrintToString(line);
    EXPECT_EQ(ArgsOf(line[7])[2], "\"o\"");
    EXPECT_EQ(std::stod(ArgsOf(line[7])[0]), std::stod(ArgsOf(line[6])[0]) + dashToGlyph + 26);

    // Without the "+config00" line the help takes lines 0 to 2; lines the
    // file lacks read as empty.
    Own("config_txt", -1);
    Own("default_on", 0);
    line = help();
    EXPECT_EQ(line[0], "draw_text_transformed(40,334,\"+\",0.5,0.5,0)");
    EXPECT_EQ(ArgsOf(line[16])[2], "\"C\"") << testing::PrintToString(line);
    Own("config_txt", 50);
    line = help();
    ASSERT_EQ(line.size(), 6u + 1 + 6) << testing::PrintToString(line);
    EXPECT_EQ(ArgsOf(line[0])[2], "\"-\"");
    EXPECT_EQ(ArgsOf(line[7])[2], "\"-\"");
}

// The console's and the Chinese edition's help: fixed texts with the
// confirm button's name, the second line at half size, red once the
// defaults are loaded; the console shows no labels and no keys.
TEST_F(KeyConfigScreen, ConsoleAndChineseHelpAreFixedTexts) {
    Open();
    game.SetGlobal("OS", Num(6));
    Own("button", 32770, 5);
    OwnText("gp_buttonname", "BUTTON A", 1);
    Calls calls = Draw();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(Calls(calls.begin() + 2, calls.begin() + 4),
              (Calls{"draw_text(40,330,\"Change layout - BUTTON A\")",
                     "draw_text_transformed(40,344,\"Default - L & R & X\",0.5,0.5,0)"}));
    EXPECT_EQ(RowCalls(calls, 0), Calls{kWhite});
    EXPECT_EQ(RowCalls(calls, 4), (Calls{kWhite, "draw_text_transformed(453,130,\"face 1\",0.5,0.5,0)"}));
    Own("default_on", 2);
    calls = Draw();
    EXPECT_EQ(Calls(calls.begin() + 3, calls.begin() + 5),
              (Calls{kRed, "draw_text_transformed(40,344,\"Save and Exit - L & R & A\",0.5,0.5,0)"}));

    game.SetGlobal("OS", Num(0));
    game.SetGlobal("steam_china", Num(1));
    Own("default_on", 0);
    Own("button", 4, 5);
    Own("temp_button", 4, 0);
    calls = Draw();
    EXPECT_EQ(Calls(calls.begin() + 2, calls.begin() + 4),
              (Calls{"draw_text(40,330,\"更改布局 -z 或 Button5\")",
                     "draw_text_transformed(40,344,\"默认 - F2键\",0.5,0.5,0)"}));
    EXPECT_EQ(RowCalls(calls, 4).back(), "draw_text_transformed(453,130,\"按钮5\",0.5,0.5,0)");
    Own("default_on", 1);
    calls = Draw();
    EXPECT_EQ(Calls(calls.begin() + 3, calls.begin() + 5),
              (Calls{kRed, "draw_text_transformed(40,344,\"保存并离开 - F2键\",0.5,0.5,0)"}));
}

// On the console the first three rows edit the cursor object's language,
// volume and vibration while a pad button is held; the fourth only waits,
// and a fresh confirm ends the edit.
TEST_F(KeyConfigScreen, ConsoleSettingsRowsAreEditedWithThePad) {
    Open(true);
    game.SetGlobal("OS", Num(6));
    HostXPadState right, left, confirm, face3;
    right.buttons = HOST_XPAD_DPAD_RIGHT;
    left.buttons = HOST_XPAD_DPAD_LEFT;
    confirm.buttons = HOST_XPAD_A;
    face3.buttons = HOST_XPAD_X;
    const auto hold = [this](const HostXPadState& state, int32_t frames) {
        game.HoldPad(0, state, game.FrameCount(), game.FrameCount() + frames - 1);
    };
    game.Set(cursor, "config_V", Num(1));
    game.Set(cursor, "volume_temp", Num(50));
    game.Set(cursor, "config_out", Num(0));
    game.Set(cursor, "changebutton", Num(1));
    game.Frame();
    ASSERT_EQ(AsReal(game.Get(input, "change_set_mode")), 1);

    // Once on the press, then every step after a pause.
    hold(right, 20);
    const double volume[20] = {50, 51, 51, 51, 51, 51, 51, 51, 51, 51,
                               51, 51, 51, 51, 51, 52, 53, 54, 55, 56};
    for (double expected : volume) {
        game.Frame();
        EXPECT_EQ(OfCursor("volume_temp"), expected) << game.FrameCount();
    }
    game.Frames(2);
    game.Set(cursor, "volume_temp", Num(99));
    hold(right, 3);
    game.Frames(3);
    EXPECT_EQ(OfCursor("volume_temp"), 100) << "the volume stops at 100";
    EXPECT_EQ(AsReal(game.Get(input, "change_set_mode")), 1);

    game.Set(cursor, "config_V", Num(0));
    game.Set(cursor, "language_temp", Num(0));
    const double languages = game::ArrayLength(game.GetGlobal("lang"));
    ASSERT_GT(languages, 1);
    hold(left, 2);
    game.Frames(3);
    EXPECT_EQ(OfCursor("language_temp"), languages - 1) << "left from the first language wraps to the last";

    game.Set(cursor, "config_V", Num(2));
    game.Set(cursor, "vibrate_temp", Num(0));
    for (double expected : {1, 0}) {
        hold(right, 2);
        game.Frames(3);
        EXPECT_EQ(OfCursor("vibrate_temp"), expected);
    }

    // The fourth row keeps waiting for a key.
    game.Set(cursor, "config_V", Num(3));
    hold(face3, 2);
    game.Frames(3);
    EXPECT_EQ(AsReal(game.Get(input, "change_set_mode")), 1);
    EXPECT_EQ(OfCursor("changebutton"), 1);

    game.Set(cursor, "config_V", Num(2));
    hold(confirm, 2);
    game.Frames(2);
    EXPECT_EQ(AsReal(game.Get(input, "change_set_mode")), 0);
    EXPECT_EQ(OfCursor("changebutton"), 0);
    EXPECT_EQ(OfCursor("config_out"), 1);
    EXPECT_EQ(OfCursor("vibrate_temp"), 0) << "confirm edits nothing";
}

} // namespace

namespace {

CInstance* g_screenDrawer = nullptr;

// The room renderer's part for this test: a cleared black frame over the
// screen's 640 x 360 layout, the manager's ordinary draw, then its screen.
void DrawTheScreen() {
    GR_D3D_Clear(0xFF000000u, 1.0f, 1);
    GR_SetProjectionOrtho(0, 0, 640, 360, 0);
    vsl_Object_input_task_Draw_0(g_screenDrawer, g_screenDrawer);
    vsl_Object_input_task_Draw_74(g_screenDrawer, g_screenDrawer);
}

// The frame in cells of 16 x 11 pixels: '#' where white text is, 'o' for
// orange text, '+' for a glyph's colours, '.' for nothing drawn.
std::string CellPicture(const GameHarness::Capture& c) {
    std::string out;
    for (int32_t cy = 0; cy + 11 <= c.height; cy += 11) {
        for (int32_t cx = 0; cx + 16 <= c.width; cx += 16) {
            char mark = '.';
            for (int32_t y = cy; y < cy + 11; ++y)
                for (int32_t x = cx; x < cx + 16; ++x) {
                    const uint8_t* p = &c.rgba[(static_cast<size_t>(y) * static_cast<size_t>(c.width) +
                                                static_cast<size_t>(x)) *
                                               4];
                    const char here = p[0] == 255 && p[1] == 255 && p[2] == 255  ? '#'
                                      : p[0] == 255 && p[1] == 160 && p[2] == 64 ? 'o'
                                      : p[0] | p[1] | p[2]                       ? '+'
                                                                                 : '.';
                    if (here == '#' || (here == 'o' && mark != '#') || (here == '+' && mark == '.'))
                        mark = here;
                }
            out += mark;
        }
        out += '\n';
    }
    return out;
}

// The whole screen drawn for real with the placeholder fonts and glyphs:
// labels, key names, the key glyph column, button names and the help line
// stand where the layout puts them, the selected row dark.
TEST_F(KeyConfigScreen, TheDrawnScreenKeepsItsLayout) {
    // The boot's window size would reset the display to a larger back
    // buffer; the layout is checked in the game's own 640 x 360.
    game.StandInOver("display_reset", nullptr);
    game.DrawPixels();
    Open();
    g_screenDrawer = input;
    void (*const roomDrawer)() = GameStep_Hooks().drawRoom;
    GameStep_Hooks().drawRoom = DrawTheScreen;
    game.Set(cursor, "config_V", Num(4));
    game.Frame();
    GameStep_Hooks().drawRoom = roomDrawer;
    const GameHarness::Capture frame = game.CaptureFrame();
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 360);
    const std::string expected = "........................................\n"
                                 "........................................\n"
                                 "........................................\n"
                                 "..........................++............\n"
                                 ".......####.........##....##............\n"
                                 "..........................++............\n"
                                 ".......#####........###...##............\n"
                                 "..........................++............\n"
                                 ".......#####........###...##............\n"
                                 "..........................++............\n"
                                 ".......####.........##....##............\n"
                                 "..........................++............\n"
                                 "..........................##............\n"
                                 "..........................++............\n"
                                 ".......###..........#.....#####.........\n"
                                 "..........................++............\n"
                                 ".......##...........#.....#####.........\n"
                                 "..........................++............\n"
                                 ".......#####........#.....#####.........\n"
                                 "..........................++............\n"
                                 ".......###..........##....####..........\n"
                                 "..........................++............\n"
                                 ".......###..........#.....#####.........\n"
                                 "..........................++............\n"
                                 ".......###..........#.....#####.........\n"
                                 "..........................++............\n"
                                 ".......####.........#.....#######.......\n"
                                 "..........................++............\n"
                                 ".......#####........#.....#######.......\n"
                                 "..........................++............\n"
                                 "..#####oooooo...........................\n"
                                 "..####+ooooo+...........................\n";
    EXPECT_EQ(CellPicture(frame), expected);
}

} // namespace
