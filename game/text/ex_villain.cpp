// The villain of the story scenes: ex_villain00 is an appearance that the
// stage controllers place and animate, and that removes itself once its
// vanishing animation has played; ex_villain01 walks in, strikes and walks
// off by itself in one of three scene variants (ivent_mode), keeping its
// feet on the level's collision layer, and on request flashes and sends
// out a glowing outline pulse.
#include "engine/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/text/text_cells.h"

using namespace vsl;

namespace game::text::ex_villain {

game::Var ivent_mode("ivent_mode"), ivent_cate("ivent_cate"), exit_mode("exit_mode"),
    outline_surf("outline_surf"), shake_count("shake_count");
game::Builtin fn_surface_exists("surface_exists"), fn_surface_set_target("surface_set_target"),
    fn_surface_reset_target("surface_reset_target"), fn_draw_surface_ext("draw_surface_ext"),
    fn_gpu_set_fog("gpu_set_fog"), fn_draw_rectangle("draw_rectangle");

constexpr double kWalk = 535;
constexpr double kRise = 546;
constexpr double kStand = 547;
constexpr double kStruck = 925;
constexpr double kVanish = 920;
constexpr double kDolmenHit = 911;
constexpr double kWhite = 16777215;
constexpr int32_t kPulseSize = 128;

bool LastFrame(Ev& e) {
    return Ge(e[bv_image_index], e[bv_image_number] - 0.5);
}

// Up to 8 pixels a step out of the ground; it never falls by itself.
void GroundSnap(Ev& e) {
    for (int32_t i = 0; i < 8; ++i) {
        const double x = e[bv_x], y = e[bv_y];
        if (Truthy(e.script(vsl_Script_TestCollision, x, y + 32))) e[bv_y] = y - 1;
    }
}

void SpeedUp(Ev& e) {
    if (Lt(e[move_speed], 6)) e[move_speed] += 1;
}

void Move(Ev& e, double dx) {
    e[bv_x] += dx;
}

void SceneStage2(Ev& e) {
    if (Eq(e[bv_sprite_index], kRise) && LastFrame(e)) {
        e[bv_image_index] = 0;
        e[bv_sprite_index] = kStand;
    }
    if (!e[exit_mode]) return;
    SpeedUp(e);
    Move(e, -e[move_speed]);
    e[bv_image_xscale] = 1;
    if (!Eq(e[bv_sprite_index], kWalk)) {
        e[bv_sprite_index] = kWalk;
        e[bv_image_index] = 0;
    }
    GroundSnap(e);
    double vx = 0, vy = 0;
    TxtViewCorner(e, vx, vy);
    if (Lt(e[bv_x], vx - 64)) e.call(fn_instance_destroy);
}

// Walks left onto the stage-3 monument, strikes it, then runs off right.
void SceneStrike(Ev& e) {
    if (Eq(e[ivent_cate], 0)) {
        e[bv_y] += 6;
        e[bv_sprite_index] = kWalk;
        Move(e, -6);
    }
    if (Exists(e.self, obj_stage03_dolm_ivent)) {
        const double mx = e.of(obj_stage03_dolm_ivent)[bv_x];
        if (Lt(e[bv_x], mx + 18)) {
            e[bv_x] = mx + 18;
            if (Eq(e[ivent_cate], 0)) {
                e[ivent_cate] = 1;
                e.of(obj_stage03_dolm_ivent)[shake_count] = 3;
                e.of(obj_stage03_dolm_ivent)[bv_sprite_index] = kDolmenHit;
                e[bv_sprite_index] = kStruck;
                e.call(fn_audio_play_sound, 4, 10, 0);
            }
        }
    }
    if (Eq(e[ivent_cate], 2)) {
        SpeedUp(e);
        Move(e, e[move_speed]);
        e[bv_sprite_index] = kWalk;
        e[bv_image_xscale] = -1;
        double vx = 0, vy = 0;
        TxtViewCorner(e, vx, vy);
        if (Ge(e[bv_x], vx + 640 + 64)) {
            e.call(fn_instance_destroy);
            return;
        }
    }
    GroundSnap(e);
}

void SceneLeave(Ev& e) {
    if (Eq(e[ivent_cate], 1)) {
        SpeedUp(e);
        Move(e, -e[move_speed]);
        e[bv_sprite_index] = kWalk;
        double vx = 0, vy = 0;
        TxtViewCorner(e, vx, vy);
        if (Lt(e[bv_x], vx - 64)) {
            e.call(fn_instance_destroy);
            return;
        }
    }
    GroundSnap(e);
}

void Frame(Ev& e, double x, double y, double angle) {
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], x, y, e[bv_image_xscale],
           e[bv_image_yscale], angle, kWhite, 1);
}

