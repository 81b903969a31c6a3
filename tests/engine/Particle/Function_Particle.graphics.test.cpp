// The particle and effect built-ins: their 64 names in order with shared
// alias callbacks, argument conversions and the results of missing
// indices.
#include <gtest/gtest.h>

#include "engine/IO/LoadGame.h"

#include <string>
#include <vector>

#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Misc.h"
#include "engine/Particle/Function_Particle.h"
#include "engine/Particle/Particle_System.h"
#include "engine/Particle/Particle_Type.h"
#include "support/BuiltinTestSupport.h"
#include "support/ConversionTestSupport.h"
#include "support/LayersTestSupport.h"

using builtintest::Call;
using builtintest::CallCatching;
using builtintest::CallReal;
using valuetest::Real;
using valuetest::Str;

namespace {

// Calls the particle built-ins by name, as a script would, and checks both what they return and
// what they leave in the particle types and systems behind them. Call, CallReal and CallCatching
// pass the arguments through the runtime's conversions; ParticleType_Get and ParticleSystem_Get
// then show the stored state. Types and systems are global, so the fixture empties them around
// each test, which lets the tests count on indices starting at 0. The name table near the top
// serves both the registration-order test and the final sweep over argument order.
class ParticleBuiltins : public ::testing::Test {
protected:
    void SetUp() override {
        // Systems without a room: no layer elements.
        savedVersion2 = g_GameData.version2Runtime;
        g_GameData.version2Runtime = false;
        // Registration outlives a single test, so it is done only when the first name is not
        // found, which a negative index reports.
        if (Builtin_FindByName("part_type_create") < 0) Particle_RegisterBuiltins();
        Particles_Reset();
    }
    void TearDown() override {
        // Types and systems left by a test would shift the indices and counts that later tests
        // expect, so they are dropped here as well as in SetUp.
        Particles_Reset();
        g_GameData.version2Runtime = savedVersion2;
        Error_Reset();
    }
    // Holds the runtime flag as it was before the test, so that TearDown puts back that value and
    // not a fixed one.
    bool savedVersion2 = false;
};

// The names in registration order; aliases follow the name they share a
// callback with.
const char* const kParticleNames[] = {"part_type_create",
                                      "part_type_destroy",
                                      "part_type_exists",
                                      "part_type_clear",
                                      "part_type_shape",
                                      "part_type_sprite",
                                      "part_type_size",
                                      "part_type_scale",
                                      "part_type_life",
                                      "part_type_step",
                                      "part_type_death",
                                      "part_type_speed",
                                      "part_type_direction",
                                      "part_type_orientation",
                                      "part_type_gravity",
                                      "part_type_color_mix",
                                      "part_type_colour_mix",
                                      "part_type_color_rgb",
                                      "part_type_colour_rgb",
                                      "part_type_color_hsv",
                                      "part_type_colour_hsv",
                                      "part_type_color1",
                                      "part_type_colour1",
                                      "part_type_color2",
                                      "part_type_colour2",
                                      "part_type_color3",
                                      "part_type_color",
                                      "part_type_colour3",
                                      "part_type_colour",
                                      "part_type_alpha1",
                                      "part_type_alpha2",
                                      "part_type_alpha3",
                                      "part_type_alpha",
                                      "part_type_blend",
                                      "part_system_create",
                                      "part_system_create_layer",
                                      "part_system_destroy",
                                      "part_system_exists",
                                      "part_system_clear",
                                      "part_system_draw_order",
                                      "part_system_depth",
                                      "part_system_position",
                                      "part_system_automatic_update",
                                      "part_system_automatic_draw",
                                      "part_system_update",
                                      "part_system_drawit",
                                      "part_system_get_layer",
                                      "part_system_layer",
                                      "part_particles_create",
                                      "part_particles_create_color",
                                      "part_particles_create_colour",
                                      "part_particles_clear",
                                      "part_particles_count",
                                      "part_emitter_create",
                                      "part_emitter_destroy",
                                      "part_emitter_destroy_all",
                                      "part_emitter_exists",
                                      "part_emitter_clear",
                                      "part_emitter_region",
                                      "part_emitter_burst",
                                      "part_emitter_stream",
                                      "effect_create_above",
                                      "effect_create_below",
                                      "effect_clear"};

// Fetches only the callback of a name, with null for the outputs that are not wanted. Comparing
// two results tells whether two names are aliases or separate built-ins.
BuiltinCallback CallbackOf(const char* name) {
    BuiltinCallback callback = nullptr;
    Builtin_GetEntry(Builtin_FindByName(name), nullptr, &callback, nullptr);
    return callback;
}

} // namespace

