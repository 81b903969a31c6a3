// Folders, programs, command-line parameters and the environment.
//
// Programs are started directly (no shell between), so the arguments the
// game passes are arguments and nothing else, and with no descriptor of the
// game's but the standard streams; "open through the shell" runs
// a program file with its arguments and hands anything else that exists (a
// document, a folder, an address) to the desktop's opener.
#include "engine/Function/Function_File.h"
#include "engine/Function/Function_FileInternal.h"

#include "engine/Base/Console.h"
#include "engine/Support/LoadSave.h"
#include "engine/Runner/CommandLineSwitches.h"
#include "engine/Runner/RunnerProcess.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

bool IsFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The words a started program receives from the text after its name, by
// the command-line rules programs are given their arguments with: blanks
// and tabs part words outside double quotes; 2n backslashes before a quote
// give n backslashes and the quote groups, 2n+1 give n and a literal quote;
// "" inside quotes is one literal quote; other backslashes are kept.
std::vector<std::string> SplitArguments(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, any = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            size_t n = 0;
            while (i + n < text.size() && text[i + n] == '\\')
                ++n;
            const bool beforeQuote = i + n < text.size() && text[i + n] == '"';
            word.append(beforeQuote ? n / 2 : n, '\\');
            if (beforeQuote && n % 2 == 1) {
                word += '"';
                i += n;
            } else {
                i += n - 1;
            }
            any = true;
        } else if (c == '"') {
            if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                word += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
            any = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (any) words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) words.push_back(word);
    return words;
}

bool IsRunnable(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Names take both separators.
std::string WithSlashes(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

// The path a program name starts: a name with a folder part as it is; a
// bare name from the runner's own folder, else the current folder, else the
// folders of PATH, as the system's process start looks for it (the desktop's
// opener, ours and not the game's, from PATH alone). Empty when nothing
// runnable stands there.
std::string FindProgram(const std::string& name, bool ownFolders = true) {
    if (name.empty()) return "";
    if (name.find('/') != std::string::npos) return IsRunnable(name) ? name : "";
    std::vector<std::string> folders;
    const std::string& exe = Runner_GetExePath();
    if (const size_t sep = exe.rfind('/'); ownFolders && sep != std::string::npos) folders.push_back(exe.substr(0, sep));
    if (ownFolders) folders.emplace_back(".");
    const char* path = std::getenv("PATH");
    for (std::string rest = path != nullptr ? path : ""; !rest.empty();) {
        const size_t colon = rest.find(':');
        const std::string folder = rest.substr(0, colon);
        if (!folder.empty()) folders.push_back(folder);
        rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    }
    for (const std::string& folder : folders)
        if (IsRunnable(folder + "/" + name)) return folder + "/" + name;
    return "";
}

// A program text and its arguments, as the command line "program arguments"
// is taken apart when the process starts: a quoted program is the text
// inside its quotes; an unquoted one that holds blanks is the shortest run
// of its words that names a program, its other words coming first among the
// arguments. Nothing here goes through a shell.
struct Command {
    std::string path;
    std::vector<std::string> arguments;
};

bool ResolveCommand(const std::string& programText, const std::string& argumentText, Command& out) {
    std::string program = WithSlashes(programText);
    const size_t first = program.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    program.erase(0, first);
    std::string head, tail;
    if (program[0] == '"') {
        const size_t close = program.find('"', 1);
        head = program.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        tail = close == std::string::npos ? "" : program.substr(close + 1);
        out.path = FindProgram(head);
    } else {
        for (size_t blank = program.find(' '); out.path.empty(); blank = program.find(' ', blank + 1)) {
            head = program.substr(0, blank);
            tail = blank == std::string::npos ? "" : program.substr(blank);
            out.path = FindProgram(head);
            if (blank == std::string::npos) break;
        }
    }
    if (out.path.empty()) return false;
    out.arguments = SplitArguments(tail + " " + argumentText);
    return true;
}

// Starts the program; with `wait`, keeps the window answering until it ends.
bool Spawn(const std::string& path, const std::vector<std::string>& arguments, bool wait) {
    std::vector<std::string> words{path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    // The program gets the standard streams and nothing else of the game's:
    // no socket, file or pipe it holds open reaches the program, whether or
    // not it was opened to be closed on a start.
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    pid_t pid = 0;
    const bool started = posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0 &&
                         posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started) return false;
    int status = 0;
    if (!wait) {
        // Reaped when it ends, so a finished program leaves no zombie.
        std::thread([pid] {
            int ended = 0;
            waitpid(pid, &ended, 0);
        }).detach();
        return true;
    }
    while (waitpid(pid, &status, WNOHANG) == 0) {
        Runner_PumpMessages();
        usleep(50 * 1000);
    }
    return true;
}

// "scheme:" of two or more letters (one letter is a drive).
bool IsAddress(const std::string& text) {
    size_t n = 0;
    while (n < text.size() && (std::isalnum(static_cast<unsigned char>(text[n])) || text[n] == '+' || text[n] == '-' || text[n] == '.'))
        ++n;
    return n >= 2 && n < text.size() && text[n] == ':' && std::isalpha(static_cast<unsigned char>(text[0]));
}

// Opens a file as the desktop does: a program runs with the arguments; a
// document, a folder or an address goes to the desktop's opener, which
// takes one name and no arguments. False when nothing stands at the name
// or nothing could be started.
bool ShellOpen(const std::string& file, const std::string& arguments) {
    if (IsAddress(file)) {
        const std::string opener = FindProgram("xdg-open", false);
        return !opener.empty() && Spawn(opener, {file}, false);
    }
    const std::string name = WithSlashes(file);
    if (const std::string program = FindProgram(name); !program.empty())
        return Spawn(program, SplitArguments(arguments), false);
    struct stat st {};
    if (stat(name.c_str(), &st) != 0) return false;
    // A full path, so the opener never reads a name as one of its options.
    std::error_code ec;
    const std::string full = std::filesystem::absolute(name, ec).string();
    const std::string opener = FindProgram("xdg-open", false);
    return !ec && !opener.empty() && Spawn(opener, {full}, false);
}

} // namespace

KK_BUILTIN(F_directory_exists) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    std::string path;
    LoadSave_SavePath(path, name);
    bool found = IsFolder(path);
    if (!found) {
        LoadSave_BundlePath(path, name);
        found = IsFolder(path);
    }
    FileResult_Real(result, found ? 1 : 0);
}

