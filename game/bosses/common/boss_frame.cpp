// The boss frame's pieces (see boss_frame.h), built from the enemy frame's.
#include "game/bosses/common/boss_frame.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/bosses/common/boss_cells.h"
#include "game/enemies/common/enemy_cells.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace game::bosses {

bool BossFrameOpen(CInstance* self, CInstance* other, const BossOpening& opening) {
    if (EnemyPauseGates(self, other, EnemyGates::PauseOnly)) return true;
    EnemyDepth(self, opening.depth, opening.depthValue);
    if (opening.redBar) EnemyRedBar(self);
    return false;
}

bool BossFallen(CInstance* self) {
    return Le(NumSelf(self, en_enemy_hp), 0);
}

bool BossHitReactions(CInstance* self, BossHold hold) {
    EnemyHitFlash(self);
    EnemyHitShake(self);
    if (hold == BossHold::None) return false;
    return EnemyHitStop(self);
}

void BossLiveCount(CInstance* self) {
    Set(self, bo_speed_clear, Real(NumSelf(self, bo_speed_clear) + 1));
}

void BossDestroyAll(CInstance* self, CInstance* other, int32_t object) {
    if (Exists(self, object)) Call(self, other, fn_instance_destroy, Real(object));
}

} // namespace game::bosses
