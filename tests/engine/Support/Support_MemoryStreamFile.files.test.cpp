// The memory stream's file side: views of another stream that never reach
// past it, whole copies, file loading with a skipped header, the byte
// substitution both ways, and zlib inflate of good, broken and cut data.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/Support/Support_MemoryStream.h"
#include "support/FilesTestSupport.h"

TEST(MemoryStream, ViewsCopiesAndScrambling) {
    CMemoryStream source;
    source.Write("hello world", 11);
    source.SetPosition(6);
    CMemoryStream view;
    view.CopyFromStream(source, 100, true);
    EXPECT_EQ(view.GetCapacity(), 5) << "a view never reaches past the source";
    EXPECT_EQ(std::memcmp(view.GetBuffer(), "world", 5), 0);
    CMemoryStream whole;
    whole.CopyFromStream(source, 0, false);
    EXPECT_EQ(whole.GetPosition(), 11);
    EXPECT_EQ(source.GetPosition(), source.GetCapacity());

    CMemoryStream data;
    for (int i = 0; i < 256; ++i) {
        const uint8_t b = static_cast<uint8_t>(i);
        data.Write(&b, 1);
    }
    data.Scramble(0x1234, 0, 0);
    int moved = 0;
    for (int i = 0; i < 256; ++i)
        moved += data.GetBuffer()[i] != i;
    EXPECT_GT(moved, 0);
    data.Unscramble(0x1234, 0, 0);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(data.GetBuffer()[i], i);
}

// A decompression that worked says so on the output console; one that
// failed says nothing (its caller reports it).
TEST(MemoryStream, InflateGoodAndBrokenData) {
    filestest::ConsoleCapture console;
    std::string plain;
    for (int i = 0; i < 5000; ++i)
        plain += "line " + std::to_string(i) + "\n";
    uLongf packedSize = compressBound(plain.size());
    std::vector<uint8_t> packed(packedSize);
    ASSERT_EQ(compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(plain.data()), plain.size()),
              Z_OK);
    {
        CMemoryStream source;
        source.WriteInt32(static_cast<int32_t>(packedSize));
        source.Write(packed.data(), static_cast<int64_t>(packedSize));
        source.SetPosition(0);
        std::unique_ptr<CMemoryStream> out(ZDecompressStream(source));
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->GetPosition(), 0);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out->GetBuffer()), plain.size()), plain);
        EXPECT_EQ(source.GetPosition(), source.GetCapacity());
        EXPECT_EQ(console.Text(), "Done ZDecompressStream\n");
        console.Clear();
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
    broken.WriteInt32(8);
    broken.Write("notzlib!", 8);
    broken.SetPosition(0);
    EXPECT_EQ(ZDecompressStream(broken), nullptr);
    CMemoryStream cut;
    cut.WriteInt32(static_cast<int32_t>(packedSize / 2));
    cut.Write(packed.data(), static_cast<int64_t>(packedSize / 2));
    cut.SetPosition(0);
    EXPECT_EQ(ZDecompressStream(cut), nullptr) << "data that ends early does not inflate";
    EXPECT_EQ(console.Text(), "Done ZDecompressStream\n") << "the whole-source case only";
}

namespace {
class MemoryStreamFiles : public filestest::FilePlaces {};
} // namespace

TEST_F(MemoryStreamFiles, LoadFromFileSkipsItsHeader) {
    filestest::WriteAll(Game("asset.bin"), "HDRpayload");
    CMemoryStream s;
    ASSERT_TRUE(s.LoadFromFile("asset.bin", 3));
    EXPECT_EQ(s.GetCapacity(), 7);
    EXPECT_EQ(std::memcmp(s.GetBuffer(), "payload", 7), 0);
    EXPECT_FALSE(s.LoadFromFile("missing.bin", 0));
}
