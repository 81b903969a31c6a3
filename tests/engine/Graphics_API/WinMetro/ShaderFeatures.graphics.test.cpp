// What compiled shaders may use, drawn for real: each case a shader written
// with the shader assembler, loaded from a SHDR fixture, set with
// shader_set and drawn through the vertex batch on the software device,
// its pixels checked against values worked out by hand; blobs the device
// refuses (a changed byte) are reported through the runner's failure path.
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/ShaderM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "platform/Graphics/GfxBytecode.h"
#include "support/BackEndTestKit.h"
#include "support/ConversionTestSupport.h"
#include "support/ShaderDrawKit.h"
#include "tools/fixture/FixtureBuilder.h"
#include "tools/shaderasm/ShaderAssembler.h"
#include "tools/shaderasm/ShaderStages.h"

#include <bit>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace shaderasm;
using valuetest::Real;
using valuetest::Str;
using Body = std::function<void(CShaderAssembler&)>;

constexpr uint32_t kBlack = 0xFF000000u;
// Red 0x40, green 0x80, blue 0xC0 (red in bits 0-7).
constexpr uint32_t kColour = 0xFFC08040u;

// Red goes into the low byte and alpha into the high one, the layout of the pixels read back.
// Argb(40, 80, 120) is 0xFF785028.
uint32_t Argb(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
    return a << 24 | b << 16 | g << 8 | r;
}

// A pixel shader of the usual inputs (v0 the position, v1 the colour, v2
// the texture coordinate) writing o0 in `body`.
std::vector<uint8_t> PixelShader(const Body& body, uint32_t major = 4, uint32_t minor = 0,
                                 uint32_t colourMode = kInterpLinear) {
    // The signature is declared before the body runs, and the body adds its own declarations, such
    // as Temps, ahead of its instructions. The texture coordinate's mask 0x3 offers x and y alone.
    CShaderAssembler a(true);
    a.Model(major, minor);
    a.Input({"SV_Position", 0, 0, 0xF, kSvPosition, kInterpNoPerspective});
    a.Input({"COLOR", 0, 1, 0xF, 0, colourMode});
    a.Input({"TEXCOORD", 0, 2, 0x3});
    a.Output({"SV_Target", 0, 0, 0xF});
    body(a);
    return a.Finish();
}

// r#'s components, integers 0 to 255, as the colour's bytes.
void OutBytes(CShaderAssembler& a, uint32_t reg) {
    // Dividing by 255 undoes the scaling of the 8-bit target, so the integer 40 becomes 0.157 and
    // is stored as 40 again. The register is converted in place: its integers are gone afterwards.
    const float k = 1.0f / 255.0f;
    a.Op(kUtoF, {Dst(kTemp, reg), Src(kTemp, reg)});
    a.Op(kMul, {Dst(kOutput, 0), Src(kTemp, reg), Imm(k, k, k, k)});
}

// A vertex shader as the data file carries it: the position in room space
// by the last matrix of `bx_Matrices` into r1, the colour into o1, then
// `body`, then r1 into the position. `outputs` and `inputs` come after the
// usual ones (POSITION, COLOR in; SV_Position, COLOR out).
kkfixture::ShaderStageBlob VertexStage(const Body& body, const std::vector<SigEntry>& outputs = {},
                                       const std::vector<SigEntry>& inputs = {}) {
    CShaderAssembler a(false);
    a.Input({"POSITION", 0, 0, 0x7});
    a.Input({"COLOR", 0, 1, 0xF});
    for (const SigEntry& e : inputs)
        a.Input(e);
    a.Output({"SV_Position", 0, 0, 0xF, kSvPosition});
    a.Output({"COLOR", 0, 1, 0xF});
    for (const SigEntry& e : outputs)
        a.Output(e);
    // Twenty vectors hold five 4 x 4 matrices, so the last one starts at vector 16, where the dot
    // products below read it.
    a.ConstantBuffer(0, 20);
    // r0 holds the room position and r1 the transformed one; r2 and r3 are free for the body.
    a.Temps(4);
    a.Op(kMov, {Dst(kTemp, 0, "xyz"), Src(kInput, 0)});
    // The input has three components. A w of 1 is what makes the matrix's translation take effect.
    a.Op(kMov, {Dst(kTemp, 0, "w"), Imm(1, 1, 1, 1)});
    const char* lane[4] = {"x", "y", "z", "w"};
    // Each row gives one component by a dot product: r1.x from vector 16, up to r1.w from vector
    // 19.
    for (uint32_t row = 0; row < 4; ++row)
        a.Op(kDp4, {Dst(kTemp, 1, lane[row]), Src(kTemp, 0), Cb(0, 16 + row)});
    a.Op(kMov, {Dst(kOutput, 1), Src(kInput, 1)});
    // The body runs after r1 and o1 are filled and before the position is written out, so it can
    // still change either: one test scales r1, another replaces the red of o1.
    body(a);
    a.Op(kMov, {Dst(kOutput, 0), Src(kTemp, 1)});
    // The kit's stage supplies the description that goes with the bytecode, and its own bytecode
    // is then replaced. The buffer declared above has to agree with that description.
    kkfixture::ShaderStageBlob stage = MatrixVertexStage(false);
    stage.bytecode = a.Finish();
    return stage;
}

// The name serves both as the shader's name in the data file and as the text shown when the pixel
// is wrong.
struct PixelCase {
    const char* name;
    std::vector<uint8_t> pixel;
    uint32_t expected;
};

// Shares the loading and drawing steps among the tests: Load puts the shaders into a data file,
// where a shader's place in the list is its index for shader_set, and ExpectPixels draws one
// square with each.
class ShaderFeatures : public BackEndFrame {
protected:
    void SetUp() override {
        BackEndFrame::SetUp();
        Shader_SetDeviceFactory({});
    }
    void TearDown() override {
        // Clean-up runs in the reverse of the set-up order, the base class last, since the shader
        // calls work on what it set up.
        Shader_Reset();
        ShaderProgram_DestroyAll();
        BackEndFrame::TearDown();
    }

    static kkfixture::Shader Entry(const char* name, std::vector<uint8_t> pixel,
                                   kkfixture::ShaderStageBlob vertex = MatrixVertexStage(false)) {
        kkfixture::Shader s;
        s.name = name;
        s.vertex = std::move(vertex);
        s.pixel.bytecode = std::move(pixel);
        return s;
    }

    // Loads the shaders, each of which must compile (the device's reason
    // is shown for one that does not).
    void Load(const std::vector<kkfixture::Shader>& shaders) {
        kkfixture::Description d;
        d.shaders = shaders;
        // ASSERT_TRUE leaves Load alone when it fails, not the test that called it.
        ASSERT_TRUE(ShaderKit_Load(d, m_bytes));
        for (size_t i = 0; i < shaders.size(); ++i) {
            if (!Shader_Get(static_cast<int>(i))->hasError) continue;
            // The error flag does not tell which stage was refused, so both are read again, each
            // with a string of its own for the reason. The program filled in on the way is not
            // used.
            GfxBytecodeProgram program;
            std::string vertex, pixel;
            Gfx_ReadShaderBytecode(shaders[i].vertex.bytecode.data(), shaders[i].vertex.bytecode.size(),
                                   GfxShaderStage::Vertex, program, vertex);
            Gfx_ReadShaderBytecode(shaders[i].pixel.bytecode.data(), shaders[i].pixel.bytecode.size(),
                                   GfxShaderStage::Pixel, program, pixel);
            ADD_FAILURE() << shaders[i].name << " does not compile: " << vertex << " / " << pixel;
        }
    }

    // Each case's shader over its own 2 x 2 square of the colour kColour,
    // the square's first pixel checked.
    void ExpectPixels(const std::vector<PixelCase>& cases) {
        // All the shaders are loaded at once, so a case's position in the list is also its shader
        // index.
        std::vector<kkfixture::Shader> shaders;
        for (const PixelCase& c : cases)
            shaders.push_back(Entry(c.name, c.pixel));
        Load(shaders);
        Clear(kBlack);
        for (size_t i = 0; i < cases.size(); ++i) {
            // Squares of 2 pixels stand 3 apart, 20 to a row, which keeps a gap of one pixel
            // between neighbours. Case 21 starts at (4, 4). Shaders that use the pixel position
            // depend on this placing.
            const float x = static_cast<float>(1 + 3 * (i % 20)), y = static_cast<float>(1 + 3 * (i / 20));
            ShaderKit_Call("shader_set", {Real(static_cast<double>(i))});
            Rect16(x, y, x + 2, y + 2, kColour);
            // The square may still be queued at this point; it has to be drawn with the case's
            // shader all the same, which the expected pixel confirms.
            ShaderKit_Call("shader_reset", {});
            EXPECT_EQ(Pixel(static_cast<int>(x), static_cast<int>(y)), cases[i].expected)
                << cases[i].name << std::hex << ": 0x" << Pixel(static_cast<int>(x), static_cast<int>(y));
        }
    }

