// "cdaudio": the first CD drive (or a disc image, for tests) over libcdio.
// Its audio tracks are read sector by sector and played by the common
// player at 44,100 frames a second, so a position is a sector's address
// (75 a second, the first track after the two-second lead-in) times 588
// frames. Time formats: "msf" (the default), "tmsf" (track, then minutes,
// seconds and sectors into it) and "milliseconds" ("ms").
//
// What must stay true: the disc library is called under the player's
// source lock only (the fill reads sectors on the mixer's feeding
// thread); without a drive the device cannot be opened, and without a
// disc (or with its door open) it answers "not ready" to what needs one.
#include <cdio/cdio.h>
#include <cdio/logging.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/MciDevice.h"

namespace {

constexpr int kCdRate = 44100;
constexpr int64_t kFramesPerSector = 588;
constexpr int kSectorsPerSecond = 75;
constexpr int kLeadInSectors = 150;
constexpr int kSectorBytes = 2352;
constexpr int kSectorsPerRead = 16;

struct CdTrack {
    int number = 0;
    int64_t startSector = 0; // address, lead-in counted
    bool audio = true;
};

// The disc library's messages go nowhere: a missing drive or disc is an
// answer of the device, not a line on the terminal.
void QuietLog(cdio_log_level_t, const char*) {}

class CCdSource final : public IMciSource {
public:
    CCdSource() = default;
    ~CCdSource() override { Close(); }

    // Where the disc is: an image, or the drive (empty: none).
    void SetDrive(const std::string& name, driver_id_t driver, bool image) {
        m_name = name;
        m_driver = driver;
        m_image = image;
    }
    // Opens the drive and reads the disc's contents; false without a disc.
    bool Load() {
        Close();
        m_cdio = cdio_open(m_name.c_str(), m_driver);
        if (!m_cdio) return false;
        const track_t first = cdio_get_first_track_num(m_cdio);
        const track_t count = cdio_get_num_tracks(m_cdio);
        if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0) return false;
        for (int t = first; t < first + count && t <= 99; ++t) {
            const lba_t lba = cdio_get_track_lba(m_cdio, static_cast<track_t>(t));
            if (lba == CDIO_INVALID_LBA) return false;
            m_tracks.push_back({t, lba, cdio_get_track_format(m_cdio, static_cast<track_t>(t)) == TRACK_FORMAT_AUDIO});
        }
        const lba_t leadOut = cdio_get_track_lba(m_cdio, CDIO_CDROM_LEADOUT_TRACK);
        if (leadOut == CDIO_INVALID_LBA || leadOut <= m_tracks.front().startSector) {
            m_tracks.clear();
            return false;
        }
        m_leadOut = leadOut;
        return true;
    }
    void Close() {
        if (m_cdio) cdio_destroy(m_cdio);
        m_cdio = nullptr;
        m_tracks.clear();
        m_leadOut = 0;
    }
    bool HasDisc() const { return m_cdio && !m_tracks.empty(); }
    bool MediaChanged() { return m_cdio && !m_image && cdio_get_media_changed(m_cdio) == 1; }
    void Eject() {
        if (m_cdio && !m_image) cdio_eject_media(&m_cdio);
        Close();
    }
    void CloseTray() {
        if (!m_image) {
            driver_id_t driver = m_driver;
            cdio_close_tray(m_name.c_str(), &driver);
        }
    }
    const std::vector<CdTrack>& Tracks() const { return m_tracks; }
    int64_t LeadOut() const { return m_leadOut; }

