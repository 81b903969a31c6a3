// Shader records, programs, uniforms and input layouts. Blobs are read into
// owned copies at load, so a program never points into the data file.
#include "engine/Graphics_API/WinMetro/ShaderM.h"

#include <strings.h>

#include <cstring>

#include "engine/Code/Code_Error.h"
#include "engine/Graphics/Graphics_Light.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_MatrixM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/StateManagerM.h"
#include "engine/IO/GameData_Image.h"
#include "engine/IO/LoadGame.h"

namespace {

// Records and programs are held through unique_ptr, so the raw pointers below and those handed out
// by the getters stay valid while the vectors grow. Records name their program by position in
// g_shaderPrograms, so removing or reordering single programs would break those links.
std::vector<std::unique_ptr<ShaderRecord>> g_shaderRecords;
std::vector<std::unique_ptr<ShaderProgram>> g_shaderPrograms;
// Current is the shader that uniform writes go to; pending is the one asked for. They differ only
// until Shader_ApplyPending copies pending over current, and g_shaderChanged says that this copy
// is still due.
ShaderRecord* g_shaderCurrent = nullptr;
ShaderRecord* g_shaderPending = nullptr;
bool g_shaderChanged = false;
// Texture stage that the current shader samples its base texture from. It is 0 with no shader, and
// -1 when a program has no base-texture sampler.
int32_t g_shaderBaseStage = 0;
// Optional replacements for the device's shader creation. A callback set here is used even when
// there is no device.
ShaderDeviceFactory g_shaderFactory;

// A name's position is its usage code, so the order is fixed: POSITION is 1, COLOR 2, NORMAL 3,
// TEXCOORD 4. InputLayoutCache_Get compares against these numbers directly.
const char* const kShaderSemanticNames[15] = {"INVALID",   "POSITION",   "COLOR", "NORMAL",   "TEXCOORD",
                                              "BLENDWEIGHT", "BLENDINDICES", "PSIZE", "TANGENT",  "BINORMAL",
                                              "TESSFACTOR", "POSITIONT",  "FOG",   "DEPTH",    "SAMPLE"};

// The 64-bit offset keeps at + 4 from wrapping when a file supplies an offset near 4 GiB. memcpy
// is used because the word may lie at an unaligned address. On failure out is left as it was.
bool ShaderImageU32(const uint8_t* image, uint32_t size, uint64_t at, uint32_t& out) {
    if (at + 4 > size) return false;
    std::memcpy(&out, image + at, 4);
    return true;
}

// The terminating zero must be found before the end of the image; text that runs to the last byte
// without one is refused rather than read past the end.
bool ShaderImageText(const uint8_t* image, uint32_t size, uint64_t at, std::string& out) {
    if (at >= size) return false;
    const void* nul = std::memchr(image + at, 0, size - at);
    if (nul == nullptr) return false;
    out.assign(reinterpret_cast<const char*>(image + at), static_cast<const uint8_t*>(nul) - (image + at));
    return true;
}

// Without a factory callback or a device this fails with GFX_E_INVALIDARG, which
// ShaderProgram_Create turns into -1. The device's own reason goes to the debug output, as the
// record's error text is a fixed sentence.
GfxResult ShaderCreateVertex(const std::vector<uint8_t>& code, std::shared_ptr<CGfxVertexShader>* out) {
    if (g_shaderFactory.vertex) return g_shaderFactory.vertex(code, out);
    const std::shared_ptr<CGfxDevice>& device = GR_D3D_Device();
    if (!device) return GFX_E_INVALIDARG;
    std::string why;
    const GfxResult r = device->CreateVertexShader(code.data(), code.size(), out, &why);
    if (r != GFX_OK && !why.empty()) Graphics_DebugPrint("Vertex shader refused: %s\n", why.c_str());
    return r;
}
GfxResult ShaderCreatePixel(const std::vector<uint8_t>& code, std::shared_ptr<CGfxPixelShader>* out) {
    if (g_shaderFactory.pixel) return g_shaderFactory.pixel(code, out);
    const std::shared_ptr<CGfxDevice>& device = GR_D3D_Device();
    if (!device) return GFX_E_INVALIDARG;
    std::string why;
    const GfxResult r = device->CreatePixelShader(code.data(), code.size(), out, &why);
    if (r != GFX_OK && !why.empty()) Graphics_DebugPrint("Pixel shader refused: %s\n", why.c_str());
    return r;
}

// Vertex-stage buffers go in first and pixel-stage buffers after them. ShaderBuildLists depends on
// that order to turn a per-stage buffer number into an index in this list.
void ShaderBuildConstantBuffers(ShaderProgram& p) {
    p.buffers.clear();
    for (int stage = 0; stage < 2; ++stage)
        for (const ShaderCBufferInfo& b : (stage == 0 ? p.vertex : p.pixel).buffers) {
            ShaderConstantBuffer cb;
            cb.slot = b.slot;
            cb.size = b.size;
            cb.stage = static_cast<uint8_t>(stage);
            // Whole 16-byte registers, as the device buffer is made.
            cb.cpu.assign((static_cast<size_t>(b.size) + 15u) & ~size_t{15}, 0);
            // cb.size stays the size the reflection claims while the CPU copy is rounded up: a
            // 20-byte buffer gets 32 bytes of zeroed storage but still reports 20.
            p.buffers.push_back(std::move(cb));
        }
}

// Used both for a new program and after a device change. The CPU copies are left alone, so uniform
// values set earlier survive.
void ShaderCreateDeviceBuffers(ShaderProgram& p) {
    const std::shared_ptr<CGfxDevice>& device = GR_D3D_Device();
    for (ShaderConstantBuffer& cb : p.buffers) {
        // A new device buffer holds none of the values in the CPU copy, so it is marked for upload
        // at the next commit. Without this a recreated program would draw with undefined
        // constants.
        cb.dirty = true;
        cb.buffer.reset();
        // A buffer of no bytes gets no device object; ShaderProgram_CommitConstants passes over
        // entries whose buffer is null.
        if (!device || cb.size == 0) continue;
        GfxBufferDesc desc;
        desc.byteWidth = (cb.size + 15u) & ~15u;
        desc.bindFlags = GFX_BIND_CONSTANT_BUFFER;
        GR_REPORT(device->CreateBuffer(desc, nullptr, &cb.buffer), "GR_D3D_Device->CreateBuffer",
                  cb.stage == 0 ? 770 : 789);
    }
}

// Rebuilds the lookup lists from the kept reflection. The result depends only on the reflection
// and the buffer sizes, so a rebuild gives each uniform the same index as before, and the indices
// cached in ShaderRecord remain good across a device change. p.buffers must be filled first.
void ShaderBuildLists(ShaderProgram& p) {
    p.samplers.clear();
    p.uniforms.clear();
    p.inputs.clear();
    for (int stage = 0; stage < 2; ++stage)
        for (const ShaderSamplerInfo& s : (stage == 0 ? p.vertex : p.pixel).samplers)
            p.samplers.push_back({s.name, s.slot, static_cast<uint8_t>(stage)});
    // Reflection numbers buffers per stage. With 2 vertex buffers, pixel buffer 0 is entry 2 of
    // p.buffers.
    const int32_t vertexBuffers = static_cast<int32_t>(p.vertex.buffers.size());
    for (int stage = 0; stage < 2; ++stage)
        for (const ShaderUniformInfo& u : (stage == 0 ? p.vertex : p.pixel).uniforms) {
            // Summed in 64 bits, as the buffer number comes from the file and could be close to
            // the 32-bit limit. A uniform whose buffer does not exist is dropped, so its name will
            // not be found later.
            const int64_t buffer = static_cast<int64_t>(u.buffer) + (stage == 0 ? 0 : vertexBuffers);
            if (buffer >= static_cast<int64_t>(p.buffers.size())) continue;
            const ShaderConstantBuffer& cb = p.buffers[static_cast<size_t>(buffer)];
            // A uniform that claims bytes past its buffer keeps only those inside.
            if (u.offset > cb.size) continue;
            ShaderUniform su;
            su.name = u.name;
            su.buffer = static_cast<int32_t>(buffer);
            su.offset = u.offset;
            // The test above keeps the subtraction from wrapping. In a 64-byte buffer, a uniform
            // at offset 48 claiming 32 bytes keeps 16. ShaderProgram_WriteUniform relies on offset
            // + size staying within the buffer.
            su.size = u.size < cb.size - u.offset ? u.size : cb.size - u.offset;
            su.classCode = u.classCode, su.columns = u.columns, su.rows = u.rows, su.elements = u.elements;
            p.uniforms.push_back(std::move(su));
        }
    // Keeps the vertex inputs in declaration order as usage code and index, the form
    // InputLayoutCache_Get matches vertex formats against.
    for (const ShaderInputInfo& in : p.vertex.inputs)
        p.inputs.push_back({Shader_UsageOfSemantic(in.semantic.c_str()), in.index});
}

// Gives null both for no record and for a record whose program could not be built, so callers need
// one test for the two cases.
ShaderProgram* ShaderProgramOf(const ShaderRecord* record) {
    if (record == nullptr || record->program < 0) return nullptr;
    return ShaderProgram_Get(record->program);
}

// Reported in the shader-compilation form (the shader's name and stage in
// the current-event record), not as an error of the running event; the
// record is given back afterwards, so later errors of the event name it.
void ShaderReportCompileError(const ShaderRecord& r) {
    const CurrentEvent saved = CurrentEvent_Get();
    CurrentEvent_SetShader(r.name.c_str(), r.failedStage == 1);
    Error_Report(r.errorText.c_str(), false);
    CurrentEvent_Set(saved);
}

// Builds the record's program when both blob offsets are set. If just one is set, that offset is
// read as an error text instead, and the stage it belongs to is the failed one. Returning false
// with hasError still unset leaves it to SHDR_Load to fill in the general message.
bool ShaderCompileRecord(ShaderRecord& r, const CChunk& chunk) {
    r.program = -1;
    const uint8_t* image = chunk.image.data;
    const uint32_t size = chunk.image.size;
    if (r.vertexBlob != 0 && r.pixelBlob != 0) {
        ShaderReflection vertex, pixel;
        std::string why;
        if (!ShaderReflection_Read(image, size, r.vertexBlob, vertex, why) ||
            !ShaderReflection_Read(image, size, r.pixelBlob, pixel, why)) {
            Graphics_DebugPrint("Shader \"%s\": %s\n", r.name.c_str(), why.c_str());
            return false;
        }
        const int32_t result = ShaderProgram_Create(vertex, pixel);
        if (result < 0) {
            // -1 means the vertex shader was refused and -2 the pixel shader; failedStage holds
            // the same as 0 or 1, which ShaderReportCompileError uses to pick the stage it names.
            if (result == -1 || result == -2) {
                r.hasError = true;
                r.failedStage = result == -1 ? 0 : 1;
                r.errorText = result == -1 ? "Vertex shader not compatible with this device"
                                           : "Pixel shader not compatible with this device";
            }
            return false;
        }
        // Must be set before the lookups below, because they reach the uniform and sampler lists
        // through record->program and would all give -1 otherwise.
        r.program = result;
        r.baseTextureSlot = Shader_GetSamplerIndex(&r, "bx_BaseTexture");
        // These indices are looked up once here so that applying the shader needs no name search.
        // One that is absent stays -1, and the uniform setters ignore it.
        r.uMatrices = Shader_FindUniform(&r, "bx_Matrices");
        r.uLightDirection = Shader_FindUniform(&r, "bx_Lights_Direction");
        r.uLightPosRange = Shader_FindUniform(&r, "bx_Lights_PosRange");
        r.uLightColour = Shader_FindUniform(&r, "bx_Lights_Colour");
        r.uAmbient = Shader_FindUniform(&r, "bx_AmbientColour");
        r.uLightingEnabled = Shader_FindUniform(&r, "bx_LightingEnabled");
        return true;
    }
    const uint32_t textAt = r.vertexBlob != 0 ? r.vertexBlob : r.pixelBlob;
    if (textAt == 0) return false;
    r.hasError = true;
    r.failedStage = r.vertexBlob != 0 ? 0 : 1;
    // Text that lies outside the file is replaced by the general message, so the record still ends
    // up with something to report.
    if (!ShaderImageText(image, size, textAt, r.errorText)) r.errorText = "Invalid shader";
    return false;
}

} // namespace

