// The buffer table and the buffer_* built-ins: slot reuse and growth, the
// refusals and their messages, the silent lookups, compression into new
// buffers, and the runtime's own users of buffers (saved values and the
// machine-bound map text) on real buffers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_SaveValue.h"
#include "engine/Function/Function_Data_Structures.h"
#include "support/FilesTestSupport.h"
#include "tests/engine/Buffer/BufferTestSupport.h"

using namespace buffertest;

namespace {

// Starts and ends each test with an empty table. The tests depend on that: they expect indices
// counted from 0 and reach buffers by literal slot, as in Buffer_Get(0).
class BufferTable : public ::testing::Test {
protected:
    void SetUp() override {
        // The registration outlives a single test, so it is made only when the name is not found
        // yet.
        if (Builtin_FindByName("buffer_create") < 0) Buffer_RegisterBuiltins();
        // Other tests in the same process may have left buffers behind, and one of them in slot 0
        // would shift every index expected below.
        Buffer_FreeAll();
    }
    void TearDown() override { Buffer_FreeAll(); }
    // Takes a whole ScriptValue rather than an index, so that a test can also ask about strings
    // and undefined.
    static bool Exists(ScriptValue v) {
        ScriptValue result = Call("buffer_exists", {v});
        return ScriptValue_ToReal(&result) > 0.5;
    }
    // Answers the new buffer's index, which the tests pass back to the built-ins as a number. The
    // defaults give a fixed buffer with no alignment padding.
    static double Create(int32_t size, int32_t kind = BUFFER_FIXED, int32_t alignment = 1) {
        return Real("buffer_create", {R(size), R(kind), R(alignment)});
    }
};

TEST_F(BufferTable, DeletedSlotsAreReusedLowestFirst) {
    EXPECT_EQ(Create(4), 0);
    EXPECT_EQ(Create(4), 1);
    // Slot 1 is still taken, so the next buffer could go into slot 0 or slot 2. Getting 0 shows
    // that the freed slot is preferred, and the count of 2 that the delete was counted.
    Call("buffer_delete", {R(0)});
    EXPECT_FALSE(Exists(R(0)));
    EXPECT_EQ(Create(4), 0);
    EXPECT_EQ(Buffer_Count(), 2);
}

TEST_F(BufferTable, The33rdBufferGrowsTheTableTo64Slots) {
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(Create(1), i);
    // A full table stays at 32 slots until one more buffer is asked for. Buffer_SlotCount counts
    // free and taken slots alike, while Buffer_Count counts live buffers, hence 64 against 33 at
    // the end.
    EXPECT_EQ(Buffer_SlotCount(), 32);
    EXPECT_EQ(Create(1), 32);
    EXPECT_EQ(Buffer_SlotCount(), 64);
    EXPECT_EQ(Buffer_Count(), 33);
}

// Each row breaks one argument and leaves the other two acceptable, so the message can only come
// from that one. 1025 lies just past the largest alignment accepted further down, 1024.
TEST_F(BufferTable, CreateRefusesBadSizesAlignmentsAndKinds) {
    const struct {
        int32_t size, kind, alignment;
        const char* error;
    } cases[] = {
        {-1, BUFFER_FIXED, 1, "buffer_create: Illegal size -1"},
        {16, BUFFER_GROW, 0, "buffer_create: Illegal alignment size 0"},
        {16, BUFFER_GROW, 1025, "buffer_create: Illegal alignment size 1025"},
        {16, 7, 1, "Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, buffer_fast, "
                   "buffer_vbuffer"},
    };
    for (const auto& c : cases) {
        Outcome o = CallCatching("buffer_create", {R(c.size), R(c.kind), R(c.alignment)});
        EXPECT_EQ(o.error, c.error);
        EXPECT_EQ(o.result.real, -1);
    }
    // The refused calls must not have used up a slot, so the first good buffer still gets index 0.
    // A size of 0 is legal; only negative sizes are refused.
    EXPECT_EQ(Buffer_Count(), 0);
    EXPECT_EQ(Create(0), 0);
    const double big = Create(16, BUFFER_GROW, 1024);
    EXPECT_EQ(Real("buffer_get_alignment", {R(big)}), 1024);
    EXPECT_EQ(Real("buffer_get_type", {R(big)}), BUFFER_GROW);
    EXPECT_EQ(Real("buffer_get_size", {R(big)}), 16);
}

TEST_F(BufferTable, LookupsOfNonNumbersAndFreeSlotsAreSilent) {
    // Puts a live buffer in slot 0, so the string "0" would find it if lookups converted text to
    // numbers.
    Create(4);
    ScriptValue undefined;
    for (ScriptValue v : {S("0"), undefined, R(5), R(-1)}) {
        EXPECT_FALSE(Exists(v));
        EXPECT_EQ(Real("buffer_get_type", {v}), -1);
        EXPECT_EQ(Real("buffer_get_alignment", {v}), -1);
    }
    // Deleting a free slot or a negative index is passed over, and the live buffer in slot 0 must
    // come through both calls.
    Call("buffer_delete", {R(5)});
    Call("buffer_delete", {R(-1)});
    EXPECT_TRUE(Exists(R(0)));
    // The silence belongs to the lookups and the delete: a built-in that needs the buffer's
    // contents reports a free slot as an error.
    EXPECT_EQ(CallCatching("buffer_tell", {R(3)}).error, "Illegal Buffer Index 3");
}

TEST_F(BufferTable, ReadsPastTheEndSayWhyButFastBufferMisfitsDoNot) {
    const double fixed = Create(2);
    // Seeking to the end puts the position at 2 in a 2-byte buffer, so even a one-byte read falls
    // outside.
    Call("buffer_seek", {R(fixed), R(BUFFER_SEEK_END), R(0)});
    Outcome o = CallCatching("buffer_read", {R(fixed), R(BUFFER_U8)});
    EXPECT_EQ(o.error, "Attempting to read from outside the buffer, returning 0");
    EXPECT_EQ(o.result.real, 0);
    // Eight bytes would have room for a U16, so the 0 comes from the type and not from the size.
    // The read stays quiet about it, while the write answers with a code.
    const double fast = Create(8, BUFFER_FAST);
    o = CallCatching("buffer_read", {R(fast), R(BUFFER_U16)});
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.result.real, 0);
    EXPECT_EQ(Real("buffer_write", {R(fast), R(BUFFER_U16), R(1)}), kBufferFastOnlyU8);
    // The position of the fixed buffer is still at its end after the failed read, which leaves no
    // room for even one byte.
    EXPECT_EQ(Real("buffer_write", {R(fixed), R(BUFFER_U8), R(1)}), kBufferNoRoom);
    // A stored -3 is a value, not the outside marker.
    Call("buffer_poke", {R(fixed), R(0), R(BUFFER_S8), R(-3)});
    // Poke is given its own offset, so the position left at the end has to be brought back before
    // the read can reach the stored byte.
    Call("buffer_seek", {R(fixed), R(BUFFER_SEEK_START), R(0)});
    o = CallCatching("buffer_read", {R(fixed), R(BUFFER_S8)});
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(ScriptValue_ToReal(&o.result), -3);
}

