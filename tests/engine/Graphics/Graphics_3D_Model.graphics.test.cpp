// 3-D models: the text form as written and read back (file and buffer),
// malformed model data refused whole, the table's slot reuse, the save and
// load built-ins over the save area, and drawing a model that went through
// a file, with its recorded node replayed and recoloured.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/Base/Console.h"
#include "engine/Buffer/Buffer_Core.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Graphics/Graphics_3D_Model.h"
#include "engine/Code/Code_Function.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_Legacy3D.h"
#include "engine/Graphics_API/GraphicsRecorder.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "support/BackEndTestKit.h"
#include "support/ConversionTestSupport.h"
#include "support/FilesTestSupport.h"
#include "support/GraphicsTestSupport.h"

namespace {

// The legacy names belong to the version-1 runtime only; whatever the
// table was filled for, these tests need them.
void EnsureLegacyNames() {
    graphicstest::EnsureRegistered();
    // Names that are already found are skipped, so running this before each test registers nothing
    // twice.
    for (GraphicsBuiltinList list : {Model3D_Builtins(), Legacy3D_Builtins()})
        for (const GraphicsBuiltin& b : list)
            if (Builtin_FindByName(b.name) < 0) Builtin_Register(b.name, b.callback, b.argc);
}

using graphicstest::Call;
using graphicstest::CallReal;
using valuetest::Real;
using valuetest::Str;

// Wraps plain numbers as script values, model index included. Calls that need a string build their
// list by hand with Str.
std::vector<ScriptValue> Args(std::initializer_list<double> values) {
    std::vector<ScriptValue> out;
    for (double v : values)
        out.push_back(Real(v));
    return out;
}

// Gives null for a destroyed slot, so tests dereference the result only for models they know to be
// alive.
Model3D* ModelAt(double index) {
    return Model3D_Get(static_cast<int32_t>(index));
}

// Counts lines from 0 and needs at least n line breaks in the text. For "100\n2\n" and n = 1 the
// search starts at offset 4 and returns "2"; a last line without a break is returned to its end.
std::string LineOf(const std::string& text, int n) {
    size_t at = 0;
    for (int i = 0; i < n; ++i)
        at = text.find('\n', at) + 1;
    return text.substr(at, text.find('\n', at) - at);
}

// The model table is global, so it is emptied on both sides of each test and no model is carried
// into the next one.
class Models : public testing::Test {
protected:
    void SetUp() override {
        EnsureLegacyNames();
        Model3D_ResetTable();
    }
    void TearDown() override { Model3D_ResetTable(); }
};

TEST_F(Models, ACylinderLineHoldsItsValuesWithFourDecimals) {
    const double m = CallReal("d3d_model_create", {});
    Call("d3d_model_cylinder", Args({m, 1, 2, 3, 4, 5, 6, 2, 0.5, 1, 24}));
    Call("d3d_model_vertex_colour", Args({m, -1.5, 0, 0, 16777215, 0.25}));
    const std::string text = Model3D_SaveText(*ModelAt(m));
    EXPECT_EQ(LineOf(text, 0), "100");
    EXPECT_EQ(LineOf(text, 1), "2");
    // One space, then each value right-aligned in ten characters.
    EXPECT_EQ(LineOf(text, 2), "11     1.0000     2.0000     3.0000     4.0000     5.0000     6.0000     2.0000"
                               "     0.5000     1.0000    24.0000");
    // A line has ten values whatever the command uses; the five that a coloured vertex lacks are
    // written as zeros. 16777215.0000 is 13 characters long, so it overflows its column and only
    // the separating space keeps it apart from its neighbour.
    EXPECT_EQ(LineOf(text, 3), "3    -1.5000     0.0000     0.0000 16777215.0000     0.2500     0.0000     0.0000"
                               "     0.0000     0.0000     0.0000");

    Model3D back;
    std::string error;
    ASSERT_TRUE(Model3D_LoadFromMemory(back, text.data(), text.size(), &error)) << error;
    ASSERT_EQ(back.commands.size(), 2u);
    EXPECT_EQ(back.commands[0].code, 11);
    // The values of a command share one array read as .f or .i: the cylinder's size and repeat
    // values are floats, while its closed flag, its steps and a vertex's colour come back as
    // integers.
    EXPECT_EQ(back.commands[0].p[7].f, 0.5f);
    EXPECT_EQ(back.commands[0].p[8].i, 1) << "closed";
    EXPECT_EQ(back.commands[0].p[9].i, 24) << "steps";
    EXPECT_EQ(back.commands[1].p[3].i, 16777215) << "colour";
}

TEST_F(Models, ShortLinesTakeTheRestFromTheLineBefore) {
    // CR, LF and NUL all end lines, and runs of them are one break.
    const std::string text = std::string("100\r\n3\r\n") + "2 1 2 3 4 5 6 7 8 9 10\n\n" + "14 11 12 13 14 15 16" +
                             '\0' + "13 0 0 0 0 0 0 1 1 20.9";
    Model3D model;
    std::string error;
    // The size goes in with the data, so the NUL inside the text acts as a line break and does not
    // cut the text short.
    ASSERT_TRUE(Model3D_LoadFromMemory(model, text.data(), text.size(), &error)) << error;
    ASSERT_EQ(model.commands.size(), 3u);
    const Model3DCommand& wall = model.commands[1];
    // The wall line gives six values, 11 to 16, which fill p[0] to p[5]; p[6] to p[9] keep 7, 8, 9
    // and 10 from the line above.
    EXPECT_EQ(wall.p[5].f, 16.0f);
    EXPECT_EQ(wall.p[6].f, 7.0f) << "value 7 from the line before";
    EXPECT_EQ(wall.p[9].f, 10.0f);
    EXPECT_EQ(model.commands[2].p[8].i, 20) << "an ellipsoid's steps are truncated";
}

TEST_F(Models, MalformedDataLeavesTheModelEmptyWithAReason) {
    // The reason is only a part of the expected message, looked up with find, so the wording
    // around it may change.
    struct Case {
        const char* what;
        std::string data;
        const char* reason;
    };
    // The version line must match exactly, so even a trailing space is refused. Commands are
    // numbered from 1 in the messages, and a count too large for 32 bits is cut to 2147483647, as
    // the last case shows.
    const Case cases[] = {
        {"another version", "101\n1\n2 0 0 0\n", "version"},
        {"nothing at all", "", "version"},
        {"the version with more after it", "100 \n0\n", "version"},
        {"fewer lines than declared", "100\n3\n2 1 1 1\n2 2 2 2\n", "ends after 2 of 3"},
        {"a line without a code", "100\n2\n2 1 1 1\nabc 1 2\n", "command 2 has no command code"},
        {"a huge count and no lines", "100\n2147483647999\n", "ends after 0 of 2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Model3D model;
        // Starts with one command in the model, so that an empty model afterwards proves the
        // failed load cleared it.
        Model3D_AddCommand(model, Model3DCommand{});
        std::string error;
        EXPECT_FALSE(Model3D_LoadFromMemory(model, c.data.data(), c.data.size(), &error));
        EXPECT_TRUE(model.commands.empty()) << "the old commands are gone, nothing half-read stays";
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // A count that is no number, or negative, is an empty model.
    for (const std::string data : {"100\nxyz\n", "100\n-4\n", "100"}) {
        Model3D model;
        // These loads succeed, unlike the cases above, and the null shows that a caller may leave
        // out the error text. The last text has no count line at all.
        EXPECT_TRUE(Model3D_LoadFromMemory(model, data.data(), data.size(), nullptr)) << data;
        EXPECT_TRUE(model.commands.empty());
    }
}

TEST_F(Models, BufferRoundTripReadsFromTheStartWhereverThePositionIs) {
    const double m = CallReal("d3d_model_create", {});
    Call("d3d_model_primitive_begin", Args({m, double(pr_trianglelist)}));
    Call("d3d_model_vertex_normal_texture_colour", Args({m, 1, 2, 3, 0, 0, -1, 0.5, 0.75, 255, 1}));
    Call("d3d_model_primitive_end", Args({m}));
    Call("d3d_model_cone", Args({m, 0, 0, 0, 8, 8, 8, 1, 1, 0, 7}));
    // Sixteen bytes cannot hold the saved text, so the save depends on the buffer being a growing
    // one.
    const int32_t buffer = Buffer_Create(16, BUFFER_GROW, 1);
    ASSERT_GE(buffer, 0);
    Call("d3d_model_save_buffer", Args({m, double(buffer)}));
    Buffer_Standard* b = Buffer_Get(buffer);
    // The length 5 is given explicitly, since a string built from the literal alone would stop at
    // its NUL and the terminator would go unchecked.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b->Data()), 5), std::string("100\n\0", 5))
        << "each line a buffer string with its NUL";
    // Leaves the position in the middle of the data; a load that read on from there would miss the
    // version line and fail.
    b->Seek(BUFFER_SEEK_START, 9);
    const double other = CallReal("d3d_model_create", {});
    // Created just before the load, so the captured text is that of this one call.
    filestest::ConsoleCapture debug(g_DebugConsole);
    Call("d3d_model_load_buffer", Args({other, double(buffer)}));
    EXPECT_EQ(debug.Text(), "Calling d3d_model_load_buffer");
    // Comparing the saved texts covers the command count, each code and each value down to four
    // decimals.
    EXPECT_EQ(Model3D_SaveText(*ModelAt(other)), Model3D_SaveText(*ModelAt(m)));
    Buffer_Delete(buffer);
}

TEST_F(Models, SlotsAreReusedAndBadIndicesIgnoredSilently) {
    const double a = CallReal("d3d_model_create", {});
    const double b = CallReal("d3d_model_create", {});
    EXPECT_EQ(b, a + 1);
    // Frees the lower of the two slots while b stays alive, so the next create must fill the gap
    // and not extend the table.
    Call("d3d_model_destroy", Args({a}));
    EXPECT_EQ(ModelAt(a), nullptr);
    EXPECT_EQ(CallReal("d3d_model_create", {}), a);
    // One index below the table and one past its end; the destroyed b further down is the third
    // kind, an index inside the table whose slot is null.
    for (double bad : {-1.0, 99.0}) {
        Call("d3d_model_vertex", Args({bad, 1, 2, 3}));
        Call("d3d_model_draw", Args({bad, 0, 0, 0, -1}));
        Call("d3d_model_clear", Args({bad}));
        Call("d3d_model_destroy", Args({bad}));
    }
    Call("d3d_model_destroy", Args({b}));
    Call("d3d_model_vertex", Args({b, 1, 2, 3})); // a null slot
    EXPECT_EQ(ModelAt(b), nullptr);
}

// The names read their arguments first to last: of two that hold no
// number, the error names the earlier.
TEST_F(Models, ArgumentsAreReadFirstToLast) {
    const double m = CallReal("d3d_model_create", {});
    const struct {
        const char* name;
        int argc;
    } cases[] = {
        {"d3d_model_draw", 5}, {"d3d_model_vertex_normal_texture_colour", 11}, {"d3d_model_cylinder", 11}};
    for (const auto& c : cases) {
        std::vector<ScriptValue> args = Args({m});
        // Pads with zeros to the full argument count, so that the only thing wrong with the call
        // is the two strings. For d3d_model_draw the list becomes m, "x", 0, 0, "y".
        args.resize(static_cast<size_t>(c.argc), Real(0));
        args[1] = Str("x");
        args.back() = Str("y");
        const std::string error = graphicstest::CallCatching(c.name, args).error;
        // Messages count arguments from 1, so args[1] is argument 2. Reading from the last
        // argument would have named 5 or 11 instead.
        EXPECT_NE(error.find(std::string(c.name) + " argument 2 "), std::string::npos) << error;
    }
}

class ModelFiles : public filestest::FilePlaces {
protected:
    void SetUp() override {
        // The base class sets up its places first and TearDown undoes the steps in reverse.
        FilePlaces::SetUp();
        EnsureLegacyNames();
        Model3D_ResetTable();
    }
    void TearDown() override {
        Model3D_ResetTable();
        FilePlaces::TearDown();
    }
};

TEST_F(ModelFiles, SaveWritesIntoTheSaveAreaAndLoadFindsIt) {
    const double m = CallReal("d3d_model_create", {});
    Call("d3d_model_block", Args({m, 0, 0, 0, 1, 1, 1, 1, 1}));
    Call("d3d_model_save", {Real(m), Str("models/box.txt")});
    EXPECT_EQ(filestest::ReadAll(Save("models/box.txt")), Model3D_SaveText(*ModelAt(m)));

    const double other = CallReal("d3d_model_create", {});
    EXPECT_EQ(CallReal("d3d_model_load", {Real(other), Str("models/box.txt")}), 1.0);
    EXPECT_EQ(ModelAt(other)->commands.size(), 1u);

    // The game folder is the second place looked in.
    filestest::WriteAll(Game("shipped.txt"), "100\n1\n14 0 0 0 4 0 4 1 1 0 0\n");
    EXPECT_EQ(CallReal("d3d_model_load", {Real(other), Str("shipped.txt")}), 1.0);
    EXPECT_EQ(ModelAt(other)->commands.at(0).code, 14);

    // This capture lives to the end of the test and keeps collecting, so the exact comparison
    // works only for the first message; the later one has to be searched for.
    filestest::ConsoleCapture debug(g_DebugConsole);
    EXPECT_EQ(CallReal("d3d_model_load", {Real(other), Str("missing.txt")}), 0.0);
    EXPECT_EQ(debug.Text(), "d3d_model_load - unable to find file missing.txt\n");
    // The one command is the floor or wall line from shipped.txt. It also shows that a load
    // replaces the commands, as adding to the block loaded earlier would have made two.
    EXPECT_EQ(ModelAt(other)->commands.size(), 1u) << "a missing file changes nothing";

    // A file that is not a model: said on the debug console, model empty.
    filestest::WriteAll(Save("junk.txt"), "PNG\x1a\n\x01\x02");
    // The result says that the file was found, not that it held a model: junk gives 1 with an
    // emptied model, a missing file gives 0 and leaves the model as it was.
    EXPECT_EQ(CallReal("d3d_model_load", {Real(other), Str("junk.txt")}), 1.0);
    EXPECT_TRUE(ModelAt(other)->commands.empty());
    EXPECT_NE(debug.Text().find("is not a model file"), std::string::npos) << debug.Text();

    // A name that leaves the save area is refused and writes nothing.
    Call("d3d_model_save", {Real(m), Str("../escape.txt")});
    EXPECT_FALSE(filestest::Exists(Root() + "/data/escape.txt"));
}

// Draws in 3-D mode onto a black picture, with one model unit per pixel, so the tests can read a
// pixel at the coordinates they drew to.
class ModelDrawing : public BackEndFrame {
protected:
    void SetUp() override {
        BackEndFrame::SetUp();
        EnsureLegacyNames();
        Model3D_ResetTable();
        Draw_ResetState();
        Draw_SetAlpha(1.0f);
        Call("d3d_start", {});
        // Comes after d3d_start so that this flat projection is the one in force when the models
        // are drawn.
        GR_SetProjectionOrtho(0, 0, kWidth, kHeight, 0);
        // Vertices still waiting are sent out before the clear; left queued, they would be drawn
        // over the cleared picture.
        VertexBuilder_Flush();
        GR_D3D_Clear(0xFF000000u, 1.0f, 3);
    }
    void TearDown() override {
        // The models go first, while the device that their recorded nodes have buffers on is still
        // there.
        Model3D_ResetTable();
        Call("d3d_end", {});
        Draw_ResetState();
        BackEndFrame::TearDown();
    }
    // A model of one floor (two triangles) and a 4 x 4 white texture.
    static double FloorModel() {
        const double m = CallReal("d3d_model_create", {});
        Call("d3d_model_floor", Args({m, 0, 0, 5, 10, 10, 5, 1, 1}));
        return m;
    }
    static int WhiteTexture() {
        // Sixteen pixels of four bytes each, hence the 64 passed as the last argument. The caller
        // owns the returned index and frees it.
        std::vector<uint32_t> pixels(4 * 4, 0xFFFFFFFFu);
        return Texture_CreateFromPixels(pixels.data(), 4, 4, 4 * 4 * 4);
    }
};

TEST_F(ModelDrawing, AModelThroughAFileDrawsAtItsOffsetAndRecolours) {
    // A block that takes the draw colour and a triangle with its own colour.
    const double m = CallReal("d3d_model_create", {});
    Call("d3d_model_block", Args({m, 0, 0, 10, 12, 12, 20, 1, 1}));
    Call("d3d_model_primitive_begin", Args({m, double(pr_trianglelist)}));
    Call("d3d_model_vertex_colour", Args({m, 30, 30, 5, 0xFF0000, 1}));
    Call("d3d_model_vertex_colour", Args({m, 40, 30, 5, 0xFF0000, 1}));
    Call("d3d_model_vertex_colour", Args({m, 30, 40, 5, 0xFF0000, 1}));
    Call("d3d_model_primitive_end", Args({m}));

    // The process id keeps test processes that run at the same time from sharing a file.
    const std::string path = testing::TempDir() + "legacy3d_model_roundtrip_" + std::to_string(getpid()) + ".txt";
    ASSERT_TRUE(Model3D_SaveToFile(*ModelAt(m), path.c_str()));
    const double loaded = CallReal("d3d_model_create", {});
    ASSERT_TRUE(Model3D_LoadFromFile(*ModelAt(loaded), path.c_str()));
    std::remove(path.c_str());
    // Equal texts mean that the pixels checked below also speak for the model before it was saved.
    EXPECT_EQ(Model3D_SaveText(*ModelAt(loaded)), Model3D_SaveText(*ModelAt(m)));

    // Drawing at an offset must leave the world matrix as it found it, so it is kept here and
    // compared after the draw.
    Matrix worldBefore;
    Matrix_Get(MATRIX_WORLD, worldBefore);
    Draw_SetColour(0x00FF00);
    Call("d3d_model_draw", Args({loaded, 4, 2, 0, -1}));
    EXPECT_EQ(Pixel(10, 8), 0xFF00FF00u) << "the block moved by (4, 2)";
    // (2, 1) lies in the block's own box 0..12 but outside the moved one, 4..16 by 2..14, so black
    // here proves that the offset was applied.
    EXPECT_EQ(Pixel(2, 1), 0xFF000000u);
    // The triangle's corner moves from (30, 30) to (34, 32), which puts this pixel inside it. The
    // colour 0xFF0000 comes back as 0xFF0001, as the lowest bit marks a vertex with a colour of
    // its own.
    EXPECT_EQ(Pixel(36, 34), 0xFFFF0001u) << "own colours drawn as given (with their marker bit)";
    Matrix worldAfter;
    Matrix_Get(MATRIX_WORLD, worldAfter);
    EXPECT_EQ(std::vector<float>(worldAfter.m, worldAfter.m + 16),
              std::vector<float>(worldBefore.m, worldBefore.m + 16));

    // The same texture again replays the one node; a new draw colour
    // recolours the block only.
    VertexBuilder_Flush();
    // Wipes the first picture, so the pixels below can only come from the second draw.
    GR_D3D_Clear(0xFF000000u, 1.0f, 3);
    Draw_SetColour(0xFFFF00);
    Call("d3d_model_draw", Args({loaded, 4, 2, 0, -1}));
    // Still one node, so the second draw reused the recording and changed only the colours of its
    // unmarked vertices.
    EXPECT_EQ(ModelAt(loaded)->nodes.size(), 1u);
    EXPECT_EQ(Pixel(10, 8), 0xFFFFFF00u);
    EXPECT_EQ(Pixel(36, 34), 0xFFFF0001u);

    // Commands added to a model with a node do not reach that node.
    Call("d3d_model_block", Args({loaded, 50, 0, 10, 60, 10, 20, 1, 1}));
    Call("d3d_model_draw", Args({loaded, 0, 0, 0, -1}));
    // The new block would cover 50..60 by 0..10 at offset 0. The pixel stays black because the
    // draw replays the node recorded before the block was added; clearing the model drops that
    // node too.
    EXPECT_EQ(Pixel(55, 5), 0xFF000000u);
    Call("d3d_model_clear", Args({loaded}));
    EXPECT_TRUE(ModelAt(loaded)->nodes.empty());
}

TEST_F(ModelDrawing, ANodeOfOwnColoursIsNeverRecoloured) {
    const double m = CallReal("d3d_model_create", {});
    Call("d3d_model_primitive_begin", Args({m, double(pr_trianglestrip)}));
    Call("d3d_model_vertex_colour", Args({m, 0, 0, 5, 0x0000FF, 1}));
    Call("d3d_model_vertex_colour", Args({m, 20, 0, 5, 0x0000FF, 1}));
    Call("d3d_model_vertex_colour", Args({m, 0, 20, 5, 0x0000FF, 1}));
    Call("d3d_model_vertex_colour", Args({m, 20, 20, 5, 0x0000FF, 1}));
    Call("d3d_model_primitive_end", Args({m}));
    Call("d3d_model_draw", Args({m, 0, 0, 0, -1}));
    ASSERT_EQ(ModelAt(m)->nodes.size(), 1u);
    EXPECT_EQ(ModelAt(m)->nodes[0]->colourMark, 1);
    // The strip's four corners are stored as a list of two separate triangles, 2 x 3 = 6 vertices.
    EXPECT_EQ(ModelAt(m)->nodes[0]->triangles.vertices.size(), 6u);
    // 0x0000FF already has its lowest bit set, so the marker leaves no trace in this colour.
    EXPECT_EQ(Pixel(10, 10), 0xFF0000FFu);

    // A new device: the node's buffer is made again on it.
    GR_EndFrame(false);
    // The device goes away while the model and its node live on, so the next draw has to cope with
    // a buffer from the old device.
    GR_Shutdown();
    ASSERT_TRUE(GR_D3D_Init(nullptr, kWidth, kHeight, 0));
    ASSERT_TRUE(GR_StartFrame());
    GR_SetProjectionOrtho(0, 0, kWidth, kHeight, 0);
    Clear(0xFF000000u);
    // Drawn at (20, 20), the square covers 20..40, clear of the 0..20 it filled before, so the
    // pixel cannot be left over from the first picture.
    Call("d3d_model_draw", Args({m, 20, 20, 0, -1}));
    EXPECT_EQ(Pixel(30, 30), 0xFF0000FFu);
}

TEST_F(ModelDrawing, ATextureIndexThatNowNamesAnotherTextureIsRecordedAfresh) {
    const double m = FloorModel();
    const int first = WhiteTexture();
    ASSERT_GE(first, 0);
    Call("d3d_model_draw", Args({m, 0, 0, 0, double(first)}));
    Call("d3d_model_draw", Args({m, 0, 0, 0, -1}));
    ASSERT_EQ(ModelAt(m)->nodes.size(), 2u) << "one node per texture";
    EXPECT_EQ(ModelAt(m)->nodes[0]->texture, Texture_GetTexture(first));
    // The first node still holds the freed texture's object, while its index becomes available
    // again.
    Texture_Free(first);
    const int second = WhiteTexture();
    // Without the reused index the next draw would simply record a node for a new texture, and the
    // stale one would not be put to the test.
    ASSERT_EQ(second, first) << "the table reuses the index";
    Call("d3d_model_draw", Args({m, 0, 0, 0, double(second)}));
    ASSERT_EQ(ModelAt(m)->nodes.size(), 2u);
    // The new node stands last and the count is still two: the stale one was taken out from the
    // front, leaving the untextured node at 0.
    EXPECT_EQ(ModelAt(m)->nodes[1]->texture, Texture_GetTexture(second)) << "the stale node was replaced";
    EXPECT_EQ(ModelAt(m)->nodes[1]->triangles.vertices.size(), 6u);
    Texture_Free(second);
}

// A page entry outlives the texture of its background or added sprite: the
// node recorded for the entry is recorded afresh once that texture is
// freed, where replaying it would draw with the freed texture object.
TEST_F(ModelDrawing, APageEntryWhoseTextureWasFreedIsRecordedAfresh) {
    const double m = FloorModel();
    const int texture = WhiteTexture();
    ASSERT_GE(texture, 0);
    TPageEntry e;
    e.width = e.targetWidth = e.height = e.targetHeight = 4;
    e.texture = texture;
    // The draw call takes the entry's handle in place of a texture index, passed as a number like
    // the other arguments.
    const auto handle = static_cast<double>(TPE_Handle(TPE_Add(e)));
    Call("d3d_model_draw", Args({m, 0, 0, 0, handle}));
    Call("d3d_model_draw", Args({m, 0, 0, 0, handle}));
    ASSERT_EQ(ModelAt(m)->nodes.size(), 1u);
    EXPECT_EQ(ModelAt(m)->nodes[0]->texture, Texture_GetTexture(texture)) << "an unchanged entry is replayed";

    // Only the texture is freed; the page entry and its handle stay, so the next draw uses the
    // same handle as before.
    Texture_Free(texture);
    Call("d3d_model_draw", Args({m, 0, 0, 0, handle}));
    ASSERT_EQ(ModelAt(m)->nodes.size(), 1u);
    // The old node was replaced, not joined by a second one, and the new one still holds the
    // floor's two triangles, only without a texture.
    EXPECT_EQ(ModelAt(m)->nodes[0]->texture, nullptr) << "the entry names no texture now";
    EXPECT_EQ(ModelAt(m)->nodes[0]->triangles.vertices.size(), 6u);
}

} // namespace
