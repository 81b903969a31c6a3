// libFuzzer target for the glyph lister: any bytes, invalid UTF-8 included,
// as "data/font_source.txt" must give a "font.txt" without a line break and
// without any character twice, by the runtime's own idea of a character,
// and never crash. The generated game is loaded once; each input places a
// fresh lister in the boot room.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Game.h"
#include "engine/Support/LoadSave.h"
#include "game/system/object_index.h"
#include "support/GameHarness.h"

namespace {

// The lister compares every character with every one kept so far: the
// work grows with the square of the text, and longer inputs find nothing
// shorter ones do not.
constexpr size_t kMaxSource = 1024;

ScriptValue Call(const char* name, std::vector<ScriptValue> args) {
    std::vector<ScriptValue*> pointers;
    for (ScriptValue& v : args)
        pointers.push_back(&v);
    ScriptValue result;
    Builtin_CallByIndex(nullptr, nullptr, result, static_cast<int>(args.size()), Builtin_FindByName(name),
                        pointers.data());
    return result;
}

std::string SavePath(const char* name) {
    std::string path;
    LoadSave_SavePath(path, name);
    return path;
}

GameHarness* Game() {
    static GameHarness* game = [] {
        // A save area of its own, away from the user's.
        static char pattern[] = "/tmp/kkfontsource.XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        setenv("XDG_DATA_HOME", pattern, 1);
        // The fuzzer ends the process with exit(): the area goes with it.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(pattern, ignored);
        });
        auto* g = new GameHarness();
        if (!g->LoadGame(GameHarness::GameFile())) std::abort();
        return g;
    }();
    return game;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameHarness* game = Game();
    const std::string source = SavePath("data/font_source.txt");
    const std::string list = SavePath("font.txt");
    std::filesystem::create_directories(std::filesystem::path(source).parent_path());
    {
        std::ofstream out(source, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(std::min(size, kMaxSource)));
    }
    std::filesystem::remove(list);
    const ScriptValue id =
        Call("instance_create_depth", {vsl::Real(0), vsl::Real(0), vsl::Real(0), vsl::Real(obj_string_duplicate_erase)});
    if (!game->RuntimeErrors().empty()) std::abort();
    std::ifstream in(list, std::ios::binary);
    if (!in) std::abort(); // a readable source always gives a list
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.find('\n') != std::string::npos) std::abort();
    const ScriptValue kept = vsl::Text(text.c_str());
    const ScriptValue length = Call("string_length", {kept});
    const int32_t n = static_cast<int32_t>(ScriptValue_ToReal(&length));
    std::vector<ScriptValue> chars;
    for (int32_t i = 1; i <= n; ++i)
        chars.push_back(Call("string_char_at", {kept, vsl::Real(i)}));
    for (size_t i = 0; i < chars.size(); ++i)
        for (size_t j = i + 1; j < chars.size(); ++j)
            if (vsl::Equal(chars[i], chars[j])) std::abort();
    Call("instance_destroy", {id});
    return 0;
}
