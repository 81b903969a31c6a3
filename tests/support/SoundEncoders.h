// Sounds made at run time for tests and fuzz seeds: PCM WAV images and Ogg
// Vorbis sines encoded with the Vorbis encoder (link vorbisenc).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <vorbis/vorbisenc.h>

namespace soundenc {

// Low byte first, as WAV wants it; bits above 16 are dropped. 0x1234 gives 34 12.
inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
// The low half goes first, so 0x11223344 gives 44 33 22 11.
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A PCM WAV image of 16-bit samples (interleaved when stereo).
inline std::vector<uint8_t> Wav16(const std::vector<int16_t>& samples, int channels, int rate) {
    std::vector<uint8_t> w;
    // `samples` counts the values of all channels, so the channel count plays no part in the data
    // size.
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    w.insert(w.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
    // data header make 36. With 100 samples it is 236.
    Put32(w, 36 + bytes);
    w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(w, 16);
    // Format 1 is plain PCM.
    Put16(w, 1);
    Put16(w, static_cast<uint32_t>(channels));
    Put32(w, static_cast<uint32_t>(rate));
    // Bytes per second: 44100 Hz in stereo gives 176400. The next field is the size of one frame,
    // 4 in that case.
    Put32(w, static_cast<uint32_t>(rate * channels * 2));
    Put16(w, static_cast<uint32_t>(channels * 2));
    Put16(w, 16);
    w.insert(w.end(), {'d', 'a', 't', 'a'});
    Put32(w, bytes);
    for (int16_t s : samples) Put16(w, static_cast<uint16_t>(s));
    return w;
}

// Starts at zero phase. The level must lie within -1 to 1 to keep the samples in 16 bits, and
// `frames` must not be negative.
inline std::vector<int16_t> Sine(int frames, int rate, double hz, double level) {
    std::vector<int16_t> out(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        out[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(level * 32767.0 * std::sin(2.0 * M_PI * hz * i / rate)));
    return out;
}

// An Ogg Vorbis stream of a mono sine, `frames` frames long.
inline std::vector<uint8_t> OggSine(int frames, int rate, double hz) {
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // If the encoder refuses the rate, the caller gets an empty vector.
    if (vorbis_encode_init_vbr(&vi, 1, rate, 0.3f) != 0) return out;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // A fixed serial number, so that it does not vary between runs.
    ogg_stream_init(&os, 1234);
    ogg_packet header, comment, code;
    // A Vorbis stream opens with these three header packets in this order. The flush below ends
    // their page, so the audio starts on a fresh one.
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    ogg_page page;
    auto emit = [&](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    while (ogg_stream_flush(&os, &page) != 0) emit(page);
    const std::vector<int16_t> pcm = Sine(frames, rate, hz, 0.5);
    int done = 0;
    bool eos = false;
    while (!eos) {
        // Blocks of up to 1024 frames; 2500 frames go in as 1024, 1024 and 452, and the next turn
        // finds 0 left.
        const int n = std::min(1024, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, n);
            for (int i = 0; i < n; ++i) buffer[0][i] = pcm[static_cast<size_t>(done + i)] / 32768.0f;
            vorbis_analysis_wrote(&vd, n);
            done += n;
        } else {
            // A count of 0 tells the encoder that the input has ended, so it marks the last packet
            // as the end of the stream.
            vorbis_analysis_wrote(&vd, 0);
        }
        // One write may complete no block or several, so blocks and their packets are drained
        // before more samples go in.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (!eos && ogg_stream_pageout(&os, &page) != 0) {
                    emit(page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        // Writes out what is still held back if no end page has come, and makes sure that the loop
        // ends.
        if (n <= 0 && !eos) {
            while (ogg_stream_flush(&os, &page) != 0) emit(page);
            eos = true;
        }
    }
    // Cleared from the users to what they use: the block before the encoder state, and the info
    // last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

} // namespace soundenc
