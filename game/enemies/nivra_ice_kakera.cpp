// nivra_ice_kakera, a shard of ice from a breaking ice block or a
// collapsing bridge: launched along the direction its creator gives it
// (set_dir: 0 down, 180 up) at set_speed, it falls, bounces with damping,
// turns back at walls, spins, and fades out after its third landing. It is
// scenery: no combat record, drawn by the runner with its angle and alpha.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace {

game::Var ek_set_dir("set_dir"), ek_set_speed("set_speed"), ek_gravity_C("gravity_C"), ek_count("count"),
    ek_alpha("alpha"), ek_landing_count("landing_count"), ek_angle("angle");

// A bounce off the ground, probed 11 pixels below the origin: at least 1.5
// up-going, damped at random, slower across, a new spin.
void EkBounce(CInstance* self, CInstance* other) {
    if (Lt(NumSelf(self, ek_gravity_C), 1)) Set(self, ek_gravity_C, Real(1.5));
    Set(self, ek_gravity_C, Real(-NumSelf(self, ek_gravity_C) *
                                 Num(Call(self, other, fn_random_range, Real(0.6), Real(0.95)))));
    Set(self, ek_landing_count, Real(NumSelf(self, ek_landing_count) + 1));
    Set(self, ek_set_speed, Real(NumSelf(self, ek_set_speed) * 0.8));
    Set(self, ek_angle, Call(self, other, fn_random_range, Real(-5), Real(5)));
}

} // namespace

// At rest until its creator launches it; the level's tiles.
void vsl_Object_nivra_ice_kakera_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_nivra_ice_kakera_Create_0");
    Set(self, ek_set_dir, Real(0));
    Set(self, ek_set_speed, Real(0));
    Set(self, ek_gravity_C, Real(0));
    Set(self, ek_count, Real(0));
    Set(self, ek_alpha, Real(1));
    Set(self, ek_landing_count, Real(0));
    Set(self, ek_angle, Real(0));
    EnemyCollisionTiles(self, other);
}

// Paused or in the time stop it hangs. It fades after its third landing
// (gone once clear), flies, turns at walls, falls, bounces and spins.
void vsl_Object_nivra_ice_kakera_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_nivra_ice_kakera_Step_0");
    const double slow = NumGlobal(v_slow_speed);
    if (Truthy(game::RunScript(vsl_Script_pause_code, self, other))) return;
    if (Truthy(game::RunScript(vsl_Script_theworld, self, other))) return;
    frame.Line(1);
    const double count = NumSelf(self, ek_count) + 1;
    Set(self, ek_count, Real(count));
    if (Ge(NumSelf(self, ek_landing_count), 3)) {
        const double alpha = NumSelf(self, ek_alpha);
        if (Gt(alpha, 0)) {
            Set(self, ek_alpha, Real(alpha - 0.05));
        } else {
            Call(self, other, fn_instance_destroy);
        }
    }
    const double speed = NumSelf(self, ek_set_speed);
    if (Eq(count, 1)) Set(self, ek_gravity_C, Real(EnemyCos360(self, other, NumSelf(self, ek_set_dir)) * speed));
    Set(self, bv_x, Real(NumSelf(self, bv_x) + EnemySin360(self, other, NumSelf(self, ek_set_dir)) * speed * slow));
    if (EnemySolid(self, other, NumSelf(self, bv_x), NumSelf(self, bv_y)) && Gt(count, 1))
        Set(self, ek_set_dir, Real(NumSelf(self, ek_set_dir) - 180));
    frame.Line(2);
    Set(self, bv_y, Real(NumSelf(self, bv_y) + NumSelf(self, ek_gravity_C) * slow));
    Set(self, ek_gravity_C, Real(NumSelf(self, ek_gravity_C) + 0.1 * slow));
    if (EnemySolid(self, other, NumSelf(self, bv_x), NumSelf(self, bv_y) + 11)) EkBounce(self, other);
    Set(self, bv_image_angle, Real(NumSelf(self, bv_image_angle) + NumSelf(self, ek_angle) * slow));
    Set(self, bv_image_alpha, Get(self, ek_alpha));
}

// Only the inherited event.
void vsl_Object_nivra_ice_kakera_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_nivra_ice_kakera_PreCreate_0");
    EnemyPreCreate(self, other);
}
