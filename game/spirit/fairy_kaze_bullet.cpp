// fairy_kaze_bullet, the spirit's wind shot: hurts by the enemy's wind entry (2), ends in
// the wind burst and leaves wind sparks.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/spirit/spirit_shot.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;

namespace game::spirit::fairy_kaze_bullet {

extern "C" void vsl_Object_fairy_kaze_bullet_PreCreate_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(fn_event_inherited);
}

extern "C" void vsl_Object_fairy_kaze_bullet_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    game::spirit::SpiritShotCreate(e);
}

extern "C" void vsl_Object_fairy_kaze_bullet_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    constexpr game::spirit::SpiritShotForm kForm{2, 452, false};
    game::spirit::SpiritShotStep(e, kForm);
}

} // namespace game::spirit::fairy_kaze_bullet
