// kkgame: writes the game's data file from the asset description and the
// game library's code table, and the dialogue files and music loops beside
// it (data/).
//   kkgame <output file> [<description folder>]
// "-help" (or "--help", "-h") prints the usage; an output name that starts
// with "-" is refused, as it is far likelier a mistyped option.
// Exit code 0 on success, 1 on a bad description or a file that cannot be
// written (nothing is left half-written).
#include "tools/gamedata/GameDataGenerator.h"
#include "tools/gamedata/MusicLoops.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr char kUsage[] = "usage: kkgame <output file> [<description folder>]\n";

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "-help") == 0 || std::strcmp(argv[1], "--help") == 0 ||
                      std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 2 && argc != 3) {
        std::fputs(kUsage, stderr);
        return 1;
    }
    if (argv[1][0] == '-') {
        std::fprintf(stderr, "kkgame: \"%s\" is not an output file name (it starts with '-')\n%s", argv[1], kUsage);
        return 1;
    }
    const std::string folder = argc == 3 ? argv[2] : kkgame::DefaultAssetFolder();
    std::vector<uint8_t> bytes;
    std::string error;
    std::vector<kkgame::IncludedFile> included;
    if (!kkgame::BuildGameFile(folder, bytes, error) || !kkgame::LoadIncludedFiles(folder, included, error)) {
        std::fprintf(stderr, "kkgame: %s\n", error.c_str());
        return 1;
    }
    for (kkgame::IncludedFile& music : kkgame::MusicFiles())
        included.push_back(std::move(music));
    if (!kkfixture::WriteFile(argv[1], bytes)) {
        std::fprintf(stderr, "kkgame: cannot write \"%s\"\n", argv[1]);
        return 1;
    }
    const std::string out = argv[1];
    const size_t slash = out.find_last_of('/');
    const std::string gameFolder = slash == std::string::npos ? "." : out.substr(0, slash);
    if (!kkgame::WriteIncludedFiles(gameFolder, included, error)) {
        std::fprintf(stderr, "kkgame: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
