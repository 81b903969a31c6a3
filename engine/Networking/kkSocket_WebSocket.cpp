// WebSocket (RFC 6455) on sockets of kind 6: the client's upgrade request
// and its reading of the reply, the server's check of a request and its
// answer, the frames this side sends and the parsing of received frames
// into messages. Inside the messages the engine's own framing applies.
//
// What must stay true: a frame is used only once all of its bytes have
// arrived; a held frame grows in place, so a large message costs its size
// once; a message (whole or in fragments) claiming more than the receive
// limit is refused at its header with close 1009; a close frame is answered
// with one, the connection lasting until the peer ends it; clients mask what
// they send, servers do not.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/Base/Base64.h"
#include "engine/Base/Console.h"
#include "engine/Networking/Network_Handshake.h"
#include "engine/Networking/kkServer.h"
#include "engine/Networking/kkSocket.h"
#include "engine/Support/Digest.h"
#include "engine/Runner/CommandLineSwitches.h"

namespace {

// RFC 6455 fixes this text. AcceptWebSocket appends it to the client's key before hashing, and a
// client that checks the result refuses a server using any other.
constexpr char kWebSocketGuid[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
constexpr uint16_t kCloseTooBig = 1009;

// The string is sized by Base64_EncodedSize and then cut at the first zero byte, so no padding
// zeros end up inside an HTTP header line.
std::string Base64Of(const void* bytes, size_t length) {
    std::string text(Base64_EncodedSize(length), '\0');
    Base64_Encode(bytes, length, text.data());
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Byte 0, the payload length, the mask key and where the payload starts.
struct FrameHead {
    // Holds the final-fragment bit (0x80) and, in the low four bits, the opcode.
    uint8_t first = 0;
    bool masked = false;
    uint64_t length = 0;
    // From 2 to 14 bytes: 2 fixed, then 0, 2 or 8 of extended length, then 0 or 4 of mask key.
    size_t headerSize = 0;
    uint8_t key[4] = {};
};

// False when the bytes do not yet hold the whole header.
bool ReadFrameHead(const uint8_t* at, size_t have, FrameHead* head) {
    // On a false return the head may be filled only in part and its length is still 0, so callers
    // must test the result before trusting length or headerSize.
    if (have < 2) return false;
    head->first = at[0];
    head->masked = (at[1] & 0x80) != 0;
    uint64_t length = at[1] & 0x7F;
    size_t size = 2;
    // Values up to 125 are the length itself; 126 and 127 announce a big-endian length of 2 or 8
    // bytes. For example 82 7E 01 2C gives length 300 and a header of 4 bytes, or 8 when masked.
    if (length == 126) {
        if (have < 4) return false;
        length = static_cast<uint64_t>(at[2]) << 8 | at[3];
        size = 4;
    } else if (length == 127) {
        if (have < 10) return false;
        length = 0;
        for (int i = 0; i < 8; ++i)
            length = length << 8 | at[2 + i];
        size = 10;
    }
    if (head->masked) {
        if (have < size + 4) return false;
        std::memcpy(head->key, at + size, 4);
        size += 4;
    }
    head->length = length;
    head->headerSize = size;
    return true;
}

// Builds one complete frame with the final bit set; this side does not fragment. The optional
// packet header and the payload count together as the frame's payload. A masked frame with a
// 12-byte header and 200 bytes has total 212, so it starts with a 2-byte length form and takes 8 +
// 212 = 220 bytes.
std::vector<uint8_t> BuildFrame(uint8_t opcode, const uint8_t* header, size_t headerLength, const void* payload,
                                size_t size, bool mask) {
    const uint64_t total = headerLength + size;
    std::vector<uint8_t> frame;
    // 14 is the largest frame header (2 + 8 + 4), so the pushes and inserts below do not
    // reallocate.
    frame.reserve(static_cast<size_t>(total) + 14);
    frame.push_back(static_cast<uint8_t>(0x80 | opcode));
    const uint8_t maskBit = mask ? 0x80 : 0;
    if (total <= 125) {
        frame.push_back(static_cast<uint8_t>(maskBit | total));
    } else if (total < 65536) {
        frame.push_back(static_cast<uint8_t>(maskBit | 126));
        frame.push_back(static_cast<uint8_t>(total >> 8));
        frame.push_back(static_cast<uint8_t>(total));
    } else {
        frame.push_back(static_cast<uint8_t>(maskBit | 127));
        for (int i = 7; i >= 0; --i)
            frame.push_back(static_cast<uint8_t>(total >> (8 * i)));
    }
    uint8_t key[4] = {};
    if (mask) {
        Wire_PutU32(key, static_cast<uint32_t>(Net_Now()));
        frame.insert(frame.end(), key, key + 4);
    }
    // Masking starts here, after the key, and covers the packet header too. The key index counts
    // from this point, as the receiver's does; counting from the frame's start would garble the
    // payload.
    const size_t start = frame.size();
    if (headerLength > 0) frame.insert(frame.end(), header, header + headerLength);
    if (size > 0) {
        const auto* p = static_cast<const uint8_t*>(payload);
        frame.insert(frame.end(), p, p + size);
    }
    if (mask)
        for (size_t i = start; i < frame.size(); ++i)
            frame[i] ^= key[(i - start) % 4];
    return frame;
}

} // namespace

// The key must be 16 bytes before encoding; two clock readings of 8 bytes each fill it. The empty
// line at the end tells the server that the request is complete.
void kkSocket::SendWebSocketRequest() {
    uint8_t seed[16];
    const uint64_t a = static_cast<uint64_t>(Net_Now());
    const uint64_t b = static_cast<uint64_t>(Net_Now());
    for (int i = 0; i < 8; ++i) {
        seed[i] = static_cast<uint8_t>(a >> (8 * i));
        seed[8 + i] = static_cast<uint8_t>(b >> (8 * i));
    }
    const std::string request = "GET / HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " +
                                Base64Of(seed, sizeof seed) + "\r\nSec-WebSocket-Version: 13\r\n\r\n";
    SendWhole(request.data(), static_cast<int32_t>(request.size()));
}

// Returns 0 when the upgrade failed and the handle is closed, 1 when upgraded, and 2 when the
// server's greeting arrived right behind the reply and has been answered already. Callers use 2 to
// skip the first greeting step, since waiting for that greeting again would time out.
int32_t kkSocket::ReadWebSocketReply(int32_t timeoutMs, bool framed) {
    const int32_t savedStep = handshakeStep;
    // Step 4 makes ReadSync return the bytes as they came instead of parsing them as frames, for
    // the HTTP reply is not framed. The old step is put back so that later reads on the
    // synchronous path parse frames again.
    handshakeStep = 4;
    const uint8_t* bytes = nullptr;
    const int32_t got = ReadSync(timeoutMs, 65536, &bytes);
    handshakeStep = savedStep;
    // The length test comes first because a read that obtained nothing leaves bytes null.
    if (got < 12 || std::memcmp(bytes, "HTTP/1.1 101", 12) != 0) {
        CloseHandle();
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(got));
    const size_t blank = text.find("\r\n\r\n");
    if (blank == std::string_view::npos || blank + 4 == text.size()) return 1;
    // The same position as bytes + blank + 4, but reached through receiveBuffer to get a writable
    // pointer: the frame parser unmasks payloads in place.
    uint8_t* cursor = receiveBuffer.data() + (bytes - receiveBuffer.data()) + blank + 4;
    uint8_t* end = receiveBuffer.data() + (bytes - receiveBuffer.data()) + got;
    uint8_t* message = nullptr;
    int32_t length = 0;
    if (framed) {
        if (NextWebSocketMessage(cursor, end, &message, &length) && CheckConnectText(0, message, length)) return 2;
        return 1;
    }
    // A data handler may destroy this socket during delivery. The use keeps it allocated until the
    // loop has seen doomed and the function has returned.
    SocketUse use(this);
    while (!doomed && NextWebSocketMessage(cursor, end, &message, &length))
        DeliverPacket(length, message);
    return 1;
}

// With withHeader the payload travels as an engine packet inside the frame; handshake messages go
// without, as their receivers compare exact sizes. A socket with no owner is a client and masks.
// The result counts the whole frame: 10 bytes with header from a client give 2 + 4 + 12 + 10 = 28.
int32_t kkSocket::SendWebSocketFrame(const void* payload, int32_t size, bool withHeader) {
    if (g_CommandLine.networkDebug) Net_HexDump("WRI : ", static_cast<const uint8_t*>(payload), size);
    uint8_t header[kPacketHeaderSize];
    Wire_PutU32(header, kPacketMagic);
    Wire_PutU32(header + 4, kPacketHeaderSize);
    Wire_PutU32(header + 8, static_cast<uint32_t>(size));
    const std::vector<uint8_t> frame = BuildFrame(2, header, withHeader ? sizeof header : 0, payload,
                                                  static_cast<size_t>(size), owner == nullptr);
    return SendWhole(frame.data(), static_cast<int32_t>(frame.size()));
}

void kkSocket::SendWebSocketClose(uint16_t code) {
    // Network byte order: 1009 goes out as 03 F1.
    const uint8_t status[2] = {static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code)};
    const std::vector<uint8_t> frame = BuildFrame(8, nullptr, 0, status, code != 0 ? 2 : 0, owner == nullptr);
    // An answer, not a message of the game's: it waits behind what is
    // still going out rather than being lost.
    SendQueued(frame.data(), static_cast<int32_t>(frame.size()));
}

// Only marks the connection for ending. ReadStream then closes a client's socket gently, or
// returns false to the server for one of its own. The caller must stop parsing and move its cursor
// to the end.
void kkSocket::FailWebSocket(uint16_t code, const char* reason, unsigned long long size) {
    g_DebugConsole->Output("Socket(%d): %s (%llu bytes), closing with %d.\n", id, reason, size, code);
    SendWebSocketClose(code);
    DropHeld();
    dropConnection = true;
}

// Call repeatedly with the same cursor and end until it returns false, when every byte has been
// used, held or discarded. The message points into the caller's buffer or one of the socket's, so
// use it before the next call or read. It may be empty.
bool kkSocket::NextWebSocketMessage(uint8_t*& cursor, uint8_t*& end, uint8_t** message, int32_t* length) {
    // Other kinds, and a server's client whose HTTP request is still awaited, have no frames: all
    // the bytes pass through as one message.
    if (kind != SOCKET_WEBSOCKET || (owner != nullptr && state == 4)) {
        if (cursor == end) return false;
        *message = cursor;
        *length = static_cast<int32_t>(end - cursor);
        cursor = end;
        return true;
    }
    if (dropConnection) {
        cursor = end;
        return false;
    }
    if (!pendingFrame.data.empty()) {
        // The new bytes go after the held ones, which stay where they are.
        pendingFrame.data.insert(pendingFrame.data.end(), cursor, end);
        // Swapping avoids a copy, and m_joinedFrame keeps the bytes alive while the caller works
        // on messages inside it. The caller's cursor and end now refer to this buffer.
        m_joinedFrame.swap(pendingFrame.data);
        pendingFrame.data.clear();
        cursor = m_joinedFrame.data();
        end = cursor + m_joinedFrame.size();
    }
    const size_t limit = static_cast<size_t>(g_NetworkReceiveLimit);
    while (cursor < end) {
        const size_t have = static_cast<size_t>(end - cursor);
        FrameHead head;
        const bool headComplete = ReadFrameHead(cursor, have, &head);
        const uint8_t opcode = head.first & 0x0F;
        const bool final = (head.first & 0x80) != 0;
        // A frame, or a fragmented message, claiming more than the receive
        // limit is refused at its header rather than waited for.
        if (headComplete &&
            (head.length > limit || (opcode == 0 && head.length > limit - fragmentBuffer.size()))) {
            // A continuation is measured against the room left: with a limit of 1000 and 700
            // gathered, one claiming 400 is refused. Subtracting the gathered size, rather than
            // adding it to the claim, keeps a huge 64-bit length from wrapping round.
            FailWebSocket(kCloseTooBig, "message over the receive limit", head.length);
            cursor = end;
            return false;
        }
        // The header test must come first: only a complete header guarantees that have is at least
        // headerSize, so the subtraction cannot wrap.
        if (!headComplete || have - head.headerSize < head.length) {
            // A frame still unfinished at the start of the joined buffer goes back by a swap, so a
            // large one is not copied at each read. One that starts further on is copied out.
            if (cursor == m_joinedFrame.data()) {
                pendingFrame.data.swap(m_joinedFrame);
            } else {
                // The claimed length has passed the limit check above, so a peer cannot make this
                // reserve more than the limit plus a header.
                if (headComplete) pendingFrame.data.reserve(head.headerSize + static_cast<size_t>(head.length));
                pendingFrame.data.assign(cursor, end);
            }
            cursor = end;
            return false;
        }
        uint8_t* payload = cursor + head.headerSize;
        const size_t size = static_cast<size_t>(head.length);
        uint8_t* next = payload + size;
        // Done only once the frame is whole. Held bytes stay masked, so nothing is unmasked twice
        // when a frame arrives over several reads.
        if (head.masked)
            for (size_t i = 0; i < size; ++i)
                payload[i] ^= head.key[i % 4];
        switch (opcode) {
        case 1:
        case 2:
            if (final) {
                fragmentBuffer.clear();
                *message = payload;
                *length = static_cast<int32_t>(size);
                // Moved on before returning, so the next call resumes at the frame behind this
                // one.
                cursor = next;
                return true;
            }
            fragmentBuffer.assign(payload, payload + size);
            break;
        case 0:
            fragmentBuffer.insert(fragmentBuffer.end(), payload, payload + size);
            if (final) {
                // The swap leaves the message valid for the caller while fragmentBuffer is free to
                // gather the next one.
                m_fragmentMessage.swap(fragmentBuffer);
                fragmentBuffer.clear();
                *message = m_fragmentMessage.data();
                *length = static_cast<int32_t>(m_fragmentMessage.size());
                cursor = next;
                return true;
            }
            break;
        case 8: {
            // The close is answered with the peer's own status code: a peer
            // left without its answer waits for it and then drops the
            // connection as broken, a clean close turned into a failed one.
            // The connection itself lasts until the peer ends it.
            uint16_t code = 0;
            if (size >= 2) {
                // Big-endian, so 03 E8 is 1000. A close without a status leaves code at 0 and is
                // answered without one.
                code = static_cast<uint16_t>(payload[0] << 8 | payload[1]);
                g_DebugConsole->Output("Socket(%d): Connection closed, error code %d.\n", id, code);
            } else {
                g_DebugConsole->Output("Socket(%d): Connection closed, no error.\n", id);
            }
            SendWebSocketClose(code);
            cursor = end;
            return false;
        }
        // The pong returns the ping's payload, already unmasked above. Control frames leave
        // fragmentBuffer alone, so a ping between two fragments does not disturb the message.
        case 9: {
            const std::vector<uint8_t> pong = BuildFrame(10, nullptr, 0, payload, size, owner == nullptr);
            SendQueued(pong.data(), static_cast<int32_t>(pong.size()));
            break;
        }
        case 10: break;
        default:
            g_DebugConsole->Output("Socket(%d): Unknown WebSocket opcode %d (header is 0x%x, length is %d)\n", id,
                                   opcode, head.first, static_cast<int32_t>(have));
            // The rest of this read is discarded with the unknown frame; the connection stays
            // open.
            cursor = end;
            return false;
        }
        // Reached after a non-final fragment, a ping or a pong: none gives a message, so the loop
        // looks at the next frame in the same bytes.
        cursor = next;
    }
    return false;
}

// Judges the first bytes of a client in state 4 as the complete upgrade request. A failure drops
// the client, so each failing path returns without touching it again.
void kkServer::AcceptWebSocket(kkSocket* client, const uint8_t* bytes, int32_t length) {
    auto fail = [&](const char* reason) {
        g_DebugConsole->Output("Socket(%d): WS handshake failed (%s).\n", client->id, reason);
        DropClient(client);
    };
    if (length < 4 || std::memcmp(bytes, "GET", 3) != 0) {
        std::string dump = "Request data:";
        for (int32_t i = 0; i < length; ++i) {
            char part[8];
            std::snprintf(part, sizeof part, bytes[i] >= 32 && bytes[i] <= 127 ? " %c" : " %02x", bytes[i]);
            dump += part;
        }
        fail("first packet isn't a HTTP request");
        g_DebugConsole->Output("%s\n", dump.c_str());
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    bool upgrade = false, connection = false, haveKey = false;
    std::string key;
    size_t at = 0;
    // A line ends at CR LF, or at a lone CR or LF. Lines without a colon, such as the GET line of
    // a plain request and the empty last one, are skipped.
    while (at < text.size()) {
        size_t lineEnd = at;
        while (lineEnd < text.size() && text[lineEnd] != '\r' && text[lineEnd] != '\n')
            ++lineEnd;
        const std::string_view line = text.substr(at, lineEnd - at);
        at = lineEnd;
        if (at < text.size() && text[at] == '\r') {
            ++at;
            if (at < text.size() && text[at] == '\n') ++at;
        } else if (at < text.size()) {
            ++at;
        }
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = line.substr(0, colon);
        // Skips the colon and the space after it: in "Upgrade: websocket" the colon is at 7 and
        // the value starts at 9. The test keeps substr from throwing on a line that ends at its
        // colon.
        const std::string_view value = colon + 2 <= line.size() ? line.substr(colon + 2) : std::string_view();
        if (name == "Upgrade") {
            if (value.substr(0, 9) != "websocket") return fail("'Upgrade' is not 'websocket'");
            upgrade = true;
        } else if (name == "Connection") {
            // A search rather than a comparison, because this header may be a list such as
            // "keep-alive, Upgrade".
            if (value.find("Upgrade") == std::string_view::npos) return fail("'Connection' does not contain 'Upgrade'");
            connection = true;
        } else if (name == "Sec-WebSocket-Key") {
            key.assign(value);
            haveKey = true;
        }
    }
    // Checked after the loop because headers may come in any order.
    if (!haveKey) return fail("'Sec-WebSocket-Key' was not sent");
    if (!connection) return fail("'Connection' was not sent");
    if (!upgrade) return fail("'Upgrade' was not sent");
    SHA1Context sha;
    SHA1_Reset(&sha);
    // The key is hashed as the text received, without decoding it from Base64.
    const std::string keyed = key + kWebSocketGuid;
    SHA1_Input(&sha, keyed.data(), keyed.size());
    SHA1_Result(&sha);
    // The hash words are written out high byte first: 0x12345678 becomes 12 34 56 78, whatever the
    // machine's byte order.
    uint8_t digest[20];
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            digest[i * 4 + j] = static_cast<uint8_t>(sha.digest[i] >> (24 - 8 * j));
    const std::string answer = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: "
                               "Upgrade\r\nSec-WebSocket-Accept: " +
                               Base64Of(digest, sizeof digest) + "\r\n\r\n";
    // The answer is plain HTTP and must go out before the state leaves 4; from then on the
    // client's bytes are parsed as frames.
    client->SendWhole(answer.data(), static_cast<int32_t>(answer.size()));
    g_DebugConsole->Output("Socket(%d): WebSocket handshake completed, switching to WS protocol.\n", client->id);
    // A raw server uses no greeting, so the client counts as connected now. The state is set
    // before the event, and nothing touches the client after it, as the handler may destroy it.
    if (raw) {
        client->state = 2;
        NetEvent_Connection(1, id, client->id, client->port, client->otherPort, client->address);
        return;
    }
    // The client must still answer the greeting, so no connection event is raised here.
    client->state = 1;
    client->SendWebSocketFrame(kHandshakeGreeting, kHandshakeGreetingSize, false);
}
