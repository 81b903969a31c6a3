// The creation codes of the placed instances of room stage02 (Stage 2): each
// row is the code of one placed instance, vsl_RoomCC_stage02_<n>_Create
// (see roomcc_cells.h), and gives it the values that differ from its
// object's, after the instance's own Create has run. Every array literal
// is a fresh array, never shared with another instance.
#include "game/stages/roomcc_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::roomcc_stage02 {
using namespace game::scripts;
using namespace game::roomcc;

// A background tree, frame 1 of the parallax set.
KK_ROOM_CODE(stage02, 0, {bv_image_index, 1})
// A background tree, frame 2 of the parallax set.
KK_ROOM_CODE(stage02, 1, {bv_image_index, 2})
// A background tree, frame 1 of the parallax set.
KK_ROOM_CODE(stage02, 2, {bv_image_index, 1})
// A background tree, frame 2 of the parallax set.
KK_ROOM_CODE(stage02, 3, {bv_image_index, 2})
// A background tree, frame 0 of the parallax set.
KK_ROOM_CODE(stage02, 4, {bv_image_index, 0})
// A background tree, frame 1 of the parallax set.
KK_ROOM_CODE(stage02, 5, {bv_image_index, 1})
// A background tree, frame 0 of the parallax set.
KK_ROOM_CODE(stage02, 6, {bv_image_index, 0})
// A background tree, frame 1 of the parallax set.
KK_ROOM_CODE(stage02, 7, {bv_image_index, 1})
// A rope elevator rising 256 px on anchor 100509.
KK_ROOM_CODE(stage02, 8, {rope_array, {0, -272, -80, 0, 0, 40}}, {end_ob, 100509}, {y_dis, 256})
// A rope elevator rising 320 px on anchor 100511.
KK_ROOM_CODE(stage02, 9, {rope_array, {0, -336, 144, 0, 0, 152}}, {end_ob, 100511}, {y_dis, 320})
// A rope elevator rising 416 px on anchor 100513.
KK_ROOM_CODE(stage02, 10, {rope_array, {0, -432, -80, 0, 0, 40}}, {end_ob, 100513}, {y_dis, 416})
// A background tree, frame 0 of the parallax set.
KK_ROOM_CODE(stage02, 11, {bv_image_index, 0})
// A background tree, frame 1 of the parallax set.
KK_ROOM_CODE(stage02, 12, {bv_image_index, 1})
// A background tree, frame 2 of the parallax set.
KK_ROOM_CODE(stage02, 13, {bv_image_index, 2})
// A background tree, frame 2 of the parallax set.
KK_ROOM_CODE(stage02, 14, {bv_image_index, 2})
// A background tree, frame 0 of the parallax set.
KK_ROOM_CODE(stage02, 15, {bv_image_index, 0})
// A background tree, frame 1 of the parallax set.
KK_ROOM_CODE(stage02, 16, {bv_image_index, 1})
// A background tree, frame 2 of the parallax set.
KK_ROOM_CODE(stage02, 17, {bv_image_index, 2})
// A background tree, frame 2 of the parallax set.
KK_ROOM_CODE(stage02, 18, {bv_image_index, 2})
// A rock door or switch of pair 2.
KK_ROOM_CODE(stage02, 19, {serial_number, 2})
// A rock door or switch of pair 2.
KK_ROOM_CODE(stage02, 20, {serial_number, 2})
// A rock door or switch of pair 2.
KK_ROOM_CODE(stage02, 21, {serial_number, 2})
// An instance drawn mirrored.
KK_ROOM_CODE(stage02, 22, {bv_image_xscale, -1})
// An enemy showing face 1, mirrored, normal resistances.
KK_ROOM_CODE(stage02, 23, {attri_array, {5, 5, 5, 5, 5, 5, 5}}, {face_number, 1}, {face_dir, -1})
// An enemy showing face 1, mirrored, normal resistances.
KK_ROOM_CODE(stage02, 24, {attri_array, {5, 5, 5, 5, 5, 5, 5}}, {face_number, 1}, {face_dir, -1})
// A beam enemy reaching to (96, 128), fire.
KK_ROOM_CODE(stage02, 25, {xpos, 96}, {ypos, 128}, {attribute, 1})
// A beam enemy reaching to (-96, 128), wind.
KK_ROOM_CODE(stage02, 26, {xpos, -96}, {ypos, 128}, {attribute, 0})
// An enemy strip stretched to 6 columns.
KK_ROOM_CODE(stage02, 27, {xscale, 6}, {fit_mode, 0})
// An enemy strip stretched to 3 columns.
KK_ROOM_CODE(stage02, 28, {xscale, 3}, {fit_mode, 0})
// An enemy strip stretched to 4 columns.
KK_ROOM_CODE(stage02, 29, {xscale, 4}, {fit_mode, 0})
// A pick-up: item 92.
KK_ROOM_CODE(stage02, 30, {item_number, 92})
// A pick-up: item 91.
KK_ROOM_CODE(stage02, 31, {item_number, 91})
// A pick-up: item 94.
KK_ROOM_CODE(stage02, 32, {item_number, 94})
// A pick-up: item 95.
KK_ROOM_CODE(stage02, 33, {item_number, 95})
// A pick-up: item 93.
KK_ROOM_CODE(stage02, 34, {item_number, 93})
// A beam enemy reaching to (16, 96), wind.
KK_ROOM_CODE(stage02, 35, {xpos, 16}, {ypos, 96}, {attribute, 0})
// A beam enemy reaching to (128, 0), fire.
KK_ROOM_CODE(stage02, 36, {xpos, 128}, {ypos, 0}, {attribute, 1})
// A beam enemy reaching to (96, 0), wind.
KK_ROOM_CODE(stage02, 37, {xpos, 96}, {ypos, 0}, {attribute, 0})
// A beam enemy reaching to (-56, 96), wind.
KK_ROOM_CODE(stage02, 38, {xpos, -56}, {ypos, 96}, {attribute, 0})
// A beam enemy reaching to (56, 96), fire.
KK_ROOM_CODE(stage02, 39, {xpos, 56}, {ypos, 96}, {attribute, 1})
// A beam enemy reaching to (-112, 128), fire.
KK_ROOM_CODE(stage02, 40, {xpos, -112}, {ypos, 128}, {attribute, 1})
// A beam enemy reaching to (64, 160), wind.
KK_ROOM_CODE(stage02, 41, {xpos, 64}, {ypos, 160}, {attribute, 0})
// A beam enemy reaching to (0, 128), wind, travelling to (32, 0) and back.
KK_ROOM_CODE(stage02, 42, {xpos, 0}, {ypos, 128}, {attribute, 0}, {move_array, {32, 0, 0, 0}})
// A beam enemy reaching to (0, 128), fire, travelling to (-32, 0) and back.
KK_ROOM_CODE(stage02, 43, {xpos, 0}, {ypos, 128}, {attribute, 1}, {move_array, {-32, 0, 0, 0}})
// A beam enemy reaching to (0, 128), fire, travelling to (-32, 0) and back.
KK_ROOM_CODE(stage02, 44, {xpos, 0}, {ypos, 128}, {attribute, 1}, {move_array, {-32, 0, 0, 0}})
// A beam enemy reaching to (0, 128), wind, travelling to (32, 0) and back.
KK_ROOM_CODE(stage02, 45, {xpos, 0}, {ypos, 128}, {attribute, 0}, {move_array, {32, 0, 0, 0}})
// A pick-up: item 20.
KK_ROOM_CODE(stage02, 46, {item_number, 20})
// A pick-up: item 22.
KK_ROOM_CODE(stage02, 47, {item_number, 22})
// A pick-up: item 42.
KK_ROOM_CODE(stage02, 48, {item_number, 42})
// A pick-up: item 71.
KK_ROOM_CODE(stage02, 49, {item_number, 71})
// A rock door or switch of pair 2.
KK_ROOM_CODE(stage02, 50, {serial_number, 2})
// A beam enemy reaching to (24, 104), fire.
KK_ROOM_CODE(stage02, 51, {xpos, 24}, {ypos, 104}, {attribute, 1})
// A beam enemy reaching to (-24, 104), wind.
KK_ROOM_CODE(stage02, 52, {xpos, -24}, {ypos, 104}, {attribute, 0})

} // namespace game::stages::roomcc_stage02
