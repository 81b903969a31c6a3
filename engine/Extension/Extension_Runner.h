// Extension initialisation and finalisation as the game start and end call
// them. The extension loader fills these in; their meaning stays.
#pragma once

bool Extension_InitAll();
bool Extension_FinaliseAll();
