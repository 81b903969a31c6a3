// Writes seed blobs for the shader bytecode target into the given folder:
// the assembled shaders the tests and the game draw with.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/shaderasm/ShaderAssembler.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path root(argv[1]);
    std::filesystem::create_directories(root);
    const std::vector<uint8_t> blobs[] = {
        shaderasm::PassThroughVertexShader(), shaderasm::GreyPixelShader(),    shaderasm::TintPixelShader(),
        shaderasm::SamplePixelShader(),       shaderasm::MatrixVertexShader(), shaderasm::ColourPixelShader(),
        shaderasm::TimeStopPixelShader(),     shaderasm::RedPixelShader(),     shaderasm::GlowPixelShader()};
    int n = 0;
    for (const std::vector<uint8_t>& blob : blobs) {
        const std::filesystem::path path = root / ("shader" + std::to_string(n++));
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(blob.data(), 1, blob.size(), f);
            std::fclose(f);
        }
    }
    return 0;
}
