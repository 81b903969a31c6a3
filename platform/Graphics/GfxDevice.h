// The software graphics device: resources (buffers, 2-D textures), their
// views, fixed-function state objects, and the immediate context that
// clears, maps, updates and copies them and keeps the pipeline bindings
// that draw calls read.
// What must stay true: every resource belongs to the device that made it and
// a removed device refuses all further work with its removal reason, exactly
// as the back end expects of a lost device; nothing here ever touches a
// window (presenting is the swap chain's job).
#pragma once

#include "platform/Graphics/GfxPipeline.h"
#include "platform/Graphics/GfxTypes.h"

#include <memory>
#include <string>
#include <vector>

class CGfxDevice;
class CGfxContext;
struct GfxPassMemo;

class CGfxResource {
public:
    enum class Kind { Buffer, Texture2D };
    virtual ~CGfxResource() = default;
    Kind GetKind() const { return m_kind; }
    const CGfxDevice* GetDevice() const { return m_device; }

protected:
    CGfxResource(Kind kind, const CGfxDevice* device) : m_kind(kind), m_device(device) {}

private:
    Kind m_kind;
    const CGfxDevice* m_device;
};

class CGfxBuffer final : public CGfxResource {
public:
    CGfxBuffer(const CGfxDevice* device, const GfxBufferDesc& desc);
    const GfxBufferDesc& GetDesc() const { return m_desc; }
    uint8_t* Bytes() { return m_bytes.data(); }
    const uint8_t* Bytes() const { return m_bytes.data(); }

private:
    friend class CGfxContext;
    GfxBufferDesc m_desc;
    std::vector<uint8_t> m_bytes;
    bool m_mapped = false;
};

struct GfxMipLevel {
    uint32_t width = 0, height = 0, rowPitch = 0;
    std::vector<uint8_t> texels;
};

// A presented frame held in memory: level 0 of a colour texture as it was
// when it was presented, in the texture's byte order.
struct GfxHeldFrame {
    uint32_t width = 0, height = 0, rowPitch = 0;
    GfxFormat format = GfxFormat::Unknown;
    std::vector<uint8_t> texels;
};

// A texture's levels. A whole clear of a depth buffer or of level 0 of a
// colour target is only noted, and written the first time anything reads
// or writes the texels (a draw that tests or writes depth, a copy, a map,
// a look through Level()): a 2-D frame that never tests depth never pays
// for its clears, and a colour clear that a draw replaces pixel for pixel
// before anything looks (the application surface stretched over the back
// buffer) is never written; a draw blending one colour over all of such a
// target notes the clear it leaves instead (a room's colour layer over its
// clear). The rectangle that replaces every pixel of such a clear is noted
// in its turn, when it is one the rectangle path draws (the application
// surface stretched over the back buffer): it is drawn when anything looks
// at the texels, or by a presenter straight into a window's buffer
// (DrawNotedInto), so the frame crosses memory once on its way there. The
// texture it samples keeps its texels for it: before they change, the
// noted draw takes a copy of them. Level() therefore always shows the
// texels as the clears and draws left them.
class CGfxTexture2D final : public CGfxResource {
public:
    CGfxTexture2D(const CGfxDevice* device, const GfxTexture2DDesc& desc);
    ~CGfxTexture2D() override;
    const GfxTexture2DDesc& GetDesc() const { return m_desc; }
    uint32_t LevelCount() const { return static_cast<uint32_t>(m_levels.size()); }
    GfxMipLevel& Level(uint32_t i) {
        Touch();
        if (m_readBy) KeepForReader();
        if (m_held) TakeBack(true);
        if (m_fillPending) WriteFill();
        if (m_noted) WriteNotedDraw();
        // Whoever may write texels here leaves no known drawn box behind.
        m_drawn.known = false;
        return m_levels[i];
    }
    const GfxMipLevel& Level(uint32_t i) const {
        if (m_passBy) SettleLook();
        if (m_held) TakeBack(true);
        if (m_fillPending) WriteFill();
        if (m_noted) WriteNotedDraw();
        return m_levels[i];
    }
    // Level i for a writer that sets every texel of it whatever was there
    // (a whole clear): texels handed over to a presented frame are not
    // brought back first.
    GfxMipLevel& LevelToOverwrite(uint32_t i) {
        Touch();
        if (m_held && i == 0) TakeBack(false);
        return Level(i);
    }
    // Hands level 0 over as a presented frame without copying it: the frame
    // takes the texels, and the texture keeps `spare` as storage until the
    // first look at its texels copies them back from the frame (a whole
    // clear first needs no copy). The frame never changes; a texture handed
    // over and not touched since answers the frame it already gave.
    std::shared_ptr<GfxHeldFrame> HandOver(std::vector<uint8_t> spare) const;
    // Whether level 0 has texels (a null device's textures have none).
    bool HasTexels() const { return m_held != nullptr || !m_levels[0].texels.empty(); }
    // How often texels handed over were copied back (tests of the hand-over).
    uint64_t TakeBackCopies() const { return m_takeBackCopies; }
    // Texel (x, y) of level 0 as 0xAARRGGBB, whatever the storage order.
    uint32_t ReadArgb(uint32_t x, uint32_t y) const;
    // Whether a clear is noted but not yet written (tests of the lazy clear).
    bool FillPending() const {
        if (m_passBy) SettleLook();
        return m_fillPending;
    }
    // Whether a draw is noted but not yet written, and that draw made into
    // `to` (rows `pitch` bytes apart, B8G8R8A8 when `bgra`, else R8G8B8A8)
    // instead of into level 0, which keeps it noted; false when none is.
    bool DrawPending() const {
        if (m_passBy) SettleLook();
        return m_noted != nullptr;
    }
    bool DrawNotedInto(uint8_t* to, uint32_t pitch, bool bgra) const;
    // Whether the noted draw, written nowhere yet, copies whole texels of
    // one texture each to a square of pixels (GfxPipeline.h), and what it
    // copies where; the draw stays noted.
    bool NotedScaledCopy(GfxScaledCopy& out) const;
    // The box of level 0 where the noted draw is written already (a draw
    // over part of it, such as a line of text over the stretched frame,
    // writes it only there); empty when none is noted.
    GfxRect NotedWritten() const {
        if (m_passBy) SettleLook();
        return m_notedWritten;
    }

