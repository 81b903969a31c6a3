// Text read from a file, as a message on the terminal or in a box shows it.
// A damaged file can put any byte into a name: an escape byte would drive
// the terminal, and a name whose end was lost runs on for thousands of
// characters. Every message that quotes such a name passes it through
// ShownName; a whole message line passes through ShownText.
//
// What must stay true: the result holds no control byte (C0, DEL or C1)
// and no broken UTF-8; valid characters, whatever their script, stay as
// they were.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The most characters of a name a message shows; a longer one is cut and
// says how long it was.
constexpr size_t kShownNameCharacters = 100;

// Control bytes and bytes that are no UTF-8 become "\xNN" (a tab, a line
// feed and a carriage return too); past kShownNameCharacters characters
// the name is cut: "<first 100>... (3060 bytes)". A null name shows as "".
std::string ShownName(const char* name);
std::string ShownName(std::string_view name);

// The same escapes without the cut: for a report that names what was
// running whole (the error report's functions, objects and rooms), whose
// own text already grows to fit. A null name shows as "".
std::string ShownWholeName(const char* name);
std::string ShownWholeName(std::string_view name);

// The same escapes for a whole message, which keeps its line feeds and
// its length.
std::string ShownText(std::string_view text);