    // One triangle of 16-byte vertices, a colour each.
    static void Triangle16(const float xy[3][2], const uint32_t colour[3]) {
        // A vertex is three floats of position, 12 bytes, followed by 4 bytes of colour. The
        // caller gives the corners in the order they are wound, which decides between front and
        // back face.
        auto* v = static_cast<uint8_t*>(VertexBuilder_AllocVerts(pr_trianglelist, nullptr, 16, 3));
        for (int i = 0; i < 3; ++i) {
            const float pos[3] = {xy[i][0], xy[i][1], 0.0f};
            std::memcpy(v, pos, 12);
            std::memcpy(v + 12, &colour[i], 4);
            v += 16;
        }
    }

    // A member rather than a local of Load, so the loaded file's bytes last as long as the
    // fixture.
    std::vector<uint8_t> m_bytes;
};

TEST_F(ShaderFeatures, ABlobWithOneByteChangedIsRefusedByItsChecksum) {
    // The last word of the program names v1; with one bit changed it names
    // v0, which the shader also declares: only the checksum tells.
    std::vector<uint8_t> changed = ColourPixelShader();
    // The word is stored low byte first, so the byte four from the end holds the register number's
    // lowest bit.
    changed[changed.size() - 4] ^= 1;
    std::vector<uint8_t> resealed = changed;
    // The resealed copy keeps the changed bit and gets a checksum that fits it. As this copy
    // compiles, the refusal of the other can come from nothing but the checksum.
    Seal(resealed);
    kkfixture::Description d;
    d.shaders = {Entry("shChanged", changed), Entry("shResealed", resealed)};
    ASSERT_TRUE(ShaderKit_Load(d, m_bytes));
    EXPECT_TRUE(Shader_Get(0)->hasError);
    EXPECT_EQ(Shader_Get(0)->errorText, "Pixel shader not compatible with this device");
    EXPECT_EQ(ShaderKit_Call("shader_is_compiled", {Real(0)}).real, 0.0);
    EXPECT_FALSE(Shader_Get(1)->hasError) << Shader_Get(1)->errorText;
    EXPECT_EQ(ShaderKit_Call("shader_is_compiled", {Real(1)}).real, 1.0);
}

// Indexable temporaries, the immediate constant buffer, inputs and outputs,
// read and written through registers; an index outside its array reads 0
// and writes nothing.
TEST_F(ShaderFeatures, OperandsIndexedByRegisters) {
    // Fills x0[0] to x0[3] with different values, so that a read from the wrong element shows in
    // the pixel. r0 is left for the index and r1 for the result.
    auto fourValues = [](CShaderAssembler& a) {
        a.Temps(2);
        a.IndexableTemp(0, 4);
        a.Op(kMov, {DstX(0, 0), ImmU(1, 2, 3, 255)});
        a.Op(kMov, {DstX(0, 1), ImmU(4, 5, 6, 255)});
        a.Op(kMov, {DstX(0, 2), ImmU(7, 8, 9, 255)});
        a.Op(kMov, {DstX(0, 3), ImmU(40, 80, 120, 255)});
    };
    ExpectPixels({
        {"x0[r0.x + 1] with r0.x = 2", PixelShader([&](CShaderAssembler& a) {
             fourValues(a);
             // The index is 2 + 1 = 3, the last element.
             a.Op(kMov, {Dst(kTemp, 0, "x"), ImmU(2, 0, 0, 0)});
             a.Op(kMov, {Dst(kTemp, 1), SrcXRel(0, 1, 0, 'x')});
             OutBytes(a, 1);
         }),
         Argb(40, 80, 120)},
        {"written through x0[r0.y + 2] with r0.y = 1", PixelShader([&](CShaderAssembler& a) {
             fourValues(a);
             // The write goes to element 1 + 2 = 3. Reading it back with a fixed index shows that
             // it landed there.
             a.Op(kMov, {Dst(kTemp, 0, "y"), ImmU(0, 1, 0, 0)});
             a.Op(kMov, {DstXRel(0, 2, 0, 'y'), ImmU(7, 14, 21, 255)});
             a.Op(kMov, {Dst(kTemp, 1), SrcX(0, 3)});
             OutBytes(a, 1);
         }),
         Argb(7, 14, 21)},
        {"outside the array", PixelShader([&](CShaderAssembler& a) {
             fourValues(a);
             // Index 100 is far beyond the four elements. With the write dropped and the read
             // giving 0, the sum is x0[0] + x0[3] = (41, 82, 123). Alpha adds up to 510, which the
             // target clamps to 255.
             a.Op(kMov, {Dst(kTemp, 0, "x"), ImmU(100, 0, 0, 0)});
             a.Op(kMov, {DstXRel(0, 0, 0, 'x'), ImmU(99, 99, 99, 99)});
             a.Op(kIAdd, {Dst(kTemp, 1), SrcXRel(0, 0, 0, 'x'), SrcX(0, 0)});
             a.Op(kIAdd, {Dst(kTemp, 1), Src(kTemp, 1), SrcX(0, 3)});
             OutBytes(a, 1);
         }),
         Argb(41, 82, 123)},
        {"icb[1] and icb[r0.x + 1] with r0.x = 1", PixelShader([](CShaderAssembler& a) {
             a.ImmediateBuffer({1, 2, 3, 0, 10, 20, 30, 0, 100, 110, 120, 0});
             a.Temps(2);
             // icb[2] + icb[1] is (100, 110, 120) + (10, 20, 30) = (110, 130, 150).
             a.Op(kMov, {Dst(kTemp, 0, "x"), ImmU(1, 0, 0, 0)});
             a.Op(kIAdd, {Dst(kTemp, 1), IcbRel(1, 0, 'x'), Icb(1)});
             // The buffer's fourth components are 0, so alpha has to be set separately to be
             // opaque.
             a.Op(kMov, {Dst(kTemp, 1, "w"), ImmU(255, 255, 255, 255)});
             OutBytes(a, 1);
         }),
         Argb(110, 130, 150)},
        {"o[r0.x] = v[r0.x + 1] with r0.x = 0", PixelShader([](CShaderAssembler& a) {
             // Registers indexed by another register must be declared as a range: two inputs from
             // v1 and one output from o0. With r0.x = 0 the shader copies v1, the colour,
             // unchanged.
             a.IndexRange(kInput, 1, 2);
             a.IndexRange(kOutput, 0, 1);
             a.Temps(1);
             a.Op(kMov, {Dst(kTemp, 0, "x"), ImmU(0, 0, 0, 0)});
             a.Op(kMov, {DstRel(kOutput, 0, 0, 'x'), SrcRel(kInput, 1, 0, 'x')});
         }),
         kColour},
    });
}

// A constant buffer read at a register's index: the uniforms set through
// the built-ins, the vector past the declared buffer reading 0.
TEST_F(ShaderFeatures, ConstantBufferIndexedByARegister) {
    std::vector<uint8_t> pixel = PixelShader([](CShaderAssembler& a) {
        a.ConstantBuffer(0, 3);
        a.Temps(2);
        // The square's alpha is 1.0, so the index becomes 1. It comes from an input and is
        // therefore not known before the shader runs.
        a.Op(kFtoU, {Dst(kTemp, 0, "x"), Src(kInput, 1, "wwww")}); // 1
        a.Op(kMov, {Dst(kTemp, 1), CbRel(0, 1, 0, 'x')});              // cb0[2]
        a.Op(kAdd, {Dst(kOutput, 0), Src(kTemp, 1), CbRel(0, 2, 0, 'x')}); // + cb0[3]: past the buffer, 0
    });
    kkfixture::Shader s = Entry("shRelativeCb", pixel);
    // Three vectors of 16 bytes make the 48 bytes, with a, b and c at offsets 0, 16 and 32. This
    // has to match the three vectors the shader declares.
    s.pixel.buffers = {{"$Globals", 0, 48}};
    s.pixel.uniforms = {{"a", 0, 0, 16, 1, 4, 1, 0}, {"b", 0, 16, 16, 1, 4, 1, 0}, {"c", 0, 32, 16, 1, 4, 1, 0}};
    Load({s});
    Clear(kBlack);
    ShaderKit_Call("shader_set", {Real(0)});
    const char* names[3] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        const double u = ShaderKit_Call("shader_get_uniform", {Real(0), Str(names[i])}).real;
        // The x components are 0.2, 0.4 and 0.6 and the y components 0.8, 0.6 and 0.4. A read of
        // the wrong vector would change both red and green.
        const double v = 0.2 * (i + 1);
        ShaderKit_Call("shader_set_uniform_f", {Real(u), Real(v), Real(1 - v), Real(0), Real(1)});
    }
    Rect16(1, 1, 3, 3, kColour);
    ShaderKit_Call("shader_reset", {});
    // c: (0.6, 0.4, 0, 1).
    EXPECT_EQ(Pixel(1, 1), Argb(153, 102, 0));
}