    // The box of level 0 that may differ from its last whole clear: known
    // only while every write since that clear was a clear or a draw of the
    // context, each of which grows the box by what it can have touched.
    // Any other look at writable texels (Level(), a map, an update, a copy)
    // forgets it. Every texel outside a known box holds `clearValue`.
    struct DrawnBox {
        bool known = false;
        uint32_t clearValue = 0; // in storage order
        GfxRect box;             // half-open, empty after the clear
    };
    const DrawnBox& Drawn() const {
        if (m_passBy) SettleLook();
        return m_drawn;
    }
    // A number that changes with every write of the texels (a clear, a
    // draw, a map, an update, a copy, a look through a writable Level())
    // and is never given to another texture: two looks that find the same
    // stamp find the same texels.
    uint64_t Stamp() const { return m_stamp; }

private:
    friend class CGfxContext;
    void WriteFill() const;
    void TakeBack(bool copy) const;
    // The noted draw: written (and forgotten), or forgotten unwritten.
    void WriteNotedDraw() const;
    void DropNotedDraw() const;
    // The noted draw written into level 0 where it can reach `box` too,
    // kept noted elsewhere (written whole once that is all of it).
    void WriteNotedDrawWithin(const GfxRect& box) const;
    // The noted draw into `to` where `outer` leaves `inner` (inside it).
    void DrawNotedOutside(uint8_t* to, uint32_t pitch, bool bgra, const GfxRect& outer, const GfxRect& inner,
                          bool streamed = false) const;
    // Level 0 for a draw that writes only within the box it has written
    // the noted draw into: the noted draw stays noted.
    GfxMipLevel& LevelKeepingNoted() {
        Touch();
        if (m_readBy) KeepForReader();
        if (m_held) TakeBack(true);
        if (m_fillPending) WriteFill();
        m_drawn.known = false;
        return m_levels[0];
    }
    // Before this texture's texels change (all of level 0 when `clearing`):
    // the noted draw that samples them takes a copy.
    void KeepForReader(bool clearing = false) const;
    void NoteDraw(const GfxDeferredRect& draw);
    GfxTexture2DDesc m_desc;
    // Mutable for the noted clear only: writing it out changes no texel a
    // reader can see.
    mutable std::vector<GfxMipLevel> m_levels;
    mutable bool m_fillPending = false;
    // Mutable for the hand-over alike: while level 0's texels are held by a
    // presented frame, every look at them sees the frame's.
    mutable std::shared_ptr<GfxHeldFrame> m_held;
    mutable uint64_t m_takeBackCopies = 0;
    uint32_t m_fillValue = 0; // every texel of level 0 once the clear is written
    // Mutable for the noted draw alike, with the texture it samples while
    // that is not a copy (whose m_readBy names this one back) and the copy.
    mutable std::unique_ptr<GfxDeferredRect> m_noted;
    mutable GfxRect m_notedWritten;
    mutable const CGfxTexture2D* m_notedSource = nullptr;
    mutable CGfxTexture2D* m_readBy = nullptr;
    mutable std::unique_ptr<CGfxTexture2D> m_sourceCopy;
    bool m_mapped = false;
    DrawnBox m_drawn;
    // The pass memo (see CGfxContext::SetPassMemo): a new stamp before each
    // write, which first replays a pass being matched; a look at a pass's
    // target replays it too while it is being matched.
    void Touch();
    void SettleLook() const;
    uint64_t m_stamp;
    std::unique_ptr<GfxPassMemo> m_memo;
    mutable CGfxContext* m_passBy = nullptr;
};

