// Data files for the tests that run a built program on them: where the
// programs are (the tools folder beside the tests' folder), bytecode from
// assembler text, and a game of one room with one instance of one object.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/fixture/Assembler.h"
#include "tools/fixture/FixtureBuilder.h"

namespace programfixture {

// The tool's path, or "" when it is not built.
inline std::string ToolPath(const char* name) {
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    const std::filesystem::path path =
        std::filesystem::path(std::string(self, static_cast<size_t>(n))).parent_path().parent_path() / "tools" / name;
    return access(path.c_str(), X_OK) == 0 ? path.string() : "";
}

// The entry's bytecode, with one local; text that does not assemble fails
// the test.
inline kkfixture::Bytecode Code(const std::string& text) {
    kkfixture::Bytecode b;
    std::string error;
    EXPECT_TRUE(kkfixture::Assemble(text, b, error)) << error;
    b.localsCount = 1;
    return b;
}

// A game of one 320 x 240 room at 60 steps a second holding one instance
// of the object, whose events run the code entries named in `code` (the
// events' code ids are positions in it).
inline kkfixture::Description OneObjectGame(const std::string& object, const std::vector<std::string>& code,
                                            const std::vector<kkfixture::ObjectEvent>& events) {
    kkfixture::Description d;
    d.header.formatVersion = 17;
    d.header.runtimeMajor = 2;
    d.header.windowWidth = 320;
    d.header.windowHeight = 240;
    d.header.roomOrder = {0};
    d.options.present = true;
    d.options.newLayout = true;
    d.code = code;
    kkfixture::Object o;
    o.name = object;
    o.events = events;
    d.objects = {o};
    kkfixture::Room r;
    r.name = "rFirst";
    r.width = 320;
    r.height = 240;
    r.speed = 60;
    r.instances = {{10, 20, 0, 100001}};
    d.rooms = {r};
    return d;
}

} // namespace programfixture
