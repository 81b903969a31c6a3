// The buffer class: alignment and its phase in wrap buffers, every value
// type's stored bytes and read-back kind, the ends of fixed, grow, wrap and
// fast buffers, seeking, the raw byte operations and half floats.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/Buffer/Buffer_Core.h"
#include "engine/Code/Code_Conversions.h"
#include "tests/engine/Buffer/BufferTestSupport.h"

using namespace buffertest;

namespace {

// A request of 0 becomes 1, 3 goes up to 4, and 5000 is cut to 1024. The constructor gets the raw
// request and must round it the same way as the free function.
TEST(BufferAlignment, RequestsRoundUpToAPowerOfTwoAtMost1024) {
    const int32_t cases[][2] = {{0, 1}, {1, 1}, {3, 4}, {4, 4}, {600, 1024}, {1024, 1024}, {5000, 1024}};
    for (const auto& c : cases) {
        EXPECT_EQ(Buffer_RoundAlignment(c[0]), c[1]) << c[0];
        Buffer_Standard b(8, BUFFER_FIXED, c[0]);
        EXPECT_EQ(b.Alignment(), c[1]);
        // The address of the block is aligned too, not just the offsets inside it.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b.Data()) % static_cast<uintptr_t>(c[1]), 0u);
    }
}

// The byte leaves the position at 1, so the u32 moves up to 4 and ends at 8. The skipped bytes 1
// to 3 count as used, because the used size is the end of the furthest write and not a sum of
// value sizes.
TEST(BufferAlignment, ValuesStartAtTheNextAlignedOffsetAndSkippedBytesStayZero) {
    Buffer_Standard b(16, BUFFER_FIXED, 4);
    ScriptValue one = R(1), seven = R(7);
    EXPECT_EQ(b.WriteValue(BUFFER_U8, &one), kBufferOk);
    EXPECT_EQ(b.WriteValue(BUFFER_U32, &seven), kBufferOk);
    EXPECT_EQ(b.Tell(), 8);
    EXPECT_EQ(b.UsedSize(), 8);
    EXPECT_EQ(Bytes(b, 0, 8), (std::vector<uint8_t>{1, 0, 0, 0, 7, 0, 0, 0}));
    // Reads align the same way.
    b.SeekTo(BUFFER_SEEK_START, 1);
    ScriptValue out;
    EXPECT_EQ(b.ReadValue(BUFFER_U32, &out), kBufferOk);
    EXPECT_EQ(ScriptValue_ToInt64(&out), 7);
}

// One value, the bytes it must become, and the kind and number that must come back. A double holds
// every expected number here exactly, 4294967295 included, so one field serves integers and reals.
struct ValueCase {
    int32_t type;
    ScriptValue value;
    std::vector<uint8_t> bytes;
    uint32_t readKind;
    double readBack;
};

// Integers keep their low bits and are not clamped: -1 as u8 is 255, and 65537 as u16 is 1. The
// type decides how the bits are read back, so 0xFF gives 255 as u8 and -1 as s8. A u32 reads back
// as a 64-bit integer, since its upper half doesn't fit a signed 32-bit one.
TEST(BufferValues, EachTypeStoresLittleEndianBytesAndReadsBackItsKind) {
    const ValueCase cases[] = {
        {BUFFER_U8, R(-1), {0xFF}, VALUE_INT32, 255},
        {BUFFER_S8, R(-1), {0xFF}, VALUE_INT32, -1},
        {BUFFER_U16, R(-1), {0xFF, 0xFF}, VALUE_INT32, 65535},
        {BUFFER_S16, R(-1), {0xFF, 0xFF}, VALUE_INT32, -1},
        {BUFFER_U16, R(65537), {0x01, 0x00}, VALUE_INT32, 1},
        {BUFFER_U32, R(4294967295.0), {0xFF, 0xFF, 0xFF, 0xFF}, VALUE_INT64, 4294967295.0},
        {BUFFER_S32, R(-2), {0xFE, 0xFF, 0xFF, 0xFF}, VALUE_INT32, -2},
        {BUFFER_F16, R(1.0), {0x00, 0x3C}, VALUE_REAL, 1.0},
        {BUFFER_F32, R(0.5), {0x00, 0x00, 0x00, 0x3F}, VALUE_REAL, 0.5},
        {BUFFER_F64, R(2.0), {0, 0, 0, 0, 0, 0, 0, 0x40}, VALUE_REAL, 2.0},
        {BUFFER_BOOL, R(1), {0x01}, VALUE_INT32, 1},
        {BUFFER_U64, R(258), {0x02, 0x01, 0, 0, 0, 0, 0, 0}, VALUE_INT64, 258},
    };
    for (const ValueCase& c : cases) {
        Buffer_Standard b(16, BUFFER_FIXED, 1);
        EXPECT_EQ(b.WriteValue(c.type, &c.value), kBufferOk) << c.type;
        // With alignment 1 nothing is skipped, so the position equals the number of bytes stored.
        EXPECT_EQ(b.Tell(), static_cast<int32_t>(c.bytes.size())) << c.type;
        EXPECT_EQ(Bytes(b, 0, static_cast<int32_t>(c.bytes.size())), c.bytes) << c.type;
        b.SeekTo(BUFFER_SEEK_START, 0);
        ScriptValue out;
        EXPECT_EQ(b.ReadValue(c.type, &out), kBufferOk);
        EXPECT_EQ(out.Kind(), c.readKind) << c.type;
        EXPECT_EQ(ScriptValue_ToReal(&out), c.readBack) << c.type;
    }
}

// The string "ab" takes three bytes and the text two, so the position goes 0, 3, 5.
TEST(BufferValues, StringsCarryTheirTerminatorAndTextsDoNot) {
    Buffer_Standard b(8, BUFFER_FIXED, 1);
    ScriptValue ab = S("ab");
    EXPECT_EQ(b.WriteValue(BUFFER_STRING, &ab), kBufferOk);
    EXPECT_EQ(b.Tell(), 3);
    EXPECT_EQ(b.WriteValue(BUFFER_TEXT, &ab), kBufferOk);
    EXPECT_EQ(b.Tell(), 5);
    EXPECT_EQ(Bytes(b, 0, 6), (std::vector<uint8_t>{'a', 'b', 0, 'a', 'b', 0}));
    // The text at 3 ends at the zero in byte 5, which no write put there; it is part of the
    // cleared block. Reading steps over that zero, hence position 6 and not 5.
    b.SeekTo(BUFFER_SEEK_START, 3);
    ScriptValue out;
    EXPECT_EQ(b.ReadValue(BUFFER_TEXT, &out), kBufferOk);
    EXPECT_EQ(Text(out), "ab");
    EXPECT_EQ(b.Tell(), 6);
    // Without a terminator the text runs to the end of the data.
    Buffer_Standard open(3, BUFFER_FIXED, 1);
    Put(open, {'x', 'y', 'z'});
    EXPECT_EQ(open.ReadValue(BUFFER_STRING, &out), kBufferOk);
    EXPECT_EQ(Text(out), "xyz");
    // The position moves as if a terminator had been read, to one past the size of 3. Code that
    // uses the position must allow for a value beyond the end.
    EXPECT_EQ(open.Tell(), 4);
    ScriptValue_Release(&out);
}

// A null pointer is stored as the one-character string 0x04 and not as an empty string, and
// reading gives back that character, not a null.
TEST(BufferValues, AMissingTextIsStoredAsTheMarker04) {
    Buffer_Standard b(4, BUFFER_GROW, 1);
    EXPECT_TRUE(b.WriteString(nullptr));
    EXPECT_EQ(Bytes(b, 0, 2), (std::vector<uint8_t>{0x04, 0x00}));
    b.Seek(0, 0);
    char* text = b.ReadString();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "\x04");
    // ReadString hands its text to the caller, who must free it with CString_Free.
    CString_Free(text);
}

