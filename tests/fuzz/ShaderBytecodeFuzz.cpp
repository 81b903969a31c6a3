// The shader blob reader and the interpreter on arbitrary bytes: a blob is
// read for both stages, and whatever is accepted is run for one vertex and
// one pixel quad over small constant buffers, so a blob the reader lets
// through cannot make the interpreter reach outside its registers. Each
// input gets the checksum its bytes need before it is read, so mutations
// reach the parser rather than stopping at the checksum.
#include "platform/Graphics/GfxBytecode.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    std::vector<uint8_t> blob(bytes, bytes + size);
    if (size >= 32) {
        uint32_t total, checksum[4];
        std::memcpy(&total, &blob[24], 4);
        if (total >= 20 && total <= size) {
            Gfx_ShaderChecksum(blob.data(), total, checksum);
            std::memcpy(&blob[4], checksum, sizeof checksum);
        }
    }
    const uint8_t* data = blob.data();
    static const uint8_t kConstants[48] = {1, 2, 3, 4, 5, 6, 7, 8};
    GfxBcConstants constants;
    constants.bytes[0] = kConstants;
    constants.size[0] = sizeof kConstants;
    for (GfxShaderStage stage : {GfxShaderStage::Vertex, GfxShaderStage::Pixel}) {
        GfxBytecodeProgram program;
        std::string error;
        if (!Gfx_ReadShaderBytecode(data, size, stage, program, error)) continue;
        CGfxBcMachine machine(program);
        if (stage == GfxShaderStage::Vertex) {
            GfxVertexIn in{};
            GfxVertexOut out;
            machine.RunVertex(in, constants, out);
        } else {
            machine.LinkPixelInputs(nullptr);
            float varyings[4][kGfxVaryings] = {};
            float position[4][4] = {};
            float colour[4][4];
            GfxTextureUnit units[kGfxTextureUnits];
            machine.RunQuad(varyings, position, constants, units, colour);
        }
    }
    return 0;
}
