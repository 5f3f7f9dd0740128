#pragma once
#include <string>

namespace hidaway {

// The user's regional settings.
class Locale {
 public:
  virtual ~Locale() = default;
  // The decimal separator of the user's number format, e.g. "." or ",".
  virtual std::string DecimalSeparator() const = 0;
};

}  // namespace hidaway
