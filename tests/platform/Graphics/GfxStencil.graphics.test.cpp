// The stencil half of the depth buffer: every operation at the ends of the
// byte range, read and write masks, the order of the stencil and depth
// tests with the operation each outcome takes; clip layers drawn with the
// state a clip layer uses (mask up, draw inside, mask down) on the
// rectangle path, the triangle path and the general path; fragments the
// alpha test throws away leave the stencil alone; a stencil test without a
// depth buffer passes.
#include "platform/Graphics/GfxDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(StencilOps, EachOperationAtTheEndsOfTheRange) {
    struct Case {
        GfxStencilOp op;
        uint8_t value, expected;
    };
    // The wrapping and clamping forms part at the ends of the range: from 255 Increment gives 0
    // and IncrementClamp stays at 255; from 0 Decrement gives 255 and DecrementClamp stays at 0.
    const Case cases[] = {
        {GfxStencilOp::Keep, 7, 7},
        {GfxStencilOp::Zero, 7, 0},
        {GfxStencilOp::Replace, 7, 42}, // the reference
        {GfxStencilOp::IncrementClamp, 7, 8},
        {GfxStencilOp::IncrementClamp, 255, 255},
        {GfxStencilOp::DecrementClamp, 7, 6},
        {GfxStencilOp::DecrementClamp, 0, 0},
        {GfxStencilOp::Invert, 0x0F, 0xF0},
        {GfxStencilOp::Increment, 255, 0},
        {GfxStencilOp::Decrement, 0, 255},
        {static_cast<GfxStencilOp>(0), 7, 7}, // unknown: kept
    };
    // The reference 42 goes to each call, though among these cases it shows in the result of
    // Replace alone. The casts to int make the message print numbers, since a uint8_t would be
    // streamed as a character.
    for (const Case& c : cases)
        EXPECT_EQ(Gfx_StencilOperate(c.op, c.value, 42), c.expected)
            << static_cast<int>(c.op) << " on " << static_cast<int>(c.value);
}

// Packs a texel with the stencil in the top byte and the depth in the low 24 bits, so Texel(0x21,
// 200) is 0x210000C8. The depth must stay below 2^24, or it would run into the stencil bits. In
// little-endian memory the stencil is the fourth byte, which is where StencilDraw::Stencils reads
// it.
uint32_t Texel(uint8_t stencil, uint32_t depth) {
    return static_cast<uint32_t>(stencil) << 24 | depth;
}

// One fragment against one texel: which test decides, which operation
// runs, what the masks let through.
TEST(StencilOps, StencilThenDepthThenPassWithTheirOperations) {
    // The three operations leave different traces, so the stored byte shows which one ran: Replace
    // leaves 0x21, Zero leaves 0 and Increment adds one to the stored value.
    GfxStencilState s;
    s.enable = true;
    s.fail = GfxStencilOp::Replace;
    s.depthFail = GfxStencilOp::Zero;
    s.pass = GfxStencilOp::Increment;
    s.ref = 0x21;
    struct Case {
        const char* what;
        GfxComparison func;
        uint8_t readMask, writeMask;
        uint32_t before, fragmentDepth;
        bool passes;
        uint32_t after;
    };
    // Depth compares with Less, so near passes against a stored far and far fails against a stored
    // near. In the first case near would pass the depth test, yet the stored 200 must stay because
    // the stencil test failed before it.
    const uint32_t near = 100, far = 200;
    // The read mask applies to the comparison alone: 1 equals 1, but the increment starts from the
    // whole stored 0xF1 and gives 0xF2. The write mask merges the result: 0xA5 keeps its high
    // digit A and takes the low digit 1 of 0x21, giving 0xA1.
    const Case cases[] = {
        {"stencil fails: fail op, depth untouched", GfxComparison::Equal, 0xFF, 0xFF, Texel(5, far), near, false,
         Texel(0x21, far)},
        {"stencil passes, depth fails: depth-fail op", GfxComparison::Always, 0xFF, 0xFF, Texel(5, near), far,
         false, Texel(0, near)},
        {"both pass: pass op and the depth write", GfxComparison::Always, 0xFF, 0xFF, Texel(5, far), near, true,
         Texel(6, near)},
        {"reference on the left: 0x21 < 0x30", GfxComparison::Less, 0xFF, 0xFF, Texel(0x30, far), near, true,
         Texel(0x31, near)},
        {"read mask: 0x21 & 0x0F equals 0xF1 & 0x0F", GfxComparison::Equal, 0x0F, 0xFF, Texel(0xF1, far), near,
         true, Texel(0xF2, near)},
        {"write mask keeps the high bits", GfxComparison::Equal, 0xFF, 0x0F, Texel(0xA5, far), near, false,
         Texel(0xA1, far)},
    };
    for (const Case& c : cases) {
        s.func = c.func;
        s.readMask = c.readMask;
        s.writeMask = c.writeMask;
        uint8_t bytes[4];
        std::memcpy(bytes, &c.before, 4);
        EXPECT_EQ(Gfx_DepthStencilFragment(s, GfxComparison::Less, true, c.fragmentDepth, bytes), c.passes) << c.what;
        uint32_t after;
        std::memcpy(&after, bytes, 4);
        EXPECT_EQ(after, c.after) << c.what;
    }
}

