// The creation code of the placed instances of room stage03 (Stage 3): each
// function gives its one instance the values that differ from its
// object's, after the instance's own Create has run. Every array literal
// is a fresh array, never shared with another instance.
#include "game/stages/roomcc_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::roomcc_stage03 {
using namespace game::scripts;
using namespace game::roomcc;
using game::ArrayLiteral;
using game::scripts::bv_image_index;
using game::scripts::bv_image_xscale;
using game::scripts::bv_sprite_index;
} // namespace game::stages::roomcc_stage03

namespace game::stages::roomcc_stage03 {

// A water body 2 wide and 1.75 deep (in units of its sprite).
extern "C" void vsl_RoomCC_stage03_0_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 2;
    e.line(2);
    e[yscale] = 1.75;
}

// A water body 2 wide and 1.75 deep (in units of its sprite).
extern "C" void vsl_RoomCC_stage03_1_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 2;
    e.line(2);
    e[yscale] = 1.75;
}

// A water body 2 wide and 1.75 deep (in units of its sprite).
extern "C" void vsl_RoomCC_stage03_2_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 2;
    e.line(2);
    e[yscale] = 1.75;
}

// A water body 3.5 wide and 1 deep (in units of its sprite).
extern "C" void vsl_RoomCC_stage03_3_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 3.5;
    e.line(2);
    e[yscale] = 1;
}

// An enemy showing face 3, mirrored, frame 2, normal resistances.
extern "C" void vsl_RoomCC_stage03_4_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[attri_array] = ArrayLiteral({Real(5), Real(5), Real(5), Real(5), Real(5), Real(5), Real(5)});
    e.line(2);
    e[face_number] = 3;
    e.line(3);
    e[face_dir] = -1;
    e.line(4);
    e[bv_image_index] = 2;
}

// An enemy showing face 2, mirrored, frame 1, normal resistances.
extern "C" void vsl_RoomCC_stage03_5_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[attri_array] = ArrayLiteral({Real(5), Real(5), Real(5), Real(5), Real(5), Real(5), Real(5)});
    e.line(2);
    e[face_number] = 2;
    e.line(3);
    e[face_dir] = -1;
    e.line(4);
    e[bv_image_index] = 1;
}

// An enemy showing face 2, frame 1, normal resistances.
extern "C" void vsl_RoomCC_stage03_6_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[attri_array] = ArrayLiteral({Real(5), Real(5), Real(5), Real(5), Real(5), Real(5), Real(5)});
    e.line(2);
    e[face_number] = 2;
    e.line(3);
    e[face_dir] = 1;
    e.line(4);
    e[bv_image_index] = 1;
}

// An enemy showing face 3, frame 2, normal resistances.
extern "C" void vsl_RoomCC_stage03_7_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[attri_array] = ArrayLiteral({Real(5), Real(5), Real(5), Real(5), Real(5), Real(5), Real(5)});
    e.line(2);
    e[face_number] = 3;
    e.line(3);
    e[face_dir] = 1;
    e.line(4);
    e[bv_image_index] = 2;
}

// A pick-up: item 23.
extern "C" void vsl_RoomCC_stage03_8_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 23;
}

// A pick-up: item 43.
extern "C" void vsl_RoomCC_stage03_9_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 43;
}

// A pick-up: item 61.
extern "C" void vsl_RoomCC_stage03_10_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 61;
}

// A rock door or switch of pair 3.
extern "C" void vsl_RoomCC_stage03_11_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[serial_number] = 3;
}

// A rock door or switch of pair 3.
extern "C" void vsl_RoomCC_stage03_12_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[serial_number] = 3;
}

// A pick-up: item 24.
extern "C" void vsl_RoomCC_stage03_13_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 24;
}

// A pick-up: item 18.
extern "C" void vsl_RoomCC_stage03_14_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 18;
}

// A pick-up: item 23.
extern "C" void vsl_RoomCC_stage03_15_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 23;
}

// A rock door or switch of pair 3.
extern "C" void vsl_RoomCC_stage03_16_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[serial_number] = 3;
}

// A rock door or switch of pair 3.
extern "C" void vsl_RoomCC_stage03_17_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[serial_number] = 3;
}

// A pick-up: item 17.
extern "C" void vsl_RoomCC_stage03_18_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[item_number] = 17;
}

// A rock door or switch of pair 4.
extern "C" void vsl_RoomCC_stage03_19_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[serial_number] = 4;
}

// A rotating-sword trap on anchor 100833, first blade at 180 degrees, turning backwards.
extern "C" void vsl_RoomCC_stage03_20_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[rope_array] = ArrayLiteral({Real(0), Real(-48)});
    e.line(2);
    e[end_ob] = 100833;
    e.line(3);
    e[rot_dis] = 360;
    e.line(4);
    e[start_angle] = 180;
    e.line(5);
    e[rot_dir] = -1;
}

