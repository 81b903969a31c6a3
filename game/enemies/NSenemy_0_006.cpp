// NSenemy_0_006, the fire-spitting hover flier of stage 0 ("nekomata"):
// once it has been in view it hovers about 160 pixels to the heroine's side
// and above her on a slow ellipse, facing her, and every few seconds, when
// it is nearly still across and its mouth is clear of terrain, it stops,
// trembles and spits one fire shot forwards and down at her. It flies
// through terrain.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace {

game::Var e006_attack_count("attack_count"), e006_random_r("random_r"), e006_y_span("y_span"),
    e006_x_span("x_span"), e006_move_dis_x("move_dis_x"), e006_move_dis_y("move_dis_y"), e006_move_x("move_x"),
    e006_move_y("move_y"), e006_temp_x("temp_x"), e006_temp_y("temp_y"), e006_huwahuwa_round("huwahuwa_round"),
    e006_set_dir("set_dir");

constexpr double k006HoverSprite = 504, k006SpitSprite = 505;
constexpr double k006FireSound = 148;

// The mouth, 23 pixels in front and 4 up.
double E006MouthX(CInstance* self) {
    return NumSelf(self, bv_x) - 23 * NumSelf(self, bv_image_xscale);
}

// Hovering: faces her, steers towards its point beside and above her, and
// starts an attack once charged, slow across and with a clear mouth.
void E006Hover(CInstance* self, CInstance* other, double s) {
    Set(self, bv_sprite_index, Real(k006HoverSprite));
    game::RunScript(vsl_Script_enemy_direction, self, other);
    const double px = NumOf(self, obj_player, v__x), py = NumOf(self, obj_player, eo__y);
    const double r = NumSelf(self, e006_random_r);
    Set(self, e006_move_dis_y, Real(py - 96 + NumSelf(self, e006_y_span) + 64 * EnemyCos360(self, other, r)));
    const double side = Eq(NumSelf(self, bv_image_xscale), 1) ? 160 : -160;
    Set(self, e006_move_dis_x, Real(px + side + NumSelf(self, e006_x_span) + 16 * EnemySin360(self, other, r)));
    Set(self, e006_move_x, Real(EnemyEase(NumSelf(self, e006_move_x), NumSelf(self, e006_move_dis_x),
                                             NumSelf(self, e006_temp_x), 0.1, s)));
    Set(self, e006_move_y, Real(EnemyEase(NumSelf(self, e006_move_y), NumSelf(self, e006_move_dis_y),
                                             NumSelf(self, e006_temp_y), 0.02, s)));
    Set(self, e006_attack_count, Real(NumSelf(self, e006_attack_count) + s));
    if (!Lt(std::fabs(NumSelf(self, e006_move_x)), 4)) return;
    const double mx = E006MouthX(self), my = NumSelf(self, bv_y) + 3;
    bool blocked = false;
    for (int32_t i = 0; i < 3; ++i) {
        if (EnemySolid(self, other, mx + 16 * EnemySin360(self, other, 90 * i),
                       my + 16 * EnemyCos360(self, other, 90 * i)))
            blocked = true;
    }
    if (!blocked && Ge(NumSelf(self, e006_attack_count), 150)) {
        Set(self, e006_attack_count, Real(0));
        Set(self, en_attack, Real(1));
    }
}

// The aim from the mouth to a point 36 above her, in the shots' degrees,
// clamped to the side it faces: facing left 270 (level) to 330, facing
// right 30 to 90 (level). The clamp is numeric, not round the circle.
double E006Aim(CInstance* self, CInstance* other) {
    const double aim = Num(Call(self, other, fn_point_direction, Real(E006MouthX(self)),
                                Real(NumSelf(self, bv_y) - 4), GetOf(self, obj_player, v__x),
                                Real(NumOf(self, obj_player, eo__y) - 36)));
    double a = Num(game::RunScript(vsl_Script_dir360, self, other, Real(aim + 90)));
    game::scripts::DebugLine(self, Real(a));
    if (!Eq(NumSelf(self, bv_image_xscale), -1)) {
        if (Lt(a, 270)) a = 270;
        if (Gt(a, 330)) a = 330;
    } else {
        if (Lt(a, 30)) a = 30;
        if (Gt(a, 90)) a = 90;
    }
    return a;
}

