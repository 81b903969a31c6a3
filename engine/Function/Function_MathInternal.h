// The routines of the maths family, shared between its source files and its
// registration table. Only engine/Function includes this.
#pragma once

#include "engine/Function/Function_Args.h"

// maths and random
KK_BUILTIN(F_abs);
KK_BUILTIN(F_round);
KK_BUILTIN(F_floor);
KK_BUILTIN(F_ceil);
KK_BUILTIN(F_sign);
KK_BUILTIN(F_frac);
KK_BUILTIN(F_sqrt);
KK_BUILTIN(F_sqr);
KK_BUILTIN(F_exp);
KK_BUILTIN(F_ln);
KK_BUILTIN(F_log2);
KK_BUILTIN(F_log10);
// The base is the first argument and the number the second: a base of 2 with 8 gives 3.
KK_BUILTIN(F_logn);
KK_BUILTIN(F_power);
KK_BUILTIN(F_degtorad);
KK_BUILTIN(F_radtodeg);
KK_BUILTIN(F_clamp);
KK_BUILTIN(F_lerp);
KK_BUILTIN(F_dot_product);
KK_BUILTIN(F_dot_product_3d);
KK_BUILTIN(F_mean);
// These three take radians. The forms with a leading d take degrees and run through the same
// helper, so a change there reaches both sets.
KK_BUILTIN(F_sin);
KK_BUILTIN(F_cos);
KK_BUILTIN(F_tan);
// arcsin and arccos, with their degree forms, report an error and give 0 for an argument outside
// -1..1 or NaN; the arctangents accept any number.
KK_BUILTIN(F_arcsin);
KK_BUILTIN(F_arccos);
KK_BUILTIN(F_arctan);
KK_BUILTIN(F_arctan2);
KK_BUILTIN(F_dsin);
KK_BUILTIN(F_dcos);
KK_BUILTIN(F_dtan);
KK_BUILTIN(F_darcsin);
KK_BUILTIN(F_darccos);
KK_BUILTIN(F_darctan);
KK_BUILTIN(F_darctan2);
KK_BUILTIN(F_point_distance);
KK_BUILTIN(F_point_distance_3d);
KK_BUILTIN(F_point_direction);
KK_BUILTIN(F_lengthdir_x);
KK_BUILTIN(F_lengthdir_y);
KK_BUILTIN(F_dot_product_normalised);
KK_BUILTIN(F_dot_product_3d_normalised);
KK_BUILTIN(F_angle_difference);
// The number of arguments comes from argc, and with none the result is the real 0. F_max3 and
// F_min3 only pass their arguments on to this pair.
KK_BUILTIN(F_max);
KK_BUILTIN(F_min);
KK_BUILTIN(F_max3);
KK_BUILTIN(F_min3);
KK_BUILTIN(F_median);
KK_BUILTIN(F_choose);
KK_BUILTIN(F_math_get_epsilon);
KK_BUILTIN(F_math_set_epsilon);
// Random calls share one generator, so adding, removing or reordering a drawing call changes what
// later calls return. Reading the seed draws nothing.
KK_BUILTIN(F_random);
KK_BUILTIN(F_random_range);
KK_BUILTIN(F_irandom);
// Accepts its bounds in either order and can return both of them, as irandom can return its own
// bound.
KK_BUILTIN(F_irandom_range);
KK_BUILTIN(F_random_set_seed);
KK_BUILTIN(F_random_get_seed);
KK_BUILTIN(F_randomize);
KK_BUILTIN(F_random_use_old_version);

// texts
KK_BUILTIN(F_string_length);
KK_BUILTIN(F_string_byte_length);
KK_BUILTIN(F_string_char_at);
KK_BUILTIN(F_string_ord_at);
KK_BUILTIN(F_string_byte_at);
KK_BUILTIN(F_string_set_byte_at);
KK_BUILTIN(F_string_copy);
KK_BUILTIN(F_string_delete);
KK_BUILTIN(F_string_insert);
KK_BUILTIN(F_string_pos);
KK_BUILTIN(F_string_count);
KK_BUILTIN(F_string_replace);
KK_BUILTIN(F_string_replace_all);
KK_BUILTIN(F_string_repeat);
KK_BUILTIN(F_string_lower);
KK_BUILTIN(F_string_upper);
KK_BUILTIN(F_string_letters);
KK_BUILTIN(F_string_digits);
KK_BUILTIN(F_string_lettersdigits);
KK_BUILTIN(F_string_format);
KK_BUILTIN(F_string_hash_to_newline);
KK_BUILTIN(F_chr);
KK_BUILTIN(F_ansi_char);
KK_BUILTIN(F_ord);

// arrays
KK_BUILTIN(F_array_create);
KK_BUILTIN(F_array_copy);
KK_BUILTIN(F_array_equals);
KK_BUILTIN(F_array_length_1d);
KK_BUILTIN(F_array_height_2d);
KK_BUILTIN(F_array_length_2d);
KK_BUILTIN(F_array_get);
KK_BUILTIN(F_array_get_2D);
KK_BUILTIN(F_array_set);
KK_BUILTIN(F_array_set_pre);
KK_BUILTIN(F_array_set_post);
KK_BUILTIN(F_array_set_2D);
KK_BUILTIN(F_array_set_2D_pre);
KK_BUILTIN(F_array_set_2D_post);

// types
KK_BUILTIN(F_is_real);
KK_BUILTIN(F_is_string);
KK_BUILTIN(F_is_array);
KK_BUILTIN(F_is_ptr);
KK_BUILTIN(F_is_vec3);
KK_BUILTIN(F_is_undefined);
KK_BUILTIN(F_is_int32);
KK_BUILTIN(F_is_vec4);
KK_BUILTIN(F_is_matrix);
KK_BUILTIN(F_is_int64);
KK_BUILTIN(F_is_bool);
KK_BUILTIN(F_is_nan);
KK_BUILTIN(F_is_infinity);
KK_BUILTIN(F_typeof);
KK_BUILTIN(F_real);
KK_BUILTIN(F_bool);
KK_BUILTIN(F_int64);
KK_BUILTIN(F_ptr);
KK_BUILTIN(F_string);
