// The sprite table itself, for the files of the sprite area only.
#pragma once

#include "Files/IO/ResourceList.h"
#include "Files/Sprite/Sprite_Class.h"

CResourceList<CSprite>& Sprite_Table();
