// Vertex buffers: the table, checked and unchecked writing with growth and
// order warnings, the copies from byte buffers, submission through the
// batch in chunks, frozen buffers drawn from their own device buffer, and
// what the buffer built-ins see through the lookup.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Buffer/Buffer_Vertex.h"
#include "engine/Code/Code_Function.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "support/BackEndTestKit.h"
#include "support/CaptureConsole.h"
#include "support/ConversionTestSupport.h"
#include "support/GraphicsTestSupport.h"
#include "support/RunnerProgram.h"
#include "tools/fixture/FixtureBuilder.h"

namespace {

using graphicstest::Call;
using graphicstest::CallCatching;
using valuetest::Real;

// Registers what the tests call and starts each test with no buffers or
// formats and the checked writers.
void ResetVertexArea() {
    // Builtins are registered per group, and one name stands for its whole group: a negative index
    // means the group is not there yet. The check lets later tests in the same process call this
    // again without registering twice.
    graphicstest::EnsureRegistered();
    if (Builtin_FindByName("vertex_format_begin") < 0) VertexFormat_RegisterBuiltins();
    if (Builtin_FindByName("vertex_begin") < 0) VertexBuffer_RegisterBuiltins();
    if (Builtin_FindByName("buffer_create") < 0) Buffer_RegisterBuiltins();
    // Variant choice, formats and both buffer tables are shared by the whole process. A test that
    // stopped early on the unchecked writers would otherwise pass them on, and slot numbers such
    // as 0 and 1 could not be expected.
    VertexBuffer_SelectVariants(true);
    VertexBuffer_DeleteAll();
    VertexFormat_DeleteAll();
    Buffer_FreeAll();
}

// Takes the names of format built-ins in declaration order, which fixes the element offsets, and
// returns the format's number. Each name is called without arguments, so custom elements, which
// need a type and a usage, are added by hand in the tests. An empty list gives a format without
// elements.
int32_t Format(const std::vector<const char*>& adds) {
    Call("vertex_format_begin", {});
    for (const char* add : adds)
        Call(add, {});
    return static_cast<int32_t>(graphicstest::CallReal("vertex_format_end", {}));
}

// CallReal hands back a double, so the slot number is narrowed here once for the callers.
int32_t NewBuffer() {
    return static_cast<int32_t>(graphicstest::CallReal("vertex_create_buffer", {}));
}

// The offset is in bytes, as formats are laid out, and memcpy reads it whatever its alignment.
// Nothing checks the range: offset plus 4 must lie within data, which is empty once a buffer is
// frozen.
float FloatAt(const VertexBuffer& b, size_t offset) {
    float f;
    std::memcpy(&f, b.data.data() + offset, 4);
    return f;
}
// Reads the four bytes as one word in the machine's byte order. On a little-endian machine the
// first byte stored is the lowest, so bytes 01 02 03 FF read as 0xFF030201.
uint32_t WordAt(const VertexBuffer& b, size_t offset) {
    uint32_t w;
    std::memcpy(&w, b.data.data() + offset, 4);
    return w;
}

// One vertex of position 3-D, colour, texture coordinate.
void Vertex24(int32_t buffer, float x, float y) {
    // The elements take 12, 4 and 8 bytes, giving a stride of 24 with colour at offset 12 and
    // texture coordinate at 16. They are written in the format's order, so the checked writers
    // have nothing to warn about.
    Call("vertex_position_3d", {Real(buffer), Real(x), Real(y), Real(0)});
    Call("vertex_colour", {Real(buffer), Real(0xFFFFFF), Real(1)});
    Call("vertex_texcoord", {Real(buffer), Real(0), Real(0)});
}

class VertexBuffers : public BackEndFrame {
protected:
    // The base frame is set up before the vertex area and torn down after it, so frozen buffers
    // and their device buffers are deleted while the frame they were made in still stands.
    void SetUp() override {
        BackEndFrame::SetUp();
        ResetVertexArea();
    }
    void TearDown() override {
        VertexBuffer_SelectVariants(true);
        VertexBuffer_DeleteAll();
        VertexFormat_DeleteAll();
        Buffer_FreeAll();
        BackEndFrame::TearDown();
    }
};

TEST_F(VertexBuffers, TableReusesTheLowestFreeSlot) {
    EXPECT_EQ(NewBuffer(), 0);
    // A requested size of 10 is raised to 256 bytes, while a buffer made without a size starts at
    // 32,768. A new buffer counts no vertices.
    EXPECT_EQ(graphicstest::CallReal("vertex_create_buffer_ext", {Real(10)}), 1);
    EXPECT_EQ(graphicstest::CallReal("vertex_get_buffer_size", {Real(0)}), 32768);
    EXPECT_EQ(graphicstest::CallReal("vertex_get_buffer_size", {Real(1)}), 256);
    EXPECT_EQ(graphicstest::CallReal("vertex_get_number", {Real(1)}), 0);
    // Slots 0 and 1 are taken here. Freeing 0 makes the next buffer land in 0 again, and the one
    // after goes to 2, since 1 is still in use. Scripts may thus see an old number name a new
    // buffer.
    EXPECT_EQ(graphicstest::CallReal("vertex_delete_buffer", {Real(0)}), -1);
    EXPECT_EQ(NewBuffer(), 0);
    EXPECT_EQ(NewBuffer(), 2);

    // Buffers 0, 1 and 2 exist at this point and none has been begun. Numbers 7, 40 and -1
    // therefore test the index check, while rows on buffer 0 get past it and reach the argument
    // count, format and begin/end checks.
    const struct {
        const char* name;
        std::vector<ScriptValue> args;
        const char* error;
    } errors[] = {
        {"vertex_create_buffer", {Real(1)}, "vertex_create_buffer: Illegal argument count"},
        {"vertex_delete_buffer", {Real(7)}, "vertex_delete_buffer: Invalid vertex buffer specified"},
        {"vertex_delete_buffer", {Real(-1)}, "vertex_delete_buffer: Invalid vertex buffer specified"},
        {"vertex_get_number", {Real(40)}, "vertex_get_number: specified vertex buffer doesn't exists"},
        {"vertex_get_buffer_size", {Real(40)}, "Vertex Buffer index is out of range"},
        {"vertex_begin", {Real(0), Real(12345)}, "Illegal vertex format specified"},
        {"vertex_end", {Real(40)}, "Illegal vertex buffer specified."},
        {"vertex_submit", {Real(40), Real(4), Real(-1)}, "vertex_submit: Illegal vertex buffer specified."},
        {"vertex_submit",
         {Real(0), Real(4), Real(-1)},
         "vertex_submit: Must finish with vertex_end() before submitting."},
        {"vertex_position",
         {Real(0), Real(1), Real(2)},
         "VERTEX BUILDER: Must use vertex_begin() before writing to buffer"},
        {"vertex_position", {Real(0), Real(1)}, "VERTEX BUILDER: Illegal argument count"},
        {"vertex_freeze", {Real(40)}, "vertex_freeze: Illegal vertex buffer specified."},
    };
    // The whole message is compared, so a change of wording, capitals or final stop in a built-in
    // fails here; the messages differ between built-ins on purpose of the table.
    for (const auto& e : errors)
        EXPECT_EQ(CallCatching(e.name, e.args).error, e.error) << e.name;
}

TEST_F(VertexBuffers, CheckedWritersGrowOncePerVertexByHalfPlusAVertex) {
    const int32_t format =
        Format({"vertex_format_add_position_3d", "vertex_format_add_colour", "vertex_format_add_texcoord"});
    const int32_t b = NewBuffer();
    Call("vertex_begin", {Real(b), Real(format)});
    for (int i = 0; i < 1365; ++i)
        Vertex24(b, static_cast<float>(i), 0);
    // The pointer is held across the writes that follow: growth replaces the bytes inside the
    // buffer object, not the object, so capacity and data can be read again through it.
    const VertexBuffer* vb = VertexBuffer_Get(b);
    EXPECT_EQ(vb->capacity, 32768u) << "1,365 vertices end at byte 32,760";
    // Only 8 bytes are left after 1,365 vertices, and the next one would end at 32,784. The first
    // element written makes room for the whole vertex: 32,768 plus half of it, 16,384, plus one
    // stride of 24 gives 49,176.
    Call("vertex_position_3d", {Real(b), Real(1365), Real(0), Real(0)});
    EXPECT_EQ(vb->capacity, 32768u + 16384u + 24u);
    Call("vertex_colour", {Real(b), Real(0xFFFFFF), Real(1)});
    Call("vertex_texcoord", {Real(b), Real(0), Real(0)});
    for (int i = 1366; i < 2000; ++i)
        Vertex24(b, static_cast<float>(i), 0);
    EXPECT_EQ(vb->capacity, 49176u) << "no further growth";
    Call("vertex_end", {Real(b)});
    EXPECT_EQ(graphicstest::CallReal("vertex_get_number", {Real(b)}), 2000);
    // 2,000 vertices of 24 bytes fill 48,000 bytes, which the single growth to 49,176 covers.
    EXPECT_EQ(vb->writePosition, 48000u);
    // The last vertex starts at byte 47,976. Its x equals its index, so a vertex misplaced or lost
    // when the bytes were moved would show as another number.
    EXPECT_EQ(FloatAt(*vb, 1999 * 24), 1999.0f);
    EXPECT_EQ(WordAt(*vb, 1999 * 24 + 12), 0xFFFFFFFFu);
    // Beginning again starts over and keeps the capacity.
    Call("vertex_begin", {Real(b), Real(format)});
    EXPECT_EQ(vb->vertexCount, 0);
    EXPECT_EQ(vb->capacity, 49176u);
}

TEST_F(VertexBuffers, ElementsWrittenOutOfOrderWarnOncePerSkippedElement) {
    // A 2-D position takes 8 bytes, so colour lies at 8, the texture coordinate at 12, and the
    // stride is 20.
    const int32_t format =
        Format({"vertex_format_add_position", "vertex_format_add_colour", "vertex_format_add_texcoord"});
    const int32_t b = NewBuffer();
    Call("vertex_begin", {Real(b), Real(format)});
    // Earlier output is dropped and the console captured before the write, so that the two
    // channels can be told apart: the warning must reach the console and leave the script's
    // printed text empty.
    ClearPrinted();
    kktest::ReleaseConsoleCapture runner;
    Call("vertex_texcoord", {Real(b), Real(0.25), Real(0.75)});
    const std::string line =
        "warning - vertex_texcoord - vertex buffer is being filled out of order, should be "
        "filled in same order as format declaration\n";
    // Writing the texture coordinate first passes over position and colour, both still missing, so
    // the same line comes twice.
    EXPECT_EQ(runner.text, line + line) << "on the runner console";
    EXPECT_EQ(Printed(), "");
    const VertexBuffer* vb = VertexBuffer_Get(b);
    // The warning does not stop the write, and the values still go to the element's own offset in
    // the format, not to the start of the vertex.
    EXPECT_EQ(FloatAt(*vb, 12), 0.25f);
    EXPECT_EQ(FloatAt(*vb, 16), 0.75f);
    // Position is first in the format: no warning; colour then has position written.
    runner.text.clear();
    Call("vertex_position", {Real(b), Real(1), Real(2)});
    Call("vertex_color", {Real(b), Real(0x0000FF), Real(0.5)});
    EXPECT_EQ(runner.text, "");
    // Half alpha is 0.5 * 255 = 127.5, cut down to 127 or 0x7F. Red sits in the lowest byte of the
    // colour, so it needs no swap on its way into the word.
    EXPECT_EQ(WordAt(*vb, 8), 0x7F0000FFu) << "red with alpha byte 127";
    // The vertex is counted, and the position moved on by one stride, once its last missing
    // element is written, whichever element that is.
    EXPECT_EQ(vb->vertexCount, 1);
    EXPECT_EQ(vb->writePosition, 20u);

    // Writing an element twice in one vertex, or one the format lacks, is fatal.
    Call("vertex_position", {Real(b), Real(1), Real(2)});
    // The second vertex has its position by now and still lacks colour and texture coordinate.
    // Repeating the position is refused instead of starting a third vertex.
    EXPECT_EQ(CallCatching("vertex_position", {Real(b), Real(1), Real(2)}).error,
              "VERTEX BUILDER: element already written, must write the whole vertex first");
    EXPECT_EQ(CallCatching("vertex_normal", {Real(b), Real(0), Real(0), Real(1)}).error,
              "VERTEX BUILDER: Vertex format does not contain selected type.");
    // A refused end leaves the buffer open with the half-written vertex kept, so the two writes
    // below can complete it and the later end succeeds.
    EXPECT_EQ(CallCatching("vertex_end", {Real(b)}).error, "Must finish writing vertex before end.");
    // float2 finds the only two-float element left: the texture coordinate.
    Call("vertex_float2", {Real(b), Real(5), Real(6)});
    Call("vertex_argb", {Real(b), Real(0x80FF0000u)});
    // The second vertex starts at byte 20, so its texture coordinate is at 32 and its colour at
    // 28. vertex_argb stores its word as given, with no separate alpha argument.
    EXPECT_EQ(FloatAt(*vb, 20 + 12), 5.0f);
    EXPECT_EQ(WordAt(*vb, 20 + 8), 0x80FF0000u);
    Call("vertex_end", {Real(b)});
    EXPECT_EQ(vb->vertexCount, 2);
}

TEST_F(VertexBuffers, ColourAlphaBytesAreClampedAndUbytesKeepTheirLowBits) {
    const int32_t format = Format({"vertex_format_add_colour"});
    const int32_t b = NewBuffer();
    Call("vertex_begin", {Real(b), Real(format)});
    // Each call completes a one-element vertex of 4 bytes, so the three results lie at offsets 0,
    // 4 and 8.
    for (double alpha : {2.0, -1.0, 1.0})
        Call("vertex_colour", {Real(b), Real(0x12345678), Real(alpha)});
    const VertexBuffer* vb = VertexBuffer_Get(b);
    // Alpha 2 is held to 255 and -1 to 0. The top byte 0x12 of the colour is dropped and replaced
    // by the alpha byte, so it cannot leak into the result.
    EXPECT_EQ(WordAt(*vb, 0), 0xFF345678u);
    EXPECT_EQ(WordAt(*vb, 4), 0x00345678u);
    EXPECT_EQ(WordAt(*vb, 8), 0xFF345678u);

    const int32_t bytes = Format({"vertex_format_add_position"});
    (void)bytes;
    Call("vertex_format_begin", {});
    Call("vertex_format_add_custom", {Real(VERTEX_TYPE_UBYTE4), Real(7)});
    const int32_t ubyte = static_cast<int32_t>(graphicstest::CallReal("vertex_format_end", {}));
    // The same buffer is begun again with another format and without an end in between; writing
    // restarts at byte 0 and overwrites the colours.
    Call("vertex_begin", {Real(b), Real(ubyte)});
    Call("vertex_ubyte4", {Real(b), Real(0x101), Real(2), Real(3), Real(255)});
    // 0x101 does not fit a byte and is cut to its low eight bits, 1, where an alpha would have
    // been clamped to 255.
    EXPECT_EQ(WordAt(*vb, 0), 0xFF030201u);
}

// Arguments are read first to last: when two of them hold no number, the
// error names the earlier.
TEST_F(VertexBuffers, ArgumentsAreReadFirstToLast) {
    const int32_t colour = Format({"vertex_format_add_colour"});
    Call("vertex_format_begin", {});
    Call("vertex_format_add_custom", {Real(VERTEX_TYPE_UBYTE4), Real(7)});
    const int32_t ubyte = static_cast<int32_t>(graphicstest::CallReal("vertex_format_end", {}));
    const int32_t b = NewBuffer(), u = NewBuffer();
    // Both buffers are begun first, so the checked writers get as far as reading the text
    // arguments instead of failing on the buffer's state.
    Call("vertex_begin", {Real(b), Real(colour)});
    Call("vertex_begin", {Real(u), Real(ubyte)});
    const int32_t source = Buffer_Create(64, 0, 1);
    const ScriptValue x = valuetest::Str("x");
    const struct {
        const char* name;
        std::vector<ScriptValue> args;
        bool checked;
        // Arguments are counted from 1 with the buffer as the first, so the first text is argument
        // 2, or 3 where a format stands before it. The space after the number keeps "2" from
        // matching a longer one.
        const char* first;
    } calls[] = {
        {"vertex_colour", {Real(b), x, x}, true, "vertex_colour argument 2 "},
        {"vertex_colour", {Real(b), x, x}, false, "vertex_colour argument 2 "},
        {"vertex_ubyte4", {Real(u), x, x, x, x}, true, "vertex_ubyte4 argument 2 "},
        {"vertex_ubyte4", {Real(u), x, x, x, x}, false, "vertex_ubyte4 argument 2 "},
        {"vertex_create_buffer_from_buffer_ext", {Real(source), Real(colour), x, x}, true,
         "vertex_create_buffer_from_buffer_ext argument 3 "},
    };
    // C++ does not fix the order in which the arguments of one call are evaluated, so reads placed
    // inside a call could run backwards. Both variants of a writer are checked, as each does its
    // own reading.
    for (const auto& c : calls) {
        VertexBuffer_SelectVariants(c.checked);
        const std::string error = CallCatching(c.name, c.args).error;
        EXPECT_NE(error.find(c.first), std::string::npos) << c.name << ": " << error;
    }
    // The unchecked submit reads the kind before the texture.
    Call("vertex_end", {Real(b)});
    // The buffer has been ended before this, since an open buffer may not be submitted. Both
    // remaining arguments are text, so the number in the message tells which was read first.
    VertexBuffer_SelectVariants(false);
    const std::string error = CallCatching("vertex_submit", {Real(b), x, x}).error;
    EXPECT_NE(error.find("vertex_submit argument 2 "), std::string::npos) << error;
}

TEST_F(VertexBuffers, UncheckedWritersFollowTheFormatOrderAndSkipDeadBuffers) {
    const int32_t format = Format({"vertex_format_add_position", "vertex_format_add_colour"});
    const int32_t b = NewBuffer();
    VertexBuffer_SelectVariants(false);
    // Not begun, missing and negative buffers are left alone.
    for (double index : {0.0, 40.0, -3.0})
        Call("vertex_position", {Real(index), Real(1), Real(2)});
    // Buffer 0 exists but was not begun, where the checked writer raises an error; the unchecked
    // one returns without moving the write position.
    EXPECT_EQ(VertexBuffer_Get(b)->writePosition, 0u);
    Call("vertex_begin", {Real(b), Real(format)});
    for (int i = 0; i < 3; ++i) {
        Call("vertex_position", {Real(b), Real(i), Real(2)});
        Call("vertex_argb", {Real(b), Real(0xFF00FF00u)});
    }
    const VertexBuffer* vb = VertexBuffer_Get(b);
    EXPECT_EQ(vb->vertexCount, 3);
    // Position and colour make a stride of 12, so three vertices end at byte 36. The third starts
    // at 24, where x is 2, and has its colour at 32.
    EXPECT_EQ(vb->writePosition, 36u);
    EXPECT_EQ(FloatAt(*vb, 24), 2.0f);
    EXPECT_EQ(WordAt(*vb, 32), 0xFF00FF00u);
    // Switching takes effect on the next call by the same name, even for a buffer begun under the
    // other variant, and brings the argument count check back.
    VertexBuffer_SelectVariants(true);
    EXPECT_EQ(CallCatching("vertex_position", {Real(b), Real(1)}).error,
              "VERTEX BUILDER: Illegal argument count");
}

TEST_F(VertexBuffers, CopiesFromByteBuffersCountWholeVertices) {
    const int32_t format =
        Format({"vertex_format_add_position_3d", "vertex_format_add_colour", "vertex_format_add_texcoord"});
    const int32_t source = Buffer_Create(128, 0, 1);
    // Each byte holds its own position, so a value read from a copy tells which source byte it
    // came from.
    std::vector<uint8_t> bytes(100);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i);
    ASSERT_EQ(Buffer_WriteRawByIndex(source, bytes.data(), 100), 0);
    const int32_t vb = static_cast<int32_t>(
        graphicstest::CallReal("vertex_create_buffer_from_buffer", {Real(source), Real(format)}));
    const VertexBuffer* b = VertexBuffer_Get(vb);
    ASSERT_NE(b, nullptr);
    // The count comes from the 100 bytes written, not from the 128 the source can hold: 100 / 24
    // gives 4 whole vertices. The 4 bytes left over are copied too, so the write position is 100
    // and not 96.
    EXPECT_EQ(b->vertexCount, 4);
    EXPECT_EQ(b->writePosition, 100u);
    EXPECT_EQ(b->capacity, 256u);
    EXPECT_EQ(b->data[99], 99);

