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

#include "engine/ScriptObjects/CInstance.h"
#include "game/items/item_common.h"

using namespace vsl;

namespace game::items::ivent_item_00 {

constexpr double kRollSprite = 396, kShrinkSprite = 395;
constexpr double kVillainTurns = 546, kVillainSpeaks = 515;
constexpr double kRollFrom = 5;
constexpr double kWaitSteps = 60;

void EventRoll(Ev& e) {
    if (Lt(e[scale], 1)) e[scale] += 0.1;
    const double wake = e[wake_count];
    if (Eq(wake, 60)) {
        e[bv_sprite_index] = kRollSprite;
        e[bv_image_index] = 0;
    }
    if (!Ge(wake, 60)) return;
    if (Ge(e[bv_image_index], e[bv_image_number] - 0.5)) {
        e[bv_image_index] = kRollFrom;
        e[bool00] = 1;
    }
    if (e[bool00]) {
        e[rot] += 6;
        e[bv_x] -= 0.75;
    }
    const bool villain = Exists(e.self, obj_ex_villain01);
    if (Eq(wake, 80) && villain) e.of(obj_ex_villain01)[bv_sprite_index] = kVillainTurns;
    if (Ge(wake, 80) && villain && Gt(e.of(obj_ex_villain01)[bv_x] + 32, e[bv_x])) {
        e[end_anim] = 1;
        e.of(obj_ex_villain01)[outline_true] = 1;
    }
}

void EventArrived(Ev& e) {
    e[bv_sprite_index] = kShrinkSprite;
    e[rot] = 0;
    if (Gt(e[scale], 0)) e[scale] -= 0.1;
    if (Gt(e[scale], 0)) return;
    e[end_count] += 1;
    if (!Ge(e[end_count], kWaitSteps)) return;
    if (!e[text_create]) {
        e.script(vsl_Script_message_create, "#s35");
        if (Exists(e.self, obj_ex_villain01)) e.of(obj_ex_villain01)[bv_sprite_index] = kVillainSpeaks;
        e[text_create] = 1;
    } else if (!Exists(e.self, obj_textbox) && Exists(e.self, obj_ex_villain01)) {
        e.of(obj_ex_villain01)[exit_mode] = 1;
        e.call(fn_instance_destroy);
    }
}

// Unshown (scale 0), not rolling, nothing asked yet.
extern "C" void vsl_Object_ivent_item_00_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    for (const VarCell* var : {&wake_count, &scale, &rot, &bool00, &end_anim, &end_count, &text_create})
        e[*var] = 0;
}

// Pops in, rolls to the villain, shrinks away, opens the message, and ends
// with it.
extern "C" void vsl_Object_ivent_item_00_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[wake_count] += 1;
    if (!e[end_anim]) {
        EventRoll(e);
    } else {
        EventArrived(e);
    }
    e[bv_image_xscale] = e[scale];
    e[bv_image_yscale] = e[scale];
    e[bv_image_angle] = e[rot];
}

// Drawn shaking at first; the shake dies away over 60 steps.
extern "C" void vsl_Object_ivent_item_00_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double w = e[wake_count];
    const double fade = std::fmax(60 - w, 0) / 60;
    const double x = e[bv_x] + sin360(e, 16 * w) * 8 * cos360(e, 14 * w) * fade;
    const double y = e[bv_y] + cos360(e, 18 * w) * 8 * cos360(e, 12 * w) * fade;
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], x, y, e[bv_image_xscale],
           e[bv_image_yscale], e[bv_image_angle], kWhite, 1);
}

KK_EVENT_OF(ivent_item_00, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::items::ivent_item_00
