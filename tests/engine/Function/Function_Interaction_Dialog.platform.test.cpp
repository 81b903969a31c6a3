// The dialog built-ins answered from the host's answer queue: modal input
// and questions, asynchronous dialogs shown one at a time with their events
// in order, the login's status, the legacy "#" rule, the file dialogs and
// their whitelists, and the inert names' log lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/Async/Async_Queue.h"
#include "engine/Base/Console.h"
#include "engine/Code/Code_Function.h"
#include "engine/Debug/Debug_NetworkInterface.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Function/Function_Interaction.h"
#include "engine/IO/GameData_Header.h"
#include "engine/Support/LoadSave.h"
#include "engine/Support/Support_DS_Map.h"
#include "engine/Support/Support_Runner.h"
#include "platform/Dialog.h"
#include "support/BuiltinTestSupport.h"
#include "support/ConversionTestSupport.h"
#include "support/FilesTestSupport.h"
#include "tests/engine/Function/PlatformTestSupport.h"

using builtintest::Call;
using builtintest::CallCatching;
using builtintest::CallReal;
using builtintest::CallText;
using valuetest::Real;
using valuetest::Str;

namespace {

using Fields = std::map<std::string, std::string>;
// Runs the dialog built-ins against a scripted host: a test queues answers, calls a built-in by
// name, then compares its result and the list of dialogs the host was asked to show. Asynchronous
// dialogs report later, when Async_Step delivers their events to RecordEvent, which keeps them in
// g_events as a subtype and its fields in text form. An answer has to be queued before its dialog
// is shown, because an empty queue counts as Cancel. The host's lists, the event sink, the game
// header and the debugger link are shared state, which the Dialogs fixture sets up and puts back.
std::vector<std::pair<int32_t, Fields>> g_events;

// Copies the event's map into plain text while the event is being delivered, so tests can compare
// it later without the map. A handle that finds no map still records the event, with no fields.
void RecordEvent(int32_t subtype, int32_t map) {
    Fields fields;
    if (CDS_Map* m = DsMap_Get(map))
        m->ForEach([&](const DsMapEntry& e) {
            // Keys that are not strings all land under the empty name, where a later one replaces
            // an earlier one.
            const std::string key = e.key.Kind() == VALUE_STRING ? e.key.str->text : "";
            // A number loses its fraction here, so a status of 1.0 is compared as "1".
            fields[key] = e.value.Kind() == VALUE_STRING ? std::string(e.value.str->text)
                                                         : std::to_string(static_cast<int64_t>(e.value.real));
        });
    g_events.emplace_back(subtype, fields);
}

// The first text is what the user typed or the path they chose; the second is used for the login's
// password.
HostDialogAnswer Ok(const std::string& text = "", const std::string& second = "") {
    return HostDialogAnswer{true, text, second};
}
// A default-built answer is a Cancel: get_string turns it into "" and get_integer into undefined.
HostDialogAnswer Cancel() {
    return HostDialogAnswer{};
}

// Adds the dialog state to FilePlaces, which supplies the Root() and Game() folders. The base is
// set up first and torn down last, so the folders exist for as long as the dialog state does.
class Dialogs : public filestest::FilePlaces {
protected:
    void SetUp() override {
        FilePlaces::SetUp();
        // This fixture leaves the built-in table in place after a test, so the names are
        // registered only when they are not there yet.
        if (Builtin_FindByName("show_message") < 0) InteractionDialogs_RegisterBuiltins();
        HostDialog_SetHeadless(true);
        InteractionDialogs_Reset();
        HostDialog_ClearShown();
        Support_SetCaption("Tarnwick");
        Console_SetVersion2Runtime(true);
        g_events.clear();
        Async_SetEventSink(RecordEvent);
    }
    // These initialisers run when the fixture is constructed, ahead of SetUp and the test body, so
    // they hold the header values from before any change a test makes.
    bool m_version2 = g_GameHeader.version2Runtime;
    bool m_debuggerOff = g_GameHeader.debuggerOff;
    // A test may end with an asynchronous dialog whose event was not delivered, as the debugger
    // test does. The queue and the dialog state are therefore both emptied, after the sink is
    // detached.
    void TearDown() override {
        g_GameHeader.version2Runtime = m_version2;
        g_GameHeader.debuggerOff = m_debuggerOff;
        Debug_CloseLink();
        Async_SetEventSink(nullptr);
        Async_Clear();
        InteractionDialogs_Reset();
        Console_SetVersion2Runtime(true);
        FilePlaces::TearDown();
    }
};

} // namespace

