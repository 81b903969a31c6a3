// The interaction family: keyboard, mouse, device-mouse and virtual-key
// built-ins, with the window and gesture built-ins that read the same
// input state.
#pragma once

void Interaction_RegisterBuiltins();
// The dialog built-ins (message, question, input, login and file
// dialogs, show_error, splash and message-window settings).
void InteractionDialogs_RegisterBuiltins();
// Drops queued dialog answers and the splash settings (tests).
void InteractionDialogs_Reset();
// The family's registrar in the runner's family table.
void InteractionFamily_Register();
