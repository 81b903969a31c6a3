// The mentor of the story scenes. ex_mentor00 and ex_mentor01 are puppets
// of the stage-0 and stage-1 controllers: they stand, walk when run_mode is
// set (00 at 2, 01 at 1.5 pixels a step, left when facing left) and keep to
// the ground of the level's collision layer. ex_mentor03 runs its own
// one-time scene: it walks the heroine to it, appears and says "#s43".
#include "engine/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/text/text_cells.h"

using namespace vsl;

namespace game::text::ex_mentor {

game::Var run_mode("run_mode"), stand_count("stand_count"), anim("anim"), temp_anim("temp_anim"),
    animbool("animbool"), anim_speed("anim_speed"), anim_point("anim_point"), anim_count("anim_count"),
    anim_frame_con("anim_frame_con"), animloop("animloop"), animchan("animchan"), ivent_on("ivent_on"),
    ivent_count("ivent_count");

constexpr double kStandA = 914;
constexpr double kStandB = 915;
constexpr double kWalk00 = 916;
constexpr double kWalk01 = 918;
constexpr int32_t kSceneSeen = 242;

void PuppetCreate(Ev& e) {
    e[run_mode] = 0;
    e[stand_count] = 0;
    e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "collision_map");
    for (const game::Var* v : {&sprite_anim, &anim, &temp_anim})
        e[*v] = kWalk00;
    for (const game::Var* v : {&animbool, &anim_speed, &anim_point, &anim_count, &anim_frame_con})
        e[*v] = 0;
    const int32_t row = ARRAY_INDEX_ROW_STRIDE;
    const double loops[2][3] = {{kStandA, 7, 7}, {kStandB, 7, 7}};
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t c = 0; c < 3; ++c)
            e[animloop][r * row + c] = loops[r][c];
    e[animchan][0] = 519;
    e[animchan][1] = 537;
}

// Sinks 2 pixels a step through air, rises up to 10 out of the ground.
void FollowGround(Ev& e) {
    e[bv_y] += 2;
    for (int32_t i = 0; i < 10; ++i) {
        const double x = e[bv_x], y = e[bv_y];
        if (Truthy(e.script(vsl_Script_TestCollision, x, y + 32))) e[bv_y] = y - 1;
    }
}

void Walk(Ev& e, double walkSprite, double speed) {
    if (!Eq(e[sprite_anim], walkSprite)) e[sprite_anim] = walkSprite;
    const double x = e[bv_x];
    e[bv_x] = Eq(e[bv_image_xscale], 1) ? x - speed : x + speed;
}

// Stands with the pose animator at rest until the controller asks it to walk.
KK_EVENT_OF(ex_mentor00, Create_0, PuppetCreate(e))

// Walks at 2 pixels a step, or stands alternating its two standing poses
// every 150 steps; always keeps to the ground.
extern "C" void vsl_Object_ex_mentor00_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (e[run_mode]) {
        Walk(e, kWalk00, 2);
    } else {
        const double pose = e[sprite_anim];
        if (!Eq(pose, kStandA) && !Eq(pose, kStandB)) {
            e[sprite_anim] = kStandA;
            e[stand_count] = 0;
        }
        e[stand_count] += 1;
        if (Eq(e[stand_count], 150)) e[sprite_anim] = kStandB;
        if (Eq(e[stand_count], 300)) {
            e[sprite_anim] = kStandA;
            e[stand_count] = 0;
        }
    }
    FollowGround(e);
    e.script(vsl_Script_cnc_animation, 0);
}

KK_EVENT_OF(ex_mentor00, PreCreate_0, e.call(fn_event_inherited))

// The second puppet starts as the first: standing, its walk sprite ready,
// on the level's collision layer.
KK_EVENT_OF(ex_mentor01, Create_0, PuppetCreate(e))

// Walks at 1.5 pixels a step once asked; standing, it keeps its own sprite.
extern "C" void vsl_Object_ex_mentor01_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (e[run_mode]) Walk(e, kWalk01, 1.5);
    FollowGround(e);
    e.script(vsl_Script_cnc_animation, 0);
}

KK_EVENT_OF(ex_mentor01, PreCreate_0, e.call(fn_event_inherited))

// Faces right and waits for its scene.
extern "C" void vsl_Object_ex_mentor03_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[bv_image_xscale] = -1;
    for (const game::Var* v : {&count, &ivent_on, &ivent_count})
        e[*v] = 0;
}

// Until its scene has been seen: walks the heroine left while on screen,
// appears when she is within 128 pixels, says "#s43" after 90 steps and
// gives the control back when the message ends.
extern "C" void vsl_Object_ex_mentor03_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Truthy(e.script(vsl_Script_pause_code))) return;
    if (Truthy(e.script(vsl_Script_frameout, 0, 0))) return;
    e.line(3);
    if (!Equal(global[save_temp][kSceneSeen], Text("1"))) {
        if (e[ivent_on]) {
            e[ivent_count] += 1;
            if (Eq(e[ivent_count], 90)) {
                e.script(vsl_Script_message_create, "#s43");
                global[music_play] = "ivent03";
            }
            if (Gt(e[ivent_count], 90) && Truthy(e.script(vsl_Script_message_end, "#s43"))) {
                global[save_temp][kSceneSeen] = "1";
                e.of(obj_input_task)[ignore_A] = 0;
                global[music_play] = "bgm02";
            }
        } else {
            e[bv_image_alpha] = 0;
            if (Lt(e.of(obj_player)[bv_x], e[bv_x] + 128)) {
                e[ivent_on] = 1;
                e.of(obj_input_task)[ignore_A] = 1;
                e.of(obj_player)[player_dir] = -1;
                global[music_play] = "4";
                double vx = 0, vy = 0;
                TxtViewCorner(e, vx, vy);
                e.call(fn_instance_create_depth, vx, vy, -500, obj_surface_noiz_effect);
                e[bv_image_alpha] = 1;
            } else {
                e.of(obj_input_task)[ignore_A] = 1;
                e.of(obj_input_task)[v_button_left] = 1;
                e.of(obj_player)[ivent_action] = 1;
                global[music_play] = "0";
            }
        }
    }
    e.line(4);
    e[bv_depth] = e.of(obj_player_vision)[bv_depth] + 10;
    e.line(5);
    if (Le(e[bv_image_index], 1)) e[count] += 1;
    if (Lt(e[count], 120)) {
        e[bv_image_speed] = 0;
        e[bv_image_index] = 0;
    } else {
        e[bv_image_speed] = 1;
    }
}

// Drawn as its sprite stands (hidden by its alpha until it appears).
KK_EVENT_OF(ex_mentor03, Draw_0, e.call(fn_draw_self))

KK_EVENT_OF(ex_mentor03, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::text::ex_mentor
