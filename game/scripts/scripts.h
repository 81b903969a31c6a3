// The shared scripts of the game's script library, for game code that
// calls them directly (by function, as compiled code calls a script).
#pragma once

#include "Files/Code/Code_Link.h"

// The definitions in time_tests.cpp spell this signature out by hand, so a parameter changed here
// has to change there too.
#define KK_GAME_SCRIPT(name)                                                                         \
    ScriptValue& vsl_Script_##name(CInstance* self, CInstance* other, ScriptValue& result, int argc, \
                                   ScriptValue** args)

KK_GAME_SCRIPT(TestCollision);
KK_GAME_SCRIPT(collision_p);
KK_GAME_SCRIPT(collision_r);
KK_GAME_SCRIPT(collision_c);
KK_GAME_SCRIPT(collision_l);
KK_GAME_SCRIPT(TestCollision2);
KK_GAME_SCRIPT(sin360);
KK_GAME_SCRIPT(cos360);
KK_GAME_SCRIPT(dir360);
KK_GAME_SCRIPT(homing360);
KK_GAME_SCRIPT(homing_first360);
KK_GAME_SCRIPT(frameout);
KK_GAME_SCRIPT(enemy_direction);
KK_GAME_SCRIPT(window_shake);
KK_GAME_SCRIPT(perspective);
KK_GAME_SCRIPT(player_damage_script);
KK_GAME_SCRIPT(enemy_status);
KK_GAME_SCRIPT(enemy_item_drop);
KK_GAME_SCRIPT(item_drop_random);
KK_GAME_SCRIPT(cube_create);
KK_GAME_SCRIPT(pattern_random);
KK_GAME_SCRIPT(item_effect);
KK_GAME_SCRIPT(item_destroy);
KK_GAME_SCRIPT(attack_hit_children);
KK_GAME_SCRIPT(rank_judgment);
// Besides answering, it sets the caller's image_speed to 0 while held and gives it back from imgsp
// on resume, or 1 if imgsp was never set.
KK_GAME_SCRIPT(pause_code);
// Same hold, but read from obj_player and saved in imgsp2, so neither hold overwrites the speed
// the other put aside.
KK_GAME_SCRIPT(theworld);
// Works only by writing image_speed; result comes back untouched.
KK_GAME_SCRIPT(slow_motion);
// With n = 5, a count of 5.5 answers 1 while the player's slow is 0, otherwise 0.
KK_GAME_SCRIPT(slow_round);
KK_GAME_SCRIPT(array_shift);
KK_GAME_SCRIPT(array_delete);
KK_GAME_SCRIPT(array_find);
KK_GAME_SCRIPT(one_line_array);
KK_GAME_SCRIPT(list_line);
KK_GAME_SCRIPT(string_right);
KK_GAME_SCRIPT(string_left);
KK_GAME_SCRIPT(string_to_round);
KK_GAME_SCRIPT(string_to_round2);
KK_GAME_SCRIPT(instance_search);
KK_GAME_SCRIPT(patapata_number);
KK_GAME_SCRIPT(cnc_animation);
KK_GAME_SCRIPT(draw_nineslice);
KK_GAME_SCRIPT(draw_nineslice_ext);
KK_GAME_SCRIPT(onetime_sprite);
KK_GAME_SCRIPT(map_sprite_change);

#undef KK_GAME_SCRIPT
