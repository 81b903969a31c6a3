// cyclone, a one-shot whirl: plays its sprite's animation once and removes
// itself on the last half frame. Only a room placement makes one.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/spirit/spirit_cells.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;

namespace game::spirit::cyclone {
using namespace game::scripts;
} // namespace game::spirit::cyclone

extern "C" namespace game::spirit::cyclone {

    void vsl_Object_cyclone_PreCreate_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        game::weapons::WpPreCreate(e);
    }

    extern "C" void vsl_Object_cyclone_Step_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        if (game::weapons::WpPaused(e)) return;
        if (Ge(e[bv_image_index], e[bv_image_number] - 0.5)) game::weapons::WpDestroy(e);
    }

} // namespace game::spirit::cyclone