    bool Seek(int64_t frame) override {
        m_at = frame;
        return HasDisc();
    }
    int Read(int16_t* out, int frames) override {
        if (!HasDisc()) return 0;
        const int64_t sector = m_at / kFramesPerSector;
        const int skip = static_cast<int>(m_at % kFramesPerSector);
        if (sector < m_tracks.front().startSector || sector >= m_leadOut) return 0;
        // One read stays inside one track: a drive refuses audio reads
        // that run on into a data track.
        const size_t track = TrackIndexAt(sector);
        const int64_t sectors = std::min<int64_t>({(skip + frames + kFramesPerSector - 1) / kFramesPerSector,
                                                   kSectorsPerRead, TrackEnd(track) - sector});
        m_buffer.resize(static_cast<size_t>(sectors) * kSectorBytes);
        if (m_tracks[track].audio) {
            const lsn_t lsn = static_cast<lsn_t>(sector - kLeadInSectors);
            if (cdio_read_audio_sectors(m_cdio, m_buffer.data(), lsn, static_cast<uint32_t>(sectors)) !=
                DRIVER_OP_SUCCESS)
                return 0;
        } else {
            // A data track plays as silence.
            std::fill(m_buffer.begin(), m_buffer.end(), 0);
        }
        const int got = static_cast<int>(std::min<int64_t>(frames, sectors * kFramesPerSector - skip));
        // The sectors hold little-endian 16-bit stereo frames.
        const uint8_t* p = m_buffer.data() + static_cast<size_t>(skip) * 4;
        for (int i = 0; i < 2 * got; ++i)
            out[i] = static_cast<int16_t>(static_cast<uint16_t>(p[2 * i] | (p[2 * i + 1] << 8)));
        m_at += got;
        return got;
    }

    // The track a sector lies in (the first for one before it).
    size_t TrackIndexAt(int64_t sector) const {
        size_t found = 0;
        for (size_t i = 0; i < m_tracks.size(); ++i)
            if (m_tracks[i].startSector <= sector) found = i;
        return found;
    }
    const CdTrack& TrackAt(int64_t sector) const { return m_tracks[TrackIndexAt(sector)]; }
    int64_t TrackEnd(size_t index) const {
        return index + 1 < m_tracks.size() ? m_tracks[index + 1].startSector : m_leadOut;
    }

private:
    std::string m_name;
    driver_id_t m_driver = DRIVER_DEVICE;
    bool m_image = false;
    CdIo_t* m_cdio = nullptr;
    std::vector<CdTrack> m_tracks;
    int64_t m_leadOut = 0;
    int64_t m_at = 0;
    std::vector<uint8_t> m_buffer;
};

enum class TimeFormat { Msf, Tmsf, Milliseconds };

std::string Msf(int64_t sectors, bool withTrack, int track) {
    char text[32];
    const int64_t minutes = sectors / (60 * kSectorsPerSecond);
    const int seconds = static_cast<int>(sectors / kSectorsPerSecond % 60);
    const int rest = static_cast<int>(sectors % kSectorsPerSecond);
    if (withTrack)
        std::snprintf(text, sizeof text, "%02d:%02lld:%02d:%02d", track, static_cast<long long>(minutes), seconds,
                      rest);
    else
        std::snprintf(text, sizeof text, "%02lld:%02d:%02d", static_cast<long long>(minutes), seconds, rest);
    return text;
}

// "a:b:c:d" (fields from the left, the rest 0), or one number packed a
// byte a field from the lowest byte up.
bool Fields(const std::string& word, int count, int64_t fields[4]) {
    std::fill(fields, fields + 4, 0);
    if (word.find(':') == std::string::npos) {
        int64_t packed = 0;
        if (!Mci_ParseNumber(word, packed) || packed > 0xFFFFFFFFll) return false;
        for (int i = 0; i < count; ++i)
            fields[i] = (packed >> (8 * i)) & 0xFF;
        return true;
    }
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        const size_t colon = word.find(':', at);
        const std::string part = word.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
        if (!Mci_ParseNumber(part, fields[i])) return false;
        if (colon == std::string::npos) return true;
        at = colon + 1;
    }
    return false; // more fields than the format has
}