// The order and sizes must agree with the input layout in SetUp, which reads position at byte 0,
// colour at 12 and texture coordinate at 16; Quad passes sizeof(Vertex) as the stride.
struct Vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

// An 8 x 8 target with a D24S8 buffer, drawn in pixels (y down) with the
// built-in coloured shader.
struct StencilDraw : ::testing::Test {
    // Red is the lowest byte and alpha the highest, as a little-endian read of R8G8B8A8 gives
    // them, so Picture can compare whole words. All three are opaque and so pass the alpha test.
    static constexpr uint32_t kRed = 0xFF0000FFu, kGreen = 0xFF00FF00u, kBlue = 0xFFFF0000u;
    std::shared_ptr<CGfxDevice> device;
    std::shared_ptr<CGfxContext> context;
    std::shared_ptr<CGfxTexture2D> colour, depth;
    std::shared_ptr<CGfxRenderTargetView> rtv;
    std::shared_ptr<CGfxDepthStencilView> dsv;

    // Failures are recorded with EXPECT_EQ because ASSERT_EQ returns without a value, which does
    // not compile in a function that has a result. Texture does the same.
    std::shared_ptr<CGfxBuffer> Buffer(const void* data, uint32_t size, uint32_t bind) {
        GfxBufferDesc desc;
        desc.byteWidth = size;
        desc.bindFlags = bind;
        GfxSubresourceData init{data, 0};
        std::shared_ptr<CGfxBuffer> buffer;
        EXPECT_EQ(device->CreateBuffer(desc, &init, &buffer), GFX_OK);
        return buffer;
    }
    std::shared_ptr<CGfxTexture2D> Texture(GfxFormat format, uint32_t bind) {
        GfxTexture2DDesc d;
        d.width = d.height = 8, d.format = format, d.bindFlags = bind, d.mipLevels = 1;
        std::shared_ptr<CGfxTexture2D> texture;
        EXPECT_EQ(device->CreateTexture2D(d, nullptr, &texture), GFX_OK);
        return texture;
    }
    void SetUp() override {
        Gfx_SetDeviceProfile(GfxDeviceProfile());
        const GfxFeatureLevel level = GfxFeatureLevel::Level_11_0;
        ASSERT_EQ(Gfx_CreateDevice(GfxDriverType::Warp, &level, 1, &device, nullptr, &context), GFX_OK);
        std::shared_ptr<CGfxVertexShader> vs;
        std::shared_ptr<CGfxPixelShader> ps;
        ASSERT_EQ(device->CreateVertexShader(GfxBuiltinShader::ColourC, &vs), GFX_OK);
        ASSERT_EQ(device->CreatePixelShader(GfxBuiltinShader::ColourC, &ps), GFX_OK);
        const GfxInputElement layout[] = {{GfxSemantic::Position, 0, GfxElementFormat::R32G32B32_Float, 0},
                                          {GfxSemantic::Colour, 0, GfxElementFormat::R8G8B8A8_UNorm, 12},
                                          {GfxSemantic::TexCoord, 0, GfxElementFormat::R32G32_Float, 16}};
        std::shared_ptr<CGfxInputLayout> il;
        ASSERT_EQ(device->CreateInputLayout(layout, 3, vs->Signature(), &il), GFX_OK);
        context->VSSetShader(vs);
        context->PSSetShader(ps);
        context->IASetInputLayout(il);
        // Room for three 4 x 4 matrices, one after another. The loops make each an identity, whose
        // diagonal lies at steps of 5.
        float m[48] = {};
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 4; ++i)
                m[k * 16 + i * 5] = 1.0f;
        // The third matrix turns pixels into clip space: x becomes x / 4 - 1 and y becomes 1 - y /
        // 4. The corner (0, 0) goes to (-1, 1) and (8, 8) to (1, -1), while depth passes
        // unchanged. This is what lets Quad take pixel coordinates with y down.
        m[32] = 2.0f / 8.0f, m[37] = -2.0f / 8.0f, m[44] = -1.0f, m[45] = 1.0f;
        context->VSSetConstantBuffer(0, Buffer(m, sizeof m, GFX_BIND_CONSTANT_BUFFER));
        AlphaTest(false);
        GfxRasterizerDesc rs;
        rs.cull = GfxCull::None;
        std::shared_ptr<CGfxRasterizerState> rss;
        ASSERT_EQ(device->CreateRasterizerState(rs, &rss), GFX_OK);
        context->RSSetState(rss);
        context->RSSetViewport(GfxViewport{0, 0, 8, 8, 0, 1});
        colour = Texture(GfxFormat::R8G8B8A8_UNorm, GFX_BIND_RENDER_TARGET);
        depth = Texture(GfxFormat::D24_UNorm_S8_UInt, GFX_BIND_DEPTH_STENCIL);
        ASSERT_EQ(device->CreateRenderTargetView(colour, &rtv), GFX_OK);
        ASSERT_EQ(device->CreateDepthStencilView(depth, &dsv), GFX_OK);
        context->OMSetRenderTargets(1, &rtv, dsv);
        Writes(true);
    }
    // Binds a new constant buffer with the switch at byte 16 and the threshold at byte 20. An
    // alpha of 0x20 is 32 / 255, about 0.125, and falls below the 0.5; 0xFF stays above it.
    void AlphaTest(bool on) {
        const int32_t test = on ? 1 : 0;
        const float ref = 0.5f;
        uint8_t pm[32] = {};
        std::memcpy(pm + 16, &test, 4);
        std::memcpy(pm + 20, &ref, 4);
        context->PSSetConstantBuffer(0, Buffer(pm, 32, GFX_BIND_CONSTANT_BUFFER));
    }
    // With mask 0 no colour is stored while the stencil operations still run, so a mask can go up
    // or down without being seen.
    void Writes(bool colourOn) {
        GfxBlendDesc blend;
        blend.target[0].writeMask = colourOn ? 0xF : 0;
        std::shared_ptr<CGfxBlendState> bs;
        ASSERT_EQ(device->CreateBlendState(blend, &bs), GFX_OK);
        context->OMSetBlendState(bs);
    }
    // Depth testing and depth writing go on and off together. The operations for a failed stencil
    // or depth test stay at the descriptor's defaults, so a test that needs others fills its own
    // descriptor. The reference is given when the state is bound and is not part of the state
    // object.
    void Stencil(bool on, GfxComparison func, GfxStencilOp pass, uint32_t ref, bool depthTest = false) {
        GfxDepthStencilDesc d;
        d.depthEnable = depthTest;
        d.depthWrite = depthTest;
        d.depthFunc = GfxComparison::Less;
        d.stencilEnable = on;
        d.stencilFunc = func;
        d.stencilPass = pass;
        std::shared_ptr<CGfxDepthStencilState> ds;
        ASSERT_EQ(device->CreateDepthStencilState(d, &ds), GFX_OK);
        context->OMSetDepthStencilState(ds, ref);
    }
    // The paths of a test draw into the same textures, so each starts from here. Colour zero has
    // zero alpha too and cannot be taken for one of the opaque colours; depth 1.0 lets a nearer
    // quad pass Less.
    void Clear() {
        const float zero[4] = {0, 0, 0, 0};
        context->ClearRenderTargetView(rtv.get(), zero);
        context->ClearDepthStencilView(dsv.get(), GFX_CLEAR_DEPTH | GFX_CLEAR_STENCIL, 1.0f, 0);
    }
    // An axis-aligned quad of two triangles at depth z.
    void Quad(float x0, float y0, float x1, float y1, uint32_t c, float z = 0.5f) {
        // The right and bottom edges are exclusive: 1 to 6 covers pixels 1 to 5, whose centres lie
        // at 1.5 to 5.5. In a square quad, pixel centres fall on the shared diagonal, and the two
        // triangles must cover each of them once between them, or an increment there would count
        // 2.
        const std::vector<Vertex> v = {{x0, y0, z, c, 0, 0}, {x1, y0, z, c, 0, 0}, {x1, y1, z, c, 0, 0},
                                       {x1, y1, z, c, 0, 0}, {x0, y1, z, c, 0, 0}, {x0, y0, z, c, 0, 0}};
        std::shared_ptr<CGfxBuffer> vb =
            Buffer(v.data(), static_cast<uint32_t>(v.size() * sizeof(Vertex)), GFX_BIND_VERTEX_BUFFER);
        context->IASetVertexBuffer(vb, sizeof(Vertex), 0);
        context->IASetPrimitiveTopology(GfxTopology::TriangleList);
        context->Draw(6, 0);
    }
    std::string Picture() const {
        std::string out;
        for (uint32_t y = 0; y < 8; ++y) {
            for (uint32_t x = 0; x < 8; ++x) {
                uint32_t p;
                std::memcpy(&p, &colour->Level(0).texels[(y * 8 + x) * 4], 4);
                out += p == 0 ? '.' : p == kRed ? 'R' : p == kGreen ? 'G' : p == kBlue ? 'B' : '?';
            }
            out += '\n';
        }
        return out;
    }
    // Stencil values as digits, 255 as '~'.
    std::string Stencils() const {
        std::string out;
        for (uint32_t y = 0; y < 8; ++y) {
            for (uint32_t x = 0; x < 8; ++x) {
                const uint8_t v = depth->Level(0).texels[(y * 8 + x) * 4 + 3];
                out += v < 10 ? static_cast<char>('0' + v) : v == 255 ? '~' : '?';
            }
            out += '\n';
        }
        return out;
    }
    // Path 0 has both switches on, path 1 turns off the rectangles alone and path 2 turns off
    // both. The numbers are also the indices into kPaths.
    void Path(int path) {
        context->SetRectanglePath(path == 0);
        context->SetSpanKernels(path != 2);
    }
    void TearDown() override { Path(0); }
};

