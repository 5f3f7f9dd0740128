#include "win32/desktop_adapter.h"

#include <windows.h>

#include <vector>

#include "win32/handles.h"

namespace hidaway::win32 {

WindowHandle WindowsDesktop::FirstTopWindow() {
  return FromHwnd(GetWindow(GetDesktopWindow(), GW_CHILD));
}

WindowHandle WindowsDesktop::NextWindow(WindowHandle window) {
  return FromHwnd(GetWindow(ToHwnd(window), GW_HWNDNEXT));
}

bool WindowsDesktop::IsMinimised(WindowHandle window) { return IsIconic(ToHwnd(window)) != FALSE; }

std::string WindowsDesktop::Title(WindowHandle window, int limit) {
  if (limit <= 0) return {};
  std::vector<char> buffer(static_cast<std::size_t>(limit) + 1, '\0');
  const int length = GetWindowTextA(ToHwnd(window), buffer.data(), limit);
  return std::string(buffer.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
}

bool WindowsDesktop::Show(WindowHandle window, ShowCommand command) {
  HWND hwnd = ToHwnd(window);
  if (!IsWindow(hwnd)) return false;
  ShowWindow(hwnd, static_cast<int>(command));
  return true;
}

}  // namespace hidaway::win32
