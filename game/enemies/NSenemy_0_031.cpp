// NSenemy_0_031, the turret's small shot: it flies off in the direction the
// turret gave it, slows quickly to half a pixel a step, grows from half to
// full size, lives 50 steps, fades in 20 and is gone. It hurts by touch
// and cannot be hit. Only the pause stops it; it is removed at once when
// it leaves the view widened by 320 and 180 pixels.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace {

constexpr double k031Green = 65280;

game::Var e031_atk_on("atk_on"), e031_set_dir("set_dir"), e031_set_speed("set_speed"), e031_scale("scale"),
    e031_life("life"), e031_alpha("alpha");
game::Builtin e031_draw_self("draw_self");

} // namespace

// The shot's record (it cannot be hit), its flight at rest and a quarter
// turn of the picture at random.
void vsl_Object_NSenemy_0_031_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_031_Create_0");
    EnemyRecordReduced(self, other,
                       {.hp = 20, .kind = 3, .atk = 22, .experience = 2, .mp = EnemyRange{1, 2}, .invincible = 3});
    frame.Line(1);
    Set(self, e031_atk_on, Real(0));
    Set(self, e031_set_dir, Real(0));
    Set(self, e031_set_speed, Real(7));
    Set(self, e031_scale, Real(0.5));
    Set(self, e031_life, Real(50));
    Set(self, e031_alpha, Real(1));
    const double quarter = std::floor(Num(Call(self, other, fn_random_range, Real(0), Real(4))));
    Set(self, bv_image_angle, Real(quarter * 90));
}

// Flight, growth, life and fading, green.
void vsl_Object_NSenemy_0_031_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_031_Step_0");
    if (EnemyPauseGates(self, other, EnemyGates::PauseOnly)) return;
    frame.Line(1);
    if (EnemyOffScreen(self, other)) Call(self, other, fn_instance_destroy);
    const double dir = NumSelf(self, e031_set_dir), speed = NumSelf(self, e031_set_speed);
    Set(self, bv_x, Real(NumSelf(self, bv_x) + EnemySin360(self, other, dir) * speed));
    Set(self, bv_y, Real(NumSelf(self, bv_y) + EnemyCos360(self, other, dir) * speed));
    if (Gt(speed, 0.5)) Set(self, e031_set_speed, Real(speed - 0.5));
    if (Lt(NumSelf(self, e031_scale), 1)) Set(self, e031_scale, Real(NumSelf(self, e031_scale) + 0.01));
    frame.Line(2);
    const double life = NumSelf(self, e031_life);
    if (Gt(life, 0)) {
        Set(self, e031_life, Real(life - 1));
    } else {
        Set(self, en_invincible, Real(2));
        const double alpha = NumSelf(self, e031_alpha);
        if (Gt(alpha, 0)) {
            Set(self, e031_alpha, Real(alpha - 0.05));
        } else {
            Call(self, other, fn_instance_destroy);
        }
    }
    Set(self, bv_image_alpha, Get(self, e031_alpha));
    Set(self, bv_image_xscale, Get(self, e031_scale));
    Set(self, bv_image_yscale, Get(self, e031_scale));
    Set(self, bv_image_blend, Real(k031Green));
}

// Itself, as it stands.
void vsl_Object_NSenemy_0_031_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_031_Draw_0");
    Call(self, other, e031_draw_self);
}

// Only the inherited event.
void vsl_Object_NSenemy_0_031_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_031_PreCreate_0");
    EnemyPreCreate(self, other);
}
