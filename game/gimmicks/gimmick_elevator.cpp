// gimmick_elevator, a cabin on a vertical track that stands as high as its
// gear's angle gives (either way round), up to `y_dis` above where it was
// placed. It carries the heroine on its floor (through her foot sensor, by
// `y_move`), lets her jump up through it and drop through it, and draws
// its pulley wheel and the rope over the pulley points to the gear. Its
// front layer and its counterweight are made the first time it finds its
// gear.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/gimmicks/gimmick_common.h"

using namespace vsl;

namespace game::gimmicks::gimmick_elevator {

game::Var front_ob("front_ob"), back_ob("back_ob"), through_on("through_on"), move_on("move_on");

constexpr double kChainGrey = Rgb(64, 64, 64);

// At rest where placed, with no gear; its creator gives the rope, the
// travel and the gear.
extern "C" void vsl_Object_gimmick_elevator_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[temp_y] = e[bv_y];
    e[end_ob] = -1;
    e[rope_array] = game::ArrayLiteral({0, 0});
    SetVars(e, {{y_dis, 96},
                {first_on, 0},
                {front_ob, -1},
                {back_ob, -1},
                {through_on, 1},
                {down_through, 1},
                {x_move, 0},
                {y_move, 0},
                {platform_move, 10},
                {move_on, 1}});
}

// The cabin moves in the Begin Step, so the foot sensor carries her by
// this step's movement at the step's end.
extern "C" void vsl_Object_gimmick_elevator_Step_1(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (e.script(vsl_Script_pause_code)) return;
    e.line(2);
    if (e[through_on]) {
        const double py = e.of(obj_player)[bv_y], y = e[bv_y];
        if (Le(py, y + 96)) e[collision_on] = 1;
        if (Gt(py, y + 104)) e[collision_on] = 0;
    } else {
        e[collision_on] = 1;
    }
    e.line(3);
    e[bv_depth] = 500;
    double rise = 0;
    e.line(4);
    const int32_t gear = Linked(e);
    if (gear >= 0) {
        rise = GearLift(e.of(gear)[rot_angle]);
        e.of(gear)[bv_depth] = -10;
        if (Eq(e[first_on], 0)) {
            e.of(gear)[rot_end] = e[y_dis] * 7.5;
            const double x = e[bv_x], y = e[bv_y];
            e[front_ob] = e.create(x, y, 0, obj_gimmick_elevator_front);
            const int32_t back = e.create(x, y, 650, obj_gimmick_elevator_back);
            e[back_ob] = back;
            e.of(back)[y_dis] = e[temp_y] - e[y_dis];
            e[first_on] = 1;
        }
    }
    e.line(5);
    const double tempY = e[temp_y];
    e[y_move] = (tempY - rise - e[bv_y]) * 1.2;
    e.line(6);
    e[bv_y] = tempY - rise;
    e.line(7);
    const double front = e[front_ob];
    if (!Eq(front, -1)) {
        e.of(static_cast<int32_t>(front))[bv_x] = e[bv_x];
        e.of(static_cast<int32_t>(front))[bv_y] = e[bv_y];
    }
    e.line(8);
    const double back = e[back_ob];
    if (!Eq(back, -1)) e.of(static_cast<int32_t>(back))[bv_y] = tempY - e[y_dis] + rise;
    e.line(9);
    e[bv_image_index] = 2;
    e[bv_image_speed] = 0;
}

// The elevator's Step event is empty: it all happens in the Begin Step.
extern "C" void vsl_Object_gimmick_elevator_Step_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
}

// The pulley wheel turning with the rise, the cabin, and the rope.
extern "C" void vsl_Object_gimmick_elevator_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double x = e[bv_x], y = e[bv_y];
    e.call(fn_draw_sprite_ext, 868, 0, x - 8, y + 32, 1, 1, (e[temp_y] - y) * 3.75, kWhite, 1);
    e.call(fn_draw_sprite, 867, 1, x, y);
    DrawChain(e, e[bv_x] - 1, e[temp_y] - 1, e[temp_y] - e[bv_y]);
}

KK_EVENT_OF(gimmick_elevator, PreCreate_0, e.call(fn_event_inherited))

// The cabin's front, drawn before the heroine; its elevator moves it.
extern "C" void vsl_Object_gimmick_elevator_front_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    SetVars(e, {{bv_image_index, 0}, {bv_image_speed, 0}, {bv_depth, 0}});
}

KK_EVENT_OF(gimmick_elevator_front, PreCreate_0, e.call(fn_event_inherited))

// The counterweight: it sinks as the cabin rises; `y_dis` is where its
// chain hangs from.
extern "C" void vsl_Object_gimmick_elevator_back_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    SetVars(e, {{bv_image_index, 3}, {bv_image_speed, 0}, {bv_depth, 650}, {y_dis, 0}});
}

// Its chain of dark 6 px links up to the anchor, then itself.
extern "C" void vsl_Object_gimmick_elevator_back_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double x = e[bv_x], y = e[bv_y];
    const int64_t links = static_cast<int64_t>(std::floor((y - e[y_dis]) / 6));
    for (int64_t i = 0; i < links; ++i)
        e.call(fn_draw_sprite_ext, 612, 0, x, y - 6.0 * static_cast<double>(i), 1, 1, 0, kChainGrey, 1);
    e.call(fn_draw_self);
}

KK_EVENT_OF(gimmick_elevator_back, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::gimmicks::gimmick_elevator
