// The sprite table itself, for the files of the sprite area only.
#pragma once

#include "Files/IO/ResourceList.h"
#include "Files/Sprite/Sprite_Class.h"

CResourceList<CSprite>& Sprite_Table();

// Storage for a data-file sprite's page-entry list of `count` entries,
// which the caller fills: one block serves the lists of many sprites. It
// lives until the table's sprites are freed (Sprite_FreeAll, or the next
// SPRT read).
SpriteFrameRef* Sprite_NewFrameList(size_t count);
