// The interaction family: keyboard, mouse, device-mouse and virtual-key
// built-ins, with the window and gesture built-ins that read the same
// input state.
#pragma once

void Interaction_RegisterBuiltins();
// The family's registrar in the runner's family table.
void InteractionFamily_Register();
