// get_a_weapon_ob, the banner of a newly found sword or bow: it slides in
// from the right edge of the view, shows its frame, the weapon's icon and
// its name for 180 steps, slides out and ends. Panels shown together stack
// downwards 32 pixels apart; when an earlier one goes, the later ones close
// up 8 pixels a step. While the pause screen is shown its count stays at 0.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/ui/popup_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;
using namespace game::ui;

namespace kk_get_a_weapon_ob {

constexpr double kShown = 180, kSlot = 32, kRight = 453 + 190;
constexpr double kSwordIcons = 385, kBowIcons = 386;

// The panels that went away since this one came: each departed entry is
// counted once and replaced by the heroine's id, which stays alive.
void CountDeparted(CInstance* self, CInstance* other) {
    const ScriptValue heroine = GetOf(self, obj_player, bv_id);
    const double length = Num(Call(self, other, fn_array_length_1d, Get(self, pu_instance_array)));
    for (int32_t i = 0; Lt(i, length); ++i) {
        const ScriptValue entry = Get(self, pu_instance_array, i);
        if (!Truthy(Call(self, other, fn_instance_exists, entry)) && !Equal(entry, heroine)) {
            FxAdd(self, pu_total_instance_count, -1);
            Set(self, pu_instance_array, heroine, i);
        }
    }
}

} // namespace kk_get_a_weapon_ob

// The panel notes every panel that exists now, itself included; its slot
// is below theirs.
void vsl_Object_get_a_weapon_ob_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_get_a_weapon_ob_Create_0");
    FxPut(self, bv_depth, -500);
    for (const game::Var* zero : {&pu_wake_count, &pu_count, &pu_serial_number, &pu_cate})
        FxPut(self, *zero, 0);
    Set(self, pu_instance_array, game::ArrayLiteral({}));
    for (int32_t i = 0; Lt(i, Num(Call(self, other, fn_instance_number, Real(obj_get_a_weapon_ob)))); ++i)
        Set(self, pu_instance_array, Call(self, other, fn_instance_find, Real(obj_get_a_weapon_ob), Real(i)),
            i);
    const double length = Num(Call(self, other, fn_array_length_1d, Get(self, pu_instance_array)));
    FxPut(self, pu_instance_span, (length - 1) * kk_get_a_weapon_ob::kSlot);
    FxPut(self, pu_total_instance_count, length - 1);
}

// Slide in, hold for 180 steps (held at 0 while the pause screen is shown),
// slide out and end; the place below the view's top right; closing up.
void vsl_Object_get_a_weapon_ob_Step_0(CInstance* self, CInstance* other) {
    using namespace kk_get_a_weapon_ob;
    CFrame frame("vsl_Object_get_a_weapon_ob_Step_0");
    FxPut(self, bv_depth, -2000);
    FxPut(self, bv_image_alpha, 0.95);
    FxPut(self, bv_image_blend, GaColour(self, 128, 128, 128));
    FxAdd(self, pu_count, 1);
    if (Lt(FxGet(self, pu_count), kShown)) {
        if (Lt(FxGet(self, pu_wake_count), 10)) FxAdd(self, pu_wake_count, 1);
    } else if (Gt(FxGet(self, pu_wake_count), 0)) {
        FxAdd(self, pu_wake_count, -1);
    } else {
        FxDestroy(self, other);
    }
    if (FxPaused(self, other) && Gt(NumOf(self, obj_scroll, puo_pause_count), 0)) FxPut(self, pu_count, 0);
    FxPut(self, bv_x, PuViewX(self, other) + kRight - 19 * FxGet(self, pu_wake_count));
    FxPut(self, bv_y, PuViewY(self, other) + 95 + FxGet(self, pu_instance_span));
    CountDeparted(self, other);
    if (Gt(FxGet(self, pu_instance_span), FxGet(self, pu_total_instance_count) * kSlot))
        FxAdd(self, pu_instance_span, -8);
}

// The frame in the grey blend, then the weapon's icon.
void vsl_Object_get_a_weapon_ob_Draw_0(CInstance* self, CInstance* other) {
    using namespace kk_get_a_weapon_ob;
    CFrame frame("vsl_Object_get_a_weapon_ob_Draw_0");
    if (PuMenuOpen(self)) return;
    Call(self, other, puf_draw_self);
    GaSprite(self, Eq(FxGet(self, pu_cate), 0) ? kSwordIcons : kBowIcons, FxGet(self, pu_serial_number),
             FxGet(self, bv_x) + 16, FxGet(self, bv_y) + 16);
}

// The weapon's name at half size beside its icon, from the line after its
// key ("=sword03", "=bow02") in the text table.
void vsl_Object_get_a_weapon_ob_Draw_74(CInstance* self, CInstance* other) {
    using namespace kk_get_a_weapon_ob;
    CFrame frame("vsl_Object_get_a_weapon_ob_Draw_74");
    if (PuMenuOpen(self)) return;
    const ScriptValue key = Text(Eq(FxGet(self, pu_cate), 0) ? "=sword" : "=bow") +
                            GaPadded(self, "0", Get(self, pu_serial_number), 2);
    const double line = Num(game::RunScript(vsl_Script_array_find, self, other, GetGlobal(pug_txt), key));
    FxPut(self, bv_x, kRight - 19 * FxGet(self, pu_wake_count));
    FxPut(self, bv_y, 95 + FxGet(self, pu_instance_span));
    Call(self, other, gaf_draw_set_font, GetGlobal(pug_font0x));
    Call(self, other, gaf_draw_set_halign, Real(0));
    Call(self, other, gaf_draw_text_transformed, Real(FxGet(self, bv_x) + 47), Real(FxGet(self, bv_y) + 17),
         PuTextLine(line + 1), Real(0.5), Real(0.5), Real(0));
}

// Only the inherited event.
void vsl_Object_get_a_weapon_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_get_a_weapon_ob_PreCreate_0");
    FxPreCreate(self, other);
}
