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
    cases.emplace_back();
    cases.back().name = name;
    // global.font: a sprite font of the game's copy of spr_box, one 8 x 8
    // glyph "A", made the draw font; the driver writes "AA" at (20, 20) in
    // white (a sprite font's glyphs are tinted with the draw colour).
    cases.back()
        .hold.Store("spr", "sprite_duplicate", {programsweep::kBox})
        .Store("font", "font_add_sprite", {FontSweepVar("spr"), 65, 0, 0})
        .Call("draw_set_font", {FontSweepVar("font")});
    cases.back().draw.Call("draw_set_colour", {0xFFFFFF}).Call("draw_text", {20, 20, "AA"});
    programsweep::Show(cases.back().check, "font", "draw_get_font", {});
    programsweep::Show(cases.back().check, "width", "string_width", {"AA"});
    return cases.back();
}

TEST(FontHolders, TheDrawFontFallsBackToTheDefaultFontWhenItGoes) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    std::vector<programsweep::Case> cases;
    {
        // The draw state keeps the index; text is measured and drawn with
        // the default font.
        programsweep::Case& c = AddFontCase(cases, "the draw font deleted");
        c.remove.Call("font_delete", {FontSweepVar("font")});
        programsweep::Show(c.check, "exists", "font_exists", {FontSweepVar("font")});
        programsweep::Show(c.check, "default", "string_width", {"AA"});
        c.expected = programsweep::Throughout({"font 0", "width 12", "exists 0", "default 12"});
    }
    {
        // Replaced by a proportional font of a 4 x 4 sprite, 2 pixels
        // apart: the draw font is the new one under the same index.
        programsweep::Case& c = AddFontCase(cases, "the draw font replaced");
        c.setup = [](kkfixture::Description& d) {
            d.texturePages.push_back(
                {kkfixture::RawPageImage(4, 4, std::vector<uint32_t>(16, 0xFF0000FFu)), 0, 0});
            kkfixture::TexturePageEntry e;
            e.width = e.height = e.targetWidth = e.targetHeight = e.untrimmedWidth = e.untrimmedHeight = 4;
            e.page = 1;
            d.texturePageEntries.push_back(e);
            kkfixture::Sprite red;
            red.name = "spr_red";
            red.width = red.height = 4;
            red.bboxRight = red.bboxBottom = 3;
            red.frames = {1};
            d.sprites.push_back(red);
        };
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
