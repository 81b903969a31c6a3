// The software device: what it accepts and refuses when resources are made
// and mapped, that clears, updates and copies land where they should, and
// that a removed device refuses further work.
#include "platform/Graphics/GfxDevice.h"
#include "platform/Graphics/GfxPresenters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Gives each test here that uses TEST_F its own device and context, so state left by one test,
// such as a removed device or an open mapping, does not reach the next. The device profile is the
// exception: it is set without naming a device and outlasts the test that set it.
struct Device : ::testing::Test {
    void SetUp() override {
        // Must come before the device is made. GfxDeviceCreation lowers the profile for a while,
        // and creation judges the requested levels against whatever profile is set at that moment.
        Gfx_SetDeviceProfile(GfxDeviceProfile());
        const GfxFeatureLevel level = GfxFeatureLevel::Level_11_0;
        // A fatal failure in SetUp makes GoogleTest skip the test body, which is why the tests use
        // device and context without checking them for null.
        ASSERT_EQ(Gfx_CreateDevice(GfxDriverType::Warp, &level, 1, &device, nullptr, &context), GFX_OK);
    }
    // Makes a texture without initial data, so the copy test builds its Immutable texture by hand.
    // The check is an EXPECT because the ASSERT macros return without a value and cannot stand in
    // a function that returns one; a failed creation is recorded and the test carries on with
    // whatever t holds.
    std::shared_ptr<CGfxTexture2D> Texture(uint32_t w, uint32_t h, GfxUsage usage, uint32_t bind,
                                           uint32_t cpu, GfxFormat format = GfxFormat::R8G8B8A8_UNorm) {
        GfxTexture2DDesc d;
        d.width = w, d.height = h, d.format = format, d.usage = usage, d.bindFlags = bind, d.cpuAccess = cpu;
        std::shared_ptr<CGfxTexture2D> t;
        EXPECT_EQ(device->CreateTexture2D(d, nullptr, &t), GFX_OK);
        return t;
    }
    std::shared_ptr<CGfxDevice> device;
    std::shared_ptr<CGfxContext> context;
};

TEST(GfxDeviceCreation, HardwareIsAbsentAndUnknownTopLevelIsAnInvalidArgument) {
    Gfx_SetDeviceProfile(GfxDeviceProfile());
    const GfxFeatureLevel levels[] = {GfxFeatureLevel::Level_11_1, GfxFeatureLevel::Level_11_0};
    std::shared_ptr<CGfxDevice> device;
    GfxFeatureLevel got{};
    EXPECT_EQ(Gfx_CreateDevice(GfxDriverType::Hardware, levels, 2, &device, &got, nullptr),
              GFX_ERROR_UNSUPPORTED);
    // The level reported is the first in the list that the profile reaches, here 11_1, and a null
    // context pointer is accepted.
    EXPECT_EQ(Gfx_CreateDevice(GfxDriverType::Warp, levels, 2, &device, &got, nullptr), GFX_OK);
    EXPECT_EQ(got, GfxFeatureLevel::Level_11_1);

    GfxDeviceProfile old;
    old.highestLevel = GfxFeatureLevel::Level_11_0;
    Gfx_SetDeviceProfile(old);
    // The list starts with 11_1, which the lowered profile does not know, and the whole call is
    // refused even though 11_0 stands second. A caller has to try again with the unknown level
    // taken off, as the next call does by passing levels + 1 with a count of 1.
    EXPECT_EQ(Gfx_CreateDevice(GfxDriverType::Warp, levels, 2, &device, &got, nullptr), GFX_E_INVALIDARG);
    EXPECT_EQ(Gfx_CreateDevice(GfxDriverType::Warp, levels + 1, 1, &device, &got, nullptr), GFX_OK);
    EXPECT_EQ(got, GfxFeatureLevel::Level_11_0);
    // Puts the default back for tests that run later in the same process. The checks above are
    // EXPECTs, which do not leave the function, so a failing one still gets here.
    Gfx_SetDeviceProfile(GfxDeviceProfile());
}

