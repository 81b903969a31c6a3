// The villain of the story scenes: ex_villain00 is an appearance that the
// stage controllers place and animate, and that removes itself once its
// vanishing animation has played; ex_villain01 walks in, strikes and walks
// off by itself in one of three scene variants (ivent_mode), keeping its
// feet on the level's collision layer, and on request flashes and sends
// out a glowing outline pulse.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/text/text_cells.h"

using namespace vsl;
using namespace game::text;
using namespace game::scripts;

namespace {

game::Var vl_ivent_mode("ivent_mode"), vl_ivent_cate("ivent_cate"), vl_exit_mode("exit_mode"),
    vl_move_speed("move_speed"), vl_outline_true("outline_true"), vl_outline("outline"),
    vl_outline_surf("outline_surf"), vl_make_colors("make_colors"), vl_shake_count("shake_count");
game::Builtin vl_surface_create("surface_create"), vl_surface_exists("surface_exists"),
    vl_surface_set_target("surface_set_target"), vl_surface_reset_target("surface_reset_target"),
    vl_draw_surface_ext("draw_surface_ext"), vl_gpu_set_fog("gpu_set_fog"), vl_draw_rectangle("draw_rectangle");

constexpr double kVillainWalk = 535;
constexpr double kVillainRise = 546;
constexpr double kVillainStand = 547;
constexpr double kVillainStruck = 925;
constexpr double kVillainVanish = 920;
constexpr double kVillainDolmenHit = 911;
constexpr double kVillainWhite = 16777215;
constexpr int32_t kVillainPulseSize = 128;

bool VillainLastFrame(CInstance* self) {
    return Ge(NumSelf(self, bv_image_index), NumSelf(self, bv_image_number) - 0.5);
}

// Up to 8 pixels a step out of the ground; it never falls by itself.
void VillainGroundSnap(CInstance* self, CInstance* other) {
    for (int32_t i = 0; i < 8; ++i) {
        const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
        if (Truthy(game::RunScript(vsl_Script_TestCollision, self, other, Real(x), Real(y + 32))))
            Set(self, bv_y, Real(y - 1));
    }
}

void VillainSpeedUp(CInstance* self) {
    if (Lt(NumSelf(self, vl_move_speed), 6)) Set(self, vl_move_speed, Real(NumSelf(self, vl_move_speed) + 1));
}

void VillainMove(CInstance* self, double dx) {
    Set(self, bv_x, Real(NumSelf(self, bv_x) + dx));
}

void VillainSceneStage2(CInstance* self, CInstance* other) {
    if (Eq(NumSelf(self, bv_sprite_index), kVillainRise) && VillainLastFrame(self)) {
        Set(self, bv_image_index, Real(0));
        Set(self, bv_sprite_index, Real(kVillainStand));
    }
    if (!Truthy(Get(self, vl_exit_mode))) return;
    VillainSpeedUp(self);
    VillainMove(self, -NumSelf(self, vl_move_speed));
    Set(self, bv_image_xscale, Real(1));
    if (!Eq(NumSelf(self, bv_sprite_index), kVillainWalk)) {
        Set(self, bv_sprite_index, Real(kVillainWalk));
        Set(self, bv_image_index, Real(0));
    }
    VillainGroundSnap(self, other);
    double vx = 0, vy = 0;
    TxtViewCorner(self, vx, vy);
    if (Lt(NumSelf(self, bv_x), vx - 64)) Call(self, other, fn_instance_destroy);
}

// Walks left onto the stage-3 monument, strikes it, then runs off right.
void VillainSceneStrike(CInstance* self, CInstance* other) {
    if (Eq(NumSelf(self, vl_ivent_cate), 0)) {
        Set(self, bv_y, Real(NumSelf(self, bv_y) + 6));
        Set(self, bv_sprite_index, Real(kVillainWalk));
        VillainMove(self, -6);
    }
    if (Exists(self, obj_stage03_dolm_ivent)) {
        const double mx = NumOf(self, obj_stage03_dolm_ivent, bv_x);
        if (Lt(NumSelf(self, bv_x), mx + 18)) {
            Set(self, bv_x, Real(mx + 18));
            if (Eq(NumSelf(self, vl_ivent_cate), 0)) {
                Set(self, vl_ivent_cate, Real(1));
                SetOf(obj_stage03_dolm_ivent, vl_shake_count, Real(3));
                SetOf(obj_stage03_dolm_ivent, bv_sprite_index, Real(kVillainDolmenHit));
                Set(self, bv_sprite_index, Real(kVillainStruck));
                Call(self, other, fn_audio_play_sound, Real(4), Real(10), Real(0));
            }
        }
    }
    if (Eq(NumSelf(self, vl_ivent_cate), 2)) {
        VillainSpeedUp(self);
        VillainMove(self, NumSelf(self, vl_move_speed));
        Set(self, bv_sprite_index, Real(kVillainWalk));
        Set(self, bv_image_xscale, Real(-1));
        double vx = 0, vy = 0;
        TxtViewCorner(self, vx, vy);
        if (Ge(NumSelf(self, bv_x), vx + 640 + 64)) {
            Call(self, other, fn_instance_destroy);
            return;
        }
    }
    VillainGroundSnap(self, other);
}

void VillainSceneLeave(CInstance* self, CInstance* other) {
    if (Eq(NumSelf(self, vl_ivent_cate), 1)) {
        VillainSpeedUp(self);
        VillainMove(self, -NumSelf(self, vl_move_speed));
        Set(self, bv_sprite_index, Real(kVillainWalk));
        double vx = 0, vy = 0;
        TxtViewCorner(self, vx, vy);
        if (Lt(NumSelf(self, bv_x), vx - 64)) {
            Call(self, other, fn_instance_destroy);
            return;
        }
    }
    VillainGroundSnap(self, other);
}

void VillainFrame(CInstance* self, CInstance* other, double x, double y, double angle) {
    Call(self, other, fn_draw_sprite_ext, Get(self, bv_sprite_index), Get(self, bv_image_index), Real(x), Real(y),
         Get(self, bv_image_xscale), Get(self, bv_image_yscale), Real(angle), Real(kVillainWhite), Real(1));
}

void VillainFog(CInstance* self, CInstance* other, bool on, const ScriptValue& colour) {
    Call(self, other, vl_gpu_set_fog, Real(on ? 1 : 0), colour, Real(0), Real(on ? 1 : 0));
}

// A ring of the frame in the outline colour around a black silhouette, on
// black, drawn additively so that only the ring shows.
void VillainPulse(CInstance* self, CInstance* other) {
    if (!Truthy(Call(self, other, vl_surface_exists, Get(self, vl_outline_surf))))
        Set(self, vl_outline_surf,
            Call(self, other, vl_surface_create, Real(kVillainPulseSize), Real(kVillainPulseSize)));
    Call(self, other, vl_surface_set_target, Get(self, vl_outline_surf));
    Call(self, other, tf_draw_set_alpha, Real(1));
    Call(self, other, tf_draw_set_colour, Real(0));
    Call(self, other, vl_draw_rectangle, Real(0), Real(0), Real(kVillainPulseSize), Real(kVillainPulseSize), Real(0));
    Call(self, other, tf_draw_set_colour, Real(kVillainWhite));
    VillainFog(self, other, true, Get(self, vl_make_colors));
    const double angle = NumSelf(self, bv_image_angle);
    const double d = 1, c = kVillainPulseSize / 2;
    for (double i = 0; i <= d; ++i) {
        VillainFrame(self, other, c - d + i, c - d, angle);
        VillainFrame(self, other, c + d, c - d + i, angle);
        VillainFrame(self, other, c + d - i, c + d, angle);
        VillainFrame(self, other, c - d, c + d - i, angle);
    }
    VillainFog(self, other, true, Real(0));
    VillainFrame(self, other, c, c, angle);
    Call(self, other, vl_surface_reset_target);
    VillainFog(self, other, false, Real(kVillainWhite));
    const double outline = NumSelf(self, vl_outline);
    const double s = 1 + outline * 0.01;
    Call(self, other, tf_gpu_set_blendmode, Real(1));
    Call(self, other, vl_draw_surface_ext, Get(self, vl_outline_surf), Real(NumSelf(self, bv_x) - c * s),
         Real(NumSelf(self, bv_y) - c * s), Real(s), Real(s), Real(0), Real(kVillainWhite), Real(1 - outline * 0.02));
    Call(self, other, tf_gpu_set_blendmode, Real(0));
}

} // namespace

