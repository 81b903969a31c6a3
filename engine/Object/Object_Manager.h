// The object manager: every object definition of the game, addressed by
// object index through a 512-bucket hash, read from the OBJT chunk and
// prepared (parents linked, handlers inherited, collision handlers linked to
// descendants). It also owns the pool of handler records.
//
// What must stay true: an index is valid only while the hash holds a
// definition for it (indices below the count may be holes); a broken OBJT
// chunk is refused whole, leaving no object behind; handler records, and
// the records of definitions deleted at run time, live until Objects_Free,
// however many maps and instances point at them; an instance in its
// object's lists is in the object-wide list of exactly the definitions on
// its object's parent chain.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Base/DataImage.h"
#include "base/Hash/HashTable.h"

class CObjectDef;
class CObjectEvent;

void Objects_Init();
void Objects_Free();
// Reads the OBJT chunk whose payload starts at payloadOffset of the image
// and runs Objects_Prepare. A count, offset or entry that does not fit the
// image refuses the chunk: false, the reason in error (when given) and on
// the error console, and no object loaded.
bool Objects_LoadChunk(uint32_t payloadOffset, uint32_t length, const DataImage& image, int32_t formatVersion,
                       std::string* error = nullptr);
void Objects_Prepare();
int32_t Object_Add();
// Takes the definition out of the table (false when it holds none for the
// index): its children are left without a parent, with only their own
// handlers, and the collision handlers linked through it to them go. Its
// record stays until the table goes (see the manager), holding its own
// instances, which the caller has destroyed (object_delete).
bool Object_Delete(int32_t index);
bool Object_Exists(int32_t index);
CObjectDef* Object_Find(int32_t index);
const char* Object_GetName(int32_t index);
int32_t Object_FindByName(const char* name);
void Objects_ClearInstanceLists();
int32_t Objects_Count();
HashTable<CObjectDef>* Objects_Hash();
// Takes a handler record into the pool.
void Objects_AdoptEvent(CObjectEvent* handler);
// A new handler record of the object `owner`, bound to the code entry
// (-1: none), made in the pool: handler and code record share storage
// with the pool's other records, in blocks rather than one allocation each.
CObjectEvent* Objects_NewEvent(int32_t owner, int32_t codeIndex);
// Points the definition at another parent (null: none): its instances and
// those of its descendants leave the object-wide lists of the ancestors
// they lose and join those of the ancestors they gain, at the end, and
// keep their places in the lists of the ancestors they keep.
void Object_MoveToParent(CObjectDef* def, CObjectDef* parent);
