// The multimedia devices' sound in the engine's mixer: each playing device
// (MP3 music, the CD) gets a source of the audio layer of its own, fed
// four buffers deep from a feeding thread that pulls the device's samples,
// played at the device's volume without distance or panning.
//
// What must stay true: the feeding thread and every stream call take the
// one feed lock, so a stream is never changed or destroyed in the middle
// of a pass; every stream is gone before the audio layer shuts down
// (MciStream_Shutdown closes the devices first).
#pragma once

// After the audio layer has started: devices opened from now on play
// through the mixer.
void MciStream_Install();
// Closes every multimedia device and stops the feeding thread; the devices
// opened afterwards keep time on the clock.
void MciStream_Shutdown();
// Waits for one whole pass of the feeding thread that began after the call,
// so a test that drives the output by hand sees every stream topped up.
void MciStream_SyncPass();
