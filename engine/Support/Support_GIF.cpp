// The GIF writer and its colour quantiser. See Support_GIF.h.
#include "engine/Support/Support_GIF.h"

#include <gif_lib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"

// --- the fixed palette ------------------------------------------------------------------------------

void Gif_FixedPaletteEntry(int32_t index, uint8_t& red, uint8_t& green, uint8_t& blue) {
    // The index is split as three bits of red, three of green and two of blue. Each channel gets
    // the middle of its cell: index 224 has r = 7, g = 0, b = 0 and gives 239, 15, 31.
    const int32_t r = (index >> 5) & 7;
    const int32_t g = (index >> 2) & 7;
    const int32_t b = index & 3;
    red = static_cast<uint8_t>(std::floor((r + 0.5) * 255 * 0.125));
    green = static_cast<uint8_t>(std::floor((g + 0.5) * 255 * 0.125));
    blue = static_cast<uint8_t>(std::floor((b + 0.5) * 255 * 0.25));
}

// The inverse of Gif_FixedPaletteEntry: each channel is cut down to its cell, so every palette
// entry maps back to its own index. Red 200, green 100, blue 50 give 6 * 32 + 3 * 4 + 0 = 204.
uint8_t Gif_FixedIndex(uint32_t red, uint32_t green, uint32_t blue) {
    return static_cast<uint8_t>(((red & 0xFF) * 8 / 256) * 32 + ((green & 0xFF) * 8 / 256) * 4 +
                                (blue & 0xFF) * 4 / 256);
}

// --- the quantiser ----------------------------------------------------------------------------------

namespace gifwriter {
// How many times, roughly, Learn lowers its rate and radius in one run.
constexpr int kCycles = 100;
// Slots 0 to 2 hold black, white and the background. They take no part in the contest and are not
// moved by learning.
constexpr int kReserved = 3;
constexpr int kBackgroundSlot = 2;
constexpr int kLearning = 253;
constexpr int kInitRadius = 32;
// The radius is kept with six fraction bits, 32 << 6 = 2048, so that it can shrink by a thirtieth
// at a time. In whole units the integer division would give 0 from 29 down and the radius would
// stick there.
constexpr int kRadiusBiasShift = 6;
constexpr int kInitBiasRadius = kInitRadius << kRadiusBiasShift;
constexpr int kRadiusDecrease = 30;
// The rate used is alpha / kInitAlpha, so it starts at 1 and the first slot to win a contest lands
// exactly on its sample.
constexpr int kInitAlpha = 1024;
constexpr double kBeta = 1.0 / 1024;
constexpr double kBetaGamma = 1.0;
} // namespace gifwriter

NeuQuant::NeuQuant(int32_t samplingFactor) {
    using namespace gifwriter;
    if (samplingFactor < 1 || samplingFactor > 30) {
        VM_Error("Sample must be 1..30");
        // Clamped after the report, for when the call returns: m_sampling is a divisor in Learn
        // and must not be 0.
        samplingFactor = samplingFactor < 1 ? 1 : 30;
    }
    m_sampling = samplingFactor;
}

// Takes its own copy of the pixels, with red in the low byte and blue in bits 16 to 23. The old
// state is dropped first, so a failed Init leaves a pixel count of 0. Must run before Build, which
// uses the arrays set up here.
bool NeuQuant::Init(const uint32_t* pixels, int32_t width, int32_t height) {
    using namespace gifwriter;
    // Multiplied in 64 bits, so the limit below tests the true product and not a wrapped one.
    const int64_t count = width > 0 && height > 0 ? int64_t{width} * height : 0;
    m_pixelCount = 0;
    m_pixels.reset();
    if (count > INT32_MAX) return false;
    // Too few pixels for the prime stride the learning samples along; when
    // the error is caught the frame is quantised all the same.
    if (count < kNeuQuantMinPixels) VM_Error("Gif too small");
    // Taken from the system heap so that a frame too large for memory is
    // refused here instead of stopping the program.
    m_pixels.reset(static_cast<uint32_t*>(std::malloc(static_cast<size_t>(count > 0 ? count : 1) * 4)));
    if (!m_pixels) return false;
    if (count > 0) std::memcpy(m_pixels.get(), pixels, static_cast<size_t>(count) * 4);
    m_pixelCount = static_cast<int32_t>(count);
    SetUpArrays();
    return true;
}

