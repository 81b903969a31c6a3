// Writes seed blobs for the shader bytecode target into the given folder:
// the assembled shaders the tests and the game draw with, and two that use
// the rarer forms (registers indexed by registers, the immediate constant
// buffer, switch and calls, resources of other kinds, doubles).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/shaderasm/ShaderAssembler.h"

namespace {

using namespace shaderasm;

// Main code and one subroutine share this shader: the switch's first case calls label 0, whose
// body follows the main ret. The declarations come ahead of the instructions that use them, and
// Finish turns the whole into the blob.
std::vector<uint8_t> RarePixelForms() {
    CShaderAssembler a(true);
    a.Model(5, 0);
    a.Input({"SV_Position", 0, 0, 0xF, kSvPosition, kInterpNoPerspective});
    a.Input({"COLOR", 0, 1, 0xF, 0, kInterpConstant});
    a.Input({"TEXCOORD", 0, 2, 0x3});
    a.Output({"SV_Target", 0, 0, 0xF});
    a.ImmediateBuffer({1, 2, 3, 4, 5, 6, 7, 8});
    a.Texture2D(0);
    a.Resource(1, kTex3D);
    a.Sampler(0);
    a.RawView(1);
    a.Temps(3);
    a.IndexableTemp(0, 4);
    // The colour becomes unsigned integers in temp 0 because the switch below selects on its z
    // component. A z of 1.7 truncates to 1 and takes the case with the call; a z of 2 falls to the
    // default and samples.
    a.Op(kFtoU, {Dst(kTemp, 0), Src(kInput, 1)});
    a.Op(kMov, {DstXRel(0, 1, 0, 'x'), IcbRel(0, 0, 'y')});
    a.Op(kSwitch, {Src(kTemp, 0, "zzzz")});
    a.Op(kCase, {ImmU(1, 0, 0, 0)});
    a.Op(kCall, {Label(0)});
    a.Op(kBreak, {});
    a.Op(kDefault, {});
    a.OpWith(kSample, 0, 1, -1, {Dst(kTemp, 1), Src(kInput, 2, "xyxx"), Tex(0), Smp(0)});
    a.Op(kBreak, {});
    a.Op(kEndSwitch, {});
    a.Op(kGather4, {Dst(kTemp, 2), Src(kInput, 2, "xyxx"), Tex(1), SmpSelect(0, 'y')});
    a.Op(kImmAtomicIAdd, {Dst(kTemp, 2, "x"), Dst(kUav, 1), ImmU(0, 0, 0, 0), ImmU(1, 0, 0, 0)});
    a.Op(kMov, {Dst(kOutput, 0), SrcXRel(0, 0, 0, 'w')});
    a.Op(kRet, {});
    // Placed after the main ret, so this body is reached only through the call.
    a.Op(kLabelOp, {Label(0)});
    // A double fills two 32-bit components, so xy holds one value and the xyxy swizzle names that
    // same pair.
    a.Op(kDAdd, {Dst(kTemp, 1, "xy"), Imm64(1.5, 0), Src(kTemp, 1, "xyxy")});
    a.Op(kRetC, {Src(kTemp, 0, "xxxx")}, false, true);
    a.Op(kRet, {});
    return a.Finish();
}

std::vector<uint8_t> RareVertexForms() {
    CShaderAssembler a(false);
    a.Input({"POSITION", 0, 0, 0x7});
    a.Input({"SV_VertexID", 0, 1, 0x1, kSvVertexId});
    a.Output({"SV_Position", 0, 0, 0xF, kSvPosition});
    a.Output({"SV_ClipDistance", 0, 1, 0x1, kSvClipDistance});
    a.Output({"TEXCOORD", 3, 2, 0xF});
    a.ConstantBuffer(0, 4);
    a.Temps(1);
    a.Op(kMov, {Dst(kOutput, 0), Src(kInput, 0)});
    a.Op(kMov, {Dst(kOutput, 2), CbRel(0, 0, 0, 'x')});
    // The vertex id arrives as an integer and needs converting before it can serve as a float clip
    // distance.
    a.Op(kUtoF, {Dst(kOutput, 1, "x"), Src(kInput, 1, "xxxx")});
    return a.Finish();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path root(argv[1]);
    std::filesystem::create_directories(root);
    // The order here fixes the file names: the nine shared shaders become shader0 to shader8, the
    // rare pixel forms shader9 and the rare vertex forms shader10.
    const std::vector<uint8_t> blobs[] = {
        shaderasm::PassThroughVertexShader(), shaderasm::GreyPixelShader(),    shaderasm::TintPixelShader(),
        shaderasm::SamplePixelShader(),       shaderasm::MatrixVertexShader(), shaderasm::ColourPixelShader(),
        shaderasm::TimeStopPixelShader(),     shaderasm::RedPixelShader(),     shaderasm::GlowPixelShader(),
        RarePixelForms(),                     RareVertexForms()};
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
