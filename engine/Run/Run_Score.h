// The high-score table: ten places with a name and a score each, kept in
// "hiscore.dat" in the save folder, and its built-ins.
#pragma once

#include <cstdint>
#include <string>

constexpr int kHighscorePlaces = 10;
// The longest name a stored record may hold; a longer length field ends
// the reading.
constexpr uint32_t kHighscoreMaxNameLength = 256;

// Every place gets the name of empty places and the score 0; the changed
// flag is left as it is.
void Highscore_Clear();
// The new entry goes before the first place with a strictly lower score;
// a score not above the tenth is not added.
void Highscore_Add(const char* name, int32_t score);
// Places 1..10; any other place answers 0 and the empty name.
int32_t Highscore_Value(int32_t place);
std::string Highscore_Name(int32_t place);
bool Highscore_Changed();

// The file's bytes for the table as it is.
std::string Highscore_Serialise();
// Applies stored bytes to the table; false (table untouched) for a foreign
// or damaged header. Records are read up to the end of the data only.
bool Highscore_Parse(const std::string& bytes);
// Reading and writing on a mapped path. A write goes to a temporary file
// renamed into place; whether it worked or not, the changed flag is
// cleared (false: it failed, which the file layer has told).
void Highscore_ReadFile(const char* path);
bool Highscore_WriteFile(const char* path);
// "hiscore.dat" in the save folder: read at registration, written at the
// end of the run when the table changed.
void Highscore_Load();
void Highscore_Save();

// The look settings the table window would use (stored only).
struct HighscoreLook {
    std::string caption;
    std::string nobody;
    std::string escape;
    int32_t background;
    bool border;
    int32_t backColour;
    int32_t newColour;
    int32_t otherColour;
    std::string fontName;
    int32_t fontSize;
};
const HighscoreLook& Highscore_Look();
// Back to the defaults of a fresh process (tests).
void Highscore_Reset();

// Draws the table with the current draw font and colour between the two
// corners (the back end of draw_highscore and of the legacy action).
void Highscore_Draw(float x1, float y1, float x2, float y2);

// The "HighScore.." slot: the built-ins, then the table read from its file.
void HighScoreFamily_Register();
void HighScore_RegisterBuiltins();
