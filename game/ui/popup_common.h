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
// Must stay true: the cells are named as the game names them, the routines
// carry the panels' prefix Pu; the built-ins and built-in variables of
// the script library (game/scripts/script_cells.h), the status display's
// drawing helpers (gauge_cells.h) and the effects' small helpers
// (effect_common.h) are reused rather than declared again. Numbers compare
// through the runtime's tolerant comparison.
#pragma once

#include <cstdint>

#include "engine/Code/Code_Game.h"
#include "game/effects/effect_common.h"
#include "game/scripts/script_cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/ui/gauge_cells.h"

class CInstance;

namespace game::ui {

using namespace game::scripts;

// --- the sprite-font texts ---------------------------------------------------------------------
extern game::Var wake_on, wake_count2, up_mode, not_end, kazari_count, font_surf, des_count2;
// --- the weapon-get panel ----------------------------------------------------------------------
extern game::Var instance_array, total_instance_count, instance_span;
// --- the story card and the level indicator ----------------------------------------------------
extern game::Var sprite_number, x_temp, y_temp, katamuki, story_sprite_A, story_sprite_B, story_sprite_C,
    story_sprite_D, back_alpha;
// --- the enemy status panel --------------------------------------------------------------------
extern game::Var enemy, enemy_number, temp_number, txt_num, wake, vision_count, pause_up, text_up,
    vison_pluse;
// --- the raster wave ---------------------------------------------------------------------------
extern game::Var raster_array, wake_loop, sprite_depth, span, total_alpha, wave;

// --- other objects' and globals ----------------------------------------------------------------
// The pause screen's, the input manager's, the message window's, the
// heroine's, the game-over screen's and the status display's.
extern game::Var skill_black;

// --- built-ins beyond the script library's and the status display's -----------------------------
extern game::Builtin fn_gpu_set_blendenable, fn_gpu_set_colorwriteenable, fn_gpu_set_alphatestenable;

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
