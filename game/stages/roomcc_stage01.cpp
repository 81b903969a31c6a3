// The creation code of the placed instances of room stage01 (Stage 1): each
// function gives its one instance the values that differ from its
// object's, after the instance's own Create has run. Every array literal
// is a fresh array, never shared with another instance.
#include "game/stages/roomcc_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::roomcc_stage01 {
using namespace game::scripts;
using namespace game::roomcc;
using game::ArrayLiteral;
using game::scripts::bv_image_index;
using game::scripts::bv_image_xscale;
using game::scripts::bv_sprite_index;
} // namespace game::stages::roomcc_stage01

namespace game::stages::roomcc_stage01 {

// A platform travelling to (0, -128) and back.
extern "C" void vsl_RoomCC_stage01_0_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[move_array] = ArrayLiteral({Real(0), Real(-128), Real(0), Real(0)});
}

// A platform travelling to (0, 128) and back.
extern "C" void vsl_RoomCC_stage01_1_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[move_array] = ArrayLiteral({Real(0), Real(128), Real(0), Real(0)});
}

// A platform travelling to (0, -128) and back.
extern "C" void vsl_RoomCC_stage01_2_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[move_array] = ArrayLiteral({Real(0), Real(-128), Real(0), Real(0)});
}

// A platform travelling to (-96, 0) and back.
extern "C" void vsl_RoomCC_stage01_3_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[move_array] = ArrayLiteral({Real(-96), Real(0), Real(0), Real(0)});
}

// A platform travelling to (0, 96) and back.
extern "C" void vsl_RoomCC_stage01_4_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[move_array] = ArrayLiteral({Real(0), Real(96), Real(0), Real(0)});
}

// A platform travelling to (0, -96) and back.
extern "C" void vsl_RoomCC_stage01_5_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[move_array] = ArrayLiteral({Real(0), Real(-96), Real(0), Real(0)});
}

// A platform travelling to (96, 0) and back.
extern "C" void vsl_RoomCC_stage01_6_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[move_array] = ArrayLiteral({Real(96), Real(0), Real(0), Real(0)});
}

// A platform travelling to (-96, 0) and back.
extern "C" void vsl_RoomCC_stage01_7_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[move_array] = ArrayLiteral({Real(-96), Real(0), Real(0), Real(0)});
}

// A platform travelling to (256, 0) and back.
extern "C" void vsl_RoomCC_stage01_8_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[move_array] = ArrayLiteral({Real(256), Real(0), Real(0), Real(0)});
}

// An enemy showing face 1, normal resistances.
extern "C" void vsl_RoomCC_stage01_9_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[attri_array] = ArrayLiteral({Real(5), Real(5), Real(5), Real(5), Real(5), Real(5), Real(5)});
    e.line(2);
    e[face_number] = 1;
}

// An enemy showing face 1, mirrored, normal resistances.
extern "C" void vsl_RoomCC_stage01_10_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[attri_array] = ArrayLiteral({Real(5), Real(5), Real(5), Real(5), Real(5), Real(5), Real(5)});
    e.line(2);
    e[face_number] = 1;
    e.line(3);
    e[face_dir] = -1;
}

// An enemy strip stretched to 16 columns.
extern "C" void vsl_RoomCC_stage01_11_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 16;
    e.line(2);
    e[fit_mode] = 0;
}

// An enemy strip stretched to 16 columns.
extern "C" void vsl_RoomCC_stage01_12_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 16;
    e.line(2);
    e[fit_mode] = 0;
}

// An enemy strip stretched to 16 columns.
extern "C" void vsl_RoomCC_stage01_13_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 16;
    e.line(2);
    e[fit_mode] = 0;
}

// An enemy strip stretched to 16 columns.
extern "C" void vsl_RoomCC_stage01_14_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 16;
    e.line(2);
    e[fit_mode] = 0;
}

// An enemy strip stretched to 16 columns.
extern "C" void vsl_RoomCC_stage01_15_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 16;
    e.line(2);
    e[fit_mode] = 0;
}

