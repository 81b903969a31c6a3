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

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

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
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out + "\"";
}

} // namespace

std::string RunnerPath() {
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    std::string path(self, static_cast<size_t>(n));
    path = path.substr(0, path.rfind('/'));
    path = path.substr(0, path.rfind('/')) + "/tools/kkrunner";
    return access(path.c_str(), X_OK) == 0 ? path : "";
}

Outcome Run(const kkfixture::Description& d, const std::string& tag, const std::vector<SideFile>& files,
            const std::string& dataFileAt, const std::vector<std::string>& switches) {
    Outcome out;
    namespace fs = std::filesystem;
    const std::string dir = ::testing::TempDir() + "runner_program_" + tag + "_" + std::to_string(getpid()) + "/";
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    fs::create_directories(dir);
    const std::string game = dir + "data.win", log = dir + "run.log", err = dir + "run.err",
                      debug = dir + "run.dlog", standard = dir + "run.out";
    const std::string written = dataFileAt.empty() ? game : dir + dataFileAt;
    fs::create_directories(fs::path(written).parent_path());
    EXPECT_TRUE(kkfixture::WriteFile(written, kkfixture::Build(d)));
    if (written != game) fs::create_symlink(written, game);
    const std::vector<uint8_t> companion = kkfixture::BuildDebugCompanion(d);
    if (!companion.empty()) {
        EXPECT_TRUE(kkfixture::WriteFile(kkfixture::DebugCompanionPath(game), companion));
    }
    for (const SideFile& f : files) {
        fs::create_directories(fs::path(dir + f.first).parent_path());
        EXPECT_TRUE(kkfixture::WriteFile(dir + f.first, f.second)) << f.first;
    }
    const std::string command = "cd " + Quoted(dir) + " && env -u DISPLAY XDG_DATA_HOME=" + Quoted(dir + "saves") +
                                " timeout -k 10 60 " + Quoted(RunnerPath()) + " -game " + Quoted(game) +
                                " -output " + Quoted(log) + " -debugoutput " + Quoted(debug);
    std::string line = command;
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
    fs::remove_all(dir, ignored);
    return out;
}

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

void ScriptText::Push(const std::vector<Arg>& args) {
    // The last argument goes first: argument 0 ends on top of the stack.
    // A call takes its arguments as variants.
    for (auto a = args.rbegin(); a != args.rend(); ++a) {
        if (!a->global.empty()) {
            m_text += "push.v global." + a->global + "\n";
            AddOnce(m_globals, a->global);
        } else if (!a->builtin.empty()) {
            m_text += "push.v builtin." + a->builtin + "\n";
            AddOnce(m_builtins, a->builtin);
        } else if (a->isText) {
            m_text += "push.s " + Escaped(a->text) + "\nconv.s.v\n";
        } else {
            m_text += "push.d " + std::to_string(a->number) + "\nconv.d.v\n";
        }
    }
}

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
    m_text += "pop.v.v global." + std::string(variable) + "\n";
    AddOnce(m_globals, variable);
    return *this;
}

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
    EXPECT_TRUE(kkfixture::Assemble(m_text, b, error)) << error << "\n" << m_text;
    return b;
}

void UseScripts(kkfixture::Description& d, const std::vector<const ScriptText*>& scripts) {
    d.bytecode.clear();
    d.writeVariables = true;
    for (const ScriptText* s : scripts) {
        d.bytecode.push_back(s->Code());
        for (const std::string& f : s->Functions())
            AddOnce(d.functions, f);
        const auto known = [&](const std::string& name) {
            return std::any_of(d.variables.begin(), d.variables.end(),
                               [&](const kkfixture::Variable& v) { return v.name == name; });
        };
        for (const std::string& g : s->Globals()) {
            if (known(g)) continue;
            // Each global its own slot: the slot ids count the globals.
            const auto globals = std::count_if(d.variables.begin(), d.variables.end(),
                                               [](const kkfixture::Variable& v) { return v.scope == -5; });
            d.variables.push_back({g, -5, static_cast<int32_t>(globals)});
        }
        for (const std::string& b : s->Builtins())
            if (!known(b)) d.variables.push_back({b, -1, -6});
    }
}

} // namespace runnerprogram