// --- reflection ----------------------------------------------------------------------

bool ShaderReflection_Read(const uint8_t* image, uint32_t size, uint32_t blob, ShaderReflection& out,
                           std::string& error) {
    // Header words 1, 2, 3 and 5 count the buffers, uniforms, samplers and inputs, and words 7, 8,
    // 9 and 11 give where those lists start. Words 6 and 12 are the bytecode's length and start.
    // Offsets are relative to the blob, not to the file.
    uint32_t w[13];
    for (uint32_t i = 0; i < 13; ++i)
        if (!ShaderImageU32(image, size, static_cast<uint64_t>(blob) + 4 * i, w[i])) {
            error = "its blob header lies outside the file";
            return false;
        }
    const uint64_t base = blob;
    // Each list entry is a run of words; a list must lie inside the file.
    auto listOk = [&](uint32_t count, uint32_t offset, uint32_t words) {
        // Done in 64 bits so a huge count cannot wrap into range. Three uniforms of 8 words at
        // offset 52 take 96 bytes, so the blob's start plus 148 must not pass the file's size.
        return base + offset + static_cast<uint64_t>(count) * words * 4 <= size;
    };
    // Reads word k of a list, with i already multiplied by the entry's length in words. It gives 0
    // on a failed read, which the list checks below rule out for the loops that follow.
    auto word = [&](uint32_t offset, uint32_t i, uint32_t k) {
        uint32_t v = 0;
        ShaderImageU32(image, size, base + offset + static_cast<uint64_t>(i) * 4 + k * 4, v);
        return v;
    };
    auto name = [&](uint32_t rel, std::string& s) { return ShaderImageText(image, size, base + rel, s); };
    if (!listOk(w[1], w[7], 5) || !listOk(w[2], w[8], 8) || !listOk(w[3], w[9], 3) || !listOk(w[5], w[11], 5) ||
        base + w[12] + static_cast<uint64_t>(w[6]) > size) {
        error = "a reflection list or the bytecode lies outside the file";
        return false;
    }
    // Cleared only after the header and lists have passed. A failure from here on can leave out
    // partly filled, so callers must not use it when false is returned.
    out = ShaderReflection();
    for (uint32_t i = 0; i < w[1]; ++i) {
        ShaderCBufferInfo b;
        // A bad name just ends the loop. The list is then shorter than its count in the header,
        // and the comparison after the last loop turns that into the error.
        if (!name(word(w[7], i * 5, 0), b.name)) break;
        b.slot = word(w[7], i * 5, 1);
        b.size = word(w[7], i * 5, 4);
        // The device's limit: 4096 registers of 16 bytes.
        if (b.size > 65536) {
            error = "a constant buffer is larger than 64 KiB";
            return false;
        }
        out.buffers.push_back(std::move(b));
    }
    for (uint32_t i = 0; i < w[2]; ++i) {
        ShaderUniformInfo u;
        if (!name(word(w[8], i * 8, 0), u.name)) break;
        u.buffer = word(w[8], i * 8, 1), u.offset = word(w[8], i * 8, 2), u.size = word(w[8], i * 8, 3);
        u.classCode = word(w[8], i * 8, 4), u.columns = word(w[8], i * 8, 5), u.rows = word(w[8], i * 8, 6);
        u.elements = word(w[8], i * 8, 7);
        out.uniforms.push_back(std::move(u));
    }
    for (uint32_t i = 0; i < w[3]; ++i) {
        ShaderSamplerInfo s;
        if (!name(word(w[9], i * 3, 0), s.name)) break;
        s.slot = word(w[9], i * 3, 1);
        out.samplers.push_back(std::move(s));
    }
    for (uint32_t i = 0; i < w[5]; ++i) {
        ShaderInputInfo in;
        if (!name(word(w[11], i * 5, 0), in.semantic)) break;
        in.index = word(w[11], i * 5, 1);
        out.inputs.push_back(std::move(in));
    }
    // One check covers the four loops: a list that stopped early has fewer entries than the header
    // claims.
    if (out.buffers.size() != w[1] || out.uniforms.size() != w[2] || out.samplers.size() != w[3] ||
        out.inputs.size() != w[5]) {
        error = "a reflection name lies outside the file";
        return false;
    }
    // The range was checked together with the lists above. This is a copy, so the program can be
    // created again on a new device after the file image is gone.
    out.bytecode.assign(image + base + w[12], image + base + w[12] + w[6]);
    return true;
}

