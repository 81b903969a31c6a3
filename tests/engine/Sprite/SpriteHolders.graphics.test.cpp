// A sprite deleted, assigned over or moved while something holds it, through
// the runner program: an instance that draws it or masks with it, a layer's
// sprite and background elements, a sprite font made from it and a particle
// type that draws it, each through a step, a save and load and a room
// change to the game's end.
#include <gtest/gtest.h>

#include "support/ProgramSweep.h"

namespace {

programsweep::Arg SpriteSweepVar(const char* name) {
    return programsweep::Arg::Global(name);
}

// The application surface's pixel at (x, y) as the last frame left it.
programsweep::ScriptText& ShowPixel(programsweep::ScriptText& s, const char* label, int x, int y) {
    return programsweep::Show(s, label, "surface_getpixel",
                              {programsweep::Arg::Builtin("application_surface"), x, y});
}

// A persistent instance at (8, 8) drawing the game's own copy of spr_box
// (global.spr), white over 8..15, and masking with `mask` (the same copy
// when null).
programsweep::ScriptText& HoldWithKeeper(programsweep::ScriptText& s, const char* mask = nullptr) {
    s.Store("spr", "sprite_duplicate", {programsweep::kBox})
        .Store("h", "instance_create_depth", {8, 8, 0, programsweep::kKeeper})
        .Call("variable_instance_set", {SpriteSweepVar("h"), "sprite_index", SpriteSweepVar("spr")});
    if (mask != nullptr)
        s.Call("variable_instance_set", {SpriteSweepVar("h"), "mask_index", SpriteSweepVar(mask)});
    return s;
}

TEST(SpriteHolders, EachHolderOfADeletedOrChangedSpriteDoesWhatItsRulesSay) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    std::vector<programsweep::Case> cases;
    {
        // Drawn and masked with: it draws nothing and meets nothing, keeps
        // the index it was given, and its box shrinks to its place.
        programsweep::Case& c = programsweep::AddCase(cases, "an instance's sprite and mask deleted");
        HoldWithKeeper(c.hold);
        c.remove.Call("sprite_delete", {SpriteSweepVar("spr")});
        programsweep::Show(c.check, "index", "variable_instance_get", {SpriteSweepVar("h"), "sprite_index"});
        programsweep::Show(c.check, "frames", "variable_instance_get", {SpriteSweepVar("h"), "image_number"});
        ShowPixel(c.check, "pixel", 9, 9);
        programsweep::Show(c.check, "hit", "collision_point", {9, 9, programsweep::kKeeper, 0, 0});
        programsweep::Show(c.check, "box", "variable_instance_get", {SpriteSweepVar("h"), "bbox_right"});
        c.expected = programsweep::Throughout({"index 1", "frames 0", "pixel 0", "hit -4", "box 8"});
    }
    {
        // Its mask alone deleted: it still draws its sprite, and meets
        // nothing.
        programsweep::Case& c = programsweep::AddCase(cases, "an instance's mask deleted");
        c.hold.Store("mask", "sprite_duplicate", {programsweep::kBox});
        HoldWithKeeper(c.hold, "mask");
        c.remove.Call("sprite_delete", {SpriteSweepVar("mask")});
        ShowPixel(c.check, "pixel", 9, 9);
        programsweep::Show(c.check, "hit", "collision_point", {9, 9, programsweep::kKeeper, 0, 0});
        c.expected = programsweep::Throughout({"pixel 16777215", "hit -4"});
    }
    {
        // Assigned over by spr_red (index 1): the instance draws and meets
        // with the new image, 4 x 4 from its corner at (8, 8).
        programsweep::Case& c = programsweep::AddCase(cases, "an instance's sprite assigned over");
        c.setup = [](kkfixture::Description& d) { programsweep::AddRedSprite(d); };
        HoldWithKeeper(c.hold);
        c.remove.Call("sprite_assign", {SpriteSweepVar("spr"), 1});
        ShowPixel(c.check, "inside", 9, 9);
        ShowPixel(c.check, "outside", 13, 13);
        programsweep::Show(c.check, "hit", "collision_point", {9, 9, programsweep::kKeeper, 0, 0});
        programsweep::Show(c.check, "miss", "collision_point", {13, 13, programsweep::kKeeper, 0, 0});
        c.expected = programsweep::Throughout({"inside 255", "outside 0", "hit 100002", "miss -4"});
    }
    {
        // Its origin moved: the image and the box move with it.
        programsweep::Case& c = programsweep::AddCase(cases, "an instance's sprite given a new origin");
        HoldWithKeeper(c.hold);
        c.remove.Call("sprite_set_offset", {SpriteSweepVar("spr"), 4, 4});
        ShowPixel(c.check, "pixel", 5, 5);
        programsweep::Show(c.check, "hit", "collision_point", {5, 5, programsweep::kKeeper, 0, 0});
        programsweep::Show(c.check, "left", "variable_instance_get", {SpriteSweepVar("h"), "bbox_left"});
        c.expected = programsweep::Throughout({"pixel 16777215", "hit 100002", "left 4"});
    }
    {
        // Its mask's origin moved: the box moves with it (8 x 8 from
        // (4, 4)), the image stays.
        programsweep::Case& c = programsweep::AddCase(cases, "an instance's mask given a new origin");
        c.hold.Store("mask", "sprite_duplicate", {programsweep::kBox});
        HoldWithKeeper(c.hold, "mask");
        c.remove.Call("sprite_set_offset", {SpriteSweepVar("mask"), 4, 4});
        programsweep::Show(c.check, "hit", "collision_point", {5, 5, programsweep::kKeeper, 0, 0});
        programsweep::Show(c.check, "left", "variable_instance_get", {SpriteSweepVar("h"), "bbox_left"});
        ShowPixel(c.check, "pixel", 9, 9);
        c.expected = programsweep::Throughout({"hit 100002", "left 4", "pixel 16777215"});
    }
    {
        // A sprite element keeps the index and draws nothing; the load
        // brings it back so, and it goes with its room.
        programsweep::Case& c = programsweep::AddCase(cases, "a layer's sprite element");
        c.hold.Store("spr", "sprite_duplicate", {programsweep::kBox})
            .Store("layer", "layer_create", {10, "Art"})
            .Store("el", "layer_sprite_create", {SpriteSweepVar("layer"), 8, 8, SpriteSweepVar("spr")});
        c.remove.Call("sprite_delete", {SpriteSweepVar("spr")});
        programsweep::Show(c.check, "sprite", "layer_sprite_get_sprite", {SpriteSweepVar("el")});
        c.check.Store("elements", "layer_get_all_elements", {SpriteSweepVar("layer")});
        programsweep::Show(c.check, "count", "array_length_1d", {SpriteSweepVar("elements")});
        ShowPixel(c.check, "pixel", 9, 9);
        // The load gives the element a new id; the room change takes it
        // away with its layer.
        c.expected = programsweep::Expected(
            {"sprite 1", "count 1", "pixel 0"}, {"sprite -1", "count 1", "pixel 0"},
            {"sprite -1", "layer_get_all_elements() - can't find specified layer", "count 0", "pixel 0"});
    }
    {
        // A background element whose sprite does not exist fills the view
        // with its blend colour.
        programsweep::Case& c = programsweep::AddCase(cases, "a layer's background element");
        c.hold.Store("spr", "sprite_duplicate", {programsweep::kBox})
            .Store("layer", "layer_create", {10, "Back"})
            .Store("el", "layer_background_create", {SpriteSweepVar("layer"), SpriteSweepVar("spr")})
            .Call("layer_background_htiled", {SpriteSweepVar("el"), 0})
            .Call("layer_background_vtiled", {SpriteSweepVar("el"), 0});
        c.remove.Call("sprite_delete", {SpriteSweepVar("spr")});
        ShowPixel(c.check, "far", 40, 40);
        c.expected = programsweep::Expected({"far 16777215"}, {"far 16777215"}, {"far 0"});
    }
    {
        // A sprite font keeps its glyphs' measures and draws nothing of a
        // sprite that is gone.
        programsweep::Case& c = programsweep::AddCase(cases, "a sprite font's sprite");
        c.hold.Store("spr", "sprite_duplicate", {programsweep::kBox})
            .Store("font", "font_add_sprite", {SpriteSweepVar("spr"), 65, 0, 0});
        c.remove.Call("sprite_delete", {SpriteSweepVar("spr")});
        c.draw.Call("draw_set_font", {SpriteSweepVar("font")})
            .Call("draw_set_colour", {0xFFFFFF})
            .Call("draw_text", {20, 20, "AA"});
        ShowPixel(c.check, "pixel", 21, 21);
        programsweep::Show(c.check, "width", "string_width", {"AA"});
        c.expected = programsweep::Throughout({"pixel 0", "width 16"});
    }
    {
        // A particle type draws its shape again (a square of the built-in
        // texture over the particle). The driver draws the system.
        programsweep::Case& c = programsweep::AddCase(cases, "a particle type's sprite");
        c.hold.Store("spr", "sprite_duplicate", {programsweep::kBox})
            .Store("system", "part_system_create", {})
            .Store("type", "part_type_create", {})
            .Call("part_type_shape", {SpriteSweepVar("type"), 2})
            .Call("part_type_life", {SpriteSweepVar("type"), 1000, 1000})
            .Call("part_type_sprite", {SpriteSweepVar("type"), SpriteSweepVar("spr"), 0, 0, 0})
            .Call("part_particles_create", {SpriteSweepVar("system"), 40, 40, SpriteSweepVar("type"), 1})
            .Call("part_system_automatic_draw", {SpriteSweepVar("system"), 0});
        c.remove.Call("sprite_delete", {SpriteSweepVar("spr")});
        c.draw.Call("part_system_drawit", {SpriteSweepVar("system")});
        ShowPixel(c.check, "pixel", 40, 40);
        programsweep::Show(c.check, "count", "part_particles_count", {SpriteSweepVar("system")});
        c.expected = programsweep::Throughout({"pixel 16777215", "count 1"});
    }
    for (const programsweep::Case& c : cases)
        programsweep::Expect(c);
}

} // namespace