// Removes the appearance once its vanishing animation has reached its end.
void vsl_Object_ex_villain00_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_ex_villain00_Step_0");
    if (Eq(NumSelf(self, bv_sprite_index), kVillainVanish) && VillainLastFrame(self))
        Call(self, other, fn_instance_destroy);
}

void vsl_Object_ex_villain00_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_ex_villain00_PreCreate_0");
    Call(self, other, tf_event_inherited);
}

// Scene variant 0 until the creator says otherwise, standing still.
void vsl_Object_ex_villain01_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_ex_villain01_Create_0");
    for (const game::Var* v : {&vl_ivent_mode, &vl_ivent_cate, &vl_exit_mode, &vl_move_speed})
        Set(self, *v, Real(0));
    Set(self, v_collision_Tiles, Call(self, other, fn_layer_tilemap_get_id, Text("collision_map")));
    Set(self, vl_outline_true, Real(0));
    Set(self, vl_outline, Real(0));
    Set(self, vl_outline_surf, Call(self, other, vl_surface_create, Real(kVillainPulseSize), Real(kVillainPulseSize)));
    Set(self, vl_make_colors, Call(self, other, fn_make_colour_rgb, Real(235), Real(206), Real(255)));
}

// Runs the scene variant chosen by ivent_mode.
void vsl_Object_ex_villain01_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_ex_villain01_Step_0");
    const double mode = NumSelf(self, vl_ivent_mode);
    if (Eq(mode, 0)) VillainSceneStage2(self, other);
    if (Eq(mode, 1)) VillainSceneStrike(self, other);
    if (Eq(mode, 2)) VillainSceneLeave(self, other);
}

// The character, its flash on the first and third pulse frames, and the
// swelling outline pulse.
void vsl_Object_ex_villain01_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_ex_villain01_Draw_0");
    Call(self, other, tf_draw_self);
    if (Truthy(Get(self, vl_outline_true))) {
        Set(self, vl_outline, Real(NumSelf(self, vl_outline) + 2));
        if (Gt(NumSelf(self, vl_outline), 50)) {
            Set(self, vl_outline, Real(0));
            Set(self, vl_outline_true, Real(0));
        }
    }
    const double outline = NumSelf(self, vl_outline);
    if (Eq(outline, 2) || Eq(outline, 6)) {
        VillainFog(self, other, true, Get(self, vl_make_colors));
        VillainFrame(self, other, NumSelf(self, bv_x), NumSelf(self, bv_y), 0);
        VillainFog(self, other, false, Real(kVillainWhite));
    }
    if (Gt(outline, 0)) VillainPulse(self, other);
}

void vsl_Object_ex_villain01_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_ex_villain01_PreCreate_0");
    Call(self, other, tf_event_inherited);
}