void Shader_SetDeviceFactory(ShaderDeviceFactory factory) {
    g_shaderFactory = std::move(factory);
}

// --- records ----------------------------------------------------------------------------

void Shader_DeleteAll() {
    // The pointers are cleared before the records they refer to are freed. Programs are not
    // touched here; ShaderProgram_DestroyAll clears those as well.
    g_shaderCurrent = g_shaderPending = nullptr;
    g_shaderChanged = false;
    g_shaderBaseStage = 0;
    g_shaderRecords.clear();
}

// Reads the shader list into records, replacing those loaded before. A malformed entry ends the
// load, while a shader that merely cannot be built is kept as a record with hasError set, and its
// error is reported when it is applied.
bool SHDR_Load(const CChunk& chunk) {
    Shader_DeleteAll();
    uint32_t count = 0;
    if (!chunk.ListCount(count)) return GameData_Fail(chunk, "the shader list runs past its chunk");
    const CDataImage& image = chunk.image;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t entry = chunk.ListOffset(i);
        if (entry == 0) continue;
        uint32_t w[11];
        for (uint32_t k = 0; k < 11; ++k)
            if (!image.U32(static_cast<uint64_t>(entry) + 4 * k, w[k]))
                return GameData_Fail(chunk, "shader %u: its entry lies outside the file", i);
        auto r = std::make_unique<ShaderRecord>();
        // The index is the record's position in g_shaderRecords, which is what Shader_Get expects.
        // It can be lower than i when empty entries were skipped.
        r->index = static_cast<int32_t>(g_shaderRecords.size());
        const char* name = nullptr;
        if (!image.Text(w[0], name)) return GameData_Fail(chunk, "shader %u: its name lies outside the file", i);
        r->name = name != nullptr ? name : "";
        // Drops the top bit and keeps the rest, so 0x80000001 and 1 both give kind 1.
        r->kind = static_cast<int32_t>((w[1] & 0x80000000u) ? (w[1] & 0x7FFFFFFFu) : w[1]);
        r->vertexBlob = w[8];
        r->pixelBlob = w[9];
        // A list of 4-byte offsets cannot hold more entries than a quarter of the file. This
        // bounds the loop and keeps 4 * a within 32 bits.
        if (w[10] > chunk.image.size / 4)
            return GameData_Fail(chunk, "shader %u: its attribute list lies outside the file", i);
        for (uint32_t a = 0; a < w[10]; ++a) {
            uint32_t at = 0;
            const char* attr = nullptr;
            // The attribute offsets follow the 11 fixed words directly, hence 44 bytes from the
            // start of the entry. Each is itself the offset of a name.
            if (!image.U32(static_cast<uint64_t>(entry) + 44 + 4 * a, at) || !image.Text(at, attr))
                return GameData_Fail(chunk, "shader %u: an attribute name lies outside the file", i);
            r->attributes.emplace_back(attr != nullptr ? attr : "");
        }
        // A more exact message from ShaderCompileRecord is kept. The general one is for shaders
        // with unreadable reflection, no blobs, or a program failure without a stage.
        if (!ShaderCompileRecord(*r, chunk) && !r->hasError) {
            Graphics_DebugPrint(
                "Invalid shader (is it marked as incompatible type for this target?) \"%s\":\n",
                r->name.c_str());
            r->hasError = true;
            r->errorText = "Invalid shader";
        }
        g_shaderRecords.push_back(std::move(r));
    }
    return true;
}

