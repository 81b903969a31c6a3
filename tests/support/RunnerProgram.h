// The runner program (tools/kkrunner: the runner without the game's code
// table, whose events run as bytecode) started as a player starts it, on a
// data file a test describes: head-less, with its "-output" and
// "-debugoutput" logs, in a folder of the test's own that holds the data
// file, its debug companion and any file the test puts beside it. Everything
// written there is removed again when the run is over. A run that has not
// ended after a minute is stopped, and killed if it does not stop (a game
// that restarts itself takes the stop as one more quit).
//
// ScriptText builds event bytecode from built-in calls, so a test reads
// like the script it stands for:
//
//   runnerprogram::ScriptText draw;
//   draw.Call("draw_clear", {0}).Print("draw_getpixel", {24, 24}).Call("game_end", {});
//   runnerprogram::UseScripts(d, {&create, &draw});
//
// Must stay true: a run never shares its folder or save area with another
// process (the names carry the process id and the test's tag).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/fixture/FixtureBuilder.h"

namespace runnerprogram {

// The runner beside the test folder; "" when it is not built.
std::string RunnerPath();

struct Outcome {
    int code = -1;   // the exit code (-1 when the program did not exit)
    std::string log; // "-output" and "-debugoutput" ("$PRINT" writes there)
    std::string out; // standard output (also every console line of a restarted pass)
    std::string err; // standard error
    // The folder it ran in, ending in '/' (removed again): the data file is
    // its "data.win" and the save area its "saves/".
    std::string folder;
};

// A file beside the data file: its name (a path below the run's folder,
// whose folders are made) and bytes.
using SideFile = std::pair<std::string, std::vector<uint8_t>>;
// How the program is started, beside the files of the run:
//  - `program`: a program of the tests' own, built beside them, that wraps
//    the runner's entry (one with a device plugged in), by its file name;
//    the runner when empty;
//  - `workingFolder`: the folder it starts in, below the run's folder
//    (made); the run's folder when empty;
//  - `links`: symbolic links made before it starts, each a path below the
//    run's folder (whose folders are made) and the path it leads to.
struct Start {
    std::string program;
    std::string workingFolder;
    std::vector<std::pair<std::string, std::string>> links;
};
// A program of the tests' own beside the test program; "" when it is not
// built.
std::string TestProgramPath(const std::string& name);
// With `dataFileAt` (a path below the run's folder) the data file is
// written there and "data.win" is a symbolic link to it. `switches` follow
// the runner's own on its command line.
Outcome Run(const kkfixture::Description& d, const std::string& tag, const std::vector<SideFile>& files = {},
            const std::string& dataFileAt = "", const std::vector<std::string>& switches = {},
            const Start& start = {});

// One object with its events and one room of the given size, first in the
// room order, holding an instance of it (id 100001) at (x, y).
void OneObjectRoom(kkfixture::Description& d, const char* object, const std::vector<kkfixture::ObjectEvent>& events,
                   const char* room, int32_t width, int32_t height, int32_t x, int32_t y);

// Sprite 0: an 8 x 8 white box (its box mask the whole of it) on one
// texture page, in the entry form of the version-1 runtime when `oldForm`.
void BoxSprite(kkfixture::Description& d, bool oldForm);

// One argument of a call: a number, a text, or a global variable's value.
struct Arg {
    Arg(double n) : number(n) {}
    Arg(int n) : number(n) {}
    Arg(const char* t) : text(t), isText(true) {}
    static Arg Global(const char* name) {
        Arg a(0.0);
        a.global = name;
        return a;
    }
    // A built-in variable's value.
    static Arg Builtin(const char* name) {
        Arg a(0.0);
        a.builtin = name;
        return a;
    }
    double number = 0;
    std::string text;
    bool isText = false;
    std::string global;
    std::string builtin;
};

class ScriptText {
public:
    // name(args...), its result dropped.
    ScriptText& Call(const char* name, const std::vector<Arg>& args);
    // global.<variable> = name(args...).
    ScriptText& Store(const char* variable, const char* name, const std::vector<Arg>& args);
    // Prints string(name(args...)) and a line end through "$PRINT".
    ScriptText& Print(const char* name, const std::vector<Arg>& args);
    // Assembler text as it stands (a test, a jump, a label), and the
    // built-ins and globals it names.
    ScriptText& Raw(const std::string& text, const std::vector<std::string>& functions = {},
                    const std::vector<std::string>& globals = {});
    const std::string& Text() const { return m_text; }
    // The assembled bytecode (a test failure when it does not assemble).
    kkfixture::Bytecode Code() const;
    // Every built-in the text calls, for the data file's function list,
    // and every global and built-in variable it names, for its variable list.
    const std::vector<std::string>& Functions() const { return m_functions; }
    const std::vector<std::string>& Globals() const { return m_globals; }
    const std::vector<std::string>& Builtins() const { return m_builtins; }

private:
    void Push(const std::vector<Arg>& args);
    void CallOf(const char* name, size_t argc);
    std::string m_text;
    std::vector<std::string> m_functions;
    std::vector<std::string> m_globals;
    std::vector<std::string> m_builtins;
};

// Gives the description the scripts as its bytecode, in order, with the
// built-ins and globals they name.
void UseScripts(kkfixture::Description& d, const std::vector<const ScriptText*>& scripts);

} // namespace runnerprogram