// A refused write is all or nothing: the two bytes that would have fitted stay 9, and the position
// stays at 2. The u16 that follows therefore lands at 2, as 04 03, the low bytes of 0x01020304.
TEST(BufferEnds, AFixedBufferRefusesAValueThatDoesNotFitAndKeepsItsData) {
    Buffer_Standard b(4, BUFFER_FIXED, 1);
    Put(b, {9, 9, 9, 9});
    b.SeekTo(BUFFER_SEEK_START, 2);
    ScriptValue v = R(0x01020304);
    EXPECT_EQ(b.WriteValue(BUFFER_U32, &v), kBufferNoRoom);
    EXPECT_EQ(Bytes(b, 0, 4), (std::vector<uint8_t>{9, 9, 9, 9}));
    EXPECT_EQ(b.WriteValue(BUFFER_U16, &v), kBufferOk);
    EXPECT_EQ(Bytes(b, 0, 4), (std::vector<uint8_t>{9, 9, 4, 3}));
    EXPECT_EQ(b.WriteValue(BUFFER_U8, &v), kBufferNoRoom);
    ScriptValue bad = R(1);
    // Back at 0 there is room again, so the error for type 14 comes from the type and not from the
    // end of the buffer.
    b.SeekTo(BUFFER_SEEK_START, 0);
    EXPECT_EQ(b.WriteValue(14, &bad), kBufferBadValue);
}