void Shaders_RegisterChunkReader() {
    GameData_SetChunkReader("SHDR", SHDR_Load, Shader_DeleteAll);
}

int32_t Shader_Count() {
    return static_cast<int32_t>(g_shaderRecords.size());
}
ShaderRecord* Shader_Get(int32_t index) {
    if (index < 0 || index >= Shader_Count()) return nullptr;
    return g_shaderRecords[static_cast<size_t>(index)].get();
}
bool Shader_Exists(int32_t index) {
    return Shader_Get(index) != nullptr;
}
// Compares case-sensitively and gives the first match, so of two shaders with one name the lower
// index wins. Null or an unknown name gives -1.
int32_t Shader_FindByName(const char* name) {
    if (name == nullptr) return -1;
    for (const auto& r : g_shaderRecords)
        if (r->name == name) return r->index;
    return -1;
}
ShaderProgram* ShaderProgram_Get(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(g_shaderPrograms.size())) return nullptr;
    return g_shaderPrograms[static_cast<size_t>(index)].get();
}

// Returns the new program's index, -1 if the vertex shader fails or -2 if the pixel shader does.
// The program joins g_shaderPrograms only after both succeed, so a failure leaves no half-built
// entry. The constant buffers come before the lists because ShaderBuildLists checks uniforms
// against them.
int32_t ShaderProgram_Create(const ShaderReflection& vertex, const ShaderReflection& pixel) {
    auto p = std::make_unique<ShaderProgram>();
    p->vertex = vertex;
    p->pixel = pixel;
    ShaderBuildConstantBuffers(*p);
    if (ShaderCreateVertex(p->vertex.bytecode, &p->vertexShader) != GFX_OK || !p->vertexShader) return -1;
    if (ShaderCreatePixel(p->pixel.bytecode, &p->pixelShader) != GFX_OK || !p->pixelShader) return -2;
    ShaderCreateDeviceBuffers(*p);
    ShaderBuildLists(*p);
    g_shaderPrograms.push_back(std::move(p));
    return static_cast<int32_t>(g_shaderPrograms.size()) - 1;
}

