// libFuzzer target for 3-D model files, which come from outside: any bytes
// are read as a model. A read either gives whole commands or refuses the
// data and leaves the model empty, and what it accepts writes back to text
// that reads again to the same commands.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Graphics/Graphics_3D_Model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    Model3D model;
    std::string error;
    const bool ok = Model3D_LoadFromMemory(model, reinterpret_cast<const char*>(data), size, &error);
    if (!ok) {
        if (!model.commands.empty() || error.empty()) __builtin_trap();
        return 0;
    }
    const std::string text = Model3D_SaveText(model);
    Model3D again;
    if (!Model3D_LoadFromMemory(again, text.data(), text.size(), &error)) __builtin_trap();
    if (again.commands.size() != model.commands.size()) __builtin_trap();
    for (size_t i = 0; i < model.commands.size(); ++i)
        if (again.commands[i].code != model.commands[i].code) __builtin_trap();
    return 0;
}
