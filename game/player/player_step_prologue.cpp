// The top of the heroine's Step, before she moves: the debug and one-hit
// health rules, the hit stop that freezes her (and the world) after a hit,
// the knock-back pose hold, the pause gate, the cap on stuck knives, the
// long-idle pose, and the per-step combat stats and time-stop counters.
//
// Must stay true: the hit stop ends the Step in every step from its start to
// its end, so a count of N freezes her for N + 1 steps; while she is held
// (`stop`) it neither pauses the world nor sets a pose.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

namespace game::player {

// Row 1: the debug switch keeps her health and magic full; mode 2 keeps her
// health at 1 (health below 1 is left to the death rules).
bool StepDebugHealth(StepCall& call) {
    // Nothing in the game makes the debug switch: absent, it is off.
    const ScriptValue debug = GetGlobal(debug_no_damage);
    if (debug.Kind() != VALUE_UNSET && debug.Kind() != VALUE_UNDEFINED && Truthy(debug)) {
        SetGlobal(hp, Real(200));
        SetGlobal(mp, Real(200));
    }
    if (Eq(Global(ex_mode), 2) && Ge(Global(hp), 1)) SetGlobal(hp, Real(1));
    return false;
}

// Row 2: the hit stop the damage rules start with `hit_stop_count`. Its
// first step pauses the world, its last releases it and sets the
// knock-back pose; every step of it ends the Step.
bool StepHitStop(StepCall& call) {
    CInstance* self = call.self;
    if (Gt(Of(self, pr_hit_stop_count), 0)) {
        if (Flag(self, pr_damage_hit_stop)) {
            Add(self, pr_hit_stop_count, -1);
        } else {
            Put(self, pr_damage_hit_stop, 1);
            if (!Flag(self, pr_stop)) SetOf(obj_input_task, outpause, Real(1));
        }
    }
    if (!Flag(self, pr_damage_hit_stop)) return false;
    if (Le(Of(self, pr_hit_stop_count), 0)) {
        Put(self, pr_hit_stop_count, 0);
        Put(self, pr_damage_hit_stop, 0);
        SetOf(obj_input_task, outpause, Real(0));
        if (!Flag(self, pr_stop)) SetPose(Flag(self, pr_super_knockback) ? 212 : 37);
    }
    return true;
}

// Row 4: while knocked back she keeps a knock-back pose (or the hurt pose
// the damage rules set).
bool StepKnockBackPose(StepCall& call) {
    CInstance* self = call.self;
    if (!Flag(self, pr_knock_back)) return false;
    const double pose = Pose(self);
    if (Flag(self, pr_super_knockback)) {
        if (!PoseIn(pose, {220, 212, 214, 218})) SetPose(212);
    } else if (!PoseIn(pose, {220, 37, 89})) {
        SetPose(37);
    }
    return false;
}

// Row 9: nothing of her frame after this runs while the world is paused.
bool StepPauseGate(StepCall& call) {
    return Truthy(CallScript(vsl_Script_pause_code, call.self, call.other));
}

// Row 10: the oldest stuck knives go once more than twenty are registered
// (the weapons insert at index 0); the list itself stays as it is.
bool StepKnifeCap(StepCall& call) {
    CInstance* self = call.self;
    const ScriptValue knives = Get(self, pr_knife_array);
    const double length = Num(Call(self, call.other, fn_array_length_1d, knives));
    if (!Ge(length, 20)) return false;
    for (int32_t i = 20; Lt(i, length); ++i) {
        const ScriptValue entry = Get(self, pr_knife_array, i);
        // A number is never the empty text (and is not converted to ask).
        if (entry.Kind() == VALUE_STRING && (entry.str == nullptr || entry.str->length == 0)) continue;
        const int32_t id = IdOf(entry);
        if (!Exists(self, id)) continue;
        if (!Eq(Num(GetOf(self, id, bv_object_index)), obj_knife_stop_ob)) continue;
        Call(self, call.other, fn_instance_destroy, Real(id));
    }
    return false;
}

// Row 11: standing still for 180 steps turns the standing pose into the
// long-idle one.
bool StepLongIdle(StepCall& call) {
    CInstance* self = call.self;
    if (Eq(Pose(self), 10)) {
        Add(self, pr_stand_count, 1);
        if (Ge(Of(self, pr_stand_count), 180)) SetPose(12);
    } else {
        Put(self, pr_stand_count, 0);
    }
    return false;
}

// Row 13: attack and defence from her level and jewels, halved by poison;
// without a status display both keep their last values.
bool StepCombatStats(StepCall& call) {
    CInstance* self = call.self;
    if (!Exists(self, obj_gauge)) return false;
    const double k = Flag(self, pr_player_poison) ? 0.5 : 1;
    const double level = Num(GetOf(self, obj_gauge, player_level));
    Put(self, pr_atk_power, (5 + level * 0.25 + Global(juel04) * 0.001 + Global(juel06) * 0.002) * k);
    Put(self, pr_def_power, (level * 0.3 + Global(juel03) * 0.001 + Global(juel06) * 0.001) * k);
    return false;
}

// Row 14: the two edges of her time stop that the time-stop test reads.
bool StepTimeStopCounters(StepCall& call) {
    CInstance* self = call.self;
    if (Flag(self, pr_pause)) {
        Add(self, pr_pauseon, 1);
        Put(self, pr_resume, 0);
    } else {
        Add(self, pr_resume, 1);
        Put(self, pr_pauseon, 0);
    }
    return false;
}

} // namespace game::player
