// mark00, mark01 and mark02, plain markers shown with their sprites by the
// runner's default drawing. Boss 010 keeps one mark00 beside it; the other
// two exist only where a room places them.
#include "game/frontend/frontend_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::frontend::markers {

// Each marker adds nothing to its parent's pre-creation.
extern "C" void vsl_Object_mark00_PreCreate_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    game::frontend::Inherited(e);
}

extern "C" void vsl_Object_mark01_PreCreate_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    game::frontend::Inherited(e);
}

extern "C" void vsl_Object_mark02_PreCreate_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    game::frontend::Inherited(e);
}

} // namespace game::frontend::markers
