// The defeat sequences' shared pieces (see defeat_sequence.h).
#include "game/bosses/common/defeat_sequence.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_defeat.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace game::bosses {

game::Var ds_x_pos("x_pos"), ds_x_shake("x_shake"), ds_bomb_count("bomb_count"), ds_bomb_count2("bomb_count2"),
    ds_interval("interval"), ds_interval_count("interval_count"), ds_drop_rot("drop_rot"), ds_landing("landing"),
    ds_landing_count("landing_count"), ds_ivent00a("ivent00a"), ds_ivent00b("ivent00b"), ds_ivent00c("ivent00c"),
    ds_anim("anim"), ds_run_count("run_count"), ds_scroll_x("scroll_x"), ds_demo_end("demo_end"),
    ds_demo_end_count("demo_end_count"), ds_out_true("out_true"), ds_break_up("break_up"),
    ds_message_true("message_true"), ds_message_count("message_count"), ds_OS("OS"), ds_player_dir("player_dir");

namespace {

game::Builtin dsf_draw_set_alpha("draw_set_alpha"), dsf_draw_set_colour("draw_set_colour"),
    dsf_draw_rectangle("draw_rectangle"), dsf_draw_self("draw_self");

constexpr double kExplosions = 24;
constexpr double kSpread = 48;
constexpr double kConsole = 6;

enum class DefeatShake { Light, Heavy };

void DefeatRumble(CInstance* self, CInstance* other, DefeatShake shake, DefeatPad pad) {
    const bool heavy = shake == DefeatShake::Heavy;
    if (Eq(NumGlobal(ds_OS), kConsole)) {
        game::RunScript(vsl_Script_swc_pad_shake, self, other, Real(0), Real(1), Real(heavy ? 160 : 40),
                        Real(heavy ? 320 : 1280));
    } else if (pad == DefeatPad::Everywhere) {
        if (heavy) BossPadShake(self, other, 30, 1, 1);
        else BossPadShake(self, other, 0, 0.2, 0.2);
    }
}

void DefeatAdd(CInstance* self, const VarCell& var, double by) {
    BossSetNum(self, var, NumSelf(self, var) + by);
}

// One small explosion: a burst and a puff at random offsets, a light shake.
void DefeatExplosion(CInstance* self, CInstance* other) {
    BossSetNum(self, ds_bomb_count, -10);
    DefeatAdd(self, ds_bomb_count2, 1);
    const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
    const double r1 = BossRandom(self, other, -kSpread, kSpread);
    const double r2 = BossRandom(self, other, -kSpread, kSpread);
    BossCreate(self, other, x + r1, y + r2, 0, obj_bomb_maker);
    const double r3 = BossRandom(self, other, -kSpread, kSpread);
    const double r4 = BossRandom(self, other, -kSpread, kSpread);
    BossCreate(self, other, x + r3, y + r4, 0, obj_smoke);
    BossShake(self, other, 3);
}

void DefeatFinalBlast(CInstance* self, CInstance* other, DefeatPad pad) {
    const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
    const int32_t big = BossCreate(self, other, x, y, 0, obj_bomb_maker);
    BossSetOf(big, eo_is_big, 1);
    BossCreate(self, other, x, y, -500, obj_hyper_bomb);
    BossSetNum(self, ds_interval, 1);
    BossShake(self, other, 16);
    BossCreate(self, other, x, y, -100, obj_boss_destroy_ring);
    DefeatRumble(self, other, DefeatShake::Heavy, pad);
}

} // namespace

void DefeatCreate(CInstance* self, CInstance* other, bool withRunSpeed) {
    const double x = NumSelf(self, bv_x);
    BossSetNum(self, ds_x_pos, x);
    for (const VarCell* zero : {&ds_x_shake, &bo_count, &ds_bomb_count, &ds_bomb_count2, &ds_interval,
                                &ds_interval_count, &bo_drop, &ds_drop_rot, &bo_start_y, &ds_landing,
                                &ds_landing_count, &ds_ivent00a, &ds_ivent00b, &ds_ivent00c, &ds_anim})
        BossSetNum(self, *zero, 0);
    if (withRunSpeed) BossSetNum(self, bo_move_speed, 0);
    BossSetNum(self, ds_run_count, 0);
    BossSetNum(self, bo_camera_vs, 1);
    BossSetNum(self, ds_scroll_x, x);
    BossSetNum(self, ds_demo_end, 0);
    BossSetNum(self, ds_demo_end_count, 0);
    BossSetNum(self, bd_bosslash_mode, 0);
    BossSetNum(self, bo_x_set_left, 9024);
    BossSetNum(self, bo_x_set_right, 10176);
    BossSetNum(self, bo_y_set_bottom, 1696);
    game::RunScript(vsl_Script_enemy_direction, self, other);
    Set(self, v_collision_Tiles, Call(self, other, fn_layer_tilemap_get_id, Text("collision_map")));
    for (const VarCell* zero : {&bo_gravity_C, &ds_out_true, &ds_break_up, &ds_message_true, &ds_message_count})
        BossSetNum(self, *zero, 0);
}

