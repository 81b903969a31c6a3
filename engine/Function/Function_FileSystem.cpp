// Folders, programs, command-line parameters and the environment.
//
// Programs are started directly (no shell between), so the arguments the
// game passes are arguments and nothing else; "open through the shell" hands
// the file to the desktop's opener.
#include "engine/Function/Function_File.h"
#include "engine/Function/Function_FileInternal.h"

#include "engine/Base/Console.h"
#include "engine/Support/LoadSave.h"
#include "engine/Runner/CommandLineSwitches.h"
#include "engine/Runner/RunnerProcess.h"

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

// Blank-separated words; double quotes group blanks into one word.
std::vector<std::string> SplitArguments(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, any = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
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

// Starts the program; with `wait`, keeps the window answering until it ends.
bool Spawn(const std::string& program, const std::vector<std::string>& arguments, bool wait) {
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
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
    // "", "." and their kin map to the save folder itself: a place, or a
    // folder holding one, is never deleted whole.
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
    if (program.empty() || !Spawn(program, SplitArguments(arguments), wait)) {
        g_ReleaseConsole->Output("Cannot execute %s\n", program.c_str());
        return FileResult_Real(result, -1);
    }
    FileResult_Real(result, 0);
}

KK_BUILTIN(F_execute_shell) {
    BuiltinArgs<2> a(argc, args);
    const std::string file = TextArg(a, 0).c_str();
    if (file.empty()) return FileResult_Real(result, 0);
    std::vector<std::string> words{file};
    for (std::string& w : SplitArguments(TextArg(a, 1).c_str()))
        words.push_back(w);
    if (!Spawn("xdg-open", words, false)) {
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