class CGfxRenderTargetView {
public:
    CGfxRenderTargetView(std::shared_ptr<CGfxTexture2D> texture, uint32_t mip)
        : m_texture(std::move(texture)), m_mip(mip) {}
    const std::shared_ptr<CGfxTexture2D>& GetTexture() const { return m_texture; }
    uint32_t GetMip() const { return m_mip; }

private:
    std::shared_ptr<CGfxTexture2D> m_texture;
    uint32_t m_mip;
};

class CGfxDepthStencilView {
public:
    explicit CGfxDepthStencilView(std::shared_ptr<CGfxTexture2D> texture) : m_texture(std::move(texture)) {}
    const std::shared_ptr<CGfxTexture2D>& GetTexture() const { return m_texture; }

private:
    std::shared_ptr<CGfxTexture2D> m_texture;
};

class CGfxShaderResourceView {
public:
    explicit CGfxShaderResourceView(std::shared_ptr<CGfxTexture2D> texture) : m_texture(std::move(texture)) {}
    const std::shared_ptr<CGfxTexture2D>& GetTexture() const { return m_texture; }

private:
    std::shared_ptr<CGfxTexture2D> m_texture;
};

template <typename Desc> class CGfxState {
public:
    explicit CGfxState(const Desc& desc) : m_desc(desc) {}
    const Desc& GetDesc() const { return m_desc; }

private:
    Desc m_desc;
};
using CGfxBlendState = CGfxState<GfxBlendDesc>;
using CGfxRasterizerState = CGfxState<GfxRasterizerDesc>;
using CGfxDepthStencilState = CGfxState<GfxDepthStencilDesc>;
using CGfxSamplerState = CGfxState<GfxSamplerDesc>;

class CGfxAdapter;
class CGfxContext;

// What the software device promises about itself. Tests change it to walk
// the back end's creation paths (no hardware device, no feature level 11.1).
struct GfxDeviceProfile {
    bool hardwareAvailable = false;
    GfxFeatureLevel highestLevel = GfxFeatureLevel::Level_11_1;
    // False makes the devices created from now on null devices, for runs
    // that watch what is drawn, not the pixels. A null device checks and
    // makes every resource and state as the software device does, and its
    // buffers work, but its textures keep no texels: draws, clears and
    // blits are counted and do nothing, what the processor writes into a
    // texture or copies between textures is dropped, and a texture mapped
    // for the processor gets zeroed storage then.
    bool drawsTexels = true;
    // False makes the contexts made from now on draw every pass (see
    // CGfxContext::SetPassMemo): the reference for whole-game runs.
    bool passMemo = true;
};

// What a null device was asked to do in place of changing texels, and how
// often texels were read back to the processor (such a read gets zeros, not
// what would have been drawn).
struct GfxNullRecord {
    uint64_t draws = 0;
    uint64_t vertices = 0;
    uint64_t clears = 0;
    uint64_t blits = 0;
    uint64_t texelReads = 0;
};
void Gfx_SetDeviceProfile(const GfxDeviceProfile& profile);
GfxDeviceProfile Gfx_GetDeviceProfile();

class CGfxDevice {
public:
    explicit CGfxDevice(GfxFeatureLevel level, bool null = false);
    ~CGfxDevice();

