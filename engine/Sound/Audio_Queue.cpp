// Buffer sounds, play queues and recorders.
#include "engine/Sound/Audio_Queue.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/Async/Async_Queue.h"
#include "engine/Base/Console.h"
#include "engine/Buffer/Buffer_Core.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Sound/Audio_BufferSound.h"
#include "engine/Sound/Audio_Main.h"
#include "engine/Sound/Audio_Sound.h"
#include "engine/Sound/KKOpenAL/OAL.h"
#include "engine/Runner/CommandLineSwitches.h"

namespace {

// A play queue is an AudioSound in a shared table; the first sound queued on it takes a voice, and
// each sound becomes a buffer sound queued on that voice's source. The tick, the voice's release
// and the freeing of the queue all end in QueueReportProcessed, which unqueues finished buffers,
// frees their buffer sounds and posts the events. Recorders sit in a table of their own and are
// chosen from device names that Audio_GetRecorderCount must gather first; the tick moves their
// samples into new data buffers. The engine reaches both through the tick hooks, the game through
// the built-ins.
constexpr int32_t kQueueFormatU8 = 1;
constexpr int32_t kQueueFormatS16 = 4;
constexpr int32_t kQueueVoicePriority = 10;
constexpr float kQueueMaxDistance = 100000.0f;
// Two seconds of sound at the recording rate (32000 / 16000), so a tick that comes late still
// finds its samples in the ring.
constexpr int32_t kRecorderRingSamples = 32000;

// One capture device in use. Its slot in g_Recorders is the number the game gets back. The rate
// and format must agree with what the opener asked the device for, because the delivery step works
// out times and byte counts from them.
struct AudioRecorder {
    int32_t rate = kAudioRecordRate;
    int32_t format = AL_FORMAT_MONO16;
    std::string deviceName;
    bool recording = false;
    ALCdevice_struct* device = nullptr;
};

// The device names as of the last Audio_GetRecorderCount. The indexes that the info and start
// calls take point into this list, so before a first count no index is valid.
std::vector<std::string> g_RecorderNames;
// Slots may be null: a stopped recorder empties its slot and the next new one takes the first
// empty slot, so the numbers of the others never shift.
std::vector<std::unique_ptr<AudioRecorder>> g_Recorders;

// With a null device OpenAL answers with every capture device's name in one block, each ended by
// NUL and the block by an empty name.
const char* QueueDefaultDeviceList() { return OAL_GetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER); }
ALCdevice_struct* QueueDefaultOpen(const char* name) {
    return OAL_CaptureOpenDevice(name, kAudioRecordRate, AL_FORMAT_MONO16, kRecorderRingSamples);
}
AudioCaptureSource g_CaptureSource{QueueDefaultDeviceList, QueueDefaultOpen};

bool QueueAudioOn() { return Audio_IsNewSystem(); }

// Turns a queue id into its entry, or null for an id outside the queue range, past the table or of
// a freed queue. The range test comes first because a smaller id would turn into a huge slot
// number in the unsigned cast.
AudioSound* QueueAt(int32_t queueId) {
    if (queueId < kAudioQueueBase || queueId >= kAudioStreamBase) return nullptr;
    auto& table = Audio_Queues();
    const size_t slot = static_cast<size_t>(queueId - kAudioQueueBase);
    return slot < table.size() ? table[slot].get() : nullptr;
}

int32_t QueueSourceOf(const AudioVoice* v) { return Audio_SourceId(v->sourceIndex); }

void QueuePostPlayed(int32_t queueId, int32_t buffer, bool shutdown) {
    const int32_t map = DsMap_CreateEmpty();
    DsMap_AddReal(map, "queue_id", queueId);
    DsMap_AddReal(map, "buffer_id", buffer);
    DsMap_AddReal(map, "queue_shutdown", shutdown ? 1 : 0);
    Async_PostDSMapEvent(map, kAsyncEventPlayQueue);
}