TEST_F(Dialogs, ModalInputAndQuestions) {
    HostDialog_QueueAnswer(Ok("typed"));
    EXPECT_EQ(CallText("get_string", {Str("Name?"), Str("anna")}), "typed");
    HostDialog_QueueAnswer(Cancel());
    EXPECT_EQ(CallText("get_string", {Str("Name?"), Str("anna")}), "");
    // Nothing queued on a head-less run is a Cancel.
    EXPECT_EQ(CallText("get_string", {Str("Name?"), Real(3)}), "");
    // Cancelled dialogs are listed as well, so all three calls appear, in call order.
    ASSERT_EQ(HostDialog_Shown().size(), 3u);
    EXPECT_EQ(HostDialog_Shown()[0].caption, "Tarnwick");
    EXPECT_EQ(HostDialog_Shown()[0].text, "Name?");
    EXPECT_EQ(HostDialog_Shown()[0].value, "anna");
    // The numeric default 3 is shown without decimals.
    EXPECT_EQ(HostDialog_Shown()[2].value, "3");

    // The number is read from the front of the typed text: "12ab" gives 12, and "ab", with no
    // leading digit, gives 0. Cancel gives undefined, so a game can tell it from a typed 0.
    HostDialog_QueueAnswer(Ok("12ab"));
    EXPECT_EQ(CallReal("get_integer", {Str("n"), Real(0)}), 12);
    HostDialog_QueueAnswer(Ok("ab"));
    EXPECT_EQ(CallReal("get_integer", {Str("n"), Real(0)}), 0);
    HostDialog_QueueAnswer(Cancel());
    EXPECT_EQ(Call("get_integer", {Str("n"), Real(0)}).Kind(), VALUE_UNDEFINED);

    // The capture starts here, so it holds only the lines of the three questions. The third has no
    // queued answer and logs IDCANCEL like the explicit Cancel before it.
    kktest::ReleaseConsoleCapture lines;
    HostDialog_QueueAnswer(Ok());
    EXPECT_EQ(CallReal("show_question", {Str("Quit?")}), 1);
    HostDialog_QueueAnswer(Cancel());
    EXPECT_EQ(CallReal("show_question", {Str("Quit?")}), 0);
    EXPECT_EQ(CallReal("show_question", {Str("Quit?")}), 0);
    EXPECT_EQ(lines.text, "Finished dialog - IDOK\nFinished dialog - IDCANCEL\nFinished dialog - IDCANCEL\n");
}

TEST_F(Dialogs, TheHashRuleFollowsTheRuntime) {
    // The script text is a#b\#c. The version 2 runtime shows it untouched; the older one turns "#"
    // into a line break and "\#" into a plain "#".
    HostDialog_QueueAnswer(Ok());
    Call("show_message", {Str("a#b\\#c")});
    Console_SetVersion2Runtime(false);
    HostDialog_QueueAnswer(Ok());
    Call("show_message", {Str("a#b\\#c")});
    HostDialog_QueueAnswer(Ok());
    // The input's message is taken as it stands; its default follows the rule.
    CallText("get_string", {Str("x#y"), Str("d#e")});
    ASSERT_EQ(HostDialog_Shown().size(), 3u);
    EXPECT_EQ(HostDialog_Shown()[0].text, "a#b\\#c");
    EXPECT_EQ(HostDialog_Shown()[1].text, "a\nb#c");
    EXPECT_EQ(HostDialog_Shown()[2].text, "x#y");
    EXPECT_EQ(HostDialog_Shown()[2].value, "d\ne");
}