class CCdDevice final : public CMciPlayerDevice {
public:
    ~CCdDevice() override { m_player.reset(); }
    int Open(const char* image) {
        static std::once_flag once;
        std::call_once(once, [] { cdio_log_set_handler(QuietLog); });
        if (image) {
            if (*image == '\0') return HOSTMCI_ERR_DEVICE_NOT_INSTALLED;
            m_source.SetDrive(image, DRIVER_UNKNOWN, true);
        } else {
            driver_id_t driver = DRIVER_DEVICE;
            char* name = cdio_get_default_device_driver(&driver);
            if (!name) return HOSTMCI_ERR_DEVICE_NOT_INSTALLED;
            m_source.SetDrive(name, driver, false);
            cdio_free(name);
        }
        m_player = std::make_unique<CMciPlayer>(m_source, kCdRate, 2);
        LoadDisc();
        return MCI_OK;
    }

protected:
    bool Ready() override {
        if (m_doorOpen) return false;
        // A disc put in or taken out since the last look (a drive cannot
        // change its disc while it plays).
        if (!m_source.HasDisc() || (m_player->GetMode() == CMciPlayer::Mode::Stopped && m_source.MediaChanged()))
            LoadDisc();
        return m_source.HasDisc();
    }
    int64_t MediaStart() override { return m_source.Tracks().front().startSector * kFramesPerSector; }
    int64_t MediaEnd() override { return m_source.LeadOut() * kFramesPerSector; }
    const char* TimeFormatName() override {
        return m_format == TimeFormat::Tmsf ? "tmsf" : m_format == TimeFormat::Msf ? "msf" : "milliseconds";
    }
    int SetTimeFormat(const std::string& name) override {
        if (Mci_SameText(name, "tmsf")) m_format = TimeFormat::Tmsf;
        else if (Mci_SameText(name, "msf")) m_format = TimeFormat::Msf;
        else if (Mci_SameText(name, "milliseconds") || Mci_SameText(name, "ms")) m_format = TimeFormat::Milliseconds;
        else return MCI_ERR_BAD_TIME_FORMAT;
        return MCI_OK;
    }
    int ParsePosition(const std::string& word, int64_t& frame) override {
        int64_t sector = 0;
        if (m_format == TimeFormat::Milliseconds) {
            int64_t ms = 0;
            if (!Mci_ParseNumber(word, ms)) return MCI_ERR_BAD_INTEGER;
            frame = std::max(ms * kCdRate / 1000, MediaStart());
            return MCI_OK;
        }
        int64_t f[4];
        const bool tmsf = m_format == TimeFormat::Tmsf;
        if (!Fields(word, tmsf ? 4 : 3, f)) return MCI_ERR_BAD_INTEGER;
        const int64_t* msf = tmsf ? f + 1 : f;
        if (msf[1] > 59 || msf[2] >= kSectorsPerSecond) return MCI_ERR_OUTOFRANGE;
        sector = (msf[0] * 60 + msf[1]) * kSectorsPerSecond + msf[2];
        if (tmsf) {
            const CdTrack* track = FindTrack(f[0]);
            if (!track) return MCI_ERR_OUTOFRANGE;
            sector += track->startSector;
        }
        frame = std::max(sector * kFramesPerSector, MediaStart());
        return MCI_OK;
    }
    std::string FormatPosition(int64_t frame) override {
        if (m_format == TimeFormat::Milliseconds) return std::to_string(frame * 1000 / kCdRate);
        const int64_t sector = frame / kFramesPerSector;
        if (m_format == TimeFormat::Msf) return Msf(sector, false, 0);
        const CdTrack& track = m_source.TrackAt(sector);
        return Msf(std::max<int64_t>(0, sector - track.startSector), true, track.number);
    }
    std::string FormatLength(int64_t frames) override {
        if (m_format == TimeFormat::Milliseconds) return std::to_string(frames * 1000 / kCdRate);
        return Msf(frames / kFramesPerSector, false, 0);
    }

