// gimmick_elevator, a cabin on a vertical track that stands as high as its
// gear's angle gives (either way round), up to `y_dis` above where it was
// placed. It carries the heroine on its floor (through her foot sensor, by
// `y_move`), lets her jump up through it and drop through it, and draws
// its pulley wheel and the rope over the pulley points to the gear. Its
// front layer and its counterweight are made the first time it finds its
// gear.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/gimmicks/gimmick_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::gimmicks;

namespace {

game::Var ge_first_on("first_on"), ge_front_ob("front_ob"), ge_back_ob("back_ob"),
    ge_through_on("through_on"), ge_move_on("move_on");

constexpr double kGeChainGrey = GmRgb(64, 64, 64);

} // namespace

// At rest where placed, with no gear; its creator gives the rope, the
// travel and the gear.
void vsl_Object_gimmick_elevator_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_gimmick_elevator_Create_0");
    Set(self, gm_temp_y, Get(self, bv_y));
    Set(self, gm_end_ob, Real(-1));
    Set(self, gm_rope_array, game::ArrayLiteral({Real(0), Real(0)}));
    Set(self, gm_y_dis, Real(96));
    Set(self, ge_first_on, Real(0));
    Set(self, ge_front_ob, Real(-1));
    Set(self, ge_back_ob, Real(-1));
    Set(self, ge_through_on, Real(1));
    Set(self, v_down_through, Real(1));
    Set(self, v_x_move, Real(0));
    Set(self, v_y_move, Real(0));
    Set(self, v_platform_move, Real(10));
    Set(self, ge_move_on, Real(1));
}

// The cabin moves in the Begin Step, so the foot sensor carries her by
// this step's movement at the step's end.
void vsl_Object_gimmick_elevator_Step_1(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_gimmick_elevator_Step_1");
    frame.Line(1);
    if (GmPaused(self, other)) return;
    frame.Line(2);
    if (Truthy(Get(self, ge_through_on))) {
        const double py = NumOf(self, obj_player, bv_y), y = NumSelf(self, bv_y);
        if (Le(py, y + 96)) Set(self, v_collision_on, Real(1));
        if (Gt(py, y + 104)) Set(self, v_collision_on, Real(0));
    } else {
        Set(self, v_collision_on, Real(1));
    }
    frame.Line(3);
    Set(self, bv_depth, Real(500));
    double rise = 0;
    frame.Line(4);
    const int32_t gear = GmLinked(self);
    if (gear >= 0) {
        rise = GmGearLift(NumOf(self, gear, gm_rot_angle));
        SetOf(gear, bv_depth, Real(-10));
        if (Eq(NumSelf(self, ge_first_on), 0)) {
            SetOf(gear, gm_rot_end, Real(NumSelf(self, gm_y_dis) * 7.5));
            const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
            Set(self, ge_front_ob, Real(GmCreate(self, other, x, y, 0, obj_gimmick_elevator_front)));
            const int32_t back = GmCreate(self, other, x, y, 650, obj_gimmick_elevator_back);
            Set(self, ge_back_ob, Real(back));
            SetOf(back, gm_y_dis, Real(NumSelf(self, gm_temp_y) - NumSelf(self, gm_y_dis)));
            Set(self, ge_first_on, Real(1));
        }
    }
    frame.Line(5);
    const double tempY = NumSelf(self, gm_temp_y);
    Set(self, v_y_move, Real((tempY - rise - NumSelf(self, bv_y)) * 1.2));
    frame.Line(6);
    Set(self, bv_y, Real(tempY - rise));
    frame.Line(7);
    const double front = NumSelf(self, ge_front_ob);
    if (!Eq(front, -1)) {
        SetOf(static_cast<int32_t>(front), bv_x, Get(self, bv_x));
        SetOf(static_cast<int32_t>(front), bv_y, Get(self, bv_y));
    }
    frame.Line(8);
    const double back = NumSelf(self, ge_back_ob);
    if (!Eq(back, -1)) SetOf(static_cast<int32_t>(back), bv_y, Real(tempY - NumSelf(self, gm_y_dis) + rise));
    frame.Line(9);
    Set(self, bv_image_index, Real(2));
    Set(self, bv_image_speed, Real(0));
}

// The elevator's Step event is empty: it all happens in the Begin Step.
void vsl_Object_gimmick_elevator_Step_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_gimmick_elevator_Step_0");
    (void)self;
}

// The pulley wheel turning with the rise, the cabin, and the rope.
void vsl_Object_gimmick_elevator_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_gimmick_elevator_Draw_0");
    const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
    Call(self, other, fn_draw_sprite_ext, Real(868), Real(0), Real(x - 8), Real(y + 32), Real(1), Real(1),
         Real((NumSelf(self, gm_temp_y) - y) * 3.75), Real(kGmWhite), Real(1));
    Call(self, other, fn_draw_sprite, Real(867), Real(1), Real(x), Real(y));
    GmDrawChain(self, other);
}

void vsl_Object_gimmick_elevator_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_gimmick_elevator_PreCreate_0");
    GmPreCreate(self, other);
}

// The cabin's front, drawn before the heroine; its elevator moves it.
void vsl_Object_gimmick_elevator_front_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_gimmick_elevator_front_Create_0");
    Set(self, bv_image_index, Real(0));
    Set(self, bv_image_speed, Real(0));
    Set(self, bv_depth, Real(0));
}

void vsl_Object_gimmick_elevator_front_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_gimmick_elevator_front_PreCreate_0");
    GmPreCreate(self, other);
}

// The counterweight: it sinks as the cabin rises; `y_dis` is where its
// chain hangs from.
void vsl_Object_gimmick_elevator_back_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_gimmick_elevator_back_Create_0");
    Set(self, bv_image_index, Real(3));
    Set(self, bv_image_speed, Real(0));
    Set(self, bv_depth, Real(650));
    Set(self, gm_y_dis, Real(0));
}

// Its chain of dark 6 px links up to the anchor, then itself.
void vsl_Object_gimmick_elevator_back_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_gimmick_elevator_back_Draw_0");
    const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
    const int64_t links = static_cast<int64_t>(std::floor((y - NumSelf(self, gm_y_dis)) / 6));
    for (int64_t i = 0; i < links; ++i)
        Call(self, other, fn_draw_sprite_ext, Real(612), Real(0), Real(x),
             Real(y - 6.0 * static_cast<double>(i)), Real(1), Real(1), Real(0), Real(kGeChainGrey), Real(1));
    Call(self, other, gmf_draw_self);
}

void vsl_Object_gimmick_elevator_back_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_gimmick_elevator_back_PreCreate_0");
    GmPreCreate(self, other);
}
