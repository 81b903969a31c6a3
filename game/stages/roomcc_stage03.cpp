// The creation code of the placed instances of room stage03 (Stage 3): each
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

// A water body 2 wide and 1.75 deep (in units of its sprite).
void vsl_RoomCC_stage03_0_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_0_Create");
    frame.Line(1);
    Set(self, rc_xscale, Real(2));
    frame.Line(2);
    Set(self, rc_yscale, Real(1.75));
}

// A water body 2 wide and 1.75 deep (in units of its sprite).
void vsl_RoomCC_stage03_1_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_1_Create");
    frame.Line(1);
    Set(self, rc_xscale, Real(2));
    frame.Line(2);
    Set(self, rc_yscale, Real(1.75));
}

// A water body 2 wide and 1.75 deep (in units of its sprite).
void vsl_RoomCC_stage03_2_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_2_Create");
    frame.Line(1);
    Set(self, rc_xscale, Real(2));
    frame.Line(2);
    Set(self, rc_yscale, Real(1.75));
}

// A water body 3.5 wide and 1 deep (in units of its sprite).
void vsl_RoomCC_stage03_3_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_3_Create");
    frame.Line(1);
    Set(self, rc_xscale, Real(3.5));
    frame.Line(2);
    Set(self, rc_yscale, Real(1));
}

// An enemy showing face 3, mirrored, frame 2, normal resistances.
void vsl_RoomCC_stage03_4_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_4_Create");
    frame.Line(1);
    Set(self, rc_attri_array, ArrayLiteral({Real(5), Real(5), Real(5), Real(5), Real(5), Real(5), Real(5)}));
    frame.Line(2);
    Set(self, rc_face_number, Real(3));
    frame.Line(3);
    Set(self, rc_face_dir, Real(-1));
    frame.Line(4);
    Set(self, bv_image_index, Real(2));
}

// An enemy showing face 2, mirrored, frame 1, normal resistances.
void vsl_RoomCC_stage03_5_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_5_Create");
    frame.Line(1);
    Set(self, rc_attri_array, ArrayLiteral({Real(5), Real(5), Real(5), Real(5), Real(5), Real(5), Real(5)}));
    frame.Line(2);
    Set(self, rc_face_number, Real(2));
    frame.Line(3);
    Set(self, rc_face_dir, Real(-1));
    frame.Line(4);
    Set(self, bv_image_index, Real(1));
}

// An enemy showing face 2, frame 1, normal resistances.
void vsl_RoomCC_stage03_6_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_6_Create");
    frame.Line(1);
    Set(self, rc_attri_array, ArrayLiteral({Real(5), Real(5), Real(5), Real(5), Real(5), Real(5), Real(5)}));
    frame.Line(2);
    Set(self, rc_face_number, Real(2));
    frame.Line(3);
    Set(self, rc_face_dir, Real(1));
    frame.Line(4);
    Set(self, bv_image_index, Real(1));
}

// An enemy showing face 3, frame 2, normal resistances.
void vsl_RoomCC_stage03_7_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_7_Create");
    frame.Line(1);
    Set(self, rc_attri_array, ArrayLiteral({Real(5), Real(5), Real(5), Real(5), Real(5), Real(5), Real(5)}));
    frame.Line(2);
    Set(self, rc_face_number, Real(3));
    frame.Line(3);
    Set(self, rc_face_dir, Real(1));
    frame.Line(4);
    Set(self, bv_image_index, Real(2));
}

// A pick-up: item 23.
void vsl_RoomCC_stage03_8_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_8_Create");
    frame.Line(1);
    Set(self, rc_item_number, Real(23));
}

// A pick-up: item 43.
void vsl_RoomCC_stage03_9_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_9_Create");
    frame.Line(1);
    Set(self, rc_item_number, Real(43));
}

// A pick-up: item 61.
void vsl_RoomCC_stage03_10_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_10_Create");
    frame.Line(1);
    Set(self, rc_item_number, Real(61));
}

// A rock door or switch of pair 3.
void vsl_RoomCC_stage03_11_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_11_Create");
    frame.Line(1);
    Set(self, rc_serial_number, Real(3));
}

// A rock door or switch of pair 3.
void vsl_RoomCC_stage03_12_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_12_Create");
    frame.Line(1);
    Set(self, rc_serial_number, Real(3));
}

