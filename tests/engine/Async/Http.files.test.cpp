// HTTP requests against a server on loopback that the test runs itself:
// eight workers and a ninth request waiting, progress events for a large
// body, a claimed length making room only within the receive limit, the
// first of two equal headers, a body cut at Content-Length, a
// closed port reaching the game as a failure with its error, a failed
// download keeping the file it was to replace, and the header lines each
// kind of request carries.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Async/Async_Queue.h"
#include "engine/Async/Http.h"
#include "engine/Base/Console.h"
#include "engine/Base/ReceiveLimit.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Function/Function_File.h"
#include "engine/Object/Object_Passes.h"
#include "engine/Support/Support_DS_Map.h"
#include "support/BuiltinTestSupport.h"
#include "support/ConversionTestSupport.h"
#include "support/FilesTestSupport.h"

using builtintest::CallReal;

// The body room every request starts with.
constexpr int kBodyRoom = 0x20000;
using valuetest::Real;
using valuetest::Str;

namespace {

// A minimal HTTP/1.1 server: one thread per connection, "Connection: close".
class LoopbackServer {
public:
    // The port is left at zero, so the kernel picks a free one and getsockname() reads it back for
    // Url(). The accept thread starts last, when the socket is listening and all members are
    // constructed.
    LoopbackServer() {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        listen(m_listen, 32);
        m_accept = std::thread([this] { AcceptLoop(); });
    }
    // The order matters. Release() wakes the handlers waiting in /hold and /claim/, whose joins
    // would otherwise never return. The shutdown makes the blocked accept() fail, which ends
    // AcceptLoop(). That thread is joined before m_connections is walked, because it is the one
    // that appends to the vector.
    ~LoopbackServer() {
        Release();
        shutdown(m_listen, SHUT_RDWR);
        close(m_listen);
        m_accept.join();
        for (std::thread& t : m_connections)
            t.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    // Requests to /hold wait until this is called.
    void Release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Stays set for the life of the server, so a /hold request that comes later is answered at
        // once.
        m_released = true;
        m_cv.notify_all();
    }
    int Holding() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_holding;
    }
    std::string LastBody() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lastBody;
    }
    // The request line and header lines of the last /echo request.
    std::string LastHead() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lastHead;
    }
    // The request line of the last request, whatever its path.
    std::string LastLine() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lastLine;
    }
    int LoopHits() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_loopHits;
    }

