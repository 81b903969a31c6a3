// zeva_chain_ob, the chain boss 020 (and boss 140) throws: it flies straight
// at `set_speed` along `set_dir` (0 down, 90 right) while it whirls about a
// vertical axis, and when its 100-pixel line along the flight meets the
// heroine (open to harm and not yet held) it leaves the ice block
// NSenemy_0_022 on her and is gone. It does no damage itself.
#include <cmath>

#include "game/bosses/NSenemy_0_020.h"
#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::zeva_chain_ob {

game::Var chain_rot("chain_rot");
constexpr double kWhite = 16777215;

// Straight down at 10 pixels a step until the boss aims it.
extern "C" void vsl_Object_zeva_chain_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[set_dir] = 0;
    e[set_speed] = 10;
    e[chain_rot] = 0;
}

// Paused it hangs; on along its line, whirling; the heroine caught on
// its line is left in the ice block and the chain is gone.
extern "C" void vsl_Object_zeva_chain_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    const double dir = e[set_dir], speed = e[set_speed];
    const double ux = sin360(e, dir), uy = cos360(e, dir);
    const double x = e[bv_x] + ux * speed, y = e[bv_y] + uy * speed;
    e[bv_x] = x;
    e[bv_y] = y;
    e[bv_image_angle] = dir + 90;
    e.line(1);
    const ScriptValue hit =
        e.call(fn_collision_line, x - 50 * ux, y - 50 * uy, x + 50 * ux, y + 50 * uy, obj_player, 0, 0);
    bool caught = IdOf(hit) >= 0;
    if (caught)
        for (const VarCell* guard : {&stop, &knock_back, &invincible, &destroy, &skill_invincible})
            caught = caught && !e.of(obj_player)[*guard];
    if (caught && !Exists(self, obj_NSenemy_0_022)) {
        e.create(e.of(obj_player)[bv_x], e.of(obj_player)[bv_y], e.of(obj_player_vision)[bv_depth] - 1,
                 obj_NSenemy_0_022);
        e.call(fn_instance_destroy);
    }
    e[chain_rot] += 9;
}

// Fourteen pieces on a horizontal line through the centre, shortened by the
// spin; in the second half of each turn drawn from the far end.
extern "C" void vsl_Object_zeva_chain_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double rot = e[chain_rot], x = e[bv_x], y = e[bv_y];
    const bool back = std::floor((rot - 360 * std::floor(rot / 360)) / 180) == 1;
    const double spin = cos360(e, rot), bob = cos360(e, rot / 2);
    for (int32_t k = 0; k < 14; ++k) {
        const int32_t i = back ? 13 - k : k;
        const double s =
            bob * (4 - i * 0.666666666666667) + sin360(e, rot * 3 + 20 * i) * 2 * sin360(e, 15 * i);
        const double px = x + spin * (38 - 6.33333333333333 * i);
        double sprite = 525, piece = std::trunc(rot * 0.0222222222222222);
        if (i == 0) {
            sprite = 526;
            piece = std::trunc(rot * 0.0333333333333333);
        } else if (i == 13) {
            sprite = 526;
            piece = std::trunc((rot + 180) * 0.0333333333333333);
        }
        e.call(fn_draw_sprite_ext, sprite, piece, px, y + s, 1, 1, 0, kWhite, 1);
    }
}

// Only the inherited event.
KK_EVENT_OF(zeva_chain_ob, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::zeva_chain_ob
