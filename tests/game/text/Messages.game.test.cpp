// The message window on the generated game with its dialogue files: the
// text table, the request scripts, the phases of a message from the
// request to the window's removal, the band's opening, the reveal speeds,
// confirm and the pause button, the markup of headers and text lines, the
// end line (and a message that lacks one), the tutorial panel, the help
// pages, the gambling host's record, and a frame of an open window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Function.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Support/LoadSave.h"
#include "game/GameTestValues.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/text/text_cells.h"
#include "support/FilesTestSupport.h"
#include "support/GameHarness.h"
#include "support/ImageEncoders.h"

extern "C" void vsl_Object_tutorial_text_Draw_0(CInstance* self, CInstance* other);
extern "C" void vsl_Object_tutorial_text_Draw_74(CInstance* self, CInstance* other);
extern "C" void vsl_Object_textbox_Draw_74(CInstance* self, CInstance* other);

namespace {

using namespace gametest;

constexpr int32_t kVkEsc = 27;
constexpr int32_t kVkZ = 90;

class Messages : public filestest::FilePlaces {
protected:
    std::optional<GameHarness> harness;
    CInstance* boot = nullptr;
    CInstance* input = nullptr;
    bool drawPixels = false; // the software device, for a test that reads pixels

    GameHarness& G() { return *harness; }
    void TearDown() override {
        harness.reset();
        filestest::FilePlaces::TearDown();
    }

    // The game after its first step, with the boot screen held idle, the
    // English dialogue loaded and the input manager settled.
    void Load(const std::vector<std::string>& logged = {}) {
        harness.emplace();
        if (drawPixels) G().DrawPixels();
        G().StandInAudio();
        G().LogCalls(logged);
        ASSERT_TRUE(G().LoadGame(GameHarness::GameFile()));
        G().Frame();
        boot = G().InstancesOf("on_game")[0];
        input = G().InstancesOf("input_task")[0];
        G().Set(boot, "goto", Number(2));
        G().SetGlobal("language", Number(1));
        Run(vsl_Script_load_text, {});
        G().Frame();
        G().TakeCalls();
    }

    ScriptValue Run(CompiledScriptFunction script, std::vector<ScriptValue> values) {
        std::vector<ScriptValue*> args;
        for (ScriptValue& v : values)
            args.push_back(&v);
        ScriptValue result;
        script(boot, boot, result, static_cast<int>(args.size()), args.data());
        return result;
    }
    double Ended(const char* key) { return Real(Run(vsl_Script_message_end, {TextValue(key)})); }

    CInstance* Make(int32_t object, double x = 0, double y = 0, double depth = 0) {
        const int32_t index = Builtin_FindByName("instance_create_depth");
        ScriptValue args[4] = {Number(x), Number(y), Number(depth), Number(object)};
        ScriptValue* argv[4] = {&args[0], &args[1], &args[2], &args[3]};
        ScriptValue result;
        Builtin_CallByIndex(boot, boot, result, 4, index, argv);
        return G().Find(static_cast<int32_t>(Real(result)));
    }
    CInstance* Window() {
        const std::vector<CInstance*> all = G().InstancesOf("textbox");
        return all.empty() ? nullptr : all[0];
    }
    // The open window's variables (-999999 and "" when none is open).
    double Own(const char* name, int32_t index = -1) {
        CInstance* w = Window();
        if (w == nullptr) ADD_FAILURE() << "no window is open";
        return w != nullptr ? Real(G().Get(w, name, index)) : -999999;
    }
    std::string OwnText(const char* name) {
        CInstance* w = Window();
        if (w == nullptr) ADD_FAILURE() << "no window is open";
        return w != nullptr ? TextOf(G().Get(w, name)) : "";
    }