// The attack: it stands, trembles from step 20, spits at 50 and hovers
// again after 90 with a new point and charge.
void E006Spit(CInstance* self, CInstance* other, double s) {
    Set(self, bv_sprite_index, Real(k006SpitSprite));
    Set(self, e006_move_x, Real(0));
    Set(self, e006_move_y, Real(0));
    const double count = NumSelf(self, e006_attack_count) + s;
    Set(self, e006_attack_count, Real(count));
    if (Ge(count, 20)) {
        Set(self, e006_huwahuwa_round, Real(NumSelf(self, e006_huwahuwa_round) + 30));
        if (Eq(count, 50)) {
            const double a = E006Aim(self, other);
            const ScriptValue shot =
                Call(self, other, fn_instance_create_depth, Real(E006MouthX(self)), Real(NumSelf(self, bv_y) - 4),
                     Real(NumSelf(self, bv_depth) - 1), Real(obj_NSenemy_0_005));
            SetOf(IdOf(shot), e006_set_dir, Real(a));
            game::RunScript(vsl_Script_window_shake, self, other, Real(3));
            Call(self, other, fn_audio_play_sound, Real(k006FireSound), Real(10), Real(0));
        }
    }
    if (Ge(count, 90)) {
        Set(self, e006_attack_count, Call(self, other, fn_random_range, Real(-100), Real(0)));
        Set(self, en_attack, Real(0));
        Set(self, e006_y_span, Call(self, other, fn_random_range, Real(-32), Real(32)));
        Set(self, e006_x_span, Call(self, other, fn_random_range, Real(-96), Real(96)));
    }
}

// The flier's own step while awake: hover or spit, the drift of its base
// point, and its position with the tremble.
void E006Behaviour(CInstance* self, CInstance* other) {
    const double s = NumGlobal(v_slow_speed);
    if (Eq(NumSelf(self, en_attack), 1)) {
        E006Spit(self, other, s);
    } else {
        E006Hover(self, other, s);
    }
    const double ss = NumGlobal(v_slow_speed);
    Set(self, e006_random_r, Real(NumSelf(self, e006_random_r) + ss));
    Set(self, e006_temp_x, Real(NumSelf(self, e006_temp_x) + NumSelf(self, e006_move_x) * 0.5 * ss));
    Set(self, e006_temp_y, Real(NumSelf(self, e006_temp_y) + NumSelf(self, e006_move_y) * 0.5 * ss));
    const double h = NumSelf(self, e006_huwahuwa_round);
    Set(self, bv_x, Real(NumSelf(self, e006_temp_x) +
                         EnemySin360(self, other, h) * 2 * EnemyCos360(self, other, 1.5 * h)));
    Set(self, bv_y, Real(NumSelf(self, e006_temp_y) +
                         EnemyCos360(self, other, 2 * h) * 2 * EnemySin360(self, other, 1.25 * h)));
}

} // namespace

// The flier's combat record (42 hit points, fire resistance fixed by where
// it was placed), its charge, drift and hover offsets drawn at random.
void vsl_Object_NSenemy_0_006_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_006_Create_0");
    EnemyRecord(self, other,
                {.hp = 42, .kind = 2, .atk = 21, .experience = 2.5, .name = "nekomata", .mp = EnemyRange{10, 15},
                 .attri = {5, 3 + EnemySeeded(self, other, 2.9), 5, 5, 5, 5, 5}});
    frame.Line(1);
    Set(self, en_attack, Real(0));
    Set(self, e006_attack_count, Call(self, other, fn_random_range, Real(-200), Real(100)));
    Set(self, e006_random_r, Call(self, other, fn_random_range, Real(0), Real(360)));
    Set(self, e006_y_span, Call(self, other, fn_random_range, Real(-32), Real(32)));
    Set(self, e006_x_span, Call(self, other, fn_random_range, Real(-96), Real(96)));
    Set(self, e006_move_dis_x, Real(0));
    Set(self, e006_move_dis_y, Real(0));
    Set(self, e006_move_x, Real(0));
    Set(self, e006_move_y, Real(0));
    Set(self, e006_temp_x, Get(self, bv_x));
    Set(self, e006_temp_y, Get(self, bv_y));
    Set(self, e006_huwahuwa_round, Real(0));
    Set(self, en_frame_on, Real(0));
}

// Nothing to release.
void vsl_Object_NSenemy_0_006_Destroy_0(CInstance*, CInstance*) {
    CFrame frame("vsl_Object_NSenemy_0_006_Destroy_0");
}

// The common frame (flier depth 0, the orbs, no hit stop), then hover or
// spit once it has been in view.
void vsl_Object_NSenemy_0_006_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_006_Step_0");
    if (EnemyPauseGates(self, other)) return;
    frame.Line(1);
    EnemyDepth(self, EnemyDepthRule::Fixed, 0);
    EnemyRedBar(self);
    frame.Line(2);
    if (EnemyDeath(self, other)) EnemyOrbs(self, other, 25, 5);
    frame.Line(3);
    EnemyHitFlash(self);
    EnemyHitShake(self);
    if (EnemyTimeGate(self, other)) return;
    if (EnemyOffScreen(self, other)) return;
    EnemyActivation(self, other);
    if (Eq(NumSelf(self, en_frame_on), 0)) return;
    frame.Line(4);
    E006Behaviour(self, other);
}

// The body with its flash.
void vsl_Object_NSenemy_0_006_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_006_Draw_0");
    if (EnemyOffScreen(self, other, 128, 128)) return;
    EnemyDrawBody(self, other);
}

// Only the inherited event.
void vsl_Object_NSenemy_0_006_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_006_PreCreate_0");
    EnemyPreCreate(self, other);
}