void DefeatPreCreate(CInstance* self, CInstance* other) {
    EnemyPreCreate(self, other);
}

bool DefeatHeld(CInstance* self, CInstance* other) {
    if (Truthy(game::RunScript(vsl_Script_pause_code, self, other))) return true;
    return Truthy(game::RunScript(vsl_Script_theworld, self, other));
}

void DefeatCount(CInstance* self) {
    DefeatAdd(self, ds_x_shake, 1);
    DefeatAdd(self, bo_count, 1);
    DefeatAdd(self, ds_bomb_count, 1);
}

void DefeatChainStep(CInstance* self, CInstance* other, DefeatPad pad) {
    BossSetNum(self, bv_x, NumSelf(self, ds_x_pos) + 2 * BossSin(self, other, 45 * NumSelf(self, ds_x_shake)));
    DefeatAdd(self, bv_y, -0.2);
    if (!Lt(NumSelf(self, ds_bomb_count2), kExplosions)) {
        DefeatFinalBlast(self, other, pad);
        return;
    }
    if (Ge(NumSelf(self, ds_bomb_count), 1)) DefeatExplosion(self, other);
    if (!Exists(self, obj_textbox)) DefeatRumble(self, other, DefeatShake::Light, pad);
}

void DefeatInputBlock(CInstance* self) {
    if (Eq(NumSelf(self, bo_count), 15)) BossSetOf(obj_input_task, eo_ignore_A, 1);
}

void DefeatMusicFade(CInstance* self) {
    if (Eq(NumSelf(self, bo_count), 20) && Eq(NumSelf(self, bd_bosslash_mode), 0))
        SetGlobal(bo_music_play, Text("0"));
}

void DefeatShortPhase(CInstance* self, CInstance* other, const DefeatShortEnd& end) {
    if (!Truthy(Get(self, ds_interval))) {
        DefeatChainStep(self, other, end.pad);
        return;
    }
    if (end.music != nullptr) DefeatHandBack(end.music);
    if (end.beforeRemoval != nullptr) end.beforeRemoval(self, other);
    DefeatDestroySelf(self, other);
}

void DefeatStillStep(CInstance* self, CInstance* other, double subimage, const DefeatShortEnd& end) {
    if (DefeatHeld(self, other)) return;
    BossSetNum(self, bv_image_speed, 0);
    BossSetNum(self, bv_image_index, subimage);
    DefeatCount(self);
    DefeatShortPhase(self, other, end);
    DefeatInputBlock(self);
    DefeatMusicFade(self);
}

void DefeatHandBack(const char* music) {
    BossSetOf(obj_input_task, eo_ignore_A, 0);
    SetGlobal(bo_music_play, Text(music));
    BossSetOf(obj_scroll, bo_wall_mode, 0);
    BossSetOf(obj_scroll, bo_scroll_mode, 0);
}

void DefeatDestroySelf(CInstance* self, CInstance* other) {
    Call(self, other, fn_instance_destroy);
}

void DefeatDrawSelf(CInstance* self, CInstance* other) {
    Call(self, other, dsf_draw_self);
}

void DefeatFadeDraw(CInstance* self, CInstance* other) {
    double a = NumSelf(self, ds_demo_end_count);
    if (Ge(a, 1)) a = 1;
    if (Le(a, 0)) a = 0;
    if (!Gt(a, 0)) return;
    Call(self, other, dsf_draw_set_alpha, Real(a));
    Call(self, other, dsf_draw_set_colour, Real(0));
    Call(self, other, dsf_draw_rectangle, Real(-1), Real(-1), Real(642), Real(362), Real(0));
    Call(self, other, dsf_draw_set_colour, Real(16777215));
    Call(self, other, dsf_draw_set_alpha, Real(1));
}

} // namespace game::bosses
