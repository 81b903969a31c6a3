// What the rooms and objects give instances and the script runtime: the
// object of an index, the pass counter, the per-instance clean-up when an
// instance is freed (IInstanceWorld), and the instances a target names for
// variable access and with-blocks (IInstanceTargets).
//
// What must stay true: a span handed out stays valid until the next call of
// the same kind; the clean-up hook takes a freed instance out of every
// deferred list and every list of the running room.
#pragma once

// Installs the runner's world for instances and targets (start-up, tests).
void RoomWorld_Install();
void RoomWorld_Uninstall();