TEST_F(ParticleBuiltins, SixtyFourNamesInOrderWithAliasesSharingCallbacks) {
    // Ties the 64 used in the loop below to the real length of the table, so adding or dropping a
    // name stops the build instead of leaving entries unchecked.
    static_assert(std::size(kParticleNames) == 64);
    // Only the distance from the first name is checked, so other built-ins may be registered ahead
    // of the particle ones. The names must still follow each other without a gap.
    const int32_t first = Builtin_FindByName(kParticleNames[0]);
    for (int32_t i = 0; i < 64; ++i)
        EXPECT_EQ(Builtin_FindByName(kParticleNames[i]), first + i) << kParticleNames[i];
    EXPECT_EQ(CallbackOf("part_type_colour"), CallbackOf("part_type_color3"));
    EXPECT_EQ(CallbackOf("part_type_alpha"), CallbackOf("part_type_alpha3"));
    EXPECT_EQ(CallbackOf("part_particles_create_colour"), CallbackOf("part_particles_create_color"));
    // The forms with two and three colours take different argument counts and must stay separate
    // callbacks.
    EXPECT_NE(CallbackOf("part_type_color2"), CallbackOf("part_type_color3"));
}

TEST_F(ParticleBuiltins, TypesThroughTheirBuiltins) {
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(CallReal("part_type_create", {}), i);
    // Destroying the last of types 0, 1 and 2 frees its index: it stops existing, and the next
    // create returns 2 again, not 3.
    Call("part_type_destroy", {Real(2)});
    EXPECT_EQ(CallReal("part_type_exists", {Real(2)}), 0);
    EXPECT_EQ(CallReal("part_type_create", {}), 2);
    EXPECT_EQ(CallReal("part_type_exists", {Real(-1)}), 0);

    // Clear keeps the blend; a new type is not additive.
    EXPECT_FALSE(ParticleType_Get(1)->additive);
    Call("part_type_blend", {Real(1), Real(1)});
    // Fractions are cut off, not rounded: 2.7 is stored as 2 and 9.9 as 9.
    Call("part_type_life", {Real(1), Real(2.7), Real(9.9)});
    EXPECT_EQ(ParticleType_Get(1)->lifeMin, 2);
    EXPECT_EQ(ParticleType_Get(1)->lifeMax, 9);
    Call("part_type_clear", {Real(1)});
    EXPECT_TRUE(ParticleType_Get(1)->additive);
    // The lifetime is back at its default of 100 although it had been set to 2, while the blend
    // set before the clear is still on.
    EXPECT_EQ(ParticleType_Get(1)->lifeMin, 100);

    // A sprite keeps the shape; a shape drops the sprite.
    Call("part_type_shape", {Real(0), Real(4)});
    // The argument after the sprite index is the animate flag, given as 0 here and read back below
    // as false.
    Call("part_type_sprite", {Real(0), Real(3), Real(0), Real(1), Real(1)});
    EXPECT_EQ(ParticleType_Get(0)->shape, 4);
    EXPECT_EQ(ParticleType_Get(0)->sprite, 3);
    EXPECT_FALSE(ParticleType_Get(0)->animate);
    Call("part_type_shape", {Real(0), Real(5)});
    EXPECT_EQ(ParticleType_Get(0)->sprite, -1);

    // Only the two end values are given; the middle one is their average, (1 + 0) / 2 = 0.5.
    Call("part_type_alpha2", {Real(0), Real(1), Real(0)});
    EXPECT_EQ(ParticleType_Get(0)->alpha1, 1.0f);
    EXPECT_EQ(ParticleType_Get(0)->alpha2, 0.5f);
    EXPECT_EQ(ParticleType_Get(0)->alpha3, 0.0f);
    // This short name is the form with three colours, so it selects that mode and its last
    // argument lands in colour[2].
    Call("part_type_colour", {Real(0), Real(1), Real(2), Real(3)});
    EXPECT_EQ(ParticleType_Get(0)->colourMode, PARTICLE_COLOUR_THREE);
    EXPECT_EQ(ParticleType_Get(0)->colour[2], 3);
    // A setter on a missing type does nothing and reports nothing.
    Call("part_type_size", {Real(40), Real(1), Real(2), Real(0), Real(0)});
    // The count is still the three types created at the start, so the call on index 40 did not
    // create a type on the way.
    EXPECT_EQ(ParticleType_Count(), 3);
}