    // The third argument is a byte offset and the fourth a count of vertices. Two vertices of 24
    // bytes give a capacity of exactly 48, without the 256 minimum, and the first byte copied is
    // number 24.
    const int32_t ext = static_cast<int32_t>(graphicstest::CallReal(
        "vertex_create_buffer_from_buffer_ext", {Real(source), Real(format), Real(24), Real(2)}));
    const VertexBuffer* e = VertexBuffer_Get(ext);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->capacity, 48u);
    EXPECT_EQ(e->vertexCount, 2);
    EXPECT_EQ(e->data[0], 24);

    // The buffer built-ins read the vertex buffer through the lookup.
    VertexBuffer_LendToBuffers();
    const double copy =
        graphicstest::CallReal("buffer_create_from_vertex_buffer", {Real(vb), Real(0), Real(1)});
    ASSERT_GE(copy, 0);
    // The byte buffer gets the counted vertices, 4 * 24 = 96 bytes, and not the 4 stray bytes
    // behind them.
    EXPECT_EQ(Buffer_Get(static_cast<int32_t>(copy))->Size(), 96);
    EXPECT_EQ(Buffer_Get(static_cast<int32_t>(copy))->Data()[95], 95);
    // The lookup is shared by the process and the fixture's reset does not touch it, so the test
    // that lends it takes it back.
    Buffer_SetVertexLookup(nullptr);

    EXPECT_EQ(CallCatching("vertex_create_buffer_from_buffer", {Real(55), Real(format)}).error,
              "vertex_create_buffer_from_buffer: specified buffer doesn't exists");
    EXPECT_EQ(
        CallCatching("vertex_create_buffer_from_buffer_ext", {Real(source), Real(999), Real(0), Real(1)})
            .error,
        "vertex_create_buffer_from_buffer_ext: specified vertex format doesn't exist");
}

