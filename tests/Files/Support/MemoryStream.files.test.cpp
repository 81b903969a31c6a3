// The memory stream: its little-endian records and hexadecimal form, reads
// past the end, views of another stream, file loading, the byte
// substitution both ways, and zlib inflate of good and broken data.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Files/Support/MemoryStream.h"
#include "support/FilesTestSupport.h"

// Records carry no type tags, so they must be read back in the order they were written.
TEST(MemoryStream, RecordsAndTheirHexadecimalForm) {
    CMemoryStream s;
    s.WriteInt32(1);
    s.WriteString("abc");
    // The integer is four bytes, lowest first, and a string is its length in the same form
    // followed by its characters, without a terminator.
    EXPECT_EQ(s.ToHexString(), "0100000003000000616263");
    s.WriteReal(0.5);
    s.WriteInt64(-2);
    // Reading and writing share one position, so the stream is rewound before the first read.
    s.SetPosition(0);
    EXPECT_EQ(s.ReadInt32(), 1);
    std::string text;
    EXPECT_TRUE(s.ReadString(text));
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(s.ReadReal(), 0.5);
    EXPECT_EQ(s.ReadInt64(), -2);
    CMemoryStream empty;
    EXPECT_EQ(empty.ToHexString(), "");

    CMemoryStream hex;
    // Digits of either case are taken in pairs. "0a" gives one byte, "Fg" is not a pair of hex
    // digits and ends the parse, and the valid "12" behind it is dropped.
    hex.FromHexString("0aFg12");
    EXPECT_EQ(hex.GetCapacity(), 1);
    EXPECT_EQ(hex.GetBuffer()[0], 0x0A);
    hex.FromHexString("");
    EXPECT_EQ(hex.GetCapacity(), 1) << "an empty text changes nothing";
}

TEST(MemoryStream, ReadsPastTheEndMoveNothing) {
    uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    CMemoryStream s;
    s.Attach(bytes, 6);
    s.SetPosition(4);
    // Two of the six bytes are left, too few for an integer, so the read gives 0 and the position
    // stays put. A byte read instead takes what is there: 2, then 0.
    EXPECT_EQ(s.ReadInt32(), 0);
    EXPECT_EQ(s.GetPosition(), 4);
    uint8_t out[8] = {};
    EXPECT_EQ(s.ReadBytes(out, 8), 2);
    EXPECT_EQ(s.ReadBytes(out, 8), 0);
    EXPECT_EQ(s.ReadBytes(nullptr, 8), 0);
    // A string whose length runs past the end gives what is there.
    CMemoryStream t;
    // The length claims 100 characters but two follow. Only those two are checked, along with the
    // position staying within the stream.
    t.WriteInt32(100);
    t.Write("xy", 2);
    t.SetPosition(0);
    std::string text;
    t.ReadString(text);
    EXPECT_EQ(text.substr(0, 2), "xy");
    EXPECT_LE(t.GetPosition(), t.GetCapacity());
}

TEST(MemoryStream, ViewsCopiesAndScrambling) {
    CMemoryStream source;
    source.Write("hello world", 11);
    source.SetPosition(6);
    CMemoryStream view;
    // The copy starts at the source's position, 6, so of the 100 bytes asked for only "world" is
    // left.
    view.CopyFromStream(source, 100, true);
    EXPECT_EQ(view.GetCapacity(), 5) << "a view never reaches past the source";
    EXPECT_EQ(std::memcmp(view.GetBuffer(), "world", 5), 0);
    CMemoryStream whole;
    // A count of 0 takes the whole source from its start, wherever its position is, and leaves
    // both streams at their ends.
    whole.CopyFromStream(source, 0, false);
    EXPECT_EQ(whole.GetPosition(), 11);
    EXPECT_EQ(source.GetPosition(), source.GetCapacity());

    CMemoryStream data;
    // Each byte value occurs once, so the round trip covers the whole substitution.
    for (int i = 0; i < 256; ++i) {
        const uint8_t b = static_cast<uint8_t>(i);
        data.Write(&b, 1);
    }
    data.Scramble(0x1234, 0, 0);
    int moved = 0;
    for (int i = 0; i < 256; ++i)
        moved += data.GetBuffer()[i] != i;
    EXPECT_GT(moved, 0);
    // Undoing the substitution takes the same three arguments that were used to apply it.
    data.Unscramble(0x1234, 0, 0);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(data.GetBuffer()[i], i);
}

TEST(MemoryStream, InflateGoodAndBrokenData) {
    std::string plain;
    for (int i = 0; i < 5000; ++i)
        plain += "line " + std::to_string(i) + "\n";
    // The bound is only the worst case. compress() stores the real size in packedSize, which is
    // why later steps use that and not the size of the vector.
    uLongf packedSize = compressBound(plain.size());
    std::vector<uint8_t> packed(packedSize);
    ASSERT_EQ(compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(plain.data()), plain.size()),
              Z_OK);
    {
        CMemoryStream source;
        // The packed data follows its length, and the stream must stand on that length when it is
        // handed over.
        source.WriteInt32(static_cast<int32_t>(packedSize));
        source.Write(packed.data(), static_cast<int64_t>(packedSize));
        source.SetPosition(0);
        // The caller owns the returned stream, so it goes straight into a unique_ptr.
        std::unique_ptr<CMemoryStream> out(ZDecompressStream(source));
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->GetPosition(), 0);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out->GetBuffer()), plain.size()), plain);
        EXPECT_EQ(source.GetPosition(), source.GetCapacity());
    }
    {
        // A source read to its end gives a length of 0: the whole source,
        // from its start, is the packed data.
        CMemoryStream source;
        source.Write(packed.data(), static_cast<int64_t>(packedSize));
        std::unique_ptr<CMemoryStream> out(ZDecompressStream(source));
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out->GetBuffer()), plain.size()), plain);
    }
    CMemoryStream broken;
    // The length is right here, so it is the content that makes the inflate fail.
    broken.WriteInt32(8);
    broken.Write("notzlib!", 8);
    broken.SetPosition(0);
    EXPECT_EQ(ZDecompressStream(broken), nullptr);
    CMemoryStream cut;
    // The length matches the bytes that are present, so only the end of the zlib data itself is
    // missing.
    cut.WriteInt32(static_cast<int32_t>(packedSize / 2));
    cut.Write(packed.data(), static_cast<int64_t>(packedSize / 2));
    cut.SetPosition(0);
    EXPECT_EQ(ZDecompressStream(cut), nullptr) << "data that ends early does not inflate";
}

namespace {
class MemoryStreamFiles : public filestest::FilePlaces {};
} // namespace

TEST_F(MemoryStreamFiles, LoadFromFileSkipsItsHeader) {
    // Three of the ten bytes are header, so the stream holds the seven that follow.
    filestest::WriteAll(Game("asset.bin"), "HDRpayload");
    CMemoryStream s;
    ASSERT_TRUE(s.LoadFromFile("asset.bin", 3));
    EXPECT_EQ(s.GetCapacity(), 7);
    EXPECT_EQ(std::memcmp(s.GetBuffer(), "payload", 7), 0);
    EXPECT_FALSE(s.LoadFromFile("missing.bin", 0));
}
