// Audio engine calls of the runner shell; nothing plays yet.
#include "Files/Sound/Audio_Runner.h"

void Audio_FrameTick() {}
void Audio_StopAll(bool /*flag*/) {}
void Audio_QueueSystemStatus() {}
void LegacySound_End() {}
void SoundHardware_End() {}
