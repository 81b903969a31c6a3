// A shader left set (no built-in deletes one) through a step, a save and
// load and a room change to the game's end, through the runner program.
#include <gtest/gtest.h>

#include "support/ProgramSweep.h"
#include "tools/shaderasm/ShaderStages.h"

namespace {

TEST(ShaderHolders, AShaderLeftSetStaysSetToTheGamesEnd) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    programsweep::Case c;
    c.name = "a shader left set";
    c.setup = [](kkfixture::Description& d) { d.shaders = shaderasm::GameShaders(); };
    // Shader 0 draws the texture times the colour: the box stays white.
    c.hold.Call("shader_set", {0});
    c.draw.Call("draw_sprite", {programsweep::kBox, 0, 40, 40});
    programsweep::Show(c.check, "current", "shader_current", {});
    programsweep::Show(c.check, "pixel", "surface_getpixel",
                       {programsweep::Arg::Builtin("application_surface"), 41, 41});
    c.expected = programsweep::Throughout({"current 0", "pixel 16777215"});
    programsweep::Expect(c);
}

} // namespace
