// The per-event object lists and the object table as the game start and
// shutdown call them. Object definitions fill these in; their meaning stays.
#pragma once

void ObjectLists_Build();
void ObjectLists_Free();
void ObjectTable_Free();
