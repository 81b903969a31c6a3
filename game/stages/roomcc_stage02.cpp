// The creation code of the placed instances of room stage02 (Stage 2): each
// function gives its one instance the values that differ from its
// object's, after the instance's own Create has run. Every array literal
// is a fresh array, never shared with another instance.
#include "game/stages/roomcc_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::roomcc_stage02 {
using namespace game::scripts;
using namespace game::roomcc;
using game::ArrayLiteral;
using game::scripts::bv_image_index;
using game::scripts::bv_image_xscale;
using game::scripts::bv_sprite_index;
} // namespace game::stages::roomcc_stage02

namespace game::stages::roomcc_stage02 {

// A background tree, frame 1 of the parallax set.
extern "C" void vsl_RoomCC_stage02_0_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[bv_image_index] = 1;
}

// A background tree, frame 2 of the parallax set.
extern "C" void vsl_RoomCC_stage02_1_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[bv_image_index] = 2;
}

// A background tree, frame 1 of the parallax set.
extern "C" void vsl_RoomCC_stage02_2_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[bv_image_index] = 1;
}

// A background tree, frame 2 of the parallax set.
extern "C" void vsl_RoomCC_stage02_3_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[bv_image_index] = 2;
}

// A background tree, frame 0 of the parallax set.
extern "C" void vsl_RoomCC_stage02_4_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[bv_image_index] = 0;
}

// A background tree, frame 1 of the parallax set.
extern "C" void vsl_RoomCC_stage02_5_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[bv_image_index] = 1;
}

// A background tree, frame 0 of the parallax set.
extern "C" void vsl_RoomCC_stage02_6_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[bv_image_index] = 0;
}

// A background tree, frame 1 of the parallax set.
extern "C" void vsl_RoomCC_stage02_7_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[bv_image_index] = 1;
}

// A rope elevator rising 256 px on anchor 100509.
extern "C" void vsl_RoomCC_stage02_8_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[rope_array] = ArrayLiteral({Real(0), Real(-272), Real(-80), Real(0), Real(0), Real(40)});
    e.line(2);
    e[end_ob] = 100509;
    e.line(3);
    e[y_dis] = 256;
}

// A rope elevator rising 320 px on anchor 100511.
extern "C" void vsl_RoomCC_stage02_9_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[rope_array] = ArrayLiteral({Real(0), Real(-336), Real(144), Real(0), Real(0), Real(152)});
    e.line(2);
    e[end_ob] = 100511;
    e.line(3);
    e[y_dis] = 320;
}

// A rope elevator rising 416 px on anchor 100513.
extern "C" void vsl_RoomCC_stage02_10_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[rope_array] = ArrayLiteral({Real(0), Real(-432), Real(-80), Real(0), Real(0), Real(40)});
    e.line(2);
    e[end_ob] = 100513;
    e.line(3);
    e[y_dis] = 416;
}

// A background tree, frame 0 of the parallax set.
extern "C" void vsl_RoomCC_stage02_11_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[bv_image_index] = 0;
}

// A background tree, frame 1 of the parallax set.
extern "C" void vsl_RoomCC_stage02_12_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[bv_image_index] = 1;
}

// A background tree, frame 2 of the parallax set.
extern "C" void vsl_RoomCC_stage02_13_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[bv_image_index] = 2;
}

// A background tree, frame 2 of the parallax set.
extern "C" void vsl_RoomCC_stage02_14_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[bv_image_index] = 2;
}

// A background tree, frame 0 of the parallax set.
extern "C" void vsl_RoomCC_stage02_15_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[bv_image_index] = 0;
}

// A background tree, frame 1 of the parallax set.
extern "C" void vsl_RoomCC_stage02_16_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[bv_image_index] = 1;
}

// A background tree, frame 2 of the parallax set.
extern "C" void vsl_RoomCC_stage02_17_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[bv_image_index] = 2;
}

// A background tree, frame 2 of the parallax set.
extern "C" void vsl_RoomCC_stage02_18_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[bv_image_index] = 2;
}

// A rock door or switch of pair 2.
extern "C" void vsl_RoomCC_stage02_19_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[serial_number] = 2;
}

// A rock door or switch of pair 2.
extern "C" void vsl_RoomCC_stage02_20_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[serial_number] = 2;
}

// A rock door or switch of pair 2.
extern "C" void vsl_RoomCC_stage02_21_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[serial_number] = 2;
}

// An instance drawn mirrored.
extern "C" void vsl_RoomCC_stage02_22_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[bv_image_xscale] = -1;
}

// An enemy showing face 1, mirrored, normal resistances.
extern "C" void vsl_RoomCC_stage02_23_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[attri_array] = ArrayLiteral({Real(5), Real(5), Real(5), Real(5), Real(5), Real(5), Real(5)});
    e.line(2);
    e[face_number] = 1;
    e.line(3);
    e[face_dir] = -1;
}

// An enemy showing face 1, mirrored, normal resistances.
extern "C" void vsl_RoomCC_stage02_24_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[attri_array] = ArrayLiteral({Real(5), Real(5), Real(5), Real(5), Real(5), Real(5), Real(5)});
    e.line(2);
    e[face_number] = 1;
    e.line(3);
    e[face_dir] = -1;
}

// A beam enemy reaching to (96, 128), fire.
extern "C" void vsl_RoomCC_stage02_25_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 96;
    e.line(2);
    e[ypos] = 128;
    e.line(3);
    e[attribute] = 1;
}

