// effect_draw, the drawer of one-shot sprite animations without an
// instance apiece. Each pending animation is one entry spread over ten
// parallel lists (sprite, speed, x, y, scales, rotation, colour, alpha and a
// frame counter); `onetime_sprite` adds entries, the Draw shows and
// advances them, the Step drops those whose counter has run past the
// sprite's last frame.
//
// Must stay true: the ten lists always have the same length, and element i
// of each belongs to entry i; list order is drawing order (element 0 is
// drawn first, beneath the others).
//
// The lists are never destroyed: the object has no Destroy or Clean Up
// event, so an instance that leaves with its room leaves its lists behind.
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;

namespace game::effects::effect_draw {

// The lists in the order the Create makes them and the Step deletes from
// them.
const game::Var* const kLists[] = {&draw_listx,  &draw_listy,  &draw_lists,  &draw_listi,  &draw_listc,
                                   &draw_listxs, &draw_listys, &draw_listro, &draw_listco, &draw_listal};

ScriptValue Entry(Ev& e, const VarCell& list, double i) {
    return e.call(fn_ds_list_find_value, e[list], i);
}

double EntryCount(Ev& e) {
    return Num(e.call(fn_ds_list_size, e[draw_listx]));
}

// The entry's counter has run past its sprite's frame count.
bool Expired(Ev& e, double i) {
    const double frames = Num(e.call(fn_sprite_get_number, Entry(e, draw_lists, i)));
    return Gt(Num(Entry(e, draw_listc, i)), frames);
}

// Makes the ten empty lists.
extern "C" void vsl_Object_effect_draw_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    for (const game::Var* list : kLists)
        e[*list] = e.call(fn_ds_list_create);
}

// Drops the entries that have played out (an entry moving into a freed
// slot waits for the next Step) and keeps the drawer at depth 5.
extern "C" void vsl_Object_effect_draw_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    for (double i = 0; Lt(i, EntryCount(e)); i += 1) {
        if (!Expired(e, i)) continue;
        for (const game::Var* list : kLists)
            e.call(fn_ds_list_delete, e[*list], i);
    }
    e[bv_depth] = 5;
}

// Draws each live entry at its counter's frame and advances every counter,
// except while the game is paused.
extern "C" void vsl_Object_effect_draw_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    for (double i = 0; Lt(i, EntryCount(e)); i += 1) {
        const double counter = Num(Entry(e, draw_listc, i));
        if (!Expired(e, i)) {
            e.call(fn_draw_sprite_ext, Entry(e, draw_lists, i),
                   static_cast<double>(static_cast<int64_t>(counter)), Entry(e, draw_listx, i),
                   Entry(e, draw_listy, i), Entry(e, draw_listxs, i), Entry(e, draw_listys, i),
                   Entry(e, draw_listro, i), Entry(e, draw_listco, i), Entry(e, draw_listal, i));
        }
        if (!e.of(obj_input_task)[pause_]) {
            const double speed = Num(Entry(e, draw_listi, i));
            e.call(fn_ds_list_replace, e[draw_listc], i, counter + speed);
        }
    }
}

KK_EVENT_OF(effect_draw, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::effect_draw
