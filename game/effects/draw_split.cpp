// draw_split: views 1 and 2 drawn into pictures of their own (1028 x 512)
// and view 3 into a 16 x 16 one, view 0 kept on the screen. The layers
// "background" and "tile_map3" are placed for the camera of each of the
// first two views drawn in a frame; view 2's camera follows scroll at an
// offset that the arrow keys shift.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/effects/screen_cells.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace {

ScriptValue FxSplitSurface(CInstance* self, CInstance* other, double w, double h) {
    return Call(self, other, fxf_surface_create, Real(w), Real(h));
}

// "background" at the camera's corner, "tile_map3" at half its x.
void FxSplitPlaceLayers(CInstance* self, CInstance* other, const ScriptValue& bg, const ScriptValue& tm, int32_t view) {
    const ScriptValue camera = GetGlobal(bv_view_camera, view);
    const double cx = Num(Call(self, other, fn_camera_get_view_x, camera));
    const double cy = Num(Call(self, other, fn_camera_get_view_y, camera));
    Call(self, other, fxf_layer_x, bg, Real(cx));
    Call(self, other, fxf_layer_y, bg, Real(cy));
    Call(self, other, fxf_layer_x, tm, Real(cx / 2));
    Call(self, other, fxf_layer_y, tm, Real(cy));
}

} // namespace

// The three pictures; no offset; no view drawn yet.
void vsl_Object_draw_split_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_draw_split_Create_0");
    Set(self, fx_view_temp, FxSplitSurface(self, other, 16, 16));
    Set(self, fx_view1, FxSplitSurface(self, other, 1028, 512));
    Set(self, fx_view2, FxSplitSurface(self, other, 1028, 512));
    Set(self, fx_testx, Real(0));
    Set(self, fx_testy, Real(0));
    Set(self, fx_draw_count, Real(0));
}

// A new frame: no view drawn yet; the two view pictures made again if lost.
void vsl_Object_draw_split_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_draw_split_Step_0");
    Set(self, fx_draw_count, Real(0));
    for (const game::Var* v : {&fx_view1, &fx_view2})
        if (!Truthy(Call(self, other, fxf_surface_exists, Get(self, *v))))
            Set(self, *v, FxSplitSurface(self, other, 1028, 512));
}

// At the start of each view: the layers placed for camera 1 (first view)
// or camera 2 on scroll (second view), the targets asserted, the offset
// moved by the arrow keys.
void vsl_Object_draw_split_Draw_72(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_draw_split_Draw_72");
    const ScriptValue bg = Call(self, other, fxf_layer_get_id, Text("background"));
    const ScriptValue tm = Call(self, other, fxf_layer_get_id, Text("tile_map3"));
    Call(self, other, fxf_draw_set_alpha, Real(1));
    if (Equal(Get(self, fx_draw_count), Real(0))) {
        Call(self, other, fxf_view_set_visible, Real(1), Real(1));
        FxSplitPlaceLayers(self, other, bg, tm, 1);
        Set(self, fxb_view_surface_id, Get(self, fx_view1), 1);
    }
    if (Equal(Get(self, fx_draw_count), Real(1))) {
        const double sx = Num(GetOf(self, obj_scroll, bv_x)), sy = Num(GetOf(self, obj_scroll, bv_y));
        Call(self, other, fxf_camera_set_view_pos, GetGlobal(bv_view_camera, 2),
             Real(sx - 320 + Num(Get(self, fx_testx))), Real(sy - 180 + Num(Get(self, fx_testy))));
        Call(self, other, fxf_view_set_visible, Real(2), Real(1));
        FxSplitPlaceLayers(self, other, bg, tm, 2);
        Set(self, fxb_view_surface_id, Get(self, fx_view2), 2);
    }
    Set(self, fxb_view_surface_id, Get(self, fx_view_temp), 3);
    Set(self, fxb_view_surface_id, Real(-1), 0);
    struct Arrow {
        int32_t key;
        const game::Var* offset;
        double by;
    };
    for (const Arrow a : {Arrow{39, &fx_testx, 1}, Arrow{37, &fx_testx, -1}, Arrow{38, &fx_testy, -1},
                          Arrow{40, &fx_testy, 1}})
        if (Truthy(Call(self, other, fxf_keyboard_check, Real(a.key))))
            Set(self, *a.offset, Real(Num(Get(self, *a.offset)) + a.by));
}

// One more view drawn this frame.
void vsl_Object_draw_split_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_draw_split_Draw_0");
    Set(self, fx_draw_count, Real(Num(Get(self, fx_draw_count)) + 1));
}

// The three pictures freed.
void vsl_Object_draw_split_Destroy_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_draw_split_Destroy_0");
    for (const game::Var* v : {&fx_view_temp, &fx_view1, &fx_view2})
        if (Truthy(Call(self, other, fxf_surface_exists, Get(self, *v))))
            Call(self, other, fxf_surface_free, Get(self, *v));
}

void vsl_Object_draw_split_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_draw_split_PreCreate_0");
    FxPreCreate(self, other);
}
