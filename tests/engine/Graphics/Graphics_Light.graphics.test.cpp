// Lights: the front table the getters read, both runtimes' names sharing
// their routines, and the index checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/Code/Code_Function.h"
#include "engine/Graphics/Function_Graphics.h"
#include "engine/Graphics/Graphics_Light.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/ShaderM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Graphics_API/WinMetro/StateManagerM.h"
#include "support/BackEndTestKit.h"
#include "support/ConversionTestSupport.h"
#include "support/GraphicsTestSupport.h"
#include "support/ShaderDrawKit.h"
#include "tools/fixture/FixtureBuilder.h"

namespace {

using graphicstest::Call;
using graphicstest::CallCatching;
using valuetest::Real;

// Defines lights through the script built-ins and checks them in three places: the array
// draw_light_get returns, the front table entry behind it, and the uniforms of a shader made
// current afterwards. That array holds the enabled switch, 1 for a point light or 0 for a
// directional one, three coordinates, a fourth value and the colour. The front table is shared by
// all tests, so both fixtures reset it before and after each one. The uniform tests also load a
// small shader and read back the CPU copy of its constant buffer.
std::vector<double> Reals(const ScriptValue& v) {
    std::vector<double> out;
    // Anything but an array with a row gives an empty vector, so a wrong result fails the
    // comparison instead of reading a missing row.
    if (v.Kind() != VALUE_ARRAY || v.arr == nullptr || v.arr->rowCount < 1) return out;
    for (int32_t i = 0; i < v.arr->rows[0].count; ++i)
        out.push_back(v.arr->rows[0].elements[i].real);
    return out;
}

// Registration comes first because the tests call the built-ins by name. No graphics device is set
// up here, as these tests look only at stored light data.
class Lights : public testing::Test {
protected:
    void SetUp() override {
        graphicstest::EnsureRegistered();
        Light_ResetFront();
    }
    void TearDown() override { Light_ResetFront(); }
};

TEST_F(Lights, DirectionalLightsStoreTheNegatedUnitDirection) {
    Call("draw_light_define_direction", {Real(0), Real(0), Real(0), Real(2), Real(16777215)});
    const LightEntry& e = Light_Get(0);
    EXPECT_EQ(e.direction[2], -1.0f);
    EXPECT_EQ(e.direction[3], 1.0f);
    EXPECT_EQ(Reals(Call("draw_light_get", {Real(0)})),
              (std::vector<double>{0, 0, 0, 0, -1, 1, 4294967295.0}));
    // Masking leaves other dirty bits free to be set or clear.
    EXPECT_EQ(StateManagerM::DirtyFlags() & StateManagerM::DIRTY_LIGHTS, StateManagerM::DIRTY_LIGHTS);

    Call("draw_light_define_direction", {Real(1), Real(3), Real(0), Real(4), Real(0x204080)});
    // The vector (3, 0, 4) has length 5, so the stored direction is (-0.6, 0, -0.8). Its y may be
    // negative zero, which compares equal to 0. The colour 0x204080 gains a full alpha byte.
    EXPECT_EQ(Reals(Call("draw_light_get", {Real(1)})),
              (std::vector<double>{0, 0, -0.6f, 0, -0.8f, 1, static_cast<double>(0xFF204080u)}));
    // A zero vector gives non-finite entries and no report.
    Call("draw_light_define_direction", {Real(2), Real(0), Real(0), Real(0), Real(0)});
    EXPECT_FALSE(std::isfinite(Light_Get(2).direction[0]));
}

TEST_F(Lights, PointLightsKeepPositionRangeAndTheirSwitch) {
    // The light is switched on before it is defined, so the define call has an enabled switch that
    // it could wrongly clear.
    Call("draw_light_enable", {Real(3), Real(1)});
    Call("draw_light_define_point", {Real(3), Real(10), Real(20), Real(30), Real(100), Real(0x00FF80)});
    EXPECT_EQ(Reals(Call("draw_light_get", {Real(3)})),
              (std::vector<double>{1, 1, 10, 20, 30, 100, static_cast<double>(0xFF00FF80u)}))
        << "re-defining an enabled light keeps it enabled";
    // The fourth direction component tells the kinds apart: 0 for a point light, 1 for a
    // directional one. A point light's range sits in the fourth component of posRange.
    EXPECT_EQ(Light_Get(3).direction[3], 0.0f);
    Call("draw_light_enable", {Real(3), Real(0)});
    EXPECT_EQ(Reals(Call("draw_light_get", {Real(3)}))[0], 0);
    EXPECT_EQ(Light_Get(3).posRange[3], 100.0f) << "a switched-off light keeps its definition";
}

TEST_F(Lights, AmbientAndLightingSwitchComeBackAsSet) {
    // After a reset the ambient colour is 0xFFFFFFFF. A colour set later comes back exactly as
    // given, unlike a light's own colour, which gets an alpha of 0xFF.
    EXPECT_EQ(graphicstest::CallReal("draw_light_get_ambient", {}), 4294967295.0);
    Call("draw_light_define_ambient", {Real(0x123456)});
    EXPECT_EQ(graphicstest::CallReal("draw_light_get_ambient", {}), 0x123456) << "no alpha added";
    EXPECT_EQ(graphicstest::CallReal("draw_get_lighting", {}), 0);
    Call("draw_set_lighting", {Real(1)});
    EXPECT_EQ(graphicstest::CallReal("draw_get_lighting", {}), 1);
    // The switch goes back off because this test itself expects to find it at 0.
    Call("draw_set_lighting", {Real(0)});
}

TEST_F(Lights, IndicesOutsideTheEightChangeNothing) {
    const char* range = "Light index out of range - must be between 0 and 7 (inclusive)";
    EXPECT_EQ(CallCatching("draw_light_enable", {Real(8), Real(1)}).error, range);
    EXPECT_EQ(CallCatching("draw_light_enable", {Real(-1), Real(1)}).error, range);
    EXPECT_EQ(
        CallCatching("draw_light_define_point", {Real(9), Real(1), Real(1), Real(1), Real(1), Real(1)}).error,
        range);
    EXPECT_EQ(
        CallCatching("draw_light_define_direction", {Real(-2), Real(1), Real(1), Real(1), Real(1)}).error,
        range);
    // The getter has its own wording for a bad index, and it also reports a missing argument
    // itself.
    EXPECT_EQ(CallCatching("draw_light_get", {Real(8)}).error, "draw_light_get() - light index out of range");
    EXPECT_EQ(CallCatching("draw_light_get", {}).error,
              "draw_light_get() - wrong number of arguments - should take light index");
    // The refused enable calls all asked for 1, so a write that landed on any of the eight entries
    // would show here.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Light_Get(i).enabled, 0.0f) << i;
}

// The legacy names are registered by a version-1 runtime only, with the
// routines of their draw_ twins.
TEST_F(Lights, LegacyNamesShareTheRoutinesOfTheirTwins) {
    const GraphicsBuiltinList legacy = Light_LegacyBuiltins();
    const GraphicsBuiltinList current = Light_Version2Builtins();
    // The sizes are asserted before the loop because it indexes both lists together. Twins are
    // matched by position, so the first five entries of the two lists must stay in the same order.
    ASSERT_EQ(legacy.size(), 5u);
    ASSERT_EQ(current.size(), 8u);
    for (size_t i = 0; i < legacy.size(); ++i) {
        EXPECT_EQ(legacy[i].callback, current[i].callback) << legacy[i].name;
        EXPECT_EQ(legacy[i].argc, current[i].argc) << legacy[i].name;
        EXPECT_EQ(std::strncmp(legacy[i].name, "d3d_", 4), 0);
    }
}

// A game shader that reads the built-in light uniforms gets the front
// table when it is made current.
class LightUniforms : public BackEndFrame {
protected:
    void SetUp() override {
        BackEndFrame::SetUp();
        graphicstest::EnsureRegistered();
        Light_ResetFront();
        // LoadLitShader supplies two letters in place of real bytecode, so these factories ignore
        // the bytes they are given and make a built-in shader that the device can create.
        ShaderDeviceFactory f;
        f.vertex = [](const std::vector<uint8_t>&, std::shared_ptr<CGfxVertexShader>* out) {
            return GR_D3D_Device()->CreateVertexShader(GfxBuiltinShader::ColourC, out);
        };
        f.pixel = [](const std::vector<uint8_t>&, std::shared_ptr<CGfxPixelShader>* out) {
            return GR_D3D_Device()->CreatePixelShader(GfxBuiltinShader::ColourC, out);
        };
        Shader_SetDeviceFactory(f);
    }
    // The order matters: applying a null shader first means none is current when the shaders and
    // programs are deleted. The base fixture was set up first and is torn down last.
    void TearDown() override {
        Shader_SetPendingDirect(nullptr);
        Shader_ApplyPending();
        Shader_DeleteAll();
        ShaderProgram_DestroyAll();
        Shader_SetDeviceFactory({});
        Light_ResetFront();
        BackEndFrame::TearDown();
    }

