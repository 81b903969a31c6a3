// libFuzzer target for SHDR reading: the whole input is the data image and
// the chunk's payload. Device shaders come from a stand-in that accepts
// every blob, so the reflection of whatever the bytes hold is built into
// programs, their uniforms written through and their input layouts made.
// Whatever the bytes, reading answers true or false with a message and
// nothing touches memory outside the image or a constant buffer.
#include "engine/Base/Console.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/ShaderM.h"
#include "engine/IO/GameData_Image.h"
#include "platform/Graphics/GfxDisplay.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

DummyConsole g_QuietShaderFuzz;

void SetupShaderFuzz() {
    g_DebugConsole = &g_QuietShaderFuzz;
    g_ReleaseConsole = &g_QuietShaderFuzz;
    g_StartupConsole = &g_QuietShaderFuzz;
    Graphics_SetOutput([](const char*) {}, [](const char*) {});
    GfxDisplay_SetNullDisplay(GfxNullDisplay());
    GR_D3D_Init(nullptr, 64, 48, 0);
    ShaderDeviceFactory f;
    f.vertex = [](const std::vector<uint8_t>&, std::shared_ptr<CGfxVertexShader>* out) {
        return GR_D3D_Device()->CreateVertexShader(GfxBuiltinShader::ColourC, out);
    };
    f.pixel = [](const std::vector<uint8_t>&, std::shared_ptr<CGfxPixelShader>* out) {
        return GR_D3D_Device()->CreatePixelShader(GfxBuiltinShader::ColourC, out);
    };
    Shader_SetDeviceFactory(f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (SetupShaderFuzz(), true);
    (void)ready;
    if (size > 0xFFFFFF) return 0;
    const std::vector<uint8_t> file(data, data + size);
    CChunk chunk;
    chunk.image = CDataImage{file.data(), static_cast<uint32_t>(file.size())};
    chunk.payload = 0;
    chunk.length = static_cast<uint32_t>(file.size());
    GameData_ClearError();
    SHDR_Load(chunk);
    const float values[40] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (int32_t i = 0; i < Shader_Count(); ++i) {
        ShaderRecord* r = Shader_Get(i);
        ShaderProgram* p = ShaderProgram_Get(r->program);
        if (p == nullptr) continue;
        Shader_SetPendingDirect(r);
        Shader_ApplyPending();
        for (int32_t u = 0; u < static_cast<int32_t>(p->uniforms.size()); ++u)
            for (int n : {1, 3, 4, 7, 16, 40})
                Shader_SetUniformFloats(u, n, values);
        for (uint32_t key : {16u, 24u, 36u})
            ShaderProgram_GetInputLayout(*p, key);
        ShaderProgram_CommitConstants(*p);
    }
    Shader_SetPendingDirect(nullptr);
    Shader_ApplyPending();
    ShaderProgram_DestroyAll();
    return 0;
}
