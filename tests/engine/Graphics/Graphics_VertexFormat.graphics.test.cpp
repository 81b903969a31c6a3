// Vertex formats: ids, offsets, strides and masks of finished formats, the
// building state's refusals, and the description the batch reads.
#include <gtest/gtest.h>

#include <string>

#include "engine/Code/Code_Function.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "support/ConversionTestSupport.h"
#include "support/GraphicsTestSupport.h"

namespace {

using graphicstest::Call;
using graphicstest::CallCatching;
using valuetest::Real;

// Drives the vertex-format builtins by name through the script-call helpers, then checks the
// finished formats through the engine's own lookup and describe functions. The builtins share one
// format under construction: begin opens it, each add call appends an element, and end closes it
// and yields the id used for lookup. Every test ends the format it begins, because two of them
// start by expecting the refusal given when none is open. Finished formats are deleted before and
// after each test, and ids are compared only with ids from the same test.
class VertexFormats : public testing::Test {
protected:
    void SetUp() override {
        graphicstest::EnsureRegistered();
        // Setup runs before each test, so the lookup guards against registering the builtins
        // again; a negative index means the name is unknown.
        if (Builtin_FindByName("vertex_format_begin") < 0) VertexFormat_RegisterBuiltins();
        VertexFormat_DeleteAll();
    }
    void TearDown() override { VertexFormat_DeleteAll(); }

    // The builtin returns the id as a real; the cast gives the integer needed for lookups and bit
    // tests.
    static int32_t End() { return static_cast<int32_t>(graphicstest::CallReal("vertex_format_end", {})); }
};

TEST_F(VertexFormats, ElementsFollowEachOtherWithoutAlignment) {
    Call("vertex_format_begin", {});
    Call("vertex_format_add_position_3d", {});
    Call("vertex_format_add_colour", {});
    Call("vertex_format_add_texcoord", {});
    const int32_t id = End();
    EXPECT_EQ(id & 0xFF000000, 0x1000000) << "ids carry the layout-key bit";
    const VertexFormat* f = VertexFormat_Find(id);
    ASSERT_NE(f, nullptr);
    // Position takes 12 bytes, colour 4 and texcoord 8, so the offsets run 0, 12, 16 and the
    // stride is 24.
    EXPECT_EQ(f->stride, 24);
    // Each usage n sets bit n: 22 is 2 + 4 + 16, so usages 1, 2 and 4 are present. bitMask instead
    // counts elements, one bit for each in order of adding, so three give 7.
    EXPECT_EQ(f->usageMask, 22u);
    EXPECT_EQ(f->bitMask, 7u);
    ASSERT_EQ(f->elements.size(), 3u);
    EXPECT_EQ(f->elements[0].offset, 0);
    EXPECT_EQ(f->elements[1].offset, 12);
    EXPECT_EQ(f->elements[2].offset, 16);

    // The next format takes the next id; a deleted id is never handed out again.
    Call("vertex_format_begin", {});
    // These calls use the alternative spellings color and textcoord. The 2D position needs 8
    // bytes, hence 8 + 4 + 8 = 20.
    Call("vertex_format_add_position", {});
    Call("vertex_format_add_color", {});
    Call("vertex_format_add_textcoord", {});
    const int32_t second = End();
    EXPECT_EQ(second, id + 1);
    EXPECT_EQ(VertexFormat_Find(second)->stride, 20);
    Call("vertex_format_delete", {Real(second)});
    EXPECT_EQ(VertexFormat_Find(second), nullptr);
    Call("vertex_format_delete", {Real(second)}); // a second delete does nothing
    Call("vertex_format_begin", {});
    EXPECT_EQ(End(), second + 1);

    // The batch sees the format through its description.
    GRVertexFormatDesc desc;
    // Describe takes the id with the key bit stripped, while ResolveStride below takes the full
    // id. The description's elementMask carries the usage mask, 22, and not the per-element mask,
    // 7.
    ASSERT_TRUE(VertexFormat_Describe(static_cast<uint32_t>(id) & ~kVertexFormatKeyBit, &desc));
    EXPECT_EQ(desc.stride, 24u);
    EXPECT_EQ(desc.elementMask, 22u);
    ASSERT_EQ(desc.elements.size(), 3u);
    EXPECT_EQ(desc.elements[2].offset, 16u);
    EXPECT_EQ(VertexBuilder_ResolveStride(static_cast<uint32_t>(id)), 24u);
    EXPECT_FALSE(VertexFormat_Describe(static_cast<uint32_t>(second) & ~kVertexFormatKeyBit, &desc));
}

TEST_F(VertexFormats, BuildingStateRefusesOutOfTurnCalls) {
    graphicstest::Outcome end = CallCatching("vertex_format_end", {});
    EXPECT_EQ(end.error, "vertex_format_end(): Can't end format, you haven't started one yet.");
    EXPECT_EQ(end.result.Kind(), VALUE_UNDEFINED) << "the refused end gives no id";
    EXPECT_EQ(CallCatching("vertex_format_begin", {Real(1)}).result.real, -1.0);
    // This also shows that the begin refused for its argument count opened nothing; otherwise the
    // add would be accepted.
    EXPECT_EQ(CallCatching("vertex_format_add_normal", {}).error,
              "vertex_format_add_normal(): haven't started a new format.");
    EXPECT_EQ(CallCatching("vertex_format_begin", {Real(1)}).error,
              "vertex_format_begin(): Illegal argument count");
    Call("vertex_format_begin", {});
    Call("vertex_format_add_position", {});
    EXPECT_EQ(CallCatching("vertex_format_begin", {}).error,
              "vertex_format_begin(): Can't start a new format, still creating another one.");
    // The first format is still under construction and keeps its element.
    Call("vertex_format_add_colour", {});
    const VertexFormat* f = VertexFormat_Find(End());
    ASSERT_NE(f, nullptr);
    // 8 bytes of position plus 4 of colour: had the refused begin restarted the format, only the
    // colour's 4 would remain.
    EXPECT_EQ(f->stride, 12);

    // An empty format is a format too.
    Call("vertex_format_begin", {});
    const VertexFormat* empty = VertexFormat_Find(End());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->stride, 0);
    EXPECT_TRUE(empty->elements.empty());
}