    // Lays out one 416-byte buffer: the ambient colour at 0, then three arrays of eight 16-byte
    // vectors at 16, 144 and 272, and the lighting switch at 400. The offsets used by the tests
    // below come from this table and must change with it.
    static bool LoadLitShader() {
        kkfixture::ShaderStageBlob vertex;
        vertex.buffers = {{"$Globals", 0, 416}};
        vertex.uniforms = {{"bx_AmbientColour", 0, 0, 16, 1, 4, 1, 0},
                           {"bx_Lights_Direction", 0, 16, 128, 1, 4, 1, 8},
                           {"bx_Lights_PosRange", 0, 144, 128, 1, 4, 1, 8},
                           {"bx_Lights_Colour", 0, 272, 128, 1, 4, 1, 8},
                           {"bx_LightingEnabled", 0, 400, 4, 0, 1, 1, 0}};
        vertex.inputs = {{"POSITION", 0}, {"COLOR", 0}};
        vertex.bytecode = {'v', 's'};
        kkfixture::ShaderStageBlob pixel;
        pixel.bytecode = {'p', 's'};
        kkfixture::Shader lit;
        lit.name = "shLit";
        lit.vertex = vertex;
        lit.pixel = pixel;
        kkfixture::Description d;
        d.shaders = {lit};
        std::vector<uint8_t> bytes;
        return ShaderKit_Load(d, bytes);
    }

