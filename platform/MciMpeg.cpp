// "mpegvideo": an MP3 file decoded with libmpg123 into 16-bit stereo at
// the file's own rate, played by the common player. Its one time format is
// milliseconds. The file is read through at open (to learn its exact
// length), so a file that is missing or holds no MPEG audio is refused
// there and never reaches the mixer.
#include <mpg123.h>
#include <sys/stat.h>

#include <mutex>

#include "platform/MciDevice.h"

namespace {

class CMpegSource final : public IMciSource {
public:
    ~CMpegSource() override {
        if (m_handle) {
            mpg123_close(m_handle);
            mpg123_delete(m_handle);
        }
    }
    // 0, or the error code the open gives.
    int Open(const std::string& path) {
        struct stat st = {};
        if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return HOSTMCI_ERR_FILE_NOT_FOUND;
        static std::once_flag once;
        std::call_once(once, [] { mpg123_init(); });
        m_handle = mpg123_new(nullptr, nullptr);
        if (!m_handle) return HOSTMCI_ERR_INVALID_FILE;
        mpg123_param(m_handle, MPG123_FLAGS, MPG123_QUIET | MPG123_FORCE_STEREO | MPG123_GAPLESS, 0.0);
        // One output encoding at every rate the decoder knows.
        mpg123_format_none(m_handle);
        const long* rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        for (size_t i = 0; i < count; ++i)
            mpg123_format(m_handle, rates[i], MPG123_STEREO, MPG123_ENC_SIGNED_16);
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_open(m_handle, path.c_str()) != MPG123_OK ||
            mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
            channels != 2 || mpg123_scan(m_handle) != MPG123_OK)
            return HOSTMCI_ERR_INVALID_FILE;
        // The format is fixed from here on: a later frame of another rate
        // is played at this one.
        mpg123_format_none(m_handle);
        mpg123_format(m_handle, rate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
        m_rate = static_cast<int>(rate);
        const off_t length = mpg123_length(m_handle);
        if (length <= 0) return HOSTMCI_ERR_INVALID_FILE;
        m_length = length;
        return Seek(0) ? MCI_OK : HOSTMCI_ERR_INVALID_FILE;
    }
    bool Seek(int64_t frame) override {
        return m_handle && mpg123_seek(m_handle, static_cast<off_t>(frame), SEEK_SET) >= 0;
    }
    int Read(int16_t* out, int frames) override {
        int total = 0;
        while (total < frames) {
            size_t done = 0;
            const int result = mpg123_read(m_handle, reinterpret_cast<unsigned char*>(out + 2 * total),
                                           static_cast<size_t>(frames - total) * 4, &done);
            total += static_cast<int>(done / 4);
            if (result == MPG123_NEW_FORMAT) continue;
            if (result != MPG123_OK || done == 0) break;
        }
        return total;
    }
    int Rate() const { return m_rate; }
    int64_t Length() const { return m_length; }

private:
    mpg123_handle* m_handle = nullptr;
    int m_rate = 44100;
    int64_t m_length = 0;
};

class CMpegDevice final : public CMciPlayerDevice {
public:
    int Open(const std::string& path) {
        if (const int error = m_source.Open(path)) return error;
        m_player = std::make_unique<CMciPlayer>(m_source, m_source.Rate(), 2);
        return MCI_OK;
    }
    ~CMpegDevice() override { m_player.reset(); }

protected:
    int ParsePosition(const std::string& word, int64_t& frame) override {
        int64_t ms = 0;
        if (!Mci_ParseNumber(word, ms)) return MCI_ERR_BAD_INTEGER;
        frame = ms * m_source.Rate() / 1000;
        return MCI_OK;
    }
    std::string FormatPosition(int64_t frame) override { return std::to_string(frame * 1000 / m_source.Rate()); }
    std::string FormatLength(int64_t frames) override { return FormatPosition(frames); }
    int64_t MediaStart() override { return 0; }
    int64_t MediaEnd() override { return m_source.Length(); }
    const char* TimeFormatName() override { return "milliseconds"; }
    int SetTimeFormat(const std::string& name) override {
        return Mci_SameText(name, "milliseconds") || Mci_SameText(name, "ms") ? MCI_OK : MCI_ERR_BAD_TIME_FORMAT;
    }
    // "set seek exactly on | off": seeks are exact either way.
    int OwnSet(CMciWords& words) override {
        if (!words.Take("seek", "exactly")) return -1;
        if (!words.Take("on") && !words.Take("off")) return MCI_ERR_MISSING_PARAMETER;
        return words.Done() ? MCI_OK : HOSTMCI_ERR_UNRECOGNIZED_KEYWORD;
    }

private:
    CMpegSource m_source;
};

} // namespace

std::unique_ptr<CMciDevice> MciMpeg_Open(const std::string& path, int& error) {
    auto device = std::make_unique<CMpegDevice>();
    error = device->Open(path);
    if (error != MCI_OK) return nullptr;
    return device;
}