// The value needs 4 + 8 = 12 bytes. The size doubles from 4 to 8 to 16, while the position stops
// at 12, so size and written end differ after growth.
TEST(BufferEnds, AGrowBufferDoublesUntilTheValueFitsAndKeepsItsContents) {
    Buffer_Standard b(4, BUFFER_GROW, 1);
    Put(b, {1, 2, 3, 4});
    b.SeekTo(BUFFER_SEEK_START, 4);
    ScriptValue v = R(1.5);
    EXPECT_EQ(b.WriteValue(BUFFER_F64, &v), kBufferOk);
    EXPECT_EQ(b.Size(), 16);
    EXPECT_EQ(Bytes(b, 0, 4), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(b.Tell(), 12);
    // A grow buffer of size 0 becomes exactly as large as its first value.
    Buffer_Standard empty(0, BUFFER_GROW, 1);
    // Doubling 0 would stay at 0, so an empty buffer needs a rule of its own: it takes the four
    // bytes of this value.
    EXPECT_EQ(empty.WriteValue(BUFFER_U32, &v), kBufferOk);
    EXPECT_EQ(empty.Size(), 4);
}

// A failed read still sets its result: a real holding kBufferReadOutside. Two of the four bytes
// exist at position 2, but no partial value is made from them.
TEST(BufferEnds, ReadingPastTheEndFailsWithTheOutsideMarkerUnlessTheBufferWraps) {
    Buffer_Standard fixed(4, BUFFER_FIXED, 1);
    fixed.SeekTo(BUFFER_SEEK_START, 2);
    ScriptValue out;
    EXPECT_EQ(fixed.ReadValue(BUFFER_U32, &out), kBufferBadValue);
    EXPECT_EQ(out.Kind(), VALUE_REAL);
    EXPECT_EQ(out.real, kBufferReadOutside);
    fixed.SeekTo(BUFFER_SEEK_START, 4);
    EXPECT_EQ(fixed.ReadValue(BUFFER_U8, &out), kBufferBadValue);
    EXPECT_EQ(out.real, kBufferReadOutside);

    Buffer_Standard wrap(4, BUFFER_WRAP, 1);
    Put(wrap, {1, 2, 3, 4});
    wrap.SeekTo(BUFFER_SEEK_START, 2);
    EXPECT_EQ(wrap.ReadValue(BUFFER_U32, &out), kBufferOk);
    // The bytes are taken in the order 3, 4, 1, 2, lowest first, which makes 0x02010403. Four
    // bytes in a block of four bring the position back to 2.
    EXPECT_EQ(ScriptValue_ToInt64(&out), 0x02010403);
    EXPECT_EQ(wrap.Tell(), 2);
}

// The phase keeps alignment on the stream offset: 6 + 2 = 8 is aligned.
TEST(BufferWrap, AValueRunningPastTheEndContinuesAtZeroAndAdvancesThePhase) {
    // A size of 6 is not a multiple of the alignment 4, so each turn moves the aligned positions
    // by 6 mod 4 = 2. Phase carries that shift: position plus phase has the same remainder by 4 as
    // the stream offset.
    Buffer_Standard b(6, BUFFER_WRAP, 4);
    b.SeekTo(BUFFER_SEEK_START, 4);
    // Stored lowest byte first, 0x44332211 puts 11 22 at positions 4 and 5 and 33 44 at 0 and 1.
    ScriptValue v = R(0x44332211);
    EXPECT_EQ(b.WriteValue(BUFFER_U32, &v), kBufferOk);
    EXPECT_EQ(Bytes(b, 0, 6), (std::vector<uint8_t>{0x33, 0x44, 0, 0, 0x11, 0x22}));
    EXPECT_EQ(b.Tell(), 2);
    EXPECT_EQ(b.Phase(), 2);
    EXPECT_EQ(b.UsedSize(), 6) << "the bytes before the end count as written";
    ScriptValue w = R(0x88776655);
    // Position 2 with phase 2 is aligned, so nothing is skipped. The write ends at stream offset
    // 12, two full turns, which gives position 0 and phase 0.
    EXPECT_EQ(b.WriteValue(BUFFER_U32, &w), kBufferOk);
    EXPECT_EQ(Bytes(b, 0, 6), (std::vector<uint8_t>{0x33, 0x44, 0x55, 0x66, 0x77, 0x88}));
    EXPECT_EQ(b.Tell(), 0);
    EXPECT_EQ(b.Phase(), 0);
    // With phase 2, position 3 is stream offset 9: it aligns to 12, which is
    // position 0 of the next turn.
    b.SeekTo(BUFFER_SEEK_START, 4);
    ScriptValue one = R(1);
    b.WriteValue(BUFFER_U32, &v);
    ASSERT_EQ(b.Phase(), 2);
    b.SeekTo(BUFFER_SEEK_RELATIVE, 1);
    EXPECT_EQ(b.WriteValue(BUFFER_U8, &one), kBufferOk);
    EXPECT_EQ(b.Data()[0], 1);
    EXPECT_EQ(b.Tell(), 1);
    EXPECT_EQ(b.Phase(), 0);
}

// Phase also has to follow seeks backwards. From 0, -2 gives position 6 - 2 = 4, and the remainder
// of -2 by 4 is 2. Going on by 14 reaches stream offset 12, which is position 0 and aligned.
// Taking the remainder of the position alone would call position 4 aligned.
TEST(BufferWrap, SeekingBackPastZeroKeepsThePhaseOnTheStream) {
    Buffer_Standard b(6, BUFFER_WRAP, 4);
    EXPECT_EQ(b.SeekTo(BUFFER_SEEK_RELATIVE, -2), 4);
    // Stream offset -2: two bytes short of an aligned offset.
    EXPECT_EQ((b.Tell() + b.Phase()) % 4, 2);
    EXPECT_EQ(b.SeekTo(BUFFER_SEEK_RELATIVE, 14), 0);
    EXPECT_EQ((b.Tell() + b.Phase()) % 4, 0);
    EXPECT_EQ(b.SeekTo(BUFFER_SEEK_START, 3), 3);
    EXPECT_EQ(b.Phase(), 0);
}

// An offset from the end counts backwards, so 3 gives 10 - 3 = 7. Results below zero become 0, but
// a fixed buffer doesn't clamp at its end: 50 stays 50, and it is the later read or write that
// fails.
TEST(BufferSeek, StartEndAndRelativeClampAsTheyShould) {
    Buffer_Standard b(10, BUFFER_FIXED, 1);
    EXPECT_EQ(b.SeekTo(BUFFER_SEEK_END, 3), 7);
    EXPECT_EQ(b.SeekTo(BUFFER_SEEK_END, 20), 0);
    EXPECT_EQ(b.SeekTo(BUFFER_SEEK_START, -5), 0);
    EXPECT_EQ(b.SeekTo(BUFFER_SEEK_START, 50), 50);
    EXPECT_EQ(b.SeekTo(BUFFER_SEEK_RELATIVE, -80), 0);
    EXPECT_EQ(b.SeekTo(7, 3), 0);
    // Far past the end nothing is written, and nothing overflows.
    b.SeekTo(BUFFER_SEEK_START, std::numeric_limits<int32_t>::max());
    ScriptValue v = R(1);
    EXPECT_EQ(b.WriteValue(BUFFER_F64, &v), kBufferNoRoom);
    Buffer_Standard g(4, BUFFER_GROW, 1024);
    g.SeekTo(BUFFER_SEEK_START, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(g.WriteValue(BUFFER_F64, &v), kBufferNoRoom);
    EXPECT_EQ(g.Size(), 4);
}

// Peek and poke take an offset of their own and leave the position at 0. A peek outside leaves the
// result as it was, here 42, unlike ReadValue, which sets the outside marker.
TEST(BufferPeekPoke, OffsetsOutsideLeaveEverythingAsItWas) {
    Buffer_Standard b(4, BUFFER_GROW, 1);
    ScriptValue out = R(42);
    b.Peek(-1, BUFFER_U8, &out);
    EXPECT_EQ(out.real, 42);
    // The offset is inside but the value is not: a u16 at 3 would need byte 4.
    b.Peek(3, BUFFER_U16, &out);
    EXPECT_EQ(out.real, 42);
    // Peek doesn't read strings; it sets the result to the real 0.
    b.Peek(0, BUFFER_STRING, &out);
    EXPECT_EQ(out.Kind(), VALUE_REAL);
    EXPECT_EQ(out.real, 0);
    ScriptValue v = R(0x0102);
    // A poke doesn't grow even a grow buffer, where WriteValue at the same place would.
    b.Poke(3, BUFFER_U16, &v);
    EXPECT_EQ(b.Size(), 4);
    EXPECT_EQ(b.UsedSize(), 0);
    b.Poke(2, BUFFER_U16, &v);
    EXPECT_EQ(Bytes(b, 2, 2), (std::vector<uint8_t>{2, 1}));
    EXPECT_EQ(b.UsedSize(), 4);
    EXPECT_EQ(b.Tell(), 0);
    // Wrap buffers wrap both.
    Buffer_Standard w(4, BUFFER_WRAP, 1);
    // Offset 7 is 7 mod 4 = 3, so the low byte 2 goes to 3 and the high byte 1 to 0. Offset 11
    // below is the same place.
    w.Poke(7, BUFFER_U16, &v);
    EXPECT_EQ(Bytes(w, 0, 4), (std::vector<uint8_t>{1, 0, 0, 2}));
    w.Peek(11, BUFFER_U16, &out);
    EXPECT_EQ(ScriptValue_ToReal(&out), 0x0102);
}

// The test for room is strict: start plus length must be less than the size. Four bytes from 4
// reach 8, so the grow buffer doubles to 16 and the fixed one refuses, while three bytes ending at
// 7 fit. WriteValue differs, as it may fill the last byte.
TEST(BufferRaw, WriteRawTreatsReachingTheEndAsNotFitting) {
    const uint8_t four[4] = {1, 2, 3, 4};
    Buffer_Standard grow(8, BUFFER_GROW, 1);
    grow.SeekTo(BUFFER_SEEK_START, 4);
    EXPECT_EQ(grow.WriteRaw(BUFFER_U8, four, 4), kBufferOk);
    EXPECT_EQ(grow.Size(), 16);
    Buffer_Standard fixed(8, BUFFER_FIXED, 1);
    fixed.SeekTo(BUFFER_SEEK_START, 4);
    EXPECT_EQ(fixed.WriteRaw(BUFFER_U8, four, 4), kBufferNoRoom);
    // A type other than u8 is refused with this code on a standard buffer as well.
    EXPECT_EQ(fixed.WriteRaw(BUFFER_U16, four, 1), kBufferFastOnlyU8);
    EXPECT_EQ(fixed.WriteRaw(BUFFER_U8, four, 3), kBufferOk);
    EXPECT_EQ(fixed.UsedSize(), 7);
    // No bytes at the end are no room all the same, and grow a grow buffer.
    fixed.SeekTo(BUFFER_SEEK_END, 0);
    EXPECT_EQ(fixed.WriteRaw(BUFFER_U8, four, 0), kBufferNoRoom);
    grow.SeekTo(BUFFER_SEEK_END, 0);
    EXPECT_EQ(grow.WriteRaw(BUFFER_U8, four, 0), kBufferOk);
    // Position 16 with no bytes already equals the size, so the size doubles to 32 and the
    // position stays where it was.
    EXPECT_EQ(grow.Size(), 32);
    EXPECT_EQ(grow.Tell(), 16);
}

// Both calls return a number of bytes, not items. A read returns what it got before the end, 8 - 6
// = 2 here, and 0 once the position is at the end; neither case is an error.
TEST(BufferRaw, ReadBytesIsCutAtTheEndAndWriteBytesGrowsToExactlyTheEnd) {
    uint8_t ten[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    Buffer_Standard fixed(8, BUFFER_FIXED, 1);
    Put(fixed, {10, 11, 12, 13, 14, 15, 16, 17});
    fixed.SeekTo(BUFFER_SEEK_START, 6);
    uint8_t got[10] = {};
    EXPECT_EQ(fixed.ReadBytes(got, 1, 10), 2);
    EXPECT_EQ(got[0], 16);
    EXPECT_EQ(got[1], 17);
    EXPECT_EQ(fixed.ReadBytes(got, 1, 10), 0);

    Buffer_Standard grow(8, BUFFER_GROW, 1);
    grow.SeekTo(BUFFER_SEEK_START, 6);
    EXPECT_EQ(grow.WriteBytes(ten, 1, 10), 10);
    // The new size is 6 + 10 = 16, the end of the write.
    EXPECT_EQ(grow.Size(), 16);
    EXPECT_EQ(grow.Tell(), 16);

    Buffer_Standard wrap(4, BUFFER_WRAP, 1);
    wrap.SeekTo(BUFFER_SEEK_START, 3);
    // Two-byte items times three are six bytes from position 3. They land at 3, 0, 1, 2, 3, 0, so
    // bytes 4 and 5 replace 0 and 1, and the position ends at 9 mod 4 = 1.
    EXPECT_EQ(wrap.WriteBytes(ten, 2, 3), 6);
    EXPECT_EQ(Bytes(wrap, 0, 4), (std::vector<uint8_t>{5, 2, 3, 4}));
    EXPECT_EQ(wrap.Tell(), 1);
    EXPECT_EQ(wrap.UsedSize(), 4);
    EXPECT_EQ(wrap.ReadBytes(got, 1, 5), 5);
    EXPECT_EQ(std::vector<uint8_t>(got, got + 5), (std::vector<uint8_t>{2, 3, 4, 5, 2}));
    // Bytes that end exactly at the end leave the position there, as a
    // write's bytes do.
    EXPECT_EQ(wrap.Tell(), 2);
    EXPECT_EQ(wrap.ReadBytes(got, 1, 2), 2);
    // Position 4 equals the size and is not turned into 0, whereas a typed write that ends there
    // does go to 0. The next write still starts at position 0 and ends at 4 again.
    EXPECT_EQ(wrap.Tell(), 4);
    EXPECT_EQ(wrap.WriteBytes(ten, 1, 4), 4);
    EXPECT_EQ(wrap.Tell(), 4);
}

// The typed bytes reach every byte of the block, as peek and poke do: the
// write or read at the size is the first to answer -2.
TEST(BufferFast, OnlyBytesAndTheWholeBlockIsUsable) {
    Buffer_Fast b(4, 1);
    // 300 is 256 + 44, so each stored byte is 44; a clamped value would read back as 255.
    ScriptValue v = R(300);
    EXPECT_EQ(b.WriteValue(BUFFER_U16, &v), kBufferFastOnlyU8);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(b.WriteValue(BUFFER_U8, &v), kBufferOk) << i;
    EXPECT_EQ(b.WriteValue(BUFFER_U8, &v), kBufferNoRoom);
    EXPECT_EQ(b.Tell(), 4);
    EXPECT_EQ(b.UsedSize(), 4);
    // The 7 shows that the failed read sets its result. It becomes 0, and the code is
    // kBufferNoRoom, where a standard buffer gives kBufferBadValue and the outside marker.
    ScriptValue out = R(7);
    EXPECT_EQ(b.ReadValue(BUFFER_U8, &out), kBufferNoRoom);
    EXPECT_EQ(out.real, 0);
    b.SeekTo(BUFFER_SEEK_START, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b.ReadValue(BUFFER_U8, &out), kBufferOk) << i;
        EXPECT_EQ(out.real, 44) << i;
    }
    EXPECT_EQ(b.ReadValue(BUFFER_U8, &out), kBufferNoRoom);
    // The position is at the end, yet the answer names the type: the type is checked before the
    // room.
    EXPECT_EQ(b.ReadValue(BUFFER_S8, &out), kBufferFastOnlyU8);
    EXPECT_EQ(out.real, 0);
    // The smallest blocks would show an end check that is off by one, since size 1 must still take
    // its single byte.
    for (int32_t size : {1, 2}) {
        Buffer_Fast small(size, 1);
        EXPECT_EQ(small.WriteValue(BUFFER_U8, &v), kBufferOk) << size;
        small.SeekTo(BUFFER_SEEK_START, 0);
        EXPECT_EQ(small.ReadValue(BUFFER_U8, &out), kBufferOk) << size;
        EXPECT_EQ(out.real, 44) << size;
    }
    Buffer_Fast empty(0, 1);
    EXPECT_EQ(empty.WriteValue(BUFFER_U8, &v), kBufferNoRoom);
    EXPECT_EQ(empty.ReadValue(BUFFER_U8, &out), kBufferNoRoom);
    b.Peek(5, BUFFER_U8, &out);
    EXPECT_EQ(out.Kind(), VALUE_REAL);
    EXPECT_EQ(out.real, 0);
}

// Unlike the standard peek, a fast peek outside gives 0 and doesn't leave the old value, so
// callers can't tell it from a stored zero.
TEST(BufferFast, BytesWrapToTheirLowBitsAndPeeksOutsideGiveZero) {
    Buffer_Fast b(4, 1);
    ScriptValue minus = R(-1), out;
    EXPECT_EQ(b.WriteValue(BUFFER_U8, &minus), kBufferOk);
    EXPECT_EQ(b.UsedSize(), 1) << "the first write uses one byte";
    b.Peek(0, BUFFER_U8, &out);
    EXPECT_EQ(out.real, 255);
    for (int32_t offset : {-1, 4}) {
        b.Peek(offset, BUFFER_U8, &out);
        EXPECT_EQ(out.real, 0) << offset;
    }
    b.Poke(4, BUFFER_U8, &minus); // outside: nothing
    b.Poke(2, BUFFER_U16, &minus); // not a byte: nothing
    EXPECT_EQ(b.UsedSize(), 1);
    // The used size jumps from 1 to 4, the end of the poked byte, and takes in bytes 1 and 2,
    // which nothing wrote.
    b.Poke(3, BUFFER_U8, &minus);
    EXPECT_EQ(b.UsedSize(), 4);
}

// Half_FromFloat takes the bit pattern, not the number. Copying with memcpy gives the bits without
// reading a float through an integer pointer, which C++ leaves undefined.
uint32_t FloatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

// The largest finite half is 65504. 65520 lies midway between it and 65536, the next step, and so
// rounds up to infinity. 1 + 2^-11 lies midway between 0x3C00 and 0x3C01; rounding to even would
// give the first, rounding away gives the second. 2^-24 is the smallest half above zero, and
// 2^-26, a quarter of it, becomes 0.
TEST(BufferHalf, FromFloatRoundsHalvesAwayAndSaturatesToInfinity) {
    const struct {
        float value;
        uint16_t half;
    } cases[] = {
        {1.0f, 0x3C00},
        {65504.0f, 0x7BFF},
        {65520.0f, 0x7C00},
        {70000.0f, 0x7C00},
        {1.0f + std::ldexp(1.0f, -11), 0x3C01},
        {std::ldexp(1.0f, -24), 0x0001},
        {std::ldexp(1.0f, -26), 0x0000},
        {-2.0f, 0xC000},
        {std::numeric_limits<float>::quiet_NaN(), 0x7E00},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Half_FromFloat(FloatBits(c.value)), c.half) << c.value;
}

// A double holds each half exactly, so these compare with no tolerance. 0x0001 has no implied
// leading one and needs its own path in the decoder; 0x8400 is the negative normal value closest
// to zero.
TEST(BufferHalf, StoredHalvesReadBackExactly) {
    const struct {
        uint16_t half;
        double value;
    } cases[] = {
        {0x3C00, 1.0},
        {0x7BFF, 65504.0},
        {0x7C00, std::numeric_limits<double>::infinity()},
        {0x0001, std::ldexp(1.0, -24)},
        {0x8400, -std::ldexp(1.0, -14)},
    };
    for (const auto& c : cases) {
        Buffer_Standard b(2, BUFFER_FIXED, 1);
        // The low byte goes first, as the buffer stores its values.
        Put(b, {static_cast<uint8_t>(c.half & 0xFF), static_cast<uint8_t>(c.half >> 8)});
        ScriptValue out;
        EXPECT_EQ(b.ReadValue(BUFFER_F16, &out), kBufferOk);
        EXPECT_EQ(out.real, c.value) << std::hex << c.half;
    }
    Buffer_Standard nan(2, BUFFER_FIXED, 1);
    Put(nan, {0x00, 0x7E});
    ScriptValue out;
    // NaN is unequal to itself, so it can't stand in the table above. Peeking leaves the position
    // at 0, which the write below needs to fit its two bytes.
    nan.Peek(0, BUFFER_F16, &out);
    EXPECT_TRUE(std::isnan(out.real));
    // And through a write: 0x7E00 comes back out of a NaN.
    ScriptValue n = R(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(nan.WriteValue(BUFFER_F16, &n), kBufferOk);
    EXPECT_EQ(Bytes(nan, 0, 2), (std::vector<uint8_t>{0x00, 0x7E}));
}

} // namespace
