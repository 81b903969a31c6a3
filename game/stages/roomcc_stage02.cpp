// The creation code of the placed instances of room stage02 (Stage 2): each
// function gives its one instance the values that differ from its
// object's, after the instance's own Create has run. Every array literal
// is a fresh array, never shared with another instance.
#include "game/stages/roomcc_cells.h"

using namespace vsl;
using namespace game::roomcc;
using game::ArrayLiteral;
using game::scripts::bv_image_index;
using game::scripts::bv_image_xscale;
using game::scripts::bv_sprite_index;

// A background tree, frame 1 of the parallax set.
void vsl_RoomCC_stage02_0_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_0_Create");
    frame.Line(1);
    Set(self, bv_image_index, Real(1));
}

// A background tree, frame 2 of the parallax set.
void vsl_RoomCC_stage02_1_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_1_Create");
    frame.Line(1);
    Set(self, bv_image_index, Real(2));
}

// A background tree, frame 1 of the parallax set.
void vsl_RoomCC_stage02_2_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_2_Create");
    frame.Line(1);
    Set(self, bv_image_index, Real(1));
}

// A background tree, frame 2 of the parallax set.
void vsl_RoomCC_stage02_3_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_3_Create");
    frame.Line(1);
    Set(self, bv_image_index, Real(2));
}

// A background tree, frame 0 of the parallax set.
void vsl_RoomCC_stage02_4_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_4_Create");
    frame.Line(1);
    Set(self, bv_image_index, Real(0));
}

// A background tree, frame 1 of the parallax set.
void vsl_RoomCC_stage02_5_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_5_Create");
    frame.Line(1);
    Set(self, bv_image_index, Real(1));
}

// A background tree, frame 0 of the parallax set.
void vsl_RoomCC_stage02_6_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_6_Create");
    frame.Line(1);
    Set(self, bv_image_index, Real(0));
}

// A background tree, frame 1 of the parallax set.
void vsl_RoomCC_stage02_7_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_7_Create");
    frame.Line(1);
    Set(self, bv_image_index, Real(1));
}

// A rope elevator rising 256 px on anchor 100509.
void vsl_RoomCC_stage02_8_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_8_Create");
    frame.Line(1);
    Set(self, rc_rope_array, ArrayLiteral({Real(0), Real(-272), Real(-80), Real(0), Real(0), Real(40)}));
    frame.Line(2);
    Set(self, rc_end_ob, Real(100509));
    frame.Line(3);
    Set(self, rc_y_dis, Real(256));
}

// A rope elevator rising 320 px on anchor 100511.
void vsl_RoomCC_stage02_9_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_9_Create");
    frame.Line(1);
    Set(self, rc_rope_array, ArrayLiteral({Real(0), Real(-336), Real(144), Real(0), Real(0), Real(152)}));
    frame.Line(2);
    Set(self, rc_end_ob, Real(100511));
    frame.Line(3);
    Set(self, rc_y_dis, Real(320));
}

// A rope elevator rising 416 px on anchor 100513.
void vsl_RoomCC_stage02_10_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_10_Create");
    frame.Line(1);
    Set(self, rc_rope_array, ArrayLiteral({Real(0), Real(-432), Real(-80), Real(0), Real(0), Real(40)}));
    frame.Line(2);
    Set(self, rc_end_ob, Real(100513));
    frame.Line(3);
    Set(self, rc_y_dis, Real(416));
}

// A background tree, frame 0 of the parallax set.
void vsl_RoomCC_stage02_11_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_11_Create");
    frame.Line(1);
    Set(self, bv_image_index, Real(0));
}

// A background tree, frame 1 of the parallax set.
void vsl_RoomCC_stage02_12_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_12_Create");
    frame.Line(1);
    Set(self, bv_image_index, Real(1));
}

// A background tree, frame 2 of the parallax set.
void vsl_RoomCC_stage02_13_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_13_Create");
    frame.Line(1);
    Set(self, bv_image_index, Real(2));
}

// A background tree, frame 2 of the parallax set.
void vsl_RoomCC_stage02_14_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_14_Create");
    frame.Line(1);
    Set(self, bv_image_index, Real(2));
}

// A background tree, frame 0 of the parallax set.
void vsl_RoomCC_stage02_15_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_15_Create");
    frame.Line(1);
    Set(self, bv_image_index, Real(0));
}

// A background tree, frame 1 of the parallax set.
void vsl_RoomCC_stage02_16_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_16_Create");
    frame.Line(1);
    Set(self, bv_image_index, Real(1));
}

// A background tree, frame 2 of the parallax set.
void vsl_RoomCC_stage02_17_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_17_Create");
    frame.Line(1);
    Set(self, bv_image_index, Real(2));
}

// A background tree, frame 2 of the parallax set.
void vsl_RoomCC_stage02_18_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_18_Create");
    frame.Line(1);
    Set(self, bv_image_index, Real(2));
}