const char* const kPaths[] = {"rectangle path", "triangle path", "general path"};

// Two nested clip layers as a clip layer draws them: each mask goes up with
// ALWAYS / INCR and colour writes off, what follows is drawn with EQUAL at
// the number of masks, and a mask comes down with ALWAYS / DECR.
TEST_F(StencilDraw, NestedClipLayersOnEveryPath) {
    for (int path = 0; path < 3; ++path) {
        SCOPED_TRACE(kPaths[path]);
        Path(path);
        Clear();
        Writes(false);
        Stencil(true, GfxComparison::Always, GfxStencilOp::Increment, 0);
        Quad(1, 1, 6, 6, kRed); // mask 1
        Writes(true);
        Stencil(true, GfxComparison::Equal, GfxStencilOp::Keep, 1);
        // Row 0 still has stencil 0 and fails Equal 1, so of the quad's two rows just row 1 turns
        // green, in columns 1 to 5.
        Quad(0, 0, 8, 2, kGreen); // clipped to mask 1
        Writes(false);
        Stencil(true, GfxComparison::Always, GfxStencilOp::Increment, 1);
        // Always lets this mask count outside mask 1 as well, so pixel (7, 7) goes to 1 while the
        // overlap in columns and rows 3 to 5 reaches 2. Equal 2 therefore selects the
        // intersection.
        Quad(3, 3, 8, 8, kRed); // mask 2
        EXPECT_EQ(Stencils(), "00000000\n"
                              "01111100\n"
                              "01111100\n"
                              "01122211\n"
                              "01122211\n"
                              "01122211\n"
                              "00011111\n"
                              "00011111\n");
        Writes(true);
        Stencil(true, GfxComparison::Equal, GfxStencilOp::Keep, 2);
        Quad(0, 4, 8, 8, kBlue); // inside both masks only
        Writes(false);
        Stencil(true, GfxComparison::Always, GfxStencilOp::Decrement, 2);
        // The quad must match the one that raised mask 2, so that each decrement undoes one
        // increment: pixel (7, 7) returns to 0 and pixel (4, 4) to 1. Colour writes are off, or
        // the red would show.
        Quad(3, 3, 8, 8, kRed); // mask 2 down
        Writes(true);
        Stencil(true, GfxComparison::Equal, GfxStencilOp::Keep, 1);
        Quad(0, 5, 8, 6, kGreen); // mask 1 alone again
        Stencil(false, GfxComparison::Equal, GfxStencilOp::Keep, 0);
        Quad(0, 7, 2, 8, kGreen); // stencil off: unclipped
        EXPECT_EQ(Picture(), "........\n"
                             ".GGGGG..\n"
                             "........\n"
                             "........\n"
                             "...BBB..\n"
                             ".GGGGG..\n"
                             "........\n"
                             "GG......\n");
        EXPECT_EQ(Stencils(), "00000000\n"
                              "01111100\n"
                              "01111100\n"
                              "01111100\n"
                              "01111100\n"
                              "01111100\n"
                              "00000000\n"
                              "00000000\n");
    }
}