TEST_F(BufferTable, PeekBeyondTheEndIsUndefined) {
    const double b = Create(4);
    // 513 is 0x0201, two different non-zero bytes, so losing or swapping either of them would
    // change the value peeked.
    Call("buffer_poke", {R(b), R(0), R(BUFFER_U16), R(513)});
    ScriptValue peeked = Call("buffer_peek", {R(b), R(0), R(BUFFER_U16)});
    EXPECT_EQ(ScriptValue_ToReal(&peeked), 513);
    // A U16 at offset 3 needs bytes 3 and 4, but the last byte of the buffer is 3. Peek answers
    // undefined here, where a read would answer 0 with an error.
    EXPECT_EQ(Call("buffer_peek", {R(b), R(3), R(BUFFER_U16)}).Kind(), VALUE_UNDEFINED);
    // A string has no fixed size, so its size is given as 0.
    EXPECT_EQ(Real("buffer_sizeof", {R(BUFFER_STRING)}), 0);
    EXPECT_EQ(Real("buffer_sizeof", {R(BUFFER_F16)}), 2);
    EXPECT_EQ(Call("buffer_get_address", {R(b)}).Kind(), VALUE_PTR);
}

TEST_F(BufferTable, CopyRefusesTheSameBufferAndNamesTheBadSide) {
    const double a = Create(4);
    const double b = Create(4);
    // Stored low byte first, the value lies in memory as 4, 3, 2, 1. The byte checks below rely on
    // that order.
    Call("buffer_poke", {R(a), R(0), R(BUFFER_U32), R(0x01020304)});
    EXPECT_EQ(CallCatching("buffer_copy", {R(a), R(0), R(4), R(a), R(1)}).error,
              "Source and Destination buffers can't be the same");
    // Had the refused copy run, byte 1 would now hold the 4 from offset 0.
    EXPECT_EQ(Buffer_Get(0)->Data()[1], 3);
    EXPECT_EQ(CallCatching("buffer_copy", {R(9), R(0), R(4), R(b), R(0)}).error, "Illegal Source Buffer Index 9");
    EXPECT_EQ(CallCatching("buffer_copy", {R(a), R(0), R(4), R(8), R(0)}).error,
              "Illegal Destination Buffer Index 8");
    // Takes two bytes from offset 1 of the source, 3 and 2, and lays them at offsets 2 and 3 of
    // the destination.
    Call("buffer_copy", {R(a), R(1), R(2), R(b), R(2)});
    EXPECT_EQ(Buffer_Get(1)->Data()[2], 3);
    EXPECT_EQ(Buffer_Get(1)->Data()[3], 2);
}

