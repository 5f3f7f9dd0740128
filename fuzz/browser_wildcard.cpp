// The icon browser's wildcard match on any bytes, against a plain reference: the pattern read
// character by character (UTF-8, a byte that starts no well-formed character counting as one
// character of its own) and matched by filling in the table of every name prefix against every
// pattern prefix. Also the file list's pattern ("*.exe;*.dll"), compared without regard to
// ASCII letter case.
//
// Input: the first byte separates the rest into pieces: the name, the pattern, and the file
// list's patterns.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/wildcard.h"
#include "fuzz_input.h"
#include "utf8_reference.h"

namespace hidaway::fuzzing {
namespace {

struct Token {
  enum Kind { kStar, kAny, kDigit, kSet } kind = kSet;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;  // kSet
  bool negated = false;

  bool Takes(std::uint32_t c) const {
    if (kind == kAny) return true;
    if (kind == kDigit) return c >= '0' && c <= '9';
    bool in = false;
    for (const auto& [lo, hi] : ranges) in = in || (lo <= c && c <= hi);
    return in != negated;
  }
};

// Nothing for a pattern that matches nothing: a "[" without "]", a backwards range.
std::optional<std::vector<Token>> Read(const std::vector<std::uint32_t>& p) {
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i] == '*') {
      tokens.push_back({Token::kStar, {}, false});
    } else if (p[i] == '?') {
      tokens.push_back({Token::kAny, {}, false});
    } else if (p[i] == '#') {
      tokens.push_back({Token::kDigit, {}, false});
    } else if (p[i] == '[') {
      Token set;
      std::size_t j = i + 1;
      if (j < p.size() && p[j] == '!') set.negated = true, ++j;
      for (; j < p.size() && p[j] != ']'; ++j) {
        if (j + 2 < p.size() && p[j + 1] == '-' && p[j + 2] != ']') {
          if (p[j + 2] < p[j]) return std::nullopt;
          set.ranges.emplace_back(p[j], p[j + 2]);
          j += 2;
        } else {
          set.ranges.emplace_back(p[j], p[j]);
        }
      }
      if (j == p.size()) return std::nullopt;
      if (!set.ranges.empty() || set.negated) tokens.push_back(std::move(set));
      i = j;
    } else {
      tokens.push_back({Token::kSet, {{p[i], p[i]}}, false});
    }
  }
  return tokens;
}

// reach[k]: the first k name characters can be matched by the tokens so far.
std::optional<bool> ReferenceMatch(std::string_view name, std::string_view pattern) {
  const std::vector<std::uint32_t> n = Utf8Characters(name);
  const auto tokens = Read(Utf8Characters(pattern));
  if (!tokens) return false;
  if ((n.size() + 1) * (tokens->size() + 1) > 4'000'000) return std::nullopt;  // too slow to tell
  std::vector<char> reach(n.size() + 1, 0), next(n.size() + 1);
  reach[0] = 1;
  for (const Token& t : *tokens) {
    std::fill(next.begin(), next.end(), 0);
    char any = 0;
    for (std::size_t k = 0; k <= n.size(); ++k) {
      if (t.kind == Token::kStar) {
        any = any || reach[k];
        next[k] = any;
      } else if (k < n.size() && reach[k] && t.Takes(n[k])) {
        next[k + 1] = 1;
      }
    }
    reach.swap(next);
  }
  return reach[n.size()] != 0;
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

std::optional<bool> ReferenceFileMatch(std::string_view name, std::string_view patterns) {
  for (std::string_view one : Split(patterns, ';')) {
    if (one.empty()) continue;
    const auto match = ReferenceMatch(AsciiUpper(name), AsciiUpper(one));
    if (!match || *match) return match;
  }
  return false;
}

}  // namespace
}  // namespace hidaway::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace hidaway;
  using namespace hidaway::fuzzing;
  if (size == 0) return 0;
  const std::vector<std::string_view> pieces = Split(AsText(data + 1, size - 1), static_cast<char>(data[0]));
  const std::string_view name = pieces.size() > 0 ? pieces[0] : std::string_view();
  const std::string_view pattern = pieces.size() > 1 ? pieces[1] : std::string_view();
  const std::string_view patterns = pieces.size() > 2 ? pieces[2] : std::string_view();

  const bool match = WildcardMatch(name, pattern);
  if (const auto expected = ReferenceMatch(name, pattern))
    FUZZ_EXPECT(match == *expected, Shown(name) + (match ? " matches " : " does not match ") + Shown(pattern));

  const bool fileMatch = MatchesFilePattern(name, patterns);
  if (const auto expected = ReferenceFileMatch(name, patterns))
    FUZZ_EXPECT(fileMatch == *expected,
                Shown(name) + (fileMatch ? " matches " : " does not match ") + "the file patterns " + Shown(patterns));
  return 0;
}
