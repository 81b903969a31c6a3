// The interaction family: keyboard, mouse, device-mouse and virtual-key
// built-ins, with the window and gesture built-ins that read the same
// input state.
#pragma once

void Interaction_RegisterBuiltins();
// The dialog built-ins (message, question, input, login and file
// dialogs, show_error, splash and message-window settings).
void InteractionDialogs_RegisterBuiltins();
// Feeds the asynchronous dialog that is up (the message pump calls it):
// its answer finishes its request, whose event the next asynchronous
// event step sends.
void InteractionDialogs_Poll();
// Drops queued dialog answers and the splash settings (tests).
void InteractionDialogs_Reset();
// The family's registrar in the runner's family table.
void InteractionFamily_Register();
