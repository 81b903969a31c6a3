// The least of the files, dialogs and platform services subsystem that
// start-up and shutdown call. That subsystem fills these in; their meaning
// stays.
#pragma once

#include <string>

// The temporary folder from the environment ("temp", "tmp"), else "/tmp/".
void TempFolder_Init();
const std::string& TempFolder_Get();
void HighScore_Init();
void HighScore_CreateForm();
void HighScore_End();
void FileBuiltins_End();
void PlatformServices_End();
// A message box captioned with the window caption; on standard error when
// head-less or without a display.
void Support_MessageBox(const char* text);
// The box alone, with its own caption, for a text the terminal has
// already: false when none can be shown (head-less, no display).
bool Support_ShowMessageBox(const char* caption, const char* text);
void Support_SetHeadless(bool headless);
// The copy of the window caption that captions the runner's dialogs:
// window_set_caption writes it with the window's own, and both start as the
// game's display name. It is a copy because it outlives the window, whose
// state goes when the window is destroyed: a message box of the shutdown
// keeps the game's caption.
void Support_SetCaption(const char* caption);
const char* Support_GetCaption();
// An existing file that opens for reading (not a folder).
bool File_Exists(const char* path);
