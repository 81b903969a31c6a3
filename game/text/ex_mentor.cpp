// The mentor of the story scenes. ex_mentor00 and ex_mentor01 are puppets
// of the stage-0 and stage-1 controllers: they stand, walk when run_mode is
// set (00 at 2, 01 at 1.5 pixels a step, left when facing left) and keep to
// the ground of the level's collision layer. ex_mentor03 runs its own
// one-time scene: it walks the heroine to it, appears and says "#s43".
#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/text/text_cells.h"

using namespace vsl;
using namespace game::text;
using namespace game::scripts;

namespace {

game::Var mt_run_mode("run_mode"), mt_stand_count("stand_count"), mt_sprite_anim("sprite_anim"), mt_anim("anim"),
    mt_temp_anim("temp_anim"), mt_animbool("animbool"), mt_anim_speed("anim_speed"), mt_anim_point("anim_point"),
    mt_anim_count("anim_count"), mt_anim_frame_con("anim_frame_con"), mt_animloop("animloop"),
    mt_animchan("animchan"), mt_count("count"), mt_ivent_on("ivent_on"), mt_ivent_count("ivent_count");

constexpr double kMentorStandA = 914;
constexpr double kMentorStandB = 915;
constexpr double kMentorWalk00 = 916;
constexpr double kMentorWalk01 = 918;
constexpr int32_t kMentorSceneSeen = 242;

void MentorPuppetCreate(CInstance* self, CInstance* other) {
    Set(self, mt_run_mode, Real(0));
    Set(self, mt_stand_count, Real(0));
    Set(self, v_collision_Tiles, Call(self, other, fn_layer_tilemap_get_id, Text("collision_map")));
    for (const game::Var* v : {&mt_sprite_anim, &mt_anim, &mt_temp_anim})
        Set(self, *v, Real(kMentorWalk00));
    for (const game::Var* v : {&mt_animbool, &mt_anim_speed, &mt_anim_point, &mt_anim_count, &mt_anim_frame_con})
        Set(self, *v, Real(0));
    const int32_t row = ARRAY_INDEX_ROW_STRIDE;
    const double loops[2][3] = {{kMentorStandA, 7, 7}, {kMentorStandB, 7, 7}};
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t c = 0; c < 3; ++c)
            Set(self, mt_animloop, Real(loops[r][c]), r * row + c);
    Set(self, mt_animchan, Real(519), 0);
    Set(self, mt_animchan, Real(537), 1);
}

// Sinks 2 pixels a step through air, rises up to 10 out of the ground.
void MentorFollowGround(CInstance* self, CInstance* other) {
    Set(self, bv_y, Real(NumSelf(self, bv_y) + 2));
    for (int32_t i = 0; i < 10; ++i) {
        const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
        if (Truthy(game::RunScript(vsl_Script_TestCollision, self, other, Real(x), Real(y + 32))))
            Set(self, bv_y, Real(y - 1));
    }
}

void MentorWalk(CInstance* self, double walkSprite, double speed) {
    if (!Eq(NumSelf(self, mt_sprite_anim), walkSprite)) Set(self, mt_sprite_anim, Real(walkSprite));
    const double x = NumSelf(self, bv_x);
    Set(self, bv_x, Real(Eq(NumSelf(self, bv_image_xscale), 1) ? x - speed : x + speed));
}

} // namespace

// Stands with the pose animator at rest until the controller asks it to walk.
void vsl_Object_ex_mentor00_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_ex_mentor00_Create_0");
    MentorPuppetCreate(self, other);
}

// Walks at 2 pixels a step, or stands alternating its two standing poses
// every 150 steps; always keeps to the ground.
void vsl_Object_ex_mentor00_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_ex_mentor00_Step_0");
    if (Truthy(Get(self, mt_run_mode))) {
        MentorWalk(self, kMentorWalk00, 2);
    } else {
        const double pose = NumSelf(self, mt_sprite_anim);
        if (!Eq(pose, kMentorStandA) && !Eq(pose, kMentorStandB)) {
            Set(self, mt_sprite_anim, Real(kMentorStandA));
            Set(self, mt_stand_count, Real(0));
        }
        Set(self, mt_stand_count, Real(NumSelf(self, mt_stand_count) + 1));
        if (Eq(NumSelf(self, mt_stand_count), 150)) Set(self, mt_sprite_anim, Real(kMentorStandB));
        if (Eq(NumSelf(self, mt_stand_count), 300)) {
            Set(self, mt_sprite_anim, Real(kMentorStandA));
            Set(self, mt_stand_count, Real(0));
        }
    }
    MentorFollowGround(self, other);
    game::RunScript(vsl_Script_cnc_animation, self, other, Real(0));
}