// A message, a question or an input's default that is not a string shows
// as the game prints the value, in every form of the dialogs.
TEST_F(Dialogs, AnyValueIsShownAsTheGamePrintsIt) {
    int pointee = 0;
    // A fraction prints with two decimals, so 2.5 becomes "2.50", and an array prints its rows in
    // braces with a comma after each row.
    const struct {
        ScriptValue value;
        std::string shown;
    } values[] = {
        {valuetest::Undefined(), "undefined"},
        {builtintest::RealArray({1, 2}), "{ { 1,2 },  }"},
        {valuetest::Ptr(&pointee), [&] {
             // The address differs from run to run, so the expected text is formatted here from
             // the same pointer.
             char text[32];
             std::snprintf(text, sizeof text, "%p", static_cast<void*>(&pointee));
             return std::string(text);
         }()},
        {Real(2.5), "2.50"},
    };
    // Which argument holds the value, and whether the dialog shows it as
    // its text or as its default.
    const struct {
        const char* name;
        bool input;
    } dialogs[] = {
        {"show_message", false},       {"show_question", false},     {"get_string", true},
        {"get_integer", true},         {"show_message_async", false}, {"show_question_async", false},
        {"get_string_async", true},    {"get_integer_async", true},
    };
    // Eight dialogs times four values make 32 rounds. The shown list is cleared in each one, so
    // entry 0 belongs to the current call.
    for (const auto& d : dialogs) {
        for (const auto& v : values) {
            HostDialog_ClearShown();
            HostDialog_QueueAnswer(Ok());
            // Errors are caught as text, so a dialog that rejected a value would be reported with
            // its name and that value.
            const builtintest::Outcome o =
                CallCatching(d.name, d.input ? std::vector<ScriptValue>{Str("prompt"), v.value}
                                             : std::vector<ScriptValue>{v.value});
            EXPECT_EQ(o.error, "") << d.name << " " << v.shown;
            // Finishes an asynchronous dialog before the next round. Without this step the next
            // one would wait its turn and the shown list would be empty.
            Async_Step();
            ASSERT_EQ(HostDialog_Shown().size(), 1u) << d.name << " " << v.shown;
            EXPECT_EQ(d.input ? HostDialog_Shown()[0].value : HostDialog_Shown()[0].text, v.shown) << d.name;
            if (d.input) {
                EXPECT_EQ(HostDialog_Shown()[0].text, "prompt") << d.name;
            }
        }
    }
}

TEST_F(Dialogs, AsynchronousDialogsShowInTurnAndReportInOrder) {
    HostDialog_QueueAnswer(Ok());
    // The call returns the dialog's id at once; the same id comes back in the "id" field of its
    // event.
    const double first = CallReal("show_message_async", {Str("one")});
    // The first was answered when shown; the second waits for its event.
    EXPECT_EQ(HostDialog_Shown().size(), 1u);
    HostDialog_QueueAnswer(Ok());
    const double second = CallReal("show_message_async", {Str("two")});
    // The second dialog gets its id when it is asked for, although it is not on screen yet.
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(HostDialog_Shown().size(), 1u);
    // This step delivers the first dialog's event and lets the second one show; the next step
    // delivers the second's event.
    Async_Step();
    ASSERT_EQ(HostDialog_Shown().size(), 2u);
    EXPECT_EQ(HostDialog_Shown()[1].text, "two");
    Async_Step();
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[0].first, 63);
    // The whole map is compared, so a message's event must carry the id and the status and nothing
    // else.
    EXPECT_EQ(g_events[0].second, (Fields{{"id", std::to_string(static_cast<int>(first))}, {"status", "1"}}));
    EXPECT_EQ(g_events[1].second.at("id"), std::to_string(static_cast<int>(second)));

    g_events.clear();
    HostDialog_QueueAnswer(Ok("42x"));
    const double input = CallReal("get_integer_async", {Str("n"), Real(1)});
    // The question is still waiting behind the number input, so this answer stays queued until the
    // first Async_Step shows it.
    HostDialog_QueueAnswer(Cancel());
    CallReal("show_question_async", {Str("q")});
    Async_Step();
    Async_Step();
    ASSERT_EQ(g_events.size(), 2u);
    // An accepted number input reports both forms: "result" keeps the typed "42x" and "value"
    // holds the 42 read from its front.
    EXPECT_EQ(g_events[0].second, (Fields{{"id", std::to_string(static_cast<int>(input))},
                                          {"result", "42x"},
                                          {"value", "42"},
                                          {"status", "1"}}));
    EXPECT_EQ(g_events[1].second.at("result"), "");
    EXPECT_EQ(g_events[1].second.at("status"), "0");
}

