// What the manual window's three events share: the page lookup of a page
// code (its topic's picture table and its text line) and the slide.
//
// A page code is four digits: the topic (00 to 05), then the page within
// the topic. The picture table of topic tt is the window's own variable
// "set_manualtt", a flat list of (sprite, sub-image, scale) per page; a
// scale of 1 or more is drawn in the room, a smaller one in the GUI layer.
#pragma once

#include "game/ui/menu_common.h"

namespace game::menus::manual_pages {

using namespace game::scripts;

struct Page {
    double topic = 0;
    double page = 0;
    ScriptValue sprite, frame;
    double scale = 0;
};

// The page of code number `index` of the window's `set_manual_num`.
Page LookUp(Ev& e, int32_t index);
// How far the pages lag behind their rest place, in slide units (32 pixels
// each): 0 at rest, +-20 right after a turn.
double Slide(Ev& e);

} // namespace game::menus::manual_pages
