// The number rule that reads the stored count and response time, on any bytes: always inside
// -32768..32767, the same answer as the C library's own reading of a decimal number, the same
// for a REG_DWORD as for its decimal text, and stable across a save (the number written back
// as text reads as itself).
//
// Input: the value's text. Four bytes are also read as a REG_DWORD.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "fuzz_input.h"
#include "settings/number_rule.h"

namespace hidaway::fuzzing {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The leading decimal number as strtod reads it, after the blanks the rule skips. strtod also
// takes hexadecimal and "inf"/"nan", which are no decimal numbers: those read as no number.
std::optional<double> ReferenceNumber(const std::string& text) {
  std::size_t i = text.find_first_not_of(" \t");
  if (i == std::string::npos) return std::nullopt;
  const std::string rest = text.substr(i);
  std::size_t j = 0;
  if (j < rest.size() && (rest[j] == '+' || rest[j] == '-')) ++j;
  const bool decimal = (j < rest.size() && IsDigit(rest[j])) ||
                       (j + 1 < rest.size() && rest[j] == '.' && IsDigit(rest[j + 1]));
  if (!decimal) return std::nullopt;
  if (rest[j] == '0' && j + 1 < rest.size() && (rest[j + 1] == 'x' || rest[j + 1] == 'X'))
    return 0.0;  // strtod would read hexadecimal; a decimal reader stops after the 0
  const double value = std::strtod(rest.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::int32_t> ReferenceWhole(const std::string& text) {
  const std::optional<double> value = ReferenceNumber(text);
  if (!value) return std::nullopt;
  const double rounded = std::nearbyint(*value);
  if (rounded < -2147483648.0 || rounded > 2147483647.0) return std::nullopt;
  return static_cast<std::int32_t>(rounded);
}

std::string Show(const std::optional<std::int32_t>& n) {
  return n ? std::to_string(*n) : std::string("nothing");
}

}  // namespace
}  // namespace hidaway::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace hidaway;
  using namespace hidaway::fuzzing;
  const std::string text(AsText(data, size));

  const int rule = NumberRule(RegData{text});
  FUZZ_EXPECT(rule >= -32768 && rule <= 32767, std::to_string(rule));

  const std::optional<std::int32_t> whole = WholeNumber(text);
  const std::optional<std::int32_t> expected = ReferenceWhole(text);
  FUZZ_EXPECT(whole == expected, Shown(text) + " reads as " + Show(whole) + ", the C library reads " +
                                     Show(expected));
  const int expectedRule = expected && *expected >= -32768 && *expected <= 32767 ? *expected : 0;
  FUZZ_EXPECT(rule == expectedRule, Shown(text) + " gives " + std::to_string(rule));

  // What a save writes back reads as the same number.
  FUZZ_EXPECT(NumberRule(RegData{std::to_string(rule)}) == rule, std::to_string(rule));

  if (size == 4) {
    const std::int32_t number = static_cast<std::int32_t>(
        data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::uint32_t>(data[3]) << 24);
    const int fromDword = NumberRule(RegData{number});
    FUZZ_EXPECT(fromDword == (number >= -32768 && number <= 32767 ? number : 0),
                std::to_string(number) + " as REG_DWORD gives " + std::to_string(fromDword));
    FUZZ_EXPECT(fromDword == NumberRule(RegData{std::to_string(number)}),
                std::to_string(number) + ": REG_DWORD and its text differ");
  }
  return 0;
}
