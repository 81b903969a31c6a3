// fairy_fire_bullet, the spirit's fire shot: hurts by the enemy's fire entry (1), ends in
// the fire burst and leaves scattered embers.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/spirit/spirit_shot.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;

namespace game::spirit::fairy_fire_bullet {

extern "C" void vsl_Object_fairy_fire_bullet_PreCreate_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(fn_event_inherited);
}

extern "C" void vsl_Object_fairy_fire_bullet_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    game::spirit::SpiritShotCreate(e);
}

extern "C" void vsl_Object_fairy_fire_bullet_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    constexpr game::spirit::SpiritShotForm kForm{1, 453, true};
    game::spirit::SpiritShotStep(e, kForm);
}

} // namespace game::spirit::fairy_fire_bullet