// Sixteen interpolated values beyond the colour: the fourth texture
// coordinate travels in slots past the seven a shaded vertex holds.
TEST_F(ShaderFeatures, MoreInterpolatedValuesThanTheBuiltInSlots) {
    std::vector<SigEntry> outputs;
    // Four coordinates of four components each take output registers 2 to 5.
    for (uint32_t i = 0; i < 4; ++i)
        outputs.push_back({"TEXCOORD", i, 2 + i, 0xF});
    const kkfixture::ShaderStageBlob vertex = VertexStage(
        [](CShaderAssembler& a) {
            // The first three coordinates carry 0.9 everywhere, so a mix-up with the fourth would
            // show as a light grey pixel.
            for (uint32_t i = 0; i < 3; ++i)
                a.Op(kMov, {Dst(kOutput, 2 + i), Imm(0.9f, 0.9f, 0.9f, 0.9f)});
            a.Op(kMov, {Dst(kOutput, 5), Imm(0.2f, 0.4f, 0.6f, 1.0f)});
        },
        outputs);
    // Written out here because it reads v5 and leaves out the inputs between. The register number
    // has to match the vertex stage's o5, where TEXCOORD3 is written.
    CShaderAssembler p(true);
    p.Input({"COLOR", 0, 1, 0xF});
    p.Input({"TEXCOORD", 3, 5, 0xF});
    p.Output({"SV_Target", 0, 0, 0xF});
    p.Op(kMov, {Dst(kOutput, 0), Src(kInput, 5)});
    Load({Entry("shWide", p.Finish(), vertex)});
    Clear(kBlack);
    ShaderKit_Call("shader_set", {Real(0)});
    Rect16(1, 1, 5, 5, kColour);
    ShaderKit_Call("shader_reset", {});
    EXPECT_EQ(Pixel(2, 2), Argb(51, 102, 153));
}

// System values: the vertex's number (with a flat colour the whole
// triangle takes its leading vertex's), the triangle's number and face.
TEST_F(ShaderFeatures, SystemValuesOfTheVertexAndThePrimitive) {
    // COLOR red = 40 x the vertex's number.
    const kkfixture::ShaderStageBlob numbered = VertexStage(
        [](CShaderAssembler& a) {
            // The number arrives as an integer, so it is converted and scaled by 40 / 255: vertex
            // 3 gives red 120. Just the x of o1 is replaced; green and blue stay those of the
            // vertex colour.
            a.Op(kUtoF, {Dst(kTemp, 2, "x"), Src(kInput, 2, "xxxx")});
            a.Op(kMul, {Dst(kTemp, 2, "x"), Src(kTemp, 2), Imm(40.0f / 255.0f, 0, 0, 0)});
            a.Op(kMov, {Dst(kOutput, 1, "x"), Src(kTemp, 2, "xxxx")});
        },
        {}, {{"SV_VertexID", 0, 2, 0x1, kSvVertexId}});
    // Constant interpolation passes on the leading vertex's value, so the first triangle is red 0
    // throughout and the second 120. Linear interpolation would blend the three numbers.
    const std::vector<uint8_t> flat = PixelShader(
        [](CShaderAssembler& a) { a.Op(kMov, {Dst(kOutput, 0), Src(kInput, 1)}); }, 4, 0, kInterpConstant);
    // Red 128 x the primitive's number, green 255 on the front face, blue 255.
    CShaderAssembler p(true);
    // Both system values share register v1, the primitive's number in x and the face in y, kept
    // apart by the masks 0x1 and 0x2.
    p.Input({"SV_PrimitiveID", 0, 1, 0x1, kSvPrimitiveId});
    p.Input({"SV_IsFrontFace", 0, 1, 0x2, kSvFrontFace});
    p.Output({"SV_Target", 0, 0, 0xF});
    p.Temps(1);
    // The multiplication has two results; the high word is thrown away and the low one kept.
    p.Op(kIMul, {Dst(kNull, 0), Dst(kTemp, 0, "x"), Src(kInput, 1, "xxxx"), ImmU(128, 0, 0, 0)});
    // The face value has all its bits set on a front face and none on a back face, so the mask
    // turns it into 255 or 0.
    p.Op(kAnd, {Dst(kTemp, 0, "y"), Src(kInput, 1, "yyyy"), ImmU(255, 255, 255, 255)});
    p.Op(kMov, {Dst(kTemp, 0, "zw"), ImmU(0, 0, 255, 255)});
    OutBytes(p, 0);
    Load({Entry("shNumbered", flat, numbered), Entry("shPrimitive", p.Finish())});
    Clear(kBlack);
    ShaderKit_Call("shader_set", {Real(0)});
    // Two triangles of vertices 0-2 and 3-5: their first vertices, 0 and 3.
    Rect16(1, 1, 5, 5, kColour);
    ShaderKit_Call("shader_set", {Real(1)});
    Rect16(7, 1, 11, 5, kColour);
    VertexBuilder_Flush(); // a draw of its own: its triangles count from 0
    // The same square wound the other way: the back faces.
    const float back[2][3][2] = {{{13, 1}, {13, 5}, {17, 5}}, {{17, 5}, {17, 1}, {13, 1}}};
    const uint32_t colours[3] = {kColour, kColour, kColour};
    // The two triangles go out as one draw, so the second one is number 1 and gets red 128.
    Triangle16(back[0], colours);
    Triangle16(back[1], colours);
    ShaderKit_Call("shader_reset", {});
    // Triangle 0 holds the upper right, 1 the lower left.
    EXPECT_EQ(Pixel(4, 1), Argb(0, 0x80, 0xC0));
    EXPECT_EQ(Pixel(1, 4), Argb(120, 0x80, 0xC0));
    EXPECT_EQ(Pixel(10, 1), Argb(0, 255, 255));
    EXPECT_EQ(Pixel(7, 4), Argb(128, 255, 255));
    EXPECT_EQ(Pixel(13, 4), Argb(0, 0, 255));
    EXPECT_EQ(Pixel(16, 1), Argb(128, 0, 255));
}

// A triangle whose third vertex has w = 3 (its position scaled by 3, so the
// same place on the screen): at its centroid, pixel (3, 3), a value 1 there
// and 0 at the others interpolates to 1/3 screen-linearly and to
// (1/3 x 1/3) / (1/3 + 1/3 + 1/3 x 1/3) = 1/7 perspective-correctly; the
// pixel position's w is 1 / (interpolated 1 / w) = 9/7.
TEST_F(ShaderFeatures, InterpolationModesAndThePixelsW) {
    // TEXCOORD.x = colour blue; w = 1 + 2 x colour blue.
    const kkfixture::ShaderStageBlob scaled = VertexStage(
        [](CShaderAssembler& a) {
            a.Op(kMov, {Dst(kOutput, 2, "x"), Src(kInput, 1, "zzzz")});
            // The blue of the vertices is 0, 0 and 1, so w is 1, 1 and 3.
            a.Op(kMad, {Dst(kTemp, 2, "x"), Src(kInput, 1, "zzzz"), Imm(2, 0, 0, 0), Imm(1, 0, 0, 0)});
            // All four components are multiplied, so the division by w gives back the same screen
            // position and only the interpolation changes.
            a.Op(kMul, {Dst(kTemp, 1), Src(kTemp, 1), Src(kTemp, 2, "xxxx")});
        },
        {{"TEXCOORD", 0, 2, 0x1}});
    enum Read { kValue, kW, kHalfPixelUp, kAtSample };
    auto reading = [](uint32_t mode, Read read) {
        CShaderAssembler p(true);
        // Model 5 is needed for the two evaluation instructions among the readings.
        p.Model(5, 0);
        p.Input({"SV_Position", 0, 0, 0xF, kSvPosition, kInterpNoPerspective});
        p.Input({"TEXCOORD", 0, 1, 0x1, 0, mode});
        p.Output({"SV_Target", 0, 0, 0xF});
        p.Temps(1);
        // The pixel's w is 9/7, above what the target can hold, so half of it is written: 9/14 x
        // 255 = 163.9, stored as 164.
        if (read == kW)
            p.Op(kMul, {Dst(kTemp, 0), Src(kInput, 0, "wwww"), Imm(0.5f, 0.5f, 0.5f, 0)});
        else if (read == kHalfPixelUp) // offsets in sixteenths of a pixel: (0, -8)
            p.Op(kEvalSnapped, {Dst(kTemp, 0), Src(kInput, 1, "xxxx"), ImmU(0, static_cast<uint32_t>(-8), 0, 0)});
        else if (read == kAtSample)
            p.Op(kEvalSampleIndex, {Dst(kTemp, 0), Src(kInput, 1, "xxxx"), ImmU(0, 0, 0, 0)});
        else
            p.Op(kMov, {Dst(kTemp, 0), Src(kInput, 1, "xxxx")});
        p.Op(kMov, {Dst(kOutput, 0, "xyz"), Src(kTemp, 0)});
        p.Op(kMov, {Dst(kOutput, 0, "w"), Imm(1, 1, 1, 1)});
        return p.Finish();
    };
    Load({Entry("shPerspective", reading(kInterpLinear, kValue), scaled),
          Entry("shScreen", reading(kInterpNoPerspective, kValue), scaled),
          Entry("shCentroid", reading(kInterpCentroid, kValue), scaled),
          Entry("shW", reading(kInterpLinear, kW), scaled),
          Entry("shSnapped", reading(kInterpNoPerspective, kHalfPixelUp), scaled),
          Entry("shSample", reading(kInterpNoPerspective, kAtSample), scaled)});
    const uint32_t colours[3] = {0xFF000000u, 0xFF000000u, 0xFFFF0000u};
    // 1/7 -> 36.4; 1/3 -> 85; centroid: the centre, as 1/7; w / 2 = 9/14 ->
    // 163.9; half a pixel up, at y = 3: (3 - 1.5) / 6 -> 63.75; the one
    // sample at the centre, as 1/3.
    const uint32_t expected[6] = {36, 85, 36, 164, 64, 85};
    for (int i = 0; i < 6; ++i) {
        Clear(kBlack);
        ShaderKit_Call("shader_set", {Real(i)});
        // The corners average to (3.5, 3.5), the centre of pixel (3, 3). Blue belongs to the lower
        // corner alone, so the value rises with y as (y - 1.5) / 6, which is 1/3 at the centre.
        const float xy[3][2] = {{1.5f, 1.5f}, {7.5f, 1.5f}, {1.5f, 7.5f}};
        Triangle16(xy, colours);
        ShaderKit_Call("shader_reset", {});
        EXPECT_EQ(Pixel(3, 3), Argb(expected[i], expected[i], expected[i])) << "shader " << i;
    }
}

