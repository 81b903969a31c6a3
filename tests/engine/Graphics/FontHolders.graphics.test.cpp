// A font deleted or replaced while it is the draw font, through the runner
// program: each through a step, a save and load and a room change to the
// game's end.
#include <gtest/gtest.h>

#include "support/ProgramSweep.h"

namespace {

programsweep::Arg FontSweepVar(const char* name) {
    return programsweep::Arg::Global(name);
}

programsweep::Case& AddFontCase(std::vector<programsweep::Case>& cases, const char* name) {
    programsweep::Case& c = programsweep::AddCase(cases, name);
    // global.font: a sprite font of the game's copy of spr_box, one 8 x 8
    // glyph "A", made the draw font; the driver writes "AA" at (20, 20) in
    // white (a sprite font's glyphs are tinted with the draw colour).
    c.hold.Store("spr", "sprite_duplicate", {programsweep::kBox})
        .Store("font", "font_add_sprite", {FontSweepVar("spr"), 65, 0, 0})
        .Call("draw_set_font", {FontSweepVar("font")});
    c.draw.Call("draw_set_colour", {0xFFFFFF}).Call("draw_text", {20, 20, "AA"});
    programsweep::Show(c.check, "font", "draw_get_font", {});
    programsweep::Show(c.check, "width", "string_width", {"AA"});
    return c;
}

TEST(FontHolders, TheDrawFontFallsBackToTheDefaultFontWhenItGoes) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    std::vector<programsweep::Case> cases;
    {
        // The draw state keeps the index; text is measured (6 pixels a
        // letter) and drawn with the default font.
        programsweep::Case& c = AddFontCase(cases, "the draw font deleted");
        c.remove.Call("font_delete", {FontSweepVar("font")});
        programsweep::Show(c.check, "exists", "font_exists", {FontSweepVar("font")});
        c.expected = programsweep::Throughout({"font 0", "width 12", "exists 0"});
    }
    {
        // Replaced by a proportional font of a 4 x 4 sprite, 2 pixels
        // apart: the draw font is the new one under the same index.
        programsweep::Case& c = AddFontCase(cases, "the draw font replaced");
        c.setup = [](kkfixture::Description& d) { programsweep::AddRedSprite(d); };
        programsweep::Show(c.remove, "replaced", "font_replace_sprite", {FontSweepVar("font"), 1, 65, 1, 2});
        programsweep::Show(c.check, "pixel", "surface_getpixel",
                           {programsweep::Arg::Builtin("application_surface"), 21, 21});
        c.expected = programsweep::Throughout({"font 0", "width 12", "pixel 255"});
        c.expected.insert(c.expected.begin() + 2, "replaced 1");
    }
    for (const programsweep::Case& c : cases)
        programsweep::Expect(c);
}

} // namespace
