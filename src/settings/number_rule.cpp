#include "settings/number_rule.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace hidaway {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// For a number that a double cannot hold (as LeadingNumber builds it: sign, digits, point,
// digits, exponent): whether it is too close to zero rather than too large. Such a number is a
// zero for every use here, not "no number".
bool TooSmallForDouble(std::string_view number) {
  const std::size_t e = std::min(number.find('e'), number.size());
  const std::string_view mantissa = number.substr(0, e);
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return true;
  // The power of ten of the first significant digit, then the exponent's part.
  long magnitude = first < point ? static_cast<long>(point - first) - 1
                                 : -static_cast<long>(first - point);
  long exponent = 0;
  bool negative = false;
  for (std::size_t i = e + 1; i < number.size(); ++i) {
    if (number[i] == '-') negative = true;
    if (IsDigit(number[i]) && exponent < 1000000) exponent = exponent * 10 + (number[i] - '0');
  }
  magnitude += negative ? -exponent : exponent;
  return magnitude < 0;
}
}  // namespace

std::optional<double> LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;

  std::string number;  // what std::from_chars accepts: no '+' sign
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

  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range && TooSmallForDouble(number)) return 0.0;
  if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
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
