// "config.ini" as the game leaves it, spelled out line by line for tests that
// compare the whole file.
//
// The runner's INI writer puts the newest section and the newest key of a
// section first, and a file read back pushes its sections and keys the same
// way; so keys written into a fresh file come out newest first, and a file
// read and saved again comes out in the opposite order.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace gametest {

// The default bindings in the order the input manager writes them: the nine
// pad buttons, the thirteen key codes, the thirteen key characters.
inline const std::vector<std::string>& DefaultBindingLines() {
    static const std::vector<std::string> lines = {
        "b00=\"32769.000000\"", "b01=\"32770.000000\"", "b02=\"32771.000000\"", "b03=\"32772.000000\"",
        "b04=\"32778.000000\"", "b05=\"32769.000000\"", "b06=\"32770.000000\"", "b07=\"32773.000000\"",
        "b08=\"32774.000000\"",
        "kup=\"38.000000\"",    "kdo=\"40.000000\"",    "kri=\"39.000000\"",    "kle=\"37.000000\"",
        "k00=\"90.000000\"",    "k01=\"88.000000\"",    "k02=\"65.000000\"",    "k03=\"83.000000\"",
        "k04=\"27.000000\"",    "k05=\"90.000000\"",    "k06=\"88.000000\"",    "k07=\"87.000000\"",
        "k08=\"81.000000\"",
        "kupc=\" \"",           "kdoc=\" \"",           "kric=\" \"",           "klec=\" \"",
        "k00c=\"z\"",           "k01c=\"x\"",           "k02c=\"a\"",           "k03c=\"s\"",
        "k04c=\" \"",           "k05c=\"z\"",           "k06c=\"x\"",           "k07c=\"w\"",
        "k08c=\"q\"",
    };
    return lines;
}

inline std::vector<std::string> NewestFirst(std::vector<std::string> lines) {
    return {lines.rbegin(), lines.rend()};
}

// The file's text: every line ends with CR LF, with no blank lines.
inline std::string IniText(std::initializer_list<std::vector<std::string>> blocks) {
    std::string text;
    for (const std::vector<std::string>& block : blocks)
        for (const std::string& line : block)
            text += line + "\r\n";
    return text;
}

} // namespace gametest