// Rows mostly come in pairs that differ in one property, so a refusal can be laid to that
// property. For example, a constant buffer of 48 bytes is 3 * 16 and passes, while 40 is 2 * 16 +
// 8 and fails; the same 48 bytes fail again once the vertex flag is added. A new rule is best
// added as such a pair.
TEST_F(Device, BufferUsageRules) {
    struct Case {
        GfxUsage usage;
        uint32_t bind, cpu, size;
        bool withData;
        GfxResult expect;
    } cases[] = {
        {GfxUsage::Default, GFX_BIND_VERTEX_BUFFER, 0, 64, false, GFX_OK},
        {GfxUsage::Dynamic, GFX_BIND_VERTEX_BUFFER, GFX_CPU_ACCESS_WRITE, 64, false, GFX_OK},
        {GfxUsage::Dynamic, GFX_BIND_VERTEX_BUFFER, 0, 64, false, GFX_E_INVALIDARG},
        {GfxUsage::Default, GFX_BIND_CONSTANT_BUFFER, 0, 48, false, GFX_OK},
        {GfxUsage::Default, GFX_BIND_CONSTANT_BUFFER, 0, 40, false, GFX_E_INVALIDARG},
        {GfxUsage::Default, GFX_BIND_CONSTANT_BUFFER | GFX_BIND_VERTEX_BUFFER, 0, 48, false,
         GFX_E_INVALIDARG},
        {GfxUsage::Immutable, GFX_BIND_VERTEX_BUFFER, 0, 64, false, GFX_E_INVALIDARG},
        {GfxUsage::Immutable, GFX_BIND_VERTEX_BUFFER, 0, 64, true, GFX_OK},
        {GfxUsage::Staging, 0, GFX_CPU_ACCESS_READ, 64, false, GFX_OK},
        {GfxUsage::Staging, GFX_BIND_VERTEX_BUFFER, GFX_CPU_ACCESS_READ, 64, false, GFX_E_INVALIDARG},
        {GfxUsage::Default, GFX_BIND_VERTEX_BUFFER, 0, 0, false, GFX_E_INVALIDARG},
        // Past the largest buffer a device must take, refused before any allocation.
        {GfxUsage::Default, GFX_BIND_VERTEX_BUFFER, 0, (128u << 20) + 1, false, GFX_E_INVALIDARG},
        {GfxUsage::Default, GFX_BIND_VERTEX_BUFFER, 0, 0xFFFFFFFFu, false, GFX_E_INVALIDARG},
    };
    // Source for the row created with data, whose size is also 64. A larger row with data needs a
    // larger array here, since the description tells the device how many bytes to take.
    uint8_t bytes[64] = {};
    for (const Case& c : cases) {
        GfxBufferDesc d{c.size, c.usage, c.bind, c.cpu, 0};
        GfxSubresourceData data{bytes, 0};
        std::shared_ptr<CGfxBuffer> b;
        EXPECT_EQ(device->CreateBuffer(d, c.withData ? &data : nullptr, &b), c.expect)
            << "usage " << static_cast<int>(c.usage) << " bind " << c.bind << " size " << c.size;
    }
}

// Uses three buffers because the map modes allowed depend on both usage and bind flags: a dynamic
// vertex buffer, a dynamic constant buffer and a default one.
TEST_F(Device, DynamicBufferMapsWithDiscardAndNoOverwrite) {
    std::shared_ptr<CGfxBuffer> vb, cb, def;
    ASSERT_EQ(device->CreateBuffer({64, GfxUsage::Dynamic, GFX_BIND_VERTEX_BUFFER, GFX_CPU_ACCESS_WRITE, 0},
                                   nullptr, &vb),
              GFX_OK);
    ASSERT_EQ(device->CreateBuffer({16, GfxUsage::Dynamic, GFX_BIND_CONSTANT_BUFFER, GFX_CPU_ACCESS_WRITE, 0},
                                   nullptr, &cb),
              GFX_OK);
    ASSERT_EQ(device->CreateBuffer({16, GfxUsage::Default, GFX_BIND_VERTEX_BUFFER, 0, 0}, nullptr, &def),
              GFX_OK);
    GfxMappedSubresource m;
    ASSERT_EQ(context->Map(vb.get(), 0, GfxMap::WriteDiscard, &m), GFX_OK);
    // Fills bytes 0 to 31 and leaves the rest, so byte 31 is the last one written and byte 32 the
    // first free one for the append below.
    std::memset(m.data, 0xAB, 32);
    // The buffer is still mapped from the call above. The same call succeeds after Unmap, which
    // shows that the open mapping was the cause and not the mode.
    EXPECT_EQ(context->Map(vb.get(), 0, GfxMap::WriteNoOverwrite, &m), GFX_E_INVALIDARG) << "mapped twice";
    context->Unmap(vb.get(), 0);
    ASSERT_EQ(context->Map(vb.get(), 0, GfxMap::WriteNoOverwrite, &m), GFX_OK);
    // No-overwrite keeps what earlier writes left in the buffer.
    EXPECT_EQ(static_cast<uint8_t*>(m.data)[31], 0xAB);
    // Appends right behind the earlier data, which is the use no-overwrite mapping is meant for:
    // the writer promises not to touch bytes that earlier draws may still read.
    static_cast<uint8_t*>(m.data)[32] = 7;
    context->Unmap(vb.get(), 0);
    EXPECT_EQ(vb->Bytes()[32], 7);
    // On a constant buffer the mode alone decides: no-overwrite is refused and discard, on the
    // next line, is accepted.
    EXPECT_EQ(context->Map(cb.get(), 0, GfxMap::WriteNoOverwrite, &m), GFX_E_INVALIDARG);
    EXPECT_EQ(context->Map(cb.get(), 0, GfxMap::WriteDiscard, &m), GFX_OK);
    context->Unmap(cb.get(), 0);
    EXPECT_EQ(context->Map(def.get(), 0, GfxMap::WriteDiscard, &m), GFX_E_INVALIDARG);
    // vb was created with CPU write access alone, so a read mapping is refused even though the
    // buffer is dynamic and unmapped.
    EXPECT_EQ(context->Map(vb.get(), 0, GfxMap::Read, &m), GFX_E_INVALIDARG);
}

