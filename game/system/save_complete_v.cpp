// The "save complete" notice that a room may place: it rises for 19 steps,
// loops its last frames and is gone after 120 steps.
#include "Files/Code/Code_Game.h"
#include "game/system/cells.h"

namespace kk_save_complete_v {

using namespace vsl;

constexpr int32_t kSpriteChina = 244;

game::Var i_count("count");
game::Var i_save_flame("save_flame");
game::Var g_steam_china("steam_china");
game::BuiltinVar b_y("y");
game::BuiltinVar b_sprite_index("sprite_index");
game::BuiltinVar b_image_index("image_index");
game::Builtin f_instance_destroy("instance_destroy");
game::Builtin f_event_inherited("event_inherited");

double Number(const ScriptValue& v) {
    return ScriptValue_ToReal(&v);
}

} // namespace kk_save_complete_v

// The notice starts at its first frame; the language variant has its own
// picture.
void vsl_Object_save_complete_v_Create_0(CInstance* self, CInstance*) {
    using namespace kk_save_complete_v;
    CFrame frame("vsl_Object_save_complete_v_Create_0");
    Set(self, i_count, Real(0));
    Set(self, i_save_flame, Real(0));
    if (Truthy(GetGlobal(g_steam_china))) Set(self, b_sprite_index, Real(kSpriteChina));
}

// Rises one pixel a step at first, ends after 120 steps, and animates in
// half frames, cycling its last three.
void vsl_Object_save_complete_v_Step_0(CInstance* self, CInstance* other) {
    using namespace kk_save_complete_v;
    CFrame frame("vsl_Object_save_complete_v_Step_0");
    frame.Line(1);
    Set(self, i_count, Get(self, i_count) + 1);
    frame.Line(2);
    if (Number(Get(self, i_count)) < 20) Set(self, b_y, Get(self, b_y) - 1);
    frame.Line(3);
    if (Number(Get(self, i_count)) == 120) Call(self, other, f_instance_destroy);
    frame.Line(4);
    Set(self, i_save_flame, Get(self, i_save_flame) + 0.5);
    if (Truthy(GetGlobal(g_steam_china))) {
        if (Number(Get(self, i_save_flame)) > 25) Set(self, i_save_flame, Real(24));
    } else if (Number(Get(self, i_save_flame)) > 23) {
        Set(self, i_save_flame, Real(22));
    }
    frame.Line(5);
    Set(self, b_image_index, Get(self, i_save_flame));
}

// The notice adds nothing to its parent's pre-creation.
void vsl_Object_save_complete_v_PreCreate_0(CInstance* self, CInstance* other) {
    using namespace kk_save_complete_v;
    CFrame frame("vsl_Object_save_complete_v_PreCreate_0");
    Call(self, other, f_event_inherited);
}
