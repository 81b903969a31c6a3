// ivent_item_00, a prop of a story event in stage 2 (not a pick-up): the
// stage controller makes it beside the villain. It pops in shaking, turns
// into an animated sprite (396) and rolls left until it reaches the second
// villain figure (`ex_villain01`), shrinks away there, opens the message
// "#s35" and, once that window has closed, sends the villain away and
// removes itself. It has no pause test.
//
//   wake_count   steps since creation
//   scale        drawn size: grows to 1 at the start, shrinks to 0 at the end
//   rot          drawn angle (the rolling)
//   bool00       the rolling has begun
//   end_anim     it has reached the villain
//   end_count    steps since it shrank away
//   text_create  the message has been asked for
//
// Must stay true: the message is asked for once; the arrival test starts at
// step 80; without the villain it rolls on, or after its arrival stays
// invisible and alive.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/items/item_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;
using namespace game::items;

namespace {

constexpr double kItRollSprite = 396, kItShrinkSprite = 395;
constexpr double kItVillainTurns = 546, kItVillainSpeaks = 515;
constexpr double kItRollFrom = 5;
constexpr double kItWaitSteps = 60;

void ItEventRoll(CInstance* self, CInstance* other) {
    if (Lt(FxGet(self, it_scale), 1)) FxAdd(self, it_scale, 0.1);
    const double wake = FxGet(self, it_wake_count);
    if (Eq(wake, 60)) {
        FxPut(self, bv_sprite_index, kItRollSprite);
        FxPut(self, bv_image_index, 0);
    }
    if (!Ge(wake, 60)) return;
    if (Ge(FxGet(self, bv_image_index), FxGet(self, bv_image_number) - 0.5)) {
        FxPut(self, bv_image_index, kItRollFrom);
        FxPut(self, it_bool00, 1);
    }
    if (Truthy(Get(self, it_bool00))) {
        FxAdd(self, it_rot, 6);
        FxAdd(self, bv_x, -0.75);
    }
    const bool villain = Exists(self, obj_ex_villain01);
    if (Eq(wake, 80) && villain) SetOf(obj_ex_villain01, bv_sprite_index, Real(kItVillainTurns));
    if (Ge(wake, 80) && villain && Gt(NumOf(self, obj_ex_villain01, bv_x) + 32, FxGet(self, bv_x))) {
        FxPut(self, it_end_anim, 1);
        SetOf(obj_ex_villain01, ito_outline_true, Real(1));
    }
}

void ItEventArrived(CInstance* self, CInstance* other) {
    FxPut(self, bv_sprite_index, kItShrinkSprite);
    FxPut(self, it_rot, 0);
    if (Gt(FxGet(self, it_scale), 0)) FxAdd(self, it_scale, -0.1);
    if (Gt(FxGet(self, it_scale), 0)) return;
    FxAdd(self, it_end_count, 1);
    if (!Ge(FxGet(self, it_end_count), kItWaitSteps)) return;
    if (!Truthy(Get(self, it_text_create))) {
        game::RunScript(vsl_Script_message_create, self, other, Text("#s35"));
        if (Exists(self, obj_ex_villain01)) SetOf(obj_ex_villain01, bv_sprite_index, Real(kItVillainSpeaks));
        FxPut(self, it_text_create, 1);
    } else if (!Exists(self, obj_textbox) && Exists(self, obj_ex_villain01)) {
        SetOf(obj_ex_villain01, ito_exit_mode, Real(1));
        FxDestroy(self, other);
    }
}

} // namespace

void vsl_Object_ivent_item_00_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_ivent_item_00_Create_0");
    for (const VarCell* var : {&it_wake_count, &it_scale, &it_rot, &it_bool00, &it_end_anim, &it_end_count,
                               &it_text_create})
        FxPut(self, *var, 0);
}

// Pops in, rolls to the villain, shrinks away, opens the message, and ends
// with it.
void vsl_Object_ivent_item_00_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_ivent_item_00_Step_0");
    FxAdd(self, it_wake_count, 1);
    if (!Truthy(Get(self, it_end_anim))) {
        ItEventRoll(self, other);
    } else {
        ItEventArrived(self, other);
    }
    Set(self, bv_image_xscale, Get(self, it_scale));
    Set(self, bv_image_yscale, Get(self, it_scale));
    Set(self, bv_image_angle, Get(self, it_rot));
}

// Drawn shaking at first; the shake dies away over 60 steps.
void vsl_Object_ivent_item_00_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_ivent_item_00_Draw_0");
    const double w = FxGet(self, it_wake_count);
    const double fade = std::fmax(60 - w, 0) / 60;
    const double x = FxGet(self, bv_x) + FxSin360(self, other, 16 * w) * 8 * FxCos360(self, other, 14 * w) * fade;
    const double y = FxGet(self, bv_y) + FxCos360(self, other, 18 * w) * 8 * FxCos360(self, other, 12 * w) * fade;
    Call(self, other, fn_draw_sprite_ext, Get(self, bv_sprite_index), Get(self, bv_image_index), Real(x), Real(y),
         Get(self, bv_image_xscale), Get(self, bv_image_yscale), Get(self, bv_image_angle), Real(kItWhite), Real(1));
}

void vsl_Object_ivent_item_00_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_ivent_item_00_PreCreate_0");
    FxPreCreate(self, other);
}
