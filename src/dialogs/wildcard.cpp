#include "dialogs/wildcard.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hidaway {

namespace {

using CodePoint = std::uint32_t;

// Splits UTF-8 into characters; a malformed byte stands for itself, so any input splits.
std::vector<CodePoint> Characters(std::string_view text) {
  // Malformed bytes get values past the last code point, so they only ever match themselves.
  constexpr CodePoint kLoneByte = 0x110000;
  std::vector<CodePoint> out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    CodePoint cp = lead;
    if (lead >= 0xC2 && lead <= 0xDF) extra = 1, cp = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) extra = 2, cp = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) extra = 3, cp = lead & 0x07;
    else if (lead >= 0x80) {
      out.push_back(kLoneByte + lead);
      ++i;
      continue;
    }
    bool valid = i + extra < text.size();
    for (std::size_t k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    // An overlong form is no character: E0 80 AA would otherwise be a "*" of the pattern, or
    // a "." of a name. Surrogates and code points past U+10FFFF are none either.
    static constexpr CodePoint kShortest[] = {0, 0x80, 0x800, 0x10000};
    valid = valid && cp >= kShortest[extra] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    if (!valid) {
      out.push_back(kLoneByte + lead);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

struct Token {
  enum Kind { kStar, kAny, kDigit, kChar, kSet } kind = kChar;
  CodePoint ch = 0;                                  // kChar
  std::vector<std::pair<CodePoint, CodePoint>> set;  // kSet: inclusive ranges
  bool negated = false;                              // kSet

  bool Matches(CodePoint c) const {
    switch (kind) {
      case kAny: return true;
      case kDigit: return c >= '0' && c <= '9';
      case kChar: return c == ch;
      case kSet: {
        bool in = false;
        for (const auto& [lo, hi] : set) in = in || (c >= lo && c <= hi);
        return in != negated;
      }
      case kStar: return false;
    }
    return false;
  }
};

// The pattern as tokens that each stand for one character, or for a run (kStar); nothing for a
// pattern that cannot match anything.
std::optional<std::vector<Token>> Tokens(std::string_view pattern) {
  const std::vector<CodePoint> p = Characters(pattern);
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < p.size(); ++i) {
    switch (p[i]) {
      case '*':
        // Runs of stars mean what one star means; folding them keeps matching linear.
        if (tokens.empty() || tokens.back().kind != Token::kStar) tokens.push_back(Token{Token::kStar, 0, {}, false});
        break;
      case '?': tokens.push_back(Token{Token::kAny, 0, {}, false}); break;
      case '#': tokens.push_back(Token{Token::kDigit, 0, {}, false}); break;
      case '[': {
        std::size_t j = i + 1;
        Token set{Token::kSet, 0, {}, false};
        if (j < p.size() && p[j] == '!') {
          set.negated = true;
          ++j;
        }
        const std::size_t first = j;
        while (j < p.size() && p[j] != ']') {
          const CodePoint lo = p[j];
          // "-" between two members makes a range; first or last it is a member itself.
          if (j + 2 < p.size() && p[j + 1] == '-' && p[j + 2] != ']') {
            const CodePoint hi = p[j + 2];
            if (hi < lo) return std::nullopt;
            set.set.emplace_back(lo, hi);
            j += 3;
          } else {
            set.set.emplace_back(lo, lo);
            ++j;
          }
        }
        if (j >= p.size()) return std::nullopt;  // no closing "]"
        if (j == first && !set.negated) {
          i = j;  // "[]" stands for nothing
          break;
        }
        tokens.push_back(std::move(set));
        i = j;
        break;
      }
      default: tokens.push_back(Token{Token::kChar, p[i], {}, false});
    }
  }
  return tokens;
}

bool MatchTokens(const std::vector<CodePoint>& name, const std::vector<Token>& tokens) {
  // Every token but the star takes exactly one character, so the last star is the only one
  // worth backtracking to.
  std::size_t t = 0, n = 0;
  std::size_t starToken = std::string::npos, starName = 0;
  while (n < name.size()) {
    if (t < tokens.size() && tokens[t].kind == Token::kStar) {
      starToken = t++;
      starName = n;
    } else if (t < tokens.size() && tokens[t].Matches(name[n])) {
      ++t;
      ++n;
    } else if (starToken != std::string::npos) {
      t = starToken + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (t < tokens.size() && tokens[t].kind == Token::kStar) ++t;
  return t == tokens.size();
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

bool WildcardMatch(std::string_view name, std::string_view pattern) {
  const auto tokens = Tokens(pattern);
  return tokens && MatchTokens(Characters(name), *tokens);
}

bool MatchesFilePattern(std::string_view name, std::string_view patterns) {
  const std::string upper = AsciiUpper(name);
  std::size_t start = 0;
  while (start <= patterns.size()) {
    std::size_t end = patterns.find(';', start);
    if (end == std::string_view::npos) end = patterns.size();
    const std::string_view one = patterns.substr(start, end - start);
    if (!one.empty() && WildcardMatch(upper, AsciiUpper(one))) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace hidaway
