// The game-over screen's picture in the GUI layer, over the backdrop: a
// multiplying tint, the game-over picture, the menu as a short list that
// rolls when the choice moves (the chosen entry in the middle, its
// neighbours above and below fading with their distance), and the fade to
// black. It only reads the screen's variables.
#include <cmath>
#include <vector>

#include "game/system/game_values.h"
#include "game/ui/menu_common.h"
#include "game/system/scripts.h"

namespace game::ui::gameover_system_draw {
using namespace game::scripts;

using namespace vsl;
using namespace game::menus;

constexpr double kPicture = 316;
constexpr double kPictureFrames = 59;
constexpr double kBmZero = 1, kBmSrcColour = 3, kBmNormal = 0;
constexpr double kRowSpacing = 15;

// 1 on the centre line, 0 thirty pixels from it.
double Fade(double d) {
    return 1 - std::fabs(d) / 30;
}

struct Row {
    int32_t k;   // offset from the chosen entry
    bool chosen; // drawn in the chosen colour
    double alpha;
    bool sameState = false; // drawn in the colour and alpha of the row before
};

void Tint(Ev& e) {
    const double a = e[gameover_alpha];
    e.call(fn_gpu_set_blendmode_ext, kBmZero, kBmSrcColour);
    SetAlpha(e, a);
    SetColour(e, Rgb(e, std::trunc(255 - 137 * a), std::trunc(255 - 24 * a), std::trunc(255 - 83 * a)));
    FillRect(e, 0, 0, 640, 360);
    e.call(fn_gpu_set_blendmode, kBmNormal);
}

void Picture(Ev& e) {
    double alpha = 5 * e[gameover_alpha3];
    if (Ge(alpha, 1)) alpha = 1;
    e.call(game::scripts::fn_draw_sprite_ext, kPicture, std::trunc(e[gameover_alpha3] * kPictureFrames),
           e[bv_x], e[bv_y], 2, 2, 0, kWhite, alpha);
}

void Menu(Ev& e) {
    e.call(fn_draw_set_font, global[font7]);
    e.call(fn_draw_set_halign, 1);
    const double X = e[bv_x] + 320, Y = e[bv_y] + 304;
    const ScriptValue list = e[select_list];
    const int32_t L = game::ArrayLength(list);
    const int32_t n = static_cast<int32_t>(e[select_v]);
    const double off = e[v_space] * kRowSpacing, shown = e[total_font_alpha];
    const double chosen = Rgb(e, 253, 230, 0), others = Rgb(e, 38, 177, 110);
    std::vector<Row> rows;
    if (Eq(e[v_up], 1)) {
        rows = {{-2, false, Fade(-30 - off)},
                {0, false, Fade(off)},
                {1, false, Fade(15 - off)},
                {-1, true, Fade(-15 - off)}};
    } else if (Eq(e[v_down], 1)) {
        rows = {{-1, false, Fade(-15 - off)},
                {0, false, Fade(off)},
                {2, false, Fade(30 - off)},
                {1, true, Fade(15 - off)}};
    } else {
        const double side = (1 - std::fabs(15 - off) / 30) * shown;
        rows = {{0, true, shown}, {-1, false, side}, {1, false, side, true}};
    }
    for (const Row& r : rows) {
        int32_t i = n + r.k;
        if (i < 0) i += L;
        if (i > L - 1) i -= L;
        if (!r.sameState) {
            SetColour(e, r.chosen ? chosen : others);
            SetAlpha(e, r.alpha);
        }
        if (i >= 0 && i < L) e.call(fn_draw_text, X, Y - 3 + kRowSpacing * r.k - off, e[select_list][i]);
    }
    SetAlpha(e, 1);
    SetColour(e, kWhite);
}

// The tint over the backdrop, the game-over picture, the menu once the
// picture has played, and the black of the leaving.
extern "C" void vsl_Object_gameover_system_Draw_64(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    Tint(e);
    Picture(e);
    if (Gt(e[on_count], 120)) Menu(e);
    if (Eq(e[done], 1)) {
        SetColour(e, 0);
        SetAlpha(e, e[black_fade] * 0.01);
        FillRect(e, 0, 0, 640, 360);
        SetAlpha(e, 1);
        SetColour(e, kWhite);
    }
}

} // namespace game::ui::gameover_system_draw