TEST_F(BufferTable, CompressedBuffersDecompressToTheRangeAsNewFixedBuffers) {
    const double b = Create(0, BUFFER_GROW);
    for (int i = 0; i < 200; ++i)
        Call("buffer_write", {R(b), R(BUFFER_STRING), S("again and again")});
    // Compresses from offset 16, and the size -1 stands for everything from there on. The range
    // ends at the used bytes, not at whatever the growing buffer has allocated, as the size check
    // below shows.
    const double packed = Real("buffer_compress", {R(b), R(16), R(-1)});
    ASSERT_GE(packed, 0);
    EXPECT_EQ(Real("buffer_get_type", {R(packed)}), BUFFER_FIXED);
    const double unpacked = Real("buffer_decompress", {R(packed)});
    ASSERT_GE(unpacked, 0);
    Buffer_Standard* source = Buffer_Get(static_cast<int32_t>(b));
    Buffer_Standard* result = Buffer_Get(static_cast<int32_t>(unpacked));
    EXPECT_EQ(result->Size(), source->UsedSize() - 16);
    EXPECT_EQ(result->CopyOut(0, -1), source->CopyOut(16, -1));
    // Something that is not zlib: no buffer, the console says why.
    filestest::ConsoleCapture console;
    EXPECT_EQ(Real("buffer_decompress", {R(b)}), -1);
    EXPECT_NE(console.Text().find("inflate"), std::string::npos);
    EXPECT_EQ(CallCatching("buffer_compress", {R(77), R(0), R(-1)}).result.real, -1);
}

TEST_F(BufferTable, DigestsAndBase64ThroughTheBuiltins) {
    const double b = Create(3);
    for (const char c : std::string("abc"))
        Call("buffer_write", {R(b), R(BUFFER_U8), R(c)});
    // The expected digests are the well-known ones for "abc". A size of -1 and a size of 3 cover
    // the same bytes here, so both spellings of the range are tried.
    EXPECT_EQ(Text(Call("buffer_md5", {R(b), R(0), R(-1)})), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Text(Call("buffer_sha1", {R(b), R(0), R(3)})), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Text(Call("buffer_base64_encode", {R(b), R(0), R(-1)})), "YWJj");
    const double decoded = Real("buffer_base64_decode", {S("YWJj")});
    ASSERT_GE(decoded, 0);
    EXPECT_EQ(Real("buffer_get_size", {R(decoded)}), 3);
    EXPECT_EQ(Real("buffer_get_type", {R(decoded)}), BUFFER_GROW);
    EXPECT_EQ(Real("buffer_base64_decode", {S("")}), -1);
    // The source and the one decoded buffer: the decode that answered -1 must not leave a buffer
    // behind.
    EXPECT_EQ(Buffer_Count(), 2);
}

TEST_F(BufferTable, ResizeRefusesANegativeSize) {
    const double b = Create(8);
    EXPECT_EQ(CallCatching("buffer_resize", {R(b), R(-4)}).error, "buffer_resize: Illegal size -4");
    // The kind fixes how writes behave, not the size for good: an explicit resize takes this fixed
    // buffer from 8 to 20 bytes.
    Call("buffer_resize", {R(b), R(20)});
    EXPECT_EQ(Real("buffer_get_size", {R(b)}), 20);
}

