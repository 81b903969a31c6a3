// Script resources: loading from a script-chunk entry, binding in compiled
// mode, and the source text (always handed out as a copy).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Link.h"
#include "engine/Script/Script_Class.h"
#include "base/MemoryManager.h"

namespace {

// GetText returns a buffer that the caller must release, so the text is copied into a string
// before the buffer goes.
std::string TakeText(const CScript& script) {
    char* text = script.GetText();
    std::string copy = text;
    MemoryManager::Release(text);
    return copy;
}

// Builds a chunk image in memory. The eight leading zero bytes keep offset 0 from ever being a
// real text or entry, so a 0 in an entry can mean "no name".
struct Image {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(8, 0);
    // Returns an offset, not a pointer, because a later append may move the vector's storage. The
    // + 1 takes the terminating zero along.
    uint32_t Text(const char* text) {
        const auto at = static_cast<uint32_t>(bytes.size());
        bytes.insert(bytes.end(), text, text + strlen(text) + 1);
        return at;
    }
    // Appends two 32-bit words, low byte first: 0xFFFF becomes FF FF 00 00.
    uint32_t Entry(uint32_t a, uint32_t b) {
        const auto at = static_cast<uint32_t>(bytes.size());
        for (uint32_t w : {a, b})
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<uint8_t>(w >> (8 * i)));
        return at;
    }
};

class Scripts : public ::testing::Test {
protected:
    // The mode and the code info outlive a test, and the info is a local of the test body, so both
    // are reset here.
    void TearDown() override {
        g_CompiledCodeMode = true;
        Script_SetDataHasCodeChunk(false);
        CompiledCode_SetInfo(nullptr);
    }
};

TEST_F(Scripts, CompiledModeBindsByCodeIndex) {
    static const CompiledFunction functions[] = {{"vsl_Script_a", nullptr}, {"vsl_Script_b", nullptr}};
    CompiledCodeInfo info{0, 0, 2, nullptr, nullptr, functions, nullptr};
    CompiledCode_SetInfo(&info);
    Image image;
    const uint32_t name = image.Text("scr_b");
    // In compiled mode the second word is an index into the function table; in TextIsAlwaysACopy
    // it is the offset of the source text.
    const uint32_t entry = image.Entry(name, 1);
    const uint32_t nameless = image.Entry(0, 0);
    CScript script("");
    ASSERT_TRUE(script.Load(image.bytes.data() + entry, image.bytes.data(), image.bytes.size()));
    EXPECT_STREQ(script.Name(), "scr_b");
    EXPECT_TRUE(script.Link());
    EXPECT_EQ(script.CompiledEntry(), &functions[1]);
    // The code index is never handed out as text.
    EXPECT_EQ(TakeText(script), "");

    CScript unnamed("");
    ASSERT_TRUE(unnamed.Load(image.bytes.data() + nameless, image.bytes.data(), image.bytes.size()));
    EXPECT_EQ(unnamed.Name(), nullptr);
}

TEST_F(Scripts, TextIsAlwaysACopy) {
    g_CompiledCodeMode = false;
    Image image;
    const uint32_t name = image.Text("scr_t");
    const uint32_t text = image.Text("return 1;");
    const uint32_t entry = image.Entry(name, text);
    CScript script("");
    ASSERT_TRUE(script.Load(image.bytes.data() + entry, image.bytes.data(), image.bytes.size()));
    char* first = script.GetText();
    char* second = script.GetText();
    EXPECT_STREQ(first, "return 1;");
    // Both buffers are still held here, so differing addresses prove two copies; releasing the
    // first earlier could let its address be reused.
    EXPECT_NE(first, second);
    MemoryManager::Release(first);
    MemoryManager::Release(second);
    // Without a code chunk there is nothing to bind.
    EXPECT_FALSE(script.Link());

    CScript streamed("scr_s");
    streamed.SetTextStream(CScriptTextStream::FromText("x = 3;"));
    EXPECT_EQ(TakeText(streamed), "x = 3;");
}

TEST_F(Scripts, EntriesOutsideTheImageAreRefused) {
    Image image;
    const uint32_t name = image.Text("scr_ok");
    const uint32_t good = image.Entry(name, 0);
    // 0xFFFF lies far beyond the 31 bytes of this image.
    const uint32_t badName = image.Entry(0xFFFF, 0);
    CScript script("");
    ASSERT_TRUE(script.Load(image.bytes.data() + good, image.bytes.data(), image.bytes.size()));
    EXPECT_FALSE(script.Load(image.bytes.data() + badName, image.bytes.data(), image.bytes.size()));
    // Only four bytes remain from this address, half of an eight-byte entry.
    EXPECT_FALSE(
        script.Load(image.bytes.data() + image.bytes.size() - 4, image.bytes.data(), image.bytes.size()));
    // The refused loads leave the name from the successful one in place.
    EXPECT_STREQ(script.Name(), "scr_ok");
}

} // namespace
