#include "win32/exception_boundary.h"

#include <utility>

namespace hidaway::win32 {

namespace {
// The one piece of program-wide state here: a window procedure has no other way to reach the
// program's last resort.
std::function<void(const std::string&)>& FailureHandler() {
  static std::function<void(const std::string&)> handler;
  return handler;
}
}  // namespace

void SetFailureHandler(std::function<void(const std::string& what)> handler) {
  FailureHandler() = std::move(handler);
}

void ReportFailure(const std::string& what) noexcept {
  try {
    if (FailureHandler()) FailureHandler()(what);
  } catch (...) {
  }
}

}  // namespace hidaway::win32