TEST_F(BufferTable, FillWritesAlignedCopiesWithClearedGaps) {
    const double b = Create(10, BUFFER_FIXED, 4);
    // The range is the 8 bytes from offset 2 to 9. The start is rounded up to 4, where the first 7
    // goes; the next free byte, 5, rounds up to 8 for the second. Bytes 5 to 7 between them are
    // cleared, and the next place, 12, is past the range.
    Call("buffer_fill", {R(b), R(2), R(BUFFER_U8), R(7), R(8)});
    EXPECT_EQ(Bytes(*Buffer_Get(0), 0, 10), (std::vector<uint8_t>{0, 0, 0, 0, 7, 0, 0, 0, 7, 0}));
}

// The same empty-table rule as BufferTable, on top of the file places that Save and the loads
// need. The base differs, so the setup is repeated here.
class BufferTableFiles : public filestest::FilePlaces {
protected:
    void SetUp() override {
        FilePlaces::SetUp();
        if (Builtin_FindByName("buffer_create") < 0) Buffer_RegisterBuiltins();
        Buffer_FreeAll();
    }
    void TearDown() override {
        // Runs in the reverse order of SetUp: the buffers go before the file places they were
        // loaded from.
        Buffer_FreeAll();
        FilePlaces::TearDown();
    }
};

TEST_F(BufferTableFiles, LoadMakesABufferTheSizeOfTheFileOrSaysItFailed) {
    filestest::WriteAll(Save("five.bin"), "12345");
    const double b = Real("buffer_load", {S("five.bin")});
    ASSERT_EQ(b, 0);
    EXPECT_EQ(Real("buffer_get_size", {R(b)}), 5);
    // A loaded buffer is ready to be read from its start, not left at the end of what was loaded.
    EXPECT_EQ(Real("buffer_tell", {R(b)}), 0);
    filestest::ConsoleCapture console;
    // A missing file is no runtime error: the caller sees only -1, and the reason goes to the
    // console.
    EXPECT_EQ(Real("buffer_load", {S("missing.bin")}), -1);
    EXPECT_EQ(console.Text(), "ERROR!!! :: Failed to open file: missing.bin for buffer_load()\n");
    EXPECT_EQ(Buffer_Count(), 1);
    // Saves from offset 3 to the end, so "12345" leaves "45" in the file.
    Call("buffer_save_ext", {R(b), S("tail.bin"), R(3), R(-1)});
    EXPECT_EQ(filestest::ReadAll(Save("tail.bin")), "45");
    // Takes one byte from offset 1 of the file, the "5" of "45", and puts it at offset 0 of the
    // buffer, which turns "12345" into "52345".
    Call("buffer_load_partial", {R(b), S("tail.bin"), R(1), R(1), R(0)});
    Call("buffer_save", {R(b), S("whole.bin")});
    EXPECT_EQ(filestest::ReadAll(Save("whole.bin")), "52345");
}

