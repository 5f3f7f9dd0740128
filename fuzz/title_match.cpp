// Window titles and registered titles of any bytes: the matcher must name the same registered
// title as a plain search of each title in turn in the upper-cased window title, and upper-
// casing must agree with the C library's Unicode case mapping for every well-formed UTF-8
// character while passing every other byte through as it is.
//
// Input: the first byte separates the rest into pieces; the first piece is the window title,
// the others are the registered titles in list order.
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "utf8_reference.h"
#include "watch/case_fold.h"
#include "watch/title_matcher.h"

namespace hidaway::fuzzing {
namespace {

void Encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Upper case by the C library's tables (the locale is C.UTF-8).
std::string ReferenceUpper(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    char32_t c;
    const std::size_t length = DecodeUtf8(text, i, c);
    if (length == 0) {
      out += text[i++];
      continue;
    }
    Encode(static_cast<char32_t>(std::towupper(static_cast<wint_t>(c))), out);
    i += length;
  }
  return out;
}

int ReferenceMatch(std::string_view window, const std::vector<std::string>& titles) {
  const std::string upper = ReferenceUpper(window);
  for (std::size_t j = 0; j < titles.size(); ++j)
    if (upper.find(ReferenceUpper(titles[j])) != std::string::npos) return static_cast<int>(j);
  return TitleMatcher::kNoMatch;
}

void ExpectUpperCase(std::string_view text) {
  const std::string upper = UpperCase(text);
  FUZZ_EXPECT(upper == ReferenceUpper(text),
              Shown(text) + " upper-cased as " + Shown(upper) + ", expected " + Shown(ReferenceUpper(text)));
  FUZZ_EXPECT(UpperCase(upper) == upper, Shown(text) + ": upper-casing twice changes it again");
  std::string streamed;
  ForEachUpperCaseByte(text, true, [&](unsigned char b) { return streamed += static_cast<char>(b), true; });
  FUZZ_EXPECT(streamed == upper, Shown(text) + " streamed as " + Shown(streamed));
  std::string appended = "x";
  AppendUpperCase(text, appended);
  FUZZ_EXPECT(appended == "x" + upper, Shown(text) + " appended as " + Shown(appended));
}

void ExpectMatch(const TitleMatcher& matcher, std::string_view window,
                 const std::vector<std::string>& titles) {
  const int expected = ReferenceMatch(window, titles);
  const int found = matcher.FirstMatch(window);
  const int foundUpper = matcher.FirstMatchUpper(UpperCase(window));
  std::string list;
  for (const std::string& t : titles) list += "\n  " + Shown(t);
  FUZZ_EXPECT(found == expected && foundUpper == expected,
              Shown(window) + " matched " + std::to_string(found) + " (upper-cased: " +
                  std::to_string(foundUpper) + "), a plain search finds " +
                  std::to_string(expected) + " among" + list);
}

}  // namespace
}  // namespace hidaway::fuzzing

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
    std::fprintf(stderr, "the C.UTF-8 locale is missing: no reference case mapping\n");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace hidaway;
  using namespace hidaway::fuzzing;
  if (size == 0) return 0;
  const char separator = static_cast<char>(data[0]);
  const std::vector<std::string_view> pieces = Split(AsText(data + 1, size - 1), separator);
  const std::string_view window = pieces.empty() ? std::string_view() : pieces[0];
  std::vector<std::string> titles;
  for (std::size_t k = 1; k < pieces.size(); ++k) titles.emplace_back(pieces[k]);

  ExpectUpperCase(AsText(data, size));

  TitleMatcher matcher;
  matcher.Prepare(titles);
  ExpectMatch(matcher, window, titles);
  // The same list again keeps the automaton; a changed one is followed.
  const unsigned generation = matcher.Generation();
  matcher.Prepare(titles);
  FUZZ_EXPECT(matcher.Generation() == generation, "an unchanged list was rebuilt");
  ExpectMatch(matcher, window, titles);
  if (!titles.empty()) {
    std::vector<std::string> rest(titles.begin() + 1, titles.end());
    matcher.Prepare(rest);
    ExpectMatch(matcher, window, rest);
    matcher.Prepare(titles);
    ExpectMatch(matcher, window, titles);
  }
  return 0;
}