// Lays three writes over each other and reads the result through a staging copy: red everywhere,
// half-transparent green in the lower right corner, and one blue texel at (1, 0). The rectangle
// {6, 2, 100, 100} is cut to columns 6 and 7 of rows 2 and 3.
TEST_F(Device, StagingReadBackOfAClearedAndUpdatedTexture) {
    auto target = Texture(8, 4, GfxUsage::Default, GFX_BIND_RENDER_TARGET | GFX_BIND_SHADER_RESOURCE, 0);
    std::shared_ptr<CGfxRenderTargetView> rtv;
    ASSERT_EQ(device->CreateRenderTargetView(target, &rtv), GFX_OK);
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    context->ClearRenderTargetView(rtv.get(), red);
    const float green[4] = {0.0f, 1.0f, 0.0f, 0.5f};
    context->ClearView(rtv.get(), green, GfxRect{6, 2, 100, 100}); // clipped to the texture
    const uint32_t blue = 0xFFFF0000u;                             // R8G8B8A8 bytes 00 00 FF FF
    // The box is left, top, front, right, bottom, back with the far edges left out, so this is the
    // single texel (1, 0). The far depth edge must be 1, or the box would hold nothing.
    GfxBox texel{1, 0, 0, 2, 1, 1};
    context->UpdateSubresource(target.get(), 0, &texel, &blue, 4);

    // Same size and format as the target, because CopyResource returns nothing and ignores a pair
    // whose sizes differ; the checks below would then read an unwritten texture.
    auto staging = Texture(8, 4, GfxUsage::Staging, 0, GFX_CPU_ACCESS_READ);
    context->CopyResource(staging.get(), target.get());
    GfxMappedSubresource m;
    ASSERT_EQ(context->Map(staging.get(), 0, GfxMap::Read, &m), GFX_OK);
    // Steps by the row pitch that Map returned rather than 8 * 4, since rows may be padded. It
    // reads through m.data and so may be called only between Map and Unmap.
    auto at = [&](int x, int y) {
        uint32_t v;
        std::memcpy(&v, static_cast<uint8_t*>(m.data) + y * m.rowPitch + x * 4, 4);
        return v;
    };
    // The four bytes are read as one little-endian number, so red sits in the low byte: FF 00 00
    // FF becomes 0xFF0000FF. The green alpha of 0.5 gives 127.5, which rounds up to 0x80.
    EXPECT_EQ(at(0, 0), 0xFF0000FFu);
    EXPECT_EQ(at(1, 0), 0xFFFF0000u);
    EXPECT_EQ(at(5, 3), 0xFF0000FFu);
    EXPECT_EQ(at(6, 2), 0x8000FF00u);
    EXPECT_EQ(at(7, 3), 0x8000FF00u);
    context->Unmap(staging.get(), 0);
    // ReadArgb puts red in bits 16 to 23 whatever the texture's byte order. Red therefore reads as
    // 0xFFFF0000, the same number that meant blue in the raw texels above.
    EXPECT_EQ(target->ReadArgb(0, 0), 0xFFFF0000u);
}

// A one-channel float target keeps red alone in whatever reaches it (a
// clear, written texels), reads as red on opaque black and is copied to a
// four-channel texture unswapped.
TEST_F(Device, OneChannelTargetsKeepRedAlone) {
    for (const GfxFormat format : {GfxFormat::R16_Float, GfxFormat::R32_Float}) {
        SCOPED_TRACE(static_cast<int>(format));
        auto target = Texture(2, 1, GfxUsage::Default, GFX_BIND_RENDER_TARGET | GFX_BIND_SHADER_RESOURCE, 0, format);
        std::shared_ptr<CGfxRenderTargetView> rtv;
        ASSERT_EQ(device->CreateRenderTargetView(target, &rtv), GFX_OK);
        // Red 0.2 * 255 is 51, or 0x33. The other parts are non-zero in green and blue and zero in
        // alpha, so any of them leaking through would change the expected 0xFF330000.
        const float colour[4] = {0.2f, 0.6f, 1.0f, 0.0f};
        context->ClearRenderTargetView(rtv.get(), colour);
        const uint32_t written = 0x80402010u; // R8G8B8A8 bytes 10 20 40 80
        GfxBox texel{1, 0, 0, 2, 1, 1};
        // The texel goes in as four R8G8B8A8 bytes for both formats and is converted, not stored
        // raw: its first byte 0x10 becomes red 16 / 255 and reads back as 0x10, while 20, 40 and
        // 80 are dropped.
        context->UpdateSubresource(target.get(), 0, &texel, &written, 4);
        EXPECT_EQ(target->ReadArgb(0, 0), 0xFF330000u);
        EXPECT_EQ(target->ReadArgb(1, 0), 0xFF100000u);
        auto copy = Texture(2, 1, GfxUsage::Default, GFX_BIND_RENDER_TARGET, 0);
        context->BlitTexture(copy.get(), target.get());
        EXPECT_EQ(copy->ReadArgb(0, 0), 0xFF330000u);
        EXPECT_EQ(copy->ReadArgb(1, 0), 0xFF100000u);
    }
}

