// The CSV reader (a text file into a new grid of strings) and the small
// support functions used across the runner.
//
// The reader works in place on the file's text: it counts and cuts the
// lines, takes the column count from the first line, makes the grid and
// fills each row with a small quote-aware state machine. The grid itself
// belongs to the data structures; the reader reaches it through CsvGridOps.
//
// What must stay true: no routine reads past the text's terminator; a cell
// outside the grid is never written; a grid that cannot be filled is
// destroyed before -1 is answered.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the reader needs of the grids (installed by the data structures).
struct CsvGridOps {
    int32_t (*create)(int32_t width, int32_t height); // the new grid's index
    bool (*exists)(int32_t grid);
    int32_t (*width)(int32_t grid);
    int32_t (*height)(int32_t grid);
    void (*setString)(int32_t grid, int32_t x, int32_t y, const char* text);
    void (*destroy)(int32_t grid);
};
void CSV_SetGridOps(const CsvGridOps* ops);
const CsvGridOps* CSV_GetGridOps();

// The new grid's index, or -1 (no file, empty text, no fields, no grids).
int32_t CSV_LoadGrid(const char* name);
int32_t CSV_CountLines(const char* text);
// count line starts (null: no line there); the text is cut in place.
std::vector<char*> CSV_SplitLines(char* text, int32_t count);
int32_t CSV_CountFields(const char* line);
bool CSV_FillGrid(const std::vector<char*>& starts, int32_t grid);
void CsvGrid_SetCell(int32_t grid, int32_t column, int32_t row, const char* text);

// Under a version-1 runtime "#" becomes a line feed ("\#" a "#"), in place;
// the characters counted either way.
int32_t Support_HashToNewline(char* text);
uint32_t Support_NextPowerOfTwo(uint32_t n);
bool Platform_IsBigEndian();
// Adds a copy unless it is "." or ".." or already listed.
void FileFind_AddName(std::vector<std::string>& names, const char* name);
