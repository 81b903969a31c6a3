// The scripts that put the stored settings into effect: the window size and
// v-sync choice, and the text language (from the system's when none is
// stored yet).
#include <cmath>

#include "engine/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/game_values.h"
// Included before the definitions below: in a unity batch the scripts'
// weak declarations must come first.
#include "game/system/scripts.h"
#include "game/system/system_cells.h"

namespace game::system::screen_scripts {

using namespace game::scripts;
using namespace game::system;

using namespace vsl;

game::Var window_x_temp("window_x_temp"), window_y_temp("window_y_temp");

game::Builtin fn_window_get_x("window_get_x"), fn_window_get_y("window_get_y"),
    fn_window_set_fullscreen("window_set_fullscreen"), fn_window_set_size("window_set_size"),
    fn_window_set_position("window_set_position"), fn_display_reset("display_reset"),
    fn_os_get_language("os_get_language");

struct WindowSize {
    double width, height;
};
constexpr WindowSize kWindowSizes[5] = {{640, 360}, {960, 540}, {1280, 720}, {1920, 1080}, {2560, 1440}};

} // namespace game::system::screen_scripts

// Applies the window size choice and v-sync when the caller marked a change,
// keeping the window's centre where it was.
ScriptValue& vsl_Script_screen_resolution(CInstance* self, CInstance* other, ScriptValue& result, int,
                                          ScriptValue**) {
    using namespace game::system::screen_scripts;
    Script e(self, other, __func__);
    e.line(1);
    e[window_y_temp] = e.call(fn_window_get_height);
    e[window_x_temp] = e.call(fn_window_get_width);
    e.line(2);
    if (e[window_change]) {
        // A choice written into "config.ini" by hand may be a fraction or a
        // large size the caller does not offer: it is taken to the nearest
        // offered one, so there is always a size to pass on.
        const bool large = double(e[space_4k]) != 0;
        double choice = std::nearbyint(double(global[screen_num]));
        if (!(choice >= 0)) choice = 0;
        if (choice > 5) choice = 5;
        if (!large && (choice == 3 || choice == 4)) choice = 2;
        const int32_t n = static_cast<int32_t>(choice);
        if (n != 5) {
            e.call(fn_window_set_fullscreen, 0);
            e.callIfPresent(fn_display_reset, 0, global[vsync]);
        } else {
            e.call(fn_window_set_fullscreen, 1);
            e.callIfPresent(fn_display_reset, 0, global[vsync]);
        }
        if (n != 5) {
            const WindowSize size = kWindowSizes[n];
            e.call(fn_window_set_size, size.width, size.height);
            if (!(size.width == double(e[window_x_temp]) && size.height == double(e[window_y_temp]))) {
                const ScriptValue x = e.call(fn_window_get_x) - (size.width - e[window_x_temp].value()) / 2.0;
                const ScriptValue y =
                    e.call(fn_window_get_y) - (size.height - e[window_y_temp].value()) / 2.0;
                e.call(fn_window_set_position, x, y);
            }
        }
    }
    e.line(3);
    e[window_change] = 0;
    return Answer(result, 0);
}

// The stored language (index + 1, 0 for none yet) as a language index; with
// none stored, Japanese or Chinese systems get their language, others English.
ScriptValue& vsl_Script_default_language(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                         ScriptValue** args) {
    using namespace game::system::screen_scripts;
    Script e(self, other, __func__);
    e.line(1);
    const double n = game::ArrayLength(global[lang]);
    e.line(2);
    double v = Num(Arg(argc, args, 0));
    if (v > n) v = n;
    e.line(3);
    if (v == 0) {
        const CValue system = e.callIfPresent(fn_os_get_language);
        const bool known = system.Kind() == VALUE_STRING;
        v = 2;
        if (known && Equal(system, Text("ja"))) v = 1;
        if (known && n >= 3 && Equal(system, Text("zh"))) v = 3;
    }
    e.line(4);
    return Answer(result, v - 1);
}
