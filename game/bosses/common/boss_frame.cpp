// The boss frame's pieces (see boss_frame.h), built from the enemy frame's.
#include "game/bosses/common/boss_frame.h"

#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses {

// Strings the enemy frame's pieces into the openings that bosses and their shots share, and adds a
// guarded picture and a guarded destroy. BossFrameOpen and BossShotOpen answer true at the pause
// gate, before anything else has run, and the caller must then return at once.
bool BossFrameOpen(Ev& e, const BossOpening& opening) {
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return true;
    EnemyDepth(e, opening.depth, opening.depthValue);
    if (opening.redBar) EnemyRedBar(e);
    return false;
}

bool BossFallen(Ev& e) {
    return Le(e[enemy_hp], 0);
}

bool BossHitReactions(Ev& e, BossHold hold) {
    EnemyHitFlash(e);
    EnemyHitShake(e);
    if (hold == BossHold::None) return false;
    return EnemyHitStop(e);
}

void BossLiveCount(Ev& e) {
    e[speed_clear] += 1;
}

bool BossShotOpen(Ev& e, double mx, double my) {
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return true;
    if (EnemyOffScreen(e, mx, my)) e.call(fn_instance_destroy);
    return false;
}

void BossSerpentPicture(Event& e, void (*picture)(Event& e)) {
    if (Ge(e[boss_des_count], 4)) return;
    // Read once, so the fog is switched off again even if `picture` changes `damage_flash`; left
    // on, it would whiten later drawing.
    const bool flash = Truthy(e[damage_flash]);
    if (flash) e.call(fn_gpu_set_fog, 1, 16777215, 0, 1);
    e.line(1);
    picture(e);
    if (flash) e.call(fn_gpu_set_fog, 0, 16777215, 0, 0);
}

void BossDestroyAll(Ev& e, int32_t object) {
    if (Exists(e.self, object)) e.call(fn_instance_destroy, object);
}

} // namespace game::bosses
