// The machine-bound map text (see Support_DS_MapSecure.h): the machine
// header, made from two SHA-1 digests, over the JSON form of a map that
// json_encode and json_decode share.
#include "engine/Support/Support_DS_MapSecure.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/Base/Base64.h"
#include "engine/Function/Function_Json.h"
#include "engine/Support/Digest.h"

namespace {

// --- the machine header -------------------------------------------------------

bool g_overridden = false;
std::string g_override;

// The recipe's two one-byte constants, chosen by whether the position is
// odd. They only have to stay the same from one run to the next.
constexpr uint8_t kOddKey = 0x5A;
constexpr uint8_t kEvenKey = 0xC3;

std::string ReadIdentifierFile(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return "";
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

// Hex of a digest's five 32-bit words, "%08x" each.
std::string DigestWords(const std::string& text) {
    SHA1Context context;
    SHA1_Reset(&context);
    SHA1_Input(&context, text.c_str(), text.size() + 1); // with its zero byte
    SHA1_Result(&context);
    std::string hex;
    for (const uint32_t word : context.digest) {
        char group[9];
        std::snprintf(group, sizeof group, "%08x", word);
        hex += group;
    }
    return hex;
}

} // namespace

std::string DsMap_MachineIdentifier() {
    if (g_overridden) return g_override;
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        const std::string id = ReadIdentifierFile(path);
        if (!id.empty()) return id;
    }
    return "NOT SUPPORTED";
}

void DsMap_SetMachineIdentifierOverride(const char* identifier) {
    g_overridden = identifier != nullptr;
    g_override = identifier != nullptr ? identifier : "";
}

// The first character picks a position inside the identifier; the
// character there, combined with one of the two constants, gives three
// digits. Text A is the identifier with the digits inserted at that
// position, text B the digits alone.
std::string DsMap_MakeSecureHeader() {
    const std::string id = DsMap_MachineIdentifier();
    const size_t position = static_cast<unsigned char>(id[0]) % id.size();
    const uint8_t mixed = static_cast<uint8_t>(id[position]) ^ (position % 2 != 0 ? kOddKey : kEvenKey);
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03u", static_cast<unsigned>(mixed));
    const std::string a = id.substr(0, position) + digits + id.substr(position);
    const std::string hexA = DigestWords(a);
    const std::string hexB = DigestWords(digits);
    std::string header;
    for (int w = 0; w < 5; ++w) {
        header += hexA.substr(static_cast<size_t>(8 * w), 8);
        header += hexB.substr(static_cast<size_t>(8 * w), 8);
    }
    return header;
}

bool DsMap_CheckSecureHeader(const char* bytes, size_t length) {
    if (bytes == nullptr || length < static_cast<size_t>(kDsSecureHeaderLength)) return false;
    return DsMap_MakeSecureHeader().compare(0, kDsSecureHeaderLength, bytes, kDsSecureHeaderLength) == 0;
}

std::string DsMap_MakeSecureText(int32_t map) {
    // The JSON text of json_encode; a map index that names no map is the
    // empty map.
    std::string json;
    if (!JSON_EncodeDSMap(map, &json)) json = "{ }";
    std::vector<char> base64(Base64_EncodedSize(json.size() + 1));
    Base64_Encode(json.c_str(), json.size() + 1, base64.data()); // with its zero byte
    return DsMap_MakeSecureHeader() + base64.data();
}

int32_t DsMap_ReadSecureBody(const char* base64) {
    std::vector<char> json(Base64_DecodedLength(base64) + 1, '\0');
    Base64_Decode(base64, json.data(), json.size(), true);
    return JSON_DecodeToDSMap(json.data(), -1);
}
