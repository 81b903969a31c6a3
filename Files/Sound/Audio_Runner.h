// The least of the audio engine that start-up, the frame and shutdown call.
// The audio engine fills these in; their meaning stays.
#pragma once

// Per frame, unless "-noaudio": legacy sound and the audio engine update.
void Audio_FrameTick();
void Audio_StopAll(bool flag);
// After the game starts: the "audio_system_status" System Event.
void Audio_QueueSystemStatus();
void LegacySound_End();
void SoundHardware_End();
