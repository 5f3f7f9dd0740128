#include "settings/number_rule.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace hidaway {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::optional<double> LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;

  std::string number;  // a plain decimal number, with no '+' sign
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') number += '-';
    ++i;
  }
  bool digits = false;
  while (i < text.size() && IsDigit(text[i])) number += text[i++], digits = true;
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (i < text.size() && IsDigit(text[i])) number += text[i++], digits = true;
  }
  if (!digits) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) exponent += text[j++];
      number += exponent;
    }
  }

  // strtod reads the checked digits as exactly as from_chars does, at a fraction of the program's
  // size: from_chars for double alone brings 40 KB of tables. The program never changes the C
  // locale, so the decimal point is '.'. A number too close to zero for a double reads as 0 (or
  // a subnormal), one too large as infinity.
  const double value = std::strtod(number.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::int32_t> WholeNumber(std::string_view text) {
  const std::optional<double> value = LeadingNumber(text);
  if (!value) return std::nullopt;
  const double rounded = std::nearbyint(*value);  // the default mode rounds halves to even
  if (rounded < -2147483648.0 || rounded > 2147483647.0) return std::nullopt;
  return static_cast<std::int32_t>(rounded);
}

int NumberRule(const std::optional<RegData>& value) {
  if (!value) return 0;
  const std::optional<std::int32_t> number = WholeNumber(RegDataText(*value));
  if (!number || *number < -32768 || *number > 32767) return 0;
  return *number;
}

}  // namespace hidaway
