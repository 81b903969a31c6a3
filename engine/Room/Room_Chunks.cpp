// OBJT and ROOM chunk readers (see Room_Chunks.h).
#include "engine/Room/Room_Chunks.h"

#include <string>

#include "engine/Base/DataImage.h"
#include "engine/IO/GameData_Header.h"
#include "engine/IO/LoadGame.h"
#include "engine/Object/Object_Lists.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Room/Room_Class.h"

namespace {

// The header's feature bit 57 asks for the collision pair list.
constexpr uint64_t kFeaturePairList = uint64_t{1} << 57;

DataImage ImageOf(const CChunk& chunk) {
    return DataImage{chunk.image.data, chunk.image.size};
}

bool ReadObjects(const CChunk& chunk) {
    ObjectListsOptions options;
    options.headerPairsFeature = (g_GameHeader.featureBits & kFeaturePairList) != 0;
    ObjectLists_SetOptions(options);
    std::string error;
    if (!Objects_LoadChunk(chunk.payload, chunk.length, ImageOf(chunk), g_GameHeader.formatVersion, &error))
        return GameData_Fail(chunk, "%s", error.c_str());
    return true;
}

void ResetObjects() {
    ObjectLists_Free();
    Objects_Free();
    Objects_Init();
}

bool ReadRooms(const CChunk& chunk) {
    std::string error;
    if (!Rooms_LoadChunk(chunk.payload, chunk.length, ImageOf(chunk), g_GameHeader.formatVersion, &error))
        return GameData_Fail(chunk, "%s", error.c_str());
    if (Room_Hooks().camerasRoomsRead != nullptr) Room_Hooks().camerasRoomsRead();
    return true;
}

void ResetRooms() {
    Rooms_Free();
    if (Room_Hooks().camerasReset != nullptr) Room_Hooks().camerasReset(g_GameData.version2Runtime);
}

} // namespace

void RoomsObjects_RegisterChunkReaders() {
    GameData_SetChunkReader("OBJT", ReadObjects, ResetObjects);
    GameData_SetChunkReader("ROOM", ReadRooms, ResetRooms);
}
