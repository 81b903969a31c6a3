// The object members of the resource family: reading and changing object
// definitions by index. Changes reach instances created afterwards; live
// instances keep their own copies.
#include "engine/Base/Console.h"
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Resource.h"
#include "engine/IO/GameData_Header.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Lists.h"
#include "engine/Object/Object_Manager.h"

namespace {

#define KK_OBJECT_BUILTIN(name) \
    void name(ScriptValue& result, CInstance* /*self*/, CInstance* /*other*/, int /*argc*/, ScriptValue* args)

CObjectDef* ObjectArg(const ScriptValue* args) {
    return Object_Find(Arg_GetInt32(args, 0));
}

void SetFlag(CObjectDef* def, uint32_t flag, bool on) {
    if (on)
        def->flags |= flag;
    else
        def->flags &= ~flag;
}

// Where a cleared handler goes: the handler record stays in the event map
// (the map shares it with other objects) and nothing else is done with it.
void DiscardHandler(CObjectEvent*) {}

// Stores the parent index; the parent pointer follows it for indices an
// object can have, and the live instances follow the pointer.
void SetParent(CObjectDef* def, int32_t parent) {
    def->parent_index = parent;
    if (parent >= 0 && parent <= 999999) Object_MoveToParent(def, Object_Find(parent));
}

} // namespace

// object_set_parent: a's inherited handlers are dropped and inherited
// again from the (new) ancestors in every case that reaches the object.
// The live instances of a and of its descendants are in the object-wide
// lists of every ancestor, and an instance leaves the lists of the chain
// as it stands when it goes: they move from the old chain's lists to the
// new one's with the parent. A refused change (a loop, a missing parent)
// moves nothing. With a new parent the per-event object lists are built
// once a holds the handlers it inherits: built before, while it holds only
// its own, they would name it for none of its new parent's events, and its
// instances would not run them (no step, no collision pair) until the
// lists were built again.
void Object_SetParentChecked(int32_t object, int32_t parent) {
    if (object == parent) return;
    CObjectDef* def = Object_Find(object);
    if (def == nullptr) return;
    def->RemoveForeignEvents();
    bool changed = false;
    if (parent < 0) {
        def->parent_index = -1;
        // Instances join their ancestors' lists through this pointer.
        Object_MoveToParent(def, nullptr);
    } else if (Object_Find(parent) == nullptr) {
        Error_Report("Setting a non-existing parent.", false);
    } else if (Object_Find(parent)->HasAncestor(object)) {
        Error_Report("Creating a cycle in the parent relation.", false);
    } else {
        SetParent(def, parent);
        changed = true;
    }
    def->InheritEvents();
    if (changed) ObjectLists_Build();
}

