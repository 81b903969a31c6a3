// Particle systems, types and emitters destroyed, cleared or moved while
// something holds them, through the runner program: a system drawing on a
// layer, particles of a type and types that spawn it, an emitter streaming
// into its system, each through a step, a save and load and a room change
// to the game's end.
#include <gtest/gtest.h>

#include "support/ProgramSweep.h"

namespace {

programsweep::Arg ParticleSweepVar(const char* name) {
    return programsweep::Arg::Global(name);
}

programsweep::ScriptText& ShowParticlePixel(programsweep::ScriptText& s, int x, int y) {
    return programsweep::Show(s, "pixel", "surface_getpixel",
                              {programsweep::Arg::Builtin("application_surface"), x, y});
}

// How many elements the layer named "Fx" holds, looked up by name in the
// room of the moment.
programsweep::ScriptText& ShowFxElements(programsweep::ScriptText& s) {
    s.Store("fx", "layer_get_id", {"Fx"})
        .Store("elements", "layer_get_all_elements", {ParticleSweepVar("fx")});
    return programsweep::Show(s, "elements", "array_length_1d", {ParticleSweepVar("elements")});
}

// global.type: long-lived white squares (the built-in square texture,
// 64 x 64 about the particle).
programsweep::ScriptText& MakeSquareType(programsweep::ScriptText& s, const char* name = "type") {
    return s.Store(name, "part_type_create", {})
        .Call("part_type_shape", {ParticleSweepVar(name), 2})
        .Call("part_type_life", {ParticleSweepVar(name), 1000, 1000});
}

// global.system on the layer "Fx" (depth 10), persistent, with one square
// at (40, 40).
programsweep::ScriptText& HoldSystemOnFx(programsweep::ScriptText& s) {
    MakeSquareType(s.Store("layer", "layer_create", {10, "Fx"}));
    return s.Store("system", "part_system_create_layer", {ParticleSweepVar("layer"), 1})
        .Call("part_particles_create", {ParticleSweepVar("system"), 40, 40, ParticleSweepVar("type"), 1});
}

// The room change leaves the layer "Fx" of the first room behind: there is
// none to look up in the second.
const char* const kNoFx = "layer_get_all_elements() - can't find specified layer";

TEST(ParticleSystemHolders, ALayerHoldsASystemUntilItGoesAndALoadPutsItBackOnItsLayer) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    std::vector<programsweep::Case> cases;
    {
        // Its layer keeps no element of it, and nothing of it is drawn.
        programsweep::Case& c = programsweep::AddCase(cases, "a system on a layer destroyed");
        HoldSystemOnFx(c.hold);
        c.remove.Call("part_system_destroy", {ParticleSweepVar("system")});
        programsweep::Show(c.check, "exists", "part_system_exists", {ParticleSweepVar("system")});
        ShowParticlePixel(c.check, 40, 40);
        ShowFxElements(c.check);
        c.expected = programsweep::Expected({"exists 0", "pixel 0", "elements 0"},
                                            {"exists 0", "pixel 0", "elements 0"},
                                            {"exists 0", "pixel 0", kNoFx, "elements 0"});
    }
    {
        // Cleared: no particles, and off its layer until a room takes it.
        programsweep::Case& c = programsweep::AddCase(cases, "a system on a layer cleared");
        HoldSystemOnFx(c.hold);
        c.remove.Call("part_system_clear", {ParticleSweepVar("system")});
        programsweep::Show(c.check, "count", "part_particles_count", {ParticleSweepVar("system")});
        ShowFxElements(c.check);
        c.expected = programsweep::Expected({"count 0", "elements 0"}, {"count 0", "elements 0"},
                                            {"count 0", kNoFx, "elements 0"});
    }
    {
        // A depth change waits for the step's end; the system destroyed
        // before it, the change goes with it and does not move the system
        // that took its slot meanwhile off its layer.
        programsweep::Case& c =
            programsweep::AddCase(cases, "a system moved to a depth and destroyed before the move");
        c.hold.Store("layer", "layer_create", {10, "Fx"}).Store("system", "part_system_create", {});
        c.remove.Call("part_system_depth", {ParticleSweepVar("system"), 75})
            .Call("part_system_destroy", {ParticleSweepVar("system")})
            .Store("next", "part_system_create_layer", {ParticleSweepVar("layer"), 1});
        programsweep::Show(c.remove, "slot", "variable_global_get", {"next"});
        ShowFxElements(c.check);
        c.expected = programsweep::Throughout({"elements 1"});
        c.expected.insert(c.expected.begin() + 2, "slot 0");
    }
    {
        // A load takes the room's layers away and builds them again
        // without the systems' elements; each system goes back onto the
        // layer of its name, as at a room start, and goes on drawing.
        programsweep::Case& c = programsweep::AddCase(cases, "a persistent system on a layer");
        HoldSystemOnFx(c.hold);
        ShowParticlePixel(c.check, 40, 40);
        ShowFxElements(c.check);
        c.expected = programsweep::Throughout({"pixel 16777215", "elements 1"});
    }
    {
        // One made for its room alone: the load ends no room and keeps it;
        // the room change takes it away.
        programsweep::Case& c = programsweep::AddCase(cases, "a system made for its room on a layer");
        MakeSquareType(c.hold.Store("layer", "layer_create", {10, "Fx"}))
            .Store("system", "part_system_create_layer", {ParticleSweepVar("layer")})
            .Call("part_particles_create", {ParticleSweepVar("system"), 40, 40, ParticleSweepVar("type"), 1});
        programsweep::Show(c.check, "exists", "part_system_exists", {ParticleSweepVar("system")});
        ShowParticlePixel(c.check, 40, 40);
        c.expected = programsweep::Expected({"exists 1", "pixel 16777215"}, {"exists 1", "pixel 16777215"},
                                            {"exists 0", "pixel 0"});
    }
    for (const programsweep::Case& c : cases)
        programsweep::Expect(c);
}

