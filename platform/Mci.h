// The multimedia command strings the legacy music player and the CD
// built-ins send. This system has no such command interpreter and no CD
// drive: every command fails with "no multimedia device", and the callers
// report that and give their neutral answers.
#pragma once

// Sends one command; 0 on success (the answer, NUL-terminated, in `answer`
// when it is not null), else an error code.
int HostMci_SendString(const char* command, char* answer, int answerSize);
// The error code's text.
void HostMci_ErrorText(int code, char* out, int outSize);
