// The defeat sequences' shared pieces (see defeat_sequence.h).
#include "game/bosses/common/defeat_sequence.h"

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_defeat.h"

using namespace vsl;

namespace game::bosses::defeat_sequence {

constexpr double kExplosions = 24;
constexpr double kSpread = 48;
constexpr double kConsole = 6;

// One small explosion: a burst and a puff at random offsets, a light shake.
void Explosion(Ev& e) {
    e[bomb_count] = -10;
    e[bomb_count2] += 1;
    const double x = e[bv_x], y = e[bv_y];
    const double r1 = random_range(e, -kSpread, kSpread);
    const double r2 = random_range(e, -kSpread, kSpread);
    e.create(x + r1, y + r2, 0, obj_bomb_maker);
    const double r3 = random_range(e, -kSpread, kSpread);
    const double r4 = random_range(e, -kSpread, kSpread);
    e.create(x + r3, y + r4, 0, obj_smoke);
    e.script(vsl_Script_window_shake, 3);
}

void FinalBlast(Ev& e, DefeatPad pad) {
    const double x = e[bv_x], y = e[bv_y];
    const int32_t big = e.create(x, y, 0, obj_bomb_maker);
    e.of(big)[is_big] = 1;
    e.create(x, y, -500, obj_hyper_bomb);
    e[interval] = 1;
    e.script(vsl_Script_window_shake, 16);
    e.create(x, y, -100, obj_boss_destroy_ring);
    DefeatRumble(e, DefeatShake::Heavy, pad);
}

} // namespace game::bosses::defeat_sequence

namespace game::bosses {

game::Var x_shake("x_shake"), drop_rot("drop_rot"), landing("landing"), landing_count("landing_count"),
    ivent00a("ivent00a"), ivent00b("ivent00b"), ivent00c("ivent00c"), run_count("run_count"),
    demo_end("demo_end"), demo_end_count("demo_end_count"), out_true("out_true"), break_up("break_up"),
    message_true("message_true");

void DefeatCreate(Ev& e, bool withRunSpeed) {
    const double x = e[bv_x];
    e[x_pos] = x;
    for (const VarCell* zero :
         {&x_shake, &count, &bomb_count, &bomb_count2, &interval, &interval_count, &drop, &drop_rot, &start_y,
          &landing, &landing_count, &ivent00a, &ivent00b, &ivent00c, &anim})
        e[*zero] = 0;
    if (withRunSpeed) e[move_speed] = 0;
    e[run_count] = 0;
    e[camera_vs] = 1;
    e[scroll_x] = x;
    e[demo_end] = 0;
    e[demo_end_count] = 0;
    e[bosslash_mode] = 0;
    BossArena(e, 9024, 10176, 1696);
    e.script(vsl_Script_enemy_direction);
    e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "collision_map");
    for (const VarCell* zero : {&gravity_C, &out_true, &break_up, &message_true, &message_count})
        e[*zero] = 0;
}

bool DefeatHeld(Ev& e) {
    if (Truthy(e.script(vsl_Script_pause_code))) return true;
    return Truthy(e.script(vsl_Script_theworld));
}

void DefeatCount(Ev& e) {
    e[x_shake] += 1;
    e[count] += 1;
    e[bomb_count] += 1;
}

void DefeatChainStep(Ev& e, DefeatPad pad) {
    using namespace game::bosses::defeat_sequence;
    e[bv_x] = e[x_pos] + 2 * sin360(e, 45 * e[x_shake]);
    e[bv_y] += -0.2;
    if (!Lt(e[bomb_count2], kExplosions)) {
        FinalBlast(e, pad);
        return;
    }
    if (Ge(e[bomb_count], 1)) Explosion(e);
    if (!Exists(e.self, obj_textbox)) DefeatRumble(e, DefeatShake::Light, pad);
}

void DefeatRumble(Ev& e, DefeatShake shake, DefeatPad pad) {
    using namespace game::bosses::defeat_sequence;
    const bool heavy = shake == DefeatShake::Heavy;
    if (Eq(global[OS], kConsole)) {
        e.script(vsl_Script_swc_pad_shake, 0, 1, heavy ? 160 : 40, heavy ? 320 : 1280);
    } else if (pad == DefeatPad::Everywhere) {
        if (heavy)
            e.script(vsl_Script_xinput_pad_shake, 30, 1, 1);
        else
            e.script(vsl_Script_xinput_pad_shake, 0, 0.2, 0.2);
    }
}

void DefeatInputBlock(Ev& e) {
    if (Eq(e[count], 15)) e.of(obj_input_task)[ignore_A] = 1;
}

void DefeatMusicFade(Ev& e) {
    if (Eq(e[count], 20) && Eq(e[bosslash_mode], 0)) global[music_play] = "0";
}

void DefeatShortPhase(Ev& e, const DefeatShortEnd& end) {
    if (!e[interval]) {
        DefeatChainStep(e, end.pad);
        return;
    }
    if (end.music != nullptr) DefeatHandBack(e, end.music);
    if (end.beforeRemoval != nullptr) end.beforeRemoval(e);
    e.call(fn_instance_destroy);
}

void DefeatShortStep(Event& e, const DefeatShortEnd& end) {
    if (DefeatHeld(e)) return;
    e.line(1);
    DefeatCount(e);
    e.line(2);
    if (Eq(e[drop], 0)) DefeatShortPhase(e, end);
    e.line(3);
    DefeatInputBlock(e);
    DefeatMusicFade(e);
}

void DefeatStillStep(Ev& e, double subimage, const DefeatShortEnd& end) {
    if (DefeatHeld(e)) return;
    e[bv_image_speed] = 0;
    e[bv_image_index] = subimage;
    DefeatCount(e);
    DefeatShortPhase(e, end);
    DefeatInputBlock(e);
    DefeatMusicFade(e);
}

void DefeatHandBack(Ev& e, const char* music) {
    e.of(obj_input_task)[ignore_A] = 0;
    global[music_play] = music;
    e.of(obj_scroll)[wall_mode] = 0;
    e.of(obj_scroll)[scroll_mode] = 0;
}

void DefeatFadeDraw(Ev& e) {
    double a = e[demo_end_count];
    if (Ge(a, 1)) a = 1;
    if (Le(a, 0)) a = 0;
    if (!Gt(a, 0)) return;
    e.call(fn_draw_set_alpha, a);
    e.call(fn_draw_set_colour, 0);
    e.call(fn_draw_rectangle, -1, -1, 642, 362, 0);
    e.call(fn_draw_set_colour, 16777215);
    e.call(fn_draw_set_alpha, 1);
}

} // namespace game::bosses
