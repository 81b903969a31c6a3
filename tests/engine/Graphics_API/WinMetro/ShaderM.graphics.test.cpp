// Shaders from a SHDR chunk: records and their reflection, error entries
// and their texts, uniform and sampler lookup, the uniform write rules, the
// built-ins, and one input layout per shader and layout pair. The device
// shaders come from a stand-in factory that accepts blobs whose bytecode
// starts with "OK", so nothing here runs shader bytecode.
#include "engine/Code/Code_Function.h"
#include "engine/Graphics/Function_Shader.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_MatrixM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/ShaderM.h"
#include "engine/IO/GameData_Image.h"
#include "platform/Graphics/GfxBytecode.h"
#include "support/BackEndTestKit.h"
#include "support/ConversionTestSupport.h"
#include "tools/fixture/FixtureBuilder.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using valuetest::ErrorMessageOf;
using valuetest::ErrorReportOf;
using valuetest::Real;
using valuetest::Str;
using valuetest::Undefined;

// The size test runs first, so an empty or one-byte blob gives false before any byte is read. Only
// the first two bytes count: {'O','K','v','s'} passes and {'N','O'} fails.
bool AcceptedCode(const std::vector<uint8_t>& code) {
    return code.size() >= 2 && code[0] == 'O' && code[1] == 'K';
}

// Holds one data file in m_bytes and loads the shaders from it. Building and loading are separate
// steps, so a test can build a file, overwrite words in m_bytes and then call LoadBytes on the
// damaged result. Load does both for tests that need an intact file.
class Shaders : public BackEndFrame {
protected:
    void SetUp() override {
        BackEndFrame::SetUp();
        ShaderDeviceFactory f;
        // The blob only decides between acceptance and refusal. An accepted one always yields the
        // device's built-in ColourC shader, so the program gets a real device object whatever
        // follows the two leading bytes.
        f.vertex = [](const std::vector<uint8_t>& code, std::shared_ptr<CGfxVertexShader>* out) {
            return AcceptedCode(code) ? GR_D3D_Device()->CreateVertexShader(GfxBuiltinShader::ColourC, out)
                                      : GFX_E_INVALIDARG;
        };
        f.pixel = [](const std::vector<uint8_t>& code, std::shared_ptr<CGfxPixelShader>* out) {
            return AcceptedCode(code) ? GR_D3D_Device()->CreatePixelShader(GfxBuiltinShader::ColourC, out)
                                      : GFX_E_INVALIDARG;
        };
        Shader_SetDeviceFactory(f);
    }
    // The programs are destroyed first, while the base fixture has not yet been torn down. The
    // identity transform undoes the world matrix that one test sets, which would otherwise carry
    // over into the next test.
    void TearDown() override {
        ShaderProgram_DestroyAll();
        Shader_SetDeviceFactory({});
        Transform_SetIdentity();
        BackEndFrame::TearDown();
    }

    // Builds the data file and runs the SHDR reader on it.
    bool Load(const kkfixture::Description& d) {
        m_bytes = kkfixture::Build(d);
        return LoadBytes();
    }
    // The SHDR payload's position in m_bytes (0 when there is none).
    uint32_t ShdrPayload() const {
        // Chunks start at byte 8, after the outer tag and length. Each has its own 8-byte header,
        // so the next one lies at 8 + length further on. The loop condition guarantees a whole
        // header is readable, and since a payload can start no earlier than byte 16, 0 is free to
        // mean "none".
        for (uint32_t at = 8; at + 8 <= m_bytes.size();) {
            uint32_t tag, length;
            std::memcpy(&tag, &m_bytes[at], 4);
            std::memcpy(&length, &m_bytes[at + 4], 4);
            if (tag == ChunkTag("SHDR")) return at + 8;
            at += 8 + length;
        }
        return 0;
    }
    // Reads at an absolute position in m_bytes, which is also how the file's own offsets count, so
    // the result of one call can serve as the position for the next. There is no range check: four
    // bytes must remain at that position.
    uint32_t Word(uint32_t at) const {
        uint32_t v;
        std::memcpy(&v, &m_bytes[at], 4);
        return v;
    }
    // Works on m_bytes as it stands, including any word a test has overwritten. It returns what
    // the reader returns, so false means the whole load was rejected, while a single bad shader
    // shows up in its own record.
    bool LoadBytes() {
        CChunk chunk;
        // The image points into the vector's storage, so m_bytes must not be resized while the
        // reader uses it.
        chunk.image = CDataImage{m_bytes.data(), static_cast<uint32_t>(m_bytes.size())};
        for (uint32_t at = 8; at + 8 <= m_bytes.size();) {
            uint32_t tag, length;
            std::memcpy(&tag, &m_bytes[at], 4);
            std::memcpy(&length, &m_bytes[at + 4], 4);
            if (tag == ChunkTag("SHDR")) {
                // The payload is passed as a position within the image, not as a pointer, and it
                // skips the 8-byte header.
                chunk.tag = tag, chunk.payload = at + 8, chunk.length = length;
                return SHDR_Load(chunk);
            }
            at += 8 + length;
        }
        ADD_FAILURE() << "no SHDR chunk";
        return false;
    }
    std::vector<uint8_t> m_bytes;
};

