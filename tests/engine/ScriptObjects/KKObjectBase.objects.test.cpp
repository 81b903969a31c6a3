// Script object records: variable cells by slot id and by name, the cell
// pool and the free lists, the property definers, hidden cells and instances.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/Room/Room_Class.h"
#include "support/ObjectsTestSupport.h"

namespace {

using ScriptObjects = ObjectsTest;

// The map is made on first use, so an object without variables has a null variableMap and code
// that reads the map directly must allow for that. Asking again for an id gives the same cell,
// whether through GetOrCreateVariable or GetSlot.
TEST_F(ScriptObjects, MapCellsAreStableAndTakeTheDefaultKind) {
    Load(false);
    KKObjectBase* s = NewStruct();
    ASSERT_EQ(s->variableMap, nullptr);
    ScriptValue* a = s->GetOrCreateVariable(17);
    ASSERT_NE(s->variableMap, nullptr);
    EXPECT_EQ(s->variableMap->capacity, 8);
    EXPECT_EQ(s->GetOrCreateVariable(17), a);
    EXPECT_EQ(s->GetSlot(17), a);
    EXPECT_EQ(a->kind, static_cast<uint32_t>(VALUE_UNDEFINED));

    // The second argument is the kind that new cells start with. FindVariable, unlike
    // GetOrCreateVariable, makes nothing and gives null for an id that has no cell.
    KKObjectBase* unsetDefault = KKObjectBase::Allocate(0, VALUE_UNSET, false);
    EXPECT_EQ(unsetDefault->GetOrCreateVariable(3)->kind, static_cast<uint32_t>(VALUE_UNSET));
    EXPECT_EQ(unsetDefault->FindVariable(4), nullptr);
}

TEST_F(ScriptObjects, SlotArrayObjects) {
    Load(false);
    // With true as the last argument the object gets an array of 3 cells, and ids 0 to 2 index it
    // directly without touching the map.
    KKObjectBase* o = KKObjectBase::Allocate(3, VALUE_UNSET, true);
    ASSERT_NE(o->slotArray, nullptr);
    EXPECT_EQ(o->GetSlot(2), &o->slotArray[2]);
    EXPECT_EQ(o->slotArray[0].kind, static_cast<uint32_t>(VALUE_UNSET));
    // An id beyond the array lands in the map instead of past the array.
    EXPECT_NE(o->GetSlot(3), &o->slotArray[3]);
    EXPECT_NE(o->variableMap, nullptr);
}

// The object runtime's two hidden cells must not be the first two variable
// names the game registers.
TEST_F(ScriptObjects, HiddenCellsStayOutsideTheNamedSlots) {
    Load(false);
    KKObjectBase* o = NewStruct();
    ASSERT_EQ(Slot("first_name"), 0);
    ASSERT_EQ(Slot("second_name"), 1);
    SetReal(o, "first_name", 1.0);
    SetReal(o, "second_name", 2.0);
    ScriptValue* proto = o->HiddenCell(HIDDEN_SLOT_PROTOTYPE);
    ScriptValue* store = o->HiddenCell(HIDDEN_SLOT_ELEMENT_STORE);
    EXPECT_NE(proto, o->GetSlot(0));
    EXPECT_NE(store, o->GetSlot(1));
    EXPECT_NE(proto, store);
    // Asking for the hidden cells must leave the named values alone: a shared cell would show here
    // as a changed 1.0 or 2.0.
    EXPECT_EQ(o->GetSlot(0)->real, 1.0);
    EXPECT_EQ(o->GetSlot(1)->real, 2.0);

    // With a slot array, id 0 is an array element and not a map cell, so the hidden cell has to
    // keep clear of that storage too.
    KKObjectBase* withSlots = KKObjectBase::Allocate(2, VALUE_UNDEFINED, true);
    EXPECT_NE(withSlots->HiddenCell(HIDDEN_SLOT_PROTOTYPE), &withSlots->slotArray[0]);
}

// FindVariableByName only looks, while GetVariableByName makes the cell if needed. HasVariable
// goes by the cell's kind, so a pointer from either lookup does not by itself mean that the
// variable has been set.
TEST_F(ScriptObjects, VariablesByName) {
    Load(false);
    KKObjectBase* o = NewStruct();
    EXPECT_EQ(o->FindVariableByName("never_seen"), nullptr);
    EXPECT_FALSE(o->HasVariable("never_seen"));
    ScriptValue* cell = o->GetVariableByName("hp");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(o->FindVariableByName("hp"), cell);
    EXPECT_TRUE(o->HasVariable("hp")); // undefined is still a variable

    KKObjectBase* inst = KKObjectBase::Allocate(0, VALUE_UNSET, false);
    inst->GetVariableByName("hp");
    EXPECT_FALSE(inst->HasVariable("hp")) << "a cell that exists but is unset";
}

TEST_F(ScriptObjects, PropertyDefiners) {
    Load(false);
    KKObjectBase* o = NewStruct();
    o->AddReal("speed", 2.5, JS_PROP_WRITABLE);
    ScriptValue* cell = o->FindVariableByName("speed");
    EXPECT_EQ(cell->Kind(), VALUE_REAL);
    EXPECT_EQ(cell->real, 2.5);
    EXPECT_EQ(cell->flags, JS_PROP_WRITABLE);

    o->AddInt("count", 7, 0);
    // AddInt stores its value as a double: the 7 is read back from the real field.
    EXPECT_EQ(o->FindVariableByName("count")->real, 7.0);
    o->AddBool("alive", true, 1);
    EXPECT_EQ(o->FindVariableByName("alive")->Kind(), VALUE_BOOL);
    EXPECT_EQ(o->FindVariableByName("alive")->real, 1.0);

    // A non-extensible object is left as it is.
    o->flags &= ~OBJECT_FLAG_EXTENSIBLE;
    // Tries an existing name and a new one, because a definer could fail either way, by
    // overwriting a cell or by adding one.
    o->AddReal("speed", 9.0, 0);
    o->AddReal("fresh", 9.0, 0);
    EXPECT_EQ(cell->real, 2.5);
    EXPECT_EQ(o->FindVariableByName("fresh"), nullptr);
}

TEST_F(ScriptObjects, RedefiningTheLastReferenceToAStringFreesIt) {
    Load(false);
    KKObjectBase* o = NewStruct();
    o->AddString("name", "alpha", 0);
    ScriptValue* cell = o->FindVariableByName("name");
    ASSERT_EQ(cell->Kind(), VALUE_STRING);
    EXPECT_STREQ(ScriptValue_GetText(cell), "alpha");
    ScriptString* record = cell->str;
    // Besides raising the count to 2, this copy keeps the string record alive through the
    // redefinition. Without it the cell would drop the last reference and the read of
    // record->refCount below would touch a released record.
    ScriptValue held = *cell; // a second reference
    EXPECT_EQ(record->refCount, 2);
    o->AddReal("name", 1.0, 0);
    EXPECT_EQ(record->refCount, 1);
    EXPECT_EQ(cell->Kind(), VALUE_REAL);
}

TEST_F(ScriptObjects, CopyVariablesCopiesCellsAndTakesReferences) {
    Load(false);
    KKObjectBase* src = NewStruct();
    src->AddString("name", "beta", 4);
    src->AddReal("x", 3.0, 1);
    KKObjectBase* dst = NewStruct();
    dst->CopyVariables(src);
    ScriptValue* name = dst->FindVariableByName("name");
    // The cells differ but the string record is shared, so the copy has to count its reference.
    // Otherwise freeing one object could release text that the other still shows. The lookups
    // return pointers to cells and take no reference, which keeps the count at exactly 2.
    ASSERT_NE(name, src->FindVariableByName("name"));
    EXPECT_EQ(name->str, src->FindVariableByName("name")->str);
    EXPECT_EQ(name->str->refCount, 2);
    EXPECT_EQ(name->flags, 4u);
    EXPECT_EQ(dst->FindVariableByName("x")->real, 3.0);
}

// Reports its own deletion through a counter that belongs to the test, so the counter has to
// outlive the object.
struct OwnedCount : IValueOwned {
    explicit OwnedCount(int* deletes) : deletes(deletes) {}
    ~OwnedCount() override { ++*deletes; }
    int* deletes;
};

// A copy keeps the attributes of a cell that owns its pointer, but not the
// ownership: the object is deleted once, by its first holder.
TEST_F(ScriptObjects, CopyVariablesLeavesAnOwnedPointerWithItsOwner) {
    Load(false);
    int deletes = 0;
    KKObjectBase* src = NewStruct();
    src->AddPointer("p", new OwnedCount(&deletes), VALUE_FLAG_OWNED | JS_PROP_ENUMERABLE);
    KKObjectBase* dst = NewStruct();
    dst->CopyVariables(src);
    ScriptValue* copy = dst->FindVariableByName("p");
    EXPECT_EQ(copy->ptr, src->FindVariableByName("p")->ptr);
    EXPECT_EQ(copy->flags, JS_PROP_ENUMERABLE);
    // The copy goes first, to show that freeing it leaves the object alone. In the other order the
    // copy would be left holding a pointer to a deleted object.
    KKObjectBase::Free(dst, false);
    EXPECT_EQ(deletes, 0);
    KKObjectBase::Free(src, false);
    EXPECT_EQ(deletes, 1);
}

TEST_F(ScriptObjects, FreedCellsAreReusedBeforeThePool) {
    Load(false);
    KKObjectBase* o = NewStruct();
    std::vector<ScriptValue*> cells;
    for (int32_t i = 0; i < 20; ++i)
        cells.push_back(o->GetOrCreateVariable(100 + i));
    // InUse counts what the pool has handed out and does not fall when cells move to the free
    // list. The 20 freed cells therefore serve the next 20 requests with this number unchanged,
    // and only the 21st request raises it by one.
    const int64_t handedOut = VariableCellPool().InUse();
    EXPECT_EQ(VariableCellFreeList_Count(), 0);
    KKObjectBase::Free(o, false);
    EXPECT_EQ(VariableCellFreeList_Count(), 20);
    EXPECT_EQ(PlainObjectFreeList_Count(), 1);

    // The record comes back from the free list, the cells from the cell list.
    KKObjectBase* again = NewStruct();
    EXPECT_EQ(again, o);
    EXPECT_EQ(PlainObjectFreeList_Count(), 0);
    for (int32_t i = 0; i < 20; ++i) {
        // These ids, 0 to 19, differ from the 100 to 119 used before: a freed cell can serve any
        // id.
        ScriptValue* c = again->GetOrCreateVariable(i);
        EXPECT_NE(std::find(cells.begin(), cells.end(), c), cells.end());
    }
    EXPECT_EQ(VariableCellFreeList_Count(), 0);
    EXPECT_EQ(VariableCellPool().InUse(), handedOut);
    again->GetOrCreateVariable(99);
    EXPECT_EQ(VariableCellPool().InUse(), handedOut + 1);
}

TEST_F(ScriptObjects, RecycledRecordsStartClean) {
    Load(false);
    KKObjectBase* o = NewStruct();
    o->flags = OBJECT_FLAG_DISPOSED; // not extensible, dispose ran
    o->className = "Array";
    o->GetOrCreateVariable(5);
    // The record may still be read after this call because Free puts it on a free list, from which
    // the next Allocate takes it. Its map stays attached but must be empty, or the next object
    // would inherit variable 5.
    KKObjectBase::Free(o, true); // small map kept for reuse
    EXPECT_NE(o->variableMap, nullptr);
    EXPECT_EQ(o->variableMap->count, 0);
    EXPECT_EQ(o->className, nullptr);
    // Slot count and default kind differ from what NewStruct gave, so values left from the first
    // life would be noticed. The flags are compared whole, which also proves that the disposed bit
    // is gone.
    KKObjectBase* again = KKObjectBase::Allocate(2, VALUE_UNSET, false);
    ASSERT_EQ(again, o);
    EXPECT_EQ(again->flags, OBJECT_FLAG_EXTENSIBLE);
    EXPECT_EQ(again->slotCount, 2);
    EXPECT_EQ(again->defaultKind, static_cast<uint32_t>(VALUE_UNSET));
    EXPECT_EQ(again->objectKind, OBJECT_KIND_PLAIN);
    EXPECT_GE(again->tableIndex, 0);
}

TEST_F(ScriptObjects, CellPoolPages) {
    // A pool of the test's own, because the shared one may already have handed out cells and the
    // counts here are exact.
    VariableCellBucket pool;
    void* first = pool.Alloc();
    EXPECT_EQ(pool.InUse(), 1);
    EXPECT_EQ(pool.FreeCount(), 65535 - 1);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 16, 0u);
    // Starts at 1 because the first cell is already taken: 65534 more use up the page of 65535.
    // The next Alloc then has to add a page, which leaves 65534 free again.
    for (int32_t i = 1; i < 65535; ++i)
        pool.Alloc();
    EXPECT_EQ(pool.FreeCount(), 0);
    pool.Alloc();
    EXPECT_EQ(pool.FreeCount(), 65535 - 1) << "a second page";
    pool.Check();
}

