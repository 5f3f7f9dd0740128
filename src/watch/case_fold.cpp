#include "watch/case_fold.h"

#include <array>
#include <cstdint>

namespace hidaway {

namespace {

// Pairs laid out upper, lower, upper, lower...: the lower one is the member of `parity`.
constexpr bool InPairRange(char32_t c, char32_t first, char32_t last, unsigned parity) {
  return c >= first && c <= last && (c & 1u) == parity;
}

struct Single {
  char32_t from;
  char32_t to;
};

// Letters whose upper case lies elsewhere than next door.
constexpr Single kSingles[] = {
    {0x00B5, 0x039C}, {0x00FF, 0x0178}, {0x0131, 0x0049}, {0x017F, 0x0053}, {0x0180, 0x0243},
    {0x0183, 0x0182}, {0x0185, 0x0184}, {0x0188, 0x0187}, {0x018C, 0x018B}, {0x0192, 0x0191},
    {0x0195, 0x01F6}, {0x0199, 0x0198}, {0x019A, 0x023D}, {0x019E, 0x0220}, {0x01A1, 0x01A0},
    {0x01A3, 0x01A2}, {0x01A5, 0x01A4}, {0x01A8, 0x01A7}, {0x01AD, 0x01AC}, {0x01B0, 0x01AF},
    {0x01B4, 0x01B3}, {0x01B6, 0x01B5}, {0x01B9, 0x01B8}, {0x01BD, 0x01BC}, {0x01BF, 0x01F7},
    {0x01C5, 0x01C4}, {0x01C6, 0x01C4}, {0x01C8, 0x01C7}, {0x01C9, 0x01C7}, {0x01CB, 0x01CA},
    {0x01CC, 0x01CA}, {0x01DD, 0x018E}, {0x01F2, 0x01F1}, {0x01F3, 0x01F1}, {0x01F5, 0x01F4},
    {0x03AC, 0x0386}, {0x03C2, 0x03A3}, {0x03CC, 0x038C}, {0x03D0, 0x0392}, {0x03D1, 0x0398},
    {0x03D5, 0x03A6}, {0x03D6, 0x03A0}, {0x03D7, 0x03CF}, {0x03F0, 0x039A}, {0x03F1, 0x03A1},
    {0x03F2, 0x03F9}, {0x03F3, 0x037F}, {0x03F5, 0x0395}, {0x03F8, 0x03F7}, {0x03FB, 0x03FA},
    {0x04CF, 0x04C0}, {0x1E9B, 0x1E60},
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
  // Latin-1
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  // Latin Extended-A and -B
  if (InPairRange(c, 0x0100, 0x012F, 1) || InPairRange(c, 0x0132, 0x0137, 1) ||
      InPairRange(c, 0x0139, 0x0148, 0) || InPairRange(c, 0x014A, 0x0177, 1) ||
      InPairRange(c, 0x0179, 0x017E, 0) || InPairRange(c, 0x01CD, 0x01DC, 0) ||
      InPairRange(c, 0x01DE, 0x01EF, 1) || InPairRange(c, 0x01F8, 0x021F, 1) ||
      InPairRange(c, 0x0222, 0x0233, 1))
    return c - 1;
  // Greek
  if (c >= 0x03AD && c <= 0x03AF) return c - 0x25;
  if ((c >= 0x03B1 && c <= 0x03C1) || (c >= 0x03C3 && c <= 0x03CB)) return c - 0x20;
  if (c == 0x03CD || c == 0x03CE) return c - 0x3F;
  if (InPairRange(c, 0x03D8, 0x03EF, 1)) return c - 1;
  // Cyrillic
  if (c >= 0x0430 && c <= 0x044F) return c - 0x20;
  if (c >= 0x0450 && c <= 0x045F) return c - 0x50;
  if (InPairRange(c, 0x0460, 0x0481, 1) || InPairRange(c, 0x048A, 0x04BF, 1) ||
      InPairRange(c, 0x04C1, 0x04CE, 0) || InPairRange(c, 0x04D0, 0x052F, 1))
    return c - 1;
  // Armenian
  if (c >= 0x0561 && c <= 0x0586) return c - 0x30;
  // Latin Extended Additional
  if (InPairRange(c, 0x1E00, 0x1E95, 1) || InPairRange(c, 0x1EA0, 0x1EFF, 1)) return c - 1;
  // Full-width Latin
  if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;
  for (const Single& s : kSingles)
    if (s.from == c) return s.to;
  return c;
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