// A format without elements would divide by its zero stride; sizes past a
// 32-bit byte count would wrap. Both are refused and make nothing.
TEST_F(VertexBuffers, EmptyFormatsAndOversizedCountsMakeNoBuffer) {
    const int32_t empty = Format({});
    // The stride is 16, so 200,000,000 vertices would need 3,200,000,000 bytes, more than a signed
    // 32-bit count can hold.
    const int32_t format = Format({"vertex_format_add_position_3d", "vertex_format_add_colour"});
    const int32_t source = Buffer_Create(64, 0, 1);
    const int32_t b = NewBuffer();
    const struct {
        const char* name;
        std::vector<ScriptValue> args;
        const char* error;
    } refusals[] = {
        {"vertex_create_buffer_from_buffer",
         {Real(source), Real(empty)},
         "vertex_create_buffer_from_buffer: vertex format has no elements"},
        {"vertex_create_buffer_from_buffer_ext",
         {Real(source), Real(empty), Real(0), Real(4)},
         "vertex_create_buffer_from_buffer_ext: vertex format has no elements"},
        {"vertex_create_buffer_from_buffer_ext",
         {Real(source), Real(format), Real(0), Real(200000000)},
         "vertex_create_buffer_from_buffer_ext: vertex count out of range"},
        {"vertex_create_buffer_from_buffer_ext",
         {Real(source), Real(format), Real(0), Real(-1)},
         "vertex_create_buffer_from_buffer_ext: vertex count out of range"},
        {"vertex_create_buffer_ext", {Real(4294967295.0)}, "vertex_create_buffer_ext: size too large"},
    };
    for (const auto& r : refusals) {
        const graphicstest::Outcome o = CallCatching(r.name, r.args);
        EXPECT_EQ(o.error, r.error) << r.name;
    }
    // The lowest free slot is handed out first, so a buffer made by any refused call would have
    // appeared right behind b.
    EXPECT_EQ(VertexBuffer_Get(b + 1), nullptr) << "no buffer was made";
}

