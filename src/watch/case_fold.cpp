#include "watch/case_fold.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace hidaway {

namespace {

// Unicode's simple upper-case mappings outside ASCII, in runs sorted by their first code point.
struct CaseRun {
  char32_t first;
  char32_t last;
  std::int32_t delta;
  std::uint32_t step;  // 1: every code point of the run; 2: every other one (upper/lower pairs)
};
constexpr CaseRun kUpperRuns[] = {
#include "watch/case_table.inc"
};

// Upper-case bytes for ASCII; the other bytes map to themselves.
constexpr std::array<char, 128> MakeAsciiTable() {
  std::array<char, 128> table{};
  for (int i = 0; i < 128; ++i) table[i] = static_cast<char>(i >= 'a' && i <= 'z' ? i - 32 : i);
  return table;
}
constexpr std::array<char, 128> kAscii = MakeAsciiTable();

}  // namespace

namespace detail {

// Decodes one well-formed UTF-8 sequence at text[i]; returns its length, or 0 when the bytes
// there are not one (a stray byte of another code page, a cut sequence, an overlong form).
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& c) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length;
  char32_t min;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char next = byte(i + k);
    if ((next & 0xC0) != 0x80) return 0;
    c = (c << 6) | (next & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

int EncodeUtf8(char32_t c, char (&out)[4]) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

}  // namespace detail

char32_t UpperCaseOf(char32_t c) {
  if (c < 0x80) return static_cast<unsigned char>(kAscii[c]);
  // The last run that starts at or before c.
  const CaseRun* run = std::upper_bound(std::begin(kUpperRuns), std::end(kUpperRuns), c,
                                        [](char32_t code, const CaseRun& r) { return code < r.first; });
  if (run == std::begin(kUpperRuns)) return c;
  --run;
  if (c > run->last || (c - run->first) % run->step != 0) return c;
  return static_cast<char32_t>(static_cast<std::int32_t>(c) + run->delta);
}

void AppendUpperCase(std::string_view text, std::string& out) {
  out.reserve(out.size() + text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out.push_back(kAscii[b]);
      ++i;
      continue;
    }
    char32_t c;
    const std::size_t length = detail::DecodeUtf8(text, i, c);
    if (length == 0) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    const char32_t upper = UpperCaseOf(c);
    if (upper == c) {
      out.append(text.substr(i, length));
    } else {
      char bytes[4];
      out.append(bytes, static_cast<std::size_t>(detail::EncodeUtf8(upper, bytes)));
    }
    i += length;
  }
}

std::string UpperCase(std::string_view text) {
  std::string out;
  AppendUpperCase(text, out);
  return out;
}

}  // namespace hidaway
