// purchase_staff, the shop keeper asleep in a stage room. When the heroine
// comes within 128 px he takes over: her input is held, she turns to him,
// the event music plays, and on her first visit to this room's shop he may
// greet her (the first shop ever, and the second, have their own words).
// He wakes over 110 steps and opens the shop screen; when she leaves it
// she is walked away for 20 steps, her input and the stage's music come
// back, and he falls asleep again. An arrow shot at him is caught.
//
// The visited shops are one text of "0" and "1" in the save array (entry
// 217), character r - 4 for room r.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/gimmicks/gimmick_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::gimmicks;

namespace {

game::Var ps_purchase_exit("purchase_exit"), ps_exit_count("exit_count"), ps_wakeup("wakeup"),
    ps_wakeup_count("wakeup_count"), ps_bgm_temp("bgm_temp"), ps_first_wake("first_wake"),
    ps_guard_on("guard_on"), ps_guard_anim1("guard_anim1"), ps_guard_anim2("guard_anim2"),
    ps_guard_anim3("guard_anim3"), ps_back_dash("back_dash"), ps_back_dash_count("back_dash_count"),
    ps_player_dir("player_dir"), ps_format_temp("format_temp");

constexpr int32_t kPsVisits = 217;

double PsNum(CInstance* self, const VarCell& var) {
    return NumSelf(self, var);
}
void PsPut(CInstance* self, const VarCell& var, double value) {
    Set(self, var, Real(value));
}
ScriptValue PsVisits(CInstance* self, CInstance* other) {
    return Call(self, other, fn_string, GetGlobal(gm_save_temp, kPsVisits));
}

// Her arrival: input held, the music taken and replaced, a greeting on the
// first visit of this shop; the visit is marked once no window is open.
void PsApproached(CInstance* self, CInstance* other) {
    SetOf(obj_input_task, gm_ignore_A, Real(1));
    SetOf(obj_player, ps_back_dash, Real(0));
    SetOf(obj_player, ps_back_dash_count, Real(0));
    if (Eq(PsNum(self, ps_first_wake), 0)) {
        Set(self, ps_bgm_temp, GetGlobal(gm_music_play));
        // Music that had been faded out comes back as the stage's own.
        if (Equal(Get(self, ps_bgm_temp), Text("4")))
            Set(self, ps_bgm_temp,
                Text("bgm0") + Call(self, other, fn_string, Real(PsNum(self, gmb_room) - 5)));
        PsPut(self, ps_first_wake, 1);
    }
    SetOf(obj_player, ps_player_dir, Get(self, bv_image_xscale));
    SetGlobal(gm_music_play, Text("ivent00"));
    if (Exists(self, obj_textbox) && Eq(NumOf(self, obj_textbox, ps_format_temp), 5))
        SetOf(obj_textbox, gm_out_end, Real(1));
    if (Exists(self, obj_textbox)) return;
    const double p = PsNum(self, gmb_room) - 4;
    const ScriptValue text = PsVisits(self, other);
    if (!Equal(Call(self, other, gmf_string_char_at, text, Real(p)), Text("1"))) {
        const double n = Num(Call(self, other, gmf_string_count, Text("1"), text));
        if (Eq(n, 0)) game::RunScript(vsl_Script_message_create, self, other, Text("#s03"));
        if (Eq(n, 1)) game::RunScript(vsl_Script_message_create, self, other, Text("#s26"));
    } else {
        PsPut(self, ps_wakeup, 1);
    }
    SetGlobal(gm_save_temp, Call(self, other, fn_string_delete, PsVisits(self, other), Real(p), Real(1)),
              kPsVisits);
    SetGlobal(gm_save_temp, Call(self, other, fn_string_insert, Text("1"), PsVisits(self, other), Real(p)),
              kPsVisits);
    DebugLine(self, Text("purchase=") + GetGlobal(gm_save_temp, kPsVisits));
}

// Waking up to 22 (the shop opens there), or falling asleep from 18.
void PsWakeState(CInstance* self, CInstance* other) {
    double count = PsNum(self, ps_wakeup_count);
    if (Eq(PsNum(self, ps_wakeup), 1)) {
        if (Lt(count, 22)) {
            count += 0.2;
            PsPut(self, ps_wakeup_count, count);
            if (Eq(count, 4)) GmSound(self, other, 211);
            if (Eq(count, 14)) GmSound(self, other, 209);
        }
        PsPut(self, bv_sprite_index, 906);
        PsPut(self, bv_image_index, count);
        return;
    }
    if (Gt(count, 18)) {
        count = 18;
        PsPut(self, ps_wakeup_count, count);
    }
    if (Le(count, 0)) {
        PsPut(self, bv_sprite_index, 905);
        return;
    }
    PsPut(self, bv_sprite_index, 906);
    PsPut(self, bv_image_index, count);
    if (Eq(count, 18)) GmSound(self, other, 209);
    if (Eq(count, 6)) {
        GmSound(self, other, 210);
        GmSound(self, other, 60);
    }
    PsPut(self, ps_wakeup_count, count - 0.2);
}

// After the shop: 20 steps of walking her away, then all given back.
void PsFarewell(CInstance* self) {
    PsPut(self, ps_wakeup, 0);
    PsPut(self, ps_exit_count, PsNum(self, ps_exit_count) + 1);
    if (Ge(PsNum(self, ps_exit_count), 20)) {
        PsPut(self, ps_exit_count, 0);
        PsPut(self, ps_purchase_exit, 0);
        SetOf(obj_input_task, gm_ignore_A, Real(0));
        SetGlobal(gm_music_play, Get(self, ps_bgm_temp));
        PsPut(self, ps_first_wake, 0);
    }
    const double px = NumOf(self, obj_player, bv_x), x = PsNum(self, bv_x);
    if (Ge(px, x)) SetOf(obj_input_task, gm_v_button_right, Real(1));
    if (Le(px, x)) SetOf(obj_input_task, gm_v_button_left, Real(1));
}

// An arrow across the line 14 px to his side is caught and falls.
void PsCatch(CInstance* self, CInstance* other) {
    const double lx = PsNum(self, bv_x) - 14 * PsNum(self, bv_image_xscale), y = PsNum(self, bv_y);
    const int32_t arrow = IdOf(Call(self, other, fn_collision_line, Real(lx), Real(y - 27), Real(lx),
                                    Real(y + 15), Real(obj_bounding_arrow), Real(1), Real(0)));
    if (arrow == kNoOne) return;
    PsPut(self, ps_guard_on, 1);
    if (Gt(PsNum(self, ps_guard_anim2), 0)) PsPut(self, ps_guard_anim2, 0);
    GmCreate(self, other, NumOf(self, arrow, bv_x), NumOf(self, arrow, bv_y), 0, obj_knife_drop_ob);
    Call(self, other, fn_instance_destroy, Real(arrow));
    GmSound(self, other, 205);
    GmSound(self, other, 68);
    GmShake(self, other, 1);
}

// The guard pose: 20 loops, then the recovery back to sleep.
void PsGuard(CInstance* self) {
    if (Lt(PsNum(self, ps_guard_anim2), 20)) {
        double anim = PsNum(self, ps_guard_anim1) + 0.5;
        if (Ge(anim, 4)) {
            anim -= 2;
            PsPut(self, ps_guard_anim2, PsNum(self, ps_guard_anim2) + 1);
        }
        PsPut(self, ps_guard_anim1, anim);
        PsPut(self, bv_sprite_index, 907);
        PsPut(self, bv_image_index, anim);
        return;
    }
    const double anim = PsNum(self, ps_guard_anim3) + 0.25;
    PsPut(self, ps_guard_anim3, anim);
    PsPut(self, bv_sprite_index, 908);
    PsPut(self, bv_image_index, anim);
    if (Ge(anim, 4)) {
        PsPut(self, ps_guard_anim1, 0);
        PsPut(self, ps_guard_anim2, 0);
        PsPut(self, ps_guard_anim3, 0);
        PsPut(self, bv_sprite_index, 905);
        PsPut(self, ps_guard_on, 0);
    }
}

} // namespace

