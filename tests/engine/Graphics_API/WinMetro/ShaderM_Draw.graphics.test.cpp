// Game shaders drawn for real: a SHDR fixture of assembled bytecode, set
// with shader_set and drawn through the vertex batch on the software
// device, read back as golden pictures (pass-through, greyscale, uniform
// tint, texture sample on the base-texture stage); the input layout made
// once per shader and layout, and the draw refused without one; matrices
// that follow the transforms; the built-in shaders intact after a game
// shader; the flush and alpha-blend built-ins; the game's own shaders.
#include "engine/Code/Code_Function.h"
#include "engine/Graphics/Function_Graphics.h"
#include "engine/Graphics/Function_Shader.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/Graphics_GPUStateM.h"
#include "engine/Graphics_API/WinMetro/Graphics_MatrixM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/ShaderM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "support/BackEndTestKit.h"
#include "support/ConversionTestSupport.h"
#include "support/ShaderDrawKit.h"
#include "tools/fixture/FixtureBuilder.h"
#include "tools/shaderasm/ShaderAssembler.h"
#include "tools/shaderasm/ShaderStages.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using valuetest::ErrorReportOf;
using valuetest::Real;

enum : int { kPass = 0, kGrey = 1, kTint = 2, kSample = 3, kBroken = 4 };

kkfixture::Shader ColourShader(const char* name, std::vector<uint8_t> pixel) {
    kkfixture::Shader s;
    s.name = name;
    s.vertex = shaderasm::MatrixVertexStage(false);
    s.pixel.bytecode = std::move(pixel);
    return s;
}

kkfixture::Description DrawShaders() {
    kkfixture::Description d;
    kkfixture::Shader tint = ColourShader("shTint", shaderasm::TintPixelShader());
    tint.pixel.buffers = {{"$Globals", 0, 16}};
    tint.pixel.uniforms = {{"tint", 0, 0, 16, 1, 4, 1, 0}};
    kkfixture::Shader sample = shaderasm::TexturedShader("shSample", shaderasm::SamplePixelShader(1));
    sample.pixel = shaderasm::BaseTexturePixelStage(shaderasm::SamplePixelShader(1), 1);
    kkfixture::Shader broken;
    broken.name = "shBroken";
    broken.hasPixel = false;
    broken.errorText = "error X3004: undeclared identifier 'tint'";
    d.shaders = {ColourShader("shPass", shaderasm::ColourPixelShader()),
                 ColourShader("shGrey", shaderasm::GreyPixelShader()), tint, sample, broken};
    return d;
}

bool LoadShaders(const kkfixture::Description& d, std::vector<uint8_t>& bytes) {
    return ShaderKit_Load(d, bytes);
}

ScriptValue Call(const char* name, std::initializer_list<ScriptValue> list) {
    return ShaderKit_Call(name, list);
}

// A built-in of one of the graphics registrar's lists, called directly.
ScriptValue CallListed(GraphicsBuiltinList list, const char* name, std::initializer_list<ScriptValue> in) {
    std::vector<ScriptValue> args(in);
    ScriptValue result;
    ScriptValue_SetReal(&result, 99.0);
    for (const GraphicsBuiltin& b : list)
        if (std::strcmp(b.name, name) == 0) {
            b.callback(result, nullptr, nullptr, static_cast<int>(args.size()), args.data());
            return result;
        }
    ADD_FAILURE() << name << " is not listed";
    return result;
}

class ShaderDraw : public BackEndFrame {
protected:
    void SetUp() override {
        BackEndFrame::SetUp();
        Shader_SetDeviceFactory({});
        GPU_SetTexFilter(false);
    }
    void TearDown() override {
        Shader_Reset();
        ShaderProgram_DestroyAll();
        Transform_SetIdentity();
        BackEndFrame::TearDown();
    }

    static void Quad24(GRTexture* texture, float x0, float y0, float x1, float y1, uint32_t colour,
                       float u1 = 1.0f) {
        ShaderKit_Quad24(texture, x0, y0, x1, y1, colour, u1);
    }

    static std::string Picture(int x0, int y0, int width, int height,
                               const std::map<uint32_t, char>& legend) {
        return ShaderKit_Picture(x0, y0, width, height, legend);
    }

    std::vector<uint8_t> m_bytes;
};

constexpr uint32_t kBlack = 0xFF000000u;
// Red 0x40, green 0x80, blue 0xC0 (red in bits 0-7).
constexpr uint32_t kColour = 0xFFC08040u;

