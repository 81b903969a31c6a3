// player_vision: the heroine's picture (see player_vision.h). Its Create
// gives it the pose tables and three surfaces, its Step follows the player
// and plays the pose, its Draw runs the stages of player_vision_draw_*.cpp in
// order, and its Room End frees the surfaces that still exist.
#include "game/player/player_vision.h"

#include "Platform/ScriptObjects/CInstance.h"

namespace game::player {

game::Var pv_anim("anim"), pv_animbool("animbool"), pv_temp_anim("temp_anim"), pv_anim_speed("anim_speed"),
    pv_anim_point("anim_point"), pv_anim_count("anim_count"), pv_anim_frame_con("anim_frame_con"), pv_alpha("alpha"),
    pv_sound_true("sound_true"), pv_animloop("animloop"), pv_attack_anim("attack_anim"), pv_animchan("animchan"),
    pv_outline_true("outline_true"), pv_outline("outline"), pv_outline_surf("outline_surf"),
    pv_make_colors("make_colors"), pv_dmage_shockwave("dmage_shockwave"), pv_shockwave_count("shockwave_count"),
    pv_zanzou_count("zanzou_count"), pv_count("count"), pv_arc_point_x("arc_point_x"),
    pv_arc_point_y("arc_point_y"), pv_hidden("hidden"), pv_mantle_color("mantle_color"), pv_slope("slope"),
    pv_vision_xspan("vision_xspan"), pv_player_surface("player_surface"), pv_player_surface1("player_surface1"),
    pv_stun_count("stun_count"), pv_ex_image_speed_on("ex_image_speed_on");
game::Var pv_gauge_color_change("gauge_color_change"), pv_side_span("side_span"), pv_rotgia_size("size"),
    pv_rot_dir("rot_dir");
game::Builtin pv_surface_exists("surface_exists"), pv_surface_create("surface_create"),
    pv_surface_free("surface_free"), pv_surface_set_target("surface_set_target"),
    pv_surface_reset_target("surface_reset_target"), pv_draw_clear_alpha("draw_clear_alpha"),
    pv_draw_surface_ext("draw_surface_ext"), pv_shader_set("shader_set"), pv_shader_reset("shader_reset"),
    pv_gpu_set_fog("gpu_set_fog"), pv_gpu_set_blendmode("gpu_set_blendmode"),
    pv_gpu_set_blendmode_ext("gpu_set_blendmode_ext"), pv_draw_set_alpha("draw_set_alpha"),
    pv_draw_set_colour("draw_set_colour"), pv_draw_rectangle("draw_rectangle"), pv_draw_line("draw_line"),
    pv_draw_circle("draw_circle"), pv_draw_sprite_pos("draw_sprite_pos"), pv_sprite_get_name("sprite_get_name"),
    pv_sprite_exists("sprite_exists"), pv_point_distance("point_distance"), pv_min("min"), pv_max("max"),
    pv_sin("sin");
game::BuiltinVar pv_image_blend("image_blend"), pv_image_speed("image_speed");

namespace vision_object {

game::Var pv_p_damage_hit_stop("damage_hit_stop"), pv_p_skill_stop("skill_stop"), pv_p_itemskill00("itemskill00"),
    pv_p_scape_doll_count("scape_doll_count"), pv_p_stop_count("stop_count"),
    pv_p_hovering_count("hovering_count"), pv_p_player_dir("player_dir"), pv_p_invincible("invincible"),
    pv_p_invincible_count("invincible_count"), pv_p_stun("stun"), pv_p_super_knockback("super_knockback"),
    pv_p_fire_damage("fire_damage"), pv_p_down_ignore("down_ignore"), pv_p_secondjump_slope("secondjump_slope");

// The poses that loop or run at a speed of their own: sprite, the frame they
// loop back to, sixtieths of a frame a step. The sword-attack block first.
struct LoopRow {
    double sprite, loopFrame, speed;
};
constexpr double kSwordPoses[] = {25,  27,  41,  43,  45,  49,  132, 210, 73,  75,  79,  81,  77,  174, 176,
                                  178, 180, 182, 184, 187, 189, 191, 193, 195, 197, 199, 201, 203, 47};
constexpr int32_t kSwordRows = sizeof kSwordPoses / sizeof kSwordPoses[0];
constexpr LoopRow kOtherLoops[] = {
    {6, 3, 10},   {39, 22, 14},  {37, 2, 10}, {163, 4, 15},  {18, 1, 15},  {70, 3, 20},  {91, 2, 12},
    {10, 17, 15}, {12, 9, 15},   {17, 7, 15}, {21, 14, 45},  {206, 6, 15}, {208, 5, 9},  {224, 14, 12},
};

// The one-shot poses and what follows them; row 4 depends on her stun.
struct ChainRow {
    double sprite, next;
};
constexpr ChainRow kChains[] = {
    {51, 10},   {55, 14},   {57, 14},  {87, 88},   {89, 51},   {100, 99}, {101, 99},
    {125, 124}, {127, 109}, {151, 153}, {155, 51}, {214, 218}, {218, 51},
};
constexpr int32_t kStunChainRow = 4;
constexpr double kStunnedNext = 222, kUpNext = 51;

void PutCell(CInstance* self, const VarCell& table, int32_t row, int32_t column, double value) {
    Set(self, table, Real(value), row * ARRAY_INDEX_ROW_STRIDE + column);
}

double NewSurface(CInstance* self, double size) {
    return Num(Call(self, self, pv_surface_create, Real(size), Real(size)));
}

bool Paused(CInstance* self, CInstance* other) {
    return Truthy(CallScript(vsl_Script_pause_code, self, other));
}

bool PlayerFlag(CInstance* self, const VarCell& var) {
    return Truthy(GetOf(self, obj_player, var));
}

// Step 1-2: the game's pause and her frozen look; true when the Step ends.
bool StepHeld(CInstance* self, CInstance* other) {
    if (Paused(self, other)) {
        if (PlayerFlag(self, pv_p_damage_hit_stop)) {
            Put(self, pv_image_speed, 1);
        } else if (!(PlayerFlag(self, pv_p_skill_stop) && !PlayerFlag(self, pv_p_itemskill00) &&
                     Lt(PlayerOf(self, pv_p_scape_doll_count), 10))) {
            return true;
        }
    }
    if (Flag(self, pvn_stop)) {
        Put(self, pv_image_speed, 0);
        if (Ge(PlayerOf(self, pv_p_stop_count), 2)) {
            SetOf(obj_player, pvn_stop, Real(0));
            SetOf(obj_player, pv_p_stop_count, Real(0));
            Put(self, pvn_stop, 0);
            Put(self, pv_image_speed, 1);
        }
        return true;
    }
    return false;
}

// Steps 3-6: speed override, mantle colour, place on the player, facing.
void StepFollow(CInstance* self) {
    if (!Eq(Of(self, pvn_ex_image_speed), 1)) {
        Set(self, pv_image_speed, Get(self, pvn_ex_image_speed));
        Put(self, pv_ex_image_speed_on, 1);
    }
    if (Flag(self, pv_ex_image_speed_on) && Eq(Of(self, pvn_ex_image_speed), 1)) {
        Put(self, pv_ex_image_speed_on, 0);
        Put(self, pv_image_speed, 1);
    }
    Put(self, pv_mantle_color, Eq(Global(pg_attribute), 1) ? Colour(self, 255, 255, 128) : Colour(self, 192, 192, 255));
    const double h = PlayerOf(self, pv_p_hovering_count);
    Put(self, bv_x, PlayerOf(self, bv_x) + Sin360(self, h) * (4 * Cos360(self, 1.5 * h)) + Of(self, pv_vision_xspan));
    Put(self, bv_y,
        (PlayerOf(self, bv_y) - 31) + Cos360(self, 2 * h) * (8 * Sin360(self, h * 0.5)) + Of(self, pvn_vision_yspan));
    Set(self, bv_image_xscale, GetOf(self, obj_player, pv_p_player_dir));
}

// Steps 8-10: invincibility flicker, the one pose sound, the hit shake.
void StepFlickerSoundShake(CInstance* self, CInstance* other) {
    const bool invincible = PlayerFlag(self, pv_p_invincible);
    if (invincible && !PlayerFlag(self, pv_p_stun) && !PlayerFlag(self, pv_p_super_knockback) &&
        !PlayerFlag(self, pv_p_fire_damage)) {
        const double sine = Num(Call(self, other, pv_sin, Real(PlayerOf(self, pv_p_invincible_count) * 90)));
        Put(self, pv_alpha, 0.5 + sine * 0.5);
    }
    if (!PlayerFlag(self, pv_p_invincible) || PlayerFlag(self, pv_p_down_ignore)) Put(self, pv_alpha, 1);
    if (Is(self, bv_sprite_index, 39)) {
        const double frame = Num(Call(self, other, fn_round, Get(self, bv_image_index)));
        if (Eq(frame, 16) && Is(self, pv_sound_true, 0)) {
            PlaySound(self, other, 60);
            Put(self, pv_sound_true, 1);
        }
        if (Eq(frame, 17)) Put(self, pv_sound_true, 0);
    }
    Add(self, pv_shockwave_count, 1);
    if (Ge(Of(self, pv_shockwave_count), 1) && !Is(self, pv_dmage_shockwave, 0)) {
        Put(self, pv_dmage_shockwave, 0 - Of(self, pv_dmage_shockwave) * 0.8);
        Put(self, pv_shockwave_count, -1);
    }
    const double shake = Of(self, pv_dmage_shockwave);
    if (Lt(-0.1, shake) && Lt(shake, 0.1)) Put(self, pv_dmage_shockwave, 0);
}

// Steps 11-15: after-images, counters, second-jump tilt, stun stars and chain.
void StepTrail(CInstance* self, CInstance* other) {
    if (Ge(Global(pg_attribute), 0)) {
        Add(self, pv_zanzou_count, 1);
        if (Ge(Of(self, pv_zanzou_count), 15)) {
            Put(self, pv_zanzou_count, 0);
            if (Gt(Of(self, bv_image_alpha), 0)) {
                const int32_t echo =
                    Create(self, other, Of(self, bv_x), Of(self, bv_y), Of(self, bv_depth) + 20, obj_after_effect_ob);
                for (const VarCell* copied : {&bv_sprite_index, &bv_image_index, &bv_image_xscale, &bv_image_yscale})
                    SetOf(echo, *copied, Get(self, *copied));
            }
        }
    }
    Add(self, pv_count, 1);
    if (Eq(Num(GetOf(self, obj_player_vision, pvn_sprite_anim)), 23))
        Set(self, pv_slope, GetOf(self, obj_player, pv_p_secondjump_slope));
    else
        Put(self, pv_slope, 0);
    const bool stunned = PlayerFlag(self, pv_p_stun);
    if (stunned) {
        Add(self, pv_stun_count, 1);
        if (Ge(Of(self, pv_stun_count), 20)) Put(self, pv_stun_count, 0);
    }
    PutCell(self, pv_animchan, kStunChainRow, 1, stunned ? kStunnedNext : kUpNext);
}

void DrawStages(VisionDraw& d) {
    VisionDrawSetUp(d);
    VisionDrawAnchors(d);
    VisionDrawSword(d);
    VisionDrawBody(d);
    VisionDrawBowArm(d);
    VisionDrawCompose(d);
    VisionDrawArrowPoint(d);
    VisionDrawOutline(d);
}

} // namespace vision_object


void SpriteExt(VisionDraw& d, double sprite, double frame, double x, double y, double xscale, double yscale,
               double angle, double colour, double alpha) {
    using namespace vision_object;
    Call(d.self, d.other, fn_draw_sprite_ext, Real(sprite), Real(frame), Real(x), Real(y), Real(xscale),
         Real(yscale), Real(angle), Real(colour), Real(alpha));
}

double LiveSurface(CInstance* self, const VarCell& var, double size) {
    using namespace vision_object;
    if (!Truthy(Call(self, self, pv_surface_exists, Get(self, var)))) Put(self, var, NewSurface(self, size));
    return Of(self, var);
}

bool BowPose(double pose) {
    using namespace vision_object;
    return PoseIn(pose, {124, 109, 120, 121});
}

} // namespace game::player


