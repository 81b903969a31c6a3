// The multimedia command interpreter: a command string is split into its
// verb, its device name and the words after it; "open" makes a device and
// names it, "close" ends it, and every other verb goes to the device it
// names. The error texts are the ones the system's interface gives for
// the same codes.
#include "platform/Mci.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/MciDevice.h"

namespace {

struct OpenDevice {
    std::string name;
    std::unique_ptr<CMciDevice> device;
};

std::vector<OpenDevice> g_devices;
HostMciStreamFactory g_streamFactory = nullptr;
std::string g_cdImage;
bool g_cdImageSet = false;

const struct {
    int code;
    const char* text;
} kErrorTexts[] = {
    {257, "Invalid MCI device ID. Use the ID returned when opening the MCI device."},
    {HOSTMCI_ERR_UNRECOGNIZED_KEYWORD, "The driver cannot recognize the specified command parameter."},
    {HOSTMCI_ERR_UNRECOGNIZED_COMMAND, "The driver cannot recognize the specified command."},
    {MCI_ERR_HARDWARE, "There is a problem with your media device. Make sure it is working correctly or contact "
                       "the device manufacturer."},
    {HOSTMCI_ERR_INVALID_DEVICE_NAME, "The specified device is not open or is not recognized by MCI."},
    {MCI_ERR_DEVICE_OPEN, "The device name is already being used as an alias by this application. Use a unique "
                          "alias."},
    {MCI_ERR_MISSING_COMMAND_STRING, "No command was specified."},
    {MCI_ERR_PARAM_OVERFLOW, "The output string was too large to fit in the return buffer. Increase the size of "
                             "the buffer."},
    {MCI_ERR_BAD_INTEGER, "The specified integer is invalid for this command."},
    {MCI_ERR_MISSING_PARAMETER, "The specified command requires a parameter. Please supply one."},
    {MCI_ERR_UNSUPPORTED_FUNCTION, "The MCI device you are using does not support the specified command."},
    {HOSTMCI_ERR_FILE_NOT_FOUND, "Cannot find the specified file. Make sure the path and filename are correct."},
    {MCI_ERR_DEVICE_NOT_READY, "The device driver is not ready."},
    {MCI_ERR_EXTENSION_NOT_FOUND, "Cannot determine the device type from the given filename extension."},
    {MCI_ERR_OUTOFRANGE, "The specified parameter is out of range for the specified command."},
    {MCI_ERR_DUPLICATE_ALIAS, "The specified alias is already being used in this application. Use a unique alias."},
    {MCI_ERR_MISSING_DEVICE_NAME, "The specified command requires an alias, file, driver, or device name. Please "
                                  "supply one."},
    {MCI_ERR_BAD_TIME_FORMAT, "The specified value for the time format is invalid. Refer to the MCI documentation "
                              "for valid formats."},
    {MCI_ERR_NO_CLOSING_QUOTE, "A closing double-quotation mark is missing from the parameter value. Please supply "
                               "one."},
    {MCI_ERR_DUPLICATE_FLAGS, "A parameter or value was specified twice. Only specify it once."},
    {HOSTMCI_ERR_INVALID_FILE, "The specified file cannot be played on the specified MCI device. The file may be "
                               "corrupt, not in the correct format, or no file handler available for this format."},
    {MCI_ERR_FILENAME_REQUIRED, "The filename is invalid. Make sure the filename is not longer than 8 characters, "
                                "followed by a period and an extension."},
    {MCI_ERR_EXTRA_CHARACTERS, "Cannot specify extra characters after a string enclosed in quotation marks."},
    {HOSTMCI_ERR_DEVICE_NOT_INSTALLED, "The specified device is not installed on the system. Use the Drivers "
                                       "option in Control Panel to install the device."},
};

OpenDevice* FindDevice(const std::string& name) {
    for (OpenDevice& d : g_devices)
        if (strcasecmp(d.name.c_str(), name.c_str()) == 0) return &d;
    return nullptr;
}

bool EndsWith(const std::string& text, const char* ending) {
    const size_t n = std::strlen(ending);
    return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, ending) == 0;
}

