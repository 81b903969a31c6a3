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
#include "engine/ScriptObjects/CInstance.h"
#include "game/items/item_common.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::items::weapon_pickups {

// What tells the twins apart.
struct WeaponKind {
    const VarCell& owned;    // the owned list
    const char* prefix;      // of an owned-list entry
    const VarCell& found;    // the found-flag text
    const VarCell& equipped; // the equipped index
    const VarCell& changed;  // the equipment page's rebuild flag on scroll
    double cate;             // the panel's kind
};

const WeaponKind kSword{extra_array_B, "=sword", sword_list_txt, extra_equip_B, equip_B_done, 0};
const WeaponKind kBow{extra_array_C, "=bow", bow_list_txt, extra_equip_C, equip_C_done, 1};

constexpr double kPanelX = 453 + 190, kPanelY = 95, kPanelDepth = -500;
constexpr double kWeaponSound = 195;

// The owned-list entry of this weapon: the prefix and the number's last
// two digits.
ScriptValue WeaponEntry(Ev& e, const WeaponKind& kind) {
    const ScriptValue digits = Text("0") + e.call(fn_string, e[item_number]);
    return Text(kind.prefix) + e.script(vsl_Script_string_right, digits, 2);
}

bool WeaponFound(Ev& e, const WeaponKind& kind) {
    const CValue flag = e.call(fn_string_char_at, global[kind.found], e[item_number] + 1);
    return flag.Kind() == VALUE_STRING && Equal(flag, Text("1"));
}

bool WeaponTouched(Ev& e) {
    const CValue hit = e.call(fn_collision_circle, e[bv_x], e[bv_y], 16, obj_player, 0, 1);
    return IdOf(hit) != kNoOne;
}

void WeaponCollect(Ev& e, const WeaponKind& kind) {
    const ScriptValue entry = WeaponEntry(e, kind);
    global[kind.owned][game::ArrayLength(global[kind.owned])] = entry;
    if (Lt(global[kind.equipped], 0)) global[kind.equipped] = 0;
    e.of(obj_scroll)[kind.changed] = 1;
    global[kind.found] = e.script(vsl_Script_list_line, global[kind.found], e[item_number]);
    const int32_t panel = e.create(e.of(obj_gauge)[xx] + kPanelX, e.of(obj_gauge)[yy] + kPanelY, kPanelDepth,
                                   obj_get_a_weapon_ob);
    e.of(panel)[cate] = kind.cate;
    e.of(panel)[serial_number] = e[item_number];
    PlaySound(e, kWeaponSound);
    e.of(obj_player_vision)[make_colors] = kWhite;
    e.of(obj_player_vision)[outline_true] = 1;
    e.of(obj_player_vision)[outline] = 0;
    e.call(fn_instance_destroy);
}

void WeaponStep(Ev& e, const WeaponKind& kind) {
    if (Eq(e.of(obj_stage_task)[count], 5) && WeaponFound(e, kind)) {
        DebugLine(e, Text("item_getting_delete"));
        e.call(fn_instance_destroy);
    }
    if (FarOut(e)) {
        if (e[out_erase]) e.call(fn_instance_destroy);
        return;
    }
    if (WeaponTouched(e)) WeaponCollect(e, kind);
    const ScriptValue entry = WeaponEntry(e, kind);
    const ScriptValue owned = global[kind.owned];
    for (int32_t i = 0; i < game::ArrayLength(owned); ++i) {
        const ScriptValue held = ElementOf(owned, i);
        if (held.Kind() == VALUE_STRING && Equal(held, entry)) e.call(fn_instance_destroy);
    }
    e[bv_image_index] = e[item_number];
}

void WeaponCreate(Ev& e) {
    e[item_number] = 0;
    e[verticalp] = 0;
    e[particle_count] = 0;
    e[out_erase] = 0;
}

void WeaponDraw(Ev& e) {
    if (!FarOut(e)) e.script(vsl_Script_item_effect);
}

// The twins' events, the kind told apart by `kind`:
//   Create     weapon 0 until the creation code or the drop numbers it; not
//              dropped.
//   Step       collects itself on contact; gone when already found, owned,
//              or dropped and left behind.
//   Draw       bobbing with its sparkles while near the view.
#define KK_WEAPON_PICKUP(object, kind)                                                                       \
    extern "C" void vsl_Object_##object##_Create_0(CInstance* self, CInstance*) {                            \
        Event e(self, nullptr, __func__);                                                                    \
        WeaponCreate(e);                                                                                     \
    }                                                                                                        \
    extern "C" void vsl_Object_##object##_Step_0(CInstance* self, CInstance* other) {                        \
        Event e(self, other, __func__);                                                                      \
        WeaponStep(e, kind);                                                                                 \
    }                                                                                                        \
    extern "C" void vsl_Object_##object##_Draw_0(CInstance* self, CInstance* other) {                        \
        Event e(self, other, __func__);                                                                      \
        WeaponDraw(e);                                                                                       \
    }                                                                                                        \
    extern "C" void vsl_Object_##object##_PreCreate_0(CInstance* self, CInstance* other) {                   \
        Event e(self, other, __func__);                                                                      \
        e.call(fn_event_inherited);                                                                          \
    }

KK_WEAPON_PICKUP(sword_item_ob, kSword)
KK_WEAPON_PICKUP(bow_item_ob, kBow)

#undef KK_WEAPON_PICKUP

} // namespace game::items::weapon_pickups