// A format without elements is begun, written and ended like any other;
// submitting it meets the checks every format meets.
TEST_F(VertexBuffers, AFormatWithoutElementsIsWrittenButDrawsNothing) {
    const int32_t empty = Format({});
    const int32_t b = NewBuffer();
    EXPECT_EQ(CallCatching("vertex_begin", {Real(b), Real(empty)}).error, "");
    // While a buffer is open its format number is held in formatWriting; after the end it is found
    // in finishedFormat, which is what a submit goes by.
    EXPECT_EQ(VertexBuffer_Get(b)->formatWriting, empty);
    EXPECT_EQ(CallCatching("vertex_position", {Real(b), Real(1), Real(2)}).error,
              "VERTEX BUILDER: Vertex format does not contain selected type.");
    VertexBuffer_SelectVariants(false);
    // The unchecked writers do not complain that the element is absent. 20,000 calls are more than
    // the 16,383 vertices of one submit chunk, so a check placed after the chunking would show up
    // as allocations below.
    for (int i = 0; i < 20000; ++i)
        Call("vertex_argb", {Real(b), Real(0xFFFFFFFFu)});
    VertexBuffer_SelectVariants(true);
    Call("vertex_end", {Real(b)});
    EXPECT_EQ(VertexBuffer_Get(b)->finishedFormat, empty);
    // Without a shader of the game's the format lacks position and colour,
    // in both variants, whatever number of vertices it counts.
    const char* refusal =
        "vertex_submit: vertex format not supported by fixed function emulation (at a minimum you need "
        "position and colour)";
    VertexBuilder_ResetStats();
    EXPECT_EQ(CallCatching("vertex_submit", {Real(b), Real(pr_trianglelist), Real(-1)}).error, refusal);
    VertexBuffer_SelectVariants(false);
    EXPECT_EQ(CallCatching("vertex_submit", {Real(b), Real(pr_trianglelist), Real(-1)}).error, refusal);
    VertexBuffer_SelectVariants(true);
    // The refusal comes before the batch is asked for room, in both variants.
    EXPECT_EQ(VertexBuilder_Stats().allocations, 0u);
}