    // A null device draws nothing (see GfxDeviceProfile::drawsTexels) and
    // keeps a record of what it was asked to draw.
    bool IsNull() const { return m_null; }
    GfxNullRecord& NullRecord() { return m_nullRecord; }
    const GfxNullRecord& NullRecord() const { return m_nullRecord; }

    GfxFeatureLevel GetFeatureLevel() const { return m_level; }
    // GFX_OK while the device works; the removal reason once it is lost.
    GfxResult GetDeviceRemovedReason() const { return m_removedReason; }
    // Marks the device as lost (the swap chain's test hook, and driver resets).
    void Remove(GfxResult reason) { m_removedReason = reason; }
    // Serial number of the device; a new device after a loss gets a new one.
    uint32_t GetSerial() const { return m_serial; }

    GfxResult CreateBuffer(const GfxBufferDesc& desc, const GfxSubresourceData* initial,
                           std::shared_ptr<CGfxBuffer>* out);
    GfxResult CreateTexture2D(const GfxTexture2DDesc& desc, const GfxSubresourceData* initial,
                              std::shared_ptr<CGfxTexture2D>* out);
    GfxResult CreateRenderTargetView(const std::shared_ptr<CGfxTexture2D>& texture,
                                     std::shared_ptr<CGfxRenderTargetView>* out);
    GfxResult CreateDepthStencilView(const std::shared_ptr<CGfxTexture2D>& texture,
                                     std::shared_ptr<CGfxDepthStencilView>* out);
    GfxResult CreateShaderResourceView(const std::shared_ptr<CGfxTexture2D>& texture,
                                       std::shared_ptr<CGfxShaderResourceView>* out);
    GfxResult CreateBlendState(const GfxBlendDesc& desc, std::shared_ptr<CGfxBlendState>* out);
    GfxResult CreateRasterizerState(const GfxRasterizerDesc& desc, std::shared_ptr<CGfxRasterizerState>* out);
    GfxResult CreateDepthStencilState(const GfxDepthStencilDesc& desc,
                                      std::shared_ptr<CGfxDepthStencilState>* out);
    GfxResult CreateSamplerState(const GfxSamplerDesc& desc, std::shared_ptr<CGfxSamplerState>* out);
    // A layout must name every input the vertex program's signature reads.
    GfxResult CreateInputLayout(const GfxInputElement* elements, uint32_t count,
                                const std::vector<GfxSignatureEntry>& signature,
                                std::shared_ptr<CGfxInputLayout>* out);
    GfxResult CreateVertexShader(GfxBuiltinShader which, std::shared_ptr<CGfxVertexShader>* out);
    GfxResult CreatePixelShader(GfxBuiltinShader which, std::shared_ptr<CGfxPixelShader>* out);
    // Shaders from compiled blobs, run by the interpreter. A blob that is
    // damaged, of the other stage, or uses what the interpreter does not
    // run is refused with GFX_E_INVALIDARG and nothing is made; `error`,
    // when given, receives the reason.
    GfxResult CreateVertexShader(const void* bytecode, size_t length, std::shared_ptr<CGfxVertexShader>* out,
                                 std::string* error = nullptr);
    GfxResult CreatePixelShader(const void* bytecode, size_t length, std::shared_ptr<CGfxPixelShader>* out,
                                std::string* error = nullptr);
    // Sample counts this device can render: the software device renders one
    // sample per pixel, so every count above 1 has no quality level.
    GfxResult CheckMultisampleQualityLevels(GfxFormat format, uint32_t samples, uint32_t* levels) const;
    // The adapter the device runs on (the software adapter; its outputs are
    // the host's displays).
    GfxResult GetAdapter(std::shared_ptr<CGfxAdapter>* out) const;

private:
    GfxFeatureLevel m_level;
    GfxResult m_removedReason = GFX_OK;
    uint32_t m_serial;
    bool m_null;
    GfxNullRecord m_nullRecord;
};

// Creates a device of the given driver type with the first feature level of
// the list this device can offer. The hardware type fails where no hardware
// device exists; the software type always answers. A level the device does
// not know is an invalid argument (as a runtime without 11.1 answers).
GfxResult Gfx_CreateDevice(GfxDriverType type, const GfxFeatureLevel* levels, uint32_t levelCount,
                           std::shared_ptr<CGfxDevice>* device, GfxFeatureLevel* obtained,
                           std::shared_ptr<CGfxContext>* context);