// A beam enemy reaching to (-96, 128), wind.
extern "C" void vsl_RoomCC_stage02_26_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = -96;
    e.line(2);
    e[ypos] = 128;
    e.line(3);
    e[attribute] = 0;
}

// An enemy strip stretched to 6 columns.
extern "C" void vsl_RoomCC_stage02_27_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 6;
    e.line(2);
    e[fit_mode] = 0;
}

// An enemy strip stretched to 3 columns.
extern "C" void vsl_RoomCC_stage02_28_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 3;
    e.line(2);
    e[fit_mode] = 0;
}

// An enemy strip stretched to 4 columns.
extern "C" void vsl_RoomCC_stage02_29_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 4;
    e.line(2);
    e[fit_mode] = 0;
}

// A pick-up: item 92.
extern "C" void vsl_RoomCC_stage02_30_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 92;
}

// A pick-up: item 91.
extern "C" void vsl_RoomCC_stage02_31_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 91;
}

// A pick-up: item 94.
extern "C" void vsl_RoomCC_stage02_32_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 94;
}

// A pick-up: item 95.
extern "C" void vsl_RoomCC_stage02_33_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 95;
}

// A pick-up: item 93.
extern "C" void vsl_RoomCC_stage02_34_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 93;
}

// A beam enemy reaching to (16, 96), wind.
extern "C" void vsl_RoomCC_stage02_35_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 16;
    e.line(2);
    e[ypos] = 96;
    e.line(3);
    e[attribute] = 0;
}

// A beam enemy reaching to (128, 0), fire.
extern "C" void vsl_RoomCC_stage02_36_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 128;
    e.line(2);
    e[ypos] = 0;
    e.line(3);
    e[attribute] = 1;
}

// A beam enemy reaching to (96, 0), wind.
extern "C" void vsl_RoomCC_stage02_37_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 96;
    e.line(2);
    e[ypos] = 0;
    e.line(3);
    e[attribute] = 0;
}

// A beam enemy reaching to (-56, 96), wind.
extern "C" void vsl_RoomCC_stage02_38_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = -56;
    e.line(2);
    e[ypos] = 96;
    e.line(3);
    e[attribute] = 0;
}

// A beam enemy reaching to (56, 96), fire.
extern "C" void vsl_RoomCC_stage02_39_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 56;
    e.line(2);
    e[ypos] = 96;
    e.line(3);
    e[attribute] = 1;
}

// A beam enemy reaching to (-112, 128), fire.
extern "C" void vsl_RoomCC_stage02_40_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = -112;
    e.line(2);
    e[ypos] = 128;
    e.line(3);
    e[attribute] = 1;
}

// A beam enemy reaching to (64, 160), wind.
extern "C" void vsl_RoomCC_stage02_41_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 64;
    e.line(2);
    e[ypos] = 160;
    e.line(3);
    e[attribute] = 0;
}

// A beam enemy reaching to (0, 128), wind, travelling to (32, 0) and back.
extern "C" void vsl_RoomCC_stage02_42_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 0;
    e.line(2);
    e[ypos] = 128;
    e.line(3);
    e[attribute] = 0;
    e.line(4);
    e[move_array] = ArrayLiteral({Real(32), Real(0), Real(0), Real(0)});
}

// A beam enemy reaching to (0, 128), fire, travelling to (-32, 0) and back.
extern "C" void vsl_RoomCC_stage02_43_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 0;
    e.line(2);
    e[ypos] = 128;
    e.line(3);
    e[attribute] = 1;
    e.line(4);
    e[move_array] = ArrayLiteral({Real(-32), Real(0), Real(0), Real(0)});
}

// A beam enemy reaching to (0, 128), fire, travelling to (-32, 0) and back.
extern "C" void vsl_RoomCC_stage02_44_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 0;
    e.line(2);
    e[ypos] = 128;
    e.line(3);
    e[attribute] = 1;
    e.line(4);
    e[move_array] = ArrayLiteral({Real(-32), Real(0), Real(0), Real(0)});
}

// A beam enemy reaching to (0, 128), wind, travelling to (32, 0) and back.
extern "C" void vsl_RoomCC_stage02_45_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 0;
    e.line(2);
    e[ypos] = 128;
    e.line(3);
    e[attribute] = 0;
    e.line(4);
    e[move_array] = ArrayLiteral({Real(32), Real(0), Real(0), Real(0)});
}

// A pick-up: item 20.
extern "C" void vsl_RoomCC_stage02_46_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 20;
}

// A pick-up: item 22.
extern "C" void vsl_RoomCC_stage02_47_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 22;
}

// A pick-up: item 42.
extern "C" void vsl_RoomCC_stage02_48_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 42;
}

// A pick-up: item 71.
extern "C" void vsl_RoomCC_stage02_49_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 71;
}

// A rock door or switch of pair 2.
extern "C" void vsl_RoomCC_stage02_50_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[serial_number] = 2;
}

// A beam enemy reaching to (24, 104), fire.
extern "C" void vsl_RoomCC_stage02_51_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 24;
    e.line(2);
    e[ypos] = 104;
    e.line(3);
    e[attribute] = 1;
}

// A beam enemy reaching to (-24, 104), wind.
extern "C" void vsl_RoomCC_stage02_52_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = -24;
    e.line(2);
    e[ypos] = 104;
    e.line(3);
    e[attribute] = 0;
}

} // namespace game::stages::roomcc_stage02