TEST_F(VertexBuffers, LargeListsAreSubmittedInChunksAndLargeStripsNotAtAll) {
    const int32_t format =
        Format({"vertex_format_add_position_3d", "vertex_format_add_colour", "vertex_format_add_texcoord"});
    // 480,000 bytes make 20,000 vertices without 60,000 writer calls; their content does not
    // matter, as the test looks at counts.
    std::vector<uint8_t> zeros(20000 * 24);
    const int32_t source = Buffer_Create(static_cast<int32_t>(zeros.size()) + 1, 0, 1);
    ASSERT_EQ(Buffer_WriteRawByIndex(source, zeros.data(), static_cast<int32_t>(zeros.size())), 0);
    const int32_t b = static_cast<int32_t>(
        graphicstest::CallReal("vertex_create_buffer_from_buffer", {Real(source), Real(format)}));
    ASSERT_EQ(VertexBuffer_Get(b)->vertexCount, 20000);

    VertexBuilder_ResetStats();
    Call("vertex_submit", {Real(b), Real(pr_trianglelist), Real(-1)});
    // Flushing hands over what is still waiting, so the statistics cover the whole submit.
    VertexBuilder_Flush();
    // 16,383 is 3 * 5,461, so a chunk ends between two triangles. A chunk size that is no multiple
    // of three would tear one apart.
    EXPECT_EQ(VertexBuilder_Stats().allocations, 2u) << "16,383 then 3,617 vertices";
    EXPECT_EQ(VertexBuilder_Stats().frameVertices, 20000u);

    VertexBuilder_ResetStats();
    // Triangles of a strip share vertices with their neighbours, so it cannot be cut like a list.
    // One too large for a single request asks the batch for nothing.
    Call("vertex_submit", {Real(b), Real(pr_trianglestrip), Real(-1)});
    VertexBuilder_Flush();
    EXPECT_EQ(VertexBuilder_Stats().allocations, 0u);

    // A small buffer is one request; a format lacking colour is refused
    // without a user shader.
    const int32_t small = NewBuffer();
    Call("vertex_begin", {Real(small), Real(format)});
    for (int i = 0; i < 3; ++i)
        Vertex24(small, 0, 0);
    Call("vertex_end", {Real(small)});
    VertexBuilder_ResetStats();
    Call("vertex_submit", {Real(small), Real(pr_trianglefan), Real(-1)});
    // No flush comes before these checks: the three vertices must still be waiting in the batch.
    EXPECT_EQ(VertexBuilder_Stats().allocations, 1u);
    EXPECT_EQ(VertexBuilder_BatchCount(), 3u);
    const int32_t positions = Format({"vertex_format_add_position"});
    const int32_t bare = NewBuffer();
    Call("vertex_begin", {Real(bare), Real(positions)});
    Call("vertex_position", {Real(bare), Real(0), Real(0)});
    Call("vertex_end", {Real(bare)});
    EXPECT_EQ(CallCatching("vertex_submit", {Real(bare), Real(pr_pointlist), Real(-1)}).error,
              "vertex_submit: vertex format not supported by fixed function emulation (at a minimum you need "
              "position and colour)");
    // A finished buffer keeps its format's number, which is looked up at each submit. Deleting the
    // format therefore changes the error from an unsupported format to an invalid one.
    Call("vertex_format_delete", {Real(positions)});
    EXPECT_EQ(CallCatching("vertex_submit", {Real(bare), Real(pr_pointlist), Real(-1)}).error,
              "vertex_submit: vertex format invalid");
}

