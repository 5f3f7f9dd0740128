#pragma once
// What every fuzz target shares: cutting the input into records, and stopping on a broken
// expectation in a way libFuzzer records as a crash (with the input saved as an artifact).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace hidaway::fuzzing {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The pieces of `text` between separators; an empty text gives no pieces.
inline std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  if (text.empty()) return pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// Printable form of a text for a failure message: bytes outside ASCII as \xNN.
inline std::string Shown(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out + "\"";
}

[[noreturn]] inline void Fail(const char* file, int line, const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s:%d: expectation broken: %s\n%s\n", file, line, what, detail.c_str());
  std::abort();
}

}  // namespace hidaway::fuzzing

#define FUZZ_EXPECT(condition, detail)                                               \
  do {                                                                               \
    if (!(condition)) ::hidaway::fuzzing::Fail(__FILE__, __LINE__, #condition, (detail)); \
  } while (0)
