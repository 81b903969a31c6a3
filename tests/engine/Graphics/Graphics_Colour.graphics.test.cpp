// The draw state and colour built-ins as scripts call them (through the
// built-in table), the corner colours of tinted quads, and the graphics
// registration tables: names unique, spellings sharing one routine, the
// runtime version choosing the 3-D families and the starting colour.
#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/Code/Code_Function.h"
#include "engine/Graphics/Function_Graphics.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/IO/LoadGame.h"
#include "support/ConversionTestSupport.h"
#include "support/GraphicsTestSupport.h"

namespace {

using graphicstest::CallReal;
using valuetest::Real;

// Checks the drawing colour, alpha and corner colours through script calls by built-in name, and
// partly through the C++ functions behind them. Colour and alpha live in one packed word with
// alpha in the top byte, then blue, green and red lowest, and the draw flags are kept separately.
// Both outlive a test, so the fixture resets them before and after. The registration tests do
// without the fixture: one walks the static name lists, the other empties and refills the shared
// built-in table once per runtime version.
class DrawColour : public ::testing::Test {
protected:
    void SetUp() override {
        Draw_ResetState();
        Draw_Flags() = DrawFlags();
    }
    void TearDown() override {
        Draw_ResetState();
        Draw_Flags() = DrawFlags();
    }
};

TEST_F(DrawColour, ColourConversionsAndMerges) {
    struct Case {
        const char* name;
        std::vector<double> args;
        double expected;
    };
    // Results are compared exactly, so each row also fixes the rounding. In the last row a quarter
    // of the way from red to blue gives red 191.25, stored as 0xBF, and blue 63.75, stored as
    // 0x40. A hue of 85 is a third of the 0..255 scale, 120 degrees, which is pure green.
    const Case cases[] = {
        {"make_colour_rgb", {255, 128, 0}, 255 + 128 * 256},
        {"make_color", {256, 0, 0}, 256}, // no masking: a green of 1
        {"make_colour_hsv", {0, 255, 255}, 255},
        {"make_colour_hsv", {255, 255, 255}, 255}, // hue 360 is hue 0
        {"make_colour_hsv", {85, 255, 255}, 65280},
        {"make_colour_hsv", {0, 0, 128}, 128 * 0x010101},
        {"make_colour_hsv", {-20, 300, 255}, 255}, // clamped into 0..255
        {"colour_get_hue", {65280}, 85},
        {"colour_get_saturation", {65280}, 255},
        {"color_get_hue", {0}, 0},
        {"colour_get_saturation", {0}, 0},
        {"colour_get_value", {16777215}, 255},
        {"colour_get_red", {0x123456}, 0x56},
        {"colour_get_green", {0x123456}, 0x34},
        {"colour_get_blue", {0x7F123456}, 0x12},
        {"merge_colour", {0, 255, 0.5}, 128}, // 127.5 rounds to even
        {"merge_colour", {0, 5, 0.5}, 2},
        {"merge_color", {0, 255, 2}, 254}, // 510 wraps
        {"merge_colour", {0x0000FF, 0xFF0000, 0.25}, 0x4000BF},
    };
    for (const Case& c : cases) {
        std::vector<ScriptValue> args;
        for (double a : c.args)
            args.push_back(Real(a));
        EXPECT_EQ(CallReal(c.name, args), c.expected) << c.name << " " << c.args[0];
    }
    // Hue of an orange is unrounded: 30 degrees on the 0..255 scale.
    EXPECT_FLOAT_EQ(static_cast<float>(CallReal("colour_get_hue", {Real(255 + 128 * 256)})),
                    Colour_ToHSV(255 + 128 * 256).hue);
    // With red 255, green 128 and blue 0 the hue is 60 * 128 / 255 degrees, which scales by 255 /
    // 360 to about 21.33. An integer hue would fail both bounds.
    EXPECT_GT(Colour_ToHSV(255 + 128 * 256).hue, 21.0f);
    EXPECT_LT(Colour_ToHSV(255 + 128 * 256).hue, 22.0f);
    // Blue is bits 16 to 23 alone: the 0xFF byte above it and bit 32 of the wide argument must not
    // leak into the result.
    EXPECT_EQ(colour_get_blue_direct(int64_t{0x1FF123456}), 0x12);
    EXPECT_EQ(make_colour_rgb_direct(1, 2, 3), 0x030201);
}

// The names of more than one argument read them first to last: of two
// that hold no number, the error names the earlier.
TEST_F(DrawColour, ArgumentsAreReadFirstToLast) {
    // C++ leaves the order in which a call's arguments are evaluated open, so a routine that
    // converts them all inside one call expression could name argument 3 first.
    for (const char* name : {"make_colour_rgb", "make_colour_hsv", "merge_colour"}) {
        const std::string error =
            graphicstest::CallCatching(name, {valuetest::Str("x"), Real(0), valuetest::Str("y")}).error;
        EXPECT_NE(error.find(std::string(name) + " argument 1 "), std::string::npos) << error;
    }
    for (const char* name : {"draw_set_blend_mode_ext", "draw_set_colour_write_enable"}) {
        const std::string error =
            graphicstest::CallCatching(name, {valuetest::Str("x"), valuetest::Str("y"), Real(0), Real(0)}).error;
        EXPECT_NE(error.find(std::string(name) + " argument 1 "), std::string::npos) << error;
    }
}

// Alpha is clamped to 0..1 and then cut down, not rounded, to a byte: 0.5 becomes 127 and reads
// back as 127 / 255, while 0.999 gives 254.745 and is kept as 254.
TEST_F(DrawColour, AlphaAndColourShareThePackedWord) {
    graphicstest::Call("draw_set_alpha", {Real(2)});
    EXPECT_EQ(CallReal("draw_get_alpha", {}), 1.0);
    graphicstest::Call("draw_set_alpha", {Real(-1)});
    EXPECT_EQ(CallReal("draw_get_alpha", {}), 0.0);
    graphicstest::Call("draw_set_alpha", {Real(0.5)});
    EXPECT_EQ(CallReal("draw_get_alpha", {}), 0.49803921580314636);
    graphicstest::Call("draw_set_alpha", {Real(0.999)});
    EXPECT_EQ(Draw_GetAlphaByte(), 254);
    // Bits above the colour are dropped; the alpha stays.
    graphicstest::Call("draw_set_colour", {Real(static_cast<double>(0x7F00FF00))});
    EXPECT_EQ(CallReal("draw_get_color", {}), 0x00FF00);
    EXPECT_EQ(Draw_GetPackedColour(), 0xFE00FF00u);
    Draw_ResetState();
    EXPECT_EQ(Draw_GetPackedColour(), 0xFF000000u);
}

// With corner ids on, bit 0 of the corner's index replaces bit 0 of the colour and bit 1 of the
// index replaces bit 16. Corner 1 of a white quad therefore keeps bit 0 and loses bit 16, giving
// 0xFFFEFFFF.
TEST_F(DrawColour, QuadCornerColours) {
    QuadColours plain = Draw_QuadCornerColours(0xFFFFFF, 1.0f);
    for (uint32_t c : plain)
        EXPECT_EQ(c, 0xFFFFFFFFu);
    graphicstest::Call("shader_enable_corner_id", {Real(1)});
    QuadColours ids = Draw_QuadCornerColours(0xFFFFFF, 1.0f);
    EXPECT_EQ(ids[0], 0xFFFEFFFEu);
    EXPECT_EQ(ids[1], 0xFFFEFFFFu);
    EXPECT_EQ(ids[2], 0xFFFFFFFEu);
    EXPECT_EQ(ids[3], 0xFFFFFFFFu);
    // A new alpha rebuilds the white cache; a colour is not cached.
    ids = Draw_QuadCornerColours(0xFFFFFF, 0.5f);
    EXPECT_EQ(ids[3], 0x7FFFFFFFu);
    ids = Draw_QuadCornerColours(0x0000FF, 2.0f);
    // For pure red, corner 0 drops from 0xFF to 0xFE, and corner 3 gains bit 16, a blue of 1. The
    // alpha of 2 is clamped to 0xFF.
    EXPECT_EQ(ids[0], 0xFF0000FEu);
    EXPECT_EQ(ids[3], 0xFF0100FFu);
}

TEST(GraphicsRegistration, NamesAreUniqueAndSpellingsShareARoutine) {
    std::set<std::string> seen;
    for (auto groups : {Graphics_Groups(), GPU_Groups()})
        for (const GraphicsGroup& group : groups) {
            // A group may carry no list, and calling through the null pointer would crash.
            if (group.list == nullptr) continue;
            for (const GraphicsBuiltin& b : group.list()) {
                EXPECT_TRUE(seen.insert(b.name).second) << b.name;
                EXPECT_NE(b.callback, nullptr) << b.name;
                EXPECT_LT(std::strlen(b.name), 64u) << b.name;
            }
        }
    // Camera names go into the same set, so a clash with a graphics or GPU name fails as well.
    for (const GraphicsBuiltin& b : Camera_Builtins())
        EXPECT_TRUE(seen.insert(b.name).second) << b.name;
    EXPECT_EQ(Camera_Builtins().size(), 47u);

    graphicstest::EnsureRegistered();
    BuiltinCallback british = nullptr, american = nullptr;
    Builtin_GetEntry(Builtin_FindByName("draw_set_colour"), nullptr, &british, nullptr);
    Builtin_GetEntry(Builtin_FindByName("draw_set_color"), nullptr, &american, nullptr);
    // Two names that were both missing would leave two null pointers, which compare equal, so one
    // is checked first.
    EXPECT_NE(british, nullptr);
    EXPECT_EQ(british, american);
}

// The version decides the 3-D families and the first drawing colour.
TEST(GraphicsRegistration, RuntimeVersionChoosesFamiliesAndColour) {
    const bool saved = g_GameData.version2Runtime;
    for (bool version2 : {false, true}) {
        // Without the clear, the d3d_ names registered by the first pass would still be found in
        // the second.
        Builtin_Clear();
        Draw_ResetState();
        // The flag has to be set before the two register calls, since they choose the families by
        // it.
        g_GameData.version2Runtime = version2;
        Graphics_RegisterBuiltins();
        GPU_RegisterBuiltins();
        EXPECT_EQ(Builtin_FindByName("matrix_stack_push") >= 0, version2);
        EXPECT_EQ(Builtin_FindByName("d3d_transform_set_identity") >= 0, !version2);
        EXPECT_GE(Builtin_FindByName("matrix_get"), 0);
        // The draw state was reset before the flag changed, so the white of the second pass comes
        // from registering.
        EXPECT_EQ(Draw_GetPackedColour(), version2 ? 0xFFFFFFFFu : 0xFF000000u);
    }
    // The checks above do not return early on failure, so the saved flag is put back either way.
    // The table is left empty, and a later test must register again before it calls a name.
    g_GameData.version2Runtime = saved;
    Builtin_Clear();
    Draw_ResetState();
}

} // namespace
