// The creation code of the placed instances of room stage00 (Stage 0): each
// function gives its one instance the values that differ from its
// object's, after the instance's own Create has run. Every array literal
// is a fresh array, never shared with another instance.
#include "game/stages/roomcc_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::roomcc_stage00 {
using namespace game::scripts;
using namespace game::roomcc;
using game::ArrayLiteral;
using game::scripts::bv_image_index;
using game::scripts::bv_image_xscale;
using game::scripts::bv_sprite_index;
} // namespace game::stages::roomcc_stage00

namespace game::stages::roomcc_stage00 {

// A pick-up: item 1.
extern "C" void vsl_RoomCC_stage00_0_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 1;
}

// A pick-up: item 0.
extern "C" void vsl_RoomCC_stage00_1_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 0;
}

// A water body 7 wide and 2 deep (in units of its sprite).
extern "C" void vsl_RoomCC_stage00_2_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 7;
    e.line(2);
    e[yscale] = 2;
}

// An enemy drawn with sprite 492, hurt only by attribute 1 (double damage).
extern "C" void vsl_RoomCC_stage00_3_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[attri_array] = ArrayLiteral({Real(0), Real(10), Real(0), Real(0), Real(0), Real(0), Real(0)});
    e.line(2);
    e[bv_sprite_index] = 492;
    e.line(3);
    e[bv_image_index] = 0;
}

// An enemy drawn with sprite 492, hurt only by attribute 1 (double damage).
extern "C" void vsl_RoomCC_stage00_4_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[attri_array] = ArrayLiteral({Real(0), Real(10), Real(0), Real(0), Real(0), Real(0), Real(0)});
    e.line(2);
    e[bv_sprite_index] = 492;
    e.line(3);
    e[bv_image_index] = 0;
}

// A rope shutter: a rope of 3 stretches to anchor 100086.
extern "C" void vsl_RoomCC_stage00_5_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[rope_array] = ArrayLiteral({Real(0), Real(-80), Real(-224), Real(0), Real(0), Real(48)});
    e.line(2);
    e[end_ob] = 100086;
}

// A rope shutter: a rope of 1 stretch to no anchor.
extern "C" void vsl_RoomCC_stage00_6_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[rope_array] = ArrayLiteral({Real(0), Real(-112)});
    e.line(2);
    e[end_ob] = -1;
}

// A rope shutter: a rope of 3 stretches to anchor 100091.
extern "C" void vsl_RoomCC_stage00_7_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[rope_array] = ArrayLiteral({Real(0), Real(-48), Real(192), Real(0), Real(0), Real(48)});
    e.line(2);
    e[end_ob] = 100091;
}

// A rope shutter: a rope of 3 stretches to anchor 100092.
extern "C" void vsl_RoomCC_stage00_8_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[rope_array] = ArrayLiteral({Real(0), Real(-16), Real(192), Real(0), Real(0), Real(16)});
    e.line(2);
    e[end_ob] = 100092;
}

// An enemy drawn with sprite 492, hurt only by attribute 1 (double damage).
extern "C" void vsl_RoomCC_stage00_9_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[attri_array] = ArrayLiteral({Real(0), Real(10), Real(0), Real(0), Real(0), Real(0), Real(0)});
    e.line(2);
    e[bv_sprite_index] = 492;
    e.line(3);
    e[bv_image_index] = 0;
}

// A water body 3 wide and 0.75 deep (in units of its sprite).
extern "C" void vsl_RoomCC_stage00_10_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 3;
    e.line(2);
    e[yscale] = 0.75;
}

// A rope shutter: a rope of 3 stretches to anchor 100113.
extern "C" void vsl_RoomCC_stage00_11_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[rope_array] = ArrayLiteral({Real(0), Real(-80), Real(-64), Real(0), Real(0), Real(96)});
    e.line(2);
    e[end_ob] = 100113;
}

// A pick-up: item 2.
extern "C" void vsl_RoomCC_stage00_12_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 2;
}

// A beam enemy reaching to (0, 224), wind.
extern "C" void vsl_RoomCC_stage00_13_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 0;
    e.line(2);
    e[ypos] = 224;
}

// A beam enemy reaching to (0, 224), fire.
extern "C" void vsl_RoomCC_stage00_14_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 0;
    e.line(2);
    e[ypos] = 224;
    e.line(3);
    e[attribute] = 1;
}