TEST_F(Dialogs, LoginStatusNeedsAUserName) {
    // Status 4 needs an accepted dialog and a name that is not empty. The second login is accepted
    // with a password but no name and reports 0, the same as the cancelled third.
    HostDialog_QueueAnswer(Ok("ann", "secret"));
    CallReal("get_login_async", {Str("default"), Str("")});
    Async_Step();
    HostDialog_QueueAnswer(Ok("", "secret"));
    CallReal("get_login_async", {Str(""), Str("")});
    Async_Step();
    HostDialog_QueueAnswer(Cancel());
    CallReal("get_login_async", {Str(""), Str("")});
    Async_Step();
    ASSERT_EQ(g_events.size(), 3u);
    EXPECT_EQ(g_events[0].second.at("username"), "ann");
    EXPECT_EQ(g_events[0].second.at("password"), "secret");
    EXPECT_EQ(g_events[0].second.at("status"), "4");
    EXPECT_EQ(g_events[1].second.at("username"), "");
    EXPECT_EQ(g_events[1].second.at("status"), "0");
    EXPECT_EQ(g_events[2].second.at("status"), "0");
    // The first argument is the suggested user name, shown as the dialog's value.
    EXPECT_EQ(HostDialog_Shown()[0].value, "default");
}

TEST_F(Dialogs, FileDialogsWhitelistTheChosenPath) {
    // This folder lies beside the game's own folder, so the chosen path is one outside it.
    std::filesystem::create_directories(Root() + "/elsewhere");
    filestest::WriteAll(Game("level.txt"), "1");
    const std::string picture = Root() + "/elsewhere/shot";
    HostDialog_QueueAnswer(Ok(picture));
    const std::string saved = CallText("get_save_filename", {Str("Pictures|*.png|All|*.*"), Str("shot")});
    EXPECT_EQ(saved, picture + ".png");
    // The whitelist entry is for the returned path, with the added extension, and not for the name
    // as typed.
    EXPECT_TRUE(LoadSave_IsWhitelisted(Whitelist::Save, saved.c_str()));
    ASSERT_EQ(HostDialog_Shown().size(), 1u);
    // The host receives only the patterns, joined by semicolons: "Pictures|*.png|All|*.*" becomes
    // "*.png;*.*".
    EXPECT_EQ(HostDialog_Shown()[0].text, "*.png;*.*");
    // A name with its own extension keeps it; Cancel gives the empty text.
    HostDialog_QueueAnswer(Ok(Root() + "/a.jpg"));
    EXPECT_EQ(CallText("get_save_filename_ext", {Str("Pictures|*.png"), Str(""), Str(Root().c_str()), Str("Save")}),
              Root() + "/a.jpg");
    HostDialog_QueueAnswer(Cancel());
    EXPECT_EQ(CallText("get_open_filename", {Str("Text|*.txt"), Str("")}), "");
    // An open dialog's relative answer is taken from its folder.
    HostDialog_QueueAnswer(Ok("level.txt"));
    const std::string opened =
        CallText("get_open_filename_ext", {Str("Text|*.txt"), Str(""), Str(Game().c_str()), Str("Open a level")});
    EXPECT_EQ(opened, Game("level.txt"));
    // An opened file is checked against the Bundle list, a saved one against the Save list.
    EXPECT_TRUE(LoadSave_IsWhitelisted(Whitelist::Bundle, opened.c_str()));
    EXPECT_EQ(HostDialog_Shown().back().caption, "Open a level");
}

