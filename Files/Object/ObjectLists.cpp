// Object-list calls of the runner shell: no objects loaded yet.
#include "Files/Object/ObjectLists.h"

void ObjectLists_Build() {}
void ObjectLists_Free() {}
void ObjectTable_Free() {}