// A rock door or switch of pair 2.
void vsl_RoomCC_stage02_19_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_19_Create");
    frame.Line(1);
    Set(self, rc_serial_number, Real(2));
}

// A rock door or switch of pair 2.
void vsl_RoomCC_stage02_20_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_20_Create");
    frame.Line(1);
    Set(self, rc_serial_number, Real(2));
}

// A rock door or switch of pair 2.
void vsl_RoomCC_stage02_21_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_21_Create");
    frame.Line(1);
    Set(self, rc_serial_number, Real(2));
}

// An instance drawn mirrored.
void vsl_RoomCC_stage02_22_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_22_Create");
    frame.Line(1);
    Set(self, bv_image_xscale, Real(-1));
}

// An enemy showing face 1, mirrored, normal resistances.
void vsl_RoomCC_stage02_23_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_23_Create");
    frame.Line(1);
    Set(self, rc_attri_array, ArrayLiteral({Real(5), Real(5), Real(5), Real(5), Real(5), Real(5), Real(5)}));
    frame.Line(2);
    Set(self, rc_face_number, Real(1));
    frame.Line(3);
    Set(self, rc_face_dir, Real(-1));
}

// An enemy showing face 1, mirrored, normal resistances.
void vsl_RoomCC_stage02_24_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_24_Create");
    frame.Line(1);
    Set(self, rc_attri_array, ArrayLiteral({Real(5), Real(5), Real(5), Real(5), Real(5), Real(5), Real(5)}));
    frame.Line(2);
    Set(self, rc_face_number, Real(1));
    frame.Line(3);
    Set(self, rc_face_dir, Real(-1));
}

// A beam enemy reaching to (96, 128), fire.
void vsl_RoomCC_stage02_25_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_25_Create");
    frame.Line(1);
    Set(self, rc_xpos, Real(96));
    frame.Line(2);
    Set(self, rc_ypos, Real(128));
    frame.Line(3);
    Set(self, rc_attribute, Real(1));
}

// A beam enemy reaching to (-96, 128), wind.
void vsl_RoomCC_stage02_26_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_26_Create");
    frame.Line(1);
    Set(self, rc_xpos, Real(-96));
    frame.Line(2);
    Set(self, rc_ypos, Real(128));
    frame.Line(3);
    Set(self, rc_attribute, Real(0));
}

// An enemy strip stretched to 6 columns.
void vsl_RoomCC_stage02_27_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_27_Create");
    frame.Line(1);
    Set(self, rc_xscale, Real(6));
    frame.Line(2);
    Set(self, rc_fit_mode, Real(0));
}

// An enemy strip stretched to 3 columns.
void vsl_RoomCC_stage02_28_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_28_Create");
    frame.Line(1);
    Set(self, rc_xscale, Real(3));
    frame.Line(2);
    Set(self, rc_fit_mode, Real(0));
}

// An enemy strip stretched to 4 columns.
void vsl_RoomCC_stage02_29_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_29_Create");
    frame.Line(1);
    Set(self, rc_xscale, Real(4));
    frame.Line(2);
    Set(self, rc_fit_mode, Real(0));
}

// A pick-up: item 92.
void vsl_RoomCC_stage02_30_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_30_Create");
    frame.Line(1);
    Set(self, rc_item_number, Real(92));
}

// A pick-up: item 91.
void vsl_RoomCC_stage02_31_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_31_Create");
    frame.Line(1);
    Set(self, rc_item_number, Real(91));
}

// A pick-up: item 94.
void vsl_RoomCC_stage02_32_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_32_Create");
    frame.Line(1);
    Set(self, rc_item_number, Real(94));
}

// A pick-up: item 95.
void vsl_RoomCC_stage02_33_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_33_Create");
    frame.Line(1);
    Set(self, rc_item_number, Real(95));
}

// A pick-up: item 93.
void vsl_RoomCC_stage02_34_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_34_Create");
    frame.Line(1);
    Set(self, rc_item_number, Real(93));
}

// A beam enemy reaching to (16, 96), wind.
void vsl_RoomCC_stage02_35_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_35_Create");
    frame.Line(1);
    Set(self, rc_xpos, Real(16));
    frame.Line(2);
    Set(self, rc_ypos, Real(96));
    frame.Line(3);
    Set(self, rc_attribute, Real(0));
}

// A beam enemy reaching to (128, 0), fire.
void vsl_RoomCC_stage02_36_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_36_Create");
    frame.Line(1);
    Set(self, rc_xpos, Real(128));
    frame.Line(2);
    Set(self, rc_ypos, Real(0));
    frame.Line(3);
    Set(self, rc_attribute, Real(1));
}

// A beam enemy reaching to (96, 0), wind.
void vsl_RoomCC_stage02_37_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_37_Create");
    frame.Line(1);
    Set(self, rc_xpos, Real(96));
    frame.Line(2);
    Set(self, rc_ypos, Real(0));
    frame.Line(3);
    Set(self, rc_attribute, Real(0));
}

