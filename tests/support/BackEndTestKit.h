// A started graphics back end on the headless device, with an open frame
// whose view maps room pixels one to one onto the frame (y down), for tests
// that draw through the vertex batch and read the frame back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// The head-less frame's steps, for a test whose fixture is another one
// (a data file loaded first): StartFrame opens it at the size given (false
// when the device did not start), EndFrame shuts it down again.
namespace backendtest {
bool StartFrame(int width, int height, bool drawsTexels = true);
void EndFrame();
void ClearFrame(uint32_t colour);
// The frame's pixel, red in bits 0-7 (flushes the batch first).
uint32_t FramePixel(int x, int y);
} // namespace backendtest

class BackEndFrame : public ::testing::Test {
protected:
    static constexpr int kWidth = 64, kHeight = 48;
    // A fixture that needs a larger frame sets these before SetUp runs.
    int frameWidth = kWidth, frameHeight = kHeight;
    // False: the device is a null device (it keeps no texels).
    bool drawsTexels = true;
    void SetUp() override;
    void TearDown() override;
    // Everything the back end printed since the test began.
    static const std::string& Printed();
    static void ClearPrinted();
    // A rectangle of two triangles in 16-byte coloured vertices (colour
    // packed red first).
    static void Rect16(float x0, float y0, float x1, float y1, uint32_t colour);
    static void Clear(uint32_t colour);
    // The frame's pixel, red in bits 0-7 (flushes the batch first).
    static uint32_t Pixel(int x, int y);
};