// Columns are blue, green, red throughout the network and the colour map.
void NeuQuant::SetUpArrays() {
    using namespace gifwriter;
    for (int c = 0; c < 3; ++c) {
        m_network[0][c] = 0;
        m_network[1][c] = 255;
        // Only a placeholder: Learn puts the first sampled pixel here.
        m_network[kBackgroundSlot][c] = 0;
    }
    // The learning slots start as an even grey ramp: slot 3 is 0, slot 4 about 1.008, slot 129
    // about 127.
    for (int i = kReserved; i < kNetSize; ++i)
        for (int c = 0; c < 3; ++c)
            m_network[i][c] = (i - kReserved) * 255.0 / kLearning;
    for (int i = 0; i < kNetSize; ++i) {
        m_frequency[i] = 1.0 / kNetSize;
        m_bias[i] = 0;
    }
}

// Finds two winners: the slot nearest the sample, which pays for winning, and the slot nearest
// once bias is subtracted, which is returned to be moved. Slots that seldom win gain bias until
// they do, which spreads the palette over the image. Distance is the sum of the three channel
// differences, so at most 765 for colours in range.
int32_t NeuQuant::Contest(double b, double g, double r) {
    using namespace gifwriter;
    double bestd = 1e30;
    double bestBiasd = 1e30;
    int32_t bestPos = -1;
    int32_t bestBiasPos = -1;
    for (int i = kReserved; i < kNetSize; ++i) {
        const double* n = m_network[i];
        const double dist = std::fabs(n[0] - b) + std::fabs(n[1] - g) + std::fabs(n[2] - r);
        if (dist < bestd) {
            bestd = dist;
            bestPos = i;
        }
        const double biasDist = dist - m_bias[i];
        if (biasDist < bestBiasd) {
            bestBiasd = biasDist;
            bestBiasPos = i;
        }
        // Every contest shrinks each frequency by 1/1024 of itself and adds the result to the
        // bias. A slot that is nearest once in 200 contests settles near 1/200: it gains about 1
        // in bias over those contests and loses 1 at its win.
        m_frequency[i] -= m_frequency[i] * kBeta;
        m_bias[i] += kBetaGamma * m_frequency[i];
    }
    // Valid as an index because the first slot tried always beats 1e30.
    m_frequency[bestPos] += kBeta;
    m_bias[bestPos] -= kBetaGamma;
    return bestBiasPos;
}

// Pulls the slots around the winner towards the sample, less with distance. The winner itself is
// left to the caller. The radius must be above 0, since its square is a divisor; Learn calls this
// with 2 or more.
void NeuQuant::AlterNeighbours(double a, int32_t radius, int32_t i, double b, double g, double r) {
    using namespace gifwriter;
    // Both limits are exclusive, so the background slot is the stop on the low side and is not
    // moved itself.
    const int32_t lo = std::max(i - radius, kBackgroundSlot);
    const int32_t hi = std::min(i + radius, kNetSize);
    const double r2 = static_cast<double>(radius) * radius;
    int32_t j = i + 1;
    int32_t k = i - 1;
    int32_t q = 0;
    auto move = [&](int32_t at, double w) {
        double* n = m_network[at];
        n[0] -= (n[0] - b) * w;
        n[1] -= (n[1] - g) * w;
        n[2] -= (n[2] - r) * w;
    };
    while (j < hi || k > lo) {
        // q starts at 0, so the direct neighbours move at the full rate. With radius 4 and a = 0.5
        // the weights at distances 1, 2 and 3 are 0.5, 0.469 and 0.375. Near an end of the network
        // one side stops and the other goes on.
        const double w = a * (r2 - static_cast<double>(q) * q) / r2;
        ++q;
        if (j < hi) move(j++, w);
        if (k > lo) move(k--, w);
    }
}

