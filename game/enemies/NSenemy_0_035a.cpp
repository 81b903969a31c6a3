// NSenemy_0_035a, a segment of the chain creature ("nekomata"): an
// invisible target on the head's path (NSenemy_0_035 moves it and keeps
// its hit points). A hit on it makes the whole drawn creature flash and
// shake; after the head's death the segments burst one after another from
// front to back. A segment no head claimed removes itself.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_segments.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_035a {

// The combat record without the red bar (250 hit points; the second
// attribute's entry fixed by the place, which is the head's), then the
// segment's own: no damage numbers of its own, unclaimed, first place.
extern "C" void vsl_Object_NSenemy_0_035a_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 250,
                    .kind = 2,
                    .atk = 28,
                    .experience = 0,
                    .name = "nekomata",
                    .mp = EnemyRange{10, 15},
                    .attri = {5, 3 + EnemySeeded(e, 2.9), 5, 5, 5, 5, 5},
                    .redBar = false});
    e.line(1);
    e[not_damage_counter] = 1;
    e[master_ob] = -1;
    e[serial_number] = 0;
    e[des_count] = 0;
}

// The gates, depth 0, the burst, the flash and shake, the time-stop and
// off-screen gates, then the forwarding to the head and the removal of an
// unclaimed segment.
extern "C" void vsl_Object_NSenemy_0_035a_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemySegmentStep(e);
}

// Nothing: the head draws the whole body.
extern "C" void vsl_Object_NSenemy_0_035a_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Nothing: the segment's Destroy is empty.
extern "C" void vsl_Object_NSenemy_0_035a_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_035a, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_035a
