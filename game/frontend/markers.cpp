// mark00, mark01 and mark02, plain markers shown with their sprites by the
// runner's default drawing. Boss 010 keeps one mark00 beside it; the other
// two exist only where a room places them.
#include "game/frontend/frontend_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::frontend::markers {

// Each marker adds nothing to its parent's pre-creation.
KK_EVENT_OF(mark00, PreCreate_0, game::frontend::Inherited(e))

KK_EVENT_OF(mark01, PreCreate_0, game::frontend::Inherited(e))

KK_EVENT_OF(mark02, PreCreate_0, game::frontend::Inherited(e))

} // namespace game::frontend::markers