// "open <element or device type> [type <type>] [alias <name>] [shareable]"
int Open(const CMciWords::Word& element, CMciWords& words) {
    std::string type, alias;
    bool typed = false, aliased = false;
    while (!words.Done()) {
        if (words.Take("type")) {
            if (typed) return MCI_ERR_DUPLICATE_FLAGS;
            if (!words.Next(type)) return MCI_ERR_MISSING_PARAMETER;
            typed = true;
        } else if (words.Take("alias")) {
            if (aliased) return MCI_ERR_DUPLICATE_FLAGS;
            if (!words.Next(alias)) return MCI_ERR_MISSING_PARAMETER;
            aliased = true;
        } else if (!words.Take("shareable")) {
            return HOSTMCI_ERR_UNRECOGNIZED_KEYWORD;
        }
    }
    // "open cdaudio": the element is the device type itself.
    const bool typeOnly = !typed && !element.quoted && Mci_SameText(element.text, "cdaudio");
    if (typeOnly) type = element.text;
    else if (!typed && EndsWith(element.text, ".mp3")) type = "mpegvideo";
    else if (!typed) return MCI_ERR_EXTENSION_NOT_FOUND;
    const std::string name = aliased ? alias : element.text;
    if (FindDevice(name)) return typeOnly && !aliased ? MCI_ERR_DEVICE_OPEN : MCI_ERR_DUPLICATE_ALIAS;
    int error = MCI_OK;
    std::unique_ptr<CMciDevice> device;
    if (Mci_SameText(type, "cdaudio")) {
        if (!typeOnly) return HOSTMCI_ERR_UNRECOGNIZED_KEYWORD; // the drive has no element
        device = MciCd_Open(g_cdImageSet ? g_cdImage.c_str() : nullptr, error);
    } else if (Mci_SameText(type, "mpegvideo")) {
        if (element.text.empty()) return MCI_ERR_FILENAME_REQUIRED;
        device = MciMpeg_Open(element.text, error);
    } else {
        return HOSTMCI_ERR_INVALID_DEVICE_NAME;
    }
    if (!device) return error;
    g_devices.push_back({name, std::move(device)});
    return MCI_OK;
}

int Close(const std::string& name, CMciWords& words) {
    if (!words.Done()) return HOSTMCI_ERR_UNRECOGNIZED_KEYWORD;
    if (Mci_SameText(name, "all")) {
        HostMci_CloseAll();
        return MCI_OK;
    }
    for (auto it = g_devices.begin(); it != g_devices.end(); ++it) {
        if (strcasecmp(it->name.c_str(), name.c_str()) != 0) continue;
        g_devices.erase(it);
        return MCI_OK;
    }
    return HOSTMCI_ERR_INVALID_DEVICE_NAME;
}

bool KnownVerb(const std::string& verb) {
    static const char* const kVerbs[] = {"open", "close", "play", "pause", "resume", "stop",
                                         "seek", "set", "setaudio", "status"};
    for (const char* v : kVerbs)
        if (Mci_SameText(verb, v)) return true;
    return false;
}

int Run(const char* command, std::string& answer) {
    std::vector<CMciWords::Word> all;
    if (const int error = Mci_SplitWords(command, all)) return error;
    // "wait" and "notify" may stand anywhere: every command here has
    // finished when its answer comes back, and no window takes notices.
    std::vector<CMciWords::Word> words;
    for (CMciWords::Word& w : all)
        if (w.quoted || !(Mci_SameText(w.text, "wait") || Mci_SameText(w.text, "notify"))) words.push_back(w);
    if (words.empty()) return MCI_ERR_MISSING_COMMAND_STRING;
    const std::string verb = words[0].text;
    if (words[0].quoted || !KnownVerb(verb)) return HOSTMCI_ERR_UNRECOGNIZED_COMMAND;
    if (words.size() < 2) return MCI_ERR_MISSING_DEVICE_NAME;
    const CMciWords::Word target = words[1];
    CMciWords rest(std::vector<CMciWords::Word>(words.begin() + 2, words.end()));
    if (Mci_SameText(verb, "open")) return Open(target, rest);
    if (Mci_SameText(verb, "close")) return Close(target.text, rest);
    OpenDevice* d = FindDevice(target.text);
    if (!d) return HOSTMCI_ERR_INVALID_DEVICE_NAME;
    return d->device->Command(verb, rest, answer);
}

} // namespace

