// Test support for objects, events, rooms and the instance lifecycle: a
// small writer of data-file images holding OBJT and ROOM records, a table
// of compiled event functions that record every call, and a fixture that
// gives each test fresh object, room and code tables with a running room.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Base/DataImage.h"
#include "engine/Room/Room_Class.h"

class CInstance;

namespace roomstest {

// Little-endian image; offset 0 is never a record, so "none" stays free.
class ImageWriter {
public:
    ImageWriter() : bytes(8, 0) {}
    uint32_t Here() const { return static_cast<uint32_t>(bytes.size()); }
    uint32_t U32(uint32_t v);
    uint32_t I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    uint32_t F32(float v);
    uint32_t Text(const std::string& text);
    void Patch(uint32_t at, uint32_t v);
    // A list: count, then the offsets.
    uint32_t List(const std::vector<uint32_t>& offsets);
    DataImage Image() const { return DataImage{bytes.data(), bytes.size()}; }
    std::vector<uint8_t> bytes;
};

struct EventSpec {
    int32_t type;
    int32_t subtype;
    int32_t codeId; // -1: no action record
};

struct ObjectSpec {
    std::string name;
    int32_t sprite = -1;
    bool visible = true;
    bool solid = false;
    int32_t depth = 0;
    bool persistent = false;
    int32_t parent = -1;
    int32_t mask = -1;
    bool physics = false;
    float friction = 0.5f;
    std::vector<std::pair<float, float>> points = {};
    std::vector<EventSpec> events = {};
};

// Writes an OBJT entry; answers its offset.
uint32_t WriteObjectEntry(ImageWriter& w, const ObjectSpec& spec, int32_t formatVersion);
// Writes the OBJT payload (count and offsets; a missing spec is offset 0).
struct ChunkSpan {
    uint32_t payload;
    uint32_t length;
};
ChunkSpan WriteObjectChunk(ImageWriter& w, const std::vector<const ObjectSpec*>& objects,
                           int32_t formatVersion);

struct PlacedSpec {
    int32_t x = 0, y = 0, object = 0, id = 0, creationCode = -1;
    float xscale = 1, yscale = 1, imageSpeed = 1;
    int32_t imageIndex = 0;
    uint32_t colour = 0xFFFFFFFF;
    float angle = 0;
    int32_t preCreateCode = -1;
};
struct TileSpec {
    int32_t x = 0, y = 0, background = 0, left = 0, top = 0, width = 16, height = 16, depth = 0, id = 0;
    float xscale = 1, yscale = 1;
    uint32_t colour = 0xFFFFFFFF;
};
struct RoomSpec {
    std::string name = "room0";
    std::string caption = {};
    int32_t width = 1024, height = 768, speed = 60;
    bool persistent = false;
    int32_t colour = 0x112233;
    bool showColour = true;
    int32_t creationCode = -1;
    uint32_t flags = 0;
    int32_t backgroundCount = 8, viewCount = 8;
    std::vector<PlacedSpec> instances = {};
    std::vector<TileSpec> tiles = {};
    bool physics = false;
    float gravityX = 0, gravityY = 10, scale = 0.1f;
};
uint32_t WriteRoomEntry(ImageWriter& w, const RoomSpec& spec);
ChunkSpan WriteRoomChunk(ImageWriter& w, const std::vector<const RoomSpec*>& rooms);

// One call of a compiled event function.
struct Call {
    int32_t code;
    int32_t self;
    int32_t other;
    int32_t object; // the current object while it ran
    int32_t type;
    int32_t subtype;
    int32_t depth; // nesting depth while it ran
};

constexpr int32_t kCodeCount = 64;

class RoomsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the objects (index = position) into the object manager and
    // builds the per-event lists.
    void LoadObjects(const std::vector<ObjectSpec>& objects, int32_t formatVersion = 17);
    // Makes code id `code` run `body` after recording the call.
    void OnCode(int32_t code, std::function<void(CInstance* self, CInstance* other)> body);
    std::vector<int32_t> CodesRun() const;

    ImageWriter writer;
    CRoomData* room = nullptr;
};

std::vector<Call>& Calls();
std::map<int32_t, std::function<void(CInstance*, CInstance*)>>& Bodies();

} // namespace roomstest
