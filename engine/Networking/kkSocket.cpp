// The socket layer over POSIX sockets (IPv4 only) and the socket table.
// Errors are reported with the runner's own error numbers and texts, so a
// log reads the same whatever system the game runs on.
#include "engine/Networking/kkSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "engine/Base/Console.h"
#include "engine/Networking/kkServer.h"
#include "engine/Runner/Timing.h"
#include "engine/Runner/CommandLineSwitches.h"

// In milliseconds: Connect passes it to poll as it stands, while Poll multiplies it by 1000 to
// compare it with Net_Now, so 50000 becomes 50,000,000 microseconds.
int32_t g_ConnectTimeout = 50000;
bool g_NonBlockingConnect = false;
// Shared by all sockets, not kept per socket. Connect and a failed name lookup write it, and Reset
// sets it back to 0, so constructing a socket also clears the result of an earlier one.
int32_t g_LastSocketResult = 0;
bool g_NetworkStarted = false;
// SendOrQueue also uses this as the ceiling for bytes waiting in one socket's outbox.
int32_t g_NetworkReceiveLimit = kDefaultReceiveLimit;

namespace {

// A socket id is an index into this array. An entry with used == 0 is free, and its slot is handed
// out again by SocketTable_Alloc.
SocketEntry g_table[kSocketTableSize];

struct ErrorName {
    int posix;
    int32_t code;
    const char* name;
    const char* text;
};

// Searched from the top by errno value, and the first match wins. An errno without a row keeps its
// system number in Socket_LastError and prints nothing in Socket_LogLastError.
const ErrorName kErrors[] = {
    {EINTR, 10004, "WSAEINTR", "interrupted system call"},
    {EBADF, 10009, "WSAEBADF", "bad file number"},
    {EACCES, 10013, "WSAEACCES", "permission denied"},
    {EFAULT, 10014, "WSAEFAULT", "bad address"},
    {EINVAL, 10022, "WSAEINVAL", "invalid argument"},
    {EMFILE, 10024, "WSAEMFILE", "too many open files"},
    {EWOULDBLOCK, 10035, "WSAEWOULDBLOCK", "operation would block"},
    {EINPROGRESS, 10036, "WSAEINPROGRESS", "operation now in progress"},
    {EALREADY, 10037, "WSAEALREADY", "operation already in progress"},
    {ENOTSOCK, 10038, "WSAENOTSOCK", "socket operation on non-socket"},
    {EDESTADDRREQ, 10039, "WSAEDESTADDRREQ", "destination address required"},
    {EMSGSIZE, 10040, "WSAEMSGSIZE", "message too long"},
    {EPROTOTYPE, 10041, "WSAEPROTOTYPE", "protocol wrong type for socket"},
    {ENOPROTOOPT, 10042, "WSAENOPROTOOPT", "bad protocol option / protocol not available"},
    {EPROTONOSUPPORT, 10043, "WSAEPROTONOSUPPORT", "protocol not suppported"},
    {EOPNOTSUPP, 10045, "WSAEOPNOTSUPP", "operation not supported on socket"},
    {ETIMEDOUT, 10060, "WSAETIMEDOUT", "Connection timed out."},
    {ECONNREFUSED, 10061, "WSAECONNREFUSED", "Connection refused."},
};

bool SetNonBlocking(int handle, bool on) {
    const int flags = fcntl(handle, F_GETFL, 0);
    if (flags < 0) return false;
    return fcntl(handle, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) == 0;
}

// Takes the handle by reference and marks it invalid, so a second call does nothing and cannot
// close a descriptor number the system has since given to something else.
void CloseOsHandle(int& handle) {
    if (handle == kInvalidHandle) return;
    shutdown(handle, SHUT_RDWR);
    close(handle);
    handle = kInvalidHandle;
}

// The two arguments differ in byte order: the address must already be in network order, as
// inet_pton and htonl give it, while the port is in host order and is swapped here.
sockaddr_in MakeAddress(uint32_t address, int32_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = address;
    a.sin_port = htons(static_cast<uint16_t>(port));
    return a;
}

void DottedText(uint32_t networkOrder, char* text, size_t size) {
    // Network order puts the first octet at the lowest address, so reading the bytes in memory
    // order gives the right text on any machine: 7f 00 00 01 becomes 127.0.0.1.
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&networkOrder);
    std::snprintf(text, size, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
}

// Turns a sendto result into the datagram senders' codes: for a length of 100, a result of -1
// gives -2, 60 gives -3 and 100 gives 0.
int32_t SendMapped(int32_t result, int32_t length) {
    if (result < 0) return -2;
    if (result < length) return -3;
    return 0;
}

} // namespace