// Unqueues the source's processed buffers, frees their buffer sounds and
// reports each against the queue.
void QueueReportProcessed(AudioVoice* v, int32_t queueId, bool shutdown) {
    const int32_t source = QueueSourceOf(v);
    int32_t processed = 0;
    OAL_GetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    // Looked up once, before the loop: a voice whose id names no live queue still has its buffers
    // unqueued and freed, but posts nothing. This is why a queue must stay in the table until its
    // last report is made.
    const bool isQueue = QueueAt(queueId) != nullptr;
    for (int32_t i = 0; i < processed; ++i) {
        int32_t bufferId = 0;
        OAL_SourceUnqueueBuffers(source, 1, &bufferId);
        // Stays -1 in the event when no buffer sound owns the unqueued audio buffer.
        int32_t dataBuffer = -1;
        auto& sounds = Audio_BufferSounds();
        for (size_t slot = 0; slot < sounds.size(); ++slot) {
            if (!sounds[slot] || sounds[slot]->bufferId != bufferId) continue;
            // Read before the free below, which ends the buffer sound that holds it. The game
            // needs this number to know which data buffer it may reuse or delete.
            dataBuffer = sounds[slot]->dataBuffer;
            Audio_FreeBufferSound(kAudioBufferSoundBase + static_cast<int32_t>(slot));
            break;
        }
        if (isQueue) QueuePostPlayed(queueId, dataBuffer, shutdown);
    }
}

void QueueTick() {
    auto& table = Audio_Queues();
    for (size_t slot = 0; slot < table.size(); ++slot) {
        if (!table[slot]) continue;
        const int32_t id = kAudioQueueBase + static_cast<int32_t>(slot);
        // A queue has no voice until something is queued on it, and then there is nothing to
        // drain.
        if (AudioVoice* v = Audio_FindVoiceOfSound(id)) Audio_DrainQueue(v, id, false);
    }
}

// Takes the queue's id from the voice, so it must run while soundId still names the queue; once
// that is cleared the buffers would go unreported.
void QueueDrainOnRelease(AudioVoice* v) { Audio_DrainQueue(v, v->soundId, true); }

} // namespace

// --- play queues ------------------------------------------------------------------------------------

int32_t Audio_CreatePlayQueue(int32_t format, int32_t rate, int32_t channels) {
    // A bad layout or format is the game's mistake to hear about, not one
    // that ends it: the message is shown as it stands (as the buffer sounds
    // show theirs), the call answers -1 and the game goes on.
    if (channels < 0 || channels > 2) {
        Error_Show("audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d", false);
        return -1;
    }
    if (format != kQueueFormatU8 && format != kQueueFormatS16) {
        Error_Show("audio_create_play_queue: unsupported format (use buffer_u8,buffer_s16)", false);
        return -1;
    }
    auto& table = Audio_Queues();
    // The first empty slot is used again before the table grows: with slots 0 and 2 taken the new
    // queue gets slot 1, id 200001. An id the game kept from a freed queue can therefore come to
    // name a new one.
    size_t slot = 0;
    while (slot < table.size() && table[slot]) ++slot;
    if (slot == table.size()) table.emplace_back();
    auto q = std::make_unique<AudioSound>();
    // A queue has no audio buffer of its own; the sound comes from the buffer sounds queued later.
    q->bufferId = -1;
    q->channels = 1;
    q->length = 0.0f;
    // An odd rate is pulled into range without a message: 96000 becomes 48000 and 0 becomes 1000.
    // Every sound queued later is made at this rate.
    q->sampleRate = std::clamp(rate, 1000, 48000);
    q->queueFormat = format;
    q->queueChannels = channels;
    q->queueVoice = -1;
    q->isQueue = true;
    table[slot] = std::move(q);
    const int32_t id = kAudioQueueBase + static_cast<int32_t>(slot);
    g_ReleaseConsole->Output("create queue %d\n", id);
    return id;
}