private:
    void AcceptLoop() {
        for (;;) {
            const int fd = accept(m_listen, nullptr, nullptr);
            if (fd < 0) return;
            // Only the accept thread touches the vector while it runs, so no lock is taken for it.
            m_connections.emplace_back([this, fd] { Serve(fd); });
        }
    }
    static void SendAll(int fd, const std::string& data) {
        size_t sent = 0;
        while (sent < data.size()) {
            // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a
            // connection closed by the client into an error return; without it SIGPIPE could end
            // the whole test process.
            const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }
    // Reads the head up to the blank line, then the body up to its Content-Length, notes what the
    // tests ask for and answers by path. Except for /cut, which closes the socket itself, each
    // path ends in the common shutdown, drain and close at the bottom.
    void Serve(int fd) {
        std::string request;
        char chunk[4096];
        size_t headerEnd = std::string::npos;
        // The blank line may arrive split over two reads, so the whole text is searched again
        // after each one.
        while ((headerEnd = request.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            request.append(chunk, static_cast<size_t>(n));
        }
        size_t length = 0;
        const size_t at = request.find("Content-Length: ");
        // The name with its colon and space is 16 characters long, and stoul() stops at the line
        // end. The search is case-sensitive: a "content-length" line leaves the length at 0.
        if (at != std::string::npos) length = std::stoul(request.substr(at + 16));
        // Body bytes that came in the same read as the head are kept; the 4 skips the blank line's
        // "\r\n\r\n".
        std::string body = headerEnd == std::string::npos ? "" : request.substr(headerEnd + 4);
        while (body.size() < length) {
            const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            body.append(chunk, static_cast<size_t>(n));
        }
        // Takes what lies between the first two spaces. In "GET /dup HTTP/1.1" they are at 3 and
        // 8, so four characters from position 4 give "/dup".
        const std::string path = request.substr(request.find(' ') + 1, request.find(' ', request.find(' ') + 1) - request.find(' ') - 1);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Stored before any answer goes out, so a test that has seen the finished event finds
            // its own request line here.
            m_lastLine = request.substr(0, request.find("\r\n"));
        }
        if (path == "/hold") {
            std::unique_lock<std::mutex> lock(m_mutex);
            ++m_holding;
            // The wait gives up the mutex while it sleeps, so Holding() and the other handlers can
            // go on. The condition also covers a Release() that came first.
            m_cv.wait(lock, [this] { return m_released; });
            // Unlocked before sending, so a slow client cannot keep the other handlers and the
            // test from the shared fields.
            lock.unlock();
            SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\nheld");
        } else if (path == "/big") {
            const size_t size = 4 << 20;
            SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(size) + "\r\nConnection: close\r\n\r\n");
            const std::string piece(64 << 10, 'x');
            // 4194304 bytes go out as 64 pieces of 65536 with a pause of 3 ms after each. The
            // transfer thus takes at least 192 ms, long enough for frames to run in the middle of
            // it.
            for (size_t done = 0; done < size; done += piece.size()) {
                SendAll(fd, piece);
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            }
        } else if (path.rfind("/claim/", 0) == 0) {
            // A length claimed, five bytes sent, and the rest held back.
            SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + path.substr(7) + "\r\nConnection: close\r\n\r\nhello");
            // Keeps the connection open and the transfer unfinished while the test looks at the
            // request; Release() ends it.
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cv.wait(lock, [this] { return m_released; });
        } else if (path == "/dup") {
            SendAll(fd, "HTTP/1.1 201 Created\r\nX-Dup: first\r\nX-Dup: second\r\nContent-Length: 2\r\n"
                        "Connection: close\r\n\r\nok");
        } else if (path == "/echo") {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_lastBody = body;
                // Keeps the line end of the last header but not the blank line, so each header
                // line has "\r\n" on both sides, which is what the tests search for.
                m_lastHead = request.substr(0, headerEnd + 2);
            }
            SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                            "\r\nConnection: close\r\n\r\n" + body);
        } else if (path == "/loop") {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                ++m_loopHits;
            }
            SendAll(fd, "HTTP/1.1 302 Found\r\nLocation: /loop\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        } else if (path == "/stall") {
            // Nothing is ever sent: the client gives up and closes.
        } else if (path == "/drip") {
            SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n");
            // One byte a second for at most 90 of the 1000 promised; the loop ends early once the
            // client has closed and send() fails.
            for (int i = 0; i < 90 && send(fd, "x", 1, MSG_NOSIGNAL) == 1; ++i)
                std::this_thread::sleep_for(std::chrono::seconds(1));
        } else if (path == "/cut") {
            // Part of the body, then a reset.
            SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 200000\r\nConnection: close\r\n\r\n" +
                            std::string(65536, 'y'));
            // Leaves the client time to read what was sent, since a reset can discard bytes that
            // still wait in its receive buffer.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Linger switched on with a time of zero makes close() send a reset instead of an
            // orderly end.
            linger hard{1, 0};
            setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            close(fd);
            // Leaves before the common ending: the descriptor is closed already, and its number
            // may by now belong to another connection.
            return;
        } else if (path == "/short") {
            // More bytes than the response says: the body ends at its length.
            SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello world");
        } else {
            SendAll(fd, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        }
        // Ends the sending side first and then reads until the client closes. Closing with unread
        // input can make the kernel send a reset, which could destroy a response still on its way.
        shutdown(fd, SHUT_WR);
        while (recv(fd, chunk, sizeof chunk, 0) > 0) {
        }
        close(fd);
    }

    int m_listen = -1;
    int m_port = 0;
    std::thread m_accept;
    std::vector<std::thread> m_connections;
    // Guards m_released, the two counters and the three strings, which the connection threads and
    // the test share.
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_released = false;
    // Counts arrivals at /hold and is not lowered when they are released.
    int m_holding = 0;
    int m_loopHits = 0;
    std::string m_lastBody;
    std::string m_lastHead;
    std::string m_lastLine;
};

// A copy of an event's map as text. It is needed because the map is freed after the event, while
// the tests look at the fields later. The headers come from a second map that the event only
// refers to.
struct Event {
    int32_t subtype;
    std::map<std::string, std::string> fields;
    std::map<std::string, std::string> headers;
};

// Filled by Record and read by the tests without a lock, which relies on the sink running on the
// thread that calls Async_ProcessQueue().
std::vector<Event> g_events;

std::string ValueText(const ScriptValue& v) {
    if (v.Kind() == VALUE_STRING) return v.str != nullptr ? v.str->text : "";
    char text[64];
    // Seventeen digits keep any two doubles apart, while whole numbers print without a fraction:
    // 200.0 becomes "200", which the tests compare as text.
    std::snprintf(text, sizeof text, "%.17g", v.real);
    return text;
}

