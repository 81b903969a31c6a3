// Mutated copies of the generated game data file, read with the game's own
// code table installed (and objects and rooms read), so that they get past
// the code-name check into the readers behind it.
#define KK_FUZZ_WITH_GAME_TABLE 1
#include "GameDataFuzz.cpp"