namespace {

KK_OBJECT_BUILTIN(F_ObjectAdd) {
    (void)args;
    ScriptValue_SetReal(&result, Object_Add());
}
// A script that deletes an object means its instances to go with it: an
// instance of no object would run no event (handlers are found through the
// object's index), yet stand, draw and collide in the room. The live ones
// are destroyed as instance_destroy destroys them, destroy and clean-up
// events included, while the definition is still whole and found by its
// index; then the definition goes, and with it what was left of its
// instances (any those events made, inactive ones, those of stored rooms),
// without events. Its children stay, without a parent (Object_Delete).
KK_OBJECT_BUILTIN(F_ObjectDelete) {
    const int32_t index = Arg_GetInt32(args, 0);
    CObjectDef* def = Object_Find(index);
    if (def == nullptr) {
        Error_Report("Trying to delete non-existing object.", false);
        ScriptValue_SetReal(&result, 0);
        return;
    }
    Instance_DestroyAllOf(def);
    // A destroy event may have deleted it already.
    if (Object_Find(index) == def) Object_Delete(index);
    Instance_RemoveAllOf(def);
    ScriptValue_SetReal(&result, 1);
}
KK_OBJECT_BUILTIN(F_ObjectEventAdd) {
    (void)result, (void)args;
    g_DebugConsole->Output("object_event_add :: deprecated function\n");
}
KK_OBJECT_BUILTIN(F_ObjectEventClear) {
    (void)result;
    CObjectDef* def = ObjectArg(args);
    if (def == nullptr) return;
    const int32_t type = Arg_GetInt32(args, 1);
    const int32_t subtype = Arg_GetInt32(args, 2);
    CObjectEvent* own = def->FindOwnEvent(type, subtype);
    if (own == nullptr) return;
    DiscardHandler(own);
    ObjectLists_Build();
}
KK_OBJECT_BUILTIN(F_ObjectExists) {
    ScriptValue_SetReal(&result, Object_Exists(Arg_GetInt32(args, 0)) ? 1 : 0);
}
KK_OBJECT_BUILTIN(F_ObjectGetName) {
    ScriptValue_SetString(&result, Object_GetName(Arg_GetInt32(args, 0)));
}
KK_OBJECT_BUILTIN(F_ObjectGetSprite) {
    const CObjectDef* def = ObjectArg(args);
    ScriptValue_SetReal(&result, def != nullptr ? def->sprite_index : -1);
}
KK_OBJECT_BUILTIN(F_ObjectGetDepth) {
    const CObjectDef* def = ObjectArg(args);
    ScriptValue_SetReal(&result, def != nullptr ? def->depth : -1);
}
KK_OBJECT_BUILTIN(F_ObjectGetParent) {
    const CObjectDef* def = ObjectArg(args);
    ScriptValue_SetReal(&result, def != nullptr ? def->parent_index : -1);
}
KK_OBJECT_BUILTIN(F_ObjectGetMask) {
    const CObjectDef* def = ObjectArg(args);
    ScriptValue_SetReal(&result, def != nullptr ? def->mask_index : -1);
}
KK_OBJECT_BUILTIN(F_ObjectGetSolid) {
    const CObjectDef* def = ObjectArg(args);
    ScriptValue_SetReal(&result, def != nullptr && (def->flags & OBJECT_SOLID) != 0 ? 1 : 0);
}
KK_OBJECT_BUILTIN(F_ObjectGetVisible) {
    const CObjectDef* def = ObjectArg(args);
    ScriptValue_SetReal(&result, def != nullptr && (def->flags & OBJECT_VISIBLE) != 0 ? 1 : 0);
}
KK_OBJECT_BUILTIN(F_ObjectGetPersistent) {
    const CObjectDef* def = ObjectArg(args);
    ScriptValue_SetReal(&result, def != nullptr && (def->flags & OBJECT_PERSISTENT) != 0 ? 1 : 0);
}
KK_OBJECT_BUILTIN(F_ObjectGetPhysics) {
    const CObjectDef* def = ObjectArg(args);
    ScriptValue_SetReal(&result, def != nullptr && def->uses_physics ? 1 : 0);
}
KK_OBJECT_BUILTIN(F_ObjectIsAncestor) {
    const CObjectDef* def = ObjectArg(args);
    const int32_t ancestor = Arg_GetInt32(args, 1);
    bool found = false;
    // A chain that loops on itself (set up before the game ran) ends after
    // every object has been passed once.
    for (int32_t guard = Objects_Count() + 1; def != nullptr && guard > 0; --guard) {
        if (def->parent_index == ancestor) {
            found = true;
            break;
        }
        def = Object_Find(def->parent_index);
    }
    ScriptValue_SetReal(&result, found ? 1 : 0);
}
KK_OBJECT_BUILTIN(F_ObjectSetSprite) {
    (void)result;
    if (CObjectDef* def = ObjectArg(args)) def->sprite_index = Arg_GetInt32(args, 1);
}
KK_OBJECT_BUILTIN(F_ObjectSetDepth) {
    (void)result;
    if (CObjectDef* def = ObjectArg(args)) def->depth = Arg_GetInt32(args, 1);
}
KK_OBJECT_BUILTIN(F_ObjectSetMask) {
    (void)result;
    if (CObjectDef* def = ObjectArg(args)) def->mask_index = Arg_GetInt32(args, 1);
}
KK_OBJECT_BUILTIN(F_ObjectSetSolid) {
    (void)result;
    if (CObjectDef* def = ObjectArg(args)) SetFlag(def, OBJECT_SOLID, Arg_GetBool(args, 1));
}
KK_OBJECT_BUILTIN(F_ObjectSetVisible) {
    (void)result;
    if (CObjectDef* def = ObjectArg(args)) SetFlag(def, OBJECT_VISIBLE, Arg_GetBool(args, 1));
}
KK_OBJECT_BUILTIN(F_ObjectSetPersistent) {
    (void)result;
    if (CObjectDef* def = ObjectArg(args)) SetFlag(def, OBJECT_PERSISTENT, Arg_GetBool(args, 1));
}
KK_OBJECT_BUILTIN(F_ObjectSetCollisions) {
    (void)result;
    if (CObjectDef* def = ObjectArg(args)) SetFlag(def, OBJECT_COLLISIONS, Arg_GetBool(args, 1));
}
KK_OBJECT_BUILTIN(F_ObjectSetParent) {
    (void)result;
    const int32_t object = Arg_GetInt32(args, 0);
    const int32_t parent = Arg_GetInt32(args, 1);
    Object_SetParentChecked(object, parent);
}

#undef KK_OBJECT_BUILTIN

} // namespace

void ResourceFunctions_RegisterObjects() {
    const bool v2 = g_GameHeader.version2Runtime;
    Builtin_Register("object_name", F_ObjectGetName, 1);
    Builtin_Register("object_exists", F_ObjectExists, 1);
    Builtin_Register("object_get_name", F_ObjectGetName, 1);
    Builtin_Register("object_get_sprite", F_ObjectGetSprite, 1);
    Builtin_Register("object_get_solid", F_ObjectGetSolid, 1);
    Builtin_Register("object_get_visible", F_ObjectGetVisible, 1);
    if (!v2) {
        Builtin_Register("object_get_depth", F_ObjectGetDepth, 1);
        Builtin_Register("object_set_depth", F_ObjectSetDepth, 2);
    }
    Builtin_Register("object_get_persistent", F_ObjectGetPersistent, 1);
    Builtin_Register("object_get_mask", F_ObjectGetMask, 1);
    Builtin_Register("object_get_parent", F_ObjectGetParent, 1);
    Builtin_Register("object_get_physics", F_ObjectGetPhysics, 1);
    Builtin_Register("object_is_ancestor", F_ObjectIsAncestor, 2);
    Builtin_Register("object_set_sprite", F_ObjectSetSprite, 2);
    Builtin_Register("object_set_solid", F_ObjectSetSolid, 2);
    Builtin_Register("object_set_visible", F_ObjectSetVisible, 2);
    Builtin_Register("object_set_persistent", F_ObjectSetPersistent, 2);
    Builtin_Register("object_set_mask", F_ObjectSetMask, 2);
    Builtin_Register("object_set_parent", F_ObjectSetParent, 2);
    Builtin_Register("object_set_collisions", F_ObjectSetCollisions, 2);
    Builtin_Register("object_add", F_ObjectAdd, 0);
    Builtin_Register("object_delete", F_ObjectDelete, 1);
    Builtin_Register("object_event_clear", F_ObjectEventClear, 3);
    Builtin_Register("object_event_add", F_ObjectEventAdd, 4);
}