// --- words ------------------------------------------------------------------------------------------

bool Mci_SameText(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

bool Mci_ParseNumber(const std::string& text, int64_t& out) {
    if (text.empty() || text.size() > 12) return false;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

int Mci_SplitWords(const char* command, std::vector<CMciWords::Word>& out) {
    out.clear();
    const char* p = command ? command : "";
    for (;;) {
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
        if (*p == '\0') return MCI_OK;
        CMciWords::Word w;
        if (*p == '"') {
            const char* end = std::strchr(p + 1, '"');
            if (!end) return MCI_ERR_NO_CLOSING_QUOTE;
            w.text.assign(p + 1, end);
            w.quoted = true;
            p = end + 1;
            if (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return MCI_ERR_EXTRA_CHARACTERS;
        } else {
            const char* start = p;
            while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') ++p;
            w.text.assign(start, p);
        }
        out.push_back(std::move(w));
    }
}

bool CMciWords::Is(size_t at, const char* keyword) const {
    return at < m_words.size() && !m_words[at].quoted && Mci_SameText(m_words[at].text, keyword);
}

bool CMciWords::Take(const char* keyword) {
    if (!Is(m_at, keyword)) return false;
    ++m_at;
    return true;
}

bool CMciWords::Take(const char* first, const char* second) {
    if (!Is(m_at, first) || !Is(m_at + 1, second)) return false;
    m_at += 2;
    return true;
}

bool CMciWords::Take(const char* first, const char* second, const char* third) {
    if (!Is(m_at, first) || !Is(m_at + 1, second) || !Is(m_at + 2, third)) return false;
    m_at += 3;
    return true;
}

bool CMciWords::Next(std::string& out) {
    if (Done()) return false;
    out = m_words[m_at++].text;
    return true;
}

// --- the interface ----------------------------------------------------------------------------------

int HostMci_SendString(const char* command, char* answer, int answerSize) {
    if (answer && answerSize > 0) answer[0] = '\0';
    std::string text;
    const int error = Run(command, text);
    if (error != MCI_OK) return error;
    if (answer && answerSize > 0) {
        if (text.size() + 1 > static_cast<size_t>(answerSize)) return MCI_ERR_PARAM_OVERFLOW;
        std::memcpy(answer, text.c_str(), text.size() + 1);
    }
    return MCI_OK;
}

void HostMci_ErrorText(int code, char* out, int outSize) {
    if (!out || outSize <= 0) return;
    for (const auto& e : kErrorTexts) {
        if (e.code != code) continue;
        std::snprintf(out, static_cast<size_t>(outSize), "%s", e.text);
        return;
    }
    std::snprintf(out, static_cast<size_t>(outSize), "Unknown MCI error %d.", code);
}

void HostMci_SetStreamFactory(HostMciStreamFactory factory) { g_streamFactory = factory; }

void HostMci_CloseAll() {
    // Last opened first, each stream before its device (the devices' own
    // destructors see to that).
    while (!g_devices.empty())
        g_devices.pop_back();
}

void HostMci_SetCdSource(const char* image) {
    g_cdImageSet = image != nullptr;
    g_cdImage = image ? image : "";
}

std::unique_ptr<IHostMciStream> Mci_OpenStream(int rate, int channels, HostMciFill fill, void* user) {
    if (g_streamFactory)
        if (auto stream = g_streamFactory(rate, channels, fill, user)) return stream;
    return nullptr;
}