KK_BUILTIN(F_directory_create) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    std::string path;
    LoadSave_SavePath(path, name);
    FileResult_Real(result, !path.empty() && File_CreateDirectoryTree(path.c_str()) && IsFolder(path) ? 1 : 0);
}

KK_BUILTIN(F_directory_destroy) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    std::string path;
    LoadSave_SavePath(path, name);
    if (path.empty() || !IsFolder(path)) return;
    // "", "." and their kin map to the save folder itself, which goes with
    // everything in it; a save folder that holds the game or the current
    // folder is never deleted whole.
    if (LoadSave_IsPlaceFolder(path)) return;
    // Links inside are removed, never followed.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

KK_BUILTIN(F_execute_program) {
    BuiltinArgs<3> a(argc, args);
    const std::string program = TextArg(a, 0).c_str();
    const std::string arguments = TextArg(a, 1).c_str();
    const bool wait = Arg_GetBool(a, 2);
    Command command;
    if (!ResolveCommand(program, arguments, command) || !Spawn(command.path, command.arguments, wait)) {
        g_ReleaseConsole->Output("Cannot execute %s\n", program.c_str());
        return FileResult_Real(result, -1);
    }
    FileResult_Real(result, 0);
}

KK_BUILTIN(F_execute_shell) {
    BuiltinArgs<2> a(argc, args);
    const std::string file = TextArg(a, 0).c_str();
    if (file.empty()) return FileResult_Real(result, 0);
    if (!ShellOpen(file, TextArg(a, 1).c_str())) {
        g_ReleaseConsole->Output("Cannot execute %s\n", file.c_str());
        return FileResult_Real(result, -1);
    }
    FileResult_Real(result, 0);
}

KK_BUILTIN(F_parameter_count) {
    FileResult_Real(result, CommandLine_ParameterCount());
}

KK_BUILTIN(F_parameter_string) {
    BuiltinArgs<1> a(argc, args);
    const double n = Arg_GetReal(a, 0);
    const bool inside = n >= 0 && n < CommandLine_ParameterCount();
    FileResult_Text(result, inside ? CommandLine_Parameter(static_cast<int>(n)) : "");
}

KK_BUILTIN(F_environment_get_variable) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    const char* value = std::getenv(name);
    FileResult_Text(result, value != nullptr ? value : "");
}