// A beam enemy reaching to (-56, 96), wind.
void vsl_RoomCC_stage02_38_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_38_Create");
    frame.Line(1);
    Set(self, rc_xpos, Real(-56));
    frame.Line(2);
    Set(self, rc_ypos, Real(96));
    frame.Line(3);
    Set(self, rc_attribute, Real(0));
}

// A beam enemy reaching to (56, 96), fire.
void vsl_RoomCC_stage02_39_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_39_Create");
    frame.Line(1);
    Set(self, rc_xpos, Real(56));
    frame.Line(2);
    Set(self, rc_ypos, Real(96));
    frame.Line(3);
    Set(self, rc_attribute, Real(1));
}

// A beam enemy reaching to (-112, 128), fire.
void vsl_RoomCC_stage02_40_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_40_Create");
    frame.Line(1);
    Set(self, rc_xpos, Real(-112));
    frame.Line(2);
    Set(self, rc_ypos, Real(128));
    frame.Line(3);
    Set(self, rc_attribute, Real(1));
}

// A beam enemy reaching to (64, 160), wind.
void vsl_RoomCC_stage02_41_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_41_Create");
    frame.Line(1);
    Set(self, rc_xpos, Real(64));
    frame.Line(2);
    Set(self, rc_ypos, Real(160));
    frame.Line(3);
    Set(self, rc_attribute, Real(0));
}

// A beam enemy reaching to (0, 128), wind, travelling to (32, 0) and back.
void vsl_RoomCC_stage02_42_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_42_Create");
    frame.Line(1);
    Set(self, rc_xpos, Real(0));
    frame.Line(2);
    Set(self, rc_ypos, Real(128));
    frame.Line(3);
    Set(self, rc_attribute, Real(0));
    frame.Line(4);
    Set(self, rc_move_array, ArrayLiteral({Real(32), Real(0), Real(0), Real(0)}));
}

// A beam enemy reaching to (0, 128), fire, travelling to (-32, 0) and back.
void vsl_RoomCC_stage02_43_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_43_Create");
    frame.Line(1);
    Set(self, rc_xpos, Real(0));
    frame.Line(2);
    Set(self, rc_ypos, Real(128));
    frame.Line(3);
    Set(self, rc_attribute, Real(1));
    frame.Line(4);
    Set(self, rc_move_array, ArrayLiteral({Real(-32), Real(0), Real(0), Real(0)}));
}

// A beam enemy reaching to (0, 128), fire, travelling to (-32, 0) and back.
void vsl_RoomCC_stage02_44_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_44_Create");
    frame.Line(1);
    Set(self, rc_xpos, Real(0));
    frame.Line(2);
    Set(self, rc_ypos, Real(128));
    frame.Line(3);
    Set(self, rc_attribute, Real(1));
    frame.Line(4);
    Set(self, rc_move_array, ArrayLiteral({Real(-32), Real(0), Real(0), Real(0)}));
}

// A beam enemy reaching to (0, 128), wind, travelling to (32, 0) and back.
void vsl_RoomCC_stage02_45_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_45_Create");
    frame.Line(1);
    Set(self, rc_xpos, Real(0));
    frame.Line(2);
    Set(self, rc_ypos, Real(128));
    frame.Line(3);
    Set(self, rc_attribute, Real(0));
    frame.Line(4);
    Set(self, rc_move_array, ArrayLiteral({Real(32), Real(0), Real(0), Real(0)}));
}

// A pick-up: item 20.
void vsl_RoomCC_stage02_46_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_46_Create");
    frame.Line(1);
    Set(self, rc_item_number, Real(20));
}

// A pick-up: item 22.
void vsl_RoomCC_stage02_47_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_47_Create");
    frame.Line(1);
    Set(self, rc_item_number, Real(22));
}

// A pick-up: item 42.
void vsl_RoomCC_stage02_48_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_48_Create");
    frame.Line(1);
    Set(self, rc_item_number, Real(42));
}

// A pick-up: item 71.
void vsl_RoomCC_stage02_49_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_49_Create");
    frame.Line(1);
    Set(self, rc_item_number, Real(71));
}

// A rock door or switch of pair 2.
void vsl_RoomCC_stage02_50_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_50_Create");
    frame.Line(1);
    Set(self, rc_serial_number, Real(2));
}

// A beam enemy reaching to (24, 104), fire.
void vsl_RoomCC_stage02_51_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_51_Create");
    frame.Line(1);
    Set(self, rc_xpos, Real(24));
    frame.Line(2);
    Set(self, rc_ypos, Real(104));
    frame.Line(3);
    Set(self, rc_attribute, Real(1));
}

// A beam enemy reaching to (-24, 104), wind.
void vsl_RoomCC_stage02_52_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage02_52_Create");
    frame.Line(1);
    Set(self, rc_xpos, Real(-24));
    frame.Line(2);
    Set(self, rc_ypos, Real(104));
    frame.Line(3);
    Set(self, rc_attribute, Real(0));
}