void NeuQuant::Learn() {
    using namespace gifwriter;
    // 10000 pixels at sampling 10 give 1000 samples and an update after every 10. With fewer
    // pixels than the sampling factor there are no samples, and the starting ramp stays as the
    // palette.
    const int32_t sampled = m_pixelCount / m_sampling;
    // A frame sampling fewer than one cycle's worth of pixels would get a
    // step of 0 between schedule updates; it updates after every sample.
    const int32_t delta = std::max(sampled / kCycles, 1);
    double alpha = kInitAlpha;
    // Integer division: sampling 1 gives 30, 10 gives 33, 30 gives 39. At 33 each update takes
    // 1/33 off the rate, which leaves about 0.046 of it after 100 updates.
    const double alphaDecrease = 30 + (m_sampling - 1) / 3;
    int32_t biasRadius = kInitBiasRadius;
    int32_t radius = biasRadius >> kRadiusBiasShift;
    if (radius <= 1) radius = 0;
    int32_t step;
    // A prime stride that does not divide the pixel count visits every pixel before it repeats
    // one. With 998 pixels a stride of 499 would only alternate between two of them, so 491 is
    // taken. The last stride is reached only when the count is a multiple of the other three.
    if (m_pixelCount % 499 != 0)
        step = 499;
    else if (m_pixelCount % 491 != 0)
        step = 491;
    else if (m_pixelCount % 487 != 0)
        step = 487;
    else
        step = 503;
    int64_t pos = 0;
    for (int32_t i = 0; i < sampled;) {
        const uint32_t p = m_pixels[static_cast<size_t>(pos)];
        const double b = (p >> 16) & 0xFF;
        const double g = (p >> 8) & 0xFF;
        const double r = p & 0xFF;
        // The top left pixel becomes the background colour. It then matches its own slot exactly
        // below, so the first sample trains nothing.
        if (i == 0) {
            m_network[kBackgroundSlot][0] = b;
            m_network[kBackgroundSlot][1] = g;
            m_network[kBackgroundSlot][2] = r;
        }
        int32_t winner = -1;
        // Exact comparison works here because the reserved slots hold whole numbers from 0 to 255.
        // A pixel that matches one needs no learning slot, so it skips the contest and leaves the
        // frequencies alone.
        for (int k = 0; k < kReserved && winner < 0; ++k)
            if (m_network[k][0] == b && m_network[k][1] == g && m_network[k][2] == r) winner = k;
        if (winner < 0) winner = Contest(b, g, r);
        if (winner >= kReserved) {
            const double a = alpha / kInitAlpha;
            double* n = m_network[winner];
            n[0] -= (n[0] - b) * a;
            n[1] -= (n[1] - g) * a;
            n[2] -= (n[2] - r) * a;
            if (radius > 0) AlterNeighbours(a, radius, winner, b, g, r);
        }
        pos += step;
        // A loop, because a frame may be smaller than the stride: with 100 pixels, 499 comes down
        // to 99 in four steps.
        while (pos >= m_pixelCount)
            pos -= m_pixelCount;
        ++i;
        if (i % delta == 0) {
            // The first update takes 2048 to 1980, which is a radius of 30. Once the radius would
            // be 1 it becomes 0, and only the winner moves.
            biasRadius -= biasRadius / kRadiusDecrease;
            radius = biasRadius >> kRadiusBiasShift;
            if (radius <= 1) radius = 0;
            alpha -= alpha / alphaDecrease;
        }
    }
}

// Rounds the network to bytes for the colour map: 12.6 becomes 13. The fourth column keeps the
// slot's number from before Sort.
void NeuQuant::Fix() {
    using namespace gifwriter;
    for (int i = 0; i < kNetSize; ++i) {
        for (int c = 0; c < 3; ++c) {
            const int32_t v = static_cast<int32_t>(m_network[i][c] + 0.5);
            m_colourMap[i][c] = std::clamp(v, 0, 255);
        }
        m_colourMap[i][3] = i;
    }
}

// A selection sort of the colour map by green that fills m_greenIndex on the way, giving Map a
// place to start for each green level. All four columns are swapped together so that each colour
// stays whole.
void NeuQuant::Sort() {
    using namespace gifwriter;
    int32_t previous = 0;
    int32_t start = 0;
    for (int i = 0; i < kNetSize; ++i) {
        int32_t smallPos = i;
        int32_t smallVal = m_colourMap[i][1];
        for (int j = i + 1; j < kNetSize; ++j)
            if (m_colourMap[j][1] < smallVal) {
                smallPos = j;
                smallVal = m_colourMap[j][1];
            }
        if (smallPos != i)
            for (int c = 0; c < 4; ++c)
                std::swap(m_colourMap[i][c], m_colourMap[smallPos][c]);
        // A new green value closes the run before it. With greens 0, 0, 0, 10, reaching i = 3 sets
        // entry 0 to (0 + 3) >> 1 = 1, the middle of the run, and entries 1 to 9, which no slot
        // has, to 3.
        if (smallVal != previous) {
            m_greenIndex[previous] = (start + i) >> 1;
            for (int j = previous + 1; j < smallVal; ++j)
                m_greenIndex[j] = i;
            previous = smallVal;
            start = i;
        }
    }
    // The last run has no successor to close it, and greens above it start from the last slot.
    // Together with the loop this fills all 256 entries.
    m_greenIndex[previous] = (start + kNetSize - 1) >> 1;
    for (int j = previous + 1; j < 256; ++j)
        m_greenIndex[j] = kNetSize - 1;
}

