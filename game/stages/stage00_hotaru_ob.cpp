// stage00_hotaru_ob: a firefly. It glides one pixel a step towards a target
// near the inori scenery (a new one every 120 unpaused steps), circling it
// once there, wobbles about its glide path and blinks. While the opening's
// blur exists it stands in front of it, enlarged and faint as the blur is
// strong. It is drawn only in the stage's first cell.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/stages/stage00_cells.h"
#include "game/system/scripts.h"

using namespace vsl;
using game::scripts::Eq;
using game::scripts::Exists;
using game::scripts::Ge;
using game::scripts::Lt;
using game::scripts::Num;
using game::scripts::NumOf;
using game::scripts::NumSelf;

namespace {

using namespace game::stage00;

game::Builtin hb_event_inherited("event_inherited"), hb_draw_self("draw_self");
game::Var hb_system_count("system_count"), hb_dir("dir"), hb_dis_x("dis_x"), hb_dis_y("dis_y"),
    hb_temp_x("temp_x"), hb_temp_y("temp_y"), hb_huwahuwa_round("huwahuwa_round"),
    hb_huwahuwa_alpha("huwahuwa_alpha");
game::Var hb_blur[4] = {game::Var("alpha1"), game::Var("alpha2"), game::Var("alpha3"), game::Var("alpha4")};

double HbRandom(CInstance* self, CInstance* other, double a, double b) {
    return Num(Call(self, other, game::scripts::fn_random_range, Real(a), Real(b)));
}
double HbSin(CInstance* self, CInstance* other, double degrees) {
    return Num(game::RunScript(vsl_Script_sin360, self, other, Real(degrees)));
}
double HbCos(CInstance* self, CInstance* other, double degrees) {
    return Num(game::RunScript(vsl_Script_cos360, self, other, Real(degrees)));
}

} // namespace

// The firefly adds nothing to its parent's pre-creation.
void vsl_Object_stage00_hotaru_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stage00_hotaru_ob_PreCreate_0");
    Call(self, other, hb_event_inherited);
}

// Its glide starts where it was made, with a random heading and phases.
void vsl_Object_stage00_hotaru_ob_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stage00_hotaru_ob_Create_0");
    Set(self, hb_system_count, Real(0));
    Set(self, hb_dir, Real(HbRandom(self, other, 0, 360)));
    const ScriptValue x = Get(self, game::scripts::bv_x), y = Get(self, game::scripts::bv_y);
    Set(self, hb_dis_x, x);
    Set(self, hb_dis_y, y);
    Set(self, hb_temp_x, x);
    Set(self, hb_temp_y, y);
    Set(self, hb_huwahuwa_round, Real(HbRandom(self, other, 0, 1000)));
    Set(self, hb_huwahuwa_alpha, Real(HbRandom(self, other, 0, 1000)));
}

void vsl_Object_stage00_hotaru_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stage00_hotaru_ob_Step_0");
    frame.Line(1);
    if (Eq(Num(game::RunScript(vsl_Script_pause_code, self, other)), 1)) return;
    frame.Line(2);
    Add(self, hb_system_count);
    if (Ge(NumSelf(self, hb_system_count), 1)) {
        Add(self, hb_system_count, -120);
        if (Exists(self, obj_stage00_inori_background_ob)) {
            Set(self, hb_dis_x,
                Real(NumOf(self, obj_stage00_inori_background_ob, game::scripts::bv_x) + HbRandom(self, other, -256, 256)));
            Set(self, hb_dis_y,
                Real(NumOf(self, obj_stage00_inori_background_ob, game::scripts::bv_y) + HbRandom(self, other, -32, -128)));
        }
    }
    frame.Line(3);
    const ScriptValue bearing = Call(self, other, game::scripts::fn_point_direction, Get(self, hb_temp_x),
                                     Get(self, hb_temp_y), Get(self, hb_dis_x), Get(self, hb_dis_y));
    Set(self, hb_dir,
        game::RunScript(vsl_Script_homing360, self, other, Get(self, hb_dir), Real(Num(bearing) + 90), Real(3)));
    const double dir = NumSelf(self, hb_dir);
    Add(self, hb_temp_x, HbSin(self, other, dir));
    Add(self, hb_temp_y, HbCos(self, other, dir));
    frame.Line(4);
    Add(self, hb_huwahuwa_round, 0.5);
    const double r = NumSelf(self, hb_huwahuwa_round);
    Set(self, game::scripts::bv_x,
        Real(NumSelf(self, hb_temp_x) + HbSin(self, other, r * 1.5) * 48 * HbCos(self, other, r * 2)));
    Set(self, game::scripts::bv_y,
        Real(NumSelf(self, hb_temp_y) + HbCos(self, other, r * 1.3) * 48 * HbSin(self, other, r * 2.2)));
    frame.Line(5);
    Add(self, hb_huwahuwa_alpha, 2.5);
    double blink = HbSin(self, other, NumSelf(self, hb_huwahuwa_alpha));
    if (Lt(blink, 0)) blink = 0;
    double factor = 1;
    if (Exists(self, obj_stage00_bokashi_ob)) {
        Set(self, game::scripts::bv_depth, Real(40));
        double blur = 0;
        for (const game::Var& layer : hb_blur)
            blur += NumOf(self, obj_stage00_bokashi_ob, layer);
        blur /= 4;
        Set(self, game::scripts::bv_image_xscale, Real(1 + 5 * blur));
        Set(self, game::scripts::bv_image_yscale, Real(1 + 5 * blur));
        factor = 1 - 0.95 * blur;
    }
    Set(self, game::scripts::bv_image_alpha, Real(blink * factor));
}

// Seen only in the stage's first cell.
void vsl_Object_stage00_hotaru_ob_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stage00_hotaru_ob_Draw_0");
    if (Equal(GetOf(self, obj_stage00_task, s0_map_string_temp), Text("a"))) Call(self, other, hb_draw_self);
}
