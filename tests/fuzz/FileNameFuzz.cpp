// libFuzzer target for the file layer's name mapping, which every
// file-touching built-in resolves its names through: whatever name game
// code gives (climbing, absolute, backslashes, odd bytes, empty, very long),
// its game-folder and save-folder paths are refused (empty) or, with every
// link on the way followed, inside the game folder and the save folder; and
// a name that maps to the game folder itself is known as a place (so no
// built-in deletes it whole). The places are made once, with
// links out of the game and save folders, relative links that climb, a
// link inside and a loop of links. The current folder stays where the
// fuzzer runs (its corpus paths are relative to it); names under it are
// re-rooted into the places like any other.
#include "engine/Base/Console.h"
#include "engine/Support/LoadSave.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Runner/RunnerProcess.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string g_root;

void RemovePlaces() {
    std::error_code ec;
    if (!g_root.empty()) fs::remove_all(g_root, ec);
}

struct Places {
    std::string game, save, outside;
    DummyConsole quiet;

    Places() {
        char pattern[] = "/tmp/kkfuzzname.XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        g_root = fs::canonical(pattern).string();
        std::atexit(RemovePlaces);
        game = g_root + "/game";
        save = g_root + "/data/Fuzz";
        outside = g_root + "/outside";
        for (const std::string& f : {game, save + "/sub", outside})
            fs::create_directories(f);
        fs::create_directory_symlink(outside, save + "/out");
        fs::create_directory_symlink(outside, game + "/out");
        fs::create_directory_symlink("..", save + "/up");
        fs::create_directory_symlink("../..", game + "/up");
        fs::create_directory_symlink(save + "/sub", save + "/in");
        fs::create_symlink("loop", save + "/loop");
        setenv("XDG_DATA_HOME", (g_root + "/data").c_str(), 1);
        g_Runner.projectName = "Fuzz";
        g_Runner.gameFilePath = game + "/data.win";
        Runner_ResetSavePrePend();
        Runner_ClearGameFolderCache();
        g_ReleaseConsole = &quiet;
        g_DebugConsole = &quiet;
        BuiltinVar_ProgramDirectory(g_Runner.gameFilePath.c_str());
    }
};

// Whether the path, with the links of its existing part followed by the
// standard library, is the folder or below it. Paths the system cannot
// resolve at all (too long a part) cannot be opened either and pass.
bool Inside(const std::string& path, const std::string& folder) {
    std::error_code ec;
    const std::string real = fs::weakly_canonical(path, ec).string();
    if (ec) return true;
    return real == folder || real.compare(0, folder.size() + 1, folder + "/") == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Places places;
    // Game code hands names over as C texts.
    const std::string name(reinterpret_cast<const char*>(data), size);
    const char* text = name.c_str();
    std::string saved, bundled;
    LoadSave_SavePath(saved, text);
    LoadSave_BundlePath(bundled, text);
    if (!saved.empty() && !Inside(saved, places.save)) std::abort();
    if (!bundled.empty() && !Inside(bundled, places.game)) std::abort();
    // The game folder itself, reached by any spelling, is a place.
    std::error_code ec;
    if (!bundled.empty() && fs::weakly_canonical(bundled, ec) == fs::path(places.game) && !ec &&
        !LoadSave_IsPlaceFolder(bundled))
        std::abort();
    return 0;
}
