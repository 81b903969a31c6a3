/*
 * Turns a described game into files in a temporary folder, runs a program on them through the
 * shell and gathers its exit code and output. Scripts grow as assembler text together with the
 * names they use; UseScripts assembles them and merges those names into the description, which has
 * to happen before Run builds the data file from it. Programs are found relative to the running
 * test executable. Problems in building or assembling are reported as test failures without
 * stopping the caller.
 */
#include "support/RunnerProgram.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/fixture/Assembler.h"

namespace runnerprogram {

namespace {

// Single quotes make the shell take spaces and dollar signs literally; the text itself must hold
// no single quote, which would end the quoting.
std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// A file that can't be opened reads as "", so a log that was never written looks the same as an
// empty one.
std::string ReadText(const std::string& path) {
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

void AddOnce(std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// A text as an assembler string operand.
std::string Escaped(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // An instruction ends at its line end, so a line end within the text must become the two
        // characters \n.
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out + "\"";
}

// The test program's own folder, ending in '/'; "" when unknown.
std::string OwnFolder() {
    char self[PATH_MAX] = {};
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    const std::string path(self, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/') + 1);
}

std::string Executable(const std::string& path) {
    return access(path.c_str(), X_OK) == 0 ? path : "";
}

} // namespace

std::string RunnerPath() {
    std::string folder = OwnFolder();
    if (folder.empty()) return "";
    // Without its last slash, "/b/tests/" becomes "/b/tests", and the next cut at a slash gives
    // "/b" and so "/b/tools/kkrunner".
    folder.pop_back();
    return Executable(folder.substr(0, folder.rfind('/')) + "/tools/kkrunner");
}

std::string TestProgramPath(const std::string& name) {
    const std::string folder = OwnFolder();
    return folder.empty() ? "" : Executable(folder + name);
}

// Uses EXPECT checks throughout because the fatal ASSERT forms need a function that returns void.
// The filesystem calls without an error code throw instead.
Outcome Run(const kkfixture::Description& d, const std::string& tag, const std::vector<SideFile>& files,
            const std::string& dataFileAt, const std::vector<std::string>& switches, const Start& start) {
    Outcome out;
    namespace fs = std::filesystem;
    const std::string dir = ::testing::TempDir() + "runner_program_" + tag + "_" + std::to_string(getpid()) + "/";
    std::error_code ignored;
    // Clears what an earlier process with the same id and tag may have left behind.
    fs::remove_all(dir, ignored);
    fs::create_directories(dir);
    const std::string game = dir + "data.win", log = dir + "run.log", err = dir + "run.err",
                      debug = dir + "run.dlog", standard = dir + "run.out";
    const std::string written = dataFileAt.empty() ? game : dir + dataFileAt;
    fs::create_directories(fs::path(written).parent_path());
    EXPECT_TRUE(kkfixture::WriteFile(written, kkfixture::Build(d)));
    if (written != game) fs::create_symlink(written, game);
    // The companion's path comes from `game`, not `written`, so it stands beside "data.win" even
    // when the data file itself lies elsewhere. An empty companion is not written.
    const std::vector<uint8_t> companion = kkfixture::BuildDebugCompanion(d);
    if (!companion.empty()) {
        EXPECT_TRUE(kkfixture::WriteFile(kkfixture::DebugCompanionPath(game), companion));
    }
    for (const SideFile& f : files) {
        fs::create_directories(fs::path(dir + f.first).parent_path());
        EXPECT_TRUE(kkfixture::WriteFile(dir + f.first, f.second)) << f.first;
    }
    for (const auto& [at, to] : start.links) {
        fs::create_directories(fs::path(dir + at).parent_path());
        // Throws when the name is already taken, so a link can't replace a side file written
        // above.
        fs::create_symlink(to, dir + at);
    }
    const std::string working = dir + start.workingFolder;
    fs::create_directories(working);
    const std::string program = start.program.empty() ? RunnerPath() : TestProgramPath(start.program);
    EXPECT_FALSE(program.empty()) << (start.program.empty() ? "the runner" : start.program)
                                  << " is not built";
    // The "&&" starts nothing if the folder can't be entered. After 60 seconds timeout asks the
    // program to end and 10 seconds later kills it; a run stopped this way gives exit code 124, or
    // 137 when it had to be killed.
    const std::string command = "cd " + Quoted(working) +
                                " && env -u DISPLAY XDG_DATA_HOME=" + Quoted(dir + "saves") +
                                " timeout -k 10 60 " + Quoted(program) + " -game " + Quoted(game) +
                                " -output " + Quoted(log) + " -debugoutput " + Quoted(debug);
    std::string line = command;
    // Quoting each switch by itself keeps one with spaces a single argument.
    for (const std::string& s : switches)
        line += " " + Quoted(s);
    line += " > " + Quoted(standard) + " 2> " + Quoted(err);
    const int status = std::system(line.c_str());
    out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // "$PRINT" and the load's lists write on the debug console.
    out.log = ReadText(log) + ReadText(debug);
    out.out = ReadText(standard);
    out.err = ReadText(err);
    out.folder = dir;
    // Must follow the reads above, as the logs lie in the folder being removed.
    fs::remove_all(dir, ignored);
    return out;
}

// Replaces the objects, rooms and room order outright and leaves the rest of the description
// alone, so it can be combined with BoxSprite in either order.
void OneObjectRoom(kkfixture::Description& d, const char* object, const std::vector<kkfixture::ObjectEvent>& events,
                   const char* room, int32_t width, int32_t height, int32_t x, int32_t y) {
    kkfixture::Object o;
    o.name = object;
    o.events = events;
    d.objects = {o};
    kkfixture::Room r;
    r.name = room;
    r.width = width;
    r.height = height;
    r.instances = {{x, y, 0, 100001}};
    d.rooms = {r};
    d.header.roomOrder = {0};
}

void BoxSprite(kkfixture::Description& d, bool oldForm) {
    d.texturePages = {{kkfixture::RawPageImage(8, 8, std::vector<uint32_t>(64, 0xFFFFFFFFu)), 0, 0}};
    kkfixture::TexturePageEntry whole;
    whole.width = whole.height = whole.targetWidth = whole.targetHeight = 8;
    whole.untrimmedWidth = whole.untrimmedHeight = 8;
    d.texturePageEntries = {whole};
    kkfixture::Sprite box;
    box.name = "spr_box";
    box.width = box.height = 8;
    // The right and bottom edges are inclusive, hence 7 for a box 8 wide.
    box.bboxRight = box.bboxBottom = 7;
    box.frames = {0};
    box.oldForm = oldForm;
    d.sprites = {box};
}

void ScriptText::Push(const std::vector<Arg>& args) {
    // The last argument goes first: argument 0 ends on top of the stack.
    // A call takes its arguments as variants.
    for (auto a = args.rbegin(); a != args.rend(); ++a) {
        // A non-empty global name wins over a built-in name, and both win over a literal.
        // Variables are pushed as variants already, so just the literals need a conversion.
        if (!a->global.empty()) {
            m_text += "push.v global." + a->global + "\n";
            AddOnce(m_globals, a->global);
        } else if (!a->builtin.empty()) {
            m_text += "push.v builtin." + a->builtin + "\n";
            AddOnce(m_builtins, a->builtin);
        } else if (a->isText) {
            m_text += "push.s " + Escaped(a->text) + "\nconv.s.v\n";
        } else {
            // to_string writes six decimals: 24 becomes 24.000000, and 0.1234567 is rounded to
            // 0.123457.
            m_text += "push.d " + std::to_string(a->number) + "\nconv.d.v\n";
        }
    }
}

// Leaves the result on the stack, so each caller has to drop it, store it or pass it to the next
// call.
void ScriptText::CallOf(const char* name, size_t argc) {
    m_text += "call.i " + std::string(name) + " " + std::to_string(argc) + "\n";
    AddOnce(m_functions, name);
}

ScriptText& ScriptText::Call(const char* name, const std::vector<Arg>& args) {
    Push(args);
    CallOf(name, args.size());
    m_text += "popz.v\n";
    return *this;
}

ScriptText& ScriptText::Store(const char* variable, const char* name, const std::vector<Arg>& args) {
    Push(args);
    CallOf(name, args.size());
    // This pop takes the result off the stack, so no popz follows.
    m_text += "pop.v.v global." + std::string(variable) + "\n";
    AddOnce(m_globals, variable);
    return *this;
}

ScriptText& ScriptText::Raw(const std::string& text, const std::vector<std::string>& functions,
                            const std::vector<std::string>& globals) {
    // Nothing is added to the text: it must end with its own line end, or the next instruction
    // would join its last line.
    m_text += text;
    for (const std::string& f : functions)
        AddOnce(m_functions, f);
    for (const std::string& g : globals)
        AddOnce(m_globals, g);
    return *this;
}

// Each result stays on the stack as the single argument of the next call, so nothing is pushed
// between the three. The popz drops what "$PRINT" itself returns; the line end is a second,
// separate call.
ScriptText& ScriptText::Print(const char* name, const std::vector<Arg>& args) {
    Push(args);
    CallOf(name, args.size());
    CallOf("string", 1);
    CallOf("$PRINT", 1);
    m_text += "popz.v\n";
    return Call("$PRINT", {"\n"});
}

kkfixture::Bytecode ScriptText::Code() const {
    kkfixture::Bytecode b;
    std::string error;
    // A failure shows the whole text beside the error, and whatever `b` holds is still returned.
    EXPECT_TRUE(kkfixture::Assemble(m_text, b, error)) << error << "\n" << m_text;
    return b;
}

void UseScripts(kkfixture::Description& d, const std::vector<const ScriptText*>& scripts) {
    // The bytecode is replaced, so entry i comes from `scripts[i]`, while functions and variables
    // already in the description are kept and added to.
    d.bytecode.clear();
    d.writeVariables = true;
    for (const ScriptText* s : scripts) {
        d.bytecode.push_back(s->Code());
        for (const std::string& f : s->Functions())
            AddOnce(d.functions, f);
        // Searches the description anew on each call, so it also finds names added by earlier
        // scripts in this loop.
        const auto known = [&](const std::string& name) {
            return std::any_of(d.variables.begin(), d.variables.end(),
                               [&](const kkfixture::Variable& v) { return v.name == name; });
        };
        for (const std::string& g : s->Globals()) {
            if (known(g)) continue;
            // Each global its own slot: the slot ids count the globals.
            const auto globals = std::count_if(d.variables.begin(), d.variables.end(),
                                               [](const kkfixture::Variable& v) { return v.scope == -5; });
            // The count is taken before the new entry goes in: with globals in slots 0 and 1 the
            // next one gets 2. Built-ins have another scope and don't move it.
            d.variables.push_back({g, -5, static_cast<int32_t>(globals)});
        }
        for (const std::string& b : s->Builtins())
            if (!known(b)) d.variables.push_back({b, -1, -6});
    }
}

} // namespace runnerprogram