// The save dialog's default extension is that of the first filter's first
// pattern: a name typed without one gets it, a first pattern that is only a
// wildcard gives none.
TEST_F(Dialogs, SaveDialogAddsTheFirstPatternsExtension) {
    // The folder has to exist, or the dialog would refuse the name. No shot file is created in it,
    // so no question about replacing one comes up.
    std::filesystem::create_directories(Root() + "/elsewhere");
    const std::string picture = Root() + "/elsewhere/shot";
    // The extension is everything after the star, so "*.tar.gz" gives ".tar.gz", and in
    // "*.png;*.jpg" only the part before the semicolon counts. When the first filter is "*.*", a
    // later "*.png" does not step in.
    const std::pair<const char*, std::string> cases[] = {
        {"Pictures|*.png", picture + ".png"},
        {"Images|*.png;*.jpg|All|*.*", picture + ".png"},
        {"Archives|*.tar.gz", picture + ".tar.gz"},
        {"All|*.*|Pictures|*.png", picture},
        {"Any|*.?", picture},
        {"Nothing", picture},
    };
    for (const auto& [filter, path] : cases) {
        SCOPED_TRACE(filter);
        HostDialog_QueueAnswer(Ok(picture));
        EXPECT_EQ(CallText("get_save_filename", {Str(filter), Str("")}), path);
    }
}

