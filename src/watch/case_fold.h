#pragma once
#include <string>
#include <string_view>

namespace hidaway {

// Upper-cases UTF-8 text with Unicode's simple (one to one) mappings: ASCII, Latin-1, Latin
// Extended-A and -B, Latin Extended Additional, Greek, Cyrillic, Armenian and the full-width
// forms. Scripts without case pass unchanged, and so do bytes that are not valid UTF-8, so a
// title in a single-byte code page still compares by its ASCII letters.
std::string UpperCase(std::string_view text);
// The same, appended to `out` (lets a caller reuse one buffer for many titles).
void AppendUpperCase(std::string_view text, std::string& out);
// The simple upper-case mapping of one code point; unchanged when it has none.
char32_t UpperCaseOf(char32_t c);

}  // namespace hidaway
