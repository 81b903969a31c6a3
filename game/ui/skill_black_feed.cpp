// skill_black_feed, the darkening behind a long skill: while a skill holds
// the heroine it draws a black rectangle over the view at half strength at
// most, fading in with her own counter, so that what is drawn before it is
// dimmed. After the skill it draws nothing and ends once her counter is back
// at 0, which keeps a second one from being made until then.
#include "engine/ScriptObjects/CInstance.h"
#include "game/ui/popup_common.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::skill_black_feed {
using namespace game::effects;

// Nothing to set.
extern "C" void vsl_Object_skill_black_feed_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// The dimming rectangle one pixel beyond the view, or the end.
extern "C" void vsl_Object_skill_black_feed_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_depth] = 400;
    if (e.of(obj_player)[skill_stop]) {
        GaColourSet(e, 0);
        GaAlphaSet(e, e.of(obj_player)[skill_black] * 0.5);
        const double cornerX = e.of(obj_gauge)[xx], cornerY = e.of(obj_gauge)[yy];
        GaRectangle(e, cornerX - 1, cornerY - 1, cornerX + 641, cornerY + 361);
        GaAlphaSet(e, 1);
        GaColourSet(e, kPuWhite);
    } else if (Le(e.of(obj_player)[skill_black], 0)) {
        e.call(fn_instance_destroy);
    }
}

// Only the inherited event.
KK_EVENT_OF(skill_black_feed, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::ui::skill_black_feed