void vsl_Object_player_vision_PreCreate_0(CInstance* self, CInstance* other) {
    using namespace game::player;
    using namespace game::player::vision_object;
    vsl::CFrame frame("vsl_Object_player_vision_PreCreate_0");
    vsl::Call(self, other, pf_event_inherited);
}

// Her picture at room start: the standing pose requested, the pose tables,
// the outline flash idle, the three surfaces made.
void vsl_Object_player_vision_Create_0(CInstance* self, CInstance* other) {
    using namespace game::player;
    using namespace game::player::vision_object;
    vsl::CFrame frame("vsl_Object_player_vision_Create_0");
    Put(self, pvn_sprite_anim, 10);
    Put(self, pv_anim, 51);
    Put(self, pv_animbool, 0);
    Set(self, pv_temp_anim, Get(self, pv_anim));
    for (const VarCell* zero : {&pv_anim_speed, &pv_anim_point, &pv_anim_count, &pv_anim_frame_con})
        Put(self, *zero, 0);
    Put(self, pv_alpha, 1);
    Put(self, pv_sound_true, 0);
    int32_t row = 0;
    for (; row < kSwordRows; ++row) {
        PutCell(self, pv_animloop, row, 0, kSwordPoses[row]);
        PutCell(self, pv_animloop, row, 1, 9);
        PutCell(self, pv_animloop, row, 2, 20);
    }
    Put(self, pv_attack_anim, row - 1);
    for (const LoopRow& loop : kOtherLoops) {
        PutCell(self, pv_animloop, row, 0, loop.sprite);
        PutCell(self, pv_animloop, row, 1, loop.loopFrame);
        PutCell(self, pv_animloop, row, 2, loop.speed);
        ++row;
    }
    // Her stun decides where the fall pose leads. The stage rooms place her
    // before her picture; without her the stun reads as 0.
    const bool stunned = Exists(self, obj_player) && PlayerFlag(self, pv_p_stun);
    for (int32_t c = 0; c < static_cast<int32_t>(sizeof kChains / sizeof kChains[0]); ++c) {
        PutCell(self, pv_animchan, c, 0, kChains[c].sprite);
        PutCell(self, pv_animchan, c, 1, c == kStunChainRow ? (stunned ? kStunnedNext : kUpNext) : kChains[c].next);
    }
    Put(self, pv_outline_true, 0);
    Put(self, pv_outline, 0);
    Put(self, pv_outline_surf, NewSurface(self, kOutlineSize));
    Put(self, pv_make_colors, Colour(self, 255, 0, 0));
    for (const VarCell* zero : {&pv_dmage_shockwave, &pv_shockwave_count, &pvn_stop, &pv_zanzou_count, &pv_count,
                                &pv_arc_point_x, &pv_arc_point_y, &pv_hidden})
        Put(self, *zero, 0);
    Put(self, pv_mantle_color, kWhite);
    for (const VarCell* zero : {&pv_slope, &pv_vision_xspan, &pvn_vision_yspan})
        Put(self, *zero, 0);
    Put(self, pv_player_surface, NewSurface(self, kSurfaceSize));
    Put(self, pv_player_surface1, NewSurface(self, kSurfaceSize));
    Put(self, pv_stun_count, 0);
    Put(self, pvn_ex_image_speed, 1);
    Put(self, pv_ex_image_speed_on, 0);
}