TEST_F(Device, ViewsNeedTheirBindFlags) {
    auto plain = Texture(4, 4, GfxUsage::Default, GFX_BIND_SHADER_RESOURCE, 0);
    std::shared_ptr<CGfxRenderTargetView> rtv;
    std::shared_ptr<CGfxShaderResourceView> srv;
    std::shared_ptr<CGfxDepthStencilView> dsv;
    // The texture carries the shader resource flag alone, so of the three views only the shader
    // view can be made.
    EXPECT_EQ(device->CreateRenderTargetView(plain, &rtv), GFX_E_INVALIDARG);
    EXPECT_EQ(device->CreateShaderResourceView(plain, &srv), GFX_OK);
    EXPECT_EQ(device->CreateDepthStencilView(plain, &dsv), GFX_E_INVALIDARG);
    auto depth = Texture(4, 4, GfxUsage::Default, GFX_BIND_DEPTH_STENCIL, 0, GfxFormat::D24_UNorm_S8_UInt);
    ASSERT_EQ(device->CreateDepthStencilView(depth, &dsv), GFX_OK);
    context->ClearDepthStencilView(dsv.get(), GFX_CLEAR_DEPTH | GFX_CLEAR_STENCIL, 1.0f, 3);
    uint32_t v;
    std::memcpy(&v, depth->Level(0).texels.data(), 4);
    // Stencil takes the top 8 bits and depth the low 24: stencil 3 with depth 1.0, which is 2^24 -
    // 1, gives 0x03FFFFFF.
    EXPECT_EQ(v, 0x03FFFFFFu);
}

TEST_F(Device, CopiesCheckShapesAndStayInside) {
    auto a = Texture(4, 4, GfxUsage::Default, GFX_BIND_SHADER_RESOURCE, 0);
    auto b = Texture(2, 2, GfxUsage::Default, GFX_BIND_SHADER_RESOURCE, 0);
    std::memset(a->Level(0).texels.data(), 0x11, a->Level(0).texels.size());
    context->CopyResource(b.get(), a.get()); // sizes differ: ignored
    EXPECT_EQ(b->Level(0).texels[0], 0);
    GfxBox box{2, 2, 0, 4, 4, 1};
    // The 2 x 2 box placed at (1, 1) would end at 3 in a texture 2 wide. Byte 15 belongs to texel
    // (1, 1), the one texel a clipped copy would have reached, so its zero shows that the copy is
    // dropped whole and not cut to fit.
    context->CopySubresourceRegion(b.get(), 0, 1, 1, a.get(), 0, &box); // would run past b
    EXPECT_EQ(b->Level(0).texels[15], 0);
    context->CopySubresourceRegion(b.get(), 0, 0, 0, a.get(), 0, &box);
    EXPECT_EQ(b->Level(0).texels[15], 0x11);
    // Immutable destinations refuse region copies as they refuse whole ones.
    std::vector<uint8_t> zeros(16, 0);
    GfxTexture2DDesc d;
    d.width = d.height = 2, d.format = GfxFormat::R8G8B8A8_UNorm, d.usage = GfxUsage::Immutable;
    d.bindFlags = GFX_BIND_SHADER_RESOURCE;
    GfxSubresourceData init{zeros.data(), 8};
    std::shared_ptr<CGfxTexture2D> fixed;
    ASSERT_EQ(device->CreateTexture2D(d, &init, &fixed), GFX_OK);
    // The same region fitted into b just above, and b now holds 0x11 in its texels, so neither
    // shape nor equal contents can explain why the zeros survive these two copies.
    context->CopySubresourceRegion(fixed.get(), 0, 0, 0, a.get(), 0, &box);
    context->CopyResource(fixed.get(), b.get());
    EXPECT_EQ(fixed->Level(0).texels, zeros);
    std::shared_ptr<CGfxBuffer> frozen, source;
    GfxSubresourceData bytes{zeros.data(), 0};
    ASSERT_EQ(device->CreateBuffer({16, GfxUsage::Immutable, GFX_BIND_VERTEX_BUFFER, 0, 0}, &bytes, &frozen), GFX_OK);
    ASSERT_EQ(device->CreateBuffer({16, GfxUsage::Default, GFX_BIND_VERTEX_BUFFER, 0, 0}, nullptr, &source), GFX_OK);
    std::memset(source->Bytes(), 0x22, 16);
    // A null box means the whole source. Both buffers hold 16 bytes, so the copy would fit if the
    // destination were not Immutable.
    context->CopySubresourceRegion(frozen.get(), 0, 0, 0, source.get(), 0, nullptr);
    EXPECT_EQ(frozen->Bytes()[0], 0);
}

