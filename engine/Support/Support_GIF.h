// The GIF writer: animated GIFs recorded from surfaces. Frames are mapped
// to a fixed 3-3-2 palette or to a palette of their own built by the
// NeuQuant quantiser; giflib writes the file into a growing buffer.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

// The fixed palette: index r * 32 + g * 4 + b (r, g in 0..7, b in 0..3).
void Gif_FixedPaletteEntry(int32_t index, uint8_t& red, uint8_t& green, uint8_t& blue);
uint8_t Gif_FixedIndex(uint32_t red, uint32_t green, uint32_t blue);

// Frames below this many pixels are too small for the quantiser's prime
// stride: quantising one raises the runtime error "Gif too small".
constexpr int32_t kNeuQuantMinPixels = 503;

// A neural-net colour quantiser with three reserved colours (black, white
// and the frame's first sampled colour), working in doubles.
class NeuQuant {
public:
    static constexpr int kNetSize = 256;
    // A factor outside 1..30 raises the runtime error "Sample must be 1..30".
    explicit NeuQuant(int32_t samplingFactor);
    // Pixel words: red in bits 0-7, green 8-15, blue 16-23. Fewer than
    // kNeuQuantMinPixels raise the runtime error "Gif too small". False,
    // with no pixels kept, when the copy of the pixels cannot be allocated.
    bool Init(const uint32_t* pixels, int32_t width, int32_t height);
    void Build();
    int32_t Map(int32_t blue, int32_t green, int32_t red) const;
    // Entry k of the built palette.
    void Colour(int32_t k, uint8_t& red, uint8_t& green, uint8_t& blue) const;

private:
    void SetUpArrays();
    void Learn();
    int32_t Contest(double b, double g, double r);
    void AlterNeighbours(double a, int32_t radius, int32_t i, double b, double g, double r);
    void Fix();
    void Sort();

    double m_network[kNetSize][3] = {};
    int32_t m_colourMap[kNetSize][4] = {};
    int32_t m_greenIndex[256] = {};
    double m_bias[kNetSize] = {};
    double m_frequency[kNetSize] = {};
    struct FreeBlock {
        void operator()(void* block) const { std::free(block); }
    };
    std::unique_ptr<uint32_t[], FreeBlock> m_pixels;
    int32_t m_pixelCount = 0;
    int32_t m_sampling = 1;
};

// The writer's operations by id (the built-ins' back ends).
// A new GIF of that size: its id, or -1. A background colour (red + green *
// 256 + blue * 65536) picks the background index from the fixed palette.
int32_t Gif_Open(int32_t width, int32_t height, bool hasBackground, int32_t background);
bool Gif_IsOpen(int32_t id);
// Appends a frame from sw x sh pixels (4 bytes red, green, blue, alpha;
// rows from the top), offset by x, y into the source. Quality 0 maps to the
// fixed palette, 1/2/3 quantise with sampling 30/10/1, others with 10.
// 0, or -1 for an id with no open GIF and when the frame's memory cannot be
// allocated (the frame is then dropped).
int32_t Gif_AddFrame(int32_t id, const uint8_t* pixels, int32_t sw, int32_t sh, int32_t delay, int32_t x, int32_t y,
                     int32_t quality);
// Writes the whole file into the GIF's buffer, closes the GIF and frees
// its id: the buffer id, or -1.
int32_t Gif_Finish(int32_t id);
// Closes every GIF (game end, tests).
void Gif_CloseAll();

void Gif_RegisterBuiltins();
