// The generated game started as the program starts it: the data file
// loaded, the boot object's first step run, and the loading its screen does
// before the game leaves it (the game's texts), so that a room entered next
// finds what it finds after the boot screen (hint panels and messages index
// the texts). Benchmarks that run game rooms start the game through this.
#pragma once

#include <vector>

#include "engine/Code/Code_Game.h"
#include "engine/ScriptObjects/CInstance.h"
#include "game/system/scripts.h"
#include "support/GameHarness.h"

namespace gamestart {

// False when the game does not load or the boot object did not start.
inline bool StartGame(GameHarness& game) {
    if (!game.LoadGame(GameHarness::GameFile())) return false;
    game.Frame(); // the boot object's first step makes the input manager
    const std::vector<CInstance*> boot = game.InstancesOf("on_game");
    if (boot.empty()) return false;
    vsl::CallScript(vsl_Script_load_text, boot[0], boot[0]);
    return true;
}

} // namespace gamestart