// A whole clear of a depth buffer is noted and written when its texels are
// next touched; what a reader sees is always what the clears made.
TEST_F(Device, DepthClearsAreWrittenWhenTheTexelsAreNextTouched) {
    auto depth = Texture(4, 2, GfxUsage::Default, GFX_BIND_DEPTH_STENCIL, 0, GfxFormat::D24_UNorm_S8_UInt);
    std::shared_ptr<CGfxDepthStencilView> view;
    ASSERT_EQ(device->CreateDepthStencilView(depth, &view), GFX_OK);
    // Reading goes through Level(0), which itself writes a noted clear into the texels.
    // FillPending has to be asked before this lambda is called, not after.
    auto texel = [&](size_t i) {
        uint32_t v;
        std::memcpy(&v, &depth->Level(0).texels[4 * i], 4);
        return v;
    };
    // Gives each of the 8 texels the stencil 0xAB, so that the depth-only clear has something to
    // keep.
    std::memset(depth->Level(0).texels.data(), 0xAB, 32);
    // A depth-only clear keeps each texel's stencil, so it is written at once.
    context->ClearDepthStencilView(view.get(), GFX_CLEAR_DEPTH, 0.0f, 0);
    EXPECT_FALSE(depth->FillPending());
    EXPECT_EQ(texel(5), 0xAB000000u);
    // Both parts: noted; a later depth-only clear changes the noted value.
    context->ClearDepthStencilView(view.get(), GFX_CLEAR_DEPTH | GFX_CLEAR_STENCIL, 1.0f, 7);
    EXPECT_TRUE(depth->FillPending());
    context->ClearDepthStencilView(view.get(), GFX_CLEAR_DEPTH, 0.5f, 0);
    EXPECT_TRUE(depth->FillPending());
    // The first texel read writes the noted clear. Stencil 7 comes from the first clear, as the
    // depth-only one ignores its stencil argument of 0; depth is 0.5 * 16777215 = 8388607.5,
    // rounded up to 8388608, making 0x07800000.
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(texel(i), 0x07000000u | 8388608u) << i; // 0.5 * (2^24 - 1), rounded
    EXPECT_FALSE(depth->FillPending());
    // A rectangle clear lands on the written clear, not under it.
    context->ClearDepthStencilView(view.get(), GFX_CLEAR_DEPTH | GFX_CLEAR_STENCIL, 0.0f, 1);
    // Covers texel 0 and changes stencil alone. Were the noted clear written after this instead of
    // before, texel 0 would read 0x01000000 like its neighbour.
    context->ClearDepthStencilRect(view.get(), GFX_CLEAR_STENCIL, 0.0f, 9, GfxRect{0, 0, 1, 1});
    EXPECT_EQ(texel(0), 0x09000000u);
    EXPECT_EQ(texel(1), 0x01000000u);
    // Copies read the clear too.
    auto copy = Texture(4, 2, GfxUsage::Default, GFX_BIND_DEPTH_STENCIL, 0, GfxFormat::D24_UNorm_S8_UInt);
    context->ClearDepthStencilView(view.get(), GFX_CLEAR_DEPTH | GFX_CLEAR_STENCIL, 1.0f, 2);
    context->CopyResource(copy.get(), depth.get());
    uint32_t copied;
    // Byte 12 is where texel 3 begins, the last one of the first row.
    std::memcpy(&copied, &copy->Level(0).texels[12], 4);
    EXPECT_EQ(copied, 0x02FFFFFFu);
}