// An index with no map behind it gives an empty result, not an error.
std::map<std::string, std::string> Fields(int32_t index) {
    std::map<std::string, std::string> out;
    if (CDS_Map* map = DsMap_Get(index))
        map->ForEach([&](const DsMapEntry& e) { out[ValueText(e.key)] = ValueText(e.value); });
    return out;
}

void Record(int32_t subtype, int32_t map) {
    Event e{subtype, Fields(map), {}};
    // The field holds the index of another map, already turned into text, so it is converted back
    // to a number. This has to happen inside the event, while that map still exists. An event
    // without the field keeps its headers empty.
    if (e.fields.count("response_headers")) e.headers = Fields(std::stoi(e.fields["response_headers"]));
    g_events.push_back(e);
}

class CapturingConsole final : public tagIConsole {
public:
    void Output(const char* format, ...) override {
        char text[2048];
        va_list args;
        va_start(args, format);
        // Cuts a message at 2047 characters. The formatting is done before the lock is taken, so
        // the lock covers only the append.
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        std::lock_guard<std::mutex> lock(mutex);
        lines += text;
    }
    std::mutex mutex;
    std::string lines;
};

class Http : public filestest::FilePlaces {
protected:
    void SetUp() override {
        FilePlaces::SetUp();
        // The function table outlives a single test, so the registration is made only if no
        // earlier one has put http_get there.
        if (Builtin_FindByName("http_get") < 0) FileFamily_Register();
        g_events.clear();
        Async_SetEventSink(Record);
        m_savedConsole = g_ReleaseConsole;
        g_ReleaseConsole = &m_console;
    }
    // Held handlers are released first, because the workers that Http_JoinAll() waits for may be
    // waiting for their answers. What they finished is then delivered while the sink is still set.
    // The console pointer is put back before m_console, a member of this fixture, is destroyed.
    void TearDown() override {
        m_server.Release();
        Http_JoinAll();
        Async_ProcessQueue();
        Async_Clear();
        Async_SetEventSink(nullptr);
        g_ReleaseConsole = m_savedConsole;
        DS_FreeAll();
        FilePlaces::TearDown();
    }
    // Runs frames until the finished events number n (or the seconds pass).
    void FramesUntil(size_t finished, int seconds = 10) {
        // Running out of time is not reported here; the caller finds out by checking the size of
        // Finished(). The count covers all events since g_events was last cleared, so a second
        // request in the same test waits for 2.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (Finished().size() < finished && std::chrono::steady_clock::now() < deadline) {
            Async_ProcessQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    static std::vector<Event> Finished() {
        std::vector<Event> out;
        // Only the final event of a request carries "http_status", which keeps progress events out
        // of the count.
        for (const Event& e : g_events)
            if (e.fields.count("http_status")) out.push_back(e);
        return out;
    }
    // Returns the request's id, by which its events can be told apart.
    double Get(const std::string& path) { return CallReal("http_get", {Str(m_server.Url(path).c_str())}); }

    LoopbackServer m_server;
    CapturingConsole m_console;
    tagIConsole* m_savedConsole = nullptr;
};

} // namespace

