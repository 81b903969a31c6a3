// The streamed music loops (see MusicLoops.h).
#include "tools/gamedata/MusicLoops.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

namespace kkgame {

namespace {

// Synthesises music tracks in memory and compresses them. A track's index in the key list drives
// the rest: MusicFiles walks the list, MusicLoopSamples turns the index into pitch, tune, tempo
// and length, and EncodeOggVorbis wraps the samples in an Ogg stream. Both steps must be given the
// same sample rate, or pitch and speed shift on playback.
constexpr int32_t kMusicRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// Eight notes a loop, as steps of a pentatonic scale.
constexpr int32_t kFigures[6][8] = {{0, 2, 4, 2, 3, 1, 4, 0}, {0, 4, 3, 4, 1, 2, 0, 2}, {4, 3, 2, 1, 0, 1, 2, 3},
                                    {0, 0, 2, 2, 4, 4, 3, 1}, {2, 4, 0, 3, 1, 4, 2, 0}, {0, 1, 0, 3, 0, 2, 4, 2}};
// Semitones above the root. The entries of kFigures index this table, so they must stay within 0
// to 4.
constexpr int32_t kPentatonic[5] = {0, 2, 4, 7, 9};

void Append(std::vector<uint8_t>& out, const unsigned char* data, long length) {
    out.insert(out.end(), data, data + length);
}

} // namespace

// The order is part of the sound, so a name inserted in the middle changes the tracks after it.
// The list is built on the first call and the reference stays valid until the program exits.
const std::vector<std::string>& MusicKeys() {
    static const std::vector<std::string> keys = {
        "title",   "bgm00",   "bgm01",   "bgm02",   "bgm03",   "bgm04",   "boss00",  "boss01",
        "boss02",  "boss03",  "boss04",  "boss05",  "end",     "end2",    "gameover", "ivent00",
        "ivent01", "ivent02", "ivent03", "ivent04", "ivent05", "ivent06", "ivent07", "ivent08"};
    return keys;
}

std::vector<float> MusicLoopSamples(size_t k, int32_t sampleRate) {
    // A key a fifth round the circle per track (the second twelve an octave
    // up), a figure and a tempo of its own, and a low drone under the tune.
    // The screens that play their music once (the title, the game over, the
    // endings) get the figure a dozen times over; the loops twice.
    const std::string& key = MusicKeys()[k];
    const bool once = key == "title" || key == "gameover" || key == "end" || key == "end2";
    const size_t notes = once ? 96 : 16;
    const double octave = k >= 12 ? 2.0 : 1.0;
    // Seven semitones a track, wrapped into one octave: k = 1 gives 147 * 2^(7/12), about 220 Hz,
    // and k = 2 wraps 14 to 2, about 165 Hz.
    const double root = 147.0 * octave * std::pow(2.0, static_cast<double>((k * 7) % 12) / 12.0);
    const int32_t* figure = kFigures[k % 6];
    const double noteSeconds = 0.25 + 0.05 * static_cast<double>(k % 4);
    // Rounded down to whole samples: track 0 at 22050 Hz gets 5512 a note, so its 96 notes last
    // about 24 seconds.
    const size_t noteSamples = static_cast<size_t>(noteSeconds * sampleRate);
    std::vector<float> out(noteSamples * notes);
    // Both phases run on from note to note; restarting them would make the drone jump at note
    // boundaries.
    double phase = 0.0, drone = 0.0;
    for (size_t n = 0; n < notes; ++n) {
        const double f = root * std::pow(2.0, kPentatonic[figure[n % 8]] / 12.0);
        for (size_t i = 0; i < noteSamples; ++i) {
            const double t = static_cast<double>(i) / static_cast<double>(noteSamples);
            // A quick rise and a gentle fall in each note, no click between.
            const double envelope = std::min(1.0, t * 40.0) * (1.0 - 0.4 * t) * std::min(1.0, (1.0 - t) * 40.0);
            phase += 2.0 * kPi * f / sampleRate;
            drone += 2.0 * kPi * (root / 2.0) / sampleRate;
            // The weights add up to 0.7, which keeps the mix inside -1..1.
            const double v = 0.5 * envelope * std::sin(phase) + 0.2 * std::sin(drone);
            out[n * noteSamples + i] = static_cast<float>(v);
        }
    }
    // The drone fades in and out over the first and last 20 ms, so the seam
    // of the loop is smooth.
    const size_t edge = static_cast<size_t>(sampleRate / 50);
    // At 22050 Hz edge is 441. The gain is 0 at i = 0, so the first and last samples are both
    // silent.
    for (size_t i = 0; i < edge && i < out.size(); ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(edge);
        out[i] *= g;
        out[out.size() - 1 - i] *= g;
    }
    return out;
}

std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& samples, int32_t sampleRate, int32_t serial) {
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, sampleRate, 0.3f) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flushing forces the headers out now, so that audio begins on a fresh page, as Vorbis in Ogg
    // requires.
    while (ogg_stream_flush(&stream, &page) != 0) {
        // The page points into the stream's own memory, so it is copied before the next call on
        // the stream.
        Append(out, page.header, page.header_len);
        Append(out, page.body, page.body_len);
    }
    constexpr size_t kChunk = 1024;
    bool ended = false;
    for (size_t at = 0; !ended;) {
        // The position never passes the end, so the subtraction cannot wrap: 2500 samples go in as
        // 1024, 1024, 452 and then 0.
        const size_t n = std::min(kChunk, samples.size() - at);
        if (n == 0) {
            // Zero samples tells the encoder that the input is over; it then releases its last
            // blocks and marks the final packet as the end of the stream.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            std::copy(samples.begin() + static_cast<std::ptrdiff_t>(at),
                      samples.begin() + static_cast<std::ptrdiff_t>(at + n), buffer[0]);
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    Append(out, page.header, page.header_len);
                    Append(out, page.body, page.body_len);
                    if (ogg_page_eos(&page) != 0) ended = true;
                }
            }
        }
        if (n == 0) ended = true;
    }
    while (ogg_stream_flush(&stream, &page) != 0) {
        Append(out, page.header, page.header_len);
        Append(out, page.body, page.body_len);
    }
    // The info is cleared last because the dsp state points to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<IncludedFile> MusicFiles() {
    std::vector<IncludedFile> files;
    const std::vector<std::string>& keys = MusicKeys();
    // Serials run from 1. A track that fails to encode still gets its entry, with no bytes.
    for (size_t k = 0; k < keys.size(); ++k)
        files.push_back({"data/" + keys[k] + ".ogg",
                         EncodeOggVorbis(MusicLoopSamples(k, kMusicRate), kMusicRate, static_cast<int32_t>(k) + 1)});
    return files;
}

} // namespace kkgame
