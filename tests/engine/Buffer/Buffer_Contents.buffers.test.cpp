// Whole-range buffer operations: copies that wrap, fill patterns, resize,
// the written range, zlib both ways (and Python's zlib reading ours),
// digest and base64 vectors, and files through the save-area rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Buffer/Buffer_Core.h"
#include "support/FilesTestSupport.h"
#include "tests/engine/Buffer/BufferTestSupport.h"

using namespace buffertest;
using filestest::FilePlaces;

namespace {

// Each byte is 10 plus its index, so a value found in a destination tells which source offset it
// came from.
std::vector<uint8_t> Count(int n) {
    std::vector<uint8_t> v;
    for (int i = 0; i < n; ++i)
        v.push_back(static_cast<uint8_t>(10 + i));
    return v;
}

// Six bytes go into a block of four, so the copy passes the start offset again. Bytes 10 and 11
// land at 2 and 3 first and are then replaced by 14 and 15; a copy that stopped after one turn
// would leave them there.
TEST(BufferCopy, AWrappingDestinationTakesTheCopyRoundItsEnd) {
    Buffer_Standard dst(4, BUFFER_WRAP, 1);
    const std::vector<uint8_t> src = Count(6);
    EXPECT_EQ(IBuffer_CopyInto(&dst, src.data(), 6, 0, 6, 2, false, true, false), 0);
    // Offsets 2, 3, 0, 1, 2, 3 in turn: the last four bytes stay.
    EXPECT_EQ(Bytes(dst, 0, 4), (std::vector<uint8_t>{12, 13, 14, 15}));
    EXPECT_EQ(dst.UsedSize(), 4);
}

// Both ends of a copy follow their own buffer's kind. Three bytes from offset 3 of the wrapping
// source are 4, 1, 2, whatever the destination; the destination then decides how many of them it
// keeps.
TEST(BufferCopy, BetweenBuffersTheSourceWrapsAndAFixedDestinationIsCut) {
    Buffer_Standard src(4, BUFFER_WRAP, 1);
    Put(src, {1, 2, 3, 4});
    Buffer_Standard dst(2, BUFFER_FIXED, 1);
    // The fixed destination holds two bytes, so the third byte, 2, is dropped without growing or
    // wrapping.
    src.Copy(3, 3, &dst, 0);
    EXPECT_EQ(Bytes(dst, 0, 2), (std::vector<uint8_t>{4, 1}));
    EXPECT_EQ(dst.UsedSize(), 2);
    // A grow destination grows to take the whole count.
    Buffer_Standard grow(0, BUFFER_GROW, 1);
    // Offset 1 plus three bytes makes a size of 4, exactly the end of the copy and not a doubled
    // size. Byte 0, which the copy skips, reads as zero.
    src.Copy(3, 3, &grow, 1);
    EXPECT_EQ(grow.Size(), 4);
    EXPECT_EQ(Bytes(grow, 0, 4), (std::vector<uint8_t>{0, 4, 1, 2}));
    // No bytes at an offset past its end: it still grows to the offset, and
    // the grown bytes count as written.
    src.Copy(0, 0, &grow, 10);
    EXPECT_EQ(grow.Size(), 10);
    EXPECT_EQ(grow.UsedSize(), 10);
    // Offsets past the end of a fixed destination copy nothing.
    EXPECT_EQ(IBuffer_CopyInto(&dst, src.Data(), 4, 0, -1, 2, false, false, false), -1);
    uint8_t mem[3] = {};
    // The source offset -5 acts as 0, and the ten bytes asked for are cut to the two that fit
    // after offset 1. The result is 3 although two bytes were copied, so don't read it as a byte
    // count.
    EXPECT_EQ(IBuffer_CopyToMemory(mem, 3, src.Data(), 4, -5, 10, 1, false, false), 3);
    EXPECT_EQ(std::vector<uint8_t>(mem, mem + 3), (std::vector<uint8_t>{0, 1, 2}));
}

// The limit is the written range, 5, and not the size, 16. A length of -1 runs to the end of that
// range. Offsets are clamped into it: 9 becomes 4, the last written byte, and -3 becomes 0.
TEST(BufferCopy, CopyOutTakesOnlyTheWrittenBytes) {
    Buffer_Standard b(16, BUFFER_FIXED, 1);
    const uint8_t five[5] = {1, 2, 3, 4, 5};
    b.WriteBytes(five, 1, 5);
    EXPECT_EQ(b.CopyOut(3, -1), (std::vector<uint8_t>{4, 5}));
    EXPECT_EQ(b.CopyOut(9, 4), (std::vector<uint8_t>{5}));
    EXPECT_EQ(b.CopyOut(-3, 2), (std::vector<uint8_t>{1, 2}));
    // With nothing written there is no byte to clamp to, so the result is empty although the block
    // has eight bytes.
    Buffer_Standard empty(8, BUFFER_FIXED, 1);
    EXPECT_TRUE(empty.CopyOut(0, -1).empty());
}

// One fill and the block it must leave. An itemSize of -1 makes the alignment set the distance
// between values; a positive one replaces it. The value field is not used when the type is text.
struct FillCase {
    const char* name;
    int32_t size, kind, alignment;
    int32_t offset, length, type;
    double value;
    int32_t itemSize;
    std::vector<uint8_t> expected; // the block after, from 0xEE everywhere
};

// Bytes inside the range that hold no value become zero, and bytes outside it keep 0xEE. In the
// aligned case the range is 2 to 9: the first value moves up from 2 to 4, the next goes to 8, and
// 2, 3, 5 to 7 and 9 are cleared. With items of 6 from offset 1, the second item starts at 7,
// where one byte is left for a two-byte value, so that byte is cleared instead of taking half a
// value.
TEST(BufferFill, ValuesAndGapsFollowAlignmentOrItemSize) {
    const FillCase cases[] = {
        {"u32 over 10, zero gaps", 10, BUFFER_FIXED, 1, 0, -1, BUFFER_U32, 0x04030201, -1,
         {1, 2, 3, 4, 1, 2, 3, 4, 0, 0}},
        {"u8 aligned 4 from 2", 12, BUFFER_FIXED, 4, 2, 8, BUFFER_U8, 7, -1,
         {0xEE, 0xEE, 0, 0, 7, 0, 0, 0, 7, 0, 0xEE, 0xEE}},
        {"items of 3 cut the value", 8, BUFFER_FIXED, 1, 0, 7, BUFFER_U32, 0x04030201, 3,
         {1, 2, 3, 1, 2, 3, 0, 0xEE}},
        {"items of 3 leave gaps", 8, BUFFER_FIXED, 1, 0, 8, BUFFER_U16, 0x0201, 3,
         {1, 2, 0, 1, 2, 0, 1, 2}},
        {"a tail too short for a value is a gap", 8, BUFFER_FIXED, 1, 1, 7, BUFFER_U16, 0x0201, 6,
         {0xEE, 1, 2, 0, 0, 0, 0, 0}},
        {"wrap runs round the end", 6, BUFFER_WRAP, 2, 4, 6, BUFFER_U16, 0x0201, -1,
         {1, 2, 1, 2, 1, 2}},
        {"past the end of a fixed buffer", 4, BUFFER_FIXED, 1, 4, 2, BUFFER_U8, 1, -1,
         {0xEE, 0xEE, 0xEE, 0xEE}},
        {"empty text clears", 4, BUFFER_FIXED, 1, 1, 2, BUFFER_TEXT, 0, -1, {0xEE, 0, 0, 0xEE}},
    };
    for (const FillCase& c : cases) {
        Buffer_Standard b(c.size, c.kind, c.alignment);
        // Starting from 0xEE and not zero is what makes a cleared gap differ from a byte the fill
        // didn't touch.
        std::vector<uint8_t> start(static_cast<size_t>(c.size), 0xEE);
        Put(b, start);
        // Text needs a string value and the other types take a real; the release at the end of the
        // loop serves both.
        ScriptValue value = c.type == BUFFER_TEXT ? S("") : R(c.value);
        b.Fill(c.offset, c.length, c.type, &value, c.itemSize, true);
        EXPECT_EQ(Bytes(b, 0, c.size), c.expected) << c.name;
        ScriptValue_Release(&value);
    }
}

// Position 6 lies outside the new size of 4, so it goes back to 0 and is not clamped to the end.
TEST(BufferResize, ShrinkingPastThePositionResetsItAndKeepsTheFront) {
    Buffer_Standard b(8, BUFFER_WRAP, 4);
    Put(b, {1, 2, 3, 4, 5, 6, 7, 8});
    // From position 0 a relative seek of -2 wraps to 8 - 2 = 6.
    b.SeekTo(BUFFER_SEEK_RELATIVE, -2);
    ASSERT_EQ(b.Tell(), 6);
    EXPECT_TRUE(b.Resize(4));
    EXPECT_EQ(b.Tell(), 0);
    EXPECT_EQ(b.Phase(), 0);
    EXPECT_EQ(Bytes(b, 0, 4), (std::vector<uint8_t>{1, 2, 3, 4}));
    // Growing again gives zeros at 4 and 5: the 5 and 6 cut off by the shrink must not come back.
    EXPECT_TRUE(b.Resize(6));
    EXPECT_EQ(Bytes(b, 0, 6), (std::vector<uint8_t>{1, 2, 3, 4, 0, 0}));
    // A negative size is refused, and the buffer keeps the size it had.
    EXPECT_FALSE(b.Resize(-1));
    EXPECT_EQ(b.Size(), 6);
}

// Runs one digest and returns its hex text. The result starts as the real -7, so if the method
// doesn't set it, its kind is still not a string and the helper returns "untouched".
std::string Digest(Buffer_Standard& b, bool md5, int32_t offset, int32_t size) {
    ScriptValue out = R(-7);
    if (md5)
        b.MD5(&out, offset, size);
    else
        b.SHA1(&out, offset, size);
    std::string text = out.Kind() == VALUE_STRING ? Text(out) : "untouched";
    ScriptValue_Release(&out);
    return text;
}

TEST(BufferDigests, PublishedVectorsOverWholeAndWrappedRanges) {
    Buffer_Standard abc(3, BUFFER_FIXED, 1);
    Put(abc, {'a', 'b', 'c'});
    EXPECT_EQ(Digest(abc, true, 0, -1), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Digest(abc, false, 0, -1), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // "cab" read from offset 1 round the end is "abc" again.
    Buffer_Standard wrap(3, BUFFER_WRAP, 1);
    // Offset 1 gives a, b and then c from position 0. Offset 4 is 4 mod 3 = 1 and so reads the
    // same bytes.
    Put(wrap, {'c', 'a', 'b'});
    EXPECT_EQ(Digest(wrap, true, 1, 3), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Digest(wrap, false, 4, 3), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // An empty buffer: MD5 leaves the result alone, SHA-1 hashes no bytes.
    Buffer_Standard empty(0, BUFFER_FIXED, 1);
    EXPECT_EQ(Digest(empty, true, 0, -1), "untouched");
    EXPECT_EQ(Digest(empty, false, 0, -1), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

// The three lengths cover the padding forms: three bytes need none, two need one sign and one
// needs two. The eight-byte buffer would add zeros to the text if encoding went by its size and
// not by its written range.
TEST(BufferBase64, EncodesTheWrittenBytesAndDecodesIntoAnEmptyBuffer) {
    const struct {
        std::vector<uint8_t> bytes;
        const char* text;
    } cases[] = {{{'M', 'a', 'n'}, "TWFu"}, {{'M'}, "TQ=="}, {{'M', 'a'}, "TWE="}, {{}, ""}};
    for (const auto& c : cases) {
        Buffer_Standard b(8, BUFFER_FIXED, 1);
        b.WriteBytes(c.bytes.data(), 1, static_cast<int32_t>(c.bytes.size()));
        ScriptValue out;
        b.Base64Encode(&out, 0, -1);
        EXPECT_EQ(Text(out), c.text);
        ScriptValue_Release(&out);
        Buffer_Standard decoded;
        // Decoding reports success just when it yields bytes, so the empty text gives false and
        // leaves the buffer without contents.
        EXPECT_EQ(decoded.Base64Decode(c.text, 0, -1), !c.bytes.empty()) << c.text;
        EXPECT_EQ(decoded.CopyOut(0, -1), c.bytes) << c.text;
    }
    Buffer_Standard into(4, BUFFER_FIXED, 1);
    // The text decodes to three bytes, but two fit after offset 2. The fixed buffer drops the n
    // and the call still returns true, so success doesn't mean that everything was stored.
    EXPECT_TRUE(into.Base64Decode("TWFu", 2, -1));
    EXPECT_EQ(Bytes(into, 0, 4), (std::vector<uint8_t>{0, 0, 'M', 'a'}));
}

// The text is at least 500 * 7 = 3500 bytes, so the range from 5 to 1004 lies well inside it. Its
// lines repeat every 17, which is why the packed form must come out smaller than the range.
TEST(BufferZlib, CompressThenDecompressGivesBackTheRange) {
    Buffer_Standard b(0, BUFFER_GROW, 1);
    std::string text;
    for (int i = 0; i < 500; ++i)
        text += "line " + std::to_string(i % 17) + "\n";
    b.WriteBytes(text.data(), 1, static_cast<int32_t>(text.size()));
    std::vector<uint8_t> packed;
    ASSERT_TRUE(b.Compress(5, 1000, &packed));
    EXPECT_LT(packed.size(), 1000u);
    EXPECT_EQ(packed[0], 0x78); // a zlib header
    // The block is made exactly as large as the stream and filled by a write, so the written range
    // is the whole stream and nothing more.
    Buffer_Standard z(static_cast<int32_t>(packed.size()), BUFFER_FIXED, 1);
    z.WriteBytes(packed.data(), 1, static_cast<int32_t>(packed.size()));
    std::vector<uint8_t> unpacked;
    ASSERT_TRUE(z.Decompress(&unpacked));
    EXPECT_EQ(std::string(unpacked.begin(), unpacked.end()), text.substr(5, 1000));
    // Four bytes of size but none written: there is no range to compress, and the call fails.
    Buffer_Standard nothing(4, BUFFER_FIXED, 1);
    EXPECT_FALSE(nothing.Compress(0, -1, &packed));
}

TEST(BufferZlib, ATruncatedOrCorruptStreamGivesNothingAndSaysWhy) {
    std::string text(3000, 'q');
    Buffer_Standard b(0, BUFFER_GROW, 1);
    b.WriteBytes(text.data(), 1, 3000);
    std::vector<uint8_t> packed;
    ASSERT_TRUE(b.Compress(0, -1, &packed));
    // A zlib stream ends in a four-byte checksum. Cutting six bytes removes that and the last two
    // bytes of the compressed data, so the stream can't reach its end.
    const std::vector<uint8_t> cut(packed.begin(), packed.end() - 6);
    std::vector<uint8_t> corrupt = packed;
    // The first two bytes, read as one big-endian number, must be a multiple of 31.
    corrupt[1] ^= 0x55; // the header check fails
    for (const auto& bytes : {cut, corrupt}) {
        Buffer_Standard z(static_cast<int32_t>(bytes.size()), BUFFER_FIXED, 1);
        z.WriteBytes(bytes.data(), 1, static_cast<int32_t>(bytes.size()));
        // The capture is made anew for each stream and before the call, so the second stream can't
        // pass on the message of the first.
        filestest::ConsoleCapture console;
        std::vector<uint8_t> out;
        EXPECT_FALSE(z.Decompress(&out));
        // Much of the cut stream could still be inflated, but a failed call must hand out no
        // partial data.
        EXPECT_TRUE(out.empty());
        EXPECT_NE(console.Text().find("inflate failed with error:"), std::string::npos) << console.Text();
    }
}

// Deriving gives these tests a suite name of their own, since TEST_F takes it from the class.
// Inside them a bare Save(...) or Game(...) builds a path, while b.Save(...) is the buffer's
// method.
class BufferFiles : public FilePlaces {};

TEST_F(BufferFiles, SaveWritesTheWrittenBytesAndLoadReadsThemBack) {
    Buffer_Standard b(64, BUFFER_FIXED, 1);
    const uint8_t bytes[5] = {1, 0, 2, 0, 3};
    b.WriteBytes(bytes, 1, 5);
    ASSERT_TRUE(b.Save("sub/one.bin", 0, -1));
    // The length is given because the contents hold zero bytes, and a string built from the
    // literal alone would end at the first one.
    EXPECT_EQ(filestest::ReadAll(Save("sub/one.bin")), std::string("\1\0\2\0\3", 5));
    Buffer_Standard loaded;
    // The size -1 takes the whole file, and the buffer, made without a size, ends up exactly as
    // large as the file.
    ASSERT_TRUE(loaded.Load("sub/one.bin", 0, -1, 0));
    EXPECT_EQ(loaded.Size(), 5);
    EXPECT_EQ(loaded.CopyOut(0, -1), std::vector<uint8_t>(bytes, bytes + 5));
    // Part of a file at an offset.
    Buffer_Standard part(4, BUFFER_FIXED, 1);
    // Two bytes from offset 2 of the file, 2 and 0, go to offset 1 of the buffer, whose size stays
    // 4.
    ASSERT_TRUE(part.Load("sub/one.bin", 2, 2, 1));
    EXPECT_EQ(Bytes(part, 0, 4), (std::vector<uint8_t>{0, 2, 0, 0}));
    // Nothing written yet: an empty file.
    Buffer_Standard empty(8, BUFFER_FIXED, 1);
    ASSERT_TRUE(empty.Save("empty.bin", 0, -1));
    // Existence is checked as well as contents: the save must create the file and not skip it for
    // lack of data.
    EXPECT_TRUE(filestest::Exists(Save("empty.bin")));
    EXPECT_EQ(filestest::ReadAll(Save("empty.bin")), "");
}

// The file is written to the game folder alone, so a load that looked just in the save area would
// fail here.
TEST_F(BufferFiles, TheGameFolderIsReadWhenTheSaveAreaHasNoSuchFile) {
    filestest::WriteAll(Game("level.bin"), "abc");
    Buffer_Standard b;
    ASSERT_TRUE(b.Load("level.bin", 0, -1, 0));
    EXPECT_EQ(b.CopyOut(0, -1), (std::vector<uint8_t>{'a', 'b', 'c'}));
}

TEST_F(BufferFiles, MissingFilesUrlsAndNamesOutsideTheSaveAreaAreRefused) {
    Buffer_Standard b(4, BUFFER_FIXED, 1);
    Put(b, {1, 2, 3, 4});
    EXPECT_FALSE(b.Load("nothing.bin", 0, -1, 0));
    EXPECT_FALSE(b.Load("http://example.invalid/x", 0, -1, 0));
    EXPECT_FALSE(b.Load("https://example.invalid/x", 0, -1, 0));
    // None of the three failed loads may clear, resize or overwrite what the buffer held.
    EXPECT_EQ(Bytes(b, 0, 4), (std::vector<uint8_t>{1, 2, 3, 4}));
    // Writing the buffer's bytes over themselves puts all four in the written range, so the save
    // below has data and is refused for its name.
    b.WriteBytes(b.Data(), 1, 4);
    filestest::ConsoleCapture quiet;
    EXPECT_FALSE(b.Save("../escape.bin", 0, -1));
    EXPECT_FALSE(filestest::Exists(Root() + "/data/escape.bin"));
}

// Python's zlib is an independent reader of what we write.
TEST_F(BufferFiles, PythonsZlibInflatesOurCompressedFile) {
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += static_cast<char>('a' + i % 26);
    Buffer_Standard b(0, BUFFER_GROW, 1);
    b.WriteBytes(text.data(), 1, static_cast<int32_t>(text.size()));
    std::vector<uint8_t> packed;
    ASSERT_TRUE(b.Compress(0, -1, &packed));
    Buffer_Standard z(static_cast<int32_t>(packed.size()), BUFFER_FIXED, 1);
    z.WriteBytes(packed.data(), 1, static_cast<int32_t>(packed.size()));
    ASSERT_TRUE(z.Save("packed.z", 0, -1));
    const std::string out = Work("inflated.txt");
    // The first argument is the compressed file and the second the output. The paths stand in
    // single quotes for the shell, so they may hold spaces but no single quote.
    const std::string command = "python3 -c \"import sys,zlib; open(sys.argv[2],'wb').write(zlib.decompress("
                                "open(sys.argv[1],'rb').read()))\" '" +
                                Save("packed.z") + "' '" + out + "'";
    // Python exits with a nonzero status when the stream is bad, which fails here before the
    // contents are compared. The test needs python3 on the path.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(filestest::ReadAll(out), text);
}

} // namespace
