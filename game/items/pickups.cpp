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
#include "Platform/ScriptObjects/CInstance.h"
#include "game/items/item_common.h"

using namespace vsl;

namespace game::items::pickups {

using namespace game::scripts;
using namespace game::effects;
using namespace game::items;

constexpr double kItNoFrame = -1;

void ItPickupCreate(CInstance* self, double number, double frameShown) {
    Ev e(self, nullptr);
    e[item_number] = number;
    e[verticalp] = 0;
    e[particle_count] = 0;
    if (frameShown == kItNoFrame) return;
    e[bv_image_speed] = 0;
    e[bv_image_index] = frameShown;
}

void ItPickupDraw(CInstance* self, CInstance* other) {
    Ev e(self, other);
    if (ItFarOut(e)) return;
    ItItemEffect(e);
    ItItemDestroy(e);
}

} // namespace game::items::pickups

// Each member: its number and, where one frame of its sprite shows the
// item, that frame (the others keep their animation).
#define IT_PICKUP(object, number, frameShown)                                                                \
    extern "C" void vsl_Object_##object##_Create_0(CInstance* self, CInstance*) {                            \
        using namespace game::items::pickups;                                                                \
        CFrame frame("vsl_Object_" #object "_Create_0");                                                     \
        ItPickupCreate(self, number, frameShown);                                                            \
    }                                                                                                        \
    extern "C" void vsl_Object_##object##_Draw_0(CInstance* self, CInstance* other) {                        \
        using namespace game::items::pickups;                                                                \
        CFrame frame("vsl_Object_" #object "_Draw_0");                                                       \
        ItPickupDraw(self, other);                                                                           \
    }                                                                                                        \
    extern "C" void vsl_Object_##object##_PreCreate_0(CInstance* self, CInstance* other) {                   \
        using namespace game::items::pickups;                                                                \
        CFrame frame("vsl_Object_" #object "_PreCreate_0");                                                  \
        FxPreCreate(self, other);                                                                            \
    }

// The skill items.
IT_PICKUP(NSitem_0_00, 1, 0)
IT_PICKUP(NSitem_0_01, 2, 1)
IT_PICKUP(NSitem_0_02, 3, 2)
IT_PICKUP(NSitem_0_03, 4, 3)
IT_PICKUP(NSitem_0_04, 5, 4)
IT_PICKUP(NSitem_0_05, 6, kItNoFrame)
IT_PICKUP(NSitem_0_06, 7, kItNoFrame)
// A maximum-HP up and a maximum-MP up.
IT_PICKUP(NSitem_0_20, 20, kItNoFrame)
IT_PICKUP(NSitem_0_40, 40, kItNoFrame)
// The extra items of the wind and fire forms.
IT_PICKUP(NSitem_0_60, 60, 0)
IT_PICKUP(NSitem_0_70, 70, 1)
// The spirit and the extra actions.
IT_PICKUP(NSitem_0_80, 80, 0)
IT_PICKUP(NSitem_0_81, 81, 1)
IT_PICKUP(NSitem_0_82, 82, kItNoFrame)
IT_PICKUP(NSitem_0_83, 83, kItNoFrame)
IT_PICKUP(NSitem_0_84, 84, kItNoFrame)
// Item 90 is never recorded, so it lies there again whenever its room starts.
IT_PICKUP(NSitem_0_90, 90, kItNoFrame)

#undef IT_PICKUP