// A compressed file cut short or damaged on disk: it loads as bytes, but
// decompressing it gives no buffer and says why; reads past its end say so.
TEST_F(BufferTableFiles, ATruncatedOrCorruptCompressedFileGivesAnError) {
    const double b = Real("buffer_create", {R(0), R(BUFFER_GROW), R(1)});
    for (int i = 0; i < 100; ++i)
        Call("buffer_write", {R(b), R(BUFFER_U32), R(i * 7919)});
    const double packed = Real("buffer_compress", {R(b), R(0), R(-1)});
    Call("buffer_save", {R(packed), S("save.z")});
    const std::string whole = filestest::ReadAll(Save("save.z"));
    // The damage below cuts five bytes and flips one in the middle and one at the end, which needs
    // a file longer than that.
    ASSERT_GT(whole.size(), 10u);
    std::string corrupt = whole;
    // An exclusive or with a non-zero value changes the byte whatever it was, so the damage is
    // certain.
    corrupt[whole.size() / 2] ^= 0x5A;
    corrupt[whole.size() - 1] ^= 0x5A; // the checksum too
    for (const std::string& bytes : {whole.substr(0, whole.size() - 5), corrupt}) {
        filestest::WriteAll(Save("broken.z"), bytes);
        const double loaded = Real("buffer_load", {S("broken.z")});
        ASSERT_GE(loaded, 0);
        EXPECT_EQ(Real("buffer_get_size", {R(loaded)}), static_cast<double>(bytes.size()));
        // Made anew in each round, so the message found belongs to this round's bytes and not to
        // the one before.
        filestest::ConsoleCapture console;
        EXPECT_EQ(Real("buffer_decompress", {R(loaded)}), -1);
        EXPECT_NE(console.Text().find("inflate failed with error:"), std::string::npos) << console.Text();
        // Two bytes from the end, the four bytes of a U32 cannot fit.
        Call("buffer_seek", {R(loaded), R(BUFFER_SEEK_END), R(2)});
        EXPECT_EQ(CallCatching("buffer_read", {R(loaded), R(BUFFER_U32)}).error,
                  "Attempting to read from outside the buffer, returning 0");
        Call("buffer_delete", {R(loaded)});
    }
    // The counterpart to the damaged files: the same bytes, written and loaded the same way but
    // unharmed, give back the source. The failures above therefore come from the damage.
    filestest::WriteAll(Save("whole.z"), whole);
    const double good = Real("buffer_load", {S("whole.z")});
    const double unpacked = Real("buffer_decompress", {R(good)});
    ASSERT_GE(unpacked, 0);
    EXPECT_EQ(Buffer_Get(static_cast<int32_t>(unpacked))->CopyOut(0, -1), Buffer_Get(static_cast<int32_t>(b))->CopyOut(0, -1));
}

// The runtime's saved values and the machine-bound map text on real buffers.
TEST_F(BufferTableFiles, SavedValuesAndSecureMapsTravelThroughRealBuffers) {
    const double b = Real("buffer_create", {R(0), R(BUFFER_GROW), R(1)});
    Buffer_Standard* buffer = Buffer_Get(static_cast<int32_t>(b));
    const struct {
        ScriptValue value;
    } values[] = {{R(2.5)}, {S("text")}};
    for (const auto& v : values)
        ASSERT_TRUE(ScriptValue_WriteToBuffer(&v.value, buffer));
    ScriptValue i32;
    // Written as an int32 rather than a real, so that the check of the kind below shows that the
    // type is saved along with the number.
    ScriptValue_SetInt32(&i32, -9);
    ASSERT_TRUE(ScriptValue_WriteToBuffer(&i32, buffer));
    // Values are read back in the order they were written, from the start.
    buffer->Seek(0, 0);
    ScriptValue out;
    ASSERT_TRUE(ScriptValue_ReadFromBuffer(&out, buffer));
    EXPECT_EQ(out.real, 2.5);
    ASSERT_TRUE(ScriptValue_ReadFromBuffer(&out, buffer));
    EXPECT_EQ(Text(out), "text");
    // The value read before holds a string, which is released before the variable is read into
    // again.
    ScriptValue_Release(&out);
    ASSERT_TRUE(ScriptValue_ReadFromBuffer(&out, buffer));
    EXPECT_EQ(out.Kind(), VALUE_INT32);
    EXPECT_EQ(out.i32, -9);
    // All three values have been taken, so a fourth read has to fail instead of making up a value.
    EXPECT_FALSE(ScriptValue_ReadFromBuffer(&out, buffer));

    if (Builtin_FindByName("ds_map_create") < 0) DS_RegisterBuiltins();
    const double map = Real("ds_map_create", {});
    Call("ds_map_add", {R(map), S("key"), R(42)});
    const double secure = Real("buffer_create", {R(0), R(BUFFER_GROW), R(1)});
    EXPECT_EQ(Real("ds_map_secure_save_buffer", {R(map), R(secure)}), 0);
    Call("buffer_seek", {R(secure), R(BUFFER_SEEK_START), R(0)});
    const double copy = Real("ds_map_secure_load_buffer", {R(secure)});
    ASSERT_GE(copy, 0);
    EXPECT_EQ(Real("ds_map_find_value", {R(copy), S("key")}), 42);
    // The fixture's own teardown code frees buffers, so the test frees the maps it made.
    DS_FreeAll();
}