// --- current shader ----------------------------------------------------------------------

ShaderRecord* Shader_Current() {
    return g_shaderCurrent;
}
ShaderRecord* Shader_Pending() {
    return g_shaderPending;
}
bool Shader_Changed() {
    return g_shaderChanged;
}
int32_t Shader_BaseTextureStage() {
    return g_shaderBaseStage;
}

// Takes a record index, or -1 for no shader. An index out of range is reported and leaves both
// current and pending unchanged.
void Shader_Set(int32_t index) {
    ShaderRecord* record = nullptr;
    if (index != -1) {
        if (index < 0 || index >= Shader_Count()) {
            Error_Report("Illegal shader handle", false);
            return;
        }
        record = Shader_Get(index);
    }
    if (record != g_shaderPending) {
        g_shaderPending = record;
        g_shaderChanged = record != g_shaderCurrent;
    }
    // Tested outside the block above because Shader_SetPendingDirect may already have made this
    // record pending without applying it; asking for it again must still apply it.
    if (g_shaderChanged) Shader_ApplyPending();
}

// Flushes even when no shader is set, unlike Shader_Set(-1), which does nothing if there is no
// change.
void Shader_Reset() {
    VertexBuilder_Flush();
    if (g_shaderPending != nullptr) {
        g_shaderPending = nullptr;
        g_shaderChanged = g_shaderCurrent != nullptr;
    }
    if (g_shaderChanged) Shader_ApplyPending();
}

// Records the request without applying it. Going from A to B and back to A before the apply clears
// the changed flag again, as pending then equals current.
void Shader_SetPendingDirect(ShaderRecord* record) {
    if (record == g_shaderPending) return;
    g_shaderPending = record;
    g_shaderChanged = record != g_shaderCurrent;
}

// Makes the pending shader current and gives it its matrices, lights and lighting switch. The
// uniform setters write to g_shaderCurrent, so it must be switched before those are sent.
void Shader_ApplyPending() {
    // Must come before the switch, so vertices already batched are drawn with the shader that was
    // current when they were added.
    VertexBuilder_Flush();
    g_shaderCurrent = g_shaderPending;
    g_shaderChanged = false;
    if (g_shaderCurrent == nullptr) {
        g_shaderBaseStage = 0;
        return;
    }
    const ShaderRecord& r = *g_shaderCurrent;
    // A broken shader is reported each time it is applied, not once at load, and then still
    // becomes current without a program.
    if (r.hasError) ShaderReportCompileError(r);
    Shader_SendMatrices();
    // A shader without a program draws with the built-in pair, which
    // samples stage 0: its missing sampler (-1) would leave the batch
    // texture bound nowhere and everything drawn with it white.
    g_shaderBaseStage = ShaderProgramOf(&r) != nullptr ? r.baseTextureSlot : 0;
    Light_ApplyShaderUniforms(r);
    // The switch d3d_set_lighting keeps, not render state 21, which
    // gpu_set_state and a popped state also set.
    Shader_SetUniformI(r.uLightingEnabled, 1, Light_GetLighting() ? 1 : 0, 0, 0, 0);
}