void vsl_Object_purchase_staff_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_purchase_staff_Create_0");
    PsPut(self, ps_purchase_exit, 0);
    PsPut(self, ps_exit_count, 0);
    PsPut(self, ps_wakeup, 0);
    PsPut(self, ps_wakeup_count, 0);
    Set(self, ps_bgm_temp, Text(""));
    PsPut(self, ps_first_wake, 0);
    PsPut(self, ps_guard_on, 0);
    PsPut(self, ps_guard_anim1, 0);
    PsPut(self, ps_guard_anim2, 0);
    PsPut(self, ps_guard_anim3, 0);
}

void vsl_Object_purchase_staff_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_purchase_staff_Step_0");
    frame.Line(1);
    if (GmFrameOut(self, other, 0, 0) || GmPaused(self, other)) return;
    frame.Line(2);
    const double px = NumOf(self, obj_player, bv_x), x = PsNum(self, bv_x);
    if (Eq(PsNum(self, ps_purchase_exit), 0) && Le(x - 128, px) && Le(px, x + 128)) {
        if (Eq(PsNum(self, ps_wakeup), 0)) PsApproached(self, other);
        if (Ge(PsNum(self, ps_wakeup_count), 22) && !Exists(self, obj_purchase))
            GmCreate(self, other, NumOf(self, obj_gauge, gm_xx), NumOf(self, obj_gauge, gm_yy), -790,
                     obj_purchase);
    }
    frame.Line(3);
    PsWakeState(self, other);
    frame.Line(4);
    if (Eq(PsNum(self, ps_purchase_exit), 1)) PsFarewell(self);
    frame.Line(5);
    PsCatch(self, other);
    frame.Line(6);
    if (Eq(PsNum(self, ps_guard_on), 1)) PsGuard(self);
}

void vsl_Object_purchase_staff_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_purchase_staff_PreCreate_0");
    GmPreCreate(self, other);
}
