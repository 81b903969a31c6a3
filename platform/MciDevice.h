// Inside the multimedia command interpreter (platform/Mci.h): a command's
// words after its device name, the devices' common player (play, pause,
// stop, seek and their positions over a source of samples), and the two
// device types.
//
// What must stay true: positions are counted in sample frames of the
// device's own rate; a player's source is read only under the player's
// lock, by the stream's fill or by a device call that holds it, and no
// call of the player or its stream is made while holding that lock (a
// fill takes the mixer's feed lock first, then the player's); the
// player's stream goes before its source.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Mci.h"

// Error codes of the interpreter, numbered as the system's interface
// numbers them (the public ones are in platform/Mci.h).
constexpr int MCI_OK = 0;
constexpr int MCI_ERR_HARDWARE = 262;
constexpr int MCI_ERR_DEVICE_OPEN = 265;
constexpr int MCI_ERR_MISSING_COMMAND_STRING = 267;
constexpr int MCI_ERR_PARAM_OVERFLOW = 268;
constexpr int MCI_ERR_BAD_INTEGER = 270;
constexpr int MCI_ERR_MISSING_PARAMETER = 273;
constexpr int MCI_ERR_UNSUPPORTED_FUNCTION = 274;
constexpr int MCI_ERR_DEVICE_NOT_READY = 276;
constexpr int MCI_ERR_EXTENSION_NOT_FOUND = 281;
constexpr int MCI_ERR_OUTOFRANGE = 282;
constexpr int MCI_ERR_DUPLICATE_ALIAS = 289;
constexpr int MCI_ERR_MISSING_DEVICE_NAME = 292;
constexpr int MCI_ERR_BAD_TIME_FORMAT = 293;
constexpr int MCI_ERR_NO_CLOSING_QUOTE = 294;
constexpr int MCI_ERR_DUPLICATE_FLAGS = 295;
constexpr int MCI_ERR_FILENAME_REQUIRED = 304;
constexpr int MCI_ERR_EXTRA_CHARACTERS = 305;

// The words of a command after its device name, taken from the front.
// Keywords compare without regard to case; a quoted word is never a
// keyword.
class CMciWords {
public:
    struct Word {
        std::string text;
        bool quoted = false;
    };
    explicit CMciWords(std::vector<Word> words) : m_words(std::move(words)) {}
    bool Done() const { return m_at >= m_words.size(); }
    // Takes the keywords when the next words are they, in order.
    bool Take(const char* keyword);
    bool Take(const char* first, const char* second);
    bool Take(const char* first, const char* second, const char* third);
    // Takes the next word, whatever it is; false when there is none.
    bool Next(std::string& out);

private:
    bool Is(size_t at, const char* keyword) const;
    std::vector<Word> m_words;
    size_t m_at = 0;
};

// Splits a command into words; an error code for a quote left open or
// characters stuck to a closing quote.
int Mci_SplitWords(const char* command, std::vector<CMciWords::Word>& out);
bool Mci_SameText(const std::string& a, const char* b);
// A whole unsigned decimal number; false for anything else.
bool Mci_ParseNumber(const std::string& text, int64_t& out);

// Where a player's samples come from.
class IMciSource {
public:
    virtual ~IMciSource() = default;
    // Positions the next read at the frame; false when it cannot.
    virtual bool Seek(int64_t frame) = 0;
    // Reads up to `frames` frames from there on; the frames read, 0 at the
    // end or on an error.
    virtual int Read(int16_t* out, int frames) = 0;
};

// The play state of a device: what plays from where to where, and where
// it is.
class CMciPlayer {
public:
    enum class Mode { Stopped, Playing, Paused };
    CMciPlayer(IMciSource& source, int rate, int channels);
    ~CMciPlayer();
    CMciPlayer(const CMciPlayer&) = delete;
    CMciPlayer& operator=(const CMciPlayer&) = delete;

    // Plays from `from` up to (not including) `to`, round again from `from`
    // when repeating.
    void Play(int64_t from, int64_t to, bool repeat);
    void Pause();
    // Goes on after a pause; false when it was not paused.
    bool Resume();
    // Stops where it is.
    void Stop();
    // Stops at the frame.
    void Seek(int64_t frame);
    int64_t Position();
    Mode GetMode();
    int64_t PlayEnd() const { return m_to; }
    bool Repeating() const { return m_repeat; }
    // 0 .. 1000.
    void SetVolume(int level);
    int Volume() const { return m_volume; }
    // The source's lock, for a device call that reads the source itself.
    std::mutex& SourceLock() { return m_lock; }

private:
    struct Range {
        int64_t from, to;
        bool repeat;
    };
    Range PlayRange();
    static int Fill(void* user, int16_t* out, int frames);
    int FillLocked(int16_t* out, int frames);
    // Notices a play that has reached its end.
    void CheckEnd();

    IMciSource& m_source;
    int m_channels;
    std::unique_ptr<IHostMciStream> m_stream;
    // Under m_lock (the fill reads them):
    std::mutex m_lock;
    int64_t m_readAt = 0;
    int64_t m_from = 0;
    int64_t m_to = 0;
    bool m_repeat = false;
    // Main thread only:
    Mode m_mode = Mode::Stopped;
    int64_t m_stoppedAt = 0;
    int m_volume = 1000;
};

// A device of the interpreter: it answers the commands sent to its name.
class CMciDevice {
public:
    virtual ~CMciDevice() = default;
    // One command (verb and the words after the device name); the answer
    // text in `answer`.
    virtual int Command(const std::string& verb, CMciWords& words, std::string& answer) = 0;
};

// A device that plays: the verbs both device types share (play, pause,
// resume, stop, seek, setaudio, and the common set and status items), over
// its player, with the time format, the media's bounds and the items of
// its own left to the device type.
class CMciPlayerDevice : public CMciDevice {
public:
    int Command(const std::string& verb, CMciWords& words, std::string& answer) override;

protected:
    // A position word in the current time format, as a frame.
    virtual int ParsePosition(const std::string& word, int64_t& frame) = 0;
    virtual std::string FormatPosition(int64_t frame) = 0;
    virtual std::string FormatLength(int64_t frames) = 0;
    // The playable frames: MediaStart() up to (not including) MediaEnd().
    virtual int64_t MediaStart() = 0;
    virtual int64_t MediaEnd() = 0;
    virtual const char* TimeFormatName() = 0;
    virtual int SetTimeFormat(const std::string& name) = 0;
    // Whether there is media to play.
    virtual bool Ready() { return true; }
    // The device's own status and set items: a code, or -1 when the words
    // name none of them.
    virtual int OwnStatus(CMciWords& words, std::string& answer) { return -1; }
    virtual int OwnSet(CMciWords& words) { return -1; }
    // The mode word while there is media.
    std::string ModeText();

    std::unique_ptr<CMciPlayer> m_player;

private:
    int Play(CMciWords& words);
    int Seek(CMciWords& words);
    int SetAudio(CMciWords& words);
    int Status(CMciWords& words, std::string& answer);
    int Set(CMciWords& words);
};

// "mpegvideo": the MP3 file at the path.
std::unique_ptr<CMciDevice> MciMpeg_Open(const std::string& path, int& error);
// "cdaudio": the drive or image of HostMci_SetCdSource.
std::unique_ptr<CMciDevice> MciCd_Open(const char* image, int& error);
// The stream a player plays through: the mixer's, or the clock's.
std::unique_ptr<IHostMciStream> Mci_OpenStream(int rate, int channels, HostMciFill fill, void* user);