TEST_F(VertexFormats, ThirtyTwoElementsAtMost) {
    Call("vertex_format_begin", {});
    // Even steps add a custom element and odd steps a position, so both kinds draw on the same
    // limit. Step 31 is a position and takes the last bit of the 32-bit mask, 0x80000000.
    for (int i = 0; i < 32; ++i)
        Call(i % 2 ? "vertex_format_add_position" : "vertex_format_add_custom", {Real(1), Real(1)});
    EXPECT_EQ(CallCatching("vertex_format_add_position", {}).error,
              "vertex_format_add_position(): Too many elements");
    // Called as texcoord, the builtin reports itself under the other spelling, textcoord.
    EXPECT_EQ(CallCatching("vertex_format_add_texcoord", {}).error,
              "vertex_format_add_textcoord(): Too many elements");
    EXPECT_EQ(CallCatching("vertex_format_add_custom", {Real(1), Real(1)}).error,
              "vertex_format_add_custom(): Too many elements");
    const VertexFormat* f = VertexFormat_Find(End());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->elements.size(), 32u);
    EXPECT_EQ(f->bitMask, 0xFFFFFFFFu);
    EXPECT_EQ(f->elements[31].bit, 0x80000000u);
}

TEST_F(VertexFormats, CustomElementsAreCheckedAndBlendUsagesBecomeTexcoords) {
    // The arguments are a valid pair, so the refusal comes from the state alone.
    EXPECT_EQ(CallCatching("vertex_format_add_custom", {Real(1), Real(1)}).error,
              "vertex_format_add_custom(): haven't started a new format.");
    Call("vertex_format_begin", {});
    // Each row spoils one argument and keeps the other at 1, which is accepted, so the message
    // identifies the check that failed.
    const struct {
        int type, usage;
        const char* error;
    } cases[] = {
        {7, 1, "vertex_format_add_custom(): illegal types"},
        {0, 1, "vertex_format_add_custom(): illegal types"},
        {1, 15, "vertex_format_add_custom(): illegal usage"},
        {1, 0, "vertex_format_add_custom(): illegal usage"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CallCatching("vertex_format_add_custom", {Real(c.type), Real(c.usage)}).error, c.error)
            << c.type << "," << c.usage;
    // Usages 5 and 6 are both stored as 4, while 8 stays as it is.
    Call("vertex_format_add_custom", {Real(1), Real(5)});
    Call("vertex_format_add_custom", {Real(6), Real(6)});
    Call("vertex_format_add_custom", {Real(4), Real(8)});
    const VertexFormat* f = VertexFormat_Find(End());
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->elements.size(), 3u) << "refused elements are not added";
    EXPECT_EQ(f->elements[0].usage, 4);
    EXPECT_EQ(f->elements[0].bit, 1u) << "a refused element does not use up a bit";
    EXPECT_EQ(f->elements[1].usage, 4);
    EXPECT_EQ(f->stride, 24);
    // The mask is built from the stored usages: two elements share bit 4 and one sets bit 8,
    // giving 16 + 256 = 272, with bits 5 and 6 clear.
    EXPECT_EQ(f->usageMask, (1u << 4) | (1u << 8));
}

} // namespace