// Follows the player: obeys the pause and the frozen look, places itself on
// her with the hover wobble, plays the pose, flickers while she is
// invincible, shakes after a hit and leaves an after-image every 15 steps.
void vsl_Object_player_vision_Step_0(CInstance* self, CInstance* other) {
    using namespace game::player;
    using namespace game::player::vision_object;
    vsl::CFrame frame("vsl_Object_player_vision_Step_0");
    if (StepHeld(self, other)) return;
    StepFollow(self);
    CallScript(vsl_Script_cnc_animation, self, other, Real(1));
    StepFlickerSoundShake(self, other);
    StepTrail(self, other);
}

// Leaving the room: the surfaces go, each only while it still exists.
void vsl_Object_player_vision_Other_5(CInstance* self, CInstance* other) {
    using namespace game::player;
    using namespace game::player::vision_object;
    vsl::CFrame frame("vsl_Object_player_vision_Other_5");
    for (const VarCell* surface : {&pv_outline_surf, &pv_player_surface, &pv_player_surface1})
        if (Truthy(Call(self, other, pv_surface_exists, Get(self, *surface))))
            Call(self, other, pv_surface_free, Get(self, *surface));
}

// Draws her: composed on her own surface, copied for the effects that show
// her, shown with her tints, then the arrow point and the outline flash.
void vsl_Object_player_vision_Draw_0(CInstance* self, CInstance* other) {
    using namespace game::player;
    using namespace game::player::vision_object;
    vsl::CFrame frame("vsl_Object_player_vision_Draw_0");
    VisionDraw d{self, other};
    DrawStages(d);
}
