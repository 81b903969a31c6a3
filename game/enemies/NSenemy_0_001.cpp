// NSenemy_0_001, the ground walker of stage 0 ("baketanuki"): it stands on
// the floor under gravity, keeps about 64 pixels from the heroine with
// short walks towards or away from her, and winds up and strikes when she
// comes within 96 pixels across and 48 up or down. The strike is only an
// animation with a sound: it hurts by touch. It never walks off a ledge
// and is pushed back out of walls.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_walker.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_001 {

// Standing, walking, wind-up and strike; the strike at 40, its sound at 42,
// done at 75.
constexpr EnemyStriker kStriker{.standing = 476,
                                .walking = 477,
                                .windUp = 479,
                                .strike = 478,
                                .strikeAt = 40,
                                .soundAt = 42,
                                .endAt = 75,
                                .sound = 22};

// The walker's combat record (33 hit points, wind resistance fixed by
// where it was placed, the level's tiles), its walking and attack state,
// and the animation driver with the strike looping from frame 3.
extern "C" void vsl_Object_NSenemy_0_001_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 33,
                    .kind = 1,
                    .atk = 18,
                    .experience = 1.5,
                    .name = "baketanuki",
                    .mp = EnemyRange{5.5, 6.2},
                    .attri = {5, 5, 5 + EnemySeeded(e, 3.9), 5, 5, 10, 5},
                    .terrain = true});
    e.line(1);
    EnemyStrikerCreate(e, kStriker);
}

// The common frame (depth behind the heroine, hit stop, the orbs before
// mini_status, the sword drop 6 of 7), then the walker's own step.
extern "C" void vsl_Object_NSenemy_0_001_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::PlayerPlus10,
                       .death = {.orbs = 23,
                                 .coins = 4,
                                 .marker = EnemyMarker::AfterOrbs,
                                 .drop = {.kind = "sword", .count = 6, .every = 7, .swordsFirst = true}},
                       .hitStop = true,
                       .latch = true,
                       .behaviour = EnemyStrikerSection<kStriker>});
}

// The body with its flash.
KK_EVENT_OF(NSenemy_0_001, Draw_0, EnemyDraw(e))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_001, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_001
