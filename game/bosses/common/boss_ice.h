// The ice blocks that hold the heroine frozen (NSenemy_0_021, the rope's
// catch, and NSenemy_0_022, the chain's, shared by bosses 020 and 140) and
// the hold of boss 120's grab (NSenemy_0_121): one Create and one Step,
// with the chain's block differing in what its hold clears, the order of
// its break and the mashing that frees her sooner, and the grab's hold in
// its fuller record ("suiko", kind 3, its magic drawn, the white blend)
// and its `ice_on` switch, without the jolt.
//
// Step: pause gate, the scripted-event gate, the enemy death (bomb, sound
// request 16, shake 3) with the flash and the shake, the time-stop gate and
// slow motion, the off-view removal (640 x 64), then the hold: the count,
// the depth in front of her, the block's own gravity on her with the push
// out of the floor (the first landing shakes by 5), her picture kept on
// her, her actions held until the count reaches 120, and the break.
// Draw: its sprite facing her way, jolted by `side_span`; no flash, no shake.
#pragma once

#include "game/bosses/common/boss_cells.h"
#include "game/system/scripts.h"

namespace game::bosses {

enum class BossIce { Catch, Chain, Hold };
void BossIceCreate(Ev& e, BossIce kind);
void BossIceStep(Ev& e, BossIce kind);
void BossIceDraw(Ev& e, BossIce kind);

} // namespace game::bosses

// The events of an ice block of the kind given: Create, Step and Draw are
// the block's, PreCreate the inherited event.
#define KK_BOSS_ICE_EVENTS(object, kind)                                                                     \
    KK_EVENT_OF(object, Create_0, game::bosses::BossIceCreate(e, kind))                                      \
    KK_EVENT_OF(object, Step_0, game::bosses::BossIceStep(e, kind))                                          \
    KK_EVENT_OF(object, Draw_0, game::bosses::BossIceDraw(e, kind))                                          \
    KK_EVENT_OF(object, PreCreate_0, game::enemies::EnemyPreCreate(e))
