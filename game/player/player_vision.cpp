// player_vision: the heroine's picture (see player_vision.h). Its Create
// gives it the pose tables and three surfaces, its Step follows the player
// and plays the pose, its Draw runs the stages of player_vision_draw_*.cpp in
// order, and its Room End frees the surfaces that still exist.
#include "game/player/player_vision.h"

#include "engine/ScriptObjects/CInstance.h"

using namespace vsl;

namespace game::player {

game::Var sound_true("sound_true"), outline_surf("outline_surf"), zanzou_count("zanzou_count"),
    hidden("hidden"), mantle_color("mantle_color"), slope("slope"), vision_xspan("vision_xspan"),
    player_surface1("player_surface1"), ex_image_speed_on("ex_image_speed_on");
game::Var side_span("side_span");
game::Builtin fn_sprite_get_name("sprite_get_name"), fn_max("max");

double LiveSurface(Ev& own, const VarCell& var, double size) {
    if (!own.call(fn_surface_exists, own[var])) own[var] = own.call(fn_surface_create, size, size);
    return own[var];
}

bool BowPose(double pose) {
    return PoseIn(pose, {124, 109, 120, 121});
}

} // namespace game::player

namespace game::player::player_vision {

// The poses that loop or run at a speed of their own: sprite, the frame they
// loop back to, sixtieths of a frame a step. The sword-attack block first.
struct LoopRow {
    double sprite, loopFrame, speed;
};
constexpr double kSwordPoses[] = {25,  27,  41,  43,  45,  49,  132, 210, 73,  75,  79,  81,  77,  174, 176,
                                  178, 180, 182, 184, 187, 189, 191, 193, 195, 197, 199, 201, 203, 47};
constexpr int32_t kSwordRows = sizeof kSwordPoses / sizeof kSwordPoses[0];
constexpr LoopRow kOtherLoops[] = {
    {6, 3, 10},   {39, 22, 14}, {37, 2, 10}, {163, 4, 15}, {18, 1, 15},  {70, 3, 20}, {91, 2, 12},
    {10, 17, 15}, {12, 9, 15},  {17, 7, 15}, {21, 14, 45}, {206, 6, 15}, {208, 5, 9}, {224, 14, 12},
};

// The one-shot poses and what follows them; row 4 depends on her stun.
struct ChainRow {
    double sprite, next;
};
constexpr ChainRow kChains[] = {
    {51, 10},   {55, 14},   {57, 14},   {87, 88},  {89, 51},   {100, 99}, {101, 99},
    {125, 124}, {127, 109}, {151, 153}, {155, 51}, {214, 218}, {218, 51},
};
constexpr int32_t kStunChainRow = 4;
constexpr double kStunnedNext = 222, kUpNext = 51;

void PutCell(Ev& e, const VarCell& table, int32_t row, int32_t column, double value) {
    e[table][row * ARRAY_INDEX_ROW_STRIDE + column] = value;
}

// Steps 1-2: the game's pause and her frozen look; true when the Step ends.
bool Held(Ev& e) {
    if (e.script(vsl_Script_pause_code)) {
        if (e.of(obj_player)[damage_hit_stop]) {
            e[bv_image_speed] = 1;
        } else if (!(e.of(obj_player)[skill_stop] && !e.of(obj_player)[itemskill00] &&
                     Lt(e.of(obj_player)[scape_doll_count], 10))) {
            return true;
        }
    }
    if (e[stop]) {
        e[bv_image_speed] = 0;
        if (Ge(e.of(obj_player)[stop_count], 2)) {
            e.of(obj_player)[stop] = 0;
            e.of(obj_player)[stop_count] = 0;
            e[stop] = 0;
            e[bv_image_speed] = 1;
        }
        return true;
    }
    return false;
}

// Steps 3-6: speed override, mantle colour, place on the player, facing;
// the colour and the wobble are asked with her picture as its own other.
void Follow(Ev& e) {
    Ev own(e.self, e.self);
    if (!Eq(e[ex_image_speed], 1)) {
        e[bv_image_speed] = e[ex_image_speed];
        e[ex_image_speed_on] = 1;
    }
    if (e[ex_image_speed_on] && Eq(e[ex_image_speed], 1)) {
        e[ex_image_speed_on] = 0;
        e[bv_image_speed] = 1;
    }
    e[mantle_color] = Eq(global[attribute], 1) ? own.call(fn_make_colour_rgb, 255, 255, 128)
                                               : own.call(fn_make_colour_rgb, 192, 192, 255);
    const double h = e.of(obj_player)[hovering_count];
    e[bv_x] = e.of(obj_player)[bv_x] + sin360(own, h) * (4 * cos360(own, 1.5 * h)) + e[vision_xspan];
    e[bv_y] =
        (e.of(obj_player)[bv_y] - 31) + cos360(own, 2 * h) * (8 * sin360(own, h * 0.5)) + e[vision_yspan];
    e[bv_image_xscale] = e.of(obj_player)[player_dir];
}

// Steps 8-10: invincibility flicker, the one pose sound, the hit shake.
void FlickerSoundShake(Ev& e) {
    const bool shielded = Truthy(e.of(obj_player)[invincible]);
    if (shielded && !e.of(obj_player)[stun] && !e.of(obj_player)[super_knockback] &&
        !e.of(obj_player)[fire_damage]) {
        const double sine = e.call(fn_sin, e.of(obj_player)[invincible_count] * 90);
        e[alpha] = 0.5 + sine * 0.5;
    }
    if (!e.of(obj_player)[invincible] || e.of(obj_player)[down_ignore]) e[alpha] = 1;
    if (Eq(e[bv_sprite_index], 39)) {
        const double frame = e.call(fn_round, e[bv_image_index]);
        if (Eq(frame, 16) && Eq(e[sound_true], 0)) {
            e.call(fn_audio_play_sound, 60, 10, 0);
            e[sound_true] = 1;
        }
        if (Eq(frame, 17)) e[sound_true] = 0;
    }
    e[shockwave_count] += 1;
    if (Ge(e[shockwave_count], 1) && !Eq(e[dmage_shockwave], 0)) {
        e[dmage_shockwave] = 0 - e[dmage_shockwave] * 0.8;
        e[shockwave_count] = -1;
    }
    const double shake = e[dmage_shockwave];
    if (Lt(-0.1, shake) && Lt(shake, 0.1)) e[dmage_shockwave] = 0;
}

// Steps 11-15: after-images, counters, second-jump tilt, stun stars and chain.
void Trail(Ev& e) {
    if (Ge(global[attribute], 0)) {
        if (CountTo(e, zanzou_count, 15)) {
            e[zanzou_count] = 0;
            if (Gt(e[bv_image_alpha], 0)) {
                const int32_t echo = e.create(e[bv_x], e[bv_y], e[bv_depth] + 20, obj_after_effect_ob);
                for (const VarCell* copied :
                     {&bv_sprite_index, &bv_image_index, &bv_image_xscale, &bv_image_yscale})
                    e.of(echo)[*copied] = e[*copied];
            }
        }
    }
    e[count] += 1;
    if (Eq(e.of(obj_player_vision)[sprite_anim], 23))
        e[slope] = e.of(obj_player)[secondjump_slope];
    else
        e[slope] = 0;
    const bool stunned = Truthy(e.of(obj_player)[stun]);
    if (stunned) {
        if (CountTo(e, stun_count, 20)) e[stun_count] = 0;
    }
    PutCell(e, animchan, kStunChainRow, 1, stunned ? kStunnedNext : kUpNext);
}

void DrawStages(VisionDraw& e) {
    VisionDrawSetUp(e);
    VisionDrawAnchors(e);
    VisionDrawSword(e);
    VisionDrawBody(e);
    VisionDrawBowArm(e);
    VisionDrawCompose(e);
    VisionDrawArrowPoint(e);
    VisionDrawOutline(e);
}

KK_EVENT_OF(player_vision, PreCreate_0, e.call(fn_event_inherited))

// Her picture at room start: the standing pose requested, the pose tables,
// the outline flash idle, the three surfaces made.
extern "C" void vsl_Object_player_vision_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    Ev own(self, self);
    e[sprite_anim] = 10;
    e[anim] = 51;
    e[animbool] = 0;
    e[temp_anim] = e[anim];
    Zero(e, {&anim_speed, &anim_point, &anim_count, &anim_frame_con});
    e[alpha] = 1;
    e[sound_true] = 0;
    int32_t row = 0;
    for (; row < kSwordRows; ++row) {
        PutCell(e, animloop, row, 0, kSwordPoses[row]);
        PutCell(e, animloop, row, 1, 9);
        PutCell(e, animloop, row, 2, 20);
    }
    e[attack_anim] = row - 1;
    for (const LoopRow& loop : kOtherLoops) {
        PutCell(e, animloop, row, 0, loop.sprite);
        PutCell(e, animloop, row, 1, loop.loopFrame);
        PutCell(e, animloop, row, 2, loop.speed);
        ++row;
    }
    // Her stun decides where the fall pose leads. The stage rooms place her
    // before her picture; without her the stun reads as 0.
    const bool stunned = Exists(e, obj_player) && e.of(obj_player)[stun];
    for (int32_t c = 0; c < static_cast<int32_t>(sizeof kChains / sizeof kChains[0]); ++c) {
        PutCell(e, animchan, c, 0, kChains[c].sprite);
        PutCell(e, animchan, c, 1, c == kStunChainRow ? (stunned ? kStunnedNext : kUpNext) : kChains[c].next);
    }
    e[outline_true] = 0;
    e[outline] = 0;
    e[outline_surf] = own.call(fn_surface_create, kOutlineSize, kOutlineSize);
    e[make_colors] = own.call(fn_make_colour_rgb, 255, 0, 0);
    Zero(e, {&dmage_shockwave, &shockwave_count, &stop, &zanzou_count, &count, &arc_point_x, &arc_point_y,
             &hidden});
    e[mantle_color] = kWhite;
    Zero(e, {&slope, &vision_xspan, &vision_yspan});
    e[player_surface] = own.call(fn_surface_create, kSurfaceSize, kSurfaceSize);
    e[player_surface1] = own.call(fn_surface_create, kSurfaceSize, kSurfaceSize);
    e[stun_count] = 0;
    e[ex_image_speed] = 1;
    e[ex_image_speed_on] = 0;
}

// Follows the player: obeys the pause and the frozen look, places itself on
// her with the hover wobble, plays the pose, flickers while she is
// invincible, shakes after a hit and leaves an after-image every 15 steps.
extern "C" void vsl_Object_player_vision_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Held(e)) return;
    Follow(e);
    e.script(vsl_Script_cnc_animation, 1);
    FlickerSoundShake(e);
    Trail(e);
}

// Leaving the room: the surfaces go, each only while it still exists.
extern "C" void vsl_Object_player_vision_Other_5(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    for (const VarCell* surface : {&outline_surf, &player_surface, &player_surface1})
        if (e.call(fn_surface_exists, e[*surface])) e.call(fn_surface_free, e[*surface]);
}

// Draws her: composed on her own surface, copied for the effects that show
// her, shown with her tints, then the arrow point and the outline flash.
extern "C" void vsl_Object_player_vision_Draw_0(CInstance* self, CInstance* other) {
    VisionDraw e(self, other, __func__);
    DrawStages(e);
}

} // namespace game::player::player_vision
