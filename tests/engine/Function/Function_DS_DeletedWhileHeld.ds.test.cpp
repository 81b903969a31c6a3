// Data structures destroyed while something holds them: a list marked in
// a map, a map marked in a list and a decoded tree, destroyed or cleared
// from the outside, or from the inside with another structure then made in
// the inner one's slot; a list that nests itself, one that two lists name
// after a copy, a grid held in a list as a number, a list kept as its
// written text, and an event's map that its handler destroys and makes
// again. Each case does its deed, then the game runs its step, the room
// changes, the game saves and loads, and the game ends, and after each the
// holder must be as the deed leaves it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Async/Async_Queue.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Networking/Network_Runner.h"
#include "support/BuiltinTestSupport.h"
#include "support/ConversionTestSupport.h"
#include "support/FilesTestSupport.h"
#include "support/HolderPhases.h"

namespace {

using valuetest::Real;
using valuetest::Str;

double Ds(const char* name, std::vector<ScriptValue> args) {
    builtintest::Outcome o = builtintest::CallCatching(name, args);
    const double r = o.result.Kind() == VALUE_REAL ? o.result.real : -999;
    ScriptValue_Release(&o.result);
    return r;
}

bool Exists(double index, int32_t kind) {
    return Ds("ds_exists", {Real(index), Real(kind)}) == 1.0;
}

class DsDeletedWhileHeld : public filestest::FilePlaces {
protected:
    void TearDown() override {
        Async_Clear();
        Async_SetEventSink(nullptr);
        DS_FreeAll();
        Buffer_FreeAll();
        filestest::FilePlaces::TearDown();
    }
    holders::Hooks Hooks() {
        holders::Hooks h;
        // The runner's end: the queued events go, then every structure.
        h.end = [] {
            Async_Clear();
            DataStructures_End();
        };
        return h;
    }
};

struct Held : holders::Held {
    double outer = -1, inner = -1, newer = -1, other = -1;
    std::string text;
};

TEST_F(DsDeletedWhileHeld, EachHolderIsLeftAsTheStructuresEndLeavesIt) {
    const auto listInMap = [](Held& h) {
        h.outer = Ds("ds_map_create", {});
        h.inner = Ds("ds_list_create", {});
        Ds("ds_list_add", {Real(h.inner), Real(5)});
        EXPECT_EQ(Ds("ds_map_add_list", {Real(h.outer), Str("l"), Real(h.inner)}), 1.0);
    };
    const auto mapInList = [](Held& h) {
        h.outer = Ds("ds_list_create", {});
        h.inner = Ds("ds_map_create", {});
        Ds("ds_list_add", {Real(h.outer), Real(h.inner)});
        Ds("ds_list_mark_as_map", {Real(h.outer), Real(0)});
    };
    // The inner structure is destroyed from the inside and a structure of
    // its kind made in its slot: the outer one's end leaves that one alone.
    const auto newerStays = [](int32_t kind) {
        return [kind](Held& h, const char* phase) {
            if (holders::Is(phase, holders::kEnd)) return;
            ASSERT_EQ(h.newer, h.inner) << phase;
            EXPECT_TRUE(Exists(h.newer, kind)) << phase;
        };
    };
    const std::vector<holders::Case<Held>> cases = {
        {"a list marked in a map, the list destroyed and another made, then the map destroyed", listInMap,
         [](Held& h) {
             Ds("ds_list_destroy", {Real(h.inner)});
             h.newer = Ds("ds_list_create", {});
             Ds("ds_map_destroy", {Real(h.outer)});
         },
         newerStays(DS_KIND_LIST)},
        {"a map marked in a list, the map destroyed and another made, then the list cleared", mapInList,
         [](Held& h) {
             Ds("ds_map_destroy", {Real(h.inner)});
             h.newer = Ds("ds_map_create", {});
             Ds("ds_list_clear", {Real(h.outer)});
         },
         newerStays(DS_KIND_MAP)},
        {"a decoded tree, its list destroyed and another made, then the tree destroyed",
         [](Held& h) {
             h.outer = Ds("json_decode", {Str("{\"items\": [1, 2]}")});
             h.inner = Ds("ds_map_find_value", {Real(h.outer), Str("items")});
             ASSERT_TRUE(Exists(h.inner, DS_KIND_LIST));
         },
         [](Held& h) {
             Ds("ds_list_destroy", {Real(h.inner)});
             h.newer = Ds("ds_list_create", {});
             Ds("ds_map_destroy", {Real(h.outer)});
         },
         newerStays(DS_KIND_LIST)},
        {"a list marked in a map, the map destroyed", listInMap,
         [](Held& h) { Ds("ds_map_destroy", {Real(h.outer)}); },
         [](Held& h, const char* phase) {
             EXPECT_FALSE(Exists(h.outer, DS_KIND_MAP)) << phase;
             EXPECT_FALSE(Exists(h.inner, DS_KIND_LIST)) << phase << ": it went with the map";
         }},
        {"a list that nests itself, destroyed",
         [](Held& h) {
             h.outer = Ds("ds_list_create", {});
             Ds("ds_list_add", {Real(h.outer), Real(h.outer)});
             Ds("ds_list_mark_as_list", {Real(h.outer), Real(0)});
         },
         [](Held& h) { Ds("ds_list_destroy", {Real(h.outer)}); },
         [](Held& h, const char* phase) { EXPECT_FALSE(Exists(h.outer, DS_KIND_LIST)) << phase; }},
        {"a list that two lists name after a copy, both destroyed",
         [](Held& h) {
             h.outer = Ds("ds_list_create", {});
             h.inner = Ds("ds_list_create", {});
             Ds("ds_list_add", {Real(h.outer), Real(h.inner)});
             Ds("ds_list_mark_as_list", {Real(h.outer), Real(0)});
             h.other = Ds("ds_list_create", {});
             Ds("ds_list_copy", {Real(h.other), Real(h.outer)});
         },
         [](Held& h) {
             Ds("ds_list_destroy", {Real(h.other)});
             EXPECT_FALSE(Exists(h.inner, DS_KIND_LIST)) << "the copy owned it too";
             Ds("ds_list_destroy", {Real(h.outer)});
         },
         [](Held& h, const char* phase) {
             EXPECT_FALSE(Exists(h.outer, DS_KIND_LIST)) << phase;
             EXPECT_FALSE(Exists(h.other, DS_KIND_LIST)) << phase;
         }},
        {"a grid held in a list as its number, the grid destroyed",
         [](Held& h) {
             h.outer = Ds("ds_list_create", {});
             h.inner = Ds("ds_grid_create", {Real(2), Real(2)});
             Ds("ds_list_add", {Real(h.outer), Real(h.inner)});
         },
         [](Held& h) { Ds("ds_grid_destroy", {Real(h.inner)}); },
         [](Held& h, const char* phase) {
             if (holders::Is(phase, holders::kEnd)) return;
             // The list keeps a number, which names no grid any more.
             EXPECT_EQ(Ds("ds_list_find_value", {Real(h.outer), Real(0)}), h.inner) << phase;
             EXPECT_FALSE(Exists(h.inner, DS_KIND_GRID)) << phase;
         }},
        {"a list kept as its written text, destroyed and read again",
         [](Held& h) {
             h.outer = Ds("ds_list_create", {});
             Ds("ds_list_add", {Real(h.outer), Real(1), Str("two")});
             builtintest::Outcome o = builtintest::CallCatching("ds_list_write", {Real(h.outer)});
             h.text = builtintest::TextOf(o.result);
             ScriptValue_Release(&o.result);
         },
         [](Held& h) {
             Ds("ds_list_destroy", {Real(h.outer)});
             h.other = Ds("ds_list_create", {});
             Ds("ds_list_read", {Real(h.other), Str(h.text.c_str())});
         },
         [](Held& h, const char* phase) {
             if (holders::Is(phase, holders::kEnd)) return;
             EXPECT_EQ(Ds("ds_list_size", {Real(h.other)}), 2.0) << phase;
             EXPECT_EQ(Ds("ds_list_find_value", {Real(h.other), Real(0)}), 1.0) << phase;
         }},
        {"a map marked in a list, the list cleared", mapInList,
         [](Held& h) { Ds("ds_list_clear", {Real(h.outer)}); },
         [](Held& h, const char* phase) {
             EXPECT_FALSE(Exists(h.inner, DS_KIND_MAP)) << phase << ": it went with the clear";
             if (!holders::Is(phase, holders::kEnd)) {
                 EXPECT_TRUE(Exists(h.outer, DS_KIND_LIST)) << phase;
             }
         }},
        {"an event's map, destroyed by its handler, which makes a map of its own",
         [](Held& h) {
             static Held* handled;
             handled = &h;
             Async_SetEventSink([](int32_t, int32_t map) {
                 handled->inner = map;
                 Ds("ds_map_destroy", {Real(map)});
                 handled->newer = Ds("ds_map_create", {});
                 Ds("ds_map_add", {Real(handled->newer), Str("mine"), Real(7)});
             });
             const int32_t buffer = Buffer_Create(4, 0, 1);
             builtintest::CallCatching("buffer_save_async", {Real(buffer), Str("one.bin"), Real(0), Real(4)});
         },
         [](Held&) {},
         [](Held& h, const char* phase) {
             if (holders::Is(phase, holders::kEnd)) return;
             // The event is told at the step; the map the handler made in
             // its map's slot is the handler's and stays.
             ASSERT_EQ(h.newer, h.inner) << phase;
             EXPECT_EQ(Ds("ds_map_find_value", {Real(h.newer), Str("mine")}), 7.0) << phase;
         }},
    };
    holders::RunCases<Held>(cases, {[this] { return Hooks(); },
                                    {},
                                    {},
                                    [] {
                                        Async_SetEventSink(nullptr);
                                        DS_FreeAll();
                                        Buffer_FreeAll();
                                    }});
}

} // namespace