// An enemy strip stretched to 36 columns.
extern "C" void vsl_RoomCC_stage01_16_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 36;
    e.line(2);
    e[fit_mode] = 0;
}

// An enemy strip of 3 columns laid along the ground once.
extern "C" void vsl_RoomCC_stage01_17_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 3;
    e.line(2);
    e[fit_mode] = 1;
}

// An enemy strip of 4 columns laid along the ground once.
extern "C" void vsl_RoomCC_stage01_18_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 4;
    e.line(2);
    e[fit_mode] = 1;
}

// An enemy strip of 4 columns laid along the ground once.
extern "C" void vsl_RoomCC_stage01_19_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 4;
    e.line(2);
    e[fit_mode] = 1;
}

// An enemy strip of 5 columns laid along the ground once.
extern "C" void vsl_RoomCC_stage01_20_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 5;
    e.line(2);
    e[fit_mode] = 1;
}

// An enemy strip of 5 columns laid along the ground once.
extern "C" void vsl_RoomCC_stage01_21_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 5;
    e.line(2);
    e[fit_mode] = 1;
}

// An enemy strip of 4 columns laid along the ground once.
extern "C" void vsl_RoomCC_stage01_22_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 4;
    e.line(2);
    e[fit_mode] = 1;
}

// An enemy strip of 6 columns laid along the ground once.
extern "C" void vsl_RoomCC_stage01_23_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 6;
    e.line(2);
    e[fit_mode] = 1;
}

// An enemy strip of 4 columns laid along the ground once.
extern "C" void vsl_RoomCC_stage01_24_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 4;
    e.line(2);
    e[fit_mode] = 1;
}

// An enemy strip of 5 columns laid along the ground once.
extern "C" void vsl_RoomCC_stage01_25_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 5;
    e.line(2);
    e[fit_mode] = 1;
}

// An enemy strip of 4 columns laid along the ground once.
extern "C" void vsl_RoomCC_stage01_26_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 4;
    e.line(2);
    e[fit_mode] = 1;
}

// An enemy strip of 4 columns laid along the ground once.
extern "C" void vsl_RoomCC_stage01_27_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 4;
    e.line(2);
    e[fit_mode] = 1;
}

// An enemy strip of 6 columns laid along the ground once.
extern "C" void vsl_RoomCC_stage01_28_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 6;
    e.line(2);
    e[fit_mode] = 1;
}

// An enemy strip of 2 columns laid along the ground once.
extern "C" void vsl_RoomCC_stage01_29_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 2;
    e.line(2);
    e[fit_mode] = 1;
}

// An enemy strip of 3 columns laid along the ground once.
extern "C" void vsl_RoomCC_stage01_30_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 3;
    e.line(2);
    e[fit_mode] = 1;
}

// An enemy strip of 2 columns laid along the ground once.
extern "C" void vsl_RoomCC_stage01_31_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 2;
    e.line(2);
    e[fit_mode] = 1;
}

// An enemy strip of 3 columns laid along the ground once.
extern "C" void vsl_RoomCC_stage01_32_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 3;
    e.line(2);
    e[fit_mode] = 1;
}

// A gear shutter: a rope of 2 stretches to anchor 100328.
extern "C" void vsl_RoomCC_stage01_33_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[rope_array] = ArrayLiteral({Real(0), Real(-112), Real(-12), Real(0)});
    e.line(2);
    e[end_ob] = 100328;
}

// A gear shutter: a rope of 2 stretches to anchor 100331.
extern "C" void vsl_RoomCC_stage01_34_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[rope_array] = ArrayLiteral({Real(0), Real(-112), Real(12), Real(0)});
    e.line(2);
    e[end_ob] = 100331;
}

// A gear shutter: a rope of 2 stretches to anchor 100333.
extern "C" void vsl_RoomCC_stage01_35_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[rope_array] = ArrayLiteral({Real(0), Real(-112), Real(12), Real(0)});
    e.line(2);
    e[end_ob] = 100333;
}

