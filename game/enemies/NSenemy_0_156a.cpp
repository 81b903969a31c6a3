// NSenemy_0_156a, a segment of the seven-body flier of stage 3
// ("nekomata"): an invisible target on the head's path (NSenemy_0_156
// moves it and keeps its hit points and hit marks). A hit on it makes the
// whole drawn creature flash and shake; after the head's death the
// segments burst one after another from front to back. A segment no head
// claimed removes itself.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_segments.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_156a {

// The combat record without the red bar (700 hit points; the first
// attribute's entry fixed by the place, which is the head's), then the
// segment's own: no damage numbers of its own, unclaimed, first place.
extern "C" void vsl_Object_NSenemy_0_156a_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 700,
                    .kind = 2,
                    .atk = 34,
                    .experience = 0,
                    .name = "nekomata",
                    .mp = EnemyRange{10, 15},
                    .attri = {6 + EnemySeeded(e, 4), 5, 5, 5, 5, 5, 5},
                    .redBar = false});
    e.line(1);
    e[not_damage_counter] = 1;
    e[master_ob] = -1;
    e[serial_number] = 0;
    e[des_count] = 0;
}

// The segments' step: the burst chain, the flash and shake, the hit
// forwarded to the head, an unclaimed segment gone.
extern "C" void vsl_Object_NSenemy_0_156a_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemySegmentStep(e);
}

// Nothing: the head draws the whole body.
extern "C" void vsl_Object_NSenemy_0_156a_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Nothing: the segment's Destroy is empty.
extern "C" void vsl_Object_NSenemy_0_156a_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_156a, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_156a