// Everything a draw reads; set through the context, read by the draw stage.
struct GfxPipelineBindings {
    static constexpr int kTargets = 8;
    static constexpr int kSlots = 16;
    std::shared_ptr<CGfxRenderTargetView> renderTargets[kTargets];
    std::shared_ptr<CGfxDepthStencilView> depthStencil;
    GfxViewport viewport;
    GfxRect scissor;
    GfxTopology topology = GfxTopology::Undefined;
    std::shared_ptr<CGfxBuffer> vertexBuffer;
    uint32_t vertexStride = 0, vertexOffset = 0;
    std::shared_ptr<CGfxBuffer> vsConstants[kSlots];
    std::shared_ptr<CGfxBuffer> psConstants[kSlots];
    std::shared_ptr<CGfxShaderResourceView> psResources[kSlots];
    std::shared_ptr<CGfxSamplerState> psSamplers[kSlots];
    std::shared_ptr<CGfxInputLayout> inputLayout;
    std::shared_ptr<CGfxVertexShader> vertexShader;
    std::shared_ptr<CGfxPixelShader> pixelShader;
    std::shared_ptr<CGfxBlendState> blend;
    float blendFactor[4] = {0, 0, 0, 0};
    std::shared_ptr<CGfxDepthStencilState> depthState;
    uint32_t stencilRef = 0;
    std::shared_ptr<CGfxRasterizerState> rasterizer;
};

// One draw of a pass as the pass memo keeps it: the states it was drawn
// with (no targets, buffers or views: the memo keeps no texture alive),
// the textures it sampled with their stamps, and the bytes it read of its
// vertex and constant buffers.
struct GfxPassDraw {
    static constexpr int kSlots = GfxPipelineBindings::kSlots;
    GfxPipelineBindings states;
    const CGfxTexture2D* textures[kSlots] = {};
    uint64_t stamps[kSlots] = {};
    bool depthBound = false;
    uint8_t switches = 0; // the context's path switches
    bool rectangles = false;
    uint32_t vertexCount = 0;
    std::vector<uint8_t> vertices; // from the first vertex read
    std::vector<GfxRectangle> rects;
    bool constantsBound[2][kSlots] = {};
    std::vector<uint8_t> constants[2][kSlots]; // vertex, pixel stage
};

// The last pass into a texture: a whole clear of level 0 and the draws
// into it that followed, and the stamp the texture had once they were
// drawn (complete only then).
struct GfxPassMemo {
    uint32_t clearValue = 0;
    std::vector<GfxPassDraw> draws;
    bool complete = false;
    uint64_t stampAfter = 0;
    uint32_t rest = 0; // passes left unnoted after one that could not be
};

class CGfxContext {
public:
    explicit CGfxContext(std::shared_ptr<CGfxDevice> device) : m_device(std::move(device)) {}
    ~CGfxContext();
    CGfxContext(const CGfxContext&) = delete;
    CGfxContext& operator=(const CGfxContext&) = delete;

    // Output merger and rasteriser.
    void OMSetRenderTargets(uint32_t count, const std::shared_ptr<CGfxRenderTargetView>* views,
                            const std::shared_ptr<CGfxDepthStencilView>& depth);
    void OMGetRenderTargets(uint32_t count, std::shared_ptr<CGfxRenderTargetView>* views,
                            std::shared_ptr<CGfxDepthStencilView>* depth) const;
    void OMSetBlendState(const std::shared_ptr<CGfxBlendState>& state) { m_bind.blend = state; }
    void OMSetBlendState(const std::shared_ptr<CGfxBlendState>& state, const float factor[4]);
    void OMSetDepthStencilState(const std::shared_ptr<CGfxDepthStencilState>& state, uint32_t ref);
    void RSSetState(const std::shared_ptr<CGfxRasterizerState>& state) { m_bind.rasterizer = state; }
    void RSSetViewport(const GfxViewport& viewport) { m_bind.viewport = viewport; }
    void RSSetScissorRect(const GfxRect& rect) { m_bind.scissor = rect; }
    // Input assembler and shader stages.
    void IASetPrimitiveTopology(GfxTopology topology) { m_bind.topology = topology; }
    void IASetVertexBuffer(const std::shared_ptr<CGfxBuffer>& buffer, uint32_t stride, uint32_t offset);
    void IASetInputLayout(const std::shared_ptr<CGfxInputLayout>& layout) { m_bind.inputLayout = layout; }
    void VSSetShader(const std::shared_ptr<CGfxVertexShader>& shader) { m_bind.vertexShader = shader; }
    void PSSetShader(const std::shared_ptr<CGfxPixelShader>& shader) { m_bind.pixelShader = shader; }
    void VSSetConstantBuffer(uint32_t slot, const std::shared_ptr<CGfxBuffer>& buffer);
    void PSSetConstantBuffer(uint32_t slot, const std::shared_ptr<CGfxBuffer>& buffer);
    void PSSetShaderResource(uint32_t slot, const std::shared_ptr<CGfxShaderResourceView>& view);
    void PSSetSampler(uint32_t slot, const std::shared_ptr<CGfxSamplerState>& sampler);
    const GfxPipelineBindings& Bindings() const { return m_bind; }