// A pick-up: item 24.
void vsl_RoomCC_stage03_13_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_13_Create");
    frame.Line(1);
    Set(self, rc_item_number, Real(24));
}

// A pick-up: item 18.
void vsl_RoomCC_stage03_14_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_14_Create");
    frame.Line(1);
    Set(self, rc_item_number, Real(18));
}

// A pick-up: item 23.
void vsl_RoomCC_stage03_15_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_15_Create");
    frame.Line(1);
    Set(self, rc_item_number, Real(23));
}

// A rock door or switch of pair 3.
void vsl_RoomCC_stage03_16_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_16_Create");
    frame.Line(1);
    Set(self, rc_serial_number, Real(3));
}

// A rock door or switch of pair 3.
void vsl_RoomCC_stage03_17_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_17_Create");
    frame.Line(1);
    Set(self, rc_serial_number, Real(3));
}

// A pick-up: item 17.
void vsl_RoomCC_stage03_18_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_18_Create");
    frame.Line(1);
    Set(self, rc_item_number, Real(17));
}

// A rock door or switch of pair 4.
void vsl_RoomCC_stage03_19_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_19_Create");
    frame.Line(1);
    Set(self, rc_serial_number, Real(4));
}

// A rotating-sword trap on anchor 100833, first blade at 180 degrees, turning backwards.
void vsl_RoomCC_stage03_20_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_20_Create");
    frame.Line(1);
    Set(self, rc_rope_array, ArrayLiteral({Real(0), Real(-48)}));
    frame.Line(2);
    Set(self, rc_end_ob, Real(100833));
    frame.Line(3);
    Set(self, rc_rot_dis, Real(360));
    frame.Line(4);
    Set(self, rc_start_angle, Real(180));
    frame.Line(5);
    Set(self, rc_rot_dir, Real(-1));
}

// A rotating-sword trap on anchor 100835, first blade at 0 degrees, turning backwards.
void vsl_RoomCC_stage03_21_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_21_Create");
    frame.Line(1);
    Set(self, rc_rope_array, ArrayLiteral({Real(0), Real(0)}));
    frame.Line(2);
    Set(self, rc_end_ob, Real(100835));
    frame.Line(3);
    Set(self, rc_rot_dis, Real(360));
    frame.Line(4);
    Set(self, rc_start_angle, Real(0));
    frame.Line(5);
    Set(self, rc_rot_dir, Real(-1));
}

// A rotating-sword trap on anchor 100837, first blade at 180 degrees, turning backwards.
void vsl_RoomCC_stage03_22_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_22_Create");
    frame.Line(1);
    Set(self, rc_rope_array, ArrayLiteral({Real(0), Real(0)}));
    frame.Line(2);
    Set(self, rc_end_ob, Real(100837));
    frame.Line(3);
    Set(self, rc_rot_dis, Real(360));
    frame.Line(4);
    Set(self, rc_start_angle, Real(180));
    frame.Line(5);
    Set(self, rc_rot_dir, Real(-1));
}

// A rope-hung enemy on anchor 100861, lowered up to 112 px.
void vsl_RoomCC_stage03_23_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_23_Create");
    frame.Line(1);
    Set(self, rc_rope_array, ArrayLiteral({Real(0), Real(-16)}));
    frame.Line(2);
    Set(self, rc_end_ob, Real(100861));
    frame.Line(3);
    Set(self, rc_rot_dis, Real(112));
}

// A water body 0.5 wide and 1.75 deep (in units of its sprite).
void vsl_RoomCC_stage03_24_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_24_Create");
    frame.Line(1);
    Set(self, rc_xscale, Real(0.5));
    frame.Line(2);
    Set(self, rc_yscale, Real(1.75));
}

// A water body 0.5 wide and 1.75 deep (in units of its sprite).
void vsl_RoomCC_stage03_25_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_25_Create");
    frame.Line(1);
    Set(self, rc_xscale, Real(0.5));
    frame.Line(2);
    Set(self, rc_yscale, Real(1.75));
}

// A water body 2 wide and 2 deep (in units of its sprite).
void vsl_RoomCC_stage03_26_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_26_Create");
    frame.Line(1);
    Set(self, rc_xscale, Real(2));
    frame.Line(2);
    Set(self, rc_yscale, Real(2));
}

// A water body 2 wide and 1.75 deep (in units of its sprite).
void vsl_RoomCC_stage03_27_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_27_Create");
    frame.Line(1);
    Set(self, rc_xscale, Real(2));
    frame.Line(2);
    Set(self, rc_yscale, Real(1.75));
}

