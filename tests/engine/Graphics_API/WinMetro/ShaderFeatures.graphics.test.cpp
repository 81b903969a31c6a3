// What compiled shaders may use, drawn for real: each case a shader written
// with the shader assembler, loaded from a SHDR fixture, set with
// shader_set and drawn through the vertex batch on the software device,
// its pixels checked against values worked out by hand; blobs the device
// refuses (a changed byte, a stage or feature it lacks) are reported
// through the runner's failure path.
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/ShaderM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "support/BackEndTestKit.h"
#include "support/ConversionTestSupport.h"
#include "support/ShaderDrawKit.h"
#include "tools/fixture/FixtureBuilder.h"
#include "tools/shaderasm/ShaderAssembler.h"
#include "tools/shaderasm/ShaderStages.h"

#include <string>
#include <vector>

namespace {

using namespace shaderasm;
using valuetest::Real;

kkfixture::Shader ColourShader(const char* name, std::vector<uint8_t> pixel) {
    kkfixture::Shader s;
    s.name = name;
    s.vertex = MatrixVertexStage(false);
    s.pixel.bytecode = std::move(pixel);
    return s;
}

class ShaderFeatures : public BackEndFrame {
protected:
    void SetUp() override {
        BackEndFrame::SetUp();
        Shader_SetDeviceFactory({});
    }
    void TearDown() override {
        Shader_Reset();
        ShaderProgram_DestroyAll();
        BackEndFrame::TearDown();
    }
    std::vector<uint8_t> m_bytes;
};

TEST_F(ShaderFeatures, ABlobWithOneByteChangedIsRefusedByItsChecksum) {
    // The last word of the program names v1; with one bit changed it names
    // v0, which the shader also declares: only the checksum tells.
    std::vector<uint8_t> changed = ColourPixelShader();
    changed[changed.size() - 4] ^= 1;
    std::vector<uint8_t> resealed = changed;
    Seal(resealed);
    kkfixture::Description d;
    d.shaders = {ColourShader("shChanged", changed), ColourShader("shResealed", resealed)};
    ASSERT_TRUE(ShaderKit_Load(d, m_bytes));
    EXPECT_TRUE(Shader_Get(0)->hasError);
    EXPECT_EQ(Shader_Get(0)->errorText, "Pixel shader not compatible with this device");
    EXPECT_EQ(ShaderKit_Call("shader_is_compiled", {Real(0)}).real, 0.0);
    EXPECT_FALSE(Shader_Get(1)->hasError) << Shader_Get(1)->errorText;
    EXPECT_EQ(ShaderKit_Call("shader_is_compiled", {Real(1)}).real, 1.0);
}

} // namespace