// Makes a buffer sound over the given part of the data buffer, in the queue's own format, rate and
// channels, and appends it to the source of the queue's voice. Returns the voice's id, which stays
// the same for later calls while that voice lives, or -1 on failure. It makes no play call of its
// own.
int32_t Audio_QueueSound(int32_t queueId, int32_t buffer, int32_t offset, int32_t length) {
    if (!QueueAudioOn()) return -1;
    AudioSound* q = QueueAt(queueId);
    if (!q) {
        g_ReleaseConsole->Output("audio_queue_buffer_sound : Invalid queue id: %d\n", queueId);
        return -1;
    }
    const int32_t soundId = Audio_CreateBufferSound(buffer, q->queueFormat, q->sampleRate, offset, length,
                                                    q->queueChannels);
    AudioSound* bs = Audio_GetSound(soundId);
    if (soundId < 0 || !bs) {
        g_ReleaseConsole->Output("audio_queue_buffer_sound : Invalid buffer sound id: %d\n", soundId);
        return -1;
    }
    AudioVoice* v = Audio_FindVoiceOfSound(queueId);
    // Only the first sound queued, or the first after the voice was released, sets a voice up;
    // later ones join the same source, so the queue's gain and pitch are not applied again here.
    if (!v) {
        v = Audio_AllocVoice(queueId, static_cast<float>(kQueueVoicePriority));
        if (!v) {
            // The buffer sound was made for this queue alone and its id is
            // never handed out: freed here, it does not hold the data
            // buffer's use count (and so refuse buffer_delete) for good.
            Audio_FreeBufferSound(soundId);
            return -1;
        }
        v->voiceId = Audio_TakeVoiceId();
        v->soundId = queueId;
        v->gain = 1.0f;
        v->fadeEndTime = 0;
        v->listenerMask = Audio_GetListenerMask();
        v->loop = false;
        v->priority = static_cast<float>(kQueueVoicePriority);
        const int32_t source = QueueSourceOf(v);
        OAL_Sourcef(source, AL_MAX_DISTANCE, kQueueMaxDistance);
        OAL_Sourcef(source, AL_GAIN, q->gain);
        OAL_Sourcef(source, AL_PITCH, q->pitch);
        // A position of zero relative to the listener keeps the queue at the listener wherever
        // that moves, so it is neither panned nor made fainter by distance.
        OAL_Sourcei(source, AL_SOURCE_RELATIVE, 1);
        OAL_Source3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        OAL_Source3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        OAL_Sourcei(source, AL_DISTANCE_MODEL, 0);
        q->queueVoice = v->voiceId;
    }
    const int32_t source = QueueSourceOf(v);
    if (bs->bufferId > 0) {
        OAL_SourceQueueBuffers(source, 1, &bs->bufferId);
        // Reading the error also clears it, so the second test below reports only what went wrong
        // after this one.
        if (OAL_GetError() != 0)
            g_ReleaseConsole->Output("audio_queue_buffer_sound : OpenAL Error queueing buffer\n");
        // OpenAL never counts the buffers of a looping source as processed, so with looping on
        // none would be unqueued or reported.
        OAL_Sourcei(source, AL_LOOPING, 0);
    }
    if (OAL_GetError() != 0)
        g_ReleaseConsole->Output("audio_queue_buffer_sound : OpenAL Error playing queued sound\n");
    return v->voiceId;
}

void Audio_DrainQueue(AudioVoice* v, int32_t queueId, bool shutdown) {
    if (!v) return;
    QueueReportProcessed(v, queueId, shutdown);
}

// Reports what is still queued, stops the voice and empties the slot. Returns 1, or 0 for an id
// that names no queue.
int32_t Audio_FreePlayQueue(int32_t queueId) {
    AudioSound* q = QueueAt(queueId);
    if (!q) return 0;
    if (AudioVoice* v = Audio_FindVoiceOfSound(queueId)) {
        // Played then stopped, every queued buffer counts as processed.
        const int32_t source = QueueSourceOf(v);
        // Stopping a source that has never played does nothing in OpenAL and leaves its buffers
        // pending, so it is started first.
        OAL_SourcePlay(source);
        OAL_SourceStop(source);
        // Must come before the slot is emptied, or no event would be posted. It also unqueues the
        // buffers, so a later drain of this voice cannot report them twice.
        QueueReportProcessed(v, queueId, true);
        AudioVoice_Stop(v, true);
        // The slot, and with it the id, may go to a new queue; a voice still carrying the old id
        // would be taken for that queue's voice.
        v->soundId = -1;
    }
    Audio_Queues()[static_cast<size_t>(queueId - kAudioQueueBase)].reset();
    return 1;
}