// A particle's colour from channel ranges: channels of 0-255 make the
// colour, and ones a script set anywhere in the int range carry into the
// next channel and wrap as a 32-bit colour does.
TEST_F(ParticleBuiltins, RgbRangesMakeTheFirstColourWrappingAsA32BitColour) {
    const double type = CallReal("part_type_create", {});
    const double system = CallReal("part_system_create", {});
    // Red is the lowest byte, so the colour is r + g * 256 + b * 65536: 0x12, 0x34 and 0x56 give
    // 0x563412. The large expected values are multiplied as unsigned, where wrapping is defined,
    // and then cast. In the last case 0x7FFFFFFF * 0x10101 keeps its low 32 bits, 0x7FFEFEFF.
    const struct {
        double r, g, b;
        int32_t colour;
    } cases[] = {
        {0x12, 0x34, 0x56, 0x563412},
        {1668178304, 0, 0, 1668178304},
        {0, 1668178304, 0, static_cast<int32_t>(1668178304u * 256u)},
        {2147483647, 2147483647, 2147483647, static_cast<int32_t>(2147483647u * (1u + 256u + 65536u))},
    };
    for (const auto& c : cases) {
        // Each channel gets the same value as minimum and maximum, which leaves the random pick a
        // single outcome and makes the colour predictable.
        Call("part_type_colour_rgb", {Real(type), Real(c.r), Real(c.r), Real(c.g), Real(c.g), Real(c.b), Real(c.b)});
        // Particles of the previous case would still be in the system, and particles[0] would then
        // show the old colour, so the list is emptied first.
        Call("part_particles_clear", {Real(system)});
        Call("part_particles_create", {Real(system), Real(0), Real(0), Real(type), Real(1)});
        const ParticleSystem* s = ParticleSystem_Get(static_cast<int32_t>(system));
        // Both asserts have to come before the access below, which would otherwise follow a null
        // pointer or index an empty list.
        ASSERT_NE(s, nullptr);
        ASSERT_FALSE(s->particles.empty());
        EXPECT_EQ(s->particles[0].colour, c.colour) << c.r << " " << c.g << " " << c.b;
    }
}

TEST_F(ParticleBuiltins, MissingIndicesGiveTheirResultsAndBadArgumentsAreReported) {
    // No system has been created yet, so index 5 is missing. Calls that return an index or a layer
    // answer -1, while counts and existence checks answer 0.
    EXPECT_EQ(CallReal("part_emitter_create", {Real(5)}), -1);
    EXPECT_EQ(CallReal("part_particles_count", {Real(5)}), 0);
    EXPECT_EQ(CallReal("part_system_exists", {Real(5)}), 0);
    EXPECT_EQ(CallReal("part_emitter_exists", {Real(5), Real(0)}), 0);
    EXPECT_EQ(CallReal("part_system_get_layer", {Real(5)}), -1);

    // part_system_update runs one step whatever the automatic flag says.
    const double s = CallReal("part_system_create", {});
    const double t = CallReal("part_type_create", {});
    // With the automatic update off, the global update must leave the particles at age 0. The
    // explicit update afterwards moves them to 1, which shows that the flag holds back only the
    // global pass.
    Call("part_system_automatic_update", {Real(s), Real(0)});
    Call("part_particles_create", {Real(s), Real(0), Real(0), Real(t), Real(3)});
    EXPECT_EQ(CallReal("part_particles_count", {Real(s)}), 3);
    ParticleSystems_UpdateAll();
    EXPECT_EQ(ParticleSystem_Get(static_cast<int32_t>(s))->particles[0].age, 0);
    Call("part_system_update", {Real(s)});
    EXPECT_EQ(ParticleSystem_Get(static_cast<int32_t>(s))->particles[0].age, 1);

    // Arguments go through the runtime's conversions: text where a number
    // is wanted is the usual error.
    EXPECT_NE(CallCatching("part_particles_create", {Real(s), Str("x"), Real(0), Real(t), Real(1)}).error,
              "");
    EXPECT_NE(CallCatching("part_type_life", {Real(t), Str("many"), Real(3)}).error, "");
    // Missing arguments read as undefined rather than past the array.
    EXPECT_NE(CallCatching("part_particles_create", {Real(s)}).error, "");
}

