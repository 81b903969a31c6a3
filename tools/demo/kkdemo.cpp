// The demo: the runner with the demo room's own code table, bound to the
// demo data file (tools/demo/demo.json) as the game's table is bound to
// the game's file. Its one code entry is the banner's Draw event, which
// writes the room's line of text in the demo's font.
//
// Must stay true: the table's names, object names and code ids agree with
// demo.json position by position (the load refuses the file otherwise).
#include "engine/Code/Code_Game.h"
#include "app/WinMain.h"

extern "C" void vsl_Object_oBanner_Draw_0(CInstance* self, CInstance* other);

namespace {

VarCell g_demoX{"x", -1};
VarCell g_demoY{"y", -1};
BuiltinCell g_demoSetFont{"draw_set_font", -1};
BuiltinCell g_demoSetColour{"draw_set_colour", -1};
BuiltinCell g_demoDrawText{"draw_text", -1};

// The demo's resources by index in the data file.
constexpr double kDemoBannerFont = 0;
constexpr double kDemoBannerColour = 0x00FFFF; // yellow: red in the low byte, green in the next

VarCell* g_demoVariables[] = {&g_demoX, &g_demoY, nullptr};
BuiltinCell* g_demoBuiltins[] = {&g_demoSetFont, &g_demoSetColour, &g_demoDrawText, nullptr};
const CompiledFunction kDemoCodeTable[] = {
    {"vsl_Object_oBanner_Draw_0", reinterpret_cast<void*>(&vsl_Object_oBanner_Draw_0)},
};
const char* const kDemoObjectNames[] = {"oBlock", "oBanner"};
CallStackRecord* g_demoCallStackHead = nullptr;

} // namespace

void vsl_Object_oBanner_Draw_0(CInstance* self, CInstance* other) {
    using namespace vsl;
    CFrame frame("vsl_Object_oBanner_Draw_0");
    frame.Line(0);
    Call(self, other, g_demoSetFont, Real(kDemoBannerFont));
    frame.Line(1);
    Call(self, other, g_demoSetColour, Real(kDemoBannerColour));
    frame.Line(2);
    Call(self, other, g_demoDrawText, Get(self, g_demoX), Get(self, g_demoY), Text("TARNWICK DEMO ROOM"));
}

int main(int argc, char** argv) {
    // No user variables: the two records are built-in variables.
    static const CompiledCodeTables tables{.variables = g_demoVariables,
                                           .builtins = g_demoBuiltins,
                                           .functions = kDemoCodeTable,
                                           .functionCount = 1,
                                           .userVariableCount = 0,
                                           .callStackHead = &g_demoCallStackHead};
    CompiledCode_Install(&tables);
    CompiledCode_SetObjectNames(kDemoObjectNames, 2);
    return Runner_Main(argc, argv);
}