int64_t Net_Now() {
    return Timing_Microseconds();
}

void Socket_StartNetwork() {
    // POSIX sockets need no start; the flag keeps the built-ins' order of work.
    g_NetworkStarted = true;
}

// Reads errno, so it must run straight after the call that failed, before another library call can
// change it. For example, ECONNREFUSED comes back as 10061.
int32_t Socket_LastError() {
    const int e = errno;
    for (const ErrorName& n : kErrors)
        if (n.posix == e) return n.code;
    return e;
}

void Socket_LogLastError() {
    const int e = errno;
    for (const ErrorName& n : kErrors)
        if (n.posix == e) {
            g_DebugConsole->Output("Error (%s): %s\n", n.name, n.text);
            return;
        }
}

// Gives the address in network order and writes it only on success. Dotted text is parsed
// directly; other names go to getaddrinfo, which can hold up the caller while it waits for an
// answer.
bool Socket_ResolveAddress(const char* host, uint32_t* address) {
    if (host == nullptr) return false;
    if (std::strcmp(host, "localhost") == 0) host = "127.0.0.1";
    in_addr parsed{};
    if (inet_pton(AF_INET, host, &parsed) == 1) {
        *address = parsed.s_addr;
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    const int rc = getaddrinfo(host, nullptr, &hints, &found);
    if (rc != 0 || found == nullptr) {
        g_LastSocketResult = rc != 0 ? rc : -1;
        return false;
    }
    bool ok = false;
    // The first IPv4 result is taken; the list must be freed whether or not one was found.
    for (addrinfo* a = found; a != nullptr; a = a->ai_next)
        if (a->ai_family == AF_INET) {
            *address = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
            ok = true;
            break;
        }
    freeaddrinfo(found);
    return ok;
}

bool Socket_ResolveToText(const char* host, char* text, int32_t size) {
    uint32_t address = 0;
    if (!Socket_ResolveAddress(host, &address)) return false;
    DottedText(address, text, static_cast<size_t>(size));
    return true;
}

void Net_HexDump(const char* title, const uint8_t* bytes, int32_t length) {
    g_DebugConsole->Output("%s", title);
    for (int32_t row = 0; row < length; row += 16) {
        // A full row needs 12 characters for the offset, 48 for the hex, 1 for the tab and 32 for
        // the text, 93 plus the terminator, so 160 leaves room.
        char line[160];
        int at = std::snprintf(line, sizeof line, "%08x :: ", row);
        const int32_t n = length - row < 16 ? length - row : 16;
        for (int32_t i = 0; i < n; ++i)
            at += std::snprintf(line + at, sizeof line - static_cast<size_t>(at), " %02x", bytes[row + i]);
        at += std::snprintf(line + at, sizeof line - static_cast<size_t>(at), "\t");
        for (int32_t i = 0; i < n; ++i) {
            const uint8_t c = bytes[row + i];
            // Tested by explicit ranges instead of isalnum, so the result does not depend on the
            // locale. Spaces and punctuation also show as a dot.
            const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            at += std::snprintf(line + at, sizeof line - static_cast<size_t>(at), " %c", plain ? c : '.');
        }
        g_DebugConsole->Output("%s\n", line);
    }
}

kkSocket::kkSocket(int32_t k) {
    Reset(k);
}

// Takes ownership of a handle that is already open, such as one from Accept: the destructor closes
// it.
kkSocket::kkSocket(int h, int32_t k, bool withBuffer) {
    Reset(k);
    handle = h;
    if (withBuffer) AllocReceiveBuffer(4096);
}

kkSocket::~kkSocket() {
    CloseOsHandle(handle);
    CloseOsHandle(broadcastHandle);
}

// Only forgets the handles, it does not close them. On a socket that has been in use they must be
// closed first, or the descriptors leak.
void kkSocket::Reset(int32_t k) {
    handle = kInvalidHandle;
    broadcastHandle = kInvalidHandle;
    kind = k;
    ioFlags = 0;
    state = 0;
    isDebugLink = connecting = handshakeAfterConnect = handshakeFramed = handshaking = reliable = false;
    handshakeStep = 0;
    handshakeStart = connectStart = 0;
    receiveBuffer.clear();
    sendBuffer.clear();
    deliveryBuffer.clear();
    pendingPacket.data.clear();
    pendingFrame.data.clear();
    fragmentBuffer.clear();
    outbox.clear();
    outboxSent = 0;
    dropConnection = false;
    readTimeout = writeTimeout = 120;
    address[0] = '\0';
    port = otherPort = 0;
    owner = nullptr;
    g_LastSocketResult = 0;
}

void kkSocket::AllocReceiveBuffer(int32_t size) {
    receiveBuffer.assign(static_cast<size_t>(size), 0);
}

int kkSocket::CreateHandle() {
    handle = kind == SOCKET_UDP ? socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP) : socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (handle < 0) handle = kInvalidHandle;
    return handle;
}