template <typename Colour> void Fog(Ev& e, bool on, const Colour& colour) {
    e.call(fn_gpu_set_fog, on ? 1 : 0, colour, 0, on ? 1 : 0);
}

// A ring of the frame in the outline colour around a black silhouette, on
// black, drawn additively so that only the ring shows.
void Pulse(Ev& e) {
    if (!e.call(fn_surface_exists, e[outline_surf]))
        e[outline_surf] = e.call(fn_surface_create, kPulseSize, kPulseSize);
    e.call(fn_surface_set_target, e[outline_surf]);
    e.call(fn_draw_set_alpha, 1);
    e.call(fn_draw_set_colour, 0);
    e.call(fn_draw_rectangle, 0, 0, kPulseSize, kPulseSize, 0);
    e.call(fn_draw_set_colour, kWhite);
    Fog(e, true, e[make_colors]);
    const double angle = e[bv_image_angle];
    const double d = 1, c = kPulseSize / 2;
    for (double i = 0; i <= d; ++i) {
        Frame(e, c - d + i, c - d, angle);
        Frame(e, c + d, c - d + i, angle);
        Frame(e, c + d - i, c + d, angle);
        Frame(e, c - d, c + d - i, angle);
    }
    Fog(e, true, 0);
    Frame(e, c, c, angle);
    e.call(fn_surface_reset_target);
    Fog(e, false, kWhite);
    const double edge = e[outline];
    const double s = 1 + edge * 0.01;
    e.call(fn_gpu_set_blendmode, 1);
    e.call(fn_draw_surface_ext, e[outline_surf], e[bv_x] - c * s, e[bv_y] - c * s, s, s, 0, kWhite,
           1 - edge * 0.02);
    e.call(fn_gpu_set_blendmode, 0);
}

// Removes the appearance once its vanishing animation has reached its end.
KK_EVENT_OF(ex_villain00, Step_0,
            if (Eq(e[bv_sprite_index], kVanish) && LastFrame(e)) e.call(fn_instance_destroy))

KK_EVENT_OF(ex_villain00, PreCreate_0, e.call(fn_event_inherited))

// Scene variant 0 until the creator says otherwise, standing still.
extern "C" void vsl_Object_ex_villain01_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    for (const game::Var* v : {&ivent_mode, &ivent_cate, &exit_mode, &move_speed})
        e[*v] = 0;
    e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "collision_map");
    e[outline_true] = 0;
    e[outline] = 0;
    e[outline_surf] = e.call(fn_surface_create, kPulseSize, kPulseSize);
    e[make_colors] = e.call(fn_make_colour_rgb, 235, 206, 255);
}

// Runs the scene variant chosen by ivent_mode.
extern "C" void vsl_Object_ex_villain01_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double mode = e[ivent_mode];
    if (Eq(mode, 0)) SceneStage2(e);
    if (Eq(mode, 1)) SceneStrike(e);
    if (Eq(mode, 2)) SceneLeave(e);
}

// The character, its flash on the first and third pulse frames, and the
// swelling outline pulse.
extern "C" void vsl_Object_ex_villain01_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(fn_draw_self);
    if (e[outline_true]) {
        e[outline] += 2;
        if (Gt(e[outline], 50)) {
            e[outline] = 0;
            e[outline_true] = 0;
        }
    }
    const double edge = e[outline];
    if (Eq(edge, 2) || Eq(edge, 6)) {
        Fog(e, true, e[make_colors]);
        Frame(e, e[bv_x], e[bv_y], 0);
        Fog(e, false, kWhite);
    }
    if (Gt(edge, 0)) Pulse(e);
}

KK_EVENT_OF(ex_villain01, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::text::ex_villain
