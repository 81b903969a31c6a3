// The debug link's image answers from a started back end: a surface goes
// with its texture, its size and its pixels as read back; one whose
// read-back fails answers -1 in place of a block of zeros.
#include "engine/Debug/Debug_GameData.h"
#include "engine/Debug/Debug_Wire.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "platform/Graphics/GfxDevice.h"
#include "support/ConversionTestSupport.h"
#include "support/GraphicsTestSupport.h"
#include "support/TextTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct DebugImages : texttest::TextFrame {
    void SetUp() override {
        TextFrame::SetUp();
        Graphics_SetVersion2Runtime(true);
    }
    // The answer to one surface asked for.
    static std::vector<uint8_t> AskSurface(int32_t id) {
        const int32_t request[3] = {1, id, 0};
        DebugReader in{reinterpret_cast<const uint8_t*>(request), sizeof request};
        std::vector<uint8_t> out;
        DebugWriter w{out};
        Debug_WriteImages(in, w);
        return out;
    }
    static uint32_t Word(const std::vector<uint8_t>& bytes, size_t n) {
        uint32_t v = 0;
        if (bytes.size() >= (n + 1) * 4) std::memcpy(&v, bytes.data() + n * 4, 4);
        return v;
    }
};

TEST_F(DebugImages, ASurfaceThatCannotBeReadBackAnswersMinusOne) {
    const auto id = static_cast<int32_t>(
        graphicstest::CallReal("surface_create", {valuetest::Real(4), valuetest::Real(2)}));
    ASSERT_GE(id, 0);
    const std::vector<uint8_t> read = AskSurface(id);
    ASSERT_EQ(read.size(), 6 * 4 + 4 * 2 * 4u);
    EXPECT_EQ(Word(read, 0), 1u);
    EXPECT_EQ(Word(read, 1), static_cast<uint32_t>(Surface_GetTexture(id)));
    EXPECT_EQ(Word(read, 2), static_cast<uint32_t>(id));
    EXPECT_EQ(Word(read, 3), 4u);
    EXPECT_EQ(Word(read, 4), 2u);
    EXPECT_EQ(Word(read, 5), 32u);

    // A lost device reads nothing back.
    GR_D3D_Device()->Remove(GFX_ERROR_DEVICE_REMOVED);
    const std::vector<uint8_t> lost = AskSurface(id);
    GR_D3D_Device()->Remove(GFX_OK);
    ASSERT_EQ(lost.size(), 8u);
    EXPECT_EQ(Word(lost, 0), 1u);
    EXPECT_EQ(Word(lost, 1), 0xFFFFFFFFu);
}

} // namespace