// The type names of more than one argument read them first to last: when
// none of them holds a number, the error names the first.
TEST_F(ParticleBuiltins, TypeArgumentsAreReadFirstToLast) {
    const std::pair<const char*, int> names[] = {
        {"part_type_shape", 2},     {"part_type_sprite", 5},      {"part_type_size", 5},
        {"part_type_scale", 3},     {"part_type_life", 3},        {"part_type_step", 3},
        {"part_type_death", 3},     {"part_type_speed", 5},       {"part_type_direction", 5},
        {"part_type_orientation", 6}, {"part_type_gravity", 3},   {"part_type_colour_mix", 3},
        {"part_type_colour_rgb", 7}, {"part_type_colour_hsv", 7}, {"part_type_colour1", 2},
        {"part_type_colour2", 3},   {"part_type_colour3", 4},     {"part_type_alpha1", 2},
        {"part_type_alpha2", 3},    {"part_type_alpha3", 4},      {"part_type_blend", 2}};
    for (const auto& [name, count] : names) {
        const std::vector<ScriptValue> args(static_cast<size_t>(count), Str("x"));
        const std::string error = CallCatching(name, args).error;
        // The space after the 1 keeps the search from matching a number such as 10. The name in
        // front must be the one that was called, also where it shares its callback with another
        // spelling.
        EXPECT_NE(error.find(std::string(name) + " argument 1 "), std::string::npos) << error;
    }
}

TEST_F(ParticleBuiltins, TheResourceCountReportListsSystemsTypesAndEmitters) {
    // debug_event belongs to another group of built-ins, so it is registered here when no earlier
    // test has done so.
    if (Builtin_FindByName("debug_event") < 0) MiscFunctions_RegisterOwn();
    const double s = CallReal("part_system_create", {});
    CallReal("part_system_create", {});
    CallReal("part_type_create", {});
    CallReal("part_emitter_create", {Real(s)});
    // The inner call runs first and creates a second emitter, whose index the outer call then
    // destroys. One of the two is left, so the report must count live emitters and not the number
    // ever created.
    Call("part_emitter_destroy", {Real(s), Real(CallReal("part_emitter_create", {Real(s)}))});
    layerstest::CaptureConsole console;
    tagIConsole* saved = g_DebugConsole;
    // The global points at a local object from here on, so it has to be set back before the test
    // ends and the object is gone.
    g_DebugConsole = &console;
    Call("debug_event", {Str("ResourceCounts")});
    g_DebugConsole = saved;
    EXPECT_NE(console.text.find("Particle Systems: 2\nParticle Types: 1\nParticle Emitters: 1\n"),
              std::string::npos)
        << console.text;
}

// Every name of more than one argument reads them first to last: of two
// that hold no number (the first and the last), the error names the first.
// (A text is a layer's name to part_system_create_layer.)
TEST_F(ParticleBuiltins, ArgumentsAreReadFirstToLast) {
    for (const char* name : kParticleNames) {
        int32_t argc = 0;
        // The count comes from the registration itself, so a name added to the table is covered
        // without a second list to maintain.
        Builtin_GetEntry(Builtin_FindByName(name), nullptr, nullptr, &argc);
        // With fewer than two arguments there is no order to check.
        if (argc < 2 || std::string(name) == "part_system_create_layer") continue;
        // The arguments in between are valid numbers, so only the two ends can fail. With seven
        // arguments the call gets x, 0, 0, 0, 0, 0, y, and a built-in that converts from the back
        // reports argument 7 instead of 1.
        std::vector<ScriptValue> args(static_cast<size_t>(argc), Real(0));
        args.front() = Str("x");
        args.back() = Str("y");
        const std::string error = CallCatching(name, args).error;
        EXPECT_NE(error.find(std::string(name) + " argument 1 "), std::string::npos) << error;
    }
}
