// Binds a vertex program with the vertex layout the raster tests draw with:
// position (three floats), colour (four bytes), texture coordinate (two
// floats), 24 bytes a vertex.
#pragma once

#include "platform/Graphics/GfxDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline void Gfx_TestUseVertexShader(CGfxDevice& device, CGfxContext& context, const std::vector<uint8_t>& blob) {
    std::shared_ptr<CGfxVertexShader> vs;
    std::string error;
    ASSERT_EQ(device.CreateVertexShader(blob.data(), blob.size(), &vs, &error), GFX_OK) << error;
    const GfxInputElement layout[] = {{GfxSemantic::Position, 0, GfxElementFormat::R32G32B32_Float, 0},
                                      {GfxSemantic::Colour, 0, GfxElementFormat::R8G8B8A8_UNorm, 12},
                                      {GfxSemantic::TexCoord, 0, GfxElementFormat::R32G32_Float, 16}};
    std::shared_ptr<CGfxInputLayout> il;
    ASSERT_EQ(device.CreateInputLayout(layout, 3, vs->Signature(), &il), GFX_OK);
    context.VSSetShader(vs);
    context.IASetInputLayout(il);
}
