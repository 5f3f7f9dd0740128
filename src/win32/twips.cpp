#include "win32/twips.h"

#include <cmath>

namespace hidaway::win32 {

int Twips::Px(int twips) const {
  return static_cast<int>(std::lround(twips / screen_.TwipsPerPixelX()));
}

int Twips::Py(int twips) const {
  return static_cast<int>(std::lround(twips / screen_.TwipsPerPixelY()));
}

int Twips::Width(HWND window) const {
  RECT r{};
  GetWindowRect(window, &r);
  return static_cast<int>(std::lround((r.right - r.left) * screen_.TwipsPerPixelX()));
}

int Twips::Height(HWND window) const {
  RECT r{};
  GetWindowRect(window, &r);
  return static_cast<int>(std::lround((r.bottom - r.top) * screen_.TwipsPerPixelY()));
}

void Twips::Move(HWND window, int left, int top) const {
  SetWindowPos(window, nullptr, Px(left), Py(top), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace hidaway::win32