TEST_F(Http, NineRequestsRunAsEightWorkersAndOneWaiting) {
    std::vector<double> ids;
    // /hold answers nothing until it is released, so no worker can become free for the ninth
    // request.
    for (int i = 0; i < 9; ++i)
        ids.push_back(Get("/hold"));
    for (int i = 1; i < 9; ++i)
        EXPECT_EQ(ids[i], ids[0] + i);
    EXPECT_EQ(Http_WorkerCount(), 8);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (m_server.Holding() < 8 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    {
        // The workers change the entries of this list, so it is walked under the queue's lock. The
        // block ends before the server is released, because the workers may need the same lock to
        // finish.
        std::lock_guard<std::recursive_mutex> lock(Async_Mutex());
        int waiting = 0;
        for (HttpReqContext* e = Async_Head(); e != nullptr; e = e->next)
            waiting += e->status == ASYNC_WAIT_GET ? 1 : 0;
        EXPECT_EQ(waiting, 1);
    }
    // Checked while the eight are still held: a ninth connection would have raised the count to 9.
    EXPECT_EQ(m_server.Holding(), 8) << "the ninth has not reached the server";
    m_server.Release();
    FramesUntil(9);
    const std::vector<Event> done = Finished();
    ASSERT_EQ(done.size(), 9u);
    for (const Event& e : done) {
        EXPECT_EQ(e.subtype, kAsyncEventHttp);
        EXPECT_EQ(e.fields.at("status"), "0");
        EXPECT_EQ(e.fields.at("result"), "held");
        EXPECT_EQ(e.fields.at("http_status"), "200");
    }
    EXPECT_EQ(Http_WorkerCount(), 0);
    EXPECT_EQ(Async_Count(), 0);
}

TEST_F(Http, ALargeBodySendsProgressEventsBeforeTheFinalOne) {
    const double id = Get("/big");
    FramesUntil(1);
    ASSERT_EQ(Finished().size(), 1u);
    ASSERT_GE(g_events.size(), 2u);
    const Event& progress = g_events.front();
    EXPECT_EQ(progress.fields.at("status"), "1");
    // The id goes through the same formatting as the event's fields, so the two texts can be
    // compared directly.
    EXPECT_EQ(progress.fields.at("id"), ValueText(Real(id)));
    EXPECT_EQ(progress.fields.at("contentLength"), std::to_string(4 << 20));
    EXPECT_TRUE(g_events.back().fields.count("http_status")) << "the final event comes last";
    // The result is the whole body of 4194304 bytes, not just what came after the last progress
    // event.
    EXPECT_EQ(g_events.back().fields.at("result").size(), static_cast<size_t>(4 << 20));
}

// A claimed length makes room for the body up to the receive limit; past it
// nothing is allocated for the claim alone.
TEST_F(Http, AClaimedLengthMakesRoomOnlyWithinTheReceiveLimit) {
    const int32_t limit = g_NetworkReceiveLimit;
    g_NetworkReceiveLimit = 1 << 20;
    // The limit is 1048576. A claim of 300000 lies below it and gives room for one byte more than
    // claimed, 300001. A claim of 64000000 lies above it, so the body stays at its starting room
    // of 131072.
    for (const auto& [claim, room] : {std::pair{300000, 300001}, std::pair{64000000, kBodyRoom}}) {
        SCOPED_TRACE(claim);
        g_events.clear();
        const std::string id = ValueText(Real(Get("/claim/" + std::to_string(claim))));
        // Searches again on each call instead of keeping a pointer, because a new event may move
        // the elements of g_events. Events are matched by id since the server still holds the
        // first claim open while the second one runs.
        const auto progress = [&] {
            for (const Event& e : g_events)
                if (e.fields.at("id") == id) return &e;
            // The cast gives both return statements the same type, without which the lambda's
            // return type could not be deduced.
            return static_cast<const Event*>(nullptr);
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (progress() == nullptr && std::chrono::steady_clock::now() < deadline) {
            Async_ProcessQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_NE(progress(), nullptr);
        EXPECT_EQ(progress()->fields.at("contentLength"), std::to_string(claim));
        // Taken after the waiting is over, and held while the body is measured because the worker
        // may change it. The request just made must be at the head of the list, although the one
        // from the first claim is still open.
        std::lock_guard<std::recursive_mutex> lock(Async_Mutex());
        ASSERT_NE(Async_Head(), nullptr);
        EXPECT_EQ(Async_Head()->body.size(), static_cast<size_t>(room));
    }
    g_NetworkReceiveLimit = limit;
}

TEST_F(Http, HeadersKeepTheFirstOfTwoEqualNamesAndTheStatusIsTheServers) {
    Get("/dup");
    FramesUntil(1);
    ASSERT_EQ(Finished().size(), 1u);
    // Copied on purpose: Finished() returns a temporary vector, and a reference to one of its
    // elements would dangle after this line.
    const Event e = Finished()[0];
    EXPECT_EQ(e.headers.at("X-Dup"), "first");
    EXPECT_EQ(e.fields.at("http_status"), "201");
    EXPECT_EQ(e.fields.at("result"), "ok");
}

TEST_F(Http, BodiesAreCutAtContentLength) {
    Get("/short");
    // A request whose header map gives a Content-Length smaller than its body.
    const int32_t headers = DsMap_CreateEmpty();
    // The map says 4 for a body of eight characters, so only "abcd" may go out, and the echo
    // returns the same four.
    DsMap_AddKeyString(headers, "Content-Length", "4");
    DsMap_AddKeyString(headers, "X-Test", "yes");
    CallReal("http_request", {Str(m_server.Url("/echo").c_str()), Str("POST"), Real(headers), Str("abcdefgh")});
    FramesUntil(2);
    // Both requests run at the same time and may finish in either order, so the results are looked
    // up by address and not by position.
    std::map<std::string, std::string> results;
    for (const Event& e : Finished())
        results[e.fields.at("url")] = e.fields.at("result");
    EXPECT_EQ(results[m_server.Url("/short")], "hello");
    EXPECT_EQ(results[m_server.Url("/echo")], "abcd");
    EXPECT_EQ(m_server.LastBody(), "abcd");
}

// A buffer with written bytes is the body; an empty buffer takes the response.
TEST_F(Http, BuffersAreSentAsBodiesAndAnEmptyOneReceivesTheResponse) {
    const int32_t sent = Buffer_Create(8, BUFFER_FIXED, 1);
    // The five bytes include a zero in the middle, so a body that ended at the first zero would
    // arrive as "buf" and fail the check.
    Buffer_Get(sent)->WriteBytes("buf\0x", 1, 5);
    const int32_t into = Buffer_Create(0, BUFFER_GROW, 1);
    // The -1 stands where a header map would go: this request adds no lines of its own.
    CallReal("http_request", {Str(m_server.Url("/echo").c_str()), Str("POST"), Real(-1), Real(sent)});
    FramesUntil(1);
    ASSERT_EQ(Finished().size(), 1u);
    EXPECT_EQ(m_server.LastBody(), std::string("buf\0x", 5));
    CallReal("http_request", {Str(m_server.Url("/dup").c_str()), Str("GET"), Real(-1), Real(into)});
    FramesUntil(2);
    ASSERT_EQ(Finished().size(), 2u);
    const Event e = Finished()[1];
    // With a buffer as the target the result is a position and not text: the two bytes of "ok"
    // written from 0 leave it at 2.
    EXPECT_EQ(e.fields.at("result"), "2");
    EXPECT_EQ(e.fields.at("sizeDownloaded"), "2");
    EXPECT_EQ(e.fields.at("status"), "0");
    EXPECT_EQ(Buffer_Get(into)->CopyOut(0, -1), (std::vector<uint8_t>{'o', 'k'}));
    Buffer_FreeAll();
}

TEST_F(Http, AClosedPortIsAFailureWithStatusMinusOneAndItsError) {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Binding with port zero reserves a port that is free at this moment, so the test needs no
    // fixed number.
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    const int port = ntohs(address.sin_port);
    close(probe); // bound, never listening, now closed: nothing answers there
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
    CallReal("http_get", {Str(url.c_str())});
    FramesUntil(1);
    ASSERT_EQ(Finished().size(), 1u);
    const Event e = Finished()[0];
    EXPECT_EQ(e.fields.at("status"), "-1");
    EXPECT_EQ(e.fields.at("result"), "");
    EXPECT_EQ(e.fields.at("http_status"), "200") << "no server answered: the status it was made with";
    std::lock_guard<std::mutex> lock(m_console.mutex);
    // The reason for the failure goes to the console and not into the event, whose result is
    // empty.
    EXPECT_NE(m_console.lines.find("HttpError:InternetConnect: "), std::string::npos) << m_console.lines;
}

TEST_F(Http, AFileDownloadLandsInTheSaveFolderWithItsFolderMade) {
    CallReal("http_get_file", {Str(m_server.Url("/dup").c_str()), Str("downloads/page.txt")});
    FramesUntil(1);
    ASSERT_EQ(Finished().size(), 1u);
    const Event e = Finished()[0];
    EXPECT_EQ(e.fields.at("status"), "0");
    EXPECT_EQ(filestest::ReadAll(Save("downloads/page.txt")), "ok");
    // The result is searched and not compared as a whole, because the folder in front of the name
    // depends on where the save folder is.
    EXPECT_NE(e.fields.at("result").find("downloads/page.txt"), std::string::npos) << e.fields.at("result");
}

// A failed download keeps the file that stood at its name.
TEST_F(Http, AFailedFileDownloadWritesNothing) {
    filestest::WriteAll(Save("page.txt"), "kept");
    // /cut delivers 65536 of 200000 bytes before the reset, so the download fails after data has
    // arrived. The old content must survive that too, not just a refused connection.
    CallReal("http_get_file", {Str(m_server.Url("/cut").c_str()), Str("page.txt")});
    FramesUntil(1);
    ASSERT_EQ(Finished().size(), 1u);
    EXPECT_EQ(Finished()[0].fields.at("status"), "-1");
    EXPECT_EQ(filestest::ReadAll(Save("page.txt")), "kept");
}

// The lines a request carries: a GET accepts no types, a POST and a request
// of another method accept "*/*"; only http_post_string names a content
// type, and no line asks the server to confirm a large body first.
TEST_F(Http, RequestsCarryOnlyTheirOwnHeaderLines) {
    struct Case {
        const char* what;
        std::function<void()> send;
        // Entries in "present" are whole header lines, those in "absent" only names; the loop
        // below adds the colon.
        std::vector<std::string> present, absent;
    };
    const std::string echo = m_server.Url("/echo");
    // Two of the cases use this same map one after the other, so the test also relies on a request
    // leaving the game's map alive.
    const int32_t headers = DsMap_CreateEmpty();
    DsMap_AddKeyString(headers, "X-Test", "yes");
    // Two megabytes, a size at which an HTTP client may send an "Expect" line and wait for the
    // server's consent.
    const std::string large(2 << 20, 'z');
    const Case cases[] = {
        {"GET", [&] { CallReal("http_get", {Str(echo.c_str())}); }, {"User-Agent: Brennix HTTP"}, {"Accept", "Content-Type"}},
        {"POST", [&] { CallReal("http_post_string", {Str(echo.c_str()), Str(large.c_str())}); },
         {"Accept: */*", "Content-Type: application/x-www-form-urlencoded"}, {"Expect"}},
        {"PUT", [&] { CallReal("http_request", {Str(echo.c_str()), Str("PUT"), Real(headers), Str("body")}); },
         {"Accept: */*", "X-Test: yes"}, {"Content-Type", "Expect"}},
        {"request GET", [&] { CallReal("http_request", {Str(echo.c_str()), Str("GET"), Real(headers), Str("")}); },
         {"X-Test: yes"}, {"Accept", "Content-Type"}},
    };
    size_t done = 0;
    for (const Case& c : cases) {
        c.send();
        // One request at a time: LastHead() keeps only the latest /echo request, so the next may
        // not start before this one is checked.
        FramesUntil(++done);
        ASSERT_EQ(Finished().size(), done) << c.what;
        const std::string head = m_server.LastHead();
        // The line ends on both sides make this a match of the complete line, so a longer value
        // would not pass.
        for (const std::string& line : c.present)
            EXPECT_NE(head.find("\r\n" + line + "\r\n"), std::string::npos) << c.what << ": " << line << "\n" << head;
        // Starting at a line end and closing with the colon, the search finds only that exact
        // name: "Accept" does not match a line such as "Accept-Encoding:".
        for (const std::string& name : c.absent)
            EXPECT_EQ(head.find("\r\n" + name + ":"), std::string::npos) << c.what << ": " << name << "\n" << head;
    }
}

TEST_F(Http, UrlsWithoutAnHttpSchemeAreRefused) {
    for (const char* url : {"ftp://127.0.0.1/", "HTTP://127.0.0.1/", "127.0.0.1"})
        EXPECT_EQ(CallReal("http_get", {Str(url)}), -1) << url;
    // A refused address leaves no entry behind, so no event will follow for it either.
    EXPECT_EQ(Async_Count(), 0);
}

TEST_F(Http, ARedirectLoopFailsAfterTenWithItsStatus) {
    Get("/loop");
    FramesUntil(1);
    ASSERT_EQ(Finished().size(), 1u);
    const Event e = Finished()[0];
    EXPECT_EQ(e.fields.at("status"), "-1");
    // The status is that of the last redirect received, although the request as a whole counts as
    // failed.
    EXPECT_EQ(e.fields.at("http_status"), "302");
    EXPECT_EQ(e.fields.at("result"), "");
    EXPECT_EQ(m_server.LoopHits(), 11) << "the request and ten redirects";
}

// A server that never answers and one that sends a byte a second: both
// requests fail once the transfer stalls, and their workers are free.
TEST_F(Http, StalledRequestsFailAndFreeTheirWorkers) {
    Get("/stall");
    Get("/drip");
    const auto start = std::chrono::steady_clock::now();
    // /drip would keep sending for up to 90 seconds. Ending within 60 therefore shows that the
    // client gave up, not that the server ran out of bytes.
    FramesUntil(2, 60);
    ASSERT_EQ(Finished().size(), 2u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    for (const Event& e : Finished()) {
        EXPECT_EQ(e.fields.at("status"), "-1") << e.fields.at("url");
        EXPECT_EQ(e.fields.at("result"), "") << e.fields.at("url");
    }
    EXPECT_EQ(Http_WorkerCount(), 0);
}

// As text the result is empty; into a buffer nothing is written.
TEST_F(Http, ARequestCutInsideItsBodyFailsWithAnEmptyResult) {
    Get("/cut");
    const int32_t into = Buffer_Create(0, BUFFER_GROW, 1);
    CallReal("http_request", {Str(m_server.Url("/cut").c_str()), Str("GET"), Real(-1), Real(into)});
    FramesUntil(2);
    ASSERT_EQ(Finished().size(), 2u);
    for (const Event& e : Finished()) {
        EXPECT_EQ(e.fields.at("status"), "-1");
        // The response head arrived before the connection broke, so the server's 200 stands next
        // to a status of -1.
        EXPECT_EQ(e.fields.at("http_status"), "200");
        // The text request gives "", the one with a buffer gives "0", its unmoved position. Either
        // is accepted for each event because the two may finish in any order.
        EXPECT_TRUE(e.fields.at("result") == "" || e.fields.at("result") == "0") << e.fields.at("result");
    }
    EXPECT_EQ(Buffer_Get(into)->Tell(), 0);
    Buffer_FreeAll();
}

// An empty buffer of any kind takes the whole response at its position,
// growing to hold it; "result" is the position after the body.
TEST_F(Http, AnEmptyBufferOfAnyKindGrowsToTakeTheWholeResponse) {
    struct Case {
        const char* what;
        // "at" is the position the buffer is moved to before the request, where the body must
        // begin.
        int32_t kind, size, at;
    };
    const Case cases[] = {
        {"fixed", BUFFER_FIXED, 2, 0},
        {"wrap", BUFFER_WRAP, 2, 0},
        {"fixed, not at its start", BUFFER_FIXED, 4, 1},
        {"grow", BUFFER_GROW, 0, 0},
    };
    size_t done = 0;
    for (const Case& c : cases) {
        const int32_t into = Buffer_Create(c.size, c.kind, 1);
        Buffer_Get(into)->Seek(BUFFER_SEEK_START, c.at);
        // Moving the position must not count as written data: a buffer with used bytes would be
        // sent as the request body instead of taking the response.
        ASSERT_EQ(Buffer_Get(into)->UsedSize(), 0) << c.what;
        CallReal("http_request", {Str(m_server.Url("/short").c_str()), Str("GET"), Real(-1), Real(into)});
        FramesUntil(++done);
        ASSERT_EQ(Finished().size(), done) << c.what;
        const Event e = Finished().back();
        EXPECT_EQ(e.fields.at("status"), "0") << c.what;
        // For the fixed buffer of 4 bytes at position 1, the five bytes of "hello" end at 6, so
        // even this kind has to grow.
        EXPECT_EQ(e.fields.at("result"), std::to_string(c.at + 5)) << c.what;
        const Buffer_Standard* buffer = Buffer_Get(into);
        EXPECT_GE(buffer->Size(), c.at + 5) << c.what;
        EXPECT_EQ(buffer->Tell(), c.at + 5) << c.what;
        const std::vector<uint8_t> got = buffer->CopyOut(c.at, 5);
        EXPECT_EQ(std::string(got.begin(), got.end()), "hello") << c.what;
    }
    Buffer_FreeAll();
}

// The address goes out in its canonical form: spaces and unsafe characters
// of the path percent-encoded, escapes already there kept; what follows a
// "?" stands as given but for what no request line can carry (a space, a
// tab, trailing spaces too), which reaches the server percent-encoded.
// The event keeps the address the game gave.
TEST_F(Http, AddressesGoOutInTheirCanonicalForm) {
    struct Case {
        std::string path, sent;
    };
    // The part before the "?" and the part after it follow different rules: the bytes C3 A9 leave
    // a path as "%C3%A9" but stay raw in a query. An escape already there, such as "%41", is
    // neither decoded nor encoded a second time.
    const Case cases[] = {
        {"/a b", "/a%20b"},
        {"/x<y>\"z\"", "/x%3Cy%3E%22z%22"},
        {"/%41{|}^`", "/%41%7B%7C%7D%5E%60"},
        {"/caf\xC3\xA9", "/caf%C3%A9"},
        {"/p?q=<a>", "/p?q=<a>"},
        {"/p?q=a b", "/p?q=a%20b"},
        {"/p?q=a\tb c ", "/p?q=a%09b%20c%20"},
        {"/p?q=caf\xC3\xA9", "/p?q=caf\xC3\xA9"},
    };
    size_t done = 0;
    for (const Case& c : cases) {
        const std::string url = m_server.Url(c.path);
        CallReal("http_get", {Str(url.c_str())});
        FramesUntil(++done);
        ASSERT_EQ(Finished().size(), done) << c.path;
        // The server knows none of these paths, so the request line is read from LastLine(), which
        // is kept for every request and not just for /echo.
        EXPECT_EQ(m_server.LastLine(), "GET " + c.sent + " HTTP/1.1") << c.path;
        EXPECT_EQ(Finished().back().fields.at("url"), url);
        EXPECT_EQ(Finished().back().fields.at("http_status"), "404") << c.path << ": the server was reached";
    }
}

// A request to port 443 is spoken over TLS even when its address says
// http://: the listener there sees a TLS handshake's first record, not a
// request line. The certificate is still checked, so with no server of
// TLS behind it the request fails.
TEST_F(Http, Port443IsSpokenToOverTlsWhateverTheScheme) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    int one = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(443);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Ports below 1024 usually need special rights, and another program may hold this one; the
    // test is then skipped and not failed.
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 4) != 0) {
        close(listener);
        GTEST_SKIP() << "port 443 on loopback cannot be bound here";
    }
    std::string first;
    // Accepts on a thread of its own, because the test's thread has to run the frames that bring
    // the request to its end.
    std::thread peer([&] {
        const int fd = accept(listener, nullptr, nullptr);
        if (fd < 0) return;
        // Limits each read to ten seconds, so a client that connects and stays silent cannot block
        // the join below.
        timeval wait{10, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char bytes[16];
        while (first.size() < 3) {
            const ssize_t n = recv(fd, bytes, sizeof bytes, 0);
            if (n <= 0) break;
            first.append(bytes, static_cast<size_t>(n));
        }
        // Closing after the first bytes leaves the handshake unanswered, which makes the request
        // fail.
        close(fd);
    });
    CallReal("http_get", {Str("http://127.0.0.1:443/")});
    FramesUntil(1, 40);
    // If no connection came, the peer still sits in accept(); the shutdown wakes it, so the join
    // can return. "first" is read only after that join and so needs no lock.
    shutdown(listener, SHUT_RDWR);
    peer.join();
    close(listener);
    ASSERT_GE(first.size(), 3u) << "nothing reached port 443";
    // A TLS record starts with its type, 0x16 for a handshake, followed by the major version 0x03.
    // A plain request would begin with the letter "G".
    EXPECT_EQ(static_cast<uint8_t>(first[0]), 0x16) << "a handshake record, not \"" << first << "\"";
    EXPECT_EQ(static_cast<uint8_t>(first[1]), 0x03);
    ASSERT_EQ(Finished().size(), 1u);
    EXPECT_EQ(Finished()[0].fields.at("status"), "-1");
}

// A Content-Length of the header map reaches the server: with no body the
// request carries that many bytes of the request buffer's filler (at most
// the buffer's size); a key in other letters is a line like any other,
// except that a request with a body always gives its own length.
TEST_F(Http, AContentLengthOfTheHeaderMapReachesTheServer) {
    struct Case {
        const char* what;
        const char* key;
        const char* value;
        const char* method;
        const char* body;
        std::string line;    // the header line the server sees
        std::string absent;  // a line it does not see
        std::string sent;    // the body it gets
    };
    // A claimed 1000000 without a body is lowered to the buffer's 131072, and the line sent names
    // the lowered number. With the body "abcdef" the key in small letters is dropped and the real
    // length 6 goes out instead.
    const Case cases[] = {
        {"no body", "Content-Length", "5", "GET", "", "Content-Length: 5", "", std::string(5, '\xFF')},
        {"no body, longer than the buffer", "Content-Length", "1000000", "POST", "", "Content-Length: 131072", "",
         std::string(0x20000, '\xFF')},
        {"other letters, no body", "content-length", "0", "GET", "", "content-length: 0", "", ""},
        {"other letters, a body", "content-length", "2", "POST", "abcdef", "Content-Length: 6",
         "content-length: 2", "abcdef"},
    };
    const std::string echo = m_server.Url("/echo");
    size_t done = 0;
    for (const Case& c : cases) {
        // Each case gets a new map, so a key from an earlier case cannot add a line to this
        // request.
        const int32_t headers = DsMap_CreateEmpty();
        DsMap_AddKeyString(headers, c.key, c.value);
        CallReal("http_request", {Str(echo.c_str()), Str(c.method), Real(headers), Str(c.body)});
        FramesUntil(++done);
        ASSERT_EQ(Finished().size(), done) << c.what;
        const std::string head = m_server.LastHead();
        EXPECT_NE(head.find("\r\n" + c.line + "\r\n"), std::string::npos) << c.what << "\n" << head;
        // An empty text means there is nothing to look for. Without the test the search would find
        // it at position 0 and fail.
        if (!c.absent.empty()) {
            EXPECT_EQ(head.find(c.absent), std::string::npos) << c.what << "\n" << head;
        }
        const std::string body = m_server.LastBody();
        // Compared as a plain condition, so a mismatch prints the size and the first 16 bytes and
        // not a body of up to 131072.
        EXPECT_TRUE(body == c.sent) << c.what << ": " << body.size() << " bytes, "
                                    << body.substr(0, 16);
    }
}
