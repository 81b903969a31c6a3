// The "save complete" notice that a room may place: it rises for 19 steps,
// loops its last frames and is gone after 120 steps.
#include "Files/Code/Code_Game.h"
#include "game/system/cells.h"
#include "game/system/scripts.h"

namespace game::system::save_complete_v {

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

} // namespace game::system::save_complete_v

// The notice starts at its first frame; the language variant has its own
// picture.
void vsl_Object_save_complete_v_Create_0(CInstance* self, CInstance*) {
    using namespace game::system::save_complete_v;
    Ev e(self, nullptr);
    using namespace game::system::save_complete_v;
    CFrame frame(__func__);
    e[i_count] = 0;
    e[i_save_flame] = 0;
    if (global[g_steam_china]) e[b_sprite_index] = kSpriteChina;
}

// Rises one pixel a step at first, ends after 120 steps, and animates in
// half frames, cycling its last three.
void vsl_Object_save_complete_v_Step_0(CInstance* self, CInstance* other) {
    using namespace game::system::save_complete_v;
    Ev e(self, other);
    using namespace game::system::save_complete_v;
    CFrame frame(__func__);
    frame.Line(1);
    e[i_count] = e[i_count].value() + 1;
    frame.Line(2);
    if (Number(e[i_count]) < 20) e[b_y] = e[b_y].value() - 1;
    frame.Line(3);
    if (Number(e[i_count]) == 120) e.call(f_instance_destroy);
    frame.Line(4);
    e[i_save_flame] = e[i_save_flame].value() + 0.5;
    if (global[g_steam_china]) {
        if (Number(e[i_save_flame]) > 25) e[i_save_flame] = 24;
    } else if (Number(e[i_save_flame]) > 23) {
        e[i_save_flame] = 22;
    }
    frame.Line(5);
    e[b_image_index] = e[i_save_flame];
}

// The notice adds nothing to its parent's pre-creation.
void vsl_Object_save_complete_v_PreCreate_0(CInstance* self, CInstance* other) {
    using namespace game::system::save_complete_v;
    Ev e(self, other);
    using namespace game::system::save_complete_v;
    CFrame frame(__func__);
    e.call(f_event_inherited);
}
