// water_dummy: a rectangle of still water, without a surface: the heroine
// is in it as in a pool, and it shows as a faint cyan (grey in her time
// stop) rectangle.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/water/water_cells.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;
using namespace game::water;

void vsl_Object_water_dummy_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_water_dummy_PreCreate_0");
    FxPreCreate(self, other);
}

void vsl_Object_water_dummy_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_water_dummy_Create_0");
    FxPut(self, wa_xscale, 1);
    FxPut(self, wa_yscale, 1);
    FxPut(self, bv_depth, 110);
}

// Keeps its box equal to its size and tells her when she is under water.
void vsl_Object_water_dummy_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_water_dummy_Step_0");
    FxPut(self, bv_image_xscale, FxGet(self, wa_xscale));
    FxPut(self, bv_image_yscale, FxGet(self, wa_yscale));
    if (!WaOnScreen(self, other)) return;
    if (FxPaused(self, other)) return;
    const bool touches = WaTouchesHeroine(self, other);
    if (Truthy(GetOf(self, obj_player, v_pause))) return;
    WaMarkSubmerged(self, touches);
}

void vsl_Object_water_dummy_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_water_dummy_Draw_0");
    Call(self, other, fxf_draw_set_alpha, Real(0.1));
    Call(self, other, fxf_draw_set_colour, Real(Truthy(GetOf(self, obj_player, v_pause)) ? 8421504 : 16776960));
    const double x = FxGet(self, bv_x), y = FxGet(self, bv_y);
    Call(self, other, fxf_draw_rectangle, Real(x), Real(y), Real(x + 64 * FxGet(self, wa_xscale) - 1),
         Real(y + 64 * FxGet(self, wa_yscale) - 1), Real(0));
    Call(self, other, fxf_draw_set_colour, Real(16777215));
    Call(self, other, fxf_draw_set_alpha, Real(1));
}