// --- recorders --------------------------------------------------------------------------------------

void Audio_SetCaptureSource(const AudioCaptureSource& source) {
    // A null member falls back to the default, so callers can use both pointers untested, and
    // passing an empty AudioCaptureSource restores the defaults.
    g_CaptureSource = source;
    if (!g_CaptureSource.deviceList) g_CaptureSource.deviceList = QueueDefaultDeviceList;
    if (!g_CaptureSource.open) g_CaptureSource.open = QueueDefaultOpen;
}

// Reads the device list afresh and replaces the stored names, so an index from an earlier count
// may now mean another device. A null or empty list gives 0.
int32_t Audio_GetRecorderCount() {
    g_RecorderNames.clear();
    const char* list = g_CaptureSource.deviceList();
    while (list && *list) {
        g_RecorderNames.emplace_back(list);
        // Steps over the name and its NUL: for "Mic", NUL, "Line", NUL, NUL it moves 4 bytes, then
        // 5, and stops at the empty name with a count of 2.
        list += std::strlen(list) + 1;
    }
    return static_cast<int32_t>(g_RecorderNames.size());
}

int32_t Audio_GetRecorderInfo(int32_t index) {
    const int32_t count = static_cast<int32_t>(g_RecorderNames.size());
    // The index equal to the count is let through to get its own message below: with two names, 0
    // and 1 are valid, 2 is "no longer attached" and 3 is "not available". Both failures return
    // -1.
    if (index < 0 || index > count) {
        g_ReleaseConsole->Output("audio_get_recorder_info: device %d not available\n", index);
        return -1;
    }
    if (index == count) {
        g_ReleaseConsole->Output("audio_get_recorder_info: device %d no longer attached\n", index);
        return -1;
    }
    const int32_t map = DsMap_CreateEmpty();
    DsMap_AddString(map, "name", g_RecorderNames[static_cast<size_t>(index)].c_str());
    DsMap_AddReal(map, "index", index);
    // Format, rate and channels are all values Audio_CreatePlayQueue accepts unchanged, so a game
    // can play back what it records through a queue made from this map.
    DsMap_AddReal(map, "data_format", kQueueFormatS16);
    DsMap_AddReal(map, "sample_rate", kAudioRecordRate);
    DsMap_AddReal(map, "channels", 0);
    return map;
}

// Opens the device behind the index and starts capture. Returns the recorder's slot, which is what
// Audio_StopRecording takes and the events carry as "channel_index"; it need not equal the device
// index.
int32_t Audio_StartRecording(int32_t index) {
    const int32_t count = static_cast<int32_t>(g_RecorderNames.size());
    if (index < 0 || index > count) {
        g_ReleaseConsole->Output("audio_start_recording: device %d out of range\n", index);
        return -1;
    }
    if (index == count) {
        g_ReleaseConsole->Output("audio_start_recording: device %d not available\n", index);
        return -1;
    }
    const std::string& name = g_RecorderNames[static_cast<size_t>(index)];
    AudioRecorder* recorder = nullptr;
    for (auto& r : g_Recorders) {
        // Matched by name, since a new count can move a device to another index. This keeps one
        // device from being recorded twice.
        if (!r || r->deviceName != name) continue;
        if (r->recording) {
            g_ReleaseConsole->Output("audio_start_recording: device %d already recording\n", index);
            return -1;
        }
        recorder = r.get();
    }
    if (!recorder) {
        size_t slot = 0;
        while (slot < g_Recorders.size() && g_Recorders[slot]) ++slot;
        if (slot == g_Recorders.size()) g_Recorders.emplace_back();
        ALCdevice_struct* device = g_CaptureSource.open(name.c_str());
        Audio_CheckError("alcCaptureOpenDevice");
        if (!device) {
            g_ReleaseConsole->Output("audio_start_recording : Unable to open recording device '%s'\n", name.c_str());
            return -1;
        }
        // Stored only once the device is open, so a failed open leaves the slot empty for the next
        // try.
        g_Recorders[slot] = std::make_unique<AudioRecorder>();
        recorder = g_Recorders[slot].get();
        recorder->device = device;
        recorder->deviceName = name;
    }
    if (!recorder->device) {
        // A stopped recorder kept its slot but closed its device: reopen.
        recorder->device = g_CaptureSource.open(name.c_str());
        if (!recorder->device) {
            g_ReleaseConsole->Output("audio_start_recording : Unable to open recording device '%s'\n", name.c_str());
            return -1;
        }
    }
    OAL_CaptureStart(recorder->device);
    Audio_CheckError("alcCaptureStart");
    recorder->recording = true;
    for (size_t slot = 0; slot < g_Recorders.size(); ++slot)
        if (g_Recorders[slot].get() == recorder) return static_cast<int32_t>(slot);
    g_ReleaseConsole->Output("audio_start_recording: error finding recording device\n");
    return -1;
}

