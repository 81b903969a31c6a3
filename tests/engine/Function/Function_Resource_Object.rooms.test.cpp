// Object definitions deleted or given another parent while they are in
// use: each case holds the definition (its live instances, a child and the
// child's instances, an instance in a stored room, a collision pair, a walk
// of its instances, an instance changing object) when a step event deletes
// or re-parents it, and the game then steps, draws, changes room, saves,
// loads and ends with every object list matching the room.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Code/Code_Error.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Runner.h"
#include "engine/ScriptObjects/CInstance.h"
#include "support/ResourceSweep.h"

namespace {

// Event types for Game::On, whose next argument is the subtype; for kCollision that is the object
// index of the other side of the pair. The creation handler further down passes a plain 0 as its
// type.
constexpr int32_t kDestroy = 1, kStep = 3, kCollision = 4, kCleanUp = 12;

using sweep::BoxSprite;
using sweep::Game;
using sweep::Log;

// Asks through the script built-in by instance id, so a check sees what a game's own script would
// be told, not what one engine list holds.
bool InstanceExists(int32_t id) {
    return Game::Real("instance_exists", {id}) == 1.0;
}

// Each entry pairs a name with a builder that declares objects, rooms and events and returns a
// check. The check gets the name of the stage just finished, such as "step and draw" or "load".
// Handlers and checks run after the builder has returned, so they must capture its local indexes
// and ids by value; only the game and the log, which belong to the caller, may be held by
// reference.
const std::vector<sweep::Case> kObjectCases = {
    {"object_delete of an object with live instances destroys them with their events",
     [](Game& g, Log& log) -> Game::Check {
         // The parent is there for its count: an instance of the child also counts for its
         // ancestors, so 0 for the base shows that the delete cleared the inherited lists too.
         const int32_t base = g.Object("oBase");
         const int32_t held = g.Object("oHeld", base);
         // Persistent instances are carried into the next room, so one that outlived the delete
         // would still show up in the checks after a room change.
         g.d.objects[static_cast<size_t>(held)].persistent = true;
         g.On(held, kDestroy, 0, [&log](CInstance* self) { log.Add("destroy", self); });
         g.On(held, kStep, 0, [&log](CInstance* self) { log.Add("step", self); });
         const int32_t room = g.Room("rFirst");
         const int32_t a = g.Place(room, held, 10, 10), b = g.Place(room, held, 40, 10);
         g.Act([&log, held](CInstance*) {
             // Cleared before the delete, not after it: the destroy lines are wanted, while steps
             // from earlier frames would spoil the count of 0 for "step".
             log.lines.clear();
             EXPECT_EQ(Game::Real("object_delete", {held}), 1.0);
         });
         return [&log, base, held, a, b](const char* after) {
             EXPECT_EQ(Game::Real("object_exists", {held}), 0.0);
             EXPECT_TRUE(Game::LiveOf(held).empty());
             EXPECT_FALSE(InstanceExists(a));
             EXPECT_FALSE(InstanceExists(b));
             EXPECT_EQ(Game::Real("instance_number", {base}), 0.0);
             if (std::string(after) == "step and draw") {
                 EXPECT_TRUE(log.Has("destroy " + std::to_string(a))) << log.Text();
                 EXPECT_TRUE(log.Has("destroy " + std::to_string(b))) << log.Text();
                 EXPECT_EQ(log.Count("step"), 0) << log.Text();
             }
         };
     }},
    {"object_delete from the object's own step event ends the walk of its instances",
     [](Game& g, Log& log) -> Game::Check {
         const int32_t held = g.Object("oHeld");
         g.On(held, kDestroy, 0, [&log](CInstance* self) { log.Add("destroy", self); });
         // The line is logged before the delete, so the deleting step counts itself. If the walk
         // went on to the second instance after the delete, the total would be 4 instead of 3.
         g.On(held, kStep, 0, [&g, &log, held](CInstance* self) {
             log.Add("step", self);
             // Waiting for frame 1 gives both instances one full step first. The existence test
             // keeps the delete from being asked for twice.
             if (g.harness.FrameCount() == 1 && Game::Real("object_exists", {held}) == 1.0) {
                 EXPECT_EQ(Game::Real("object_delete", {held}, self), 1.0);
             }
         });
         const int32_t room = g.Room("rFirst");
         g.Place(room, held, 10, 10);
         g.Place(room, held, 40, 10);
         return [&log, held](const char* after) {
             EXPECT_EQ(Game::Real("object_exists", {held}), 0.0);
             EXPECT_TRUE(Game::LiveOf(held).empty());
             if (std::string(after) == "step and draw") {
                 // Frame 0 stepped both; frame 1 stepped the first, which
                 // deleted the object, and both were destroyed.
                 EXPECT_EQ(log.Count("step"), 3) << log.Text();
                 EXPECT_EQ(log.Count("destroy"), 2) << log.Text();
             }
         };
     }},
    {"object_delete of a parent leaves its children without a parent, their own events and lists",
     [](Game& g, Log& log) -> Game::Check {
         const int32_t base = g.Object("oBase");
         const int32_t held = g.Object("oHeld", base);
         const int32_t child = g.Object("oChild", held);
         // The chain is base, held, child, grandchild. Deleting held cuts it in the middle, so
         // child becomes a root while grandchild keeps its link to child.
         const int32_t grandchild = g.Object("oGrandchild", child);
         // Neither child nor grandchild has a step event of its own, so a line here for one of
         // them can only come through held.
         g.On(held, kStep, 0, [&log](CInstance* self) { log.Add("inherited step", self); });
         g.On(child, kDestroy, 0, [&log](CInstance* self) { log.Add("child destroy", self); });
         const int32_t room = g.Room("rFirst");
         const int32_t c = g.Place(room, child, 10, 10);
         const int32_t gc = g.Place(room, grandchild, 20, 10);
         // An instance of the base itself, to tell a correct count from an empty list: the base
         // counts 3 before the delete (this one, the child's and the grandchild's) and 1 after it.
         g.Place(room, base, 30, 10);
         g.Act([&log, held](CInstance*) {
             EXPECT_EQ(Game::Real("object_delete", {held}), 1.0);
             // Cleared after the delete here, since inherited steps up to this point are expected
             // and only later ones would be wrong.
             log.lines.clear();
         });
         return [&log, base, held, child, grandchild, c, gc](const char* after) {
             EXPECT_EQ(Game::Real("object_get_parent", {child}), -1.0);
             EXPECT_EQ(Game::Real("object_get_parent", {grandchild}), child);
             EXPECT_EQ(Game::Real("object_is_ancestor", {grandchild, held}), 0.0);
             // The parent links above belong to the definitions and hold at every stage. The
             // instance counts below hold only while the game is in the room this case filled.
             if (!sweep::InTheCasesRoom(after)) return;
             EXPECT_TRUE(InstanceExists(c));
             EXPECT_TRUE(InstanceExists(gc));
             EXPECT_EQ(Game::Real("instance_number", {base}), 1.0);
             EXPECT_EQ(Game::Real("instance_number", {child}), 2.0);
             EXPECT_EQ(Game::Real("instance_number", {held}), 0.0);
             EXPECT_EQ(log.Count("inherited step"), 0) << log.Text();
             // Losing the parent must not cost the child its instances, so no destroy event of
             // theirs may have run.
             EXPECT_EQ(log.Count("child destroy"), 0) << log.Text();
         };
     }},
    {"object_delete with a deactivated instance and one in a stored room removes them too",
     [](Game& g, Log& log) -> Game::Check {
         const int32_t held = g.Object("oHeld");
         const int32_t mover = g.Object("oMover");
         g.On(held, kDestroy, 0, [&log](CInstance* self) { log.Add("destroy", self); });
         // Frame 0 in the stored room: off to the second room, one of whose
         // instances deactivates itself as it is made.
         g.On(mover, kStep, 0, [](CInstance*) { Game::Call("room_goto", {1}); });
         // The handler runs for the instances of both rooms. The room test and x > 30 pick out the
         // one at 40 in the second room; those at 10 stay active.
         g.On(held, 0, 0, [](CInstance* self) {
             if (Run_Room() != nullptr && Room_Current() == 1 && self->x > 30)
                 Game::Call("instance_deactivate_object", {self->id}, self);
         });
         // The order of these two calls matters: this room must get index 0 and the next one index
         // 1, because the mover goes to room 1 and the checks look up the stored room as 0.
         const int32_t stored = g.Room("rStored", true);
         const int32_t second = g.Room("rSecond");
         const int32_t kept = g.Place(stored, held, 10, 10);
         g.Place(stored, mover, 20, 20);
         g.Place(second, held, 10, 10);
         const int32_t off = g.Place(second, held, 40, 10);
         g.Act([held, kept, off](CInstance*) {
             // The checks before the delete prove the setup. Were the instance still active, or
             // the first room not stored, the case could pass without having tested either holder.
             const CInstance* inactive = Instance_FindById(off);
             ASSERT_NE(inactive, nullptr);
             EXPECT_NE(inactive->instanceFlags & INSTANCE_DEACTIVATED, 0u) << "the instance is not inactive";
             ASSERT_NE(RunningRooms_Get(0), nullptr);
             // The kept instance was placed before the mover, which makes it the first in the
             // stored room's list.
             EXPECT_EQ(RunningRooms_Get(0)->instances.first->id, kept) << "the room stored no instance";
             EXPECT_EQ(Game::Real("object_delete", {held}), 1.0);
             // Activating after the delete would bring back an inactive instance that had been
             // left behind, so the check that it no longer exists means something.
             Game::Call("instance_activate_all", {});
         });
         return [&log, held, off](const char* after) {
             (void)after;
             EXPECT_FALSE(InstanceExists(off));
             EXPECT_TRUE(Game::LiveOf(held).empty());
             // Inactive and stored instances run no events: one destroy,
             // that of the active instance.
             EXPECT_EQ(log.Count("destroy"), 1) << log.Text();
             // Looks into the rooms themselves, in both the active and the deactivated list of
             // each, because a stored room's instances are not in the current room. A slot without
             // a room is skipped.
             for (int32_t r = 0; r < RunningRooms_Count(); ++r) {
                 const CRoomData* room = RunningRooms_Get(r);
                 if (room == nullptr) continue;
                 for (const RoomInstanceList* list : {&room->instances, &room->deactivated})
                     for (CInstance* in = list->first; in != nullptr; in = in->depthNext)
                         EXPECT_NE(in->objectIndex, held) << "room " << r << " keeps instance " << in->id;
             }
         };
     }},
    {"object_delete of an object in a collision pair ends the pair and the links to its children",
     [](Game& g, Log& log) -> Game::Check {
         const int32_t box = BoxSprite(g);
         const int32_t held = g.Object("oHeld");
         const int32_t child = g.Object("oChild", held);
         const int32_t other = g.Object("oOther");
         for (int32_t o : {held, child, other})
             g.d.objects[static_cast<size_t>(o)].sprite = box;
         // The event names only held. The child has to meet it through its parent, and that link
         // must end with the delete.
         g.On(other, kCollision, held, [&log](CInstance* self) { log.Add("hit", self); });
         const int32_t room = g.Room("rFirst");
         g.Place(room, held, 10, 10);
         g.Place(room, child, 50, 10);
         g.Place(room, other, 12, 12);
         // The second overlap, at 50 and 52, stays in place after the delete because the child
         // lives on. No more hits therefore shows that the child's pairing is gone, not merely
         // that nothing touches any more.
         g.Place(room, other, 52, 12);
         g.Act([&log, held](CInstance*) {
             // Without a hit before the delete, the count of 0 afterwards would prove nothing.
             EXPECT_GT(log.Count("hit"), 0) << "no collision before the delete";
             EXPECT_EQ(Game::Real("object_delete", {held}), 1.0);
             log.lines.clear();
         });
         return [&log, child](const char* after) {
             if (sweep::InTheCasesRoom(after)) {
                 EXPECT_EQ(Game::Real("instance_number", {child}), 1.0);
             }
             EXPECT_EQ(log.Count("hit"), 0) << log.Text();
         };
     }},
    {"object_delete from a collision event of the object's pair, while the pair is walked",
     [](Game& g, Log& log) -> Game::Check {
         const int32_t box = BoxSprite(g);
         const int32_t held = g.Object("oHeld");
         const int32_t other = g.Object("oOther");
         for (int32_t o : {held, other})
             g.d.objects[static_cast<size_t>(o)].sprite = box;
         g.On(held, kDestroy, 0, [&log](CInstance* self) { log.Add("destroy", self); });
         // The delete comes from inside the pair's own walk, with the second held instance still
         // to be met. A walk that went on to it would log a fourth hit.
         g.On(other, kCollision, held, [&g, &log, held](CInstance* self) {
             log.Add("hit", self);
             if (g.harness.FrameCount() == 1 && Game::Real("object_exists", {held}) == 1.0) {
                 EXPECT_EQ(Game::Real("object_delete", {held}, self), 1.0);
             }
         });
         const int32_t room = g.Room("rFirst");
         g.Place(room, held, 10, 10);
         g.Place(room, held, 12, 10);
         // Placed to overlap both held instances, so that each full frame gives two hits.
         g.Place(room, other, 11, 12);
         return [&log, held](const char* after) {
             EXPECT_EQ(Game::Real("object_exists", {held}), 0.0);
             if (std::string(after) != "step and draw") return;
             // Frame 0 met both; frame 1 the first, whose event deleted
             // the object and destroyed both.
             EXPECT_EQ(log.Count("hit"), 3) << log.Text();
             EXPECT_EQ(log.Count("destroy"), 2) << log.Text();
         };
     }},
    {"object_delete while the object's instances are walked and changed",
     [](Game& g, Log& log) -> Game::Check {
         const int32_t base = g.Object("oBase");
         const int32_t held = g.Object("oHeld", base);
         const int32_t other = g.Object("oOther", base);
         const int32_t room = g.Room("rFirst");
         // Starts as the other object and is changed to held during the walk; the next one goes
         // the opposite way. The third, at 30, changes nothing and is simply destroyed by the
         // delete.
         const int32_t into = g.Place(room, other, 10, 10);
         const int32_t from = g.Place(room, held, 20, 10);
         g.Place(room, held, 30, 10);
         g.Act([&log, held, other, into, from](CInstance* self) {
             // As a with over the object: the walk goes on over what the
             // delete destroyed.
             CInstanceIterator it;
             it.Begin(held, self, self, false);
             for (CInstance* in; (in = it.Current()) != nullptr; it.Advance()) {
                 // The instance at 30 can still be reached after the delete but carries the
                 // destroyed flag. Skipping it keeps the "with" count at 1.
                 if ((in->instanceFlags & INSTANCE_DESTROYED) != 0) continue;
                 log.Add("with", in);
                 if (in->id != from) continue;
                 // Changes wait for the step's end: one instance comes in,
                 // one goes out, then the object goes.
                 Game::Call("instance_change", {other, 0}, in);
                 Game::Call("instance_change", {held, 0}, Instance_FindById(into));
                 EXPECT_EQ(Game::Real("object_delete", {held}), 1.0);
             }
         });
         return [&log, base, other, into, from](const char* after) {
             EXPECT_EQ(log.Count("with"), 1) << log.Text();
             if (!sweep::InTheCasesRoom(after)) return;
             // The delete has to go by the object an instance is changing to, not the one it still
             // has. The one on its way to other lives, and the one on its way to held is gone.
             // With the instance at 30 destroyed as well, one is left, which both other and base
             // count.
             EXPECT_TRUE(InstanceExists(from));
             EXPECT_FALSE(InstanceExists(into));
             EXPECT_EQ(Game::Real("instance_number", {other}), 1.0);
             EXPECT_EQ(Game::Real("instance_number", {base}), 1.0);
         };
     }},
    {"object_delete from a clean-up event while a persistent instance of the object is carried",
     [](Game& g, Log& log) -> Game::Check {
         // Declared with no parent (-1) and as persistent, which is what puts its instance on the
         // way to the next room when this one ends.
         const int32_t keeper = g.Object("oKeeper", -1, true);
         const int32_t cleaner = g.Object("oCleaner");
         g.On(keeper, kDestroy, 0, [&log](CInstance* self) { log.Add("destroy", self); });
         // The room's end frees the cleaner, whose clean-up deletes the
         // object whose instance is on its way to the next room.
         g.On(cleaner, kCleanUp, 0, [&log, keeper](CInstance* self) {
             log.Add("clean-up", self);
             if (Game::Real("object_exists", {keeper}) == 1.0) {
                 EXPECT_EQ(Game::Real("object_delete", {keeper}), 1.0);
             }
         });
         const int32_t room = g.Room("rFirst");
         const int32_t k = g.Place(room, keeper, 10, 10);
         g.Place(room, cleaner, 20, 10);
         return [&log, keeper, k](const char* after) {
             // The room has not ended yet at this stage, so the clean-up has not run and the
             // keeper must still be there. What follows holds only once the room has been left.
             if (std::string(after) == "step and draw") {
                 EXPECT_TRUE(InstanceExists(k));
                 return;
             }
             // The save was made while the object stood: the load refuses
             // a save naming an object that is gone, and the game stays.
             if (std::string(after) == "load") {
                 EXPECT_EQ(Room_Current(), 1);
             }
             EXPECT_EQ(log.Count("clean-up"), 1) << log.Text();
             EXPECT_EQ(Game::Real("object_exists", {keeper}), 0.0);
             EXPECT_FALSE(InstanceExists(k));
             EXPECT_TRUE(Game::LiveOf(keeper).empty());
         };
     }},
    {"object_delete from a room's creation code, whose instance is bound to object 0",
     [](Game& g, Log& log) -> Game::Check {
         // Has to be the first object declared, since the creation code's own instance is bound to
         // index 0. The code thus deletes the very object it is running under.
         const int32_t first = g.Object("oFirst");
         g.On(first, kDestroy, 0, [&log](CInstance* self) { log.Add("destroy", self); });
         const int32_t room = g.Room("rFirst");
         const int32_t a = g.Place(room, first, 10, 10);
         g.RoomCode(room, [first](CInstance*) {
             // Only the first run finds the object, so creation code that runs again asks for no
             // second delete.
             if (Game::Real("object_exists", {first}) == 1.0) {
                 EXPECT_EQ(Game::Real("object_delete", {first}), 1.0);
             }
         });
         return [&log, first, a](const char* after) {
             (void)after;
             EXPECT_EQ(Game::Real("object_exists", {first}), 0.0);
             EXPECT_FALSE(InstanceExists(a));
             // One line, from the placed instance; the instance that ran the creation code must
             // not add a destroy event of its own.
             EXPECT_EQ(log.Count("destroy"), 1) << log.Text();
         };
     }},
    {"object_set_parent moves the live instances of the object and its children to the new parent's lists",
     [](Game& g, Log& log) -> Game::Check {
         (void)log;
         const int32_t top = g.Object("oTop");
         const int32_t old = g.Object("oOld", top);
         const int32_t now = g.Object("oNew", top);
         // Old and new are siblings under top, and moved hangs under old with under below it. The
         // move changes the counts of old and new, but top must keep all three instances.
         const int32_t moved = g.Object("oMoved", old);
         const int32_t under = g.Object("oUnder", moved);
         const int32_t room = g.Room("rFirst");
         const int32_t m = g.Place(room, moved, 10, 10);
         g.Place(room, under, 20, 10);
         g.Place(room, old, 30, 10);
         g.Act([top, old, now, moved, m](CInstance* self) {
             EXPECT_EQ(Game::Real("instance_number", {old}), 3.0);
             Game::Call("object_set_parent", {moved, now});
             // The one that goes leaves none of the lists behind it.
             Game::Call("instance_destroy", {m}, self);
             EXPECT_EQ(Game::Real("instance_number", {old}), 1.0);
             EXPECT_EQ(Game::Real("instance_number", {now}), 1.0);
             EXPECT_EQ(Game::Real("instance_number", {top}), 2.0);
         });
         return [top, old, now, under](const char* after) {
             // The index before under is that of moved, which was declared just ahead of it; an
             // object declared between the two would break this. It shows that re-parenting moved
             // leaves the link below it alone.
             EXPECT_EQ(Game::Real("object_get_parent", {under}), static_cast<double>(under - 1));
             if (!sweep::InTheCasesRoom(after)) return;
             EXPECT_EQ(Game::Real("instance_number", {old}), 1.0);
             EXPECT_EQ(Game::Real("instance_number", {now}), 1.0);
             EXPECT_EQ(Game::Real("instance_number", {top}), 2.0);
         };
     }},
    {"object_set_parent gives the object's instances the events of the new parent",
     [](Game& g, Log& log) -> Game::Check {
         const int32_t parent = g.Object("oParent");
         // Begins with no parent and no step event, so a step line with its instance's id can come
         // only from the parent set while the game runs.
         const int32_t child = g.Object("oChild");
         g.On(parent, kStep, 0, [&log](CInstance* self) { log.Add("step", self); });
         const int32_t room = g.Room("rFirst");
         const int32_t c = g.Place(room, child, 10, 10);
         g.Act([&log, child, parent](CInstance*) {
             Game::Call("object_set_parent", {child, parent});
             log.lines.clear();
         });
         return [&log, c](const char* after) {
             if (std::string(after) != "step and draw") return;
             EXPECT_TRUE(log.Has("step " + std::to_string(c))) << log.Text();
         };
     }},
    {"object_set_parent to no parent, to a missing one and into a loop",
     [](Game& g, Log& log) -> Game::Check {
         (void)log;
         const int32_t a = g.Object("oA");
         const int32_t b = g.Object("oB", a);
         // The chain is a, b, c, with instances of b and c only. That makes a count 2 without any
         // of its own, and b count 2 with one of its own.
         const int32_t c = g.Object("oC", b);
         const int32_t room = g.Room("rFirst");
         g.Place(room, b, 10, 10);
         g.Place(room, c, 20, 10);
         // Reads the last error and then resets it, so each call answers for the one change made
         // just before it. Without the reset, an earlier message would still be showing at the
         // next check.
         const auto reported = [](const char* text) {
             const bool shown = Error_Shown() && std::string(Error_Last()).find(text) != std::string::npos;
             Error_Reset();
             return shown;
         };
         g.Act([a, b, c, reported](CInstance*) {
             // A loop is refused: b keeps its parent and the lists stay.
             Game::Call("object_set_parent", {a, c});
             EXPECT_TRUE(reported("Creating a cycle in the parent relation."));
             EXPECT_EQ(Game::Real("instance_number", {a}), 2.0);
             // A missing parent is refused too: b stays under a, whose count remains 2.
             Game::Call("object_set_parent", {b, 4242});
             EXPECT_TRUE(reported("Setting a non-existing parent."));
             EXPECT_EQ(Game::Real("instance_number", {a}), 2.0);
             // Here -1 means no parent and is not an error. Both instances leave a together, since
             // c comes along with b, and b itself still counts 2.
             Game::Call("object_set_parent", {b, -1});
             EXPECT_EQ(Game::Real("instance_number", {a}), 0.0);
             EXPECT_EQ(Game::Real("instance_number", {b}), 2.0);
             // And back under a, whose list takes them again.
             Game::Call("object_set_parent", {b, a});
             EXPECT_EQ(Game::Real("instance_number", {a}), 2.0);
             // Taking c out last leaves the state that the later checks read: a counts only b's
             // instance, and b only its own, so 1 each.
             Game::Call("object_set_parent", {c, -1});
         });
         return [a, b](const char* after) {
             if (!sweep::InTheCasesRoom(after)) return;
             EXPECT_EQ(Game::Real("instance_number", {a}), 1.0);
             EXPECT_EQ(Game::Real("instance_number", {b}), 1.0);
         };
     }},
};

// A single test runs the whole table, so a new case needs only an entry there.
TEST(ObjectInUse, EachHolderOfADeletedOrReparentedDefinitionStaysSound) {
    sweep::RunCases(kObjectCases);
}

} // namespace
