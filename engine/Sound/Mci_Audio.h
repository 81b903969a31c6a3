// The legacy music player (one music file at a time, under an alias
// "MediaFile%d") and the CD audio built-ins, both over multimedia command
// strings (platform/Mci.h). A command that fails makes the player print
// what failed and go on; without a drive or a disc the CD built-ins give
// their neutral answers.
#pragma once

#include <string>

void MciMusic_Play(const char* fileName, bool loop, float volume);
void MciMusic_SetVolume(float volume);
bool MciMusic_IsActive();
// True only while the player reports "playing".
bool MciMusic_IsPlaying();
void MciMusic_Stop();
void MciMusic_Close();
// Every device was closed (the sound shutdown): no alias of the player's
// is left open, and the alias number is 0 again.
void MciMusic_DevicesClosed();
void MciMusic_Update();
int MciMusic_Alias();

// The commands' sender; tests put one of their own in (null: the host's).
using MciSender = int (*)(const char* command, char* answer, int answerSize);
void Mci_SetSender(MciSender sender);

// cd_init .. cd_close_door and MCI_command.
void CdAudio_RegisterBuiltins();