// Prepares the handle but neither binds nor listens; Bind and Listen follow. An existing handle is
// kept and only gets its options set, and a kind other than TCP, WebSocket or UDP is refused with
// -1.
int32_t kkSocket::CreateForServer() {
    const bool stream = kind == SOCKET_TCP || kind == SOCKET_WEBSOCKET;
    if (!stream && kind != SOCKET_UDP) return -1;
    if (handle == kInvalidHandle) {
        handle = stream ? socket(AF_INET, SOCK_STREAM, 0) : socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        if (handle < 0) {
            handle = kInvalidHandle;
            g_DebugConsole->Output("Error: Can't create socket\n");
            return -1;
        }
    }
    if (stream) {
        int on = 1;
        if (setsockopt(handle, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0) {
            g_DebugConsole->Output("Error (0x%8x): Could not set socket option\n", Socket_LastError());
            return -1;
        }
        // With linger on and a time of zero, closing a debugger link's socket drops unsent data
        // and ends at once. For other sockets linger stays off and the system finishes sending in
        // the background.
        linger l{};
        l.l_onoff = isDebugLink ? 1 : 0;
        if (setsockopt(handle, SOL_SOCKET, SO_LINGER, &l, sizeof l) != 0) {
            g_DebugConsole->Output("Error (0x%08x): Could not set socket option\n", Socket_LastError());
            return -1;
        }
    }
    if (!SetNonBlocking(handle, true)) g_DebugConsole->Output("Error: Can't put socket into ASYNC mode\n");
    return SetTimeouts(readTimeout, writeTimeout);
}

// Returns 0 for success and -1 for failure. With g_NonBlockingConnect set, 0 means only that the
// attempt has begun, and Poll reports the outcome later through NetEvent_ConnectResult.
int32_t kkSocket::Connect(const char* host, int32_t targetPort) {
    uint32_t target = 0;
    if (!Socket_ResolveAddress(host, &target)) return -1;
    DottedText(target, address, sizeof address);
    port = targetPort;
    if (handle == kInvalidHandle) {
        handle = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (handle < 0) {
            handle = kInvalidHandle;
            return g_LastSocketResult = -1;
        }
    }
    int on = 1;
    setsockopt(handle, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (!SetNonBlocking(handle, true)) g_DebugConsole->Output("ioctlsocket failed with error: %ld\n", -1L);
    const sockaddr_in a = MakeAddress(target, targetPort);
    // On a non-blocking handle connect normally fails with EINPROGRESS while the handshake is
    // under way, so just the other errors end the attempt here.
    if (connect(handle, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS &&
        errno != EWOULDBLOCK) {
        g_DebugConsole->Output("Error (0x%8x): Could not set socket option\n", Socket_LastError());
        CloseOsHandle(handle);
        return g_LastSocketResult = -1;
    }
    if (g_NonBlockingConnect) {
        connecting = true;
        connectStart = Net_Now();
        return g_LastSocketResult = 0;
    }
    // Blocks the calling thread until the connect settles or the timeout passes.
    pollfd p{handle, POLLIN | POLLOUT, 0};
    const int ready = poll(&p, 1, g_ConnectTimeout);
    if (ready <= 0) {
        g_DebugConsole->Output("Socket timeout connecting\n");
        CloseOsHandle(handle);
        return g_LastSocketResult = -1;
    }
    int pending = 0;
    socklen_t len = sizeof pending;
    // poll also wakes for a refused connect, so being ready does not prove success. SO_ERROR holds
    // the real outcome, with 0 for connected.
    getsockopt(handle, SOL_SOCKET, SO_ERROR, &pending, &len);
    if (pending != 0) {
        CloseOsHandle(handle);
        return g_LastSocketResult = -1;
    }
    // From here on sends on this handle may block, up to a send timeout if one is set. Receives
    // still return at once because they pass MSG_DONTWAIT.
    SetNonBlocking(handle, false);
    return g_LastSocketResult = 0;
}

// Moves a pending connect and then the handshake forward without waiting, so it must be called
// repeatedly. Both parts can run in one call: a connect that completes here starts its handshake
// at once.
void kkSocket::Poll() {
    if (connecting) {
        pollfd p{handle, POLLOUT, 0};
        // A timeout of 0 only looks. Error and hang-up count as writable too, so a failed connect
        // is seen now and not only when the time runs out.
        const bool writable = handle != kInvalidHandle && poll(&p, 1, 0) > 0 && (p.revents & (POLLOUT | POLLERR | POLLHUP));
        int pending = 0;
        socklen_t len = sizeof pending;
        if (writable) getsockopt(handle, SOL_SOCKET, SO_ERROR, &pending, &len);
        if (writable && pending == 0) {
            connecting = false;
            connectStart = 0;
            // No connect result is raised yet in this case: the game hears of success only once
            // the handshake has finished as well.
            if (handshakeAfterConnect) {
                handshakeStep = 0;
                handshaking = true;
            } else {
                NetEvent_ConnectResult(id, true);
            }
        } else if (writable) {
            // The connect failed (refused or unreachable): the error reads once, so it is
            // reported now rather than later taken for a success.
            connecting = false;
            CloseHandle();
            NetEvent_ConnectResult(id, false);
        } else if (Net_Now() - connectStart > static_cast<int64_t>(g_ConnectTimeout) * 1000) {
            connecting = false;
            CloseHandle();
            NetEvent_ConnectResult(id, false);
        }
    }
    if (handshaking) {
        // 0 means the handshake failed and 2 that it is complete. Any other value leaves
        // handshaking set, and the next call carries on.
        const int32_t r = ProcessHandshake();
        if (r == 0) {
            CloseHandle();
            handshaking = false;
            NetEvent_ConnectResult(id, false);
        } else if (r == 2) {
            handshaking = false;
            NetEvent_ConnectResult(id, true);
        }
    }
}

// Tries without SO_REUSEADDR first, so the option is set only when the port could not be had
// plainly, for instance while old connections on it are still timing out. Returns the result of
// the last attempt.
int32_t kkSocket::Bind(int32_t bindPort) {
    // The debugger link listens on loopback only.
    const sockaddr_in a = MakeAddress(htonl(isDebugLink ? INADDR_LOOPBACK : INADDR_ANY), bindPort);
    int rc = bind(handle, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    if (rc != 0) {
        g_DebugConsole->Output("Error (0x%8x): Can't bind port\n", Socket_LastError());
        g_DebugConsole->Output("Setting SO_REUSEADDR and retrying...");
        int on = 1;
        setsockopt(handle, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        rc = bind(handle, reinterpret_cast<const sockaddr*>(&a), sizeof a);
        if (rc != 0) g_DebugConsole->Output("Error (0x%8x): Can't bind port even with SO_REUSEADDR\n", Socket_LastError());
    }
    return rc;
}

int32_t kkSocket::Listen(int32_t backlog) {
    const int rc = listen(handle, backlog);
    if (rc != 0) g_DebugConsole->Output("Error: Can't listen to socket\n");
    return rc;
}

// Returns a bare non-blocking handle that the caller owns, or kInvalidHandle. The peer's address
// is not kept here; ReadPeerAddress fetches it later.
int kkSocket::Accept() {
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    const int h = accept(handle, reinterpret_cast<sockaddr*>(&peer), &len);
    if (h < 0) {
        Socket_LogLastError();
        return kInvalidHandle;
    }
    SetNonBlocking(h, true);
    return h;
}

int32_t kkSocket::Send(const void* bytes, int32_t length) {
    if (handle == kInvalidHandle) return -1;
    // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE and by
    // default end the process. The result can be less than length when the system takes only a
    // part.
    return static_cast<int32_t>(send(handle, bytes, static_cast<size_t>(length), ioFlags | MSG_NOSIGNAL));
}

// Either nothing of the unit is accepted (-1) or all of it is (length), although its tail may
// still be waiting in the outbox. The caller must not send the tail again.
int32_t kkSocket::SendWhole(const void* bytes, int32_t length) {
    // The rest of an earlier unit still waiting means the system takes
    // nothing more now: this one is not sent, as a send it refuses whole.
    if (HasOutbox()) FlushOutbox();
    if (HasOutbox()) return -1;
    return SendOrQueue(bytes, length, false);
}

// Unlike SendWhole, this accepts a unit while earlier ones still wait, and it goes behind them in
// order.
int32_t kkSocket::SendQueued(const void* bytes, int32_t length) {
    return SendOrQueue(bytes, length, true);
}

// Returns length once the unit is sent or queued. Of 1000 bytes with 600 taken, the last 400 go to
// the outbox and the result is still 1000. When older bytes remain after the flush, nothing is
// sent directly, as it would overtake them.
int32_t kkSocket::SendOrQueue(const void* bytes, int32_t length, bool queueWhenRefused) {
    if (handle == kInvalidHandle || length < 0) return -1;
    const auto* at = static_cast<const uint8_t*>(bytes);
    size_t written = 0;
    if (HasOutbox()) FlushOutbox();
    if (!HasOutbox()) {
        const ssize_t n = send(handle, at, static_cast<size_t>(length), ioFlags | MSG_NOSIGNAL);
        // With queueWhenRefused, a full send buffer or an interrupted call counts as zero bytes
        // written, so the whole unit is queued. Real errors give -1 either way.
        if (n < 0 && (!queueWhenRefused || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))) return -1;
        written = n > 0 ? static_cast<size_t>(n) : 0;
        if (written == static_cast<size_t>(length)) return length;
    }
    // Taken in part: the rest goes out in later steps, since a unit cut
    // short would break the framing of everything sent after it.
    const size_t rest = static_cast<size_t>(length) - written;
    // Only unsent bytes count towards the limit, not those already sent but still at the front of
    // the outbox. Going over it discards the backlog and flags the connection, since a stream with
    // a gap cannot be continued.
    if (outbox.size() - outboxSent + rest > static_cast<size_t>(g_NetworkReceiveLimit)) {
        g_DebugConsole->Output("Socket(%d): more than %d bytes wait for the peer to read them, closing.\n", id,
                               g_NetworkReceiveLimit);
        outbox.clear();
        outboxSent = 0;
        dropConnection = true;
        return -1;
    }
    outbox.insert(outbox.end(), at + written, at + length);
    return length;
}

// For plain bytes without framing: a short count is passed back and the rest is not queued, so the
// caller has to deal with it. Nothing is sent while older bytes wait, which keeps the order.
int32_t kkSocket::SendStream(const void* bytes, int32_t length) {
    if (HasOutbox()) FlushOutbox();
    if (HasOutbox()) return -1;
    return Send(bytes, length);
}

// Returns false when sending failed for good or the handle is closed. True does not mean empty:
// bytes the system would not take yet stay for a later call.
bool kkSocket::FlushOutbox() {
    while (HasOutbox() && handle != kInvalidHandle) {
        // MSG_DONTWAIT matters because a handle from a synchronous Connect is in blocking mode,
        // and a slow peer would otherwise hold up the frame.
        const ssize_t n = send(handle, outbox.data() + outboxSent, outbox.size() - outboxSent,
                               ioFlags | MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) break;
            outbox.clear();
            outboxSent = 0;
            return false;
        }
        outboxSent += static_cast<size_t>(n);
    }
    if (!HasOutbox()) {
        outbox.clear();
        // With 1000 bytes held, having sent 600 moves the remaining 400 to the front, while having
        // sent 400 leaves them in place and only outboxSent advances.
        outboxSent = 0;
    } else if (outboxSent > outbox.size() / 2) {
        // Moving the rest costs no more than what went out since the last move.
        outbox.erase(outbox.begin(), outbox.begin() + static_cast<std::ptrdiff_t>(outboxSent));
        outboxSent = 0;
    }
    return handle != kInvalidHandle;
}

// Swapping with an empty vector gives the memory back, whereas clear() would keep the capacity.
// Use it only when the partly assembled data is no longer wanted.
void kkSocket::DropHeld() {
    std::vector<uint8_t>().swap(pendingPacket.data);
    std::vector<uint8_t>().swap(pendingFrame.data);
    std::vector<uint8_t>().swap(fragmentBuffer);
    std::vector<uint8_t>().swap(m_joinedPacket);
    std::vector<uint8_t>().swap(m_joinedFrame);
    std::vector<uint8_t>().swap(m_fragmentMessage);
}

// Never waits. 0 means that a stream peer has ended its side, while -1 covers both an error and
// nothing to read yet, which errno tells apart.
int32_t kkSocket::Receive(void* buffer, int32_t length, int32_t flags) {
    if (handle == kInvalidHandle) return -1;
    return static_cast<int32_t>(recv(handle, buffer, static_cast<size_t>(length), flags | ioFlags | MSG_DONTWAIT));
}

// senderText must have room for 64 bytes. It and senderPort are written only when a datagram was
// read, and an empty datagram with result 0 counts as one.
int32_t kkSocket::ReceiveFrom(void* buffer, int32_t length, int32_t flags, char* senderText, int32_t* senderPort) {
    if (handle == kInvalidHandle) return -1;
    sockaddr_in from{};
    socklen_t len = sizeof from;
    const auto r = recvfrom(handle, buffer, static_cast<size_t>(length), flags | ioFlags | MSG_DONTWAIT,
                            reinterpret_cast<sockaddr*>(&from), &len);
    if (r >= 0) {
        DottedText(from.sin_addr.s_addr, senderText, 64);
        *senderPort = ntohs(from.sin_port);
    }
    return static_cast<int32_t>(r);
}

// Returns 0 when all was sent, -1 when the host cannot be resolved, -2 when there is no handle or
// the send failed, and -3 when it was cut short.
int32_t kkSocket::SendToAddress(const char* host, int32_t targetPort, const void* bytes, int32_t length) {
    uint32_t target = 0;
    if (!Socket_ResolveAddress(host, &target)) return -1;
    if (handle == kInvalidHandle) return -2;
    const sockaddr_in a = MakeAddress(target, targetPort);
    const auto r = sendto(handle, bytes, static_cast<size_t>(length), ioFlags | MSG_NOSIGNAL,
                          reinterpret_cast<const sockaddr*>(&a), sizeof a);
    return SendMapped(static_cast<int32_t>(r), length);
}

int32_t kkSocket::SendBroadcast(int32_t targetPort, const void* bytes, int32_t length) {
    // Broadcasting uses a UDP handle of its own, made on first use, so it works whatever kind this
    // socket is. CloseHandle leaves it open; the destructor closes it.
    if (broadcastHandle == kInvalidHandle) {
        const int h = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        if (h < 0) return -1;
        int on = 1;
        if (setsockopt(h, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
            close(h);
            return -1;
        }
        broadcastHandle = h;
    }
    const sockaddr_in a = MakeAddress(htonl(INADDR_BROADCAST), targetPort);
    const auto r = sendto(broadcastHandle, bytes, static_cast<size_t>(length), ioFlags | MSG_NOSIGNAL,
                          reinterpret_cast<const sockaddr*>(&a), sizeof a);
    return SendMapped(static_cast<int32_t>(r), length);
}

// 0 can mean nothing waiting, a failed query, no handle or a peer that has closed, so it cannot
// show on its own that a connection has ended.
int32_t kkSocket::BytesAvailable() const {
    if (handle == kInvalidHandle) return 0;
    int n = 0;
    if (ioctl(handle, FIONREAD, &n) != 0) return 0;
    return n;
}

// Gathers what is waiting at the start of receiveBuffer and returns the byte count, growing the
// buffer as needed. n limits each single receive, and one that reaches n ends the loop.
int32_t kkSocket::ReadAvailable(int32_t n) {
    int32_t total = 0;
    for (;;) {
        const int32_t waiting = BytesAvailable();
        if (waiting <= 0) break;
        const int32_t room = static_cast<int32_t>(receiveBuffer.size()) - total;
        // With 4096 bytes of room and 10000 waiting, the buffer grows by 5904 + 16384 to 26384.
        // The spare room saves resizing again for the next few arrivals.
        if (waiting > room) receiveBuffer.resize(receiveBuffer.size() + static_cast<size_t>(waiting - room) + 16384);
        const int32_t left = static_cast<int32_t>(receiveBuffer.size()) - total;
        const int32_t ask = n < left ? n : left;
        if (ask <= 0) break;
        const int32_t got = Receive(receiveBuffer.data() + total, ask, 0);
        if (got <= 0) break;
        total += got;
        if (got == n) break;
    }
    return total;
}

void kkSocket::ReadPeerAddress() {
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    // On failure address and otherPort keep their old values.
    if (handle == kInvalidHandle || getpeername(handle, reinterpret_cast<sockaddr*>(&peer), &len) != 0) return;
    DottedText(peer.sin_addr.s_addr, address, sizeof address);
    otherPort = ntohs(peer.sin_port);
}

int32_t kkSocket::SetTimeouts(int32_t readMs, int32_t writeMs) {
    // Stored before the handle is checked, so values set early are applied when CreateForServer
    // makes the handle, even though this call returns -1.
    readTimeout = readMs;
    writeTimeout = writeMs;
    if (handle == kInvalidHandle) return -1;
    // Milliseconds are split into seconds and microseconds: 1500 becomes 1 s and 500000 us, and
    // the default 120 becomes 0 s and 120000 us.
    timeval r{readMs / 1000, (readMs % 1000) * 1000};
    if (setsockopt(handle, SOL_SOCKET, SO_RCVTIMEO, &r, sizeof r) != 0) return -1;
    timeval w{writeMs / 1000, (writeMs % 1000) * 1000};
    if (setsockopt(handle, SOL_SOCKET, SO_SNDTIMEO, &w, sizeof w) != 0) return -1;
    return 0;
}

// Makes a later close reset the connection and discard unsent data instead of ending it in order.
int32_t kkSocket::SetHardClose() {
    linger l{};
    l.l_onoff = 1;
    l.l_linger = 0;
    if (handle == kInvalidHandle || setsockopt(handle, SOL_SOCKET, SO_LINGER, &l, sizeof l) != 0) {
        g_DebugConsole->Output("Error (0x%08x): Could not set socket option\n", Socket_LastError());
        return -1;
    }
    return 0;
}

void kkSocket::CloseHandle() {
    CloseOsHandle(handle);
}

namespace {

// Connections this side has ended while the peer may still be sending:
// their handles, the real time they are kept until and what was read off
// them since.
struct Closing {
    int handle;
    std::chrono::steady_clock::time_point until;
    size_t drained;
};
// Oldest first, since handles are added at the back and erasing keeps the order. The list owns its
// handles, and Socket_StepClosing must run regularly to finish them.
std::vector<Closing> g_closing;
constexpr auto kClosingTime = std::chrono::seconds(2);
constexpr size_t kClosingDrain = 8u << 20;
constexpr size_t kClosingMost = 64;

void HardClose(int handle) {
    linger l{1, 0};
    setsockopt(handle, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    close(handle);
}

} // namespace

void kkSocket::CloseGently() {
    // Closing with unread bytes would reset the connection, and the peer
    // could lose the last frame sent; so the handle ends its writing and
    // is read to its end first, for a bounded time and amount.
    if (handle == kInvalidHandle) return;
    // At 64 entries the oldest is reset to make room, so a burst of closings cannot use up the
    // process's descriptors.
    if (g_closing.size() >= kClosingMost) {
        HardClose(g_closing.front().handle);
        g_closing.erase(g_closing.begin());
    }
    // Ends only the sending side: data already handed to the system still goes out, followed by
    // the end of the stream. Bytes still in the outbox are not sent.
    shutdown(handle, SHUT_WR);
    SetNonBlocking(handle, true);
    g_closing.push_back(Closing{handle, std::chrono::steady_clock::now() + kClosingTime, 0});
    // The list owns the handle now; clearing it here keeps the destructor from closing it a second
    // time.
    handle = kInvalidHandle;
}

void Socket_StepClosing() {
    static uint8_t scratch[65536];
    const auto now = std::chrono::steady_clock::now();
    for (size_t i = 0; i < g_closing.size();) {
        Closing& c = g_closing[i];
        bool ended = false;
        // At most 4 x 65536 = 262144 bytes per handle and call, so one busy peer cannot hold up
        // the frame. Even at that rate the 8388608 byte limit is passed only on the 33rd call.
        for (int reads = 0; reads < 4 && !ended; ++reads) {
            const ssize_t n = recv(c.handle, scratch, sizeof scratch, MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
            // 0 is the peer's own end of stream, and a remaining error means the connection is
            // dead. Either way there is nothing left to wait for and a plain close will do.
            ended = n <= 0;
            if (n > 0) c.drained += static_cast<size_t>(n);
        }
        if (ended) {
            close(c.handle);
        } else if (now > c.until || c.drained > kClosingDrain) {
            HardClose(c.handle);
        } else {
            ++i;
            continue;
        }
        // i is not advanced here, because the next entry moves into this place.
        g_closing.erase(g_closing.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void Socket_CloseAllClosing() {
    for (const Closing& c : g_closing)
        HardClose(c.handle);
    g_closing.clear();
}

SocketUse::~SocketUse() {
    // Uses can nest, for example when an event handler works on the socket that raised it. Just
    // the last one to end may free a doomed socket.
    if (--m_socket->busy == 0 && m_socket->doomed) delete m_socket;
}

// The pointer must not be used after this call. While the socket is busy its handle is closed at
// once and the object freed later, so code still running on it finds no handle and its sends and
// receives return -1.
void Socket_Release(kkSocket* socket) {
    if (socket == nullptr) return;
    if (socket->busy > 0) {
        socket->CloseHandle();
        socket->doomed = true;
        return;
    }
    delete socket;
}

// --- the table ---------------------------------------------------------------------

void SocketTable_Init() {
    for (SocketEntry& e : g_table)
        e = SocketEntry{};
}

// Gives the lowest free id: with 0, 1 and 3 taken it returns 2. Ids are therefore reused, and one
// kept after its socket was destroyed may come to name another. A full table gives -1.
int32_t SocketTable_Alloc() {
    for (int32_t i = 0; i < kSocketTableSize; ++i)
        if (g_table[i].used == 0) {
            g_table[i] = SocketEntry{};
            g_table[i].used = 1;
            return i;
        }
    return -1;
}

SocketEntry* SocketTable_Entry(int32_t id) {
    if (id < 0 || id >= kSocketTableSize || g_table[id].used == 0) return nullptr;
    return &g_table[id];
}

void SocketTable_Destroy(int32_t id) {
    SocketEntry* e = SocketTable_Entry(id);
    if (e == nullptr) return;
    // Marked free before the teardown, so a nested lookup or destroy of the same id finds nothing
    // and cannot release the objects twice.
    e->used = 0;
    e->clientOfServer = 0;
    if (e->server != nullptr) {
        kkServer* server = e->server;
        // Must come before the server is released, as RemoveClient needs it. This loop only
        // detaches the clients: their entries stay in use and keep their sockets.
        for (SocketEntry& other : g_table)
            if (other.used && other.clientOfServer && other.socket != nullptr && server->RemoveClient(other.socket))
                other.clientOfServer = 0;
        Server_Release(server);
    }
    if (e->socket != nullptr) {
        kkSocket* socket = e->socket;
        // Every server is asked to forget the socket before it is freed, or a set could keep a
        // pointer to a deleted object.
        for (SocketEntry& other : g_table)
            if (other.used && other.server != nullptr) other.server->RemoveClient(socket);
        socket->CloseHandle();
        Socket_Release(socket);
    }
    e->socket = nullptr;
    e->server = nullptr;
}

// Finds the entry by pointer and returns the id it freed, or -1. Unlike SocketTable_Destroy it
// does not take the socket out of any server's sets, so that must have been done before.
int32_t SocketTable_DeleteSocket(kkSocket* socket) {
    if (socket == nullptr) return -1;
    for (int32_t i = 0; i < kSocketTableSize; ++i) {
        SocketEntry& e = g_table[i];
        if (e.used && e.socket == socket) {
            e.used = 0;
            e.clientOfServer = 0;
            Socket_Release(socket);
            if (e.server != nullptr) Server_Release(e.server);
            e.socket = nullptr;
            e.server = nullptr;
            return i;
        }
    }
    return -1;
}

void Network_CloseAll() {
    for (int32_t i = 0; i < kSocketTableSize; ++i)
        SocketTable_Destroy(i);
    // Last, so that handles put on the closing list during the teardown are ended too. There are
    // no further steps to wait in, so they are reset.
    Socket_CloseAllClosing();
}