// Present's stretch: rows copied (and reordered) at equal sizes, nearest
// texels or the linear filter otherwise.
TEST_F(Device, BlitCopiesAndScales) {
    auto source = Texture(2, 2, GfxUsage::Default, GFX_BIND_SHADER_RESOURCE, 0);
    // Only red varies: 0 and 100 in the top row, 200 and 40 in the bottom one. Four different
    // values show which source texel a result came from.
    const uint8_t texels[16] = {0, 0, 0, 255, 100, 0, 0, 255, 200, 0, 0, 255, 40, 0, 0, 255};
    std::memcpy(source->Level(0).texels.data(), texels, 16);
    auto same = Texture(2, 2, GfxUsage::Default, GFX_BIND_RENDER_TARGET, 0, GfxFormat::B8G8R8A8_UNorm);
    context->BlitTexture(same.get(), source.get());
    EXPECT_EQ(same->ReadArgb(1, 0), 0xFF640000u);
    EXPECT_EQ(same->ReadArgb(0, 1), 0xFFC80000u);
    auto big = Texture(4, 4, GfxUsage::Default, GFX_BIND_RENDER_TARGET, 0);
    auto red = [&](int x, int y) { return big->Level(0).texels[(y * 4 + x) * 4]; };
    context->BlitTexture(big.get(), source.get());
    // At twice the size, each source texel fills a 2 x 2 block: (1, 1) falls in the block of 0,
    // (2, 1) in that of 100 and (2, 3) in that of 40.
    EXPECT_EQ(red(1, 1), 0);
    EXPECT_EQ(red(2, 1), 100);
    EXPECT_EQ(red(2, 3), 40);
    // Along each axis the weights of the second texel are 0, 0.25, 0.75 and 1, the outer ones held
    // at the edge. At (1, 1) the top row gives 25 and the bottom one 200 - 0.25 * 160 = 160, so
    // the result is 25 * 0.75 + 160 * 0.25 = 58.75, stored as 59.
    context->BlitTexture(big.get(), source.get(), true);
    // As the sampler's linear filter: centres at texel 0.25, 0.75, 1.25, 1.75.
    const uint8_t expect[16] = {0, 25, 75, 100, 50, 59, 76, 85, 150, 126, 79, 55, 200, 160, 80, 40};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(red(i % 4, i / 4), expect[i]) << i;
}

