// Buffers deleted or resized while something holds them: a buffer sound
// made from one, a play queue it waits on, a vertex buffer made from one,
// an asynchronous load into one and a save from one, a game load queued
// from one, an HTTP request whose response goes into one, and an event
// that owns one. Each case deletes (or resizes) the buffer through its
// built-in (game code may then make another that takes its slot), then the
// game runs its step, the room changes, the game saves and loads, and the
// game ends, and after each the holder must be as the buffer's end leaves
// it.
#include "tests/engine/Sound/AudioHolderKit.h"

#include <algorithm>
#include <memory>
#include <thread>

#include "engine/Async/Http.h"
#include "engine/Buffer/Buffer_Vertex.h"
#include "engine/Sound/Audio_BufferSound.h"
#include "tests/engine/Networking/NetTestSupport.h"
#include "tests/support/BuiltinTestSupport.h"
#include "tests/support/ConversionTestSupport.h"

namespace {

using audioholders::Samples;
using valuetest::Real;
using valuetest::Str;

// An HTTP server of ours on loopback that answers one request with
// "hello".
class OneAnswer {
public:
    OneAnswer() : m_port(nettest::FreePort()) {
        m_peer.Listen(m_port);
        m_thread = std::thread([this] {
            if (!m_peer.Accept()) return;
            const std::string end = "\r\n\r\n";
            std::vector<uint8_t> request;
            while (std::search(request.begin(), request.end(), end.begin(), end.end()) == request.end()) {
                const std::vector<uint8_t> more = m_peer.Receive(4096, 100);
                if (more.empty()) break;
                request.insert(request.end(), more.begin(), more.end());
            }
            m_peer.Send(
                std::string("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello"));
            m_peer.Close();
        });
    }
    ~OneAnswer() { m_thread.join(); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/answer"; }

private:
    int32_t m_port;
    nettest::Peer m_peer;
    std::thread m_thread;
};

constexpr const char* kInUse = "Cannot delete buffer, it's in use by 1 others";

using BufferDeletedWhileHeld = AudioHolders;

// The buffers' own part of the phases: their family draws nothing, and the
// runner frees them last, after the sound and the queued events.
holders::Hooks BufferHooks(holders::Hooks sound) {
    sound.draw = nullptr;
    sound.end = [soundEnd = sound.end] {
        soundEnd();
        Async_Clear();
        Buffer_FreeAll();
    };
    return sound;
}

struct Held : holders::Held {
    int32_t buffer = -1, sound = -1, voice = -1, vertices = -1, request = -1, other = -1;
    std::shared_ptr<OneAnswer> server;
};

TEST_F(BufferDeletedWhileHeld, EachHolderKeepsWhatItTookOrTheBufferStays) {
    const std::vector<uint8_t> stored = {1, 2, 3, 4, 5, 6, 7, 8};
    filestest::WriteAll(Save("stored.bin"), std::string(stored.begin(), stored.end()));
    // The holder keeps the buffer: its delete is refused with the error, and
    // a resize that would cut the samples the sound plays from the buffer's
    // memory is refused too. (The delete's refusal is a runtime error: it
    // ends the game unless errors are caught, as they are here.)
    const auto deleteShows = [&](const Held& h) {
        return valuetest::ErrorMessageOf([&] { calls.Run("buffer_delete", {double(h.buffer)}); });
    };
    const auto refused = [&](Held& h) {
        EXPECT_EQ(deleteShows(h), kInUse);
        calls.Run("buffer_resize", {double(h.buffer), 2});
    };
    const auto playsOn = [&](Held& h, const char* phase) {
        if (holders::Is(phase, holders::kEnd)) return;
        ASSERT_NE(Buffer_Get(h.buffer), nullptr) << phase;
        EXPECT_EQ(Buffer_Get(h.buffer)->Size(), 4410 * 2) << phase;
        EXPECT_TRUE(Audio_IsPlaying(h.voice)) << phase;
    };
    const std::vector<holders::Case<Held>> cases = {
        {"a looping buffer sound made from it",
         [&](Held& h) {
             h.buffer = Samples();
             h.sound = static_cast<int32_t>(
                 calls.Real("audio_create_buffer_sound", {double(h.buffer), 4, 44100, 0, 0, 0}));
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
             if (holders::Is(phase, holders::kEnd)) return;
             ASSERT_NE(Buffer_Get(h.buffer), nullptr) << phase;
             // Each played-out buffer gives its count back; then it can go.
             if (holders::Is(phase, holders::kSaveAndLoad)) {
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
             h.vertices = static_cast<int32_t>(
                 calls.Real("vertex_create_buffer_from_buffer", {double(h.buffer), format}));
         },
         [&](Held& h) { EXPECT_EQ(deleteShows(h), ""); },
         [&](Held& h, const char* phase) {
             if (holders::Is(phase, holders::kEnd)) return;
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
                 calls.Call("buffer_load_async", {Real(h.buffer), Str("stored.bin"), Real(0), Real(-1)})
                     .real);
         },
         [&](Held& h) { EXPECT_EQ(deleteShows(h), kInUse); },
         [&](Held& h, const char* phase) {
             if (holders::Is(phase, holders::kEnd)) return;
             // The load reaches it at the step and gives it back.
             const Buffer_Standard* b = Buffer_Get(h.buffer);
             ASSERT_NE(b, nullptr) << phase;
             EXPECT_EQ(b->refCount, 0) << phase;
             EXPECT_EQ(b->CopyOut(0, 8), stored) << phase;
         }},
        {"an asynchronous save from it",
         [&](Held& h) {
             h.buffer = Buffer_CreateFromBytes(stored.data(), static_cast<int32_t>(stored.size()));
             calls.Call("buffer_save_async", {Real(h.buffer), Str("copy.bin"), Real(0), Real(8)});
         },
         [&](Held& h) { EXPECT_EQ(deleteShows(h), ""); },
         [&](Held&, const char* phase) {
             // The save wrote the bytes it took at the call.
             EXPECT_EQ(filestest::ReadAll(Save("default/copy.bin")),
                       std::string(stored.begin(), stored.end()))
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
             if (!holders::Is(phase, holders::kStep)) return;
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
             const std::string url = h.server->Url();
             const ScriptValue id =
                 calls.Call("http_request", {Str(url.c_str()), Str("GET"), Real(-1), Real(h.buffer)});
             h.request = static_cast<int32_t>(id.real);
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
             if (!holders::Is(phase, holders::kStep)) return;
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
                 builtintest::CallCatching("buffer_delete", {Real(held.buffer)});
                 held.other = static_cast<int32_t>(
                     builtintest::CallReal("buffer_create", {Real(4), Real(1), Real(1)}));
             });
         },
         [](Held&) {},
         [&](Held& h, const char* phase) {
             if (!holders::Is(phase, holders::kStep)) return;
             Async_SetEventSink(audioevents::Record);
             // The event's buffer went with the handler's delete; the one
             // the handler made in its slot is its own and stays.
             ASSERT_EQ(h.other, h.buffer) << phase;
             EXPECT_NE(Buffer_Get(h.other), nullptr) << phase;
         }},
    };
    holders::RunCases<Held>(cases, {[this] { return BufferHooks(Hooks()); }});
}

} // namespace
