// Test helpers for the network layer: plain loopback peers over POSIX
// sockets, the networking events as records (each map read while it is
// async_load), the debug console as text, and the built-ins by name.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Async/Async_Queue.h"
#include "engine/Base/Console.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Networking/Network_Builtins.h"
#include "engine/Networking/Network_Rely.h"
#include "engine/Networking/Network_Runner.h"
#include "engine/Networking/kkSocket.h"
#include "engine/Support/Support_DS_Map.h"
#include "support/BuiltinTestSupport.h"

namespace nettest {

// A port nobody listens on now (the OS's pick for a moment).
inline int32_t FreePort(int type = SOCK_STREAM) {
    // Binding with port 0, left by the zeroed address, makes the system choose a port, which
    // getsockname then reads. TCP and UDP ports are separate, so the type must match the socket
    // that will use the number.
    const int h = socket(AF_INET, type, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(h, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(h, reinterpret_cast<sockaddr*>(&a), &len);
    close(h);
    return ntohs(a.sin_port);
}

// A plain TCP peer of ours on loopback.
class Peer {
public:
    ~Peer() { Close(); }
    bool Connect(int32_t port) {
        h = socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        // Sends small writes at once instead of holding them back to be joined with later ones.
        setsockopt(h, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        sockaddr_in a = Address(port);
        return connect(h, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    void Listen(int32_t port) {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        // Lets the port be bound while old connections on it are still in TIME_WAIT.
        setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a = Address(port);
        // A fatal assertion returns from the function without a value, so Listen and Send have to
        // be void.
        ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        listen(listener, 5);
    }
    // Polling first bounds the wait: with no connection within ms it returns false where accept
    // alone would block. The accepted socket goes in h, as in Connect, so Send and Receive work
    // the same for either side.
    bool Accept(int ms = 5000) {
        pollfd p{listener, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return false;
        h = accept(listener, nullptr, nullptr);
        int on = 1;
        setsockopt(h, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        return h >= 0;
    }
    // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE would end
    // the whole test process. A partial send fails the assertion too.
    void Send(const std::vector<uint8_t>& bytes) { ASSERT_EQ(send(h, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size())); }
    void Send(const std::string& text) { Send(std::vector<uint8_t>(text.begin(), text.end())); }
    // Up to `want` bytes, waiting at most ms for them.
    std::vector<uint8_t> Receive(size_t want, int ms = 2000) {
        std::vector<uint8_t> got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (got.size() < want && std::chrono::steady_clock::now() < end) {
            pollfd p{h, POLLIN, 0};
            // Waits in slices of 10 ms so that the deadline is checked even when nothing arrives.
            if (poll(&p, 1, 10) <= 0) continue;
            uint8_t chunk[65536];
            // Reads no more than is still wanted, leaving the rest for the next Receive: with 5 of
            // 12 bytes in hand it asks for 7.
            const ssize_t n = recv(h, chunk, std::min(sizeof chunk, want - got.size()), 0);
            // 0 means that the other side closed; what came before that is still returned.
            if (n <= 0) break;
            got.insert(got.end(), chunk, chunk + n);
        }
        return got;
    }
    // The handles go back to -1, so the destructor can run after an explicit Close without closing
    // a number the system has since given to something else.
    void Close() {
        if (h >= 0) close(h);
        if (listener >= 0) close(listener);
        h = listener = -1;
    }
    static sockaddr_in Address(int32_t port, const char* ip = "127.0.0.1") {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        inet_pton(AF_INET, ip, &a.sin_addr);
        a.sin_port = htons(static_cast<uint16_t>(port));
        return a;
    }
    int h = -1;
    int listener = -1;
};

// This process's resident memory in bytes.
inline size_t ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        // The second field is the resident size in pages, hence the multiplication by the page
        // size. An unreadable file gives 0.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Writes up to `most` bytes of filler to the peer's socket until it is
// closed on us: how much went out.
inline size_t StreamUntilRefused(int h, size_t most) {
    timeval wait{5, 0}; // a side that neither reads nor closes ends the stream too
    setsockopt(h, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    const std::vector<uint8_t> chunk(1 << 20, 0x5A);
    size_t sent = 0;
    while (sent < most) {
        // The last chunk is cut so the total never passes `most`. The count is what the system
        // accepted, which can be more than the other side has read.
        const ssize_t n = send(h, chunk.data(), std::min(chunk.size(), most - sent), MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    return sent;
}

// The header is three 32-bit words in the machine's own byte order, the last being the payload's
// length. A payload of 5 bytes gives 17 in all.
inline std::vector<uint8_t> Framed(const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> out(12);
    const uint32_t words[3] = {0xDEADC0DEu, 12u, static_cast<uint32_t>(payload.size())};
    std::memcpy(out.data(), words, 12);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// Seed 1 gives 1, 8, 15 and so on, wrapping at 256. As 7 and 256 share no factor, the pattern
// repeats only after 256 bytes, so lost or shifted data shows up in a comparison.
inline std::vector<uint8_t> Bytes(size_t n, uint8_t seed = 1) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(seed + i * 7);
    return v;
}

// One networking event: its keys in a fixed order with their values, and
// the data event's payload.
struct Event {
    int32_t subtype = 0;
    int32_t map = -1;
    // The map's full size, so a test can notice a key outside the fixed list.
    int32_t keyCount = 0;
    std::map<std::string, std::string> keys;
    std::vector<uint8_t> payload;
    // -999 stands for a missing key, which keeps it apart from a real 0.
    double Real(const char* key) const { return keys.count(key) ? std::atof(keys.at(key).c_str()) : -999; }
    // One line that a test can compare whole, such as "type=1 id=0"; absent keys are left out.
    std::string Text() const {
        std::string line;
        for (const char* k : {"type", "id", "socket", "succeeded", "port", "other_port", "ip", "buffer", "size"})
            if (keys.count(k)) line += std::string(line.empty() ? "" : " ") + k + "=" + keys.at(k);
        return line;
    }
};

// A static inside an inline function is one list for the whole program. The event sink is a plain
// function with no fixture to write to, so both sides meet here.
inline std::vector<Event>& Events() {
    static std::vector<Event> events;
    return events;
}

inline void RecordEvent(int32_t subtype, int32_t map) {
    Event e;
    e.subtype = subtype;
    e.map = map;
    // A non-fatal check, so that the event is recorded even when it fails.
    EXPECT_EQ(Async_CurrentLoad(), map);
    CDS_Map* m = DsMap_Get(map);
    if (m != nullptr) {
        e.keyCount = m->Size();
        for (const char* k : {"type", "id", "socket", "succeeded", "port", "other_port", "ip", "buffer", "size"}) {
            ScriptValue key;
            ScriptValue_SetString(&key, k);
            DsMapEntry* found = m->Find(key);
            // The key is needed only for the lookup; what is read afterwards belongs to the map's
            // entry.
            ScriptValue_Release(&key);
            if (found == nullptr) continue;
            const ScriptValue& v = found->value;
            if (v.Kind() == VALUE_STRING) {
                e.keys[k] = builtintest::TextOf(v);
            } else {
                char number[32];
                // 17 significant digits bring any double back unchanged, while whole numbers still
                // print plainly, as "3".
                std::snprintf(number, sizeof number, "%.17g", v.real);
                e.keys[k] = number;
            }
        }
        if (e.keys.count("buffer") && e.keys.count("size")) {
            Buffer_Standard* b = Buffer_Get(static_cast<int32_t>(e.Real("buffer")));
            const int32_t size = static_cast<int32_t>(e.Real("size"));
            // Copied now, so the bytes can be compared after the buffer has been freed.
            if (b != nullptr && size > 0) e.payload.assign(b->Data(), b->Data() + size);
        }
    }
    Events().push_back(e);
}

// The debug console's text while it lives.
class ConsoleText : public tagIConsole {
public:
    // Takes the global console's place and remembers the one before. Objects that overlap must end
    // in reverse order, or the wrong console is put back.
    ConsoleText() : m_debug(g_DebugConsole) { g_DebugConsole = this; }
    ~ConsoleText() override { g_DebugConsole = m_debug; }
    // The format is argument 2 in the attribute because `this` counts as the first. Text beyond
    // 8191 characters of one message is cut.
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
        char text[8192];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        m_text += text;
    }
    bool Has(const std::string& part) const { return m_text.find(part) != std::string::npos; }
    std::string m_text;

private:
    tagIConsole* m_debug;
};

inline ScriptValue Real(double x) {
    ScriptValue v;
    ScriptValue_SetReal(&v, x);
    return v;
}
// Whoever makes a string value must release it; NetFixture::Call does so for the arguments it is
// given.
inline ScriptValue Text(const char* s) {
    ScriptValue v;
    ScriptValue_SetString(&v, s);
    return v;
}

// A raw socket of the game connected to the peer, which accepted it.
inline int32_t ConnectRaw(Peer& peer) {
    const int32_t port = FreePort();
    // The peer must listen before the game connects. The system completes the connection in the
    // listen queue, so Accept can follow later on the same thread.
    peer.Listen(port);
    const int32_t s = static_cast<int32_t>(builtintest::CallReal("network_create_socket", {Real(0)}));
    std::vector<ScriptValue> args = {Real(s), Text("127.0.0.1"), Real(port)};
    EXPECT_EQ(builtintest::CallReal("network_connect_raw", args), 0);
    for (ScriptValue& v : args)
        ScriptValue_Release(&v);
    EXPECT_TRUE(peer.Accept());
    return s;
}

class NetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The built-in table outlasts a test, so registration happens only if the name is not
        // found; otherwise just the socket table is started again.
        if (Builtin_FindByName("network_create_socket") < 0)
            Network_RegisterBuiltins();
        else
            SocketTable_Init();
        // Globals that a test may change, set back for each one.
        g_ConnectTimeout = 50000;
        g_NonBlockingConnect = false;
        Events().clear();
        Async_SetEventSink(RecordEvent);
    }
    void TearDown() override {
        // The network ends while the sink, buffers and maps still exist. The events are cleared
        // last, so nothing recorded during shutdown reaches the next test.
        Network_End();
        Async_SetEventSink(nullptr);
        Buffer_FreeAll();
        DS_FreeAll();
        Events().clear();
    }
    // Takes over the arguments and releases them with the result, so a string value passed in must
    // not be used or released again by the caller. A result that is not a real gives -999, and the
    // error text is kept in lastError.
    double Call(const char* name, std::vector<ScriptValue> args) {
        builtintest::Outcome o = builtintest::CallCatching(name, args);
        lastError = o.error;
        const double r = o.result.Kind() == VALUE_REAL ? o.result.real : -999;
        ScriptValue_Release(&o.result);
        for (ScriptValue& v : args)
            ScriptValue_Release(&v);
        return r;
    }
    int32_t BufferOf(const std::vector<uint8_t>& bytes) {
        return Buffer_CreateFromBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    }
    // Network steps until the condition holds or about two seconds pass.
    template <typename F> bool StepUntil(F done, int ms = 3000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            // Steps before asking, so the condition sees what this step brought in. The short
            // sleep leaves time for data to arrive between steps.
            Network_Step();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    std::string lastError;
    // As a member it is in place before SetUp and until after TearDown, so it catches their output
    // too.
    ConsoleText console;
};

} // namespace nettest