// The machine-bound map text is read back byte by byte as it lies, whatever
// the buffer's alignment, and its write answers the buffer's own code.
TEST_F(BufferTableFiles, SecureMapsAnswerTheWritesCodeAndLoadFromAlignedBuffers) {
    if (Builtin_FindByName("ds_map_create") < 0) DS_RegisterBuiltins();
    const double map = Real("ds_map_create", {});
    Call("ds_map_add", {R(map), S("key"), R(42)});
    // The saved column is the code expected from the save, and loads tells whether a map can be
    // read back afterwards. The first two rows vary size, kind and alignment and must succeed; ten
    // bytes are too few for the text, and a fast buffer refuses the write.
    const struct {
        int32_t size, kind, alignment;
        double saved;
        bool loads;
    } cases[] = {
        {0, BUFFER_GROW, 4, 0, true},
        {4096, BUFFER_FIXED, 8, 0, true},
        {10, BUFFER_FIXED, 1, -2, false},
        {4096, BUFFER_FAST, 1, -4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", alignment " << c.alignment);
        const double b = Real("buffer_create", {R(c.size), R(c.kind), R(c.alignment)});
        EXPECT_EQ(Real("ds_map_secure_save_buffer", {R(map), R(b)}), c.saved);
        // The save leaves the position after the text, and the load reads from the position, so it
        // must go back to the start first.
        Call("buffer_seek", {R(b), R(BUFFER_SEEK_START), R(0)});
        const double copy = Real("ds_map_secure_load_buffer", {R(b)});
        // Checked for the failing rows too: a refused save must not leave something that loads as
        // a map.
        EXPECT_EQ(copy >= 0, c.loads) << copy;
        if (copy >= 0) {
            EXPECT_EQ(Real("ds_map_find_value", {R(copy), S("key")}), 42);
        }
        Call("buffer_delete", {R(b)});
    }
    DS_FreeAll();
}

} // namespace