    int OwnStatus(CMciWords& words, std::string& answer) override {
        int error = -1;
        if (words.Take("media", "present")) {
            answer = Ready() ? "true" : "false";
            error = MCI_OK;
        } else if (words.Take("mode")) {
            answer = m_doorOpen ? "open" : Ready() ? ModeText() : "not ready";
            error = MCI_OK;
        } else if (words.Take("number", "of", "tracks")) {
            error = Ready() ? MCI_OK : MCI_ERR_DEVICE_NOT_READY;
            if (error == MCI_OK) answer = std::to_string(m_source.Tracks().size());
        } else if (words.Take("current", "track")) {
            error = Ready() ? MCI_OK : MCI_ERR_DEVICE_NOT_READY;
            if (error == MCI_OK) answer = std::to_string(m_source.TrackAt(m_player->Position() / kFramesPerSector).number);
        } else if (words.Take("length", "track")) {
            error = TrackItem(TrackAsk::Length, words, answer);
        } else if (words.Take("position", "track")) {
            error = TrackItem(TrackAsk::Position, words, answer);
        } else if (words.Take("type", "track")) {
            error = TrackItem(TrackAsk::Type, words, answer);
        }
        if (error == MCI_OK && !words.Done()) error = HOSTMCI_ERR_UNRECOGNIZED_KEYWORD;
        if (error > 0) answer.clear();
        return error;
    }
    // "set door open | closed".
    int OwnSet(CMciWords& words) override {
        if (!words.Take("door")) return -1;
        const bool open = words.Take("open");
        if (!open && !words.Take("closed")) return MCI_ERR_MISSING_PARAMETER;
        if (!words.Done()) return HOSTMCI_ERR_UNRECOGNIZED_KEYWORD;
        if (open) {
            m_player->Stop();
            std::lock_guard<std::mutex> hold(m_player->SourceLock());
            m_source.Eject();
            m_doorOpen = true;
        } else if (m_doorOpen) {
            {
                std::lock_guard<std::mutex> hold(m_player->SourceLock());
                m_source.CloseTray();
            }
            m_doorOpen = false;
            LoadDisc();
        }
        return MCI_OK;
    }

private:
    // Reads the disc (under the source lock, the player's calls after it:
    // a fill holds the feed before the source), and stands at its start;
    // without a disc nothing plays.
    void LoadDisc() {
        bool loaded = false;
        {
            std::lock_guard<std::mutex> hold(m_player->SourceLock());
            loaded = m_source.Load();
        }
        if (loaded) m_player->Seek(MediaStart());
        else m_player->Stop();
    }
    const CdTrack* FindTrack(int64_t number) const {
        for (const CdTrack& t : m_source.Tracks())
            if (t.number == number) return &t;
        return nullptr;
    }
    enum class TrackAsk { Length, Position, Type };
    // "length track <n>", "position track <n>" and "type track <n>", the
    // words up to "track" taken.
    int TrackItem(TrackAsk ask, CMciWords& words, std::string& answer) {
        std::string number;
        int64_t n = 0;
        if (!words.Next(number)) return MCI_ERR_MISSING_PARAMETER;
        if (!Mci_ParseNumber(number, n)) return MCI_ERR_BAD_INTEGER;
        if (!Ready()) return MCI_ERR_DEVICE_NOT_READY;
        const CdTrack* track = FindTrack(n);
        if (!track) return MCI_ERR_OUTOFRANGE;
        const size_t index = static_cast<size_t>(track - m_source.Tracks().data());
        const int64_t start = track->startSector * kFramesPerSector;
        if (ask == TrackAsk::Length) answer = FormatLength(m_source.TrackEnd(index) * kFramesPerSector - start);
        else if (ask == TrackAsk::Position) answer = FormatPosition(start);
        else answer = track->audio ? "audio" : "other";
        return MCI_OK;
    }

    CCdSource m_source;
    TimeFormat m_format = TimeFormat::Msf;
    bool m_doorOpen = false;
};

} // namespace

std::unique_ptr<CMciDevice> MciCd_Open(const char* image, int& error) {
    auto device = std::make_unique<CCdDevice>();
    error = device->Open(image);
    if (error != MCI_OK) return nullptr;
    return device;
}
