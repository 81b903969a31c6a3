// The boss frame's pieces (see boss_frame.h), built from the enemy frame's.
#include "game/bosses/common/boss_frame.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/bosses/common/boss_cells.h"
#include "game/enemies/common/enemy_cells.h"

using namespace vsl;

namespace game::bosses::boss_frame {
using namespace game::scripts;
using namespace game::enemies;
} // namespace game::bosses::boss_frame

namespace game::bosses {

bool BossFrameOpen(Ev& e, const BossOpening& opening) {
    using namespace game::bosses::boss_frame;
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return true;
    EnemyDepth(e, opening.depth, opening.depthValue);
    if (opening.redBar) EnemyRedBar(e);
    return false;
}

bool BossFallen(Ev& e) {
    using namespace game::bosses::boss_frame;
    return Le(e[enemy_hp], 0);
}

bool BossHitReactions(Ev& e, BossHold hold) {
    using namespace game::bosses::boss_frame;
    EnemyHitFlash(e);
    EnemyHitShake(e);
    if (hold == BossHold::None) return false;
    return EnemyHitStop(e);
}

void BossLiveCount(Ev& e) {
    using namespace game::bosses::boss_frame;
    e[speed_clear] += 1;
}

void BossDestroyAll(Ev& e, int32_t object) {
    using namespace game::bosses::boss_frame;
    if (Exists(e.self, object)) e.call(fn_instance_destroy, object);
}

} // namespace game::bosses
