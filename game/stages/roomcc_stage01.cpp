// The creation codes of the placed instances of room stage01 (Stage 1): each
// row is the code of one placed instance, vsl_RoomCC_stage01_<n>_Create
// (see roomcc_cells.h), and gives it the values that differ from its
// object's, after the instance's own Create has run. Every array literal
// is a fresh array, never shared with another instance.
#include "game/stages/roomcc_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::roomcc_stage01 {
using namespace game::scripts;
using namespace game::roomcc;

// A platform travelling to (0, -128) and back.
KK_ROOM_CODE(stage01, 0, {move_array, {0, -128, 0, 0}})
// A platform travelling to (0, 128) and back.
KK_ROOM_CODE(stage01, 1, {move_array, {0, 128, 0, 0}})
// A platform travelling to (0, -128) and back.
KK_ROOM_CODE(stage01, 2, {move_array, {0, -128, 0, 0}})
// A platform travelling to (-96, 0) and back.
KK_ROOM_CODE(stage01, 3, {move_array, {-96, 0, 0, 0}})
// A platform travelling to (0, 96) and back.
KK_ROOM_CODE(stage01, 4, {move_array, {0, 96, 0, 0}})
// A platform travelling to (0, -96) and back.
KK_ROOM_CODE(stage01, 5, {move_array, {0, -96, 0, 0}})
// A platform travelling to (96, 0) and back.
KK_ROOM_CODE(stage01, 6, {move_array, {96, 0, 0, 0}})
// A platform travelling to (-96, 0) and back.
KK_ROOM_CODE(stage01, 7, {move_array, {-96, 0, 0, 0}})
// A platform travelling to (256, 0) and back.
KK_ROOM_CODE(stage01, 8, {move_array, {256, 0, 0, 0}})
// An enemy showing face 1, normal resistances.
KK_ROOM_CODE(stage01, 9, {attri_array, {5, 5, 5, 5, 5, 5, 5}}, {face_number, 1})
// An enemy showing face 1, mirrored, normal resistances.
KK_ROOM_CODE(stage01, 10, {attri_array, {5, 5, 5, 5, 5, 5, 5}}, {face_number, 1}, {face_dir, -1})
// An enemy strip stretched to 16 columns.
KK_ROOM_CODE(stage01, 11, {xscale, 16}, {fit_mode, 0})
// An enemy strip stretched to 16 columns.
KK_ROOM_CODE(stage01, 12, {xscale, 16}, {fit_mode, 0})
// An enemy strip stretched to 16 columns.
KK_ROOM_CODE(stage01, 13, {xscale, 16}, {fit_mode, 0})
// An enemy strip stretched to 16 columns.
KK_ROOM_CODE(stage01, 14, {xscale, 16}, {fit_mode, 0})
// An enemy strip stretched to 16 columns.
KK_ROOM_CODE(stage01, 15, {xscale, 16}, {fit_mode, 0})
// An enemy strip stretched to 36 columns.
KK_ROOM_CODE(stage01, 16, {xscale, 36}, {fit_mode, 0})
// An enemy strip of 3 columns laid along the ground once.
KK_ROOM_CODE(stage01, 17, {xscale, 3}, {fit_mode, 1})
// An enemy strip of 4 columns laid along the ground once.
KK_ROOM_CODE(stage01, 18, {xscale, 4}, {fit_mode, 1})
// An enemy strip of 4 columns laid along the ground once.
KK_ROOM_CODE(stage01, 19, {xscale, 4}, {fit_mode, 1})
// An enemy strip of 5 columns laid along the ground once.
KK_ROOM_CODE(stage01, 20, {xscale, 5}, {fit_mode, 1})
// An enemy strip of 5 columns laid along the ground once.
KK_ROOM_CODE(stage01, 21, {xscale, 5}, {fit_mode, 1})
// An enemy strip of 4 columns laid along the ground once.
KK_ROOM_CODE(stage01, 22, {xscale, 4}, {fit_mode, 1})
// An enemy strip of 6 columns laid along the ground once.
KK_ROOM_CODE(stage01, 23, {xscale, 6}, {fit_mode, 1})
// An enemy strip of 4 columns laid along the ground once.
KK_ROOM_CODE(stage01, 24, {xscale, 4}, {fit_mode, 1})
// An enemy strip of 5 columns laid along the ground once.
KK_ROOM_CODE(stage01, 25, {xscale, 5}, {fit_mode, 1})
// An enemy strip of 4 columns laid along the ground once.
KK_ROOM_CODE(stage01, 26, {xscale, 4}, {fit_mode, 1})
// An enemy strip of 4 columns laid along the ground once.
KK_ROOM_CODE(stage01, 27, {xscale, 4}, {fit_mode, 1})
// An enemy strip of 6 columns laid along the ground once.
KK_ROOM_CODE(stage01, 28, {xscale, 6}, {fit_mode, 1})
// An enemy strip of 2 columns laid along the ground once.
KK_ROOM_CODE(stage01, 29, {xscale, 2}, {fit_mode, 1})
// An enemy strip of 3 columns laid along the ground once.
KK_ROOM_CODE(stage01, 30, {xscale, 3}, {fit_mode, 1})
// An enemy strip of 2 columns laid along the ground once.
KK_ROOM_CODE(stage01, 31, {xscale, 2}, {fit_mode, 1})
// An enemy strip of 3 columns laid along the ground once.
KK_ROOM_CODE(stage01, 32, {xscale, 3}, {fit_mode, 1})
// A gear shutter: a rope of 2 stretches to anchor 100328.
KK_ROOM_CODE(stage01, 33, {rope_array, {0, -112, -12, 0}}, {end_ob, 100328})
// A gear shutter: a rope of 2 stretches to anchor 100331.
KK_ROOM_CODE(stage01, 34, {rope_array, {0, -112, 12, 0}}, {end_ob, 100331})
// A gear shutter: a rope of 2 stretches to anchor 100333.
KK_ROOM_CODE(stage01, 35, {rope_array, {0, -112, 12, 0}}, {end_ob, 100333})
// A gear shutter: a rope of 2 stretches to anchor 100336.
KK_ROOM_CODE(stage01, 36, {rope_array, {0, -112, -12, 0}}, {end_ob, 100336})
// A rock door or switch of pair 1.
KK_ROOM_CODE(stage01, 37, {serial_number, 1})
// A rock door or switch of pair 1.
KK_ROOM_CODE(stage01, 38, {serial_number, 1})
// A pick-up: item 11.
KK_ROOM_CODE(stage01, 39, {item_number, 11})
// An enemy that takes y 3200 as its ceiling.
KK_ROOM_CODE(stage01, 40, {set_virtual_top, 3200})
// A rock door or switch of pair 1.
KK_ROOM_CODE(stage01, 41, {serial_number, 1})
// A rock door or switch of pair 1.
KK_ROOM_CODE(stage01, 42, {serial_number, 1})
// A rock door or switch of pair 1.
KK_ROOM_CODE(stage01, 43, {serial_number, 1})
// A rock door or switch of pair 1.
KK_ROOM_CODE(stage01, 44, {serial_number, 1})
// A pick-up: item 21.
KK_ROOM_CODE(stage01, 45, {item_number, 21})
// A pick-up: item 41.
KK_ROOM_CODE(stage01, 46, {item_number, 41})
// A pick-up: item 12.
KK_ROOM_CODE(stage01, 47, {item_number, 12})
// A pick-up: item 9.
KK_ROOM_CODE(stage01, 48, {item_number, 9})
// A pick-up: item 17.
KK_ROOM_CODE(stage01, 49, {item_number, 17})
// A beam enemy reaching to (0, 128), wind.
KK_ROOM_CODE(stage01, 50, {xpos, 0}, {ypos, 128}, {attribute, 0})
// A beam enemy reaching to (0, 168), wind.
KK_ROOM_CODE(stage01, 51, {xpos, 0}, {ypos, 168}, {attribute, 0})
// A beam enemy reaching to (0, 168), fire.
KK_ROOM_CODE(stage01, 52, {xpos, 0}, {ypos, 168}, {attribute, 1})
// A beam enemy reaching to (0, 96), fire.
KK_ROOM_CODE(stage01, 53, {xpos, 0}, {ypos, 96}, {attribute, 1})
// A beam enemy reaching to (0, 96), wind.
KK_ROOM_CODE(stage01, 54, {xpos, 0}, {ypos, 96}, {attribute, 0})
// A beam enemy reaching to (96, 80), fire.
KK_ROOM_CODE(stage01, 55, {xpos, 96}, {ypos, 80}, {attribute, 1})
// A beam enemy reaching to (0, 200), wind.
KK_ROOM_CODE(stage01, 56, {xpos, 0}, {ypos, 200}, {attribute, 0})
// A pick-up: item 6.
KK_ROOM_CODE(stage01, 57, {item_number, 6})
// A rock door or switch of pair 3.
KK_ROOM_CODE(stage01, 58, {serial_number, 3})
// A pick-up: item 60.
KK_ROOM_CODE(stage01, 59, {item_number, 60})
// A beam enemy reaching to (0, 160), fire.
KK_ROOM_CODE(stage01, 60, {xpos, 0}, {ypos, 160}, {attribute, 1})
// A pick-up: item 22.
KK_ROOM_CODE(stage01, 61, {item_number, 22})

} // namespace game::stages::roomcc_stage01
