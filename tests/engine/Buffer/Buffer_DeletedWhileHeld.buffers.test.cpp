// Buffers deleted or resized while something holds them: a buffer sound
// made from one, a play queue it waits on, a vertex buffer made from one,
// an asynchronous load into one and a save from one, a game load queued
// from one, an HTTP request whose response goes into one, and an event
// that owns one. Each case deletes (or resizes) the buffer through its
// built-in (game code may then make another that takes its slot), then the
// game runs its step, the room changes, the game saves and loads, and the
// game ends, and after each the holder must be as the buffer's end leaves
// it.
#include "tests/engine/Sound/AudioEngineKit.h"
#include "tests/engine/Sound/AudioEventLog.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <thread>

#include "engine/Async/Http.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Buffer/Buffer_Vertex.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/Sound/Audio_BufferSound.h"
#include "tests/support/BuiltinCallSupport.h"
#include "tests/support/BuiltinTestSupport.h"
#include "tests/support/FilesTestSupport.h"
#include "tests/support/HolderPhases.h"

namespace {

using audiokit::Sine;

ScriptValue Num(double x) {
    ScriptValue v;
    ScriptValue_SetReal(&v, x);
    return v;
}
ScriptValue Txt(const char* text) {
    ScriptValue v;
    ScriptValue_SetString(&v, text);
    return v;
}

// An HTTP server on loopback that answers one request with "hello".
class OneAnswer {
public:
    OneAnswer() {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t size = sizeof a;
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &size);
        m_port = ntohs(a.sin_port);
        listen(m_listen, 1);
        m_thread = std::thread([this] {
            const int h = accept(m_listen, nullptr, nullptr);
            if (h < 0) return;
            std::string request;
            char chunk[1024];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = recv(h, chunk, sizeof chunk, 0);
                if (n <= 0) break;
                request.append(chunk, static_cast<size_t>(n));
            }
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello";
            send(h, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(h);
        });
    }
    ~OneAnswer() {
        shutdown(m_listen, SHUT_RDWR);
        close(m_listen);
        m_thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/answer"; }

private:
    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
};

constexpr const char* kInUse = "Cannot delete buffer, it's in use by 1 others";

class BufferDeletedWhileHeld : public AudioEngineOn<filestest::FilePlaces> {
protected:
    void SetUp() override {
        AudioEngineOn<filestest::FilePlaces>::SetUp();
        Async_SetEventSink(audioevents::Record);
    }
    void TearDown() override {
        AudioEngineOn<filestest::FilePlaces>::TearDown();
        Async_Clear();
        Async_SetEventSink(nullptr);
        Buffer_FreeAll();
        DS_FreeAll();
    }
    // A buffer of 0.1 s of 16-bit samples.
    int32_t Samples() {
        const std::vector<int16_t> pcm = Sine(4410, 44100, 440.0, 0.5);
        return Buffer_CreateFromBytes(pcm.data(), static_cast<int32_t>(pcm.size() * 2));
    }
    holders::Hooks Hooks() {
        holders::Hooks h;
        // The game's frame with the asynchronous events of its step, and
        // the sound's tick.
        h.frame = [this] {
            Render(4410);
            Tick();
        };
        // The runner's end: the sounds go with the engine, the buffers last.
        h.end = [this] {
            TearDownEngine();
            Async_Clear();
            Buffer_FreeAll();
            manual = new ALCdevice_manual(AL_FORMAT_STEREO16, 44100);
            StartOn(manual);
        };
        return h;
    }
    BuiltinCaller calls;
};

struct Held {
    int32_t buffer = -1, sound = -1, voice = -1, vertices = -1, request = -1, other = -1;
    holders::Game* game = nullptr;
    std::shared_ptr<OneAnswer> server;
};

struct Case {
    const char* name;
    std::function<void(Held&)> make;
    std::function<void(Held&)> remove;
    std::function<void(Held&, const char* phase)> check;
};

bool AtEnd(const char* phase) {
    return std::string(phase) == holders::kEnd;
}

TEST_F(BufferDeletedWhileHeld, EachHolderKeepsWhatItTookOrTheBufferStays) {
    const std::vector<uint8_t> stored = {1, 2, 3, 4, 5, 6, 7, 8};
    filestest::WriteAll(Save("stored.bin"), std::string(stored.begin(), stored.end()));
    // The holder keeps the buffer: its delete is refused with the error and
    // a resize leaves the holder's samples as they were taken.
    // (The refusal is a runtime error: it ends the game unless errors are
    // caught, as they are here.)
    const auto deleteShows = [&](const Held& h) {
        return valuetest::ErrorMessageOf([&] { calls.Run("buffer_delete", {double(h.buffer)}); });
    };
    const auto refused = [&](Held& h) {
        EXPECT_EQ(deleteShows(h), kInUse);
        calls.Run("buffer_resize", {double(h.buffer), 2});
    };
    const auto playsOn = [&](Held& h, const char* phase) {
        if (AtEnd(phase)) return;
        ASSERT_NE(Buffer_Get(h.buffer), nullptr) << phase;
        EXPECT_EQ(Buffer_Get(h.buffer)->Size(), 2) << phase;
        EXPECT_TRUE(Audio_IsPlaying(h.voice)) << phase;
    };
    const std::vector<Case> cases = {
        {"a looping buffer sound made from it",
         [&](Held& h) {
             h.buffer = Samples();
             h.sound = static_cast<int32_t>(calls.Real("audio_create_buffer_sound", {double(h.buffer), 4, 44100, 0, 0, 0}));
             h.voice = static_cast<int32_t>(calls.Real("audio_play_sound", {double(h.sound), 1, 1}));
         },
         refused, playsOn},
        {"a play queue it waits on",
         [&](Held& h) {
             h.buffer = Samples();
             const double queue = calls.Real("audio_create_play_queue", {4, 44100, 0});
             h.voice = static_cast<int32_t>(calls.Real("audio_queue_sound", {queue, double(h.buffer), 0, 0}));
             calls.Run("audio_queue_sound", {queue, double(h.buffer), 0, 0});
             calls.Run("audio_play_sound", {queue, 1, 0});
         },
         [&](Held& h) { EXPECT_EQ(deleteShows(h), "Cannot delete buffer, it's in use by 2 others"); },
         [&](Held& h, const char* phase) {
             if (AtEnd(phase)) return;
             ASSERT_NE(Buffer_Get(h.buffer), nullptr) << phase;
             // Each played-out buffer gives its count back; then it can go.
             if (std::string(phase) == holders::kSaveAndLoad) {
                 EXPECT_EQ(Buffer_Get(h.buffer)->refCount, 0) << phase;
                 EXPECT_EQ(deleteShows(h), "") << phase;
                 EXPECT_EQ(Buffer_Get(h.buffer), nullptr) << phase;
             }
         }},
        {"a vertex buffer made from it",
         [&](Held& h) {
             h.buffer = Buffer_CreateFromBytes(stored.data(), static_cast<int32_t>(stored.size()));
             calls.Run("vertex_format_begin", {});
             calls.Run("vertex_format_add_position", {});
             const double format = calls.Real("vertex_format_end", {});
             h.vertices = static_cast<int32_t>(calls.Real("vertex_create_buffer_from_buffer", {double(h.buffer), format}));
         },
         [&](Held& h) { EXPECT_EQ(deleteShows(h), ""); },
         [&](Held& h, const char* phase) {
             if (AtEnd(phase)) return;
             // It keeps the copy it took.
             EXPECT_EQ(Buffer_Get(h.buffer), nullptr) << phase;
             EXPECT_EQ(calls.Real("vertex_get_number", {double(h.vertices)}), 1.0) << phase;
             const VertexBuffer* v = VertexBuffer_Get(h.vertices);
             ASSERT_NE(v, nullptr) << phase;
             EXPECT_TRUE(std::equal(stored.begin(), stored.end(), v->data.begin())) << phase;
         }},
        {"an asynchronous load into it",
         [&](Held& h) {
             h.buffer = static_cast<int32_t>(calls.Real("buffer_create", {16, 0, 1}));
             h.request = static_cast<int32_t>(
                 calls.Call("buffer_load_async", {Num(h.buffer), Txt("stored.bin"), Num(0), Num(-1)}).real);
         },
         [&](Held& h) { EXPECT_EQ(deleteShows(h), kInUse); },
         [&](Held& h, const char* phase) {
             if (AtEnd(phase)) return;
             // The load reaches it at the step and gives it back.
             const Buffer_Standard* b = Buffer_Get(h.buffer);
             ASSERT_NE(b, nullptr) << phase;
             EXPECT_EQ(b->refCount, 0) << phase;
             EXPECT_EQ(b->CopyOut(0, 8), stored) << phase;
         }},
        {"an asynchronous save from it",
         [&](Held& h) {
             h.buffer = Buffer_CreateFromBytes(stored.data(), static_cast<int32_t>(stored.size()));
             calls.Call("buffer_save_async", {Num(h.buffer), Txt("copy.bin"), Num(0), Num(8)});
         },
         [&](Held& h) { EXPECT_EQ(deleteShows(h), ""); },
         [&](Held&, const char* phase) {
             // The save wrote the bytes it took at the call.
             EXPECT_EQ(filestest::ReadAll(Save("default/copy.bin")), std::string(stored.begin(), stored.end()))
                 << phase;
         }},
        {"a game load queued from it, another buffer made in its place",
         [&](Held& h) {
             h.game->Holder()->x = 10;
             h.buffer = static_cast<int32_t>(calls.Real("buffer_create", {1024, 1, 1}));
             calls.Run("game_save_buffer", {double(h.buffer)});
             calls.Run("buffer_seek", {double(h.buffer), 0, 0});
             EXPECT_EQ(calls.Real("game_load_buffer", {double(h.buffer)}), 1.0);
         },
         [&](Held& h) {
             EXPECT_EQ(deleteShows(h), "");
             // A save of another moment, in a buffer that takes the slot.
             h.game->Holder()->x = 20;
             h.other = static_cast<int32_t>(calls.Real("buffer_create", {1024, 1, 1}));
             ASSERT_EQ(h.other, h.buffer);
             calls.Run("game_save_buffer", {double(h.other)});
             calls.Run("buffer_seek", {double(h.other), 0, 0});
             h.game->Holder()->x = 30;
         },
         [&](Held& h, const char* phase) {
             if (std::string(phase) != holders::kStep) return;
             // The load's buffer is gone: nothing is loaded, and the buffer
             // in its slot is game code's own.
             ASSERT_NE(h.game->Holder(), nullptr) << phase;
             EXPECT_EQ(h.game->Holder()->x, 30.0f) << phase;
             ASSERT_NE(Buffer_Get(h.other), nullptr) << phase;
         }},
        {"an HTTP request whose response goes into it, another buffer made in its place",
         [&](Held& h) {
             h.buffer = static_cast<int32_t>(calls.Real("buffer_create", {0, 1, 1}));
             h.server = std::make_shared<OneAnswer>();
             h.request = static_cast<int32_t>(
                 calls.Call("http_request", {Txt(h.server->Url().c_str()), Txt("GET"), Num(-1), Num(h.buffer)}).real);
         },
         [&](Held& h) {
             EXPECT_EQ(deleteShows(h), "");
             h.other = static_cast<int32_t>(calls.Real("buffer_create", {0, 1, 1}));
             ASSERT_EQ(h.other, h.buffer);
             // The response is in before the step that tells it.
             Http_JoinAll();
             audioevents::Log().clear();
         },
         [&](Held& h, const char* phase) {
             if (std::string(phase) != holders::kStep) return;
             ASSERT_EQ(audioevents::Log().size(), 1u) << phase;
             EXPECT_EQ(audioevents::Log()[0].real["id"], h.request) << phase;
             // Game code's own buffer in the slot takes nothing.
             EXPECT_EQ(Buffer_Get(h.other)->Tell(), 0) << phase;
             EXPECT_EQ(Buffer_Get(h.other)->Size(), 0) << phase;
         }},
        {"an event that owns it (a recording's), its handler deleting it and making another",
         [&](Held& h) {
             h.buffer = Samples();
             const int32_t map = DsMap_CreateEmpty();
             DsMap_AddReal(map, "buffer_id", h.buffer);
             Async_PostDSMapEventWithBuffer(map, h.buffer, 73);
             static Held* handled;
             handled = &h;
             Async_SetEventSink([](int32_t subtype, int32_t map) {
                 audioevents::Record(subtype, map);
                 Held& held = *handled;
                 EXPECT_EQ(held.buffer, static_cast<int32_t>(audioevents::Log().back().real["buffer_id"]));
                 builtintest::CallCatching("buffer_delete", {Num(held.buffer)});
                 held.other = static_cast<int32_t>(builtintest::CallReal("buffer_create", {Num(4), Num(1), Num(1)}));
             });
         },
         [](Held&) {},
         [&](Held& h, const char* phase) {
             if (std::string(phase) != holders::kStep) return;
             Async_SetEventSink(audioevents::Record);
             // The event's buffer went with the handler's delete; the one
             // the handler made in its slot is its own and stays.
             ASSERT_EQ(h.other, h.buffer) << phase;
             EXPECT_NE(Buffer_Get(h.other), nullptr) << phase;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        holders::Game g;
        g.Start();
        Held h;
        h.game = &g;
        c.make(h);
        c.remove(h);
        g.RunPhases(Hooks(), [&](const char* phase) { c.check(h, phase); });
    }
}

} // namespace
