// What the pop-up panels share: their cells, the view corner they place
// themselves from, and the menu check behind which the weapon-get panel and
// the enemy status panel hide.
//
// The panels are the short-lived pictures over play: the sprite-font texts
// (sprite_font_text.h), the weapon-get panel, the story card, the spirit
// level indicator, the enemy status panel, the raster wave and the skill
// darkening. Each is one object file of this folder. They read the status
// display's view corner (`gauge.xx`, `gauge.yy`), the pause screen
// (`scroll`), the heroine and the message window by object index; reading a
// variable of an absent instance is the runner's runtime error, so they live
// where those instances are.
//
// Must stay true: every name here carries the panels' prefixes (pu_ for
// their variables, puo_ for other objects' variables, pug_ for globals, puf_
// for built-ins, Pu for routines); the built-ins and built-in variables of
// the script library (game/scripts/script_cells.h), the status display's
// drawing helpers (gauge_cells.h) and the effects' small helpers
// (effect_common.h) are reused rather than declared again. Numbers compare
// through the runtime's tolerant comparison.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Game.h"
#include "game/effects/effect_common.h"
#include "game/scripts/script_cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/ui/gauge_cells.h"

class CInstance;

namespace game::ui {

// --- the sprite-font texts ---------------------------------------------------------------------
extern game::Var pu_font, pu_display_text, pu_wake_on, pu_wake_count, pu_rot_count, pu_out_count,
    pu_des_count, pu_alpha, pu_start_x, pu_start_y, pu_color, pu_wake_count2, pu_wake_speed, pu_up_mode,
    pu_not_end, pu_kazari_count, pu_font_surf, pu_des_count2, pu_anim;
// --- the weapon-get panel ----------------------------------------------------------------------
extern game::Var pu_cate, pu_serial_number, pu_count, pu_instance_array, pu_total_instance_count,
    pu_instance_span;
// --- the story card and the level indicator ----------------------------------------------------
extern game::Var pu_xx, pu_yy, pu_gravity_C, pu_sprite_number, pu_x_temp, pu_y_temp, pu_katamuki,
    pu_story_sprite_A, pu_story_sprite_B, pu_story_sprite_C, pu_story_sprite_D, pu_back_alpha, pu_des_anim,
    pu_shake_count, pu_sprite_num;
// --- the enemy status panel --------------------------------------------------------------------
extern game::Var pu_enemy, pu_enemy_number, pu_temp_number, pu_txt_num, pu_wake, pu_vision_count, pu_enemy_hp,
    pu_enemy_hp_red, pu_enemy_hp_temp, pu_attri_array, pu_pause_up, pu_text_up, pu_vison_pluse;
// --- the raster wave ---------------------------------------------------------------------------
extern game::Var pu_raster_array, pu_first_on, pu_wake_loop, pu_sprite_anim, pu_sprite_depth, pu_span,
    pu_total_alpha, pu_wave;

// --- other objects' and globals ----------------------------------------------------------------
// The pause screen's, the input manager's, the message window's, the
// heroine's, the game-over screen's and the status display's.
extern game::Var puo_pause_count, puo_quit_mode, puo_status_span, puo_ignore_A, puo_format_temp,
    puo_skill_stop, puo_skill_black, puo_done, puo_xx, puo_yy;
extern game::Var pug_txt, pug_font0x;

// --- built-ins beyond the script library's and the status display's -----------------------------
extern game::Builtin puf_string_char_at, puf_gpu_set_blendenable, puf_gpu_set_colorwriteenable,
    puf_gpu_set_blendmode_ext, puf_gpu_set_blendmode, puf_gpu_set_alphatestenable, puf_draw_surface_part,
    puf_draw_surface_part_ext, puf_draw_line, puf_draw_self, puf_ceil, puf_abs;
extern game::BuiltinVar pub_room;

constexpr double kPuWhite = 16777215;

// The top-left corner of view 0's camera.
double PuViewX(Ev& e);
double PuViewY(Ev& e);
// A menu over play (the key configuration, the game setting, the manual or
// its topic list) is open, or the pause screen asks whether to quit: the
// weapon-get panel and the enemy status panel draw nothing then.
bool PuMenuOpen(Ev& e);
// The whole number of a two-digit glyph code or a kind number
// (`string_to_round`).
double PuWholeNumber(Ev& e, const ScriptValue& text);
// Line `index` of the language's text table.
ScriptValue PuTextLine(double index);
// A sprite frame or a part of one, as the built-ins take them.
void PuSpritePart(Ev& e, double sprite, double frame, double left, double top, double width, double height,
                  double x, double y, double xscale, double yscale, double colour, double alpha);

} // namespace game::ui
