// Help pages: opens the help window on a list of pages and records each
// page in the read list that the help menu offers again later.
#include "engine/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/text/text_cells.h"

using namespace vsl;

namespace game::text::manual_kidoku {
using namespace game::scripts;
using namespace game::text;

game::Var set_manual_num("set_manual_num");

} // namespace game::text::manual_kidoku

// Opens the help window at the view's corner on the pages, and appends the
// pages not read before to global.manual, each once.
ScriptValue& vsl_Script_manual_kidoku(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                      ScriptValue** args) {
    using namespace game::text::manual_kidoku;
    Script e(self, other, __func__);
    const ScriptValue& pages = Arg(argc, args, 0);
    e.line(1);
    const CValue made = e.call(game::scripts::fn_instance_create_depth, e.of(obj_gauge)[xx],
                               e.of(obj_gauge)[yy], -2500, obj_manual_ob);
    const int32_t window = game::scripts::IdOf(made);
    e.line(2);
    e.of(window)[set_manual_num] = pages;
    e.line(3);
    for (int32_t i = 0; i < game::ArrayLength(e.of(window)[set_manual_num]); ++i) {
        const ScriptValue page = e.of(window)[set_manual_num][i];
        bool known = false;
        for (int32_t k = 0; k < game::ArrayLength(global[manual]); ++k)
            if (Equal(global[manual][k], page)) known = true;
        if (!known) global[manual][game::ArrayLength(global[manual])] = page;
    }
    return Answer(result, 0);
}
