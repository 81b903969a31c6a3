// zeva_chain_ob, the chain boss 020 (and boss 140) throws: it flies straight
// at `set_speed` along `set_dir` (0 down, 90 right) while it whirls about a
// vertical axis, and when its 100-pixel line along the flight meets the
// heroine (open to harm and not yet held) it leaves the ice block
// NSenemy_0_022 on her and is gone. It does no damage itself.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/bosses/NSenemy_0_020.h"
#include "game/bosses/common/boss_cells.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;
using namespace game::bosses;

namespace {
game::Var b194_chain_rot("chain_rot");
constexpr double k194White = 16777215;
} // namespace

void vsl_Object_zeva_chain_ob_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_zeva_chain_ob_Create_0");
    BossSetNum(self, bo_set_dir, 0);
    BossSetNum(self, bo_set_speed, 10);
    BossSetNum(self, b194_chain_rot, 0);
}

void vsl_Object_zeva_chain_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_zeva_chain_ob_Step_0");
    if (EnemyPauseGates(self, other, EnemyGates::PauseOnly)) return;
    const double dir = NumSelf(self, bo_set_dir), speed = NumSelf(self, bo_set_speed);
    const double ux = EnemySin360(self, other, dir), uy = EnemyCos360(self, other, dir);
    const double x = NumSelf(self, bv_x) + ux * speed, y = NumSelf(self, bv_y) + uy * speed;
    BossSetNum(self, bv_x, x);
    BossSetNum(self, bv_y, y);
    BossSetNum(self, bv_image_angle, dir + 90);
    frame.Line(1);
    const ScriptValue hit = Call(self, other, b020_collision_line, Real(x - 50 * ux), Real(y - 50 * uy),
                                 Real(x + 50 * ux), Real(y + 50 * uy), Real(obj_player), Real(0), Real(0));
    bool caught = IdOf(hit) >= 0;
    if (caught)
        for (const VarCell* guard :
             {&b020_stop, &b020_knock_back, &en_invincible, &b020_destroy, &b020_skill_invincible})
            caught = caught && !Truthy(GetOf(self, obj_player, *guard));
    if (caught && !Exists(self, obj_NSenemy_0_022)) {
        BossCreate(self, other, NumOf(self, obj_player, bv_x), NumOf(self, obj_player, bv_y),
                   NumOf(self, obj_player_vision, bv_depth) - 1, obj_NSenemy_0_022);
        Call(self, other, fn_instance_destroy);
    }
    BossSetNum(self, b194_chain_rot, NumSelf(self, b194_chain_rot) + 9);
}

// Fourteen pieces on a horizontal line through the centre, shortened by the
// spin; in the second half of each turn drawn from the far end.
void vsl_Object_zeva_chain_ob_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_zeva_chain_ob_Draw_0");
    const double rot = NumSelf(self, b194_chain_rot), x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
    const bool back = std::floor((rot - 360 * std::floor(rot / 360)) / 180) == 1;
    const double spin = EnemyCos360(self, other, rot), bob = EnemyCos360(self, other, rot / 2);
    for (int32_t k = 0; k < 14; ++k) {
        const int32_t i = back ? 13 - k : k;
        const double s = bob * (4 - i * 0.666666666666667) +
                         EnemySin360(self, other, rot * 3 + 20 * i) * 2 * EnemySin360(self, other, 15 * i);
        const double px = x + spin * (38 - 6.33333333333333 * i);
        double sprite = 525, piece = std::trunc(rot * 0.0222222222222222);
        if (i == 0) {
            sprite = 526;
            piece = std::trunc(rot * 0.0333333333333333);
        } else if (i == 13) {
            sprite = 526;
            piece = std::trunc((rot + 180) * 0.0333333333333333);
        }
        Call(self, other, fn_draw_sprite_ext, Real(sprite), Real(piece), Real(px), Real(y + s), Real(1), Real(1),
             Real(0), Real(k194White), Real(1));
    }
}

void vsl_Object_zeva_chain_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_zeva_chain_ob_PreCreate_0");
    EnemyPreCreate(self, other);
}