// Checks of 32-bit values worked out by hand: the body leaves three values
// in r1.xyz; each channel of the pixel is 255 where its value is the
// expected one, 0 where not.
std::vector<uint8_t> Checked(const Body& body, uint32_t ex, uint32_t ey, uint32_t ez, uint32_t major = 4,
                             uint32_t minor = 0) {
    return PixelShader(
        [&](CShaderAssembler& a) {
            // The body may use r0 and r3 as scratch and must leave its results in r1; r2 is taken
            // for the comparison.
            a.Temps(4);
            body(a);
            // Compares bit patterns, so a float result is expected as its bits through Word. A
            // match sets all 32 bits, which the mask below cuts to 255.
            a.Op(kIEq, {Dst(kTemp, 2, "xyz"), Src(kTemp, 1), ImmU(ex, ey, ez, 0)});
            a.Op(kAnd, {Dst(kTemp, 2, "xyz"), Src(kTemp, 2), ImmU(255, 255, 255, 0)});
            a.Op(kMov, {Dst(kTemp, 2, "w"), ImmU(255, 255, 255, 255)});
            OutBytes(a, 2);
        },
        major, minor);
}

// White means that all three values matched. A dark channel names the wrong one: red for x, green
// for y, blue for z.
const uint32_t kAllChecked = 0xFFFFFFFFu;

uint32_t Word(float f) {
    return std::bit_cast<uint32_t>(f);
}

