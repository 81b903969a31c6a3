// The defeat sequences: the objects NSdestroy_0_<n> that bosses 020, 050,
// 060, 070, 100, 120 and 140 leave in their place when they fall (the boss
// makes one with BossHandOver, boss_defeat.h, and writes `image_xscale`,
// `bosslash_mode` and the arena bounds onto it). Every sequence plays the
// same death: the body trembles and rises while 24 small explosions burst
// around it, one big final blast follows, player input is blocked early and
// the boss music fades; Draw GUI End can fade the screen to black. What
// comes after the blast is each object's own and stays in its file.
//
// The pieces, in the order a sequence's Step calls them:
//
//   if (DefeatHeld(...)) return;        pause_code, then theworld
//   DefeatCount(e);                     x_shake, count, bomb_count + 1
//   [phase] DefeatChainStep(...)        while `interval` is 0
//           or the object's own after-blast stage
//   [the object's own tail]
//   DefeatInputBlock(e);                count 15: input_task.ignore_A = 1
//   DefeatMusicFade(e);                 count 20: music_play "0", unless
//                                       bosslash_mode
//
// DefeatChainStep, one step of the chain:
// - x = x_pos + 2 sin360(45 x_shake), y -= 0.2: a tremble of +-2 pixels
//   with a period of 8 steps over a rise of 0.2 pixel a step;
// - while fewer than 24 explosions came (`bomb_count2`): at `bomb_count` 1
//   or more, `bomb_count` = -10 (one every 11 steps), a `bomb_maker` at
//   (x + r1, y + r2) and a `smoke` at (x + r3, y + r4), depth 0, each r a
//   fresh random_range(-48, 48) drawn in that order, and window_shake(3);
//   then, explosion or not, the light rumble while no `textbox` exists;
// - after the 24th, the final blast, in one step: a `bomb_maker` at (x, y)
//   with `is_big` 1 (depth 0), a `hyper_bomb` (depth -500), `interval` = 1,
//   window_shake(16), a `boss_destroy_ring` (depth -100) and the heavy
//   rumble, whether a `textbox` exists or not.
// Rumble: swc_pad_shake(0, 1, 40, 1280) light and (0, 1, 160, 320) heavy
// when global `OS` is 6 (the console build); otherwise
// xinput_pad_shake(0, 0.2, 0.2) light and (30, 1, 1) heavy, unless the
// object asks for none there (NSdestroy_0_060).
// With the chain starting at `count` 1, explosions come on steps 1, 12 ...
// 254 and the blast on step 255.
//
// DefeatHandBack gives the stage back: `input_task`.`ignore_A` = 0, the
// stage music, `scroll`.`wall_mode` = 0 and `scroll`.`scroll_mode` = 0.
// DefeatFadeDraw (Draw GUI End): `demo_end_count` clamped to 0..1; above
// 0, a black rectangle over the whole screen, (-1, -1) to (642, 362), at
// that alpha, then the colour back to white and the alpha to 1.
//
// What stays true: the pieces keep no state of their own (all of it is in
// the sequence's variables, which DefeatCreate gives their start values);
// the statements and random draws keep their order; comparisons are the
// runtime's (epsilon 0.00001); while paused or in a time stop nothing
// moves, counts or is made, and the draws go on.
#pragma once

#include "engine/Code/Code_Game.h"
#include "game/bosses/common/boss_cells.h"
#include "game/system/cells.h"
#include "game/system/scripts.h"

namespace game::bosses {

// The variables of every defeat sequence beyond the boss folder's cells.
extern game::Var x_shake, drop_rot, landing, landing_count, ivent00a, ivent00b, ivent00c, run_count, demo_end,
    demo_end_count, out_true, break_up, message_true;

// Create: the shared start values, the facing towards the heroine
// (enemy_direction) and the level's collision tiles; arena bounds 9024,
// 10176 over 1696 until the boss writes its own. Every sequence but 020's
// and 140's goes without `move_speed` (withRunSpeed false).
void DefeatCreate(Ev& e, bool withRunSpeed);

// True while the game is paused or time stands still: the Step ends there.
bool DefeatHeld(Ev& e);
void DefeatCount(Ev& e);

// Where the chain rumbles: on the console build always, elsewhere unless
// the object goes without.
enum class DefeatPad { Everywhere, ConsoleOnly };
void DefeatChainStep(Ev& e, DefeatPad pad = DefeatPad::Everywhere);

// The chain's rumble (Rumble, above): light on every step of the small
// explosions, heavy with the final blast. Bosses that play their own chain
// (130) rumble with it too.
enum class DefeatShake { Light, Heavy };
void DefeatRumble(Ev& e, DefeatShake shake, DefeatPad pad = DefeatPad::Everywhere);

void DefeatInputBlock(Ev& e);
void DefeatMusicFade(Ev& e);

// The short form's phase, for the sequences with nothing between the blast
// and the end: while `interval` is 0 the chain; on the step after the
// blast the hand-back with `music` (none when null), the object's own
// last work and its instance_destroy() (the rest of the event runs).
struct DefeatShortEnd {
    const char* music = nullptr;
    DefeatPad pad = DefeatPad::Everywhere;
    void (*beforeRemoval)(Ev& e) = nullptr;
};
void DefeatShortPhase(Ev& e, const DefeatShortEnd& end);
// The whole Step of a short-form sequence that stands as it is: the held
// test, the count (record line 1), the short phase while `drop` is 0 (line
// 2), the input block and the music fade (line 3).
void DefeatShortStep(Event& e, const DefeatShortEnd& end);
// The whole Step of a short-form sequence whose picture stands still on
// one sub-image (`image_speed` 0), written again on every active step.
void DefeatStillStep(Ev& e, double subimage, const DefeatShortEnd& end);

// The hand-back of the stage with its music ("bgm00" ...); the caller
// destroys itself around it.
void DefeatHandBack(Ev& e, const char* music);

// Draw GUI End: the black end fade.
void DefeatFadeDraw(Ev& e);

} // namespace game::bosses

// The events of a sequence with nothing of its own but its Step: PreCreate
// the inherited event, Create the shared start values without the running
// speed, Step the statement given, Draw the body as it stands (draw_self),
// Draw GUI End the black end fade.
#define KK_DEFEAT_EVENTS(object, ...)                                                                        \
    KK_EVENT_OF(object, PreCreate_0, game::enemies::EnemyPreCreate(e))                                       \
    KK_EVENT_OF(object, Create_0, game::bosses::DefeatCreate(e, false))                                      \
    KK_EVENT_OF(object, Step_0, __VA_ARGS__)                                                                 \
    KK_EVENT_OF(object, Draw_0, e.call(game::scripts::fn_draw_self))                                         \
    KK_EVENT_OF(object, Draw_75, game::bosses::DefeatFadeDraw(e))
