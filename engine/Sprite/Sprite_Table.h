// The sprite table itself, for the files of the sprite area only.
#pragma once

#include "engine/IO/ResourceList.h"
#include "engine/Sprite/Sprite_Class.h"

// A sprite of the table is deleted, or, when it was made in a block shared
// with the other sprites of the data file, only destroyed: the block goes
// when the table's sprites are freed (Sprite_FreeAll, or the next SPRT read).
struct SpriteRelease {
    bool inBlock = false;
    void operator()(CSprite* sprite) const {
        if (inBlock)
            sprite->~CSprite();
        else
            delete sprite;
    }
};
using SpriteList = CResourceList<CSprite, SpriteRelease>;

SpriteList& Sprite_Table();
// The name map of the sprites: each name to the sprite that entered it
// last. A sprite enters its table name when it is loaded, added, copied,
// replaced or assigned; a deleted sprite, or an addition taken back, takes
// its name out.
void Sprite_EnterName(int32_t index);
void Sprite_ForgetName(int32_t index);

// Storage for a data-file sprite's page-entry list of `count` entries,
// which the caller fills: one block serves the lists of many sprites. It
// lives until the table's sprites are freed (Sprite_FreeAll, or the next
// SPRT read).
SpriteFrameRef* Sprite_NewFrameList(size_t count);
