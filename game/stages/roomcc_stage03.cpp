// The creation codes of the placed instances of room stage03 (Stage 3): each
// row is the code of one placed instance, vsl_RoomCC_stage03_<n>_Create
// (see roomcc_cells.h), and gives it the values that differ from its
// object's, after the instance's own Create has run. Every array literal
// is a fresh array, never shared with another instance.
#include "game/stages/roomcc_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::roomcc_stage03 {
using namespace game::scripts;
using namespace game::roomcc;

// A water body 2 wide and 1.75 deep (in units of its sprite).
KK_ROOM_CODE(stage03, 0, {xscale, 2}, {yscale, 1.75})
// A water body 2 wide and 1.75 deep (in units of its sprite).
KK_ROOM_CODE(stage03, 1, {xscale, 2}, {yscale, 1.75})
// A water body 2 wide and 1.75 deep (in units of its sprite).
KK_ROOM_CODE(stage03, 2, {xscale, 2}, {yscale, 1.75})
// A water body 3.5 wide and 1 deep (in units of its sprite).
KK_ROOM_CODE(stage03, 3, {xscale, 3.5}, {yscale, 1})
// An enemy showing face 3, mirrored, frame 2, normal resistances.
KK_ROOM_CODE(stage03, 4, {attri_array, {5, 5, 5, 5, 5, 5, 5}}, {face_number, 3}, {face_dir, -1},
             {bv_image_index, 2})
// An enemy showing face 2, mirrored, frame 1, normal resistances.
KK_ROOM_CODE(stage03, 5, {attri_array, {5, 5, 5, 5, 5, 5, 5}}, {face_number, 2}, {face_dir, -1},
             {bv_image_index, 1})
// An enemy showing face 2, frame 1, normal resistances.
KK_ROOM_CODE(stage03, 6, {attri_array, {5, 5, 5, 5, 5, 5, 5}}, {face_number, 2}, {face_dir, 1},
             {bv_image_index, 1})
// An enemy showing face 3, frame 2, normal resistances.
KK_ROOM_CODE(stage03, 7, {attri_array, {5, 5, 5, 5, 5, 5, 5}}, {face_number, 3}, {face_dir, 1},
             {bv_image_index, 2})
// A pick-up: item 23.
KK_ROOM_CODE(stage03, 8, {item_number, 23})
// A pick-up: item 43.
KK_ROOM_CODE(stage03, 9, {item_number, 43})
// A pick-up: item 61.
KK_ROOM_CODE(stage03, 10, {item_number, 61})
// A rock door or switch of pair 3.
KK_ROOM_CODE(stage03, 11, {serial_number, 3})
// A rock door or switch of pair 3.
KK_ROOM_CODE(stage03, 12, {serial_number, 3})
// A pick-up: item 24.
KK_ROOM_CODE(stage03, 13, {item_number, 24})
// A pick-up: item 18.
KK_ROOM_CODE(stage03, 14, {item_number, 18})
// A pick-up: item 23.
KK_ROOM_CODE(stage03, 15, {item_number, 23})
// A rock door or switch of pair 3.
KK_ROOM_CODE(stage03, 16, {serial_number, 3})
// A rock door or switch of pair 3.
KK_ROOM_CODE(stage03, 17, {serial_number, 3})
// A pick-up: item 17.
KK_ROOM_CODE(stage03, 18, {item_number, 17})
// A rock door or switch of pair 4.
KK_ROOM_CODE(stage03, 19, {serial_number, 4})
// A rotating-sword trap on anchor 100833, first blade at 180 degrees, turning backwards.
KK_ROOM_CODE(stage03, 20, {rope_array, {0, -48}}, {end_ob, 100833}, {rot_dis, 360}, {start_angle, 180},
             {rot_dir, -1})
// A rotating-sword trap on anchor 100835, first blade at 0 degrees, turning backwards.
KK_ROOM_CODE(stage03, 21, {rope_array, {0, 0}}, {end_ob, 100835}, {rot_dis, 360}, {start_angle, 0},
             {rot_dir, -1})
// A rotating-sword trap on anchor 100837, first blade at 180 degrees, turning backwards.
KK_ROOM_CODE(stage03, 22, {rope_array, {0, 0}}, {end_ob, 100837}, {rot_dis, 360}, {start_angle, 180},
             {rot_dir, -1})
// A rope-hung enemy on anchor 100861, lowered up to 112 px.
KK_ROOM_CODE(stage03, 23, {rope_array, {0, -16}}, {end_ob, 100861}, {rot_dis, 112})
// A water body 0.5 wide and 1.75 deep (in units of its sprite).
KK_ROOM_CODE(stage03, 24, {xscale, 0.5}, {yscale, 1.75})
// A water body 0.5 wide and 1.75 deep (in units of its sprite).
KK_ROOM_CODE(stage03, 25, {xscale, 0.5}, {yscale, 1.75})
// A water body 2 wide and 2 deep (in units of its sprite).
KK_ROOM_CODE(stage03, 26, {xscale, 2}, {yscale, 2})
// A water body 2 wide and 1.75 deep (in units of its sprite).
KK_ROOM_CODE(stage03, 27, {xscale, 2}, {yscale, 1.75})
// A water body 2 wide and 1.75 deep (in units of its sprite).
KK_ROOM_CODE(stage03, 28, {xscale, 2}, {yscale, 1.75})
// A water body 2 wide and 1.75 deep (in units of its sprite).
KK_ROOM_CODE(stage03, 29, {xscale, 2}, {yscale, 1.75})
// A water body 0.5 wide and 1.75 deep (in units of its sprite).
KK_ROOM_CODE(stage03, 30, {xscale, 0.5}, {yscale, 1.75})
// A water body 2 wide and 2 deep (in units of its sprite).
KK_ROOM_CODE(stage03, 31, {xscale, 2}, {yscale, 2})
// A water body 0.5 wide and 1.75 deep (in units of its sprite).
KK_ROOM_CODE(stage03, 32, {xscale, 0.5}, {yscale, 1.75})
// A water body 2 wide and 1.75 deep (in units of its sprite).
KK_ROOM_CODE(stage03, 33, {xscale, 2}, {yscale, 1.75})
// A water body 2 wide and 1.75 deep (in units of its sprite).
KK_ROOM_CODE(stage03, 34, {xscale, 2}, {yscale, 1.75})
// A rope-hung enemy on anchor 100875, lowered up to 112 px.
KK_ROOM_CODE(stage03, 35, {rope_array, {0, -16}}, {end_ob, 100875}, {rot_dis, 112})
// A beam enemy reaching to (0, 144), fire.
KK_ROOM_CODE(stage03, 36, {xpos, 0}, {ypos, 144}, {attribute, 1})
// A beam enemy reaching to (0, 144), wind.
KK_ROOM_CODE(stage03, 37, {xpos, 0}, {ypos, 144}, {attribute, 0})
// An enemy that settles on the surface in direction -10.
KK_ROOM_CODE(stage03, 38, {installation_mode, 1}, {set_dir, -10})
// An enemy that settles on the surface in direction 185.
KK_ROOM_CODE(stage03, 39, {installation_mode, 1}, {set_dir, 185})
// An enemy that settles on the surface in direction 15.
KK_ROOM_CODE(stage03, 40, {installation_mode, 1}, {set_dir, 15})
// An enemy that settles on the surface in direction 170.
KK_ROOM_CODE(stage03, 41, {installation_mode, 1}, {set_dir, 170})

} // namespace game::stages::roomcc_stage03