    // Clears. Colours are red, green, blue, alpha in 0..1.
    void ClearRenderTargetView(const CGfxRenderTargetView* view, const float colour[4]);
    void ClearDepthStencilView(const CGfxDepthStencilView* view, uint32_t flags, float depth,
                               uint8_t stencil);
    // Clears only the given rectangle of the target (clipped to it).
    void ClearView(const CGfxRenderTargetView* view, const float colour[4], const GfxRect& rect);
    void ClearDepthStencilRect(const CGfxDepthStencilView* view, uint32_t flags, float depth, uint8_t stencil,
                               const GfxRect& rect);

    // Resource access. Subresource = mip level (arrays hold one slice).
    GfxResult Map(CGfxResource* resource, uint32_t subresource, GfxMap type, GfxMappedSubresource* out);
    void Unmap(CGfxResource* resource, uint32_t subresource);
    void UpdateSubresource(CGfxResource* resource, uint32_t subresource, const GfxBox* box, const void* data,
                           uint32_t rowPitch);
    void CopyResource(CGfxResource* dest, const CGfxResource* source);
    void CopySubresourceRegion(CGfxResource* dest, uint32_t destSub, uint32_t x, uint32_t y,
                               const CGfxResource* source, uint32_t sourceSub, const GfxBox* box);
    // Stretches level 0 of one colour texture over level 0 of another,
    // converting between the two 8-bit colour orders (a full-target draw):
    // rows are copied when the sizes match; otherwise each target pixel
    // takes the nearest source texel, or with `linear` the four around its
    // centre weighted by 8-bit fractions.
    void BlitTexture(CGfxTexture2D* dest, const CGfxTexture2D* source, bool linear = false);

    // Draws vertexCount vertices from startVertex of the bound vertex buffer
    // into colour target 0. Nothing is drawn when a stage is missing or the
    // vertices lie outside the buffer.
    void Draw(uint32_t vertexCount, uint32_t startVertex);
    // Draws each rectangle as the triangle list of its six vertices
    // (GfxRectangle) would be drawn with the bound state, leaving the bound
    // vertex buffer, input layout and topology aside: a corner reaches the
    // vertex program as the input assembler reads a position, a colour and
    // a texture coordinate. Under the built-in textured vertex program a
    // rectangle that stays one on the screen goes to the rectangle path
    // without vertices being made. False, with nothing drawn or counted,
    // when the bound vertex program is a compiled one.
    bool DrawRectangles(const GfxRectangle* rects, uint32_t count);

    // Off sends every fragment down the general per-pixel path instead of
    // the integer pixel pipe.
    void SetSpanKernels(bool on) { m_spanKernels = on; }
    // Off draws sprite rectangles as their two triangles: the reference the
    // rectangle path is tested against.
    void SetRectanglePath(bool on) { m_rectangles = on; }
    // Off shades every pixel a draw covers, also where it samples only
    // texels a clear left transparent: the reference the narrowed draws
    // are tested against.
    void SetDrawnBoxes(bool on) { m_drawnBoxes = on; }
    // Off writes every noted colour clear before a draw into its target:
    // the reference the draws that replace a whole noted clear are tested
    // against.
    void SetLazyClears(bool on) { m_lazyClears = on; }
    // A pass into a texture (a whole clear of level 0, then draws into it)
    // is noted, and the next one that starts on the texture as the noted one
    // left it is matched against it: while its clear and draws are those of
    // the noted pass (the same states, buffer bytes, and textures sampled
    // with the same stamps) they are not drawn, as they would give the
    // texels it already holds. At the first that differs, at any write of
    // a texture and at any look at the target, the clear and the draws
    // skipped so far are drawn first. A pass that samples its own target,
    // tests depth or stencil, or grows past a few small draws is not noted.
    // Off draws every pass: the reference the skipped passes are tested
    // against.
    void SetPassMemo(bool on);