TEST(ParticleTypeHolders, ParticlesAndTheTypesThatSpawnThemHoldADestroyedTypeByItsIndex) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    std::vector<programsweep::Case> cases;
    // The system is drawn by the driver, after the room.
    const auto holdSystem = [](programsweep::Case& c) {
        c.hold.Store("system", "part_system_create", {})
            .Call("part_system_automatic_draw", {ParticleSweepVar("system"), 0});
        c.draw.Call("part_system_drawit", {ParticleSweepVar("system")});
    };
    {
        // Its particles live on, counted and not drawn.
        programsweep::Case& c = programsweep::AddCase(cases, "a type with live particles destroyed");
        holdSystem(c);
        MakeSquareType(c.hold).Call("part_particles_create",
                                    {ParticleSweepVar("system"), 40, 40, ParticleSweepVar("type"), 1});
        c.remove.Call("part_type_destroy", {ParticleSweepVar("type")});
        programsweep::Show(c.check, "exists", "part_type_exists", {ParticleSweepVar("type")});
        programsweep::Show(c.check, "count", "part_particles_count", {ParticleSweepVar("system")});
        ShowParticlePixel(c.check, 40, 40);
        c.expected = programsweep::Throughout({"exists 0", "count 1", "pixel 0"});
    }
    {
        // A type made after it takes its index, and its particles with it:
        // the particle is drawn again, a tenth the size (6 x 6).
        programsweep::Case& c = programsweep::AddCase(cases, "a type destroyed and its index taken");
        holdSystem(c);
        MakeSquareType(c.hold).Call("part_particles_create",
                                    {ParticleSweepVar("system"), 40, 40, ParticleSweepVar("type"), 1});
        c.remove.Call("part_type_destroy", {ParticleSweepVar("type")});
        MakeSquareType(c.remove, "small").Call("part_type_scale", {ParticleSweepVar("small"), 0.1, 0.1});
        programsweep::Show(c.remove, "index", "variable_global_get", {"small"});
        ShowParticlePixel(c.check, 40, 40);
        programsweep::Show(c.check, "outside", "surface_getpixel",
                           {programsweep::Arg::Builtin("application_surface"), 50, 50});
        c.expected = programsweep::Throughout({"pixel 16777215", "outside 0"});
        c.expected.insert(c.expected.begin() + 2, "index 0");
    }
    {
        // Cleared: its particles keep the colour they were given and take
        // its first look, the built-in pixel shape's small texture.
        programsweep::Case& c = programsweep::AddCase(cases, "a type with live particles cleared");
        holdSystem(c);
        MakeSquareType(c.hold)
            .Call("part_type_colour1", {ParticleSweepVar("type"), 255})
            .Call("part_particles_create", {ParticleSweepVar("system"), 40, 40, ParticleSweepVar("type"), 1});
        c.remove.Call("part_type_clear", {ParticleSweepVar("type")});
        programsweep::Show(c.check, "count", "part_particles_count", {ParticleSweepVar("system")});
        ShowParticlePixel(c.check, 40, 40);
        programsweep::Show(c.check, "outside", "surface_getpixel",
                           {programsweep::Arg::Builtin("application_surface"), 50, 50});
        c.expected = programsweep::Throughout({"count 1", "pixel 255", "outside 0"});
    }
    {
        // The types that spawn it at each step and at death make nothing;
        // the spawning particle dies at its age of 2.
        programsweep::Case& c = programsweep::AddCase(cases, "a type other types spawn destroyed");
        holdSystem(c);
        MakeSquareType(c.hold, "child");
        MakeSquareType(c.hold)
            .Call("part_type_life", {ParticleSweepVar("type"), 2, 2})
            .Call("part_type_step", {ParticleSweepVar("type"), 1, ParticleSweepVar("child")})
            .Call("part_type_death", {ParticleSweepVar("type"), 3, ParticleSweepVar("child")});
        c.remove.Call("part_type_destroy", {ParticleSweepVar("child")})
            .Call("part_particles_create", {ParticleSweepVar("system"), 40, 40, ParticleSweepVar("type"), 1});
        programsweep::Show(c.check, "count", "part_particles_count", {ParticleSweepVar("system")});
        c.expected = programsweep::Expected({"count 1"}, {"count 0"}, {"count 0"});
    }
    for (const programsweep::Case& c : cases)
        programsweep::Expect(c);
}

