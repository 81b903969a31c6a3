// draw_split: views 1 and 2 drawn into pictures of their own (1028 x 512)
// and view 3 into a 16 x 16 one, view 0 kept on the screen. The layers
// "background" and "tile_map3" are placed for the camera of each of the
// first two views drawn in a frame; view 2's camera follows scroll at an
// offset that the arrow keys shift.
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/effects/screen_cells.h"

using namespace vsl;

namespace game::effects::draw_split {

// "background" at the camera's corner, "tile_map3" at half its x.
void PlaceLayers(Ev& e, const ScriptValue& bg, const ScriptValue& tm, int32_t view) {
    const ScriptValue camera = global[bv_view_camera][view];
    const double cx = Num(e.call(fn_camera_get_view_x, camera));
    const double cy = Num(e.call(fn_camera_get_view_y, camera));
    e.call(fn_layer_x, bg, cx);
    e.call(fn_layer_y, bg, cy);
    e.call(fn_layer_x, tm, cx / 2);
    e.call(fn_layer_y, tm, cy);
}

// The three pictures; no offset; no view drawn yet.
extern "C" void vsl_Object_draw_split_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[view_temp] = e.call(fn_surface_create, 16, 16);
    e[view1] = e.call(fn_surface_create, 1028, 512);
    e[view2] = e.call(fn_surface_create, 1028, 512);
    SetVars(e, {{testx, 0}, {testy, 0}, {draw_count, 0}});
}

// A new frame: no view drawn yet; the two view pictures made again if lost.
extern "C" void vsl_Object_draw_split_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[draw_count] = 0;
    for (const game::Var* v : {&view1, &view2})
        if (!e.call(fn_surface_exists, e[*v])) e[*v] = e.call(fn_surface_create, 1028, 512);
}

// At the start of each view: the layers placed for camera 1 (first view)
// or camera 2 on scroll (second view), the targets asserted, the offset
// moved by the arrow keys.
extern "C" void vsl_Object_draw_split_Draw_72(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const CValue bg = e.call(fn_layer_get_id, "background");
    const CValue tm = e.call(fn_layer_get_id, "tile_map3");
    e.call(fn_draw_set_alpha, 1);
    if (Equal(e[draw_count], 0)) {
        e.call(fn_view_set_visible, 1, 1);
        PlaceLayers(e, bg, tm, 1);
        e[bv_view_surface_id][1] = e[view1];
    }
    if (Equal(e[draw_count], 1)) {
        const double sx = e.of(obj_scroll)[bv_x], sy = e.of(obj_scroll)[bv_y];
        e.call(fn_camera_set_view_pos, global[bv_view_camera][2], sx - 320 + e[testx], sy - 180 + e[testy]);
        e.call(fn_view_set_visible, 2, 1);
        PlaceLayers(e, bg, tm, 2);
        e[bv_view_surface_id][2] = e[view2];
    }
    e[bv_view_surface_id][3] = e[view_temp];
    e[bv_view_surface_id][0] = -1;
    struct Arrow {
        int32_t key;
        const game::Var* offset;
        double by;
    };
    for (const Arrow a :
         {Arrow{39, &testx, 1}, Arrow{37, &testx, -1}, Arrow{38, &testy, -1}, Arrow{40, &testy, 1}})
        if (e.call(fn_keyboard_check, a.key)) e[*a.offset] += a.by;
}

// One more view drawn this frame.
KK_EVENT_OF(draw_split, Draw_0, e[draw_count] += 1)

// The three pictures freed.
extern "C" void vsl_Object_draw_split_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    for (const game::Var* v : {&view_temp, &view1, &view2})
        if (e.call(fn_surface_exists, e[*v])) e.call(fn_surface_free, e[*v]);
}

KK_EVENT_OF(draw_split, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::draw_split