// Inputs beyond the first of each kind reach the vertex program.
TEST_F(Device, LayoutsCarryEveryInputToTheVertex) {
    // The values count up from 1, so the float at byte offset n is n / 4 + 1. TexCoord 1 at offset
    // 20 starts with 6, and the last part of BlendWeight, at 28 + 12, is 11.
    const float bytes[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const GfxInputElement layout[] = {{GfxSemantic::Position, 0, GfxElementFormat::R32G32B32_Float, 0},
                                      {GfxSemantic::TexCoord, 0, GfxElementFormat::R32G32_Float, 12},
                                      {GfxSemantic::TexCoord, 1, GfxElementFormat::R32G32_Float, 20},
                                      {GfxSemantic::BlendWeight, 0, GfxElementFormat::R32G32B32A32_Float, 28},
                                      {GfxSemantic::Tangent, 0, GfxElementFormat::R32G32B32_Float, 44},
                                      {GfxSemantic::Colour, 1, GfxElementFormat::R32_Float, 56}};
    std::shared_ptr<CGfxInputLayout> il;
    ASSERT_EQ(device->CreateInputLayout(layout, 6, {}, &il), GFX_OK);
    GfxVertexIn in;
    Gfx_AssembleVertex(*il, reinterpret_cast<const uint8_t*>(bytes), in);
    EXPECT_EQ(in.texcoord[0], 4.0f);
    const float* second = in.Find(GfxSemantic::TexCoord, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second[0], 6.0f);
    // Parts that a shorter element lacks are filled in as 0 for the third and 1 for the fourth.
    EXPECT_EQ(second[2], 0.0f);
    EXPECT_EQ(second[3], 1.0f);
    const float* weight = in.Find(GfxSemantic::BlendWeight, 0);
    ASSERT_NE(weight, nullptr);
    EXPECT_EQ(weight[3], 11.0f);
    const float* tangent = in.Find(GfxSemantic::Tangent, 0);
    ASSERT_NE(tangent, nullptr);
    EXPECT_EQ(tangent[2], 14.0f);
    ASSERT_NE(in.Find(GfxSemantic::Colour, 1), nullptr);
    EXPECT_EQ(in.Find(GfxSemantic::Colour, 1)[0], 15.0f);
    // Two kinds of absence: Find gives null for BlendIndices, but for Normal it gives readable
    // defaults. A caller cannot take a non-null result as proof that the layout has the input.
    EXPECT_EQ(in.Find(GfxSemantic::BlendIndices, 0), nullptr);
    EXPECT_EQ(in.Find(GfxSemantic::Normal, 0)[3], 1.0f); // absent inputs read (0, 0, 0, 1)
}

TEST_F(Device, RemovedDeviceRefusesWork) {
    std::shared_ptr<CGfxBuffer> vb;
    // Made before the removal, so the refused Map below is due to the device and not to a missing
    // buffer; the same kind of mapping succeeds in the dynamic buffer test.
    ASSERT_EQ(device->CreateBuffer({16, GfxUsage::Dynamic, GFX_BIND_VERTEX_BUFFER, GFX_CPU_ACCESS_WRITE, 0},
                                   nullptr, &vb),
              GFX_OK);
    // The reason given here is what later calls return in place of their usual result.
    device->Remove(GFX_ERROR_DEVICE_REMOVED);
    EXPECT_EQ(device->GetDeviceRemovedReason(), GFX_ERROR_DEVICE_REMOVED);
    GfxMappedSubresource m;
    EXPECT_EQ(context->Map(vb.get(), 0, GfxMap::WriteDiscard, &m), GFX_ERROR_DEVICE_REMOVED);
    std::shared_ptr<CGfxTexture2D> t;
    GfxTexture2DDesc d;
    d.width = d.height = 1, d.format = GfxFormat::R8G8B8A8_UNorm;
    EXPECT_EQ(device->CreateTexture2D(d, nullptr, &t), GFX_ERROR_DEVICE_REMOVED);
}

TEST_F(Device, SwapChainResizesOnlyWhenItsBufferIsReleased) {
    auto presenter = std::make_shared<CMemoryPresenter>();
    CGfxFactory factory;
    GfxSwapChainDesc desc;
    desc.width = 16, desc.height = 8, desc.window = presenter;
    std::shared_ptr<CGfxSwapChain> chain;
    ASSERT_EQ(factory.CreateSwapChain(device, desc, &chain), GFX_OK);
    std::shared_ptr<CGfxTexture2D> buffer;
    ASSERT_EQ(chain->GetBuffer(0, &buffer), GFX_OK);
    // The reference held in buffer blocks the resize. Whoever calls GetBuffer has to let go of the
    // texture first and fetch it again afterwards, as the next lines do.
    EXPECT_EQ(chain->ResizeBuffers(2, 32, 16, GfxFormat::B8G8R8A8_UNorm, 0), GFX_ERROR_INVALID_CALL);
    buffer.reset();
    ASSERT_EQ(chain->ResizeBuffers(2, 32, 16, GfxFormat::B8G8R8A8_UNorm, 0), GFX_OK);
    ASSERT_EQ(chain->GetBuffer(0, &buffer), GFX_OK);
    EXPECT_EQ(buffer->GetDesc().width, 32u);
    // The memory presenter has no display: no output, no full screen.
    std::shared_ptr<CGfxOutput> output;
    EXPECT_EQ(chain->GetContainingOutput(&output), GFX_ERROR_UNSUPPORTED);
    EXPECT_EQ(chain->SetFullscreenState(true), GFX_ERROR_NOT_CURRENTLY_AVAILABLE);
    desc.windowed = false;
    // Asking for full screen without a display gives a status of its own rather than GFX_OK, and
    // the chain is left windowed and able to present.
    EXPECT_EQ(factory.CreateSwapChain(device, desc, &chain), GFX_STATUS_OCCLUDED);
    EXPECT_FALSE(chain->GetFullscreenState());
    // The sync interval 5 is out of range. The refused call does not reach the presenter, whose
    // count is 1 after the valid present that follows.
    EXPECT_EQ(chain->Present(5, 0), GFX_ERROR_INVALID_CALL);
    EXPECT_EQ(chain->Present(0, 0), GFX_OK);
    EXPECT_EQ(presenter->Presents(), 1u);
}

// A frame handed to the chain reaches the window in the window's byte order
// whatever order it was drawn in; one of another size is refused unshown.
TEST_F(Device, SwapChainPresentsAFrameTextureInEitherOrder) {
    auto presenter = std::make_shared<CMemoryPresenter>();
    CGfxFactory factory;
    GfxSwapChainDesc desc;
    desc.width = 3, desc.height = 2, desc.window = presenter;
    std::shared_ptr<CGfxSwapChain> chain;
    ASSERT_EQ(factory.CreateSwapChain(device, desc, &chain), GFX_OK);
    for (GfxFormat format : {GfxFormat::R8G8B8A8_UNorm, GfxFormat::B8G8R8A8_UNorm}) {
        auto frame = Texture(3, 2, GfxUsage::Default, GFX_BIND_RENDER_TARGET, 0, format);
        // The 24 bytes run from 0 to 23 * 11 = 253 without wrapping, so no two are alike and a
        // swapped channel or misplaced texel cannot pass unseen.
        for (size_t i = 0; i < frame->Level(0).texels.size(); ++i)
            frame->Level(0).texels[i] = static_cast<uint8_t>(i * 11);
        ASSERT_EQ(chain->PresentTexture(*frame, 0, 0), GFX_OK);
        for (uint32_t y = 0; y < 2; ++y)
            for (uint32_t x = 0; x < 3; ++x)
                EXPECT_EQ(presenter->PixelArgb(x, y), frame->ReadArgb(x, y)) << x << "," << y;
    }
    auto other = Texture(2, 2, GfxUsage::Default, GFX_BIND_RENDER_TARGET, 0);
    EXPECT_EQ(chain->PresentTexture(*other, 0, 0), GFX_E_INVALIDARG);
    // One present for each of the two formats; the refused frame adds none.
    EXPECT_EQ(presenter->Presents(), 2u);
}

// A frame presented to a memory presenter is handed over, not copied: the
// presenter shows exactly the texels presented, the texture's own texels
// read back as they were, a whole clear after the present brings nothing
// back, and a later draw into the texture leaves the shown frame alone.
TEST_F(Device, MemoryPresenterTakesTheFrameOverAndTheTextureKeepsItsTexels) {
    auto presenter = std::make_shared<CMemoryPresenter>();
    GfxSwapChainDesc desc;
    desc.width = 3, desc.height = 2, desc.window = presenter;
    std::shared_ptr<CGfxSwapChain> chain;
    ASSERT_EQ(CGfxFactory().CreateSwapChain(device, desc, &chain), GFX_OK);
    auto frame = Texture(3, 2, GfxUsage::Default, GFX_BIND_RENDER_TARGET, 0);
    std::shared_ptr<CGfxRenderTargetView> view;
    ASSERT_EQ(device->CreateRenderTargetView(frame, &view), GFX_OK);
    // Writes through Level(0), so it counts as touching the texels. With seeds 1 and 50 the values
    // stay below 256, and the two pictures differ in every byte.
    auto fill = [&](uint32_t seed) {
        std::vector<uint8_t>& t = frame->Level(0).texels;
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<uint8_t>(seed + i * 7);
    };
    // Reads the presenter alone and leaves the texture untouched, so it can be called without
    // changing TakeBackCopies.
    auto shown = [&] {
        std::vector<uint32_t> out;
        for (uint32_t y = 0; y < 2; ++y)
            for (uint32_t x = 0; x < 3; ++x)
                out.push_back(presenter->PixelArgb(x, y));
        return out;
    };
    // Reads the texture itself. After a present this makes it copy its texels back, so a check
    // that nothing has been copied must come before the call.
    auto held = [&] {
        std::vector<uint32_t> out;
        for (uint32_t y = 0; y < 2; ++y)
            for (uint32_t x = 0; x < 3; ++x)
                out.push_back(frame->ReadArgb(x, y));
        return out;
    };

    fill(1);
    const std::vector<uint32_t> first = held();
    ASSERT_EQ(chain->PresentTexture(*frame, 0, 0), GFX_OK);
    EXPECT_EQ(shown(), first);
    // Presented again untouched: the same frame, still nothing copied.
    ASSERT_EQ(chain->PresentTexture(*frame, 0, 0), GFX_OK);
    EXPECT_EQ(shown(), first);
    EXPECT_EQ(frame->TakeBackCopies(), 0u);
    // The texture still reads what it held, copied back once.
    EXPECT_EQ(held(), first);
    EXPECT_EQ(frame->TakeBackCopies(), 1u);
    // The B8G8R8A8 image of the frame, rows without gaps.
    const std::vector<uint8_t>& bgra = presenter->Bgra();
    ASSERT_EQ(bgra.size(), 24u);
    for (size_t i = 0; i < 6; ++i) {
        uint32_t v;
        std::memcpy(&v, &bgra[4 * i], 4);
        // On a little-endian machine the bytes B, G, R, A read as one number give alpha in the top
        // byte and blue in the lowest, the same layout that ReadArgb returns.
        EXPECT_EQ(v, first[i]) << i;
    }

    // Presented, then cleared whole and drawn into: no copy back, the
    // presenter keeps the frame, the texture the clear and the draw.
    fill(50);
    const std::vector<uint32_t> second = held();
    ASSERT_EQ(chain->PresentTexture(*frame, 0, 0), GFX_OK);
    const float red[4] = {1, 0, 0, 1};
    // Replaces all the texels, so the ones handed over are not needed again and the count stays at
    // the 1 reached earlier. A clear of part of the texture could not skip the copy this way.
    context->ClearRenderTargetView(view.get(), red);
    EXPECT_EQ(frame->TakeBackCopies(), 1u);
    const float green[4] = {0, 1, 0, 1};
    context->ClearView(view.get(), green, GfxRect{0, 0, 1, 1});
    EXPECT_EQ(shown(), second);
    // Also a reading after a present, but the clear has already given the texture new contents, so
    // nothing is copied back here; the last check still finds 1.
    const std::vector<uint32_t> drawn = held();
    EXPECT_EQ(drawn[0], 0xFF00FF00u);
    for (size_t i = 1; i < 6; ++i)
        EXPECT_EQ(drawn[i], 0xFFFF0000u) << i;
    // The next present shows the new picture; the frame before is let go.
    ASSERT_EQ(chain->PresentTexture(*frame, 0, 0), GFX_OK);
    EXPECT_EQ(shown(), drawn);
    EXPECT_EQ(presenter->Presents(), 4u);
    EXPECT_EQ(frame->TakeBackCopies(), 1u);
}

} // namespace
