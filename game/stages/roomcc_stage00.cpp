// The creation codes of the placed instances of room stage00 (Stage 0): each
// row is the code of one placed instance, vsl_RoomCC_stage00_<n>_Create
// (see roomcc_cells.h), and gives it the values that differ from its
// object's, after the instance's own Create has run. Every array literal
// is a fresh array, never shared with another instance.
#include "game/stages/roomcc_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::roomcc_stage00 {
using namespace game::scripts;
using namespace game::roomcc;

// A pick-up: item 1.
KK_ROOM_CODE(stage00, 0, {item_number, 1})
// A pick-up: item 0.
KK_ROOM_CODE(stage00, 1, {item_number, 0})
// A water body 7 wide and 2 deep (in units of its sprite).
KK_ROOM_CODE(stage00, 2, {xscale, 7}, {yscale, 2})
// An enemy drawn with sprite 492, hurt only by attribute 1 (double damage).
KK_ROOM_CODE(stage00, 3, {attri_array, {0, 10, 0, 0, 0, 0, 0}}, {bv_sprite_index, 492}, {bv_image_index, 0})
// An enemy drawn with sprite 492, hurt only by attribute 1 (double damage).
KK_ROOM_CODE(stage00, 4, {attri_array, {0, 10, 0, 0, 0, 0, 0}}, {bv_sprite_index, 492}, {bv_image_index, 0})
// A rope shutter: a rope of 3 stretches to anchor 100086.
KK_ROOM_CODE(stage00, 5, {rope_array, {0, -80, -224, 0, 0, 48}}, {end_ob, 100086})
// A rope shutter: a rope of 1 stretch to no anchor.
KK_ROOM_CODE(stage00, 6, {rope_array, {0, -112}}, {end_ob, -1})
// A rope shutter: a rope of 3 stretches to anchor 100091.
KK_ROOM_CODE(stage00, 7, {rope_array, {0, -48, 192, 0, 0, 48}}, {end_ob, 100091})
// A rope shutter: a rope of 3 stretches to anchor 100092.
KK_ROOM_CODE(stage00, 8, {rope_array, {0, -16, 192, 0, 0, 16}}, {end_ob, 100092})
// An enemy drawn with sprite 492, hurt only by attribute 1 (double damage).
KK_ROOM_CODE(stage00, 9, {attri_array, {0, 10, 0, 0, 0, 0, 0}}, {bv_sprite_index, 492}, {bv_image_index, 0})
// A water body 3 wide and 0.75 deep (in units of its sprite).
KK_ROOM_CODE(stage00, 10, {xscale, 3}, {yscale, 0.75})
// A rope shutter: a rope of 3 stretches to anchor 100113.
KK_ROOM_CODE(stage00, 11, {rope_array, {0, -80, -64, 0, 0, 96}}, {end_ob, 100113})
// A pick-up: item 2.
KK_ROOM_CODE(stage00, 12, {item_number, 2})
// A beam enemy reaching to (0, 224), wind.
KK_ROOM_CODE(stage00, 13, {xpos, 0}, {ypos, 224})
// A beam enemy reaching to (0, 224), fire.
KK_ROOM_CODE(stage00, 14, {xpos, 0}, {ypos, 224}, {attribute, 1})
// A beam enemy reaching to (0, 224), fire, travelling to (128, 0) and back.
KK_ROOM_CODE(stage00, 15, {xpos, 0}, {ypos, 224}, {attribute, 1}, {move_array, {128, 0, 0, 0}})
// A beam enemy reaching to (0, 224), wind, travelling to (-128, 0) and back.
KK_ROOM_CODE(stage00, 16, {xpos, 0}, {ypos, 224}, {move_array, {-128, 0, 0, 0}})
// A rock door or switch of pair 0.
KK_ROOM_CODE(stage00, 17, {serial_number, 0})
// A rock door or switch of pair 0.
KK_ROOM_CODE(stage00, 18, {serial_number, 0})
// A rock door or switch of pair 0.
KK_ROOM_CODE(stage00, 19, {serial_number, 0})
// A rock door or switch of pair 0.
KK_ROOM_CODE(stage00, 20, {serial_number, 0})
// A pick-up: item 4.
KK_ROOM_CODE(stage00, 21, {item_number, 4})
// A rope shutter: a rope of 3 stretches to anchor 100127.
KK_ROOM_CODE(stage00, 22, {rope_array, {0, -48, 160, 0, 0, 80}}, {end_ob, 100127})
// A rope shutter: a rope of 3 stretches to anchor 100130.
KK_ROOM_CODE(stage00, 23, {rope_array, {0, -80, -64, 0, 0, 80}}, {end_ob, 100130})
// A water body 4.5 wide, drawn in front (in units of its sprite).
KK_ROOM_CODE(stage00, 24, {xscale, 4.5}, {front_mode, 1})
// A water body 4.5 wide, drawn in front (in units of its sprite).
KK_ROOM_CODE(stage00, 25, {xscale, 4.5}, {front_mode, 1})
// A rope shutter: a rope of 3 stretches to anchor 100135.
KK_ROOM_CODE(stage00, 26, {rope_array, {0, -48, 96, 0, 0, 128}}, {end_ob, 100135})
// A rock door or switch of pair 2.
KK_ROOM_CODE(stage00, 27, {serial_number, 2})
// A pick-up: item 1.
KK_ROOM_CODE(stage00, 28, {item_number, 1})
// A rock door or switch of pair 2.
KK_ROOM_CODE(stage00, 29, {serial_number, 2})
// A rope shutter: a rope of 3 stretches to anchor 100140.
KK_ROOM_CODE(stage00, 30, {rope_array, {0, -80, 96, 0, 0, 80}}, {end_ob, 100140})
// An enemy strip stretched to 16 columns.
KK_ROOM_CODE(stage00, 31, {xscale, 16})
// An enemy strip stretched to 22 columns.
KK_ROOM_CODE(stage00, 32, {xscale, 22})
// A pick-up: item 5.
KK_ROOM_CODE(stage00, 33, {item_number, 5})
// A beam enemy reaching to (0, 128), fire, travelling to (128, 0) and back.
KK_ROOM_CODE(stage00, 34, {xpos, 0}, {ypos, 128}, {attribute, 1}, {move_array, {128, 0, 0, 0}})
// A beam enemy reaching to (0, 128), fire, travelling to (-128, 0) and back.
KK_ROOM_CODE(stage00, 35, {xpos, 0}, {ypos, 128}, {attribute, 1}, {move_array, {-128, 0, 0, 0}})
// A rock door or switch of pair 0.
KK_ROOM_CODE(stage00, 36, {serial_number, 0})
// An enemy showing face 1, mirrored, normal resistances.
KK_ROOM_CODE(stage00, 37, {attri_array, {5, 5, 5, 5, 5, 5, 5}}, {face_number, 1}, {face_dir, -1})
// An enemy showing face 1, normal resistances.
KK_ROOM_CODE(stage00, 38, {attri_array, {5, 5, 5, 5, 5, 5, 5}}, {face_number, 1})
// A gear shutter: a rope of 1 stretch to anchor 100199.
KK_ROOM_CODE(stage00, 39, {rope_array, {0, -104}}, {end_ob, 100199})
// A gear shutter: a rope of 3 stretches to anchor 100202.
KK_ROOM_CODE(stage00, 40, {rope_array, {0, -112, -160, 0, 0, 40}}, {end_ob, 100202})
// A gear shutter: a rope of 3 stretches to anchor 100204.
KK_ROOM_CODE(stage00, 41, {rope_array, {0, -112, 96, 0, 0, 24}}, {end_ob, 100204})
// A gear shutter: a rope of 2 stretches to anchor 100206.
KK_ROOM_CODE(stage00, 42, {rope_array, {0, -112, 8, 0}}, {end_ob, 100206})
// A beam enemy reaching to (64, 128), fire.
KK_ROOM_CODE(stage00, 43, {xpos, 64}, {ypos, 128}, {attribute, 1})
// A beam enemy reaching to (-64, 96), wind.
KK_ROOM_CODE(stage00, 44, {xpos, -64}, {ypos, 96}, {attribute, 0})
// A beam enemy reaching to (96, 96), fire.
KK_ROOM_CODE(stage00, 45, {xpos, 96}, {ypos, 96}, {attribute, 1})
// A beam enemy reaching to (96, -64), wind.
KK_ROOM_CODE(stage00, 46, {xpos, 96}, {ypos, -64}, {attribute, 0})
// A beam enemy reaching to (-64, 96), fire.
KK_ROOM_CODE(stage00, 47, {xpos, -64}, {ypos, 96}, {attribute, 1})
// A beam enemy reaching to (96, 0), fire.
KK_ROOM_CODE(stage00, 48, {xpos, 96}, {ypos, 0}, {attribute, 1})
// A beam enemy reaching to (-32, 32), fire.
KK_ROOM_CODE(stage00, 49, {xpos, -32}, {ypos, 32}, {attribute, 1})
// A rock door or switch of pair 3.
KK_ROOM_CODE(stage00, 50, {serial_number, 3})
// A rock door or switch of pair 1.
KK_ROOM_CODE(stage00, 51, {serial_number, 1})
// A pick-up: item 70.
KK_ROOM_CODE(stage00, 52, {item_number, 70})
// A pick-up: item 15.
KK_ROOM_CODE(stage00, 53, {item_number, 15})
// A pick-up: item 26.
KK_ROOM_CODE(stage00, 54, {item_number, 26})
// A rock door or switch of pair 4.
KK_ROOM_CODE(stage00, 55, {serial_number, 4})

} // namespace game::stages::roomcc_stage00
