// The devices' common player: a play is a range of frames of the source,
// pulled by the stream's fill and heard as the stream counts them; its
// position is where it started plus what has been heard (round again in a
// repeating play), and it ends when the stream has played everything up
// to its end. Without a stream of the mixer, a clock stream stands in: it
// pulls nothing and counts frames as time goes by.
#include <algorithm>
#include <chrono>

#include "platform/MciDevice.h"

namespace {

class CClockStream final : public IHostMciStream {
public:
    explicit CClockStream(int rate) : m_rate(rate) {}
    void Play() override {
        if (m_running) return;
        m_running = true;
        m_since = Clock::now();
    }
    void Pause() override {
        m_counted = PlayedFrames();
        m_running = false;
    }
    void Flush() override {
        m_running = false;
        m_counted = 0;
    }
    void SetVolume(float) override {}
    int64_t PlayedFrames() override {
        if (!m_running) return m_counted;
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - m_since).count();
        return m_counted + us * m_rate / 1000000;
    }
    bool Drained() override { return false; }

private:
    using Clock = std::chrono::steady_clock;
    int m_rate;
    bool m_running = false;
    int64_t m_counted = 0;
    Clock::time_point m_since;
};

} // namespace

CMciPlayer::CMciPlayer(IMciSource& source, int rate, int channels)
    : m_source(source), m_channels(channels) {
    m_stream = Mci_OpenStream(rate, channels, Fill, this);
    if (!m_stream) m_stream = std::make_unique<CClockStream>(rate);
    m_stream->SetVolume(1.0f);
}

CMciPlayer::~CMciPlayer() {
    // No fill may run once the player starts going.
    m_stream.reset();
}

int CMciPlayer::Fill(void* user, int16_t* out, int frames) {
    auto* self = static_cast<CMciPlayer*>(user);
    std::lock_guard<std::mutex> hold(self->m_lock);
    return self->FillLocked(out, frames);
}

int CMciPlayer::FillLocked(int16_t* out, int frames) {
    int written = 0;
    bool rewound = false;
    while (written < frames) {
        if (m_readAt >= m_to) {
            // A repeating play goes round; one round a fill, so a source
            // that gives nothing cannot keep it turning.
            if (!m_repeat || m_to <= m_from || rewound || !m_source.Seek(m_from)) break;
            m_readAt = m_from;
            rewound = true;
        }
        const int want = static_cast<int>(std::min<int64_t>(frames - written, m_to - m_readAt));
        const int got = m_source.Read(out + static_cast<size_t>(written) * static_cast<size_t>(m_channels), want);
        if (got <= 0) {
            // The data ended before the play's end: a repeating play goes
            // round from there.
            if (!m_repeat) break;
            m_to = m_readAt;
            continue;
        }
        m_readAt += got;
        written += got;
    }
    return written;
}

void CMciPlayer::Play(int64_t from, int64_t to, bool repeat) {
    m_stream->Flush();
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_from = from;
        m_to = std::max(from, to);
        m_repeat = repeat;
        m_readAt = from;
        if (!m_source.Seek(from)) m_readAt = m_to;
    }
    m_stoppedAt = from;
    m_mode = Mode::Playing;
    m_stream->Play();
}

void CMciPlayer::Pause() {
    if (GetMode() != Mode::Playing) return;
    m_stream->Pause();
    m_mode = Mode::Paused;
}

bool CMciPlayer::Resume() {
    if (m_mode != Mode::Paused) return false;
    m_mode = Mode::Playing;
    m_stream->Play();
    return true;
}

void CMciPlayer::Stop() {
    if (m_mode == Mode::Stopped) return;
    m_stoppedAt = Position();
    m_stream->Flush();
    m_mode = Mode::Stopped;
}

void CMciPlayer::Seek(int64_t frame) {
    m_stream->Flush();
    m_mode = Mode::Stopped;
    m_stoppedAt = frame;
}

CMciPlayer::Range CMciPlayer::PlayRange() {
    std::lock_guard<std::mutex> hold(m_lock);
    // A repeating play that ran dry at its start has nowhere to go round.
    return {m_from, m_to, m_repeat && m_to > m_from};
}

int64_t CMciPlayer::Position() {
    CheckEnd();
    if (m_mode == Mode::Stopped) return m_stoppedAt;
    const int64_t heard = m_stream->PlayedFrames();
    const Range r = PlayRange();
    return r.repeat ? r.from + heard % (r.to - r.from) : std::min(r.from + heard, r.to);
}

CMciPlayer::Mode CMciPlayer::GetMode() {
    CheckEnd();
    return m_mode;
}

void CMciPlayer::CheckEnd() {
    if (m_mode != Mode::Playing) return;
    const Range r = PlayRange();
    if (r.repeat) return;
    const int64_t heard = m_stream->PlayedFrames();
    if (r.from + heard < r.to && !m_stream->Drained()) return;
    m_stoppedAt = std::min(r.from + heard, r.to);
    m_stream->Flush();
    m_mode = Mode::Stopped;
}

void CMciPlayer::SetVolume(int level) {
    m_volume = std::clamp(level, 0, 1000);
    m_stream->SetVolume(static_cast<float>(m_volume) / 1000.0f);
}

// --- the verbs both device types share -----------------------------------------------------------------