// Integer, bit and conversion instructions on values whose results are
// worked out by hand.
TEST_F(ShaderFeatures, IntegerBitAndConversionInstructions) {
    // Makes a body of a single instruction that writes r1.xyz and takes one to four sources; an
    // empty operand ends the list. The operands are captured by value because the body runs after
    // this call has returned.
    auto one = [](uint32_t op, Tokens a, Tokens b = {}, Tokens c = {}, Tokens d = {}) {
        return [=](CShaderAssembler& s) {
            if (d.empty() && c.empty() && b.empty())
                s.Op(op, {Dst(kTemp, 1, "xyz"), a});
            else if (d.empty() && c.empty())
                s.Op(op, {Dst(kTemp, 1, "xyz"), a, b});
            else if (d.empty())
                s.Op(op, {Dst(kTemp, 1, "xyz"), a, b, c});
            else
                s.Op(op, {Dst(kTemp, 1, "xyz"), a, b, c, d});
        };
    };
    const uint32_t minus3 = static_cast<uint32_t>(-3), minus16 = static_cast<uint32_t>(-16);
    ExpectPixels({
        {"imul: high and low words", Checked([&](CShaderAssembler& a) {
             // Each destination component from the sources' same component.
             a.Op(kIMul, {Dst(kTemp, 1, "x"), Dst(kTemp, 1, "y"), ImmU(minus3, minus3, 0, 0), ImmU(5, 5, 0, 0)});
             // -3 x 5 = -15 fills 64 bits: the high word is 0xFFFFFFFF and the low word
             // 0xFFFFFFF1. The product leaves z alone, so it gets a known 7.
             a.Op(kMov, {Dst(kTemp, 1, "z"), ImmU(0, 0, 7, 0)});
         }, 0xFFFFFFFFu, static_cast<uint32_t>(-15), 7), kAllChecked},
        {"umul and udiv", Checked([&](CShaderAssembler& a) {
             // 0x80000000 x 4 is 2 to the power 33, whose high word is 2. Below, 17 / 5 gives
             // quotient 3 in y and remainder 2 in z.
             a.Op(kUMul, {Dst(kTemp, 1, "x"), Dst(kNull, 0), ImmU(0x80000000u, 0, 0, 0), ImmU(4, 0, 0, 0)});
             a.Op(kUDiv, {Dst(kTemp, 1, "y"), Dst(kTemp, 1, "z"), ImmU(0, 17, 17, 0), ImmU(0, 5, 5, 0)});
         }, 2, 3, 2), kAllChecked},
        {"udiv by 0", Checked([&](CShaderAssembler& a) {
             // Division by zero does not trap: quotient and remainder both come out with all bits
             // set.
             a.Op(kUDiv, {Dst(kTemp, 1, "xy"), Dst(kTemp, 1, "z"), ImmU(9, 9, 9, 0), ImmU(0, 0, 0, 0)});
         }, ~0u, ~0u, ~0u, 4, 0), kAllChecked},
        {"uaddc and usubb", Checked([&](CShaderAssembler& a) {
             // 0xFFFFFFFF + 2 wraps to 1 and carries 1. The subtraction 1 - 2 then borrows 1,
             // while its difference goes to r3, which is not checked.
             a.Op(kUAddC, {Dst(kTemp, 1, "x"), Dst(kTemp, 1, "y"), ImmU(0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0), ImmU(2, 2, 0, 0)});
             a.Op(kUSubB, {Dst(kTemp, 3, "x"), Dst(kTemp, 1, "z"), ImmU(0, 0, 1, 0), ImmU(0, 0, 2, 0)});
         }, 1, 1, 1, 5, 0), kAllChecked},
        {"countbits, firstbit_hi, firstbit_lo", Checked(one(kCountBits, ImmU(0xF0F0, 0, 0, 0)), 8, 0, 0, 5, 0),
         kAllChecked},
        {"firstbit_hi, _lo and _shi", Checked([&](CShaderAssembler& a) {
             // The _hi forms count from the top bit: bit 16 is 31 - 16 = 15. The lowest set bit of
             // 0x50 is bit 4. For a negative number _shi looks for the first 0, here bit 15,
             // giving 16.
             a.Op(kFirstBitHi, {Dst(kTemp, 1, "x"), ImmU(0x00010000, 0, 0, 0)});
             a.Op(kFirstBitLo, {Dst(kTemp, 1, "y"), ImmU(0, 0x50, 0, 0)});
             a.Op(kFirstBitShi, {Dst(kTemp, 1, "z"), ImmU(0, 0, 0xFFFF0000u, 0)});
         }, 15, 4, 16, 5, 0), kAllChecked},
        {"firstbit of 0 and bfrev", Checked([&](CShaderAssembler& a) {
             // With no bit to find the result has all its bits set. Reversing moves bit 0 to bit
             // 31 and bit 7 to bit 24.
             a.Op(kFirstBitLo, {Dst(kTemp, 1, "x"), ImmU(0, 0, 0, 0)});
             a.Op(kBfRev, {Dst(kTemp, 1, "yz"), ImmU(0, 1, 0x80, 0)});
         }, ~0u, 0x80000000u, 0x01000000u, 5, 0), kAllChecked},
        {"ubfe, ibfe, bfi", Checked([&](CShaderAssembler& a) {
             // The operands are width, then offset. Eight bits from bit 4 of 0x12345678 are 0x67;
             // the top four bits of 0x80000000 are 1000, sign-extended to -8; 0xA placed at bits 8
             // to 11 of 0xFFFF gives 0xFAFF.
             a.Op(kUBfe, {Dst(kTemp, 1, "x"), ImmU(8, 0, 0, 0), ImmU(4, 0, 0, 0), ImmU(0x12345678, 0, 0, 0)});
             a.Op(kIBfe, {Dst(kTemp, 1, "y"), ImmU(0, 4, 0, 0), ImmU(0, 28, 0, 0), ImmU(0, 0x80000000u, 0, 0)});
             a.Op(kBfi, {Dst(kTemp, 1, "z"), ImmU(0, 0, 4, 0), ImmU(0, 0, 8, 0), ImmU(0, 0, 0xA, 0), ImmU(0, 0, 0xFFFF, 0)});
         }, 0x67, 0xFFFFFFF8u, 0xFAFF, 5, 0), kAllChecked},
        {"ishr, ushr, ishl past 31", Checked([&](CShaderAssembler& a) {
             // The signed shift copies the sign, so -16 becomes -4. Shift counts use their low
             // five bits: 33 acts as 1, and 3 becomes 6.
             a.Op(kIShr, {Dst(kTemp, 1, "x"), ImmU(minus16, 0, 0, 0), ImmU(2, 0, 0, 0)});
             a.Op(kUShr, {Dst(kTemp, 1, "y"), ImmU(0, 0x80000000u, 0, 0), ImmU(0, 31, 0, 0)});
             a.Op(kIShl, {Dst(kTemp, 1, "z"), ImmU(0, 0, 3, 0), ImmU(0, 0, 33, 0)});
         }, static_cast<uint32_t>(-4), 1, 6), kAllChecked},
        {"ftoi, ftou, out of range", Checked([&](CShaderAssembler& a) {
             // Conversion cuts toward zero, so -2.7 gives -2. Values out of range are clamped: -1
             // to 0 for unsigned, 3e9 to the largest signed integer.
             a.Op(kFtoI, {Dst(kTemp, 1, "x"), Imm(-2.7f, 0, 0, 0)});
             a.Op(kFtoU, {Dst(kTemp, 1, "y"), Imm(0, -1.0f, 0, 0)});
             a.Op(kFtoI, {Dst(kTemp, 1, "z"), Imm(0, 0, 3e9f, 0)});
         }, static_cast<uint32_t>(-2), 0, 0x7FFFFFFFu), kAllChecked},
        {"f32tof16 and f16tof32", Checked([&](CShaderAssembler& a) {
             // 65520 lies halfway between 65504, the largest finite half, and 65536, and is
             // expected to become infinity, 0x7C00. 1.5 is 0x3E00 and 0x3C00 is 1.0.
             a.Op(kF32toF16, {Dst(kTemp, 1, "xz"), Imm(1.5f, 0, 65520.0f, 0)});
             a.Op(kF16toF32, {Dst(kTemp, 1, "y"), ImmU(0, 0x3C00, 0, 0)});
         }, 0x3E00, Word(1.0f), 0x7C00, 5, 0), kAllChecked},
        {"rcp, msad, swapc", Checked([&](CShaderAssembler& a) {
             a.Op(kRcp, {Dst(kTemp, 1, "x"), Imm(4.0f, 0, 0, 0)});
             // Bytes that are 0 in the first operand are skipped. The others differ by 2, 2 and 4,
             // and with the starting 10 this makes 18.
             a.Op(kMsad, {Dst(kTemp, 1, "y"), ImmU(0, 0x01000302, 0, 0), ImmU(0, 0x05000104, 0, 0), ImmU(0, 10, 0, 0)});
             // The condition is nonzero, so the operands change places and the second destination
             // gets 5, the first of the pair.
             a.Op(kSwapC, {Dst(kTemp, 3, "z"), Dst(kTemp, 1, "z"), ImmU(0, 0, 1, 0), ImmU(0, 0, 5, 0), ImmU(0, 0, 6, 0)});
         }, Word(0.25f), 18, 5, 5, 0), kAllChecked},
        {"round_ne, sincos, frc", Checked([&](CShaderAssembler& a) {
             // 2.5 is a tie and goes to the even 2. The cosine of 0 is 1, with the sine thrown
             // away. The fraction is taken from the floor, so -0.25 gives 0.75.
             a.Op(kRoundNe, {Dst(kTemp, 1, "x"), Imm(2.5f, 0, 0, 0)});
             a.Op(kSinCos, {Dst(kNull, 0), Dst(kTemp, 1, "y"), Imm(0, 0, 0, 0)});
             a.Op(kFrc, {Dst(kTemp, 1, "z"), Imm(0, 0, -0.25f, 0)});
         }, Word(2.0f), Word(1.0f), Word(0.75f)), kAllChecked},
        {"fine and coarse derivatives of x y at the quad's lower right", Checked([&](CShaderAssembler& a) {
             // The x derivative of x y is y. The checked pixel has y = 1.5 in the lower row of its
             // quad: the fine form uses that row and gives 1.5, the coarse one the upper row's
             // 0.5. This holds while the case stays in the grid's first row, where squares start
             // at y = 1.
             a.Op(kMul, {Dst(kTemp, 0, "x"), Src(kInput, 0, "xxxx"), Src(kInput, 0, "yyyy")});
             a.Op(kDerivXFine, {Dst(kTemp, 1, "x"), Src(kTemp, 0, "xxxx")});
             a.Op(kDerivXCoarse, {Dst(kTemp, 1, "y"), Src(kTemp, 0, "xxxx")});
             a.Op(kDerivYCoarse, {Dst(kTemp, 3, "x"), Src(kInput, 0, "yyyy")});
             a.Op(kMov, {Dst(kTemp, 1, "z"), Src(kTemp, 3, "xxxx")});
         }, Word(1.5f), Word(0.5f), Word(1.0f), 5, 0), kAllChecked},
        {"doubles: dadd, dmul, ddiv, dfma back to floats", Checked([&](CShaderAssembler& a) {
             // A double takes a pair of components, xy or zw, and must be converted to a float
             // before it fits one channel. The sum is 1.5 + 2.25 = 3.75.
             a.Op(kDAdd, {Dst(kTemp, 0, "xy"), Imm64(1.5, 0), Imm64(2.25, 0)});
             a.Op(kDtoF, {Dst(kTemp, 1, "x"), Src(kTemp, 0, "xyxy")});
             a.Op(kDDiv, {Dst(kTemp, 0, "zw"), Imm64(0, 1.0), Imm64(0, 3.0)});
             a.Op(kDtoF, {Dst(kTemp, 1, "y"), Src(kTemp, 0, "zwzw")});
             // Multiply, then add: 2 x 3 + 1 = 7.
             a.Op(kDFma, {Dst(kTemp, 0, "xy"), Imm64(2.0, 0), Imm64(3.0, 0), Imm64(1.0, 0)});
             a.Op(kDtoF, {Dst(kTemp, 1, "z"), Src(kTemp, 0, "xyxy")});
         }, Word(3.75f), Word(1.0f / 3.0f), Word(7.0f), 5, 0), kAllChecked},
        {"doubles: deq, dtoi, itod", Checked([&](CShaderAssembler& a) {
             a.Op(kDEq, {Dst(kTemp, 1, "x"), Imm64(1.0, 0), Imm64(1.0, 0)});
             // Cuts toward zero like the float form, so -7.9 gives -7.
             a.Op(kDtoI, {Dst(kTemp, 1, "y"), Imm64(-7.9, 0)});
             a.Op(kItoD, {Dst(kTemp, 0, "xy"), ImmU(static_cast<uint32_t>(-3), 0, 0, 0)});
             a.Op(kDtoF, {Dst(kTemp, 1, "z"), Src(kTemp, 0, "xyxy")});
         }, ~0u, static_cast<uint32_t>(-7), Word(-3.0f), 5, 0), kAllChecked},
    });
}

