// The resource family of built-ins: sprites, textures, sounds, fonts,
// scripts, paths, time lines, objects, rooms and the asset look-ups,
// registered under "Resource..". Each member looks its resource up by index,
// calls one manager or record operation and converts the result.
//
// What must stay true: the family registers in its fixed order (sprites,
// backgrounds, textures, sounds, fonts, scripts, paths, time lines,
// objects, rooms and assets); a missing resource is never an error unless a
// member says so, and then a non-fatal one.
#pragma once

#include <cstdint>

#include "engine/Code/ScriptValue.h"

class CInstance;

void ResourceFunctions_Register();
void ResourceFunctions_RegisterSprites();
// Version-2 runtime only.
void ResourceFunctions_RegisterTextures();
void ResourceFunctions_RegisterSounds();
void ResourceFunctions_RegisterScripts();
void ResourceFunctions_RegisterPaths();
void ResourceFunctions_RegisterTimeLines();
void ResourceFunctions_RegisterObjects();
void ResourceFunctions_RegisterRooms();

// The level texture_debug_messages set (0 until then).
int32_t Texture_DebugLevel();

// script_execute with a method value calls it through the object runtime,
// which installs this; unset, no value is callable as a method.
using MethodCaller = void (*)(ScriptValue& result, CInstance* self, CInstance* other, const ScriptValue& method,
                              int argc, ScriptValue* args);
void Resource_SetMethodCaller(MethodCaller caller);

// Room resources made at run time ("__newroom<index>"), copies and
// assignment; -1 or false for a missing room.
int32_t Room_Add();
int32_t Room_Duplicate(int32_t index);
bool Room_Assign(int32_t target, int32_t source);

// object_set_parent: refuses a missing parent and a cycle (non-fatal
// reports) and re-inherits the object's handlers.
void Object_SetParentChecked(int32_t object, int32_t parent);
