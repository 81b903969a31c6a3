// get_a_weapon_ob, the banner of a newly found sword or bow: it slides in
// from the right edge of the view, shows its frame, the weapon's icon and
// its name for 180 steps, slides out and ends. Panels shown together stack
// downwards 32 pixels apart; when an earlier one goes, the later ones close
// up 8 pixels a step. While the pause screen is shown its count stays at 0.
#include "engine/ScriptObjects/CInstance.h"
#include "game/ui/popup_common.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::get_a_weapon_ob {

using namespace game::effects;

constexpr double kShown = 180, kSlot = 32, kRight = 453 + 190;
constexpr double kSwordIcons = 385, kBowIcons = 386;

// The panels that went away since this one came: each departed entry is
// counted once and replaced by the heroine's id, which stays alive.
void CountDeparted(Ev& e) {
    const ScriptValue heroine = e.of(obj_player)[bv_id];
    const double length = Num(e.call(fn_array_length_1d, e[instance_array]));
    for (int32_t i = 0; Lt(i, length); ++i) {
        const ScriptValue entry = e[instance_array][i];
        if (!e.call(fn_instance_exists, entry) && !Equal(entry, heroine)) {
            e[total_instance_count] -= 1;
            e[instance_array][i] = heroine;
        }
    }
}

// The panel notes every panel that exists now, itself included; its slot
// is below theirs.
extern "C" void vsl_Object_get_a_weapon_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_depth] = -500;
    for (const game::Var* zero : {&wake_count, &count, &serial_number, &cate})
        e[*zero] = 0;
    e[instance_array] = game::ArrayLiteral({});
    for (int32_t i = 0; Lt(i, Num(e.call(fn_instance_number, obj_get_a_weapon_ob))); ++i)
        e[instance_array][i] = e.call(fn_instance_find, obj_get_a_weapon_ob, i);
    const double length = Num(e.call(fn_array_length_1d, e[instance_array]));
    e[instance_span] = (length - 1) * kSlot;
    e[total_instance_count] = length - 1;
}

// Slide in, hold for 180 steps (held at 0 while the pause screen is shown),
// slide out and end; the place below the view's top right; closing up.
extern "C" void vsl_Object_get_a_weapon_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_depth] = -2000;
    e[bv_image_alpha] = 0.95;
    e[bv_image_blend] = GaColour(e, 128, 128, 128);
    e[count] += 1;
    if (Lt(e[count], kShown)) {
        if (Lt(e[wake_count], 10)) e[wake_count] += 1;
    } else if (Gt(e[wake_count], 0)) {
        e[wake_count] -= 1;
    } else {
        e.call(fn_instance_destroy);
    }
    if (FxPaused(e) && Gt(e.of(obj_scroll)[pause_count], 0)) e[count] = 0;
    e[bv_x] = PuViewX(e) + kRight - 19 * e[wake_count];
    e[bv_y] = PuViewY(e) + 95 + e[instance_span];
    CountDeparted(e);
    if (Gt(e[instance_span], e[total_instance_count] * kSlot)) e[instance_span] -= 8;
}

// The frame in the grey blend, then the weapon's icon.
extern "C" void vsl_Object_get_a_weapon_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (PuMenuOpen(e)) return;
    e.call(fn_draw_self);
    GaSprite(e, Eq(e[cate], 0) ? kSwordIcons : kBowIcons, e[serial_number], e[bv_x] + 16, e[bv_y] + 16);
}

// The weapon's name at half size beside its icon, from the line after its
// key ("=sword03", "=bow02") in the text table.
extern "C" void vsl_Object_get_a_weapon_ob_Draw_74(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (PuMenuOpen(e)) return;
    const ScriptValue key = Text(Eq(e[cate], 0) ? "=sword" : "=bow") + GaPadded(e, "0", e[serial_number], 2);
    const double line = Num(e.script(vsl_Script_array_find, global[txt], key));
    e[bv_x] = kRight - 19 * e[wake_count];
    e[bv_y] = 95 + e[instance_span];
    e.call(fn_draw_set_font, global[font0x]);
    e.call(fn_draw_set_halign, 0);
    e.call(fn_draw_text_transformed, e[bv_x] + 47, e[bv_y] + 17, PuTextLine(line + 1), 0.5, 0.5, 0);
}

// Only the inherited event.
KK_EVENT_OF(get_a_weapon_ob, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::ui::get_a_weapon_ob