// The order matters: Sort works on the rounded colours from Fix, and it decides the final palette
// positions. Colour and Map agree with each other only after this has run. Without pixels the
// palette is the starting one.
void NeuQuant::Build() {
    using namespace gifwriter;
    if (m_pixelCount > 0) Learn();
    Fix();
    Sort();
}

// Searches outwards from the slot that m_greenIndex names, upwards with i and downwards with j.
// The green difference alone is a lower bound of the distance and grows along each side, so a side
// ends once it reaches the best distance so far. On a tie the slot found first stays.
int32_t NeuQuant::Map(int32_t b, int32_t g, int32_t r) const {
    using namespace gifwriter;
    // Above the greatest distance between two byte colours, 765, so the first slot examined is
    // taken.
    int32_t bestd = 1000;
    int32_t best = -1;
    int32_t i = m_greenIndex[std::clamp(g, 0, 255)];
    int32_t j = i - 1;
    while (i < kNetSize || j >= 0) {
        if (i < kNetSize) {
            const int32_t* p = m_colourMap[i];
            int32_t dist = p[1] - g;
            // With g = 100 and a best distance of 12, the upward side ends at the first slot whose
            // green is 112 or more. Below g the difference is negative and does not stop it.
            if (dist >= bestd) {
                i = kNetSize;
            } else {
                dist = std::abs(dist) + std::abs(p[0] - b);
                // Red is added only while green and blue alone are still below the best.
                if (dist < bestd) {
                    dist += std::abs(p[2] - r);
                    if (dist < bestd) {
                        bestd = dist;
                        best = i;
                    }
                }
                ++i;
            }
        }
        if (j >= 0) {
            const int32_t* p = m_colourMap[j];
            int32_t dist = g - p[1];
            if (dist >= bestd) {
                j = -1;
            } else {
                dist = std::abs(dist) + std::abs(p[0] - b);
                if (dist < bestd) {
                    dist += std::abs(p[2] - r);
                    if (dist < bestd) {
                        bestd = dist;
                        best = j;
                    }
                }
                --j;
            }
        }
    }
    return best < 0 ? 0 : best;
}

void NeuQuant::Colour(int32_t k, uint8_t& red, uint8_t& green, uint8_t& blue) const {
    using namespace gifwriter;
    // k is a palette position after Sort, the same numbering that Map returns.
    const int32_t* e = m_colourMap[std::clamp(k, 0, kNetSize - 1)];
    blue = static_cast<uint8_t>(e[0]);
    green = static_cast<uint8_t>(e[1]);
    red = static_cast<uint8_t>(e[2]);
}

// --- the open GIFs ----------------------------------------------------------------------------------