// A red square of two triangles in a position-3-D and colour format.
int32_t RedSquare(int32_t format) {
    const int32_t b = NewBuffer();
    Call("vertex_begin", {Real(b), Real(format)});
    // Both triangles run round in the same direction and meet on the diagonal from (0,0) to (8,8).
    const float corners[6][2] = {{0, 0}, {8, 0}, {8, 8}, {8, 8}, {0, 8}, {0, 0}};
    for (const auto& c : corners) {
        Call("vertex_position_3d", {Real(b), Real(c[0]), Real(c[1]), Real(0)});
        Call("vertex_colour", {Real(b), Real(0x0000FF), Real(1)});
    }
    Call("vertex_end", {Real(b)});
    return b;
}

TEST_F(VertexBuffers, FrozenBuffersDrawFromTheirOwnDeviceBuffer) {
    const int32_t format = Format({"vertex_format_add_position_3d", "vertex_format_add_colour"});
    const int32_t b = RedSquare(format);
    // Beginning the finished buffer again opens it, which is the state a freeze must refuse.
    Call("vertex_begin", {Real(b), Real(format)});
    EXPECT_EQ(CallCatching("vertex_freeze", {Real(b)}).error,
              "vertex_freeze: must end the vertex builder first");
    Call("vertex_end", {Real(b)});
    const int32_t square = RedSquare(format);
    Call("vertex_freeze", {Real(square)});
    const VertexBuffer* vb = VertexBuffer_Get(square);
    // What follows needs a frozen buffer, so the test stops here if freezing failed.
    ASSERT_TRUE(vb->frozen);
    EXPECT_TRUE(vb->data.empty());
    // A frozen buffer is turned away with the same words as a number that names no buffer, by the
    // freeze as well as by the writers.
    EXPECT_EQ(CallCatching("vertex_freeze", {Real(square)}).error,
              "vertex_freeze: Illegal vertex buffer specified.");
    EXPECT_EQ(CallCatching("vertex_position_3d", {Real(square), Real(0), Real(0), Real(0)}).error,
              "VERTEX BUILDER: Illegal vertex buffer specified.");
    // The kinds allowed are narrower for frozen buffers: a fan is refused here, while an unfrozen
    // buffer may be submitted as one through the batch.
    EXPECT_EQ(CallCatching("vertex_submit", {Real(square), Real(pr_trianglefan), Real(-1)}).error,
              "vertex_submit: Primitive type error.");

    Clear(0xFF000000u);
    VertexBuilder_ResetStats();
    Call("vertex_submit", {Real(square), Real(pr_trianglelist), Real(-1)});
    EXPECT_EQ(VertexBuilder_Stats().allocations, 0u) << "drawn without the batch";
    // The draw is counted without a flush, because it does not wait in the batch.
    EXPECT_EQ(VertexBuilder_Stats().drawCalls, 1u);
    EXPECT_EQ(Pixel(4, 4), 0xFF0000FFu);

    // After the device buffers were released the kept vertices make it again.
    VertexBuffer_ReleaseAllGPU();
    EXPECT_EQ(vb->gpu, nullptr);
    // Clearing again removes the first square, so red at (4,4) proves a second draw. The point
    // (20,20) lies outside the square and must stay black.
    Clear(0xFF000000u);
    Call("vertex_submit", {Real(square), Real(pr_trianglelist), Real(-1)});
    EXPECT_NE(vb->gpu, nullptr);
    EXPECT_EQ(Pixel(4, 4), 0xFF0000FFu);
    EXPECT_EQ(Pixel(20, 20), 0xFF000000u);

    // The buffer built-ins refuse frozen buffers.
    VertexBuffer_LendToBuffers();
    EXPECT_EQ(CallCatching("buffer_create_from_vertex_buffer", {Real(square), Real(0), Real(1)}).error,
              "buffer_create_from_vertex_buffer: Can't create buffer from frozen vertex buffer.");
    Buffer_SetVertexLookup(nullptr);
    EXPECT_EQ(graphicstest::CallReal("vertex_delete_buffer", {Real(square)}), -1);
}