// Flow control beyond if and loop: switch with fall-through and default,
// continue and breakc, subroutines, a conditional return.
TEST_F(ShaderFeatures, SwitchCallsAndConditionalReturns) {
    auto switchOn = [](uint32_t value) {
        return [value](CShaderAssembler& a) {
            // Cleared first, so a channel whose case did not run is expected to be 0.
            a.Op(kMov, {Dst(kTemp, 1, "xyz"), ImmU(0, 0, 0, 0)});
            a.Op(kSwitch, {ImmU(value, 0, 0, 0)});
            a.Op(kCase, {ImmU(1, 0, 0, 0)});
            a.Op(kMov, {Dst(kTemp, 1, "x"), ImmU(10, 0, 0, 0)});
            a.Op(kBreak, {});
            // Two labels in a row share one body. The value 6 enters here, sets y to 30 and, with
            // no break, goes on to set z to 70.
            a.Op(kCase, {ImmU(5, 0, 0, 0)});
            a.Op(kCase, {ImmU(6, 0, 0, 0)});
            a.Op(kMov, {Dst(kTemp, 1, "y"), ImmU(30, 30, 30, 30)});
            a.Op(kCase, {ImmU(7, 0, 0, 0)}); // case 6 falls through into 7
            a.Op(kMov, {Dst(kTemp, 1, "z"), ImmU(70, 70, 70, 70)});
            a.Op(kBreak, {});
            a.Op(kDefault, {});
            a.Op(kMov, {Dst(kTemp, 1, "x"), ImmU(99, 0, 0, 0)});
            a.Op(kBreak, {});
            a.Op(kEndSwitch, {});
        };
    };
    ExpectPixels({
        {"switch to case 1", Checked(switchOn(1), 10, 0, 0), kAllChecked},
        {"switch to 6, falling through 7", Checked(switchOn(6), 0, 30, 70), kAllChecked},
        {"switch to the default", Checked(switchOn(3), 99, 0, 0), kAllChecked},
        {"loop: the even numbers below 10 by continue and breakc", Checked([](CShaderAssembler& a) {
             // r1.x: i, r1.y: sum, r1.z: passes
             a.Op(kMov, {Dst(kTemp, 1, "xyz"), ImmU(0, 0, 0, 0)});
             a.Op(kLoop, {});
             a.Op(kIGe, {Dst(kTemp, 0, "x"), Src(kTemp, 1, "xxxx"), ImmU(10, 0, 0, 0)});
             // The last argument true makes the instruction act on a nonzero value: the loop ends
             // once i reaches 10.
             a.Op(kBreakC, {Src(kTemp, 0, "xxxx")}, false, true);
             // Counted ahead of the continue, so odd values of i count as passes too and z ends at
             // 10.
             a.Op(kIAdd, {Dst(kTemp, 1, "z"), Src(kTemp, 1, "zzzz"), ImmU(1, 1, 1, 1)});
             // The lowest bit of i is taken before i goes up by one. An odd i then skips the
             // addition, but not the increment, without which the loop would never end.
             a.Op(kAnd, {Dst(kTemp, 0, "x"), Src(kTemp, 1, "xxxx"), ImmU(1, 1, 1, 1)});
             a.Op(kIAdd, {Dst(kTemp, 1, "x"), Src(kTemp, 1, "xxxx"), ImmU(1, 1, 1, 1)});
             a.Op(kContinueC, {Src(kTemp, 0, "xxxx")}, false, true);
             a.Op(kIAdd, {Dst(kTemp, 1, "y"), Src(kTemp, 1, "yyyy"), Src(kTemp, 1, "xxxx")});
             a.Op(kEndLoop, {});
             // The sum is of i + 1 for the even i: 1 + 3 + 5 + 7 + 9.
         }, 10, 25, 10), kAllChecked},
        {"call, callc not taken, and a subroutine's conditional return", Checked([](CShaderAssembler& a) {
             a.Op(kMov, {Dst(kTemp, 1, "xyz"), ImmU(0, 0, 0, 0)});
             a.Op(kCall, {Label(0)});
             // The condition is 0, so label 1 is not called and y stays 0; a call would leave 77
             // there.
             a.Op(kCallC, {ImmU(0, 0, 0, 0), Label(1)}, false, true);
             // ret ends the main program; the labels follow it.
             a.Op(kIEq, {Dst(kTemp, 2, "xyz"), Src(kTemp, 1), ImmU(42, 0, 5, 0)});
             a.Op(kAnd, {Dst(kTemp, 2, "xyz"), Src(kTemp, 2), ImmU(255, 255, 255, 0)});
             a.Op(kMov, {Dst(kTemp, 2, "w"), ImmU(255, 255, 255, 255)});
             // The pixel is written here by the body itself, because the comparison Checked adds
             // comes after the last subroutine's ret and is not reached.
             OutBytes(a, 2);
             a.Op(kRet, {});
             a.Op(kLabelOp, {Label(0)});
             a.Op(kMov, {Dst(kTemp, 1, "xz"), ImmU(42, 0, 5, 0)});
             // The condition is nonzero, so the subroutine returns here and z keeps its 5 instead
             // of becoming 66.
             a.Op(kRetC, {ImmU(1, 0, 0, 0)}, false, true);
             a.Op(kMov, {Dst(kTemp, 1, "z"), ImmU(0, 0, 66, 0)});
             a.Op(kRet, {});
             a.Op(kLabelOp, {Label(1)});
             a.Op(kMov, {Dst(kTemp, 1, "y"), ImmU(0, 77, 0, 0)});
             a.Op(kRet, {});
         }, 42, 0, 5), kAllChecked},
    });
}