namespace gifwriter {

// One GIF being built; its id is its position in g_Gifs. A null file marks the slot as free, and
// buffer is the index of the buffer that receives the encoded bytes.
struct OpenGif {
    GifFileType* file = nullptr;
    int32_t buffer = -1;
};

std::vector<OpenGif> g_Gifs;

// The slot is only chosen, not reserved: it stays free until Gif_Open stores a file in it, so a
// failed open uses up no id. When all are taken the table grows 1, 2, 4, 8 and so on.
int32_t AllocSlot() {
    for (size_t i = 0; i < g_Gifs.size(); ++i)
        if (g_Gifs[i].file == nullptr) return static_cast<int32_t>(i);
    const size_t first = g_Gifs.size();
    g_Gifs.resize(first == 0 ? 1 : first * 2);
    return static_cast<int32_t>(first);
}

// giflib's output callback. UserData carries the buffer index itself, not an address, and a return
// other than count tells giflib that the write failed.
int WriteToBuffer(GifFileType* file, const GifByteType* bytes, int count) {
    const int32_t buffer = static_cast<int32_t>(reinterpret_cast<intptr_t>(file->UserData));
    return Buffer_WriteRawByIndex(buffer, bytes, count) < 0 ? 0 : count;
}

// The caller owns the map returned; null when giflib cannot allocate it.
ColorMapObject* FixedMap() {
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    if (map == nullptr) return nullptr;
    for (int i = 0; i < 256; ++i)
        Gif_FixedPaletteEntry(i, map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
    return map;
}

// The pointer points into g_Gifs, so it must not be kept across Gif_Open, which may move the
// table, or Gif_CloseAll, which empties it.
OpenGif* Find(int32_t id) {
    if (id < 0 || static_cast<size_t>(id) >= g_Gifs.size() || g_Gifs[id].file == nullptr) return nullptr;
    return &g_Gifs[id];
}

// Builds the pixel byte by byte, so the first byte is in the low bits on any machine. The row
// offset is computed in size_t to keep large surfaces from overflowing an int. The caller checks
// the position.
uint32_t PixelAt(const uint8_t* pixels, int32_t sw, int32_t col, int32_t row) {
    const uint8_t* p = pixels + (static_cast<size_t>(row) * sw + col) * 4;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace gifwriter

int32_t Gif_Open(int32_t width, int32_t height, bool hasBackground, int32_t background) {
    using namespace gifwriter;
    const int32_t id = AllocSlot();
    const int32_t buffer = Buffer_Create(16384, 1, 1);
    if (buffer < 0) return -1;
    int error = 0;
    // The buffer index travels as giflib's user pointer and WriteToBuffer turns it back.
    GifFileType* file = EGifOpen(reinterpret_cast<void*>(static_cast<intptr_t>(buffer)), WriteToBuffer, &error);
    if (file == nullptr) {
        // Nobody else knows this buffer yet, so it has to go with the failed open.
        Buffer_Delete(buffer);
        return -1;
    }
    file->SWidth = width;
    file->SHeight = height;
    file->SColorResolution = 8;
    file->SBackGroundColor = 0;
    file->SColorMap = FixedMap();
    if (hasBackground) {
        // Red is in the low byte: 0x0000FF is full red and gives index 224.
        const uint32_t c = static_cast<uint32_t>(background);
        file->SBackGroundColor = Gif_FixedIndex(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
    g_Gifs[id] = OpenGif{file, buffer};
    return id;
}

bool Gif_IsOpen(int32_t id) {
    using namespace gifwriter;
    return Find(id) != nullptr;
}

// Adds one frame of the GIF's own size, with x and y choosing which part of the source it shows.
// Returns -1 for an unknown id or a frame that cannot be held, and 0 otherwise, including when
// there is nothing to draw. The frame is kept in memory by giflib until Gif_Finish.
int32_t Gif_AddFrame(int32_t id, const uint8_t* pixels, int32_t sw, int32_t sh, int32_t delay, int32_t x, int32_t y,
                     int32_t quality) {
    using namespace gifwriter;
    OpenGif* gif = Find(id);
    if (gif == nullptr) return -1;
    GifFileType* file = gif->file;
    const int32_t w = file->SWidth;
    const int32_t h = file->SHeight;
    if (w <= 0 || h <= 0 || pixels == nullptr) return 0;
    int32_t sampling;
    // 0 means the fixed palette and no quantiser; otherwise this is the quantiser's sampling
    // factor, where 1 looks at the most pixels and 30 at the fewest. Quality 2 and anything
    // unlisted give 10.
    switch (quality) {
    case 0: sampling = 0; break;
    case 1: sampling = 30; break;
    case 3: sampling = 1; break;
    default: sampling = 10; break;
    }
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    // giflib's image record and the quantiser count a frame's pixels in an
    // int: a larger frame cannot be held, and is dropped as one whose raster
    // cannot be allocated.
    if (count > static_cast<size_t>(INT32_MAX)) return -1;

    SavedImage record;
    std::memset(&record, 0, sizeof record);
    record.ImageDesc.Left = 0;
    record.ImageDesc.Top = 0;
    record.ImageDesc.Width = w;
    record.ImageDesc.Height = h;
    record.ImageDesc.Interlace = false;
    ColorMapObject* localMap = sampling > 0 ? GifMakeMapObject(256, nullptr) : nullptr;
    // With the fixed palette this borrows the handle's own map, which must not be freed here. That
    // is why localMap is kept apart and is the only map released below.
    record.ImageDesc.ColorMap = sampling > 0 ? localMap : file->SColorMap;

    static const GifByteType kNetscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoop[] = {1, 0, 0};
    GifAddExtensionBlock(&record.ExtensionBlockCount, &record.ExtensionBlocks, APPLICATION_EXT_FUNC_CODE,
                         sizeof kNetscape, const_cast<GifByteType*>(kNetscape));
    // The continuation block carries the data of the application block before it, so the two must
    // stay in this order.
    GifAddExtensionBlock(&record.ExtensionBlockCount, &record.ExtensionBlocks, CONTINUE_EXT_FUNC_CODE, sizeof kLoop,
                         const_cast<GifByteType*>(kLoop));
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.UserInputFlag = false;
    // GIF counts the delay in hundredths of a second: 10 shows the frame for 0.1 s.
    gcb.DelayTime = delay;
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType gcbBytes[4];
    const size_t gcbLength = EGifGCBToExtension(&gcb, gcbBytes);
    GifAddExtensionBlock(&record.ExtensionBlockCount, &record.ExtensionBlocks, GRAPHICS_EXT_FUNC_CODE,
                         static_cast<unsigned int>(gcbLength), gcbBytes);

    // The frame's memory comes from the system heap, which reports a failure
    // (the program's own allocator would stop the program): without it the
    // record is dropped.
    std::unique_ptr<GifByteType, void (*)(void*)> raster(static_cast<GifByteType*>(std::malloc(count)), std::free);
    std::unique_ptr<uint32_t, void (*)(void*)> block(
        sampling > 0 ? static_cast<uint32_t*>(std::calloc(count, sizeof(uint32_t))) : nullptr, std::free);
    // Releases what the record gathered so far; the raster and the pixel block free themselves.
    const auto drop = [&] {
        GifFreeExtensions(&record.ExtensionBlockCount, &record.ExtensionBlocks);
        if (localMap != nullptr) GifFreeMapObject(localMap);
        return -1;
    };
    if (!raster || (sampling > 0 && (!block || localMap == nullptr))) return drop();
    GifByteType* bytes = raster.get();
    // With the fixed palette, frame pixels outside the source keep this index. In the quantised
    // path every byte is overwritten below, and uncovered pixels enter as the zeros of calloc.
    std::memset(bytes, static_cast<GifByteType>(file->SBackGroundColor), count);
    auto inside = [&](int32_t col, int32_t row) { return col >= 0 && col < sw && row >= 0 && row < sh; };
    if (sampling == 0) {
        for (int32_t i = 0; i < h; ++i)
            for (int32_t j = 0; j < w; ++j) {
                // Added in 64 bits so that a large offset cannot overflow. With x = 5 frame column
                // 0 shows source column 5; with x = -5 the first five columns stay uncovered.
                const int64_t sx = static_cast<int64_t>(j) + x;
                const int64_t sy = static_cast<int64_t>(i) + y;
                if (sx < 0 || sx >= sw || sy < 0 || sy >= sh) continue;
                const uint32_t p = PixelAt(pixels, sw, static_cast<int32_t>(sx), static_cast<int32_t>(sy));
                bytes[static_cast<size_t>(i) * w + j] = Gif_FixedIndex(p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF);
            }
    } else {
        for (int32_t i = 0; i < h; ++i)
            for (int32_t j = 0; j < w; ++j) {
                const int64_t sx = static_cast<int64_t>(j) + x;
                const int64_t sy = static_cast<int64_t>(i) + y;
                // Only the upper side needs a check before the cast: the column and row are not
                // negative, so the sum cannot fall below the int range.
                if (sx > INT32_MAX || sy > INT32_MAX || !inside(static_cast<int32_t>(sx), static_cast<int32_t>(sy)))
                    continue;
                block.get()[static_cast<size_t>(i) * w + j] =
                    PixelAt(pixels, sw, static_cast<int32_t>(sx), static_cast<int32_t>(sy));
            }
        // A new quantiser for each frame, so each has its own palette, stored in localMap.
        NeuQuant quant(sampling);
        if (!quant.Init(block.get(), w, h)) return drop();
        quant.Build();
        // Read after Build, when positions are final, so that the indexes from Map below name
        // these same colours.
        for (int k = 0; k < 256; ++k)
            quant.Colour(k, localMap->Colors[k].Red, localMap->Colors[k].Green, localMap->Colors[k].Blue);
        for (size_t n = 0; n < count; ++n) {
            const uint32_t p = block.get()[n];
            bytes[n] = static_cast<GifByteType>(
                quant.Map(static_cast<int32_t>((p >> 16) & 0xFF), static_cast<int32_t>((p >> 8) & 0xFF),
                          static_cast<int32_t>(p & 0xFF)));
        }
    }
    record.RasterBits = bytes;
    // giflib copies the raster and the colour map into the saved image, which is why the local
    // ones can be freed afterwards.
    SavedImage* saved = GifMakeSavedImage(file, &record);
    if (saved != nullptr && saved->ExtensionBlockCount != record.ExtensionBlockCount) {
        // giflib 5.2 copies the list of blocks (sharing their bytes) but
        // leaves the frame's count at 0, so the blocks would never be
        // written: the frame takes this list over instead of its copy.
        free(saved->ExtensionBlocks);
        saved->ExtensionBlocks = record.ExtensionBlocks;
        saved->ExtensionBlockCount = record.ExtensionBlockCount;
        // Cleared so that the call below does not free the blocks the saved frame now owns.
        record.ExtensionBlocks = nullptr;
        record.ExtensionBlockCount = 0;
    }
    GifFreeExtensions(&record.ExtensionBlockCount, &record.ExtensionBlocks);
    if (localMap != nullptr) GifFreeMapObject(localMap);
    return 0;
}

namespace gifwriter {

// giflib's writer copies the global colour map when it writes the screen
// and closes the handle without freeing the frames it kept: both are freed
// here, from what the handle held before.
struct HeldByHandle {
    ColorMapObject* screenMap;
    SavedImage* images;
    int imageCount;
};
// Only the pointers are noted, so this has to run before the handle is written or closed; after
// that the handle must not be read.
HeldByHandle Held(GifFileType* file) {
    return HeldByHandle{file->SColorMap, file->SavedImages, file->ImageCount};
}
// A blank handle on the stack carries the frames to GifFreeSavedImages. screenMapFreed tells
// whether closing has already freed the noted map, which would otherwise be freed twice.
void FreeHeld(const HeldByHandle& held, bool screenMapFreed) {
    GifFileType frames;
    std::memset(&frames, 0, sizeof frames);
    frames.SavedImages = held.images;
    frames.ImageCount = held.imageCount;
    GifFreeSavedImages(&frames);
    if (!screenMapFreed && held.screenMap != nullptr) GifFreeMapObject(held.screenMap);
}

} // namespace gifwriter

// Encodes the GIF and passes its buffer to the caller, who must delete it. The slot is then free
// and the id may be given out again.
int32_t Gif_Finish(int32_t id) {
    using namespace gifwriter;
    OpenGif* gif = Find(id);
    if (gif == nullptr) return -1;
    const int32_t buffer = gif->buffer;
    const HeldByHandle held = Held(gif->file);
    // The frames carry extension blocks, which need the 89a header.
    EGifSetGifVersion(gif->file, true);
    // Writes screen, frames and trailer through WriteToBuffer, then closes the handle.
    EGifSpew(gif->file);
    // Writing replaced the handle's colour map by a copy, so the noted original is still to be
    // freed.
    FreeHeld(held, false);
    *gif = OpenGif{};
    return buffer;
}

// Drops every GIF that was not finished, along with its buffer, which no caller has been given.
void Gif_CloseAll() {
    using namespace gifwriter;
    for (OpenGif& gif : g_Gifs) {
        if (gif.file == nullptr) continue;
        const HeldByHandle held = Held(gif.file);
        int error = 0;
        // No screen was written here, so the handle still has its original colour map and closing
        // frees it. Closing also writes a trailer byte, so the buffer must outlive this call.
        EGifCloseFile(gif.file, &error);
        FreeHeld(held, true);
        Buffer_Delete(gif.buffer);
    }
    g_Gifs.clear();
}

// --- the built-ins ----------------------------------------------------------------------------------

namespace gifwriter {

// Runs a built-in by name without instances and drops its result; an unknown name does nothing.
void CallBuiltin(const char* name, int argc, ScriptValue* args) {
    const int32_t index = Builtin_FindByName(name);
    BuiltinCallback callback = nullptr;
    if (index < 0 || !Builtin_GetEntry(index, nullptr, &callback, nullptr) || callback == nullptr) return;
    ScriptValue result;
    callback(result, nullptr, nullptr, argc, args);
}

KK_BUILTIN(F_GifOpen) {
    ScriptValue_SetReal(&result, -1);
    if (argc < 2) {
        Error_Report("gif_open: must specify dimensions for gif", false);
        return;
    }
    // Read first to last: inside the call's argument list the compiler
    // would choose the order, and the error would name another argument.
    const int32_t width = Arg_GetInt32(args, 0);
    const int32_t height = Arg_GetInt32(args, 1);
    // The argument's presence is passed on separately, because 0 is a valid background colour,
    // black.
    const int32_t background = argc >= 3 ? Arg_GetInt32(args, 2) : 0;
    ScriptValue_SetReal(&result, Gif_Open(width, height, argc >= 3, background));
}

KK_BUILTIN(F_GifAddSurface) {
    BuiltinArgs<3> a(argc, args);
    ScriptValue_SetReal(&result, -1);
    const int32_t id = Arg_GetInt32(a, 0);
    const int32_t surface = Arg_GetInt32(a, 1);
    const int32_t delay = Arg_GetInt32(a, 2);
    // The offset is read only when both parts are given; with four arguments it stays 0, 0.
    const int32_t x = argc >= 5 ? Arg_GetInt32(args, 3) : 0;
    const int32_t y = argc >= 5 ? Arg_GetInt32(args, 4) : 0;
    const int32_t quality = argc == 6 ? Arg_GetInt32(args, 5) : 10;
    if (!Gif_IsOpen(id) || !Surface_Exists(surface)) return;
    const int32_t sw = Surface_GetWidth(surface);
    const int32_t sh = Surface_GetHeight(surface);
    GRTexture* texture = Texture_GetTexture(Surface_GetTexture(surface));
    std::vector<uint8_t> pixels;
    if (texture != nullptr && sw > 0 && sh > 0) pixels = GR_D3D_ReadTexturePixels(texture, 0, 0, sw, sh);
    // From here a surface whose pixels cannot be read gives 0, while an unknown GIF or surface has
    // already left with -1.
    ScriptValue_SetReal(&result, 0);
    // The empty test catches a surface without area, where 0 bytes wanted and 0 received would
    // pass the size test.
    if (pixels.size() < static_cast<size_t>(sw) * static_cast<size_t>(sh) * 4 || pixels.empty()) return;
    ScriptValue_SetReal(&result, Gif_AddFrame(id, pixels.data(), sw, sh, delay, x, y, quality));
}

KK_BUILTIN(F_GifSave) {
    BuiltinArgs<2> a(argc, args);
    ScriptValue_SetReal(&result, -1);
    // The finished buffer belongs to this function, so it is saved and then deleted here; call[0]
    // holds its index for both calls.
    const int32_t buffer = Gif_Finish(Arg_GetInt32(a, 0));
    if (buffer < 0) return;
    ScriptValue call[2];
    ScriptValue_SetReal(&call[0], buffer);
    ScriptValue_SetString(&call[1], TextArg(a, 1).c_str());
    CallBuiltin("buffer_save", 2, call);
    CallBuiltin("buffer_delete", 1, call);
    ScriptValue_SetReal(&result, 0);
}

KK_BUILTIN(F_GifSaveBuffer) {
    BuiltinArgs<1> a(argc, args);
    // Here the buffer passes to the script, which has to delete it.
    ScriptValue_SetReal(&result, Gif_Finish(Arg_GetInt32(a, 0)));
}

} // namespace gifwriter

void Gif_RegisterBuiltins() {
    using namespace gifwriter;
    Builtin_Register("gif_add_surface", F_GifAddSurface, 3);
    Builtin_Register("gif_save", F_GifSave, 2);
    Builtin_Register("gif_save_buffer", F_GifSaveBuffer, 1);
    // Registered with -1 where the others give a count; F_GifOpen checks its own arguments.
    Builtin_Register("gif_open", F_GifOpen, -1);
}
