// Audio engine calls of the runner shell. The audio layer, its mixer and its
// devices exist; the engine above them (voices, sounds, streams) does not
// yet, so nothing plays.
#include "Files/Sound/Audio_Runner.h"

#include "Files/Sound/KKOpenAL/OAL.h"

void Audio_FrameTick() {}
void Audio_StopAll(bool /*flag*/) {}
void Audio_QueueSystemStatus() {}
void LegacySound_End() {}
// Closes the output device (and its thread) with the audio layer.
void SoundHardware_End() {
    if (OAL_IsStarted()) OAL_Shutdown();
}
