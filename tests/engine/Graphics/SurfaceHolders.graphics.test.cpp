// A surface freed or resized while something holds it, through the runner
// program: the draw target (in slot 0 or another slot), the application
// surface, a draw of it still in the batch and a sprite made from it, each
// through a step, a save and load and a room change to the game's end.
#include <gtest/gtest.h>

#include "support/ProgramSweep.h"

namespace {

programsweep::Arg SurfaceSweepVar(const char* name) {
    return programsweep::Arg::Global(name);
}

programsweep::Arg ApplicationSurface() {
    return programsweep::Arg::Builtin("application_surface");
}

const char* const kInUse = "Surface in use via surface_set_target(). It can not be freed until it has been "
                           "removed from the surface stack.";

TEST(SurfaceHolders, ATargetKeepsItsSurfaceAndWhatDrewFromAFreedOneStaysDrawn) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    std::vector<programsweep::Case> cases;
    {
        // Refused with the message: the surface stays and takes the draw.
        programsweep::Case& c = programsweep::AddCase(cases, "the draw target freed");
        c.hold.Store("s", "surface_create", {8, 8});
        c.remove.Call("surface_set_target", {SurfaceSweepVar("s")})
            .Call("surface_free", {SurfaceSweepVar("s")})
            .Call("draw_clear", {255})
            .Call("surface_reset_target", {});
        programsweep::Show(c.check, "exists", "surface_exists", {SurfaceSweepVar("s")});
        programsweep::Show(c.check, "pixel", "surface_getpixel", {SurfaceSweepVar("s"), 1, 1});
        c.expected = programsweep::Throughout({"exists 1", "pixel 255"});
        c.errors = {kInUse};
    }
    {
        programsweep::Case& c = programsweep::AddCase(cases, "a target of another slot freed");
        c.hold.Store("s", "surface_create", {8, 8}).Store("other", "surface_create", {8, 8});
        c.remove.Call("surface_set_target", {SurfaceSweepVar("s")})
            .Call("surface_set_target_ext", {1, SurfaceSweepVar("other")})
            .Call("surface_free", {SurfaceSweepVar("other")})
            .Call("surface_reset_target", {});
        programsweep::Show(c.check, "exists", "surface_exists", {SurfaceSweepVar("other")});
        c.expected = programsweep::Throughout({"exists 1"});
        c.errors = {kInUse};
    }
    {
        // Resizing a target is a runtime error that ends the game.
        programsweep::Case& c = programsweep::AddCase(cases, "the draw target resized");
        c.hold.Store("s", "surface_create", {8, 8});
        c.remove.Call("surface_set_target", {SurfaceSweepVar("s")})
            .Call("surface_resize", {SurfaceSweepVar("s"), 16, 16})
            .Call("surface_reset_target", {});
        c.expected = {"-- hold", "-- remove"};
        c.errors = {
            "Surface in use via surface_set_target(). It can not be resized until it has been removed from "
            "the surface stack."};
        c.exitCode = 1;
    }
    {
        // The room renderer's own: never freed, and resized at the next
        // frame.
        programsweep::Case& c = programsweep::AddCase(cases, "the application surface freed and resized");
        c.remove.Call("surface_free", {ApplicationSurface()})
            .Call("surface_resize", {ApplicationSurface(), 32, 32});
        programsweep::Show(c.check, "exists", "surface_exists", {ApplicationSurface()});
        programsweep::Show(c.check, "width", "surface_get_width", {ApplicationSurface()});
        c.expected = programsweep::Throughout({"exists 1", "width 32"});
    }
    {
        // The draw waiting in the batch is drawn before the surface goes.
        programsweep::Case& c =
            programsweep::AddCase(cases, "a surface freed while a draw of it waits in the batch");
        c.hold.Store("s", "surface_create", {8, 8}).Store("into", "surface_create", {8, 8});
        c.remove.Call("surface_set_target", {SurfaceSweepVar("s")})
            .Call("draw_clear", {255})
            .Call("surface_reset_target", {})
            .Call("surface_set_target", {SurfaceSweepVar("into")})
            .Call("draw_clear", {0})
            .Call("draw_surface", {SurfaceSweepVar("s"), 0, 0})
            .Call("surface_free", {SurfaceSweepVar("s")})
            .Call("surface_reset_target", {});
        programsweep::Show(c.check, "pixel", "surface_getpixel", {SurfaceSweepVar("into"), 1, 1});
        c.expected = programsweep::Throughout({"pixel 255"});
    }
    {
        // A sprite made from a surface holds a copy of its pixels.
        programsweep::Case& c = programsweep::AddCase(cases, "a surface a sprite was made from freed");
        c.hold.Store("s", "surface_create", {8, 8})
            .Call("surface_set_target", {SurfaceSweepVar("s")})
            .Call("draw_clear", {255})
            .Call("surface_reset_target", {})
            .Store("spr", "sprite_create_from_surface", {SurfaceSweepVar("s"), 0, 0, 8, 8, 0, 0, 0, 0});
        c.remove.Call("surface_free", {SurfaceSweepVar("s")});
        c.draw.Call("draw_sprite", {SurfaceSweepVar("spr"), 0, 40, 40});
        programsweep::Show(c.check, "pixel", "surface_getpixel", {ApplicationSurface(), 41, 41});
        c.expected = programsweep::Throughout({"pixel 255"});
    }
    for (const programsweep::Case& c : cases)
        programsweep::Expect(c);
}

} // namespace