TEST_F(ScriptObjects, InstancesTakeTheirDefinitionAndLeaveEverythingWhenDeleted) {
    Load(false);
    // The object index passed is -1, yet the instance ends up bound to object 0 and in that
    // object's list.
    CInstance* inst = new CInstance(10.0f, 20.0f, 100001, -1, true);
    EXPECT_EQ(inst->objectIndex, 0);
    EXPECT_EQ(inst->objectKind, OBJECT_KIND_INSTANCE);
    EXPECT_EQ(inst->spriteIndex, 7);
    EXPECT_EQ(inst->depth, 101.0f);
    EXPECT_EQ(inst->instanceFlags, INSTANCE_VISIBLE | INSTANCE_BBOX_STALE) << "binding leaves the box to be computed";
    EXPECT_EQ(inst->xStart, 10.0f);
    EXPECT_EQ(inst->yPrevious, 20.0f);
    EXPECT_EQ(inst->gravityDirection, 270.0f);
    EXPECT_EQ(inst->alarms[11], -1);
    EXPECT_EQ(inst->creationPass, 42u);
    EXPECT_EQ(inst->slotCount, 4);
    // Cells of an instance start unset, where those of a struct start undefined, so HasVariable
    // stays false for them until something is assigned.
    EXPECT_EQ(inst->GetOrCreateVariable(2)->kind, static_cast<uint32_t>(VALUE_UNSET));
    EXPECT_EQ(world.objects[0].instances.size(), 1u);
    EXPECT_EQ(world.accessorDefinitions, 0) << "accessors only with the collector on";
    EXPECT_TRUE(InTable(inst));

    // Deleting has to undo each registration: the object table, the object's instance list and the
    // collision data. An entry left behind in one of them would point at freed memory.
    delete inst;
    EXPECT_FALSE(InTable(inst));
    EXPECT_TRUE(world.objects[0].instances.empty());
    EXPECT_EQ(world.cleanedUp, std::vector<int32_t>{100001});
    // No count was taken before the delete, so the 2 covers the instance's whole life and not the
    // delete alone.
    EXPECT_EQ(world.collisionRemovals, 2);
}

