// The sound family of built-ins: the legacy sound_ built-ins, the CD and
// MCI built-ins, and the audio_ built-ins, registered in that order (the
// "Sound.." step of the registration).
//
// The layers that own some of the audio_ built-ins (audio groups, play
// queues, recording, the debug overlay) and the legacy and CD families fill
// the slots below before registration; each slot registers its block at its
// place in the order. An empty slot registers nothing.
#pragma once

struct SoundBuiltinSlots {
    // The 23 sound_ built-ins of the legacy layer.
    void (*legacySound)() = nullptr;
    // The 18 cd_ built-ins and MCI_command.
    void (*cdAudio)() = nullptr;
    // audio_group_set_gain (after audio_get_master_gain).
    void (*groupSetGain)() = nullptr;
    // audio_group_load, audio_group_unload, audio_group_is_loaded,
    // audio_group_load_progress, audio_group_name (after audio_channel_num).
    void (*audioGroups)() = nullptr;
    // audio_create_play_queue, audio_free_play_queue, audio_queue_sound
    // (after audio_create_buffer_sound and audio_free_buffer_sound).
    void (*playQueues)() = nullptr;
    // audio_get_recorder_count, audio_get_recorder_info,
    // audio_start_recording, audio_stop_recording.
    void (*recording)() = nullptr;
    // audio_debug (before the retired music built-ins).
    void (*debug)() = nullptr;
};
SoundBuiltinSlots& Sound_BuiltinSlots();

void Sound_RegisterBuiltins();