// After its name, a uniform lists its buffer's index within this blob, its byte offset and its
// byte size; the last number is the element count, 0 for a plain value. Five 4 x 4 matrices take 5
// * 64 = 320 bytes, so _offset follows at 320.
kkfixture::ShaderStageBlob VertexBlob() {
    kkfixture::ShaderStageBlob b;
    b.buffers = {{"$Globals", 0, 352}};
    b.uniforms = {{"bx_Matrices", 0, 0, 320, 5, 4, 4, 5}, {"_offset", 0, 320, 8, 1, 2, 1, 0}};
    b.inputs = {{"POSITION", 0}, {"color", 0}, {"TEXCOORD", 0}};
    b.bytecode = {'O', 'K', 'v', 's'};
    return b;
}

// Loaded after the two vertex uniforms, these become program uniforms 2 (tint), 3 (points), 4
// (model) and 5 (weights). The tests use those numbers directly, so adding a uniform before them
// shifts the indices.
kkfixture::ShaderStageBlob PixelBlob() {
    kkfixture::ShaderStageBlob b;
    b.buffers = {{"$Globals", 1, 160}};
    // An array element starts on a 16-byte register, but the last one is not padded: four float3
    // take 3 * 16 + 12 = 60 bytes. So points ends at 76 and model starts at the next register, 80.
    b.uniforms = {{"tint", 0, 0, 16, 1, 4, 1, 0},     {"points", 0, 16, 60, 1, 3, 1, 4},
                  {"model", 0, 80, 64, 5, 4, 4, 0},   {"weights", 0, 144, 16, 0, 1, 1, 0},
                  {"lost", 3, 0, 4, 0, 1, 1, 0}};
    b.samplers = {{"bx_BaseTexture", 2}, {"sampler__mask", 5}};
    b.bytecode = {'O', 'K', 'p', 's'};
    return b;
}

// Six entries give five records, because the absent one is skipped and those behind it move down.
// The records are 0 shTint, 1 shBroken, 2 shRefusedPixel, 3 shEmpty and 4 shKind2.
kkfixture::Description TwoGoodAndErrors() {
    kkfixture::Description d;
    kkfixture::Shader good;
    good.name = "shTint";
    good.vertex = VertexBlob();
    good.pixel = PixelBlob();
    good.attributes = {"in_Position", "in_Colour"};
    kkfixture::Shader gap;
    gap.absent = true;
    kkfixture::Shader vertexText;
    vertexText.name = "shBroken";
    vertexText.hasPixel = false;
    vertexText.errorText = "error X3000: syntax error";
    // Copied from the good shader so that its vertex stage is accepted and only the pixel
    // bytecode, which lacks the "OK" start, can cause the failure.
    kkfixture::Shader refused = good;
    refused.name = "shRefusedPixel";
    refused.pixel.bytecode = {'N', 'O'};
    kkfixture::Shader neither;
    neither.name = "shEmpty";
    neither.hasVertex = neither.hasPixel = false;
    kkfixture::Shader kind2 = good;
    kind2.name = "shKind2";
    // The top bit is set besides the value 2, so a reader that took the whole word as the kind
    // would not give the 2 the records test expects.
    kind2.typeWord = 0x80000002u;
    d.shaders = {good, gap, vertexText, refused, neither, kind2};
    return d;
}

// Reads the CPU copy of the constant buffer, starting at the uniform's byte offset. The floats
// come out raw, with the padding between array elements included, so a float3 array shows a fourth
// number after every element but the last.
std::vector<float> Floats(const ShaderProgram& p, int32_t uniform, int count) {
    const ShaderUniform& u = p.uniforms[static_cast<size_t>(uniform)];
    std::vector<float> out(static_cast<size_t>(count));
    std::memcpy(out.data(), p.buffers[static_cast<size_t>(u.buffer)].cpu.data() + u.offset, 4 * out.size());
    return out;
}

// Registration happens once: finding "shader_set" means the whole set is already there, so later
// calls and tests skip it.
BuiltinCallback ShaderBuiltin(const char* name) {
    if (Builtin_FindByName("shader_set") < 0) Shader_RegisterBuiltins();
    BuiltinCallback callback = nullptr;
    EXPECT_TRUE(Builtin_GetEntry(Builtin_FindByName(name), nullptr, &callback, nullptr)) << name;
    return callback;
}

// Goes through the registered callback just as a script call would, with argument checks and error
// reports included. The list is copied because its elements are const and the callback takes a
// plain pointer to its arguments.
ScriptValue CallShader(const char* name, std::initializer_list<ScriptValue> list) {
    std::vector<ScriptValue> args(list);
    ScriptValue result;
    ShaderBuiltin(name)(result, nullptr, nullptr, static_cast<int>(args.size()), args.data());
    return result;
}