// A water body 2 wide and 1.75 deep (in units of its sprite).
void vsl_RoomCC_stage03_28_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_28_Create");
    frame.Line(1);
    Set(self, rc_xscale, Real(2));
    frame.Line(2);
    Set(self, rc_yscale, Real(1.75));
}

// A water body 2 wide and 1.75 deep (in units of its sprite).
void vsl_RoomCC_stage03_29_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_29_Create");
    frame.Line(1);
    Set(self, rc_xscale, Real(2));
    frame.Line(2);
    Set(self, rc_yscale, Real(1.75));
}

// A water body 0.5 wide and 1.75 deep (in units of its sprite).
void vsl_RoomCC_stage03_30_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_30_Create");
    frame.Line(1);
    Set(self, rc_xscale, Real(0.5));
    frame.Line(2);
    Set(self, rc_yscale, Real(1.75));
}

// A water body 2 wide and 2 deep (in units of its sprite).
void vsl_RoomCC_stage03_31_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_31_Create");
    frame.Line(1);
    Set(self, rc_xscale, Real(2));
    frame.Line(2);
    Set(self, rc_yscale, Real(2));
}

// A water body 0.5 wide and 1.75 deep (in units of its sprite).
void vsl_RoomCC_stage03_32_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_32_Create");
    frame.Line(1);
    Set(self, rc_xscale, Real(0.5));
    frame.Line(2);
    Set(self, rc_yscale, Real(1.75));
}

// A water body 2 wide and 1.75 deep (in units of its sprite).
void vsl_RoomCC_stage03_33_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_33_Create");
    frame.Line(1);
    Set(self, rc_xscale, Real(2));
    frame.Line(2);
    Set(self, rc_yscale, Real(1.75));
}

// A water body 2 wide and 1.75 deep (in units of its sprite).
void vsl_RoomCC_stage03_34_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_34_Create");
    frame.Line(1);
    Set(self, rc_xscale, Real(2));
    frame.Line(2);
    Set(self, rc_yscale, Real(1.75));
}

// A rope-hung enemy on anchor 100875, lowered up to 112 px.
void vsl_RoomCC_stage03_35_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_35_Create");
    frame.Line(1);
    Set(self, rc_rope_array, ArrayLiteral({Real(0), Real(-16)}));
    frame.Line(2);
    Set(self, rc_end_ob, Real(100875));
    frame.Line(3);
    Set(self, rc_rot_dis, Real(112));
}

// A beam enemy reaching to (0, 144), fire.
void vsl_RoomCC_stage03_36_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_36_Create");
    frame.Line(1);
    Set(self, rc_xpos, Real(0));
    frame.Line(2);
    Set(self, rc_ypos, Real(144));
    frame.Line(3);
    Set(self, rc_attribute, Real(1));
}

// A beam enemy reaching to (0, 144), wind.
void vsl_RoomCC_stage03_37_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_37_Create");
    frame.Line(1);
    Set(self, rc_xpos, Real(0));
    frame.Line(2);
    Set(self, rc_ypos, Real(144));
    frame.Line(3);
    Set(self, rc_attribute, Real(0));
}

// An enemy that settles on the surface in direction -10.
void vsl_RoomCC_stage03_38_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_38_Create");
    frame.Line(1);
    Set(self, rc_installation_mode, Real(1));
    frame.Line(2);
    Set(self, rc_set_dir, Real(-10));
}

// An enemy that settles on the surface in direction 185.
void vsl_RoomCC_stage03_39_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_39_Create");
    frame.Line(1);
    Set(self, rc_installation_mode, Real(1));
    frame.Line(2);
    Set(self, rc_set_dir, Real(185));
}

// An enemy that settles on the surface in direction 15.
void vsl_RoomCC_stage03_40_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_40_Create");
    frame.Line(1);
    Set(self, rc_installation_mode, Real(1));
    frame.Line(2);
    Set(self, rc_set_dir, Real(15));
}

// An enemy that settles on the surface in direction 170.
void vsl_RoomCC_stage03_41_Create(CInstance* self, CInstance*) {
    CFrame frame("vsl_RoomCC_stage03_41_Create");
    frame.Line(1);
    Set(self, rc_installation_mode, Real(1));
    frame.Line(2);
    Set(self, rc_set_dir, Real(170));
}