// The textures the runner binds, read by the sample, gather and load forms
// with texel offsets; resinfo; and what it never binds (other slots, other
// kinds, buffers, views) reading 0 with stores and atomics dropped.
TEST_F(ShaderFeatures, ResourceKindsOffsetsAndUnboundSlots) {
    // Point filtering reads one whole texel, with no blend of neighbours.
    GPU_SetTexFilter(false);
    // 4 x 4 texels: red 60 x column, green 60 x row.
    uint32_t texels[16];
    // A texel's colour is its position: (60, 0, 0) is column 1 of row 0, so the pixels below tell
    // which texel was read.
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            texels[y * 4 + x] = Argb(60 * x, 60 * y, 0);
    const int t = Texture_CreateFromPixels(texels, 4, 4, sizeof texels);
    ASSERT_GE(t, 0);
    auto textured = [](const Body& body, uint32_t major = 4, uint32_t minor = 0) {
        return PixelShader(
            [&](CShaderAssembler& a) {
                a.Texture2D(0);
                a.Sampler(0);
                a.Temps(4);
                body(a);
            },
            major, minor);
    };
    // Texel coordinates from the texture coordinate: pixel (0, 0) of a 4 x 4
    // quad reads texel (0, 0).
    auto texelAddress = [](CShaderAssembler& a) {
        // At the first pixel's centre the coordinate is 0.125; times 4 this is 0.5, cut to texel
        // 0. The load takes the mip level from w, so it has to be 0.
        a.Op(kMul, {Dst(kTemp, 0, "xy"), Src(kInput, 2), Imm(4, 4, 0, 0)});
        a.Op(kFtoU, {Dst(kTemp, 0, "xy"), Src(kTemp, 0)});
        a.Op(kMov, {Dst(kTemp, 0, "zw"), ImmU(0, 0, 0, 0)});
    };
    auto colourOf = [](CShaderAssembler& a, uint32_t reg) {
        // Alpha is fixed at 1, as a sum or a read outside the texture would leave some other value
        // there.
        a.Op(kMov, {Dst(kOutput, 0, "xyz"), Src(kTemp, reg)});
        a.Op(kMov, {Dst(kOutput, 0, "w"), Imm(1, 1, 1, 1)});
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> pixel;
        uint32_t expected;
    };
    const Case cases[] = {
        {"sample one texel right", textured([&](CShaderAssembler& a) {
             a.OpWith(kSample, 0, 1, 0, {Dst(kTemp, 1), Src(kInput, 2, "xyxx"), Tex(0), Smp(0)});
             colourOf(a, 1);
         }), Argb(60, 0, 0)},
        {"ld one texel down", textured([&](CShaderAssembler& a) {
             texelAddress(a);
             a.OpWith(kLd, 0, 0, 1, {Dst(kTemp, 1), Src(kTemp, 0), Tex(0)});
             colourOf(a, 1);
         }), Argb(0, 60, 0)},
        {"ld outside the texture", textured([&](CShaderAssembler& a) {
             texelAddress(a);
             // Column 0 moved by -1 is outside, and a load there gives 0 instead of the edge
             // texel.
             a.OpWith(kLd, 0, -1, 0, {Dst(kTemp, 1), Src(kTemp, 0), Tex(0)});
             colourOf(a, 1);
         }), Argb(0, 0, 0)},
        {"resinfo_uint of level 0 and of a level it lacks", textured([&](CShaderAssembler& a) {
             a.OpWith(kResInfo, 2, 0, 0, {Dst(kTemp, 1), ImmU(0, 0, 0, 0), Tex(0)});
             a.OpWith(kResInfo, 2, 0, 0, {Dst(kTemp, 2), ImmU(1, 0, 0, 0), Tex(0)});
             // (4, 4, 0, 1) and (0, 0, 0, 1): bytes 4, 4, 1 from x, y and w.
             a.Op(kIAdd, {Dst(kTemp, 1, "xyz"), Src(kTemp, 1, "xyww"), Src(kTemp, 2, "xyxx")});
             a.Op(kMov, {Dst(kTemp, 1, "w"), ImmU(255, 255, 255, 255)});
             OutBytes(a, 1);
         }), Argb(4, 4, 1)},
        {"gather4 of red", textured([&](CShaderAssembler& a) {
             // The four texels around the point come in the order lower left, lower right, upper
             // right, upper left. Their reds are 0, 60, 60 and 0, and the first three reach the
             // pixel.
             a.Op(kGather4, {Dst(kTemp, 1), Src(kInput, 2, "xyxx"), Tex(0), Smp(0)});
             colourOf(a, 1);
         }, 4, 1), Argb(0, 60, 60)},
        {"gather4 of green, offset by a register", textured([&](CShaderAssembler& a) {
             // The offset moves the four texels one column to the right. Their greens in gather
             // order are 60, 60, 0 and 0: the lower row, then the upper.
             a.Op(kMov, {Dst(kTemp, 0, "xy"), ImmU(1, 0, 0, 0)});
             a.Op(kGather4Po, {Dst(kTemp, 1), Src(kInput, 2, "xyxx"), Src(kTemp, 0), Tex(0), SmpSelect(0, 'y')});
             colourOf(a, 1);
         }, 5, 0), Argb(60, 60, 0)},
        {"sample_l and sample_b of a texture of one level", textured([&](CShaderAssembler& a) {
             // Level 3 and the bias of 2 both fall back to the single level. With their offsets
             // the reads give (60, 60, 0) and (60, 0, 0), which add up to (120, 60, 0).
             a.OpWith(kSampleL, 0, 1, 1, {Dst(kTemp, 1), Src(kInput, 2, "xyxx"), Tex(0), Smp(0), Imm(3, 3, 3, 3)});
             a.OpWith(kSampleB, 0, 1, 0, {Dst(kTemp, 2), Src(kInput, 2, "xyxx"), Tex(0), Smp(0), Imm(2, 2, 2, 2)});
             a.Op(kAdd, {Dst(kTemp, 1), Src(kTemp, 1), Src(kTemp, 2)});
             colourOf(a, 1);
         }), Argb(120, 60, 0)},
        // (The runner binds the white texture to every stage 0-7 without a
        // texture; slot 9 is past them.)
        {"slots left unbound and kinds the runner never binds read 0", textured([&](CShaderAssembler& a) {
             a.Texture2D(9);
             a.Resource(4, kTex3D);
             a.Resource(5, kTex2DArray);
             a.Resource(6, kTexCube);
             a.Resource(0, kTex2D); // the bound texture declared again: still read
             // The results are added up, so anything but 0 from an unbound slot would shift the
             // final colour.
             a.Op(kSample, {Dst(kTemp, 1), Src(kInput, 2, "xyxx"), Tex(9), Smp(0)});
             a.Op(kSample, {Dst(kTemp, 2), Src(kInput, 2, "xyzx"), Tex(4), Smp(0)});
             a.Op(kAdd, {Dst(kTemp, 1), Src(kTemp, 1), Src(kTemp, 2)});
             a.Op(kSample, {Dst(kTemp, 2), Src(kInput, 2, "xyzx"), Tex(5), Smp(0)});
             a.Op(kAdd, {Dst(kTemp, 1), Src(kTemp, 1), Src(kTemp, 2)});
             a.OpWith(kResInfo, 2, 0, 0, {Dst(kTemp, 2), ImmU(0, 0, 0, 0), Tex(6)});
             a.Op(kOr, {Dst(kTemp, 1), Src(kTemp, 1), Src(kTemp, 2)});
             // The bound texture is read last, at texel (2, 2), so (120, 120, 0) shows that the
             // shader ran and that the earlier reads gave 0.
             a.OpWith(kSample, 0, 2, 2, {Dst(kTemp, 2), Src(kInput, 2, "xyxx"), Tex(0), Smp(0)});
             a.Op(kAdd, {Dst(kTemp, 1), Src(kTemp, 1), Src(kTemp, 2)});
             colourOf(a, 1);
         }), Argb(120, 120, 0)},
        {"views and buffers: loads 0, stores and atomics dropped", textured([&](CShaderAssembler& a) {
             a.TypedView(1, kTex2D);
             a.RawView(2);
             a.RawResource(7);
             // Stores ones to the view that is loaded two instructions later: a store that was not
             // dropped would come back in that load.
             a.Op(kStoreUavTyped, {Dst(kUav, 1), ImmU(0, 0, 0, 0), Imm(1, 1, 1, 1)});
             a.Op(kAtomicIAdd, {Dst(kUav, 2), ImmU(0, 0, 0, 0), ImmU(5, 0, 0, 0)});
             a.Op(kLdUavTyped, {Dst(kTemp, 1), ImmU(0, 0, 0, 0), Uav(1)});
             a.Op(kImmAtomicIAdd, {Dst(kTemp, 2, "x"), Dst(kUav, 2), ImmU(0, 0, 0, 0), ImmU(5, 0, 0, 0)});
             a.Op(kLdRaw, {Dst(kTemp, 3), ImmU(0, 0, 0, 0), Tex(7)});
             a.Op(kIAdd, {Dst(kTemp, 1, "x"), Src(kTemp, 1, "xxxx"), Src(kTemp, 2, "xxxx")});
             a.Op(kIAdd, {Dst(kTemp, 1), Src(kTemp, 1), Src(kTemp, 3)});
             a.Op(kBufInfo, {Dst(kTemp, 2), Tex(7)});
             a.Op(kIAdd, {Dst(kTemp, 1), Src(kTemp, 1), Src(kTemp, 2)});
             // Every term so far should be 0, so exactly (7, 8, 9) must remain. Adding a known
             // colour also tells this result from a shader that drew nothing.
             a.Op(kIAdd, {Dst(kTemp, 1), Src(kTemp, 1), ImmU(7, 8, 9, 255)});
             OutBytes(a, 1);
         }, 5, 0), Argb(7, 8, 9)},
    };
    std::vector<kkfixture::Shader> shaders;
    for (const Case& c : cases) {
        kkfixture::Shader s = Entry(c.name, c.pixel, MatrixVertexStage());
        // The whole pixel stage is replaced by one that declares the base texture along with the
        // same bytecode.
        s.pixel = BaseTexturePixelStage(c.pixel);
        shaders.push_back(s);
    }
    Load(shaders);
    Clear(kBlack);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Squares of 4 pixels stand 5 apart, and each covers the 4 x 4 texture at one texel a
        // pixel.
        const float x = static_cast<float>(1 + 5 * i);
        ShaderKit_Call("shader_set", {Real(static_cast<double>(i))});
        ShaderKit_Quad24(Texture_GetTexture(t), x, 1, x + 4, 5, 0xFFFFFFFFu);
        ShaderKit_Call("shader_reset", {});
        EXPECT_EQ(Pixel(static_cast<int>(x), 1), cases[i].expected)
            << cases[i].name << std::hex << ": 0x" << Pixel(static_cast<int>(x), 1);
    }
    Texture_Free(t);
}

// A depth the pixel shader writes is the one the depth test compares and
// stores: three squares over one place, at depths 0.75, 0.25 and 0.5 by
// their red, the last failing against the second.
TEST_F(ShaderFeatures, DepthOutputFeedsTheDepthTest) {
    auto depthFromRed = [](uint32_t file) {
        // The output colour and the depth both come from the vertex colour, so the pixel's red
        // also tells whose depth won. The two one-sided depth outputs need model 5.
        return PixelShader(
            [file](CShaderAssembler& a) {
                a.OutputRegister(file);
                a.Op(kMov, {Dst(kOutput, 0), Src(kInput, 1)});
                a.Op(kMov, {Reg0(file), Src(kInput, 1, "xxxx")});
            },
            file == kDepth ? 4 : 5, 0);
    };
    Load({Entry("shDepth", depthFromRed(kDepth)), Entry("shDepthGE", depthFromRed(kDepthGE)),
          Entry("shDepthLE", depthFromRed(kDepthLE))});
    StateManager::SetRenderState(RS_DEPTH_TEST, 1);
    StateManager::SetRenderState(RS_DEPTH_WRITE, 1);
    // Draws whatever is queued before the buffers are cleared for the depth checks.
    VertexBuilder_Flush();
    GR_D3D_Clear(kBlack, 1.0f, 3); // colour and depth
    for (int i = 0; i < 3; ++i) {
        const float x = static_cast<float>(1 + 3 * i);
        ShaderKit_Call("shader_set", {Real(i)});
        // Reds 191, 64 and 128 are depths of about 0.75, 0.25 and 0.5. The first two each pass
        // against what is stored, 1.0 and then 0.75, and the third fails against 0.25, so the
        // second colour stays.
        Rect16(x, 1, x + 2, 3, Argb(191, 0, 0));
        Rect16(x, 1, x + 2, 3, Argb(64, 255, 0));
        Rect16(x, 1, x + 2, 3, Argb(128, 0, 255));
        ShaderKit_Call("shader_reset", {});
        EXPECT_EQ(Pixel(static_cast<int>(x), 1), Argb(64, 255, 0)) << "shader " << i;
    }
    // The states are switched off again, as they would apply to later draws too.
    StateManager::SetRenderState(RS_DEPTH_TEST, 0);
    StateManager::SetRenderState(RS_DEPTH_WRITE, 0);
}

