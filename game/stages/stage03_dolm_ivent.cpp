// stage03_dolm_ivent: the puppet of the villain's scene in stage 3. The
// controller makes it and changes its pictures; the villain's blow shakes
// it. It only shakes itself still, holds each of its two reactions on
// their last frame and sounds once at the end of each.
//
// Must stay true: the second reaction sounds only after the first has;
// the drawing uses nothing of the instance's tint, alpha, angle or height.
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage03_dolm_ivent {
using namespace game::scripts;

constexpr double kFirstReaction = 912, kSecondReaction = 913;
constexpr double kFirstSound = 2, kSecondSound = 60;
constexpr double kWhite = 16777215;

// Holds the reaction's picture on its last frame; true on every step it is
// there.
bool HoldLastFrame(Ev& e, double sprite) {
    if (!Eq(e[bv_sprite_index], sprite) || !Ge(e[bv_image_index], e[bv_image_number] - 0.5)) return false;
    e[bv_image_index] = e[bv_image_number] - 1;
    return true;
}

// The puppet adds nothing to its parent's pre-creation.
KK_EVENT_OF(stage03_dolm_ivent, PreCreate_0, e.call(fn_event_inherited))

// Still, with no reaction sounded yet.
extern "C" void vsl_Object_stage03_dolm_ivent_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[shake_count] = 0;
    e[sound] = 0;
}

// The shake dies down; each reaction stops on its last frame and sounds
// the first time it gets there.
extern "C" void vsl_Object_stage03_dolm_ivent_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Gt(e[shake_count], 0)) e[shake_count] -= 0.1;
    e.line(2);
    if (HoldLastFrame(e, kFirstReaction) && Eq(e[sound], 0)) {
        e[sound] = 1;
        PlaySound(e, kFirstSound);
    }
    e.line(3);
    if (HoldLastFrame(e, kSecondReaction) && Eq(e[sound], 1)) {
        e[sound] = 2;
        PlaySound(e, kSecondSound);
    }
}

// The puppet, swinging left and right by its shake.
extern "C" void vsl_Object_stage03_dolm_ivent_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    const double shake = e[shake_count];
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index],
           e[bv_x] + sin360(e, shake * 450) * shake, e[bv_y], e[bv_image_xscale], 1, 0, kWhite, 1);
}

} // namespace game::stages::stage03_dolm_ivent