// Stencil on and depth off: depth is neither tested nor written. With both
// on, a fragment behind the stored depth takes the depth-fail operation.
TEST_F(StencilDraw, DepthOffStillTestsStencilAndDepthFailHasItsOperation) {
    for (int path = 0; path < 3; ++path) {
        SCOPED_TRACE(kPaths[path]);
        Path(path);
        Clear();
        Stencil(false, GfxComparison::Always, GfxStencilOp::Keep, 0, true);
        Quad(0, 0, 4, 8, kRed, 0.25f); // depth 0.25 on the left half
        Stencil(true, GfxComparison::Always, GfxStencilOp::Increment, 0);
        // On the left 0.75 would fail against the stored 0.25, so green across the full width
        // shows that the depth test was skipped there.
        Quad(0, 0, 8, 2, kGreen, 0.75f); // behind, but depth is off
        GfxDepthStencilDesc d;
        d.depthEnable = true;
        d.depthWrite = true;
        d.stencilEnable = true;
        d.stencilFail = GfxStencilOp::Keep;
        d.stencilDepthFail = GfxStencilOp::Invert;
        d.stencilPass = GfxStencilOp::Replace;
        std::shared_ptr<CGfxDepthStencilState> ds;
        ASSERT_EQ(device->CreateDepthStencilState(d, &ds), GFX_OK);
        context->OMSetDepthStencilState(ds, 5);
        // On the left 0.5 is not less than the stored 0.25, so Invert turns stencil 0 into 255,
        // shown as '~', and the red stays. On the right 0.5 is less than the cleared 1.0, and
        // Replace stores the reference 5.
        Quad(0, 6, 8, 8, kBlue, 0.5f); // fails depth on the left, passes on the right
        EXPECT_EQ(Picture(), "GGGGGGGG\n"
                             "GGGGGGGG\n"
                             "RRRR....\n"
                             "RRRR....\n"
                             "RRRR....\n"
                             "RRRR....\n"
                             "RRRRBBBB\n"
                             "RRRRBBBB\n");
        EXPECT_EQ(Stencils(), "11111111\n"
                              "11111111\n"
                              "00000000\n"
                              "00000000\n"
                              "00000000\n"
                              "00000000\n"
                              "~~~~5555\n"
                              "~~~~5555\n");
        // The green quad wrote no depth: a quad at 0.6 passes there.
        Stencil(false, GfxComparison::Always, GfxStencilOp::Keep, 0, true);
        Quad(4, 0, 8, 1, kRed, 0.6f);
        EXPECT_EQ(Picture().substr(0, 9), "GGGGRRRR\n");
    }
}

