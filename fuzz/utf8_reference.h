#pragma once
// A plain, strict UTF-8 reader for the fuzz targets' reference answers: written apart from the
// product's readers so that the two can disagree.
#include <cstdint>
#include <string_view>
#include <vector>

namespace hidaway::fuzzing {

// One well-formed UTF-8 character at text[i] (shortest form, no surrogate, at most U+10FFFF):
// its length, or 0 when the bytes there are not one.
inline std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& c) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const std::size_t length =
      b(i) < 0x80 ? 1 : b(i) >> 5 == 0x6 ? 2 : b(i) >> 4 == 0xE ? 3 : b(i) >> 3 == 0x1E ? 4 : 0;
  if (length == 0 || i + length > text.size()) return 0;
  c = length == 1 ? b(i) : b(i) & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if (b(i + k) >> 6 != 0x2) return 0;
    c = c << 6 | (b(i + k) & 0x3F);
  }
  static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kShortest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

// The characters of a text; a byte that starts no well-formed character is one character of
// its own, told apart from every code point.
inline std::vector<std::uint32_t> Utf8Characters(std::string_view text) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    char32_t c;
    const std::size_t length = DecodeUtf8(text, i, c);
    if (length == 0) {
      out.push_back(0x110000u + static_cast<unsigned char>(text[i]));
      ++i;
    } else {
      out.push_back(c);
      i += length;
    }
  }
  return out;
}

}  // namespace hidaway::fuzzing