void Shader_SendMatrices() {
    // Nothing is sent for a shader that has no matrix uniform. Otherwise all five matrices go out
    // in one write of 320 bytes, in the order Matrix_Get numbers them.
    if (g_shaderCurrent == nullptr || g_shaderCurrent->uMatrices < 0) return;
    Matrix m[5];
    for (int k = 0; k < 5; ++k)
        Matrix_Get(k, m[k]);
    Shader_SetUniformMatrices(g_shaderCurrent->uMatrices, 5, m);
}

// --- lookups and uniforms ---------------------------------------------------------------

int32_t Shader_GetSamplerIndex(const ShaderRecord* record, const char* name) {
    ShaderProgram* p = ShaderProgramOf(record);
    if (p == nullptr || name == nullptr) return -1;
    const std::string prefixed = std::string("sampler__") + name;
    for (const ShaderSampler& s : p->samplers)
        if (s.name == name || s.name == prefixed) return static_cast<int32_t>(s.slot);
    return -1;
}

// Returns a position in the program's uniform list, matching the name with or without a leading
// underscore. The index has meaning only for this program: the setters apply it to whichever
// shader is current.
int32_t Shader_FindUniform(const ShaderRecord* record, const char* name) {
    ShaderProgram* p = ShaderProgramOf(record);
    if (p == nullptr || name == nullptr) return -1;
    const std::string prefixed = std::string("_") + name;
    for (size_t i = 0; i < p->uniforms.size(); ++i)
        if (p->uniforms[i].name == name || p->uniforms[i].name == prefixed) return static_cast<int32_t>(i);
    return -1;
}

namespace {
// Resolves an index against the current shader's program. Checking the list's size also refuses
// cached indices while the lists are empty after ShaderProgram_ReleaseAll.
ShaderProgram* ShaderWritable(int32_t uniform) {
    if (uniform < 0) return nullptr;
    ShaderProgram* p = ShaderProgramOf(g_shaderCurrent);
    if (p == nullptr || uniform >= static_cast<int32_t>(p->uniforms.size())) return nullptr;
    return p;
}
} // namespace

// Writes the first n of the four values; n above 4 counts as 4, and below 0 as none. True means
// the uniform was found, not that the data fitted, since ShaderProgram_WriteUniform returns
// nothing.
bool Shader_SetUniformF(int32_t uniform, int n, float x, float y, float z, float w) {
    ShaderProgram* p = ShaderWritable(uniform);
    if (p == nullptr) return false;
    if (n > 4) n = 4;
    const float all[4] = {x, y, z, w};
    float v[4] = {0, 0, 0, 0};
    for (int i = 0; i < n; ++i)
        v[i] = all[i];
    ShaderProgram_WriteUniform(*p, uniform, v, static_cast<uint32_t>(4 * (n > 0 ? n : 0)));
    return true;
}

bool Shader_SetUniformI(int32_t uniform, int n, int32_t x, int32_t y, int32_t z, int32_t w) {
    ShaderProgram* p = ShaderWritable(uniform);
    if (p == nullptr) return false;
    if (n > 4) n = 4;
    const int32_t all[4] = {x, y, z, w};
    int32_t v[4] = {0, 0, 0, 0};
    for (int i = 0; i < n; ++i)
        v[i] = all[i];
    ShaderProgram_WriteUniform(*p, uniform, v, static_cast<uint32_t>(4 * (n > 0 ? n : 0)));
    return true;
}

bool Shader_SetUniformFloats(int32_t uniform, int n, const float* values) {
    ShaderProgram* p = ShaderWritable(uniform);
    // A negative n must be stopped here, as 4 * n cast to unsigned would become a huge byte count.
    if (p == nullptr || n < 0) return false;
    ShaderProgram_WriteUniform(*p, uniform, values, static_cast<uint32_t>(4 * n));
    return true;
}

bool Shader_SetUniformInts(int32_t uniform, int n, const int32_t* values) {
    ShaderProgram* p = ShaderWritable(uniform);
    if (p == nullptr || n < 0) return false;
    ShaderProgram_WriteUniform(*p, uniform, values, static_cast<uint32_t>(4 * n));
    return true;
}

bool Shader_SetUniformMatrices(int32_t uniform, int n, const Matrix* matrices) {
    ShaderProgram* p = ShaderWritable(uniform);
    if (p == nullptr || n < 0) return false;
    // 64 bytes is one 4 by 4 matrix of floats. They are passed as stored;
    // ShaderProgram_WriteUniform decides whether to transpose them.
    ShaderProgram_WriteUniform(*p, uniform, matrices, static_cast<uint32_t>(64 * n));
    return true;
}