// A beam enemy reaching to (0, 224), fire, travelling to (128, 0) and back.
extern "C" void vsl_RoomCC_stage00_15_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 0;
    e.line(2);
    e[ypos] = 224;
    e.line(3);
    e[attribute] = 1;
    e.line(4);
    e[move_array] = ArrayLiteral({Real(128), Real(0), Real(0), Real(0)});
}

// A beam enemy reaching to (0, 224), wind, travelling to (-128, 0) and back.
extern "C" void vsl_RoomCC_stage00_16_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 0;
    e.line(2);
    e[ypos] = 224;
    e.line(3);
    e[move_array] = ArrayLiteral({Real(-128), Real(0), Real(0), Real(0)});
}

// A rock door or switch of pair 0.
extern "C" void vsl_RoomCC_stage00_17_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[serial_number] = 0;
}

// A rock door or switch of pair 0.
extern "C" void vsl_RoomCC_stage00_18_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[serial_number] = 0;
}

// A rock door or switch of pair 0.
extern "C" void vsl_RoomCC_stage00_19_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[serial_number] = 0;
}

// A rock door or switch of pair 0.
extern "C" void vsl_RoomCC_stage00_20_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[serial_number] = 0;
}

// A pick-up: item 4.
extern "C" void vsl_RoomCC_stage00_21_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 4;
}

// A rope shutter: a rope of 3 stretches to anchor 100127.
extern "C" void vsl_RoomCC_stage00_22_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[rope_array] = ArrayLiteral({Real(0), Real(-48), Real(160), Real(0), Real(0), Real(80)});
    e.line(2);
    e[end_ob] = 100127;
}

// A rope shutter: a rope of 3 stretches to anchor 100130.
extern "C" void vsl_RoomCC_stage00_23_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[rope_array] = ArrayLiteral({Real(0), Real(-80), Real(-64), Real(0), Real(0), Real(80)});
    e.line(2);
    e[end_ob] = 100130;
}

// A water body 4.5 wide, drawn in front (in units of its sprite).
extern "C" void vsl_RoomCC_stage00_24_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 4.5;
    e.line(2);
    e[front_mode] = 1;
}

// A water body 4.5 wide, drawn in front (in units of its sprite).
extern "C" void vsl_RoomCC_stage00_25_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 4.5;
    e.line(2);
    e[front_mode] = 1;
}

// A rope shutter: a rope of 3 stretches to anchor 100135.
extern "C" void vsl_RoomCC_stage00_26_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[rope_array] = ArrayLiteral({Real(0), Real(-48), Real(96), Real(0), Real(0), Real(128)});
    e.line(2);
    e[end_ob] = 100135;
}

// A rock door or switch of pair 2.
extern "C" void vsl_RoomCC_stage00_27_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[serial_number] = 2;
}

// A pick-up: item 1.
extern "C" void vsl_RoomCC_stage00_28_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 1;
}

// A rock door or switch of pair 2.
extern "C" void vsl_RoomCC_stage00_29_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[serial_number] = 2;
}

// A rope shutter: a rope of 3 stretches to anchor 100140.
extern "C" void vsl_RoomCC_stage00_30_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[rope_array] = ArrayLiteral({Real(0), Real(-80), Real(96), Real(0), Real(0), Real(80)});
    e.line(2);
    e[end_ob] = 100140;
}

// An enemy strip stretched to 16 columns.
extern "C" void vsl_RoomCC_stage00_31_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 16;
}

// An enemy strip stretched to 22 columns.
extern "C" void vsl_RoomCC_stage00_32_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 22;
}

// A pick-up: item 5.
extern "C" void vsl_RoomCC_stage00_33_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 5;
}

// A beam enemy reaching to (0, 128), fire, travelling to (128, 0) and back.
extern "C" void vsl_RoomCC_stage00_34_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 0;
    e.line(2);
    e[ypos] = 128;
    e.line(3);
    e[attribute] = 1;
    e.line(4);
    e[move_array] = ArrayLiteral({Real(128), Real(0), Real(0), Real(0)});
}

// A beam enemy reaching to (0, 128), fire, travelling to (-128, 0) and back.
extern "C" void vsl_RoomCC_stage00_35_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 0;
    e.line(2);
    e[ypos] = 128;
    e.line(3);
    e[attribute] = 1;
    e.line(4);
    e[move_array] = ArrayLiteral({Real(-128), Real(0), Real(0), Real(0)});
}

