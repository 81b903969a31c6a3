// stage00_hotaru_ob: a firefly. It glides one pixel a step towards a target
// near the inori scenery (a new one every 120 unpaused steps), circling it
// once there, wobbles about its glide path and blinks. While the opening's
// blur exists it stands in front of it, enlarged and faint as the blur is
// strong. It is drawn only in the stage's first cell.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/stages/stage00_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage00_hotaru_ob {

using game::scripts::Eq;
using game::scripts::Exists;
using game::scripts::Ge;
using game::scripts::Lt;
using game::scripts::Num;
using game::scripts::NumOf;
using game::scripts::NumSelf;
using namespace game::stage00;

game::Builtin hb_event_inherited("event_inherited"), hb_draw_self("draw_self");
game::Var hb_system_count("system_count"), hb_dir("dir"), hb_dis_x("dis_x"), hb_dis_y("dis_y"),
    hb_temp_x("temp_x"), hb_temp_y("temp_y"), hb_huwahuwa_round("huwahuwa_round"),
    hb_huwahuwa_alpha("huwahuwa_alpha");
game::Var hb_blur[4] = {game::Var("alpha1"), game::Var("alpha2"), game::Var("alpha3"), game::Var("alpha4")};

} // namespace game::stages::stage00_hotaru_ob

// The firefly adds nothing to its parent's pre-creation.
void vsl_Object_stage00_hotaru_ob_PreCreate_0(CInstance* self, CInstance* other) {
    using namespace game::stages::stage00_hotaru_ob;
    CFrame frame(__func__);
    Ev e(self, other);
    e.call(hb_event_inherited);
}

// Its glide starts where it was made, with a random heading and phases.
void vsl_Object_stage00_hotaru_ob_Create_0(CInstance* self, CInstance* other) {
    using namespace game::stages::stage00_hotaru_ob;
    CFrame frame(__func__);
    Ev e(self, other);
    e[hb_system_count] = 0;
    e[hb_dir] = random_range(e, 0, 360);
    const ScriptValue x = e[game::scripts::bv_x], y = e[game::scripts::bv_y];
    e[hb_dis_x] = x;
    e[hb_dis_y] = y;
    e[hb_temp_x] = x;
    e[hb_temp_y] = y;
    e[hb_huwahuwa_round] = random_range(e, 0, 1000);
    e[hb_huwahuwa_alpha] = random_range(e, 0, 1000);
}

void vsl_Object_stage00_hotaru_ob_Step_0(CInstance* self, CInstance* other) {
    using namespace game::stages::stage00_hotaru_ob;
    CFrame frame(__func__);
    Ev e(self, other);
    frame.Line(1);
    if (Eq(Num(e.script(vsl_Script_pause_code)), 1)) return;
    frame.Line(2);
    Add(self, hb_system_count);
    if (Ge(e[hb_system_count], 1)) {
        Add(self, hb_system_count, -120);
        if (Exists(self, obj_stage00_inori_background_ob)) {
            e[hb_dis_x] =
                e.of(obj_stage00_inori_background_ob)[game::scripts::bv_x] + random_range(e, -256, 256);
            e[hb_dis_y] =
                e.of(obj_stage00_inori_background_ob)[game::scripts::bv_y] + random_range(e, -32, -128);
        }
    }
    frame.Line(3);
    const ScriptValue bearing =
        e.call(game::scripts::fn_point_direction, e[hb_temp_x], e[hb_temp_y], e[hb_dis_x], e[hb_dis_y]);
    e[hb_dir] = e.script(vsl_Script_homing360, e[hb_dir], Num(bearing) + 90, 3);
    const double dir = e[hb_dir];
    Add(self, hb_temp_x, sin360(e, dir));
    Add(self, hb_temp_y, cos360(e, dir));
    frame.Line(4);
    Add(self, hb_huwahuwa_round, 0.5);
    const double r = e[hb_huwahuwa_round];
    e[game::scripts::bv_x] = e[hb_temp_x] + sin360(e, r * 1.5) * 48 * cos360(e, r * 2);
    e[game::scripts::bv_y] = e[hb_temp_y] + cos360(e, r * 1.3) * 48 * sin360(e, r * 2.2);
    frame.Line(5);
    Add(self, hb_huwahuwa_alpha, 2.5);
    double blink = sin360(e, e[hb_huwahuwa_alpha]);
    if (Lt(blink, 0)) blink = 0;
    double factor = 1;
    if (Exists(self, obj_stage00_bokashi_ob)) {
        e[game::scripts::bv_depth] = 40;
        double blur = 0;
        for (const game::Var& layer : hb_blur)
            blur += e.of(obj_stage00_bokashi_ob)[layer];
        blur /= 4;
        e[game::scripts::bv_image_xscale] = 1 + 5 * blur;
        e[game::scripts::bv_image_yscale] = 1 + 5 * blur;
        factor = 1 - 0.95 * blur;
    }
    e[game::scripts::bv_image_alpha] = blink * factor;
}

// Seen only in the stage's first cell.
void vsl_Object_stage00_hotaru_ob_Draw_0(CInstance* self, CInstance* other) {
    using namespace game::stages::stage00_hotaru_ob;
    CFrame frame(__func__);
    Ev e(self, other);
    if (Equal(e.of(obj_stage00_task)[s0_map_string_temp], Text("a"))) e.call(hb_draw_self);
}