// The open dialog hands back only a file that is there, the save dialog
// only a name in an existing folder and an existing file only after Yes to
// replacing it; a refused answer is told and asked again, a folder opened.
TEST_F(Dialogs, FileDialogsAskAgainUntilTheNameWillDo) {
    std::filesystem::create_directories(Root() + "/pictures");
    filestest::WriteAll(Root() + "/pictures/shot.png", "png");
    filestest::WriteAll(Game("level.txt"), "1");
    using Shown = std::pair<HostDialogKind, std::string>;
    // One run of a file dialog: the answers in the order they are used up, the path the game gets
    // back, and each box the host showed on the way.
    struct Case {
        const char* name;
        bool save;
        // Message boxes and questions take answers from the same queue as the file dialog, so each
        // needs its own entry.
        std::vector<HostDialogAnswer> answers;
        std::string path;
        std::vector<Shown> shown; // kind, and the text (file dialogs: their value)
    };
    const std::string shot = Root() + "/pictures/shot.png";
    // In the first case "none.txt" is refused, the Ok closes the message, the dialog returns with
    // "none.txt" filled in, and "level.txt" is accepted. In the second, Root() becomes the current
    // folder, so "game/level.txt" is resolved from there. The reopened save dialogs hold the name
    // as typed, while the messages quote it with ".png" added.
    const Case cases[] = {
        {"a missing file is not opened", false, {Ok("none.txt"), Ok(), Ok("level.txt")}, Game("level.txt"),
         {{HOSTDIALOG_OPEN, ""},
          {HOSTDIALOG_MESSAGE, Game("none.txt") + "\nFile not found.\nCheck the file name and try again."},
          {HOSTDIALOG_OPEN, "none.txt"}}},
        {"a folder is opened", false, {Ok(Root()), Ok("game/level.txt")}, Game("level.txt"),
         {{HOSTDIALOG_OPEN, ""}, {HOSTDIALOG_OPEN, ""}}},
        {"a name in no folder is not saved", true, {Ok(Root() + "/nowhere/a")}, "",
         {{HOSTDIALOG_SAVE, ""},
          {HOSTDIALOG_MESSAGE, Root() + "/nowhere/a.png\nPath does not exist.\nCheck the path and try again."},
          {HOSTDIALOG_SAVE, Root() + "/nowhere/a"}}},
        {"a taken name waits for Yes", true, {Ok(Root() + "/pictures/shot"), Cancel(), Ok(shot), Ok()}, shot,
         {{HOSTDIALOG_SAVE, ""},
          {HOSTDIALOG_QUESTION, shot + " already exists.\nDo you want to replace it?"},
          {HOSTDIALOG_SAVE, Root() + "/pictures/shot"},
          {HOSTDIALOG_QUESTION, shot + " already exists.\nDo you want to replace it?"}}},
        {"a new name is saved at once", true, {Ok(Root() + "/pictures/new")}, Root() + "/pictures/new.png",
         {{HOSTDIALOG_SAVE, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists are emptied, so a case that stops early cannot pass its leftover answers or
        // boxes on to the next.
        HostDialog_ClearShown();
        HostDialog_ClearAnswers();
        for (const HostDialogAnswer& a : c.answers)
            HostDialog_QueueAnswer(a);
        // Nothing left in the queue after the last answer: a head-less run's
        // Cancel ends a dialog that keeps asking.
        const std::string got = CallText(c.save ? "get_save_filename_ext" : "get_open_filename_ext",
                                         {Str("Pictures|*.png"), Str(""), Str(Game().c_str()), Str("")});
        // The case in a missing folder queues a single answer. Its message and the reopened dialog
        // both meet an empty queue, and that Cancel ends it with "".
        EXPECT_EQ(got, c.path);
        std::vector<Shown> shown;
        for (const HostDialogShown& d : HostDialog_Shown())
            shown.emplace_back(d.kind, d.kind == HOSTDIALOG_OPEN || d.kind == HOSTDIALOG_SAVE ? d.value : d.text);
        EXPECT_EQ(shown, c.shown);
        // An empty queue shows that each scripted answer was asked for.
        EXPECT_EQ(HostDialog_PendingAnswers(), 0);
    }
    EXPECT_EQ(filestest::ReadAll(shot), "png") << "the dialog only names the file";
}

TEST_F(Dialogs, InertNamesLogTheirLines) {
    // The log is compared letter for letter, including the spelling and spacing of the messages.
    kktest::ReleaseConsoleCapture lines;
    EXPECT_EQ(CallReal("get_color", {Real(0)}), 0);
    EXPECT_EQ(CallText("get_directory", {Str("")}), "");
    // This one returns 1 although nothing is shown and no answer is queued.
    EXPECT_EQ(CallReal("show_message_ext", {Str("a"), Str("b"), Str("c"), Str("d")}), 1);
    Call("message_size", {Real(1), Real(2)});
    Call("message_alpha", {Real(1)});
    EXPECT_EQ(lines.text, "get_color(def) is not implemented\nget_directory(dname) not implemented.\n"
                            "show_message_ext(str,but1,but2,but3) not impleneted\nmessage_size(w,h)not impleneted\n"
                            "message_alpha(alpha) not impleneted\n");
    EXPECT_TRUE(HostDialog_Shown().empty());
}

TEST_F(Dialogs, ATypedAnswerIsCutAt4096UTF16Units) {
    // One character of four UTF-8 bytes that takes two UTF-16 units, which lets the cases below
    // tell a limit in units from one in bytes or characters.
    const std::string smile = "\xF0\x9F\x98\x80"; // two units
    struct Case {
        std::string typed;
        std::string kept;
    };
    // 4,095 letters and the pair would make 4,097 units, so the pair is dropped whole and 4,095
    // remain. With 4,094 letters the pair ends exactly at 4,096, and only the "b" is lost.
    const Case cases[] = {
        {std::string(5000, 'a'), std::string(4096, 'a')},
        {std::string(4096, 'a'), std::string(4096, 'a')},
        // Two bytes, one unit each: 4,096 characters, 8,192 bytes.
        {[] {
             std::string t;
             for (int i = 0; i < 4100; ++i)
                 t += "\xC3\xA9";
             return t;
         }(),
         [] {
             std::string t;
             for (int i = 0; i < 4096; ++i)
                 t += "\xC3\xA9";
             return t;
         }()},
        // A pair of units is never split: the last one would be the 4,097th.
        {std::string(4095, 'a') + smile, std::string(4095, 'a')},
        {std::string(4094, 'a') + smile + "b", std::string(4094, 'a') + smile},
    };
    for (const Case& c : cases) {
        HostDialog_QueueAnswer(Ok(c.typed));
        EXPECT_EQ(CallText("get_string", {Str("Name?"), Str("")}), c.kept) << c.typed.size();
        // The modal call has used up the first answer, so the same text is queued again for the
        // asynchronous form, which must cut it at the same place.
        HostDialog_QueueAnswer(Ok(c.typed));
        CallReal("get_string_async", {Str("Name?"), Str("")});
        Async_Step();
        ASSERT_FALSE(g_events.empty());
        // Events pile up over the loop, so the newest one belongs to this case.
        EXPECT_EQ(g_events.back().second.at("result"), c.kept) << c.typed.size();
    }
}

TEST_F(Dialogs, TheDebuggerHearsOfModalDialogsAndErrorsUnderTheVersion2Runtime) {
    // Returns the link's pending messages as "kind text" and empties the list, so each check sees
    // only what was sent since the last one.
    auto texts = [] {
        std::vector<std::string> t;
        for (const DebugMessage& m : Debug_Link().messages)
            t.push_back(std::to_string(m.kind) + " " + m.text);
        Debug_Link().messages.clear();
        return t;
    };
    using Texts = std::vector<std::string>;
    // The messages need both flags in this state. TearDown puts the earlier values back.
    g_GameHeader.version2Runtime = true;
    g_GameHeader.debuggerOff = false;
    // Without a connected debugger the modal dialogs say nothing; show_error
    // queues its message either way.
    Debug_SetConnected(false);
    HostDialog_QueueAnswer(Ok());
    Call("show_message", {Str("m")});
    // The error reaches the caller with its own text, while the debugger gets only the fixed line
    // "Show error".
    EXPECT_EQ(CallCatching("show_error", {Str("boom"), Real(0)}).error, "boom");
    EXPECT_EQ(texts(), (Texts{"1 Show error"}));

    Debug_SetConnected(true);
    HostDialog_QueueAnswer(Ok());
    Call("show_message", {Str("m")});
    HostDialog_QueueAnswer(Ok());
    Call("show_question", {Str("q")});
    HostDialog_QueueAnswer(Ok("x"));
    Call("get_string", {Str("s"), Str("")});
    HostDialog_QueueAnswer(Ok());
    Call("show_message_async", {Str("a")});
    // Four dialogs were shown but only the message and the question are announced; the text input
    // and the asynchronous message add nothing.
    EXPECT_EQ(texts(), (Texts{"1 Show modal dialog", "1 Show modal dialog"}));

    // The debugger still counts as connected here. Either the older runtime or the debugger-off
    // flag is enough to silence the dialog and show_error alike.
    for (const auto& [version2, off] : {std::pair{false, false}, std::pair{true, true}}) {
        g_GameHeader.version2Runtime = version2;
        g_GameHeader.debuggerOff = off;
        HostDialog_QueueAnswer(Ok());
        Call("show_message", {Str("m")});
        CallCatching("show_error", {Str("boom"), Real(0)});
        EXPECT_EQ(texts(), Texts{}) << version2 << off;
    }
}