// A rotating-sword trap on anchor 100835, first blade at 0 degrees, turning backwards.
extern "C" void vsl_RoomCC_stage03_21_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[rope_array] = ArrayLiteral({Real(0), Real(0)});
    e.line(2);
    e[end_ob] = 100835;
    e.line(3);
    e[rot_dis] = 360;
    e.line(4);
    e[start_angle] = 0;
    e.line(5);
    e[rot_dir] = -1;
}

// A rotating-sword trap on anchor 100837, first blade at 180 degrees, turning backwards.
extern "C" void vsl_RoomCC_stage03_22_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[rope_array] = ArrayLiteral({Real(0), Real(0)});
    e.line(2);
    e[end_ob] = 100837;
    e.line(3);
    e[rot_dis] = 360;
    e.line(4);
    e[start_angle] = 180;
    e.line(5);
    e[rot_dir] = -1;
}

// A rope-hung enemy on anchor 100861, lowered up to 112 px.
extern "C" void vsl_RoomCC_stage03_23_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[rope_array] = ArrayLiteral({Real(0), Real(-16)});
    e.line(2);
    e[end_ob] = 100861;
    e.line(3);
    e[rot_dis] = 112;
}

// A water body 0.5 wide and 1.75 deep (in units of its sprite).
extern "C" void vsl_RoomCC_stage03_24_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 0.5;
    e.line(2);
    e[yscale] = 1.75;
}

// A water body 0.5 wide and 1.75 deep (in units of its sprite).
extern "C" void vsl_RoomCC_stage03_25_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 0.5;
    e.line(2);
    e[yscale] = 1.75;
}

// A water body 2 wide and 2 deep (in units of its sprite).
extern "C" void vsl_RoomCC_stage03_26_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 2;
    e.line(2);
    e[yscale] = 2;
}

// A water body 2 wide and 1.75 deep (in units of its sprite).
extern "C" void vsl_RoomCC_stage03_27_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 2;
    e.line(2);
    e[yscale] = 1.75;
}

// A water body 2 wide and 1.75 deep (in units of its sprite).
extern "C" void vsl_RoomCC_stage03_28_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 2;
    e.line(2);
    e[yscale] = 1.75;
}

// A water body 2 wide and 1.75 deep (in units of its sprite).
extern "C" void vsl_RoomCC_stage03_29_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 2;
    e.line(2);
    e[yscale] = 1.75;
}

// A water body 0.5 wide and 1.75 deep (in units of its sprite).
extern "C" void vsl_RoomCC_stage03_30_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 0.5;
    e.line(2);
    e[yscale] = 1.75;
}

// A water body 2 wide and 2 deep (in units of its sprite).
extern "C" void vsl_RoomCC_stage03_31_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 2;
    e.line(2);
    e[yscale] = 2;
}

// A water body 0.5 wide and 1.75 deep (in units of its sprite).
extern "C" void vsl_RoomCC_stage03_32_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 0.5;
    e.line(2);
    e[yscale] = 1.75;
}

// A water body 2 wide and 1.75 deep (in units of its sprite).
extern "C" void vsl_RoomCC_stage03_33_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 2;
    e.line(2);
    e[yscale] = 1.75;
}

// A water body 2 wide and 1.75 deep (in units of its sprite).
extern "C" void vsl_RoomCC_stage03_34_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xscale] = 2;
    e.line(2);
    e[yscale] = 1.75;
}

// A rope-hung enemy on anchor 100875, lowered up to 112 px.
extern "C" void vsl_RoomCC_stage03_35_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[rope_array] = ArrayLiteral({Real(0), Real(-16)});
    e.line(2);
    e[end_ob] = 100875;
    e.line(3);
    e[rot_dis] = 112;
}

// A beam enemy reaching to (0, 144), fire.
extern "C" void vsl_RoomCC_stage03_36_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 0;
    e.line(2);
    e[ypos] = 144;
    e.line(3);
    e[attribute] = 1;
}

// A beam enemy reaching to (0, 144), wind.
extern "C" void vsl_RoomCC_stage03_37_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[xpos] = 0;
    e.line(2);
    e[ypos] = 144;
    e.line(3);
    e[attribute] = 0;
}

// An enemy that settles on the surface in direction -10.
extern "C" void vsl_RoomCC_stage03_38_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[installation_mode] = 1;
    e.line(2);
    e[set_dir] = -10;
}

// An enemy that settles on the surface in direction 185.
extern "C" void vsl_RoomCC_stage03_39_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[installation_mode] = 1;
    e.line(2);
    e[set_dir] = 185;
}

// An enemy that settles on the surface in direction 15.
extern "C" void vsl_RoomCC_stage03_40_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[installation_mode] = 1;
    e.line(2);
    e[set_dir] = 15;
}

// An enemy that settles on the surface in direction 170.
extern "C" void vsl_RoomCC_stage03_41_Create(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[installation_mode] = 1;
    e.line(2);
    e[set_dir] = 170;
}

} // namespace game::stages::roomcc_stage03