// The batch's texture stage samples white when nothing is bound there, so a
// textured format drawn with texture -1, by the batch or from its frozen
// buffer, shows its vertices' own colours.
TEST_F(VertexBuffers, ATexturedFormatDrawnWithoutATextureShowsItsVertexColours) {
    const int32_t format =
        Format({"vertex_format_add_position_3d", "vertex_format_add_colour", "vertex_format_add_textcoord"});
    const int32_t b = NewBuffer();
    Call("vertex_begin", {Real(b), Real(format)});
    const float corners[6][2] = {{0, 0}, {8, 0}, {8, 8}, {8, 8}, {0, 8}, {0, 0}};
    for (const auto& c : corners) {
        Call("vertex_position_3d", {Real(b), Real(c[0]), Real(c[1]), Real(0)});
        Call("vertex_colour", {Real(b), Real(0x00FF00), Real(1)});
        Call("vertex_texcoord", {Real(b), Real(0), Real(0)});
    }
    Call("vertex_end", {Real(b)});
    // Freezing cannot be taken back within the loop, so the batch has to come first. The same
    // buffer serves both passes, and the clear keeps the first result from standing in for the
    // second.
    for (bool frozen : {false, true}) {
        if (frozen) Call("vertex_freeze", {Real(b)});
        Clear(0xFF000000u);
        Call("vertex_submit", {Real(b), Real(pr_trianglelist), Real(-1)});
        EXPECT_EQ(Pixel(4, 4), 0xFF00FF00u) << (frozen ? "frozen" : "through the batch");
    }
}