void vsl_Object_ex_mentor00_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_ex_mentor00_PreCreate_0");
    Call(self, other, tf_event_inherited);
}

void vsl_Object_ex_mentor01_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_ex_mentor01_Create_0");
    MentorPuppetCreate(self, other);
}

// Walks at 1.5 pixels a step once asked; standing, it keeps its own sprite.
void vsl_Object_ex_mentor01_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_ex_mentor01_Step_0");
    if (Truthy(Get(self, mt_run_mode))) MentorWalk(self, kMentorWalk01, 1.5);
    MentorFollowGround(self, other);
    game::RunScript(vsl_Script_cnc_animation, self, other, Real(0));
}

void vsl_Object_ex_mentor01_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_ex_mentor01_PreCreate_0");
    Call(self, other, tf_event_inherited);
}

// Faces right and waits for its scene.
void vsl_Object_ex_mentor03_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_ex_mentor03_Create_0");
    Set(self, bv_image_xscale, Real(-1));
    for (const game::Var* v : {&mt_count, &mt_ivent_on, &mt_ivent_count})
        Set(self, *v, Real(0));
}

// Until its scene has been seen: walks the heroine left while on screen,
// appears when she is within 128 pixels, says "#s43" after 90 steps and
// gives the control back when the message ends.
void vsl_Object_ex_mentor03_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_ex_mentor03_Step_0");
    frame.Line(1);
    if (Truthy(game::RunScript(vsl_Script_pause_code, self, other))) return;
    if (Truthy(game::RunScript(vsl_Script_frameout, self, other, Real(0), Real(0)))) return;
    frame.Line(3);
    if (!Equal(GetGlobal(txg_save_temp, kMentorSceneSeen), Text("1"))) {
        if (Truthy(Get(self, mt_ivent_on))) {
            Set(self, mt_ivent_count, Real(NumSelf(self, mt_ivent_count) + 1));
            if (Eq(NumSelf(self, mt_ivent_count), 90)) {
                game::RunScript(vsl_Script_message_create, self, other, Text("#s43"));
                SetGlobal(txg_music_play, Text("ivent03"));
            }
            if (Gt(NumSelf(self, mt_ivent_count), 90) &&
                Truthy(game::RunScript(vsl_Script_message_end, self, other, Text("#s43")))) {
                SetGlobal(txg_save_temp, Text("1"), kMentorSceneSeen);
                SetOf(obj_input_task, txi_ignore_A, Real(0));
                SetGlobal(txg_music_play, Text("bgm02"));
            }
        } else {
            Set(self, bv_image_alpha, Real(0));
            if (Lt(NumOf(self, obj_player, bv_x), NumSelf(self, bv_x) + 128)) {
                Set(self, mt_ivent_on, Real(1));
                SetOf(obj_input_task, txi_ignore_A, Real(1));
                SetOf(obj_player, txo_player_dir, Real(-1));
                SetGlobal(txg_music_play, Text("4"));
                double vx = 0, vy = 0;
                TxtViewCorner(self, vx, vy);
                Call(self, other, fn_instance_create_depth, Real(vx), Real(vy), Real(-500),
                     Real(obj_surface_noiz_effect));
                Set(self, bv_image_alpha, Real(1));
            } else {
                SetOf(obj_input_task, txi_ignore_A, Real(1));
                SetOf(obj_input_task, txi_v_button_left, Real(1));
                SetOf(obj_player, txo_ivent_action, Real(1));
                SetGlobal(txg_music_play, Text("0"));
            }
        }
    }
    frame.Line(4);
    Set(self, bv_depth, Real(NumOf(self, obj_player_vision, bv_depth) + 10));
    frame.Line(5);
    if (Le(NumSelf(self, bv_image_index), 1)) Set(self, mt_count, Real(NumSelf(self, mt_count) + 1));
    if (Lt(NumSelf(self, mt_count), 120)) {
        Set(self, bv_image_speed, Real(0));
        Set(self, bv_image_index, Real(0));
    } else {
        Set(self, bv_image_speed, Real(1));
    }
}

void vsl_Object_ex_mentor03_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_ex_mentor03_Draw_0");
    Call(self, other, tf_draw_self);
}

void vsl_Object_ex_mentor03_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_ex_mentor03_PreCreate_0");
    Call(self, other, tf_event_inherited);
}
