// The pick-ups that lie in the stage rooms: the seven skill items, the
// maximum-HP and maximum-MP ups, the extra items of the two spirit forms,
// the spirit, the extra actions and item 90. Seventeen objects share one
// skeleton and differ only by their default number and, for some, the
// frame of their sprite that shows the item.
//
// A pick-up's name, "NSitem_" and digits, is its whole contract with the
// heroine, who collects it on contact, records its number in the global
// state and destroys it. Near the view it draws itself bobbing with
// sparkles and removes itself once its number is owned; far outside it
// does nothing at all. The room's creation code, which runs after Create,
// gives each placed pick-up its own number.
//
// Must stay true: Create sets item_number, verticalp, particle_count and
// then the frame, in that order; the Draw tests the view, draws, then
// tests ownership, so an owned pick-up is still drawn in its last frame.
#include "engine/ScriptObjects/CInstance.h"
#include "game/items/item_common.h"

using namespace vsl;

namespace game::items::pickups {

constexpr double kNoFrame = -1;

void PickupCreate(Ev& e, double number, double frameShown) {
    e[item_number] = number;
    e[verticalp] = 0;
    e[particle_count] = 0;
    if (frameShown == kNoFrame) return;
    e[bv_image_speed] = 0;
    e[bv_image_index] = frameShown;
}

void PickupDraw(Ev& e) {
    if (FarOut(e)) return;
    e.script(vsl_Script_item_effect);
    e.script(vsl_Script_item_destroy);
}

// Each member: its number and, where one frame of its sprite shows the
// item, that frame (the others keep their animation).
#define KK_PICKUP(object, number, frameShown)                                                                \
    extern "C" void vsl_Object_##object##_Create_0(CInstance* self, CInstance*) {                            \
        Event e(self, nullptr, __func__);                                                                    \
        PickupCreate(e, number, frameShown);                                                                 \
    }                                                                                                        \
    extern "C" void vsl_Object_##object##_Draw_0(CInstance* self, CInstance* other) {                        \
        Event e(self, other, __func__);                                                                      \
        PickupDraw(e);                                                                                       \
    }                                                                                                        \
    extern "C" void vsl_Object_##object##_PreCreate_0(CInstance* self, CInstance* other) {                   \
        Event e(self, other, __func__);                                                                      \
        e.call(fn_event_inherited);                                                                          \
    }

// The skill items.
KK_PICKUP(NSitem_0_00, 1, 0)
KK_PICKUP(NSitem_0_01, 2, 1)
KK_PICKUP(NSitem_0_02, 3, 2)
KK_PICKUP(NSitem_0_03, 4, 3)
KK_PICKUP(NSitem_0_04, 5, 4)
KK_PICKUP(NSitem_0_05, 6, kNoFrame)
KK_PICKUP(NSitem_0_06, 7, kNoFrame)
// A maximum-HP up and a maximum-MP up.
KK_PICKUP(NSitem_0_20, 20, kNoFrame)
KK_PICKUP(NSitem_0_40, 40, kNoFrame)
// The extra items of the wind and fire forms.
KK_PICKUP(NSitem_0_60, 60, 0)
KK_PICKUP(NSitem_0_70, 70, 1)
// The spirit and the extra actions.
KK_PICKUP(NSitem_0_80, 80, 0)
KK_PICKUP(NSitem_0_81, 81, 1)
KK_PICKUP(NSitem_0_82, 82, kNoFrame)
KK_PICKUP(NSitem_0_83, 83, kNoFrame)
KK_PICKUP(NSitem_0_84, 84, kNoFrame)
// Item 90 is never recorded, so it lies there again whenever its room starts.
KK_PICKUP(NSitem_0_90, 90, kNoFrame)

#undef KK_PICKUP

} // namespace game::items::pickups
