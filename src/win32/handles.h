#pragma once
// Conversions between the core's 32-bit handle values and the window system's handle types.
// Window and icon handles are user handles, whose values fit in 32 bits on both widths.
#include <windows.h>

#include <cstdint>

#include "platform/types.h"

namespace hidaway::win32 {

inline HWND ToHwnd(WindowHandle h) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(h)); }
inline WindowHandle FromHwnd(HWND h) {
  return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(h));
}
inline HICON ToHicon(IconHandle h) { return reinterpret_cast<HICON>(static_cast<std::uintptr_t>(h)); }
inline IconHandle FromHicon(HICON h) {
  return static_cast<IconHandle>(reinterpret_cast<std::uintptr_t>(h));
}

}  // namespace hidaway::win32
