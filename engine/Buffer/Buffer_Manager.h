// The buffer table: script code names a buffer by its slot index. The
// table owns its buffers; deleted slots are reused lowest first.
//
// What must stay true:
//  - a slot that is reserved but not yet filled is never handed out twice,
//    and lookups never see a half-made buffer;
//  - every access of the slot array holds the "Buffer_Alloc" lock, so a
//    growth on another thread can never pull the array from under a reader;
//  - a buffer with pending asynchronous loads is not deleted by script code.
//
// Other runner areas create and find buffers through the functions below
// (Buffer_Create, Buffer_CreateFromBytes, Buffer_Get, Buffer_Delete and
// Buffer_DeleteUnlessInUse).
#pragma once

#include <cstdint>

#include "engine/Buffer/Buffer_Core.h"

// A new buffer of size bytes (kinds 0 to 4, alignment 1 to 1024): its
// index, or -1 (with the runtime error) for an unknown kind.
int32_t Buffer_Create(int32_t size, int32_t kind, int32_t alignment);
// A new fixed buffer, alignment 1, holding a copy of the bytes, all of them
// counted as written: its index.
int32_t Buffer_CreateFromBytes(const void* bytes, int32_t size);
// The buffer of an index, or null for a free slot or an index outside.
Buffer_Standard* Buffer_Get(int32_t index);
// The serial of the buffer in the slot, 0 for a free slot. Every buffer the
// table takes gets a new one, so a holder that keeps an index across game
// code (an event's buffer, a queued load) tells its own buffer from one that
// game code made in the same slot after deleting it.
uint64_t Buffer_Serial(int32_t index);
// Whether the slot still holds the buffer of that serial.
bool Buffer_IsSame(int32_t index, uint64_t serial);
// Destroys the buffer (pending loads or not) and frees the slot.
void Buffer_Delete(int32_t index);
// As buffer_delete: nothing for a free slot; a buffer with pending
// asynchronous loads stays, with the runtime error.
void Buffer_DeleteUnlessInUse(int32_t index);
// Occupied slots, and the slot array's length.
int32_t Buffer_Count();
int32_t Buffer_SlotCount();
// Every buffer destroyed and the table emptied (a game restart, tests).
void Buffer_FreeAll();
// IBuffer::Write and WriteRaw by index; "Illegal Buffer Index %d" and -1
// for a free slot.
int32_t Buffer_WriteByIndex(int32_t index, int32_t type, const ScriptValue* value);
int32_t Buffer_WriteRawByIndex(int32_t index, const void* bytes, int32_t count);

// The buffer_* built-ins, in their order; also installs the table as the
// data structures' buffer lookup.
void Buffer_RegisterBuiltins();

// Surfaces and vertex buffers belong to the graphics areas; they reach the
// buffer built-ins through these hooks. Unset, no surface or vertex buffer
// exists.
struct BufferSurfaceAccess {
    bool (*exists)(int32_t surface) = nullptr;
    int32_t (*width)(int32_t surface) = nullptr;
    int32_t (*height)(int32_t surface) = nullptr;
    // w * h * 4 bytes: red, green, blue, alpha, rows from the top.
    bool (*readPixels)(int32_t surface, uint8_t* pixels) = nullptr;
    bool (*writePixels)(int32_t surface, const uint8_t* pixels) = nullptr;
};
void Buffer_SetSurfaceAccess(const BufferSurfaceAccess& access);

struct BufferVertexSource {
    const uint8_t* data = nullptr;
    int32_t vertexCount = 0;
    bool frozen = false;
    int32_t stride = 0; // bytes per vertex; 0 when the vertex format is unknown
    bool hasFormat = true; // false: the vertex buffer names no format at all
};
// Fills the record for a vertex buffer index; false when there is none.
void Buffer_SetVertexLookup(bool (*lookup)(int32_t vertexBuffer, BufferVertexSource* out));