// Copies n bytes into the CPU side of the uniform's constant buffer, arranged as the shader
// expects them. Nothing reaches the device until ShaderProgram_CommitConstants. An index out of
// range is ignored.
void ShaderProgram_WriteUniform(ShaderProgram& program, int32_t uniform, const void* data, uint32_t n) {
    if (uniform < 0 || uniform >= static_cast<int32_t>(program.uniforms.size())) return;
    const ShaderUniform& u = program.uniforms[static_cast<size_t>(uniform)];
    ShaderConstantBuffer& cb = program.buffers[static_cast<size_t>(u.buffer)];
    uint8_t* dst = cb.cpu.data() + u.offset;
    const uint8_t* src = static_cast<const uint8_t*>(data);
    const uint32_t c = u.columns;
    // Arrays of vectors of any width but 4 take a register per element. A
    // reflection claiming 0 columns has elements of no bytes to count by:
    // its data is copied plainly. The element size is counted in 64 bits,
    // as a claimed column count times 4 would wrap to 0 in 32.
    if (c != 0 && c != 4 && u.elements != 0 && u.rows == 1) {
        const uint64_t e = uint64_t{4} * c;
        // Whole elements in the data. For 3 columns e is 12, so 36 bytes make k = 3, written at
        // offsets 0, 16 and 32.
        const uint64_t k = n / e;
        if (k == 0) {
            Graphics_Print("Trying to set too little data for shader uniform %s...\n", u.name.c_str());
            return;
        }
        // The last element needs only its own bytes, not a full register: three elements of 12
        // bytes need 16 * 2 + 12 = 44. Data that does not fit is refused whole.
        if (u.size < 16 * (k - 1) + e) {
            Graphics_Print("Trying to set too much data for shader uniform %s...\n", u.name.c_str());
            return;
        }
        for (uint64_t i = 0; i < k; ++i)
            std::memcpy(dst + 16 * i, src + e * i, e);
        // Bytes short of a full element start the next register, cut to the room left. With 40
        // bytes of 12-byte elements, the last 4 go to offset 48 if the uniform reaches past 48.
        const uint64_t rest = n - k * e;
        if (rest > 0 && 16 * k < u.size) {
            const uint64_t room = u.size - 16 * k;
            std::memcpy(dst + 16 * k, src + k * e, rest < room ? rest : room);
        }
    } else if (g_shaderCurrent != nullptr && g_shaderCurrent->kind == 1 && u.columns == 4 && u.rows == 4 &&
               u.classCode == 5) {
        // Only whole matrices are written: 100 bytes give one, and the loop also stops at the
        // first that would pass the uniform's end. Rows and columns are swapped on the way, which
        // happens only while a shader of kind 1 is current.
        const uint32_t count = n / 64;
        for (uint32_t i = 0; i < count && 64 * (i + 1) <= u.size; ++i) {
            float m[16], t[16];
            std::memcpy(m, src + 64 * i, 64);
            for (int r = 0; r < 4; ++r)
                for (int s = 0; s < 4; ++s)
                    t[s * 4 + r] = m[r * 4 + s];
            std::memcpy(dst + 64 * i, t, 64);
        }
    } else if (n != 0 && u.size != 0) {
        // Plain copy, cut to the uniform's size so that surplus data cannot run into its
        // neighbours.
        std::memcpy(dst, src, n < u.size ? n : u.size);
    }
    cb.dirty = true;
}

// Uploads changed constants and binds the buffers for drawing. Binding is repeated even for
// unchanged buffers, as another program may have used the same slots since.
void ShaderProgram_CommitConstants(ShaderProgram& program) {
    const std::shared_ptr<CGfxContext>& context = GR_D3D_Context();
    if (!context) return;
    for (ShaderConstantBuffer& cb : program.buffers) {
        if (!cb.buffer) continue;
        if (cb.dirty) {
            // The whole buffer is uploaded, so several uniform writes between two commits cost one
            // upload. Entries without a device buffer are skipped before this and stay dirty.
            context->UpdateSubresource(cb.buffer.get(), 0, nullptr, cb.cpu.data(), 0);
            cb.dirty = false;
        }
        if (cb.stage == 1) context->PSSetConstantBuffer(cb.slot, cb.buffer);
        else context->VSSetConstantBuffer(cb.slot, cb.buffer);
    }
}

// --- input layouts -------------------------------------------------------------------------

int32_t Shader_UsageOfSemantic(const char* name) {
    if (name != nullptr)
        for (int32_t code = 1; code <= 12; ++code)
            if (strcasecmp(name, kShaderSemanticNames[code]) == 0) return code;
    return 4;
}

