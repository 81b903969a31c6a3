// Assembled shaders wrapped as data-file shader entries: each stage's
// bytecode with the reflection the runner reads (constant buffers,
// uniforms, samplers, vertex inputs). The game data generator writes the
// game's shaders from here; tests draw with the same stages.
// What must stay true: the reflection says exactly what the bytecode
// reads: `bx_Matrices` is cb0 of the vertex stage, `bx_BaseTexture` the
// pixel stage's texture and sampler slot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/fixture/FixtureBuilder.h"

namespace shaderasm {

// The matrix vertex shader (MatrixVertexShader) with `bx_Matrices`.
kkfixture::ShaderStageBlob MatrixVertexStage(bool texcoord = true);
// A pixel stage that samples the batch texture: `bx_BaseTexture` at `slot`.
kkfixture::ShaderStageBlob BaseTexturePixelStage(std::vector<uint8_t> bytecode, uint32_t slot = 0);
// A whole entry: the matrix vertex stage and a base-texture pixel stage.
kkfixture::Shader TexturedShader(std::string name, std::vector<uint8_t> pixelBytecode);

// The game's five shader slots: 1 time stop, 2 red mode, 4 glow; 0 and 3
// (which the game never sets) draw the texture times the colour.
std::vector<kkfixture::Shader> GameShaders();

} // namespace shaderasm