namespace {

// A 2 x 2 surface 5 whose pixels count up, and one vertex buffer 3 of eight
// 4-byte vertices, as the graphics areas would hand them over.
std::vector<uint8_t> g_surfacePixels(16);

// Only index 5 exists, which leaves 6 free to serve as the missing surface.
bool SurfaceIsFive(int32_t surface) {
    return surface == 5;
}
// Serves as both width and height, since the surface is square.
int32_t SurfaceSide(int32_t) {
    return 2;
}
// Writes 16 bytes, four for each of the four pixels. The top row is therefore 1 to 8 and the
// bottom row 9 to 16, which lets the tests tell the rows apart.
bool ReadSurface(int32_t, uint8_t* pixels) {
    for (int i = 0; i < 16; ++i)
        pixels[i] = static_cast<uint8_t>(i + 1);
    return true;
}
// Keeps a copy, so that a test can look at the pixels after the built-in has returned.
bool WriteSurface(int32_t, const uint8_t* pixels) {
    g_surfacePixels.assign(pixels, pixels + 16);
    return true;
}

uint8_t g_vertices[32];

// Vertex buffer 3 in a known format; 6 with vertices in no format at all;
// 7 in a format that names none known.
bool VertexBufferThree(int32_t index, BufferVertexSource* out) {
    // Any other index is reported as no vertex buffer; the test of the missing one uses 4.
    if (index != 3 && index != 6 && index != 7) return false;
    // Each byte holds its own offset, so a copied byte tells where it came from: vertex 5 starts
    // with 20.
    for (int i = 0; i < 32; ++i)
        g_vertices[i] = static_cast<uint8_t>(i);
    out->data = g_vertices;
    // The count is 8 for all three indices, so when 6 is called empty, that comes from its lack of
    // a format and not from a count of zero.
    out->vertexCount = 8;
    out->stride = index == 3 ? 4 : 0;
    out->hasFormat = index != 6;
    return true;
}

class BufferGraphicsHooks : public BufferTable {
protected:
    void SetUp() override {
        BufferTable::SetUp();
        BufferSurfaceAccess access;
        access.exists = SurfaceIsFive;
        access.width = SurfaceSide;
        access.height = SurfaceSide;
        access.readPixels = ReadSurface;
        access.writePixels = WriteSurface;
        Buffer_SetSurfaceAccess(access);
        Buffer_SetVertexLookup(VertexBufferThree);
    }
    void TearDown() override {
        Buffer_SetSurfaceAccess(BufferSurfaceAccess{});
        Buffer_SetVertexLookup(nullptr);
        BufferTable::TearDown();
    }
};

TEST_F(BufferGraphicsHooks, SurfaceCopiesNeedRoomForEveryRow) {
    // The surface needs 16 bytes, one more than this buffer has. A copy that does not fit is
    // dropped whole, not cut short, so nothing counts as used.
    const double small = Create(15);
    Call("buffer_get_surface", {R(small), R(5), R(0), R(0), R(0)});
    EXPECT_EQ(Buffer_Get(0)->UsedSize(), 0);
    const double roomy = Create(24);
    // Offset 1 and a row gap of 2: the first row fills bytes 1 to 8, bytes 9 and 10 are skipped,
    // and the second row fills 11 to 18.
    Call("buffer_get_surface", {R(roomy), R(5), R(0), R(1), R(2)});
    EXPECT_EQ(Bytes(*Buffer_Get(1), 0, 20),
              (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 9, 10, 11, 12, 13, 14, 15, 16, 0}));
    // A row gap that would run the last row past the end copies nothing.
    const double tight = Create(17);
    Call("buffer_get_surface", {R(tight), R(5), R(0), R(0), R(2)});
    EXPECT_EQ(Buffer_Get(2)->UsedSize(), 0);
    // A negative gap lays the rows over each other; running back past the
    // start copies nothing.
    const double overlap = Create(16);
    // The second row starts at 8 - 4 = 4 and covers the last half of the first, so the data ends
    // at 12.
    Call("buffer_get_surface", {R(overlap), R(5), R(0), R(0), R(-4)});
    EXPECT_EQ(Bytes(*Buffer_Get(3), 0, 12), (std::vector<uint8_t>{1, 2, 3, 4, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(Buffer_Get(3)->UsedSize(), 12);
    const double backwards = Create(28);
    // The second row would start at 8 - 20 = -12, before the buffer.
    Call("buffer_get_surface", {R(backwards), R(5), R(0), R(0), R(-20)});
    EXPECT_EQ(Buffer_Get(4)->UsedSize(), 0);
    // From offset 12 the first row ends at 20, and the second starts at 20 - 20 = 0. The used size
    // is the furthest byte reached, 20, and not the end of the row written last, 8.
    Call("buffer_get_surface", {R(backwards), R(5), R(0), R(12), R(-20)});
    EXPECT_EQ(Bytes(*Buffer_Get(4), 0, 8), (std::vector<uint8_t>{9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(Bytes(*Buffer_Get(4), 12, 8), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Buffer_Get(4)->UsedSize(), 20);
    // Reads 16 bytes from offset 3, which holds a 3 because the surface was stored one byte into
    // this buffer.
    Call("buffer_set_surface", {R(roomy), R(5), R(0), R(3), R(0)});
    EXPECT_EQ(g_surfacePixels[0], 3);
    EXPECT_EQ(CallCatching("buffer_get_surface", {R(roomy), R(6), R(0), R(0), R(0)}).error,
              "surface does not exist 6");
    // The mode of a read and the row gap of a write are used for nothing,
    // but are numbers all the same.
    EXPECT_NE(CallCatching("buffer_get_surface", {R(roomy), R(5), ScriptValue{}, R(0), R(0)}).error, "");
    EXPECT_NE(CallCatching("buffer_set_surface", {R(roomy), R(5), R(0), R(0), ScriptValue{}}).error, "");
}

TEST_F(BufferGraphicsHooks, VertexBuffersAreCopiedByteForByteFromTheFirstVertex) {
    // Asks for 100 vertices from vertex 5 on. Only three are left, so the count is cut to 3 and
    // the bytes 20 to 31 are copied, without an error.
    const double tail = Real("buffer_create_from_vertex_buffer_ext", {R(3), R(BUFFER_FIXED), R(1), R(5), R(100)});
    ASSERT_GE(tail, 0);
    EXPECT_EQ(Buffer_Get(static_cast<int32_t>(tail))->CopyOut(0, -1),
              (std::vector<uint8_t>{20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}));
    const double all = Real("buffer_create_from_vertex_buffer", {R(3), R(BUFFER_GROW), R(4)});
    EXPECT_EQ(Real("buffer_get_size", {R(all)}), 32);
    const double dst = Create(8);
    // Copies one vertex, number 1, whose bytes are 4 to 7, to offset 2. The bytes around it keep
    // their zeros.
    Call("buffer_copy_from_vertex_buffer", {R(3), R(1), R(1), R(dst), R(2)});
    EXPECT_EQ(Bytes(*Buffer_Get(static_cast<int32_t>(dst)), 0, 8), (std::vector<uint8_t>{0, 0, 4, 5, 6, 7, 0, 0}));
    // The vertices are numbered 0 to 7, so 8 is the first start out of range. Unlike too large a
    // count, it is refused.
    Outcome o = CallCatching("buffer_create_from_vertex_buffer_ext", {R(3), R(BUFFER_FIXED), R(1), R(8), R(1)});
    EXPECT_EQ(o.result.real, -1);
    EXPECT_NE(o.error.find("buffer_create_from_vertex_buffer_ext: Specified start vertex out of range."),
              std::string::npos);
    o = CallCatching("buffer_create_from_vertex_buffer", {R(4), R(BUFFER_FIXED), R(1)});
    EXPECT_EQ(o.result.real, -1);
    EXPECT_NE(o.error.find("buffer_create_from_vertex_buffer: Specified vertex buffer doesn't exist."),
              std::string::npos);
    // Vertices in no format count as empty, before the range is looked at;
    // a format that names none known is invalid.
    const struct {
        const char* name;
        std::vector<ScriptValue> args;
        const char* message;
    } formats[] = {
        {"buffer_create_from_vertex_buffer_ext", {R(6), R(BUFFER_FIXED), R(1), R(0), R(0)},
         "buffer_create_from_vertex_buffer_ext: Can't create buffer from empty vertex buffer."},
        {"buffer_copy_from_vertex_buffer", {R(6), R(0), R(1), R(dst), R(0)},
         "buffer_copy_from_vertex_buffer: Can't copy from empty vertex buffer."},
        {"buffer_create_from_vertex_buffer", {R(6), R(BUFFER_FIXED), R(1)},
         "buffer_create_from_vertex_buffer: Can't create buffer from empty vertex buffer."},
        {"buffer_create_from_vertex_buffer_ext", {R(7), R(BUFFER_FIXED), R(1), R(0), R(1)},
         "buffer_create_from_vertex_buffer_ext: vertex format is invalid."},
        {"buffer_create_from_vertex_buffer", {R(7), R(BUFFER_FIXED), R(1)},
         "buffer_create_from_vertex_buffer: vertex format is invalid."},
    };
    // The destination in the copy row is a live buffer, so the vertex side is the only thing wrong
    // with that call.
    for (const auto& f : formats) {
        o = CallCatching(f.name, f.args);
        EXPECT_NE(o.error.find(f.message), std::string::npos) << f.name << ": " << o.error;
    }
}

// The buffer built-ins read their arguments first to last, so of two that
// hold no number the error names the earlier one (the users' compiler fills
// a call's arguments last to first).
TEST_F(BufferTable, TheFirstOfTwoBadArgumentsIsTheOneReported) {
    const double b = Create(16);
    const ScriptValue none; // undefined holds no number
    // Every row has at least two arguments without a number, and first names the earliest. The
    // second fill row moves it from 2 to 3, which shows that the position is counted and not
    // fixed.
    const struct {
        const char* name;
        std::vector<ScriptValue> args;
        int first; // counted from 1
    } cases[] = {
        {"buffer_poke", {R(b), none, none, R(0)}, 2},
        {"buffer_peek", {R(b), none, none}, 2},
        {"buffer_seek", {R(b), none, none}, 2},
        {"buffer_fill", {R(b), none, none, R(0), none}, 2},
        {"buffer_fill", {R(b), R(0), none, R(0), none}, 3},
        {"buffer_copy", {R(b), none, none, R(Create(16)), none}, 2},
        {"buffer_md5", {R(b), none, none}, 2},
        {"buffer_sha1", {R(b), none, none}, 2},
        {"buffer_base64_encode", {R(b), none, none}, 2},
        {"buffer_compress", {R(b), none, none}, 2},
    };
    for (const auto& c : cases) {
        const std::string error = CallCatching(c.name, c.args).error;
        // The closing space ends the number, so that "argument 2 " cannot match an argument 20.
        const std::string wanted = std::string(c.name) + " argument " + std::to_string(c.first) + " ";
        EXPECT_NE(error.find(wanted), std::string::npos) << c.name << ": " << error;
    }
}

} // namespace