TEST(ParticleEmitterHolders, ADestroyedEmitterStreamsNothingMore) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    std::vector<programsweep::Case> cases;
    // global.emitter streams one square a step over (40, 40).
    const auto holdStream = [](programsweep::Case& c) {
        MakeSquareType(c.hold.Store("system", "part_system_create", {}))
            .Store("emitter", "part_emitter_create", {ParticleSweepVar("system")})
            .Call("part_emitter_region",
                  {ParticleSweepVar("system"), ParticleSweepVar("emitter"), 40, 40, 40, 40, 0, 0})
            .Call("part_emitter_stream",
                  {ParticleSweepVar("system"), ParticleSweepVar("emitter"), ParticleSweepVar("type"), 1});
        programsweep::Show(c.check, "exists", "part_emitter_exists",
                           {ParticleSweepVar("system"), ParticleSweepVar("emitter")});
        programsweep::Show(c.check, "count", "part_particles_count", {ParticleSweepVar("system")});
    };
    {
        // The one particle streamed at the end of the first step stays.
        programsweep::Case& c = programsweep::AddCase(cases, "a streaming emitter destroyed");
        holdStream(c);
        c.remove.Call("part_emitter_destroy", {ParticleSweepVar("system"), ParticleSweepVar("emitter")});
        c.expected = programsweep::Throughout({"exists 0", "count 1"});
    }
    {
        // An emitter made after it takes its slot, cleared: no stream.
        programsweep::Case& c =
            programsweep::AddCase(cases, "a streaming emitter destroyed and its slot taken");
        holdStream(c);
        c.remove.Call("part_emitter_destroy", {ParticleSweepVar("system"), ParticleSweepVar("emitter")})
            .Store("next", "part_emitter_create", {ParticleSweepVar("system")});
        programsweep::Show(c.remove, "slot", "variable_global_get", {"next"});
        c.expected = programsweep::Throughout({"exists 1", "count 1"});
        c.expected.insert(c.expected.begin() + 2, "slot 0");
    }
    {
        programsweep::Case& c = programsweep::AddCase(cases, "every emitter of the system destroyed");
        holdStream(c);
        c.remove.Call("part_emitter_destroy_all", {ParticleSweepVar("system")});
        c.expected = programsweep::Throughout({"exists 0", "count 1"});
    }
    {
        // The system made after it in its slot has no emitters.
        programsweep::Case& c =
            programsweep::AddCase(cases, "the emitter's system destroyed and its slot taken");
        holdStream(c);
        c.remove.Call("part_system_destroy", {ParticleSweepVar("system")})
            .Store("next", "part_system_create", {});
        programsweep::Show(c.remove, "slot", "variable_global_get", {"next"});
        c.expected = programsweep::Throughout({"exists 0", "count 0"});
        c.expected.insert(c.expected.begin() + 2, "slot 0");
    }
    for (const programsweep::Case& c : cases)
        programsweep::Expect(c);
}

} // namespace