// Writing element i is what turns the value into an array and makes it grow. Numbers(15, 0) holds
// 0 to 14, one short of a 4 x 4 matrix.
ScriptValue Numbers(int count, double first) {
    ScriptValue v;
    for (int i = 0; i < count; ++i)
        ScriptValue_SetReal(ScriptArray_ElementForWrite(&v, i), first + i);
    return v;
}

TEST_F(Shaders, RecordsReflectionAndErrorEntries) {
    // The load succeeds although three of the shaders are unusable: a bad shader becomes a record
    // with an error, so the indices of the others stay as they are.
    ASSERT_TRUE(Load(TwoGoodAndErrors()));
    // Only the entry without any stage prints while loading. The compile error and the refused
    // pixel shader stay silent until something selects them.
    EXPECT_EQ(Printed(), "Invalid shader (is it marked as incompatible type for this target?) \"shEmpty\":\n");
    ASSERT_EQ(Shader_Count(), 5); // the empty slot makes no record
    EXPECT_EQ(Shader_FindByName("shBroken"), 1);
    EXPECT_EQ(Shader_FindByName("shbroken"), -1);
    EXPECT_EQ(Shader_Get(4)->kind, 2);

    const ShaderRecord& good = *Shader_Get(0);
    EXPECT_FALSE(good.hasError);
    EXPECT_EQ(good.attributes, (std::vector<std::string>{"in_Position", "in_Colour"}));
    const ShaderProgram& p = *ShaderProgram_Get(good.program);
    ASSERT_EQ(p.buffers.size(), 2u);
    // Vertex buffers come first in the program, so the pixel blob's buffer 0 is buffer 1 here. A
    // uniform's buffer index is translated in the same way, as tint shows below.
    EXPECT_EQ(p.buffers[1].slot, 1u);
    EXPECT_EQ(p.buffers[1].stage, 1);
    ASSERT_EQ(p.uniforms.size(), 6u); // "lost" names a buffer the blob lacks
    EXPECT_EQ(p.uniforms[2].name, "tint");
    EXPECT_EQ(p.uniforms[2].buffer, 1);
    ASSERT_EQ(p.inputs.size(), 3u);
    EXPECT_EQ(p.inputs[1].usage, 2); // "color" in any case
    EXPECT_EQ(good.baseTextureSlot, 2);
    EXPECT_EQ(good.uMatrices, 0);

    struct Expect {
        int index;
        const char* text;
        int stage;
    };
    // Stage 0 is the vertex stage and 1 the pixel stage. A shader with neither reports stage 0. In
    // each case no program is kept, so the record's program is -1.
    for (const Expect& e : {Expect{1, "error X3000: syntax error", 0},
                            Expect{2, "Pixel shader not compatible with this device", 1},
                            Expect{3, "Invalid shader", 0}}) {
        const ShaderRecord& r = *Shader_Get(e.index);
        EXPECT_TRUE(r.hasError) << r.name;
        EXPECT_EQ(r.errorText, e.text);
        EXPECT_EQ(r.failedStage, e.stage) << r.name;
        EXPECT_EQ(r.program, -1);
        EXPECT_EQ(CallShader("shader_is_compiled", {Real(e.index)}).real, 0.0);
    }
    EXPECT_EQ(CallShader("shader_is_compiled", {Real(0)}).real, 1.0);
    const std::string report = ErrorReportOf([] { CallShader("shader_set", {Real(1)}); });
    // The shader-compilation form, not an error of the running event.
    EXPECT_NE(report.find("FATAL ERROR in Vertex Shader compilation\n\nShaderName: shBroken\n\n\nerror X3000: "
                          "syntax error\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("action number"), std::string::npos) << report;
    // The report calls the pixel stage "Fragment", although the error text stored in the record
    // says "Pixel".
    EXPECT_NE(ErrorReportOf([] { CallShader("shader_set", {Real(2)}); })
                  .find("FATAL ERROR in Fragment Shader compilation\n\nShaderName: shRefusedPixel\n\n\n"),
              std::string::npos);
    Shader_Reset();
}

TEST_F(Shaders, DeviceThatCannotRunTheBytecodeRefusesCleanly) {
    // With an empty factory no bytecode is accepted, so even the intact shader 0 fails. The vertex
    // stage is the one reported, though its pixel stage could not have been created either.
    Shader_SetDeviceFactory({});
    ASSERT_TRUE(Load(TwoGoodAndErrors()));
    EXPECT_EQ(Shader_Get(0)->errorText, "Vertex shader not compatible with this device");
    EXPECT_EQ(Shader_FindUniform(Shader_Get(0), "tint"), -1);
    EXPECT_NE(ErrorReportOf([] { Shader_Set(0); }).find("Vertex shader not compatible with this device"),
              std::string::npos);
    // The failed Shader_Set left no program to write to, so the setter returns false instead of
    // touching a buffer.
    EXPECT_FALSE(Shader_SetUniformF(0, 1, 1, 0, 0, 0));
    Shader_Reset();
}

TEST_F(Shaders, DamagedBlobsAreRefused) {
    struct Case {
        const char* what;
        uint32_t word;
        uint32_t value;
    };
    // The second number is a 32-bit word's index within the blob, so word 12 is at byte 48. Each
    // value is a count, size or offset far larger than the file, and it has to be rejected before
    // anything is read through it.
    for (const Case& c : {Case{"uniform count", 2, 0x10000000u}, Case{"uniform list", 8, 0xFFFFFF00u},
                          Case{"bytecode size", 6, 0x7FFFFFFFu}, Case{"bytecode offset", 12, 0xFFFFFFF0u},
                          Case{"input list", 11, 0x7FFFFFF0u}}) {
        SCOPED_TRACE(c.what);
        kkfixture::Description d;
        kkfixture::Shader s;
        s.name = "shHurt";
        s.vertex = VertexBlob();
        s.pixel = PixelBlob();
        d.shaders = {s};
        m_bytes = kkfixture::Build(d);
        // The payload's first word is skipped; the next one holds the position of shader 0's
        // entry. At 32 bytes into that entry is the position of one stage's blob, and at 36 that
        // of the other's.
        const uint32_t entry = Word(ShdrPayload() + 4);
        const uint32_t blob = Word(entry + 32);
        std::memcpy(&m_bytes[blob + 4 * c.word], &c.value, 4);
        ClearPrinted();
        // Damage inside a blob does not fail the load: the shader keeps its record, with an error.
        // The count of 1 on each pass also shows that a load replaces the earlier records instead
        // of adding to them.
        ASSERT_TRUE(LoadBytes());
        ASSERT_EQ(Shader_Count(), 1);
        EXPECT_EQ(Shader_Get(0)->errorText, "Invalid shader");
        EXPECT_EQ(Shader_Get(0)->program, -1);
        EXPECT_NE(Printed().find("\"shHurt\""), std::string::npos) << Printed();
    }
    // A constant buffer beyond the device's 64 KiB is not allocated.
    {
        kkfixture::Description d;
        kkfixture::Shader s;
        s.name = "shHuge";
        s.vertex = VertexBlob();
        s.pixel = PixelBlob();
        d.shaders = {s};
        m_bytes = kkfixture::Build(d);
        const uint32_t blob = Word(Word(ShdrPayload() + 4) + 36);
        // The value is a multiple of 16, so the buffer is refused for its size and not for being
        // unaligned.
        const uint32_t huge = 0xFFFFFFF0u;
        std::memcpy(&m_bytes[blob + Word(blob + 28) + 16], &huge, 4);
        ClearPrinted();
        ASSERT_TRUE(LoadBytes());
        EXPECT_EQ(Shader_Get(0)->errorText, "Invalid shader");
        EXPECT_NE(Printed().find("larger than 64 KiB"), std::string::npos) << Printed();
    }
    // An entry that points past the file fails the load with a reason.
    kkfixture::Description d = TwoGoodAndErrors();
    m_bytes = kkfixture::Build(d);
    // The entry starts 8 bytes before the end of the file, so only its first two words exist.
    // Without a readable entry there is nothing to make a record from, and unlike the cases above
    // the whole load fails.
    const uint32_t past = static_cast<uint32_t>(m_bytes.size()) - 8;
    std::memcpy(&m_bytes[ShdrPayload() + 4], &past, 4);
    GameData_ClearError();
    EXPECT_FALSE(LoadBytes());
    EXPECT_NE(GameData_Error().find("shader 0"), std::string::npos) << GameData_Error();
}

TEST_F(Shaders, LookupsByNameAndPrefix) {
    ASSERT_TRUE(Load(TwoGoodAndErrors()));
    // "offset" finds the uniform declared as "_offset", and below "mask" finds the sampler
    // "sampler__mask". For a uniform the answer is its index in the program.
    EXPECT_EQ(CallShader("shader_get_uniform", {Real(0), Str("offset")}).real, 1.0);
    EXPECT_EQ(CallShader("shader_get_uniform", {Real(0), Str("tint")}).real, 2.0);
    EXPECT_EQ(CallShader("shader_get_uniform", {Real(0), Str("nothing")}).real, -1.0);
    // A sampler lookup returns the texture slot, 5 here, and not the position in the sampler list,
    // which would be 1.
    EXPECT_EQ(CallShader("shader_get_sampler_index", {Real(0), Str("mask")}).real, 5.0);
    EXPECT_EQ(CallShader("shader_get_sampler_index", {Real(0), Str("bx_BaseTexture")}).real, 2.0);
    // The call both raises the error and returns -1. The inner check runs inside the captured
    // call, so the two are tested together.
    EXPECT_EQ(ErrorMessageOf([] { EXPECT_EQ(CallShader("shader_get_uniform", {Real(9), Str("tint")}).real, -1.0); }),
              "Illegal shader handle");
    EXPECT_EQ(ErrorMessageOf([] { CallShader("shader_set", {Real(-2)}); }), "Illegal shader handle");
    ScriptValue name = CallShader("shader_get_name", {Real(0)});
    EXPECT_STREQ(name.str->text, "shTint");
    EXPECT_EQ(ErrorMessageOf([] { CallShader("shader_get_name", {Real(7)}); }), "Illegal shader index 7");
    EXPECT_EQ(CallShader("shaders_are_supported", {}).real, 1.0);
}

TEST_F(Shaders, CurrentPendingAndBuiltInUniforms) {
    ASSERT_TRUE(Load(TwoGoodAndErrors()));
    Matrix world;
    Matrix_SetIdentity(world);
    world.m[12] = 7.0f;
    // The matrix is set before the shader is selected, because the built-in uniforms are filled in
    // when the shader becomes current.
    Matrix_Set(MATRIX_WORLD, world);
    EXPECT_EQ(CallShader("shader_current", {}).real, -1.0);
    CallShader("shader_set", {Real(0)});
    EXPECT_EQ(CallShader("shader_current", {}).real, 0.0);
    EXPECT_EQ(Shader_Current(), Shader_Get(0));
    EXPECT_EQ(Shader_BaseTextureStage(), 2);
    // bx_Matrices: the world matrix is the third of five, stored transposed
    // (kind 1, a 4 x 4 matrix of class 5): its translation lands in element 3.
    const ShaderProgram& p = *ShaderProgram_Get(Shader_Get(0)->program);
    // Two matrices of 16 floats come before the world matrix, so it starts at 32. Transposing
    // moves m[12] to element 3 and leaves 0 at element 12; without the transpose the two results
    // would be swapped.
    EXPECT_EQ(Floats(p, 0, 48)[32 + 3], 7.0f);
    EXPECT_EQ(Floats(p, 0, 48)[32 + 12], 0.0f);

    // A uniform set right after shader_set reaches that shader.
    Shader_SetPendingDirect(nullptr);
    Shader_Set(0);
    // No switch is left waiting after Shader_Set, so the uniform writes that follow land in shader
    // 0.
    EXPECT_TRUE(Shader_Changed() == false);
    CallShader("shader_set_uniform_f", {Real(2), Real(1), Real(2)});
    EXPECT_EQ(Floats(p, 2, 4), (std::vector<float>{1, 2, 0, 0}));
    // Six values for a float4: the first four are stored and the rest ignored. The array setters
    // differ, as they reject a surplus of whole elements.
    CallShader("shader_set_uniform_f", {Real(2), Real(1), Real(2), Real(3), Real(4), Real(5), Real(6)});
    EXPECT_EQ(Floats(p, 2, 4), (std::vector<float>{1, 2, 3, 4}));
    // Conversion cuts toward zero, so -2.9 becomes -2; rounding down would give -3. The uniform
    // has one column but 16 bytes, and both values are stored.
    CallShader("shader_set_uniform_i", {Real(5), Real(2.9), Real(-2.9)});
    int32_t ints[2];
    // 144 is the offset of weights in the pixel blob's buffer, which is buffer 1 of the program.
    std::memcpy(ints, p.buffers[1].cpu.data() + 144, 8);
    EXPECT_EQ(ints[0], 2);
    EXPECT_EQ(ints[1], -2);
    CallShader("shader_set_uniform_f", {Real(-1), Real(9)}); // a missing uniform: nothing
    CallShader("shader_reset", {});
    EXPECT_EQ(CallShader("shader_current", {}).real, -1.0);
    EXPECT_EQ(Shader_BaseTextureStage(), 0);
    EXPECT_FALSE(Shader_SetUniformF(2, 1, 5, 0, 0, 0)); // no current shader
}

// The uniform setters read the handle before the values: of a handle and a
// value that hold no number, the handle's is the first report.
TEST_F(Shaders, UniformSettersReadTheHandleFirst) {
    // Sixteen elements are enough for a matrix, so the matrix setter cannot stop at its array
    // count check instead. Only element 0 is not a number.
    ScriptValue bad = Numbers(16, 0);
    ScriptValue_SetString(ScriptArray_ElementForWrite(&bad, 0), "y");
    const struct {
        const char* name;
        ScriptValue value;
    } cases[] = {{"shader_set_uniform_f", Undefined()},
                 {"shader_set_uniform_i", Undefined()},
                 {"shader_set_uniform_f_array", bad},
                 {"shader_set_uniform_i_array", bad},
                 {"shader_set_uniform_matrix_array", bad}};
    // Both arguments are bad in every case, so the argument named in the error tells which was
    // read first. No shader is loaded, so the handle is checked even when there is nothing to
    // write to.
    for (const auto& c : cases) {
        const std::string error = ErrorMessageOf([&] { CallShader(c.name, {Undefined(), c.value}); });
        EXPECT_NE(error.find("argument 1 incorrect type (undefined)"), std::string::npos)
            << c.name << ": " << error;
    }
}

TEST_F(Shaders, ArrayUniformRules) {
    ASSERT_TRUE(Load(TwoGoodAndErrors()));
    Shader_Set(0);
    ShaderProgram& p = *ShaderProgram_Get(Shader_Get(0)->program);
    const int32_t points = 3; // float3, 4 elements, 60 bytes
    auto bytesOf = [&] { return Floats(p, points, 15); };
    std::vector<float> twelve(12);
    for (int i = 0; i < 12; ++i)
        twelve[static_cast<size_t>(i)] = static_cast<float>(i + 1);
    // The input is packed, three floats per element, while the buffer gives each element a 16-byte
    // register. The values 4, 5, 6 therefore land at floats 4 to 6, and float 3 stays 0.
    ASSERT_TRUE(Shader_SetUniformFloats(points, 12, twelve.data()));
    EXPECT_EQ(bytesOf(), (std::vector<float>{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12}));

    ClearPrinted();
    // Two floats do not fill even one float3 element, so the write is refused.
    const float two[2] = {50, 51};
    Shader_SetUniformFloats(points, 2, two);
    EXPECT_EQ(Printed(), "Trying to set too little data for shader uniform points...\n");
    // Fifteen floats are exactly the uniform's 60 bytes, yet they are too many: packed, they make
    // five float3 elements and points has four. The limit counts elements, not bytes.
    std::vector<float> fifteen(15, 70.0f);
    ClearPrinted();
    Shader_SetUniformFloats(points, 15, fifteen.data());
    EXPECT_EQ(Printed(), "Trying to set too much data for shader uniform points...\n");
    EXPECT_EQ(bytesOf()[0], 1.0f); // nothing written
    // Fourteen floats make four whole elements with two left over. The elements are written, the
    // leftover is dropped, and the padding stays 0.
    std::vector<float> fourteen(14, 80.0f);
    Shader_SetUniformFloats(points, 14, fourteen.data());
    EXPECT_EQ(bytesOf(), (std::vector<float>{80, 80, 80, 0, 80, 80, 80, 0, 80, 80, 80, 0, 80, 80, 80}));
    // Built-in array forms: errors, then two matrices out of 40 numbers.
    EXPECT_EQ(ErrorMessageOf([] { CallShader("shader_set_uniform_f_array", {Real(3), Real(1)}); }),
              "Illegal argument type");
    EXPECT_EQ(ErrorMessageOf([] { CallShader("shader_set_uniform_matrix_array", {Real(4), Numbers(15, 0)}); }),
              "Illegal array count");
    // Forty numbers hold two whole matrices, and the last eight are left over. model has room for
    // one matrix, 64 bytes, so it shows the first, made of 100 to 115. Transposed, element 1 comes
    // from input 4 (104) and element 4 from input 1 (101).
    CallShader("shader_set_uniform_matrix_array", {Real(4), Numbers(40, 100)});
    std::vector<float> model = Floats(p, 4, 16);
    EXPECT_EQ(model[0], 100.0f);
    EXPECT_EQ(model[1], 104.0f); // transposed: element (0, 1) came from (1, 0)
    EXPECT_EQ(model[4], 101.0f);
    Shader_Reset();
}

// A shader becoming current gets its built-in uniforms in one order: the
// matrices, the ambient colour, the light directions, colours, positions
// and ranges, and last the lighting switch. Uniforms too small for what is
// sent say so on the runner console, in that order.
TEST_F(Shaders, BuiltinUniformsAreSentInTheirOrder) {
    kkfixture::Description d = TwoGoodAndErrors();
    kkfixture::ShaderStageBlob& v = d.shaders[0].vertex;
    // Becomes buffer 1 of the vertex blob, the index that the four uniforms below refer to.
    v.buffers.push_back({"Lights", 1, 512});
    v.uniforms.push_back({"bx_Lights_Direction", 1, 0, 124, 1, 3, 1, 8});
    // PosRange is declared before Colour, but the expected messages name Colour first. The order
    // therefore comes from the sending code and not from the order of the reflection.
    v.uniforms.push_back({"bx_Lights_PosRange", 1, 128, 124, 1, 3, 1, 8});
    v.uniforms.push_back({"bx_Lights_Colour", 1, 256, 124, 1, 3, 1, 8});
    v.uniforms.push_back({"bx_LightingEnabled", 1, 384, 24, 0, 2, 1, 2});
    ASSERT_TRUE(Load(d));
    ClearPrinted();
    Shader_Set(0);
    EXPECT_EQ(Printed(), "Trying to set too much data for shader uniform bx_Lights_Direction...\n"
                               "Trying to set too much data for shader uniform bx_Lights_Colour...\n"
                               "Trying to set too much data for shader uniform bx_Lights_PosRange...\n"
                               "Trying to set too little data for shader uniform bx_LightingEnabled...\n");
    Shader_Reset();
}

// An array of vectors wider than 4 (a reflection may claim one) still puts
// each element at its own 16-byte register, the later overlapping the
// earlier, within the uniform's size.
TEST_F(Shaders, ArraysOfOtherWidthsTakeARegisterPerElement) {
    kkfixture::Description d = TwoGoodAndErrors();
    // The two uniforms added below occupy bytes 160 to 208, beyond the blob's original 160, so the
    // buffer has to grow with them.
    d.shaders[0].pixel.buffers[0].size = 208;
    d.shaders[0].pixel.uniforms.push_back({"wide", 0, 160, 40, 1, 5, 1, 2});
    // Columns whose byte count would wrap to 0 in 32 bits.
    d.shaders[0].pixel.uniforms.push_back({"vast", 0, 200, 8, 1, 0x40000000u, 1, 1});
    ASSERT_TRUE(Load(d));
    Shader_Set(0);
    const ShaderProgram& p = *ShaderProgram_Get(Shader_Get(0)->program);
    const int32_t wide = Shader_FindUniform(Shader_Get(0), "wide");
    ASSERT_GE(wide, 0);
    const float ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_TRUE(Shader_SetUniformFloats(wide, 10, ten));
    // Element 0 writes 1 to 5 at floats 0 to 4. Element 1 starts at byte 16, which is float 4, so
    // its 6 replaces the 5 and its last value lands in float 8. Float 9 is never written.
    EXPECT_EQ(Floats(p, wide, 10), (std::vector<float>{1, 2, 3, 4, 6, 7, 8, 9, 10, 0}));
    ClearPrinted();
    // The call returns true although the data is refused. The result says that there was a uniform
    // to address, not that anything was stored, so the console text is what shows the refusal.
    ASSERT_TRUE(Shader_SetUniformFloats(Shader_FindUniform(Shader_Get(0), "vast"), 2, ten));
    EXPECT_EQ(Printed(), "Trying to set too little data for shader uniform vast...\n");
    Shader_Reset();
}

TEST_F(Shaders, OneInputLayoutPerShaderAndLayout) {
    ASSERT_TRUE(Load(TwoGoodAndErrors()));
    ShaderProgram& p = *ShaderProgram_Get(Shader_Get(0)->program);
    // POSITION, COLOR, TEXCOORD: the 24-byte vertex has them all.
    std::shared_ptr<CGfxInputLayout> a = ShaderProgram_GetInputLayout(p, 24);
    ASSERT_TRUE(a);
    // The elements follow the order of the shader's inputs, not that of the vertex. POSITION comes
    // first although it lies at byte 12, and TEXCOORD last although it lies at byte 0.
    ASSERT_EQ(a->Elements().size(), 3u);
    EXPECT_EQ(a->Elements()[0].offset, 12u);
    EXPECT_EQ(a->Elements()[2].offset, 0u);
    // The second request returns the same object and the build count stays at 1, so the layout
    // came from the program's cache.
    EXPECT_EQ(ShaderProgram_GetInputLayout(p, 24), a);
    EXPECT_EQ(p.layouts.builds, 1u);
    // The 16-byte vertex has no texture coordinate: refused once, not retried.
    ClearPrinted();
    EXPECT_FALSE(ShaderProgram_GetInputLayout(p, 16));
    EXPECT_FALSE(ShaderProgram_GetInputLayout(p, 16));
    EXPECT_EQ(Printed(), "Could not generate input layout (is there a mismatch between your shader and vertex format?)\n");
    EXPECT_EQ(ShaderProgram_GetInputLayout(p, 24), a);
    // The failed attempt counts as a build too: one for the 24-byte vertex and one for the 16-byte
    // vertex. The repeated requests added none.
    EXPECT_EQ(p.layouts.builds, 2u);
    // An unknown vertex format gives no elements and no message.
    ClearPrinted();
    EXPECT_FALSE(ShaderProgram_GetInputLayout(p, 0x1000000u | 77));
    EXPECT_EQ(Printed(), "");
}

// Each usage code is a semantic of its own, counted on its own: a format
// mixing POSITION with POSITIONT, and PSIZE with BINORMAL, gives each of a
// shader's inputs the element of its usage, and the device reads that
// input under the same semantic.
TEST_F(Shaders, FormatElementsMeetTheInputsOfTheirOwnUsage) {
    kkfixture::Description d = TwoGoodAndErrors();
    // BINORMAL is asked for before PSIZE, while the format below adds them the other way round.
    // Matching by position instead of by usage would swap their offsets.
    d.shaders[0].vertex.inputs = {{"POSITION", 0}, {"POSITIONT", 0}, {"BINORMAL", 0}, {"PSIZE", 0}};
    ASSERT_TRUE(Load(d));
    if (Builtin_FindByName("vertex_format_begin") < 0) VertexFormat_RegisterBuiltins();
    const auto call = [](const char* name, std::initializer_list<double> numbers) {
        std::vector<ScriptValue> args;
        for (double n : numbers)
            args.push_back(Real(n));
        BuiltinCallback callback = nullptr;
        EXPECT_TRUE(Builtin_GetEntry(Builtin_FindByName(name), nullptr, &callback, nullptr)) << name;
        ScriptValue result;
        callback(result, nullptr, nullptr, static_cast<int>(args.size()), args.data());
        return result.real;
    };
    call("vertex_format_begin", {});
    call("vertex_format_add_position_3d", {});                  // POSITION at 0
    call("vertex_format_add_custom", {VERTEX_TYPE_FLOAT4, 11}); // POSITIONT at 12
    call("vertex_format_add_custom", {VERTEX_TYPE_FLOAT1, 7});  // PSIZE at 28
    call("vertex_format_add_custom", {VERTEX_TYPE_FLOAT3, 9});  // BINORMAL at 32
    const auto format = static_cast<uint32_t>(call("vertex_format_end", {}));
    ShaderProgram& p = *ShaderProgram_Get(Shader_Get(0)->program);
    std::shared_ptr<CGfxInputLayout> layout = ShaderProgram_GetInputLayout(p, format);
    ASSERT_TRUE(layout);
    std::vector<uint32_t> offsets;
    for (const GfxInputElement& e : layout->Elements()) {
        offsets.push_back(e.offset);
        // Each input is the first of its own usage. If POSITIONT were counted together with
        // POSITION, its index would be 1.
        EXPECT_EQ(e.semanticIndex, 0u);
    }
    // In the order of the inputs: POSITION 0, POSITIONT 12, BINORMAL 32, PSIZE 28.
    EXPECT_EQ(offsets, (std::vector<uint32_t>{0, 12, 32, 28}));
    const char* const names[] = {"POSITION",     "COLOR", "NORMAL",  "TEXCOORD", "BLENDWEIGHT",
                                 "BLENDINDICES", "PSIZE", "TANGENT", "BINORMAL", "TESSFACTOR",
                                 "POSITIONT",    "FOG",   "DEPTH",   "SAMPLE"};
    // Usage codes start at 1, hence code - 1 in the name table. The inner loop compares each code
    // with all lower ones, which covers every pair and shows that no two codes share a semantic.
    for (int32_t code = 1; code <= 14; ++code) {
        EXPECT_EQ(Gfx_BcSemantic(names[code - 1]), VertexFormat_SemanticOfUsage(code)) << names[code - 1];
        for (int32_t other = 1; other < code; ++other)
            EXPECT_NE(VertexFormat_SemanticOfUsage(other), VertexFormat_SemanticOfUsage(code)) << code;
    }
    VertexFormat_DeleteAll();
}

TEST_F(Shaders, TexelSizesAndStages) {
    std::vector<uint32_t> pixels(100 * 50, 0xFFFFFFFFu);
    const int t = Texture_CreateFromPixels(pixels.data(), 100, 50, 100 * 50 * 4);
    ASSERT_GE(t, 0);
    // The texel size follows the next power of two and not the image itself: 100 x 50 pixels are
    // measured as 128 x 64. Handles that name no texture give 1.
    EXPECT_EQ(CallShader("texture_get_texel_width", {Real(t)}).real, 1.0 / 128);
    EXPECT_EQ(CallShader("texture_get_texel_height", {Real(t)}).real, 1.0 / 64);
    EXPECT_EQ(CallShader("texture_get_texel_width", {Real(-1)}).real, 1.0);
    EXPECT_EQ(CallShader("texture_get_texel_height", {Real(-7)}).real, 1.0);
    EXPECT_EQ(CallShader("texture_get_texel_width", {Real(kTPageHandleBase + 99999)}).real, 1.0);
    // No result is checked here. Handle -1 and stage 9 only have to pass without ending the test.
    CallShader("texture_set_stage", {Real(1), Real(t)});
    CallShader("texture_set_stage", {Real(1), Real(-1)});
    CallShader("texture_set_stage", {Real(9), Real(t)});
    Texture_Free(t);
}

TEST_F(Shaders, UniformValuesSurviveADeviceChange) {
    ASSERT_TRUE(Load(TwoGoodAndErrors()));
    Shader_Set(0);
    Shader_SetUniformF(2, 4, 0.5f, 0.25f, 0, 1);
    // Releasing drops the device objects but keeps the CPU copy of each buffer, so the values set
    // above are still there after recreation. The dirty flag marks the buffer as still to be
    // uploaded to the new device object.
    ShaderProgram_ReleaseAll();
    ShaderProgram_RecreateAll();
    const ShaderProgram& p = *ShaderProgram_Get(Shader_Get(0)->program);
    EXPECT_EQ(Floats(p, 2, 4), (std::vector<float>{0.5f, 0.25f, 0, 1}));
    EXPECT_TRUE(p.buffers[1].dirty);
    // Still six, so recreation does not add the reflected uniforms a second time, and indices that
    // scripts already hold stay valid.
    EXPECT_EQ(p.uniforms.size(), 6u);
    Shader_Reset();
}

} // namespace