// A gear shutter: a rope of 2 stretches to anchor 100336.
extern "C" void vsl_RoomCC_stage01_36_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[rope_array] = ArrayLiteral({Real(0), Real(-112), Real(-12), Real(0)});
    e.line(2);
    e[end_ob] = 100336;
}

// A rock door or switch of pair 1.
extern "C" void vsl_RoomCC_stage01_37_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[serial_number] = 1;
}

// A rock door or switch of pair 1.
extern "C" void vsl_RoomCC_stage01_38_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[serial_number] = 1;
}

// A pick-up: item 11.
extern "C" void vsl_RoomCC_stage01_39_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 11;
}

// An enemy that takes y 3200 as its ceiling.
extern "C" void vsl_RoomCC_stage01_40_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[set_virtual_top] = 3200;
}

// A rock door or switch of pair 1.
extern "C" void vsl_RoomCC_stage01_41_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[serial_number] = 1;
}

// A rock door or switch of pair 1.
extern "C" void vsl_RoomCC_stage01_42_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[serial_number] = 1;
}

// A rock door or switch of pair 1.
extern "C" void vsl_RoomCC_stage01_43_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[serial_number] = 1;
}

// A rock door or switch of pair 1.
extern "C" void vsl_RoomCC_stage01_44_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[serial_number] = 1;
}

// A pick-up: item 21.
extern "C" void vsl_RoomCC_stage01_45_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 21;
}

// A pick-up: item 41.
extern "C" void vsl_RoomCC_stage01_46_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 41;
}

// A pick-up: item 12.
extern "C" void vsl_RoomCC_stage01_47_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 12;
}

// A pick-up: item 9.
extern "C" void vsl_RoomCC_stage01_48_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 9;
}

// A pick-up: item 17.
extern "C" void vsl_RoomCC_stage01_49_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 17;
}

// A beam enemy reaching to (0, 128), wind.
extern "C" void vsl_RoomCC_stage01_50_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 0;
    e.line(2);
    e[ypos] = 128;
    e.line(3);
    e[attribute] = 0;
}

// A beam enemy reaching to (0, 168), wind.
extern "C" void vsl_RoomCC_stage01_51_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 0;
    e.line(2);
    e[ypos] = 168;
    e.line(3);
    e[attribute] = 0;
}

// A beam enemy reaching to (0, 168), fire.
extern "C" void vsl_RoomCC_stage01_52_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 0;
    e.line(2);
    e[ypos] = 168;
    e.line(3);
    e[attribute] = 1;
}

// A beam enemy reaching to (0, 96), fire.
extern "C" void vsl_RoomCC_stage01_53_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 0;
    e.line(2);
    e[ypos] = 96;
    e.line(3);
    e[attribute] = 1;
}

// A beam enemy reaching to (0, 96), wind.
extern "C" void vsl_RoomCC_stage01_54_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 0;
    e.line(2);
    e[ypos] = 96;
    e.line(3);
    e[attribute] = 0;
}

// A beam enemy reaching to (96, 80), fire.
extern "C" void vsl_RoomCC_stage01_55_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 96;
    e.line(2);
    e[ypos] = 80;
    e.line(3);
    e[attribute] = 1;
}

// A beam enemy reaching to (0, 200), wind.
extern "C" void vsl_RoomCC_stage01_56_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 0;
    e.line(2);
    e[ypos] = 200;
    e.line(3);
    e[attribute] = 0;
}

// A pick-up: item 6.
extern "C" void vsl_RoomCC_stage01_57_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 6;
}

// A rock door or switch of pair 3.
extern "C" void vsl_RoomCC_stage01_58_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[serial_number] = 3;
}

// A pick-up: item 60.
extern "C" void vsl_RoomCC_stage01_59_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 60;
}

// A beam enemy reaching to (0, 160), fire.
extern "C" void vsl_RoomCC_stage01_60_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 0;
    e.line(2);
    e[ypos] = 160;
    e.line(3);
    e[attribute] = 1;
}

// A pick-up: item 22.
extern "C" void vsl_RoomCC_stage01_61_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 22;
}

} // namespace game::stages::roomcc_stage01
