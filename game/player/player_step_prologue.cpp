// The top of the heroine's Step, before she moves: the debug and one-hit
// health rules, the hit stop that freezes her (and the world) after a hit,
// the knock-back pose hold, the pause gate, the cap on stuck knives, the
// long-idle pose, and the per-step combat stats and time-stop counters.
//
// Must stay true: the hit stop ends the Step in every step from its start to
// its end, so a count of N freezes her for N + 1 steps; while she is held
// (`stop`) it neither pauses the world nor sets a pose.
#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::player {

// Row 1: the debug switch keeps her health and magic full; mode 2 keeps her
// health at 1 (health below 1 is left to the death rules).
bool StepDebugHealth(StepCall& e) {
    // Nothing in the game makes the debug switch: absent, it is off.
    const ScriptValue debug = global[debug_no_damage];
    if (debug.Kind() != VALUE_UNSET && debug.Kind() != VALUE_UNDEFINED && Truthy(debug)) {
        global[hp] = 200;
        global[mp] = 200;
    }
    if (Eq(global[ex_mode], 2) && Ge(global[hp], 1)) global[hp] = 1;
    return false;
}

// Row 2: the hit stop the damage rules start with `hit_stop_count`. Its
// first step pauses the world, its last releases it and sets the
// knock-back pose; every step of it ends the Step.
bool StepHitStop(StepCall& e) {
    if (Gt(e[hit_stop_count], 0)) {
        if (e[damage_hit_stop]) {
            e[hit_stop_count] -= 1;
        } else {
            e[damage_hit_stop] = 1;
            if (!e[stop]) e.of(obj_input_task)[outpause] = 1;
        }
    }
    if (!e[damage_hit_stop]) return false;
    if (Le(e[hit_stop_count], 0)) {
        e[hit_stop_count] = 0;
        e[damage_hit_stop] = 0;
        e.of(obj_input_task)[outpause] = 0;
        if (!e[stop]) e.of(obj_player_vision)[sprite_anim] = e[super_knockback] ? 212 : 37;
    }
    return true;
}

// Row 4: while knocked back she keeps a knock-back pose (or the hurt pose
// the damage rules set).
bool StepKnockBackPose(StepCall& e) {
    if (!e[knock_back]) return false;
    const CTargetScope vision = e.of(obj_player_vision);
    const double pose = vision[sprite_anim];
    if (e[super_knockback]) {
        if (!PoseIn(pose, {220, 212, 214, 218})) vision[sprite_anim] = 212;
    } else if (!PoseIn(pose, {220, 37, 89})) {
        vision[sprite_anim] = 37;
    }
    return false;
}

// Row 9: nothing of her frame after this runs while the world is paused.
bool StepPauseGate(StepCall& e) {
    return Truthy(e.script(vsl_Script_pause_code));
}

// Row 10: the oldest stuck knives go once more than twenty are registered
// (the weapons insert at index 0); the list itself stays as it is.
bool StepKnifeCap(StepCall& e) {
    const ScriptValue knives = e[knife_array];
    const double length = e.call(fn_array_length_1d, knives);
    if (!Ge(length, 20)) return false;
    for (int32_t i = 20; Lt(i, length); ++i) {
        const ScriptValue entry = e[knife_array][i];
        // A number is never the empty text (and is not converted to ask).
        if (entry.Kind() == VALUE_STRING && (entry.str == nullptr || entry.str->length == 0)) continue;
        const int32_t id = IdOf(entry);
        if (!Exists(e, id)) continue;
        if (!Eq(e.of(id)[bv_object_index], obj_knife_stop_ob)) continue;
        e.call(fn_instance_destroy, id);
    }
    return false;
}

// Row 11: standing still for 180 steps turns the standing pose into the
// long-idle one.
bool StepLongIdle(StepCall& e) {
    if (Eq(e.of(obj_player_vision)[sprite_anim], 10)) {
        if (CountTo(e, stand_count, 180)) e.of(obj_player_vision)[sprite_anim] = 12;
    } else {
        e[stand_count] = 0;
    }
    return false;
}

// Row 13: attack and defence from her level and jewels, halved by poison;
// without a status display both keep their last values.
bool StepCombatStats(StepCall& e) {
    if (!Exists(e, obj_gauge)) return false;
    const double k = e[player_poison] ? 0.5 : 1;
    const double level = e.of(obj_gauge)[player_level];
    e[atk_power] = (5 + level * 0.25 + global[juel04] * 0.001 + global[juel06] * 0.002) * k;
    e[def_power] = (level * 0.3 + global[juel03] * 0.001 + global[juel06] * 0.001) * k;
    return false;
}

// Row 14: the two edges of her time stop that the time-stop test reads.
bool StepTimeStopCounters(StepCall& e) {
    if (e[pause_]) {
        e[pauseon] += 1;
        e[resume] = 0;
    } else {
        e[resume] += 1;
        e[pauseon] = 0;
    }
    return false;
}

} // namespace game::player