int CMciPlayerDevice::Command(const std::string& verb, CMciWords& words, std::string& answer) {
    if (Mci_SameText(verb, "status")) return Status(words, answer);
    if (Mci_SameText(verb, "set")) return Set(words);
    if (Mci_SameText(verb, "setaudio")) return SetAudio(words);
    if (!Ready()) return MCI_ERR_DEVICE_NOT_READY;
    if (Mci_SameText(verb, "play")) return Play(words);
    if (Mci_SameText(verb, "seek")) return Seek(words);
    if (!words.Done()) return HOSTMCI_ERR_UNRECOGNIZED_KEYWORD;
    if (Mci_SameText(verb, "pause")) m_player->Pause();
    else if (Mci_SameText(verb, "resume")) m_player->Resume();
    else if (Mci_SameText(verb, "stop")) m_player->Stop();
    else return HOSTMCI_ERR_UNRECOGNIZED_COMMAND;
    return MCI_OK;
}

// "play [from <position>] [to <position>] [repeat]": from where it stands
// when no start is given, to the end of the media when no end is.
int CMciPlayerDevice::Play(CMciWords& words) {
    int64_t from = -1, to = -1;
    bool repeat = false;
    while (!words.Done()) {
        int64_t* target = words.Take("from") ? &from : words.Take("to") ? &to : nullptr;
        if (target) {
            if (*target >= 0) return MCI_ERR_DUPLICATE_FLAGS;
            std::string word;
            if (!words.Next(word)) return MCI_ERR_MISSING_PARAMETER;
            if (const int error = ParsePosition(word, *target)) return error;
        } else if (words.Take("repeat")) {
            repeat = true;
        } else {
            return HOSTMCI_ERR_UNRECOGNIZED_KEYWORD;
        }
    }
    const int64_t start = MediaStart(), end = MediaEnd();
    if (from < 0) from = std::clamp(m_player->Position(), start, end);
    if (to < 0) to = end;
    if (from > end || to > end || from > to) return MCI_ERR_OUTOFRANGE;
    m_player->Play(from, to, repeat);
    return MCI_OK;
}

// "seek to <position> | start | end": stopped there.
int CMciPlayerDevice::Seek(CMciWords& words) {
    int64_t frame = 0;
    if (words.Take("to", "start")) {
        frame = MediaStart();
    } else if (words.Take("to", "end")) {
        frame = MediaEnd();
    } else if (words.Take("to")) {
        std::string word;
        if (!words.Next(word)) return MCI_ERR_MISSING_PARAMETER;
        if (const int error = ParsePosition(word, frame)) return error;
        if (frame > MediaEnd()) return MCI_ERR_OUTOFRANGE;
    } else {
        return words.Done() ? MCI_ERR_MISSING_PARAMETER : HOSTMCI_ERR_UNRECOGNIZED_KEYWORD;
    }
    if (!words.Done()) return HOSTMCI_ERR_UNRECOGNIZED_KEYWORD;
    m_player->Seek(frame);
    return MCI_OK;
}

// "setaudio volume to <0 .. 1000>" (a louder level is held at 1000).
int CMciPlayerDevice::SetAudio(CMciWords& words) {
    if (!words.Take("volume", "to")) return words.Done() ? MCI_ERR_MISSING_PARAMETER : HOSTMCI_ERR_UNRECOGNIZED_KEYWORD;
    std::string word;
    int64_t level = 0;
    if (!words.Next(word)) return MCI_ERR_MISSING_PARAMETER;
    if (!Mci_ParseNumber(word, level)) return MCI_ERR_BAD_INTEGER;
    if (!words.Done()) return HOSTMCI_ERR_UNRECOGNIZED_KEYWORD;
    m_player->SetVolume(static_cast<int>(std::min<int64_t>(level, 1000)));
    return MCI_OK;
}

std::string CMciPlayerDevice::ModeText() {
    switch (m_player->GetMode()) {
    case CMciPlayer::Mode::Playing: return "playing";
    case CMciPlayer::Mode::Paused: return "paused";
    default: return "stopped";
    }
}

int CMciPlayerDevice::Status(CMciWords& words, std::string& answer) {
    const int own = OwnStatus(words, answer);
    if (own >= 0) return own;
    int error = MCI_OK;
    if (words.Take("mode")) answer = Ready() ? ModeText() : "not ready";
    else if (words.Take("ready")) answer = Ready() ? "true" : "false";
    else if (words.Take("time", "format")) answer = TimeFormatName();
    else if (words.Take("volume")) answer = std::to_string(m_player->Volume());
    else if (!Ready() && (words.Take("position") || words.Take("length"))) error = MCI_ERR_DEVICE_NOT_READY;
    else if (words.Take("position")) answer = FormatPosition(m_player->Position());
    else if (words.Take("length")) answer = FormatLength(MediaEnd() - MediaStart());
    else error = words.Done() ? MCI_ERR_MISSING_PARAMETER : HOSTMCI_ERR_UNRECOGNIZED_KEYWORD;
    if (error == MCI_OK && !words.Done()) error = HOSTMCI_ERR_UNRECOGNIZED_KEYWORD;
    if (error != MCI_OK) answer.clear();
    return error;
}

int CMciPlayerDevice::Set(CMciWords& words) {
    const int own = OwnSet(words);
    if (own >= 0) return own;
    if (!words.Take("time", "format")) return words.Done() ? MCI_ERR_MISSING_PARAMETER : HOSTMCI_ERR_UNRECOGNIZED_KEYWORD;
    std::string name;
    if (!words.Next(name)) return MCI_ERR_MISSING_PARAMETER;
    if (!words.Done()) return HOSTMCI_ERR_UNRECOGNIZED_KEYWORD;
    return SetTimeFormat(name);
}