// Stops and closes the device, then empties the slot. Samples captured since the last delivery are
// dropped. Returns 0, or -1 for a slot that is out of range, empty or not recording.
int32_t Audio_StopRecording(int32_t recorder) {
    if (recorder < 0 || recorder >= static_cast<int32_t>(g_Recorders.size()) ||
        !g_Recorders[static_cast<size_t>(recorder)] || !g_Recorders[static_cast<size_t>(recorder)]->recording) {
        g_ReleaseConsole->Output("audio_stop_recording : recorder %d is not currently recording\n", recorder);
        return -1;
    }
    AudioRecorder& r = *g_Recorders[static_cast<size_t>(recorder)];
    OAL_CaptureStop(r.device);
    OAL_CaptureCloseDevice(r.device);
    g_Recorders[static_cast<size_t>(recorder)].reset();
    return 0;
}

void Audio_StopAllRecorders() {
    // Stopping empties a slot but does not remove it, so the loop's slot numbers hold until the
    // table is cleared.
    for (size_t slot = 0; slot < g_Recorders.size(); ++slot)
        if (g_Recorders[slot] && g_Recorders[slot]->recording) Audio_StopRecording(static_cast<int32_t>(slot));
    g_Recorders.clear();
}

void Audio_DeliverRecordings() {
    for (size_t slot = 0; slot < g_Recorders.size(); ++slot) {
        AudioRecorder* r = g_Recorders[slot].get();
        if (!r || !r->recording) continue;
        int32_t waiting = 0;
        OAL_GetIntegerv(r->device, ALC_CAPTURE_SAMPLES, 1, &waiting);
        // At 16000 Hz this waits for more than 1600 samples; fewer stay in the ring and are
        // counted again next tick, so nothing is lost by skipping.
        if (static_cast<double>(waiting) / r->rate <= 0.1) continue;
        // Two bytes for each mono 16-bit sample: 1700 samples make 3400 bytes.
        const int32_t bytes = waiting * 2;
        const int32_t buffer = Buffer_Create(bytes, BUFFER_FAST, 0);
        Buffer_Standard* data = Buffer_Get(buffer);
        if (!data) continue;
        // The samples go straight into the buffer's memory, which then holds
        // them all with its read position at the start.
        OAL_CaptureSamples(r->device, data->Data(), waiting);
        // The capture call writes through the raw pointer, so the buffer has to be told how many
        // bytes now count as filled.
        data->RaiseUsed(bytes);
        const int32_t map = DsMap_CreateEmpty();
        DsMap_AddReal(map, "buffer_id", buffer);
        DsMap_AddReal(map, "channel_index", static_cast<double>(slot));
        DsMap_AddReal(map, "data_len", bytes);
        Async_PostDSMapEventWithBuffer(map, buffer, kAsyncEventRecording);
    }
}

// Only assigns pointers, so it may run more than once; both register functions call it, and either
// set of built-ins works without the other.
void AudioQueue_InstallHooks() {
    AudioTickHooks& hooks = Audio_TickHooks();
    hooks.recorders = Audio_DeliverRecordings;
    hooks.queues = QueueTick;
    hooks.stopRecorders = Audio_StopAllRecorders;
    hooks.drainQueue = QueueDrainOnRelease;
}

// --- built-ins --------------------------------------------------------------------------------------