TEST_F(ShaderDraw, PassThroughGreyAndTintGoldens) {
    ASSERT_TRUE(LoadShaders(DrawShaders(), m_bytes));
    for (int i = 0; i < 3; ++i)
        ASSERT_FALSE(Shader_Get(i)->hasError) << Shader_Get(i)->name;
    Clear(kBlack);
    Call("shader_set", {Real(kPass)});
    Rect16(1, 1, 5, 4, kColour);
    Call("shader_set", {Real(kGrey)});
    Rect16(6, 1, 10, 4, kColour);
    Call("shader_set", {Real(kTint)});
    const int tint = static_cast<int>(Call("shader_get_uniform", {Real(kTint), valuetest::Str("tint")}).real);
    Call("shader_set_uniform_f", {Real(tint), Real(1.0), Real(0.5), Real(0.0), Real(1.0)});
    Rect16(11, 1, 15, 4, kColour);
    // A new value flushes what was drawn with the old one first.
    Call("shader_set_uniform_f", {Real(tint), Real(0.0), Real(0.0), Real(1.0), Real(1.0)});
    Rect16(11, 4, 15, 5, kColour);
    Call("shader_reset", {});

    // Luminance of (64, 128, 192): 0.299 * 64 + 0.587 * 128 + 0.114 * 192 = 116.15.
    const uint32_t grey = 0xFF747474u;
    // (64, 128, 192) x (1, 0.5, 0): (64, 64, 0); then x (0, 0, 1): (0, 0, 192).
    const uint32_t tinted = 0xFF004040u, blue = 0xFFC00000u;
    EXPECT_EQ(Picture(0, 0, 16, 6, {{kBlack, '.'}, {kColour, 'P'}, {grey, 'G'}, {tinted, 'T'}, {blue, 'B'}}),
              "................\n"
              ".PPPP.GGGG.TTTT.\n"
              ".PPPP.GGGG.TTTT.\n"
              ".PPPP.GGGG.TTTT.\n"
              "...........BBBB.\n"
              "................\n");
}

// Quads handed to the batch as rectangles are drawn through the game's
// shader as their vertices, not by the built-in textured pair.
TEST_F(ShaderDraw, RectanglesInTheBatchGoThroughTheGameShader) {
    ASSERT_TRUE(LoadShaders(DrawShaders(), m_bytes));
    Clear(kBlack);
    Call("shader_set", {Real(kGrey)});
    GfxRectangle* r = VertexBuilder_AllocRects(nullptr, 1);
    *r = GfxRectangle{1, 1, 5, 4, 0, 0, 0, 1, 1, kColour};
    Call("shader_reset", {});
    EXPECT_EQ(Picture(0, 0, 6, 5, {{kBlack, '.'}, {0xFF747474u, 'G'}}),
              "......\n"
              ".GGGG.\n"
              ".GGGG.\n"
              ".GGGG.\n"
              "......\n");
}

TEST_F(ShaderDraw, TextureSampledOnTheBaseTextureStage) {
    ASSERT_TRUE(LoadShaders(DrawShaders(), m_bytes));
    // 4 x 4 texels: red, green / blue, white quadrants.
    const uint32_t r = 0xFF0000FFu, g = 0xFF00FF00u, b = 0xFFFF0000u, w = 0xFFFFFFFFu;
    const uint32_t texels[16] = {r, r, g, g, r, r, g, g, b, b, w, w, b, b, w, w};
    const int t = Texture_CreateFromPixels(texels, 4, 4, sizeof texels);
    ASSERT_GE(t, 0);
    Clear(kBlack);
    Call("shader_set", {Real(kSample)});
    EXPECT_EQ(Shader_BaseTextureStage(), 1);
    // Full colour on the left quad, the texels halved by the colour on the right.
    Quad24(Texture_GetTexture(t), 1, 1, 5, 5, 0xFFFFFFFFu);
    Quad24(Texture_GetTexture(t), 6, 1, 10, 5, 0xFF808080u);
    VertexBuilder_Flush();
    EXPECT_EQ(GR_D3D_GetTextureStage(1), Texture_GetTexture(t));
    Call("shader_reset", {});
    const uint32_t hr = 0xFF000080u, hg = 0xFF008000u, hb = 0xFF800000u, hw = 0xFF808080u;
    EXPECT_EQ(Picture(0, 0, 11, 6,
                      {{kBlack, '.'},
                       {r, 'R'},
                       {g, 'G'},
                       {b, 'B'},
                       {w, 'W'},
                       {hr, 'r'},
                       {hg, 'g'},
                       {hb, 'b'},
                       {hw, 'w'}}),
              "...........\n"
              ".RRGG.rrgg.\n"
              ".RRGG.rrgg.\n"
              ".BBWW.bbww.\n"
              ".BBWW.bbww.\n"
              "...........\n");

    // The base stage's own sampler states: repeat, then clamp, on stage 1.
    Clear(kBlack);
    Call("shader_set", {Real(kSample)});
    GPU_SetTexRepeatStage(1, true);
    Quad24(Texture_GetTexture(t), 0, 0, 8, 1, 0xFFFFFFFFu, 2.0f);
    GPU_SetTexRepeatStage(1, false);
    Quad24(Texture_GetTexture(t), 0, 1, 8, 2, 0xFFFFFFFFu, 2.0f);
    Call("shader_reset", {});
    EXPECT_EQ(Picture(0, 0, 8, 2, {{b, 'B'}, {w, 'W'}}), "BBWWBBWW\nBBWWWWWW\n"); // v = 0.5: the lower half
    Texture_Free(t);
}

