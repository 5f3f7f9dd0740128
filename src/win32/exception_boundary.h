#pragma once
#include <windows.h>

#include <exception>
#include <functional>
#include <string>

namespace hidaway::win32 {

// An exception must never unwind through the window system's frames (DispatchMessage, a modal
// loop, the system's own callers of a window procedure): what it would leave behind is
// undefined, and a program that dies there leaves the windows it hid invisible. So every window
// procedure of the program runs its handlers through Guarded, and an exception that escapes one
// is handed to the failure handler instead.

// Set once at start-up; the handler must not throw (whatever it throws is dropped).
void SetFailureHandler(std::function<void(const std::string& what)> handler);
// Hands the failure to the handler, if one is set.
void ReportFailure(const std::string& what) noexcept;

// Runs `handler` (which returns the message's result); when it throws, reports the failure
// and returns `fallback`.
template <class Handler>
LRESULT Guarded(Handler&& handler, LRESULT fallback = 0) noexcept {
  try {
    return handler();
  } catch (const std::exception& error) {
    ReportFailure(error.what());
  } catch (...) {
    ReportFailure(std::string());
  }
  return fallback;
}

}  // namespace hidaway::win32