// A fragment the alpha test throws away changes no stencil value; without
// a depth buffer bound the stencil test passes everything.
TEST_F(StencilDraw, DiscardedFragmentsAndMissingBuffers) {
    for (int path = 0; path < 3; ++path) {
        SCOPED_TRACE(kPaths[path]);
        Path(path);
        Clear();
        AlphaTest(true);
        Stencil(true, GfxComparison::Always, GfxStencilOp::Increment, 0);
        Quad(0, 0, 8, 4, 0x200000FFu); // alpha 0x20: thrown away
        Quad(0, 4, 8, 8, kRed);
        AlphaTest(false);
        EXPECT_EQ(Stencils(), "00000000\n00000000\n00000000\n00000000\n"
                              "11111111\n11111111\n11111111\n11111111\n");
        context->OMSetRenderTargets(1, &rtv, nullptr);
        // Never would reject the whole quad if the test ran, so a green row shows that it passes
        // with no depth buffer bound. Row 0 was still clear, its earlier quad having been thrown
        // away.
        Stencil(true, GfxComparison::Never, GfxStencilOp::Keep, 0);
        Quad(0, 0, 8, 1, kGreen);
        EXPECT_EQ(Picture().substr(0, 9), "GGGGGGGG\n");
        // The next path needs the depth view bound again; without it the increments would not
        // reach the stencil values that are compared.
        context->OMSetRenderTargets(1, &rtv, dsv);
    }
}

} // namespace