TEST_F(ShaderDraw, OneInputLayoutPerShaderAndLayoutAndNoDrawWithoutOne) {
    ASSERT_TRUE(LoadShaders(DrawShaders(), m_bytes));
    const ShaderProgram& sample = *ShaderProgram_Get(Shader_Get(kSample)->program);
    const ShaderProgram& pass = *ShaderProgram_Get(Shader_Get(kPass)->program);
    Clear(kBlack);
    Call("shader_set", {Real(kPass)});
    Rect16(1, 1, 3, 3, kColour);
    VertexBuilder_Flush();
    Rect16(4, 1, 6, 3, kColour);
    VertexBuilder_Flush();
    EXPECT_EQ(pass.layouts.builds, 1u);
    EXPECT_EQ(Pixel(4, 1), kColour);

    // The sampling shader reads a texture coordinate the 16-byte vertex lacks.
    ClearPrinted();
    Call("shader_set", {Real(kSample)});
    Rect16(1, 4, 3, 6, kColour);
    VertexBuilder_Flush();
    Rect16(4, 4, 6, 6, kColour);
    VertexBuilder_Flush();
    EXPECT_EQ(Printed(),
              "Could not generate input layout (is there a mismatch between your shader and vertex format?)\n"
              "Draw failed due to invalid input layout\n"
              "Draw failed due to invalid input layout\n");
    EXPECT_EQ(sample.layouts.builds, 1u);
    EXPECT_EQ(Pixel(1, 4), kBlack);
    // The same shader with a layout that has it draws, with a layout of its own.
    const uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    const int t = Texture_CreateFromPixels(white, 2, 2, sizeof white);
    Quad24(Texture_GetTexture(t), 1, 4, 3, 6, kColour);
    VertexBuilder_Flush();
    Texture_Free(t);
    EXPECT_EQ(sample.layouts.builds, 2u);
    EXPECT_EQ(Pixel(1, 4), kColour);
    Call("shader_reset", {});
}

TEST_F(ShaderDraw, MatricesFollowTheTransformsAndBuiltInsAreIntactAfterwards) {
    ASSERT_TRUE(LoadShaders(DrawShaders(), m_bytes));
    Clear(kBlack);
    Call("shader_set", {Real(kGrey)});
    Matrix world;
    Matrix_SetIdentity(world);
    world.m[12] = 20.0f; // moved 20 pixels right while the shader is current
    Matrix_Set(MATRIX_WORLD, world);
    Rect16(1, 1, 3, 3, kColour);
    Transform_SetIdentity();
    Call("shader_reset", {});
    EXPECT_EQ(Pixel(1, 1), kBlack);
    EXPECT_EQ(Pixel(21, 1), 0xFF747474u);
    // The built-in pair gets its own constants back at once.
    Rect16(1, 1, 3, 3, kColour);
    EXPECT_EQ(Pixel(1, 1), kColour);
    EXPECT_EQ(Pixel(21, 2), 0xFF747474u);
}

