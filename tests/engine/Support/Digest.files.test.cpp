// MD5 and SHA-1 against the test values published with RFC 1321 and
// FIPS 180 (with RFC 3174), fed whole and in pieces, the 16-bit unit form of
// texts, files of either folder, and a SHA-1 context fed after its result.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Support/Digest.h"
#include "support/FilesTestSupport.h"

// Each message is hashed in one call and again through a context fed in small pieces, and both
// results must equal the same fixed lower-case hex text. A context has to be started, fed and
// finished, in that order, before its digest is read as hex. Further tests pin the padding, a
// finished SHA-1 context, the 16-bit form of texts, and lookup of files by bare name in the save
// and game folders.
TEST(Digest, Rfc1321Vectors) {
    struct Case {
        std::string text;
        const char* md5;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Digest_MD5OfBytes(c.text.data(), c.text.size()), c.md5);
        // Fed a byte at a time.
        MD5Context ctx;
        MD5_Init(&ctx);
        // The empty text skips this loop, so its context goes straight from start to finish. The
        // 80-byte text fills one 64-byte block and leaves 16 bytes for the last.
        for (char ch : c.text)
            MD5_Update(&ctx, &ch, 1);
        MD5_Final(&ctx);
        EXPECT_EQ(Digest_MD5Hex(ctx), c.md5);
    }
}

TEST(Digest, Fips180Vectors) {
    struct Case {
        std::string text;
        const char* sha1;
    };
    const Case cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {[] {
             std::string s;
             // Ten times 64 characters is 640 bytes, exactly ten blocks, so the padding needs a
             // block of its own.
             for (int i = 0; i < 10; ++i)
                 s += "0123456701234567012345670123456701234567012345670123456701234567";
             return s;
         }(),
         "dea356a2cddd90c7a7ecedc5ebb563934f460452"},
    };
    for (const Case& c : cases) {
        // Cut short so that a failure does not print a million letters.
        SCOPED_TRACE(c.text.substr(0, 60));
        EXPECT_EQ(Digest_SHA1OfBytes(c.text.data(), c.text.size()), c.sha1);
        SHA1Context ctx;
        SHA1_Reset(&ctx);
        // Seven does not divide the 64-byte block, so pieces of long messages straddle block ends.
        // A million bytes make 142857 full pieces and a last one of 1 byte.
        for (size_t at = 0; at < c.text.size(); at += 7)
            SHA1_Input(&ctx, c.text.data() + at, std::min<size_t>(7, c.text.size() - at));
        ASSERT_EQ(SHA1_Result(&ctx), 1);
        EXPECT_EQ(Digest_SHA1Hex(ctx), c.sha1);
    }
    // The million-letter message of RFC 1321's suite for MD5 as well.
    const std::string million(1000000, 'a');
    EXPECT_EQ(Digest_MD5OfBytes(million.data(), million.size()), "7707d6ae4e027c70eea2a935c2296f21");
}

TEST(Digest, FiftySixBytesNeedTwoFinalBlocksAndInputAfterTheResultCorrupts) {
    const std::string text(56, 'q');
    MD5Context md5;
    MD5_Init(&md5);
    MD5_Update(&md5, text.data(), text.size());
    MD5_Final(&md5);
    // The count includes what the finish itself feeds in: 56 + 64 + 8 = 128 bytes, or 1024 bits.
    // After 56 bytes, a padding byte and the 8-byte count no longer fit in the first block.
    EXPECT_EQ(md5.bits[0], 56u * 8 + 8 * 72) << "padding to 120 bytes, then the 8-byte count";
    EXPECT_EQ(Digest_MD5Hex(md5), Digest_MD5OfBytes(text.data(), text.size()));

    SHA1Context sha;
    SHA1_Reset(&sha);
    SHA1_Input(&sha, "abc", 3);
    ASSERT_EQ(SHA1_Result(&sha), 1);
    ASSERT_EQ(SHA1_Result(&sha), 1) << "a second result leaves the digest";
    EXPECT_EQ(Digest_SHA1Hex(sha), "a9993e364706816aba3e25717850c26c9cd0d89d");
    SHA1_Input(&sha, "d", 1);
    EXPECT_TRUE(sha.corrupted);
    EXPECT_EQ(SHA1_Result(&sha), 0);
}

TEST(Digest, TextsAsSixteenBitUnits) {
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    EXPECT_EQ(Digest_UTF16Units("abc"), std::string("a\0b\0c\0", 6));
    EXPECT_EQ(Digest_UTF16Units("\xF0\x9F\x98\x80"), std::string("\x00\xF6\x01\x00", 4))
        << "U+1F600: its low 16 bits, then its high 16 bits";
}

namespace {
class DigestFiles : public filestest::FilePlaces {};
} // namespace

TEST_F(DigestFiles, FilesOfEitherFolderAndAMissingOne) {
    const std::string big(5000, 'z');
    filestest::WriteAll(Save("s.bin"), big);
    // Only the game folder holds this name, so finding it shows that the lookup goes beyond the
    // save folder.
    filestest::WriteAll(Game("g.bin"), "abc");
    EXPECT_EQ(Digest_MD5OfFile("s.bin"), Digest_MD5OfBytes(big.data(), big.size()));
    EXPECT_EQ(Digest_SHA1OfFile("s.bin"), Digest_SHA1OfBytes(big.data(), big.size()));
    EXPECT_EQ(Digest_MD5OfFile("g.bin"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Digest_SHA1OfFile("g.bin"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Digest_MD5OfFile("missing.bin"), "");
    EXPECT_EQ(Digest_SHA1OfFile("missing.bin"), "");
}
