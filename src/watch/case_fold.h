#pragma once
#include <string>
#include <string_view>

namespace hidaway {

// Upper-cases UTF-8 text with Unicode's simple (one to one) mappings, in every script that has
// case: Latin in all its blocks, Greek with its polytonic letters, Cyrillic, Armenian,
// Georgian, Cherokee, Glagolitic, Coptic, Deseret, Adlam, the Roman numerals, the circled and
// the full-width letters, and so on (case_table.inc, made by make_case_table.py). Scripts
// without case pass unchanged, and so do bytes that are not valid UTF-8, so a title in a
// single-byte code page still compares by its ASCII letters.
std::string UpperCase(std::string_view text);
// The same, appended to `out` (lets a caller reuse one buffer for many titles).
void AppendUpperCase(std::string_view text, std::string& out);
// The simple upper-case mapping of one code point; unchanged when it has none.
char32_t UpperCaseOf(char32_t c);

// Calls `sink(byte)` for every byte of UpperCase(text), without building it. For ASCII the
// caller may rely on seeing the original byte (`foldAscii` false) and fold it itself.
template <typename Sink>
void ForEachUpperCaseByte(std::string_view text, bool foldAscii, Sink&& sink);

namespace detail {
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& c);
int EncodeUtf8(char32_t c, char (&out)[4]);
}  // namespace detail

template <typename Sink>
void ForEachUpperCaseByte(std::string_view text, bool foldAscii, Sink&& sink) {
  std::size_t i = 0;
  const std::size_t size = text.size();
  while (i < size) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      if (!sink(static_cast<unsigned char>(foldAscii && b >= 'a' && b <= 'z' ? b - 32 : b))) return;
      ++i;
      continue;
    }
    char32_t c;
    const std::size_t length = detail::DecodeUtf8(text, i, c);
    if (length == 0) {
      if (!sink(b)) return;
      ++i;
      continue;
    }
    char bytes[4];
    const int n = detail::EncodeUtf8(UpperCaseOf(c), bytes);
    for (int k = 0; k < n; ++k)
      if (!sink(static_cast<unsigned char>(bytes[k]))) return;
    i += length;
  }
}

}  // namespace hidaway
