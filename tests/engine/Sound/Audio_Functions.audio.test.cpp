// The audio_ built-ins through the built-in table: every one with and
// without "-noaudio", and the answers the scripts see at the edges (ids
// that name nothing, clamps, masks, maps, the legacy system chosen).
#include "tests/engine/Sound/AudioEngineKit.h"

#include <set>

#include "engine/Code/Code_Function.h"
#include "engine/Buffer/Buffer_Core.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Sound/Audio_Emitter.h"
#include "engine/Sound/Audio_Functions.h"
#include "engine/Support/Support_DS_Map.h"
#include "tests/support/BuiltinCallSupport.h"

namespace {

using audiokit::DebugConsoleCapture;
using audiokit::Sine;
using audiokit::Wav16;

// Picks the check a row gets: Nothing must return VALUE_UNDEFINED, Text a VALUE_STRING whose
// wording is not compared, and Number a VALUE_REAL that is compared with the row's answer.
enum class Gives { Nothing, Number, Text };

// One row of the table: a call and what it must give. A row with text needs at least one number in
// args, because Call writes the string over the first argument rather than adding one.
struct BuiltinCase {
    const char* name;
    std::vector<double> args;
    Gives gives;
    double answer; // NaN: any number
    const char* text = nullptr; // replaces the first argument
};

// NaN compares unequal even to itself, so a row with this answer has to be recognised with
// std::isnan. It stands in rows such as the map ids, where only the kind of the result is checked.
const double kAny = std::nan("");

// Every audio_ built-in of this family, called with sound 0 (a WAV asset,
// 0.5 s) and no emitter made yet, in this order. Voice ids are written as
// those of a process's first voices (400001 and up) and stand for the
// first voices of the test.
const std::vector<BuiltinCase>& AudioBuiltinCases() {
    // The rows share one engine, so their order is part of the test: a getter reads what an
    // earlier row set, as the gain of 0.5 set on sound 0 is read back two rows later. The emitter
    // mask is read and set before emitter 0 is made, and the emitter's other rows must stay
    // between its create and its free. A new row that plays a sound shifts the voice ids of the
    // rows after it.
    static const std::vector<BuiltinCase> cases = {
        {"audio_play_sound", {0, 1, 0}, Gives::Number, 400001},
        {"audio_play_sound_at", {0, 0, 0, 0, 100, 1000, 1, 0, 1}, Gives::Number, 400002},
        {"audio_play_sound_on", {0, 0, 0, 1}, Gives::Number, -1},
        {"audio_play_in_sync_group", {0, 0}, Gives::Number, -1},
        {"audio_is_playing", {0}, Gives::Number, 1},
        {"audio_stop_sound", {400002}, Gives::Nothing, 0},
        {"audio_pause_sound", {0}, Gives::Nothing, 0},
        {"audio_resume_sound", {0}, Gives::Nothing, 0},
        {"audio_stop_all", {}, Gives::Nothing, 0},
        {"audio_pause_all", {}, Gives::Nothing, 0},
        {"audio_resume_all", {}, Gives::Nothing, 0},
        {"audio_group_stop_all", {0}, Gives::Nothing, 0},
        {"audio_is_paused", {0}, Gives::Number, 0},
        {"audio_exists", {0}, Gives::Number, 1},
        {"audio_sound_is_playable", {0}, Gives::Number, 1},
        {"audio_get_type", {0}, Gives::Number, 0},
        {"audio_get_name", {0}, Gives::Text, 0},
        {"audio_sound_length", {0}, Gives::Number, 0.5},
        {"audio_sound_get_track_position", {0}, Gives::Number, 0},
        {"audio_sound_set_track_position", {0, 0.25}, Gives::Nothing, 0},
        {"audio_system", {}, Gives::Number, 1},
        {"audio_system_is_available", {}, Gives::Number, 1},
        {"audio_sound_gain", {0, 0.5, 0}, Gives::Nothing, 0},
        {"audio_sound_pitch", {0, 2}, Gives::Nothing, 0},
        {"audio_sound_get_gain", {0}, Gives::Number, 0.5},
        {"audio_sound_get_pitch", {0}, Gives::Number, 2},
        {"audio_master_gain", {0.75}, Gives::Nothing, 0},
        {"audio_set_master_gain", {0, 0.5}, Gives::Nothing, 0},
        {"audio_get_master_gain", {0}, Gives::Number, 0.5},
        {"audio_listener_position", {1, 2, 3}, Gives::Nothing, 0},
        {"audio_listener_set_position", {0, 1, 2, 3}, Gives::Nothing, 0},
        {"audio_listener_velocity", {1, 2, 3}, Gives::Nothing, 0},
        {"audio_listener_set_velocity", {0, 1, 2, 3}, Gives::Nothing, 0},
        {"audio_listener_orientation", {0, 0, 1, 0, 1, 0}, Gives::Nothing, 0},
        {"audio_listener_set_orientation", {0, 0, 0, 1, 0, 1, 0}, Gives::Nothing, 0},
        {"audio_listener_get_data", {0}, Gives::Number, kAny},
        {"audio_get_listener_count", {}, Gives::Number, 1},
        {"audio_get_listener_info", {0}, Gives::Number, kAny},
        {"audio_get_listener_mask", {}, Gives::Number, 1},
        {"audio_set_listener_mask", {1}, Gives::Nothing, 0},
        {"audio_sound_get_listener_mask", {0}, Gives::Number, 1},
        {"audio_sound_set_listener_mask", {400001, 1}, Gives::Nothing, 0},
        {"audio_emitter_get_listener_mask", {0}, Gives::Number, 1},
        {"audio_emitter_set_listener_mask", {0, 1}, Gives::Nothing, 0},
        {"audio_emitter_create", {}, Gives::Number, 0},
        {"audio_emitter_exists", {0}, Gives::Number, 1},
        {"audio_emitter_position", {0, 1, 2, 3}, Gives::Nothing, 0},
        {"audio_emitter_velocity", {0, 4, 5, 6}, Gives::Nothing, 0},
        {"audio_emitter_gain", {0, 0.5}, Gives::Nothing, 0},
        {"audio_emitter_pitch", {0, 1.5}, Gives::Nothing, 0},
        {"audio_emitter_falloff", {0, 10, 20, 2}, Gives::Nothing, 0},
        {"audio_emitter_get_gain", {0}, Gives::Number, 0.5},
        {"audio_emitter_get_pitch", {0}, Gives::Number, 1.5},
        {"audio_emitter_get_x", {0}, Gives::Number, 1},
        {"audio_emitter_get_y", {0}, Gives::Number, 2},
        {"audio_emitter_get_z", {0}, Gives::Number, 3},
        {"audio_emitter_get_vx", {0}, Gives::Number, 4},
        {"audio_emitter_get_vy", {0}, Gives::Number, 5},
        {"audio_emitter_get_vz", {0}, Gives::Number, 6},
        {"audio_emitter_free", {0}, Gives::Nothing, 0},
        {"audio_falloff_set_model", {2}, Gives::Nothing, 0},
        {"audio_channel_num", {128}, Gives::Nothing, 0},
        {"audio_create_stream", {0}, Gives::Number, -1, "absent.ogg"},
        {"audio_destroy_stream", {299999}, Gives::Number, -1},
        {"audio_create_sync_group", {0}, Gives::Number, 0},
        {"audio_destroy_sync_group", {0}, Gives::Number, 0},
        {"audio_start_sync_group", {0}, Gives::Number, 0},
        {"audio_pause_sync_group", {0}, Gives::Number, 0},
        {"audio_resume_sync_group", {0}, Gives::Number, 0},
        {"audio_stop_sync_group", {0}, Gives::Number, 0},
        {"audio_sync_group_get_track_pos", {0}, Gives::Number, kAny},
        {"audio_sync_group_is_playing", {0}, Gives::Number, 0},
        {"audio_sync_group_debug", {-1}, Gives::Number, 0},
        {"audio_create_buffer_sound", {-1, 4, 44100, 0, 0, 0}, Gives::Number, -1},
        {"audio_free_buffer_sound", {100000}, Gives::Number, 0},
        {"audio_play_music", {0, 0}, Gives::Nothing, 0},
        {"audio_stop_music", {}, Gives::Nothing, 0},
        {"audio_pause_music", {}, Gives::Nothing, 0},
        {"audio_resume_music", {}, Gives::Nothing, 0},
        {"audio_music_is_playing", {}, Gives::Number, 0},
        {"audio_music_gain", {0, 0}, Gives::Nothing, 0},
    };
    return cases;
}

// The audio_ built-ins whose blocks the groups, queues, recording and debug
// layers register in their slots.
const std::set<std::string> kOtherLayersBuiltins = {
    "audio_group_set_gain",     "audio_group_load",          "audio_group_unload",
    "audio_group_is_loaded",    "audio_group_load_progress", "audio_group_name",
    "audio_create_play_queue",
    "audio_free_play_queue",    "audio_queue_sound",         "audio_get_recorder_count",
    "audio_get_recorder_info",  "audio_start_recording",     "audio_stop_recording",
    "audio_debug",
};

// Gives each test a running engine, a built-in table filled by Sound_RegisterBuiltins alone, and
// one sound with id 0. The calls go through the table by name, as a script's would.
class AudioBuiltins : public AudioEngine {
protected:
    void SetUp() override {
        AudioEngine::SetUp();
        // Emptied first, so that the scan in the registration test meets only what the next line
        // registers.
        Builtin_Clear();
        Sound_RegisterBuiltins();
        // 22,050 samples at 44,100 a second make the 0.5 s that the audio_sound_length row
        // expects.
        wav = Wav16(Sine(22050, 44100, 440.0, 0.5), 1, 44100);
        AddSound(wav, 101, "hum.wav");
    }
    void TearDown() override {
        // The flag is global and outlives the test. The "-noaudio" test can leave early through an
        // ASSERT with it still set, which would silence the tests that follow.
        g_CommandLine.noAudio = false;
        Builtin_Clear();
        AudioEngine::TearDown();
    }
    // A voice id of the table (400001 and up) as the test's own: ids go on
    // over the whole process.
    double Voice(double x) const { return x > 400000 && x < 401000 ? x - 400001 + firstVoice : x; }
    // Turns a row into script values, makes the call and frees the arguments. The result is handed
    // over unfreed, so the caller must free it.
    ScriptValue Call(const BuiltinCase& c) {
        std::vector<ScriptValue> args;
        for (double x : c.args) {
            ScriptValue v;
            // Numbers strictly between 400000 and 401000 are shifted. With firstVoice at 400007, a
            // row's 400002 becomes 400002 - 400001 + 400007 = 400008, while 0, 100000 and 299999
            // pass unchanged.
            ScriptValue_SetReal(&v, Voice(x));
            args.push_back(v);
        }
        if (c.text) ScriptValue_SetString(&args[0], c.text);
        ScriptValue r = caller.Call(c.name, args);
        for (ScriptValue& v : args) ScriptValue_Free(&v);
        return r;
    }
    double Real(const char* name, std::initializer_list<double> values) { return caller.Real(name, values); }
    std::string Text(const char* name, std::initializer_list<double> values) {
        // The text is copied out before the result is freed, so the string returned does not
        // depend on the script value.
        ScriptValue r = caller.Call(name, BuiltinCaller::Reals(values));
        const std::string text = BuiltinCaller::Text(r);
        ScriptValue_Free(&r);
        return text;
    }
    BuiltinCaller caller;
    // With this starting value Voice changes nothing. A test that compares voice ids must set it
    // before its first play.
    int32_t firstVoice = 400001;
    std::vector<uint8_t> wav;
};

// Checks the table against the registered built-ins both ways: each row must name a registered
// built-in, and each registered audio_ name must have a row or belong to another layer. A built-in
// added without a case fails here.
TEST_F(AudioBuiltins, EveryAudioBuiltinIsInTheTableAndRegisteredOnce) {
    std::set<std::string> mine;
    for (const BuiltinCase& c : AudioBuiltinCases()) {
        // insert gives false in second when the name is already in the set, which is how a
        // repeated row is found.
        EXPECT_TRUE(mine.insert(c.name).second) << c.name << " twice in the table";
        EXPECT_GE(Builtin_FindByName(c.name), 0) << c.name;
    }
    // 81 rows here and 14 names of the other layers make 95. The total has to move with either
    // list, and a name put in both would be counted twice.
    EXPECT_EQ(mine.size() + kOtherLayersBuiltins.size(), 95u);
    for (int32_t i = 0; i < Builtin_Count(); ++i) {
        const std::string name = Builtin_Entry(i)->name;
        // rfind with position 0 can match only at the start of the name, so this is a test for the
        // prefix; names of other families are skipped.
        if (name.rfind("audio_", 0) != 0) continue;
        EXPECT_TRUE(mine.count(name) || kOtherLayersBuiltins.count(name)) << name << " has no case";
    }
}

TEST_F(AudioBuiltins, EachGivesItsAnswerWithAudioOn) {
    // Two outputs are captured apart because the messages differ in where they go: the deprecation
    // notice reaches the debug console, the stream error the release console.
    DebugConsoleCapture console;
    kktest::ReleaseConsoleCapture runner;
    // Read before the first row runs, since the first audio_play_sound takes this very id and the
    // next play the one after it.
    firstVoice = Audio_PeekVoiceId();
    for (const BuiltinCase& c : AudioBuiltinCases()) {
        ScriptValue r = Call(c);
        // Checked after each row, so that a script error is reported beside the built-in that
        // raised it.
        EXPECT_FALSE(Error_Shown()) << c.name << ": " << Error_Last();
        switch (c.gives) {
        case Gives::Nothing: EXPECT_EQ(r.Kind(), VALUE_UNDEFINED) << c.name; break;
        case Gives::Text: EXPECT_EQ(r.Kind(), VALUE_STRING) << c.name; break;
        case Gives::Number:
            // An ASSERT, because the real member is compared next and holds the answer only when
            // the kind is a real.
            ASSERT_EQ(r.Kind(), VALUE_REAL) << c.name;
            if (!std::isnan(c.answer)) {
                // The answer goes through Voice just as the arguments do, so a row that expects
                // 400001 is compared with this test's first voice.
                EXPECT_NEAR(r.real, Voice(c.answer), 1e-6) << c.name;
            }
            break;
        }
        ScriptValue_Free(&r);
    }
    // What the setters did, read from the engine.
    EXPECT_EQ(Audio_GetFalloffModel(), audio_falloff_inverse_distance_clamped);
    // The track position was set on the sound's id, not on a voice's, so it is kept on the asset
    // as the offset its plays start from.
    EXPECT_FLOAT_EQ(Audio_GetSound(0)->startOffset, 0.25f);
    EXPECT_FLOAT_EQ(Audio_Listener().position[1], 2.0f);
    EXPECT_FALSE(Audio_EmitterExists(0));
    EXPECT_TRUE(console.Has("audio_music_is_playing :: deprecated function\n"));
    EXPECT_TRUE(runner.Has("audio_destroy_stream : Invalid stream id: 299999\n"));
}

// Runs the same rows with the flag set. In this table audio_system_is_available still answers 1
// and audio_sound_is_playable 0; the rest return undefined and must leave the engine as it was.
TEST_F(AudioBuiltins, WithNoAudioOnlyThreeAnswerAndNothingIsCalled) {
    DebugConsoleCapture console;
    kktest::ReleaseConsoleCapture runner;
    // Set after SetUp, so sound 0 is loaded and the built-ins are registered. What is tested is
    // the check made at each call, not a start without audio.
    g_CommandLine.noAudio = true;
    for (const BuiltinCase& c : AudioBuiltinCases()) {
        ScriptValue r = Call(c);
        const std::string name = c.name;
        if (name == "audio_system_is_available" || name == "audio_sound_is_playable") {
            ASSERT_EQ(r.Kind(), VALUE_REAL) << name;
            EXPECT_EQ(r.real, name == "audio_system_is_available" ? 1.0 : 0.0) << name;
        } else {
            EXPECT_EQ(r.Kind(), VALUE_UNDEFINED) << name;
        }
        ScriptValue_Free(&r);
    }
    g_CommandLine.noAudio = false;
    // Silence shows that the calls stopped before their own work: with audio on, the same rows
    // print the deprecation notice and the invalid stream error.
    EXPECT_TRUE(console.text.empty()) << console.text;
    EXPECT_TRUE(runner.text.empty()) << runner.text;
    EXPECT_TRUE(Audio_Voices().empty()) << "nothing played";
    EXPECT_EQ(Audio_EmitterCount(), 0);
    // The rows asked for a gain of 0.5 and for falloff model 2. Finding the starting values here
    // shows that the setters did nothing.
    EXPECT_FLOAT_EQ(Audio_GetSound(0)->gain, 1.0f);
    EXPECT_EQ(Audio_GetFalloffModel(), audio_falloff_none);
}

TEST_F(AudioBuiltins, EdgeAnswers) {
    DebugConsoleCapture console;
    kktest::ReleaseConsoleCapture runner;
    // Only sound 0 exists, and an unknown sound gives 0 here, not the -1 that audio_play_sound_on
    // gives for a missing emitter.
    EXPECT_EQ(Real("audio_play_sound", {77, 1, 0}), 0.0);
    EXPECT_TRUE(runner.Has("Error: no sound exists for soundid 77\n"));

    // Pitch is clamped at both ends: 0 is raised to 0.0039 and 1000 is cut to 256. The lower bound
    // is not exactly 1/256 (0.00390625), which would fail this float comparison.
    caller.Run("audio_sound_pitch", {0, 0});
    EXPECT_FLOAT_EQ(static_cast<float>(Real("audio_sound_get_pitch", {0})), 0.0039f);
    caller.Run("audio_sound_pitch", {0, 1000});
    EXPECT_EQ(Real("audio_sound_get_pitch", {0}), 256.0);

    caller.Run("audio_sound_gain", {0, -2, 0});
    EXPECT_EQ(Real("audio_sound_get_gain", {0}), 0.0);
    caller.Run("audio_master_gain", {-1});
    EXPECT_EQ(Real("audio_get_master_gain", {0}), 0.0);
    // Index 1 names no listener, and the answer is 0 rather than the -1 that the listener map
    // functions give for it below.
    EXPECT_EQ(Real("audio_get_master_gain", {1}), 0.0);
    const double e = Real("audio_emitter_create", {});
    // A negative gain is not clamped to 0 here, as it is for a sound or the master gain: the
    // emitter still reads 1.
    caller.Run("audio_emitter_gain", {e, -1});
    EXPECT_EQ(Real("audio_emitter_get_gain", {e}), 1.0);

    // 2147483649 is bit 31 and bit 0 together. The mask has to come back as an unsigned number;
    // read as a signed 32-bit value it would be -2147483647, and the full emitter mask below would
    // be -1.
    caller.Run("audio_set_listener_mask", {2147483649.0});
    EXPECT_EQ(Real("audio_get_listener_mask", {}), 2147483649.0);
    caller.Run("audio_emitter_set_listener_mask", {e, 4294967295.0});
    EXPECT_EQ(Real("audio_emitter_get_listener_mask", {e}), 4294967295.0);

    // The number returned is the id of a ds_map, so the entries are read through DsMap_Get.
    const double info = Real("audio_get_listener_info", {0});
    CDS_Map* map = DsMap_Get(static_cast<int32_t>(info));
    ASSERT_NE(map, nullptr);
    ScriptValue key;
    ScriptValue_SetString(&key, "name");
    ASSERT_NE(map->Find(key), nullptr);
    EXPECT_EQ(BuiltinCaller::Text(map->Find(key)->value), "default");
    ScriptValue_SetString(&key, "mask");
    // The listener's own mask still reads 1 although audio_set_listener_mask changed the global
    // one above: the two are kept apart.
    EXPECT_EQ(map->Find(key)->value.real, 1.0);
    caller.Run("audio_listener_position", {5, 6, 7});
    const double data = Real("audio_listener_get_data", {0});
    ScriptValue_SetString(&key, "z");
    EXPECT_EQ(DsMap_Get(static_cast<int32_t>(data))->Find(key)->value.real, 7.0);
    ScriptValue_SetString(&key, "lookat_z");
    // No orientation is set in this test, so this is the starting one, which looks along positive
    // z.
    EXPECT_EQ(DsMap_Get(static_cast<int32_t>(data))->Find(key)->value.real, 1.0);
    ScriptValue_Free(&key);
    EXPECT_EQ(Real("audio_get_listener_info", {1}), -1.0);
    EXPECT_EQ(Real("audio_listener_get_data", {1}), -1.0);

    // An unknown model is reported and stored all the same, so code that reads the model must cope
    // with values outside the known ones.
    caller.Run("audio_falloff_set_model", {7});
    EXPECT_TRUE(runner.Has("Attempting to set audio falloff to unknown model\n"));
    EXPECT_EQ(Audio_GetFalloffModel(), 7);

    EXPECT_EQ(Real("audio_destroy_stream", {400000}), -1.0);
    EXPECT_TRUE(runner.Has("audio_destroy_stream : Invalid stream id: 400000\n"));

    // Cleared so that the exact comparison sees just the next two calls. The notice comes with
    // each call, not once per run.
    console.text.clear();
    EXPECT_EQ(Real("audio_music_is_playing", {}), 0.0);
    EXPECT_EQ(Real("audio_music_is_playing", {}), 0.0);
    EXPECT_EQ(console.text, "audio_music_is_playing :: deprecated function\n"
                            "audio_music_is_playing :: deprecated function\n");
}

// A buffer sound plays straight from the buffer's memory: what the game
// writes there later is heard, a resize that moves the memory is followed,
// and one that would cut the sound's samples is refused.
TEST_F(AudioBuiltins, ABufferSoundPlaysFromTheBuffersMemoryAndItsIdIsReused) {
    kktest::ReleaseConsoleCapture console;
    const std::vector<uint8_t> pcm = Wav16(Sine(1000, 1000, 100.0, 0.5), 1, 1000);
    // The samples after the 44-byte header: 2,000 bytes of s16 mono.
    const int32_t buffer = Buffer_CreateFromBytes(pcm.data() + 44, 2000);
    ASSERT_GE(buffer, 0);
    const double b = buffer;
    // The three refused calls each break one rule: the format, the channel choice (3 is past 0 to
    // 2) and the range, where 1500 + 600 = 2100 runs past the buffer's 2,000 bytes.
    EXPECT_EQ(Real("audio_create_buffer_sound", {b, 2, 1000, 0, 0, 0}), -1.0);
    EXPECT_TRUE(BuiltinCaller::Reported("unsupported format (use buffer_u8,buffer_s16)"));
    EXPECT_EQ(Real("audio_create_buffer_sound", {b, 4, 1000, 0, 0, 3}), -1.0);
    EXPECT_TRUE(BuiltinCaller::Reported("channels should be audio_mono, audio_stereo, or audio_3d"));
    EXPECT_EQ(Real("audio_create_buffer_sound", {b, 4, 1000, 1500, 600, 0}), -1.0);
    EXPECT_TRUE(console.Has("not enough data in buffer to create sound with offset 1500 length 600"));

    // Rate 500 is raised to 1,000; length 0 from offset 100 takes the rest.
    const double id = Real("audio_create_buffer_sound", {b, 4, 500, 100, 0, 0});
    EXPECT_EQ(id, 100000.0);
    // The sound holds a reference on the buffer for as long as it exists; freeing the sound must
    // give it back.
    EXPECT_EQ(Buffer_Get(buffer)->refCount, 1);
    int32_t size = 0, frequency = 0;
    OAL_GetBufferi(Audio_GetSound(100000)->bufferId, AL_SIZE, &size);
    OAL_GetBufferi(Audio_GetSound(100000)->bufferId, AL_FREQUENCY, &frequency);
    // 2,000 bytes less the offset of 100.
    EXPECT_EQ(size, 1900);
    EXPECT_EQ(frequency, 1000);
    EXPECT_FLOAT_EQ(static_cast<float>(Real("audio_sound_length", {id})), 1.0f);

    // Played as a loop, so the voice is still sounding at each of the measurements below.
    const double voice = Real("audio_play_sound", {id, 1, 1});
    EXPECT_GT(voice, 400000.0);
    // Renders one block and throws it away before measuring the next, so the peak holds nothing
    // mixed before the latest change to the memory.
    const auto peak = [&] {
        manual->Render(256);
        manual->ClearOutput();
        manual->Render(256);
        float p = 0.0f;
        for (size_t i = 0; i < manual->SampleCount(); ++i) p = std::fmax(p, std::fabs(manual->Sample(i)));
        return p;
    };
    const float loud = peak();
    EXPECT_GT(loud, 0.0f);
    Buffer_Standard* data = Buffer_Get(buffer);
    // Written straight into the buffer, with no call to the audio engine: silence can follow only
    // if the voice reads this memory and not a copy.
    std::memset(data->Data(), 0, 2000);
    EXPECT_EQ(peak(), 0.0f) << "the samples written over are heard";
    std::memcpy(data->Data(), pcm.data() + 44, 2000);
    // A short block may fall on another part of the wave than the first one did, so half the
    // earlier peak is enough.
    EXPECT_GT(peak(), loud / 2);
    ASSERT_TRUE(data->Resize(1 << 20)) << "a buffer grows under its sound";
    EXPECT_GT(peak(), loud / 2) << "the sound follows its samples to the new memory";
    // Data() is asked for again because the resize may have moved the memory; a pointer kept from
    // before it could be stale.
    std::memset(data->Data(), 0, 2000);
    EXPECT_EQ(peak(), 0.0f);
    // The sound covers bytes 100 to 2,000, so 1,999 would cut its last sample. The refused call
    // leaves the size alone, and exactly 2,000 is allowed.
    EXPECT_FALSE(data->Resize(1999)) << "the sound's samples run to byte 2,000";
    EXPECT_EQ(data->Size(), 1 << 20);
    EXPECT_TRUE(data->Resize(2000));

    // Freeing the sound stops its voice and drops the reference on the buffer. A second free finds
    // nothing and gives 0.
    EXPECT_EQ(Real("audio_free_buffer_sound", {id}), 1.0);
    EXPECT_FALSE(Audio_IsPlaying(static_cast<int32_t>(voice)));
    EXPECT_EQ(Buffer_Get(buffer)->refCount, 0);
    EXPECT_EQ(Real("audio_free_buffer_sound", {id}), 0.0);
    EXPECT_EQ(Real("audio_create_buffer_sound", {b, 1, 8000, 0, 0, 1}), 100000.0) << "the slot is used again";
    // The last argument chooses a layout and is not a count: 1 is stereo, stored as 2 channels.
    EXPECT_EQ(Audio_GetSound(100000)->channels, 2);
    // Freed before the buffer is deleted, so that no sound still refers to its memory.
    EXPECT_EQ(Real("audio_free_buffer_sound", {100000}), 1.0);
    Buffer_Delete(buffer);
}

TEST_F(AudioBuiltins, WithTheLegacySystemChosenTheAnswersAreNeutral) {
    kktest::ReleaseConsoleCapture console;
    // The option is global and is put back at the end of the test, so the checks between must not
    // leave early.
    g_Options.newAudio = false;
    EXPECT_EQ(Real("audio_system", {}), 0.0);
    EXPECT_EQ(Real("audio_play_sound", {0, 1, 0}), -1.0);
    EXPECT_EQ(Real("audio_play_sound_at", {0, 0, 0, 0, 1, 2, 1, 0, 1}), -1.0);
    EXPECT_EQ(Text("audio_get_name", {0}), "<undefined>");
    EXPECT_EQ(Real("audio_sound_get_pitch", {0}), 1.0);
    EXPECT_EQ(Real("audio_emitter_create", {}), -1.0);
    // The id is passed as it stands, not through Voice: the answer is 1 whichever voice it names.
    EXPECT_EQ(Real("audio_sound_get_listener_mask", {400001}), 1.0);
    // The stream is still looked for (and made when the file is there).
    ScriptValue name;
    ScriptValue_SetString(&name, "absent.ogg");
    ScriptValue r = caller.Call("audio_create_stream", {name});
    EXPECT_EQ(r.real, -1.0);
    EXPECT_TRUE(console.Has("audio_create_stream : could not file file 'absent.ogg' "));
    ScriptValue_Free(&name);
    g_Options.newAudio = true;
}

} // namespace