    // Reads floats from a byte offset in the first buffer of shader 0. The shader must be loaded,
    // and offset plus four times count must stay within the 416 bytes.
    static std::vector<float> Floats(uint32_t offset, int count) {
        const ShaderProgram& p = *ShaderProgram_Get(Shader_Get(0)->program);
        std::vector<float> out(static_cast<size_t>(count));
        std::memcpy(out.data(), p.buffers[0].cpu.data() + offset, 4 * out.size());
        return out;
    }
};

TEST_F(LightUniforms, FilledFromTheFrontTableWithColoursTimesTheirSwitch) {
    ASSERT_TRUE(LoadLitShader());
    Call("draw_light_define_ambient", {Real(0x80FF0000u)});
    Call("draw_light_define_direction", {Real(1), Real(0), Real(0), Real(2), Real(0x0000FF)});
    Call("draw_light_define_point", {Real(2), Real(10), Real(20), Real(30), Real(40), Real(0x00FF00)});
    Call("draw_light_enable", {Real(2), Real(1)});
    Shader_SetPendingDirect(Shader_Get(0));
    // The uniforms are filled at this step, so the lights have to be defined before it.
    Shader_ApplyPending();
    // The components run red, green, blue, alpha, so 0x80FF0000 becomes no red, no green, full
    // blue and an alpha of 128 / 255.
    EXPECT_EQ(Floats(0, 4), (std::vector<float>{0, 0, 1, 128 * (1.0f / 255.0f)}))
        << "ambient alpha as stored";
    // Light i sits 16 * i bytes into each array, so light 1's direction is at 16 + 16 and light
    // 2's colour at 272 + 32.
    EXPECT_EQ(Floats(16 + 16, 4), (std::vector<float>{0, 0, -1, 1})) << "light 1's direction";
    EXPECT_EQ(Floats(144 + 32, 4), (std::vector<float>{10, 20, 30, 40})) << "light 2's position and range";
    // The colour is multiplied by the light's switch, so a light that is off gives zero in all
    // four components, alpha included, while its direction is still filled in.
    EXPECT_EQ(Floats(272 + 16, 4), (std::vector<float>{0, 0, 0, 0})) << "light 1 is off";
    EXPECT_EQ(Floats(272 + 32, 4), (std::vector<float>{0, 1, 0, 1})) << "light 2 is on";
}

// bx_LightingEnabled is the lighting switch of d3d_set_lighting, also while
// render state 21 was set apart from it (gpu_set_state, a popped state).
TEST_F(LightUniforms, LightingUniformIsTheSwitchNotTheRenderState) {
    ASSERT_TRUE(LoadLitShader());
    // Makes no shader current and then the lit one, so each call is a real change of shader and
    // fills the uniforms anew. The value at 400 is read as a 32-bit integer, not a float.
    auto made = [] {
        Shader_SetPendingDirect(nullptr);
        Shader_ApplyPending();
        Shader_SetPendingDirect(Shader_Get(0));
        Shader_ApplyPending();
        int32_t value = -1;
        const ShaderProgram& p = *ShaderProgram_Get(Shader_Get(0)->program);
        std::memcpy(&value, p.buffers[0].cpu.data() + 400, 4);
        return value;
    };
    GPU_SetLighting(true);
    StateManager::CommitPending();
    // Confirms that the render state really is on; otherwise the 0 expected next would prove
    // nothing.
    ASSERT_TRUE(StateManagerM::LightingEnabled());
    EXPECT_EQ(made(), 0) << "render state 21 alone";
    Call("draw_set_lighting", {Real(1)});
    // This comes after the switch is turned on, so the render state ends up off whatever the
    // switch did to it.
    GPU_SetLighting(false);
    StateManager::CommitPending();
    EXPECT_EQ(made(), 1) << "the switch on, render state 21 off";
    Call("draw_set_lighting", {Real(0)});
}

} // namespace
