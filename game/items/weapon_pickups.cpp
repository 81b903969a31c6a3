// The weapon pick-ups, twins: `sword_item_ob` gives a sword, `bow_item_ob`
// a bow, numbered by `item_number`. One is placed in a room (its number
// from the creation code) or dropped by an enemy (`enemy_item_drop`, which
// also sets `out_erase`). It collects itself on touching the heroine: the
// weapon joins the owned list, the first weapon of its kind is equipped
// when none is, its found flag is set, the weapon-get panel opens, a sound
// plays and her outline flashes white.
//
//   item_number          the weapon number; its sprite frame
//   verticalp, particle_count   the bob and sparkles of item_effect
//   out_erase            destroyed once it lies more than 128 px out of view
//
// A weapon is known in the global state three ways: its entry in the owned
// list ("=sword" or "=bow" and two digits), its character in the found-flag
// text, and the equipped index of its kind (-1 when none).
//
// Must stay true: the Step runs the found test (only at the stage counter's
// fifth step), the view test, contact, the owned test and the frame, in
// that order, with no pause test; the owned test follows a collection on
// the same step and finds the new entry.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/items/item_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;
using namespace game::items;

namespace {

// What tells the twins apart.
struct ItWeaponKind {
    const VarCell& owned;    // the owned list
    const char* prefix;      // of an owned-list entry
    const VarCell& found;    // the found-flag text
    const VarCell& equipped; // the equipped index
    const VarCell& changed;  // the equipment page's rebuild flag on scroll
    double cate;             // the panel's kind
};

const ItWeaponKind kItSword{ito_extra_array_B, "=sword", ito_sword_list_txt, ito_extra_equip_B, ito_equip_B_done, 0};
const ItWeaponKind kItBow{ito_extra_array_C, "=bow", ito_bow_list_txt, ito_extra_equip_C, ito_equip_C_done, 1};

constexpr double kItPanelX = 453 + 190, kItPanelY = 95, kItPanelDepth = -500;
constexpr double kItWeaponSound = 195;

// The owned-list entry of this weapon: the prefix and the number's last
// two digits.
ScriptValue ItWeaponEntry(CInstance* self, CInstance* other, const ItWeaponKind& kind) {
    const ScriptValue digits = Text("0") + Call(self, other, fn_string, Get(self, it_item_number));
    return Text(kind.prefix) + game::RunScript(vsl_Script_string_right, self, other, digits, Real(2));
}

bool ItWeaponFound(CInstance* self, CInstance* other, const ItWeaponKind& kind) {
    const ScriptValue flag = Call(self, other, itf_string_char_at, GetGlobal(kind.found),
                                  Real(FxGet(self, it_item_number) + 1));
    return flag.Kind() == VALUE_STRING && Equal(flag, Text("1"));
}

bool ItWeaponTouched(CInstance* self, CInstance* other) {
    const ScriptValue hit = Call(self, other, fn_collision_circle, Get(self, bv_x), Get(self, bv_y), Real(16),
                                 Real(obj_player), Real(0), Real(1));
    return IdOf(hit) != kNoOne;
}

void ItWeaponCollect(CInstance* self, CInstance* other, const ItWeaponKind& kind) {
    const ScriptValue entry = ItWeaponEntry(self, other, kind);
    SetGlobal(kind.owned, entry, ItLength(GetGlobal(kind.owned)));
    if (Lt(NumGlobal(kind.equipped), 0)) SetGlobal(kind.equipped, Real(0));
    SetOf(obj_scroll, kind.changed, Real(1));
    SetGlobal(kind.found, game::RunScript(vsl_Script_list_line, self, other, GetGlobal(kind.found),
                                          Get(self, it_item_number)));
    const int32_t panel = FxCreate(self, other, NumOf(self, obj_gauge, ito_xx) + kItPanelX,
                                   NumOf(self, obj_gauge, ito_yy) + kItPanelY, kItPanelDepth, obj_get_a_weapon_ob);
    SetOf(panel, it_cate, Real(kind.cate));
    SetOf(panel, it_serial_number, Get(self, it_item_number));
    ItSound(self, other, kItWeaponSound);
    SetOf(obj_player_vision, ito_make_colors, Real(kItWhite));
    SetOf(obj_player_vision, ito_outline_true, Real(1));
    SetOf(obj_player_vision, ito_outline, Real(0));
    FxDestroy(self, other);
}

void ItWeaponStep(CInstance* self, CInstance* other, const ItWeaponKind& kind) {
    if (Eq(NumOf(self, obj_stage_task, it_count), 5) && ItWeaponFound(self, other, kind)) {
        DebugLine(self, Text("item_getting_delete"));
        FxDestroy(self, other);
    }
    if (ItFarOut(self, other)) {
        if (Truthy(Get(self, it_out_erase))) FxDestroy(self, other);
        return;
    }
    if (ItWeaponTouched(self, other)) ItWeaponCollect(self, other, kind);
    const ScriptValue entry = ItWeaponEntry(self, other, kind);
    const ScriptValue owned = GetGlobal(kind.owned);
    for (int32_t i = 0; i < ItLength(owned); ++i) {
        const ScriptValue held = ItAt(owned, i);
        if (held.Kind() == VALUE_STRING && Equal(held, entry)) FxDestroy(self, other);
    }
    Set(self, bv_image_index, Get(self, it_item_number));
}

void ItWeaponCreate(CInstance* self) {
    FxPut(self, it_item_number, 0);
    FxPut(self, it_verticalp, 0);
    FxPut(self, it_particle_count, 0);
    FxPut(self, it_out_erase, 0);
}

void ItWeaponDraw(CInstance* self, CInstance* other) {
    if (!ItFarOut(self, other)) ItItemEffect(self, other);
}

} // namespace

void vsl_Object_sword_item_ob_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_sword_item_ob_Create_0");
    ItWeaponCreate(self);
}

// Collects itself on contact; gone when already found, owned, or dropped
// and left behind.
void vsl_Object_sword_item_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_sword_item_ob_Step_0");
    ItWeaponStep(self, other, kItSword);
}

void vsl_Object_sword_item_ob_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_sword_item_ob_Draw_0");
    ItWeaponDraw(self, other);
}

void vsl_Object_sword_item_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_sword_item_ob_PreCreate_0");
    FxPreCreate(self, other);
}

void vsl_Object_bow_item_ob_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_bow_item_ob_Create_0");
    ItWeaponCreate(self);
}

// As the sword's, for a bow.
void vsl_Object_bow_item_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_bow_item_ob_Step_0");
    ItWeaponStep(self, other, kItBow);
}

void vsl_Object_bow_item_ob_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_bow_item_ob_Draw_0");
    ItWeaponDraw(self, other);
}

void vsl_Object_bow_item_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_bow_item_ob_PreCreate_0");
    FxPreCreate(self, other);
}