    void Flush() {}
    void ClearState() { m_bind = GfxPipelineBindings(); }
    const std::shared_ptr<CGfxDevice>& GetDevice() const { return m_device; }

private:
    // On a null device: counts the clear and answers true (nothing to fill).
    bool NullClear();
    // The part of a draw after its vertex program: `count` vertices shaded
    // into m_shaded, or with `rects` the rectangles' six vertices each,
    // shaded only where they do not go to the rectangle path whole.
    void Rasterise(const GfxStageConstants& constants, const GfxBytecodeProgram* vertexBytecode, size_t count,
                   const GfxRectangle* rects);
    // The six vertices of each rectangle shaded by the bound vertex program.
    void ShadeRectangles(const GfxRectangle* rects, size_t count, const GfxStageConstants& constants);
    // A whole clear of level 0 (noted, see CGfxTexture2D).
    void ClearWhole(CGfxTexture2D& t, uint32_t value);

    // The pass memo (see SetPassMemo). BeginPass at a whole clear of level
    // 0 ends the pass before and answers whether the clear is skipped;
    // SkipsPassDraw at a draw of `vertexCount` vertices reading `vertices`
    // (`length` bytes) or of `rects`, whether it is skipped; PassDrawn
    // after each draw that was noted.
    enum class PassMode : uint8_t { None, Noting, Matching, Replaying };
    bool BeginPass(CGfxTexture2D& t, uint32_t value);
    bool SkipsPassDraw(uint32_t vertexCount, const uint8_t* vertices, size_t length, const GfxRectangle* rects);
    void PassDrawn();
    bool PassNotable(size_t length) const;
    bool SamePassDraw(const GfxPassDraw& d, uint32_t vertexCount, const uint8_t* vertices, size_t length,
                      const GfxRectangle* rects) const;
    void NotePassDraw(GfxPassDraw& d, uint32_t vertexCount, const uint8_t* vertices, size_t length,
                      const GfxRectangle* rects) const;
    void ReplayPassDraw(const GfxPassDraw& d, const GfxPipelineBindings& bound);
    uint8_t PathSwitches() const;
    void ClosePass();
    void SettlePass();
    void ForgetPass();
    friend class CGfxTexture2D;

    // The constants a draw's stages read, copied from the bound buffers and
    // decoded: those of the draw before when the buffers still hold the
    // bytes it copied (a run of small draws under one set of matrices).
    GfxStageConstants StageConstants();

    std::shared_ptr<CGfxDevice> m_device;
    GfxPipelineBindings m_bind;
    std::vector<GfxVertexOut> m_shaded; // scratch of Draw, kept to spare allocations
    std::vector<float> m_wide;          // the wide vertices' slots (GfxFragmentPath::wide)
    struct ConstantsMemo {
        bool valid = false;
        uint32_t copied[4] = {}; // bytes copied from each slot's buffer
        GfxStageConstants constants;
    };
    ConstantsMemo m_constants;
    bool m_spanKernels = true;
    bool m_rectangles = true;
    bool m_drawnBoxes = true;
    bool m_lazyClears = true;
    bool m_passMemo = true;
    PassMode m_passMode = PassMode::None;
    CGfxTexture2D* m_passTarget = nullptr;
    uint64_t m_passExpect = 0;    // the target's stamp after what was noted
    size_t m_passMatched = 0;     // draws of the memo matched and skipped
    bool m_passNoted = false;     // the draw under way was noted
    std::vector<GfxPipelineBindings> m_passSkipped; // what each skipped draw had bound
};

// How many noted colour clears draws have replaced unwritten, and how many
// a draw blending one colour over all of the target has turned into
// another noted clear, since the process started (diagnostics and the
// tests that check it happens).
uint64_t Gfx_ReplacedClearCount();
uint64_t Gfx_BlendedClearCount();
// How many passes the pass memo has skipped whole, and draws it has skipped
// (those of passes that turned out to differ included).
uint64_t Gfx_SkippedPassCount();
uint64_t Gfx_SkippedPassDrawCount();
// A texture stamp no texture has had (see CGfxTexture2D::Stamp).
uint64_t Gfx_NewTextureStamp();

// Packs a 0..1 colour into one texel of an 8-bit colour format.
uint32_t Gfx_PackColour(GfxFormat format, const float colour[4]);