    int32_t TableLength() { return game::ArrayLength(G().GetGlobal("txt")); }
    int32_t Find(const char* key) {
        return static_cast<int32_t>(Real(Run(vsl_Script_array_find, {G().GetGlobal("txt"), TextValue(key)})));
    }
    // Appends lines to the text table, as a further text file would.
    void Append(const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            G().SetGlobal("txt", TextValue(line), TableLength());
    }
};

std::string ConfigText() {
    std::string path;
    LoadSave_SavePath(path, "config.ini");
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(Messages, TheDialogueFileFillsTheTableAndTheSettingsAreSaved) {
    Load();
    // The boot made the table empty, so the file's first line is element 0.
    EXPECT_EQ(TextOf(G().GetGlobal("txt", 0)), "&&namelist") << G().LoadOutput();
    EXPECT_EQ(TextOf(G().GetGlobal("txt", Find("#S90") + 2)), "The band opens.\nA second line.")
        << "* is a line break";
    EXPECT_EQ(TextOf(G().GetGlobal("inst_b", 5)), "[Confirm]");
    EXPECT_EQ(Real(G().GetGlobal("font0x")), 0);
    EXPECT_EQ(Real(G().GetGlobal("font5x")), 2);
    EXPECT_NE(ConfigText().find("language=\"2.000000\""), std::string::npos) << ConfigText();
    const int32_t lines = TableLength();
    const int32_t s22 = Find("#s22");

    // A settings menu's reload: the table restarts as [0], keys move by one.
    struct Case {
        double language, china;
        const char* first;
        double font0x, font5x;
    };
    for (const Case& c :
         {Case{2, 1, "&&namelist", 1, 3}, Case{3, 0, "&&namelist", 1, 3}, Case{1, 0, "&&namelist", 0, 2}}) {
        G().SetGlobal("txt", game::ArrayLiteral({Number(0)}));
        G().SetGlobal("language", Number(c.language));
        G().SetGlobal("steam_china", Number(c.china));
        Run(vsl_Script_load_text, {});
        SCOPED_TRACE(c.language);
        EXPECT_EQ(Real(G().GetGlobal("txt", 0)), 0);
        EXPECT_EQ(TextOf(G().GetGlobal("txt", 1)), c.first);
        EXPECT_EQ(TableLength(), lines + 1);
        EXPECT_EQ(Find("#s22"), s22 + 1);
        EXPECT_EQ(Real(G().GetGlobal("font0x")), c.font0x) << "language 3 keeps the fonts it had";
        EXPECT_EQ(Real(G().GetGlobal("font5x")), c.font5x);
    }
    EXPECT_EQ(TextOf(G().GetGlobal("txt", Find("#s22") + 2)), "Welcome, traveller.\nThis is the dice table.");
    // A window still opening reads element 0, here the number 0.
    Run(vsl_Script_message_create, {TextValue("#s04")});
    EXPECT_EQ(Ended("#s04"), 0);
    EXPECT_EQ(Real(Run(vsl_Script_dial_find, {TextValue("0x"), TextValue("#s04")})), 1);

    // A language with no file adds nothing but still saves the settings.
    G().SetGlobal("language", Number(7));
    Run(vsl_Script_load_text, {});
    EXPECT_EQ(TableLength(), lines + 1);
    EXPECT_NE(ConfigText().find("language=\"8.000000\""), std::string::npos);
}

TEST_F(Messages, RequestsOpenOneWindowAndOnlyAnROneGivesWay) {
    Load();
    EXPECT_EQ(Real(Run(vsl_Script_message_create, {TextValue("#s04")})), 0);
    ASSERT_EQ(G().InstancesOf("textbox").size(), 1u);
    EXPECT_EQ(OwnText("stringserial_H"), "#s04");
    EXPECT_EQ(Own("depth"), -900);
    Run(vsl_Script_message_create, {TextValue("#s05")});
    ASSERT_EQ(G().InstancesOf("textbox").size(), 1u);
    EXPECT_EQ(OwnText("stringserial_H"), "#s04") << "a request while a window is open is lost";

    G().Set(Window(), "stringserial_H", TextValue("#ra50"));
    Run(vsl_Script_message_create, {TextValue("#ra62")});
    ASSERT_EQ(G().InstancesOf("textbox").size(), 1u);
    EXPECT_EQ(OwnText("stringserial_H"), "#ra62");
    EXPECT_EQ(Ended("#ra50"), 0);
}

// Every step of a balloon message, confirmed line by line: requested,
// reading, closing once on the end line, then gone.
TEST_F(Messages, AMessageGoesFromRequestThroughReadingAndClosingToGone) {
    Load();
    Run(vsl_Script_message_create, {TextValue("#s04")});
    std::vector<std::string> phases;
    const auto note = [&] {
        std::string phase = "gone";
        if (Window() != nullptr)
            phase = Own("testclose") == 1 ? "closing" : Own("texton") == 1 ? "reading" : "requested";
        const std::string line = phase + " end=" + std::to_string(static_cast<int>(Ended("#s04"))) +
                                 " wrong-case=" + std::to_string(static_cast<int>(Ended("#S04")));
        if (phases.empty() || phases.back().substr(phases.back().find(':') + 1) != line)
            phases.push_back(std::to_string(G().FrameCount()) + ":" + line);
    };
    note();
    const int32_t start = G().FrameCount();
    for (int32_t step = 1; step <= 80; ++step) {
        // Confirm after the whole first line has shown, and twice more.
        if (step == 44 || step == 46 || step == 70) G().PressKey(kVkZ);
        G().Frame();
        note();
    }
    const auto at = [&](int32_t step) { return std::to_string(start + step); };
    const std::vector<std::string> expected = {
        at(0) + ":requested end=0 wrong-case=0",
        at(1) + ":reading end=0 wrong-case=0",
        // The third press turns to the end line, handled in the next step;
        // the balloon then shrinks away within 8 steps.
        at(70) + ":reading end=1 wrong-case=0",
        at(71) + ":closing end=1 wrong-case=0",
        at(79) + ":gone end=0 wrong-case=0",
    };
    EXPECT_EQ(phases, expected);
}

TEST_F(Messages, TheBandGrowsForTwentyStepsAndFadesInForTwenty) {
    Load();
    Run(vsl_Script_message_create, {TextValue("#S90")});
    for (int32_t step = 1; step <= 40; ++step) {
        G().Frame();
        SCOPED_TRACE(step);
        EXPECT_EQ(Own("message_type"), 0);
        EXPECT_EQ(Own("messagewindow_xscale"), std::min(100, 5 * step));
        if (step == 20) {
            EXPECT_EQ(Own("color_count"), 12.75);
        }
        if (step == 21) {
            EXPECT_EQ(Own("leftcolor"), 19 + 19 * 256 + 19 * 65536) << "0.75 x 25.5 cut to 19";
        }
        EXPECT_EQ(Own("texton"), step >= 39 ? 1 : 0);
        if (step == 39) {
            EXPECT_EQ(Own("color_count"), 255);
            EXPECT_EQ(Own("leftcolor"), 192 + 192 * 256 + 192 * 65536);
        }
    }
}

TEST_F(Messages, TextIsRevealedAtTheLanguagesSpeedWithOneTypingSoundPerCharacter) {
    for (const double language : {1.0, 0.0}) {
        SCOPED_TRACE(language);
        Load();
        Append({"#s70", "$0100#pos,00320,00200", "0123456789", "#end"});
        G().SetGlobal("language", Number(language));
        Run(vsl_Script_message_create, {TextValue("#s70")});
        std::vector<size_t> shown;
        int32_t firstSound = -1;
        for (int32_t step = 1; step <= 70; ++step) {
            G().Frame();
            if (Own("string_char_count") > 0) shown.push_back(OwnText("view_string").size());
            if (firstSound < 0 && !G().TakeCalls("audio_play_sound(36,10,0)").empty())
                firstSound = static_cast<int32_t>(shown.size());
        }
        ASSERT_GE(shown.size(), 52u);
        if (language == 1) {
            EXPECT_EQ(shown[18], 9u);
            EXPECT_EQ(shown[19], 10u) << "complete in the 20th reveal step";
            EXPECT_EQ(firstSound, 3) << "the first sound when the count reaches 1.5";
        } else {
            EXPECT_EQ(shown[49], 9u) << "50 additions of 0.2 fall just short of 10";
            EXPECT_EQ(shown[50], 10u) << "complete in the 51st reveal step";
        }
        harness.reset();
    }
}

TEST_F(Messages, ConfirmCompletesTheTextAndIsSwallowedAndPauseSkipsALineAStep) {
    Load();
    Run(vsl_Script_message_create, {TextValue("#s05")});
    G().Frames(14); // the balloon has opened and the reveal runs
    const double line = Own("readnumber");
    ASSERT_LT(OwnText("view_string").size(), OwnText("dxttemp").size());
    G().PressKey(kVkZ);
    G().Frame();
    EXPECT_EQ(OwnText("view_string"), "So you came...");
    EXPECT_EQ(Real(G().Get(input, "systembutton05_count")), 2) << "the press is swallowed";
    EXPECT_EQ(Own("readnumber"), line) << "the line does not turn in that step";
    G().Frame();
    EXPECT_EQ(Own("readnumber"), line);
    G().PressKey(kVkZ);
    G().Frame();
    EXPECT_EQ(Own("readnumber"), line + 1);

    // Holding pause turns one line a step: three more text lines, then the end.
    const int32_t from = G().FrameCount();
    G().HoldKey(kVkEsc, from, from + 10);
    std::vector<std::string> read;
    for (int32_t step = 0; step < 3; ++step) {
        G().Frame();
        read.push_back(TextOf(G().GetGlobal("txt", static_cast<int32_t>(Own("readnumber")))));
    }
    EXPECT_EQ(read, (std::vector<std::string>{"Or only lucky?", "Show me, then!", "#end"}));
    EXPECT_EQ(Own("testclose"), 0) << "the end line is handled in the next step";
    G().Frame();
    EXPECT_EQ(Own("testclose"), 1);
}

// A tip of type "t" holds the world while it is open, so nothing but the
// player can turn it: each one the game opens is read through and closed
// with confirm alone, its text shown on the way.
TEST_F(Messages, EveryTipThatHoldsTheWorldClosesWithConfirmAlone) {
    for (const char* key : {"#t10", "#t11", "#t14", "#t31", "#t33", "#t38", "#t46"}) {
        SCOPED_TRACE(key);
        Load();
        G().Inert("player"); // the speaker of a balloon at the heroine
        Make(obj_player, 320, 240);
        Run(vsl_Script_message_create, {TextValue(key)});
        bool shown = false;
        for (int32_t step = 0; step < 600 && Window() != nullptr; ++step) {
            if (step % 30 == 29) G().PressKey(kVkZ);
            G().Frame();
            if (Window() != nullptr && !OwnText("view_string").empty()) shown = true;
        }
        EXPECT_TRUE(shown) << "the tip's text was on screen";
        EXPECT_EQ(Window(), nullptr) << "confirm closed the tip";
        EXPECT_EQ(Real(G().Get(input, "outpause")), 0) << "the world runs again";
    }
}

TEST_F(Messages, HeadersPlaceTheBalloonAndNameTheSpeaker) {
    Load();
    G().Inert("gauge"); // stands for the view corner only
    CInstance* gauge = Make(obj_gauge);
    G().Set(gauge, "xx", Number(960));
    G().Set(gauge, "yy", Number(0));
    Make(obj_ex_villain00, 300, 200);
    Run(vsl_Script_message_create, {TextValue("#s04")});
    CInstance* w = Window();
    G().Set(w, "readnumber", Number(10));

    struct Case {
        const char* line;
        bool speaker;
        double facenumber, name_temp, window_format, pos_mode, object_x, object_y, object_temp, readnumber;
    };
    const Case cases[] = {
        {"$0102+2#ex_villain00", true, 1, 2, 2, 0, 0, 0, obj_ex_villain00, 11},
        {"$0300#pos,01200,00340", true, 3, 0, 0, 1, 240, 340, obj_ex_villain00, 12},
        {"$0000#nothing_named_so", true, 0, 0, 0, 0, 240, 340, -1, 13},
        {"$0505+1#ex_mentor01", false, 0, 0, 0, 0, 240, 340, obj_ex_mentor01, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Ev ev(w, w);
        EXPECT_EQ(game::text::Textbox_ReadHeader(ev, TextValue(c.line)), c.speaker);
        EXPECT_EQ(Own("object_temp"), c.object_temp);
        EXPECT_EQ(Own("pos_mode"), c.pos_mode);
        EXPECT_EQ(Own("object_x"), c.object_x);
        EXPECT_EQ(Own("object_y"), c.object_y);
        EXPECT_EQ(Own("readnumber"), c.readnumber);
        EXPECT_EQ(Own("error_end"), c.speaker ? 0 : 1);
        if (!c.speaker) continue;
        EXPECT_EQ(Own("facenumber"), c.facenumber);
        EXPECT_EQ(Own("name_temp"), c.name_temp);
        EXPECT_EQ(Own("window_format"), c.window_format);
        EXPECT_EQ(Own("skip_on"), 1);
    }
    EXPECT_NE(G().LoadOutput().find("ob_x=240 ob_y=340"), std::string::npos);

    // Name 2 of the list; the window then fails and ends itself.
    G().Set(w, "facename", Number(2));
    Ev ev(w, w);
    game::text::Textbox_FindSpeakerName(ev);
    EXPECT_EQ(OwnText("name_string"), "Villain");
    EXPECT_EQ(Ended("#s04"), 1) << "a failed window reports its end";
    G().Frame();
    EXPECT_EQ(Window(), nullptr);

    // A failed window that held the game paused gives the pause back.
    Append({"#t73", "$0000#ex_mentor01", "Never shown", "#end"});
    Run(vsl_Script_message_create, {TextValue("#t73")});
    G().Frame();
    EXPECT_EQ(Own("error_end"), 1);
    EXPECT_EQ(Real(G().Get(input, "outpause")), 1);
    G().Frame();
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(Real(G().Get(input, "outpause")), 0);
    EXPECT_EQ(Real(G().Get(input, "outpause_count")), 2);
}

TEST_F(Messages, TokensBecomePlaceholdersAndAreMeasuredAsWritten) {
    Load();
    Run(vsl_Script_message_create, {TextValue("#s04")});
    CInstance* w = Window();
    const auto prepare = [&](const char* line) {
        Ev ev(w, w);
        game::text::Textbox_PrepareTextLine(ev, TextValue(line));
        return OwnText("dxttemp");
    };
    EXPECT_EQ(prepare("Press [Jump] to jump"), "Press ② to jump");
    EXPECT_EQ(TextOf(G().Get(w, "test_text", 6)), "②");
    EXPECT_EQ(TextOf(G().Get(w, "test_text", 14)), "p");
    EXPECT_EQ(prepare("Love [#heart] and [#note]"), "Love ⅶ and ⅵ");
    EXPECT_EQ(prepare("[Sword_attack][Change]"), "①⑨");

    // Width: the letters at half size, each token 26 pixels.
    prepare("Hi");
    const double letters = Own("windowxsize_temp");
    prepare("Hi[#note][Jump]");
    EXPECT_DOUBLE_EQ(Own("windowxsize_temp"), letters + 52);
    // The widest of the first ten display lines counts.
    prepare("Hi\nHi[Jump][Jump][Jump]");
    EXPECT_DOUBLE_EQ(Own("windowxsize_temp"), letters + 78);
    std::string twelve;
    for (int32_t i = 0; i < 10; ++i)
        twelve += "a\n";
    prepare((twelve + "Hi[Jump][Jump][Jump][Jump]\nb").c_str());
    EXPECT_LT(Own("windowxsize_temp"), letters + 52) << "lines past the tenth are not measured";

    // A pad: the action's bound button, found in the pad kind's table.
    G().Set(input, "xinput", Number(0));
    const double table[] = {32769, 32770, 32771, 32772, 32773, 32774,
                            32775, 32776, 32778, 32777, 32779, 32780};
    for (int32_t k = 0; k < 12; ++k)
        G().Set(input, "pnx", Number(table[k]), k);
    G().Set(input, "button", Number(32771), 1);
    EXPECT_EQ(prepare("Press [Jump] to jump"), "Press ③ to jump");
    EXPECT_EQ(prepare("[#heart]"), "ⅶ") << "icons do not depend on the device";
    G().Set(input, "button", Number(40000), 1);
    EXPECT_EQ(prepare("Press [Jump] to jump"), "Press [Jump] to jump") << "a button the table lacks";
}

TEST_F(Messages, TheEndLineClosesTheWindowAndReleasesThePauseHold) {
    Load();
    Append({"#t71", "$0100#pos,00320,00200", " #end is text", "#end of it"});
    Run(vsl_Script_message_create, {TextValue("#t71")});
    G().Frames(12);
    EXPECT_EQ(Real(G().Get(input, "outpause")), 1);
    EXPECT_EQ(Real(G().Get(input, "outpause_count")), 0);
    EXPECT_EQ(OwnText("readtext"), " #end is text") << "a space before #end makes a text line";
    const int32_t from = G().FrameCount();
    G().HoldKey(kVkEsc, from, from);
    G().Frame();
    EXPECT_EQ(Ended("#t71"), 1) << "on the end line";
    G().Frame();
    EXPECT_EQ(Own("testclose"), 1);
    int32_t steps = 1;
    while (Window() != nullptr && steps < 20) {
        EXPECT_EQ(Ended("#t71"), 1);
        EXPECT_EQ(Real(G().Get(input, "outpause")), 1);
        G().Frame();
        ++steps;
    }
    EXPECT_EQ(Window(), nullptr);
    EXPECT_LE(steps, 9) << "a balloon closes within 8 steps after its end line";
    EXPECT_EQ(Real(G().Get(input, "outpause")), 0);
    EXPECT_EQ(Real(G().Get(input, "outpause_count")), 2);

    // The band closes over 20 steps.
    Run(vsl_Script_message_create, {TextValue("#S90")});
    G().Frames(40);
    const int32_t at = G().FrameCount();
    G().HoldKey(kVkEsc, at, at + 1);
    G().Frames(2);
    ASSERT_EQ(Own("testclose"), 1);
    std::vector<double> heights;
    while (Window() != nullptr) {
        heights.push_back(Own("messagewindow_yscale"));
        G().Frame();
    }
    ASSERT_EQ(heights.size(), 19u);
    EXPECT_EQ(heights.front(), 95);
    EXPECT_EQ(heights.back(), 5);
}

// A caption (layout kind 5) shows its line whole and fades it in; the
// player's buttons do nothing; the game turns it with out_end.
TEST_F(Messages, ACaptionFadesInIgnoresTheButtonsAndIsTurnedByTheGame) {
    Load();
    Append({"#ra80", "$0000+5#pos,00320,00300", "First caption", "Second caption", "#end"});
    Run(vsl_Script_message_create, {TextValue("#ra80")});
    G().Frames(10); // portrait 0 needs no switch: the scale is 10 after 10 steps
    std::vector<double> alpha;
    for (int32_t step = 0; step < 12; ++step) {
        if (step == 3) G().PressKey(kVkZ);
        G().Frame();
        alpha.push_back(Own("total_font_alpha"));
        EXPECT_EQ(OwnText("view_string"), "First caption") << "whole at once, step " << step;
    }
    EXPECT_EQ(Own("depth"), -2600);
    EXPECT_EQ(alpha[0], 0.1) << "shown whole with alpha 0, then +0.1 in the same step";
    EXPECT_NEAR(alpha[9], 1, 1e-5);
    EXPECT_EQ(alpha[10], alpha[9]) << "stops at 1";
    G().Set(Window(), "out_end", Number(1));
    int32_t turned = 0;
    const double line = Own("readnumber");
    while (Own("readnumber") == line && turned < 20) {
        G().Frame();
        ++turned;
    }
    EXPECT_EQ(turned, 11) << "the line turns once the text has faded out";
    G().Frame();
    EXPECT_EQ(Own("readnumber"), line + 2) << "every following line turns in its first step";
}

TEST_F(Messages, DialFindComparesTheShownLineWithoutTheTextsLastCharacter) {
    Load();
    Run(vsl_Script_message_create, {TextValue("#s04")});
    G().Frame();
    const auto find = [&](const char* text, const char* serial) {
        return Real(Run(vsl_Script_dial_find, {TextValue(text), TextValue(serial)}));
    };
    EXPECT_EQ(find("A wat!", "#s04"), 1);
    EXPECT_EQ(find("A watx", "#s04"), 1) << "the last character is not compared";
    EXPECT_EQ(find("A", "#s04"), 1);
    EXPECT_EQ(find("A waxt", "#s04"), 0);
    EXPECT_EQ(find("A wat!", "#s05"), 0);
    // The end line counts as the current line too.
    G().Set(Window(), "readnumber", Number(Find("#s04") + 4));
    EXPECT_EQ(find("#end!", "#s04"), 1);
    EXPECT_EQ(find("#end!", "#s05"), 0);
}

TEST_F(Messages, TheBandIsSubtractedFromThePictureWithNameTextAndPortrait) {
    Load({"draw_rectangle_colour", "gpu_set_blendmode", "draw_text_transformed", "draw_text_ext_transformed",
          "draw_sprite_ext"});
    Run(vsl_Script_message_create, {TextValue("#S90")});
    G().Frames(10);
    G().TakeCalls();
    vsl_Object_textbox_Draw_74(Window(), Window());
    EXPECT_EQ(G().TakeCalls(),
              (std::vector<std::string>{"gpu_set_blendmode(3)",
                                        "draw_rectangle_colour(320,47,640,166,0,1.26323e+07,1.26323e+07,0,0)",
                                        "gpu_set_blendmode(0)"}));
    G().Frames(40);
    G().TakeCalls();
    vsl_Object_textbox_Draw_74(Window(), Window());
    EXPECT_EQ(G().TakeCalls(),
              (std::vector<std::string>{
                  "gpu_set_blendmode(3)",
                  "draw_rectangle_colour(0,47,640,166,1.26323e+07,1.26323e+07,1.26323e+07,1.26323e+07,0)",
                  "gpu_set_blendmode(0)",
                  "draw_text_transformed(165,51,\"Heroine\",0.5,0.5,0)",
                  // Portrait 3 grew in steps 39 to 48; two reveal steps since.
                  "draw_text_ext_transformed(165,69,\"T\",22,440,0.5,0.5,0)",
                  "draw_sprite_ext(460,3,96,107,1,1,0,1.67772e+07,1)",
              }));
}

// A message the file leaves without "#end": the table's end ends it.
TEST_F(Messages, AMessageWithoutAnEndLineEndsAtTheEndOfTheTable) {
    Load();
    Append({"#s72", "$0100#pos,00320,00200", "Last words", "and more"});
    Run(vsl_Script_message_create, {TextValue("#s72")});
    const int32_t from = G().FrameCount();
    G().HoldKey(kVkEsc, from, from + 40);
    bool ended = false;
    for (int32_t step = 0; step < 40 && Window() != nullptr; ++step) {
        G().Frame();
        if (Window() != nullptr && Ended("#s72") == 1) ended = true;
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_TRUE(G().RuntimeErrors().empty());
}

TEST_F(Messages, TheTutorialPanelFadesAndDrawsGlyphsForTokens) {
    Load({"draw_sprite", "draw_sprite_ext", "draw_text_transformed"});
    CInstance* panel = Make(obj_tutorial_text, 0, 0, -2600);
    G().Set(panel, "stringserial_H", TextValue("#ra50"));
    std::vector<double> levels;
    for (int32_t step = 0; step < 12; ++step) {
        G().Frame();
        levels.push_back(Real(G().Get(panel, "total_font_alpha")));
    }
    EXPECT_EQ(Real(G().Get(panel, "readnumber")), Find("#ra50"));
    EXPECT_NEAR(levels[0], 0.1, 1e-9);
    EXPECT_NEAR(levels[9], 1, 1e-5);
    EXPECT_EQ(levels[9], levels[11]) << "stops at 1";
    // The strip behind the text stays at 0.75 through the fade-out and
    // after it: only destroying the panel takes it away.
    const auto strip = [&] {
        G().TakeCalls();
        vsl_Object_tutorial_text_Draw_0(panel, panel);
        const std::vector<std::string> calls = G().TakeCalls("draw_sprite_ext");
        return calls.empty() ? std::string() : calls[0].substr(calls[0].rfind(',') + 1);
    };
    EXPECT_EQ(strip(), "0.75)");
    G().Set(panel, "window_off", Number(1));
    G().Frames(5);
    EXPECT_EQ(strip(), "0.75)") << "half way through the fade";
    G().Frames(10);
    EXPECT_NEAR(Real(G().Get(panel, "total_font_alpha")), 0, 1e-5);
    EXPECT_EQ(strip(), "0.75)") << "the text faded out, the strip still there";
    G().Set(panel, "window_off", Number(0));
    G().Frames(10);

    G().TakeCalls();
    vsl_Object_tutorial_text_Draw_0(panel, panel);
    vsl_Object_tutorial_text_Draw_74(panel, panel);
    const std::vector<std::string> calls = G().TakeCalls("draw_");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].rfind("draw_sprite_ext(469,0,0,", 0), 0u) << calls[0];
    // "Choose an item with [Confirm]." : 20 letters, the glyph of "z", the stop.
    ASSERT_EQ(calls.size(), 23u);
    EXPECT_EQ(calls[1].rfind("draw_text_transformed(", 0), 0u);
    EXPECT_NE(calls[1].find("\"C\""), std::string::npos) << calls[1];
    EXPECT_EQ(calls[21].rfind("draw_sprite(800,35,", 0), 0u) << calls[21];
    EXPECT_NE(calls[22].find("\".\""), std::string::npos) << calls[22];
}

TEST_F(Messages, HelpPagesAreRecordedOnce) {
    Load();
    G().Inert("gauge"); // stands for the view corner only
    CInstance* gauge = Make(obj_gauge);
    G().Set(gauge, "xx", Number(320));
    G().Set(gauge, "yy", Number(64));
    G().SetGlobal("manual", game::ArrayLiteral({}));
    const auto open = [&](std::initializer_list<game::Value> pages) {
        Run(vsl_Script_manual_kidoku, {game::ArrayLiteral(pages)});
    };
    const auto read = [&] {
        std::vector<std::string> out;
        const ScriptValue list = G().GetGlobal("manual");
        for (int32_t i = 0; i < game::ArrayLength(list); ++i)
            out.push_back(TextOf(G().GetGlobal("manual", i)));
        return out;
    };
    open({TextValue("0000"), TextValue("0001"), TextValue("0002")});
    open({TextValue("0002"), TextValue("0100")});
    open({TextValue("0500"), TextValue("0500")});
    open({});
    EXPECT_EQ(read(), (std::vector<std::string>{"0000", "0001", "0002", "0100", "0500"}));
    const std::vector<CInstance*> windows = G().InstancesOf("manual_ob");
    ASSERT_EQ(windows.size(), 4u);
    EXPECT_EQ(Real(G().Get(windows[1], "x")), 320);
    EXPECT_EQ(Real(G().Get(windows[1], "y")), 64);
    EXPECT_EQ(TextOf(G().Get(windows[1], "set_manual_num", 1)), "0100");
}

// A stamp that is not a number (a hand-edited file) is no record: the host
// starts without one and writes the record anew.
TEST_F(Messages, TheHostTreatsABadRecordAsNoneAndWritesItAnew) {
    Load();
    std::string path;
    LoadSave_SavePath(path, "config.ini");
    filestest::WriteAll(path, ConfigText() + "[ozn]\r\ndat0=\"26x0112ab\"\r\nnum0=\"2.000000\"\r\n");
    CInstance* host = Make(obj_ex_mentor02, 400, 200);
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(G().RuntimeErrors().empty());
    EXPECT_EQ(Real(G().Get(host, "ozn_temp")), -1);
    EXPECT_EQ(Real(G().Get(host, "iksm_num")), 0);
    EXPECT_EQ(Real(G().Get(host, "ozn_on")), 0);
    EXPECT_EQ(Real(G().Get(host, "load_mode")), 0);
    const std::string text = ConfigText();
    EXPECT_NE(text.find("dat0=\"-1\""), std::string::npos) << text;
    EXPECT_NE(text.find("num0=\"0.000000\""), std::string::npos) << text;
    // The roll history: 23 rolls of three faces 0 to 5.
    for (int32_t i = 0; i < 23; ++i) {
        const std::string roll = TextOf(G().Get(host, "dice_history_array", i));
        ASSERT_EQ(roll.size(), 3u);
        for (char c : roll)
            EXPECT_TRUE(c >= '0' && c <= '5') << roll;
    }
}

// The picture of an open balloon with its revealed text, drawn with the
// placeholder fonts, frames and glyphs of the generated data onto a
// surface of the GUI layer's size.
TEST_F(Messages, AnOpenMessageWindowLooksAsRecorded) {
    drawPixels = true;
    Load();
    // The view over the mid-boss arena, 320 / 200 short of the message's
    // room position.
    G().Inert("gauge"); // stands for the view corner only
    CInstance* gauge = Make(obj_gauge);
    G().Set(gauge, "xx", Number(5600));
    G().Set(gauge, "yy", Number(4100));
    // A line with a key's glyph in it, at the arena's message place.
    Append({"#s79", "$0100#pos,05920,04300", "Press [Jump] to jump.", "#end"});
    Run(vsl_Script_message_create, {TextValue("#s79")});
    G().Frames(50);
    ASSERT_EQ(OwnText("view_string"), "Press ② to jump.");
    const auto call = [&](const char* name, std::vector<ScriptValue> values) {
        std::vector<ScriptValue*> args;
        for (ScriptValue& v : values)
            args.push_back(&v);
        ScriptValue result;
        Builtin_CallByIndex(boot, boot, result, static_cast<int>(args.size()), Builtin_FindByName(name),
                            args.data());
        return result;
    };
    const double surface = Real(call("surface_create", {Number(640), Number(360)}));
    ASSERT_GE(surface, 0);
    // Eight frames, as the GUI pass would draw them (one to one, y down),
    // so the balloon has eased to its text's size.
    CInstance* w = Window();
    for (int32_t frame = 0; frame < 8; ++frame) {
        call("surface_set_target", {Number(surface)});
        GR_SetViewArea(0, 0, 640, 360, 0);
        call("draw_clear", {Number(0x503020)});
        vsl_Object_textbox_Draw_74(w, w);
        call("surface_reset_target", {});
    }
    std::vector<uint8_t> pixels = Surface_ReadPixels(static_cast<int32_t>(surface), 0, 0, 640, 360);
    ASSERT_EQ(pixels.size(), 640u * 360u * 4u);
    uint64_t hash = 1469598103934665603ull;
    for (uint8_t b : pixels)
        hash = (hash ^ b) * 1099511628211ull;
    imagetest::PNGSpec png;
    png.width = 640;
    png.height = 360;
    png.rows = pixels;
    const std::vector<uint8_t> bytes = imagetest::EncodePNG(png);
    filestest::WriteAll(::testing::TempDir() + "message-window-frame.png",
                        std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(hash, 10476518573075282562ull)
        << "the frame is in " << ::testing::TempDir() << "message-window-frame.png";
}

} // namespace
