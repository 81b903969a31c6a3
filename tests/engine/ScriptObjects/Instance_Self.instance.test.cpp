// The built-ins that act on their self as an instance, called by code whose
// self is no instance: the global object (what the global initialisation, a
// script's top level and the room, layer and camera code of games that run
// them there hand on) and a struct (what a struct's method hands on). Each
// takes such a self as none: it reads no instance field of it (the sanitizer
// build stops at the first), and no instance of the room is moved, changed,
// copied or destroyed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Code/Code_Function.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "support/ConversionTestSupport.h"
#include "support/GameHarness.h"

namespace {

// One call of each, with every argument 0 unless given (a 0 snap, speed
// or distance would let some return before they read their self).
struct Case {
    const char* name;
    std::vector<double> args = {};
};
const Case kCases[] = {
    {"distance_to_object"}, {"distance_to_point"}, {"draw_self"}, {"event_perform"}, {"event_user"},
    {"instance_change"}, {"instance_copy"}, {"instance_destroy"}, {"instance_place"}, {"motion_add"},
    {"motion_set"}, {"move_bounce"}, {"move_bounce_all"}, {"move_bounce_solid"}, {"move_contact"},
    {"move_contact_all"}, {"move_contact_solid"}, {"move_outside_all"}, {"move_outside_solid"}, {"move_random"},
    {"move_snap"}, {"move_towards_point"}, {"mp_linear_step"}, {"mp_linear_step_object"}, {"mp_potential_step"},
    {"mp_potential_step_object"}, {"path_end"}, {"path_start"}, {"physics_apply_force"},
    {"physics_apply_impulse"}, {"physics_apply_torque"}, {"physics_get_density"}, {"physics_set_friction"},
    {"physics_mass_properties"}, {"physics_test_overlap"}, {"place_empty"}, {"place_free"}, {"place_meeting"},
    {"place_snapped"}, {"skeleton_animation_get"}, {"skeleton_animation_set"}, {"skeleton_attachment_set"},
    {"skeleton_bone_state_get"}, {"skeleton_find_slot"}, {"skeleton_get_bounds"}, {"skeleton_skin_set"},
    {"skeleton_slot_colour_get"}, {"action_if_aligned", {1, 1}}, {"action_move_to", {5, 5}},
    {"action_kill_object"},
    // Self and other named by -1 and -2.
    {"instance_activate_object", {-1}}, {"instance_number", {-2}}, {"physics_joint_distance_create", {-1, -2}},
};

TEST(InstanceSelf, BuiltinsTakeASelfThatIsNoInstanceAsNone) {
    GameHarness game;
    ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
    const size_t instances = game.Instances().size();
    ASSERT_GT(instances, 0u);
    ScriptValue structSelf;
    {
        ScriptValue name = valuetest::Str("hp"), hp = valuetest::Real(1);
        ScriptValue* made[] = {&name, &hp};
        Builtin_CallByIndex(nullptr, nullptr, structSelf, 2, Builtin_FindByName("@@NewObject@@"), made);
        ASSERT_EQ(structSelf.Kind(), VALUE_OBJECT);
    }
    CInstance* const selves[] = {GC_GlobalAsSelf(), reinterpret_cast<CInstance*>(structSelf.obj)};
    for (CInstance* self : selves) {
        EXPECT_FALSE(Instance_IsInstance(self));
        for (const Case& c : kCases) {
            const int32_t index = Builtin_FindByName(c.name);
            ASSERT_GE(index, 0) << c.name;
            const int32_t count = Builtin_Entry(index)->argumentCount;
            std::vector<ScriptValue> args(count > 0 ? static_cast<size_t>(count) : 0);
            for (size_t i = 0; i < args.size(); ++i)
                args[i] = valuetest::Real(i < c.args.size() ? c.args[i] : 0.0);
            std::vector<ScriptValue*> pointers;
            for (ScriptValue& a : args)
                pointers.push_back(&a);
            ScriptValue result;
            valuetest::ErrorMessageOf([&] {
                Builtin_CallByIndex(self, self, result, static_cast<int>(args.size()), index, pointers.data());
            });
        }
    }
    EXPECT_EQ(game.Instances().size(), instances) << "no instance was copied";
    for (CInstance* instance : game.Instances())
        EXPECT_EQ(instance->instanceFlags & INSTANCE_DESTROYED, 0u) << "no instance was destroyed";
}

} // namespace
