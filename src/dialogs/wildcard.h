#pragma once
#include <string_view>

namespace hidaway {

// Whether `name` matches `pattern`, character for character and with letter case respected.
// Pattern characters:
//   ?        any one character
//   *        any run of characters, also none
//   #        one digit 0-9
//   [abc]    one character of the set; ranges such as [a-z] are allowed, "-" first or last is
//            itself; [!abc] one character outside the set; [] stands for nothing at all
//   other    itself
// A "[" without its "]", or a range running backwards ([z-a]), makes the pattern match nothing.
// Both texts are UTF-8; a byte that does not start a valid sequence counts as one character.
// Time is bounded by the product of the two lengths, whatever the pattern.
bool WildcardMatch(std::string_view name, std::string_view pattern);

// Whether a file name matches a file list's pattern: one or more wildcard patterns separated by
// ";" (as "*.exe;*.dll"), compared without regard to letter case as the file system compares.
bool MatchesFilePattern(std::string_view name, std::string_view patterns);

}  // namespace hidaway