// Finds or builds the layout for a vertex format key. The key does not cover inputs, so one cache
// must always be used with the same input list; each program has its own for that reason.
std::shared_ptr<CGfxInputLayout> InputLayoutCache_Get(uint32_t key, InputLayoutCache& cache,
                                                      const std::vector<ShaderInputUsage>& inputs) {
    // Consecutive draws often share a format, so the last match is tried before the search.
    if (cache.lastHit >= 0 && cache.entries[static_cast<size_t>(cache.lastHit)].key == key)
        return cache.entries[static_cast<size_t>(cache.lastHit)].layout;
    for (size_t i = 0; i < cache.entries.size(); ++i)
        if (cache.entries[i].key == key) {
            cache.lastHit = static_cast<int32_t>(i);
            return cache.entries[i].layout;
        }
    InputLayoutCacheEntry entry;
    entry.key = key;
    ++cache.builds;
    std::vector<GfxInputElement> elements;
    std::vector<GfxSignatureEntry> signature;
    for (const ShaderInputUsage& in : inputs)
        signature.push_back({VertexFormat_SemanticOfUsage(in.usage), in.index});
    auto add = [&](const ShaderInputUsage& in, GfxElementFormat format, uint32_t offset) {
        GfxInputElement e;
        e.semantic = VertexFormat_SemanticOfUsage(in.usage);
        e.semanticIndex = in.index;
        e.format = format;
        e.offset = offset;
        elements.push_back(e);
    };
    constexpr auto kF3 = GfxElementFormat::R32G32B32_Float;
    constexpr auto kF2 = GfxElementFormat::R32G32_Float;
    constexpr auto kB4 = GfxElementFormat::R8G8B8A8_UNorm;
    // This bit marks a key that VertexFormat_Describe can resolve once the bit is removed. Other
    // keys are the fixed formats below.
    if (key & 0x1000000u) {
        GRVertexFormatDesc desc;
        if (!inputs.empty() && VertexFormat_Describe(key & ~0x1000000u, &desc))
            for (const ShaderInputUsage& in : inputs)
                for (const GfxInputElement& e : desc.elements)
                    if (e.semantic == VertexFormat_SemanticOfUsage(in.usage) && e.semanticIndex == in.index) {
                        elements.push_back(e);
                        break;
                    }
    } else {
        for (const ShaderInputUsage& in : inputs) {
            // Each fixed key equals the vertex's size in bytes. Key 16 is a 12-byte position and a
            // 4-byte colour; key 24 is 8 bytes of texture coordinates, 4 of colour and 12 of
            // position; key 36 is 12, 12, 4 and 8. A changed offset must match the code that
            // writes the vertices.
            if (key == 16) {
                if (in.usage == 1) add(in, kF3, 0);
                else if (in.usage == 2) add(in, kB4, 12);
            } else if (key == 24) {
                if (in.usage == 1) add(in, kF3, 12);
                else if (in.usage == 2) add(in, kB4, 8);
                else if (in.usage == 4) add(in, kF2, 0);
            } else if (key == 36) {
                if (in.usage == 1) add(in, kF3, 0);
                else if (in.usage == 3) add(in, kF3, 12);
                else if (in.usage == 2) add(in, kB4, 24);
                else if (in.usage == 4) add(in, kF2, 28);
            }
        }
    }
    const std::shared_ptr<CGfxDevice>& device = GR_D3D_Device();
    if (!elements.empty() && device &&
        device->CreateInputLayout(elements.data(), static_cast<uint32_t>(elements.size()), signature,
                                  &entry.layout) != GFX_OK) {
        entry.layout.reset();
        Graphics_DebugPrint("Could not generate input layout (is there a mismatch between your shader and "
                            "vertex format?)\n");
    }
    // A null layout is stored too, so a mismatch is reported once per key and not on each draw. It
    // is tried again only after ShaderProgram_ReleaseAll empties the cache.
    cache.entries.push_back(entry);
    return entry.layout;
}

std::shared_ptr<CGfxInputLayout> ShaderProgram_GetInputLayout(ShaderProgram& program, uint32_t key) {
    return InputLayoutCache_Get(key, program.layouts, program.inputs);
}

// --- device change ----------------------------------------------------------------------------

void ShaderProgram_ReleaseAll() {
    for (auto& p : g_shaderPrograms) {
        p->vertexShader.reset();
        p->pixelShader.reset();
        for (ShaderConstantBuffer& cb : p->buffers)
            cb.buffer.reset();
        p->samplers.clear();
        p->uniforms.clear();
        p->inputs.clear();
        p->layouts.entries.clear();
        // lastHit indexes entries, so it must be reset together with them or the next lookup would
        // read past the emptied list.
        p->layouts.lastHit = -1;
    }
}

// Programs keep their positions, so the records' program numbers stay right. One whose shader
// fails is skipped without stopping the rest; after a release its lists remain empty, so uniform
// writes to it are refused.
void ShaderProgram_RecreateAll() {
    for (auto& p : g_shaderPrograms) {
        if (ShaderCreateVertex(p->vertex.bytecode, &p->vertexShader) != GFX_OK) continue;
        if (ShaderCreatePixel(p->pixel.bytecode, &p->pixelShader) != GFX_OK) continue;
        ShaderCreateDeviceBuffers(*p);
        ShaderBuildLists(*p);
    }
}

// Records go first, as they refer to programs by index.
void ShaderProgram_DestroyAll() {
    Shader_DeleteAll();
    g_shaderPrograms.clear();
}

void Shader_RecreatePrograms() {
    ShaderProgram_RecreateAll();
}
void Shader_ReleaseDeviceObjects() {
    ShaderProgram_ReleaseAll();
}
