/*
 * Pairs assembled bytecode with hand-written reflection, building up from single stages to whole
 * shader entries and then the game's list; nothing here checks that the two agree.
 */
#include "tools/shaderasm/ShaderStages.h"

#include <utility>

#include "tools/shaderasm/ShaderAssembler.h"

namespace shaderasm {

kkfixture::ShaderStageBlob MatrixVertexStage(bool texcoord) {
    kkfixture::ShaderStageBlob b;
    // 320 bytes is 5 matrices x 4 registers x 16 bytes; the fifth, in registers 16-19, fills bytes
    // 256-319.
    b.buffers = {{"$Globals", 0, 320}};
    // Five 4 x 4 float matrices (class 5: column-major matrix).
    b.uniforms = {{"bx_Matrices", 0, 0, 320, 5, 4, 4, 5}};
    b.inputs = {{"POSITION", 0}, {"COLOR", 0}};
    // The same flag picks the bytecode below, so the listed inputs match what it declares.
    if (texcoord) b.inputs.push_back({"TEXCOORD", 0});
    b.bytecode = MatrixVertexShader(texcoord);
    return b;
}

// `slot` is only recorded, not patched into the bytecode: code from SamplePixelShader(2) needs
// slot 2 here.
kkfixture::ShaderStageBlob BaseTexturePixelStage(std::vector<uint8_t> bytecode, uint32_t slot) {
    kkfixture::ShaderStageBlob b;
    b.samplers = {{"bx_BaseTexture", slot}};
    b.bytecode = std::move(bytecode);
    return b;
}

kkfixture::Shader TexturedShader(std::string name, std::vector<uint8_t> pixelBytecode) {
    kkfixture::Shader s;
    s.name = std::move(name);
    s.vertex = MatrixVertexStage();
    // Slot defaults to 0, so the pixel bytecode must sample texture and sampler 0.
    s.pixel = BaseTexturePixelStage(std::move(pixelBytecode));
    s.attributes = {"in_Position", "in_Colour", "in_TextureCoord"};
    return s;
}

std::vector<kkfixture::Shader> GameShaders() {
    // List position is the slot number: an entry inserted before shd_glow would move it off 4.
    return {TexturedShader("shd_plain", SamplePixelShader()),
            TexturedShader("shd_timestop", TimeStopPixelShader()),
            TexturedShader("shd_red", RedPixelShader()), TexturedShader("shd_plain2", SamplePixelShader()),
            TexturedShader("shd_glow", GlowPixelShader())};
}

} // namespace shaderasm
