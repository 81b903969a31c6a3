// NSenemy_0_028, the reviving walker of stage 0 ("baketanuki"): a ground
// walker that keeps 64 pixels from the heroine and strikes when she comes
// within 96 pixels across and 48 up or down, like the ground walker, with
// its own sprites and a shorter strike. At its death it throws up its horn
// (dragoon_horn), which brings it back unless the horn settles too close
// to the terrain.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_walker.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_028 {

// Standing, walking, wind-up and strike; the strike at 35, its sound at 38,
// done at 65.
constexpr EnemyStriker kStriker{.standing = 549,
                                .walking = 550,
                                .windUp = 551,
                                .strike = 552,
                                .strikeAt = 35,
                                .soundAt = 38,
                                .endAt = 65,
                                .sound = 22};

// The horn thrown 28 pixels above the origin, forward and up, facing as
// the walker did; its own Create has run, these values replace its rest.
void Horn(Ev& e) {
    const int32_t horn = e.create(e[bv_x], e[bv_y] - 28, e[bv_depth], obj_dragoon_horn);
    const double facing = e[bv_image_xscale];
    e.of(horn)[bv_image_xscale] = facing;
    e.of(horn)[x_velo] = facing * -1.5;
    e.of(horn)[gravity_C] = -2;
}

// The combat record (60 hit points, fire resistance fixed by where it was
// placed), the walker's state and the animation driver.
extern "C" void vsl_Object_NSenemy_0_028_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 60,
                    .kind = 1,
                    .atk = 18,
                    .experience = 1.5,
                    .name = "baketanuki",
                    .mp = EnemyRange{5.5, 6.2},
                    .attri = {7 + EnemySeeded(e, 3.9), 5, 3, 5, 5, 5, 5},
                    .terrain = true});
    e.line(1);
    EnemyStrikerCreate(e, kStriker);
}

// The common frame (depth behind the heroine, hit stop; the orbs, the
// status marker and the horn at death), then the walker's own step.
extern "C" void vsl_Object_NSenemy_0_028_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::PlayerPlus10,
                       .death = {.orbs = 30, .coins = 4, .marker = EnemyMarker::AfterOrbs, .own = Horn},
                       .hitStop = true,
                       .latch = true,
                       .behaviour = EnemyStrikerSection<kStriker>});
}

// The body with its flash.
KK_EVENT_OF(NSenemy_0_028, Draw_0, EnemyDraw(e))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_028, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_028
