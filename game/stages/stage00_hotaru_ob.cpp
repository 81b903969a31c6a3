// stage00_hotaru_ob: a firefly. It glides one pixel a step towards a target
// near the inori scenery (a new one every 120 unpaused steps), circling it
// once there, wobbles about its glide path and blinks. While the opening's
// blur exists it stands in front of it, enlarged and faint as the blur is
// strong. It is drawn only in the stage's first cell.
// The release of fifteen of them about a piece of scenery is written here
// too (ReleaseFireflies).
#include "engine/ScriptObjects/CInstance.h"
#include "game/stages/stage00_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage00_hotaru_ob {
using namespace game::scripts;
using namespace game::stage00;

game::Var system_count("system_count"), dis_x("dis_x"), dis_y("dis_y"), huwahuwa_alpha("huwahuwa_alpha");
game::Var blur_layers[4] = {game::Var("alpha1"), game::Var("alpha2"), game::Var("alpha3"),
                            game::Var("alpha4")};

// The firefly adds nothing to its parent's pre-creation.
KK_EVENT_OF(stage00_hotaru_ob, PreCreate_0, e.call(fn_event_inherited))

// Its glide starts where it was made, with a random heading and phases.
extern "C" void vsl_Object_stage00_hotaru_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[system_count] = 0;
    e[dir] = random_range(e, 0, 360);
    const ScriptValue x = e[bv_x], y = e[bv_y];
    e[dis_x] = x;
    e[dis_y] = y;
    e[temp_x] = x;
    e[temp_y] = y;
    e[huwahuwa_round] = random_range(e, 0, 1000);
    e[huwahuwa_alpha] = random_range(e, 0, 1000);
}

// Each unpaused step: a new target by the inori scenery every 120 steps,
// the glide towards it, the wobble about the glide and the blink, in front
// of the opening's blur while it lasts.
extern "C" void vsl_Object_stage00_hotaru_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Eq(Num(e.script(vsl_Script_pause_code)), 1)) return;
    e.line(2);
    e[system_count] += 1;
    if (Ge(e[system_count], 1)) {
        e[system_count] -= 120;
        if (Exists(e.self, obj_stage00_inori_background_ob)) {
            e[dis_x] = e.of(obj_stage00_inori_background_ob)[bv_x] + random_range(e, -256, 256);
            e[dis_y] = e.of(obj_stage00_inori_background_ob)[bv_y] + random_range(e, -32, -128);
        }
    }
    e.line(3);
    const CValue bearing = e.call(fn_point_direction, e[temp_x], e[temp_y], e[dis_x], e[dis_y]);
    e[dir] = e.script(vsl_Script_homing360, e[dir], Num(bearing) + 90, 3);
    const double heading = e[dir];
    e[temp_x] += sin360(e, heading);
    e[temp_y] += cos360(e, heading);
    e.line(4);
    e[huwahuwa_round] += 0.5;
    const double r = e[huwahuwa_round];
    e[bv_x] = e[temp_x] + sin360(e, r * 1.5) * 48 * cos360(e, r * 2);
    e[bv_y] = e[temp_y] + cos360(e, r * 1.3) * 48 * sin360(e, r * 2.2);
    e.line(5);
    e[huwahuwa_alpha] += 2.5;
    double blink = sin360(e, e[huwahuwa_alpha]);
    if (Lt(blink, 0)) blink = 0;
    double factor = 1;
    if (Exists(e.self, obj_stage00_bokashi_ob)) {
        e[bv_depth] = 40;
        double blur = 0;
        for (const game::Var& layer : blur_layers)
            blur += e.of(obj_stage00_bokashi_ob)[layer];
        blur /= 4;
        e[bv_image_xscale] = 1 + 5 * blur;
        e[bv_image_yscale] = 1 + 5 * blur;
        factor = 1 - 0.95 * blur;
    }
    e[bv_image_alpha] = blink * factor;
}

// Seen only in the stage's first cell.
KK_EVENT_OF(stage00_hotaru_ob, Draw_0,
            if (Equal(e.of(obj_stage00_task)[map_string_temp], Text("a"))) e.call(fn_draw_self))

} // namespace game::stages::stage00_hotaru_ob

namespace game::stage00 {

void ReleaseFireflies(Ev& e) {
    using namespace game::stages::stage00_hotaru_ob;
    const double start = e[start_x];
    for (int i = 0; i < 15; ++i) {
        const double x = start + random_range(e, -192, 192);
        const double y = e[bv_y] + random_range(e, -32, -128);
        e.create(x, y, 110, obj_stage00_hotaru_ob);
    }
}

} // namespace game::stage00