TEST_F(ShaderDraw, AShaderThatFailedReportsItsTextAndDrawsWithTheBuiltIns) {
    ASSERT_TRUE(LoadShaders(DrawShaders(), m_bytes));
    Clear(kBlack);
    const std::string report = ErrorReportOf([] { Call("shader_set", {Real(kBroken)}); });
    EXPECT_NE(report.find("FATAL ERROR in Vertex Shader compilation\n\nShaderName: shBroken\n\n\n"
                          "error X3004: undeclared identifier 'tint'"),
              std::string::npos)
        << report;
    EXPECT_EQ(Call("shader_is_compiled", {Real(kBroken)}).real, 0.0);
    Rect16(1, 1, 3, 3, kColour);
    EXPECT_EQ(Pixel(1, 1), kColour);
    // Textured vertices get their texture on the built-in pair's stage.
    const uint32_t texels[4] = {kColour, kColour, kColour, kColour};
    const int t = Texture_CreateFromPixels(texels, 2, 2, sizeof texels);
    Quad24(Texture_GetTexture(t), 4, 1, 6, 3, 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(4, 1), kColour);
    Texture_Free(t);
    Call("shader_reset", {});
}

TEST_F(ShaderDraw, FlushAndAlphaBlendBuiltIns) {
    Rect16(1, 1, 3, 3, kColour);
    EXPECT_NE(VertexBuilder_BatchKind(), -1);
    EXPECT_EQ(CallListed(GPU_FlushBuiltins(), "draw_flush", {}).real, 0.0);
    EXPECT_EQ(VertexBuilder_BatchKind(), -1);

    const uint32_t texels[4] = {kColour, kColour, kColour, kColour};
    const int t = Texture_CreateFromPixels(texels, 2, 2, sizeof texels);
    GRTexture* texture = Texture_GetTexture(t);
    Quad24(texture, 1, 1, 3, 3, 0xFFFFFFFFu);
    VertexBuilder_Flush();
    ASSERT_TRUE(texture->resident);
    Quad24(texture, 4, 1, 6, 3, 0xFFFFFFFFu);
    EXPECT_EQ(CallListed(GPU_FlushBuiltins(), "draw_texture_flush", {}).real, 0.0);
    EXPECT_EQ(VertexBuilder_BatchKind(), -1);
    EXPECT_FALSE(texture->resident); // given up, and uploaded again when next drawn
    EXPECT_EQ(Pixel(4, 1), kColour);
    Quad24(texture, 7, 1, 9, 3, 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(7, 1), kColour);
    Texture_Free(t);

    for (const char* name : {"draw_enable_alphablend", "Tavi_EnableAlphaBlend"}) {
        CallListed(GPU_AlphaBlendBuiltins(), name, {Real(0)});
        EXPECT_EQ(StateManager::GetRenderState(12), 0u) << name;
        CallListed(GPU_AlphaBlendBuiltins(), name, {Real(1)});
        EXPECT_EQ(StateManager::GetRenderState(12), 1u) << name;
    }
}

TEST_F(ShaderDraw, TheGamesShadersGiveTheirLooks) {
    kkfixture::Description d;
    d.shaders = shaderasm::GameShaders();
    ASSERT_TRUE(LoadShaders(d, m_bytes));
    ASSERT_EQ(Shader_Count(), 5);
    // A texel of (64, 128, 192), drawn through each slot with a white colour;
    // slot 1 also with a red tint, as the after-images and the blood wake use it.
    const uint32_t texels[4] = {kColour, kColour, kColour, kColour};
    const int t = Texture_CreateFromPixels(texels, 2, 2, sizeof texels);
    struct Case {
        int shader;
        uint32_t colour, expected;
    };
    // Red mode: luminance 116.15 / 255 = 0.4555; red 0.4555 * 0.75 + 0.25 =
    // 0.5916 (151), green and blue 0.0911 (23). Glow: c * 0.5 + 0.5.
    const Case cases[] = {{0, 0xFFFFFFFFu, kColour},     {1, 0xFFFFFFFFu, 0xFF747474u},
                          {1, 0xFF0000FFu, 0xFF000074u}, {2, 0xFFFFFFFFu, 0xFF171797u},
                          {3, 0xFFFFFFFFu, kColour},     {4, 0xFFFFFFFFu, 0xFFE0C0A0u}};
    Clear(kBlack);
    int x = 1;
    for (const Case& c : cases) {
        ASSERT_FALSE(Shader_Get(c.shader)->hasError) << Shader_Get(c.shader)->name;
        Shader_Set(c.shader);
        Quad24(Texture_GetTexture(t), static_cast<float>(x), 1, static_cast<float>(x + 2), 3, c.colour);
        Shader_Reset();
        EXPECT_EQ(Pixel(x, 1), c.expected) << "shader " << c.shader << " colour " << std::hex << c.colour;
        x += 3;
    }
    Texture_Free(t);
}

} // namespace