// Mip levels chosen from the quad's derivatives: a 16 x 16 texture whose
// red, green and blue are checkerboards of 1, 2 and 4 texels, so level 0's
// first texel is (0, 0, 0), level 1's (127, 0, 0), level 2's (127, 127, 0)
// and level 3's (127, 127, 127) (box-filtered levels). A square of S
// pixels over it has 16 / S texels a pixel: level of detail log2(16 / S).
TEST_F(ShaderFeatures, MipLevelsFromTheQuadsDerivativesAndTheSampler) {
    GPU_SetTexFilter(false);
    uint32_t texels[256];
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
            texels[y * 16 + x] = Argb(((x ^ y) & 1) * 255, (((x >> 1) ^ (y >> 1)) & 1) * 255,
                                      (((x >> 2) ^ (y >> 2)) & 1) * 255);
    const int t = Texture_CreateFromPixels(texels, 16, 16, sizeof texels);
    ASSERT_GE(t, 0);
    auto sampling = [](uint32_t op, Tokens extra = {}) {
        return PixelShader([op, extra](CShaderAssembler& a) {
            a.Texture2D(0);
            a.Sampler(0);
            a.Temps(2);
            // A plain sample takes no further operand, level and bias take one, and gradients take
            // two: `extra` is the change along x, and the change along y is fixed at 0.
            if (extra.empty())
                a.Op(op, {Dst(kTemp, 0), Src(kInput, 2, "xyxx"), Tex(0), Smp(0)});
            else if (op == kSampleD)
                a.Op(op, {Dst(kTemp, 0), Src(kInput, 2, "xyxx"), Tex(0), Smp(0), extra, Imm(0, 0, 0, 0)});
            else
                a.Op(op, {Dst(kTemp, 0), Src(kInput, 2, "xyxx"), Tex(0), Smp(0), extra});
            a.Op(kMov, {Dst(kOutput, 0), Src(kTemp, 0)});
        });
    };
    // The values are positions in `pixels`, and so the indexes given to shader_set; the two lists
    // must keep the same order.
    enum { kRecipe, kInterpreted, kExplicit3, kBias1, kGradients };
    std::vector<kkfixture::Shader> shaders;
    const std::vector<uint8_t> pixels[] = {SamplePixelShader(0), sampling(kSample), sampling(kSampleL, Imm(3, 3, 3, 3)),
                                           sampling(kSampleB, Imm(1, 1, 1, 1)), sampling(kSampleD, Imm(0.25f, 0, 0, 0))};
    for (size_t i = 0; i < std::size(pixels); ++i) {
        kkfixture::Shader s = Entry("shMip", pixels[i], MatrixVertexStage());
        s.pixel = BaseTexturePixelStage(pixels[i]);
        shaders.push_back(s);
    }
    Load(shaders);
    // Index 0 to 3 is the mip level a case is expected to read.
    const uint32_t level[4] = {Argb(0, 0, 0), Argb(127, 0, 0), Argb(127, 127, 0), Argb(127, 127, 127)};
    struct Case {
        const char* name;
        int shader;
        float size;
        uint32_t mipFilter; // 0 point, 1 linear
        float bias, minLod, maxLod;
        uint32_t expected;
    };
    // At 8 pixels the level is log2(16 / 8) = 1, and a bias of 0.5 makes it 1.5: linear filtering
    // blends levels 1 and 2 to green 64, point filtering takes 2. The maxLod of 1 holds level 3
    // down to 1, and the minLod of 2 raises level 0 to 2.
    const Case cases[] = {
        {"16 pixels: level 0", kRecipe, 16, 0, 0, 0, 16, level[0]},
        {"8 pixels: level 1", kRecipe, 8, 0, 0, 0, 16, level[1]},
        {"4 pixels: level 2", kRecipe, 4, 0, 0, 0, 16, level[2]},
        {"2 pixels: level 3", kRecipe, 2, 0, 0, 0, 16, level[3]},
        {"4 pixels through the interpreter", kInterpreted, 4, 0, 0, 0, 16, level[2]},
        {"8 pixels, bias 0.5, linear: halfway from 1 to 2", kRecipe, 8, 1, 0.5f, 0, 16, Argb(127, 64, 0)},
        {"8 pixels, bias 0.5, point: the nearest, 2", kInterpreted, 8, 0, 0.5f, 0, 16, level[2]},
        {"8 pixels, bias -1: level 0", kRecipe, 8, 1, -1.0f, 0, 16, level[0]},
        {"2 pixels, most detailed 1", kRecipe, 2, 0, 0, 0, 1, level[1]},
        {"16 pixels, least detailed 2", kRecipe, 16, 1, 0, 2, 16, level[2]},
        {"sample_l at 3 whatever the size", kExplicit3, 16, 0, 0, 0, 16, level[3]},
        {"sample_b with a bias of 1 at 8 pixels", kBias1, 8, 0, 0, 0, 16, level[2]},
        {"sample_d of 1/4 texture a pixel", kGradients, 16, 0, 0, 0, 16, level[2]},
    };
    // Sampler states are 32-bit integers, so bias and limits are passed as the bits of their
    // floats.
    auto floatBits = [](float f) { return std::bit_cast<uint32_t>(f); };
    StateManager::SetSamplerState(0, SS_MIP_ENABLE, 1);
    for (const Case& c : cases) {
        Clear(kBlack);
        StateManager::SetSamplerState(0, SS_MIP_FILTER, c.mipFilter);
        StateManager::SetSamplerState(0, SS_MIP_BIAS, floatBits(c.bias));
        StateManager::SetSamplerState(0, SS_MIN_MIP, floatBits(c.minLod));
        StateManager::SetSamplerState(0, SS_MAX_MIP, floatBits(c.maxLod));
        ShaderKit_Call("shader_set", {Real(c.shader)});
        // The corner (2, 2) is even, so the smallest square, 2 x 2, covers exactly one quad of
        // pixels, the unit the derivatives are taken over.
        ShaderKit_Quad24(Texture_GetTexture(t), 2, 2, 2 + c.size, 2 + c.size, 0xFFFFFFFFu);
        ShaderKit_Call("shader_reset", {});
        EXPECT_EQ(Pixel(2, 2), c.expected) << c.name << std::hex << ": 0x" << Pixel(2, 2);
    }
    // Sampler states outlast the test, so each one changed above is given a plain setting again.
    StateManager::SetSamplerState(0, SS_MIP_FILTER, 1);
    StateManager::SetSamplerState(0, SS_MIP_BIAS, 0);
    StateManager::SetSamplerState(0, SS_MIN_MIP, 0);
    StateManager::SetSamplerState(0, SS_MAX_MIP, floatBits(16.0f));
    StateManager::SetSamplerState(0, SS_MIP_ENABLE, 2);
    Texture_Free(t);
}

// Clip distances clip where they fall below 0 (x - 3: the columns left of
// x = 3 go); a primitive whose cull distance is below 0 at every vertex is
// not drawn, one where only some are is drawn whole.
TEST_F(ShaderFeatures, ClipAndCullDistances) {
    const kkfixture::ShaderStageBlob vertex = VertexStage(
        [](CShaderAssembler& a) {
            // The distance uses the untransformed room position. Pixel column 2 has its centre at
            // 2.5, giving -0.5, and is clipped; column 3 gives 0.5 and stays.
            a.Op(kAdd, {Dst(kOutput, 2, "x"), Src(kInput, 0, "xxxx"), Imm(-3, 0, 0, 0)});
            // The green square has 0.5 at every corner and is drawn; the red one has -0.5 at every
            // corner and is dropped whole.
            a.Op(kAdd, {Dst(kOutput, 3, "x"), Src(kInput, 1, "yyyy"), Imm(-0.5f, 0, 0, 0)}); // green - 0.5
        },
        {{"SV_ClipDistance", 0, 2, 0x1, kSvClipDistance}, {"SV_CullDistance", 0, 3, 0x1, kSvCullDistance}});
    Load({Entry("shDistances", ColourPixelShader(), vertex)});
    Clear(kBlack);
    ShaderKit_Call("shader_set", {Real(0)});
    const uint32_t green = Argb(0, 255, 0), red = Argb(255, 0, 0);
    Rect16(1, 1, 6, 3, green);
    Rect16(1, 4, 6, 6, red);
    const float xy[3][2] = {{1, 7}, {6, 7}, {1, 12}};
    // Two corners are red, with a cull distance below 0, and one is green, so the triangle is
    // kept. The clip distance still removes its columns 1 and 2, which leaves two pixels in its
    // first row and one in the second.
    const uint32_t mixed[3] = {red, red, green};
    Triangle16(xy, mixed);
    ShaderKit_Call("shader_reset", {});
    // The triangle's colours blend from red to green ('?').
    EXPECT_EQ(ShaderKit_Picture(1, 1, 5, 8, {{kBlack, '.'}, {green, 'G'}, {red, 'R'}}),
              "..GGG\n"
              "..GGG\n"
              ".....\n"
              ".....\n"
              ".....\n"
              ".....\n"
              "..??.\n"
              "..?..\n");
}

} // namespace