// A rock door or switch of pair 0.
extern "C" void vsl_RoomCC_stage00_36_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[serial_number] = 0;
}

// An enemy showing face 1, mirrored, normal resistances.
extern "C" void vsl_RoomCC_stage00_37_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[attri_array] = ArrayLiteral({Real(5), Real(5), Real(5), Real(5), Real(5), Real(5), Real(5)});
    e.line(2);
    e[face_number] = 1;
    e.line(3);
    e[face_dir] = -1;
}

// An enemy showing face 1, normal resistances.
extern "C" void vsl_RoomCC_stage00_38_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[attri_array] = ArrayLiteral({Real(5), Real(5), Real(5), Real(5), Real(5), Real(5), Real(5)});
    e.line(2);
    e[face_number] = 1;
}

// A gear shutter: a rope of 1 stretch to anchor 100199.
extern "C" void vsl_RoomCC_stage00_39_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[rope_array] = ArrayLiteral({Real(0), Real(-104)});
    e.line(2);
    e[end_ob] = 100199;
}

// A gear shutter: a rope of 3 stretches to anchor 100202.
extern "C" void vsl_RoomCC_stage00_40_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[rope_array] = ArrayLiteral({Real(0), Real(-112), Real(-160), Real(0), Real(0), Real(40)});
    e.line(2);
    e[end_ob] = 100202;
}

// A gear shutter: a rope of 3 stretches to anchor 100204.
extern "C" void vsl_RoomCC_stage00_41_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[rope_array] = ArrayLiteral({Real(0), Real(-112), Real(96), Real(0), Real(0), Real(24)});
    e.line(2);
    e[end_ob] = 100204;
}

// A gear shutter: a rope of 2 stretches to anchor 100206.
extern "C" void vsl_RoomCC_stage00_42_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[rope_array] = ArrayLiteral({Real(0), Real(-112), Real(8), Real(0)});
    e.line(2);
    e[end_ob] = 100206;
}

// A beam enemy reaching to (64, 128), fire.
extern "C" void vsl_RoomCC_stage00_43_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 64;
    e.line(2);
    e[ypos] = 128;
    e.line(3);
    e[attribute] = 1;
}

// A beam enemy reaching to (-64, 96), wind.
extern "C" void vsl_RoomCC_stage00_44_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = -64;
    e.line(2);
    e[ypos] = 96;
    e.line(3);
    e[attribute] = 0;
}

// A beam enemy reaching to (96, 96), fire.
extern "C" void vsl_RoomCC_stage00_45_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 96;
    e.line(2);
    e[ypos] = 96;
    e.line(3);
    e[attribute] = 1;
}

// A beam enemy reaching to (96, -64), wind.
extern "C" void vsl_RoomCC_stage00_46_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 96;
    e.line(2);
    e[ypos] = -64;
    e.line(3);
    e[attribute] = 0;
}

// A beam enemy reaching to (-64, 96), fire.
extern "C" void vsl_RoomCC_stage00_47_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = -64;
    e.line(2);
    e[ypos] = 96;
    e.line(3);
    e[attribute] = 1;
}

// A beam enemy reaching to (96, 0), fire.
extern "C" void vsl_RoomCC_stage00_48_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 96;
    e.line(2);
    e[ypos] = 0;
    e.line(3);
    e[attribute] = 1;
}

// A beam enemy reaching to (-32, 32), fire.
extern "C" void vsl_RoomCC_stage00_49_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = -32;
    e.line(2);
    e[ypos] = 32;
    e.line(3);
    e[attribute] = 1;
}

// A rock door or switch of pair 3.
extern "C" void vsl_RoomCC_stage00_50_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[serial_number] = 3;
}

// A rock door or switch of pair 1.
extern "C" void vsl_RoomCC_stage00_51_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[serial_number] = 1;
}

// A pick-up: item 70.
extern "C" void vsl_RoomCC_stage00_52_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 70;
}

// A pick-up: item 15.
extern "C" void vsl_RoomCC_stage00_53_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 15;
}

// A pick-up: item 26.
extern "C" void vsl_RoomCC_stage00_54_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 26;
}

// A rock door or switch of pair 4.
extern "C" void vsl_RoomCC_stage00_55_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[serial_number] = 4;
}

} // namespace game::stages::roomcc_stage00