TEST_F(ScriptObjects, InstanceIdTableDeleteAll) {
    Load(false);
    // The runner's own table: 512 buckets, walked bucket by bucket, each in
    // insertion order, so 100513 (the bucket of 100001) comes before 100002.
    HashTable<CInstance>& ids = Instance_IdTable();
    // The table is shared by the whole process. An instance left in it would be deleted below too
    // and would add its id to the expected list.
    ASSERT_EQ(ids.count, 0);
    // Modulo 512, 100001 and 100513 both give 161 and 100002 gives 162. Inserting 100002 first
    // makes bucket order differ from insertion order, so the check can tell the two apart.
    for (int32_t id : {100002, 100001, 100001 + 512})
        ids.Insert(id, new CInstance(0, 0, id, 1, true));
    // Deletes the instances as well as emptying the table, so the test must not delete them again.
    // Their destructors produce the clean-up ids and take them off object 1's list.
    InstanceIdTable_DeleteAll(ids);
    EXPECT_EQ(ids.count, 0);
    EXPECT_EQ(world.cleanedUp, (std::vector<int32_t>{100001, 100513, 100002}));
    EXPECT_TRUE(world.objects[1].instances.empty());
}

TEST(BuiltinGlobalNames, ExactlyTheListedNames) {
    // The loops below only sample names; this count is what notices a name added to or dropped
    // from the table.
    EXPECT_EQ(BuiltinVar_GlobalNameCount(), 127);
    for (const char* n :
         {"argument", "argument0", "argument15", "view_yview", "application_surface", "room"}) {
        EXPECT_TRUE(BuiltinVar_IsGlobalName(n)) << n;
    }
    // Near misses: argument16 is one past the last argument name, and Room differs from room only
    // in case, so the match has to be exact.
    for (const char* n : {"x", "image_index", "argument16", "Room", ""})
        EXPECT_FALSE(BuiltinVar_IsGlobalName(n)) << n;
}

} // namespace