// The runner program drawing a textured square of its own vertices with a
// texture as sprite_get_texture hands it out, in the checked and (release
// mode) the unchecked vertex_submit: the sprite's green page shows; a text
// in the texture's place is refused by the conversion's own message.
TEST(VertexSubmitProgram, TakesATextureValueAsTheSpriteGivesIt) {
    // The program runs as a process of its own, so this test needs no fixture, but it can do
    // nothing without the built runner.
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    using runnerprogram::Arg;
    struct Case {
        const char* what;
        bool releaseMode;
        Arg texture;
        const char* error; // "" when the square is drawn
    };
    const Case cases[] = {
        {"checked", false, Arg::Global("tex"), ""},
        {"unchecked", true, Arg::Global("tex"), ""},
        {"a text", false, Arg("page"),
         "vertex_submit argument 3 incorrect type (string) expecting a Number or Pointer"},
    };
    for (const Case& c : cases) {
        // Release mode is chosen in the create script, ahead of the draw script that submits.
        // Format, buffer and texture are kept in globals, since the draw script needs them later.
        runnerprogram::ScriptText create;
        create.Call("application_surface_enable", {0}).Call("vsl_release_mode", {c.releaseMode ? 1 : 0});
        create.Call("vertex_format_begin", {})
            .Call("vertex_format_add_position", {})
            .Call("vertex_format_add_colour", {})
            .Call("vertex_format_add_texcoord", {})
            .Store("fmt", "vertex_format_end", {})
            .Store("vb", "vertex_create_buffer", {})
            .Store("tex", "sprite_get_texture", {0, 0});
        runnerprogram::ScriptText draw;
        draw.Call("draw_clear", {0}).Call("vertex_begin", {Arg::Global("vb"), Arg::Global("fmt")});
        // Corners are 0 or 1: used as they are for the texture coordinates, and times 64 for
        // positions, so the square fills the 64 by 64 window.
        const int corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}};
        for (const auto& k : corners)
            draw.Call("vertex_position", {Arg::Global("vb"), k[0] * 64, k[1] * 64})
                .Call("vertex_colour", {Arg::Global("vb"), 0xFFFFFF, 1})
                .Call("vertex_texcoord", {Arg::Global("vb"), k[0], k[1]});
        // The pixel is read after the submit in the same script, and the game then ends itself, so
        // a successful run needs no outside stop.
        draw.Call("vertex_end", {Arg::Global("vb")})
            .Call("vertex_submit", {Arg::Global("vb"), pr_trianglelist, c.texture})
            .Call("$PRINT", {"pixel "})
            .Print("draw_getpixel", {20, 20})
            .Call("game_end", {});
        kkfixture::Description d;
        d.header.formatVersion = 17;
        d.header.runtimeMajor = 2;
        d.header.windowWidth = d.header.windowHeight = 64;
        // Names and scripts go in the same order, create then draw, and the object's two events
        // refer to them by that position.
        d.code = {"vsl_Object_oMesh_Create_0", "vsl_Object_oMesh_Draw_0"};
        runnerprogram::UseScripts(d, {&create, &draw});
        runnerprogram::OneObjectRoom(d, "oMesh", {{0, 0, 0}, {8, 0, 1}}, "rMesh", 64, 64, 0, 0);
        // All four pixels of the page are opaque green, so the result does not depend on filtering
        // or on where in the page a sample falls.
        d.texturePages = {{kkfixture::RawPageImage(2, 2, std::vector<uint32_t>(4, 0xFF00FF00u)), 0, 0}};
        kkfixture::TexturePageEntry whole;
        whole.width = whole.height = whole.targetWidth = whole.targetHeight = 2;
        whole.untrimmedWidth = whole.untrimmedHeight = 2;
        d.texturePageEntries = {whole};
        kkfixture::Sprite green;
        green.name = "sGreen";
        green.width = green.height = 2;
        // The box's right and bottom edges are the last pixel inside, so a width of 2 gives 1.
        green.bboxRight = green.bboxBottom = 1;
        green.frames = {0};
        d.sprites = {green};
        const runnerprogram::Outcome run = runnerprogram::Run(d, "vertex_submit");
        // An expected error must both appear in the log and make the run end with a nonzero code.
        // The pixel check is skipped, as the script fails before it prints.
        if (c.error[0] != 0) {
            EXPECT_NE(run.log.find(c.error), std::string::npos) << c.what << "\n" << run.log;
            EXPECT_NE(run.code, 0) << c.what;
            continue;
        }
        EXPECT_EQ(run.code, 0) << c.what << "\n" << run.err << run.log;
        // 65280 is 0x00FF00, green without an alpha byte. The vertices are white, so a lost
        // texture would give 16777215 instead, and a missing square the cleared 0.
        EXPECT_NE(run.log.find("pixel 65280\n"), std::string::npos) << c.what << ": the green page\n" << run.log;
    }
}

} // namespace
