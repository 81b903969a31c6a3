// Checked views of the game data image and of one chunk inside it. Every
// reader of the data file goes through these: a size, offset or count read
// from the file is checked against what was read before anything is
// dereferenced, and the first fault is kept as the load's error text.
//
// What must stay true: no reader touches a byte outside [image, image +
// size); a string handed out ends with a NUL inside the image; a chunk
// reader never reads past its chunk's payload except by following a file
// offset, which is checked against the whole image.
#pragma once

#include <cstdint>
#include <string>

// The whole file as read. Offsets are counted from its first byte; offset 0
// means "none" wherever the format stores an offset.
struct CDataImage {
    const uint8_t* data = nullptr;
    uint32_t size = 0;

    bool Contains(uint64_t offset, uint64_t bytes) const { return offset + bytes <= size; }
    inline bool U32(uint64_t offset, uint32_t& out) const;
    inline bool I32(uint64_t offset, int32_t& out) const;
    // A NUL-terminated text at a file offset: 0 gives null (and true); an
    // offset outside the image or text without its NUL gives false.
    inline bool Text(uint32_t offset, const char*& out) const;
    // Text's search for the NUL, for a text whose length word does not name it.
    bool TextSearched(uint32_t offset, const char*& out) const;
    // A record of `bytes` bytes at a non-zero file offset inside the image.
    bool Record(uint32_t offset, uint32_t bytes) const { return offset != 0 && Contains(offset, bytes); }
};

// One chunk: its tag, and its payload as a range of the image.
struct CChunk {
    CDataImage image;
    uint32_t tag = 0;
    uint32_t payload = 0; // file offset of the payload
    uint32_t length = 0;

    const uint8_t* Payload() const { return image.data + payload; }
    // Payload-relative reads; false past the payload.
    bool Has(uint64_t at, uint64_t bytes) const { return at + bytes <= length; }
    inline bool U32(uint64_t at, uint32_t& out) const;
    inline bool I32(uint64_t at, int32_t& out) const;
    // A resource list at the start of the payload: u32 count, then count
    // file offsets. False when the offsets run past the payload.
    bool ListCount(uint32_t& count) const;
    inline uint32_t ListOffset(uint32_t i) const; // after ListCount succeeded
};

constexpr uint32_t ChunkTag(const char (&text)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[3])) << 24;
}
// The tag as four printable characters ('?' for others).
std::string ChunkTag_Text(uint32_t tag);

inline uint32_t ReadLE32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The readers every chunk reader calls for each field, inline.
bool CDataImage::U32(uint64_t offset, uint32_t& out) const {
    if (!Contains(offset, 4)) return false;
    out = ReadLE32(data + offset);
    return true;
}

bool CDataImage::I32(uint64_t offset, int32_t& out) const {
    uint32_t u = 0;
    if (!U32(offset, u)) return false;
    out = static_cast<int32_t>(u);
    return true;
}

// Texts are written after their length: when the byte that length names is
// a NUL inside the image the text ends there or before, and no search is
// needed. Inline, as readers take thousands of names per load.
bool CDataImage::Text(uint32_t offset, const char*& out) const {
    out = nullptr;
    if (offset == 0) return true;
    if (offset >= 4 && offset < size) {
        const uint64_t end = uint64_t{offset} + ReadLE32(data + offset - 4);
        if (end < size && data[end] == 0) {
            out = reinterpret_cast<const char*>(data + offset);
            return true;
        }
    }
    return TextSearched(offset, out);
}

bool CChunk::U32(uint64_t at, uint32_t& out) const {
    if (!Has(at, 4)) return false;
    out = ReadLE32(Payload() + at);
    return true;
}

bool CChunk::I32(uint64_t at, int32_t& out) const {
    uint32_t u = 0;
    if (!U32(at, u)) return false;
    out = static_cast<int32_t>(u);
    return true;
}

uint32_t CChunk::ListOffset(uint32_t i) const {
    return ReadLE32(Payload() + 4 + static_cast<uint64_t>(i) * 4);
}

// The image of the current load (empty before a file was read).
const CDataImage& GameData_Image();

// Keeps the first broken-data fault of the current load and prints it on
// the release console. Always answers false, so a reader can return it.
bool GameData_Fail(const CChunk& chunk, const char* format, ...) __attribute__((format(printf, 2, 3)));
bool GameData_FailFile(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool GameData_Broken();
// The load's error text as it is kept (the runtime's own wording, which
// may put its fault on a second line).
const std::string& GameData_Error();
// An error text as one line that begins with the fault: without the
// "Error on load" heading, its line ends made spaces and any control byte
// a damaged name brought escaped (ShownText).
std::string GameData_ErrorLine(const std::string& text);
// The same line after the name of the file refused (the game file path,
// shown as ShownText shows it), as the refusal's box and its line on
// standard error say it: "<path>: <fault>", or "<path> <what it is>" for
// an error that begins with the file's quoted name.
std::string GameData_RefusalLine(const std::string& text);
void GameData_ClearError();
