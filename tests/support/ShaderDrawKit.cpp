// Game shaders for drawing tests (see ShaderDrawKit.h).
#include "support/ShaderDrawKit.h"

#include "engine/Code/Code_Function.h"
#include "engine/Graphics/Function_Shader.h"
#include "engine/Graphics_API/WinMetro/ShaderM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "engine/IO/GameData_Image.h"
#include "support/BackEndTestKit.h"

#include <gtest/gtest.h>

#include <cstring>

// True when a SHDR chunk was found and its reader accepted it. The chunk's image points into
// `bytes`, not at a copy.
bool ShaderKit_Load(const kkfixture::Description& d, std::vector<uint8_t>& bytes) {
    bytes = kkfixture::Build(d);
    // The first 8 bytes are the outer header. Each chunk is a 4-byte tag, a 4-byte length and the
    // payload; the bound keeps both header reads inside the file.
    for (uint32_t at = 8; at + 8 <= bytes.size();) {
        uint32_t tag, length;
        std::memcpy(&tag, &bytes[at], 4);
        std::memcpy(&length, &bytes[at + 4], 4);
        if (tag == ChunkTag("SHDR")) {
            CChunk chunk;
            chunk.image = CDataImage{bytes.data(), static_cast<uint32_t>(bytes.size())};
            chunk.tag = tag, chunk.payload = at + 8, chunk.length = length;
            return SHDR_Load(chunk);
        }
        // A chunk at 8 with a length of 20 puts the next one at 36.
        at += 8 + length;
    }
    return false;
}

ScriptValue ShaderKit_Call(const char* name, std::initializer_list<ScriptValue> list) {
    // Registers the shader built-ins on first use; shader_set stands for the whole group.
    if (Builtin_FindByName("shader_set") < 0) Shader_RegisterBuiltins();
    BuiltinCallback callback = nullptr;
    // An unknown name fails the test but does not stop it; the call is then skipped and the result
    // stays as constructed.
    EXPECT_TRUE(Builtin_GetEntry(Builtin_FindByName(name), nullptr, &callback, nullptr)) << name;
    // Copied because the elements of an initializer_list are const, and the callback gets a plain
    // pointer.
    std::vector<ScriptValue> args(list);
    ScriptValue result;
    if (callback) callback(result, nullptr, nullptr, static_cast<int>(args.size()), args.data());
    return result;
}

void ShaderKit_Quad24(GRTexture* texture, float x0, float y0, float x1, float y1, uint32_t colour, float u1, float v1) {
    auto* v = static_cast<uint8_t*>(
        VertexBuilder_AllocVerts(pr_trianglelist, texture, 24, 6));
    // Two triangles that share the diagonal from (x0, y0) to (x1, y1).
    const float corners[6][4] = {{x0, y0, 0, 0},   {x1, y0, u1, 0}, {x1, y1, u1, v1},
                                 {x1, y1, u1, v1}, {x0, y1, 0, v1}, {x0, y0, 0, 0}};
    for (const auto& c : corners) {
        const float uv[2] = {c[2], c[3]}, pos[3] = {c[0], c[1], 0.0f};
        // The vertex layout is u and v in bytes 0 to 7, the colour in 8 to 11 and the position in
        // 12 to 23.
        std::memcpy(v, uv, 8);
        std::memcpy(v + 8, &colour, 4);
        std::memcpy(v + 12, pos, 12);
        v += 24;
    }
}

namespace {
// Pixel() of the back end's frame, reached without being a test fixture.
struct FrameReader : BackEndFrame {
    // Satisfies googletest's abstract test class; no FrameReader is ever made here, since Pixel is
    // called through the type.
    void TestBody() override {}
    using BackEndFrame::Pixel;
};
} // namespace

std::string ShaderKit_Picture(int x0, int y0, int width, int height, const std::map<uint32_t, char>& legend) {
    std::string out;
    for (int y = y0; y < y0 + height; ++y) {
        for (int x = x0; x < x0 + width; ++x) {
            const auto found = legend.find(FrameReader::Pixel(x, y));
            out += found == legend.end() ? '?' : found->second;
        }
        out += '\n';
    }
    return out;
}