namespace {

void QueueSetReal(ScriptValue& result, double x) { ScriptValue_SetReal(&result, x); }

KK_BUILTIN(F_audio_create_play_queue) {
    // With "-noaudio" the call returns before reading its arguments and leaves the result as it
    // came in.
    if (g_CommandLine.noAudio) return;
    BuiltinArgs<3> a(argc, args);
    if (!QueueAudioOn()) {
        QueueSetReal(result, -1);
        return;
    }
    // One statement each: the order of a call's own arguments is the
    // compiler's, and a bad argument's error must name the first.
    const int32_t format = Arg_GetInt32(a, 0);
    const int32_t rate = Arg_GetInt32(a, 1);
    const int32_t channels = Arg_GetInt32(a, 2);
    QueueSetReal(result, Audio_CreatePlayQueue(format, rate, channels));
}

KK_BUILTIN(F_audio_free_play_queue) {
    if (g_CommandLine.noAudio) return;
    BuiltinArgs<1> a(argc, args);
    // While the new audio system is off the argument is not read and the answer is 0, the same as
    // for an unknown queue.
    QueueSetReal(result, QueueAudioOn() ? Audio_FreePlayQueue(Arg_GetInt32(a, 0)) : 0);
}

KK_BUILTIN(F_audio_queue_sound) {
    if (g_CommandLine.noAudio) return;
    BuiltinArgs<4> a(argc, args);
    const int32_t v0 = Arg_GetInt32(a, 0);
    const int32_t v1 = Arg_GetInt32(a, 1);
    const int32_t v2 = Arg_GetInt32(a, 2);
    const int32_t v3 = Arg_GetInt32(a, 3);
    QueueSetReal(result, Audio_QueueSound(v0, v1, v2, v3));
}

KK_BUILTIN(F_audio_get_recorder_count) {
    if (g_CommandLine.noAudio) return;
    QueueSetReal(result, QueueAudioOn() ? Audio_GetRecorderCount() : 0);
}

KK_BUILTIN(F_audio_get_recorder_info) {
    if (g_CommandLine.noAudio) return;
    BuiltinArgs<1> a(argc, args);
    QueueSetReal(result, QueueAudioOn() ? Audio_GetRecorderInfo(Arg_GetInt32(a, 0)) : -1);
}

KK_BUILTIN(F_audio_start_recording) {
    if (g_CommandLine.noAudio) return;
    BuiltinArgs<1> a(argc, args);
    QueueSetReal(result, QueueAudioOn() ? Audio_StartRecording(Arg_GetInt32(a, 0)) : -1);
}

KK_BUILTIN(F_audio_stop_recording) {
    BuiltinArgs<1> a(argc, args);
    QueueSetReal(result, Audio_StopRecording(Arg_GetInt32(a, 0)));
}

// A built-in's name, handler and argument count; the count must agree with the number of arguments
// the handler reads.
struct AudioQueueBuiltinEntry {
    const char* name;
    BuiltinCallback callback;
    int32_t argumentCount;
};

const AudioQueueBuiltinEntry kAudioQueueBuiltins[] = {
    {"audio_create_play_queue", F_audio_create_play_queue, 3},
    {"audio_free_play_queue", F_audio_free_play_queue, 1},
    {"audio_queue_sound", F_audio_queue_sound, 4},
};

const AudioQueueBuiltinEntry kAudioRecordingBuiltins[] = {
    {"audio_get_recorder_count", F_audio_get_recorder_count, 0},
    {"audio_get_recorder_info", F_audio_get_recorder_info, 1},
    {"audio_start_recording", F_audio_start_recording, 1},
    {"audio_stop_recording", F_audio_stop_recording, 1},
};

} // namespace

void AudioQueue_RegisterBuiltins() {
    AudioQueue_InstallHooks();
    for (const AudioQueueBuiltinEntry& entry : kAudioQueueBuiltins)
        Builtin_Register(entry.name, entry.callback, entry.argumentCount);
}

void AudioRecording_RegisterBuiltins() {
    AudioQueue_InstallHooks();
    for (const AudioQueueBuiltinEntry& entry : kAudioRecordingBuiltins)
        Builtin_Register(entry.name, entry.callback, entry.argumentCount);
}
