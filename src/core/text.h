#pragma once
// Text in code page 1250 (files) and UTF-8 (inside the program).
#include <string>
#include <string_view>

namespace core {

// Bytes in cp1250 to UTF-8. The five bytes cp1250 leaves unassigned map to U+0081.. so nothing is lost.
std::string cp1250_to_utf8(std::string_view bytes);
// The same into `out`, which keeps its storage.
void cp1250_to_utf8(std::string_view bytes, std::string& out);

// UTF-8 to cp1250. Returns false (and leaves out the character) for any character
// cp1250 cannot hold or for broken UTF-8; `bad` gets the first such character when given.
bool utf8_to_cp1250(std::string_view utf8, std::string& out, std::string* bad = nullptr);

// The same, appended to `out` (which is not cleared): the writers build a file with it.
bool append_cp1250(std::string& out, std::string_view utf8, std::string* bad = nullptr);
// The same written at `out`, which has room for utf8.size() bytes (a character never takes
// more in cp1250); answers the end. `ok` turns false at a character left out.
char* put_cp1250(char* out, std::string_view utf8, bool& ok, std::string* bad = nullptr);

// Convenience form: characters that cannot be held are dropped.
std::string to_cp1250(std::string_view utf8);

// True when every character of the UTF-8 text has a cp1250 byte.
bool fits_cp1250(std::string_view utf8);

// A refused character as a message names it: the character itself when it can be drawn,
// its code ("U+1F355") when it is invisible, combining, private or beyond the fonts' plane.
// Broken UTF-8 gives an empty text.
std::string char_label(std::string_view one_char);

// Spaces removed at both ends.
std::string trim(std::string_view s);

// Number of characters (code points) of a UTF-8 text.
size_t char_count(std::string_view utf8);

}  // namespace core
