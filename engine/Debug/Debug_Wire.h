// The debugger link's wire: a bounded reader over a request and a writer
// that appends to a reply, with the encodings every packet shares (debug
// strings, debug values, handles).
//
// Must stay true: the reader never reads past the request; a short request
// reads zeros and sets `bad`, and callers stop at the first bad field. A
// handle names a live object only for the round in which a reply handed it
// out (see Debug_Handles): nothing is ever read through a number the
// debugger sends that was not checked against that table first.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct ScriptValue;
class KKObjectBase;
struct ScriptArray;

struct DebugReader {
    const uint8_t* bytes;
    size_t size;
    size_t pos = 0;
    bool bad = false;
    bool Take(void* out, size_t n) {
        if (bad || size - pos < n) {
            bad = true;
            std::memset(out, 0, n);
            return false;
        }
        std::memcpy(out, bytes + pos, n);
        pos += n;
        return true;
    }
    uint32_t U32() {
        uint32_t v = 0;
        Take(&v, 4);
        return v;
    }
    int32_t S32() { return static_cast<int32_t>(U32()); }
    uint64_t U64() {
        uint64_t v = 0;
        Take(&v, 8);
        return v;
    }
    double F64() {
        double v = 0;
        Take(&v, 8);
        return v;
    }
    size_t Left() const { return bad ? 0 : size - pos; }
    // A debug string from the debugger: u32 count, then exactly that many
    // bytes (the debugger counts its terminating zero). The text ends at
    // the first zero byte.
    std::string String() {
        const uint32_t n = U32();
        if (bad || n > Left()) {
            bad = true;
            return std::string();
        }
        const char* at = reinterpret_cast<const char*>(bytes + pos);
        pos += n;
        return std::string(at, strnlen(at, n));
    }
};

struct DebugWriter {
    std::vector<uint8_t>& out;
    void Put(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    void U8(uint8_t v) { Put(&v, 1); }
    void U16(uint16_t v) { Put(&v, 2); }
    void U32(uint32_t v) { Put(&v, 4); }
    void S32(int32_t v) { Put(&v, 4); }
    void U64(uint64_t v) { Put(&v, 8); }
    void F32(float v) { Put(&v, 4); }
    void F64(double v) { Put(&v, 8); }
    // Debug string: byte count with the terminating zero, the bytes, the zero.
    void String(const char* text) {
        if (text == nullptr) text = "<null>";
        const uint32_t n = static_cast<uint32_t>(std::strlen(text) + 1);
        U32(n);
        Put(text, n);
    }
    size_t Mark() {
        const size_t at = out.size();
        U32(0);
        return at;
    }
    void Patch(size_t at, uint32_t v) { std::memcpy(out.data() + at, &v, 4); }
};

// Debug_WriteU64Pair: two 32-bit words as one u64, low word first.
void Debug_WriteU64Pair(DebugWriter& w, uint32_t low, uint32_t high);
// Debug_WriteValue: the value's kind word, then the payload its kind carries.
void Debug_WriteValue(DebugWriter& w, const ScriptValue* value);
// Debug_WriteInstanceList: u32 count, then u32 id and u32 object index of
// each instance of the current room's list when `include` is set.
void Debug_WriteInstanceList(DebugWriter& w, bool include);
// Debug_WriteSurfaces: u32 0 unless `include`; then s32 the texture-table
// length and, when above 0, s32 the application surface's id, u32 count and
// the id of each surface in the surface table's order.
void Debug_WriteSurfaces(DebugWriter& w, bool include);

// --- handles of live objects -----------------------------------------------------
// Structs, instances, arrays and pointers travel as handles: numbers from a
// table, never addresses. An entry is usable only in the round that wrote
// it: a new round begins whenever game code may have run (a frame stepped,
// the pause loop ended, a watch or condition ran, an element was set), so a
// handle the debugger sends back is followed only while what it named is
// known to be live. The same object keeps its handle for the whole link.
enum DebugHandleKind : uint32_t {
    DEBUG_HANDLE_OBJECT = 1,
    DEBUG_HANDLE_ARRAY = 2,
    DEBUG_HANDLE_POINTER = 3,
};
uint64_t Debug_HandleOf(DebugHandleKind kind, const void* target);
// The object the handle names when a reply of this round handed it out,
// else null.
KKObjectBase* Debug_HandleObject(uint64_t handle);
ScriptArray* Debug_HandleArray(uint64_t handle);
void Debug_HandlesNewRound();
void Debug_HandlesReset();
